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
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
class MoveAction : public kiro::core::Action {
public:
    /// An empty handle.
    MoveAction();
    /// Shares the action's implementation, whatever its kind.
    MoveAction(const kiro::core::Action& action);  // NOLINT: a plain handle conversion
    /// An empty pointer gives a handle without implementation.
    explicit MoveAction(boost::shared_ptr<detail::MoveActionImpl> impl);
    MoveAction(const MoveAction& other);
    MoveAction& operator=(const MoveAction& other);
    ~MoveAction();

    /// A handle over the action's implementation when it is a MoveActionImpl, else an empty handle.
    static MoveAction fromAction(const kiro::core::Action& action);

    /// One request each.
    kiro::features::motion_planner::Path getRemainingPath() const;
    kiro::features::motion_planner::Path getRemainingMilestones() const;
    int getRuntime() const;
};

}  // namespace actions
}  // namespace kiro
