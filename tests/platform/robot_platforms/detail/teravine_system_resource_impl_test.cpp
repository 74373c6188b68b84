// kiro:threaded
// The system resource over the TCP client against the fake controller: the derived values, the power
// fallback, the firmware upgrade from a file, user-defined bus messages and the depth-camera publication.

#include "kiro/robot_platforms/detail/teravine_system_resource_impl.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "feature_impl_fixture.h"
#include "kiro/algorithm/depth_camera_projection.h"
#include "kiro/core/angles.h"
#include "kiro/features/system_resource.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/serialization/byte_string_json.h"

namespace rp = kiro::robot_platforms;
namespace sr = kiro::features::system_resource;
namespace dc = kiro::message::depth_camera;
using kiro::robot_platforms::detail::selectFlattenedPoints;
using kiro::robot_platforms::detail::TeravineSystemResourceImpl;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;

namespace {

// Fixture whose resource reads time through a lambda returning `nowMs`, so tests move the clock by
// assigning it. The default reply is an empty object, so any command without a handler succeeds.
class SystemResourceTest : public kiro::test::FeatureImplTest {
protected:
    void SetUp() override {
        FeatureImplTest::SetUp();
        resource.reset(new TeravineSystemResourceImpl(client, [this] { return nowMs.load(); }));
        fake.setDefault(FakeReply::result(Json::Value(Json::objectValue)));
    }

    // Recorded requests for one command name, in the order they were sent.
    std::vector<RecordedRequest> commands(const std::string& command) const { return fake.requests(command); }

