// kiro:threaded
// The agent platform through its public handle against the fake REST controller over TLS: connecting,
// the feature calls of the main road, the guards that decide without a request, the platform's own
// requests, a composite map round trip, and how refused or untrusted connections end a call.

#include "kiro/robot_platforms/teravine_agent_platform.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/core/empty_handle_exception.h"
#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/robot_platforms/detail/objects/scheduled_task.h"
#include "kiro/robot_platforms/detail/objects/update_info.h"
#include "kiro/robot_platforms/detail/teravine_agent_platform_impl.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/objects/composite_map_reader.h"
#include "kiro/robot_platforms/objects/composite_map_writer.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "kiro/system/util/cell_limits.h"
#include "kiro/system/util/https_client.h"
#include "support/fake_rest_controller.h"
#include "support/json_text.h"
#include "support/loopback_listener.h"
#include "support/scratch_directory.h"
#include "support/test_tls.h"

namespace {

namespace lp = kiro::features::location_provider;
namespace mp = kiro::features::motion_planner;
namespace sr = kiro::features::system_resource;
namespace rp = kiro::robot_platforms;
namespace obj = kiro::robot_platforms::objects;
namespace objs = kiro::robot_platforms::detail::objects;
using kiro::robot_platforms::TeravineAgentPlatform;
using kiro::robot_platforms::TeravineAgentTlsOptions;
using kiro::test::FakeHttpReply;
using kiro::test::FakeRestController;
using kiro::test::parseJson;
using kiro::test::RecordedHttpRequest;
using kiro::test::TestTls;

// Every route on the fake carries the /teravine/ prefix; the tests build both the fake's routes
// and the expected request paths through this helper, so the two match.
std::string rest(const std::string& path) {
    return "/teravine/" + path;
}

// A CA file that trusts the test CA only.
class TrustedCa {
public:
    // The PEM is written in the constructor body, after the scratch member exists, so file() names
    // a path that already holds the test CA.
    TrustedCa() { TestTls::writeFile(file(), TestTls::instance().caPem()); }
    std::string file() const { return scratch.file("ca.pem"); }
    // Only the CA file is set; the other fields keep their defaults, under which plain HTTP is
    // refused, as the transport test shows with these options.
    TeravineAgentTlsOptions options() const {
        TeravineAgentTlsOptions options;
        options.caFile = file();
        return options;
    }

private:
    kiro::test::ScratchDirectory scratch;
};

class AgentPlatformTest : public ::testing::Test {
protected:
    // No scheme: the platform speaks https.
    TeravineAgentPlatform connect() {
        return TeravineAgentPlatform::connect("127.0.0.1", fake.port(), ca.options());
    }

