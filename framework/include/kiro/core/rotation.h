#pragma once

namespace kiro {
namespace core {

/// An orientation as Euler angles, in radians.
class Rotation {
public:
    Rotation() : yaw_(0), pitch_(0), roll_(0) {}
    Rotation(double yaw, double pitch, double roll) : yaw_(yaw), pitch_(pitch), roll_(roll) {}

    double& yaw() { return yaw_; }
    double yaw() const { return yaw_; }
    double& pitch() { return pitch_; }
    double pitch() const { return pitch_; }
    double& roll() { return roll_; }
    double roll() const { return roll_; }

    /// Exact comparison of all three angles.
    bool operator==(const Rotation& other) const {
        return yaw_ == other.yaw_ && pitch_ == other.pitch_ && roll_ == other.roll_;
    }
    bool operator!=(const Rotation& other) const { return !(*this == other); }

private:
    double yaw_;
    double pitch_;
    double roll_;
};

}  // namespace core
}  // namespace kiro
