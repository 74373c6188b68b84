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
/// forward to the implementation and let its exceptions pass (e.g.
/// kiro::robot_platforms::ConnectionTimeOutException after a 30000 ms request wait); on a handle
/// without an implementation they throw kiro::core::EmptyHandleException, except isEmpty and
/// isValid, which are defined on every handle. The empty action a platform makes when the controller
/// reports no action (action type 0) answers every call at once: status finished, empty texts, id 0.
/// An action the controller reports with a motion type but id 0 is empty as well (isEmpty), yet its
/// calls still ask the controller.
///
/// @threadsafety Calls may be made from any thread, several at once; each blocks only its caller.
/// Never call from a completion callback of the platform's asynchronous client: its IO thread
/// would wait for itself until the timeout.
/// @ingroup api_motion
class Action : public kiro::system::ObjectHandle<Action, detail::ActionImpl> {
public:
    /// An empty handle.
    Action();
    /// A handle over the given implementation.
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit Action(boost::shared_ptr<detail::ActionImpl> impl);
    /// Shares the other handle's action.
    /// @param other The handle to copy.
    Action(const Action& other);
    /// Shares the other handle's action.
    /// @param other The handle to copy.
    /// @return This handle.
    Action& operator=(const Action& other);
    /// Drops this handle's reference; the action goes on.
    ~Action();

    /// The action's current status, asked from the controller.
    /// @return The status; numbers outside the enumerators pass through unchanged.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    /// @request_errors{30000,it returns ActionStatusWaitingForStart (0)}
    ActionStatus getStatus() const;
    /// The action's progress, answered without a request.
    /// @return Always 0 for the actions of this SDK (the controller reports no progress).
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    float getProgress() const;
    /// Asks the controller to cancel the action; returns when it has replied, not when the action
    /// has ended (use waitUntilDone for that).
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    /// @request_errors{30000,it returns as on success}
    void cancel() const;
    /// Waits until the status is final (finished, stopped or error) and returns it.
    /// @return ActionStatusFinished, ActionStatusStopped or ActionStatusError.
    /// @blocks Until the action ends: the status is polled every 1000 ms with no overall limit;
    /// each poll is one request of up to 30000 ms. An exception from a poll ends the wait. On the
    /// agent platform a poll answered with HTTP 404 reads as ActionStatusWaitingForStart, so the wait
    /// goes on for as long as the controller answers 404.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    /// @request_errors{30000,that poll reads as ActionStatusWaitingForStart and the wait goes on}
    ActionStatus waitUntilDone() const;
    /// The controller's number of the action, kept by the handle (no request).
    /// @return The id as the controller numbered it (an unsigned 32-bit number: ids above INT_MAX read
    ///     negative), 0 for an action that stands for no motion.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    int getActionId() const;
    /// The controller's name of the action kind, kept by the handle (no request).
    /// @return E.g. "MoveAction"; empty for an action that stands for no motion.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    std::string getActionName() const;
    /// Why the action ended as it did, asked from the controller (useful after ActionStatusError).
    /// @return The controller's reason text; may be empty.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    /// @request_errors{30000,it returns an empty text}
    std::string getReason() const;

    /// Whether the handle stands for no action. Does not throw or block.
    /// @return True when the handle holds no implementation or the implementation stands for no
    /// action (id 0).
    bool isEmpty() const;
    /// The negation of isEmpty. Does not throw or block.
    /// @return True when the handle stands for an action of the controller.
    bool isValid() const;
};

}  // namespace core
}  // namespace kiro
