#pragma once

// JSON forms of the core value types (kiro::core). Include this header wherever toJson/fromJson
// meets one of these types. Readers accept null for the whole value and for any member (it reads as
// zero, false or empty); a value of the wrong kind raises std::runtime_error (json_helper.h).

#include <Eigen/Core>
#include <vector>

#include "kiro/core/direction.h"
#include "kiro/core/imu.h"
#include "kiro/core/location.h"
#include "kiro/core/oriented_rectangle.h"
#include "kiro/core/point.h"
#include "kiro/core/pose.h"
#include "kiro/core/quaternion.h"
#include "kiro/core/rectangle.h"
#include "kiro/core/sensor_types.h"
#include "kiro/system/serialization/json_serialization.h"

namespace kiro {
namespace system {
namespace serialization {

/// {"x", "y", "z"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Location);
/// {"x", "y"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Point);
/// {"x", "y", "z", "yaw", "pitch", "roll"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Pose);
/// {"x", "y", "z", "w"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Quaternion);
/// {"x", "y"[, "z"[, "w"]]}: integers for the i-vectors, reals for the f-vectors.
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector2i);
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector3i);
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector4i);
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector2f);
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector3f);
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector4f);
/// Written {"x", "y", "width", "height"}. Read from those keys, or, when "x" is missing, null or an
/// empty array/object, from the corner form {"min_x", "min_y", "max_x", "max_y"}. For RectangleI a
/// corner difference outside the 32-bit range raises std::runtime_error.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::RectangleF);
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::RectangleI);
/// {"sx", "sy", "ex", "ey", "halfwidth"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::OrientedRectangleF);
/// {"timestamp", "availibilityBitMap", "quaternion", "euler_angle", "acc", "gyro", "compass",
/// "raw_acc", "raw_gyro", "raw_compass"}; without "euler_angle" the reader derives the angles from
/// the quaternion.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Imu);
/// Names "bumper", "cliff", "sonar", "depth_camera", "wall_sensor", "magnetic_tape_detector";
/// other values are written "unknown", other input reads as SensorTypeUnknown. Never throws.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::SensorType);
/// Names "Once", "Always"; otherwise written "Unknown" / read as MaskPermanencyTypeUnknown.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::MaskPermanencyType);
/// {"id", "type", "isEnabled", "maskPermanencyType"} (type and permanency by name).
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::SensorBriefInfo);
/// {"id", "isAlways"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::DisabledSensorMaskData);
/// {"id", "isAlways", "isEnabled"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::SensorMaskCtrlData);
/// {"restartTimeIntervalMinute", "shutdownTimeIntervalMinute", "resetShutdownRestartTimeInterval"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::TessanShutdownParam);
/// The bare direction code.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Direction);
/// A location list: [[x, y], ...] with both rounded to two decimals; z is dropped and reads as 0.
/// An empty list is written as null. Null reads as empty, a non-array value as empty; an entry
/// without two numbers raises std::runtime_error.
KIRO_JSON_DECLARE_CONVERTERS(std::vector<kiro::core::Location>);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
