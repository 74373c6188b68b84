/*
 * Builds each device, system-resource and relocalization call from three parts: a method string, a
 * relative path and a Json::Value body. It hands them, with the caller's callback, to the class's
 * request template, whose type argument names what the reply is parsed into. Device paths start
 * from the kDevice prefix, and the single-task ones go through taskPath; every other path is
 * written out whole. Calls that expect no value use the untyped request with an ErrorCallback,
 * which reports only success or failure. None of these methods keeps state of its own between
 * calls.
 */
#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/system/serialization/rest_json.h"
#include "kiro/system/util/string_utils.h"

// REST endpoints of the device API ("api/device/0000/": firmware, diagnosis, scheduled tasks), the
// remaining system resource operations (voice, sensor data and masks, tessan, customer log, lidar
// auto-tweak) and the auxiliary relocalization. Each names its method, path and body and ends in one call
// of the request frame. A word appended to a path (diagnosis command, sensor topic, task id) is
// percent-encoded, so whatever it holds stays one path segment.

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace sr = kiro::features::system_resource;
namespace objs = kiro::robot_platforms::detail::objects;
using kiro::system::serialization::rest::toJson;

// Prefix of every device endpoint. The trailing slash lets each method append its resource name
// directly, e.g. kDevice + "firmware/info" gives "api/device/0000/firmware/info".
const char* const kDevice = "api/device/0000/";

// Path of one scheduled task: the collection path plus "/" and the id's text from toString, with
// no escapePathWords step, e.g. id 12 gives "api/device/0000/scheduled-tasks/12".
std::string taskPath(int id) {
    return std::string(kDevice) + "scheduled-tasks/" + kiro::system::util::toString(id);
}

}  // namespace

// ---- device API

void TeravineHttpsClient::getFirmwareInfo(Callback<objs::UpdateInfo> callback) {
    // A default-constructed Json::Value is null, so each empty-body call in this file passes a
    // null body rather than an empty object.
    request<objs::UpdateInfo>("GET", std::string(kDevice) + "firmware/info", Json::Value(), callback);
}

// Starting an update is a PUT with no body, and the callback gets only a bool; the progress is
// read separately through getFirmwareProgress.
void TeravineHttpsClient::startFirmwareUpdate(Callback<bool> callback) {
    request<bool>("PUT", std::string(kDevice) + "firmware/start-update", Json::Value(), callback);
}

void TeravineHttpsClient::getFirmwareProgress(Callback<objs::UpdateProgress> callback) {
    request<objs::UpdateProgress>("GET", std::string(kDevice) + "firmware/progress", Json::Value(), callback);
}

// The reply comes back as a raw Json::Value, so its shape depends on the command and is not
// checked here.
void TeravineHttpsClient::diagnosis(const std::string& command, const Json::Value& args,
                                    Callback<Json::Value> callback) {
    // The command names the resource; its arguments are the whole body.
    request<Json::Value>("POST", std::string(kDevice) + "diagnosis/" + escapePathWords(command), args,
                         callback);
}

// GET on the whole collection; the reply is parsed as a list of ScheduledTask.
void TeravineHttpsClient::getScheduledTasks(Callback<std::vector<objs::ScheduledTask> > callback) {
    request<std::vector<objs::ScheduledTask> >("GET", std::string(kDevice) + "scheduled-tasks", Json::Value(),
                                               callback);
}

// The new task is posted to the collection path, not to taskPath, so its id plays no part in the
// address; only a bool comes back, not the stored task.
void TeravineHttpsClient::addScheduledTask(const objs::ScheduledTask& task, Callback<bool> callback) {
    request<bool>("POST", std::string(kDevice) + "scheduled-tasks", toJson<objs::ScheduledTask>(task),
                  callback);
}

void TeravineHttpsClient::getScheduledTask(int id, Callback<objs::ScheduledTask> callback) {
    request<objs::ScheduledTask>("GET", taskPath(id), Json::Value(), callback);
}

