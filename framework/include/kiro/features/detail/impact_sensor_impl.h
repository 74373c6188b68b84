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
/// @ingroup api_impact_sensor
class ImpactSensorImpl : public kiro::core::detail::FeatureImpl {
public:
    /// Releases the implementation.
    ~ImpactSensorImpl() override;
    /// The feature's dotted id.
    /// @return "zt.teravine.features.impact_sensor".
    std::string getFeatureId() override;
    std::string getDescription() override;

    /// The robot's impact sensors (bumpers, cliff sensors, sonars, wall sensors).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param[out] sensors Receives the sensor descriptions.
    /// @return Always true, with `sensors` set; failures throw.
    /* 6 */ virtual bool getSensors(std::vector<impact_sensor::ImpactSensorInfo>& sensors) = 0;
    /// Readings of the given sensors.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param sensorIds Ids of the sensors to read.
    /// @param[out] values Receives the readings (written only on success).
    /// @return True with `values` set; false (values untouched) when the controller rejected the id list
    ///     with "invalid_arguments" (core platform). The agent platform's refusals are thrown (HTTP 400:
    ///     kiro::robot_platforms::HttpBadRequestException), and its HTTP 404 reads as true with no readings.
    /* 7 */ virtual bool getSensorValuesById(const std::vector<int>& sensorIds,
                                             std::vector<impact_sensor::ImpactSensorValue>& values) = 0;
    /// Readings of every impact sensor.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param[out] values Receives the readings by sensor id.
    /// @return Always true, with `values` set; failures throw.
    /* 8 */ virtual bool getSensorValues(std::map<int, impact_sensor::ImpactSensorValue>& values) = 0;
    /// Reading of one sensor.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param sensorId Id of the sensor to read.
    /// @param[out] value Receives the reading (written only on success).
    /// @return True with `value` set; false (value untouched) when the controller rejected the id with
    ///     "invalid_arguments" (core platform). The agent platform's refusals are thrown (HTTP 400:
    ///     kiro::robot_platforms::HttpBadRequestException), and its HTTP 404 reads as true with a zero
    ///     reading.
    /* 9 */ virtual bool getSensorValue(int sensorId, impact_sensor::ImpactSensorValue& value) = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
