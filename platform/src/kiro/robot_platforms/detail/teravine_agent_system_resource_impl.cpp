#include "kiro/robot_platforms/detail/teravine_agent_system_resource_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_blocking_call.h"

// Availability, the version, laser scan, module restart, system parameters, device information and health
// operations make the same single requests as the base's; they are inherited rather than written again.

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;

TeravineAgentSystemResourceImpl::TeravineAgentSystemResourceImpl(
    boost::shared_ptr<TeravineAsyncClient> client)
    : TeravineSystemResourceImpl(client) {}

TeravineAgentSystemResourceImpl::~TeravineAgentSystemResourceImpl() {}

int TeravineAgentSystemResourceImpl::getBatteryPercentage() {
    return teravineBlockingCall<int>(kTeravineRequestTimeoutMs,
                                     boost::bind(&TeravineAsyncClient::getBatteryPercentage, client_, _1));
}

bool TeravineAgentSystemResourceImpl::getIsCharging() {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::getIsCharging, client_, _1));
}

bool TeravineAgentSystemResourceImpl::getDcInConnected() {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::getDcInConnected, client_, _1));
}

int TeravineAgentSystemResourceImpl::getBoardTemperature() {
    return teravineBlockingCall<int>(kTeravineRequestTimeoutMs,
                                     boost::bind(&TeravineAsyncClient::getBoardTemperature, client_, _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
