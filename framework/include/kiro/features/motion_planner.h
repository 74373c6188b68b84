#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/actions/move_action.h"
#include "kiro/actions/velocity_control_move_action.h"
#include "kiro/core/direction.h"
#include "kiro/core/feature.h"
#include "kiro/core/location.h"
#include "kiro/core/rectangle.h"
#include "kiro/core/rotation.h"
#include "kiro/features/motion_planner/move_options.h"
#include "kiro/features/motion_planner/path.h"

namespace kiro {
namespace features {
namespace detail {
class MotionPlannerImpl;
}  // namespace detail

/// The motion planner feature: moves, rotations, localization recovery, velocity control, path search.
///
/// Each operation that starts a motion returns as soon as the controller has accepted it, with the
/// action's handle; follow the motion through that handle (Action::waitUntilDone). Exceptions of the
/// implementation pass unchanged (30000 ms per controller request, then ConnectionTimeOutException);
/// a handle without a motion planner implementation throws kiro::core::EmptyHandleException.
/// The handle is polymorphic (velocityControl is virtual) but has no virtual destructor: do not delete
/// a derived handle through a pointer to it.
///
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
class MotionPlanner : public kiro::core::Feature {
public:
    MotionPlanner();
    MotionPlanner(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    MotionPlanner(const MotionPlanner& other);
    explicit MotionPlanner(boost::shared_ptr<detail::MotionPlannerImpl> impl);
    MotionPlanner& operator=(const MotionPlanner& other);
    ~MotionPlanner();

    kiro::actions::MoveAction moveTo(const kiro::core::Location& target,
                                     const motion_planner::MoveOptions& options, float yaw) const;
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets,
                                     const motion_planner::MoveOptions& options, float yaw) const;
    kiro::actions::MoveAction moveTo(const kiro::core::Location& target, bool appending,
                                     bool isMilestone) const;
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets, bool appending,
                                     bool isMilestone) const;
    kiro::actions::MoveAction moveByTheta(float theta, const motion_planner::MoveOptions& options) const;
    kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction,
                                     const motion_planner::MoveOptions& options) const;
    kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction) const;
    kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& rotation,
                                       const motion_planner::MoveOptions& options) const;
    kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& rotation) const;
    kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation,
                                     const motion_planner::MoveOptions& options) const;
    kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation) const;
    kiro::actions::MoveAction recoverLocalization(
        const kiro::core::RectangleF& area, const motion_planner::RecoverLocalizationOptions& options) const;
    kiro::actions::MoveAction recoverLocalizationByDock() const;
    /// The handle is empty when the controller did not start a velocity-control action.
    virtual kiro::actions::VelocityControlMoveAction velocityControl() const;
    /// The action running on the controller (an empty-action handle when none runs).
    kiro::actions::MoveAction getCurrentAction() const;
    motion_planner::Path searchPath(const kiro::core::Location& target) const;
    motion_planner::Path getRobotTrack(int count) const;
};

}  // namespace features
}  // namespace kiro
