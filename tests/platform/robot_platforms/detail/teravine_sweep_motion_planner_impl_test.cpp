// The sweep motion planner over the TCP client against the fake controller.

#include "kiro/robot_platforms/detail/teravine_sweep_motion_planner_impl.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "feature_impl_fixture.h"
#include "kiro/features/motion_planner.h"
#include "kiro/features/sweep_motion_planner.h"
#include "kiro/robot_platforms/detail/teravine_motion_planner_impl.h"
#include "kiro/robot_platforms/exceptions.h"

namespace rp = kiro::robot_platforms;
namespace mp = kiro::features::motion_planner;
using kiro::core::Location;
using kiro::features::Region;
using kiro::robot_platforms::detail::TeravineMotionPlannerImpl;
using kiro::robot_platforms::detail::TeravineSweepMotionPlannerImpl;
using kiro::test::FakeReply;

namespace {

// Builds the action-info object the fake controller returns for action-starting commands. The
// planner reads the action's id and kind from it; the timestamp is fixed at 0.
Json::Value actionInfo(unsigned id, const char* name, int type) {
    Json::Value info(Json::objectValue);
    info["id"] = id;
    info["action_name"] = name;
    info["action_type"] = type;
    info["timestamp"] = 0;
    return info;
}

// Fixture that gives each test a new sweep planner over the fixture's client, created after the
// base SetUp has run.
class SweepMotionPlannerTest : public kiro::test::FeatureImplTest {
protected:
    void SetUp() override {
        FeatureImplTest::SetUp();
        planner.reset(new TeravineSweepMotionPlannerImpl(client));
    }
    boost::shared_ptr<TeravineSweepMotionPlannerImpl> planner;
};

// The planner is built with an empty client, so every identity answer here comes without any
// request.
TEST(SweepMotionPlannerIdentity, IsFoundAsTheSweepPlannerThroughTheMotionPlannerHandle) {
    boost::shared_ptr<TeravineSweepMotionPlannerImpl> impl(
        new TeravineSweepMotionPlannerImpl(boost::shared_ptr<rp::detail::TeravineAsyncClient>{}));
    EXPECT_EQ("kiro.features.sweep_motion_planner", impl->getFeatureId());
    EXPECT_EQ("Sweep Motion Planner plan motion of vacuum robots", impl->getDescription());
    EXPECT_TRUE(impl->getDependencies().empty());
    EXPECT_TRUE(impl->isAvailable());
    EXPECT_TRUE(impl->isEnabled());
    // The platform's sweep guard hands out the sweep planner only when the motion planner is one.
    const kiro::features::MotionPlanner motion(impl);
    // A MotionPlanner handle that wraps the sweep implementation must yield a SweepMotionPlanner
    // through fromFeature, and that planner must hold an implementation.
    EXPECT_TRUE(kiro::features::SweepMotionPlanner::fromFeature(motion).hasImpl());
}

// The two queued replies answer the two startSweep calls in order. A SweepAction (type 5) becomes
// a non-empty action with id 12; a MoveAction (type 1) becomes an empty one. startSweep sends null
// args.
TEST_F(SweepMotionPlannerTest, SweepStartGivesASweepActionOnlyForASweepReply) {
    fake.queue("startsweep", FakeReply::result(actionInfo(12, "SweepAction", 5)));
    fake.queue("startsweep", FakeReply::result(actionInfo(13, "MoveAction", 1)));
    const kiro::actions::SweepMoveAction sweep = planner->startSweep();
    ASSERT_FALSE(sweep.isEmpty());
    EXPECT_EQ(12, sweep.getActionId());
    EXPECT_TRUE(planner->startSweep().isEmpty()) << "a plain move reported by a sweep start is no sweep";
    EXPECT_EQ(2u, fake.requests("startsweep").size());
    EXPECT_TRUE(fake.requests("startsweep")[0].args.isNull());
}

// GoHomeFlagNoDock is written as the JSON string "no_dock", and that string is the whole args
// value.
TEST_F(SweepMotionPlannerTest, BackHomeReturnsTheReportedMoveAction) {
    fake.on("backhome", FakeReply::result(actionInfo(21, "MoveAction", 1)));
    const kiro::actions::MoveAction action = planner->backHome(mp::GoHomeFlagNoDock);
    ASSERT_FALSE(action.isEmpty());
    EXPECT_EQ(21, action.getActionId());
    EXPECT_EQ("\"no_dock\"", text(onlyRequest().args));
}

// setDefault answers every command with a sweep action-info, so none of these calls fails. Each
// case must send exactly one request with its command, and with the given compact JSON args where
// `args` is not null.
TEST_F(SweepMotionPlannerTest, SweepCallsSendTheirCommandsWithExactArguments) {
    fake.setDefault(FakeReply::result(actionInfo(30, "SweepAction", 5)));
    Region region;
    region.id = 4;
    region.label = "kitchen";
    struct Case {
        const char* name;
        std::function<void(TeravineSweepMotionPlannerImpl&)> call;
        const char* command;
        const char* args;  // compact JSON, or nullptr when not fixed here
    };
    const std::vector<Case> cases = {
        {"insert one region", [&](TeravineSweepMotionPlannerImpl& p) { p.insertRegion(region); },
         "insertregions", nullptr},
        {"remove one region", [](TeravineSweepMotionPlannerImpl& p) { p.removeRegion(7); }, "removeregions",
         "{\"ids\":[7]}"},
        {"remove regions", [](TeravineSweepMotionPlannerImpl& p) { p.removeRegions({}); }, "removeregions",
         "{\"ids\":[]}"},
        {"update one region", [&](TeravineSweepMotionPlannerImpl& p) { p.updateRegion(region); },
         "updateregions", nullptr},
        {"region sweep",
         [](TeravineSweepMotionPlannerImpl& p) {
             // Region ids and sweep counts travel as two parallel arrays in the order given.
             p.startRegionSweep({1, 2}, {3, 1});
         },
         "startregionsweep", "{\"ids\":[1,2],\"numbers\":[3,1]}"},
        {"empty region sweep", [](TeravineSweepMotionPlannerImpl& p) { p.startRegionSweep({}, {}); },
         "startregionsweep", "{\"ids\":[],\"numbers\":[]}"},
        {"several paths",
         [](TeravineSweepMotionPlannerImpl& p) { p.startFollowPathsSweep({{Location(1, 2, 0)}}); },
         "startfollowpathssweep", nullptr},
        {"one path", [](TeravineSweepMotionPlannerImpl& p) { p.startFollowPathSweep(mp::Path()); },
         "startfollowpathsweep", nullptr},
        {"spot", [](TeravineSweepMotionPlannerImpl& p) { p.sweepSpot(Location(1, 2, 0)); }, "sweepspot",
         nullptr},
    };
    // Requests are cleared before each call, so onlyRequest sees only that call's request.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.clearRequests();
        EXPECT_NO_THROW(c.call(*planner));
        const kiro::test::RecordedRequest request = onlyRequest();
        EXPECT_EQ(c.command, request.command);
        if (c.args != nullptr) {
            EXPECT_EQ(c.args, text(request.args));
        }
    }
}

