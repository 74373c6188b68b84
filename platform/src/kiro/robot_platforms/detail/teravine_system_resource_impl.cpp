/*
 * Implements the system-resource feature over an asynchronous controller client. Most methods send
 * one request through teravineBlockingCall with kTeravineRequestTimeoutMs and return its reply. A
 * few derive their value from a full system-resource reading, fall back to that reading, or check
 * their input before any request. The larger part publishes depth-camera frames as flattened
 * scans: the parameters are loaded once from the robot configuration into a mutex-guarded
 * DepthCameraPublication, frames are throttled per camera, flattened by one of three algorithms,
 * thinned by selectFlattenedPoints, and then published as packed JSON. The publication state is
 * per instance, and its clock can be supplied by the caller.
 */
#include "kiro/robot_platforms/detail/teravine_system_resource_impl.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/bind/bind.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

#include "kiro/algorithm/depth_camera_projection.h"
#include "kiro/core/angles.h"
#include "kiro/message/message.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/serialization/byte_string_json.h"
#include "kiro/system/serialization/core_objects_json.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/file_utils.h"
#include "kiro/system/util/string_utils.h"
#include "kiro/system/util/system_utils.h"
#include "kiro/system/util/units.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
namespace sr = kiro::features::system_resource;
namespace dc = kiro::message::depth_camera;
namespace json = kiro::system::serialization::json;
using kiro::system::serialization::fromJson;
using kiro::system::serialization::toJson;

// Maps a depth camera's sensor id from the configuration to the transform parameters used to
// flatten its frames.
typedef std::map<int, dc::DepthCameraTransformParameters> DepthCameraParameterMap;

// Holds the depth-camera publication state that persists between publishSensorData calls; each
// instance owns one, reached through depthCamera_.
struct TeravineSystemResourceImpl::DepthCameraPublication {
    // The first constructor passes kiro::system::util::getSteadyTimeMs here, and the second passes
    // the clock given by its caller.
    explicit DepthCameraPublication(const boost::function<long long()>& clock) : steadyClockMs(clock) {}

    // Read only for frame admission in publishSensorData. It is const and set at construction, so
    // it needs no lock.
    const boost::function<long long()> steadyClockMs;
    boost::mutex mutex;
    // Guarded by mutex:
    std::map<int, kiro::message::Message<dc::DepthCameraFrame> > depthFrames;
    // Filled once by a successful loadDepthCameraParameters_, which swaps in a fully built map.
    DepthCameraParameterMap depthCameraParameters;
    // Also serves as the "loaded" mark. Once it is set, loadDepthCameraParameters_ returns true at
    // once, so parameters passed on later calls are not applied.
    boost::optional<kiro::core::Pose> lidarInstallationPose;
    // Only ever set to true, from the configuration's landmark section, and never cleared.
    bool useNewLandmarkMethod = false;
};