    // Declared before fake, so the CA file is written before the fake starts, and the fake is
    // destroyed first.
    TrustedCa ca;
    // Tls mode: the fake speaks TLS, so connect() reaches it over https.
    FakeRestController fake{FakeRestController::Tls};
};

// Connecting is lazy: no request arrives within the wait, the fake counts no connection, and the
// version needs no round trip.
TEST_F(AgentPlatformTest, ConnectReturnsAtOnceAndSendsNothing) {
    TeravineAgentPlatform platform = connect();
    EXPECT_FALSE(fake.waitForRequests(1, 200));
    EXPECT_EQ(0u, fake.connectionCount());
    EXPECT_EQ("2.8.2_rtm", platform.getSDKVersion());
}

// A default-constructed handle has no implementation. getSDKVersion still answers, while each
// other call shown throws EmptyHandleException, disconnect included.
TEST(AgentPlatformEmptyHandleTest, OnlyTheVersionWorksOnAnEmptyHandle) {
    const TeravineAgentPlatform platform;
    EXPECT_EQ("2.8.2_rtm", platform.getSDKVersion());
    EXPECT_THROW(platform.getLocation(), kiro::core::EmptyHandleException);
    EXPECT_THROW(platform.getAsyncClient(), kiro::core::EmptyHandleException);
    EXPECT_THROW(platform.startSweep(), kiro::core::EmptyHandleException);
    EXPECT_THROW(platform.getPois(), kiro::core::EmptyHandleException);
    EXPECT_THROW(platform.disconnect(), kiro::core::EmptyHandleException);
}

// The handle offers no feature list; its implementation does, in a fixed order.
TEST(AgentPlatformImplTest, SixFeaturesInOrderAndTheSweepPlannerIsNeverEmpty) {
    // Built without connecting. getFeatures lists location_provider twice, and the sweep planner
    // already has an implementation before any connect.
    const boost::shared_ptr<rp::detail::TeravineAgentPlatformImpl> impl =
        boost::make_shared<rp::detail::TeravineAgentPlatformImpl>();
    const std::vector<kiro::core::Feature> features = impl->getFeatures();
    const std::vector<std::string> expected = {
        "kiro.features.location_provider",    "kiro.features.location_provider",
        "kiro.features.sweep_motion_planner", "kiro.features.system_resource",
        "zt.teravine.features.impact_sensor", "kiro.features.statistics_provider"};
    ASSERT_EQ(expected.size(), features.size());
    for (std::size_t i = 0; i < features.size(); ++i) EXPECT_EQ(expected[i], features[i].getFeatureId()) << i;
    EXPECT_TRUE(impl->getSweepMotionPlanner().hasImpl());
    // A handle over an implementation that was never connected still shares its client.
    EXPECT_EQ(impl->getAsyncClient(), TeravineAgentPlatform(impl).getAsyncClient());
}

// One GET returns the JSON location; z is present in the reply but not checked.
TEST_F(AgentPlatformTest, LocationIsReadOverTls) {
    fake.on("GET", rest("locationprovider/location"),
            FakeHttpReply::json(parseJson(R"({"x":1.25,"y":-2.5,"z":0})")));
    const kiro::core::Location location = connect().getLocation();
    EXPECT_DOUBLE_EQ(1.25, location.x());
    EXPECT_DOUBLE_EQ(-2.5, location.y());
    const std::vector<RecordedHttpRequest> sent = fake.requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("GET", sent[0].method);
    // The request asks for the controller's versioned JSON media type in its Accept header.
    EXPECT_EQ("application/vnd.norvik.cloud.version+json", sent[0].header("Accept"));
}

// The move reply gives action id 42, which the action keeps for its status polls.
TEST_F(AgentPlatformTest, MoveIsFollowedUntilTheControllerReportsItDone) {
    fake.on("POST", rest("motionplanner/movetoaction"),
            FakeHttpReply::json(
                parseJson(R"({"timestamp":9,"id":42,"action_name":"MoveAction","action_type":1})")));
    // The queued reply answers only the first status poll with code 1; after that the standing
    // on() reply with code 2 serves every poll. So waitUntilDone polls twice and ends on the
    // second as Finished.
    fake.queue("GET", rest("action/status"), FakeHttpReply::json(parseJson(R"({"code":1})")));
    fake.on("GET", rest("action/status"), FakeHttpReply::json(parseJson(R"({"code":2})")));

    kiro::actions::MoveAction action = connect().moveTo(kiro::core::Location(1.5, 2.25, 0), false, false);
    ASSERT_FALSE(action.isEmpty());
    EXPECT_EQ(42, action.getActionId());
    EXPECT_EQ(kiro::core::ActionStatusFinished, action.waitUntilDone());

    // Each poll names the action in its JSON body, with the id 42 taken from the move reply.
    const std::vector<RecordedHttpRequest> polls = fake.requests("GET", rest("action/status"));
    ASSERT_EQ(2u, polls.size());
    for (const RecordedHttpRequest& poll : polls)
        EXPECT_EQ(42u, parseJson(poll.body)["id"].asUInt()) << poll.body;
}

// Both sweep calls pass the connected-platform guard and each sends one request. The area reply is
// a bare JSON number, read as a float.
TEST_F(AgentPlatformTest, SweepOperationsPassTheGuardOfAConnectedPlatform) {
    fake.on("POST", rest("motionplanner/sweepaction"),
            FakeHttpReply::json(
                parseJson(R"({"timestamp":1,"id":7,"action_name":"SweepAction","action_type":5})")));
    fake.on("GET", rest("motionplanner/getsweeparea"), FakeHttpReply::json(Json::Value(12.5)));
    TeravineAgentPlatform platform = connect();
    EXPECT_EQ(7, platform.startSweep().getActionId());
    EXPECT_FLOAT_EQ(12.5f, platform.getSweepArea());
    EXPECT_EQ(2u, fake.requestCount());
}

TEST_F(AgentPlatformTest, GuardsDecideWithoutARequest) {
    fake.on("POST", rest("systemresource/confignetwork"), FakeHttpReply::json(Json::Value(true)));
    TeravineAgentPlatform platform = connect();
    // NetworkMode value 1 needs a non-empty ssid; value 0 goes out with no parameters at all.
    const sr::NetworkMode station = static_cast<sr::NetworkMode>(1);

    // An empty wall list succeeds without a request.
    EXPECT_TRUE(platform.addWalls(std::vector<kiro::core::Line>()));
    EXPECT_FALSE(platform.configNetwork(station, {}));
    EXPECT_FALSE(platform.configNetwork(station, {{"ssid", ""}, {"password", "p"}}));
    // None of the four calls above reached the fake within the wait.
    EXPECT_FALSE(fake.waitForRequests(1, 200));

    EXPECT_TRUE(platform.configNetwork(station, {{"ssid", "lab"}}));
    EXPECT_TRUE(platform.configNetwork(static_cast<sr::NetworkMode>(0), {}));
    // Only the two accepted configNetwork calls were sent, both to the same route.
    EXPECT_EQ(2u, fake.requests("POST", rest("systemresource/confignetwork")).size());
}

// Field for field the same task as kTask, so either can stand for the other, in a request body or
// in a reply. The year, month, day, hour and minute fields appear in kTask as its single startDate
// text.
objs::ScheduledTask sampleTask() {
    objs::ScheduledTask task;
    task.id = 3;
    task.year = 2024;
    task.month = 3;
    task.day = 7;
    task.hour = 9;
    task.minute = 5;
    task.maxWorkMinute = 30;
    task.enabled = true;
    task.repeat = 1;
    task.task = "sweep";
    return task;
}
// The JSON form of sampleTask, used both as a list element and as a single reply.
const char* const kTask =
    R"({"id":3,"startDate":"2024-03-07T09:05:00Z","enabled":true,"repeat":1,"task":"sweep","maxWorkMinute":30})";

// The ten requests the platform sends itself, each to its route, each with its reply's value.
TEST_F(AgentPlatformTest, PlatformRequestsReachTheirRoutesAndReturnTheReply) {
    obj::PoseEntry dock;
    dock.name = "dock";
    dock.tags = {"home"};
    dock.pose = kiro::core::Pose(kiro::core::Location(1.5, 2, 0), kiro::core::Rotation(0.5, 0, 0));
    // The reply wraps a map keyed by name in payload. Each entry carries its pose as flat x, y, z,
    // yaw, pitch and roll, next to flags and metadata.
    const char* const kPois =
        R"({"payload":{"dock":{"name":"dock","tags":["home"],"pose":{"x":1.5,"y":2,"z":0,"yaw":0.5,"pitch":0,)"
        R"("roll":0},"flags":0,"metadata":null}}})";

    // One row per platform request: its method and route, the fake's reply, and a callback that
    // makes the call and checks the parsed result.
    struct Row {
        const char* name;
        const char* method;
        std::string path;
        FakeHttpReply reply;
        std::function<void(const TeravineAgentPlatform&)> callAndCheck;
    };
    // Shared by the calls whose result is only a bool.
    const FakeHttpReply yes = FakeHttpReply::json(Json::Value(true));
    const std::vector<Row> rows = {
        {"getPois", "GET", "locationprovider/pois", FakeHttpReply::json(parseJson(kPois)),
         [](const TeravineAgentPlatform& p) {
             // The yaw of 0.5 in the reply must reach the pose's rotation.
             const std::map<std::string, obj::PoseEntry> pois = p.getPois();
             ASSERT_EQ(1u, pois.count("dock"));
             EXPECT_EQ(std::vector<std::string>{"home"}, pois.at("dock").tags);
             EXPECT_DOUBLE_EQ(0.5, pois.at("dock").pose.rotation().yaw());
         }},
        {"setPois", "PUT", "locationprovider/pois", yes,
         [dock](const TeravineAgentPlatform& p) {
             EXPECT_TRUE(p.setPois({{"dock", dock}}));
         }},
        {"getFirmwareInfo", "GET", "api/device/0000/firmware/info",
         FakeHttpReply::json(parseJson(R"({"current_version":"1.0","new_version":"1.1"})")),
         [](const TeravineAgentPlatform& p) { EXPECT_EQ("1.1", p.getFirmwareInfo().new_version); }},
        {"startFirmwareUpdate", "PUT", "api/device/0000/firmware/start-update", yes,
         [](const TeravineAgentPlatform& p) { EXPECT_TRUE(p.startFirmwareUpdate()); }},
        {"getFirmwareProgress", "GET", "api/device/0000/firmware/progress",
         FakeHttpReply::json(
             parseJson(R"({"current_step":1,"current_step_name":"download","total_steps":3})")),
         [](const TeravineAgentPlatform& p) {
             EXPECT_EQ("download", p.getFirmwareProgress().current_step_name);
         }},
        {"getScheduledTasks", "GET", "api/device/0000/scheduled-tasks",
         FakeHttpReply::json(parseJson(std::string("[") + kTask + "]")),
         [](const TeravineAgentPlatform& p) {
             const std::vector<objs::ScheduledTask> tasks = p.getScheduledTasks();
             ASSERT_EQ(1u, tasks.size());
             EXPECT_EQ(2024, tasks[0].year);
             EXPECT_EQ("sweep", tasks[0].task);
         }},
        {"addScheduledTask", "POST", "api/device/0000/scheduled-tasks", yes,
         [](const TeravineAgentPlatform& p) { EXPECT_TRUE(p.addScheduledTask(sampleTask())); }},
        {"getScheduledTask", "GET", "api/device/0000/scheduled-tasks/3",
         FakeHttpReply::json(parseJson(kTask)),
         [](const TeravineAgentPlatform& p) { EXPECT_EQ(5, p.getScheduledTask(3).minute); }},
        {"updateScheduledTask", "PUT", "api/device/0000/scheduled-tasks/3",
         FakeHttpReply::json(parseJson(kTask)),
         [](const TeravineAgentPlatform& p) {
             EXPECT_EQ(30, p.updateScheduledTask(sampleTask()).maxWorkMinute);
         }},
        {"deleteScheduledTask", "DELETE", "api/device/0000/scheduled-tasks/3", yes,
         [](const TeravineAgentPlatform& p) { EXPECT_TRUE(p.deleteScheduledTask(3)); }},
    };

    // One connected platform serves all rows; every request goes to the same fake.
    TeravineAgentPlatform platform = connect();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared per row so that exactly one request, this row's, is counted.
        fake.clearRequests();
        // Routes are told apart by method as well as path: pois and the scheduled-task list each
        // appear here with two methods.
        fake.on(row.method, rest(row.path), row.reply);
        row.callAndCheck(platform);
        const std::vector<RecordedHttpRequest> sent = fake.requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(row.method, sent[0].method);
        // The full path, prefix included, must match the row's route.
        EXPECT_EQ(rest(row.path), sent[0].path);
    }
}

