/*
 * Provides a sweep-capable motion planner on top of an asynchronous controller client. Ordinary
 * motion and path calls go unchanged to an inner TeravineMotionPlannerImpl that is built on the
 * same client. Sweep, home, region and painted-path calls each bind a TeravineAsyncClient method
 * with its arguments, leaving the reply callback open as _1. Each one then runs through
 * teravineBlockingCall with kTeravineRequestTimeoutMs, so the caller waits for the reply or the
 * timeout. Calls that start an action turn the returned MoveActionInfo into a handle through
 * createActionImpl, and the sweep starters also wrap that handle as a SweepMoveAction.
 */
#include "kiro/robot_platforms/detail/teravine_sweep_motion_planner_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_action_factory.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
using kiro::actions::MoveAction;
using kiro::actions::SweepMoveAction;
using kiro::core::Location;
using kiro::features::Region;
using kiro::features::motion_planner::MoveOptions;
using kiro::features::motion_planner::Path;
using objects::MoveActionInfo;

// The inner planner gets the same client pointer, so pass-through calls and the sweep requests
// made here both go through one client object.
TeravineSweepMotionPlannerImpl::TeravineSweepMotionPlannerImpl(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client), motionPlanner_(new TeravineMotionPlannerImpl(client)) {}

// The inner planner is released before this object's own client reference. The client itself lives
// on for as long as any other shared_ptr still holds it.
TeravineSweepMotionPlannerImpl::~TeravineSweepMotionPlannerImpl() {
    motionPlanner_.reset();
    client_.reset();
}

// Always reports true without asking the controller; isEnabled below does the same.
bool TeravineSweepMotionPlannerImpl::isAvailable() {
    return true;
}

bool TeravineSweepMotionPlannerImpl::isEnabled() {
    return true;
}

// ---- motion operations: the inner planner's, unchanged ------------------------------------------

MoveAction TeravineSweepMotionPlannerImpl::moveTo(const Location& target, const MoveOptions& options,
                                                  float yaw) {
    return motionPlanner_->moveTo(target, options, yaw);
}

MoveAction TeravineSweepMotionPlannerImpl::moveTo(const std::vector<Location>& targets,
                                                  const MoveOptions& options, float yaw) {
    return motionPlanner_->moveTo(targets, options, yaw);
}

MoveAction TeravineSweepMotionPlannerImpl::moveTo(const Location& target, bool appending, bool isMilestone) {
    return motionPlanner_->moveTo(target, appending, isMilestone);
}

MoveAction TeravineSweepMotionPlannerImpl::moveTo(const std::vector<Location>& targets, bool appending,
                                                  bool isMilestone) {
    return motionPlanner_->moveTo(targets, appending, isMilestone);
}

MoveAction TeravineSweepMotionPlannerImpl::moveByTheta(float theta, const MoveOptions& options) {
    return motionPlanner_->moveByTheta(theta, options);
}

MoveAction TeravineSweepMotionPlannerImpl::moveBy(const kiro::core::Direction& direction,
                                                  const MoveOptions& options) {
    return motionPlanner_->moveBy(direction, options);
}

MoveAction TeravineSweepMotionPlannerImpl::moveBy(const kiro::core::Direction& direction) {
    return motionPlanner_->moveBy(direction);
}

MoveAction TeravineSweepMotionPlannerImpl::rotateTo(const kiro::core::Rotation& orientation,
                                                    const MoveOptions& options) {
    return motionPlanner_->rotateTo(orientation, options);
}

MoveAction TeravineSweepMotionPlannerImpl::rotateTo(const kiro::core::Rotation& orientation) {
    return motionPlanner_->rotateTo(orientation);
}

MoveAction TeravineSweepMotionPlannerImpl::rotate(const kiro::core::Rotation& rotation,
                                                  const MoveOptions& options) {
    return motionPlanner_->rotate(rotation, options);
}

MoveAction TeravineSweepMotionPlannerImpl::rotate(const kiro::core::Rotation& rotation) {
    return motionPlanner_->rotate(rotation);
}

MoveAction TeravineSweepMotionPlannerImpl::recoverLocalization(
    const kiro::core::RectangleF& area,
    const kiro::features::motion_planner::RecoverLocalizationOptions& options) {
    return motionPlanner_->recoverLocalization(area, options);
}

MoveAction TeravineSweepMotionPlannerImpl::recoverLocalizationByDock() {
    return motionPlanner_->recoverLocalizationByDock();
}

kiro::actions::VelocityControlMoveAction TeravineSweepMotionPlannerImpl::velocityControl() {
    return motionPlanner_->velocityControl();
}

// Returns whatever the inner planner holds as its current action. Nothing in this class feeds the
// sweep actions started below into it.
MoveAction TeravineSweepMotionPlannerImpl::getCurrentAction() {
    return motionPlanner_->getCurrentAction();
}

Path TeravineSweepMotionPlannerImpl::searchPath(const Location& target) {
    return motionPlanner_->searchPath(target);
}

kiro::features::motion_planner::RemotePathFinderResult TeravineSweepMotionPlannerImpl::searchPathByRemote(
    const Location& begin, const Location& end,
    const kiro::features::motion_planner::RemotePathFinderResource& resource) {
    return motionPlanner_->searchPathByRemote(begin, end, resource);
}

bool TeravineSweepMotionPlannerImpl::cancelRemotePathFinder() {
    return motionPlanner_->cancelRemotePathFinder();
}

Path TeravineSweepMotionPlannerImpl::getRobotTrack(int count) {
    return motionPlanner_->getRobotTrack(count);
}

// ---- sweep operations ---------------------------------------------------------------------------

