// kiro:threaded
// The operations both platform handles offer, run through each handle against the fake of its own
// transport (the core platform against the TCP fake, the agent platform against the REST fake): the same
// call gives the same result, the same guard decides without a request, and the same fault ends in the
// same exception class. One table serves both handles, so that they cannot drift apart.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kiro/core/empty_handle_exception.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine_agent_platform.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "support/fake_controller.h"
#include "support/fake_rest_controller.h"
#include "support/json_text.h"

namespace {

namespace is = kiro::features::impact_sensor;
namespace sr = kiro::features::system_resource;
namespace obj = kiro::robot_platforms::objects;
namespace rp = kiro::robot_platforms;
using kiro::test::FakeController;
using kiro::test::FakeHttpReply;
using kiro::test::FakeReply;
using kiro::test::FakeRestController;
using kiro::test::parseJson;

// Where one operation goes on each transport, and the reply each controller gives it.
struct Route {
    const char* command;  // TCP
    const char* method;   // REST
    const char* path;     // REST, below /teravine/
    std::string tcpResult;
    std::string restBody;
};

// A connected core platform over the TCP fake.
struct CoreSide {
    typedef rp::TeravineCorePlatform Platform;
    // The closed socket leaves its abort error as the connection's error, which is no lost connection.
    typedef rp::ConnectionFailException AfterDisconnect;

    FakeController fake;
    Platform platform = Platform::connect("127.0.0.1", fake.port(), 60000);  // only against a hang

    void answer(const Route& route) { fake.on(route.command, FakeReply::result(parseJson(route.tcpResult))); }
    void cutInsteadOfAnswering(const Route& route) { fake.on(route.command, FakeReply::closeConnection()); }
    bool sentAnything(int waitMs) const { return fake.waitForRequests(1, waitMs); }
};

// A connected agent platform over the REST fake (plain HTTP: the transport's TLS is tested elsewhere).
struct AgentSide {
    typedef rp::TeravineAgentPlatform Platform;
    typedef rp::ConnectionLostException AfterDisconnect;

    static Platform connect(const FakeRestController& fake) {
        rp::TeravineAgentTlsOptions options;
        options.allowPlainHttp = true;
        return Platform::connect(fake.baseUrl(), 0, options);
    }
    static std::string rest(const Route& route) { return std::string("/teravine/") + route.path; }

    FakeRestController fake;
    Platform platform = connect(fake);

