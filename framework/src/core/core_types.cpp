/*
 * Implements the geometric helpers of the core types: distance between locations, a segment
 * intersection test, conversion of a quaternion to Euler angles, and conversion between degrees
 * and radians.
 */
#include <algorithm>
#include <cmath>

#include "kiro/core/angles.h"
#include "kiro/core/line.h"
#include "kiro/core/location.h"
#include "kiro/core/quaternion.h"

namespace kiro {
namespace core {

namespace {
const double kPi = 3.141592653589793;

// Gives the z component of (a-c)×(b-c), e.g. a (1,0), b (0,1) and c at the origin give 1; the sign
// tells which side of a line a point lies on.
float cross(const Point& a, const Point& b, const Point& c) {
    return (a.x() - c.x()) * (b.y() - c.y()) - (b.x() - c.x()) * (a.y() - c.y());
}
}  // namespace

double Location::distanceTo(const Location& other) const {
    const double dx = other.x_ - x_;
    const double dy = other.y_ - y_;
    const double dz = other.z_ - z_;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool Line::intersects(const Line& other) const {
    const Point& s = startP_;
    const Point& e = endP_;
    const Point& os = other.startP_;
    const Point& oe = other.endP_;
    // Cheap bounding-box rejection first.
    if (std::min(os.x(), oe.x()) > std::max(s.x(), e.x())) return false;
    if (std::min(os.y(), oe.y()) > std::max(s.y(), e.y())) return false;
    if (std::min(s.x(), e.x()) > std::max(os.x(), oe.x())) return false;
    if (std::min(s.y(), e.y()) > std::max(os.y(), oe.y())) return false;
    // Each segment's end points must not lie strictly on the same side of the other's line.
    const float d1 = cross(os, e, s);
    const float d2 = cross(e, oe, s);
    // A zero product, from touching or collinear points, does not reject, so segments that only
    // share an end point count as intersecting.
    if (d1 * d2 < 0) return false;
    const float d3 = cross(s, oe, os);
    const float d4 = cross(oe, e, os);
    if (d3 * d4 < 0) return false;
    return true;
}

Eigen::Vector3f Quaternion::convertToEulerAngle() const {
    // The quaternion is normalised first, and a zero quaternion gives all-zero angles.
    const double n = std::sqrt(w_ * w_ + x_ * x_ + y_ * y_ + z_ * z_);
    if (n == 0) return Eigen::Vector3f(0, 0, 0);
    const double x = x_ / n;
    const double y = y_ / n;
    const double z = z_ / n;
    const double w = w_ / n;
    const double roll = std::atan2(2 * (w * x + y * z), 1 - 2 * (x * x + y * y));
    const double s = 2 * (w * y - z * x);
    // Rounding can push |s| past 1 at gimbal lock; clamp instead of asking asin for a NaN.
    const double pitch = std::fabs(s) >= 1 ? (s > 0 ? kPi / 2 : -kPi / 2) : std::asin(s);
    const double yaw = std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z));
    // The components are returned in the order roll, pitch, yaw.
    return Eigen::Vector3f(static_cast<float>(roll), static_cast<float>(pitch), static_cast<float>(yaw));
}

float deg2rad(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * kPi / 180.0);
}

float rad2deg(float radians) {
    return static_cast<float>(static_cast<double>(radians * 180.0f) / kPi);
}

}  // namespace core
}  // namespace kiro
