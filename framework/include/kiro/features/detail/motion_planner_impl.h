#pragma once

#include <string>
#include <vector>

#include "kiro/actions/move_action.h"
#include "kiro/actions/velocity_control_move_action.h"
#include "kiro/core/detail/feature_impl.h"
#include "kiro/core/direction.h"
#include "kiro/core/location.h"
#include "kiro/core/rectangle.h"
#include "kiro/core/rotation.h"
#include "kiro/features/motion_planner/move_options.h"
#include "kiro/features/motion_planner/path.h"
#include "kiro/features/motion_planner/remote_path_finder_resource.h"

namespace kiro {
namespace features {
namespace detail {

/// Implementation interface of the motion planner. Every move, rotation and recovery operation starts
/// an action on the controller and returns its handle at once (the motion goes on).
/// @ingroup api_motion
class MotionPlannerImpl : public kiro::core::detail::FeatureImpl {
public:
    /// Releases the implementation.
    ~MotionPlannerImpl() override;
    /// The feature's dotted id.
    /// @return "kiro.features.motion_planner".
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// The features this one needs.
    /// @return Empty.
    std::vector<std::string> getDependencies() override;

    /// Starts a move to the target(s) along a path the controller plans.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param target Target position in metres, map frame.
    /// @param options Options of the motion; unset optionals are not sent. With no flag beyond
    ///     MoveOptionFlagAppending and MoveOptionFlagMilestone the short form is sent, which names those two
    ///     flags only: a set speed ratio and retry count are dropped there (the agent platform sends the full
    ///     form when a speed ratio is set; a retry count alone is dropped on both platforms).
    /// @param yaw Heading to end with, in radians, map frame, sent unchanged (not normalised) and only in the
    ///     full form; the controller uses it when options carry MoveOptionFlagWithYaw.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /*  6 */ virtual kiro::actions::MoveAction moveTo(const kiro::core::Location& target,
                                                      const motion_planner::MoveOptions& options,
                                                      float yaw) = 0;
    /// Starts a move to the target(s) along a path the controller plans.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param targets Target positions in order, in metres, map frame.
    /// @param options Options of the motion; unset optionals are not sent. With no flag beyond
    ///     MoveOptionFlagAppending and MoveOptionFlagMilestone the short form is sent, which names those two
    ///     flags only: a set speed ratio and retry count are dropped there (the agent platform sends the full
    ///     form when a speed ratio is set; a retry count alone is dropped on both platforms).
    /// @param yaw Heading to end with, in radians, map frame, sent unchanged (not normalised) and only in the
    ///     full form; the controller uses it when options carry MoveOptionFlagWithYaw.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /*  7 */ virtual kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets,
                                                      const motion_planner::MoveOptions& options,
                                                      float yaw) = 0;
    /// Starts a move to the target(s) with default options and no final heading; `appending` and
    /// `isMilestone` become the MoveOptionFlagAppending and MoveOptionFlagMilestone flags.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param target Target position in metres, map frame.
    /// @param appending True to append the targets to the running move instead of replacing it.
    /// @param isMilestone True to mark the targets as milestones of the path.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /*  8 */ virtual kiro::actions::MoveAction moveTo(const kiro::core::Location& target, bool appending,
                                                      bool isMilestone) = 0;
    /// Starts a move to the target(s) with default options and no final heading; `appending` and
    /// `isMilestone` become the MoveOptionFlagAppending and MoveOptionFlagMilestone flags.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param targets Target positions in order, in metres, map frame.
    /// @param appending True to append the targets to the running move instead of replacing it.
    /// @param isMilestone True to mark the targets as milestones of the path.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /*  9 */ virtual kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets,
                                                      bool appending, bool isMilestone) = 0;
    /// Starts a move towards an angle relative to the robot's heading.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param theta Angle to turn and move towards, in radians, relative to the robot's heading.
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The move's action.
    /* 10 */ virtual kiro::actions::MoveAction moveByTheta(float theta,
                                                           const motion_planner::MoveOptions& options) = 0;
    /// Starts a relative move in one of the controller's directions (default options when none are given).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param direction Direction code 0 to 3 of the relative move (passed through).
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The move's action.
    /* 11 */ virtual kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction,
                                                      const motion_planner::MoveOptions& options) = 0;
    /// Starts a relative move in one of the controller's directions (default options when none are given).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param direction Direction code 0 to 3 of the relative move (passed through).
    /// @return The move's action.
    /* 12 */ virtual kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction) = 0;
    /// Starts a turn on the spot to an absolute heading in the map frame (default options when none are
    /// given).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param orientation The heading to reach; yaw in radians, counter-clockwise from the map's x axis,
    ///     sent unchanged (not normalised; pitch and roll are not sent).
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The turn's action.
    /* 13 */ virtual kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& orientation,
                                                        const motion_planner::MoveOptions& options) = 0;
    /// Starts a turn on the spot to an absolute heading in the map frame (default options when none are
    /// given).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param orientation The heading to reach; yaw in radians, counter-clockwise from the map's x axis,
    ///     sent unchanged (not normalised; pitch and roll are not sent).
    /// @return The turn's action.
    /* 14 */ virtual kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& orientation) = 0;
    /// Starts a turn on the spot by an angle relative to the current heading (default options when none are
    /// given).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param rotation The turn; yaw in radians, counter-clockwise positive (pitch and roll are not sent).
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The turn's action.
    /* 15 */ virtual kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation,
                                                      const motion_planner::MoveOptions& options) = 0;
    /// Starts a turn on the spot by an angle relative to the current heading (default options when none are
    /// given).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param rotation The turn; yaw in radians, counter-clockwise positive (pitch and roll are not sent).
    /// @return The turn's action.
    /* 16 */ virtual kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation) = 0;
    /// Starts a relocalization inside `area`: the robot searches its pose there (and may move, as the options
    /// allow).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param area Where the robot should be, in metres, map frame.
    /// @param options Longest recovery time and allowed movement; unset members are not sent.
    /// @return The relocalization's action; wait for it with waitUntilDone(), then read
    ///     getLocalizationQuality().
    /* 17 */ virtual kiro::actions::MoveAction recoverLocalization(
        const kiro::core::RectangleF& area, const motion_planner::RecoverLocalizationOptions& options) = 0;
    /// Starts a relocalization using the charging dock as reference.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The relocalization's action.
    /* 18 */ virtual kiro::actions::MoveAction recoverLocalizationByDock() = 0;
    /// Starts a velocity-control action: the robot then follows the velocities set through the action.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The action; an empty handle when the controller started no velocity-control action.
    /* 19 */ virtual kiro::actions::VelocityControlMoveAction velocityControl() = 0;
    /// The action the controller is running now.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The running action; an empty-action handle when none runs.
    /* 20 */ virtual kiro::actions::MoveAction getCurrentAction() = 0;
    /// Asks the controller to plan a path from the robot to `target`, without moving.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param target Target position in metres, map frame.
    /// @return The planned path, locations in metres, map frame, in the controller's order.
    /* 21 */ virtual motion_planner::Path searchPath(const kiro::core::Location& target) = 0;
    /// Asks the controller to plan a path from `begin` to `end` on the map given in `resource`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param begin Start of the path, in metres, map frame.
    /// @param end End of the path, in metres, map frame.
    /// @param resource The map to plan on (the robot's surroundings), its pose and whether it was updated.
    /// @return The path (metres, map frame) and whether the search succeeded, failed or was cancelled.
    /* 22 */ virtual motion_planner::RemotePathFinderResult searchPathByRemote(
        const kiro::core::Location& begin, const kiro::core::Location& end,
        const motion_planner::RemotePathFinderResource& resource) = 0;
    /// Cancels a running searchPathByRemote.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The controller's answer: true when it cancelled the search.
    /* 23 */ virtual bool cancelRemotePathFinder() = 0;
    /// The robot's recently travelled track.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param count Number of most recent track points to read; sent unchanged (the SDK does not check it).
    /// @return The track's points in metres, map frame, in the controller's order.
    /* 24 */ virtual motion_planner::Path getRobotTrack(int count) = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