// 403 and 404 map to their HTTP exception classes; a 200 whose body is not JSON becomes
// ParseInvalidException.
TEST_F(AgentPlatformTest, ErrorStatusesBecomeTheirExceptions) {
    fake.on("GET", rest("locationprovider/location"), FakeHttpReply::status(403));
    fake.on("DELETE", rest("api/device/0000/scheduled-tasks/3"), FakeHttpReply::status(404));
    fake.on("GET", rest("locationprovider/pose"), FakeHttpReply::status(200, "<html>"));
    TeravineAgentPlatform platform = connect();
    EXPECT_THROW(platform.getLocation(), rp::HttpForbiddenException);
    EXPECT_THROW(platform.deleteScheduledTask(3), rp::HttpNotFoundException);
    EXPECT_THROW(platform.getPose(), rp::ParseInvalidException);
}

// A 404 is an error only for calls with a bool or map result; a call with another result reads it as
// that result's default, and a call without a result as success, so a missing route looks like a robot
// standing at the origin.
TEST_F(AgentPlatformTest, NotFoundFailsOnlyBoolAndMapCalls) {
    fake.on("GET", rest("locationprovider/location"), FakeHttpReply::status(404));
    fake.on("GET", rest("systemresource/boardtemperature"), FakeHttpReply::status(404));
    fake.on("POST", rest("systemresource/wakeup"), FakeHttpReply::status(404));
    fake.on("POST", rest("locationprovider/pose"), FakeHttpReply::status(404));
    TeravineAgentPlatform platform = connect();

    // The 404 reads as a default location, at the origin.
    const kiro::core::Location location = platform.getLocation();
    EXPECT_EQ(0.0, location.x());
    EXPECT_EQ(0.0, location.y());
    // Board temperature reads as 0.
    EXPECT_EQ(0, platform.getBoardTemperature());
    // wakeUp has no result, so its 404 passes as success.
    EXPECT_NO_THROW(platform.wakeUp());
    // setPose is among the calls whose 404 throws.
    EXPECT_THROW(platform.setPose(kiro::core::Pose()), rp::HttpNotFoundException);
    // The location was asked for once: the 404 is not retried.
    EXPECT_EQ(1u, fake.requests("GET", rest("locationprovider/location")).size());
}

// The calls with an out parameter read a 404 as "nothing there" (a bool result computed from another
// reply), and over REST a rejected sensor id is an HTTP error status, never a false result.
TEST_F(AgentPlatformTest, NotFoundReadsAsNothingThereForTheOutParameterCalls) {
    namespace is = kiro::features::impact_sensor;
    fake.on("GET", rest("locationprovider/homepose"), FakeHttpReply::status(404));
    fake.on("GET", rest("locationprovider/getimuinrobotcoordinate"), FakeHttpReply::status(404));
    fake.on("GET", rest("impactsensor/sensors"), FakeHttpReply::status(404));
    fake.on("GET", rest("impactsensor/sensorvalues"), FakeHttpReply::status(400));
    fake.on("GET", rest("impactsensor/sensorvalue"), FakeHttpReply::status(404));
    TeravineAgentPlatform platform = connect();

    // Preset to x 7 so the test can see that the 404 leaves the out parameter as it was.
    kiro::core::Pose pose(kiro::core::Location(7, 0, 0), kiro::core::Rotation(0, 0, 0));
    EXPECT_FALSE(platform.getHomePose(pose));
    EXPECT_DOUBLE_EQ(7, pose.location().x());
    kiro::core::Imu imu;
    EXPECT_FALSE(platform.getImuInRobotCoordinate(imu));
    // One placeholder element goes in; the 404 empties the vector and the call still returns true.
    std::vector<is::ImpactSensorInfo> sensors(1);
    EXPECT_TRUE(platform.getSensors(sensors));
    EXPECT_TRUE(sensors.empty());
    is::ImpactSensorValue value;
    // A 404 on a single sensor value returns true.
    EXPECT_TRUE(platform.getSensorValue(3, value));
    std::vector<is::ImpactSensorValue> values;
    // A 400 is not read as nothing there: it throws HttpBadRequestException.
    EXPECT_THROW(platform.getSensorValuesById({1, 2}, values), rp::HttpBadRequestException);
    // Each of the five calls sent one request.
    EXPECT_EQ(5u, fake.requestCount());
}

