#pragma once

#include <map>
#include <string>
#include <vector>

#include <json/value.h>
#include <boost/shared_ptr.hpp>

#include "kiro/core/detail/robot_platform_impl.h"
#include "kiro/core/sensor_types.h"
#include "kiro/features/artifact_provider.h"
#include "kiro/features/diagnosis_provider.h"
#include "kiro/features/impact_sensor.h"
#include "kiro/features/internal_event_message.h"
#include "kiro/features/location_provider.h"
#include "kiro/features/motion_planner.h"
#include "kiro/features/movement_controller.h"
#include "kiro/features/statistics_provider.h"
#include "kiro/features/sweep_motion_planner.h"
#include "kiro/features/system_resource.h"
#include "kiro/robot_platforms/customer_log.h"
#include "kiro/robot_platforms/detail/objects/update_info.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"
#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/robot_platforms/objects/system_event_provider.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The core platform's implementation: one TCP client and the six feature implementations over it
/// (artifact provider, location provider, sweep motion planner, system resource, impact sensor,
/// statistics provider), each wrapped in its facade. Built (without any request or thread) by the
/// constructor; only TeravineCorePlatform::connect creates it, always owned by a boost::shared_ptr.
///
/// The members are set once and never replaced, so any number of threads may use it at once; each
/// request blocks only its caller (30000 ms at most), and none may run on the client's IO thread.
class TeravineCorePlatformImpl : public kiro::core::detail::RobotPlatformImpl {
public:
    TeravineCorePlatformImpl();
    ~TeravineCorePlatformImpl() override;

    /// Connects the client and waits up to `timeoutMs`. Throws ConnectionTimeOutException,
    /// ConnectionLostException or ConnectionFailException (see TeravineErrorHandler).
    void connect(const std::string& host, int port, int timeoutMs);
    /// Closes the client's connection; later requests fail at once.
    void disconnect();

    /// The six features in a fixed order: artifact provider, location provider, motion planner, system
    /// resource, impact sensor, statistics provider.
    std::vector<kiro::core::Feature> getFeatures() override;

    kiro::features::ArtifactProvider getArtifactProvider() const { return artifactProvider_; }
    kiro::features::LocationProvider getLocationProvider() const { return locationProvider_; }
    kiro::features::MotionPlanner getMotionPlanner() const { return motionPlanner_; }
    /// The motion planner as a sweep motion planner; empty when it is none.
    kiro::features::SweepMotionPlanner getSweepMotionPlanner() const;
    kiro::features::SystemResource getSystemResource() const { return systemResource_; }
    kiro::features::ImpactSensor getImpactSensor() const { return impactSensor_; }
    kiro::features::StatisticsProvider getStatisticsProvider() const { return statisticsProvider_; }

    boost::shared_ptr<TeravineAsyncClient> getAsyncClient() const { return client_; }

    // Requests of the platform itself (30000 ms each).
    std::map<std::string, kiro::robot_platforms::objects::PoseEntry> getPois();
    bool setPois(const std::map<std::string, kiro::robot_platforms::objects::PoseEntry>& pois);
    objects::UpdateInfo getFirmwareInfo();
    bool startFirmwareUpdate();
    objects::UpdateProgress getFirmwareProgress();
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
    boost::shared_ptr<kiro::features::detail::SystemResourceImpl> systemResourceImpl_() const;

    // Released in reverse order: the features first, then the client.
    const boost::shared_ptr<TeravineTcpClient> client_;
    const kiro::features::ArtifactProvider artifactProvider_;
    const kiro::features::LocationProvider locationProvider_;
    const kiro::features::MotionPlanner motionPlanner_;
    const kiro::features::SystemResource systemResource_;
    const kiro::features::ImpactSensor impactSensor_;
    const kiro::features::StatisticsProvider statisticsProvider_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
