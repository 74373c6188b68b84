#pragma once
// A sweep region: a labelled quadrilateral with a type and a number.

#include <cstdint>
#include <string>

#include <Eigen/Core>

namespace kiro {
namespace features {

struct Region {
    std::uint32_t id = 0;
    std::string label;
    /// The four corners in order.
    Eigen::Vector2f points[4] = {Eigen::Vector2f::Zero(), Eigen::Vector2f::Zero(), Eigen::Vector2f::Zero(),
                                 Eigen::Vector2f::Zero()};
    float rad = 0.0f;
    int type = 0;
    std::uint32_t number = 0;
};

}  // namespace features
}  // namespace kiro
