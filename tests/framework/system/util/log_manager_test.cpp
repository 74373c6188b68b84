// kiro:threaded
#include <algorithm>
#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <json/value.h>
#include <boost/make_shared.hpp>

#include "kiro/system/util/log_manager.h"
#include "support/recording_log_appender.h"

namespace {

using kiro::system::util::LogAppenderConfig;
using kiro::system::util::LogLevel;
using kiro::system::util::LogManager;
using kiro::test::RecordingLogAppender;
using namespace kiro::system::util;

// Shared pointer to the recording appender from test support, which the manager can hold and the
// test can inspect afterwards.
typedef boost::shared_ptr<RecordingLogAppender> AppenderPtr;

// Builds a recording appender with the given level and source lists, assigned through its mutable
// accessors; both lists are empty by default.
AppenderPtr makeAppender(LogLevel level, std::vector<std::string> exclude = {},
                         std::vector<std::string> include = {}) {
    AppenderPtr appender = boost::make_shared<RecordingLogAppender>(level);
    appender->excludeLogSources() = std::move(exclude);
    appender->includeLogSources() = std::move(include);
    return appender;
}

// A pattern matches a name equal to it, or a name that continues with a dot right after it. So
// "kiro.system.i" misses "kiro.system.io", because the next character is 'o'. The empty pattern
// matches "" and ".x" but not "kiro".
TEST(LogSourceMatchTest, PatternMatchesItselfAndDottedChildrenOnly) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"kiro.system", "kiro.system", true},
        {"kiro.system", "kiro.system.io.FileStream", true},
        {"kiro.system", "kiro.systemx", false},
        {"kiro.system", "kiro", false},
        {"kiro.system.i", "kiro.system.io", false},
        {"kiro.system.i", "kiro.system.io.FileStream", false},
        {"", "", true},
        {"", ".x", true},
        {"", "kiro", false},
        {"kiro", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(c.matches, logSourceMatches(c.pattern, c.name));
    }
    // Matching any pattern of an empty list is false.
    EXPECT_FALSE(logSourceMatchesAny({}, "kiro"));
    EXPECT_TRUE(logSourceMatchesAny({"a", "kiro"}, "kiro.x"));
}

// With no appender every level from Debug to Fatal is filtered out and nothing is accepted, while
// the global filter still defaults to Debug.
TEST(LogManagerTest, ManagerWithoutAppenderTakesNothing) {
    LogManager manager;
    for (int level = LogLevelDebug; level <= LogLevelFatal; ++level) {
        EXPECT_TRUE(manager.isFilteredOut("kiro.x", static_cast<LogLevel>(level)));
        EXPECT_FALSE(manager.isSourceForced("kiro.x"));
        EXPECT_FALSE(manager.accepts("kiro.x", static_cast<LogLevel>(level)));
    }
    EXPECT_EQ(LogLevelDebug, manager.getGlobalFilter().logLevel);
}