namespace {

// In selection modes 1 and 2, a point whose dist is below this value counts as invalid.
const float kFlattenedPointEps = 1e-4f;

// A number of the robot configuration: a JSON number, or a text of a number with its unit, converted to
// the unit's base unit. False (out unchanged) for a text that cannot be read; std::runtime_error for
// values that are neither.
bool readConfigFloat(const Json::Value& value, float& out) {
    // A string goes to the unit parser, and the parser's success is returned. Other JSON values
    // are taken as a plain number.
    if (value.isString()) return kiro::system::util::units::parseValueInBaseUnit(json::asString(value), out);
    out = static_cast<float>(json::asDouble(value));
    return true;
}

// Each of the six keys is optional. A missing key, or a string that cannot be read, leaves that
// field as the default-constructed Pose has it. v is reused only because a failed read never
// assigns it.
kiro::core::Pose poseFromConfig(const Json::Value& node) {
    kiro::core::Pose pose;
    float v = 0.0f;
    if (json::hasMember(node, "x") && readConfigFloat(json::member(node, "x"), v)) pose.x() = v;
    if (json::hasMember(node, "y") && readConfigFloat(json::member(node, "y"), v)) pose.y() = v;
    if (json::hasMember(node, "z") && readConfigFloat(json::member(node, "z"), v)) pose.z() = v;
    if (json::hasMember(node, "roll") && readConfigFloat(json::member(node, "roll"), v)) pose.roll() = v;
    if (json::hasMember(node, "yaw") && readConfigFloat(json::member(node, "yaw"), v)) pose.yaw() = v;
    if (json::hasMember(node, "pitch") && readConfigFloat(json::member(node, "pitch"), v)) pose.pitch() = v;
    return pose;
}

// A sensor entry of the configuration that names a depth camera.
bool isDepthCameraEntry(const Json::Value& entry) {
    // The short-circuit order makes sure the type is converted only when the entry is an object
    // holding both id and type.
    return entry.isObject() && json::hasMember(entry, "id") && json::hasMember(entry, "type") &&
           fromJson<kiro::core::SensorType>(json::member(entry, "type")) == kiro::core::SensorTypeDepthCamera;
}

// Overwrites only these six members. The entry's id, type and any other members are left as they
// were.
void writeDepthCameraEntry(Json::Value& entry, const dc::DepthCameraTransformParameters& q) {
    entry["enable_use_filter"] = q.enableUseFilter;
    entry["enable_use_morphology_filter"] = q.enableUseMorphologyFilter;
    entry["installation_pose"] = toJson<kiro::core::Pose>(q.installationPose);
    entry["inversion"] = q.inversion;
    entry["max_filter_height"] = static_cast<double>(q.maxFilterHeight);
    entry["min_filter_height"] = static_cast<double>(q.minFilterHeight);
}

// Every field starts from a default-constructed DepthCameraTransformParameters, so an absent key
// keeps its default. A filter-height string that cannot be read also keeps its default, because
// readConfigFloat leaves its output untouched on failure.
dc::DepthCameraTransformParameters readDepthCameraEntry(const Json::Value& entry) {
    const dc::DepthCameraTransformParameters defaults;
    bool enableUseFilter = defaults.enableUseFilter;
    bool enableUseMorphologyFilter = defaults.enableUseMorphologyFilter;
    bool inversion = defaults.inversion;
    kiro::core::Pose installationPose;
    float minFilterHeight = defaults.minFilterHeight;
    float maxFilterHeight = defaults.maxFilterHeight;
    if (json::hasMember(entry, "enable_use_filter"))
        enableUseFilter = json::asBool(json::member(entry, "enable_use_filter"));
    if (json::hasMember(entry, "enable_use_morphology_filter"))
        enableUseMorphologyFilter = json::asBool(json::member(entry, "enable_use_morphology_filter"));
    if (json::hasMember(entry, "inversion")) inversion = json::asBool(json::member(entry, "inversion"));
    if (json::hasMember(entry, "installation_pose") &&
        json::isObject(json::member(entry, "installation_pose")))
        installationPose = poseFromConfig(json::member(entry, "installation_pose"));
    if (json::hasMember(entry, "min_filter_height"))
        readConfigFloat(json::member(entry, "min_filter_height"), minFilterHeight);
    if (json::hasMember(entry, "max_filter_height"))
        readConfigFloat(json::member(entry, "max_filter_height"), maxFilterHeight);
    return dc::DepthCameraTransformParameters(enableUseFilter, enableUseMorphologyFilter, installationPose,
                                              inversion, minFilterHeight, maxFilterHeight);
}

// Points per degree along the scan, from its first two angles; 1 when that cannot be told or is below 2.
int thinningStep(const std::vector<dc::FlattenDepthCameraScanPoint>& raw) {
    // Worked examples: a first angle gap of 0.25 degrees gives 1/0.25 = 4, so the step is 4, and
    // 0.4 degrees gives 2.5, truncated to 2. Gaps of 1 degree or more, equal angles (an infinite
    // quotient) and rising angles (a negative quotient) all give 1.
    if (raw.size() < 2) return 1;
    const float degrees = kiro::core::rad2deg(raw[0].angle - raw[1].angle);
    const float quotient = 1.0f / degrees;
    if (!std::isfinite(quotient)) return 1;
    const float truncated = std::trunc(quotient);
    // The upper bound keeps the cast to int within range, since 2^31 is one more than the largest
    // int.
    if (truncated < 2.0f || truncated >= 2147483648.0f) return 1;
    return static_cast<int>(truncated);
}

}  // namespace

