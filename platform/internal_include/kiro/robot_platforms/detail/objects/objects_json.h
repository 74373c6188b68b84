#pragma once

// Every JSON converter the TCP client needs for its command arguments and replies, in one include.
// Converters are explicit specialisations of convertToJson/convertFromJson; reach them through
// toJson<T> and fromJson<T> (kiro/system/serialization/json_serialization.h).

#include "kiro/robot_platforms/detail/objects/artifact_objects_json.h"
#include "kiro/robot_platforms/detail/objects/firmware_sensor_objects_json.h"
#include "kiro/robot_platforms/detail/objects/localization_objects_json.h"
#include "kiro/robot_platforms/detail/objects/map_objects_json.h"
#include "kiro/robot_platforms/detail/objects/motion_objects_json.h"
#include "kiro/robot_platforms/detail/objects/system_resource_objects_json.h"
#include "kiro/system/serialization/byte_string_json.h"
#include "kiro/system/serialization/core_objects_json.h"
#include "kiro/system/serialization/core_records_json.h"
