// kiro:threaded
// Replies of megabytes through the TCP client, where its kept buffers could hand on stale or foreign
// bytes: a reply larger than the capacity kept between messages, a connection cut in the middle of one,
// and several at once. A long string result is copied out of the frame while the frame's memory is
// given back behind the copy, so the bytes around it and the replies after it are checked as well.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_connection.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_frame_splitter.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_request.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine/teravine_error.h"
#include "kiro/system/util/async_synchronizer.h"
#include "kiro/system/util/log_manager.h"
#include "support/fake_controller.h"
#include "support/recording_log_appender.h"

using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::robot_platforms::detail::TeravineTcpFrameSplitter;
using kiro::robot_platforms::detail::TeravineTcpRequest;
using kiro::system::util::AsyncSynchronizer;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;
namespace rp = kiro::robot_platforms;
namespace teravine = kiro::robot_platforms::teravine;

namespace {

const std::size_t kKept = TeravineTcpFrameSplitter::C_KEEP_CAPACITY;
// The deadline of a batch of replies of megabytes, only against a hang: through the thread sanitizer on
// a loaded machine they take well over the client's own 60 s.
const int kBatchHangMs = 300000;

// `size` letters that depend on `seed` at every position, so that a shifted, stale or foreign byte
// shows.
std::string pattern(std::size_t size, unsigned seed) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
    return text;
}

// Answers "big" with pattern(args.size, args.seed) as the result string.
FakeReply bigReply(const RecordedRequest& r) {
    const std::size_t size = r.args["size"].asUInt64();
    const unsigned seed = r.args["seed"].asUInt();
    return FakeReply::raw("{\"request_id\":" + std::to_string(r.requestId) + ",\"result\":\"" +
                          pattern(size, seed) + "\"}");
}

boost::shared_ptr<TeravineTcpClient> connected(int port) {
    boost::shared_ptr<TeravineTcpClient> client = boost::make_shared<TeravineTcpClient>();
    AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        60000,  // only against a hang
        [&](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", port, cb); });
    return client;
}

std::string callBig(TeravineTcpClient& client, std::size_t size, unsigned seed) {
    Json::Value args(Json::objectValue);
    args["size"] = static_cast<Json::UInt64>(size);
    args["seed"] = seed;
    return AsyncSynchronizer<std::string, TeravineErrorHandler>::invoke(
        60000,  // generous: megabytes through the sanitizers on a loaded machine
        [&](TeravineTcpClient::Callback<std::string> cb) { client.request<std::string>("big", args, cb); });
}

// Completions of asynchronous requests, in the order they come.
template <class T>
struct Completions {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<boost::system::error_code, T> > got;

    TeravineTcpClient::Callback<T> callback() {
        return [this](const boost::system::error_code& ec, const T& value) {
            std::lock_guard<std::mutex> lock(mutex);
            got.emplace_back(ec, value);
            changed.notify_all();
        };
    }
    bool wait(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(kBatchHangMs),
                                [&] { return got.size() >= count; });
    }
};

Json::Value bigArgs(std::size_t size, unsigned seed) {
    Json::Value args(Json::objectValue);
    args["size"] = static_cast<Json::UInt64>(size);
    args["seed"] = seed;
    return args;
}

// Sends "big" as the client's request<std::string> does, but with the deadline kBatchHangMs instead of the
// client's 60 s, which a batch of replies of megabytes must never meet.
void requestBig(TeravineTcpClient& client, std::size_t size, unsigned seed,
                TeravineTcpClient::Callback<std::string> callback) {
    const boost::shared_ptr<TeravineTcpRequest> request = boost::make_shared<TeravineTcpRequest>("big");
    request->setArgs(bigArgs(size, seed));
    client.connection()->sendRequest(
        request, kBatchHangMs,
        boost::bind(&TeravineTcpClient::onResponse<std::string>, std::move(callback), boost::placeholders::_1,
                    boost::placeholders::_2, boost::placeholders::_3));
}