// What the agent platform's docs promise for actions after a 404: a move comes back as the empty action,
// finished without a request; a sweep start as a handle without implementation; on a running action a
// status poll answered 404 reads as waiting, so waitUntilDone polls again; the sweep map (a grid map)
// throws, while the swept area reads as 0.
TEST_F(AgentPlatformTest, NotFoundEndsAMoveEmptiesASweepStartAndKeepsAStatusPollWaiting) {
    fake.on("POST", rest("motionplanner/movetoaction"), FakeHttpReply::status(404));
    fake.on("POST", rest("motionplanner/sweepaction"), FakeHttpReply::status(404));
    fake.on("POST", rest("motionplanner/sweepspot"),
            FakeHttpReply::json(
                parseJson(R"({"timestamp":1,"id":8,"action_name":"SweepSpotAction","action_type":6})")));
    // The first status poll gets 404 and later polls code 2, so the spot action waits through the
    // 404 and ends on the second poll.
    fake.queue("GET", rest("action/status"), FakeHttpReply::status(404));
    fake.on("GET", rest("action/status"), FakeHttpReply::json(parseJson(R"({"code":2})")));
    fake.on("GET", rest("locationprovider/map"), FakeHttpReply::status(404));
    fake.on("GET", rest("action/sweepareabyid"), FakeHttpReply::status(404));
    TeravineAgentPlatform platform = connect();

    // The empty move action reports Finished without a status poll.
    const kiro::actions::MoveAction move = platform.moveTo(kiro::core::Location(1, 2, 0), false, false);
    EXPECT_TRUE(move.isEmpty());
    EXPECT_EQ(kiro::core::ActionStatusFinished, move.waitUntilDone());
    EXPECT_EQ(kiro::core::ActionStatusFinished, move.getStatus());
    // Waiting on the empty sweep handle throws EmptyHandleException instead of reporting a status.
    const kiro::actions::SweepMoveAction started = platform.startSweep();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_THROW(started.waitUntilDone(), kiro::core::EmptyHandleException);
    // Only the two POSTs went out; neither empty action polled.
    EXPECT_EQ(2u, fake.requestCount());

    const kiro::actions::SweepMoveAction spot = platform.sweepSpot(kiro::core::Location(0, 0, 0));
    ASSERT_FALSE(spot.isEmpty());
    EXPECT_EQ(kiro::core::ActionStatusFinished, spot.waitUntilDone());
    EXPECT_EQ(2u, fake.requests("GET", rest("action/status")).size());
    // The same 404 throws for the sweep map but reads as 0 for the swept area.
    EXPECT_THROW(spot.getSweepMap(lp::MapTypeBitmap, kiro::core::RectangleF()), rp::HttpNotFoundException);
    EXPECT_EQ(0.0f, spot.getSweepArea());
}

// Forbidden areas (usage 4) have no REST path: every call that takes a usage refuses it with
// std::invalid_argument("usage") before anything is sent, while a usage with a path goes out.
TEST_F(AgentPlatformTest, ForbiddenAreaUsageIsRefusedBeforeAnythingIsSent) {
    namespace ap = kiro::features::artifact_provider;
    // Each entry adapts one usage-taking method to a common signature so that one loop can try
    // them all with the same usage.
    typedef std::function<void(const TeravineAgentPlatform&, ap::ArtifactUsage)> Call;
    const std::vector<std::pair<const char*, Call> > calls = {
        {"getRectangleAreas",
         [](const TeravineAgentPlatform& p, ap::ArtifactUsage u) { p.getRectangleAreas(u); }},
        {"addRectangleArea", [](const TeravineAgentPlatform& p,
                                ap::ArtifactUsage u) { p.addRectangleArea(u, ap::RectangleArea()); }},
        {"addRectangleAreas",
         [](const TeravineAgentPlatform& p, ap::ArtifactUsage u) {
             p.addRectangleAreas(u, std::vector<ap::RectangleArea>(1));
         }},
        {"removeRectangleAreaByIds",
         [](const TeravineAgentPlatform& p, ap::ArtifactUsage u) { p.removeRectangleAreaByIds(u, {1}); }},
        {"clearRectangleAreas",
         [](const TeravineAgentPlatform& p, ap::ArtifactUsage u) { p.clearRectangleAreas(u); }},
        {"getLines", [](const TeravineAgentPlatform& p, ap::ArtifactUsage u) { p.getLines(u); }},
        {"addLine",
         [](const TeravineAgentPlatform& p, ap::ArtifactUsage u) { p.addLine(u, kiro::core::Line()); }},
        {"addLines", [](const TeravineAgentPlatform& p,
                        ap::ArtifactUsage u) { p.addLines(u, std::vector<kiro::core::Line>(1)); }},
        {"removeLineById",
         [](const TeravineAgentPlatform& p, ap::ArtifactUsage u) { p.removeLineById(u, 1); }},
        {"clearLines", [](const TeravineAgentPlatform& p, ap::ArtifactUsage u) { p.clearLines(u); }},
        {"moveLine",
         [](const TeravineAgentPlatform& p, ap::ArtifactUsage u) { p.moveLine(u, kiro::core::Line()); }},
        {"moveLines", [](const TeravineAgentPlatform& p,
                         ap::ArtifactUsage u) { p.moveLines(u, std::vector<kiro::core::Line>(1)); }},
    };
    TeravineAgentPlatform platform = connect();
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        try {
            // Usage 4 must be refused locally with invalid_argument and the text "usage". An
            // ExceptionBase here means the call went as far as the transport.
            call.second(platform, static_cast<ap::ArtifactUsage>(4));
            ADD_FAILURE() << "usage 4 was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ("usage", e.what());
        } catch (const kiro::system::detail::ExceptionBase& e) {
            ADD_FAILURE() << "usage 4 was sent: " << e.what();
        }
    }
    // No call reached the fake.
    EXPECT_EQ(0u, fake.requestCount());

    // Maintenance areas (3), the last usage with a path, reach the controller (its 404 may fail the call).
    for (const auto& call : calls) {
        try {
            // Errors are swallowed because only the request count matters here.
            call.second(platform, static_cast<ap::ArtifactUsage>(3));
        } catch (const kiro::system::detail::ExceptionBase&) {
        }
    }
    // The twelve calls together sent as many requests as there are calls.
    EXPECT_EQ(calls.size(), fake.requestCount());
}

// The REST service offers no heartbeat: the three calls fail at once, without a request, as
// UnauthorizedRequestException (not the UnsupportedCommandException of other missing operations).
TEST_F(AgentPlatformTest, HeartbeatCallsFailAtOnceAsUnauthorizedWithoutARequest) {
    TeravineAgentPlatform platform = connect();
    EXPECT_THROW(platform.startHeartbeat(5), rp::UnauthorizedRequestException);
    EXPECT_THROW(platform.refreshHeartbeat(7), rp::UnauthorizedRequestException);
    EXPECT_THROW(platform.stopHeartbeat(7), rp::UnauthorizedRequestException);
    // All three failed before sending anything.
    EXPECT_EQ(0u, fake.requestCount());
}

// Returns the class name of the ExceptionBase that call throws, or "no exception" when it returns;
// other exception types propagate to the test.
std::string failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const kiro::system::detail::ExceptionBase& e) {
        return e.getName();
    }
    return "no exception";
}

