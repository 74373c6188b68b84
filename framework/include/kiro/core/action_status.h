#pragma once

namespace kiro {
namespace core {

/// Status of an action as the controller numbers it. 2 (finished), 4 and 5 are
/// final: waiting for an action ends there. Other numbers pass through unchanged.
enum ActionStatus : int {
    ActionStatusWaitingForStart = 0,
    ActionStatusRunning = 1,
    ActionStatusFinished = 2,
    ActionStatusPaused = 3,
    ActionStatusStopped = 4,
    ActionStatusError = 5,
};

}  // namespace core
}  // namespace kiro