// Mode 0 fills only legacy, with every step-th nonzero point. Mode 1 fills points with valid
// points thinned by step, plus the edges of invalid runs. Mode 2 keeps every valid point plus the
// edges of invalid runs, with no thinning. An empty raw returns before the clears, leaving both
// outputs as they were passed in.
void selectFlattenedPoints(const std::vector<dc::FlattenDepthCameraScanPoint>& raw, int mode,
                           std::vector<dc::FlattenDepthCameraScanPoint>& points,
                           std::vector<dc::LegacyFlattenDepthCameraScanPoint>& legacy) {
    if (raw.empty()) return;
    const int step = thinningStep(raw);
    points.clear();
    legacy.clear();
    // After a kept point the next step - 1 points are skipped; with a step of 1 none is.
    const int counterAfterKeep = step > 1 ? 1 : 0;
    const std::size_t count = raw.size();
    // Counts positions inside the current skip window; 0 means the current point may be kept.
    int counter = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const dc::FlattenDepthCameraScanPoint& point = raw[i];
        const bool last = i + 1 == count;
        const dc::FlattenDepthCameraScanPoint* next = last ? nullptr : &raw[i + 1];
        if (mode == 0) {
            if (counter != 0) {
                // Trace with step 3: keeping index 0 sets counter to 1, index 1 raises it to 2,
                // index 2 raises it to 3, which wraps to 0, and index 3 is kept. Indices 0, 3, 6
                // and so on survive.
                if (++counter >= step) counter = 0;
                continue;
            }
            // A zero-distance point is dropped without opening a skip window, so the very next
            // point is still a candidate.
            if (point.dist == 0.0f) continue;
            dc::LegacyFlattenDepthCameraScanPoint kept;
            kept.dist = point.dist;
            kept.angle = point.angle;
            legacy.push_back(kept);
            counter = counterAfterKeep;
        } else if (mode == 1) {
            const bool invalid = point.dist < kFlattenedPointEps;
            if (counter != 0) {
                ++counter;
                // Inside a window, an invalid point followed by another invalid one is kept and
                // ends the window early, so a run of invalid points is not thinned away.
                if (invalid && next != nullptr && next->dist < kFlattenedPointEps) {
                    points.push_back(point);
                    counter = 0;
                } else if (last) {
                    // The scan's last point is kept even when it falls inside a skip window.
                    points.push_back(point);
                    counter = 0;
                } else if (counter >= step) {
                    counter = 0;
                }
                continue;
            }
            if (!invalid) {
                points.push_back(point);
                counter = counterAfterKeep;
                continue;
            }
            // An invalid point is kept where a run of invalid points begins or ends.
            bool keep = points.empty() || last;
            if (!keep && next != nullptr) {
                const float lastKept = points.back().dist;
                keep = (lastKept >= kFlattenedPointEps && next->dist < kFlattenedPointEps) ||
                       (lastKept < kFlattenedPointEps && next->dist >= kFlattenedPointEps);
            }
            if (keep) points.push_back(point);
        } else if (mode == 2) {
            // Mode 2 never touches counter, so the step from thinningStep has no effect in this
            // branch.
            if (point.dist > kFlattenedPointEps) {
                points.push_back(point);
                continue;
            }
            bool keep = points.empty() || last;
            if (!keep && next != nullptr) {
                const float lastKept = points.back().dist;
                keep = (lastKept > kFlattenedPointEps && next->dist <= kFlattenedPointEps) ||
                       (lastKept < kFlattenedPointEps && next->dist >= kFlattenedPointEps);
            }
            if (keep) points.push_back(point);
        } else {
            // An unknown mode stops here, with both outputs already cleared.
            return;
        }
    }
}

