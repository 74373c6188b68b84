// kiro:threaded
// The TCP client against the fake controller over loopback.

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/asio/error.hpp>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/async_synchronizer.h"
#include "kiro/system/util/cell_limits.h"
#include "kiro/system/util/log_manager.h"
#include "support/eventually.h"
#include "support/fake_controller.h"
#include "support/json_text.h"
#include "support/loopback_listener.h"
#include "support/recording_log_appender.h"

namespace t = kiro::robot_platforms::teravine;
using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::robot_platforms::detail::TeravineTcpConnection;
using kiro::robot_platforms::detail::TeravineTcpRequest;
using kiro::robot_platforms::detail::TeravineTcpResponse;
using kiro::system::util::AsyncSynchronizer;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;
namespace rp = kiro::robot_platforms;
namespace lp = kiro::features::location_provider;

namespace {

using kiro::test::kHangGuardMs;

// Collects one asynchronous completion and lets the test wait for it.
template <class T>
struct Outcome {
    std::mutex mutex;
    std::condition_variable done;
    int calls = 0;
    boost::system::error_code ec;
    T value{};
    std::thread::id thread;

    TeravineTcpClient::Callback<T> callback() {
        return [this](const boost::system::error_code& e, const T& v) {
            std::lock_guard<std::mutex> lock(mutex);
            ++calls;
            ec = e;
            value = v;
            thread = std::this_thread::get_id();
            done.notify_all();
        };
    }
    bool wait(int ms = kHangGuardMs) {
        std::unique_lock<std::mutex> lock(mutex);
        return done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return calls > 0; });
    }
    int callCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};

class TeravineTcpClientTest : public ::testing::Test {
protected:
    void SetUp() override { client = boost::make_shared<TeravineTcpClient>(); }

