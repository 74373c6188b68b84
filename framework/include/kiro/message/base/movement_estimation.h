#pragma once
// Odometry difference between two instants, as the controller reports it.

#include <Eigen/Core>

namespace kiro {
namespace message {
namespace base {

struct MovementEstimation {
    Eigen::Vector2f positionDifference = Eigen::Vector2f::Zero();
    float angularDifference = 0.0f;
};

}  // namespace base
}  // namespace message
}  // namespace kiro