// Which of two appenders receives one record, for global and per-appender filters.
TEST(LogManagerTest, LevelAndSourceFiltersDecideWhichAppenderWrites) {
    // Each case sets a global filter and two appender filters, written as {level, exclude,
    // include}, then logs one record and states which appenders must get it. Together the cases
    // show these rules. An include always beats the exclude and level at its own stage. A global
    // include only lifts the global stage, so appender b at Warn still drops an Info record.
    struct Case {
        const char* name;
        LogAppenderConfig global;
        LogAppenderConfig a;
        LogAppenderConfig b;
        const char* source;
        LogLevel level;
        bool toA;
        bool toB;
    } cases[] = {
        {"appender level drops lower level",
         {},
         {LogLevelWarn, {}, {}},
         {LogLevelError, {}, {}},
         "kiro.system.config",
         LogLevelInfo,
         false,
         false},
        {"appender include takes any level",
         {},
         {LogLevelWarn, {}, {"kiro.system"}},
         {LogLevelWarn, {}, {}},
         "kiro.system.config",
         LogLevelInfo,
         true,
         false},
        {"appender level passes equal level",
         {},
         {LogLevelWarn, {}, {}},
         {LogLevelError, {}, {}},
         "kiro.system.config",
         LogLevelWarn,
         true,
         false},
        {"global exclude drops the channel",
         {LogLevelDebug, {"kiro.system.io"}, {}},
         {},
         {},
         "kiro.system.io",
         LogLevelFatal,
         false,
         false},
        {"global exclude drops children",
         {LogLevelDebug, {"kiro.system.io"}, {}},
         {},
         {},
         "kiro.system.io.FileStream",
         LogLevelInfo,
         false,
         false},
        {"global exclude keeps siblings",
         {LogLevelDebug, {"kiro.system.io"}, {}},
         {},
         {},
         "kiro.system.config",
         LogLevelInfo,
         true,
         true},
        {"partial pattern excludes nothing",
         {LogLevelDebug, {"kiro.system.i"}, {}},
         {},
         {},
         "kiro.system.io.FileStream",
         LogLevelInfo,
         true,
         true},
        {"global level drops lower level",
         {LogLevelError, {}, {}},
         {},
         {},
         "kiro.x",
         LogLevelWarn,
         false,
         false},
        {"global include forces past global level, appenders still filter",
         {LogLevelError, {}, {"kiro.robot_platforms"}},
         {LogLevelDebug, {}, {}},
         {LogLevelWarn, {}, {}},
         "kiro.robot_platforms.detail.TeravineTcpConnection",
         LogLevelInfo,
         true,
         false},
        {"global include forces past global exclude",
         {LogLevelDebug, {"kiro"}, {"kiro.robot_platforms"}},
         {LogLevelDebug, {}, {}},
         {LogLevelDebug, {}, {}},
         "kiro.robot_platforms.X",
         LogLevelDebug,
         true,
         true},
        {"appender exclude leaves the other",
         {},
         {LogLevelDebug, {"kiro.a"}, {}},
         {LogLevelDebug, {}, {}},
         "kiro.a.b",
         LogLevelInfo,
         false,
         true},
        {"appender include beats its own exclude",
         {},
         {LogLevelFatal, {"kiro.a"}, {"kiro.a"}},
         {LogLevelFatal, {}, {}},
         "kiro.a",
         LogLevelDebug,
         true,
         false},
        {"appender include forces past global level; the others filter on their own",
         {LogLevelFatal, {}, {}},
         {LogLevelError, {}, {"kiro.a"}},
         {LogLevelDebug, {}, {}},
         "kiro.a",
         LogLevelInfo,
         true,
         true},
    };
    // Fresh appenders and a fresh manager per case, so counts from one case cannot leak into the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppenderPtr a = makeAppender(c.a.logLevel, c.a.excludeLogSources, c.a.includeLogSources);
        AppenderPtr b = makeAppender(c.b.logLevel, c.b.excludeLogSources, c.b.includeLogSources);
        {
            LogManager manager;
            manager.setGlobalFilter(c.global);
            manager.addAppender(a);
            manager.addAppender(b);
            // Delivery happens on the writer thread; the counts are read only after the scope ends
            // and the destructor has drained the queue.
            manager.log(c.source, c.level, "text");
        }  // the destructor delivers what was queued
        EXPECT_EQ(c.toA ? 1u : 0u, a->count());
        EXPECT_EQ(c.toB ? 1u : 0u, b->count());
    }
}

