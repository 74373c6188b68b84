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
class MotionPlannerImpl : public kiro::core::detail::FeatureImpl {
public:
    ~MotionPlannerImpl() override;
    /// "kiro.features.motion_planner"
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// Empty.
    std::vector<std::string> getDependencies() override;

    /*  6 */ virtual kiro::actions::MoveAction moveTo(const kiro::core::Location& target,
                                                      const motion_planner::MoveOptions& options,
                                                      float yaw) = 0;
    /*  7 */ virtual kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets,
                                                      const motion_planner::MoveOptions& options,
                                                      float yaw) = 0;
    /*  8 */ virtual kiro::actions::MoveAction moveTo(const kiro::core::Location& target, bool appending,
                                                      bool isMilestone) = 0;
    /*  9 */ virtual kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets,
                                                      bool appending, bool isMilestone) = 0;
    /* 10 */ virtual kiro::actions::MoveAction moveByTheta(float theta,
                                                           const motion_planner::MoveOptions& options) = 0;
    /* 11 */ virtual kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction,
                                                      const motion_planner::MoveOptions& options) = 0;
    /* 12 */ virtual kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction) = 0;
    /* 13 */ virtual kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& orientation,
                                                        const motion_planner::MoveOptions& options) = 0;
    /* 14 */ virtual kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& orientation) = 0;
    /* 15 */ virtual kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation,
                                                      const motion_planner::MoveOptions& options) = 0;
    /* 16 */ virtual kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation) = 0;
    /* 17 */ virtual kiro::actions::MoveAction recoverLocalization(
        const kiro::core::RectangleF& area, const motion_planner::RecoverLocalizationOptions& options) = 0;
    /* 18 */ virtual kiro::actions::MoveAction recoverLocalizationByDock() = 0;
    /* 19 */ virtual kiro::actions::VelocityControlMoveAction velocityControl() = 0;
    /// The action running on the controller.
    /* 20 */ virtual kiro::actions::MoveAction getCurrentAction() = 0;
    /* 21 */ virtual motion_planner::Path searchPath(const kiro::core::Location& target) = 0;
    /* 22 */ virtual motion_planner::RemotePathFinderResult searchPathByRemote(
        const kiro::core::Location& begin, const kiro::core::Location& end,
        const motion_planner::RemotePathFinderResource& resource) = 0;
    /* 23 */ virtual bool cancelRemotePathFinder() = 0;
    /* 24 */ virtual motion_planner::Path getRobotTrack(int count) = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
