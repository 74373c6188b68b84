#pragma once

#include <cstdint>
#include <string>

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

/// The base's version text with the controller's timestamp.
struct TeravineMorlaVersionInfo {
    std::uint64_t timestamp = 0;
    std::string morla_version;
};

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
