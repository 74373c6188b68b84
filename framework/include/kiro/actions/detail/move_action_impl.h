#pragma once

#include "kiro/core/detail/action_impl.h"
#include "kiro/features/motion_planner/path.h"

namespace kiro {
namespace actions {
namespace detail {

/// Implementation interface of a move action: an action that follows a path.
class MoveActionImpl : public kiro::core::detail::ActionImpl {
public:
    ~MoveActionImpl() override;
    /* 10 */ virtual kiro::features::motion_planner::Path getRemainingPath() = 0;
    /* 11 */ virtual kiro::features::motion_planner::Path getRemainingMilestones() = 0;
    /* 12 */ virtual int getRuntime() = 0;
};

}  // namespace detail
}  // namespace actions
}  // namespace kiro
