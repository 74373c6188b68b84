#pragma once

#include <Eigen/Core>
#include <limits>

namespace kiro {
namespace core {
namespace detail {

/// An axis-aligned rectangle over an Eigen 2-vector: a corner (x, y) and a size (width, height).
template <class V>
class _Rectangle {
public:
    typedef V VectorType;
    typedef typename V::Scalar Scalar;

    _Rectangle() : position_(V::Zero()), size_(V::Zero()) {}
    _Rectangle(Scalar x, Scalar y, Scalar width, Scalar height) : position_(x, y), size_(width, height) {}
    _Rectangle(const V& position, const V& size) : position_(position), size_(size) {}

    V& position() { return position_; }
    const V& position() const { return position_; }
    V& size() { return size_; }
    const V& size() const { return size_; }

    Scalar& x() { return position_.x(); }
    Scalar x() const { return position_.x(); }
    Scalar& y() { return position_.y(); }
    Scalar y() const { return position_.y(); }
    Scalar& width() { return size_.x(); }
    Scalar width() const { return size_.x(); }
    Scalar& height() { return size_.y(); }
    Scalar height() const { return size_.y(); }

    /// True when both extents are at most the float epsilon (2^-23); the position is not tested,
    /// and one positive extent makes the rectangle non-empty.
    bool isEmpty() const {
        const double eps = std::numeric_limits<float>::epsilon();
        return static_cast<double>(width()) <= eps && static_cast<double>(height()) <= eps;
    }

private:
    V position_;
    V size_;
};

}  // namespace detail

/// Rectangle in metres.
typedef detail::_Rectangle<Eigen::Vector2f> RectangleF;
/// Rectangle in grid cells.
typedef detail::_Rectangle<Eigen::Vector2i> RectangleI;

}  // namespace core
}  // namespace kiro
