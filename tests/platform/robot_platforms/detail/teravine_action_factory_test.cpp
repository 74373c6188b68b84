// The action factory: which implementation and name each controller reply yields, and the reverse
// mapping from a handle back to a reply.

#include "kiro/robot_platforms/detail/teravine_action_factory.h"

#include <string>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_move_action_impl.h"
#include "kiro/robot_platforms/detail/teravine_sweep_action_impl.h"
#include "kiro/robot_platforms/detail/teravine_velocity_control_move_action_impl.h"

using kiro::actions::MoveAction;
using kiro::robot_platforms::detail::createActionImpl;
using kiro::robot_platforms::detail::moveActionInfoFromAction;
using kiro::robot_platforms::detail::TeravineAsyncClient;
using kiro::robot_platforms::detail::TeravineEmptyActionImpl;
using kiro::robot_platforms::detail::TeravineMoveActionImpl;
using kiro::robot_platforms::detail::TeravineSweepActionImpl;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::robot_platforms::detail::TeravineVelocityControlMoveActionImpl;
using kiro::robot_platforms::detail::objects::MoveActionInfo;

namespace {

// None covers both a handle without an implementation and one whose class matches none of the
// casts in kindOf.
enum Kind { None, Empty, Move, Sweep, VelocityControl };

const char* kindName(Kind kind) {
    static const char* const names[] = {"none", "empty", "move", "sweep", "velocity control"};
    // Indexed by the enumerator's value, so the names must stay in the enum's order, and each new
    // Kind needs a name here.
    return names[kind];
}

// What implementation the handle holds, told apart by the concrete class.
Kind kindOf(const MoveAction& action) {
    const boost::shared_ptr<kiro::core::detail::ActionImpl> impl = action.getImpl();
    if (!impl) return None;
    // The empty, sweep and velocity-control classes are tried before TeravineMoveActionImpl; if
    // one of them derives from it, testing Move first would report Move for it.
    if (boost::dynamic_pointer_cast<TeravineEmptyActionImpl>(impl)) return Empty;
    if (boost::dynamic_pointer_cast<TeravineSweepActionImpl>(impl)) return Sweep;
    if (boost::dynamic_pointer_cast<TeravineVelocityControlMoveActionImpl>(impl)) return VelocityControl;
    if (boost::dynamic_pointer_cast<TeravineMoveActionImpl>(impl)) return Move;
    return None;
}

// The id defaults to 77, which every non-empty action built from such a reply is expected to keep.
MoveActionInfo reply(int type, const std::string& name, unsigned id = 77) {
    MoveActionInfo info;
    info.actionId = id;
    info.actionName = name;
    info.actionType = type;
    return info;
}

class ActionFactoryTest : public ::testing::Test {
protected:
    // Never connected: building actions sends nothing.
    boost::shared_ptr<TeravineAsyncClient> client = boost::make_shared<TeravineTcpClient>();
};

}  // namespace

TEST_F(ActionFactoryTest, TypeAndNameSelectImplementationAndName) {
    struct Case {
        int type;
        const char* reportedName;
        Kind kind;
        const char* name;
    };
    // Types 0 to 13 fix both implementation and name, whatever name is reported: type 1 reported
    // as AnythingElse still yields Move named MoveAction, and type 0 yields the empty action with
    // no name. Outside that range only SweepAction chooses Sweep, so 14 with SweepSpotAction gives
    // Move, any other non-empty name gives Move under that name, and an empty name gives no
    // implementation.
    const Case cases[] = {
        {0, "MoveAction", Empty, ""},
        {1, "AnythingElse", Move, "MoveAction"},
        {2, "", Move, "RotateAction"},
        {3, "", Move, "BackHomeAction"},
        {4, "", Move, "SimplifyBackHomeAction"},
        {5, "SweepSpotAction", Sweep, "SweepAction"},
        {6, "", Sweep, "SweepSpotAction"},
        {7, "", Move, "KeypointsMoveAction"},
        {8, "", Move, "RecoverLocalizationAction"},
        {9, "", Sweep, "SweepFollowPathAction"},
        {10, "", Sweep, "SweepRegionAction"},
        {11, "", Move, "RecoverLocalizationActionByDock"},
        {12, "", VelocityControl, "VelocityControlAction"},
        {13, "", Move, "RedockingAction"},
        // Outside the table the reported name decides.
        {14, "VelocityControlAction", Move, "VelocityControlAction"},
        {14, "SweepAction", Sweep, "SweepAction"},
        {99, "SweepAction", Sweep, "SweepAction"},
        {-1, "SweepAction", Sweep, "SweepAction"},
        {14, "SweepSpotAction", Move, "SweepSpotAction"},
        {2147483647, "Custom", Move, "Custom"},
        {14, "", None, ""},
        {-1, "", None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " \"" + c.reportedName + "\"");
        const MoveAction action = createActionImpl(client, reply(c.type, c.reportedName));
        EXPECT_STREQ(kindName(c.kind), kindName(kindOf(action)));
        // A handle without an implementation has no name or id worth checking, so only its
        // emptiness is tested.
        if (c.kind == None) {
            EXPECT_TRUE(action.isEmpty());
            continue;
        }
        EXPECT_EQ(c.name, action.getActionName());
        // The empty action reports id 0 even though the reply carried 77.
        EXPECT_EQ(c.kind == Empty ? 0 : 77, action.getActionId());
        EXPECT_EQ(c.kind == Empty, action.isEmpty());
    }
}

TEST_F(ActionFactoryTest, ReverseMappingRoundTrips) {
    struct Case {
        MoveActionInfo in;
        int type;
        const char* name;
        Kind back;
    };
    // Mapping back does not always return the original type: 7 and 12 become 14 under their names,
    // and 14 with VelocityControlAction rebuilds a plain Move; 99 named SweepAction becomes 5.
    const Case cases[] = {
        {reply(0, "ignored"), 0, "", Empty},
        {reply(7, ""), 14, "KeypointsMoveAction", Move},
        {reply(12, ""), 14, "VelocityControlAction", Move},
        {reply(6, ""), 6, "SweepSpotAction", Sweep},
        {reply(13, ""), 13, "RedockingAction", Move},
        {reply(99, "SweepAction"), 5, "SweepAction", Sweep},
        {reply(1, ""), 1, "MoveAction", Move},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.actionType));
        const MoveActionInfo out = moveActionInfoFromAction(createActionImpl(client, c.in));
        EXPECT_EQ(c.type, out.actionType);
        EXPECT_EQ(c.name, out.actionName);
        // The id survives the trip except for type 0, whose empty action already holds 0.
        EXPECT_EQ(c.type == 0 ? 0u : 77u, out.actionId);
        // Building again from the mapped info checks which implementation a second round would
        // hold.
        EXPECT_STREQ(kindName(c.back), kindName(kindOf(createActionImpl(client, out))));
    }
    // A handle without implementation maps like the empty action.
    const MoveActionInfo none = moveActionInfoFromAction(MoveAction());
    EXPECT_EQ(0, none.actionType);
    EXPECT_EQ(0u, none.actionId);
    EXPECT_TRUE(none.actionName.empty());
}
