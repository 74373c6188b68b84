#pragma once

#include <map>
#include <string>
#include <vector>

#include "kiro/core/detail/feature_impl.h"
#include "kiro/features/impact_sensor/impact_sensor_info.h"
#include "kiro/features/impact_sensor/impact_sensor_value.h"

namespace kiro {
namespace features {
namespace detail {

/// Implementation interface of the impact sensor. Slots 1 and 2 are answered here; the dependency
/// list (3) is the implementation's. Each query fills its out parameter and returns true when the
/// values were obtained.
class ImpactSensorImpl : public kiro::core::detail::FeatureImpl {
public:
    ~ImpactSensorImpl() override;
    /// "zt.teravine.features.impact_sensor"
    std::string getFeatureId() override;
    std::string getDescription() override;

    /* 6 */ virtual bool getSensors(std::vector<impact_sensor::ImpactSensorInfo>& sensors) = 0;
    /* 7 */ virtual bool getSensorValuesById(const std::vector<int>& sensorIds,
                                             std::vector<impact_sensor::ImpactSensorValue>& values) = 0;
    /* 8 */ virtual bool getSensorValues(std::map<int, impact_sensor::ImpactSensorValue>& values) = 0;
    /* 9 */ virtual bool getSensorValue(int sensorId, impact_sensor::ImpactSensorValue& value) = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
