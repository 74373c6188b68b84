// kiro:threaded
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/system/io/i_serializable.h"
#include "kiro/system/util/https_client.h"
#include "platform/robot_platforms/detail/https/rest_client_fixture.h"
#include "support/json_text.h"
#include "support/loopback_listener.h"

namespace {

namespace ap = kiro::features::artifact_provider;
namespace teravine = kiro::robot_platforms::teravine;
using kiro::robot_platforms::detail::TeravineAsyncClient;
using kiro::robot_platforms::detail::TeravineHttpsClient;
using kiro::test::FakeHttpReply;
using kiro::test::FakeRestController;
using kiro::test::RecordedHttpRequest;
using kiro::test::RestClientSetup;

// Opens the frame's protected request template to the tests.
class FrameProbe : public TeravineHttpsClient {
public:
    using TeravineHttpsClient::artifactPath_;
    using TeravineHttpsClient::request;
    using TeravineHttpsClient::TeravineHttpsClient;
};

// Accept header value that the frame is expected to put on every request; tests compare it with
// the header the fake recorded.
const char* const kAccept = "application/vnd.norvik.cloud.version+json";
// Far beyond any loopback round trip; only a hang reaches it.
const auto kLongWait = std::chrono::seconds(60);

// A REST client of the probe class against a fresh fake (plain HTTP allowed, or TLS trusting the test CA).
struct ProbeSetup {
    // For TLS, the test CA is written into the scratch folder and named as caFile, so the client
    // accepts the fake's certificate. For plain transport, HTTP without TLS is allowed instead.
    // Either way the client connects to the fake's port on loopback.
    explicit ProbeSetup(FakeRestController::Transport transport) : base(transport) {
        kiro::system::util::HttpsClientOptions options;
        std::string host = "http://127.0.0.1";
        if (transport == FakeRestController::Tls) {
            options.caFile = base.scratch.file("ca.pem");
            kiro::test::TestTls::writeFile(options.caFile, kiro::test::TestTls::instance().caPem());
            host = "https://127.0.0.1";
        } else {
            options.allowPlainHttp = true;
        }
        // Options are passed at construction, so every field must be set before this line.
        client = boost::make_shared<FrameProbe>(options);
        client->connect(host, base.fake.port());
    }
    RestClientSetup base;  // its own client stays idle; only its fake and scratch folder are used
    boost::shared_ptr<FrameProbe> client;
};

// The defaults of code -1 and a default-built T are what a call returns when no completion arrived
// in time.
template <class T>
struct Result {
    int code = -1;
    T value = T();
};

// The promise is owned through a shared_ptr captured by the callback. A completion that comes
// after kLongWait has expired, once this function has returned, still sets a live promise. On a
// timeout the call records a failure and returns the default Result with code -1.
template <class T>
Result<T> call(FrameProbe& client, const std::string& method, const std::string& path,
               const Json::Value& body) {
    auto done = std::make_shared<std::promise<Result<T>>>();
    std::future<Result<T>> future = done->get_future();
    client.request<T>(method, path, body, [done](const boost::system::error_code& ec, const T& value) {
        Result<T> result;
        result.code = ec.value();
        result.value = value;
        done->set_value(result);
    });
    if (future.wait_for(kLongWait) != std::future_status::ready) {
        ADD_FAILURE() << "no completion";
        return Result<T>();
    }
    return future.get();
}

// Same wait as call, for requests whose completion carries only an error code; -1 means no
// completion arrived.
int callVoid(FrameProbe& client, const std::string& method, const std::string& path,
             const Json::Value& body) {
    auto done = std::make_shared<std::promise<int>>();
    std::future<int> future = done->get_future();
    // The lambda is held as an ErrorCallback before the call, so request receives that callback
    // type rather than a bare lambda.
    TeravineAsyncClient::ErrorCallback callback = [done](const boost::system::error_code& ec) {
        done->set_value(ec.value());
    };
    client.request(method, path, body, callback);
    if (future.wait_for(kLongWait) != std::future_status::ready) {
        ADD_FAILURE() << "no completion";
        return -1;
    }
    return future.get();
}

// What a completion that must come at once, on the caller's thread, did. Shared with its callback: with
// the code wrong the completion may come later, on the worker, after the test has left.
struct AtOnce {
    // The mutex guards all three fields. A wrong completion may write them from the worker while
    // the test thread reads them.
    std::mutex mutex;
    int calls = 0;
    int code = -1;
    std::thread::id thread;

