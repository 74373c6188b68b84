#pragma once
// One reading of an impact sensor.

#include <cstdint>

namespace kiro {
namespace features {
namespace impact_sensor {

/// One reading of an impact sensor, as ImpactSensor::getSensorValues reads it. A plain value.
/// @ingroup api_impact_sensor
struct ImpactSensorValue {
    std::uint32_t time = 0;  ///< The controller's timestamp of the reading, passed through unchanged.
    /// The reading in the sensor's own unit, as the controller reports it (the SDK does not scale it).
    float value = 0.0f;
};

}  // namespace impact_sensor
}  // namespace features
}  // namespace kiro
