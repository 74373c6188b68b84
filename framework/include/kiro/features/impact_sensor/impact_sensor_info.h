#pragma once

#include <cstdint>

#include "kiro/core/pose.h"
#include "kiro/core/sensor_types.h"

namespace kiro {
namespace features {
namespace impact_sensor {

/// Description of one impact sensor (bumper, cliff, sonar, wall sensor...).
struct ImpactSensorInfo {
    std::int32_t id = 0;
    kiro::core::Pose pose;  ///< mounting pose
    std::int32_t type = 0;
    kiro::core::SensorType coreSensorType = static_cast<kiro::core::SensorType>(0);
    float refreshFreq = 0.0f;
};

/// The older "kind" number of a core sensor type: 0 bumper, 1 cliff, 2 sonar, 3 wall sensor
/// (type 4); -1 for every other type.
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
