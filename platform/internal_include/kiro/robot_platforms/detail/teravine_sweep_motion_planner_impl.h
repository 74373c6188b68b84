#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/features/detail/sweep_motion_planner_impl.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"
#include "kiro/robot_platforms/detail/teravine_motion_planner_impl.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The platforms' motion planner in its sweeping form, over the controller client. Reports the feature id
/// "kiro.features.sweep_motion_planner", so it serves as both the MotionPlanner and the SweepMotionPlanner.
///
/// The motion operations (moves, rotations, localization recovery, velocity control, current action,
/// path searches, robot track) are handed unchanged to an inner TeravineMotionPlannerImpl over the same
/// client. Each sweep operation makes one request and blocks the calling thread up to 30000 ms for the
/// reply (ConnectionTimeOutException after that; an error reply throws what TeravineErrorHandler maps it
/// to). Sweep starts return a SweepMoveAction over the reported action, or an empty one when the
/// controller reports an action that is no sweep; backHome returns the reported action as a MoveAction.
/// Arguments are not checked: empty lists go to the controller as they are.
///
/// Holds only the client and the inner planner; calls from several threads are independent. Must not be
/// called on the client's IO thread (inside a completion): the reply could never arrive.
class TeravineSweepMotionPlannerImpl : public kiro::features::detail::SweepMotionPlannerImpl {
public:
    explicit TeravineSweepMotionPlannerImpl(boost::shared_ptr<TeravineAsyncClient> client);
    ~TeravineSweepMotionPlannerImpl() override;

    /// True, without a request.
    bool isAvailable() override;
    /// True, without a request.
    bool isEnabled() override;

    // Motion operations: forwarded to the inner planner.
    kiro::actions::MoveAction moveTo(const kiro::core::Location& target,
                                     const kiro::features::motion_planner::MoveOptions& options,
                                     float yaw) override;
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets,
                                     const kiro::features::motion_planner::MoveOptions& options,
                                     float yaw) override;
    kiro::actions::MoveAction moveTo(const kiro::core::Location& target, bool appending,
                                     bool isMilestone) override;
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
    kiro::actions::VelocityControlMoveAction velocityControl() override;
    kiro::actions::MoveAction getCurrentAction() override;
    kiro::features::motion_planner::Path searchPath(const kiro::core::Location& target) override;
    kiro::features::motion_planner::RemotePathFinderResult searchPathByRemote(
        const kiro::core::Location& begin, const kiro::core::Location& end,
        const kiro::features::motion_planner::RemotePathFinderResource& resource) override;
    bool cancelRemotePathFinder() override;
    kiro::features::motion_planner::Path getRobotTrack(int count) override;

    // Sweep operations: one request each.
    kiro::actions::SweepMoveAction startSweep() override;
    kiro::actions::SweepMoveAction sweepSpot(const kiro::core::Location& spot) override;
    kiro::actions::MoveAction backHome(kiro::features::motion_planner::GoHomeFlag flag) override;
    float getSweepArea() override;
    kiro::actions::SweepMoveAction startRegionSweep(const std::vector<std::uint32_t>& regionIds,
                                                    const std::vector<std::uint32_t>& counts) override;
    /// One "insertregions" request with a list of this one region.
    void insertRegion(const kiro::features::Region& region) override;
    void insertRegions(const std::vector<kiro::features::Region>& regions) override;
    /// One "removeregions" request with a list of this one id.
    void removeRegion(std::uint32_t id) override;
    void removeRegions(const std::vector<std::uint32_t>& ids) override;
    /// One "updateregions" request with a list of this one region.
    void updateRegion(const kiro::features::Region& region) override;
    void updateRegions(const std::vector<kiro::features::Region>& regions) override;
    std::vector<kiro::features::Region> getRegions() override;
    std::vector<kiro::features::Region> getSweepingRegions() override;
    /// Several paths ("startfollowpathssweep").
    kiro::actions::SweepMoveAction startFollowPathsSweep(
        const std::vector<std::vector<kiro::core::Location> >& paths) override;
    /// One path ("startfollowpathsweep").
    kiro::actions::SweepMoveAction startFollowPathSweep(
        const kiro::features::motion_planner::Path& path) override;
    kiro::features::motion_planner::Path getPaintedSweepPath() override;
    std::vector<kiro::features::motion_planner::Path> getPaintedSweepPaths() override;

private:
    kiro::actions::MoveAction startAction_(
        const boost::function<void(TeravineAsyncClient::Callback<objects::MoveActionInfo>)>& operation);
    kiro::actions::SweepMoveAction startSweepAction_(
        const boost::function<void(TeravineAsyncClient::Callback<objects::MoveActionInfo>)>& operation);

    boost::shared_ptr<TeravineAsyncClient> client_;
    boost::shared_ptr<TeravineMotionPlannerImpl> motionPlanner_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
