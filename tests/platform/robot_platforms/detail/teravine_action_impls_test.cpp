// kiro:threaded
// The move, empty, velocity-control and sweep actions against the fake controller over loopback.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "feature_impl_fixture.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/detail/teravine_move_action_impl.h"
#include "kiro/robot_platforms/detail/teravine_sweep_action_impl.h"
#include "kiro/robot_platforms/detail/teravine_velocity_control_move_action_impl.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/async_synchronizer.h"
#include "support/fake_controller.h"
#include "support/request_spacing.h"

using kiro::core::ActionStatus;
using kiro::robot_platforms::ConnectionTimeOutException;
using kiro::robot_platforms::OperationFailException;
using kiro::robot_platforms::detail::TeravineEmptyActionImpl;
using kiro::robot_platforms::detail::TeravineMoveActionImpl;
using kiro::robot_platforms::detail::TeravineSweepActionImpl;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::robot_platforms::detail::TeravineVelocityControlMoveActionImpl;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;
namespace lp = kiro::features::location_provider;

namespace {

// The reply of a command without a result value.
FakeReply done() {
    Json::Value value;
    value["code"] = 0;
    value["codestr"] = "done";
    return FakeReply::result(value);
}

// Result body of an actionstatus reply, holding only the status code.
Json::Value status(int code) {
    Json::Value value;
    value["code"] = code;
    return value;
}

class ActionImplsTest : public kiro::test::FeatureImplTest {
protected:
    // Ids of the recorded actionstatus requests in the order sent, so a test can check both how
    // many polls were made and that each asked by its action's id.
    std::vector<unsigned> statusRequestIds() const {
        std::vector<unsigned> ids;
        for (const RecordedRequest& r : fake.requests("actionstatus")) ids.push_back(r.args["id"].asUInt());
        return ids;
    }
};

}  // namespace

TEST_F(ActionImplsTest, WaitUntilDonePollsOnceASecondUntilAFinalStatus) {
    struct Case {
        std::vector<int> statuses;  // the last one is final
    };
    // Each list is queued and served in order: 2, 4 and 5 end the wait, while 0, 1 and 3 lead to
    // another poll, so {1, 3, 4} takes three requests and returns 4.
    const Case cases[] = {{{2}}, {{4}}, {{5}}, {{1, 3, 4}}, {{0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statuses.size());
        // Cleared per case so that the ids and gaps counted belong to this case alone.
        fake.clearRequests();
        for (int s : c.statuses) fake.queue("actionstatus", FakeReply::result(status(s)));
        TeravineMoveActionImpl action(client, 31, "MoveAction");
        EXPECT_EQ(c.statuses.back(), action.waitUntilDone());
        // One request per queued status, each with id 31: the wait stops at the first final one
        // and sends nothing more.
        EXPECT_EQ(std::vector<unsigned>(c.statuses.size(), 31u), statusRequestIds());
        // A poll without its pause would flood the controller with status requests.
        for (double gap : kiro::test::gapsMs(fake.requests("actionstatus"))) EXPECT_GE(gap, 1000.0);
    }
}

// A status number the SDK has no name for (the controller may add some) is not final: the wait goes
// on polling rather than ending early with a status no caller can interpret.
TEST_F(ActionImplsTest, UnknownStatusNumberKeepsTheWaitPolling) {
    // Neither 6 nor -1 ends the wait; the third reply, 4, does, and it reads as
    // ActionStatusStopped.
    fake.queue("actionstatus", FakeReply::result(status(6)));
    fake.queue("actionstatus", FakeReply::result(status(-1)));
    fake.queue("actionstatus", FakeReply::result(status(4)));
    TeravineMoveActionImpl action(client, 12, "MoveAction");
    EXPECT_EQ(kiro::core::ActionStatusStopped, action.waitUntilDone());
    EXPECT_EQ(std::vector<unsigned>(3, 12u), statusRequestIds());
}

TEST_F(ActionImplsTest, FailedStatusRequestEndsTheWaitAtOnce) {
    fake.queue("actionstatus", FakeReply::result(status(1)));
    fake.queue("actionstatus", FakeReply::error("operation_fail"));
    // The standing reply of 2 would end the wait without an error, so the exception shows that the
    // failed second request ended it.
    fake.on("actionstatus", FakeReply::result(status(2)));
    TeravineMoveActionImpl action(client, 8, "RotateAction");
    EXPECT_THROW(action.waitUntilDone(), OperationFailException);
    // No poll after the failure.
    EXPECT_FALSE(fake.waitForRequests(3, 1500));
    EXPECT_EQ(2u, fake.requests("actionstatus").size());
}

TEST_F(ActionImplsTest, WaitUntilDoneEndsWithTheConnection) {
    fake.queue("actionstatus", FakeReply::result(status(1)));
    fake.on("actionstatus", FakeReply::resetConnection());
    TeravineMoveActionImpl action(client, 8, "MoveAction");
    // The second request meets a reset connection, and the wait throws ConnectionLostException
    // instead of polling again.
    EXPECT_THROW(action.waitUntilDone(), kiro::robot_platforms::ConnectionLostException);
    EXPECT_EQ(2u, fake.requests("actionstatus").size());
}

TEST_F(ActionImplsTest, MoveActionAsksTheControllerByItsIdAndAnswersTheRestItself) {
    fake.on("actionstage", FakeReply::result("GOING"));
    fake.on("getactionreason", FakeReply::result("blocked"));
    fake.on("getruntime", FakeReply::result(12));
    fake.on("cancelaction", done());
    // Id 0 counts as empty but still asks, with id 0.
    TeravineMoveActionImpl action(client, 0, "MoveAction");
    EXPECT_TRUE(action.isEmpty());
    // Emptiness, progress and name are answered by the object itself: no request is recorded
    // before getStage.
    EXPECT_EQ(0.0f, action.getProgress());
    EXPECT_EQ("MoveAction", action.getActionName());
    EXPECT_EQ(0u, fake.requestCount());

    EXPECT_EQ("GOING", action.getStage());
    EXPECT_EQ("blocked", action.getReason());
    EXPECT_EQ(12, action.getRuntime());
    action.cancel();
    const std::vector<RecordedRequest> requests = fake.requests();
    // Four requests in call order; each must carry the id field itself, since a missing member
    // would still read as 0 through asUInt but fail isMember.
    ASSERT_EQ(4u, requests.size());
    const char* const commands[] = {"actionstage", "getactionreason", "getruntime", "cancelaction"};
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(commands[i]);
        EXPECT_EQ(commands[i], requests[i].command);
        EXPECT_TRUE(requests[i].args.isMember("id"));
        EXPECT_EQ(0u, requests[i].args["id"].asUInt());
    }
}

