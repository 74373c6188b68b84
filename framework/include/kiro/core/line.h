#pragma once

#include "kiro/core/point.h"

namespace kiro {
namespace core {

/// A segment between two plane points (metres) with an integer identifier, e.g. a virtual wall.
/// @ingroup api_core_types
class Line {
public:
    /// A segment from (0, 0) to (0, 0) with id 0.
    Line() : segmentId_(0) {}
    /// A segment with id 0.
    /// @param start One end, in metres.
    /// @param end The other end, in metres.
    Line(const Point& start, const Point& end) : startP_(start), endP_(end), segmentId_(0) {}
    /// A segment with an id.
    /// @param start One end, in metres.
    /// @param end The other end, in metres.
    /// @param segmentId The segment's id, as the controller numbers it.
    Line(const Point& start, const Point& end, int segmentId)
        : startP_(start), endP_(end), segmentId_(segmentId) {}

    /// @return A writable reference to the start point, in metres.
    Point& startP() { return startP_; }
    /// @return The start point, in metres.
    const Point& startP() const { return startP_; }
    /// @return A writable reference to the end point, in metres.
    Point& endP() { return endP_; }
    /// @return The end point, in metres.
    const Point& endP() const { return endP_; }
    /// @return A writable reference to the segment's id.
    int& segmentId() { return segmentId_; }
    /// @return The segment's id.
    const int& segmentId() const { return segmentId_; }

    /// Closed-segment intersection test: shared end points and overlapping collinear segments count as
    /// intersecting. The ids play no part.
    /// @param other The segment to test against.
    /// @return True when the two segments have a point in common.
    bool intersects(const Line& other) const;

private:
    Point startP_;
    Point endP_;
    int segmentId_;
};

}  // namespace core
}  // namespace kiro