// The level-only quick filter must follow every change of the levels that bound it: an appender's level
// changed after it was added (also from inside an edit, and for an appender held by two managers), the
// global level, and forced sources.
TEST(LogManagerTest, QuickLevelFilterFollowsLevelChangesMadeAfterAdding) {
    AppenderPtr appender = makeAppender(LogLevelError);
    LogManager manager;
    manager.addAppender(appender);
    // mayAccept is the level-only quick check: with one appender at Error, Warn cannot pass and
    // Error can.
    EXPECT_FALSE(manager.mayAccept(LogLevelWarn));
    EXPECT_TRUE(manager.mayAccept(LogLevelError));

    // Changing the level of an appender already added must reach the manager's quick filter
    // without re-adding the appender.
    appender->setLogLevel(LogLevelDebug);
    EXPECT_TRUE(manager.accepts("kiro.x", LogLevelDebug));
    appender->setLogLevel(LogLevelFatal);
    EXPECT_FALSE(manager.mayAccept(LogLevelError));

    // editAppenders hands over the global config and the appender list; a level change made inside
    // the callback is seen once it returns.
    manager.editAppenders(
        [&appender](LogAppenderConfig&, LogManager::AppenderList&) { appender->setLogLevel(LogLevelWarn); });
    EXPECT_TRUE(manager.accepts("kiro.x", LogLevelWarn));
    EXPECT_FALSE(manager.accepts("kiro.x", LogLevelInfo));

    // The same appender held by a second manager: one level change must update the quick filters
    // of both managers.
    LogManager other;
    other.addAppender(appender);
    appender->setLogLevel(LogLevelDebug);
    EXPECT_TRUE(manager.accepts("kiro.x", LogLevelDebug));
    EXPECT_TRUE(other.accepts("kiro.x", LogLevelDebug));

    // Raising the global level to Error shuts out Warn. Adding a global include then lets only the
    // forced source through at Debug.
    LogAppenderConfig global;
    global.logLevel = LogLevelError;
    manager.setGlobalFilter(global);
    EXPECT_FALSE(manager.mayAccept(LogLevelWarn));
    global.includeLogSources = {"kiro.forced"};
    manager.setGlobalFilter(global);
    EXPECT_TRUE(manager.accepts("kiro.forced", LogLevelDebug));
    EXPECT_FALSE(manager.accepts("kiro.other", LogLevelDebug));

    // Clearing both the appenders and the global filter leaves nothing that any level could reach.
    // The second manager is cleared too, so it lets go of the shared appender.
    manager.clearAppenders();
    manager.setGlobalFilter(LogAppenderConfig());
    EXPECT_FALSE(manager.mayAcceptAny());
    other.clearAppenders();
}

TEST(LogManagerTest, RecordsReachEveryAppenderInQueueOrder) {
    AppenderPtr first = makeAppender(LogLevelDebug);
    AppenderPtr second = makeAppender(LogLevelDebug);
    const int kThreads = 4;
    const int kPerThread = 2000;
    {
        // Four producers of 2000 records each, against a queue of 64.
        LogManager manager(64);  // small, so producers also wait for room
        manager.addAppender(first);
        manager.addAppender(second);
        std::vector<std::thread> producers;
        for (int t = 0; t < kThreads; ++t) {
            producers.emplace_back([&manager, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    manager.log("kiro.t" + std::to_string(t), LogLevelInfo, std::to_string(i));
                }
            });
        }
        // The producers are joined before the scope ends, so the destructor drains all 8000
        // records before the counts are read.
        for (std::thread& producer : producers) producer.join();
    }
    ASSERT_EQ(static_cast<std::size_t>(kThreads * kPerThread), first->count());
    std::vector<RecordingLogAppender::Record> a = first->records();
    std::vector<RecordingLogAppender::Record> b = second->records();
    ASSERT_EQ(a.size(), b.size());
    std::vector<int> next(kThreads, 0);
    // Records from different threads may interleave freely, but each thread's records must come in
    // its own order. "kiro.t" is six characters, so substr(6) of "kiro.t2" gives 2, and that
    // thread's texts must read 0, 1, 2 and so on.
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Both appenders get the very same shared record, in the same order.
        ASSERT_EQ(a[i].get(), b[i].get());
        const int thread = std::stoi(a[i]->getLogSource().substr(6));
        ASSERT_EQ(std::to_string(next[thread]), a[i]->getStringOfLog()) << "thread " << thread;
        ++next[thread];
    }
}

