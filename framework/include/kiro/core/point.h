#pragma once

namespace kiro {
namespace core {

/// A point in the plane, in metres (32-bit floats); its frame is that of the record holding it.
/// @ingroup api_core_types
class Point {
public:
    /// The origin (0, 0).
    Point() : x_(0), y_(0) {}
    /// A point at the given coordinates.
    /// @param x The x coordinate, in metres.
    /// @param y The y coordinate, in metres.
    Point(float x, float y) : x_(x), y_(y) {}

    /// @return A writable reference to the x coordinate, in metres.
    float& x() { return x_; }
    /// @return The x coordinate, in metres.
    float x() const { return x_; }
    /// @return A writable reference to the y coordinate, in metres.
    float& y() { return y_; }
    /// @return The y coordinate, in metres.
    float y() const { return y_; }

private:
    float x_;
    float y_;
};

}  // namespace core
}  // namespace kiro