    // Atomic because the concurrency test advances it on the main thread while publishing threads
    // read it through the clock lambda. It starts at 100000 ms.
    std::atomic<long long> nowMs{100000};
    boost::shared_ptr<TeravineSystemResourceImpl> resource;
};

// A getsystemresource result. board_temperature10 holds tenths of a degree: 415 reads as 41
// through getBoardTemperature. on_dock is set to true so the fallback test can show that it is
// ignored.
Json::Value systemResourceReply(int battery, bool charging, bool dcin) {
    Json::Value v(Json::objectValue);
    v["battery_percentage"] = battery;
    v["board_temperature10"] = 415;
    v["is_charging"] = charging;
    v["dcin_connected"] = dcin;
    v["on_dock"] = true;
    return v;
}

// The resource is built with an empty client, so identity and availability are answered without
// any request.
TEST(SystemResourceIdentity, AnswersIdentityAndAvailabilityWithoutAController) {
    TeravineSystemResourceImpl resource(boost::shared_ptr<rp::detail::TeravineAsyncClient>{});
    EXPECT_EQ("kiro.features.system_resource", resource.getFeatureId());
    EXPECT_EQ("System resource of robots", resource.getDescription());
    EXPECT_TRUE(resource.getDependencies().empty());
    EXPECT_TRUE(resource.isAvailable());
    EXPECT_TRUE(resource.isEnabled());
}

// Each of the five derived getters issues its own getsystemresource request, and nothing is
// cached. Five calls give five requests and no others.
TEST_F(SystemResourceTest, DerivedValuesEachReadTheSystemResourceAgain) {
    fake.on("getsystemresource", FakeReply::result(systemResourceReply(77, true, false)));
    EXPECT_EQ(77, resource->getBatteryPercentage());
    EXPECT_EQ(77, resource->getBatteryPercentage());
    EXPECT_TRUE(resource->getIsCharging());
    EXPECT_FALSE(resource->getDcInConnected());
    EXPECT_EQ(41, resource->getBoardTemperature());
    EXPECT_EQ(5u, commands("getsystemresource").size());
    EXPECT_EQ(5u, fake.requestCount());
}

// When the controller knows getpowerstatus, its string fields map to the enums ("on_dock",
// "awake", "running"). A single request is sent.
TEST_F(SystemResourceTest, PowerStatusIsTheControllersWhenItKnowsTheCommand) {
    fake.on("getpowerstatus",
            FakeReply::result(parse("{\"isDCConnected\":true,\"dockingStatus\":\"on_dock\","
                                    "\"isCharging\":true,\"batteryPercentage\":55,"
                                    "\"sleepMode\":\"awake\",\"powerStage\":\"running\"}")));
    const sr::PowerStatus status = resource->getPowerStatus();
    EXPECT_EQ(sr::DockingStatusOnDock, status.dockingStatus);
    EXPECT_EQ(sr::SleepModeAwake, status.sleepMode);
    EXPECT_EQ(sr::PowerStageRunning, status.powerStage);
    EXPECT_EQ(55, status.batteryPercentage);
    EXPECT_EQ(1u, fake.requestCount());
}

// Only an "unsupported_command" error triggers the fallback. A second request, getsystemresource,
// then supplies the DC, charging and battery values. Docking, sleep mode and power stage stay
// Unknown even though that reading has on_dock.
TEST_F(SystemResourceTest, UnknownPowerStatusCommandFallsBackOnTheSystemResource) {
    fake.on("getpowerstatus", FakeReply::error("unsupported_command"));
    fake.on("getsystemresource", FakeReply::result(systemResourceReply(33, true, true)));
    const sr::PowerStatus status = resource->getPowerStatus();
    EXPECT_TRUE(status.isDCConnected);
    EXPECT_TRUE(status.isCharging);
    EXPECT_EQ(33, status.batteryPercentage);
    EXPECT_EQ(sr::DockingStatusUnknown, status.dockingStatus) << "on_dock of the reading is not used";
    EXPECT_EQ(sr::SleepModeUnknown, status.sleepMode);
    EXPECT_EQ(sr::PowerStageUnknown, status.powerStage);
    const std::vector<RecordedRequest> requests = fake.requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("getpowerstatus", requests[0].command);
    EXPECT_EQ("getsystemresource", requests[1].command);
}

// Any other error, here "operation_fail", is rethrown as mapped, and no fallback request follows.
TEST_F(SystemResourceTest, OtherPowerStatusFailuresAreThrownWithoutFallback) {
    fake.on("getpowerstatus", FakeReply::error("operation_fail"));
    EXPECT_THROW(resource->getPowerStatus(), rp::OperationFailException);
    EXPECT_EQ(1u, fake.requestCount());
}

// The version is the morla_version field of its reply. The network status is the members of the
// networkstatus object, turned into a string map of two entries.
TEST_F(SystemResourceTest, VersionAndNetworkStatusAreTakenOutOfTheirReplies) {
    fake.on("getmorlaversion", FakeReply::result(parse("{\"morla_version\":\"1.2.3\",\"timestamp\":99}")));
    fake.on("getnetworkstatus",
            FakeReply::result(parse("{\"networkstatus\":{\"ssid\":\"lab\",\"mode\":\"ap\"}}")));
    EXPECT_EQ("1.2.3", resource->getMorlaVersion());
    const sr::NetworkStatus status = resource->getNetworkStatus();
    ASSERT_EQ(2u, status.status.size());
    EXPECT_EQ("lab", status.status.at("ssid"));
}

// Five calls, five requests in call order. startHeartbeat returns the reply (7) and sends the
// timeout 5 without converting its unit.
TEST_F(SystemResourceTest, PlainCallsSendTheirCommands) {
    fake.on("getsystemparameter", FakeReply::result("fast"));
    fake.on("setsystemparameter", FakeReply::result(true));
    fake.on("heartbeat", FakeReply::result(7));
    resource->wakeUp();
    EXPECT_EQ("fast", resource->getSystemParameter("speed"));
    EXPECT_TRUE(resource->setSystemParameter("speed", "slow"));
    EXPECT_EQ(7u, resource->startHeartbeat(5));
    resource->voiceRespond();
    const std::vector<RecordedRequest> requests = fake.requests();
    ASSERT_EQ(5u, requests.size());
    EXPECT_EQ("wakeup", requests[0].command);
    EXPECT_EQ("{\"param\":\"speed\"}", text(requests[1].args));
    EXPECT_EQ("{\"param\":\"speed\",\"value\":\"slow\"}", text(requests[2].args));
    EXPECT_EQ("heartbeat", requests[3].command);
    EXPECT_EQ("{\"operation\":\"start\",\"timeout\":5}", text(requests[3].args)) << "no unit conversion";
    EXPECT_EQ("voicerespond", requests[4].command);
}

// The feature handle makes no "ssid" check of its own (the platform handles do): mode 1 without one
// still reaches the controller, and its answer is returned.
TEST_F(SystemResourceTest, FacadeSendsNetworkModeOneWithoutSsid) {
    // The request's args carry networkmode and option together exactly as given, and the reply's
    // true is returned.
    fake.on("confignetwork", FakeReply::result(true));
    kiro::features::SystemResource facade(resource);
    EXPECT_TRUE(facade.configNetwork(sr::NetworkMode(1), {{"password", "x"}}));
    ASSERT_EQ(1u, commands("confignetwork").size());
    EXPECT_EQ("{\"networkmode\":1,\"option\":{\"password\":\"x\"}}", text(commands("confignetwork")[0].args));
}

// The generic form sends data, datatype and topic unchanged as one publishsensordata request.
TEST_F(SystemResourceTest, SensorDataIsPublishedUnchanged) {
    Json::Value data(Json::objectValue);
    data["k"] = 1;
    resource->publishSensorData("sensors/x", "some.type", data);
    EXPECT_EQ("publishsensordata", onlyRequest().command);
    EXPECT_EQ("{\"data\":{\"k\":1},\"datatype\":\"some.type\",\"topic\":\"sensors/x\"}",
              text(onlyRequest().args));
}

// ---- firmware upgrade from a file ----------------------------------------------------------------

std::string tempFile(const std::string& name, const std::string& bytes) {
    // Writes the bytes in binary mode into gtest's temp directory, truncating any earlier file.
    // The stream closes when the function returns, so the contents are on disk before the caller
    // uses the path.
    const std::string path = ::testing::TempDir() + name;
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The missing file is removed first to make sure it is absent. A missing file and an empty file
// both raise InvalidArgumentsException, and no request is sent for either.
TEST_F(SystemResourceTest, FirmwareFileThatIsMissingOrEmptyIsRefusedBeforeAnythingIsSent) {
    const std::string empty = tempFile("kiro_fw_empty.bin", "");
    const std::string missing = ::testing::TempDir() + "kiro_fw_missing.bin";
    std::remove(missing.c_str());
    EXPECT_THROW(resource->startFwUpgrade(missing), rp::InvalidArgumentsException);
    EXPECT_THROW(resource->startFwUpgrade(empty), rp::InvalidArgumentsException);
    EXPECT_EQ(0u, fake.requestCount());
    std::remove(empty.c_str());
}

// The length is passed explicitly so the string keeps all 14 bytes instead of stopping at a NUL
// character. The whole file must travel in the "binary" field of a single startfwupgrade request
// and decode back unchanged.
TEST_F(SystemResourceTest, FirmwareFileTravelsWholeInOneRequest) {
    const std::string image(
        "\x01\x00\x00\x00\xff\xfe"
        "firmware",
        14);
    const std::string path = tempFile("kiro_fw_image.bin", image);
    resource->startFwUpgrade(path);
    const RecordedRequest request = onlyRequest();
    EXPECT_EQ("startfwupgrade", request.command);
    const std::vector<unsigned char> sent =
        kiro::system::serialization::fromJson<std::vector<unsigned char>>(request.args["binary"]);
    EXPECT_EQ(std::vector<unsigned char>(image.begin(), image.end()), sent);
    std::remove(path.c_str());
}

// ---- user-defined bus messages -------------------------------------------------------------------

TEST_F(SystemResourceTest, BusMessageArgumentsAreCheckedBeforeSending) {
    // `response` is prefilled with three 9s to show that failed argument checks leave it alone. A
    // null payload and a zero size are each rejected with a message naming the field, before
    // anything is sent.
    std::vector<std::uint8_t> response(3, 9);
    const std::uint8_t byte = 1;
    try {
        resource->sendAndRecvUserDefinedCbusMessage(nullptr, 0, response);
        FAIL();
    } catch (const rp::InvalidArgumentsException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("payload: null pointer"));
    }
    try {
        resource->sendAndRecvUserDefinedCbusMessage(&byte, 0, response);
        FAIL();
    } catch (const rp::InvalidArgumentsException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("payloadsize: wrong size"));
    }
    EXPECT_EQ(3u, response.size()) << "untouched";
    EXPECT_EQ(0u, fake.requestCount());
}