// The class a caller of the agent platform gets for each way a request fails. A controller that does not
// answer ends the call through the transfer's own time limit, as RequestTimeOutException: the caller's
// 30000 ms wait, which would give ConnectionTimeOutException, never ends first. Only that case's platform
// has the limit shortened (from its 25000 ms, to 300 ms): a TLS handshake or a cut reply on a busy machine
// may take longer than that, and the other cases must end as their reply says.
TEST(AgentPlatformFailureTest, EachFailureReachesTheCallerAsItsDocumentedClass) {
    TrustedCa ca;
    FakeRestController fake{FakeRestController::Tls};
    // Builds an implementation with its own HTTPS options so the transfer limit can differ per
    // platform, connects it to the shared fake and wraps it in a handle.
    const auto platformWithLimit = [&ca, &fake](long transferTimeoutMs) {
        kiro::system::util::HttpsClientOptions options(true, ca.file());
        options.transferTimeoutMs = transferTimeoutMs;
        const boost::shared_ptr<rp::detail::TeravineAgentPlatformImpl> impl =
            boost::make_shared<rp::detail::TeravineAgentPlatformImpl>(options);
        impl->connect("127.0.0.1", fake.port());
        return TeravineAgentPlatform(impl);
    };
    const TeravineAgentPlatform shortLimit = platformWithLimit(300);
    // Uses the client's default transfer limit, so these cases end on their replies and not on a
    // timer.
    const TeravineAgentPlatform ordinary =
        platformWithLimit(kiro::system::util::HttpsClientOptions().transferTimeoutMs);

    const struct {
        const char* name;
        FakeHttpReply reply;
        const TeravineAgentPlatform* platform;
        const char* expected;
    } cases[] = {
        {"silent controller", FakeHttpReply::silent(), &shortLimit, "RequestTimeOutException"},
        {"reply cut short", FakeHttpReply::status(200, std::string(1000, '1')).cutAfter(10), &ordinary,
         "ConnectionFailException"},
        {"400", FakeHttpReply::status(400), &ordinary, "HttpBadRequestException"},
        {"401", FakeHttpReply::status(401), &ordinary, "HttpUnauthorizedException"},
        {"403", FakeHttpReply::status(403), &ordinary, "HttpForbiddenException"},
        {"404", FakeHttpReply::status(404), &ordinary, "HttpNotFoundException"},
        {"500", FakeHttpReply::status(500), &ordinary, "HttpInternalServerErrorException"},
        {"504", FakeHttpReply::status(504), &ordinary, "HttpGatewayTimeoutException"},
        {"418 has no class of its own", FakeHttpReply::status(418), &ordinary,
         "HttpInternalServerErrorException"},
        {"body is no number", FakeHttpReply::status(200, "<html>"), &ordinary, "ParseInvalidException"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same route is registered again for each case, so each call sees that case's reply.
        fake.on("POST", rest("locationprovider/pose"), c.reply);
        const TeravineAgentPlatform& platform = *c.platform;
        EXPECT_EQ(c.expected, failureOf([&platform] { platform.setPose(kiro::core::Pose()); }));
    }
}

// Copies and assignment share the client of the handle they came from, while a second connect()
// makes its own client.
TEST_F(AgentPlatformTest, CopiesShareOneClient) {
    const TeravineAgentPlatform platform = connect();
    TeravineAgentPlatform copy(platform);
    TeravineAgentPlatform assigned;
    assigned = copy;
    // The client exists right after connect, before any request.
    ASSERT_TRUE(platform.getAsyncClient());
    EXPECT_EQ(platform.getAsyncClient(), copy.getAsyncClient());
    EXPECT_EQ(platform.getAsyncClient(), assigned.getAsyncClient());
    EXPECT_NE(platform.getAsyncClient(), connect().getAsyncClient());
}

TEST_F(AgentPlatformTest, DisconnectTwiceThenEveryCallFailsAtOnceWithoutARequest) {
    fake.on("GET", rest("locationprovider/location"),
            FakeHttpReply::json(parseJson(R"({"x":1,"y":2,"z":0})")));
    TeravineAgentPlatform platform = connect();
    TeravineAgentPlatform copy = platform;
    EXPECT_NO_THROW(platform.getLocation());
    // Disconnecting through one handle ends the client the copy shares; disconnecting the copy
    // again does not throw.
    platform.disconnect();
    EXPECT_NO_THROW(copy.disconnect());
    fake.clearRequests();

    const auto start = std::chrono::steady_clock::now();
    // Each call after disconnect fails with ConnectionLostException, on either handle, before any
    // request is made.
    EXPECT_THROW(platform.getLocation(), rp::ConnectionLostException);
    EXPECT_THROW(copy.getPois(), rp::ConnectionLostException);
    EXPECT_THROW(copy.setCompositeMap(obj::CompositeMap(), kiro::core::Pose()), rp::ConnectionLostException);
    // Well before the 30 s wait of a call that would never be answered.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The disconnected platform sent nothing.
    EXPECT_EQ(0u, fake.requestCount());
}

TEST(AgentPlatformConnectTest, NothingListeningFailsTheFirstCallNotTheConnect) {
    // A port on which nothing accepts connections.
    const kiro::test::RefusedPort refused;
    TeravineAgentPlatform platform;
    // connect does no network I/O, so the refused port is not noticed here.
    ASSERT_NO_THROW(platform = TeravineAgentPlatform::connect("127.0.0.1", refused.port()));
    // The first call is where the refusal surfaces, as ConnectionFailException.
    EXPECT_THROW(platform.getLocation(), rp::ConnectionFailException);
}

// Which peers a platform accepts: a certificate it cannot trust, or a plain-HTTP host it was not allowed,
// fails the call at once with ConnectionFailException (never a timeout); the opt-outs are explicit.
TEST(AgentPlatformConnectTest, TransportIsVerifiedUnlessExplicitlyRelaxed) {
    TrustedCa ca;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<FakeRestController>()> server;
        std::string scheme;
        std::function<TeravineAgentTlsOptions()> options;
        bool accepted;
    };
    // Turns an identity into a factory that starts a TLS fake presenting it; the identity is
    // captured by reference.
    const auto tls = [](const kiro::test::TestIdentity& identity) {
        return [&identity] { return std::unique_ptr<FakeRestController>(new FakeRestController(identity)); };
    };
    const auto plain = [] { return std::unique_ptr<FakeRestController>(new FakeRestController()); };
    const auto trusting = [&ca] { return ca.options(); };
    // Turns peer verification off; the untrusted case below is then accepted.
    const auto unverified = [] {
        TeravineAgentTlsOptions options;
        options.verifyPeer = false;
        return options;
    };
    const auto plainAllowed = [] {
        TeravineAgentTlsOptions options;
        options.allowPlainHttp = true;
        return options;
    };
    const TestTls& certificates = TestTls::instance();
    const Case cases[] = {
        {"trusted CA file", tls(certificates.server()), "", trusting, true},
        {"default: system store does not know the test CA", tls(certificates.server()), "",
         [] { return TeravineAgentTlsOptions(); }, false},
        {"untrusted CA", tls(certificates.untrusted()), "https://", trusting, false},
        {"self-signed", tls(certificates.selfSigned()), "", trusting, false},
        {"wrong host", tls(certificates.wrongHost()), "", trusting, false},
        {"verification off accepts an untrusted peer", tls(certificates.untrusted()), "", unverified, true},
        {"plain http refused by default", plain, "http://", trusting, false},
        {"plain http allowed explicitly", plain, "http://", plainAllowed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for each case, so request counts never mix.
        const std::unique_ptr<FakeRestController> fake = c.server();
        fake->on("GET", rest("locationprovider/location"),
                 FakeHttpReply::json(parseJson(R"({"x":1,"y":2,"z":0})")));
        const TeravineAgentPlatform platform =
            TeravineAgentPlatform::connect(c.scheme + "127.0.0.1", fake->port(), c.options());
        // Accepted: the one request reaches the fake and its reply is read.
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(2, platform.getLocation().y());
            EXPECT_EQ(1u, fake->requestCount());
        } else {
            // Refused: the call fails before any request, so the fake's count stays 0.
            EXPECT_THROW(platform.getLocation(), rp::ConnectionFailException);
            EXPECT_EQ(0u, fake->requestCount());
        }
    }
}