// Unlike addScheduledTask, the reply is parsed as a ScheduledTask rather than a bool.
void TeravineHttpsClient::updateScheduledTask(const objs::ScheduledTask& task,
                                              Callback<objs::ScheduledTask> callback) {
    // The task's own id names the resource; there is no separate id argument.
    request<objs::ScheduledTask>("PUT", taskPath(task.id), toJson<objs::ScheduledTask>(task), callback);
}

void TeravineHttpsClient::deleteScheduledTask(int id, Callback<bool> callback) {
    // Delete by id with no body; taskPath gives the same address that getScheduledTask reads.
    request<bool>("DELETE", taskPath(id), Json::Value(), callback);
}

// ---- system resource, sensors and lidar

void TeravineHttpsClient::voiceRespond(ErrorCallback callback) {
    // Untyped request: the ErrorCallback receives no parsed value, only the outcome.
    request("GET", "systemresource/voicerespond", Json::Value(), callback);
}

void TeravineHttpsClient::publishSensorData(const std::string& topic, const std::string& datatype,
                                            const Json::Value& data, ErrorCallback callback) {
    // Assigning a key to a null Json::Value turns it into an object. The result is {"datatype":
    // ..., "data": ...}, with data placed unchanged, while the topic becomes the escaped last path
    // segment, e.g. topic "imu" posts to "sensor/data/imu".
    Json::Value body;
    body["datatype"] = toJson<std::string>(datatype);
    body["data"] = data;
    request("POST", "sensor/data/" + escapePathWords(topic), body, callback);
}

void TeravineHttpsClient::getDisabledSensorsMaskData(
    Callback<std::vector<kiro::core::DisabledSensorMaskData> > callback) {
    request<std::vector<kiro::core::DisabledSensorMaskData> >("GET", "sensor/getdisabledsensorsmaskdata",
                                                              Json::Value(), callback);
}

void TeravineHttpsClient::setSensorsMaskCtrlData(const std::vector<kiro::core::SensorMaskCtrlData>& masks,
                                                 Callback<bool> callback) {
    Json::Value body;
    // The mask list is wrapped under the key "mask_ctrl_data" rather than sent as a bare array.
    body["mask_ctrl_data"] = toJson<std::vector<kiro::core::SensorMaskCtrlData> >(masks);
    request<bool>("POST", "sensor/setsensorsmaskctrldata", body, callback);
}

void TeravineHttpsClient::getSensorsBriefInfo(Callback<std::vector<kiro::core::SensorBriefInfo> > callback) {
    request<std::vector<kiro::core::SensorBriefInfo> >("GET", "sensor/getsensorsbriefinfo", Json::Value(),
                                                       callback);
}

void TeravineHttpsClient::shutdownTessan(const kiro::core::TessanShutdownParam& param,
                                         Callback<bool> callback) {
    Json::Value body;
    // The parameter record is wrapped under "tessan_shutdown_param".
    body["tessan_shutdown_param"] = toJson<kiro::core::TessanShutdownParam>(param);
    request<bool>("POST", "tessan/shutdowntessan", body, callback);
}

void TeravineHttpsClient::customerLog(const std::string& command, const Json::Value& args,
                                      Callback<Json::Value> callback) {
    // Unlike diagnosis, the command travels in the body next to its args, so it is not escaped and
    // the path stays fixed; the body goes with a GET.
    Json::Value body;
    body["command"] = toJson<std::string>(command);
    body["args"] = args;
    request<Json::Value>("GET", "logs/customer_log", body, callback);
}

void TeravineHttpsClient::beginLidarAutoTweak(Callback<sr::LidarAutoTweakRequestResult> callback) {
    // Starts auto-tweak with a POST and no body; cancelLidarTweak uses this same path with DELETE.
    request<sr::LidarAutoTweakRequestResult>("POST", "lidar/auto_tweak", Json::Value(), callback);
}