// The reply's encoded payload replaces the one-element response with {4, 5, 6}, and the reply's
// "result" (3) is the return value. The request carries the two payload bytes encoded the same
// way.
TEST_F(SystemResourceTest, BusMessageReplyPayloadAndResultAreHandedBack) {
    Json::Value reply(Json::objectValue);
    reply["payload"] = kiro::system::serialization::toJson(std::vector<unsigned char>{4, 5, 6});
    reply["result"] = 3;
    fake.on("sendandrecvuserdefinedcbusmessage", FakeReply::result(reply));
    const std::uint8_t payload[] = {1, 2};
    std::vector<std::uint8_t> response(1, 9);
    EXPECT_EQ(3, resource->sendAndRecvUserDefinedCbusMessage(payload, 2, response));
    EXPECT_EQ((std::vector<std::uint8_t>{4, 5, 6}), response);
    EXPECT_EQ(
        (std::vector<unsigned char>{1, 2}),
        kiro::system::serialization::fromJson<std::vector<unsigned char>>(onlyRequest().args["payload"]));
}

// An empty reply payload throws OperationFailException and also clears `response`, which held two
// elements.
TEST_F(SystemResourceTest, BusMessageReplyWithoutPayloadFailsAndLeavesResponseEmpty) {
    Json::Value reply(Json::objectValue);
    reply["payload"] = "";
    reply["result"] = 0;
    fake.on("sendandrecvuserdefinedcbusmessage", FakeReply::result(reply));
    const std::uint8_t payload[] = {1};
    std::vector<std::uint8_t> response(2, 9);
    EXPECT_THROW(resource->sendAndRecvUserDefinedCbusMessage(payload, 1, response),
                 rp::OperationFailException);
    EXPECT_TRUE(response.empty());
}

