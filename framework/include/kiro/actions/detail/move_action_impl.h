#pragma once

#include "kiro/core/detail/action_impl.h"
#include "kiro/features/motion_planner/path.h"

namespace kiro {
namespace actions {
namespace detail {

/// Implementation interface of a move action: an action that follows a path. Applications use
/// kiro::actions::MoveAction, which documents each operation's waits and exceptions.
/// @ingroup api_motion
class MoveActionImpl : public kiro::core::detail::ActionImpl {
public:
    /// Releases the implementation; the controller's action goes on.
    ~MoveActionImpl() override;
    /// See MoveAction::getRemainingPath.
    /// @return The path not travelled yet, in the map frame (metres).
    /* 10 */ virtual kiro::features::motion_planner::Path getRemainingPath() = 0;
    /// See MoveAction::getRemainingMilestones.
    /// @return The milestones not reached yet, in the map frame (metres).
    /* 11 */ virtual kiro::features::motion_planner::Path getRemainingMilestones() = 0;
    /// See MoveAction::getRuntime.
    /// @return The run time as the controller counts it.
    /* 12 */ virtual int getRuntime() = 0;
};

}  // namespace detail
}  // namespace actions
}  // namespace kiro
