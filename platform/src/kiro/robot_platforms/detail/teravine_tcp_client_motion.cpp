/*
 * Defines the motion, action-control and path-search members of TeravineTcpClient. Each body voids
 * its parameters and passes its callback to completeNotWired_. Members that start motion return a
 * MoveActionInfo, members that query an action take an unsigned id, and members that command an
 * existing action take an ErrorCallback. No id is stored or looked up, so nothing ties a value
 * returned by moveTo to a later pauseAction or cancelAction in these bodies. Calls may arrive in
 * any order and see the same behaviour.
 */
#include "kiro/robot_platforms/detail/teravine_tcp_client.h"

// Operations of the controller vocabulary: motion and actions.
// Each names its command, builds its "args" and ends in one call of request<T>(command, args, callback).

namespace kiro {
namespace robot_platforms {
namespace detail {

// The id is passed by const reference and then voided. Any id, including 0 or one from a finished
// action, yields the same forwarding of the Path callback.
void TeravineTcpClient::getRemainingPath(const unsigned int& id,
                                         Callback<kiro::features::motion_planner::Path> callback) {
    (void)id;
    completeNotWired_(callback);
}

// getRemainingMilestones uses the same Path result type as getRemainingPath. Only the member
// called tells the two apart.
void TeravineTcpClient::getRemainingMilestones(const unsigned int& id,
                                               Callback<kiro::features::motion_planner::Path> callback) {
    (void)id;
    completeNotWired_(callback);
}

void TeravineTcpClient::getActionReason(const unsigned int& id, Callback<std::string> callback) {
    (void)id;
    completeNotWired_(callback);
}

void TeravineTcpClient::getRuntime(const unsigned int& id, Callback<int> callback) {
    (void)id;
    completeNotWired_(callback);
}

void TeravineTcpClient::getSweepTimeById(const unsigned int& id, Callback<int> callback) {
    (void)id;
    completeNotWired_(callback);
}

void TeravineTcpClient::getSweepAreaById(const unsigned int& id, Callback<float> callback) {
    (void)id;
    completeNotWired_(callback);
}

// The points list is not inspected, so an empty list, a single point or many points, and any yaw
// such as 0.0f or 3.14f, all end in the same completeNotWired_ call.
void TeravineTcpClient::moveTo(const std::vector<kiro::core::Location>& points,
                               const kiro::features::motion_planner::MoveOptions& options, float yaw,
                               Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)points;
    (void)options;
    (void)yaw;
    completeNotWired_(callback);
}

void TeravineTcpClient::moveBy(const kiro::core::Direction& direction,
                               const kiro::features::motion_planner::MoveOptions& options,
                               Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)direction;
    (void)options;
    completeNotWired_(callback);
}

// theta is a plain float with no range check. Values such as -7.0f or NaN are voided like any
// other before the callback is forwarded.
void TeravineTcpClient::moveByTheta(
    float theta, const kiro::features::motion_planner::MoveOptions& options,
    Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)theta;
    (void)options;
    completeNotWired_(callback);
}

void TeravineTcpClient::rotateTo(const kiro::core::Rotation& rotation,
                                 const kiro::features::motion_planner::MoveOptions& options,
                                 Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)rotation;
    (void)options;
    completeNotWired_(callback);
}

void TeravineTcpClient::rotate(const kiro::core::Rotation& rotation,
                               const kiro::features::motion_planner::MoveOptions& options,
                               Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)rotation;
    (void)options;
    completeNotWired_(callback);
}

// The recovery area and its options are discarded. A degenerate RectangleF is not distinguished
// from a valid one here.
void TeravineTcpClient::recoverLocalization(
    const kiro::core::RectangleF& area,
    const kiro::features::motion_planner::RecoverLocalizationOptions& options,
    Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)area;
    (void)options;
    completeNotWired_(callback);
}

void TeravineTcpClient::recoverLocalizationByDock(
    Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::velocityControl(
    Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    completeNotWired_(callback);
}

// cancelAction takes an ErrorCallback, so its result carries no payload type. The id is not
// validated against any running action.
void TeravineTcpClient::cancelAction(const unsigned int& id, ErrorCallback callback) {
    (void)id;
    completeNotWired_(callback);
}

void TeravineTcpClient::getActionStatus(const unsigned int& id, Callback<kiro::core::ActionStatus> callback) {
    (void)id;
    completeNotWired_(callback);
}

void TeravineTcpClient::getCurrentAction(
    Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::searchPath(const kiro::core::Location& target,
                                   Callback<kiro::features::motion_planner::Path> callback) {
    (void)target;
    completeNotWired_(callback);
}

// Both endpoints and the resource are voided. A begin equal to end is not short-circuited and
// still goes to completeNotWired_.
void TeravineTcpClient::searchPathByRemote(
    const kiro::core::Location& begin, const kiro::core::Location& end,
    const kiro::features::motion_planner::RemotePathFinderResource& resource,
    Callback<kiro::features::motion_planner::RemotePathFinderResult> callback) {
    (void)begin;
    (void)end;
    (void)resource;
    completeNotWired_(callback);
}

void TeravineTcpClient::cancelRemotePathFinder(Callback<bool> callback) {
    completeNotWired_(callback);
}

// The enable flag is not retained, so a following getMovementEnable does not reflect it through
// these bodies.
void TeravineTcpClient::setMovementEnable(bool enable, Callback<bool> callback) {
    (void)enable;
    completeNotWired_(callback);
}

void TeravineTcpClient::getMovementEnable(Callback<bool> callback) {
    completeNotWired_(callback);
}

// pauseAction and resumeAction are symmetric, and neither records a paused state. Calling
// resumeAction without a prior pauseAction follows the same path.
void TeravineTcpClient::pauseAction(const unsigned int& id, ErrorCallback callback) {
    (void)id;
    completeNotWired_(callback);
}

void TeravineTcpClient::resumeAction(const unsigned int& id, ErrorCallback callback) {
    (void)id;
    completeNotWired_(callback);
}

// For setVelocity(7, 0.5f, 0.0f, 0.1f, cb), the id and all three velocity components are cast to
// void and only cb reaches completeNotWired_. No limit is applied to the components.
void TeravineTcpClient::setVelocity(const unsigned int& id, float vx, float vy, float omega,
                                    ErrorCallback callback) {
    (void)id;
    (void)vx;
    (void)vy;
    (void)omega;
    completeNotWired_(callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
