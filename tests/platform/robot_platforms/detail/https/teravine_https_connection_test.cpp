// kiro:threaded
// The REST connection over the transfer engine, against the fake REST controller over TCP and TLS.

#include "kiro/robot_platforms/detail/https/teravine_https_connection.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine/teravine_error.h"
#include "kiro/system/util/async_synchronizer.h"
#include "kiro/system/util/log_manager.h"
#include "support/fake_rest_controller.h"
#include "support/loopback_listener.h"
#include "support/recording_log_appender.h"
#include "support/scratch_directory.h"
#include "support/test_tls.h"

using kiro::robot_platforms::detail::HttpHeaders;
using kiro::robot_platforms::detail::TeravineHttpsConnection;
using kiro::robot_platforms::detail::TeravineHttpsRequest;
using kiro::robot_platforms::detail::TeravineHttpsResponse;
using kiro::system::util::HttpsClientOptions;
using kiro::test::FakeHttpReply;
using kiro::test::FakeRestController;
using kiro::test::TestTls;
namespace teravine = kiro::robot_platforms::teravine;

namespace {

struct Outcome {
    boost::system::error_code ec;
    std::string path;
    std::string statusLine;
    HttpHeaders headers;
    std::string body;
    std::thread::id thread;
};

// Collects completions from any thread. The handlers share the record, so that a completion that comes
// late or twice, after a failed test has left its scope (the connection's stop completes what is still
// pending), still lands in live memory.
class Outcomes {
public:
    Outcomes() : state_(std::make_shared<State>()) {}

