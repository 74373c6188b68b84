#pragma once

// JSON forms of the small sensor, motion and task records (kiro::core and
// kiro::message::base::MovementEstimation). Readers accept null for the whole value and for any
// member (zero, false or empty); a value of the wrong kind raises std::runtime_error.

#include "kiro/core/sensor_motion_records.h"
#include "kiro/message/base/movement_estimation.h"
#include "kiro/system/serialization/core_objects_json.h"

namespace kiro {
namespace system {
namespace serialization {

/// {"acc", "gyro", "gyroIntegral", "compass"}, each {"x", "y", "z"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::ImuVectorsData);
/// {"sensor_id" (unsigned), "sensor_type" (text), "pose", "dist", "valid"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::SensorDistanceData);
/// {"positionDifference": {"x", "y"}, "angularDifference"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::message::base::MovementEstimation);
/// {"linearSpeed": {"x", "y"}, "angularSpeed"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::MovementSpeed);
/// {"pose", "length"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::PoseWithLength);
/// {"start", "end", "type"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::TypedSegmentData);
/// {"indexes": [{"x", "y"}...], "areas": [rectangle...], "task"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::TaskAreasData);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