TeravineSystemResourceImpl::TeravineSystemResourceImpl(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client), depthCamera_(new DepthCameraPublication(&kiro::system::util::getSteadyTimeMs)) {}

TeravineSystemResourceImpl::TeravineSystemResourceImpl(boost::shared_ptr<TeravineAsyncClient> client,
                                                       boost::function<long long()> steadyClockMs)
    : client_(client), depthCamera_(new DepthCameraPublication(steadyClockMs)) {}

TeravineSystemResourceImpl::~TeravineSystemResourceImpl() {}

bool TeravineSystemResourceImpl::isAvailable() {
    return true;
}

bool TeravineSystemResourceImpl::isEnabled() {
    return true;
}

// Each getter below that reads one field makes its own full request. Reading battery and charging
// together therefore costs two requests, and the values may come from different moments.
objects::SystemResourceInfo TeravineSystemResourceImpl::getSystemResourceInfo_() {
    return teravineBlockingCall<objects::SystemResourceInfo>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getSystemResource, client_, _1));
}

int TeravineSystemResourceImpl::getBatteryPercentage() {
    return getSystemResourceInfo_().batteryPercentage;
}

bool TeravineSystemResourceImpl::getIsCharging() {
    return getSystemResourceInfo_().isCharging;
}

bool TeravineSystemResourceImpl::getDcInConnected() {
    return getSystemResourceInfo_().dcinConnected;
}

// Controllers without "getpowerstatus" still report power in their system-resource reading; only that
// refusal falls back, every other failure is the caller's.
sr::PowerStatus TeravineSystemResourceImpl::getPowerStatus() {
    try {
        return teravineBlockingCall<sr::PowerStatus>(
            kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getPowerStatus, client_, _1));
    } catch (const UnsupportedCommandException&) {
    }
    // In the fallback status, fields other than the three copied here keep the values a
    // default-constructed PowerStatus gives them.
    const objects::SystemResourceInfo info = getSystemResourceInfo_();
    sr::PowerStatus status;
    status.isDCConnected = info.dcinConnected;
    status.isCharging = info.isCharging;
    status.batteryPercentage = info.batteryPercentage;
    return status;
}

void TeravineSystemResourceImpl::wakeUp() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::wakeUp, client_, _1));
}

void TeravineSystemResourceImpl::hibernate() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::hibernate, client_, _1));
}

int TeravineSystemResourceImpl::getBoardTemperature() {
    return getSystemResourceInfo_().boardTemperature;
}

std::string TeravineSystemResourceImpl::getMorlaVersion() {
    // Of the reply, only its morla_version member is returned.
    return teravineBlockingCall<objects::TeravineMorlaVersionInfo>(
               kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getMorlaVersion, client_, _1))
        .morla_version;
}

sr::LaserScan TeravineSystemResourceImpl::getLaserScan() {
    return teravineBlockingCall<sr::LaserScan>(kTeravineRequestTimeoutMs,
                                               boost::bind(&TeravineAsyncClient::getLaserScan, client_, _1));
}

bool TeravineSystemResourceImpl::restartModule(sr::RestartMode mode) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::restartModule, client_, mode, _1));
}

bool TeravineSystemResourceImpl::setSystemParameter(const std::string& param, const std::string& value) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::setSystemParameter, client_, param, value, _1));
}

std::string TeravineSystemResourceImpl::getSystemParameter(const std::string& param) {
    return teravineBlockingCall<std::string>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getSystemParameter, client_, param, _1));
}