// ---- composite maps --------------------------------------------------------------------------------

// A controller's map store on the fake: keeps what the uploads send and serves it to the downloads.
class FakeMapStore {
public:
    // POST map parses the body as a MapPackage and stores the raw text under the kind's decimal
    // number. GET map reads the kind from the request body and serves the stored bytes. mapkinds
    // lists which of the kinds 20, 50 and 70 hold a package.
    explicit FakeMapStore(FakeRestController& fake) {
        const FakeHttpReply yes = FakeHttpReply::json(Json::Value(true));
        // Pose updates are accepted, and the known area is a fixed rectangle.
        fake.on("POST", rest("locationprovider/pose"), yes);
        fake.on("GET", rest("locationprovider/knownarea"),
                FakeHttpReply::json(parseJson(R"({"x":-1.5,"y":2,"width":0.2,"height":0.15})")));
        fake.on("POST", rest("locationprovider/map"), [this](const RecordedHttpRequest& r) {
            objs::MapPackage package;
            std::vector<unsigned char> bytes(r.body.begin(), r.body.end());
            kiro::system::serialization::BufferStreamAdaptor stream(bytes);
            // A body that does not parse as a MapPackage is refused with 400 and nothing is
            // stored.
            if (!package.readFrom(stream)) return FakeHttpReply::status(400);
            put(maps_, std::to_string(static_cast<int>(package.kind)), Json::Value(r.body));
            return FakeHttpReply::json(Json::Value(true));
        });
        fake.on("GET", rest("locationprovider/map"), [this](const RecordedHttpRequest& r) {
            const Json::Value stored = get(maps_, parseJson(r.body)["kind"].asString());
            // A kind never uploaded answers 404; otherwise the stored text comes back as the body.
            return stored.isNull() ? FakeHttpReply::status(404)
                                   : FakeHttpReply::status(200, stored.asString());
        });
        fake.on("GET", rest("locationprovider/mapkinds"), [this](const RecordedHttpRequest&) {
            Json::Value kinds(Json::arrayValue);
            for (const char* kind : {"20", "50", "70"})
                if (!get(maps_, kind).isNull()) kinds.append(std::stoi(kind));
            return FakeHttpReply::json(kinds);
        });
        // Walls and tracks follow one pattern: DELETE stores an empty array, PUT stores the body,
        // and GET serves what is stored.
        for (const char* lines : {"walls", "tracks"}) {
            const std::string path = rest(std::string("artifactprovider/") + lines);
            fake.on("DELETE", path, [this, lines](const RecordedHttpRequest&) {
                put(artifacts_, lines, Json::Value(Json::arrayValue));
                return FakeHttpReply::json(Json::Value(true));
            });
            fake.on("PUT", path, [this, lines](const RecordedHttpRequest& r) {
                put(artifacts_, lines, parseJson(r.body));
                return FakeHttpReply::json(Json::Value(true));
            });
            fake.on("GET", path, [this, lines](const RecordedHttpRequest&) {
                return FakeHttpReply::json(get(artifacts_, lines));
            });
        }
        // Home pose and points of interest keep the last PUT body and serve it on GET.
        fake.on("PUT", rest("locationprovider/sethomepose"), [this](const RecordedHttpRequest& r) {
            put(artifacts_, "home", parseJson(r.body));
            return FakeHttpReply::json(Json::Value(true));
        });
        fake.on("GET", rest("locationprovider/homepose"),
                [this](const RecordedHttpRequest&) { return FakeHttpReply::json(get(artifacts_, "home")); });
        fake.on("PUT", rest("locationprovider/pois"), [this](const RecordedHttpRequest& r) {
            put(artifacts_, "pois", parseJson(r.body));
            return FakeHttpReply::json(Json::Value(true));
        });
        fake.on("GET", rest("locationprovider/pois"),
                [this](const RecordedHttpRequest&) { return FakeHttpReply::json(get(artifacts_, "pois")); });
    }

    // The map package uploaded for `kind`.
    objs::MapPackage package(lp::MapKind kind) {
        // Decodes the stored text back into a MapPackage; a failed decode is reported as a test
        // failure naming the kind.
        const std::string text = get(maps_, std::to_string(static_cast<int>(kind))).asString();
        std::vector<unsigned char> bytes(text.begin(), text.end());
        kiro::system::serialization::BufferStreamAdaptor stream(bytes);
        objs::MapPackage out;
        EXPECT_TRUE(out.readFrom(stream)) << kind;
        return out;
    }
    // Returns the last JSON stored under name, or null when nothing was stored.
    Json::Value artifact(const std::string& name) { return get(artifacts_, name); }

private:
    void put(std::map<std::string, Json::Value>& store, const std::string& key, const Json::Value& value) {
        // One mutex guards both stores, which the route handlers write and the test reads.
        std::lock_guard<std::mutex> lock(mutex_);
        store[key] = value;
    }
    Json::Value get(std::map<std::string, Json::Value>& store, const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = store.find(key);
        // A missing key gives a null value, which GET map turns into 404 and the other routes
        // serve as a null body.
        return it == store.end() ? Json::Value() : it->second;
    }

    std::mutex mutex_;
    std::map<std::string, Json::Value> maps_;       // kind -> package bytes
    std::map<std::string, Json::Value> artifacts_;  // walls, tracks, home, pois
};

// Creates a layer of type L and sets its type string and its usage.
template <class L>
boost::shared_ptr<L> layer(const char* type, const char* usage) {
    boost::shared_ptr<L> l = boost::make_shared<L>();
    l->setType(type);
    l->setUsage(usage);
    return l;
}

obj::Line lineEntry(const std::string& name, double x0, double y0, double x1, double y1) {
    obj::Line line;
    line.name = name;
    line.start = kiro::core::Location(x0, y0, 0);
    line.end = kiro::core::Location(x1, y1, 0);
    return line;
}