// The closed appender blocks the writer on record 0 while records 1 to 499 wait in the queue. It
// is reopened just before the destructor runs, and all 500 records must then arrive in order.
TEST(LogManagerTest, DestructorDeliversEverythingQueued) {
    AppenderPtr appender = makeAppender(LogLevelDebug);
    appender->close();
    const int kRecords = 500;
    {
        LogManager manager;
        manager.addAppender(appender);
        for (int i = 0; i < kRecords; ++i) manager.log("kiro.x", LogLevelInfo, std::to_string(i));
        // Returns true once the writer is inside the closed appender, so the later records are
        // known to be queued behind it.
        ASSERT_TRUE(appender->waitUntilBlocked());
        appender->open();
    }
    std::vector<std::string> texts = appender->texts();
    ASSERT_EQ(static_cast<std::size_t>(kRecords), texts.size());
    for (int i = 0; i < kRecords; ++i) ASSERT_EQ(std::to_string(i), texts[i]);
}

// shutdown delivers all 100 queued records and lets go of the appender. Afterwards an added
// appender gets nothing, the late record only raises droppedRecords to 1, and a second shutdown
// changes nothing.
TEST(LogManagerTest, ShutdownDrainsThenDropsLaterRecordsAndReleasesAppenders) {
    AppenderPtr appender = makeAppender(LogLevelDebug);
    LogManager manager;
    manager.addAppender(appender);
    for (int i = 0; i < 100; ++i) manager.log("kiro.x", LogLevelInfo, "r");
    manager.shutdown();
    EXPECT_EQ(100u, appender->count());
    EXPECT_TRUE(appender.unique());  // the manager let go of it

    manager.addAppender(appender);
    manager.log("kiro.x", LogLevelInfo, "late");
    manager.shutdown();  // idempotent
    EXPECT_EQ(100u, appender->count());
    EXPECT_EQ(1u, manager.droppedRecords());
}

TEST(LogManagerTest, FullQueueMakesProducerWaitUntilWriterMakesRoom) {
    AppenderPtr appender = makeAppender(LogLevelDebug);
    appender->close();
    LogManager manager(4);
    manager.addAppender(appender);
    manager.log("kiro.x", LogLevelInfo, "0");
    // Record 0 has left the queue, so records 1 to 4 fill the capacity of four exactly, and record
    // 5 must wait for room.
    ASSERT_TRUE(appender->waitUntilBlocked());  // the writer holds record 0 inside the appender
    for (int i = 1; i <= 4; ++i) manager.log("kiro.x", LogLevelInfo, std::to_string(i));  // fills the queue

    std::atomic<bool> returned{false};
    std::thread producer([&] {
        manager.log("kiro.x", LogLevelInfo, "5");
        returned = true;
    });
    // Not a timing assertion: the call must still be waiting while nothing was taken off the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The sleep only gives a wrongly returning call time to show itself; the call must not return
    // while the writer is still held.
    EXPECT_FALSE(returned.load());
    appender->open();
    producer.join();
    EXPECT_TRUE(returned.load());
    manager.shutdown();
    // The waiting producer lost nothing: all six records arrive in order and none is counted as
    // dropped.
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4", "5"}), appender->texts());
    EXPECT_EQ(0u, manager.droppedRecords());
}

// With a queue of one, the hook logs three inner records from the writer thread for each outer
// record. If the writer had to wait for room like any producer, it would wait on itself, since
// only it empties the queue.
TEST(LogManagerTest, AppenderLoggingOnWriterThreadNeverDeadlocks) {
    AppenderPtr appender = makeAppender(LogLevelDebug);
    auto manager = boost::make_shared<LogManager>(1);  // a queue of one is full at once
    LogManager* raw = manager.get();
    appender->setHook([raw](const RecordingLogAppender::Record& record) {
        if (record->getLogSource() != "kiro.outer") return;
        for (int i = 0; i < 3; ++i)
            raw->log("kiro.inner", LogLevelInfo, record->getStringOfLog() + std::to_string(i));
    });
    manager->addAppender(appender);
    std::future<void> done = std::async(std::launch::async, [&] {
        manager->log("kiro.outer", LogLevelInfo, "a");
        manager->log("kiro.outer", LogLevelInfo, "b");
        manager->shutdown();
    });
    ASSERT_EQ(std::future_status::ready, done.wait_for(std::chrono::seconds(30))) << "deadlock";
    std::vector<std::string> texts = appender->texts();
    // Records logged by the appender are delivered, each after the record that caused it.
    ASSERT_EQ(8u, texts.size());
    auto position = [&texts](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) - texts.begin();
    };
    for (const std::string outer : {"a", "b"}) {
        SCOPED_TRACE(outer);
        EXPECT_LT(position(outer), position(outer + "0"));
        EXPECT_LT(position(outer + "0"), position(outer + "1"));
        EXPECT_LT(position(outer + "1"), position(outer + "2"));
        // find returns end when a text is missing, which gives position 8; so the last inner
        // record must be present.
        EXPECT_LT(position(outer + "2"), 8);
    }
    EXPECT_EQ(0u, manager->droppedRecords());
}

