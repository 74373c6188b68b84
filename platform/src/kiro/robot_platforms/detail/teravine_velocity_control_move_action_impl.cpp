/*
 * Wraps a move action so that each status, progress and control query forwards to the held action_
 * object. It adds setVelocity, which sends a velocity command through the async client. The
 * constructor passes the same client instance to client_ and to action_, so the velocity command
 * and the action's own traffic go over one connection. setVelocity reads the id from action_, so
 * the command always names the action this object wraps.
 */
#include "kiro/robot_platforms/detail/teravine_velocity_control_move_action_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_blocking_call.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using kiro::core::ActionStatus;
using kiro::features::motion_planner::Path;

// This out-of-class definition gives the in-class constant its storage, which the language
// requires whenever the constant is bound to a reference.
const int TeravineVelocityControlMoveActionImpl::kSetVelocityTimeoutMs;

TeravineVelocityControlMoveActionImpl::TeravineVelocityControlMoveActionImpl(
    boost::shared_ptr<TeravineAsyncClient> client, std::uint32_t actionId, const std::string& actionName)
    : client_(client), action_(client, actionId, actionName) {}

TeravineVelocityControlMoveActionImpl::~TeravineVelocityControlMoveActionImpl() {}

ActionStatus TeravineVelocityControlMoveActionImpl::getStatus() {
    return action_.getStatus();
}
std::string TeravineVelocityControlMoveActionImpl::getStage() {
    return action_.getStage();
}
float TeravineVelocityControlMoveActionImpl::getProgress() {
    return action_.getProgress();
}
void TeravineVelocityControlMoveActionImpl::cancel() {
    action_.cancel();
}
ActionStatus TeravineVelocityControlMoveActionImpl::waitUntilDone() {
    return action_.waitUntilDone();
}
bool TeravineVelocityControlMoveActionImpl::isEmpty() {
    return action_.isEmpty();
}
std::uint32_t TeravineVelocityControlMoveActionImpl::getActionId() {
    return action_.getActionId();
}
std::string TeravineVelocityControlMoveActionImpl::getActionName() {
    return action_.getActionName();
}
std::string TeravineVelocityControlMoveActionImpl::getReason() {
    return action_.getReason();
}
Path TeravineVelocityControlMoveActionImpl::getRemainingPath() {
    return action_.getRemainingPath();
}
Path TeravineVelocityControlMoveActionImpl::getRemainingMilestones() {
    return action_.getRemainingMilestones();
}
int TeravineVelocityControlMoveActionImpl::getRuntime() {
    return action_.getRuntime();
}

void TeravineVelocityControlMoveActionImpl::setVelocity(float vx, float vy, float omega) {
    // The id comes from the wrapped action rather than being stored twice, so it cannot drift from
    // what getActionId reports.
    const std::uint32_t id = action_.getActionId();
    // boost::bind fixes the client, id and the three velocity components, and leaves _1 open for
    // the callback that teravineBlockingCall supplies; kSetVelocityTimeoutMs is handed over as
    // that call's limit.
    teravineBlockingCall<void>(
        kSetVelocityTimeoutMs,
        boost::bind(&TeravineAsyncClient::setVelocity, client_, id, vx, vy, omega, boost::placeholders::_1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