// Every layer type, in the order (and with the usages) in which the controller's maps are read back.
obj::CompositeMap everyLayerMap() {
    // Layers in order: explore grid (index 0), walls, tracks, home dock, points of interest (index
    // 4), points, two image-feature layers, rectangle areas (index 8).
    obj::CompositeMap map;
    auto explore = layer<obj::GridMapLayer>(obj::kGridMapLayerType, "explore");
    explore->setOrigin(kiro::core::Location(-1.5, 2.0, 0));
    // 4 by 3 cells, so mapData holds twelve values, the last of them 255.
    explore->setDimension(Eigen::Vector2i(4, 3));
    explore->setResolution(Eigen::Vector2f(0.05f, 0.05f));
    explore->mapData() = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 255};
    map.maps().push_back(explore);

    auto walls = layer<obj::LineMapLayer>(obj::kLineMapLayerType, "virtual_walls");
    // Two walls and one track, which the store later counts as arrays of 2 and 1.
    walls->lines()["2"] = lineEntry("2", 0, 0, 1, 1);
    walls->lines()["10"] = lineEntry("10", 1.5, 2.5, 3.5, 4.5);
    map.maps().push_back(walls);
    auto tracks = layer<obj::LineMapLayer>(obj::kLineMapLayerType, "virtual_tracks");
    tracks->lines()["5"] = lineEntry("5", 0, 0, 2, -0.25);
    map.maps().push_back(tracks);

    auto dock = layer<obj::PoseMapLayer>(obj::kPoseMapLayerType, "home_dock_pose");
    dock->poses()["home_dock"].name = "home_dock";
    dock->poses()["home_dock"].pose =
        kiro::core::Pose(kiro::core::Location(0.5, -0.5, 0), kiro::core::Rotation(3, 0, 0));
    map.maps().push_back(dock);
    auto pois = layer<obj::PoseMapLayer>(obj::kPoseMapLayerType, "point_of_interest");
    obj::PoseEntry& kitchen = pois->poses()["kitchen"];
    kitchen.name = "kitchen";
    kitchen.tags = {"room", "wet"};
    kitchen.pose = kiro::core::Pose(kiro::core::Location(4, 5, 0), kiro::core::Rotation(0.25, 0, 0));
    kitchen.flags = 3;
    kitchen.metadata["floor"] = "1";
    map.maps().push_back(pois);

    auto points = layer<obj::PointsMapLayer>(obj::kPointsMapLayerType, "pointsmap");
    lp::PointPDF point;
    point.id = 3;
    point.location = kiro::core::Location(1, 2, 0.5);
    point.circular_error_probability = 0.5f;
    point.tags = {"uwb"};
    points->points().push_back(point);
    map.maps().push_back(points);

    auto features = layer<obj::ImageFeaturesMapLayer>(obj::kImageFeaturesMapLayerType, "dbow");
    features->setFeatureType(1);
    lp::ImageFeaturesObservation observation;
    observation.id = 11;
    observation.cameraPose = kiro::core::Pose(kiro::core::Location(1, 1, 1), kiro::core::Rotation(0.5, 0, 0));
    observation.features = {1, 2, 3, 4};
    features->featureObservations().push_back(observation);
    map.maps().push_back(features);
    auto markers = layer<obj::ImageFeaturesMapLayer>(obj::kImageFeaturesMapLayerType, "marker");
    markers->setFeatureType(2);
    lp::ImageFeaturesObservation marker;
    marker.id = 12;
    marker.cameraPose = kiro::core::Pose(kiro::core::Location(2, 0, 1), kiro::core::Rotation(1, 0, 0));
    marker.features = {9, 8};
    markers->featureObservations().push_back(marker);
    map.maps().push_back(markers);

    auto areas = layer<obj::RectangleAreaMapLayer>(obj::kRectangleAreaMapLayerType, "rectangle_area");
    areas->setId("site-7");
    // Two areas: the second has id 4, and the first keeps its default values.
    areas->areas().resize(2);
    areas->areas()[1].id = 4;
    map.maps().push_back(areas);
    return map;
}

