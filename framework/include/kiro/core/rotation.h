#pragma once

namespace kiro {
namespace core {

/// An orientation as Euler angles, in radians. For the robot in the map frame only yaw (heading,
/// from the map's x axis) is used; pitch and roll are 0.
/// @ingroup api_core_types
class Rotation {
public:
    /// No rotation (all angles 0).
    Rotation() : yaw_(0), pitch_(0), roll_(0) {}
    /// A rotation from its angles.
    /// @param yaw Rotation about the z axis, in radians.
    /// @param pitch Rotation about the y axis, in radians.
    /// @param roll Rotation about the x axis, in radians.
    Rotation(double yaw, double pitch, double roll) : yaw_(yaw), pitch_(pitch), roll_(roll) {}

    /// @return A writable reference to the yaw (rotation about z), in radians.
    double& yaw() { return yaw_; }
    /// @return The yaw (rotation about z), in radians.
    double yaw() const { return yaw_; }
    /// @return A writable reference to the pitch (rotation about y), in radians.
    double& pitch() { return pitch_; }
    /// @return The pitch (rotation about y), in radians.
    double pitch() const { return pitch_; }
    /// @return A writable reference to the roll (rotation about x), in radians.
    double& roll() { return roll_; }
    /// @return The roll (rotation about x), in radians.
    double roll() const { return roll_; }

    /// Exact comparison of all three angles (no wrapping: 0 and 2*pi differ).
    /// @param other The rotation to compare with.
    /// @return True when all three angles are equal.
    bool operator==(const Rotation& other) const {
        return yaw_ == other.yaw_ && pitch_ == other.pitch_ && roll_ == other.roll_;
    }
    /// The negation of operator==.
    /// @param other The rotation to compare with.
    /// @return True when an angle differs.
    bool operator!=(const Rotation& other) const { return !(*this == other); }

private:
    double yaw_;
    double pitch_;
    double roll_;
};

}  // namespace core
}  // namespace kiro
