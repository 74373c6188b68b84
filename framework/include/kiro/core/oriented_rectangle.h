#pragma once

#include <Eigen/Core>

namespace kiro {
namespace core {

/// A rectangle of a given half width around a segment (metres).
class OrientedRectangleF {
public:
    OrientedRectangleF() : startPoint_(0, 0), endPoint_(0, 0), halfWidth_(0) {}
    OrientedRectangleF(Eigen::Vector2f startPoint, Eigen::Vector2f endPoint, float halfWidth)
        : startPoint_(startPoint), endPoint_(endPoint), halfWidth_(halfWidth) {}

    Eigen::Vector2f& startPoint() { return startPoint_; }
    const Eigen::Vector2f& startPoint() const { return startPoint_; }
    Eigen::Vector2f& endPoint() { return endPoint_; }
    const Eigen::Vector2f& endPoint() const { return endPoint_; }
    float& halfWidth() { return halfWidth_; }
    const float& halfWidth() const { return halfWidth_; }

private:
    Eigen::Vector2f startPoint_;
    Eigen::Vector2f endPoint_;
    float halfWidth_;
};

}  // namespace core
}  // namespace kiro