// Two large string replies with a small one between them, all in one write: the large ones are copied out
// of the frame piece by piece, and the read that ends the first also carries the second and the start of
// the third.
TEST(TeravineTcpLargeReply, StringRepliesAboveTheKeptCapacityAndASmallOneInOneWriteEachArriveWhole) {
    FakeController fake;
    fake.on("big", bigReply);
    fake.setReplyBatch(3);
    // Before the client, which completes what is still pending when it goes: a failed assertion must not
    // leave the IO thread writing into a recorder already gone.
    Completions<std::string> done;
    const boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    const std::size_t sizes[] = {kKept + 4099, 10, kKept + 3};
    for (unsigned i = 0; i < 3; ++i) requestBig(*client, sizes[i], i, done.callback());
    ASSERT_TRUE(done.wait(3));
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(done.got[i].first);
        EXPECT_TRUE(done.got[i].second == pattern(sizes[i], i)) << "length " << done.got[i].second.size();
    }
    fake.setReplyBatch(1);
    EXPECT_EQ(pattern(kKept / 2 + 1, 7), callBig(*client, kKept / 2 + 1, 7)) << "and the next one, blocking";
}

// Replies with a long string where a string request may go wrong: each reads as the general parse reads
// it, whatever type is asked for.
TEST(TeravineTcpLargeReply, LongStringRepliesReadAsTheGeneralParseReadsThemForEveryType) {
    const std::string a = pattern((2u << 20) + 11, 1);  // several pieces of the copy out of the frame
    const std::string b = pattern(70000, 2);
    struct Case {
        const char* name;
        std::string rest;  // the reply's text after "result":
        std::string expected;
        bool isString;
    };
    const Case cases[] = {
        {"plain", "\"" + a + "\"}", a, true},
        {"escapes", "\"" + b + "\\n\\\"" + b + "\"}", b + "\n\"" + b, true},
        {"escape at the end", "\"" + b + "\\u0041\"}", b + "A", true},
        {"bytes after the JSON", "\"" + b + "\"} trailing", b, true},
        {"object", "{\"data\":\"" + b + "\"}}", "", false},
        {"array", "[\"" + b + "\"]}", "", false},
        {"given twice, the last wins", "\"" + a + "\",\"result\":\"short\"}", "short", true},
        {"given twice, the long one last", "\"short\",\"result\":\"" + b + "\"}", b, true},
    };
    FakeController fake;
    fake.on("shape", [&cases](const RecordedRequest& r) {
        return FakeReply::raw("{\"request_id\":" + std::to_string(r.requestId) +
                              ",\"result\":" + cases[r.args["case"].asUInt()].rest);
    });
    constexpr std::size_t count = sizeof cases / sizeof cases[0];
    // Before the client, as above: a case that fails its assertion leaves requests pending.
    Completions<std::string> strings[count];
    Completions<Json::Value> values[count];
    Completions<int> ints[count];
    const boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    for (unsigned i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        Json::Value args(Json::objectValue);
        args["case"] = i;
        Completions<std::string>& asString = strings[i];
        Completions<Json::Value>& asJson = values[i];
        Completions<int>& asInt = ints[i];
        client->request<std::string>("shape", args, asString.callback());
        client->request<Json::Value>("shape", args, asJson.callback());
        client->request<int>("shape", args, asInt.callback());
        ASSERT_TRUE(asString.wait(1) && asJson.wait(1) && asInt.wait(1));
        if (c.isString) {
            EXPECT_FALSE(asString.got[0].first);
            EXPECT_TRUE(asString.got[0].second == c.expected) << "length " << asString.got[0].second.size();
            EXPECT_FALSE(asJson.got[0].first);
            EXPECT_TRUE(asJson.got[0].second == Json::Value(c.expected));
        } else {
            EXPECT_EQ(teravine::make_teravine_error(teravine::parse_invalid), asString.got[0].first);
            EXPECT_EQ("", asString.got[0].second);
            EXPECT_FALSE(asJson.got[0].first);
            EXPECT_TRUE(asJson.got[0].second.isObject() || asJson.got[0].second.isArray());
        }
        EXPECT_EQ(teravine::make_teravine_error(teravine::parse_invalid), asInt.got[0].first);
    }
}