    kiro::robot_platforms::detail::HttpsResponseHandler handler() {
        const std::shared_ptr<State> state = state_;
        return [state](const boost::system::error_code& ec, const TeravineHttpsRequest& request,
                       const TeravineHttpsResponse& response) {
            Outcome o;
            o.ec = ec;
            o.path = request.path();
            o.statusLine = response.statusLine();
            o.headers = response.headers();
            o.body.assign(response.body().begin(), response.body().end());
            o.thread = std::this_thread::get_id();
            std::lock_guard<std::mutex> lock(state->mutex);
            state->all.push_back(o);
            state->changed.notify_all();
        };
    }
    bool waitForCount(std::size_t n, int ms = 20000) {
        std::unique_lock<std::mutex> lock(state_->mutex);
        return state_->changed.wait_for(lock, std::chrono::milliseconds(ms),
                                        [this, n] { return state_->all.size() >= n; });
    }
    std::vector<Outcome> all() {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->all;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Outcome> all;
    };
    std::shared_ptr<State> state_;
};

boost::shared_ptr<TeravineHttpsRequest> get(const std::string& path) {
    auto request = boost::make_shared<TeravineHttpsRequest>("GET", path);
    request->setHeader("Accept", "application/vnd.norvik.cloud.version+json");
    return request;
}

boost::shared_ptr<TeravineHttpsConnection> plainConnection(
    const FakeRestController& fake, HttpsClientOptions options = HttpsClientOptions()) {
    options.allowPlainHttp = true;
    auto connection = boost::make_shared<TeravineHttpsConnection>(options);
    connection->setEndpoint("http://127.0.0.1", fake.port());
    return connection;
}

TEST(TeravineHttpsConnection, UrlIsHostThenPortWhenPositiveThenPath) {
    TeravineHttpsConnection connection;
    const struct {
        int port;
        const char* url;
    } cases[] = {
        {0, "https://h/teravine/x"}, {-1, "https://h/teravine/x"}, {8080, "https://h:8080/teravine/x"}};
    for (const auto& c : cases) {
        connection.setEndpoint("https://h", c.port);
        EXPECT_EQ(c.url, connection.urlFor("/teravine/x")) << c.port;
    }
}

// Port 0 or less means the scheme's default: no port at all reaches the URL on the wire (":0" would
// make it malformed).
TEST(TeravineHttpsConnection, PortZeroOrLessAddsNoPortOnTheWire) {
    FakeRestController fake;
    fake.setDefault(FakeHttpReply::status(200, "ok"));
    for (const int port : {0, -1}) {
        SCOPED_TRACE(port);
        auto connection = plainConnection(fake);
        connection->setEndpoint("http://127.0.0.1:" + std::to_string(fake.port()), port);
        connection->start();
        Outcomes outcomes;
        connection->sendRequest(get("/teravine/x"), outcomes.handler(), true);
        ASSERT_TRUE(outcomes.waitForCount(1));
        connection->stop();
        EXPECT_FALSE(outcomes.all()[0].ec) << outcomes.all()[0].ec.message();
        EXPECT_EQ("ok", outcomes.all()[0].body);
    }
}

TEST(TeravineHttpsConnection, HeaderLinesBecomeAMapOfTextValues) {
    const HttpHeaders headers = TeravineHttpsConnection::parseHeaderLines(
        {"Content-Type: application/json", "X-Two:  two", "X-Dup: 1", "X-Dup: 2", "X-Bare:v", "nocolon"});
    EXPECT_EQ("application/json", headers.at("Content-Type").stringValue());
    EXPECT_EQ(" two", headers.at("X-Two").stringValue());
    EXPECT_EQ("2", headers.at("X-Dup").stringValue());
    EXPECT_EQ("v", headers.at("X-Bare").stringValue());
    EXPECT_EQ("nocolon", headers.at("nocolon").stringValue());
    for (const auto& entry : headers) EXPECT_TRUE(entry.second.isString()) << entry.first;
}

TEST(TeravineHttpsConnection, ReplyReachesTheHandlerOnTheWorkerWithItsHeaders) {
    FakeRestController fake;
    fake.on("GET", "/teravine/pose", FakeHttpReply::json(Json::Value(42)).withHeader("X-Seen", "yes"));
    auto connection = plainConnection(fake);
    connection->start();
    Outcomes outcomes;
    connection->sendRequest(get("/teravine/pose"), outcomes.handler(), true);
    ASSERT_TRUE(outcomes.waitForCount(1));
    const Outcome o = outcomes.all()[0];
    EXPECT_FALSE(o.ec);
    EXPECT_EQ("HTTP/1.1 200 OK", o.statusLine);
    EXPECT_EQ("42\n", o.body);
    EXPECT_EQ("yes", o.headers.at("X-Seen").stringValue());
    EXPECT_NE(std::this_thread::get_id(), o.thread);
    EXPECT_EQ("application/vnd.norvik.cloud.version+json", fake.requests().at(0).header("Accept"));
    EXPECT_EQ(0u, connection->pendingCount());
    // A reply for an id that is not pending changes nothing.
    connection->onResponseReceived(12345, kiro::system::util::HttpsTransferError::None, "HTTP/1.1 200 OK", {},
                                   {});
    EXPECT_EQ(1u, outcomes.all().size());
    connection->stop();
}

// The transfer's own result decides the code: no reply is 8, a timeout is 5; each completes once. Only
// the silent request's connection has a short time limit: a cut or refused transfer on a busy machine
// may take longer than that, and must still end as a connection failure.
TEST(TeravineHttpsConnection, FailedTransfersCompleteWithTheirCode) {
    FakeRestController fake;
    fake.on("GET", "/teravine/silent", FakeHttpReply::silent());
    fake.on("GET", "/teravine/cut", FakeHttpReply::status(200, std::string(1000, 'x')).cutAfter(10));
    HttpsClientOptions shortLimit;
    shortLimit.transferTimeoutMs = 300;
    HttpsClientOptions generous;
    generous.transferTimeoutMs = 60000;
    auto timing = plainConnection(fake, shortLimit);
    auto connection = plainConnection(fake, generous);
    const kiro::test::RefusedPort refusedPort;
    auto refused = plainConnection(fake, generous);
    refused->setEndpoint("http://127.0.0.1", refusedPort.port());
    timing->start();
    connection->start();
    refused->start();
    Outcomes outcomes;
    timing->sendRequest(get("/teravine/silent"), outcomes.handler(), true);
    connection->sendRequest(get("/teravine/cut"), outcomes.handler(), true);
    refused->sendRequest(get("/teravine/refused"), outcomes.handler(), true);
    ASSERT_TRUE(outcomes.waitForCount(3));
    // Whatever is still pending completes in stop: a transfer completed twice shows in the count.
    timing->stop();
    connection->stop();
    refused->stop();
    ASSERT_EQ(3u, outcomes.all().size());
    for (const Outcome& o : outcomes.all()) {
        SCOPED_TRACE(o.path);
        EXPECT_EQ(&teravine::teravine_category(), &o.ec.category());
        EXPECT_EQ(o.path == "/teravine/silent" ? teravine::request_timeout : teravine::connection_fail,
                  o.ec.value());
    }
}

// A reply beyond the limit fails the request with an error that names the limit (a connection
// failure to the caller); a reply of exactly the limit arrives whole. The REST client's default
// limit is the TCP client's message limit, and its time limits stay below the caller's wait.
TEST(TeravineHttpsConnection, ReplyOverTheLimitFailsWithAnErrorNamingTheLimit) {
    FakeRestController fake;
    fake.on("GET", "/teravine/big", FakeHttpReply::status(200, std::string(5000, 'b')).chunked(500));
    fake.on("GET", "/teravine/exact", FakeHttpReply::status(200, std::string(1000, 'e')));
    HttpsClientOptions options;
    options.maxReplyBytes = 1000;
    auto connection = plainConnection(fake, options);
    connection->start();
    Outcomes outcomes;
    connection->sendRequest(get("/teravine/big"), outcomes.handler(), true);
    ASSERT_TRUE(outcomes.waitForCount(1));
    connection->sendRequest(get("/teravine/exact"), outcomes.handler(), true);
    ASSERT_TRUE(outcomes.waitForCount(2));
    connection->stop();
    const Outcome big = outcomes.all()[0];
    EXPECT_EQ(&kiro::robot_platforms::detail::httpsReplyLimitCategory(), &big.ec.category());
    EXPECT_EQ("", big.body);
    try {
        kiro::robot_platforms::detail::TeravineErrorHandler::handle(big.ec);
        ADD_FAILURE() << "no exception";
    } catch (const kiro::robot_platforms::ConnectionFailException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("limit of 1000 bytes")) << e.what();
    }
    EXPECT_FALSE(outcomes.all()[1].ec);
    EXPECT_EQ(1000u, outcomes.all()[1].body.size());