TEST_F(ActionImplsTest, EmptyActionNeverSends) {
    // Also on a client that was never connected.
    const boost::shared_ptr<TeravineTcpClient> clients[] = {client, boost::make_shared<TeravineTcpClient>()};
    for (const boost::shared_ptr<TeravineTcpClient>& c : clients) {
        TeravineEmptyActionImpl action(c);
        // Every answer is fixed: finished status and stage, id 0, empty texts and paths, runtime
        // and progress 0, and cancel sends nothing.
        EXPECT_EQ(kiro::core::ActionStatusFinished, action.getStatus());
        EXPECT_EQ(kiro::core::ActionStatusFinished, action.waitUntilDone());
        EXPECT_EQ("ActionComplete", action.getStage());
        EXPECT_TRUE(action.isEmpty());
        EXPECT_EQ(0u, action.getActionId());
        EXPECT_EQ("", action.getActionName());
        EXPECT_EQ("", action.getReason());
        EXPECT_TRUE(action.getRemainingPath().getPoints().empty());
        EXPECT_TRUE(action.getRemainingMilestones().getPoints().empty());
        EXPECT_EQ(0, action.getRuntime());
        EXPECT_EQ(0.0f, action.getProgress());
        action.cancel();
    }
    // Waits 200 ms after all calls, cancel included; no request reaching the connected fake shows
    // that none were sent.
    EXPECT_FALSE(fake.waitForRequests(1, 200));
}

TEST_F(ActionImplsTest, SetVelocityWaitsOnlyAShortTime) {
    // No answer at all, so that only the short wait can end the call, however slow the machine.
    fake.on("setvelocity", FakeReply::silent());
    // Longer than the short wait, far within the long one.
    fake.on("actionstatus", FakeReply::result(status(1)).after(1500));
    // Id 5 goes out with the setvelocity request beside the three speeds.
    TeravineVelocityControlMoveActionImpl action(client, 5, "VelocityControlAction");
    const auto start = std::chrono::steady_clock::now();
    // Since setvelocity is never answered, only the client's wait can end this call, and it ends
    // in ConnectionTimeOutException.
    EXPECT_THROW(action.setVelocity(0.2f, 0.0f, 0.1f), ConnectionTimeOutException);
    // Tells the short wait from the long one of every other request (30 s), with room for a slow machine.
    const auto waitedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_LT(waitedMs, 15000) << "setVelocity waited as long as the other requests";
    // The other requests of the same action keep the long wait.
    EXPECT_EQ(kiro::core::ActionStatusRunning, action.getStatus());

    const std::vector<RecordedRequest> sent = fake.requests("setvelocity");
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(5u, sent[0].args["id"].asUInt());
    EXPECT_FLOAT_EQ(0.2f, sent[0].args["vx"].asFloat());
    EXPECT_FLOAT_EQ(0.0f, sent[0].args["vy"].asFloat());
    EXPECT_FLOAT_EQ(0.1f, sent[0].args["omega"].asFloat());
}

