#pragma once

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/core/feature.h"
#include "kiro/features/impact_sensor/impact_sensor_info.h"
#include "kiro/features/impact_sensor/impact_sensor_value.h"

namespace kiro {
namespace features {
namespace detail {
class ImpactSensorImpl;
}  // namespace detail

/// The impact sensor feature: the list of impact sensors and their readings. Each query fills its out
/// parameter and returns true when the values were obtained. Exceptions of the implementation pass
/// unchanged; a handle without an impact sensor implementation throws kiro::core::EmptyHandleException.
///
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
class ImpactSensor : public kiro::core::Feature {
public:
    ImpactSensor();
    ImpactSensor(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    ImpactSensor(const ImpactSensor& other);
    explicit ImpactSensor(boost::shared_ptr<detail::ImpactSensorImpl> impl);
    ImpactSensor& operator=(const ImpactSensor& other);
    ~ImpactSensor();

    bool getSensors(std::vector<impact_sensor::ImpactSensorInfo>& sensors) const;
    bool getSensorValuesById(const std::vector<int>& sensorIds,
                             std::vector<impact_sensor::ImpactSensorValue>& values) const;
    bool getSensorValues(std::map<int, impact_sensor::ImpactSensorValue>& values) const;
    bool getSensorValue(int sensorId, impact_sensor::ImpactSensorValue& value) const;
};

}  // namespace features
}  // namespace kiro