// An appender that logs a record for every record it handles would keep the drain at shutdown going
// forever; the records it logs after shutdown began are limited, so the chain ends and is counted.
TEST(LogManagerTest, AppenderLoggingDuringShutdownCannotKeepTheDrainGoing) {
    AppenderPtr appender = makeAppender(LogLevelDebug);
    LogManager manager;
    // Set only when the chain fails to end, so that shutdown.wait() below can still return.
    std::atomic<bool> breakChain{false};  // only to clean up when the chain does not end
    appender->setHook([&manager, &breakChain](const RecordingLogAppender::Record& record) {
        if (record->getLogSource() == "kiro.chain" && !breakChain.load())
            manager.log("kiro.chain", LogLevelInfo, "next");
    });
    manager.addAppender(appender);
    appender->close();
    manager.log("kiro.chain", LogLevelInfo, "first");
    // The writer is held on "first" so that shutdown starts while the chain is stalled.
    ASSERT_TRUE(appender->waitUntilBlocked());  // the writer is inside the appender

    std::future<void> shutdown = std::async(std::launch::async, [&manager] { manager.shutdown(); });
    // A record from outside is dropped once shutdown has begun; until then it is delivered (and ends
    // no chain, being from another source).
    std::uint64_t probesDropped = 0;
    // Probes are delivered until shutdown has begun. The first dropped probe proves that later
    // records from outside the writer are refused.
    while (probesDropped == 0) {
        manager.log("kiro.probe", LogLevelInfo, "probe");
        probesDropped = manager.droppedRecords();
        if (probesDropped == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reopening lets the chain run; only the limit on records logged during shutdown can end it.
    appender->open();

    const bool ended = shutdown.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the drain never ends";
    if (!ended) breakChain = true;
    shutdown.wait();
    // At least one chain record beyond the probes was dropped, which shows the chain was cut by
    // the limit.
    EXPECT_GE(manager.droppedRecords() - probesDropped, 1u);
}

// Destroys the manager from inside an appender: the writer may not join itself.
TEST(LogManagerTest, LastOwnerReleasedOnWriterThreadDoesNotHang) {
    // The promise is fulfilled from the appender's destructor, so the test sees when the whole
    // chain of owners has been released.
    struct Flag {
        std::promise<void> destroyed;
    };
    auto flag = std::make_shared<Flag>();
    // After the scope ends, the appender holds the only owner of the manager. The hook resets it
    // on the writer thread, so the manager is destroyed there and must not wait to join its own
    // thread. The appender is then released and sets the promise.
    struct ReleasingAppender : RecordingLogAppender {
        boost::shared_ptr<LogManager> owner;
        std::shared_ptr<Flag> flag;
        ~ReleasingAppender() override { flag->destroyed.set_value(); }
    };
    std::future<void> destroyed = flag->destroyed.get_future();
    {
        auto appender = boost::make_shared<ReleasingAppender>();
        appender->flag = flag;
        auto manager = boost::make_shared<LogManager>();
        appender->owner = manager;
        ReleasingAppender* raw = appender.get();
        appender->setHook([raw](const RecordingLogAppender::Record&) { raw->owner.reset(); });
        manager->addAppender(appender);
        manager->log("kiro.x", LogLevelInfo, "release");
    }
    // The 30-second bound turns a hang into a failure.
    ASSERT_EQ(std::future_status::ready, destroyed.wait_for(std::chrono::seconds(30)));
}

// The throwing appender comes first in the list. Its exceptions must stop neither the recorder
// after it nor the next record.
TEST(LogManagerTest, ThrowingAppenderDoesNotStopDelivery) {
    struct ThrowingAppender : LogAppender {
        ThrowingAppender() : LogAppender(LogLevelDebug) {}
        void log(const boost::shared_ptr<const LogData>&) override { throw std::runtime_error("disk full"); }
    };
    AppenderPtr recorder = makeAppender(LogLevelDebug);
    {
        LogManager manager;
        manager.addAppender(boost::make_shared<ThrowingAppender>());
        manager.addAppender(recorder);
        manager.log("kiro.x", LogLevelInfo, "1");
        manager.log("kiro.x", LogLevelInfo, "2");
    }
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), recorder->texts());
}

