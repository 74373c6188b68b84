#pragma once

#include <Eigen/Core>

namespace kiro {
namespace core {

/// An orientation as a quaternion. The default (0, 0, 0, 0) is not a rotation.
class Quaternion {
public:
    Quaternion() : x_(0), y_(0), z_(0), w_(0) {}
    Quaternion(double x, double y, double z, double w) : x_(x), y_(y), z_(z), w_(w) {}

    double& x() { return x_; }
    double x() const { return x_; }
    double& y() { return y_; }
    double y() const { return y_; }
    double& z() { return z_; }
    double z() const { return z_; }
    double& w() { return w_; }
    double w() const { return w_; }

    /// Euler angles (roll, pitch, yaw) in radians of the normalised quaternion; (0, 0, 0) for the
    /// zero quaternion. At gimbal lock the pitch is exactly +-pi/2.
    Eigen::Vector3f convertToEulerAngle() const;

private:
    double x_;
    double y_;
    double z_;
    double w_;
};

}  // namespace core
}  // namespace kiro
