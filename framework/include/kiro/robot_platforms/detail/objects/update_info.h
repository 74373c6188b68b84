#pragma once

#include <cstdint>
#include <string>

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

/// Firmware update information, as the controller reports it.
struct UpdateInfo {
    std::string current_version;
    std::string new_version;
    std::string new_version_release_date;
    std::string new_version_change_log;
};

/// Progress of a firmware update. `current_step_progess` is spelled as its wire key.
struct UpdateProgress {
    std::int32_t current_step = 0;
    std::uint32_t total_steps = 0;
    std::string current_step_name;
    std::uint32_t current_step_progess = 0;
    std::int32_t status = 0;
};

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
