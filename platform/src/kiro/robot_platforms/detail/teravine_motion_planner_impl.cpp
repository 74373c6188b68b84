/*
 * Implements the motion planner over the shared controller client. Each motion command binds its
 * client method and gives it to startAction_, which waits for the controller's MoveActionInfo
 * reply and turns it, through createActionImpl, into a MoveAction bound to the same client.
 * Callers then follow the motion through that action, not through this object. Path queries, the
 * robot track and cancelRemotePathFinder return their replies directly. The convenience overloads
 * build MoveOptions, either default or from flags, and call the fuller forms.
 */
#include "kiro/robot_platforms/detail/teravine_motion_planner_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_action_factory.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
using kiro::actions::MoveAction;
using kiro::core::Location;
using kiro::features::motion_planner::MoveOptions;
using kiro::features::motion_planner::Path;
using objects::MoveActionInfo;

TeravineMotionPlannerImpl::TeravineMotionPlannerImpl(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client) {}

TeravineMotionPlannerImpl::~TeravineMotionPlannerImpl() {}

bool TeravineMotionPlannerImpl::isAvailable() {
    return true;
}
bool TeravineMotionPlannerImpl::isEnabled() {
    return true;
}

// Blocks until the controller confirms the action or the timeout ends the wait. createActionImpl
// builds the returned handle from the reply, so a timeout or error yields an exception rather than
// an action.
MoveAction TeravineMotionPlannerImpl::startAction_(
    const boost::function<void(TeravineAsyncClient::Callback<MoveActionInfo>)>& operation) {
    const MoveActionInfo info = teravineBlockingCall<MoveActionInfo>(kTeravineRequestTimeoutMs, operation);
    return createActionImpl(client_, info);
}

// The shorter forms go through the virtual table to the fuller ones, so an override of a fuller form
// also receives them.

MoveAction TeravineMotionPlannerImpl::moveTo(const Location& target, const MoveOptions& options, float yaw) {
    // A single target becomes a one-element list, so every target form ends in the list form that
    // sends the request.
    return moveTo(std::vector<Location>(1, target), options, yaw);
}

MoveAction TeravineMotionPlannerImpl::moveTo(const std::vector<Location>& targets, const MoveOptions& options,
                                             float yaw) {
    return startAction_(boost::bind(&TeravineAsyncClient::moveTo, client_, targets, options, yaw, _1));
}

MoveAction TeravineMotionPlannerImpl::moveTo(const Location& target, bool appending, bool isMilestone) {
    return moveTo(std::vector<Location>(1, target), appending, isMilestone);
}

MoveAction TeravineMotionPlannerImpl::moveTo(const std::vector<Location>& targets, bool appending,
                                             bool isMilestone) {
    MoveOptions options;
    // Each flag is ORed in independently. For example, appending true and isMilestone false sets
    // only MoveOptionFlagAppending, and both true sets both bits.
    if (appending) options.flags() |= kiro::features::motion_planner::MoveOptionFlagAppending;
    if (isMilestone) options.flags() |= kiro::features::motion_planner::MoveOptionFlagMilestone;
    // This form always sends yaw 0.0f.
    return moveTo(targets, options, 0.0f);
}

MoveAction TeravineMotionPlannerImpl::moveByTheta(float theta, const MoveOptions& options) {
    return startAction_(boost::bind(&TeravineAsyncClient::moveByTheta, client_, theta, options, _1));
}

MoveAction TeravineMotionPlannerImpl::moveBy(const kiro::core::Direction& direction,
                                             const MoveOptions& options) {
    return startAction_(boost::bind(&TeravineAsyncClient::moveBy, client_, direction, options, _1));
}

MoveAction TeravineMotionPlannerImpl::moveBy(const kiro::core::Direction& direction) {
    // The forms without options send default-constructed MoveOptions.
    return moveBy(direction, MoveOptions());
}

MoveAction TeravineMotionPlannerImpl::rotateTo(const kiro::core::Rotation& orientation,
                                               const MoveOptions& options) {
    return startAction_(boost::bind(&TeravineAsyncClient::rotateTo, client_, orientation, options, _1));
}

MoveAction TeravineMotionPlannerImpl::rotateTo(const kiro::core::Rotation& orientation) {
    return rotateTo(orientation, MoveOptions());
}

MoveAction TeravineMotionPlannerImpl::rotate(const kiro::core::Rotation& rotation,
                                             const MoveOptions& options) {
    return startAction_(boost::bind(&TeravineAsyncClient::rotate, client_, rotation, options, _1));
}

MoveAction TeravineMotionPlannerImpl::rotate(const kiro::core::Rotation& rotation) {
    return rotate(rotation, MoveOptions());
}

MoveAction TeravineMotionPlannerImpl::recoverLocalization(
    const kiro::core::RectangleF& area,
    const kiro::features::motion_planner::RecoverLocalizationOptions& options) {
    return startAction_(boost::bind(&TeravineAsyncClient::recoverLocalization, client_, area, options, _1));
}

MoveAction TeravineMotionPlannerImpl::recoverLocalizationByDock() {
    return startAction_(boost::bind(&TeravineAsyncClient::recoverLocalizationByDock, client_, _1));
}

// The controller answers with an ordinary MoveActionInfo, and fromAction converts the generic
// action into the velocity-control form.
kiro::actions::VelocityControlMoveAction TeravineMotionPlannerImpl::velocityControl() {
    return kiro::actions::VelocityControlMoveAction::fromAction(
        startAction_(boost::bind(&TeravineAsyncClient::velocityControl, client_, _1)));
}

// The controller's current action also goes through startAction_. The caller therefore gets a
// fresh handle built the same way as one for a newly started motion.
MoveAction TeravineMotionPlannerImpl::getCurrentAction() {
    return startAction_(boost::bind(&TeravineAsyncClient::getCurrentAction, client_, _1));
}

Path TeravineMotionPlannerImpl::searchPath(const Location& target) {
    return teravineBlockingCall<Path>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::searchPath, client_, target, _1));
}

kiro::features::motion_planner::RemotePathFinderResult TeravineMotionPlannerImpl::searchPathByRemote(
    const Location& begin, const Location& end,
    const kiro::features::motion_planner::RemotePathFinderResource& resource) {
    return teravineBlockingCall<kiro::features::motion_planner::RemotePathFinderResult>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::searchPathByRemote, client_, begin, end, resource, _1));
}

bool TeravineMotionPlannerImpl::cancelRemotePathFinder() {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::cancelRemotePathFinder, client_, _1));
}

// count is passed through unchanged; any limit on it is the controller's.
Path TeravineMotionPlannerImpl::getRobotTrack(int count) {
    return teravineBlockingCall<Path>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::getRobotTrack, client_, count, _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
