/*
 * Turns each motion and action operation of the client into one controller request made of a
 * command word, JSON args and a callback. Per-action queries and controls address an action by id
 * through idArgs, while the move, rotate and recovery commands return MoveActionInfo. moveTo
 * chooses between a compact form and a full form from the option flags, and rotations send only
 * the yaw. The anonymous-namespace helpers are private to this translation unit, so idArgs here is
 * a separate copy of the one in the localization file, built the same way.
 */
#include "kiro/features/motion_planner/remote_path_finder_resource.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"

// Operations of the controller vocabulary: motion and actions.
// Each names its command, builds its "args" and ends in one call of request<T>(command, args, callback).

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace mp = kiro::features::motion_planner;
using kiro::robot_platforms::detail::objects::MoveActionInfo;
using kiro::system::serialization::toJson;

// Serves the per-action queries, cancel, pause and resume, and is also the base of setVelocity's
// args.
Json::Value idArgs(unsigned int id) {
    Json::Value args;
    args["id"] = toJson<unsigned int>(id);
    return args;
}

Json::Value rotationArgs(const kiro::core::Rotation& rotation, const mp::MoveOptions& options) {
    // The controller turns about the vertical axis only: pitch and roll are not sent.
    Json::Value args;
    // Only the yaw is sent, under "angle". Two rotations that differ only in pitch or roll
    // therefore produce identical requests.
    args["angle"] = toJson<double>(rotation.yaw());
    args["options"] = toJson<mp::MoveOptions>(options);
    return args;
}

// The command of the compact move form, chosen by the "appending" (bit 0) and "milestone" (bit 1) flags.
const char* compactMoveCommand(std::uint32_t flags) {
    const bool appending = (flags & mp::MoveOptionFlagAppending) != 0;
    const bool milestone = (flags & mp::MoveOptionFlagMilestone) != 0;
    // Covers four cases: appending and milestone give "movewithappend", appending alone gives
    // "movewithappendtargets", milestone alone gives "moveto", and neither gives "movetotargets".
    // The milestone-only word is the same one that the full form uses.
    if (appending) return milestone ? "movewithappend" : "movewithappendtargets";
    return milestone ? "moveto" : "movetotargets";
}

}  // namespace

void TeravineTcpClient::getRemainingPath(const unsigned int& id, Callback<mp::Path> callback) {
    request<mp::Path>("getremainingpath", idArgs(id), callback);
}

void TeravineTcpClient::getRemainingMilestones(const unsigned int& id, Callback<mp::Path> callback) {
    request<mp::Path>("getremainingmilestones", idArgs(id), callback);
}

void TeravineTcpClient::getActionReason(const unsigned int& id, Callback<std::string> callback) {
    request<std::string>("getactionreason", idArgs(id), callback);
}

void TeravineTcpClient::getRuntime(const unsigned int& id, Callback<int> callback) {
    request<int>("getruntime", idArgs(id), callback);
}

void TeravineTcpClient::getSweepTimeById(const unsigned int& id, Callback<int> callback) {
    request<int>("getsweeptimebyid", idArgs(id), callback);
}

void TeravineTcpClient::getSweepAreaById(const unsigned int& id, Callback<float> callback) {
    request<float>("getsweepareabyid", idArgs(id), callback);
}

void TeravineTcpClient::moveTo(const std::vector<kiro::core::Location>& points,
                               const mp::MoveOptions& options, float yaw, Callback<MoveActionInfo> callback) {
    Json::Value args;
    args["points"] = toJson<std::vector<kiro::core::Location> >(points);
    const std::uint32_t flags = options.flags();
    // ~3 clears the two lowest bits, so any other set bit selects the full form. For example,
    // flags 4 gives 4 & ~3 = 4, which is the full form. Flags 0 gives 0, which is the compact
    // "movetotargets" with only "points" sent.
    if ((flags & ~static_cast<std::uint32_t>(3)) != 0) {
        // Any option beyond appending/milestone needs the full form, which carries the whole record.
        args["options"] = toJson<mp::MoveOptions>(options);
        args["yaw"] = toJson<float>(yaw);
        // The full form always uses "moveto", whatever the appending and milestone bits hold. The
        // early return keeps the compact path below from running a second request.
        request<MoveActionInfo>("moveto", std::move(args), callback);
        return;
    }
    // The compact form names the two flags by its command; yaw, speed ratio and retry count are not sent.
    request<MoveActionInfo>(compactMoveCommand(flags), std::move(args), callback);
}

void TeravineTcpClient::moveBy(const kiro::core::Direction& direction, const mp::MoveOptions& options,
                               Callback<MoveActionInfo> callback) {
    Json::Value args;
    // The args pair a "direction" with the options; moveByTheta sends "theta" in place of
    // "direction".
    args["direction"] = toJson<kiro::core::Direction>(direction);
    args["options"] = toJson<mp::MoveOptions>(options);
    request<MoveActionInfo>("moveby", std::move(args), callback);
}

void TeravineTcpClient::moveByTheta(float theta, const mp::MoveOptions& options,
                                    Callback<MoveActionInfo> callback) {
    // Same command as moveBy; the controller tells the two apart by "theta" versus "direction".
    Json::Value args;
    args["theta"] = toJson<float>(theta);
    args["options"] = toJson<mp::MoveOptions>(options);
    request<MoveActionInfo>("moveby", std::move(args), callback);
}

