// Request arguments on both transports: strings that are not UTF-8 never reach the wire.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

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

// One transport: a connected client and what its fake controller received.
struct Transport {
    boost::shared_ptr<TeravineAsyncClient> client;
    std::function<std::size_t()> requestCount;
    std::shared_ptr<void> keepAlive;
};

Transport tcp() {
    auto fake = std::make_shared<FakeController>();
    fake->on("customer_log", FakeReply::result(Json::Value(true)));
    auto client = boost::make_shared<TeravineTcpClient>();
    AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        5000, [&](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", fake->port(), cb); });
    return Transport{client, [fake] { return fake->requestCount(); }, fake};
}

Transport rest() {
    auto setup = std::make_shared<RestClientSetup>(FakeRestController::Plain);
    setup->fake.on("GET", kiro::test::restPath("logs/customer_log"), FakeHttpReply::json(Json::Value(true)));
    return Transport{setup->client, [setup] { return setup->fake.requestCount(); }, setup};
}

Json::Value customerLog(TeravineAsyncClient& client, const Json::Value& args) {
    return AsyncSynchronizer<Json::Value, TeravineErrorHandler>::invoke(
        5000, [&](TeravineAsyncClient::Callback<Json::Value> cb) { client.customerLog("upload", args, cb); });
}

TEST(RequestText, StringThatIsNotUtf8IsRefusedOnBothTransportsBeforeAnythingIsSent) {
    const std::pair<const char*, std::function<Transport()> > transports[] = {{"tcp", tcp}, {"rest", rest}};
    for (const auto& entry : transports) {
        SCOPED_TRACE(entry.first);
        Transport transport = entry.second();
        Json::Value args;
        args["files"].append("log.txt");
        args["files"].append("caf\xE9.txt");  // Latin-1
        bool completed = false;
        try {
            transport.client->customerLog(
                "upload", args,
                [&](const boost::system::error_code&, const Json::Value&) { completed = true; });
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ("request field args.files[1] is not valid UTF-8", e.what());
        }
        EXPECT_FALSE(completed);
        // The same request in UTF-8 is the first (and only) one the controller sees.
        args["files"][1] = "caf\xC3\xA9.txt";
        EXPECT_EQ(Json::Value(true), customerLog(*transport.client, args));
        EXPECT_EQ(1u, transport.requestCount());
    }
}

}  // namespace
