// The action handles: emptiness, the casting helpers and forwarding to their implementation's slots.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/actions/move_action.h"
#include "kiro/actions/sweep_move_action.h"
#include "kiro/actions/velocity_control_move_action.h"
#include "kiro/core/action.h"
#include "kiro/core/empty_handle_exception.h"
#include "recording_impls.h"

using namespace kiro::test;
using kiro::core::Action;
using kiro::core::EmptyHandleException;
using testing::_;
using testing::FloatEq;
using testing::NiceMock;
using testing::Return;
using testing::StrictMock;

TEST(ActionHandle, EmptinessFollowsTheHandleAndTheImplementation) {
    // A default handle answers without any implementation.
    const Action none;
    // With no implementation at all, the handle itself reports empty and not valid.
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isValid());

    struct Case {
        bool implIsEmpty;
        bool expectEmpty;
    };
    const Case cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.implIsEmpty);
        boost::shared_ptr<StrictMock<RecordingAction> > impl =
            boost::make_shared<StrictMock<RecordingAction> >();
        // StrictMock fails on any other call, and Times(2) means isEmpty and isValid each ask the
        // implementation once.
        EXPECT_CALL(*impl, isEmpty()).Times(2).WillRepeatedly(Return(c.implIsEmpty));
        const Action action(impl);
        EXPECT_EQ(c.expectEmpty, action.isEmpty());
        EXPECT_EQ(!c.expectEmpty, action.isValid());
    }
}

TEST(ActionHandle, ForwardsToTheSharedImplementation) {
    boost::shared_ptr<StrictMock<RecordingMoveAction> > impl =
        boost::make_shared<StrictMock<RecordingMoveAction> >();
    const kiro::actions::MoveAction move(impl);
    // Copying to a plain Action keeps the same implementation, so calls through the copy reach the
    // same mock.
    const Action copy = move;

    EXPECT_CALL(*impl, waitUntilDone()).WillOnce(Return(kiro::core::ActionStatusStopped));
    EXPECT_EQ(kiro::core::ActionStatusStopped, copy.waitUntilDone());
    EXPECT_CALL(*impl, getActionId()).WillOnce(Return(4000000000u));
    // The implementation's unsigned id 4000000000 is returned through the handle as an int.
    EXPECT_EQ(static_cast<int>(4000000000u), copy.getActionId());
    EXPECT_CALL(*impl, cancel()).Times(1);
    copy.cancel();
    EXPECT_CALL(*impl, getRuntime()).WillOnce(Return(42));
    // A MoveAction built from the plain copy still reaches the same implementation.
    EXPECT_EQ(42, kiro::actions::MoveAction(copy).getRuntime());
    EXPECT_CALL(*impl, getStatus()).WillOnce(testing::Throw(std::runtime_error("lost")));
    // An exception from the implementation passes through the handle unchanged.
    EXPECT_THROW(move.getStatus(), std::runtime_error);
}

TEST(ActionHandle, FromActionCastsOrGivesAnEmptyHandle) {
    const Action plain(boost::make_shared<NiceMock<RecordingAction> >());
    const Action move(boost::make_shared<NiceMock<RecordingMoveAction> >());
    const Action sweep(boost::make_shared<NiceMock<RecordingSweepAction> >());
    const Action velocity(boost::make_shared<NiceMock<RecordingVelocityControlAction> >());

    struct Case {
        const char* name;
        bool hasImpl;
        bool expected;
    };
    // fromAction gives a handle with an implementation only when that implementation is of the
    // target kind. A sweep implementation passes as a move, but a move does not pass as a sweep,
    // and a sweep does not pass as velocity control. An empty Action gives an empty handle.
    const Case cases[] = {
        {"move from plain", kiro::actions::MoveAction::fromAction(plain).hasImpl(), false},
        {"move from sweep", kiro::actions::MoveAction::fromAction(sweep).hasImpl(), true},
        {"sweep from move", kiro::actions::SweepMoveAction::fromAction(move).hasImpl(), false},
        {"sweep from sweep", kiro::actions::SweepMoveAction::fromAction(sweep).hasImpl(), true},
        {"velocity from sweep", kiro::actions::VelocityControlMoveAction::fromAction(sweep).hasImpl(), false},
        {"velocity from velocity", kiro::actions::VelocityControlMoveAction::fromAction(velocity).hasImpl(),
         true},
        {"move from empty", kiro::actions::MoveAction::fromAction(Action()).hasImpl(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.hasImpl);
    }
    // The plain constructor accepts any action; only the move operations need a move implementation.
    const kiro::actions::MoveAction unchecked(plain);
    EXPECT_TRUE(unchecked.hasImpl());
    // The move-only call throws EmptyHandleException when the implementation is not a move
    // implementation.
    EXPECT_THROW(unchecked.getRemainingPath(), EmptyHandleException);
}

TEST(ActionHandle, SpecialisedActionsReachTheirSlots) {
    boost::shared_ptr<StrictMock<RecordingVelocityControlAction> > velocityImpl =
        boost::make_shared<StrictMock<RecordingVelocityControlAction> >();
    // The three floats must reach the implementation unchanged and in the same order.
    EXPECT_CALL(*velocityImpl, setVelocity(FloatEq(0.2f), FloatEq(0.0f), FloatEq(0.1f))).Times(1);
    kiro::actions::VelocityControlMoveAction(velocityImpl).setVelocity(0.2f, 0.0f, 0.1f);

    boost::shared_ptr<StrictMock<RecordingSweepAction> > sweepImpl =
        boost::make_shared<StrictMock<RecordingSweepAction> >();
    const kiro::actions::SweepMoveAction sweep(sweepImpl);
    const RectangleF area(1.0f, 2.0f, 3.0f, 4.0f);
    // The rectangle is checked inside the mock action because RectangleF is compared by position
    // and size here, not with a matcher.
    EXPECT_CALL(*sweepImpl, getSweepMap(lp::MapTypeBitmap, _)).WillOnce([&](lp::MapType, RectangleF a) {
        EXPECT_EQ(area.position(), a.position());
        EXPECT_EQ(area.size(), a.size());
        return lp::Map();
    });
    sweep.getSweepMap(lp::MapTypeBitmap, area);
    EXPECT_CALL(*sweepImpl, getStage()).WillOnce(Return("SWEEP_SWEEPING"));
    EXPECT_EQ("SWEEP_SWEEPING", sweep.getStage());
    EXPECT_CALL(*sweepImpl, pause()).Times(1);
    sweep.pause();
}

TEST(ActionHandle, EmptyHandlesThrowAClearException) {
    try {
        // FAIL runs only if no exception was thrown; the caught text must name the Action handle.
        Action().waitUntilDone();
        FAIL() << "no exception";
    } catch (const EmptyHandleException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Action: the handle holds no implementation"))
            << e.what();
    }
    // Default-constructed specialised handles throw the same exception from their own operations.
    EXPECT_THROW(kiro::actions::VelocityControlMoveAction().setVelocity(0, 0, 0), EmptyHandleException);
    EXPECT_THROW(kiro::actions::SweepMoveAction().resume(), EmptyHandleException);
}
