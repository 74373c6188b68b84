/*
 * Adapts the impact sensor feature onto the shared controller client. Each query binds a client
 * method with its arguments, and teravineBlockingCall waits up to kTeravineRequestTimeoutMs for
 * that method's callback to deliver the reply. The feature reports itself available and enabled,
 * with no dependencies. Only the two id-based queries catch InvalidArgumentsException and turn it
 * into false; any other exception from the blocking call, in any query, reaches the caller.
 */
#include "kiro/robot_platforms/detail/teravine_impact_sensor_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/exceptions.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
using kiro::features::impact_sensor::ImpactSensorInfo;
using kiro::features::impact_sensor::ImpactSensorValue;

TeravineImpactSensorImpl::TeravineImpactSensorImpl(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client) {}

TeravineImpactSensorImpl::~TeravineImpactSensorImpl() {}

// No other feature has to be present first, so the list is empty.
std::vector<std::string> TeravineImpactSensorImpl::getDependencies() {
    return std::vector<std::string>();
}

bool TeravineImpactSensorImpl::isAvailable() {
    return true;
}

bool TeravineImpactSensorImpl::isEnabled() {
    return true;
}

// Always returns true: a failed request surfaces as an exception from teravineBlockingCall, never
// as false, and sensors is then left unassigned.
bool TeravineImpactSensorImpl::getSensors(std::vector<ImpactSensorInfo>& sensors) {
    sensors = teravineBlockingCall<std::vector<ImpactSensorInfo> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getSensors, client_, _1));
    return true;
}

// The two queries that name sensors answer a rejected id list with false; the out parameter is only
// written after a successful reply.
bool TeravineImpactSensorImpl::getSensorValuesById(const std::vector<int>& sensorIds,
                                                   std::vector<ImpactSensorValue>& values) {
    try {
        values = teravineBlockingCall<std::vector<ImpactSensorValue> >(
            kTeravineRequestTimeoutMs,
            boost::bind(&TeravineAsyncClient::getSensorValuesById, client_, sensorIds, _1));
    } catch (const InvalidArgumentsException&) {
        return false;
    }
    return true;
}

// Same pattern as getSensors: true on every reply, and exceptions propagate with values left
// unassigned.
bool TeravineImpactSensorImpl::getSensorValues(std::map<int, ImpactSensorValue>& values) {
    values = teravineBlockingCall<std::map<int, ImpactSensorValue> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getSensorValues, client_, _1));
    return true;
}

bool TeravineImpactSensorImpl::getSensorValue(int sensorId, ImpactSensorValue& value) {
    try {
        value = teravineBlockingCall<ImpactSensorValue>(
            kTeravineRequestTimeoutMs,
            boost::bind(&TeravineAsyncClient::getSensorValue, client_, sensorId, _1));
    } catch (const InvalidArgumentsException&) {
        return false;
    }
    return true;
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
