#pragma once

#include "kiro/core/point.h"

namespace kiro {
namespace core {

/// A segment between two plane points with an integer identifier.
class Line {
public:
    Line() : segmentId_(0) {}
    Line(const Point& start, const Point& end) : startP_(start), endP_(end), segmentId_(0) {}
    Line(const Point& start, const Point& end, int segmentId)
        : startP_(start), endP_(end), segmentId_(segmentId) {}

    Point& startP() { return startP_; }
    const Point& startP() const { return startP_; }
    Point& endP() { return endP_; }
    const Point& endP() const { return endP_; }
    int& segmentId() { return segmentId_; }
    const int& segmentId() const { return segmentId_; }

    /// Closed-segment intersection test: shared end points and overlapping collinear
    /// segments count as intersecting.
    bool intersects(const Line& other) const;

private:
    Point startP_;
    Point endP_;
    int segmentId_;
};

}  // namespace core
}  // namespace kiro
