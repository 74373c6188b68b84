#pragma once

// A TCP client connected to a fresh fake controller on loopback, for the feature implementation tests.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/value.h>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/async_synchronizer.h"
#include "support/fake_controller.h"
#include "support/json_text.h"

namespace kiro {
namespace test {

class FeatureImplTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = boost::make_shared<kiro::robot_platforms::detail::TeravineTcpClient>();
        kiro::system::util::AsyncSynchronizer<void, kiro::robot_platforms::detail::TeravineErrorHandler>::
            invoke(30000, [this](kiro::robot_platforms::detail::TeravineAsyncClient::ErrorCallback cb) {
                client->connect("127.0.0.1", fake.port(), cb);
            });
    }

    /// The only request the fake received; fails the test when there is not exactly one.
    RecordedRequest onlyRequest() const {
        const std::vector<RecordedRequest> all = fake.requests();
        EXPECT_EQ(1u, all.size());
        return all.empty() ? RecordedRequest() : all.front();
    }

    /// Compact text of a JSON value, for comparing "args" with an expected literal.
    static std::string text(const Json::Value& value) { return compactJson(value); }

    /// Parses a JSON literal of a test.
    static Json::Value parse(const std::string& literal) { return parseJson(literal); }

    FakeController fake;
    boost::shared_ptr<kiro::robot_platforms::detail::TeravineTcpClient> client;
};

}  // namespace test
}  // namespace kiro