    const HttpsClientOptions defaults = TeravineHttpsConnection().options();
    EXPECT_EQ(256u * 1024 * 1024, defaults.maxReplyBytes);
    EXPECT_EQ(25000, defaults.transferTimeoutMs);
    EXPECT_EQ(10000, defaults.connectTimeoutMs);
}

// The request's own time limit reaches its transfer: with no engine limit, a silent controller still
// ends the request when the caller's time is up.
TEST(TeravineHttpsConnection, RequestTimeLimitEndsItsTransfer) {
    FakeRestController fake;
    fake.on("GET", "/teravine/silent", FakeHttpReply::silent());
    HttpsClientOptions options;
    options.transferTimeoutMs = 0;
    auto connection = plainConnection(fake, options);
    connection->start();
    Outcomes outcomes;
    connection->sendRequest(get("/teravine/silent"), 300, outcomes.handler(), true);
    ASSERT_TRUE(outcomes.waitForCount(1));
    connection->stop();
    EXPECT_EQ(teravine::make_teravine_error(teravine::request_timeout), outcomes.all()[0].ec);
}

// A request made before the engine starts counts its time from the call, not from when the worker takes
// it up: once its time (its own or the engine's) ran out while it waited, it ends as timed out unsent.
TEST(TeravineHttpsConnection, RequestQueuedBeforeStartCountsItsTimeFromTheCall) {
    FakeRestController fake;
    fake.on("GET", "/teravine/silent", FakeHttpReply::silent());
    struct Case {
        const char* name;
        long engineTimeoutMs;
        int requestTimeoutMs;
    };
    const Case cases[] = {{"request limit", 0, 50}, {"engine limit", 50, 60000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpsClientOptions options;
        options.transferTimeoutMs = c.engineTimeoutMs;
        auto connection = plainConnection(fake, options);
        Outcomes outcomes;
        connection->sendRequest(get("/teravine/silent"), c.requestTimeoutMs, outcomes.handler(), true);
        // Only a lower bound: the limit has passed by the start, however slowly this thread runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        connection->start();
        ASSERT_TRUE(outcomes.waitForCount(1));
        connection->stop();
        EXPECT_EQ(teravine::make_teravine_error(teravine::request_timeout), outcomes.all()[0].ec);
        EXPECT_EQ(0u, fake.requestCount());
    }
}

// Stop never waits for held replies: every pending request completes with connection lost, once,
// and later requests fail at once on the caller's thread.
TEST(TeravineHttpsConnection, StopCompletesEveryPendingRequestWithConnectionLost) {
    FakeRestController fake;
    fake.setDefault(FakeHttpReply::status(200).waitFor("never"));
    HttpsClientOptions options;
    options.transferTimeoutMs = 0;
    auto connection = plainConnection(fake, options);
    Outcomes outcomes;
    connection->sendRequest(get("/teravine/queued-before-start"), outcomes.handler(), true);
    connection->start();
    for (int i = 0; i < 19; ++i) connection->sendRequest(get("/teravine/held"), outcomes.handler(), true);
    ASSERT_TRUE(fake.waitForRequests(20, 20000));
    EXPECT_EQ(20u, connection->pendingCount());
    connection->stop();
    ASSERT_EQ(20u, outcomes.all().size());
    for (const Outcome& o : outcomes.all())
        EXPECT_EQ(teravine::make_teravine_error(teravine::connection_lost), o.ec);
    EXPECT_EQ(0u, connection->pendingCount());

    connection->sendRequest(get("/teravine/late"), outcomes.handler(), true);
    ASSERT_EQ(21u, outcomes.all().size());  // completed before sendRequest returned
    EXPECT_EQ(teravine::make_teravine_error(teravine::connection_lost), outcomes.all().back().ec);
    EXPECT_EQ(std::this_thread::get_id(), outcomes.all().back().thread);
    EXPECT_EQ(20u, fake.requestCount());
}

// The last owner may let go inside a completion (on the worker), and a completion may stop the
// connection: neither joins the worker from itself.
TEST(TeravineHttpsConnection, ReleasedOrStoppedFromItsOwnWorker) {
    FakeRestController fake;
    fake.setDefault(FakeHttpReply::status(200));
    for (const bool release : {true, false}) {
        SCOPED_TRACE(release ? "release" : "stop");
        auto connection = plainConnection(fake);
        connection->start();
        // Shared with the handler, which may still run after a failed wait has left this scope.
        struct Done {
            std::mutex mutex;
            std::condition_variable changed;
            bool finished = false;
        };
        const auto done = std::make_shared<Done>();
        auto holder = std::make_shared<boost::shared_ptr<TeravineHttpsConnection> >(connection);
        connection->sendRequest(
            get("/teravine/x"),
            [done, holder, release](const boost::system::error_code&, const TeravineHttpsRequest&,
                                    const TeravineHttpsResponse&) {
                if (release) {
                    holder->reset();
                } else {
                    (*holder)->stop();
                }
                std::lock_guard<std::mutex> lock(done->mutex);
                done->finished = true;
                done->changed.notify_all();
            },
            true);
        if (release) connection.reset();
        std::unique_lock<std::mutex> lock(done->mutex);
        ASSERT_TRUE(
            done->changed.wait_for(lock, std::chrono::seconds(20), [&done] { return done->finished; }));
    }
}

// What one blocking call saw: its completion's code and body, and the thread that completed it.
struct BlockingOutcome {
    boost::system::error_code ec;
    std::string body;
    std::thread::id thread;
};

// A request sent the way the SDK's blocking calls send theirs (through the synchronizer). The code is
// kept, not thrown, so that the test sees it.
BlockingOutcome blockingCall(TeravineHttpsConnection& connection, const std::string& path, int timeoutMs,
                             int waitMs = 20000) {
    typedef boost::function<void(const boost::system::error_code&, const BlockingOutcome&)> Callback;
    return kiro::system::util::
        AsyncSynchronizer<BlockingOutcome, kiro::robot_platforms::detail::TeravineErrorHandler>::invoke(
            waitMs, [&](const Callback& callback) {
                connection.sendRequest(
                    get(path), timeoutMs,
                    [callback](const boost::system::error_code& ec, const TeravineHttpsRequest&,
                               const TeravineHttpsResponse& response) {
                        BlockingOutcome o;
                        o.ec = ec;
                        o.body.assign(response.body().begin(), response.body().end());
                        o.thread = std::this_thread::get_id();
                        callback(boost::system::error_code(), o);
                    },
                    true);
            });
}

// A blocking caller performs its own request while the engine is idle and completes it on its own
// thread; with the engine busy the worker does. Either way the reply, the one deadline over every
// redirect hop and the reply limit hold.
TEST(TeravineHttpsConnection, BlockingCallOnTheCallerOrTheWorkerKeepsDeadlineAndLimit) {
    FakeRestController fake;
    fake.on("GET", "/teravine/pose", FakeHttpReply::status(200, "pose"));
    for (int hop = 1; hop <= 4; ++hop) {
        fake.on("GET", "/teravine/slow" + std::to_string(hop),
                FakeHttpReply::redirect("/teravine/slow" + std::to_string(hop + 1)).after(300));
    }
    fake.on("GET", "/teravine/slow5", FakeHttpReply::status(200, "late").after(300));
    fake.on("GET", "/teravine/big", FakeHttpReply::status(200, std::string(5000, 'b')).chunked(500));
    fake.on("GET", "/teravine/held", FakeHttpReply::status(200, "held").waitFor("release"));
    HttpsClientOptions options;
    options.maxReplyBytes = 1000;
    struct Case {
        const char* path;
        int timeoutMs;  // short only for the slow chain, which its deadline ends
        boost::system::error_code ec;
        const char* body;
    };
    const Case cases[] = {
        {"/teravine/pose", 20000, teravine::make_teravine_error(0), "pose"},
        {"/teravine/slow1", 700, teravine::make_teravine_error(teravine::request_timeout), ""},
        {"/teravine/big", 20000,
         boost::system::error_code(1000, kiro::robot_platforms::detail::httpsReplyLimitCategory()), ""},
    };
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "engine busy: the worker performs" : "engine idle: the caller performs");
        auto connection = plainConnection(fake, options);
        connection->start();
        Outcomes held;
        if (busy) {
            fake.clearRequests();
            connection->sendRequest(get("/teravine/held"), held.handler(), true);
            ASSERT_TRUE(fake.waitForRequests(1, 20000));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            const BlockingOutcome o = blockingCall(*connection, c.path, c.timeoutMs);
            EXPECT_EQ(c.ec, o.ec);
            EXPECT_EQ(c.body, o.body);
            EXPECT_EQ(!busy, std::this_thread::get_id() == o.thread);
        }
        if (busy) {
            fake.openGate("release");
            ASSERT_TRUE(held.waitForCount(1));
        }
        connection->stop();
    }
}