// Encodes a composite map with the writer into a byte string, so that layers can be compared by
// their encoded form.
std::string fileBytes(const obj::CompositeMap& map) {
    std::vector<unsigned char> bytes;
    kiro::system::serialization::BufferStreamAdaptor stream(bytes);
    obj::CompositeMapWriter().saveToStream(stream, map);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(AgentPlatformTest, CompositeMapUploadedFromAFileComesBackTheSame) {
    kiro::test::ScratchDirectory scratch;
    const std::string path = scratch.file("site.pxqr");
    // Saved to a file and loaded back, so the upload starts from what the reader produces.
    obj::CompositeMapWriter().saveFile(path, everyLayerMap());
    const boost::shared_ptr<obj::CompositeMap> file = obj::CompositeMapReader().loadFile(path);
    ASSERT_TRUE(file);
    // The store's routes are registered before connect and before any request.
    FakeMapStore store(fake);
    TeravineAgentPlatform platform = connect();

    platform.setCompositeMap(*file, kiro::core::Pose(kiro::core::Location(1, 2, 0), kiro::core::Rotation()));

    // What the controller received is the file's layers.
    const objs::MapPackage grid = store.package(lp::MapKindExploreMap);
    // Layer 0 of the file is the explore grid whose data the package must hold.
    const obj::GridMapLayer& explore = dynamic_cast<const obj::GridMapLayer&>(*file->maps()[0]);
    EXPECT_EQ(explore.getDimension(), grid.map.getMapDimension());
    EXPECT_EQ(explore.mapData(), grid.map.getMapData());
    EXPECT_FLOAT_EQ(-1.5f, grid.map.getMapPosition().x());
    // Counted as array sizes: two walls, one track.
    EXPECT_EQ(2u, store.artifact("walls").size());
    EXPECT_EQ(1u, store.artifact("tracks").size());
    EXPECT_TRUE(store.artifact("pois")["payload"].isMember("kitchen"));
    // The rectangle areas go up as a package of the rectangle-area type.
    EXPECT_EQ(lp::MapTypeRectangleArea, store.package(lp::MapKindRectangleAreaMap).type);
    // The points layer goes up as a partial package of the UWB kind.
    EXPECT_TRUE(store.package(lp::MapKindUwbMap).partially);

    // What is read back is what the controller holds: the same composite map, layer for layer.
    const boost::shared_ptr<obj::CompositeMap> downloaded = platform.getCompositeMap();
    ASSERT_TRUE(downloaded);
    ASSERT_EQ(file->maps().size(), downloaded->maps().size());
    // Each layer is wrapped alone in a composite map and encoded, so a mismatch names the layer.
    for (std::size_t i = 0; i < file->maps().size(); ++i) {
        SCOPED_TRACE(i);
        obj::CompositeMap one;
        one.maps().push_back(file->maps()[i]);
        obj::CompositeMap other;
        other.maps().push_back(downloaded->maps()[i]);
        EXPECT_EQ(fileBytes(one), fileBytes(other))
            << file->maps()[i]->type() << " " << file->maps()[i]->usage();
    }
}

// The upload keeps the core platform's rules: a refused pose stops it; the read-back is retried a bounded
// number of times while the controller answers "operation_fail" (500 here has no such meaning).
TEST_F(AgentPlatformTest, CompositeMapUploadStopsOnARefusedPoseAndPassesReadBackErrors) {
    FakeMapStore store(fake);
    TeravineAgentPlatform platform = connect();
    // A false pose reply stops the upload after its first request.
    fake.on("POST", rest("locationprovider/pose"), FakeHttpReply::json(Json::Value(false)));
    platform.setCompositeMap(everyLayerMap(), kiro::core::Pose());
    EXPECT_EQ(1u, fake.requestCount());

    fake.clearRequests();
    fake.on("POST", rest("locationprovider/pose"), FakeHttpReply::json(Json::Value(true)));
    // Every map read-back answers 500, which is not retried: one known-area request and one map
    // GET, then the exception.
    fake.on("GET", rest("locationprovider/map"), FakeHttpReply::status(500));
    // An empty composite map still sets the pose and reads back.
    EXPECT_THROW(platform.setCompositeMap(obj::CompositeMap(), kiro::core::Pose()),
                 rp::HttpInternalServerErrorException);
    EXPECT_EQ(1u, fake.requests("GET", rest("locationprovider/knownarea")).size());
    EXPECT_EQ(1u, fake.requests("GET", rest("locationprovider/map")).size());
}

// Text in a map is the caller's bytes (the controller's tools write GBK, and the map file does not check
// its strings): a map file whose points of interest have GBK and lone-high-byte names, tags and metadata,
// with a GBK layer name and rectangle-area id, uploads whole with those bytes and reads back the same.
TEST_F(AgentPlatformTest, GbkTextInAMapFileUploadsWholeWithItsBytesAndReadsBackEqual) {
    // Two non-ASCII byte strings, one of four bytes and one of a single byte, used below as keys,
    // names, tags and metadata.
    const std::string gbk = "\xd6\xd0\xce\xc4";
    const std::string lone = "\xd6";
    obj::CompositeMap written = everyLayerMap();
    // Index 4 is the points-of-interest layer of everyLayerMap.
    obj::PoseMapLayer& pois = dynamic_cast<obj::PoseMapLayer&>(*written.maps()[4]);
    pois.setName(gbk);
    obj::PoseEntry& entry = pois.poses()[gbk];
    entry.name = gbk;
    entry.tags = {lone, "caf\xe9"};
    entry.metadata[gbk] = lone;
    entry.pose = kiro::core::Pose(kiro::core::Location(1.5, -2, 0), kiro::core::Rotation(0.5, 0, 0));
    pois.poses()[lone].name = lone;
    // Index 8 is the rectangle-area layer; its id joins both strings.
    dynamic_cast<obj::RectangleAreaMapLayer&>(*written.maps()[8]).setId(gbk + lone);
    kiro::test::ScratchDirectory scratch;
    const std::string path = scratch.file("site.pxqr");
    obj::CompositeMapWriter().saveFile(path, written);
    const boost::shared_ptr<obj::CompositeMap> file = obj::CompositeMapReader().loadFile(path);
    ASSERT_TRUE(file);
    FakeMapStore store(fake);
    TeravineAgentPlatform platform = connect();

    platform.setCompositeMap(*file, kiro::core::Pose(kiro::core::Location(1, 2, 0), kiro::core::Rotation()));

    std::vector<std::string> sent;
    for (const RecordedHttpRequest& r : fake.requests()) sent.push_back(r.method + " " + r.path);
    const std::string map = rest("locationprovider/map");
    // Upload order: pose first, then the explore map, walls and tracks each cleared then written,
    // home pose, points of interest, four more map packages, and last the known-area and map
    // read-back.
    EXPECT_EQ((std::vector<std::string>{
                  "POST " + rest("locationprovider/pose"), "POST " + map,
                  "DELETE " + rest("artifactprovider/walls"), "PUT " + rest("artifactprovider/walls"),
                  "DELETE " + rest("artifactprovider/tracks"), "PUT " + rest("artifactprovider/tracks"),
                  "PUT " + rest("locationprovider/sethomepose"), "PUT " + rest("locationprovider/pois"),
                  "POST " + map, "POST " + map, "POST " + map, "POST " + map,
                  "GET " + rest("locationprovider/knownarea"), "GET " + map}),
              sent);
    const std::vector<RecordedHttpRequest> sentPois = fake.requests("PUT", rest("locationprovider/pois"));
    ASSERT_EQ(1u, sentPois.size());
    // The pois body must hold the raw bytes as keys, tags and metadata values, not escaped forms.
    for (const std::string& bytes :
         {"\"" + gbk + "\":{", "\"" + lone + "\":{", "[\"" + lone + "\",\"caf\xe9\"]",
          "{\"" + gbk + "\":\"" + lone + "\"}"}) {
        EXPECT_NE(std::string::npos, sentPois[0].body.find(bytes)) << bytes;
    }
    // The rectangle-area package keeps the joined id byte for byte.
    EXPECT_EQ(gbk + lone, store.package(lp::MapKindRectangleAreaMap).map.castToRectangleAreaMap().getId());

    const boost::shared_ptr<obj::CompositeMap> downloaded = platform.getCompositeMap();
    ASSERT_TRUE(downloaded);
    ASSERT_EQ(file->maps().size(), downloaded->maps().size());
    // Points of interest are compared entry by entry, matched by key, including the single-byte
    // key.
    const auto& back = dynamic_cast<const obj::PoseMapLayer&>(*downloaded->maps()[4]).poses();
    ASSERT_EQ(pois.poses().size(), back.size());
    for (const auto& sentEntry : pois.poses()) {
        SCOPED_TRACE(sentEntry.first);
        const auto found = back.find(sentEntry.first);
        ASSERT_NE(back.end(), found);
        EXPECT_EQ(sentEntry.second.name, found->second.name);
        EXPECT_EQ(sentEntry.second.tags, found->second.tags);
        EXPECT_EQ(sentEntry.second.metadata, found->second.metadata);
        EXPECT_EQ(sentEntry.second.flags, found->second.flags);
        EXPECT_DOUBLE_EQ(sentEntry.second.pose.x(), found->second.pose.x());
        EXPECT_DOUBLE_EQ(sentEntry.second.pose.yaw(), found->second.pose.yaw());
    }
    EXPECT_EQ(gbk + lone, dynamic_cast<const obj::RectangleAreaMapLayer&>(*downloaded->maps()[8]).getId());
}

// Input that the upload would refuse on the way is refused before its first request, so the robot keeps
// its pose and its maps.
TEST_F(AgentPlatformTest, CompositeMapWithAnExploreGridAboveTheCellCapIsRefusedWithNothingSent) {
    namespace util = kiro::system::util;
    // The cap is global; its old value is kept and restored at the end.
    const std::uint64_t previousCap = util::maxGridCells();
    util::setMaxGridCells(100);
    const struct {
        const char* name;
        int width;
        int height;
        std::size_t cells;
    } cases[] = {{"dimensions above the cap", 20, 10, 200}, {"more cells than the cap", 1, 1, 101}};
    FakeMapStore store(fake);
    TeravineAgentPlatform platform = connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        obj::CompositeMap map = everyLayerMap();
        auto& explore = dynamic_cast<obj::GridMapLayer&>(*map.maps()[0]);
        explore.setDimension(Eigen::Vector2i(c.width, c.height));
        explore.mapData().assign(c.cells, 0x7F);
        // The check throws std::length_error before the pose request, so the robot's pose and maps
        // stay as they were.
        EXPECT_THROW(platform.setCompositeMap(map, kiro::core::Pose()), std::length_error);
        // Nothing reached the fake in either case.
        EXPECT_EQ(0u, fake.requestCount());
    }
    util::setMaxGridCells(previousCap);
}

}  // namespace
