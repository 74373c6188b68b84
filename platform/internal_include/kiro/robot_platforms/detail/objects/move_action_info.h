#pragma once
// What the controller reports about an action it has started.

#include <cstdint>
#include <string>

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

struct MoveActionInfo {
    std::uint64_t timestamp = 0;
    std::uint32_t actionId = 0;
    std::string actionName;
    /// The number the action factory maps to an action implementation.
    int actionType = 0;
};

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