// The transfer thread lets go of the engine before it runs a completion handler: a blocking call made
// while a handler takes its time performs its own request instead of waiting behind that handler.
TEST(TeravineHttpsConnection, BlockingCallDoesNotWaitBehindASlowCompletionHandler) {
    FakeRestController fake;
    fake.on("GET", "/teravine/pose", FakeHttpReply::status(200, "pose"));
    auto connection = plainConnection(fake);
    connection->start();
    const auto entered = std::make_shared<std::promise<void> >();
    std::future<void> handlerEntered = entered->get_future();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Lets the handler go however the test ends, so that the connection can stop.
    struct Release {
        std::promise<void>& promise;
        ~Release() { promise.set_value(); }
    } releaseOnExit{release};
    connection->sendRequest(
        get("/teravine/pose"),
        [entered, released](const boost::system::error_code&, const TeravineHttpsRequest&,
                            const TeravineHttpsResponse&) {
            entered->set_value();
            released.wait();
        },
        true);
    ASSERT_EQ(std::future_status::ready, handlerEntered.wait_for(std::chrono::seconds(20)));
    // A call that waited behind the handler would end only when its wait ran out.
    const BlockingOutcome o = blockingCall(*connection, "/teravine/pose", 20000, 20000);
    EXPECT_FALSE(o.ec);
    EXPECT_EQ("pose", o.body);
    EXPECT_EQ(std::this_thread::get_id(), o.thread);
}