    // Each completion adds to calls, so a request completed twice shows as calls == 2. The stored
    // thread id tells the caller's thread apart from the worker.
    void record(const boost::system::error_code& ec) {
        std::lock_guard<std::mutex> lock(mutex);
        ++calls;
        code = ec.value();
        thread = std::this_thread::get_id();
    }
};

// Every test of this fixture runs once over plain HTTP and once over TLS.
class HttpsClientFrame : public ::testing::TestWithParam<FakeRestController::Transport> {};

// Null, an empty array and an empty object send no body. Other JSON values are sent serialized
// with a trailing newline, even falsy ones such as 0, false and "". The fake replies JSON 1, so
// each call completes with true.
TEST_P(HttpsClientFrame, SendsPrefixAcceptHeaderAndOnlyNonEmptyBodies) {
    ProbeSetup setup(GetParam());
    struct Case {
        const char* name;
        const char* method;
        Json::Value body;
        const char* sent;  // exact bytes on the wire
    };
    Json::Value object;
    object["a"] = 1;
    const Case cases[] = {
        {"null is not sent", "POST", Json::Value(), ""},
        {"empty array is not sent", "PUT", Json::Value(Json::arrayValue), ""},
        {"empty object is not sent", "DELETE", Json::Value(Json::objectValue), ""},
        {"zero is sent", "POST", Json::Value(0), "0\n"},
        {"false is sent", "PUT", Json::Value(false), "false\n"},
        {"empty text is sent", "POST", Json::Value(""), "\"\"\n"},
        {"object on GET", "GET", object, "{\"a\":1}\n"},
        {"array on DELETE", "DELETE", kiro::test::parseJson("[1]"), "[1]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup.base.fake.clearRequests();
        // The route is registered per case under that case's method. The relative path
        // "frame/body" must reach the wire as "/teravine/frame/body", so the frame adds the
        // prefix.
        setup.base.fake.on(c.method, "/teravine/frame/body", FakeHttpReply::json(Json::Value(1)));
        const Result<bool> result = call<bool>(*setup.client, c.method, "frame/body", c.body);
        EXPECT_EQ(0, result.code);
        EXPECT_TRUE(result.value);
        const std::vector<RecordedHttpRequest> sent = setup.base.fake.requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.method, sent[0].method);
        EXPECT_EQ("/teravine/frame/body", sent[0].target);
        EXPECT_EQ(kAccept, sent[0].header("Accept"));
        EXPECT_EQ(c.sent, sent[0].body);
        // With no body, either no Content-Length or a value of "0" passes.
        if (std::string(c.sent).empty()) {
            EXPECT_FALSE(sent[0].hasHeader("Content-Length") && sent[0].header("Content-Length") != "0");
        } else {
            // Content-Length must equal the byte count of the body, e.g. "0\n" gives "2" and
            // "{\"a\":1}\n" gives "8".
            EXPECT_EQ(std::to_string(std::string(c.sent).size()), sent[0].header("Content-Length"));
        }
    }
}

// A 200 with "42" yields the int 42. The same 404 completes with code 0 for an int request but
// with not_found for a bool request. On the void path, 204 yields 0 and 403 yields forbidden.
TEST_P(HttpsClientFrame, RepliesReachTheTypedAndVoidCallbacks) {
    ProbeSetup setup(GetParam());
    setup.base.fake.on("GET", "/teravine/frame/int", FakeHttpReply::status(200, "42"));
    setup.base.fake.on("GET", "/teravine/frame/missing", FakeHttpReply::status(404, "{}"));
    setup.base.fake.on("PUT", "/teravine/frame/void", FakeHttpReply::status(204));
    setup.base.fake.on("PUT", "/teravine/frame/forbidden", FakeHttpReply::status(403, "no"));

    const Result<int> answer = call<int>(*setup.client, "GET", "frame/int", Json::Value());
    EXPECT_EQ(0, answer.code);
    EXPECT_EQ(42, answer.value);
    EXPECT_EQ(0, call<int>(*setup.client, "GET", "frame/missing", Json::Value()).code);
    EXPECT_EQ(teravine::not_found, call<bool>(*setup.client, "GET", "frame/missing", Json::Value()).code);
    EXPECT_EQ(0, callVoid(*setup.client, "PUT", "frame/void", Json::Value(1)));
    EXPECT_EQ(teravine::forbidden, callVoid(*setup.client, "PUT", "frame/forbidden", Json::Value()));
}

// The lambda names each run "Plain" or "Tls" in test output.
INSTANTIATE_TEST_SUITE_P(Transports, HttpsClientFrame,
                         ::testing::Values(FakeRestController::Plain, FakeRestController::Tls),
                         [](const ::testing::TestParamInfo<FakeRestController::Transport>& info) {
                             return info.param == FakeRestController::Plain ? "Plain" : "Tls";
                         });

// The path is the base text, then the usage word, then an optional plural "s", with no separator
// added. With base "artifactprovider/move" and the maintenance usage the result is
// "artifactprovider/movemaintenance".
TEST(HttpsClientFrameWords, ArtifactPathJoinsBaseUsageWordAndPlural) {
    EXPECT_EQ("artifactprovider/walls",
              FrameProbe::artifactPath_("artifactprovider/", ap::ArtifactUsageVirtualWall, true));
    EXPECT_EQ("artifactprovider/track",
              FrameProbe::artifactPath_("artifactprovider/", ap::ArtifactUsageVirtualTrack, false));
    EXPECT_EQ("x/schedules", FrameProbe::artifactPath_("x/", ap::ArtifactUsageScheduleArea, true));
    EXPECT_EQ("artifactprovider/movemaintenance",
              FrameProbe::artifactPath_("artifactprovider/move", ap::ArtifactUsageMaintenanceArea, false));
    // These numeric values are not accepted as usages. Each must throw std::invalid_argument whose
    // message is exactly "usage".
    for (const int usage : {4, 5, -1}) {
        SCOPED_TRACE(usage);
        try {
            FrameProbe::artifactPath_("artifactprovider/", static_cast<ap::ArtifactUsage>(usage), true);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ("usage", e.what());
        }
    }
}

// A map package stand-in: writes fixed bytes, then reports `result`.
class FixedBytes : public kiro::system::io::ISerializable {
public:
    // writeTo writes the stored bytes unless they are empty, then returns the result given at
    // construction. A result of false models a body whose serialization failed.
    explicit FixedBytes(std::string bytes, bool result = true) : bytes_(std::move(bytes)), result_(result) {}
    bool readFrom(kiro::system::io::IStream&) override { return false; }
    bool writeTo(kiro::system::io::IStream& stream) override {
        if (!bytes_.empty()) stream.write(bytes_.data(), bytes_.size());
        return result_;
    }

private:
    std::string bytes_;
    bool result_;
};

// The bytes the object writes must reach the fake byte for byte, with no JSON handling. An empty
// body is checked as well.
TEST(HttpsClientFrameBinary, SendsWhatTheObjectWritesUnchanged) {
    ProbeSetup setup(FakeRestController::Plain);
    setup.base.fake.on("PUT", "/teravine/frame/map", FakeHttpReply::status(200, "true"));
    // The length 9 is given explicitly because the literal holds a NUL byte, which would otherwise
    // end the string early.
    for (const std::string& bytes : {std::string("\x01\x00\xff\r\n\r\n{}", 9), std::string()}) {
        SCOPED_TRACE(bytes.size());
        setup.base.fake.clearRequests();
        FixedBytes body(bytes);
        auto done = std::make_shared<std::promise<int>>();
        std::future<int> future = done->get_future();
        setup.client->request(
            "PUT", "frame/map", body,
            TeravineAsyncClient::Callback<bool>([done](const boost::system::error_code& ec, const bool& v) {
                // The result is folded into one int: a negative error code, or else the bool
                // value. A success with true gives exactly 1.
                done->set_value(ec ? -ec.value() : static_cast<int>(v));
            }));
        ASSERT_EQ(std::future_status::ready, future.wait_for(kLongWait));
        EXPECT_EQ(1, future.get());
        const std::vector<RecordedHttpRequest> sent = setup.base.fake.requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(bytes, sent[0].body);
        EXPECT_EQ(kAccept, sent[0].header("Accept"));
    }
}

// When writeTo returns false, the request completes before request returns, on the calling thread,
// with invalid_arguments and value false. Nothing is sent.
TEST(HttpsClientFrameBinary, BodyThatFailsToWriteIsRefusedBeforeSending) {
    ProbeSetup setup(FakeRestController::Plain);
    FixedBytes partial(std::string("\x01\x00\x03", 3), false);
    const auto seen = std::make_shared<AtOnce>();
    setup.client->request(
        "PUT", "frame/map", partial,
        TeravineAsyncClient::Callback<bool>([seen](const boost::system::error_code& ec, const bool& v) {
            seen->record(ec);
            EXPECT_FALSE(v);
        }));
    {
        // The lock is taken because a completion that wrongly arrives later would write from the
        // worker thread.
        std::lock_guard<std::mutex> lock(seen->mutex);
        EXPECT_EQ(1, seen->calls);  // at once, on this thread
        EXPECT_EQ(std::this_thread::get_id(), seen->thread);
        EXPECT_EQ(teravine::invalid_arguments, seen->code);
    }
    // A later request still goes out, and is the only one the fake sees.
    setup.base.fake.on("PUT", "/teravine/frame/after", FakeHttpReply::status(204));
    EXPECT_EQ(0, callVoid(*setup.client, "PUT", "frame/after", Json::Value()));
    // A count of 1 shows the refused body never reached the wire.
    ASSERT_EQ(1u, setup.base.fake.requestCount());
    EXPECT_EQ("/teravine/frame/after", setup.base.fake.requests()[0].path);
}

// getSystemResource completes synchronously on the caller's thread with unsupported_command, and
// sends no request to the controller.
TEST(HttpsClientFrameLifecycle, SystemResourceCompletesAtOnceWithUnsupportedCommand) {
    ProbeSetup setup(FakeRestController::Plain);
    const auto seen = std::make_shared<AtOnce>();
    setup.client->getSystemResource(
        [seen](const boost::system::error_code& ec,
               const kiro::robot_platforms::detail::objects::SystemResourceInfo&) { seen->record(ec); });
    std::lock_guard<std::mutex> lock(seen->mutex);
    EXPECT_EQ(1, seen->calls);
    EXPECT_EQ(teravine::unsupported_command, seen->code);
    EXPECT_EQ(std::this_thread::get_id(), seen->thread);
    EXPECT_EQ(0u, setup.base.fake.requestCount());
}

// Connecting sends nothing, so a refused port is only noticed when a request is made. Both the
// typed path and the void path then complete with connection_fail.
TEST(HttpsClientFrameLifecycle, ConnectToNothingListeningFailsTheFirstRequestOnly) {
    const kiro::test::RefusedPort refused;
    kiro::system::util::HttpsClientOptions options;
    options.allowPlainHttp = true;
    FrameProbe client(options);
    client.connect("http://127.0.0.1", refused.port());  // returns normally, sends nothing
    EXPECT_EQ(teravine::connection_fail, call<int>(client, "GET", "frame/int", Json::Value()).code);
    EXPECT_EQ(teravine::connection_fail, callVoid(client, "GET", "frame/void", Json::Value()));
}

// No options are given, so there is no caFile and no plain HTTP. The client relies on the system
// store, which does not hold the test CA, so the TLS handshake fails: the request ends with
// connection_fail and the fake records no request.
TEST(HttpsClientFrameLifecycle, DefaultClientVerifiesTheControllersCertificate) {
    // The test CA is in no system store: a client that verifies must refuse the fake.
    FakeRestController fake(FakeRestController::Tls);
    fake.on("GET", "/teravine/frame/int", FakeHttpReply::status(200, "42"));
    FrameProbe client;
    client.connect("https://127.0.0.1", fake.port());
    EXPECT_EQ(teravine::connection_fail, call<int>(client, "GET", "frame/int", Json::Value()).code);
    EXPECT_EQ(0u, fake.requestCount());
}

}  // namespace
