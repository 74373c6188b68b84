#pragma once

#include <boost/shared_ptr.hpp>

#include "kiro/robot_platforms/detail/teravine_system_resource_impl.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The system resource of the agent platform (over the REST client).
///
/// The REST service has no combined system-resource reading, so the battery percentage, the charging
/// and DC-in flags and the board temperature each make a request of their own. Every other operation is
/// the base's, with the same blocking (up to 30000 ms per request, ConnectionTimeOutException after that)
/// and the same exceptions (TeravineErrorHandler's mapping of the reply's error code). Operations the REST
/// service does not offer (calibration, heartbeats) throw UnauthorizedRequestException at once; internal
/// events and firmware images throw UnsupportedCommandException at once. isAvailable and isEnabled
/// answer true without a request.
class TeravineAgentSystemResourceImpl : public TeravineSystemResourceImpl {
public:
    explicit TeravineAgentSystemResourceImpl(boost::shared_ptr<TeravineAsyncClient> client);
    ~TeravineAgentSystemResourceImpl() override;

    int getBatteryPercentage() override;
    bool getIsCharging() override;
    bool getDcInConnected() override;
    int getBoardTemperature() override;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