    void connect(int port) {
        AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
            kHangGuardMs,
            [this, port](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", port, cb); });
    }
    void connect() { connect(fake.port()); }

    template <class T>
    T call(const std::string& command, const Json::Value& args = Json::Value(),
           int timeoutMs = kHangGuardMs) {
        return AsyncSynchronizer<T, TeravineErrorHandler>::invoke(
            timeoutMs, [this, command, args](TeravineTcpClient::Callback<T> cb) {
                client->request<T>(command, args, cb);
            });
    }

    // A recorder of asynchronous completions, kept by the fixture: declared before the client, it outlives
    // it, so a test that ends early (a failed assertion) has the client complete what is pending, when
    // it goes, into recorders that still exist.
    template <class T>
    Outcome<T>& recorder() {
        const std::shared_ptr<Outcome<T> > kept = std::make_shared<Outcome<T> >();
        recorders_.push_back(kept);
        return *kept;
    }

    std::vector<std::shared_ptr<void> > recorders_;
    FakeController fake;
    boost::shared_ptr<TeravineTcpClient> client;
};

TEST_F(TeravineTcpClientTest, WritesTheExactWireFormAndReadsTheTypedResult) {
    fake.on("getint", FakeReply::result(42));
    connect();
    EXPECT_EQ(42, call<int>("getint"));
    Json::Value args(Json::objectValue);
    args["value"] = true;
    EXPECT_EQ(42, call<int>("getint", args));

    const std::vector<RecordedRequest> requests = fake.requests();
    ASSERT_EQ(2u, requests.size());
    const std::uint32_t id = requests[0].requestId;
    EXPECT_EQ("{\"args\":null,\"command\":\"getint\",\"request_id\":" + std::to_string(id) + "}\n",
              requests[0].text);
    EXPECT_EQ(
        "{\"args\":{\"value\":true},\"command\":\"getint\",\"request_id\":" + std::to_string(id + 1u) + "}\n",
        requests[1].text);
}

// The frame is assembled from its parts without building the whole document; it must still be exactly
// the compact form of that document, whatever the arguments and the command hold.
TEST(TeravineTcpFrame, AssembledFrameIsTheCompactFormOfTheWholeRequestDocument) {
    namespace json = kiro::system::serialization::json;
    Json::Value nested(Json::objectValue);
    nested["list"].append(0.1);
    nested["list"].append(1e300);
    nested["list"].append(-0.0);
    nested["list"].append(Json::Value(Json::Int64(-9007199254740993LL)));
    nested["list"].append(Json::Value(Json::UInt64(18446744073709551615ULL)));
    nested["text"] = "quote \" backslash \\ tab \t nl \n ctl \x01 \xc3\xa9 \xe2\x82\xac";
    nested["empty"] = Json::Value(Json::objectValue);
    nested["none"] = Json::Value(Json::arrayValue);
    nested["deep"]["a"]["b"]["c"] = false;
    const Json::Value cases[] = {Json::Value(), Json::Value(Json::objectValue), Json::Value(3.5),
                                 Json::Value("text"), nested};
    const std::string commands[] = {"getint", "with \"quote\"", "\xc3\xbcml\x7f", ""};
    for (const Json::Value& args : cases) {
        for (const std::string& command : commands) {
            for (std::uint32_t id : {0u, 7u, 4294967295u}) {
                TeravineTcpRequest request(command);
                request.setArgs(args);
                Json::Value document(Json::objectValue);
                document["args"] = args;
                document["command"] = command;
                document["request_id"] = Json::Value(static_cast<Json::UInt>(id));
                EXPECT_EQ(json::writeCompact(document) + "\r\n\r\n",
                          TeravineTcpConnection::frameText(request, id))
                    << json::writeCompact(args) << " " << command;
            }
        }
    }
}

TEST_F(TeravineTcpClientTest, RefusedPortFailsConnectAndEveryLaterRequestAtOnce) {
    const kiro::test::RefusedPort refused;
    EXPECT_THROW(connect(refused.port()), rp::ConnectionFailException);
    Outcome<int>& later = recorder<int>();
    client->request<int>("getint", Json::Value(), later.callback());
    // Completed before request returned, on this thread, with the connect error.
    EXPECT_EQ(1, later.callCount());
    EXPECT_EQ(std::this_thread::get_id(), later.thread);
    EXPECT_EQ(boost::system::error_code(boost::asio::error::connection_refused), later.ec);
    EXPECT_THROW(call<int>("getint"), rp::ConnectionFailException);
}

TEST_F(TeravineTcpClientTest, SecondConnectIsAnsweredAtOnceWithAlreadyConnected) {
    connect();
    Outcome<int>& second = recorder<int>();
    client->connect("127.0.0.1", fake.port(),
                    [&second](const boost::system::error_code& ec) { second.callback()(ec, 0); });
    EXPECT_EQ(1, second.callCount());
    EXPECT_EQ(t::make_teravine_error(t::already_connected), second.ec);
    fake.on("getint", FakeReply::result(1));
    EXPECT_EQ(1, call<int>("getint")) << "the first connection is unaffected";
    EXPECT_EQ(1u, fake.connectionCount());
}

TEST_F(TeravineTcpClientTest, RequestsMadeBeforeConnectingAreWrittenInTheOrderMade) {
    fake.on("echo", [](const RecordedRequest& r) { return FakeReply::result(r.args); });
    std::vector<Outcome<int>*> outcomes;
    for (int i = 0; i < 40; ++i) {
        outcomes.push_back(&recorder<int>());
        client->request<int>("echo", Json::Value(i), outcomes.back()->callback());
    }
    connect();
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(outcomes[i]->wait());
        EXPECT_FALSE(outcomes[i]->ec);
        EXPECT_EQ(i, outcomes[i]->value);
    }
    const std::vector<RecordedRequest> requests = fake.requests();
    ASSERT_EQ(40u, requests.size());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(i, requests[i].args.asInt());
}