// ---- depth-camera publication --------------------------------------------------------------------

// A frame every flattening accepts: 40 x 4 pixels, everything 2 m away.
dc::DepthCameraFrame depthFrame() {
    // A 40 x 4 depth image where every pixel is 2.0 m, well inside the 0.1 to 10 m depth range.
    // The principal point cx = 19.5, cy = 1.5 is the image centre, (40 - 1) / 2 and (4 - 1) / 2.
    dc::DepthCameraFrame frame;
    frame.minDepth = 0.1f;
    frame.maxDepth = 10.0f;
    frame.minVerticalAngle = -0.3f;
    frame.maxVerticalAngle = 0.3f;
    frame.minHorizontalAngle = -0.7f;
    frame.maxHorizontalAngle = 0.7f;
    frame.width = 40;
    frame.height = 4;
    frame.fx = 20.0f;
    frame.fy = 20.0f;
    frame.cx = 19.5f;
    frame.cy = 1.5f;
    frame.depth.assign(40 * 4, 2.0f);
    return frame;
}

// Builds a getrobotconfig result with a lidar pose, the given base.sensors array, and the landmark
// flag that selects the new depth-camera landmark method.
std::string robotConfig(const std::string& sensors, bool newLandmarkMethod = false) {
    return std::string("{\"lidar\":{\"installation_pose\":{\"x\":0.1}},\"base\":{\"sensors\":") + sensors +
           "},\"landmark\":{\"enable_use_new_depth_camera_landmark_generation_method\":" +
           (newLandmarkMethod ? "true" : "false") + "}}";
}

// Sensor 3 is the only depth camera; sensor 1 is a bumper.
const char* const kOneCamera = "[{\"id\":1,\"type\":\"bumper\"},{\"id\":3,\"type\":\"depth_camera\"}]";
// Two depth cameras, 3 and 4, with some values written as strings with units.
const char* const kTwoCameras =
    "[{\"id\":3,\"type\":\"depth_camera\",\"installation_pose\":{\"x\":0.2,\"yaw\":\"0.1 rad\"}},"
    "{\"id\":4,\"type\":\"depth_camera\",\"min_filter_height\":\"5 cm\"}]";

// publishAt sets the clock and then publishes one depthFrame for a sensor, optionally with
// transform parameters. published counts publishsensordata requests.
class DepthCameraPublicationTest : public SystemResourceTest {
protected:
    void publishAt(
        long long ms, int sensorId = 3,
        boost::optional<std::map<int, dc::DepthCameraTransformParameters>> parameters = boost::none) {
        nowMs = ms;
        resource->publishSensorData(sensorId, depthFrame(), parameters);
    }
    std::size_t published() const { return fake.requests("publishsensordata").size(); }
};

