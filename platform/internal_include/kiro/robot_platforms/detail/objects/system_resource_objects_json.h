#pragma once

// JSON forms of the system resource feature's records. Readers follow json_serialization.h: a
// missing member reads as null (zero, false, empty); a value of the wrong kind raises
// std::runtime_error.

#include "kiro/features/system_resource/base_health_info.h"
#include "kiro/features/system_resource/device_info.h"
#include "kiro/features/system_resource/laser_scan.h"
#include "kiro/features/system_resource/power_status.h"
#include "kiro/features/system_resource/system_resource_records.h"
#include "kiro/robot_platforms/detail/objects/system_resource_info.h"
#include "kiro/system/serialization/byte_string_json.h"
#include "kiro/system/serialization/core_objects_json.h"
#include "kiro/system/serialization/core_records_json.h"

namespace kiro {
namespace system {
namespace serialization {

/// {"isDCConnected", "dockingStatus", "isCharging", "batteryPercentage", "sleepMode", "powerStage"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::PowerStatus);
/// State names ("unknown", ...; "shutingdown" for stage 4). Numbers outside a table are written
/// "unknown"; a non-string or unknown name reads as 0.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::SleepMode);
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::DockingStatus);
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::PowerStage);

/// {"x", "y", "yaw" (only for a valid scan), "laser_points": byte string of 12-byte records
/// (distance float32, angle float32, valid byte, 3 padding bytes)}; "timestamp" is read (low 32
/// bits), never written. A reply whose point bytes are not whole records reads as a scan without
/// a body (isValid() false); a "laser_points" that is not a valid byte string raises
/// std::invalid_argument("value").
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::LaserScan);

/// {"deviceID", "modelId", "modelName", "manufacturerId", "manufacturerName", "hardwareVersion",
/// "softwareVersion"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::DeviceInfo);
/// {"id", "errorCode", "level", "component", "componentErrorCode" (low 16 bits kept), "message",
/// "componentErrorType", "componentErrorDeviceId" (both -1 when absent)}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::BaseError);
/// {"hasWarning", "hasError", "hasFatal", "baseError": [...], and the four optional flags, each
/// written only when set and read only when present}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::BaseHealthInfo);
/// {"restartMode": number}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::RestartMode);
/// {"calibration_type": number}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::CalibrationType);
/// Bare numbers.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::NetworkMode);
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::LidarAutoTweakRequestResult);
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::LidarAutoTweakStatus);
/// {"networkstatus": object of strings (null when empty)}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::NetworkStatus);
/// {"tlklkp": [...], "tbkbkp": [...]}, each a list of movement estimations.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::LidarExtrinsicCalibrationData);
/// {"battery_percentage", "board_temperature10" (tenths of a degree), "is_charging",
/// "dcin_connected", "on_dock"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::detail::objects::SystemResourceInfo);
/// {"timestamp" (low 32 bits), "peer_ip", "level", "source", "content", "timestampstr"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::system_resource::OperationAuditLog);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
