/*
 * Builds motion-planner and action calls: each method fills a Json::Value, names an HTTP method
 * and a path, and passes them with the typed callback to the class's request template.
 * Action-scoped calls name their action through the body {"id": n} that idBody builds. Calls that
 * start motion are typed to reply with a MoveActionInfo. moveTo chooses between a short and a full
 * body from the options' flags and speed ratio; rotateTo and rotate share rotationBody. The
 * helpers in the anonymous namespace only build bodies and keep no state.
 */
#include "kiro/features/motion_planner/remote_path_finder_resource.h"
#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/system/serialization/rest_json.h"

// REST endpoints of actions and the motion planner: each operation names its method, path and body and
// ends in one call of the request frame. Several "GET" requests carry a body; the REST service reads it.

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace mp = kiro::features::motion_planner;
using kiro::robot_platforms::detail::objects::MoveActionInfo;
using kiro::system::serialization::rest::toJson;

// Body {"id": id} shared by each action-scoped request; setVelocity adds its speeds to the same
// object.
Json::Value idBody(unsigned int id) {
    Json::Value body;
    body["id"] = toJson<unsigned int>(id);
    return body;
}

Json::Value rotationBody(const kiro::core::Rotation& rotation, const mp::MoveOptions& options) {
    // The robot turns about the vertical axis only: pitch and roll are not sent.
    Json::Value body;
    // Only the yaw is read from the rotation, sent as "angle", e.g. a yaw of 1.57 sends {"angle":
    // 1.57, "options": ...}.
    body["angle"] = toJson<double>(rotation.yaw());
    body["options"] = toJson<mp::MoveOptions>(options);
    return body;
}

}  // namespace

void TeravineHttpsClient::getActionStage(const unsigned int& id, Callback<std::string> callback) {
    // The stage sits under "sweep/", although it is looked up by action id like the "action/"
    // paths.
    request<std::string>("GET", "sweep/stage", idBody(id), callback);
}

void TeravineHttpsClient::getRemainingPath(const unsigned int& id, Callback<mp::Path> callback) {
    // Remaining path and remaining milestones take the same id body and parse to Path; only the
    // path differs.
    request<mp::Path>("GET", "action/remainingpath", idBody(id), callback);
}

void TeravineHttpsClient::getRemainingMilestones(const unsigned int& id, Callback<mp::Path> callback) {
    request<mp::Path>("GET", "action/remainingmilestones", idBody(id), callback);
}

void TeravineHttpsClient::getActionReason(const unsigned int& id, Callback<std::string> callback) {
    request<std::string>("GET", "action/reason", idBody(id), callback);
}

void TeravineHttpsClient::getRuntime(const unsigned int& id, Callback<int> callback) {
    // Runtime and sweep time come back as int and sweep area as float, each looked up by the same
    // id body.
    request<int>("GET", "action/runtime", idBody(id), callback);
}

void TeravineHttpsClient::getSweepTimeById(const unsigned int& id, Callback<int> callback) {
    request<int>("GET", "action/sweeptimebyid", idBody(id), callback);
}

void TeravineHttpsClient::getSweepAreaById(const unsigned int& id, Callback<float> callback) {
    request<float>("GET", "action/sweepareabyid", idBody(id), callback);
}

void TeravineHttpsClient::moveTo(const std::vector<kiro::core::Location>& points,
                                 const mp::MoveOptions& options, float yaw,
                                 Callback<MoveActionInfo> callback) {
    Json::Value body;
    // Snapshot of the option bits, tested once below and reused for both forms.
    const std::uint32_t flags = options.flags();
    // The mask clears the two flags the short form can express. Any other bit set, or a
    // speedRatio() that tests true, sends the full form. Example: Appending alone, with a
    // speedRatio() that tests false, goes short as {"appending": true, "ismilestone": false,
    // "points": [...]}, while Appending plus any other flag goes full.
    if ((flags & ~static_cast<std::uint32_t>(mp::MoveOptionFlagAppending | mp::MoveOptionFlagMilestone)) !=
            0 ||
        options.speedRatio()) {
        // Anything beyond the two flags needs the full form, which carries the whole record and the yaw.
        body["options"] = toJson<mp::MoveOptions>(options);
        body["points"] = toJson<std::vector<kiro::core::Location> >(points);
        body["yaw"] = toJson<float>(yaw);
    } else {
        // The short form names the two flags; yaw and a bare retry count are not sent.
        body["appending"] = toJson<bool>((flags & mp::MoveOptionFlagAppending) != 0);
        // Each flag is reduced to a bool by masking its own bit.
        body["ismilestone"] = toJson<bool>((flags & mp::MoveOptionFlagMilestone) != 0);
        body["points"] = toJson<std::vector<kiro::core::Location> >(points);
    }
    // Both forms go to the same path.
    request<MoveActionInfo>("POST", "motionplanner/movetoaction", body, callback);
}

void TeravineHttpsClient::moveBy(const kiro::core::Direction& direction, const mp::MoveOptions& options,
                                 Callback<MoveActionInfo> callback) {
    Json::Value body;
    // Direction and options are keyed separately in one object.
    body["direction"] = toJson<kiro::core::Direction>(direction);
    body["options"] = toJson<mp::MoveOptions>(options);
    request<MoveActionInfo>("PUT", "motionplanner/movebyaction", body, callback);
}