// Sensor 1 is not a depth-camera entry, so none of its frames is published. The configuration is
// still usable and is read only on the first call.
TEST_F(DepthCameraPublicationTest, CameraWithoutDepthCameraEntryNeverPublishes) {
    fake.on("getrobotconfig", FakeReply::result(robotConfig(kOneCamera)));
    for (int i = 0; i < 4; ++i) publishAt(100000 + 100 * i, 1);
    EXPECT_EQ(0u, published());
    EXPECT_EQ(1u, fake.requests("getrobotconfig").size()) << "a usable configuration is read once";
}

// Traced on the clock. 100000 opens a period. 100065 comes 65 ms later and is dropped. 100066 is
// published. 100131 is 65 ms after that and is dropped. 101066 comes 1000 ms later and is
// published. The last three calls are each 1501 ms apart, and each only opens a new period.
TEST_F(DepthCameraPublicationTest, AdmissionOpensAPeriodThenTakesOneFrameEvery66Ms) {
    fake.on("getrobotconfig", FakeReply::result(robotConfig(kOneCamera)));
    publishAt(100000);
    EXPECT_EQ(0u, published()) << "the first frame only opens a period";
    publishAt(100065);
    EXPECT_EQ(0u, published()) << "65 ms later: dropped";
    publishAt(100066);
    EXPECT_EQ(1u, published()) << "66 ms after the last frame taken";
    publishAt(100131);
    EXPECT_EQ(1u, published()) << "65 ms after the frame just published";
    publishAt(101066);
    EXPECT_EQ(2u, published()) << "1000 ms is still within the period";
    publishAt(102567);
    publishAt(104068);
    publishAt(105569);
    EXPECT_EQ(2u, published()) << "frames 1.5 s apart only open new periods";
}

// With one depth camera, the topic includes the sensor id and the data is packed legacy points.
// All of them lie near the frame's 2 m depth.
TEST_F(DepthCameraPublicationTest, OneCameraPublishesLegacyPointsOnItsOwnTopic) {
    fake.on("getrobotconfig", FakeReply::result(robotConfig(kOneCamera)));
    publishAt(100000);
    publishAt(100100);
    const std::vector<RecordedRequest> requests = fake.requests("publishsensordata");
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("sensors/3/flatten_depth_camera_scan", requests[0].args["topic"].asString());
    EXPECT_EQ("kiro.message.deptch_camera.FlattenDepthCameraScan", requests[0].args["datatype"].asString());
    const std::vector<dc::LegacyFlattenDepthCameraScanPoint> points =
        kiro::system::serialization::fromJsonPacked<dc::LegacyFlattenDepthCameraScanPoint>(
            requests[0].args["data"]);
    ASSERT_FALSE(points.empty());
    for (const dc::LegacyFlattenDepthCameraScanPoint& p : points) EXPECT_GT(p.dist, 1.9f);
}

// With two depth cameras, both share one topic without an id. The landmark flag switches the
// datatype to V2, and the data's byte length is a whole number of FlattenDepthCameraScanPoint
// records.
TEST_F(DepthCameraPublicationTest, TwoCamerasShareOneTopicAndTheNewMethodSendsV2Points) {
    fake.on("getrobotconfig", FakeReply::result(robotConfig(kTwoCameras, true)));
    publishAt(100000, 4);
    publishAt(100100, 4);
    const std::vector<RecordedRequest> requests = fake.requests("publishsensordata");
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("sensors/flatten_depth_camera_scan", requests[0].args["topic"].asString());
    EXPECT_EQ("kiro.message.deptch_camera.FlattenDepthCameraScanV2", requests[0].args["datatype"].asString());
    const std::string data = requests[0].args["data"].asString();
    EXPECT_EQ(
        0u,
        kiro::system::serialization::fromJson<std::vector<unsigned char>>(requests[0].args["data"]).size() %
            sizeof(dc::FlattenDepthCameraScanPoint));
}