bool TeravineSystemResourceImpl::shutdownTessan(const kiro::core::TessanShutdownParam& param) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::shutdownTessan, client_, param, _1));
}

sr::DeviceInfo TeravineSystemResourceImpl::getDeviceInfo() {
    return teravineBlockingCall<sr::DeviceInfo>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getDeviceInfo, client_, _1));
}

void TeravineSystemResourceImpl::startCalibration(sr::CalibrationType type) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::startCalibration, client_, type, _1));
}

sr::BaseHealthInfo TeravineSystemResourceImpl::getRobotHealth() {
    return teravineBlockingCall<sr::BaseHealthInfo>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getRobotHealth, client_, _1));
}

void TeravineSystemResourceImpl::clearRobotHealth(int errorCode) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::clearRobotHealth, client_, errorCode, _1));
}

bool TeravineSystemResourceImpl::configNetwork(sr::NetworkMode mode,
                                               const std::map<std::string, std::string>& options) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::configNetwork, client_, mode, options, _1));
}

sr::NetworkStatus TeravineSystemResourceImpl::getNetworkStatus() {
    return teravineBlockingCall<sr::NetworkStatus>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getNetworkStatus, client_, _1));
}

// The returned token is what refreshHeartbeat and stopHeartbeat expect.
std::uint32_t TeravineSystemResourceImpl::startHeartbeat(int timeout) {
    return teravineBlockingCall<unsigned int>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::startHeartbeat, client_, timeout, _1));
}

void TeravineSystemResourceImpl::refreshHeartbeat(std::uint32_t token) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::refreshHeartbeat, client_, token, _1));
}

void TeravineSystemResourceImpl::stopHeartbeat(std::uint32_t token) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::stopHeartbeat, client_, token, _1));
}

std::string TeravineSystemResourceImpl::getBinaryConfig() {
    return teravineBlockingCall<std::string>(kTeravineRequestTimeoutMs,
                                             boost::bind(&TeravineAsyncClient::getBinaryConfig, client_, _1));
}

std::string TeravineSystemResourceImpl::getRobotConfig() {
    return teravineBlockingCall<std::string>(kTeravineRequestTimeoutMs,
                                             boost::bind(&TeravineAsyncClient::getRobotConfig, client_, _1));
}

bool TeravineSystemResourceImpl::updateBinaryConfig(const Json::Value& config) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::updateBinaryConfig, client_, config, _1));
}

bool TeravineSystemResourceImpl::updateRobotConfig(const Json::Value& config) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::updateRobotConfig, client_, config, _1));
}

void TeravineSystemResourceImpl::voiceRespond() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::voiceRespond, client_, _1));
}

void TeravineSystemResourceImpl::startFwUpgrade(const std::vector<std::uint8_t>& image) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::startFwUpgrade, client_, image, _1));
}

// An empty image would start an upgrade the robot cannot finish, so a file that cannot be read (or
// holds nothing) is refused here, before anything reaches the controller.
void TeravineSystemResourceImpl::startFwUpgrade(const std::string& path) {
    const std::vector<unsigned char> image = kiro::system::util::readWholeFile(path);
    if (image.empty()) throw InvalidArgumentsException("firmware file missing, unreadable or empty: " + path);
    startFwUpgrade(image);
}

void TeravineSystemResourceImpl::publishSensorData(const std::string& topic, const std::string& dataType,
                                                   Json::Value data) {
    // topic, dataType and data are copied into the binder, so the request does not depend on the
    // caller's objects afterwards.
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::publishSensorData,
                                                                      client_, topic, dataType, data, _1));
}

