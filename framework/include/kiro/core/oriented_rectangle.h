#pragma once

#include <Eigen/Core>

namespace kiro {
namespace core {

/// A rectangle of a given half width around a segment, in metres: the segment is its centre line,
/// its sides run parallel to it at halfWidth on either side.
/// @ingroup api_core_types
class OrientedRectangleF {
public:
    /// A degenerate rectangle at the origin (both ends (0, 0), half width 0).
    OrientedRectangleF() : startPoint_(0, 0), endPoint_(0, 0), halfWidth_(0) {}
    /// A rectangle around a segment.
    /// @param startPoint One end of the centre line, in metres.
    /// @param endPoint The other end of the centre line, in metres.
    /// @param halfWidth Distance from the centre line to each long side, in metres (>= 0).
    OrientedRectangleF(Eigen::Vector2f startPoint, Eigen::Vector2f endPoint, float halfWidth)
        : startPoint_(startPoint), endPoint_(endPoint), halfWidth_(halfWidth) {}

    /// @return A writable reference to the start of the centre line, in metres.
    Eigen::Vector2f& startPoint() { return startPoint_; }
    /// @return The start of the centre line, in metres.
    const Eigen::Vector2f& startPoint() const { return startPoint_; }
    /// @return A writable reference to the end of the centre line, in metres.
    Eigen::Vector2f& endPoint() { return endPoint_; }
    /// @return The end of the centre line, in metres.
    const Eigen::Vector2f& endPoint() const { return endPoint_; }
    /// @return A writable reference to the half width, in metres.
    float& halfWidth() { return halfWidth_; }
    /// @return The half width, in metres.
    const float& halfWidth() const { return halfWidth_; }

private:
    Eigen::Vector2f startPoint_;
    Eigen::Vector2f endPoint_;
    float halfWidth_;
};

}  // namespace core
}  // namespace kiro
