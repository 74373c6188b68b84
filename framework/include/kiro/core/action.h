#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "kiro/core/action_status.h"
#include "kiro/system/object_handle.h"

namespace kiro {
namespace core {
namespace detail {
class ActionImpl;
}  // namespace detail

/// Handle of an action (a motion the controller runs), returned by every operation that starts one.
///
/// Copies share one implementation; dropping the last handle does not cancel the action. Operations
/// forward to the implementation and let its exceptions pass (e.g. ConnectionTimeOutException after a
/// 30000 ms request wait); on a handle without an implementation they throw
/// kiro::core::EmptyHandleException, except isEmpty and isValid, which are defined on every handle.
class Action : public kiro::system::ObjectHandle<Action, detail::ActionImpl> {
public:
    /// An empty handle.
    Action();
    explicit Action(boost::shared_ptr<detail::ActionImpl> impl);
    Action(const Action& other);
    Action& operator=(const Action& other);
    ~Action();

    /// One status request.
    ActionStatus getStatus() const;
    /// Answered without a request (0 for the actions of this SDK).
    float getProgress() const;
    /// Asks the controller to cancel; returns when it has replied, not when the action has ended.
    void cancel() const;
    /// Blocks the calling thread until the status is final (2, 4 or 5) and returns it: the status is
    /// polled every 1000 ms with no overall limit. An exception from a status request ends the wait.
    ActionStatus waitUntilDone() const;
    int getActionId() const;
    std::string getActionName() const;
    std::string getReason() const;

    /// True when the handle holds no implementation or the implementation stands for no action.
    bool isEmpty() const;
    /// The negation of isEmpty.
    bool isValid() const;
};

}  // namespace core
}  // namespace kiro