TEST_F(TeravineTcpClientTest, LostConnectionCompletesPendingRequestsAndLaterOnesAtOnce) {
    const struct {
        const char* name;
        bool reset;
    } rows[] = {{"closed by the controller", false}, {"reset by the controller", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeController controller;
        controller.on("hang", FakeReply::silent());
        client = boost::make_shared<TeravineTcpClient>();
        connect(controller.port());
        std::vector<Outcome<int>*> pending;
        for (int i = 0; i < 5; ++i) {
            pending.push_back(&recorder<int>());
            client->request<int>("hang", Json::Value(), pending.back()->callback());
        }
        ASSERT_TRUE(controller.waitForRequests(5, kHangGuardMs));
        if (row.reset) {
            controller.resetConnections();
        } else {
            controller.closeConnections();
        }
        boost::system::error_code first;
        for (auto& outcome : pending) {
            ASSERT_TRUE(outcome->wait());
            EXPECT_EQ(1, outcome->callCount());
            EXPECT_TRUE(outcome->ec);
            first = outcome->ec;
        }
        if (row.reset) {
            EXPECT_THROW(TeravineErrorHandler::handle(first), rp::ConnectionLostException);
        } else {
            EXPECT_EQ(boost::system::error_code(boost::asio::error::eof), first);
        }
        Outcome<int>& later = recorder<int>();
        client->request<int>("hang", Json::Value(), later.callback());
        EXPECT_EQ(1, later.callCount());
        EXPECT_EQ(first, later.ec);
        EXPECT_EQ(5u, controller.requestCount()) << "nothing is written after the failure";
    }
}

TEST_F(TeravineTcpClientTest, SilentControllerEndsInTheCallersTimeout) {
    fake.on("hang", FakeReply::silent());
    connect();
    EXPECT_THROW(call<int>("hang", Json::Value(), 100), rp::ConnectionTimeOutException);
    fake.on("hang", FakeReply::result(3));
    EXPECT_EQ(3, call<int>("hang")) << "the client keeps working";
}

TEST_F(TeravineTcpClientTest, GarbageAndUnmatchedRepliesAreDroppedAndTheClientKeepsWorking) {
    fake.on("x", [](const RecordedRequest& r) {
        const std::string id = std::to_string(r.requestId);
        std::string bytes;
        bytes += "this is not json\r\n\r\n";
        bytes += "5\r\n\r\n";                                             // not an object
        bytes += "[1,2]\r\n\r\n";                                         // not an object
        bytes += "{\"request_id\":\"" + id + "\",\"result\":1}\r\n\r\n";  // id is text
        bytes += "{\"request_id\":-1,\"result\":1}\r\n\r\n";              // negative id
        bytes += "{\"request_id\":" + id + "}\r\n\r\n";                   // no result
        bytes += "{\"request_id\":" + id + ",\"result\":null}\r\n\r\n";   // null result
        bytes +=
            "{\"request_id\":" + std::to_string(r.requestId + 1000u) + ",\"result\":1}\r\n\r\n";  // unknown
        bytes += "{\"request_id\":" + id + ",\"result\":{\"code\":\"0\",\"codestr\":\"x\"}}\r\n\r\n";
        return FakeReply::raw(bytes).withoutTerminator();
    });
    connect();
    // The last message matches: its unreadable status completes the request with parse_invalid.
    EXPECT_THROW(call<int>("x"), rp::ParseInvalidException);
    fake.on("x", FakeReply::result(7));
    EXPECT_EQ(7, call<int>("x"));
}

// What the caller's exception leaves out is in the warning log: the command the controller does not
// support, and why a reply was refused (a grid over the cell cap, with both sizes). The exception
// texts stay as they were.
TEST_F(TeravineTcpClientTest, WarningNamesTheUnsupportedCommandAndTheSizeOfAGridOverTheCap) {
    fake.on("nosuch", FakeReply::error("unsupported_command"));
    fake.on("getmapdata",
            FakeReply::result(kiro::test::parseJson(R"({"dimension_x":3,"dimension_y":2,"map_data":"",)"
                                                    R"("real_x":0.0,"real_y":0.0,"resolution":0.05})")));
    auto appender = boost::make_shared<kiro::test::RecordingLogAppender>(kiro::system::util::LogLevelWarn);
    kiro::system::util::LogManager::defaultManager()->addAppender(appender);
    connect();
    const auto exceptionOf = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const kiro::system::detail::ExceptionBase& e) {
            return e.getName() + ": " + e.message();
        }
        return std::string("nothing thrown");
    };
    const auto logged = [&appender](const std::string& part) {
        for (std::size_t n = 1; appender->waitForCount(n); ++n) {
            if (appender->texts()[n - 1].find(part) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_EQ("UnsupportedCommandException: unsupported command",
              exceptionOf([this] { call<int>("nosuch"); }));
    EXPECT_TRUE(logged("The controller does not support the command \"nosuch\""));
    kiro::system::util::setMaxGridCells(5);
    EXPECT_EQ("ParseInvalidException: parse invalid", exceptionOf([this] {
                  AsyncSynchronizer<lp::Map, TeravineErrorHandler>::invoke(
                      kHangGuardMs, [this](TeravineTcpClient::Callback<lp::Map> cb) {
                          client->getMapData(lp::MapTypeBitmap, kiro::core::RectangleF(),
                                             lp::MapKindExploreMap, cb);
                      });
              }));
    kiro::system::util::setMaxGridCells(kiro::system::util::C_DEFAULT_MAX_GRID_CELLS);
    EXPECT_TRUE(
        logged("The reply to \"getmapdata\" was refused: bitmap map: 3 x 2 cells exceed the "
               "limit of 5"));
    kiro::system::util::LogManager::defaultManager()->removeAppender(appender);
}

TEST_F(TeravineTcpClientTest, DuplicateRepliesCompleteARequestOnce) {
    fake.on("x", FakeReply::result(1).times(3));
    connect();
    Outcome<int>& outcome = recorder<int>();
    client->request<int>("x", Json::Value(), outcome.callback());
    ASSERT_TRUE(outcome.wait());
    fake.on("x", FakeReply::result(2));
    EXPECT_EQ(2, call<int>("x"));
    EXPECT_EQ(1, outcome.callCount());
}

TEST_F(TeravineTcpClientTest, RepliesSplitIntoSmallWritesOrSharingOneWriteAreAllMatched) {
    const std::string text(5000, 'z');
    fake.on("split", FakeReply::result(text).splitInto(7));
    connect();
    EXPECT_EQ(text, call<std::string>("split"));

    fake.on("echo", [](const RecordedRequest& r) { return FakeReply::result(r.args); });
    fake.setReplyBatch(6);
    std::vector<Outcome<int>*> outcomes;
    for (int i = 0; i < 6; ++i) {
        outcomes.push_back(&recorder<int>());
        client->request<int>("echo", Json::Value(i), outcomes.back()->callback());
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(outcomes[i]->wait());
        EXPECT_EQ(i, outcomes[i]->value);
    }
}

TEST_F(TeravineTcpClientTest, OversizeReplyFailsTheConnectionInsteadOfGrowing) {
    client->setMaxMessageSize(4096);
    fake.on("hang", FakeReply::silent());
    fake.on("big", FakeReply::result(std::string(100000, 'b')).withoutTerminator());
    connect();
    Outcome<int>& pending = recorder<int>();
    client->request<int>("hang", Json::Value(), pending.callback());
    ASSERT_TRUE(fake.waitForRequests(1, kHangGuardMs));
    EXPECT_THROW(call<std::string>("big"), rp::ConnectionFailException);
    ASSERT_TRUE(pending.wait());
    EXPECT_EQ(boost::system::error_code(boost::asio::error::message_size), pending.ec);
    EXPECT_THROW(call<int>("hang"), rp::ConnectionFailException);
}

TEST_F(TeravineTcpClientTest, ReplyCutMidwayFailsThePendingRequest) {
    fake.on("cut", FakeReply::result(std::string(1000, 'c')).cutAfter(100, true));
    connect();
    EXPECT_THROW(call<std::string>("cut"), rp::ConnectionLostException);
}

TEST_F(TeravineTcpClientTest, DisconnectFailsPendingRequestsAndTheClientStaysFailed) {
    fake.on("hang", FakeReply::silent());
    client->disconnect();  // before any connection: nothing happens
    connect();
    Outcome<int>& pending = recorder<int>();
    client->request<int>("hang", Json::Value(), pending.callback());
    ASSERT_TRUE(fake.waitForRequests(1, kHangGuardMs));
    client->disconnect();
    client->disconnect();
    ASSERT_TRUE(pending.wait());
    EXPECT_EQ(boost::system::error_code(boost::asio::error::operation_aborted), pending.ec);
    EXPECT_THROW(connect(), rp::AlreadyConnectedException);
    EXPECT_THROW(call<int>("hang"), rp::ConnectionFailException);
}

// A read that completes just before the queued close used to end the read loop without a failure: the
// connection stayed "connected", its pending requests never completed and later calls hung.
TEST_F(TeravineTcpClientTest, DisconnectWhileTheControllerStreamsFailsPendingAndLaterCallsAtOnce) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        FakeController controller;
        controller.on("hang", FakeReply::silent());
        controller.on("flood", FakeReply::stream(std::string(100 * 1000, 'f')));
        client = boost::make_shared<TeravineTcpClient>();
        connect(controller.port());
        std::vector<Outcome<int>*> pending;
        for (const char* command : {"hang", "hang", "flood"}) {
            pending.push_back(&recorder<int>());
            client->request<int>(command, Json::Value(), pending.back()->callback());
        }
        ASSERT_TRUE(controller.waitForRequests(3, kHangGuardMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 4));  // let the stream run

        client->disconnect();
        Outcome<int>& right = recorder<int>();
        client->request<int>("hang", Json::Value(), right.callback());
        EXPECT_EQ(1, right.callCount()) << "a request made after disconnect was not completed at once";
        EXPECT_EQ(boost::system::error_code(boost::asio::error::operation_aborted), right.ec);
        for (auto& outcome : pending) {
            ASSERT_TRUE(outcome->wait()) << "a pending request was never completed";
            EXPECT_EQ(boost::system::error_code(boost::asio::error::operation_aborted), outcome->ec);
        }
        Outcome<int>& later = recorder<int>();
        client->request<int>("hang", Json::Value(), later.callback());
        EXPECT_EQ(1, later.callCount()) << "not completed at once";
        EXPECT_EQ(boost::system::error_code(boost::asio::error::operation_aborted), later.ec);
        client.reset();
    }
}

