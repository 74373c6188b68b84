#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/features/detail/motion_planner_impl.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The motion planner over the controller client. Each operation makes one request and blocks the
/// calling thread up to 30000 ms for the reply (ConnectionTimeOutException after that; an error reply
/// throws what TeravineErrorHandler maps it to, e.g. PathFindFailException). Operations that start a
/// motion return the action's handle (built by createActionImpl) as soon as the controller replies.
/// Holds only the client; read-only after construction, so calls from several threads are independent.
/// Must not be called on the client's IO thread.
class TeravineMotionPlannerImpl : public kiro::features::detail::MotionPlannerImpl {
public:
    explicit TeravineMotionPlannerImpl(boost::shared_ptr<TeravineAsyncClient> client);
    ~TeravineMotionPlannerImpl() override;

    bool isAvailable() override;
    bool isEnabled() override;

    kiro::actions::MoveAction moveTo(const kiro::core::Location& target,
                                     const kiro::features::motion_planner::MoveOptions& options,
                                     float yaw) override;
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets,
                                     const kiro::features::motion_planner::MoveOptions& options,
                                     float yaw) override;
    kiro::actions::MoveAction moveTo(const kiro::core::Location& target, bool appending,
                                     bool isMilestone) override;
    /// Sends flags 1 ("appending") and 2 ("milestone") as asked, no other option, yaw 0.
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets, bool appending,
                                     bool isMilestone) override;
    kiro::actions::MoveAction moveByTheta(
        float theta, const kiro::features::motion_planner::MoveOptions& options) override;
    kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction,
                                     const kiro::features::motion_planner::MoveOptions& options) override;
    kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction) override;
    kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& orientation,
                                       const kiro::features::motion_planner::MoveOptions& options) override;
    kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& orientation) override;
    kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation,
                                     const kiro::features::motion_planner::MoveOptions& options) override;
    kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation) override;
    kiro::actions::MoveAction recoverLocalization(
        const kiro::core::RectangleF& area,
        const kiro::features::motion_planner::RecoverLocalizationOptions& options) override;
    kiro::actions::MoveAction recoverLocalizationByDock() override;
    /// An empty handle when the controller's reply is not a velocity-control action (type 12).
    kiro::actions::VelocityControlMoveAction velocityControl() override;
    kiro::actions::MoveAction getCurrentAction() override;
    kiro::features::motion_planner::Path searchPath(const kiro::core::Location& target) override;
    kiro::features::motion_planner::RemotePathFinderResult searchPathByRemote(
        const kiro::core::Location& begin, const kiro::core::Location& end,
        const kiro::features::motion_planner::RemotePathFinderResource& resource) override;
    bool cancelRemotePathFinder() override;
    kiro::features::motion_planner::Path getRobotTrack(int count) override;

private:
    kiro::actions::MoveAction startAction_(
        const boost::function<void(TeravineAsyncClient::Callback<objects::MoveActionInfo>)>& operation);

    boost::shared_ptr<TeravineAsyncClient> client_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
