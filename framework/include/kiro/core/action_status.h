#pragma once

namespace kiro {
namespace core {

/// Status of an action as the controller numbers it. 2 (finished), 4 and 5 are
/// final: waiting for an action ends there. Other numbers pass through unchanged.
/// @ingroup api_motion
enum ActionStatus : int {
    ActionStatusWaitingForStart = 0,  ///< Accepted, not started yet.
    ActionStatusRunning = 1,          ///< Running.
    ActionStatusFinished = 2,         ///< Ended normally (final).
    ActionStatusPaused = 3,           ///< Paused (sweep actions); resume continues it.
    ActionStatusStopped = 4,          ///< Cancelled or stopped before its end (final).
    ActionStatusError = 5,            ///< Failed; Action::getReason tells why (final).
};

}  // namespace core
}  // namespace kiro