// Holds the publication's lock: it reads and writes the guarded state and may call the configuration
// slots (virtual, so a derived class's forms are used).
bool TeravineSystemResourceImpl::loadDepthCameraParameters_(
    DepthCameraPublication& state, const boost::optional<DepthCameraParameterMap>& parameters) {
    // Parameters are loaded once per instance. A false return leaves the state unloaded, so the
    // next frame tries again.
    if (state.lidarInstallationPose) return true;

    Json::Value root;
    // Configuration that cannot be parsed, or that lacks a lidar or base section, fails the load
    // without changing any state.
    if (!json::parse(getRobotConfig(), root)) return false;
    if (!root.isObject() || !root.isMember("lidar") || !root.isMember("base")) return false;
    const Json::Value& lidar = root["lidar"];
    // Kept as a non-const reference into root because, when parameters are given, the sensors
    // array is edited in place and root is then written back.
    Json::Value& base = root["base"];
    if (!json::isObject(lidar) || !json::isObject(base) || !json::hasMember(base, "sensors")) return false;

    kiro::core::Pose pose;
    // A missing lidar installation_pose leaves a default pose, but one that is present and not an
    // object fails the whole load.
    if (json::hasMember(lidar, "installation_pose")) {
        const Json::Value& node = json::member(lidar, "installation_pose");
        if (!json::isObject(node)) return false;
        pose = poseFromConfig(node);
    }

    Json::Value& sensors = base["sensors"];
    if (!json::isArray(sensors)) return false;

    DepthCameraParameterMap params;
    if (parameters) {
        // The caller's parameters replace (or add) the cameras' entries of the configuration.
        params = *parameters;
        for (DepthCameraParameterMap::const_iterator it = params.begin(); it != params.end(); ++it) {
            Json::Value* target = nullptr;
            // The first depth-camera entry with a matching id becomes the target; the loop stops
            // as soon as one is found.
            for (Json::ArrayIndex i = 0; i < sensors.size() && target == nullptr; ++i) {
                Json::Value& entry = sensors[i];
                if (isDepthCameraEntry(entry) && json::asInt(json::member(entry, "id")) == it->first)
                    target = &entry;
            }
            // When no entry matches, a new depth-camera entry carrying only id and type is
            // appended, and the fields are written into it below.
            if (target == nullptr) {
                Json::Value entry(Json::objectValue);
                entry["id"] = it->first;
                entry["type"] = toJson<kiro::core::SensorType>(kiro::core::SensorTypeDepthCamera);
                target = &sensors.append(entry);
            }
            writeDepthCameraEntry(*target, it->second);
        }
        // The whole edited configuration is sent back. If the controller refuses it, nothing is
        // cached, and the next call with parameters repeats the edit.
        if (!updateRobotConfig(root)) return false;
    } else {
        for (Json::ArrayIndex i = 0; i < sensors.size(); ++i) {
            const Json::Value& entry = sensors[i];
            if (!isDepthCameraEntry(entry)) continue;
            const int id = json::asInt(json::member(entry, "id"));
            // insert keeps the first entry for an id, so a later duplicate depth-camera entry with
            // the same id is ignored.
            params.insert(std::make_pair(id, readDepthCameraEntry(entry)));
        }
    }

    if (json::hasMember(root, "landmark")) {
        const Json::Value& landmark = json::member(root, "landmark");
        if (landmark.isObject() &&
            json::asBool(json::member(landmark, "enable_use_new_depth_camera_landmark_generation_method")))
            state.useNewLandmarkMethod = true;
    }
    // Set only after every check has passed, which marks the load as done; the swap moves the
    // built map in without copying it.
    state.lidarInstallationPose = pose;
    state.depthCameraParameters.swap(params);
    return true;
}