// insertRegion of one region and insertRegions of a one-element list must send identical args: a
// "regions" array holding one object with id 4 and label "kitchen".
TEST_F(SweepMotionPlannerTest, SingleRegionFormsSendAListOfThatRegion) {
    fake.setDefault(FakeReply::result(Json::Value(Json::objectValue)));
    Region region;
    region.id = 4;
    region.label = "kitchen";
    planner->insertRegion(region);
    planner->insertRegions({region});
    const std::vector<kiro::test::RecordedRequest> requests = fake.requests("insertregions");
    ASSERT_EQ(2u, requests.size());
    ASSERT_EQ(1u, requests[0].args["regions"].size());
    EXPECT_EQ(4u, requests[0].args["regions"][0]["id"].asUInt());
    EXPECT_EQ("kitchen", requests[0].args["regions"][0]["label"].asString());
    EXPECT_EQ(requests[1].args, requests[0].args);
}

// getSweepArea returns the reply as a float. An empty array reply gives an empty region list. Each
// read is exactly one request.
TEST_F(SweepMotionPlannerTest, ReadsReturnTheReply) {
    fake.on("getsweeparea", FakeReply::result(12.5));
    EXPECT_FLOAT_EQ(12.5f, planner->getSweepArea());
    fake.on("getregions", FakeReply::result(Json::Value(Json::arrayValue)));
    EXPECT_TRUE(planner->getRegions().empty());
    EXPECT_EQ(2u, fake.requestCount());
}

// The motion operations are the inner planner's: the same request as a planner of its own would send.
TEST_F(SweepMotionPlannerTest, LocalizationRecoveryIsTheInnerPlannersRequest) {
    fake.on("recoverlocalization", FakeReply::result(actionInfo(40, "RecoverLocalizationAction", 7)));
    const kiro::core::RectangleF area(-1.0f, -2.0f, 4.0f, 5.0f);
    const mp::RecoverLocalizationOptions options(15000);
    const kiro::actions::MoveAction viaSweep = planner->recoverLocalization(area, options);
    TeravineMotionPlannerImpl inner(client);
    inner.recoverLocalization(area, options);
    const std::vector<kiro::test::RecordedRequest> requests = fake.requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("recoverlocalization", requests[0].command);
    EXPECT_EQ(requests[1].args, requests[0].args);
    EXPECT_EQ(40, viaSweep.getActionId());
}

// Controller error names map to exception types: "operation_fail" to OperationFailException and
// "invalid_arguments" to InvalidArgumentsException. A GoHomeFlag with no written form (2) throws
// std::invalid_argument before sending, so only two requests are recorded.
TEST_F(SweepMotionPlannerTest, FailuresAreThrownAndBuildNoAction) {
    fake.on("startsweep", FakeReply::error("operation_fail"));
    EXPECT_THROW(planner->startSweep(), rp::OperationFailException);
    fake.on("removeregions", FakeReply::error("invalid_arguments"));
    EXPECT_THROW(planner->removeRegion(3), rp::InvalidArgumentsException);
    EXPECT_THROW(planner->backHome(static_cast<mp::GoHomeFlag>(2)), std::invalid_argument);
    EXPECT_EQ(2u, fake.requestCount()) << "a flag that cannot be written sends nothing";
}

// The SweepMotionPlanner facade forwards startSweep to the implementation, and the reply's id 50
// comes back.
TEST_F(SweepMotionPlannerTest, FacadeSweepCallReachesTheImplementation) {
    fake.on("startsweep", FakeReply::result(actionInfo(50, "SweepAction", 5)));
    kiro::features::SweepMotionPlanner facade(planner);
    EXPECT_EQ(50, facade.startSweep().getActionId());
}

}  // namespace