// Each configuration here is refused, for example plain text or one without base.sensors. Nothing
// is stored, so both calls read it again, giving two getrobotconfig requests, and nothing is
// published.
TEST_F(DepthCameraPublicationTest, UnusableConfigurationIsTriedAgainOnEveryCall) {
    const char* const configs[] = {"not json", "{\"lidar\":{}}", "{\"lidar\":{},\"base\":{}}",
                                   "{\"lidar\":{\"installation_pose\":3},\"base\":{\"sensors\":[]}}",
                                   "{\"lidar\":{},\"base\":{\"sensors\":{\"a\":1}}}"};
    for (const char* config : configs) {
        SCOPED_TRACE(config);
        fake.clearRequests();
        fake.on("getrobotconfig", FakeReply::result(config));
        publishAt(100000);
        publishAt(100100);
        EXPECT_EQ(2u, fake.requests("getrobotconfig").size());
        EXPECT_EQ(0u, published());
    }
}

// min_filter_height given as an object is a type error. It propagates as std::runtime_error
// instead of counting as an unusable configuration, and nothing is published.
TEST_F(DepthCameraPublicationTest, ConfigurationValueOfTheWrongTypeIsThrown) {
    fake.on(
        "getrobotconfig",
        FakeReply::result(robotConfig("[{\"id\":3,\"type\":\"depth_camera\",\"min_filter_height\":{}}]")));
    EXPECT_THROW(publishAt(100000), std::runtime_error);
    EXPECT_EQ(0u, published());
}

// The first updaterobotconfig reply is false and later ones are true. The refused first write
// stores nothing, so the second call writes again. After that accepted write the parameters count
// as loaded, and calls three and four write nothing.
TEST_F(DepthCameraPublicationTest, GivenParametersAreWrittenIntoTheConfigurationOnce) {
    fake.on("getrobotconfig", FakeReply::result(robotConfig(kOneCamera)));
    fake.queue("updaterobotconfig", FakeReply::result(false));
    fake.on("updaterobotconfig", FakeReply::result(true));
    std::map<int, dc::DepthCameraTransformParameters> params;
    kiro::core::Pose pose;
    pose.z() = 0.5;
    params[3] = dc::DepthCameraTransformParameters(true, false, pose, true, 0.0f, -1.0f);
    params[8] = dc::DepthCameraTransformParameters();

    publishAt(100000, 3, params);
    EXPECT_EQ(1u, fake.requests("updaterobotconfig").size());
    publishAt(100100, 3, params);
    EXPECT_EQ(2u, fake.requests("updaterobotconfig").size()) << "a refused update stores nothing";
    publishAt(100200, 3, params);
    publishAt(100300, 3, params);
    EXPECT_EQ(2u, fake.requests("updaterobotconfig").size())
        << "once loaded, parameters are not written again";
    EXPECT_EQ(2u, published());

    const std::vector<RecordedRequest> updates = fake.requests("updaterobotconfig");
    // In the accepted update, the bumper stays first and camera 3 is rewritten in place with the
    // given filter flags, inversion, pose z and max height. Camera 8 had no entry, so it is
    // appended as a depth_camera.
    const Json::Value sensors = updates[1].args["custom_config"]["base"]["sensors"];
    ASSERT_EQ(3u, sensors.size()) << "camera 3 is updated in place, camera 8 appended";
    EXPECT_EQ("bumper", sensors[0]["type"].asString());
    EXPECT_TRUE(sensors[1]["enable_use_filter"].asBool());
    EXPECT_FALSE(sensors[1]["enable_use_morphology_filter"].asBool());
    EXPECT_TRUE(sensors[1]["inversion"].asBool());
    EXPECT_DOUBLE_EQ(0.5, sensors[1]["installation_pose"]["z"].asDouble());
    EXPECT_DOUBLE_EQ(-1.0, sensors[1]["max_filter_height"].asDouble());
    EXPECT_EQ(8, sensors[2]["id"].asInt());
    EXPECT_EQ("depth_camera", sensors[2]["type"].asString());
}

