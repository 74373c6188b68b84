// kiro:threaded
// The motion planner over the TCP client against the fake controller: the requests its operations
// send and the action handles they return.

#include "kiro/robot_platforms/detail/teravine_motion_planner_impl.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "feature_impl_fixture.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/detail/teravine_move_action_impl.h"
#include "kiro/robot_platforms/detail/teravine_velocity_control_move_action_impl.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/async_synchronizer.h"
#include "support/fake_controller.h"

using kiro::actions::MoveAction;
using kiro::core::Location;
using kiro::features::motion_planner::MoveOptions;
using kiro::robot_platforms::detail::TeravineMotionPlannerImpl;
using kiro::robot_platforms::detail::TeravineMoveActionImpl;
using kiro::robot_platforms::detail::TeravineVelocityControlMoveActionImpl;
using kiro::system::serialization::toJson;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;

namespace {

FakeReply actionReply(unsigned id, int type, const std::string& name) {
    // Builds the action information the controller replies with: id, action type, name, and a
    // timestamp of 0.
    Json::Value info;
    info["timestamp"] = 0;
    info["id"] = id;
    info["action_name"] = name;
    info["action_type"] = type;
    return FakeReply::result(info);
}

class MotionPlannerImplTest : public kiro::test::FeatureImplTest {
protected:
    void SetUp() override {
        FeatureImplTest::SetUp();
        // The planner is built after the base SetUp, so the client it takes already exists.
        planner = boost::make_shared<TeravineMotionPlannerImpl>(client);
    }

    // The only request since the last call (this one clears the fake's record).
    RecordedRequest onlyRequest() {
        const std::vector<RecordedRequest> requests = fake.requests();
        // A wrong count fails the test but still returns something. With no request, an empty
        // RecordedRequest is returned so the caller's checks fail instead of crashing; with
        // several, the last one is returned.
        EXPECT_EQ(1u, requests.size());
        // Clearing here lets a loop check each case's request on its own.
        fake.clearRequests();
        return requests.empty() ? RecordedRequest() : requests.back();
    }

    boost::shared_ptr<TeravineMotionPlannerImpl> planner;
};

}  // namespace