// The first failure is the root cause: the errors that follow a reset (a broken pipe on the write in
// flight, the end of the stream, the close) must not replace it.
TEST_F(TeravineTcpClientTest, ResetOfAPeerThatStoppedReadingIsWhatEveryRequestReports) {
    fake.on("stall", FakeReply::stopReading());
    connect();
    Outcome<int>& stalled = recorder<int>();
    client->request<int>("stall", Json::Value(), stalled.callback());
    ASSERT_TRUE(fake.waitForRequests(1, kHangGuardMs));
    // Far more than the socket buffers hold: the write stays in flight.
    Outcome<int>& large = recorder<int>();
    client->request<int>("large", Json::Value(std::string(16u * 1024u * 1024u, 'x')), large.callback());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    fake.resetConnections();

    const boost::system::error_code reset(boost::asio::error::connection_reset);
    for (Outcome<int>* outcome : {&stalled, &large}) {
        ASSERT_TRUE(outcome->wait());
        EXPECT_EQ(reset, outcome->ec) << outcome->ec.message();
    }
    Outcome<int>& later = recorder<int>();
    client->request<int>("stall", Json::Value(), later.callback());
    ASSERT_EQ(1, later.callCount());
    EXPECT_EQ(reset, later.ec) << later.ec.message();
    EXPECT_THROW(call<int>("stall"), rp::ConnectionLostException);
}

