// kiro:threaded
#include "kiro/system/util/system_utils.h"

#include <pthread.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/system/util/log.h"
#include "kiro/system/util/this_thread.h"
#include "support/recording_log_appender.h"

using namespace kiro::system::util;

// The text has 36 characters, with hyphens at 8, 13, 18 and 23 and lower-case hex digits
// elsewhere. Position 14 holds the version digit 4, and position 19 holds 8, 9, a or b, the RFC
// 4122 variant.
TEST(Uuid, TextFormIsVersionFourLowerCase) {
    const std::string a = generateUuidString();
    const std::string b = generateUuidString();
    EXPECT_NE(a, b);
    for (const std::string& s : {a, b}) {
        SCOPED_TRACE(s);
        ASSERT_EQ(s.size(), 36u);
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                EXPECT_EQ(s[i], '-');
            } else {
                EXPECT_TRUE((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f')) << i;
            }
        }
        EXPECT_EQ(s[14], '4');
        EXPECT_NE(std::string("89ab").find(s[19]), std::string::npos);
    }
}

TEST(Uuid, ConcurrentDrawsAreDistinct) {
    std::vector<std::thread> threads;
    std::vector<std::vector<std::string>> results(4);
    for (int t = 0; t < 4; ++t) {
        // Each thread appends only to its own vector, so no lock is needed. Getting 4 x 200 = 800
        // entries in the set proves that no draw repeated, within a thread or across threads.
        threads.emplace_back([&results, t] {
            for (int i = 0; i < 200; ++i)
                results[static_cast<std::size_t>(t)].push_back(generateUuidString());
        });
    }
    for (auto& th : threads) th.join();
    std::set<std::string> all;
    for (const auto& r : results) all.insert(r.begin(), r.end());
    EXPECT_EQ(all.size(), 800u);
}

TEST(Clocks, SteadyClockNeverGoesBackAndUnitsAgree) {
    long long last = getSteadyTimeUs();
    for (int i = 0; i < 1000; ++i) {
        const long long now = getSteadyTimeUs();
        ASSERT_GE(now, last);
        last = now;
    }
    // The reads run in the order us, ms, sec, so each later value scaled down can only be at or
    // above the earlier one. The upper bounds leave room for the thread being delayed between
    // reads.
    const long long us = getSteadyTimeUs();
    const long long ms = getSteadyTimeMs();
    const long long sec = getSteadyTimeSec();
    EXPECT_GE(ms, us / 1000);
    EXPECT_LE(ms, us / 1000 + 1000);
    EXPECT_GE(sec, us / 1000000);
    EXPECT_LE(sec, us / 1000000 + 1);
}

TEST(Clocks, ThreadTimeCountsOnlyWork) {
    const long long before = getThreadTimeUs();
    // volatile keeps the busy loop from being removed, so the 20 ms of wall time are spent working
    // on this thread.
    volatile unsigned long sink = 0;
    const long long start = getSteadyTimeUs();
    while (getSteadyTimeUs() - start < 20000) sink = sink + 1;
    const long long after = getThreadTimeUs();
    EXPECT_GT(after, before);
    EXPECT_GE(getThreadTimeMs(), after / 1000);

    // Busy until this thread has used one more whole second (bounded by wall time, should the clock
    // not move): the seconds must follow.
    const long long startSec = getThreadTimeSec();
    const long long wallStart = getSteadyTimeUs();
    while (getThreadTimeUs() < (startSec + 1) * 1000000 && getSteadyTimeUs() - wallStart < 60000000)
        sink = sink + 1;
    const long long usAfterWork = getThreadTimeUs();
    // If the 60 s wall-time cap ended the loop, the test stops here instead of checking the
    // seconds.
    ASSERT_GE(usAfterWork, (startSec + 1) * 1000000);
    EXPECT_GE(getThreadTimeSec(), startSec + 1);
    EXPECT_LE(getThreadTimeSec(), getThreadTimeUs() / 1000000);
}

TEST(ThreadName, LongNamesAreWarnedAboutAndCut) {
    auto appender = boost::make_shared<kiro::test::RecordingLogAppender>();
    LogManager::defaultManager()->addAppender(appender);
    std::thread worker([] {
        this_thread::setName("TcpClient");
        // Only the 17-character name may warn; the exact count of one checked below proves the
        // other two names raised nothing.
        this_thread::setName("0123456789abcdef");   // exactly 16: accepted
        this_thread::setName("0123456789abcdefg");  // 17: warned
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        EXPECT_EQ(std::string(name), "0123456789abcde");  // what the system keeps
    });
    worker.join();
    // The warning is waited for before the appender is removed, so that it is not missed.
    ASSERT_TRUE(appender->waitForCount(1));
    LogManager::defaultManager()->removeAppender(appender);
    ASSERT_EQ(appender->count(), 1u);
    EXPECT_EQ(appender->texts()[0],
              "Setting thread name to 0123456789abcdefg, but exceed the length limit (16 bytes), trimming");
    EXPECT_EQ(appender->records()[0]->getLogSource(), "kiro.system.this_thread");
    EXPECT_EQ(appender->records()[0]->getLogLevel(), LogLevelWarn);
}
