/*
 * JSON converters for firmware, update, impact-sensor, internal-event, user-defined-message and
 * statistics types, reached through toJson and fromJson. Each writer and reader pair uses the same
 * keys; numeric fields are cast to the JSON width on write and back on read. The sensor-info
 * reader picks its core sensor type from the first of "coreSensorType", "kind" and "type" present.
 * Maps of sensor values are keyed by decimal id strings, and the reader skips keys that are not a
 * whole int.
 */
#include "kiro/robot_platforms/detail/objects/firmware_sensor_objects_json.h"

#include <limits>
#include <string>

#include "kiro/system/util/string_utils.h"

namespace kiro {
namespace system {
namespace serialization {

using json::member;
namespace is = kiro::features::impact_sensor;
namespace objs = kiro::robot_platforms::detail::objects;
namespace pobjs = kiro::robot_platforms::objects;

namespace {

// The whole text as a base-10 int, read as the SDK reads numbers everywhere (leading white space and a
// sign accepted, an empty text is 0); a number outside int is refused rather than cut to its low bits,
// which would file its value under another sensor's id.
bool parseWholeInt(const std::string& text, int& out) {
    // Parsing into long long first lets values beyond int be seen and refused. For example,
    // 4294967297 is rejected here, while a cut to 32 bits would give 1.
    long long wide = 0;
    if (!kiro::system::util::parseNumber(text, wide, 10)) return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(wide);
    return true;
}

}  // namespace

template <>
Json::Value convertToJson<objs::TeravineMorlaVersionInfo>(const objs::TeravineMorlaVersionInfo& object) {
    Json::Value value;
    value["morla_version"] = object.morla_version;
    // Only the low 32 bits are written: 0x100000005 goes out as 5, and the reader restores just
    // that.
    value["timestamp"] = Json::Value(static_cast<Json::UInt>(object.timestamp & 0xFFFFFFFFu));
    return value;
}

template <>
objs::TeravineMorlaVersionInfo convertFromJson<objs::TeravineMorlaVersionInfo>(const Json::Value& value) {
    objs::TeravineMorlaVersionInfo object;
    object.morla_version = json::asString(member(value, "morla_version"));
    object.timestamp = json::asUInt(member(value, "timestamp"));
    return object;
}

template <>
Json::Value convertToJson<objs::UpdateInfo>(const objs::UpdateInfo& object) {
    Json::Value value;
    value["current_version"] = object.current_version;
    value["new_version"] = object.new_version;
    value["new_version_change_log"] = object.new_version_change_log;
    value["new_version_release_date"] = object.new_version_release_date;
    return value;
}

template <>
objs::UpdateInfo convertFromJson<objs::UpdateInfo>(const Json::Value& value) {
    objs::UpdateInfo object;
    object.current_version = json::asString(member(value, "current_version"));
    object.new_version = json::asString(member(value, "new_version"));
    object.new_version_change_log = json::asString(member(value, "new_version_change_log"));
    object.new_version_release_date = json::asString(member(value, "new_version_release_date"));
    return object;
}

template <>
Json::Value convertToJson<objs::UpdateProgress>(const objs::UpdateProgress& object) {
    Json::Value value;
    value["current_step"] = object.current_step;
    value["current_step_name"] = object.current_step_name;
    // "progess" is how the controller spells it.
    value["current_step_progess"] = Json::Value(static_cast<Json::UInt>(object.current_step_progess));
    value["total_steps"] = Json::Value(static_cast<Json::UInt>(object.total_steps));
    value["status"] = object.status;
    return value;
}

template <>
objs::UpdateProgress convertFromJson<objs::UpdateProgress>(const Json::Value& value) {
    objs::UpdateProgress object;
    object.current_step = json::asInt(member(value, "current_step"));
    object.current_step_name = json::asString(member(value, "current_step_name"));
    object.current_step_progess = json::asUInt(member(value, "current_step_progess"));
    object.total_steps = json::asUInt(member(value, "total_steps"));
    object.status = json::asInt(member(value, "status"));
    return object;
}

template <>
Json::Value convertToJson<is::ImpactSensorInfo>(const is::ImpactSensorInfo& object) {
    Json::Value value;
    value["id"] = object.id;
    value["pose"] = toJson(object.pose);
    value["type"] = object.type;
    // Both the derived kind and the core sensor type are written, so either reader branch below
    // can use them.
    value["kind"] = is::coreSensorTypeToKind(object.coreSensorType);
    value["coreSensorType"] = toJson(object.coreSensorType);
    value["refreshFreq"] = static_cast<double>(object.refreshFreq);
    return value;
}

template <>
is::ImpactSensorInfo convertFromJson<is::ImpactSensorInfo>(const Json::Value& value) {
    is::ImpactSensorInfo object;
    object.id = json::asInt(member(value, "id"));
    object.pose = fromJson<kiro::core::Pose>(member(value, "pose"));
    object.type = json::asInt(member(value, "type"));
    // Precedence: "coreSensorType", then "kind", then the numeric "type". For example, type 2 with
    // neither of the first two keys reads as sonar, and type 0 reads as bumper.
    if (json::hasMember(value, "coreSensorType"))
        object.coreSensorType = fromJson<kiro::core::SensorType>(member(value, "coreSensorType"));
    else if (json::hasMember(value, "kind"))
        object.coreSensorType = is::kindToCoreSensorType(json::asInt(member(value, "kind")));
    else
        object.coreSensorType = object.type != 0 ? kiro::core::SensorTypeSonar : kiro::core::SensorTypeBumper;
    // refreshFreq goes out as double and comes back narrowed to float.
    object.refreshFreq = json::asFloat(member(value, "refreshFreq"));
    return object;
}

template <>
Json::Value convertToJson<is::ImpactSensorValue>(const is::ImpactSensorValue& object) {
    Json::Value value;
    // time is written as JSON unsigned and read back with asUInt.
    value["time"] = Json::Value(static_cast<Json::UInt>(object.time));
    value["value"] = static_cast<double>(object.value);
    return value;
}

template <>
is::ImpactSensorValue convertFromJson<is::ImpactSensorValue>(const Json::Value& value) {
    is::ImpactSensorValue object;
    object.time = json::asUInt(member(value, "time"));
    object.value = json::asFloat(member(value, "value"));
    return object;
}

template <>
Json::Value convertToJson<std::map<int, is::ImpactSensorValue>>(
    const std::map<int, is::ImpactSensorValue>& object) {
    Json::Value value;
    // Ids become decimal member names: 3 gives "3", and -1 gives "-1".
    for (const auto& entry : object) value[std::to_string(entry.first)] = toJson(entry.second);
    return value;
}

template <>
std::map<int, is::ImpactSensorValue> convertFromJson<std::map<int, is::ImpactSensorValue>>(
    const Json::Value& value) {
    std::map<int, is::ImpactSensorValue> object;
    // A non-object gives an empty map instead of an error. Names that do not parse or fall outside
    // int are skipped, while their neighbours are still read.
    if (!json::isObject(value)) return object;
    for (const std::string& name : json::memberNames(value)) {
        int id = 0;
        if (parseWholeInt(name, id)) object[id] = fromJson<is::ImpactSensorValue>(member(value, name));
    }
    return object;
}

template <>
Json::Value convertToJson<kiro::features::InternalEventMessage>(
    const kiro::features::InternalEventMessage& object) {
    Json::Value value;
    value["internal_event"] = object.internalEvent;
    value["args"] = object.args;
    return value;
}

template <>
kiro::features::InternalEventMessage convertFromJson<kiro::features::InternalEventMessage>(
    const Json::Value& value) {
    kiro::features::InternalEventMessage object;
    object.internalEvent = json::asInt(member(value, "internal_event"));
    // args is kept as raw JSON of any shape; it is not checked here.
    object.args = member(value, "args");
    return object;
}

template <>
Json::Value convertToJson<pobjs::RequestUserDefinedObject>(const pobjs::RequestUserDefinedObject& object) {
    Json::Value value;
    value["payload"] = toJson(object.payload);
    return value;
}

template <>
pobjs::RequestUserDefinedObject convertFromJson<pobjs::RequestUserDefinedObject>(const Json::Value& value) {
    pobjs::RequestUserDefinedObject object;
    // The payload uses the same byte-vector converter that packs artifact lines.
    object.payload = fromJson<std::vector<std::uint8_t>>(member(value, "payload"));
    return object;
}

template <>
Json::Value convertToJson<pobjs::ResponseUserDefinedObject>(const pobjs::ResponseUserDefinedObject& object) {
    Json::Value value;
    value["payload"] = toJson(object.payload);
    value["result"] = object.result;
    return value;
}

template <>
pobjs::ResponseUserDefinedObject convertFromJson<pobjs::ResponseUserDefinedObject>(const Json::Value& value) {
    pobjs::ResponseUserDefinedObject object;
    object.payload = fromJson<std::vector<std::uint8_t>>(member(value, "payload"));
    // result is read with asInt from the "result" member written above.
    object.result = json::asInt(member(value, "result"));
    return object;
}

template <>
Json::Value convertToJson<kiro::features::statistics_provider::StatisticsOption>(
    const kiro::features::statistics_provider::StatisticsOption& object) {
    // Enum conversion is delegated to the generic enumToJson and enumFromJson pair.
    return enumToJson(object);
}

template <>
kiro::features::statistics_provider::StatisticsOption
convertFromJson<kiro::features::statistics_provider::StatisticsOption>(const Json::Value& value) {
    return enumFromJson<kiro::features::statistics_provider::StatisticsOption>(value);
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
