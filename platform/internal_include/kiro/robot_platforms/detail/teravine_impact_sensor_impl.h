#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/features/detail/impact_sensor_impl.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The impact sensor (bumpers, cliff sensors, sonars...) over the controller client.
///
/// Each query makes one request and blocks the calling thread up to 30000 ms for the reply
/// (ConnectionTimeOutException after that; an error reply throws what TeravineErrorHandler maps it to).
/// On success the out parameter is replaced whole and the query returns true. getSensorValuesById and
/// getSensorValue return false instead of throwing when the controller rejects the arguments (invalid
/// arguments); every other failure is thrown. After a failure the out parameter keeps its content.
///
/// Holds only the client; calls from several threads are independent. Must not be called on the
/// client's IO thread (inside a completion): the reply could never arrive.
class TeravineImpactSensorImpl : public kiro::features::detail::ImpactSensorImpl {
public:
    explicit TeravineImpactSensorImpl(boost::shared_ptr<TeravineAsyncClient> client);
    ~TeravineImpactSensorImpl() override;

    /// Empty.
    std::vector<std::string> getDependencies() override;
    /// True, without a request.
    bool isAvailable() override;
    /// True, without a request.
    bool isEnabled() override;

    bool getSensors(std::vector<kiro::features::impact_sensor::ImpactSensorInfo>& sensors) override;
    /// The values in the order of the reply (not matched to the ids).
    bool getSensorValuesById(const std::vector<int>& sensorIds,
                             std::vector<kiro::features::impact_sensor::ImpactSensorValue>& values) override;
    bool getSensorValues(std::map<int, kiro::features::impact_sensor::ImpactSensorValue>& values) override;
    bool getSensorValue(int sensorId, kiro::features::impact_sensor::ImpactSensorValue& value) override;

private:
    boost::shared_ptr<TeravineAsyncClient> client_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
