#pragma once

// JSON forms of the version and firmware update records, the impact sensor records, the
// internal event message and the user-defined message objects. Readers follow
// json_serialization.h: a missing member reads as null (zero, false, empty); a value of the wrong
// kind raises std::runtime_error.

#include <map>

#include "kiro/features/impact_sensor/impact_sensor_info.h"
#include "kiro/features/impact_sensor/impact_sensor_value.h"
#include "kiro/features/internal_event_message.h"
#include "kiro/features/statistics_provider/statistics_option.h"
#include "kiro/robot_platforms/detail/objects/teravine_morla_version_info.h"
#include "kiro/robot_platforms/detail/objects/update_info.h"
#include "kiro/robot_platforms/objects/user_defined_objects.h"
#include "kiro/system/serialization/byte_string_json.h"
#include "kiro/system/serialization/core_objects_json.h"

namespace kiro {
namespace system {
namespace serialization {

/// {"morla_version", "timestamp" (low 32 bits)}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo);
/// {"current_version", "new_version", "new_version_change_log", "new_version_release_date"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::detail::objects::UpdateInfo);
/// {"current_step", "current_step_name", "current_step_progess", "total_steps", "status"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::detail::objects::UpdateProgress);
/// {"id", "pose", "type", "kind" (older number), "coreSensorType" (name), "refreshFreq"}. The core
/// type is read from "coreSensorType", else from "kind", else derived from "type".
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::impact_sensor::ImpactSensorInfo);
/// {"time", "value"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::impact_sensor::ImpactSensorValue);
/// {"<sensor id>": value, ...} (null when empty). Member names that are not whole decimal
/// integers are skipped; a value that is not an object or null reads as an empty map.
template <>
Json::Value convertToJson<std::map<int, kiro::features::impact_sensor::ImpactSensorValue>>(
    const std::map<int, kiro::features::impact_sensor::ImpactSensorValue>& object);
template <>
std::map<int, kiro::features::impact_sensor::ImpactSensorValue>
convertFromJson<std::map<int, kiro::features::impact_sensor::ImpactSensorValue>>(const Json::Value& value);
/// {"internal_event", "args" (copied)}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::InternalEventMessage);
/// {"payload": byte string}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::objects::RequestUserDefinedObject);
/// {"payload": byte string, "result"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::objects::ResponseUserDefinedObject);
/// The bare number.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::statistics_provider::StatisticsOption);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