void TeravineSystemResourceImpl::publishSensorData(int sensorId, const dc::DepthCameraFrame& frame,
                                                   boost::optional<DepthCameraParameterMap> parameters) {
    DepthCameraPublication& state = *depthCamera_;
    // The camera's parameters are copied under the lock, so the flattening below works on a
    // snapshot outside the lock.
    dc::DepthCameraTransformParameters p;
    bool useNewLandmarkMethod = false;
    std::size_t cameraCount = 0;
    {
        boost::lock_guard<boost::mutex> lock(state.mutex);
        // Configuration requests made while loading run with the mutex held, so concurrent
        // publishers wait for them.
        if (!loadDepthCameraParameters_(state, parameters)) return;
        const DepthCameraParameterMap::const_iterator found = state.depthCameraParameters.find(sensorId);
        // A frame from a camera that is not in the configuration is dropped without any report.
        if (found == state.depthCameraParameters.end()) return;
        p = found->second;

        // Admission: at most one frame per camera every 66 ms; a pause above one second starts over.
        const std::uint64_t now = static_cast<std::uint64_t>(state.steadyClockMs());
        kiro::message::Message<dc::DepthCameraFrame>& entry = state.depthFrames[sensorId];
        const std::uint64_t elapsed = now - entry.timestamp;
        // Trace: the first frame at t=5000 only records the time and returns. A frame at 5040 (40
        // ms later) is dropped, and one at 5070 (70 ms) is published and resets the mark. A frame
        // at 6200 (1130 ms) starts over and is not published. Dropped frames do not move the mark.
        if (entry.timestamp == 0 || elapsed > 1000) {
            entry.timestamp = now;
            entry.payload = frame;
            return;
        }
        if (elapsed < 66) return;
        entry.timestamp = now;

        useNewLandmarkMethod = state.useNewLandmarkMethod;
        cameraCount = state.depthCameraParameters.size();
    }

    const double tiltBound = kiro::core::deg2rad(5.0f);
    // A pitch beyond plus or minus 5 degrees selects the by-angle flattening and selection mode 2.
    const bool tilted = p.installationPose.pitch() > tiltBound || p.installationPose.pitch() < -tiltBound;

    std::vector<dc::FlattenDepthCameraScanPoint> raw;
    bool flattened = false;
    if (p.enableUseFilter || useNewLandmarkMethod) {
        // Negative heights are replaced here. The minimum becomes 0.1, and the maximum becomes 2 ×
        // 1.15 × the installation z, so a z of 0.5 gives 1.15.
        if (p.minFilterHeight < 0) p.minFilterHeight = 0.1f;
        if (p.maxFilterHeight < 0)
            p.maxFilterHeight = static_cast<float>(p.installationPose.z() * 2.0 * static_cast<double>(1.15f));
        flattened = tilted ? kiro::algorithm::flattenDepthCameraFrameByAngle(frame, p, raw)
                           : kiro::algorithm::flattenDepthCameraFramePerColumn(frame, p, raw);
    } else {
        flattened = kiro::algorithm::flattenDepthCameraFrame(frame, raw);
    }
    // A frame with inconsistent sizes or intrinsics has no scan to publish.
    if (!flattened) return;

    // The legacy method uses mode 0. The new landmark method uses mode 2 when the camera is tilted
    // and mode 1 when it is level.
    const int mode = !useNewLandmarkMethod ? 0 : (tilted ? 2 : 1);
    std::vector<dc::FlattenDepthCameraScanPoint> points;
    std::vector<dc::LegacyFlattenDepthCameraScanPoint> legacy;
    selectFlattenedPoints(raw, mode, points, legacy);

    std::string topic;
    // With two or more configured cameras, all of them share one topic, and the points are also
    // passed to emitFlattenDepthCameraScan with the camera pose. A single camera publishes on a
    // topic carrying its id, such as "sensors/3/flatten_depth_camera_scan".
    if (cameraCount >= 2) {
        topic = "sensors/flatten_depth_camera_scan";
        kiro::algorithm::emitFlattenDepthCameraScan(points, p.installationPose);
    } else {
        topic = "sensors/" + kiro::system::util::toString(sensorId) + "/flatten_depth_camera_scan";
    }

    std::string dataType;
    Json::Value data;
    // The data-type names are sent exactly as written; the V2 form carries points, and the other
    // form carries the legacy points.
    if (useNewLandmarkMethod) {
        dataType = "kiro.message.deptch_camera.FlattenDepthCameraScanV2";
        data = kiro::system::serialization::toJsonPacked(points);
    } else {
        dataType = "kiro.message.deptch_camera.FlattenDepthCameraScan";
        data = kiro::system::serialization::toJsonPacked(legacy);
    }
    // The publish request runs after the lock is released, so a slow controller reply does not
    // hold up other cameras' admission.
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::publishSensorData,
                                                                      client_, topic, dataType, data, _1));
}

