#pragma once
// Odometry difference between two instants, as the controller reports it.

#include <Eigen/Core>

namespace kiro {
namespace message {
namespace base {

/// Odometry difference between two instants, as the controller reports it.
/// @ingroup api_messages
struct MovementEstimation {
    /// The change of position (x, y), in metres.
    Eigen::Vector2f positionDifference = Eigen::Vector2f::Zero();
    /// The change of heading, in radians.
    float angularDifference = 0.0f;
};

}  // namespace base
}  // namespace message
}  // namespace kiro
