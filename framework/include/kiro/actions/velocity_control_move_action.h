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
/// @threadsafety Every call blocks the calling thread until the controller's reply (any thread may
/// call, several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
/// @ingroup api_motion
class VelocityControlMoveAction : public MoveAction {
public:
    /// An empty handle.
    VelocityControlMoveAction();
    /// Shares the action's implementation, whatever its kind; setVelocity checks the kind.
    /// @param action The action to share.
    VelocityControlMoveAction(const kiro::core::Action& action);  // NOLINT: a plain handle conversion
    /// A handle over the given implementation.
    /// @param impl The implementation; an empty pointer gives a handle without implementation.
    explicit VelocityControlMoveAction(boost::shared_ptr<detail::VelocityControlMoveActionImpl> impl);
    /// Shares the other handle's action.
    /// @param other The handle to copy.
    VelocityControlMoveAction(const VelocityControlMoveAction& other);
    /// Shares the other handle's action.
    /// @param other The handle to copy.
    /// @return This handle.
    VelocityControlMoveAction& operator=(const VelocityControlMoveAction& other);
    /// Drops this handle's reference; the action goes on.
    ~VelocityControlMoveAction();

    /// Checked conversion from a generic action. Does not throw or block.
    /// @param action The action to convert.
    /// @return A handle over the action's implementation when it is a VelocityControlMoveActionImpl,
    /// else an empty handle.
    static VelocityControlMoveAction fromAction(const kiro::core::Action& action);

    /// Sends new velocities to the controller, in the robot frame; the controller applies them.
    /// @param vx Forward velocity, in m/s.
    /// @param vy Sideways velocity, in m/s (0 for a base that cannot move sideways).
    /// @param omega Turn rate, in rad/s.
    /// @blocks Up to 1000 ms (one request with its own short wait).
    /// @throws kiro::core::EmptyHandleException when the handle holds no velocity-control
    /// implementation.
    /// @request_errors{1000,it returns as on success}
    void setVelocity(float vx, float vy, float omega) const;
};

}  // namespace actions
}  // namespace kiro