TEST_F(ActionImplsTest, SetVelocityWithZeroesIsSentLikeAnyOther) {
    fake.on("setvelocity", done());
    TeravineVelocityControlMoveActionImpl action(client, 6, "VelocityControlAction");
    // All-zero speeds are still sent: one setvelocity request is recorded, with omega 0.
    action.setVelocity(0.0f, 0.0f, 0.0f);
    const std::vector<RecordedRequest> sent = fake.requests("setvelocity");
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0.0, sent[0].args["omega"].asDouble());
    EXPECT_EQ("VelocityControlAction", action.getActionName());
}

TEST_F(ActionImplsTest, SweepActionRequestsKindTenAndAnswersKindZeroItself) {
    Json::Value area;
    area["x"] = 1.0;
    area["y"] = 2.0;
    area["width"] = 3.0;
    area["height"] = 4.0;
    fake.on("getknownarea", FakeReply::result(area));
    fake.on("getsweeptimebyid", FakeReply::result(300));
    fake.on("getsweepareabyid", FakeReply::result(12.5));
    fake.on("pauseaction", done());
    fake.on("resumeaction", done());
    // getmapdata fails, so getSweepMap throws OperationFailException, yet its request is still
    // recorded with its kind.
    fake.on("getmapdata", FakeReply::error("operation_fail"));
    TeravineSweepActionImpl action(client, 0, "SweepAction");

    // The map kinds come from the object itself, only the explore map, without any request.
    const std::vector<lp::MapKind> kinds = action.getAvailableMaps();
    ASSERT_EQ(1u, kinds.size());
    EXPECT_EQ(lp::MapKindExploreMap, kinds[0]);
    EXPECT_EQ(0u, fake.requestCount());

    // The known-area result is not checked; only its request and kind 10 are checked below.
    action.getSweepKnownArea(lp::MapTypeBitmap);
    EXPECT_THROW(action.getSweepMap(lp::MapTypeBitmap, kiro::core::RectangleF(0, 0, 5, 5)),
                 OperationFailException);
    EXPECT_EQ(300, action.getSweepTime());
    EXPECT_FLOAT_EQ(12.5f, action.getSweepArea());
    action.pause();
    action.resume();

    for (const char* command : {"getknownarea", "getmapdata"}) {
        SCOPED_TRACE(command);
        const std::vector<RecordedRequest> sent = fake.requests(command);
        ASSERT_EQ(1u, sent.size());
        // Both map requests name kind 10, whatever kind getAvailableMaps reported.
        EXPECT_EQ(10, sent[0].args["kind"].asInt());
    }
    for (const char* command : {"getsweeptimebyid", "getsweepareabyid", "pauseaction", "resumeaction"}) {
        SCOPED_TRACE(command);
        const std::vector<RecordedRequest> sent = fake.requests(command);
        ASSERT_EQ(1u, sent.size());
        // Id 0 is still sent as a field, as with the move action.
        EXPECT_TRUE(sent[0].args.isMember("id"));
        EXPECT_EQ(0u, sent[0].args["id"].asUInt());
    }
}

TEST_F(ActionImplsTest, SweepActionWaitsLikeAMoveAction) {
    fake.queue("actionstatus", FakeReply::result(status(3)));
    fake.queue("actionstatus", FakeReply::result(status(5)));
    // Status 3 is not final and 5 is; it is returned as ActionStatusError after two polls spaced
    // by the pause.
    TeravineSweepActionImpl action(client, 44, "SweepRegionAction");
    EXPECT_EQ(kiro::core::ActionStatusError, action.waitUntilDone());
    EXPECT_EQ(std::vector<unsigned>(2, 44u), statusRequestIds());
    EXPECT_GE(kiro::test::gapsMs(fake.requests("actionstatus")).at(0), 1000.0);
}

TEST(SweepStageNames, CarryTheStageTextsOfTheController) {
    namespace d = kiro::robot_platforms::detail;
    // Each constant must equal the controller's stage text exactly; C_ACTION_COMPLETE is also the
    // stage the empty action reports.
    EXPECT_EQ("SWEEP_BEGIN", d::C_SWEEP_BEGIN);
    EXPECT_EQ("SWEEP_SWEEPING", d::C_SWEEP_SWEEPING);
    EXPECT_EQ("SWEEP_BACKHOME", d::C_SWEEP_BACKHOME);
    EXPECT_EQ("SWEEP_BACKTOCHARGE", d::C_SWEEP_BACKTOCHARGE);
    EXPECT_EQ("SWEEP_RELOCALIZATION", d::C_SWEEP_RELOCALIZATION);
    EXPECT_EQ("ActionComplete", d::C_ACTION_COMPLETE);
}
