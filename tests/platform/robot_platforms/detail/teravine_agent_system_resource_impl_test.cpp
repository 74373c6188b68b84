// kiro:threaded
// The agent platform's system resource over the REST client and the fake REST controller.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/value.h>

#include "https/rest_client_fixture.h"
#include "kiro/robot_platforms/detail/teravine_agent_system_resource_impl.h"
#include "kiro/robot_platforms/exceptions.h"

namespace {

namespace rp = kiro::robot_platforms;
using kiro::robot_platforms::detail::TeravineAgentSystemResourceImpl;
using kiro::test::FakeHttpReply;
using kiro::test::FakeRestController;
using kiro::test::RecordedHttpRequest;
using kiro::test::restPath;

class TeravineAgentSystemResourceImplTest : public ::testing::Test {
protected:
    TeravineAgentSystemResourceImplTest() : setup(FakeRestController::Plain), impl(setup.client) {}

    kiro::test::RestClientSetup setup;
    TeravineAgentSystemResourceImpl impl;
};

// A request sent in the background would still be on its way when the answers return: a later request
// is the only one the controller sees, and nothing else arrives after it.
TEST_F(TeravineAgentSystemResourceImplTest, AvailabilityIsAnsweredWithoutARequest) {
    setup.fake.setDefault(FakeHttpReply::json(1));
    EXPECT_TRUE(impl.isAvailable());
    EXPECT_TRUE(impl.isEnabled());
    setup.fake.on("GET", restPath("systemresource/boardtemperature"), FakeHttpReply::json(36));
    EXPECT_EQ(36, impl.getBoardTemperature());
    EXPECT_FALSE(setup.fake.waitForRequests(2, 200));
    const std::vector<RecordedHttpRequest> requests = setup.fake.requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(restPath("systemresource/boardtemperature"), requests[0].path);
}

// The REST service has no combined system-resource reading: each value is one request of its own.
TEST_F(TeravineAgentSystemResourceImplTest, EachPowerValueIsOneRequestOfItsOwn) {
    struct Case {
        const char* path;
        Json::Value reply;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"systemresource/batterypercentage", 64, [this] { EXPECT_EQ(64, impl.getBatteryPercentage()); }},
        {"systemresource/charging", true, [this] { EXPECT_TRUE(impl.getIsCharging()); }},
        {"systemresource/dc", 0, [this] { EXPECT_FALSE(impl.getDcInConnected()); }},
        {"systemresource/boardtemperature", 36, [this] { EXPECT_EQ(36, impl.getBoardTemperature()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        setup.fake.clearRequests();
        setup.fake.on("GET", restPath(c.path), FakeHttpReply::json(c.reply));
        c.check();
        const std::vector<RecordedHttpRequest> requests = setup.fake.requests();
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ("GET", requests[0].method);
        EXPECT_EQ(restPath(c.path), requests[0].path);
        EXPECT_EQ("", requests[0].body);
    }
}

TEST_F(TeravineAgentSystemResourceImplTest, ErrorStatusOfAPowerValueThrowsItsException) {
    setup.fake.on("GET", restPath("systemresource/batterypercentage"), FakeHttpReply::status(403));
    EXPECT_THROW(impl.getBatteryPercentage(), rp::HttpForbiddenException);
    setup.fake.on("GET", restPath("systemresource/charging"), FakeHttpReply::status(200, "not json"));
    EXPECT_THROW(impl.getIsCharging(), rp::ParseInvalidException);
}

// The inherited operations use the REST forms: the version is the bare text, and a refused power
// status is the caller's error (no fallback to a combined reading that REST does not have).
TEST_F(TeravineAgentSystemResourceImplTest, InheritedOperationsSpeakTheRestForms) {
    setup.fake.on("GET", restPath("systemresource/morlaversion"), FakeHttpReply::json("2.1.0"));
    EXPECT_EQ("2.1.0", impl.getMorlaVersion());

    setup.fake.clearRequests();
    setup.fake.on("GET", restPath("systemresource/powerstatus"), FakeHttpReply::status(500));
    EXPECT_THROW(impl.getPowerStatus(), rp::HttpInternalServerErrorException);
    EXPECT_EQ(1u, setup.fake.requestCount());

    setup.fake.clearRequests();
    EXPECT_THROW(impl.startCalibration(kiro::features::system_resource::CalibrationType(1)),
                 rp::UnauthorizedRequestException);
    EXPECT_THROW(impl.startHeartbeat(5), rp::UnauthorizedRequestException);
    EXPECT_THROW(impl.refreshHeartbeat(5), rp::UnauthorizedRequestException);
    EXPECT_THROW(impl.stopHeartbeat(5), rp::UnauthorizedRequestException);
    EXPECT_THROW(impl.publishSensorData("a/../b", "type", Json::Value(1)), std::invalid_argument);
    EXPECT_THROW(impl.startFwUpgrade(std::vector<std::uint8_t>{1, 2}), rp::UnsupportedCommandException);
    EXPECT_THROW(impl.sendInternalEvent(kiro::features::InternalEventMessage()),
                 rp::UnsupportedCommandException);
    EXPECT_EQ(0u, setup.fake.requestCount());
}

}  // namespace
