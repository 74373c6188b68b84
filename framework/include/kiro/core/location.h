#pragma once

namespace kiro {
namespace core {

/// A point in space, in metres; for the robot, its position in the map frame.
/// @ingroup api_core_types
class Location {
public:
    /// The origin (0, 0, 0).
    Location() : x_(0), y_(0), z_(0) {}
    /// A location from its coordinates.
    /// @param x The x coordinate, in metres.
    /// @param y The y coordinate, in metres.
    /// @param z The z coordinate, in metres (0 on the ground plane).
    Location(double x, double y, double z) : x_(x), y_(y), z_(z) {}

    /// @return A writable reference to the x coordinate, in metres.
    double& x() { return x_; }
    /// @return The x coordinate, in metres.
    double x() const { return x_; }
    /// @return A writable reference to the y coordinate, in metres.
    double& y() { return y_; }
    /// @return The y coordinate, in metres.
    double y() const { return y_; }
    /// @return A writable reference to the z coordinate, in metres.
    double& z() { return z_; }
    /// @return The z coordinate, in metres.
    double z() const { return z_; }

    /// Euclidean distance in three dimensions.
    /// @param other The other location, in the same frame.
    /// @return The distance, in metres (>= 0).
    double distanceTo(const Location& other) const;

    /// Exact comparison of all three coordinates (NaN is unequal to everything).
    /// @param other The location to compare with.
    /// @return True when all three coordinates are equal.
    bool operator==(const Location& other) const {
        return x_ == other.x_ && y_ == other.y_ && z_ == other.z_;
    }
    /// The negation of operator==.
    /// @param other The location to compare with.
    /// @return True when a coordinate differs.
    bool operator!=(const Location& other) const { return !(*this == other); }

private:
    double x_;
    double y_;
    double z_;
};

}  // namespace core
}  // namespace kiro
