#pragma once

// JSON forms of the controller's REST API.
//
// The REST client writes its arguments with rest::toJson<T> and reads its replies with
// rest::fromJson<T>. Every type takes its common form (toJson/fromJson of json_serialization.h)
// except the exact types specialised below, which the REST API writes differently. A specialisation
// applies to its exact type only: a container of such a type that is not itself listed takes the
// common container form with common elements (a list of impact sensor values is a list of
// {"time", "value"} objects, while a single value and a map of them use the bare-number form).
// Inside a REST form the members go through the REST entries again.
//
// Errors as in the common layer: a value of the wrong kind raises std::runtime_error; nothing here
// catches.

#include <ctime>
#include <map>
#include <vector>

#include <json/value.h>

#include "kiro/core/line.h"
#include "kiro/core/point.h"
#include "kiro/features/impact_sensor/impact_sensor_value.h"
#include "kiro/features/motion_planner/path.h"
#include "kiro/robot_platforms/detail/objects/scheduled_task.h"
#include "kiro/robot_platforms/detail/objects/teravine_morla_version_info.h"
#include "kiro/service/auxiliary_mapping_status.h"
#include "kiro/system/serialization/json_serialization.h"

namespace kiro {
namespace system {
namespace serialization {

/// The common form of the auxiliary mapping status: its bare number, unchecked.
KIRO_JSON_DECLARE_CONVERTERS(kiro::service::AuxiliaryMappingStatus);

namespace rest {

/// Writer of one type: the common form unless specialised below.
template <class T>
Json::Value convertToJson(const T& object) {
    return serialization::toJson<T>(object);
}

/// Reader of one type: the common form unless specialised below.
template <class T>
T convertFromJson(const Json::Value& value) {
    return serialization::fromJson<T>(value);
}

/// The entry through which the REST client writes a value.
template <class T>
Json::Value toJson(const T& object) {
    return convertToJson<T>(object);
}

/// The entry through which the REST client reads a value.
template <class T>
T fromJson(const Json::Value& value) {
    return convertFromJson<T>(value);
}

/// {"x", "y"} as reals.
template <>
Json::Value convertToJson<kiro::core::Point>(const kiro::core::Point& object);
template <>
kiro::core::Point convertFromJson<kiro::core::Point>(const Json::Value& value);

/// {"id": segment id, "startp": point, "endp": point}.
template <>
Json::Value convertToJson<kiro::core::Line>(const kiro::core::Line& object);
template <>
kiro::core::Line convertFromJson<kiro::core::Line>(const Json::Value& value);

/// An array of REST lines.
template <>
Json::Value convertToJson<std::vector<kiro::core::Line>>(const std::vector<kiro::core::Line>& object);
template <>
std::vector<kiro::core::Line> convertFromJson<std::vector<kiro::core::Line>>(const Json::Value& value);

/// {"path_points": the common location list}.
template <>
Json::Value convertToJson<kiro::features::motion_planner::Path>(
    const kiro::features::motion_planner::Path& object);
template <>
kiro::features::motion_planner::Path convertFromJson<kiro::features::motion_planner::Path>(
    const Json::Value& value);

/// The value alone, a JSON real; the time is not part of the form (0 when read).
template <>
Json::Value convertToJson<kiro::features::impact_sensor::ImpactSensorValue>(
    const kiro::features::impact_sensor::ImpactSensorValue& object);
template <>
kiro::features::impact_sensor::ImpactSensorValue
convertFromJson<kiro::features::impact_sensor::ImpactSensorValue>(const Json::Value& value);

/// An object keyed by the decimal sensor id, each value in the bare-number form; an empty map is null.
/// Reading skips members whose name is not a whole decimal integer; anything but an object or null
/// reads as an empty map.
template <>
Json::Value convertToJson<std::map<int, kiro::features::impact_sensor::ImpactSensorValue>>(
    const std::map<int, kiro::features::impact_sensor::ImpactSensorValue>& object);
template <>
std::map<int, kiro::features::impact_sensor::ImpactSensorValue>
convertFromJson<std::map<int, kiro::features::impact_sensor::ImpactSensorValue>>(const Json::Value& value);

/// The version text alone, a JSON string; the timestamp is not part of the form (0 when read).
template <>
Json::Value convertToJson<kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo>(
    const kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo& object);
template <>
kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo
convertFromJson<kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo>(const Json::Value& value);

/// {"id", "startDate" ("YYYY-MM-DDTHH:MM:00Z"), "enabled", "repeat", "task", "maxWorkMinute"}. A start
/// date that does not parse leaves the five date fields 0 (not an error).
template <>
Json::Value convertToJson<kiro::robot_platforms::detail::objects::ScheduledTask>(
    const kiro::robot_platforms::detail::objects::ScheduledTask& object);
template <>
kiro::robot_platforms::detail::objects::ScheduledTask
convertFromJson<kiro::robot_platforms::detail::objects::ScheduledTask>(const Json::Value& value);

/// An array of REST tasks.
template <>
Json::Value convertToJson<std::vector<kiro::robot_platforms::detail::objects::ScheduledTask>>(
    const std::vector<kiro::robot_platforms::detail::objects::ScheduledTask>& object);
template <>
std::vector<kiro::robot_platforms::detail::objects::ScheduledTask>
convertFromJson<std::vector<kiro::robot_platforms::detail::objects::ScheduledTask>>(const Json::Value& value);

/// A locale-independent strptime: parses `text` against `format`, filling only the fields of `out`
/// that the format names (clear it first). Returns the first character after the parsed part, or
/// null when the text does not match. Numbers take no sign and no leading blanks; names of days,
/// months and AM/PM match in any letter case. Never reads past the text's terminating NUL.
const char* strptimeCompat(const char* text, const char* format, struct tm* out);

}  // namespace rest
}  // namespace serialization
}  // namespace system
}  // namespace kiro