// The camera counts as tilted only beyond the single-precision five degrees: then the scan is taken per
// one-degree sector, otherwise per image column.
TEST_F(DepthCameraPublicationTest, TiltIsJudgedAgainstTheSinglePrecisionFiveDegrees) {
    // No sensors are configured, and the parameters are written with an accepted update.
    // deg2rad(5.0f) in single precision is below five degrees computed in double, as the assertion
    // checks.
    fake.on("getrobotconfig", FakeReply::result(robotConfig("[]")));
    fake.on("updaterobotconfig", FakeReply::result(true));
    const double fiveDegrees = 5.0 * 3.141592653589793 / 180.0;
    ASSERT_LT(static_cast<double>(kiro::core::deg2rad(5.0f)), fiveDegrees);

    struct Case {
        const char* name;
        double pitch;
        bool tilted;
    };
    // A pitch exactly at the float bound counts as not tilted and is flattened per column. The
    // double five degrees lies just beyond it, and so does its negative, so the bound is compared
    // on the absolute pitch.
    const Case cases[] = {{"at the bound", kiro::core::deg2rad(5.0f), false},
                          {"five degrees in double", fiveDegrees, true},
                          {"below minus the bound", -fiveDegrees, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh resource per case, because parameters are written into the configuration only
        // once per resource.
        resource.reset(new TeravineSystemResourceImpl(client, [this] { return nowMs.load(); }));
        fake.clearRequests();
        kiro::core::Pose pose;
        pose.z() = 0.5;
        pose.pitch() = c.pitch;
        std::map<int, dc::DepthCameraTransformParameters> params;
        params[3] = dc::DepthCameraTransformParameters(true, false, pose, false, -1.0f, -1.0f);
        publishAt(100000, 3, params);
        publishAt(100100, 3, params);
        const std::vector<RecordedRequest> requests = fake.requests("publishsensordata");
        ASSERT_EQ(1u, requests.size());

        // What each flattening gives for this frame, with the heights filled in as the publication does.
        dc::DepthCameraTransformParameters p = params[3];
        // Mirrors the heights the publication fills in: a minimum of 0.1, and a maximum of 0.5 * 2
        // * 1.15f, which is 1.15 for the pose height 0.5.
        p.minFilterHeight = 0.1f;
        p.maxFilterHeight = static_cast<float>(0.5 * 2.0 * static_cast<double>(1.15f));
        std::vector<dc::FlattenDepthCameraScanPoint> bySector, byColumn, unused;
        ASSERT_TRUE(kiro::algorithm::flattenDepthCameraFrameByAngle(depthFrame(), p, bySector));
        ASSERT_TRUE(kiro::algorithm::flattenDepthCameraFramePerColumn(depthFrame(), p, byColumn));
        std::vector<dc::LegacyFlattenDepthCameraScanPoint> sectorPoints, columnPoints;
        // Mode 0 fills only the legacy output. `unused` receives the other output, which is not
        // compared.
        selectFlattenedPoints(bySector, 0, unused, sectorPoints);
        selectFlattenedPoints(byColumn, 0, unused, columnPoints);
        const Json::Value sectorData = kiro::system::serialization::toJsonPacked(sectorPoints);
        const Json::Value columnData = kiro::system::serialization::toJsonPacked(columnPoints);
        // If both flattenings gave the same data, the comparison below could not tell tilt from no
        // tilt.
        ASSERT_NE(sectorData, columnData) << "the frame must tell the two flattenings apart";
        EXPECT_EQ(c.tilted ? sectorData : columnData, requests[0].args["data"]);
    }
}

// Two threads publish 20 frames each for cameras 3 and 4 while the main thread advances the clock
// 70 ms per step for 40 steps. The configuration must be loaded exactly once despite the
// concurrent first calls.
TEST_F(DepthCameraPublicationTest, ConcurrentPublicationsAreSerialised) {
    fake.on("getrobotconfig", FakeReply::result(robotConfig(kTwoCameras)));
    std::vector<std::thread> threads;
    for (int camera = 3; camera <= 4; ++camera) {
        threads.emplace_back([this, camera] {
            for (int i = 0; i < 20; ++i) resource->publishSensorData(camera, depthFrame(), boost::none);
        });
    }
    for (int i = 0; i < 40; ++i) {
        nowMs += 70;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(1u, fake.requests("getrobotconfig").size()) << "the configuration is loaded once";
}

// ---- thinning ------------------------------------------------------------------------------------

std::vector<dc::FlattenDepthCameraScanPoint> scan(const std::vector<float>& distances, float degreesApart) {
    // Builds a scan with the given distances, starting at angle 1 rad and falling by
    // `degreesApart` degrees per point. Each point's height stores its index so kept() can tell
    // which points were selected.
    std::vector<dc::FlattenDepthCameraScanPoint> points(distances.size());
    for (std::size_t i = 0; i < distances.size(); ++i) {
        points[i].dist = distances[i];
        points[i].angle = 1.0f - static_cast<float>(i) * degreesApart * 3.14159265f / 180.0f;
        points[i].height = static_cast<float>(i);  // marks the point's index
    }
    return points;
}

// Recovers the selected indices from the heights that scan() stored.
std::vector<int> kept(const std::vector<dc::FlattenDepthCameraScanPoint>& points) {
    std::vector<int> indices;
    for (const dc::FlattenDepthCameraScanPoint& p : points) indices.push_back(static_cast<int>(p.height));
    return indices;
}

// At 0.24 degrees apart there are about four points per degree, giving step 4. Mode 1 keeps 0, 4
// and 8 plus the last point 9. In the run-edge case, zero distances at 1 to 4 keep the run's ends
// 1 and 4. Mode 2 keeps every valid point plus the invalid run's ends. Unknown mode 7 keeps
// nothing.
TEST(SelectFlattenedPoints, ThinsByModeAndKeepsTheEdgesOfInvalidRuns) {
    struct Case {
        const char* name;
        std::vector<float> distances;
        float degreesApart;
        int mode;
        std::vector<int> expected;  // indices kept (mode 0: the legacy points' count below)
    };
    const std::vector<Case> cases = {
        // About four points per degree (0.24 degrees apart): step 4.
        {"mode 1, step 4", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0.24f, 1, {0, 4, 8, 9}},
        {"mode 1, invalid run edges", {1, 0, 0, 0, 0, 1, 1, 1, 1, 1}, 0.24f, 1, {0, 1, 4, 5, 9}},
        {"mode 2 keeps every valid point", {1, 1, 0, 0, 0, 1}, 0.24f, 2, {0, 1, 2, 4, 5}},
        {"mode 2, only invalid points", {0, 0, 0, 0}, 0.24f, 2, {0, 3}},
        // Points two degrees apart: no thinning.
        {"mode 1, step 1", {1, 1, 1, 1}, 2.0f, 1, {0, 1, 2, 3}},
        {"unknown mode", {1, 1, 1}, 0.24f, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<dc::FlattenDepthCameraScanPoint> points(1);
        std::vector<dc::LegacyFlattenDepthCameraScanPoint> legacy(1);
        // Both outputs start with one element, so the expected lists show that a non-empty scan
        // replaces their contents. The legacy output stays empty for modes other than 0.
        selectFlattenedPoints(scan(c.distances, c.degreesApart), c.mode, points, legacy);
        EXPECT_EQ(c.expected, kept(points));
        EXPECT_TRUE(legacy.empty());
    }
}

// At 0.45 degrees apart the step is 2. Zero distances are skipped, and of {0,2,2,2,2,0,3,3} three
// points with distances 2, 2 and 3 are kept.
TEST(SelectFlattenedPoints, LegacyModeSkipsZeroDistancesAndThinsByStep) {
    std::vector<dc::FlattenDepthCameraScanPoint> points;
    std::vector<dc::LegacyFlattenDepthCameraScanPoint> legacy;
    selectFlattenedPoints(scan({0, 2, 2, 2, 2, 0, 3, 3}, 0.45f), 0, points, legacy);  // step 2
    ASSERT_EQ(3u, legacy.size());
    EXPECT_FLOAT_EQ(2.0f, legacy[0].dist);
    EXPECT_FLOAT_EQ(2.0f, legacy[1].dist);
    EXPECT_FLOAT_EQ(3.0f, legacy[2].dist);
    EXPECT_TRUE(points.empty());

    // At 3 degrees apart the step is 1. The three non-zero points replace the earlier three, so
    // the size stays 3 rather than growing to 6.
    selectFlattenedPoints(scan({2, 0, 2, 2}, 3.0f), 0, points, legacy);  // step 1: every non-zero point
    EXPECT_EQ(3u, legacy.size());
}

// An empty scan changes neither output, unlike a non-empty one, which replaces both.
TEST(SelectFlattenedPoints, EmptyScanLeavesTheOutputsAsTheyWere) {
    std::vector<dc::FlattenDepthCameraScanPoint> points(2);
    std::vector<dc::LegacyFlattenDepthCameraScanPoint> legacy(3);
    selectFlattenedPoints({}, 1, points, legacy);
    EXPECT_EQ(2u, points.size());
    EXPECT_EQ(3u, legacy.size());
}

}  // namespace
