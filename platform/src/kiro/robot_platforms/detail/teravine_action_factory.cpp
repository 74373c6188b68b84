#include "kiro/robot_platforms/detail/teravine_action_factory.h"

#include <cstdint>
#include <string>

#include "kiro/robot_platforms/detail/teravine_move_action_impl.h"
#include "kiro/robot_platforms/detail/teravine_sweep_action_impl.h"
#include "kiro/robot_platforms/detail/teravine_velocity_control_move_action_impl.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using kiro::actions::detail::MoveActionImpl;

namespace {

enum ActionKind { EmptyKind, MoveKind, SweepKind, VelocityControlKind };

struct ActionTypeEntry {
    ActionKind kind;
    const char* name;
};

// Indexed by the action type the controller reports.
const ActionTypeEntry kActionTypes[] = {
    {EmptyKind, ""},
    {MoveKind, "MoveAction"},
    {MoveKind, "RotateAction"},
    {MoveKind, "BackHomeAction"},
    {MoveKind, "SimplifyBackHomeAction"},
    {SweepKind, "SweepAction"},
    {SweepKind, "SweepSpotAction"},
    {MoveKind, "KeypointsMoveAction"},
    {MoveKind, "RecoverLocalizationAction"},
    {SweepKind, "SweepFollowPathAction"},
    {SweepKind, "SweepRegionAction"},
    {MoveKind, "RecoverLocalizationActionByDock"},
    {VelocityControlKind, "VelocityControlAction"},
    {MoveKind, "RedockingAction"},
};
const unsigned kActionTypeCount = sizeof(kActionTypes) / sizeof(kActionTypes[0]);

// The type the reverse mapping reports for names without a type of their own.
const int kOtherActionType = 14;

}  // namespace

kiro::actions::MoveAction createActionImpl(boost::shared_ptr<TeravineAsyncClient> client,
                                           const objects::MoveActionInfo& info) {
    // Negative types read as large unsigned numbers and so fall outside the table.
    const unsigned type = static_cast<unsigned>(info.actionType);
    boost::shared_ptr<MoveActionImpl> impl;
    if (type < kActionTypeCount) {
        const ActionTypeEntry& entry = kActionTypes[type];
        switch (entry.kind) {
            case EmptyKind:
                impl.reset(new TeravineEmptyActionImpl(client));
                break;
            case MoveKind:
                impl.reset(new TeravineMoveActionImpl(client, info.actionId, entry.name));
                break;
            case SweepKind:
                impl.reset(new TeravineSweepActionImpl(client, info.actionId, entry.name));
                break;
            case VelocityControlKind:
                impl.reset(new TeravineVelocityControlMoveActionImpl(client, info.actionId, entry.name));
                break;
        }
    } else if (info.actionName == "SweepAction") {
        impl.reset(new TeravineSweepActionImpl(client, info.actionId, info.actionName));
    } else if (!info.actionName.empty()) {
        impl.reset(new TeravineMoveActionImpl(client, info.actionId, info.actionName));
    }
    return kiro::actions::MoveAction(impl);
}

objects::MoveActionInfo moveActionInfoFromAction(kiro::actions::MoveAction action) {
    objects::MoveActionInfo info;
    if (!action.isValid()) return info;
    info.actionId = static_cast<std::uint32_t>(action.getActionId());
    info.actionName = action.getActionName();
    info.actionType = kOtherActionType;
    // Only these names map back to their own type; the others (among them the table's 4, 7, 8 and 12)
    // report the catch-all type, which createActionImpl turns back into an action of that name.
    static const struct {
        const char* name;
        int type;
    } kNamedTypes[] = {{"MoveAction", 1},         {"RotateAction", 2},
                       {"BackHomeAction", 3},     {"SweepAction", 5},
                       {"SweepSpotAction", 6},    {"SweepFollowPathAction", 9},
                       {"SweepRegionAction", 10}, {"RecoverLocalizationActionByDock", 11},
                       {"RedockingAction", 13}};
    for (const auto& named : kNamedTypes) {
        if (info.actionName == named.name) {
            info.actionType = named.type;
            break;
        }
    }
    return info;
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
