#pragma once

#include <Eigen/Core>

namespace kiro {
namespace core {

/// An orientation as a quaternion (x, y, z, w), w the scalar part. The default (0, 0, 0, 0) is not
/// a rotation.
/// @ingroup api_core_types
class Quaternion {
public:
    /// The zero quaternion (not a rotation).
    Quaternion() : x_(0), y_(0), z_(0), w_(0) {}
    /// A quaternion from its components; it need not be normalised.
    /// @param x The i component.
    /// @param y The j component.
    /// @param z The k component.
    /// @param w The scalar component.
    Quaternion(double x, double y, double z, double w) : x_(x), y_(y), z_(z), w_(w) {}

    /// @return A writable reference to the i component.
    double& x() { return x_; }
    /// @return The i component.
    double x() const { return x_; }
    /// @return A writable reference to the j component.
    double& y() { return y_; }
    /// @return The j component.
    double y() const { return y_; }
    /// @return A writable reference to the k component.
    double& z() { return z_; }
    /// @return The k component.
    double z() const { return z_; }
    /// @return A writable reference to the scalar component.
    double& w() { return w_; }
    /// @return The scalar component.
    double w() const { return w_; }

    /// Euler angles of the normalised quaternion. At gimbal lock the pitch is exactly +-pi/2.
    /// @return (roll, pitch, yaw) in radians; (0, 0, 0) for the zero quaternion.
    Eigen::Vector3f convertToEulerAngle() const;

private:
    double x_;
    double y_;
    double z_;
    double w_;
};

}  // namespace core
}  // namespace kiro
