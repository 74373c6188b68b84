#pragma once

namespace kiro {
namespace core {

/// A point in the plane (32-bit floats, metres).
class Point {
public:
    Point() : x_(0), y_(0) {}
    Point(float x, float y) : x_(x), y_(y) {}

    float& x() { return x_; }
    float x() const { return x_; }
    float& y() { return y_; }
    float y() const { return y_; }

private:
    float x_;
    float y_;
};

}  // namespace core
}  // namespace kiro
