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

/// Location: {"x", "y", "z"} in metres.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Location);
/// Point: {"x", "y"} in metres.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Point);
/// Pose: {"x", "y", "z", "yaw", "pitch", "roll"} in metres and radians.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Pose);
/// Quaternion: {"x", "y", "z", "w"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::Quaternion);
/// Eigen::Vector2i: {"x", "y"} as integers.
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector2i);
/// Eigen::Vector3i: {"x", "y", "z"} as integers.
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector3i);
/// Eigen::Vector4i: {"x", "y", "z", "w"} as integers.
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector4i);
/// Eigen::Vector2f: {"x", "y"} as reals.
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector2f);
/// Eigen::Vector3f: {"x", "y", "z"} as reals.
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector3f);
/// Eigen::Vector4f: {"x", "y", "z", "w"} as reals.
KIRO_JSON_DECLARE_CONVERTERS(Eigen::Vector4f);
/// RectangleF: written {"x", "y", "width", "height"}. Read from those keys, or, when "x" is missing,
/// null or an empty array/object, from the corner form {"min_x", "min_y", "max_x", "max_y"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::RectangleF);
/// RectangleI: as RectangleF, in integers; a corner difference outside the 32-bit range raises
/// std::runtime_error.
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
