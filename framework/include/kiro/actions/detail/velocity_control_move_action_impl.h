#pragma once

#include "kiro/actions/detail/move_action_impl.h"

namespace kiro {
namespace actions {
namespace detail {

/// Implementation interface of a velocity-control action: the application steers by velocities.
class VelocityControlMoveActionImpl : public MoveActionImpl {
public:
    ~VelocityControlMoveActionImpl() override;
    /* 13 */ virtual void setVelocity(float vx, float vy, float omega) = 0;
};

}  // namespace detail
}  // namespace actions
}  // namespace kiro