void TeravineHttpsClient::moveByTheta(float theta, const mp::MoveOptions& options,
                                      Callback<MoveActionInfo> callback) {
    // Same path as moveBy; the service tells the two apart by "theta" versus "direction".
    Json::Value body;
    body["theta"] = toJson<float>(theta);
    body["options"] = toJson<mp::MoveOptions>(options);
    request<MoveActionInfo>("PUT", "motionplanner/movebyaction", body, callback);
}

void TeravineHttpsClient::rotateTo(const kiro::core::Rotation& rotation, const mp::MoveOptions& options,
                                   Callback<MoveActionInfo> callback) {
    // rotateTo uses PUT and rotate uses POST; their bodies have the same shape.
    request<MoveActionInfo>("PUT", "motionplanner/rotatetoaction", rotationBody(rotation, options), callback);
}

void TeravineHttpsClient::rotate(const kiro::core::Rotation& rotation, const mp::MoveOptions& options,
                                 Callback<MoveActionInfo> callback) {
    request<MoveActionInfo>("POST", "motionplanner/rotateaction", rotationBody(rotation, options), callback);
}

void TeravineHttpsClient::recoverLocalization(const kiro::core::RectangleF& area,
                                              const mp::RecoverLocalizationOptions& options,
                                              Callback<MoveActionInfo> callback) {
    Json::Value body;
    // The search area and its options are keyed "area" and "options".
    body["area"] = toJson<kiro::core::RectangleF>(area);
    body["options"] = toJson<mp::RecoverLocalizationOptions>(options);
    request<MoveActionInfo>("POST", "motionplanner/localizationrecoveryaction", body, callback);
}

void TeravineHttpsClient::recoverLocalizationByDock(Callback<MoveActionInfo> callback) {
    // No body: recovery by dock takes no arguments here.
    request<MoveActionInfo>("POST", "motionplanner/localizationrecoverybydockaction", Json::Value(),
                            callback);
}

void TeravineHttpsClient::velocityControl(Callback<MoveActionInfo> callback) {
    request<MoveActionInfo>("POST", "motionplanner/velocitycontrolaction", Json::Value(), callback);
}

void TeravineHttpsClient::cancelAction(const unsigned int& id, ErrorCallback callback) {
    // Cancel, pause and resume are each a PUT with the id body; only the path differs.
    request("PUT", "action/cancellation", idBody(id), callback);
}

void TeravineHttpsClient::getActionStatus(const unsigned int& id,
                                          Callback<kiro::core::ActionStatus> callback) {
    request<kiro::core::ActionStatus>("GET", "action/status", idBody(id), callback);
}

void TeravineHttpsClient::getCurrentAction(Callback<MoveActionInfo> callback) {
    request<MoveActionInfo>("GET", "motionplanner/currentaction", Json::Value(), callback);
}

void TeravineHttpsClient::searchPath(const kiro::core::Location& target, Callback<mp::Path> callback) {
    // The target location is the whole body of a GET.
    request<mp::Path>("GET", "motionplanner/path", toJson<kiro::core::Location>(target), callback);
}

void TeravineHttpsClient::searchPathByRemote(const kiro::core::Location& begin,
                                             const kiro::core::Location& end,
                                             const mp::RemotePathFinderResource& resource,
                                             Callback<mp::RemotePathFinderResult> callback) {
    Json::Value body;
    body["begin"] = toJson<kiro::core::Location>(begin);
    body["end"] = toJson<kiro::core::Location>(end);
    body["eyeshot_map"] = toJson<kiro::features::location_provider::BitmapMap>(resource.eyeshotMap);
    // This key must be set before the copy below: operator[] on a missing key would insert null,
    // and the copy would then be null.
    body["eyeshot_map_pose"] = toJson<kiro::core::Pose>(resource.eyeshotMapPose);
    // The resource has no robot pose of its own; the service reads the map's pose under both names.
    body["robot_pose"] = body["eyeshot_map_pose"];
    body["map_is_update"] = toJson<bool>(resource.mapIsUpdate);
    request<mp::RemotePathFinderResult>("GET", "motionplanner/pathbyremote", body, callback);
}

void TeravineHttpsClient::cancelRemotePathFinder(Callback<bool> callback) {
    // Cancelling is a GET with no body and a bool reply.
    request<bool>("GET", "motionplanner/cancelremotepathfinder", Json::Value(), callback);
}

void TeravineHttpsClient::setMovementEnable(bool enable, Callback<bool> callback) {
    // The flag is sent bare as the body of a GET; getMovementEnable reads it on its own path.
    request<bool>("GET", "motionplanner/setmovementenable", toJson<bool>(enable), callback);
}

void TeravineHttpsClient::getMovementEnable(Callback<bool> callback) {
    request<bool>("GET", "motionplanner/getmovementenable", Json::Value(), callback);
}

void TeravineHttpsClient::pauseAction(const unsigned int& id, ErrorCallback callback) {
    request("PUT", "action/pause", idBody(id), callback);
}

void TeravineHttpsClient::resumeAction(const unsigned int& id, ErrorCallback callback) {
    request("PUT", "action/resumption", idBody(id), callback);
}

void TeravineHttpsClient::setVelocity(const unsigned int& id, float vx, float vy, float omega,
                                      ErrorCallback callback) {
    // Starts from idBody, so the body ends as {"id", "vx", "vy", "omega"}.
    Json::Value body = idBody(id);
    body["vx"] = toJson<float>(vx);
    body["vy"] = toJson<float>(vy);
    body["omega"] = toJson<float>(omega);
    request("PUT", "action/setvelocity", body, callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
