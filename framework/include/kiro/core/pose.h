#pragma once

#include "kiro/core/location.h"
#include "kiro/core/rotation.h"

namespace kiro {
namespace core {

/// A location with a rotation; the most used value of the SDK.
class Pose {
public:
    Pose() = default;
    Pose(const Location& location, const Rotation& rotation) : location_(location), rotation_(rotation) {}
    explicit Pose(const Location& location) : location_(location) {}
    explicit Pose(const Rotation& rotation) : rotation_(rotation) {}

    Location& location() { return location_; }
    const Location& location() const { return location_; }
    Rotation& rotation() { return rotation_; }
    const Rotation& rotation() const { return rotation_; }

    double& x() { return location_.x(); }
    double x() const { return location_.x(); }
    double& y() { return location_.y(); }
    double y() const { return location_.y(); }
    double& z() { return location_.z(); }
    double z() const { return location_.z(); }
    double& yaw() { return rotation_.yaw(); }
    double yaw() const { return rotation_.yaw(); }
    double& pitch() { return rotation_.pitch(); }
    double pitch() const { return rotation_.pitch(); }
    double& roll() { return rotation_.roll(); }
    double roll() const { return rotation_.roll(); }

    /// Exact comparison of location and rotation.
    bool operator==(const Pose& other) const {
        return location_ == other.location_ && rotation_ == other.rotation_;
    }
    bool operator!=(const Pose& other) const { return !(*this == other); }

    /// Orders by y, then x; z and the rotation play no part.
    bool operator<(const Pose& other) const {
        if (y() > other.y()) return false;
        if (y() != other.y()) return true;
        return x() < other.x();
    }

private:
    Location location_;
    Rotation rotation_;
};

}  // namespace core
}  // namespace kiro
