#pragma once

#include "kiro/actions/detail/move_action_impl.h"

namespace kiro {
namespace actions {
namespace detail {

/// Implementation interface of a velocity-control action: the application steers by velocities.
/// Applications use kiro::actions::VelocityControlMoveAction.
/// @ingroup api_motion
class VelocityControlMoveActionImpl : public MoveActionImpl {
public:
    /// Releases the implementation; the action goes on.
    ~VelocityControlMoveActionImpl() override;
    /// See VelocityControlMoveAction::setVelocity.
    /// @param vx Forward velocity, in m/s.
    /// @param vy Sideways velocity, in m/s.
    /// @param omega Turn rate, in rad/s.
    /* 13 */ virtual void setVelocity(float vx, float vy, float omega) = 0;
};

}  // namespace detail
}  // namespace actions
}  // namespace kiro