// Stop reaches a caller that performs its own request: the call ends with connection lost at once, not
// when its wait runs out.
TEST(TeravineHttpsConnection, StopEndsARequestItsCallerPerforms) {
    FakeRestController fake;
    fake.on("GET", "/teravine/held", FakeHttpReply::status(200).waitFor("never"));
    HttpsClientOptions options;
    options.transferTimeoutMs = 0;
    auto connection = plainConnection(fake, options);
    connection->start();
    BlockingOutcome outcome;
    bool threw = false;
    std::thread caller([&] {
        try {
            outcome = blockingCall(*connection, "/teravine/held", 60000, 60000);
        } catch (...) {
            threw = true;  // the wait ran out: reported below, not through the thread
        }
    });
    // Not an assertion: the caller thread must be joined on every path.
    EXPECT_TRUE(fake.waitForRequests(1, 20000));
    connection->stop();
    caller.join();
    EXPECT_FALSE(threw);
    EXPECT_EQ(teravine::make_teravine_error(teravine::connection_lost), outcome.ec);
    EXPECT_EQ(0u, connection->transferCount());
}

// A blocking call's operation that throws after it sent its request leaves that request to the worker,
// which still performs and completes it.
TEST(TeravineHttpsConnection, RequestOfAnOperationThatThrowsAfterSendingStillCompletes) {
    FakeRestController fake;
    fake.on("GET", "/teravine/pose", FakeHttpReply::status(200, "pose"));
    auto connection = plainConnection(fake);
    connection->start();
    Outcomes outcomes;
    typedef boost::function<void(const boost::system::error_code&, const int&)> Callback;
    EXPECT_THROW(
        (kiro::system::util::AsyncSynchronizer<int, kiro::robot_platforms::detail::TeravineErrorHandler>::
             invoke(20000,
                    [&](const Callback&) {
                        connection->sendRequest(get("/teravine/pose"), outcomes.handler(), true);
                        throw std::runtime_error("operation failed after sending");
                    })),
        std::runtime_error);
    ASSERT_TRUE(outcomes.waitForCount(1));
    EXPECT_FALSE(outcomes.all()[0].ec);
    EXPECT_EQ("pose", outcomes.all()[0].body);
    EXPECT_NE(std::this_thread::get_id(), outcomes.all()[0].thread);
    connection->stop();
}

