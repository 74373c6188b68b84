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
/// dropping the last handle does not cancel the action. Operation order is fixed.
class ActionImpl : public boost::enable_shared_from_this<ActionImpl>, private boost::noncopyable {
public:
    /* 0 */ virtual ~ActionImpl();
    /* 1 */ virtual kiro::core::ActionStatus getStatus() = 0;
    /* 2 */ virtual std::string getStage() = 0;
    /* 3 */ virtual float getProgress() = 0;
    /* 4 */ virtual void cancel() = 0;
    /// Blocks until the status is final (2, 4 or 5) and returns it.
    /* 5 */ virtual kiro::core::ActionStatus waitUntilDone() = 0;
    /// True for an action that stands for no action on the controller.
    /* 6 */ virtual bool isEmpty() = 0;
    /// The controller's number of the action (0 for none).
    /* 7 */ virtual std::uint32_t getActionId() = 0;
    /* 8 */ virtual std::string getActionName() = 0;
    /* 9 */ virtual std::string getReason() = 0;
};

}  // namespace detail
}  // namespace core
}  // namespace kiro
