/*
 * Converts system-resource values between their C++ types and the JSON objects exchanged with the
 * controller, with one convertToJson/convertFromJson specialization pair per type. State enums go
 * through name tables indexed by enumerator value, so each table's order must match its enum.
 * Composite types build or read one JSON member per field and pass nested values to
 * toJson/fromJson. Laser points travel as one byte string of fixed 12-byte little-endian records
 * packed with the wire helpers. A few readers treat keys as optional (the error type and device
 * id, and the health flags), while the rest read every key unconditionally.
 */
#include "kiro/robot_platforms/detail/objects/system_resource_objects_json.h"

#include "wire_bytes.h"

namespace kiro {
namespace system {
namespace serialization {

using json::member;
namespace sr = kiro::features::system_resource;
namespace objs = kiro::robot_platforms::detail::objects;
namespace wire = kiro::robot_platforms::detail::objects::wire;

namespace {

// Each table is indexed by the enumerator's integer value, and entry 0 is the fallback in both
// directions, so entries must stay in enum order.
const char* const kSleepModeNames[] = {"unknown", "awake", "waking_up", "asleep"};
const char* const kDockingStatusNames[] = {"unknown", "on_dock", "not_on_dock"};
// "shutingdown" is how the controller spells it.
const char* const kPowerStageNames[] = {"unknown",    "starting",    "running",
                                        "restarting", "shutingdown", "error"};

// Size of one laser record: distance float at bytes 0–3, angle float at 4–7, a validity byte at 8,
// and three padding bytes at 9–11.
const std::size_t kLaserPointBytes = 12;

// Writes the table name for the state's integer value, and any value outside 0..N-1 becomes
// names[0]. For PowerStage, 4 gives "shutingdown" and 9 gives "unknown".
template <class E, std::size_t N>
Json::Value stateToJson(E state, const char* const (&names)[N]) {
    const int index = static_cast<int>(state);
    return Json::Value(index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : names[0]);
}

// Searches the table in order and casts the matching index back to the enum. A non-string value or
// an unmatched name, including one that differs only in letter case, yields enumerator 0 rather
// than an error.
template <class E, std::size_t N>
E stateFromJson(const Json::Value& value, const char* const (&names)[N]) {
    if (!value.isString()) return static_cast<E>(0);
    const std::string name = value.asString();
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) return static_cast<E>(i);
    }
    return static_cast<E>(0);
}

// Adds the key only when the optional holds a value, so an unset flag is left out rather than
// written as false.
void setOptionalFlag(Json::Value& value, const char* key, const boost::optional<bool>& flag) {
    if (flag) value[key] = *flag;
}

// Leaves the optional untouched when the key is absent, so it keeps whatever value the object was
// built with.
void getOptionalFlag(const Json::Value& value, const char* key, boost::optional<bool>& flag) {
    if (json::hasMember(value, key)) flag = json::asBool(member(value, key));
}

}  // namespace

template <>
Json::Value convertToJson<sr::SleepMode>(const sr::SleepMode& object) {
    return stateToJson(object, kSleepModeNames);
}
template <>
sr::SleepMode convertFromJson<sr::SleepMode>(const Json::Value& value) {
    return stateFromJson<sr::SleepMode>(value, kSleepModeNames);
}
template <>
Json::Value convertToJson<sr::DockingStatus>(const sr::DockingStatus& object) {
    return stateToJson(object, kDockingStatusNames);
}
template <>
sr::DockingStatus convertFromJson<sr::DockingStatus>(const Json::Value& value) {
    return stateFromJson<sr::DockingStatus>(value, kDockingStatusNames);
}
template <>
Json::Value convertToJson<sr::PowerStage>(const sr::PowerStage& object) {
    return stateToJson(object, kPowerStageNames);
}
template <>
sr::PowerStage convertFromJson<sr::PowerStage>(const Json::Value& value) {
    return stateFromJson<sr::PowerStage>(value, kPowerStageNames);
}

template <>
Json::Value convertToJson<sr::PowerStatus>(const sr::PowerStatus& object) {
    Json::Value value;
    value["isDCConnected"] = object.isDCConnected;
    value["dockingStatus"] = toJson(object.dockingStatus);
    value["isCharging"] = object.isCharging;
    value["batteryPercentage"] = object.batteryPercentage;
    value["sleepMode"] = toJson(object.sleepMode);
    value["powerStage"] = toJson(object.powerStage);
    return value;
}

template <>
sr::PowerStatus convertFromJson<sr::PowerStatus>(const Json::Value& value) {
    sr::PowerStatus object;
    object.isDCConnected = json::asBool(member(value, "isDCConnected"));
    // Nested states use the name tables above, so an unknown name here silently becomes the
    // "unknown" state.
    object.dockingStatus = fromJson<sr::DockingStatus>(member(value, "dockingStatus"));
    object.isCharging = json::asBool(member(value, "isCharging"));
    object.batteryPercentage = json::asInt(member(value, "batteryPercentage"));
    object.sleepMode = fromJson<sr::SleepMode>(member(value, "sleepMode"));
    object.powerStage = fromJson<sr::PowerStage>(member(value, "powerStage"));
    return object;
}

// The pose keys are written only for a valid scan, but the point bytes are written in every case.
template <>
Json::Value convertToJson<sr::LaserScan>(const sr::LaserScan& object) {
    Json::Value value;
    if (object.isValid()) {
        const kiro::core::Pose& pose = object.getScanPose();
        value["x"] = pose.x();
        value["y"] = pose.y();
        value["yaw"] = pose.yaw();
    }
    const std::vector<kiro::core::LaserPoint>& points = object.getLaserPoints();
    // Sized once and zero-filled, so the three padding bytes of each record are 0.
    std::vector<std::uint8_t> bytes(points.size() * kLaserPointBytes, 0);
    std::uint8_t* p = bytes.data();
    // Each record spans p[0..11]. The loop fills 9 of those bytes and then advances one whole
    // record, so three points give 36 bytes, with the second point's angle at bytes 16–19.
    for (const kiro::core::LaserPoint& point : points) {
        wire::storeF32(p, point.distance());
        wire::storeF32(p + 4, point.angle());
        p[8] = point.valid() ? 1 : 0;
        p += kLaserPointBytes;
    }
    value["laser_points"] = toJson(bytes);
    return value;
}

template <>
sr::LaserScan convertFromJson<sr::LaserScan>(const Json::Value& value) {
    // The pose, packed points and timestamp are all read before any check on the byte count.
    const double x = json::asDouble(member(value, "x"));
    const double y = json::asDouble(member(value, "y"));
    const double yaw = json::asDouble(member(value, "yaw"));
    const std::vector<std::uint8_t> bytes =
        fromJson<std::vector<std::uint8_t>>(member(value, "laser_points"));
    const std::int64_t timestamp = json::asUInt(member(value, "timestamp"));
    // A byte count that is not a whole number of records, such as 25, discards the entire scan and
    // returns a default-constructed LaserScan instead of a partial one.
    if (bytes.size() % kLaserPointBytes != 0) return sr::LaserScan();

    std::vector<kiro::core::LaserPoint> points;
    points.reserve(bytes.size() / kLaserPointBytes);
    // Each record yields distance, angle and a validity flag, where any non-zero byte counts as
    // valid. The padding bytes are not read.
    for (std::size_t offset = 0; offset < bytes.size(); offset += kLaserPointBytes) {
        const std::uint8_t* p = &bytes[offset];
        points.emplace_back(wire::getF32(p), wire::getF32(p + 4), p[8] != 0);
    }
    // The scan is marked valid whenever decoding gets this far, even with zero points. The pose
    // gets z = 0 and only the yaw of its rotation, matching the three keys the writer emits.
    sr::LaserScan scan((std::vector<kiro::core::LaserPoint>()));
    scan.setValid(true);
    scan.setScanPose(kiro::core::Pose(kiro::core::Location(x, y, 0), kiro::core::Rotation(yaw, 0, 0)));
    scan.setLaserPoints(points, timestamp);
    return scan;
}

template <>
Json::Value convertToJson<sr::DeviceInfo>(const sr::DeviceInfo& object) {
    Json::Value value;
    value["deviceID"] = object.deviceID();
    value["modelId"] = object.modelId();
    value["modelName"] = object.modelName();
    value["manufacturerId"] = object.manufacturerId();
    value["manufacturerName"] = object.manufacturerName();
    value["hardwareVersion"] = object.hardwareVersion();
    value["softwareVersion"] = object.softwareVersion();
    return value;
}

// The accessors are assigned through, so each one returns a modifiable reference into the object.
template <>
sr::DeviceInfo convertFromJson<sr::DeviceInfo>(const Json::Value& value) {
    sr::DeviceInfo object;
    object.deviceID() = json::asString(member(value, "deviceID"));
    object.modelId() = json::asInt(member(value, "modelId"));
    object.modelName() = json::asString(member(value, "modelName"));
    object.manufacturerId() = json::asInt(member(value, "manufacturerId"));
    object.manufacturerName() = json::asString(member(value, "manufacturerName"));
    object.hardwareVersion() = json::asString(member(value, "hardwareVersion"));
    object.softwareVersion() = json::asString(member(value, "softwareVersion"));
    return object;
}

template <>
Json::Value convertToJson<sr::BaseError>(const sr::BaseError& object) {
    Json::Value value;
    value["id"] = object.id;
    // errorCode is written as an unsigned JSON number, so values above INT_MAX are not turned
    // negative.
    value["errorCode"] = Json::Value(static_cast<Json::UInt>(object.errorCode));
    value["level"] = object.level;
    value["component"] = object.component;
    value["componentErrorCode"] = static_cast<int>(object.componentErrorCode);
    value["message"] = object.message;
    value["componentErrorType"] = object.componentErrorType;
    value["componentErrorDeviceId"] = object.componentErrorDeviceId;
    return value;
}

template <>
sr::BaseError convertFromJson<sr::BaseError>(const Json::Value& value) {
    sr::BaseError object;
    object.id = json::asInt(member(value, "id"));
    object.errorCode = json::asUInt(member(value, "errorCode"));
    object.level = json::asInt(member(value, "level"));
    object.component = json::asInt(member(value, "component"));
    // The value is narrowed to 16 bits on read, so an out-of-range input wraps: 70000 becomes
    // 4464.
    object.componentErrorCode = static_cast<std::uint16_t>(json::asInt(member(value, "componentErrorCode")));
    object.message = json::asString(member(value, "message"));
    // These two keys are optional only on read. When a key is absent, its field keeps the value
    // sr::BaseError was constructed with; the writer always emits both keys.
    if (json::hasMember(value, "componentErrorType"))
        object.componentErrorType = json::asInt(member(value, "componentErrorType"));
    if (json::hasMember(value, "componentErrorDeviceId"))
        object.componentErrorDeviceId = json::asInt(member(value, "componentErrorDeviceId"));
    return object;
}

template <>
Json::Value convertToJson<sr::BaseHealthInfo>(const sr::BaseHealthInfo& object) {
    Json::Value value;
    value["hasWarning"] = object.hasWarning;
    value["hasError"] = object.hasError;
    value["hasFatal"] = object.hasFatal;
    value["baseError"] = toJson(object.baseError);
    // The four hardware flags appear in the JSON only when set, and the reader below mirrors this
    // with getOptionalFlag.
    setOptionalFlag(value, "hasSystemEmergencyStop", object.hasSystemEmergencyStop);
    setOptionalFlag(value, "hasLidarDisconnected", object.hasLidarDisconnected);
    setOptionalFlag(value, "hasMorlaDisconnected", object.hasMorlaDisconnected);
    setOptionalFlag(value, "hasDepthCameraDisconnected", object.hasDepthCameraDisconnected);
    return value;
}

template <>
sr::BaseHealthInfo convertFromJson<sr::BaseHealthInfo>(const Json::Value& value) {
    sr::BaseHealthInfo object;
    object.hasWarning = json::asBool(member(value, "hasWarning"));
    object.hasError = json::asBool(member(value, "hasError"));
    object.hasFatal = json::asBool(member(value, "hasFatal"));
    // baseError is a list, converted element by element through the BaseError pair above.
    object.baseError = fromJson<std::vector<sr::BaseError>>(member(value, "baseError"));
    getOptionalFlag(value, "hasSystemEmergencyStop", object.hasSystemEmergencyStop);
    getOptionalFlag(value, "hasLidarDisconnected", object.hasLidarDisconnected);
    getOptionalFlag(value, "hasMorlaDisconnected", object.hasMorlaDisconnected);
    getOptionalFlag(value, "hasDepthCameraDisconnected", object.hasDepthCameraDisconnected);
    return object;
}

// RestartMode and CalibrationType are each wrapped in a single-key object holding the raw integer.
// Nothing checks the range on read, so any integer becomes an enumerator value.
template <>
Json::Value convertToJson<sr::RestartMode>(const sr::RestartMode& object) {
    Json::Value value;
    value["restartMode"] = static_cast<int>(object);
    return value;
}
template <>
sr::RestartMode convertFromJson<sr::RestartMode>(const Json::Value& value) {
    return static_cast<sr::RestartMode>(json::asInt(member(value, "restartMode")));
}

template <>
Json::Value convertToJson<sr::CalibrationType>(const sr::CalibrationType& object) {
    Json::Value value;
    value["calibration_type"] = static_cast<int>(object);
    return value;
}
template <>
sr::CalibrationType convertFromJson<sr::CalibrationType>(const Json::Value& value) {
    return static_cast<sr::CalibrationType>(json::asInt(member(value, "calibration_type")));
}

// These three enums use the shared enumToJson/enumFromJson helpers instead of a local name table.
template <>
Json::Value convertToJson<sr::NetworkMode>(const sr::NetworkMode& object) {
    return enumToJson(object);
}
template <>
sr::NetworkMode convertFromJson<sr::NetworkMode>(const Json::Value& value) {
    return enumFromJson<sr::NetworkMode>(value);
}
template <>
Json::Value convertToJson<sr::LidarAutoTweakRequestResult>(const sr::LidarAutoTweakRequestResult& object) {
    return enumToJson(object);
}
template <>
sr::LidarAutoTweakRequestResult convertFromJson<sr::LidarAutoTweakRequestResult>(const Json::Value& value) {
    return enumFromJson<sr::LidarAutoTweakRequestResult>(value);
}
template <>
Json::Value convertToJson<sr::LidarAutoTweakStatus>(const sr::LidarAutoTweakStatus& object) {
    return enumToJson(object);
}
template <>
sr::LidarAutoTweakStatus convertFromJson<sr::LidarAutoTweakStatus>(const Json::Value& value) {
    return enumFromJson<sr::LidarAutoTweakStatus>(value);
}

template <>
Json::Value convertToJson<sr::NetworkStatus>(const sr::NetworkStatus& object) {
    Json::Value value;
    // The whole string map goes under the single key "networkstatus".
    value["networkstatus"] = toJson(object.status);
    return value;
}

template <>
sr::NetworkStatus convertFromJson<sr::NetworkStatus>(const Json::Value& value) {
    sr::NetworkStatus object;
    object.status = fromJson<std::map<std::string, std::string>>(member(value, "networkstatus"));
    return object;
}

template <>
Json::Value convertToJson<sr::LidarExtrinsicCalibrationData>(
    const sr::LidarExtrinsicCalibrationData& object) {
    Json::Value value;
    value["tlklkp"] = toJson(object.tlklkp);
    value["tbkbkp"] = toJson(object.tbkbkp);
    return value;
}

template <>
sr::LidarExtrinsicCalibrationData convertFromJson<sr::LidarExtrinsicCalibrationData>(
    const Json::Value& value) {
    sr::LidarExtrinsicCalibrationData object;
    object.tlklkp = fromJson<std::vector<kiro::message::base::MovementEstimation>>(member(value, "tlklkp"));
    object.tbkbkp = fromJson<std::vector<kiro::message::base::MovementEstimation>>(member(value, "tbkbkp"));
    return object;
}

template <>
Json::Value convertToJson<objs::SystemResourceInfo>(const objs::SystemResourceInfo& object) {
    Json::Value value;
    value["battery_percentage"] = object.batteryPercentage;
    // Integer arithmetic, as the controller sends tenths of a degree.
    value["board_temperature10"] = static_cast<int>(static_cast<std::int64_t>(object.boardTemperature) * 10);
    value["is_charging"] = object.isCharging;
    value["dcin_connected"] = object.dcinConnected;
    value["on_dock"] = object.onDock;
    return value;
}

template <>
objs::SystemResourceInfo convertFromJson<objs::SystemResourceInfo>(const Json::Value& value) {
    objs::SystemResourceInfo object;
    object.batteryPercentage = json::asInt(member(value, "battery_percentage"));
    // Integer division truncates toward zero, so 257 reads back as 25 and -257 as -25, and the
    // tenths digit is lost.
    object.boardTemperature = json::asInt(member(value, "board_temperature10")) / 10;
    object.isCharging = json::asBool(member(value, "is_charging"));
    object.dcinConnected = json::asBool(member(value, "dcin_connected"));
    object.onDock = json::asBool(member(value, "on_dock"));
    return object;
}

template <>
Json::Value convertToJson<sr::OperationAuditLog>(const sr::OperationAuditLog& object) {
    Json::Value value;
    // Only the low 32 bits of the timestamp are sent, so 0x100000005 goes out as 5. A value above
    // 0xFFFFFFFF cannot be restored by the asUInt read below.
    value["timestamp"] =
        Json::Value(static_cast<Json::UInt>(static_cast<std::uint64_t>(object.timestamp) & 0xFFFFFFFFu));
    value["peer_ip"] = object.peerIp;
    value["level"] = object.level;
    value["source"] = object.source;
    value["content"] = object.content;
    value["timestampstr"] = object.timestampStr;
    return value;
}

template <>
sr::OperationAuditLog convertFromJson<sr::OperationAuditLog>(const Json::Value& value) {
    sr::OperationAuditLog object;
    object.timestamp = json::asUInt(member(value, "timestamp"));
    object.peerIp = json::asString(member(value, "peer_ip"));
    object.level = json::asInt(member(value, "level"));
    object.source = json::asString(member(value, "source"));
    object.content = json::asString(member(value, "content"));
    object.timestampStr = json::asString(member(value, "timestampstr"));
    return object;
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
