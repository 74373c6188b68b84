#pragma once

#include <cstdint>
#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>

#include "kiro/core/action_status.h"

namespace kiro {
namespace core {
namespace detail {

/// Root of every action implementation: one motion the controller runs, known by the number the
/// controller gave it. Objects live in a boost::shared_ptr and are shared by all handles over them;
/// dropping the last handle does not cancel the action. Operation order is fixed. Applications use
/// kiro::core::Action, which documents each operation's waits and exceptions.
/// @ingroup api_motion
class ActionImpl : public boost::enable_shared_from_this<ActionImpl>, private boost::noncopyable {
public:
    /// Releases the implementation; the controller's action goes on.
    /* 0 */ virtual ~ActionImpl();
    /// The current status (one request). See Action::getStatus.
    /// @return The status.
    /* 1 */ virtual kiro::core::ActionStatus getStatus() = 0;
    /// The controller's stage text (one request). See SweepMoveAction::getStage.
    /// @return The stage.
    /* 2 */ virtual std::string getStage() = 0;
    /// The progress (no request; 0 for the actions of this SDK).
    /// @return The progress.
    /* 3 */ virtual float getProgress() = 0;
    /// Asks the controller to cancel (one request). See Action::cancel.
    /* 4 */ virtual void cancel() = 0;
    /// Blocks until the status is final (2, 4 or 5) and returns it. See Action::waitUntilDone.
    /// @return The final status.
    /* 5 */ virtual kiro::core::ActionStatus waitUntilDone() = 0;
    /// Whether this stands for no action on the controller.
    /// @return True for an action that stands for no action on the controller.
    /* 6 */ virtual bool isEmpty() = 0;
    /// The controller's number of the action.
    /// @return The id, 0 for none.
    /* 7 */ virtual std::uint32_t getActionId() = 0;
    /// The controller's name of the action kind.
    /// @return The name; empty for none.
    /* 8 */ virtual std::string getActionName() = 0;
    /// Why the action ended as it did (one request). See Action::getReason.
    /// @return The reason text.
    /* 9 */ virtual std::string getReason() = 0;
};

}  // namespace detail
}  // namespace core
}  // namespace kiro
