// Request arguments on both transports: string bytes reach the wire as the caller gave them, GBK and
// other text that is not UTF-8 included (the controller and its tools write GBK).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/system/util/async_synchronizer.h"
#include "platform/robot_platforms/detail/https/rest_client_fixture.h"
#include "support/fake_controller.h"

namespace {

using kiro::robot_platforms::detail::TeravineAsyncClient;
using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::system::util::AsyncSynchronizer;
using kiro::test::FakeController;
using kiro::test::FakeHttpReply;
using kiro::test::FakeReply;
using kiro::test::FakeRestController;
using kiro::test::RestClientSetup;

// One transport: a connected client and the raw text of the requests its fake controller received.
struct Transport {
    boost::shared_ptr<TeravineAsyncClient> client;
    // Returns the raw text of every request received so far; the test treats the last one as the
    // newest.
    std::function<std::vector<std::string>()> wireTexts;
    // Type-erased owner of the fake, or of the REST setup holding both fake and client, so it
    // lives as long as the Transport.
    std::shared_ptr<void> keepAlive;
};

Transport tcp() {
    auto fake = std::make_shared<FakeController>();
    // customer_log is answered with true, which the test expects back from every call.
    fake->on("customer_log", FakeReply::result(Json::Value(true)));
    auto client = boost::make_shared<TeravineTcpClient>();
    // Waits for connect's callback, so the client is connected before the transport is handed out.
    AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        30000, [&](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", fake->port(), cb); });
    return Transport{client,
                     [fake] {
                         std::vector<std::string> texts;
                         // Over TCP, the recorded text is the request as it came over the wire.
                         for (const auto& r : fake->requests()) texts.push_back(r.text);
                         return texts;
                     },
                     fake};
}

Transport rest() {
    auto setup = std::make_shared<RestClientSetup>(FakeRestController::Plain);
    // Over REST, customer_log is a GET to logs/customer_log, and its arguments travel in the body
    // recorded below.
    setup->fake.on("GET", kiro::test::restPath("logs/customer_log"), FakeHttpReply::json(Json::Value(true)));
    return Transport{setup->client,
                     [setup] {
                         std::vector<std::string> texts;
                         for (const auto& r : setup->fake.requests()) texts.push_back(r.body);
                         return texts;
                     },
                     setup};
}

Json::Value customerLog(TeravineAsyncClient& client, const Json::Value& args) {
    // Turns the asynchronous customerLog call into a blocking one that returns the reply or
    // reports the error.
    return AsyncSynchronizer<Json::Value, TeravineErrorHandler>::invoke(
        30000,
        [&](TeravineAsyncClient::Callback<Json::Value> cb) { client.customerLog("upload", args, cb); });
}

// A string value and a member name of each kind go out byte for byte; the request is sent and answered.
TEST(RequestText, StringBytesThatAreNotUtf8GoOutUnchangedOnBothTransports) {
    const struct {
        const char* name;
        std::string bytes;
    } texts[] = {
        {"GBK", "\xd6\xd0\xce\xc4"}, {"lone high byte", "\xd6"},   {"GBK cut after its lead byte", "log\xd6"},
        {"Latin-1", "caf\xe9.txt"},  {"UTF-8", "caf\xc3\xa9.txt"},
    };
    const std::pair<const char*, std::function<Transport()> > transports[] = {{"tcp", tcp}, {"rest", rest}};
    for (const auto& entry : transports) {
        SCOPED_TRACE(entry.first);
        Transport transport = entry.second();
        for (const auto& text : texts) {
            SCOPED_TRACE(text.name);
            Json::Value args;
            args["files"].append("log.txt");
            // The bytes go out twice: once as an array element after "log.txt" and once as a
            // member name.
            args["files"].append(text.bytes);
            args[text.bytes] = 1;
            EXPECT_EQ(Json::Value(true), customerLog(*transport.client, args));
            const std::vector<std::string> sent = transport.wireTexts();
            ASSERT_FALSE(sent.empty());
            // Finding the bytes quoted exactly as given shows they were not escaped, replaced or
            // re-encoded on the way out.
            const std::string quoted = "\"" + text.bytes + "\"";
            EXPECT_NE(std::string::npos, sent.back().find("[\"log.txt\"," + quoted + "]")) << sent.back();
            EXPECT_NE(std::string::npos, sent.back().find(quoted + ":1")) << sent.back();
        }
        // Exactly one request per text on each transport, five in all, so nothing was retried or
        // split.
        EXPECT_EQ(sizeof texts / sizeof texts[0], transport.wireTexts().size());
    }
}

}  // namespace
