#pragma once

// JSON forms of the artifact provider's records and of the pose entries of the points of
// interest. Readers follow json_serialization.h: a missing member reads as null (zero, false,
// empty); a value of the wrong kind raises std::runtime_error.

#include <map>
#include <string>
#include <vector>

#include "kiro/core/line.h"
#include "kiro/features/artifact_provider/artifact_usage.h"
#include "kiro/features/artifact_provider/rectangle_area.h"
#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/system/serialization/byte_string_json.h"
#include "kiro/system/serialization/core_objects_json.h"

namespace kiro {
namespace system {
namespace serialization {

/// A bare string: "virtual_wall", "virtual_track", "schedule_area", "maintenance_area",
/// "forbidden_area". Any other value (writing) or input (reading) raises
/// std::invalid_argument("value").
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::artifact_provider::ArtifactUsage);

/// {"id", "rect", "usage", "metadata", "type"}: "type" is the older area type (0 maintenance,
/// the "rectangle_area_type" entry for a schedule area, 4 otherwise). Reading takes "usage" and
/// "metadata" when "usage" is present, else derives the usage from "type". An unknown usage
/// raises std::invalid_argument("value").
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::artifact_provider::RectangleArea);

/// A bare byte string of the line's 20 raw bytes (start x, start y, end x, end y as float32,
/// segment id as int32, little-endian). Any other decoded length raises std::invalid_argument.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Line);

/// Written as a bare byte string of 20 bytes per line; read from an object whose "lines" member
/// holds that string (a length that is not a multiple of 20 raises std::invalid_argument).
KIRO_JSON_DECLARE_CONVERTERS(std::vector<kiro::core::Line>);

/// {"name", "tags", "pose", "flags", "metadata"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::objects::PoseEntry);

/// {"payload": {key: pose entry, ...}} ("payload": null when empty). Entries are stored under
/// their member name, whatever their own "name" holds.
template <>
Json::Value convertToJson<std::map<std::string, kiro::robot_platforms::objects::PoseEntry>>(
    const std::map<std::string, kiro::robot_platforms::objects::PoseEntry>& object);
template <>
std::map<std::string, kiro::robot_platforms::objects::PoseEntry>
convertFromJson<std::map<std::string, kiro::robot_platforms::objects::PoseEntry>>(const Json::Value& value);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
