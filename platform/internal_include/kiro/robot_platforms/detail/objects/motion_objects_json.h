#pragma once

// JSON forms of the motion planner's option and result records, the action records, paths,
// regions and the path finder's data records. Readers follow json_serialization.h: a missing
// member reads as null (zero, false, empty); a value of the wrong kind raises std::runtime_error.

#include "kiro/core/action_status.h"
#include "kiro/features/motion_planner/move_options.h"
#include "kiro/features/motion_planner/path.h"
#include "kiro/features/region.h"
#include "kiro/robot_platforms/detail/objects/map_objects_json.h"
#include "kiro/robot_platforms/detail/objects/move_action_info.h"
#include "kiro/robot_platforms/detail/objects/path_finder_records.h"
#include "kiro/system/serialization/byte_string_json.h"
#include "kiro/system/serialization/core_objects_json.h"

namespace kiro {
namespace system {
namespace serialization {

/// {"flags": [names of the set bits 0 to 10, lowest first], "speed_ratio"?, "fail_retry_count"?}.
/// Reading ignores unknown flag names and non-string elements; "speed_ratio" counts only when
/// numeric; "fail_retry_count" only when a signed integer, and an absent one reads as 0.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::motion_planner::MoveOptions);
/// {"max_recover_time"?, "recover_movement_type"?}; null when neither is set.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::motion_planner::RecoverLocalizationOptions);
/// "NoMove", "RotateOnly", "Any"; other values written "Unknown", other input read as 0.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::motion_planner::RecoverMovementType);
/// A bare string "dock" or "no_dock"; anything else raises std::invalid_argument("value").
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::motion_planner::GoHomeFlag);
/// {"timestamp" (low 32 bits), "id", "action_name", "action_type"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::detail::objects::MoveActionInfo);
/// {"code": number}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::ActionStatus);
/// {"path_points": location list ([x, y] pairs rounded to 0.01; null when empty)}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::motion_planner::Path);
/// {"path_points", "result_type" (a name; unknown names read as 0)}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::motion_planner::RemotePathFinderResult);
/// {"id", "label", "points": four {"x", "y"}, "rad", "type", "number"}. A "points" list with
/// fewer than four corners leaves the missing ones at zero.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::Region);
/// {"eyeshot_map" (bitmap map form), "map_pose", "map_robot_pose" (same pose; read only when
/// "map_pose" is absent)}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::detail::objects::EyeshotMapData);
/// {"tiles": [{"x", "y", "tile" (byte string)}...], "resolution"}. A resolution at or below the
/// float epsilon raises std::invalid_argument.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::objects::detail::SparseGridMap2D<unsigned char>);
/// {"costmap", "pose", "valid_boundary"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::detail::objects::CostmapData);
/// {"trajectorys", "best_trajectory"}: both location lists.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::detail::objects::TrajectoryData);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
