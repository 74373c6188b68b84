#pragma once

#include <cstdint>
#include <string>

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

/// Firmware update information, as the controller reports it.
/// @ingroup api_platforms
struct UpdateInfo {
    std::string current_version;  ///< Firmware version installed now.
    std::string new_version;      ///< Newest available version; empty when there is none.
    /// Release date of the newest version, the controller's text.
    std::string new_version_release_date;
    std::string new_version_change_log;  ///< Change log of the newest version.
};

/// Progress of a firmware update. `current_step_progess` is spelled as its wire key.
/// @ingroup api_platforms
struct UpdateProgress {
    std::int32_t current_step = 0;           ///< Number of the running step.
    std::uint32_t total_steps = 0;           ///< Number of steps of the update.
    std::string current_step_name;           ///< Name of the running step.
    std::uint32_t current_step_progess = 0;  ///< Progress of the running step, in percent (0-100).
    std::int32_t status = 0;                 ///< The update's status, the controller's number.
};

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