    void answer(const Route& route) {
        fake.on(route.method, rest(route), FakeHttpReply::json(parseJson(route.restBody)));
    }
    void cutInsteadOfAnswering(const Route& route) {
        fake.on(route.method, rest(route), FakeHttpReply::closeConnection());
    }
    bool sentAnything(int waitMs) const { return fake.waitForRequests(1, waitMs); }
};

template <class Platform>
struct Case {
    const char* name;
    Route route;
    std::function<void(const Platform&)> callAndCheck;
};

const char* const kPois =
    R"({"payload":{"dock":{"name":"dock","tags":["home"],"pose":{"x":1.5,"y":2,"z":0,"yaw":0.5,"pitch":0,)"
    R"("roll":0},"flags":0,"metadata":null}}})";
const char* const kPath = R"({"path_points":[[1.5,2.25],[3,4]]})";

// One operation per road from the handle to the client: each feature accessor (the sweep planner through
// its guard) and the platform's own requests. The replies differ where the transports encode a value
// differently; the results must not.
template <class Platform>
std::vector<Case<Platform> > sharedOperations() {
    const kiro::core::Line wall(kiro::core::Point(0, 0), kiro::core::Point(1, 1));
    return {
        {"addWall",
         {"addwall", "PUT", "artifactprovider/wall", "true", "true"},
         [wall](const Platform& p) { EXPECT_TRUE(p.addWall(wall)); }},
        {"getLocation",
         {"getlocation", "GET", "locationprovider/location", R"({"x":1.25,"y":-2.5,"z":0})",
          R"({"x":1.25,"y":-2.5,"z":0})"},
         [](const Platform& p) {
             const kiro::core::Location location = p.getLocation();
             EXPECT_DOUBLE_EQ(1.25, location.x());
             EXPECT_DOUBLE_EQ(-2.5, location.y());
         }},
        {"getLocalizationQuality",
         {"getlocalizationquality", "GET", "locationprovider/localizationquality", "73", "73"},
         [](const Platform& p) { EXPECT_EQ(73, p.getLocalizationQuality()); }},
        {"getRobotTrack",
         {"getrobottrack", "GET", "action/robottrack", kPath, kPath},
         [](const Platform& p) {
             const kiro::features::motion_planner::Path path = p.getRobotTrack(10);
             ASSERT_EQ(2u, path.getPoints().size());
             EXPECT_DOUBLE_EQ(2.25, path.getPoints()[0].y());
         }},
        {"getSweepArea",
         {"getsweeparea", "GET", "motionplanner/getsweeparea", "12.5", "12.5"},
         [](const Platform& p) { EXPECT_FLOAT_EQ(12.5f, p.getSweepArea()); }},
        {"getSystemParameter",
         {"getsystemparameter", "GET", "systemresource/systemparameter", R"("low")", R"("low")"},
         [](const Platform& p) { EXPECT_EQ("low", p.getSystemParameter("volume")); }},
        {"getSensorValue",
         {"getsensorvalue", "GET", "impactsensor/sensorvalue", R"({"time":5,"value":0.5})", "0.5"},
         [](const Platform& p) {
             is::ImpactSensorValue value;
             EXPECT_TRUE(p.getSensorValue(4, value));
             EXPECT_FLOAT_EQ(0.5f, value.value);
         }},
        {"getPois",
         {"getpois", "GET", "locationprovider/pois", kPois, kPois},
         [](const Platform& p) {
             const std::map<std::string, obj::PoseEntry> pois = p.getPois();
             ASSERT_EQ(1u, pois.count("dock"));
             EXPECT_DOUBLE_EQ(0.5, pois.at("dock").pose.rotation().yaw());
         }},
        {"getFirmwareInfo",
         {"getfirmwareinfo", "GET", "api/device/0000/firmware/info",
          R"({"current_version":"1.0","new_version":"1.1"})",
          R"({"current_version":"1.0","new_version":"1.1"})"},
         [](const Platform& p) { EXPECT_EQ("1.1", p.getFirmwareInfo().new_version); }},
    };
}

template <class Side>
class PlatformHandlesTest : public ::testing::Test {
protected:
    typedef typename Side::Platform Platform;
    Side side;
};

struct SideNames {
    template <class Side>
    static std::string GetName(int) {
        return std::is_same<Side, CoreSide>::value ? "Core" : "Agent";
    }
};

typedef ::testing::Types<CoreSide, AgentSide> Sides;
TYPED_TEST_SUITE(PlatformHandlesTest, Sides, SideNames);

TYPED_TEST(PlatformHandlesTest, SharedOperationsReturnTheControllersValue) {
    for (const auto& c : sharedOperations<typename TestFixture::Platform>()) {
        SCOPED_TRACE(c.name);
        this->side.answer(c.route);
        c.callAndCheck(this->side.platform);
    }
}

TYPED_TEST(PlatformHandlesTest, GuardsDecideWithoutARequest) {
    const auto& platform = this->side.platform;
    const sr::NetworkMode station = static_cast<sr::NetworkMode>(1);
    EXPECT_TRUE(platform.addWalls(std::vector<kiro::core::Line>()));
    EXPECT_FALSE(platform.configNetwork(station, {}));
    EXPECT_FALSE(platform.configNetwork(station, {{"ssid", ""}, {"password", "p"}}));
    EXPECT_EQ("2.8.2_rtm", platform.getSDKVersion());
    EXPECT_FALSE(this->side.sentAnything(200));
}

// The same fault gives the same exception class through either handle; only a call after disconnect
// fails differently, as each transport's connection defines (AfterDisconnect).
TYPED_TEST(PlatformHandlesTest, DroppedConnectionFailsTheCall) {
    const Route location = sharedOperations<typename TestFixture::Platform>()[1].route;
    ASSERT_STREQ("getlocation", location.command);
    this->side.cutInsteadOfAnswering(location);
    EXPECT_THROW(this->side.platform.getLocation(), rp::ConnectionFailException);
}

TYPED_TEST(PlatformHandlesTest, ReplyWithoutTheExpectedValueIsAParseFailure) {
    Route quality = sharedOperations<typename TestFixture::Platform>()[2].route;
    ASSERT_STREQ("getlocalizationquality", quality.command);
    quality.tcpResult = quality.restBody = R"("high")";
    this->side.answer(quality);
    EXPECT_THROW(this->side.platform.getLocalizationQuality(), rp::ParseInvalidException);
}

TYPED_TEST(PlatformHandlesTest, DisconnectedPlatformFailsAtOnceWithoutARequest) {
    const typename TestFixture::Platform copy = this->side.platform;
    this->side.platform.disconnect();
    typedef typename TypeParam::AfterDisconnect AfterDisconnect;
    EXPECT_THROW(this->side.platform.getLocation(), AfterDisconnect);
    EXPECT_THROW(copy.getPois(), AfterDisconnect);
    EXPECT_THROW(copy.getSweepArea(), AfterDisconnect);
    EXPECT_FALSE(this->side.sentAnything(100));
}

TYPED_TEST(PlatformHandlesTest, EmptyHandleThrowsOnEverySharedRoad) {
    const typename TestFixture::Platform empty;
    EXPECT_EQ("2.8.2_rtm", empty.getSDKVersion());
    EXPECT_THROW(empty.getLocation(), kiro::core::EmptyHandleException);
    EXPECT_THROW(empty.getSweepArea(), kiro::core::EmptyHandleException);
    EXPECT_THROW(empty.getPois(), kiro::core::EmptyHandleException);
    EXPECT_THROW(empty.getAsyncClient(), kiro::core::EmptyHandleException);
    EXPECT_THROW(empty.disconnect(), kiro::core::EmptyHandleException);
}

}  // namespace
