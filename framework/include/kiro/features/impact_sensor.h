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
/// @threadsafety Safe to call from several threads at once; copies may live on different threads.
/// @ingroup api_impact_sensor
class ImpactSensor : public kiro::core::Feature {
public:
    /// An empty handle: every operation throws kiro::core::EmptyHandleException.
    ImpactSensor();
    /// Views a feature handle as ImpactSensor; shares its implementation, whatever its kind (operations throw
    /// kiro::core::EmptyHandleException when it is not an impact sensor).
    /// @param feature The feature handle, e.g. from RobotPlatform::getFeature.
    ImpactSensor(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    /// Copies the handle; both share one implementation.
    /// @param other The handle to copy.
    ImpactSensor(const ImpactSensor& other);
    /// Wraps an implementation (platforms make these; applications get handles from the platform).
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit ImpactSensor(boost::shared_ptr<detail::ImpactSensorImpl> impl);
    /// Makes this handle share `other`'s implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    ImpactSensor& operator=(const ImpactSensor& other);
    /// Releases the handle; the implementation goes with its last holder.
    ~ImpactSensor();

    /// The robot's impact sensors (bumpers, cliff sensors, sonars, wall sensors).
    /// @param[out] sensors Receives the sensor descriptions.
    /// @return Always true, with `sensors` set; failures throw.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensors(std::vector<impact_sensor::ImpactSensorInfo>& sensors) const;
    /// Readings of the given sensors.
    /// @param sensorIds Ids of the sensors to read.
    /// @param[out] values Receives the readings (written only on success).
    /// @return True with `values` set; false (values untouched) when the controller rejected the id list
    ///     with "invalid_arguments" (core platform). The agent platform's refusals are thrown (HTTP 400:
    ///     kiro::robot_platforms::HttpBadRequestException), and its HTTP 404 reads as true with no readings.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensorValuesById(const std::vector<int>& sensorIds,
                             std::vector<impact_sensor::ImpactSensorValue>& values) const;
    /// Readings of every impact sensor.
    /// @param[out] values Receives the readings by sensor id.
    /// @return Always true, with `values` set; failures throw.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensorValues(std::map<int, impact_sensor::ImpactSensorValue>& values) const;
    /// Reading of one sensor.
    /// @param sensorId Id of the sensor to read.
    /// @param[out] value Receives the reading (written only on success).
    /// @return True with `value` set; false (value untouched) when the controller rejected the id with
    ///     "invalid_arguments" (core platform). The agent platform's refusals are thrown (HTTP 400:
    ///     kiro::robot_platforms::HttpBadRequestException), and its HTTP 404 reads as true with a zero
    ///     reading.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensorValue(int sensorId, impact_sensor::ImpactSensorValue& value) const;
};

}  // namespace features
}  // namespace kiro