TEST_F(TeravineTcpClientTest, ExpiredPendingRequestsAreCompletedAndRemoved) {
    fake.on("hang", FakeReply::silent());
    connect();
    boost::shared_ptr<TeravineTcpRequest> request = boost::make_shared<TeravineTcpRequest>("hang");
    Outcome<int>& expired = recorder<int>();
    TeravineTcpClient::Callback<int> record = expired.callback();
    client->connection()->sendRequest(request, 20,
                                      [record](const boost::system::error_code& ec, const TeravineTcpRequest&,
                                               const TeravineTcpResponse&) { record(ec, 0); });
    ASSERT_TRUE(fake.waitForRequests(1, kHangGuardMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Outcome<int>& next = recorder<int>();
    client->request<int>("hang", Json::Value(), next.callback());  // the next request sweeps
    EXPECT_EQ(1, expired.callCount());
    EXPECT_EQ(t::make_teravine_error(t::request_timeout), expired.ec);
    EXPECT_EQ(1u, client->connection()->pendingCount());
    client.reset();  // completes `next` (aborted) while it still exists
    EXPECT_TRUE(next.wait());
}

TEST_F(TeravineTcpClientTest, ConcurrentCallersEachGetTheirOwnReply) {
    fake.on("echo", [](const RecordedRequest& r) { return FakeReply::result(r.args); });
    connect();
    std::atomic<int> wrong(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([this, t, &wrong] {
            for (int i = 0; i < 100; ++i) {
                Json::Value args(Json::objectValue);
                args["caller"] = t;
                args["i"] = i;
                const Json::Value reply = call<Json::Value>("echo", args);
                if (reply != args) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(800u, fake.requestCount());
}

// A gate a controller's connection thread waits at (so that it reads nothing meanwhile), until the test
// opens it. Shared with the controller's script, so that a late request never touches a finished test.
class Gate {
public:
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    void pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        (void)opened_.wait_for(lock, std::chrono::milliseconds(kHangGuardMs), [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Uploads of megabytes from several threads over one connection, written while the controller read
// nothing: once every reply is in, the connection's send buffers must hold no more than a small buffer's
// storage each, with no further call, instead of the uploads' megabytes until the client goes.
TEST_F(TeravineTcpClientTest, SendBuffersGiveBackConcurrentUploadsOnceEveryReplyIsIn) {
    const std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    fake.on("hold", [gate](const RecordedRequest&) {
        gate->pass();
        return FakeReply::result(1);
    });
    fake.on("upload", FakeReply::result(1));
    connect();
    Outcome<int>& held = recorder<int>();
    const Json::Value upload(std::string(4u << 20, 'm'));
    std::atomic<int> answered(0);
    std::string failures[4];  // each written by its own thread, read once it is joined
    // Opens the gate and joins the uploads on every way out: their calls end (bounded) once the controller
    // reads again.
    struct Uploads {
        Gate& gate;
        std::vector<std::thread> threads;
        void finish() {
            gate.open();
            for (std::thread& thread : threads) thread.join();
            threads.clear();
        }
        ~Uploads() { finish(); }
    } uploads{*gate, {}};
    client->request<int>("hold", Json::Value(), held.callback());
    ASSERT_TRUE(fake.waitForRequests(1, kHangGuardMs));  // the controller now waits at the gate
    for (int t = 0; t < 4; ++t) {
        uploads.threads.emplace_back([this, &upload, &answered, &failures, t] {
            // An exception must not escape the thread: it would end the program instead of failing the test.
            try {
                if (call<int>("upload", upload) == 1) ++answered;
            } catch (const std::exception& e) {
                failures[t] = e.what();
            } catch (...) {
                failures[t] = "an unknown exception";
            }
        });
    }
    const TeravineTcpConnection& connection = *client->connection();
    const std::size_t bound = 3 * TeravineTcpConnection::C_KEPT_SEND_BYTES;
    // The path under test: the uploads wait in the send buffers while the controller reads nothing.
    const bool queued = kiro::test::eventually([&] { return connection.sendBufferCapacity() > bound; },
                                               std::chrono::milliseconds(kHangGuardMs));
    uploads.finish();
    ASSERT_TRUE(queued) << "the uploads never waited in the send buffers";
    for (int t = 0; t < 4; ++t) EXPECT_EQ("", failures[t]) << "upload " << t << " failed";
    ASSERT_TRUE(held.wait());
    EXPECT_EQ(4, answered.load());
    EXPECT_TRUE(kiro::test::eventually([&] { return connection.sendBufferCapacity() <= bound; },
                                       std::chrono::milliseconds(kHangGuardMs)))
        << connection.sendBufferCapacity() << " bytes held once every reply was in";
}

TEST_F(TeravineTcpClientTest, ClientReleasedInsideItsOwnCallbackDoesNotJoinItself) {
    fake.on("x", FakeReply::result(1));
    connect();
    boost::weak_ptr<TeravineTcpConnection> connection = client->connection();
    Outcome<int>& outcome = recorder<int>();
    boost::shared_ptr<TeravineTcpClient> holder;
    holder.swap(client);
    std::shared_ptr<boost::shared_ptr<TeravineTcpClient> > box =
        std::make_shared<boost::shared_ptr<TeravineTcpClient> >(holder);
    holder.reset();
    TeravineTcpClient::Callback<int> done = outcome.callback();
    (*box)->request<int>("x", Json::Value(), [box, done](const boost::system::error_code& ec, const int& v) {
        box->reset();  // the last reference goes away on the IO thread
        done(ec, v);
    });
    ASSERT_TRUE(outcome.wait());
    EXPECT_TRUE(kiro::test::eventually([&connection] { return connection.expired(); },
                                       std::chrono::milliseconds(kHangGuardMs)));
}

}  // namespace

namespace {

// Controllers have always seen a first id that is a multiple of 65536 from 0 to 32767 * 65536, so the
// ids stay below 2^31 for at least 65536 requests (a peer may keep them as signed 32-bit numbers).
TEST(TeravineTcpRequestIds, FirstIdIsARandomMultipleOf65536BelowTwoToThe31) {
    FakeController fake;
    fake.on("getint", FakeReply::result(1));
    for (int i = 0; i < 8; ++i) {
        auto client = boost::make_shared<TeravineTcpClient>();
        AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
            kHangGuardMs,
            [&](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", fake.port(), cb); });
        AsyncSynchronizer<int, TeravineErrorHandler>::invoke(
            kHangGuardMs,
            [&](TeravineTcpClient::Callback<int> cb) { client->request<int>("getint", Json::Value(), cb); });
    }
    std::set<std::uint32_t> ids;
    for (const RecordedRequest& r : fake.requests()) {
        EXPECT_EQ(0u, r.requestId % 65536u) << r.requestId;
        EXPECT_LE(r.requestId, 32767u * 65536u);
        ids.insert(r.requestId);
    }
    EXPECT_EQ(8u, fake.requestCount());
    EXPECT_GT(ids.size(), 1u) << "every client starts at the same id";
}

}  // namespace

// The wire's reader takes a message's first JSON value and ignores what follows it, so a reply with
// a stray byte after its JSON still answers its request instead of leaving it to time out.
TEST_F(TeravineTcpClientTest, ReplyWithBytesAfterItsJsonStillAnswersItsRequest) {
    using namespace std::string_literals;
    const std::pair<const char*, std::string> trailers[] = {
        {"line feed", "\n"},           {"stray letter", "x"},
        {"extra brace", "}"},          {"zero byte", "\0"s},
        {"zero then junk", "\0junk"s}, {"second message", "{\"request_id\":1,\"result\":2}"},
    };
    // The request's argument picks the trailer; the reply's result is that number.
    fake.on("x", [&trailers](const RecordedRequest& r) {
        const int index = r.args.asInt();
        const std::string reply =
            "{\"request_id\":" + std::to_string(r.requestId) + ",\"result\":" + std::to_string(index) + "}";
        return FakeReply::raw(reply + trailers[index].second);
    });
    connect();
    for (int index = 0; index < static_cast<int>(std::size(trailers)); ++index) {
        SCOPED_TRACE(trailers[index].first);
        EXPECT_EQ(index, call<int>("x", Json::Value(index)));
    }
}

// A thread reuses its blocking call's record: the late reply to a call that timed out must complete the
// old record, not the one the thread's next call is waiting on.
TEST_F(TeravineTcpClientTest, LateReplyToATimedOutCallDoesNotAnswerTheNextCallOnTheSameThread) {
    fake.on("slow", FakeReply::silent());
    fake.on("fast", [this](const RecordedRequest& r) {
        const std::uint32_t slowId = fake.requests("slow").at(0).requestId;
        // The stale reply comes first, in the same write, so it is always handled before the right one.
        return FakeReply::raw("{\"request_id\":" + std::to_string(slowId) + ",\"result\":1}\r\n\r\n" +
                              "{\"request_id\":" + std::to_string(r.requestId) + ",\"result\":2}\r\n\r\n")
            .withoutTerminator();
    });
    fake.on("three", FakeReply::result(3));
    connect();
    EXPECT_THROW(call<int>("slow", Json::Value(), 100), rp::ConnectionTimeOutException);
    EXPECT_EQ(2, call<int>("fast"));
    EXPECT_EQ(3, call<int>("three")) << "and the record after that is clean as well";
}

// A record completed by a lost connection is used again by the thread's next call, which must wait
// for its own reply instead of seeing the old failure.
TEST_F(TeravineTcpClientTest, CallAfterALostConnectionOnTheSameThreadWaitsForItsOwnReply) {
    fake.on("drop", FakeReply::closeConnection());
    connect();
    EXPECT_THROW(call<int>("drop"), rp::ConnectionFailException);
    client = boost::make_shared<TeravineTcpClient>();
    connect();
    fake.on("x", FakeReply::result(5).after(50));
    EXPECT_EQ(5, call<int>("x"));
}
