#pragma once
// A sweep region: a labelled quadrilateral with a type and a number.

#include <cstdint>
#include <string>

#include <Eigen/Core>

namespace kiro {
namespace features {

/// A sweep region of the sweep motion planner: a labelled quadrilateral in the map frame. A plain
/// copyable value; the controller stores it under its id, and the SDK passes every field unchanged
/// (JSON keys "id", "label", "points", "rad", "type", "number").
/// @ingroup api_sweep
struct Region {
    std::uint32_t id = 0;  ///< The controller's id of the region; names it in update and remove calls.
    std::string label;     ///< Free text shown to users, sent and read as its bytes (GBK or any other).
    /// The four corners in order, x and y in metres in the map frame.
    Eigen::Vector2f points[4] = {Eigen::Vector2f::Zero(), Eigen::Vector2f::Zero(), Eigen::Vector2f::Zero(),
                                 Eigen::Vector2f::Zero()};
    float rad = 0.0f;          ///< Sweep direction of the region, in radians (the controller's value).
    int type = 0;              ///< The controller's region type number, passed through.
    std::uint32_t number = 0;  ///< The controller's region number, passed through.
};

}  // namespace features
}  // namespace kiro
