#pragma once

namespace kiro {
namespace core {

/// A point in space, in metres.
class Location {
public:
    Location() : x_(0), y_(0), z_(0) {}
    Location(double x, double y, double z) : x_(x), y_(y), z_(z) {}

    double& x() { return x_; }
    double x() const { return x_; }
    double& y() { return y_; }
    double y() const { return y_; }
    double& z() { return z_; }
    double z() const { return z_; }

    /// Euclidean distance in three dimensions.
    double distanceTo(const Location& other) const;

    /// Exact comparison of all three coordinates (NaN is unequal to everything).
    bool operator==(const Location& other) const {
        return x_ == other.x_ && y_ == other.y_ && z_ == other.z_;
    }
    bool operator!=(const Location& other) const { return !(*this == other); }

private:
    double x_;
    double y_;
    double z_;
};

}  // namespace core
}  // namespace kiro