TEST_F(MotionPlannerImplTest, MoveToFormsPassListFlagsOptionsAndYaw) {
    for (const char* command : {"moveto", "movetotargets", "movewithappend", "movewithappendtargets"})
        fake.on(command, actionReply(21, 1, "MoveAction"));
    const Location a(1.0, 2.0, 0.0);
    const Location b(3.0, 4.0, 0.0);
    MoveOptions precise;
    // The precise flag and half speed make these options serialize differently from the defaults.
    precise.flags() = kiro::features::motion_planner::MoveOptionFlagPrecise;
    precise.speedRatio() = 0.5;

    struct Case {
        const char* name;
        std::function<MoveAction()> call;
        const char* command;  // the TCP client picks it from the flag bits
        unsigned points;
        bool withOptions;
    };
    // By appending and milestone flags: neither gives movetotargets, both give movewithappend,
    // appending alone gives movewithappendtargets, milestone alone gives moveto. The
    // options-and-yaw form also uses moveto.
    const Case cases[] = {
        {"one location, no flags", [&] { return planner->moveTo(a, false, false); }, "movetotargets", 1,
         false},
        {"list, appending and milestone",
         [&] {
             return planner->moveTo(std::vector<Location>{a, b}, true, true);
         },
         "movewithappend", 2, false},
        {"one location, appending", [&] { return planner->moveTo(a, true, false); }, "movewithappendtargets",
         1, false},
        {"one location, milestone", [&] { return planner->moveTo(a, false, true); }, "moveto", 1, false},
        {"one location, options and yaw", [&] { return planner->moveTo(a, precise, 1.5f); }, "moveto", 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoveAction action = c.call();
        EXPECT_EQ(21, action.getActionId());
        // Whichever command produced it, the handle wraps a move action impl built from the
        // reply's id.
        EXPECT_TRUE(boost::dynamic_pointer_cast<TeravineMoveActionImpl>(action.getImpl()));
        const RecordedRequest request = onlyRequest();
        EXPECT_EQ(c.command, request.command);
        ASSERT_EQ(c.points, request.args["points"].size());
        // A point travels as an array with x first, and the first point is always location a,
        // whose x is 1.0.
        EXPECT_EQ(1.0, request.args["points"][0][0].asDouble());
        if (c.withOptions) {
            EXPECT_EQ(toJson<MoveOptions>(precise), request.args["options"]);
            EXPECT_FLOAT_EQ(1.5f, request.args["yaw"].asFloat());
        } else {
            // The flag-only forms send no options member at all.
            EXPECT_FALSE(request.args.isMember("options"));
        }
    }
}

TEST_F(MotionPlannerImplTest, FormsWithoutOptionsSendDefaultOptions) {
    fake.on("moveby", actionReply(3, 1, "MoveAction"));
    fake.on("rotateto", actionReply(4, 2, "RotateAction"));
    fake.on("rotate", actionReply(5, 2, "RotateAction"));
    // The expected options for forms that take none: a default-constructed MoveOptions, serialized
    // the same way.
    const Json::Value defaults = toJson<MoveOptions>(MoveOptions());

    struct Case {
        const char* command;
        std::function<MoveAction()> call;
        const char* name;
    };
    const kiro::core::Rotation quarter(1.57, 0.0, 0.0);
    const Case cases[] = {
        {"moveby", [&] { return planner->moveBy(kiro::core::Direction(1)); }, "MoveAction"},
        {"rotateto", [&] { return planner->rotateTo(quarter); }, "RotateAction"},
        {"rotate", [&] { return planner->rotate(quarter); }, "RotateAction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The reply's action_name becomes the handle's action name.
        EXPECT_EQ(c.name, c.call().getActionName());
        const RecordedRequest request = onlyRequest();
        EXPECT_EQ(c.command, request.command);
        EXPECT_EQ(defaults, request.args["options"]);
    }
}

TEST_F(MotionPlannerImplTest, VelocityControlGivesAHandleOnlyForAVelocityControlAction) {
    // Queued replies answer successive velocitycontrol requests in order: type 12, then type 0,
    // then type 14.
    fake.queue("velocitycontrol", actionReply(9, 12, "VelocityControlAction"));
    fake.queue("velocitycontrol", actionReply(0, 0, ""));
    fake.queue("velocitycontrol", actionReply(9, 14, "VelocityControlAction"));

    const kiro::actions::VelocityControlMoveAction steering = planner->velocityControl();
    EXPECT_TRUE(boost::dynamic_pointer_cast<TeravineVelocityControlMoveActionImpl>(steering.getImpl()));
    EXPECT_EQ(9, steering.getActionId());
    // Only the type 12 reply gives a handle. The type 14 reply, despite its velocity-control name
    // and id 9, gives an empty action just like type 0.
    EXPECT_FALSE(planner->velocityControl().hasImpl());
    EXPECT_FALSE(planner->velocityControl().hasImpl());
}

TEST_F(MotionPlannerImplTest, CurrentActionHandlesAreIndependentAndTypeZeroIsComplete) {
    fake.queue("getcurrentaction", actionReply(17, 8, "RecoverLocalizationAction"));
    fake.queue("getcurrentaction", actionReply(17, 8, "RecoverLocalizationAction"));
    fake.queue("getcurrentaction", actionReply(0, 0, ""));

    const MoveAction first = planner->getCurrentAction();
    const MoveAction second = planner->getCurrentAction();
    // Each call builds its own impl, even for the same action id, so the two handles share no
    // state.
    EXPECT_NE(first.getImpl(), second.getImpl());
    EXPECT_EQ(first.getActionId(), second.getActionId());

    const MoveAction none = planner->getCurrentAction();
    // Clears the three getcurrentaction requests, so the wait below sees only requests caused by
    // the empty handle.
    fake.clearRequests();
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(kiro::core::ActionStatusFinished, none.getStatus());
    EXPECT_EQ(kiro::core::ActionStatusFinished, none.waitUntilDone());
    // Status and waiting on a type 0 handle are answered locally as finished, and no request
    // arrives within the wait.
    EXPECT_FALSE(fake.waitForRequests(1, 100));
}

TEST_F(MotionPlannerImplTest, RecoverLocalizationSendsAreaAndOptionsAndFailuresPassThrough) {
    fake.queue("recoverlocalization", actionReply(40, 8, "RecoverLocalizationAction"));
    fake.queue("recoverlocalization", FakeReply::error("path_find_fail"));
    const kiro::core::RectangleF area(-1.0f, -2.0f, 4.0f, 5.0f);
    // The extra parentheses keep this a variable definition; with single ones the line would parse
    // as a function declaration. The value is an empty optional.
    const kiro::features::motion_planner::RecoverLocalizationOptions options((boost::optional<int>()));

    const MoveAction action = planner->recoverLocalization(area, options);
    EXPECT_EQ("RecoverLocalizationAction", action.getActionName());
    const RecordedRequest request = onlyRequest();
    // The area and options go out serialized exactly as toJson renders them here.
    EXPECT_EQ(toJson<kiro::core::RectangleF>(area), request.args["area"]);
    EXPECT_EQ(toJson<kiro::features::motion_planner::RecoverLocalizationOptions>(options),
              request.args["options"]);

    // The second queued reply is an error, and path_find_fail surfaces as PathFindFailException.
    EXPECT_THROW(planner->recoverLocalization(area, options), kiro::robot_platforms::PathFindFailException);
    fake.on("searchpath", FakeReply::error("unsupported_command"));
    EXPECT_THROW(planner->searchPath(Location()), kiro::robot_platforms::UnsupportedCommandException);
}

TEST_F(MotionPlannerImplTest, PathQueriesReturnTheReply) {
    Json::Value path;
    for (int i = 0; i < 3; ++i) {
        // A location travels as an [x, y] pair.
        Json::Value point(Json::arrayValue);
        // Point i is (i, 2i), so the path holds (0,0), (1,2) and (2,4).
        point.append(i);
        point.append(2 * i);
        path["path_points"].append(point);
    }
    fake.on("getrobottrack", FakeReply::result(path));
    // All three points come back, and the requested count of 3 is sent under "count".
    EXPECT_EQ(3u, planner->getRobotTrack(3).getPoints().size());
    EXPECT_EQ(3, onlyRequest().args["count"].asInt());
    EXPECT_TRUE(planner->isAvailable());
    EXPECT_TRUE(planner->isEnabled());
    EXPECT_EQ("kiro.features.motion_planner", planner->getFeatureId());
}
