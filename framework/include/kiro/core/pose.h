#pragma once

#include "kiro/core/location.h"
#include "kiro/core/rotation.h"

namespace kiro {
namespace core {

/// A location with a rotation; the most used value of the SDK. The robot's pose is in the map frame:
/// x, y in metres, yaw in radians from the map's x axis; z, pitch and roll are 0 for a ground robot.
/// @ingroup api_core_types
class Pose {
public:
    /// The origin with no rotation.
    Pose() = default;
    /// A pose from its parts.
    /// @param location The position, in metres.
    /// @param rotation The orientation, in radians.
    Pose(const Location& location, const Rotation& rotation) : location_(location), rotation_(rotation) {}
    /// A pose with no rotation.
    /// @param location The position, in metres.
    explicit Pose(const Location& location) : location_(location) {}
    /// A pose at the origin.
    /// @param rotation The orientation, in radians.
    explicit Pose(const Rotation& rotation) : rotation_(rotation) {}

    /// @return A writable reference to the position, in metres.
    Location& location() { return location_; }
    /// @return The position, in metres.
    const Location& location() const { return location_; }
    /// @return A writable reference to the orientation, in radians.
    Rotation& rotation() { return rotation_; }
    /// @return The orientation, in radians.
    const Rotation& rotation() const { return rotation_; }

    /// @return A writable reference to the x coordinate, in metres.
    double& x() { return location_.x(); }
    /// @return The x coordinate, in metres.
    double x() const { return location_.x(); }
    /// @return A writable reference to the y coordinate, in metres.
    double& y() { return location_.y(); }
    /// @return The y coordinate, in metres.
    double y() const { return location_.y(); }
    /// @return A writable reference to the z coordinate, in metres.
    double& z() { return location_.z(); }
    /// @return The z coordinate, in metres.
    double z() const { return location_.z(); }
    /// @return A writable reference to the yaw (heading), in radians.
    double& yaw() { return rotation_.yaw(); }
    /// @return The yaw (heading), in radians.
    double yaw() const { return rotation_.yaw(); }
    /// @return A writable reference to the pitch, in radians.
    double& pitch() { return rotation_.pitch(); }
    /// @return The pitch, in radians.
    double pitch() const { return rotation_.pitch(); }
    /// @return A writable reference to the roll, in radians.
    double& roll() { return rotation_.roll(); }
    /// @return The roll, in radians.
    double roll() const { return rotation_.roll(); }

    /// Exact comparison of location and rotation.
    /// @param other The pose to compare with.
    /// @return True when all six values are equal.
    bool operator==(const Pose& other) const {
        return location_ == other.location_ && rotation_ == other.rotation_;
    }
    /// The negation of operator==.
    /// @param other The pose to compare with.
    /// @return True when a value differs.
    bool operator!=(const Pose& other) const { return !(*this == other); }

    /// Orders by y, then x; z and the rotation play no part (so poses that differ only there are
    /// equivalent in ordered containers).
    /// @param other The pose to compare with.
    /// @return True when this pose orders first.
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
