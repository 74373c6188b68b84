#pragma once

#include <boost/shared_ptr.hpp>

#include "kiro/actions/move_action.h"

namespace kiro {
namespace actions {
namespace detail {
class VelocityControlMoveActionImpl;
}  // namespace detail

/// The action returned by MotionPlanner::velocityControl: the application steers the robot by
/// velocities. setVelocity throws kiro::core::EmptyHandleException when the handle holds no
/// velocity-control implementation.
///
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
class VelocityControlMoveAction : public MoveAction {
public:
    VelocityControlMoveAction();
    VelocityControlMoveAction(const kiro::core::Action& action);  // NOLINT: a plain handle conversion
    explicit VelocityControlMoveAction(boost::shared_ptr<detail::VelocityControlMoveActionImpl> impl);
    VelocityControlMoveAction(const VelocityControlMoveAction& other);
    VelocityControlMoveAction& operator=(const VelocityControlMoveAction& other);
    ~VelocityControlMoveAction();

    /// A handle over the action's implementation when it is a VelocityControlMoveActionImpl, else empty.
    static VelocityControlMoveAction fromAction(const kiro::core::Action& action);

    /// Sends the velocities (m/s, m/s, rad/s); the controller client waits at most 1000 ms for the reply
    /// and throws ConnectionTimeOutException after that.
    void setVelocity(float vx, float vy, float omega) const;
};

}  // namespace actions
}  // namespace kiro