MoveAction TeravineSweepMotionPlannerImpl::startAction_(
    const boost::function<void(TeravineAsyncClient::Callback<MoveActionInfo>)>& operation) {
    // Blocks until the client invokes the bound callback or the timeout passes. No failure is
    // caught here, so whatever the blocking call raises reaches the caller, and no handle is
    // created.
    const MoveActionInfo info = teravineBlockingCall<MoveActionInfo>(kTeravineRequestTimeoutMs, operation);
    // The client goes to createActionImpl together with the reply, so the handle is built over the
    // same client that started the action.
    return createActionImpl(client_, info);
}

// A reply that reports no sweep action gives an empty handle rather than a failure.
SweepMoveAction TeravineSweepMotionPlannerImpl::startSweepAction_(
    const boost::function<void(TeravineAsyncClient::Callback<MoveActionInfo>)>& operation) {
    // Every sweep starter funnels through here, so it shares one request path with backHome and
    // differs only in the handle type it returns.
    return SweepMoveAction::fromAction(startAction_(operation));
}

SweepMoveAction TeravineSweepMotionPlannerImpl::startSweep() {
    // boost::bind stores its own copy of client_, which keeps the client alive while the blocking
    // call runs. The placeholder _1 is where teravineBlockingCall passes its completion callback.
    return startSweepAction_(boost::bind(&TeravineAsyncClient::startSweep, client_, _1));
}

SweepMoveAction TeravineSweepMotionPlannerImpl::sweepSpot(const Location& spot) {
    // The spot is stored by value in the binder, so the caller's Location need not outlive the
    // request.
    return startSweepAction_(boost::bind(&TeravineAsyncClient::sweepSpot, client_, spot, _1));
}

MoveAction TeravineSweepMotionPlannerImpl::backHome(kiro::features::motion_planner::GoHomeFlag flag) {
    // Going home yields a plain MoveAction, so this skips the SweepMoveAction conversion and uses
    // startAction_ directly.
    return startAction_(boost::bind(&TeravineAsyncClient::backHome, client_, flag, _1));
}

float TeravineSweepMotionPlannerImpl::getSweepArea() {
    // The float in the reply is returned as is; no action is created for this query.
    return teravineBlockingCall<float>(kTeravineRequestTimeoutMs,
                                       boost::bind(&TeravineAsyncClient::getSweepArea, client_, _1));
}

SweepMoveAction TeravineSweepMotionPlannerImpl::startRegionSweep(const std::vector<std::uint32_t>& regionIds,
                                                                 const std::vector<std::uint32_t>& counts) {
    // Both vectors are copied into the binder and forwarded unchanged; nothing here checks or
    // pairs their elements.
    return startSweepAction_(
        boost::bind(&TeravineAsyncClient::startRegionSweep, client_, regionIds, counts, _1));
}

void TeravineSweepMotionPlannerImpl::insertRegion(const Region& region) {
    // The single region is wrapped in a one-element vector and sent as the batch insertRegions
    // request. The single and batch forms therefore send the same request.
    const std::vector<Region> regions(1, region);
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::insertRegions, client_, regions, _1));
}

void TeravineSweepMotionPlannerImpl::insertRegions(const std::vector<Region>& regions) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::insertRegions, client_, regions, _1));
}

void TeravineSweepMotionPlannerImpl::removeRegion(std::uint32_t id) {
    // As with insertRegion, one id becomes a one-element list for the batch removeRegions request.
    const std::vector<unsigned int> ids(1, id);
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::removeRegions, client_, ids, _1));
}

void TeravineSweepMotionPlannerImpl::removeRegions(const std::vector<std::uint32_t>& ids) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::removeRegions, client_, ids, _1));
}

void TeravineSweepMotionPlannerImpl::updateRegion(const Region& region) {
    // Single-region updates are also sent as the batch updateRegions request with one element.
    const std::vector<Region> regions(1, region);
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::updateRegions, client_, regions, _1));
}

void TeravineSweepMotionPlannerImpl::updateRegions(const std::vector<Region>& regions) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::updateRegions, client_, regions, _1));
}

std::vector<Region> TeravineSweepMotionPlannerImpl::getRegions() {
    // The controller's region list is returned as received, with no filtering or caching here.
    return teravineBlockingCall<std::vector<Region> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getRegions, client_, _1));
}

std::vector<Region> TeravineSweepMotionPlannerImpl::getSweepingRegions() {
    return teravineBlockingCall<std::vector<Region> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getSweepingRegions, client_, _1));
}

SweepMoveAction TeravineSweepMotionPlannerImpl::startFollowPathsSweep(
    const std::vector<std::vector<Location> >& paths) {
    // Takes several paths at once, each a list of locations. startFollowPathSweep below takes a
    // single Path instead, and each form uses its own client request.
    return startSweepAction_(boost::bind(&TeravineAsyncClient::startFollowPathsSweep, client_, paths, _1));
}

SweepMoveAction TeravineSweepMotionPlannerImpl::startFollowPathSweep(const Path& path) {
    return startSweepAction_(boost::bind(&TeravineAsyncClient::startFollowPathSweep, client_, path, _1));
}

Path TeravineSweepMotionPlannerImpl::getPaintedSweepPath() {
    // Returns one painted path; getPaintedSweepPaths below asks for the list form with a separate
    // request.
    return teravineBlockingCall<Path>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::getPaintedSweepPath, client_, _1));
}

std::vector<Path> TeravineSweepMotionPlannerImpl::getPaintedSweepPaths() {
    return teravineBlockingCall<std::vector<Path> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getPaintedSweepPaths, client_, _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
