#pragma once

#include <type_traits>

namespace kiro {
namespace core {

/// One return of a laser scan. A plain record: scans copy their points as one block of bytes.
class LaserPoint {
public:
    LaserPoint() : distance_(0), angle_(0), valid_(false) {}
    LaserPoint(float distance, float angle, bool valid) : distance_(distance), angle_(angle), valid_(valid) {}

    /// Metres.
    float& distance() { return distance_; }
    float distance() const { return distance_; }
    /// Radians.
    float& angle() { return angle_; }
    float angle() const { return angle_; }
    bool& valid() { return valid_; }
    bool valid() const { return valid_; }

private:
    float distance_;
    float angle_;
    bool valid_;
};

static_assert(std::is_trivially_copyable<LaserPoint>::value, "laser points are copied bytewise");

}  // namespace core
}  // namespace kiro
