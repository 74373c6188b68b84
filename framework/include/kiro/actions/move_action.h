#pragma once

#include <boost/shared_ptr.hpp>

#include "kiro/core/action.h"
#include "kiro/features/motion_planner/path.h"

namespace kiro {
namespace actions {
namespace detail {
class MoveActionImpl;
}  // namespace detail

/// An action whose implementation is a move action: remaining path and milestones, run time.
/// The handle stores its implementation as an ActionImpl pointer; the move operations cast it and
/// throw kiro::core::EmptyHandleException when it is missing or not a MoveActionImpl.
///
/// @threadsafety Every call blocks the calling thread until the controller's reply (any thread may
/// call, several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
/// @ingroup api_motion
class MoveAction : public kiro::core::Action {
public:
    /// An empty handle.
    MoveAction();
    /// Shares the action's implementation, whatever its kind; the move operations check the kind
    /// when called.
    /// @param action The action to share.
    MoveAction(const kiro::core::Action& action);  // NOLINT: a plain handle conversion
    /// A handle over the given implementation.
    /// @param impl The implementation; an empty pointer gives a handle without implementation.
    explicit MoveAction(boost::shared_ptr<detail::MoveActionImpl> impl);
    /// Shares the other handle's action.
    /// @param other The handle to copy.
    MoveAction(const MoveAction& other);
    /// Shares the other handle's action.
    /// @param other The handle to copy.
    /// @return This handle.
    MoveAction& operator=(const MoveAction& other);
    /// Drops this handle's reference; the action goes on.
    ~MoveAction();

    /// Checked conversion from a generic action. Does not throw or block.
    /// @param action The action to convert.
    /// @return A handle over the action's implementation when it is a MoveActionImpl, else an
    /// empty handle.
    static MoveAction fromAction(const kiro::core::Action& action);

    /// The part of the planned path the robot has not travelled yet, in the map frame (metres).
    /// @return The remaining path; empty for an action that stands for no motion.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no move implementation.
    /// @request_errors{30000,it returns an empty path}
    kiro::features::motion_planner::Path getRemainingPath() const;
    /// The milestones (the planner's way points) not reached yet, in the map frame (metres).
    /// @return The remaining milestones as a path; empty for an action that stands for no motion.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no move implementation.
    /// @request_errors{30000,it returns an empty path}
    kiro::features::motion_planner::Path getRemainingMilestones() const;
    /// How long the action has run, as the controller counts it (its number, passed through).
    /// @return The run time; 0 for an action that stands for no motion.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no move implementation.
    /// @request_errors{30000,it returns 0}
    int getRuntime() const;
};

}  // namespace actions
}  // namespace kiro