void TeravineHttpsClient::getLidarAutoTweakStatus(Callback<sr::LidarAutoTweakStatus> callback) {
    // Status is read on a sub-path of the tweak resource and parsed as LidarAutoTweakStatus.
    request<sr::LidarAutoTweakStatus>("GET", "lidar/auto_tweak/status", Json::Value(), callback);
}

void TeravineHttpsClient::acceptLidarTweakResult(Callback<bool> callback) {
    // The ":accept" and ":reset" suffixes are part of the path literal itself, so they reach
    // request unescaped.
    request<bool>("PUT", "lidar/auto_tweak:accept", Json::Value(), callback);
}

void TeravineHttpsClient::resetLidarTweakResult(ErrorCallback callback) {
    request("PUT", "lidar/auto_tweak:reset", Json::Value(), callback);
}

void TeravineHttpsClient::cancelLidarTweak(ErrorCallback callback) {
    // Same path as beginLidarAutoTweak; only the method tells the two apart.
    request("DELETE", "lidar/auto_tweak", Json::Value(), callback);
}

// ---- auxiliary relocalization

void TeravineHttpsClient::getDbowMappingStatus(Callback<kiro::service::AuxiliaryMappingStatus> callback) {
    // Read with GET here; setDbowMappingStatus writes the same path with PUT.
    request<kiro::service::AuxiliaryMappingStatus>("GET", "dbowrelocalization/mapping_status", Json::Value(),
                                                   callback);
}

void TeravineHttpsClient::setDbowMappingStatus(kiro::service::AuxiliaryMappingStatus status,
                                               Callback<bool> callback) {
    Json::Value body;
    // The status enum is keyed "status" in an object, not sent bare.
    body["status"] = toJson<kiro::service::AuxiliaryMappingStatus>(status);
    request<bool>("PUT", "dbowrelocalization/mapping_status", body, callback);
}

void TeravineHttpsClient::addDbowObservation(const kiro::core::Pose& pose, ErrorCallback callback) {
    Json::Value body;
    // Both observation calls key their pose as "pose"; only the path tells which pose type the
    // body holds.
    body["pose"] = toJson<kiro::core::Pose>(pose);
    request("POST", "dbowrelocalization/observation", body, callback);
}

void TeravineHttpsClient::addDbowKeyFrameObservation(const kiro::core::KeyFramePose& pose,
                                                     ErrorCallback callback) {
    Json::Value body;
    body["pose"] = toJson<kiro::core::KeyFramePose>(pose);
    request("POST", "dbowrelocalization/key_frame_observation", body, callback);
}

void TeravineHttpsClient::updateDbowPoses(
    const std::vector<std::pair<kiro::core::Pose, kiro::core::Pose> >& poses, Callback<bool> callback) {
    Json::Value body;
    // Each element is a pair of poses in the JSON form toJson gives pairs; the key "poses" is
    // shared with updateDbowKeyFramePoses.
    body["poses"] = toJson<std::vector<std::pair<kiro::core::Pose, kiro::core::Pose> > >(poses);
    request<bool>("PUT", "dbowrelocalization/pose_update", body, callback);
}

void TeravineHttpsClient::updateDbowKeyFramePoses(const std::vector<kiro::core::KeyFramePose>& poses,
                                                  Callback<bool> callback) {
    Json::Value body;
    body["poses"] = toJson<std::vector<kiro::core::KeyFramePose> >(poses);
    request<bool>("PUT", "dbowrelocalization/key_frame_pose_update", body, callback);
}

void TeravineHttpsClient::getDbowQueryResult(Callback<std::vector<kiro::core::WeightedPose> > callback) {
    // No body; the reply is parsed as a list of WeightedPose.
    request<std::vector<kiro::core::WeightedPose> >("GET", "dbowrelocalization/query_result", Json::Value(),
                                                    callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