// A long string reply that matches no request (an unknown id, no id, or a call that gave up) answers
// nothing else and is logged in short, with its length where the string stood.
TEST(TeravineTcpLargeReply, UnmatchedLongStringReplyIsLoggedInShortAndAnswersNothingElse) {
    FakeController fake;
    fake.on("slow", FakeReply::silent());
    fake.on("big", [&fake](const RecordedRequest& r) {
        const std::uint32_t slowId = fake.requests("slow").at(0).requestId;
        const std::string late = "{\"request_id\":" + std::to_string(slowId) + ",\"result\":\"" +
                                 pattern((1u << 20) + 1, 8) + "\"}\r\n\r\n";
        const std::string unknown = "{\"request_id\":" + std::to_string(r.requestId + 1000) +
                                    ",\"result\":\"" + pattern(5000, 9) + "\"}\r\n\r\n";
        const std::string withoutId = "{\"result\":\"" + pattern(6000, 9) + "\",\"x\":1}\r\n\r\n";
        return FakeReply::raw(late + unknown + withoutId + bigReply(r).bytes);
    });
    auto appender = boost::make_shared<kiro::test::RecordingLogAppender>(kiro::system::util::LogLevelWarn);
    kiro::system::util::LogManager::defaultManager()->addAppender(appender);
    const boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    const auto slow = [&] {
        return AsyncSynchronizer<std::string, TeravineErrorHandler>::invoke(
            100, [&](TeravineTcpClient::Callback<std::string> cb) {
                client->request<std::string>("slow", Json::Value(), cb);
            });
    };
    EXPECT_THROW(slow(), rp::ConnectionTimeOutException);
    EXPECT_EQ(pattern(3000, 3), callBig(*client, 3000, 3));
    std::string unknown;
    std::string withoutId;
    for (std::size_t n = 1; (unknown.empty() || withoutId.empty()) && appender->waitForCount(n); ++n) {
        const std::string text = appender->texts()[n - 1];
        if (text.find("not found") != std::string::npos) unknown = text;
        if (text.find("illegal response") != std::string::npos) withoutId = text;
    }
    kiro::system::util::LogManager::defaultManager()->removeAppender(appender);
    EXPECT_NE(std::string::npos, unknown.find(",\"result\":\"<5000 bytes>\"}")) << unknown;
    EXPECT_NE(std::string::npos, withoutId.find("{\"result\":\"<6000 bytes>\",\"x\":1}")) << withoutId;
}

TEST(TeravineTcpLargeReply, RepliesAboveTheKeptCapacityBetweenSmallOnesArriveWhole) {
    FakeController fake;
    fake.on("big", bigReply);
    const boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    // Below, just above and far above the kept capacity, and back: every reply whole and its own.
    const std::size_t sizes[] = {1000, kKept + 1, 100, kKept / 2 + 3, 5};
    unsigned seed = 0;
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        ++seed;
        EXPECT_EQ(pattern(size, seed), callBig(*client, size, seed));
    }
}

TEST(TeravineTcpLargeReply, ReplyCutMidwayLeavesNothingBehindForTheNextConnection) {
    FakeController fake;
    // The first connection's reply stops after 3 MB; the next connection's are answered in full.
    fake.on("big", [](const RecordedRequest& r) {
        FakeReply reply = bigReply(r);
        if (r.connection == 1) reply.cutAfter(3u * 1000u * 1000u);
        return reply;
    });
    {
        const boost::shared_ptr<TeravineTcpClient> first = connected(fake.port());
        EXPECT_THROW(callBig(*first, kKept / 4, 9), rp::ConnectionFailException);
        EXPECT_THROW(callBig(*first, 10, 1), rp::ConnectionFailException);
    }
    const boost::shared_ptr<TeravineTcpClient> second = connected(fake.port());
    EXPECT_EQ(pattern(kKept / 4, 4), callBig(*second, kKept / 4, 4));
    EXPECT_EQ(pattern(10, 5), callBig(*second, 10, 5));
}

TEST(TeravineTcpLargeReply, LargeTransfersAtOnceEachGetTheirOwnBytes) {
    FakeController fake;
    fake.on("big", bigReply);
    // Two clients, and two callers sharing a third, all moving replies of megabytes at once, into buffers
    // kept from their previous round.
    const boost::shared_ptr<TeravineTcpClient> clients[] = {connected(fake.port()), connected(fake.port()),
                                                            connected(fake.port())};
    TeravineTcpClient* const users[] = {clients[0].get(), clients[1].get(), clients[2].get(),
                                        clients[2].get()};
    std::string got[4];
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (unsigned round = 0; round < 3; ++round) {
                const unsigned seed = t * 10 + round;
                const std::size_t size = kKept / 8 + 1000 * t + round;
                try {
                    if (callBig(*users[t], size, seed) != pattern(size, seed))
                        got[t] = "wrong in round " + std::to_string(round);
                } catch (const kiro::system::detail::ExceptionBase& e) {  // reported, not thrown on
                    got[t] = "round " + std::to_string(round) + " failed: " + e.what();
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (unsigned t = 0; t < 4; ++t) EXPECT_EQ("", got[t]) << "caller " << t;
}

}  // namespace
