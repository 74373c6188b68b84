#pragma once

#include <type_traits>

namespace kiro {
namespace core {

/// One return of a laser scan, in the laser's polar coordinates. A plain record: scans copy their
/// points as one block of bytes (12 bytes each on the wire).
/// @ingroup api_core_types
class LaserPoint {
public:
    /// An invalid return at distance 0, angle 0.
    LaserPoint() : distance_(0), angle_(0), valid_(false) {}
    /// A laser return.
    /// @param distance Distance from the laser, in metres.
    /// @param angle Direction of the return, in radians.
    /// @param valid Whether the laser measured a return in that direction.
    LaserPoint(float distance, float angle, bool valid) : distance_(distance), angle_(angle), valid_(valid) {}

    /// @return A writable reference to the distance from the laser, in metres.
    float& distance() { return distance_; }
    /// @return The distance from the laser, in metres.
    float distance() const { return distance_; }
    /// @return A writable reference to the direction, in radians.
    float& angle() { return angle_; }
    /// @return The direction, in radians.
    float angle() const { return angle_; }
    /// @return A writable reference to the valid flag (false: no echo, distance meaningless).
    bool& valid() { return valid_; }
    /// @return Whether the laser measured a return (false: no echo, distance meaningless).
    bool valid() const { return valid_; }

private:
    float distance_;
    float angle_;
    bool valid_;
};

static_assert(std::is_trivially_copyable<LaserPoint>::value, "laser points are copied bytewise");

}  // namespace core
}  // namespace kiro
