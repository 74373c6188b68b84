#pragma once

#include <string>

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

/// One scheduled task of the agent platform. The start is a UTC date and time of minute precision,
/// kept as its calendar fields exactly as the controller sends them (no time-zone conversion).
/// @ingroup api_platforms
struct ScheduledTask {
    int id = 0;             ///< The controller's id of the task.
    int hour = 0;           ///< 0-23
    int minute = 0;         ///< 0-59
    int year = 0;           ///< full year, e.g. 2024
    int month = 0;          ///< 1-12
    int day = 0;            ///< 1-31
    int maxWorkMinute = 0;  ///< Longest run of the task, in minutes.
    bool enabled = false;   ///< True when the task will run.
    int repeat = 0;         ///< Repetition rule, the controller's number.
    std::string task;       ///< What to do, the controller's task name.
};

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