// Several threads at once, with blocking calls and callbacks mixed: each request completes once, with its
// own reply.
TEST(TeravineHttpsConnection, ConcurrentBlockingAndCallbackRequestsEachGetTheirOwnReply) {
    FakeRestController fake;
    const int threads = 6;
    const int rounds = 20;
    for (int t = 0; t < threads; ++t) {
        fake.on("GET", "/teravine/t" + std::to_string(t),
                FakeHttpReply::status(200, "reply" + std::to_string(t)));
    }
    auto connection = plainConnection(fake);
    connection->start();
    Outcomes callbacks;
    std::vector<std::string> wrong;
    std::mutex wrongMutex;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const std::string path = "/teravine/t" + std::to_string(t);
            for (int i = 0; i < rounds; ++i) {
                connection->sendRequest(get(path), callbacks.handler(), true);
                BlockingOutcome o;
                std::string thrown;
                try {
                    o = blockingCall(*connection, path, 20000);
                } catch (const std::exception& e) {
                    thrown = e.what();  // reported to the test thread, never through this one
                }
                if (!thrown.empty() || o.ec || o.body != "reply" + std::to_string(t)) {
                    std::lock_guard<std::mutex> lock(wrongMutex);
                    wrong.push_back(path + ": " + thrown + o.ec.message() + " " + o.body);
                }
            }
        });
    }
    for (std::thread& w : workers) w.join();
    ASSERT_TRUE(callbacks.waitForCount(threads * rounds));
    connection->stop();
    EXPECT_TRUE(wrong.empty()) << wrong.front();
    const std::vector<Outcome> all = callbacks.all();
    EXPECT_EQ(static_cast<std::size_t>(threads * rounds), all.size());
    for (const Outcome& o : all) {
        EXPECT_FALSE(o.ec);
        EXPECT_EQ("reply" + o.path.substr(std::string("/teravine/t").size()), o.body);
    }
    EXPECT_EQ(static_cast<std::size_t>(2 * threads * rounds), fake.requestCount());
}

// The opt-in trace goes to the logger with credentials and cookies masked and bodies as sizes only.
TEST(TeravineHttpsConnection, DebugTraceMasksCredentialsAndOmitsBodies) {
    auto appender = boost::make_shared<kiro::test::RecordingLogAppender>(kiro::system::util::LogLevelDebug);
    kiro::system::util::LogManager::defaultManager()->addAppender(appender);
    FakeRestController fake;
    fake.setDefault(
        FakeHttpReply::status(200, "reply-body-text").withHeader("Set-Cookie", "session=cookie-value"));
    HttpsClientOptions options;
    options.debugTrace = true;
    auto connection = plainConnection(fake, options);
    connection->start();
    Outcomes outcomes;
    auto request = get("/teravine/secret");
    request->setHeader("Authorization", "Bearer token-value");
    request->setBody(std::vector<unsigned char>{'r', 'e', 'q', '-', 'b', 'o', 'd', 'y'});
    connection->sendRequest(request, outcomes.handler(), true);
    ASSERT_TRUE(outcomes.waitForCount(1));
    connection->stop();
    // The engine's completion line follows the whole trace of the transfer in the log queue.
    bool complete = false;
    for (std::size_t n = 1; !complete && appender->waitForCount(n); ++n) {
        const std::vector<std::string> texts = appender->texts();
        complete = texts[n - 1].find("body bytes") != std::string::npos &&
                   texts[n - 1].find("HTTP/1.1 200 OK") != std::string::npos;
    }
    kiro::system::util::LogManager::defaultManager()->removeAppender(appender);
    ASSERT_TRUE(complete);
    EXPECT_EQ("Bearer token-value", fake.requests().at(0).header("Authorization"));
    bool sawMaskedAuthorization = false;
    for (const std::string& text : appender->texts()) {
        EXPECT_EQ(std::string::npos, text.find("token-value")) << text;
        EXPECT_EQ(std::string::npos, text.find("cookie-value")) << text;
        EXPECT_EQ(std::string::npos, text.find("reply-body-text")) << text;
        EXPECT_EQ(std::string::npos, text.find("req-body")) << text;
        sawMaskedAuthorization =
            sawMaskedAuthorization || text.find("Authorization: ***") != std::string::npos;
    }
    EXPECT_TRUE(sawMaskedAuthorization);
}

