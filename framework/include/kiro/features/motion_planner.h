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
/// action's handle; follow the motion through that handle (Action::waitUntilDone). A reply that names no
/// action (action type 0; on the agent platform also an HTTP 404) gives an empty action: isEmpty() is true
/// and it answers at once (status finished, no request); velocityControl gives a handle without
/// implementation instead, and so does a reply of an unknown type without a name. On a handle without
/// implementation isEmpty() gives true and isValid() false, without throwing; its other calls throw
/// kiro::core::EmptyHandleException. Exceptions of the
/// implementation pass unchanged (30000 ms per controller request, then ConnectionTimeOutException);
/// a handle without a motion planner implementation throws kiro::core::EmptyHandleException.
/// The handle is polymorphic (velocityControl is virtual) but has no virtual destructor: do not delete
/// a derived handle through a pointer to it.
///
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
/// @threadsafety Safe to call from several threads at once; copies may live on different threads.
/// @ingroup api_motion
class MotionPlanner : public kiro::core::Feature {
public:
    /// An empty handle: every operation throws kiro::core::EmptyHandleException.
    MotionPlanner();
    /// Views a feature handle as MotionPlanner; shares its implementation, whatever its kind (operations
    /// throw kiro::core::EmptyHandleException when it is not a motion planner).
    /// @param feature The feature handle, e.g. from RobotPlatform::getFeature.
    MotionPlanner(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    /// Copies the handle; both share one implementation.
    /// @param other The handle to copy.
    MotionPlanner(const MotionPlanner& other);
    /// Wraps an implementation (platforms make these; applications get handles from the platform).
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit MotionPlanner(boost::shared_ptr<detail::MotionPlannerImpl> impl);
    /// Makes this handle share `other`'s implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    MotionPlanner& operator=(const MotionPlanner& other);
    /// Releases the handle; the implementation goes with its last holder.
    ~MotionPlanner();

    /// Starts a move to the target(s) along a path the controller plans.
    /// @param target Target position in metres, map frame.
    /// @param options Options of the motion; unset optionals are not sent. With no flag beyond
    ///     MoveOptionFlagAppending and MoveOptionFlagMilestone the short form is sent, which names those two
    ///     flags only: a set speed ratio and retry count are dropped there (the agent platform sends the full
    ///     form when a speed ratio is set; a retry count alone is dropped on both platforms).
    /// @param yaw Heading to end with, in radians, map frame, sent unchanged (not normalised) and only in the
    ///     full form; the controller uses it when options carry MoveOptionFlagWithYaw.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveTo(const kiro::core::Location& target,
                                     const motion_planner::MoveOptions& options, float yaw) const;
    /// Starts a move to the target(s) along a path the controller plans.
    /// @param targets Target positions in order, in metres, map frame.
    /// @param options Options of the motion; unset optionals are not sent. With no flag beyond
    ///     MoveOptionFlagAppending and MoveOptionFlagMilestone the short form is sent, which names those two
    ///     flags only: a set speed ratio and retry count are dropped there (the agent platform sends the full
    ///     form when a speed ratio is set; a retry count alone is dropped on both platforms).
    /// @param yaw Heading to end with, in radians, map frame, sent unchanged (not normalised) and only in the
    ///     full form; the controller uses it when options carry MoveOptionFlagWithYaw.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets,
                                     const motion_planner::MoveOptions& options, float yaw) const;
    /// Starts a move to the target(s) with default options and no final heading; `appending` and
    /// `isMilestone` become the MoveOptionFlagAppending and MoveOptionFlagMilestone flags.
    /// @param target Target position in metres, map frame.
    /// @param appending True to append the targets to the running move instead of replacing it.
    /// @param isMilestone True to mark the targets as milestones of the path.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveTo(const kiro::core::Location& target, bool appending,
                                     bool isMilestone) const;
    /// Starts a move to the target(s) with default options and no final heading; `appending` and
    /// `isMilestone` become the MoveOptionFlagAppending and MoveOptionFlagMilestone flags.
    /// @param targets Target positions in order, in metres, map frame.
    /// @param appending True to append the targets to the running move instead of replacing it.
    /// @param isMilestone True to mark the targets as milestones of the path.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets, bool appending,
                                     bool isMilestone) const;
    /// Starts a move towards an angle relative to the robot's heading.
    /// @param theta Angle to turn and move towards, in radians, relative to the robot's heading.
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The move's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveByTheta(float theta, const motion_planner::MoveOptions& options) const;
    /// Starts a relative move in one of the controller's directions (default options when none are given).
    /// @param direction Direction code 0 to 3 of the relative move (passed through).
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The move's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction,
                                     const motion_planner::MoveOptions& options) const;
    /// Starts a relative move in one of the controller's directions (default options when none are given).
    /// @param direction Direction code 0 to 3 of the relative move (passed through).
    /// @return The move's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction) const;
    /// Starts a turn on the spot to an absolute heading in the map frame (default options when none are
    /// given).
    /// @param rotation The heading to reach; yaw in radians, counter-clockwise from the map's x axis, sent
    ///     unchanged (not normalised; pitch and roll are not sent).
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The turn's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& rotation,
                                       const motion_planner::MoveOptions& options) const;
    /// Starts a turn on the spot to an absolute heading in the map frame (default options when none are
    /// given).
    /// @param rotation The heading to reach; yaw in radians, counter-clockwise from the map's x axis, sent
    ///     unchanged (not normalised; pitch and roll are not sent).
    /// @return The turn's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& rotation) const;
    /// Starts a turn on the spot by an angle relative to the current heading (default options when none are
    /// given).
    /// @param rotation The turn; yaw in radians, counter-clockwise positive (pitch and roll are not sent).
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The turn's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation,
                                     const motion_planner::MoveOptions& options) const;
    /// Starts a turn on the spot by an angle relative to the current heading (default options when none are
    /// given).
    /// @param rotation The turn; yaw in radians, counter-clockwise positive (pitch and roll are not sent).
    /// @return The turn's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation) const;
    /// Starts a relocalization inside `area`: the robot searches its pose there (and may move, as the options
    /// allow).
    /// @param area Where the robot should be, in metres, map frame.
    /// @param options Longest recovery time and allowed movement; unset members are not sent.
    /// @return The relocalization's action; wait for it with waitUntilDone(), then read
    ///     getLocalizationQuality().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction recoverLocalization(
        const kiro::core::RectangleF& area, const motion_planner::RecoverLocalizationOptions& options) const;
    /// Starts a relocalization using the charging dock as reference.
    /// @return The relocalization's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction recoverLocalizationByDock() const;
    /// Starts a velocity-control action: the robot then follows the velocities set through the action.
    /// @return The action; an empty handle when the controller started no velocity-control action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    virtual kiro::actions::VelocityControlMoveAction velocityControl() const;
    /// The action the controller is running now.
    /// @return The running action; an empty-action handle when none runs.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::actions::MoveAction getCurrentAction() const;
    /// Asks the controller to plan a path from the robot to `target`, without moving.
    /// @param target Target position in metres, map frame.
    /// @return The planned path, locations in metres, map frame, in the controller's order.
    /// @throws kiro::robot_platforms::PathFindFailException on the core platform when the controller reports
    ///     that it found no path (the agent platform reports HTTP statuses only: see its call).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    motion_planner::Path searchPath(const kiro::core::Location& target) const;
    /// The robot's recently travelled track.
    /// @param count Number of most recent track points to read; sent unchanged (the SDK does not check it).
    /// @return The track's points in metres, map frame, in the controller's order.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    motion_planner::Path getRobotTrack(int count) const;
};

}  // namespace features
}  // namespace kiro