void TeravineTcpClient::rotateTo(const kiro::core::Rotation& rotation, const mp::MoveOptions& options,
                                 Callback<MoveActionInfo> callback) {
    // Uses the same args as rotate, and only the command word differs between the two.
    request<MoveActionInfo>("rotateto", rotationArgs(rotation, options), callback);
}

void TeravineTcpClient::rotate(const kiro::core::Rotation& rotation, const mp::MoveOptions& options,
                               Callback<MoveActionInfo> callback) {
    request<MoveActionInfo>("rotate", rotationArgs(rotation, options), callback);
}

void TeravineTcpClient::recoverLocalization(const kiro::core::RectangleF& area,
                                            const mp::RecoverLocalizationOptions& options,
                                            Callback<MoveActionInfo> callback) {
    Json::Value args;
    // The area and the recovery options go under separate keys; the options type differs from the
    // MoveOptions of the move commands.
    args["area"] = toJson<kiro::core::RectangleF>(area);
    args["options"] = toJson<mp::RecoverLocalizationOptions>(options);
    request<MoveActionInfo>("recoverlocalization", std::move(args), callback);
}

void TeravineTcpClient::recoverLocalizationByDock(Callback<MoveActionInfo> callback) {
    // Unlike recoverLocalization, this sends no area and no options.
    request<MoveActionInfo>("recoverlocalizationbydock", Json::Value(), callback);
}

void TeravineTcpClient::velocityControl(Callback<MoveActionInfo> callback) {
    // Sends no args. setVelocity is the call that carries vx, vy and omega, addressed to an action
    // id.
    request<MoveActionInfo>("velocitycontrol", Json::Value(), callback);
}

void TeravineTcpClient::cancelAction(const unsigned int& id, ErrorCallback callback) {
    // Cancel, pause and resume all send {"id"} and expect no result value; only the error code
    // reaches the callback.
    request("cancelaction", idArgs(id), callback);
}

void TeravineTcpClient::getActionStatus(const unsigned int& id, Callback<kiro::core::ActionStatus> callback) {
    // The command word "actionstatus" has no "get" prefix, unlike most queries here.
    request<kiro::core::ActionStatus>("actionstatus", idArgs(id), callback);
}

void TeravineTcpClient::getCurrentAction(Callback<MoveActionInfo> callback) {
    request<MoveActionInfo>("getcurrentaction", Json::Value(), callback);
}

void TeravineTcpClient::searchPath(const kiro::core::Location& target, Callback<mp::Path> callback) {
    // The target Location is the whole of the args, not wrapped under a key, and no start point is
    // sent.
    request<mp::Path>("searchpath", toJson<kiro::core::Location>(target), callback);
}

void TeravineTcpClient::searchPathByRemote(const kiro::core::Location& begin, const kiro::core::Location& end,
                                           const mp::RemotePathFinderResource& resource,
                                           Callback<mp::RemotePathFinderResult> callback) {
    Json::Value args;
    args["begin"] = toJson<kiro::core::Location>(begin);
    args["end"] = toJson<kiro::core::Location>(end);
    // This request passes no DeferredByteStrings, unlike the map uploads, so whatever the
    // BitmapMap serialization produces goes straight into the JSON args.
    args["eyeshot_map"] = toJson<kiro::features::location_provider::BitmapMap>(resource.eyeshotMap);
    // The controller reads the map's pose under both names; they always carry the same value.
    const Json::Value pose = toJson<kiro::core::Pose>(resource.eyeshotMapPose);
    args["eyeshot_map_pose"] = pose;
    args["robot_pose"] = pose;
    args["map_is_update"] = toJson<bool>(resource.mapIsUpdate);
    request<mp::RemotePathFinderResult>("searchpathbyremote", std::move(args), callback);
}

void TeravineTcpClient::cancelRemotePathFinder(Callback<bool> callback) {
    request<bool>("cancelremotepathfinder", Json::Value(), callback);
}

void TeravineTcpClient::setMovementEnable(bool enable, Callback<bool> callback) {
    // Builds {"value"} inline because valueArgs lives in the localization file's anonymous
    // namespace and is not visible here.
    Json::Value args;
    args["value"] = toJson<bool>(enable);
    request<bool>("setmovementenable", std::move(args), callback);
}

void TeravineTcpClient::getMovementEnable(Callback<bool> callback) {
    request<bool>("getmovementenable", Json::Value(), callback);
}

void TeravineTcpClient::pauseAction(const unsigned int& id, ErrorCallback callback) {
    request("pauseaction", idArgs(id), callback);
}

void TeravineTcpClient::resumeAction(const unsigned int& id, ErrorCallback callback) {
    request("resumeaction", idArgs(id), callback);
}

void TeravineTcpClient::setVelocity(const unsigned int& id, float vx, float vy, float omega,
                                    ErrorCallback callback) {
    // Starts from idArgs, so "id" sits in one object beside "vx", "vy" and "omega". The call
    // reports only an error code.
    Json::Value args = idArgs(id);
    args["vx"] = toJson<float>(vx);
    args["vy"] = toJson<float>(vy);
    args["omega"] = toJson<float>(omega);
    request("setvelocity", std::move(args), callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