// A 404 says only "Not Found": its warning names the request that got it, method and path.
TEST(TeravineHttpsConnection, NotFoundReplyIsLoggedWithItsMethodAndPath) {
    auto appender = boost::make_shared<kiro::test::RecordingLogAppender>(kiro::system::util::LogLevelWarn);
    kiro::system::util::LogManager::defaultManager()->addAppender(appender);
    FakeRestController fake;
    fake.on("DELETE", "/teravine/artifactprovider/walls", FakeHttpReply::status(404));
    auto connection = plainConnection(fake);
    connection->start();
    Outcomes outcomes;
    connection->sendRequest(
        boost::make_shared<TeravineHttpsRequest>("DELETE", "/teravine/artifactprovider/walls"),
        outcomes.handler(), true);
    ASSERT_TRUE(outcomes.waitForCount(1));
    connection->stop();
    std::string warning;
    for (std::size_t n = 1; warning.empty() && appender->waitForCount(n); ++n) {
        const std::string text = appender->texts()[n - 1];
        if (text.find("404") != std::string::npos) warning = text;
    }
    kiro::system::util::LogManager::defaultManager()->removeAppender(appender);
    EXPECT_FALSE(outcomes.all()[0].ec);
    EXPECT_NE(std::string::npos, warning.find("DELETE /teravine/artifactprovider/walls")) << warning;
}

// ---- TLS ------------------------------------------------------------------------------------------------

class TeravineHttpsTls : public ::testing::Test {
protected:
    void SetUp() override {
        caFile = scratch.file("ca.pem");
        TestTls::writeFile(caFile, TestTls::instance().caPem());
        otherCaFile = scratch.file("other-ca.pem");
        TestTls::writeFile(otherCaFile, TestTls::instance().untrustedCaPem());
    }

    // The outcome of one GET through a connection with these options to `host`.
    Outcome fetch(FakeRestController& fake, const HttpsClientOptions& options, const std::string& host) {
        fake.setDefault(FakeHttpReply::status(200, "hello"));
        auto connection = boost::make_shared<TeravineHttpsConnection>(options);
        connection->setEndpoint(host, fake.port());
        connection->start();
        Outcomes outcomes;
        connection->sendRequest(get("/teravine/x"), outcomes.handler(), true);
        EXPECT_TRUE(outcomes.waitForCount(1));
        connection->stop();
        return outcomes.all().at(0);
    }

    kiro::test::ScratchDirectory scratch;
    std::string caFile;
    std::string otherCaFile;
};

