#pragma once

#include <cstdint>

#include "kiro/core/pose.h"
#include "kiro/core/sensor_types.h"

namespace kiro {
namespace features {
namespace impact_sensor {

/// Description of one impact sensor (bumper, cliff, sonar, wall sensor...).
/// @ingroup api_impact_sensor
struct ImpactSensorInfo {
    std::int32_t id = 0;    ///< Sensor id; names the sensor in ImpactSensor::getSensorValue.
    kiro::core::Pose pose;  ///< mounting pose
    std::int32_t type = 0;  ///< The controller's sensor type number.
    /// Kind of sensor (bumper, cliff, sonar, wall sensor, ...).
    kiro::core::SensorType coreSensorType = static_cast<kiro::core::SensorType>(0);
    float refreshFreq = 0.0f;  ///< How often the reading is refreshed, in hertz.
};

/// The older "kind" number of a core sensor type: 0 bumper, 1 cliff, 2 sonar, 3 wall sensor
/// (type 4); -1 for every other type.
/// @param type The core sensor type.
/// @return The kind number 0 to 3, or -1.
/// @ingroup api_impact_sensor
inline std::int32_t coreSensorTypeToKind(kiro::core::SensorType type) {
    switch (static_cast<std::int32_t>(type)) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 2;
        case 4:
            return 3;
        default:
            return -1;
    }
}

/// The core sensor type of an older "kind" number: the inverse of coreSensorTypeToKind; any
/// unknown kind gives -1.
/// @param kind The older kind number (0 to 3).
/// @return The core sensor type, or -1 for an unknown kind.
/// @ingroup api_impact_sensor
inline kiro::core::SensorType kindToCoreSensorType(std::int32_t kind) {
    switch (kind) {
        case 0:
        case 1:
        case 2:
            return static_cast<kiro::core::SensorType>(kind);
        case 3:
            return static_cast<kiro::core::SensorType>(4);
        default:
            return static_cast<kiro::core::SensorType>(-1);
    }
}

}  // namespace impact_sensor
}  // namespace features
}  // namespace kiro
