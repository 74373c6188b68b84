#pragma once
// One reading of an impact sensor.

#include <cstdint>

namespace kiro {
namespace features {
namespace impact_sensor {

struct ImpactSensorValue {
    std::uint32_t time = 0;
    float value = 0.0f;
};

}  // namespace impact_sensor
}  // namespace features
}  // namespace kiro