TEST_F(TeravineHttpsTls, OnlyAVerifiedControllerIsAccepted) {
    const TestTls& tls = TestTls::instance();
    struct Case {
        const char* name;
        const kiro::test::TestIdentity* identity;
        std::string caFile;
        std::string host;
        bool accepted;
    };
    const Case cases[] = {
        {"trusted CA", &tls.server(), caFile, "https://127.0.0.1", true},
        {"no scheme means https", &tls.server(), caFile, "127.0.0.1", true},
        {"system store does not know the test CA", &tls.server(), "", "https://127.0.0.1", false},
        {"CA file of another CA", &tls.server(), otherCaFile, "https://127.0.0.1", false},
        {"untrusted issuer", &tls.untrusted(), caFile, "https://127.0.0.1", false},
        {"self-signed", &tls.selfSigned(), caFile, "https://127.0.0.1", false},
        {"wrong host", &tls.wrongHost(), caFile, "https://127.0.0.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRestController fake(*c.identity);
        HttpsClientOptions options(true, c.caFile);
        const Outcome o = fetch(fake, options, c.host);
        if (c.accepted) {
            EXPECT_FALSE(o.ec);
            EXPECT_EQ("HTTP/1.1 200 OK", o.statusLine);
            EXPECT_EQ("hello", o.body);
            EXPECT_EQ(1u, fake.requestCount());
        } else {
            EXPECT_EQ(teravine::make_teravine_error(teravine::connection_fail), o.ec);
            EXPECT_EQ("", o.statusLine);
            EXPECT_EQ(0u, fake.requestCount());
        }
    }
}

// Every failed transfer is the same connection failure to the caller, but the log says what failed:
// libcurl's own text, the TLS verify result, the errno.
TEST_F(TeravineHttpsTls, TransferFailureLogsItsSpecificCause) {
    const TestTls& tls = TestTls::instance();
    FakeRestController plain;
    plain.setDefault(FakeHttpReply::status(200, std::string(1000, 'x')).cutAfter(10));
    const kiro::test::RefusedPort refused;
    struct Case {
        const char* name;
        const kiro::test::TestIdentity* identity;  // null: plain HTTP
        std::string caFile;
        std::string host;
        int port;  // 0: the fake's
        const char* cause;
    };
    const Case cases[] = {
        {"wrong CA", &tls.server(), otherCaFile, "https://127.0.0.1", 0,
         "unable to get local issuer certificate"},
        {"wrong host name", &tls.wrongHost(), caFile, "https://127.0.0.1", 0,
         "no alternative certificate subject name matches"},
        {"expired certificate", &tls.expired(), caFile, "https://127.0.0.1", 0, "certificate has expired"},
        {"refused port", nullptr, "", "http://127.0.0.1", refused.port(), "Connection refused"},
        {"cut transfer", nullptr, "", "http://127.0.0.1", 0, "990 bytes remaining"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto appender =
            boost::make_shared<kiro::test::RecordingLogAppender>(kiro::system::util::LogLevelWarn);
        kiro::system::util::LogManager::defaultManager()->addAppender(appender);
        std::unique_ptr<FakeRestController> tlsFake;
        if (c.identity) tlsFake.reset(new FakeRestController(*c.identity));
        FakeRestController& fake = c.identity ? *tlsFake : plain;
        HttpsClientOptions options(true, c.caFile);
        options.allowPlainHttp = true;
        auto connection = boost::make_shared<TeravineHttpsConnection>(options);
        connection->setEndpoint(c.host, c.port ? c.port : fake.port());
        connection->start();
        Outcomes outcomes;
        connection->sendRequest(get("/teravine/x"), outcomes.handler(), true);
        ASSERT_TRUE(outcomes.waitForCount(1));
        connection->stop();
        EXPECT_EQ(teravine::make_teravine_error(teravine::connection_fail), outcomes.all()[0].ec);
        std::string failure;
        for (std::size_t n = 1; failure.empty() && appender->waitForCount(n); ++n) {
            const std::string text = appender->texts()[n - 1];
            if (text.find("transfer failed") != std::string::npos) failure = text;
        }
        kiro::system::util::LogManager::defaultManager()->removeAppender(appender);
        EXPECT_NE(std::string::npos, failure.find(c.cause)) << failure;
    }
}

TEST_F(TeravineHttpsTls, VerificationOffWorksAndWarnsForEachConnection) {
    auto appender = boost::make_shared<kiro::test::RecordingLogAppender>(kiro::system::util::LogLevelWarn);
    kiro::system::util::LogManager::defaultManager()->addAppender(appender);
    FakeRestController fake(TestTls::instance().selfSigned());
    const Outcome o = fetch(fake, HttpsClientOptions(false), "https://127.0.0.1");
    ASSERT_TRUE(appender->waitForCount(2));
    kiro::system::util::LogManager::defaultManager()->removeAppender(appender);
    EXPECT_FALSE(o.ec);
    EXPECT_EQ("hello", o.body);
    int perConnection = 0;
    for (const std::string& text : appender->texts()) {
        if (text == "TLS certificate verification is off for this connection") ++perConnection;
    }
    EXPECT_EQ(1, perConnection);
}

TEST_F(TeravineHttpsTls, PlainHttpIsRefusedUnlessAllowed) {
    FakeRestController fake;
    const Outcome refused = fetch(fake, HttpsClientOptions(), "http://127.0.0.1");
    EXPECT_EQ(teravine::make_teravine_error(teravine::connection_fail), refused.ec);
    EXPECT_EQ(0u, fake.requestCount());
    HttpsClientOptions allowed;
    allowed.allowPlainHttp = true;
    const Outcome served = fetch(fake, allowed, "http://127.0.0.1");
    EXPECT_FALSE(served.ec);
    EXPECT_EQ(1u, fake.requestCount());
}

}  // namespace