void TeravineSystemResourceImpl::sendInternalEvent(const kiro::features::InternalEventMessage& event) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::sendInternalEvent, client_, event, _1));
}

std::vector<sr::OperationAuditLog> TeravineSystemResourceImpl::getOperationAuditLogs() {
    return teravineBlockingCall<std::vector<sr::OperationAuditLog> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getOperationAuditLogs, client_, _1));
}

int TeravineSystemResourceImpl::sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload,
                                                                  std::uint32_t payloadSize,
                                                                  std::vector<std::uint8_t>& response) {
    // Both checks happen before anything is sent, and neither touches response.
    if (payload == nullptr) throw InvalidArgumentsException("payload: null pointer");
    if (payloadSize == 0) throw InvalidArgumentsException("payloadsize: wrong size");
    // response is cleared before the request, so it is left empty if the call throws.
    response.clear();
    kiro::robot_platforms::objects::RequestUserDefinedObject request;
    request.payload.assign(payload, payload + payloadSize);
    kiro::robot_platforms::objects::ResponseUserDefinedObject reply =
        teravineBlockingCall<kiro::robot_platforms::objects::ResponseUserDefinedObject>(
            kTeravineRequestTimeoutMs,
            boost::bind(&TeravineAsyncClient::sendAndRecvUserDefinedCbusMessage, client_, request, _1));
    // An empty reply payload is treated as failure whatever the result code. Otherwise the bytes
    // are swapped into response and the controller's result code is returned.
    if (reply.payload.empty()) throw OperationFailException("wrong size");
    response.swap(reply.payload);
    return reply.result;
}

sr::LidarAutoTweakRequestResult TeravineSystemResourceImpl::beginLidarAutoTweak() {
    return teravineBlockingCall<sr::LidarAutoTweakRequestResult>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::beginLidarAutoTweak, client_, _1));
}

sr::LidarAutoTweakStatus TeravineSystemResourceImpl::getLidarAutoTweakStatus() {
    return teravineBlockingCall<sr::LidarAutoTweakStatus>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getLidarAutoTweakStatus, client_, _1));
}

bool TeravineSystemResourceImpl::acceptLidarTweakResult() {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::acceptLidarTweakResult, client_, _1));
}

void TeravineSystemResourceImpl::resetLidarTweakResult() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::resetLidarTweakResult, client_, _1));
}

void TeravineSystemResourceImpl::cancelLidarTweak() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::cancelLidarTweak, client_, _1));
}

std::vector<kiro::core::DisabledSensorMaskData> TeravineSystemResourceImpl::getDisabledSensorsMaskData() {
    return teravineBlockingCall<std::vector<kiro::core::DisabledSensorMaskData> >(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getDisabledSensorsMaskData, client_, _1));
}

bool TeravineSystemResourceImpl::setSensorsMaskCtrlData(
    const std::vector<kiro::core::SensorMaskCtrlData>& masks) {
    // The masks are copied into the binder and sent unchanged; the returned bool is the
    // controller's answer.
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::setSensorsMaskCtrlData, client_, masks, _1));
}

std::vector<kiro::core::SensorBriefInfo> TeravineSystemResourceImpl::getSensorsBriefInfo() {
    return teravineBlockingCall<std::vector<kiro::core::SensorBriefInfo> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getSensorsBriefInfo, client_, _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
