#pragma once

#include <Eigen/Core>
#include <limits>

namespace kiro {
namespace core {
namespace detail {

/// An axis-aligned rectangle over an Eigen 2-vector: a corner (x, y) and a size (width, height).
template <class V>
/// An axis-aligned rectangle over an Eigen 2-vector: a corner (x, y), the one with the smallest
/// coordinates, and a size (width, height). Use the typedefs RectangleF (metres) and RectangleI
/// (grid cells).
/// @tparam V Eigen::Vector2f or Eigen::Vector2i.
/// @ingroup api_core_types
class _Rectangle {
public:
    /// The vector type of corner and size.
    typedef V VectorType;
    /// The coordinate type (float or int).
    typedef typename V::Scalar Scalar;

    /// An empty rectangle at the origin.
    _Rectangle() : position_(V::Zero()), size_(V::Zero()) {}
    /// A rectangle from corner and size.
    /// @param x The corner's x coordinate (metres or cells).
    /// @param y The corner's y coordinate (metres or cells).
    /// @param width The extent along x (>= 0 for a proper rectangle).
    /// @param height The extent along y (>= 0 for a proper rectangle).
    _Rectangle(Scalar x, Scalar y, Scalar width, Scalar height) : position_(x, y), size_(width, height) {}
    /// A rectangle from corner and size.
    /// @param position The corner (x, y).
    /// @param size The extents (width, height).
    _Rectangle(const V& position, const V& size) : position_(position), size_(size) {}

    /// @return A writable reference to the corner (x, y).
    V& position() { return position_; }
    /// @return The corner (x, y).
    const V& position() const { return position_; }
    /// @return A writable reference to the extents (width, height).
    V& size() { return size_; }
    /// @return The extents (width, height).
    const V& size() const { return size_; }

    /// @return A writable reference to the corner's x coordinate.
    Scalar& x() { return position_.x(); }
    /// @return The corner's x coordinate.
    Scalar x() const { return position_.x(); }
    /// @return A writable reference to the corner's y coordinate.
    Scalar& y() { return position_.y(); }
    /// @return The corner's y coordinate.
    Scalar y() const { return position_.y(); }
    /// @return A writable reference to the extent along x.
    Scalar& width() { return size_.x(); }
    /// @return The extent along x.
    Scalar width() const { return size_.x(); }
    /// @return A writable reference to the extent along y.
    Scalar& height() { return size_.y(); }
    /// @return The extent along y.
    Scalar height() const { return size_.y(); }

    /// Whether the rectangle has no extent. True when both extents are at most the float epsilon
    /// (2^-23); the position is not tested, and one positive extent makes the rectangle non-empty.
    /// @return True when width and height are both at most 2^-23.
    bool isEmpty() const {
        const double eps = std::numeric_limits<float>::epsilon();
        return static_cast<double>(width()) <= eps && static_cast<double>(height()) <= eps;
    }

private:
    V position_;
    V size_;
};

}  // namespace detail

/// Rectangle in metres (map frame unless a member says otherwise).
/// @ingroup api_core_types
typedef detail::_Rectangle<Eigen::Vector2f> RectangleF;
/// Rectangle in grid cells.
/// @ingroup api_core_types
typedef detail::_Rectangle<Eigen::Vector2i> RectangleI;

}  // namespace core
}  // namespace kiro
