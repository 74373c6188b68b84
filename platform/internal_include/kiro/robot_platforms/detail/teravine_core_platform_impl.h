#pragma once

#include <string>
#include <vector>

#include <json/value.h>
#include <boost/shared_ptr.hpp>

#include "kiro/core/detail/robot_platform_impl.h"
#include "kiro/core/sensor_types.h"
#include "kiro/features/diagnosis_provider.h"
#include "kiro/features/internal_event_message.h"
#include "kiro/features/movement_controller.h"
#include "kiro/robot_platforms/customer_log.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_platform_impl_base.h"
#include "kiro/robot_platforms/objects/system_event_provider.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The core platform's implementation: the shared features (TeravinePlatformImplBase) over one TCP
/// client, whose system resource is TeravineSystemResourceImpl. Built (without any request or thread) by
/// the constructor; only TeravineCorePlatform::connect creates it, always owned by a boost::shared_ptr.
class TeravineCorePlatformImpl : public kiro::core::detail::RobotPlatformImpl,
                                 public TeravinePlatformImplBase {
public:
    TeravineCorePlatformImpl();
    ~TeravineCorePlatformImpl() override;

    /// Connects the client and waits up to `timeoutMs`. Throws ConnectionTimeOutException,
    /// ConnectionLostException or ConnectionFailException (see TeravineErrorHandler).
    void connect(const std::string& host, int port, int timeoutMs);
    /// Closes the client's connection; later requests fail at once.
    void disconnect();

    /// The shared list (see TeravinePlatformImplBase::getFeatures), as the robot platform's.
    std::vector<kiro::core::Feature> getFeatures() override;

    // A request of the platform itself (30000 ms).
    std::string getRobotFeaturesInfo();

    // Operations of the system resource implementation that its facade does not offer.
    std::string getBinaryConfig();
    std::string getRobotConfig();
    bool updateBinaryConfig(const Json::Value& config);
    bool updateRobotConfig(const Json::Value& config);
    void sendInternalEvent(const kiro::features::InternalEventMessage& event);
    std::vector<kiro::core::DisabledSensorMaskData> getDisabledSensorsMaskData();
    bool setSensorsMaskCtrlData(const std::vector<kiro::core::SensorMaskCtrlData>& masks);
    std::vector<kiro::core::SensorBriefInfo> getSensorsBriefInfo();

    // Services that are not features; every call makes new objects over the client and sends nothing
    // (bodies in teravine_core_platform_diagnosis.cpp).
    boost::shared_ptr<kiro::features::DiagnosisProvider> createDiagnosisProvider();
    boost::shared_ptr<kiro::features::MovementController> createMovementController();
    boost::shared_ptr<kiro::robot_platforms::CustomerLogReceiver> createCustomerLogReceiver();
    kiro::robot_platforms::objects::SystemEventProvider createSystemEventProvider(int timeoutInSeconds);

private:
    explicit TeravineCorePlatformImpl(const boost::shared_ptr<TeravineTcpClient>& client);

    boost::shared_ptr<kiro::features::detail::SystemResourceImpl> systemResourceImpl_() const;

    // The base's client, with the TCP client's connect and disconnect.
    const boost::shared_ptr<TeravineTcpClient> tcpClient_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