// The same appender is added twice. removeAppender must drop both entries, so it receives nothing.
TEST(LogManagerTest, RemoveAppenderRemovesEveryEntryOfThatAppender) {
    AppenderPtr kept = makeAppender(LogLevelDebug);
    AppenderPtr removed = makeAppender(LogLevelDebug);
    {
        LogManager manager;
        manager.addAppender(removed);
        manager.addAppender(kept);
        manager.addAppender(removed);
        manager.removeAppender(removed);
        manager.log("kiro.x", LogLevelInfo, "1");
        // Waits until "1" has been delivered before the appenders are cleared. "2", logged after
        // the clear, has no appender that accepts it.
        ASSERT_TRUE(kept->waitForCount(1));
        manager.clearAppenders();
        EXPECT_FALSE(manager.accepts("kiro.x", LogLevelFatal));
        manager.log("kiro.x", LogLevelInfo, "2");
    }
    EXPECT_EQ(0u, removed->count());
    EXPECT_EQ((std::vector<std::string>{"1"}), kept->texts());
}

TEST(LogManagerTest, JsonAndNullTextRecords) {
    AppenderPtr appender = makeAppender(LogLevelDebug);
    {
        LogManager manager;
        manager.addAppender(appender);
        std::unique_ptr<Json::Value> json(new Json::Value(Json::objectValue));
        (*json)["event"] = "start";
        // A JSON record keeps its Warn level and renders its object as compact text.
        manager.logJson("kiro.x", LogLevelWarn, std::move(json));
        manager.log("kiro.x", LogLevelInfo, static_cast<const char*>(nullptr));
        // Filtered out: the value is simply dropped.
        manager.logJson("kiro.x", static_cast<LogLevel>(-1),
                        std::unique_ptr<Json::Value>(new Json::Value(1)));
    }
    std::vector<RecordingLogAppender::Record> records = appender->records();
    // Only the JSON record and the empty text record from a null C string arrive; the record at
    // level -1 is not delivered.
    ASSERT_EQ(2u, records.size());
    EXPECT_TRUE(records[0]->isJsonLog());
    EXPECT_EQ("{\"event\":\"start\"}", records[0]->getStringOfLog());
    EXPECT_EQ(LogLevelWarn, records[0]->getLogLevel());
    EXPECT_FALSE(records[1]->isJsonLog());
    EXPECT_EQ("", records[1]->getStringOfLog());
}

TEST(LogManagerTest, ReconfiguringWhileLoggingIsSafe) {
    LogManager manager;
    AppenderPtr appender = makeAppender(LogLevelDebug);
    std::atomic<bool> stop{false};
    // One producer logs without pause while the main thread adds, edits and removes the appender
    // 200 times. The test passes by finishing without a crash or a hang.
    std::thread producer([&] {
        while (!stop) manager.log("kiro.x", LogLevelInfo, "r");
    });
    for (int i = 0; i < 200; ++i) {
        manager.addAppender(appender);
        manager.editAppenders([](LogAppenderConfig& global, LogManager::AppenderList&) {
            global.excludeLogSources = {"kiro.y"};
        });
        manager.removeAppender(appender);
    }
    stop = true;
    producer.join();
    // The producer has stopped by now, so shutdown drains what is left before the appender and the
    // manager go out of scope.
    manager.shutdown();
    SUCCEED();
}

}  // namespace
