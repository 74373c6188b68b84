#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/core/feature.h"
#include "kiro/features/artifact_provider.h"
#include "kiro/features/impact_sensor.h"
#include "kiro/features/location_provider.h"
#include "kiro/features/motion_planner.h"
#include "kiro/features/statistics_provider.h"
#include "kiro/features/sweep_motion_planner.h"
#include "kiro/features/system_resource.h"
#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/detail/objects/scheduled_task.h"
#include "kiro/robot_platforms/detail/objects/update_info.h"
#include "kiro/robot_platforms/objects/composite_map.h"

namespace kiro {
namespace system {
namespace util {
struct HttpsClientOptions;
}  // namespace util
}  // namespace system

namespace robot_platforms {
namespace detail {

/// The agent platform's implementation: one REST client and the six feature implementations over it
/// (artifact provider, location provider, sweep motion planner, system resource, impact sensor,
/// statistics provider), each wrapped in its facade. The constructor builds them without any request or
/// thread; connect stores the endpoint and starts the client's transfer thread.
///
/// The members are set once and never replaced, so any number of threads may use it at once; each
/// request blocks only its caller (30000 ms at most), and none may run on the client's transfer thread.
/// Destruction does not disconnect: the client stops when its last holder lets go.
class TeravineAgentPlatformImpl : private boost::noncopyable {
public:
    /// The client verifies TLS against the system CA store.
    TeravineAgentPlatformImpl();
    /// The client with these transport settings.
    explicit TeravineAgentPlatformImpl(const kiro::system::util::HttpsClientOptions& options);
    virtual ~TeravineAgentPlatformImpl();

    /// The six features in a fixed order: artifact provider, location provider, motion planner, system
    /// resource, impact sensor, statistics provider.
    virtual std::vector<kiro::core::Feature> getFeatures();

    /// Stores the endpoint and starts the transfer thread; sends nothing, reports nothing.
    void connect(const std::string& host, int port);
    /// Stops the client; later requests fail at once. A second call does nothing.
    void disconnect();

    kiro::features::ArtifactProvider getArtifactProvider() const { return artifactProvider_; }
    kiro::features::LocationProvider getLocationProvider() const { return locationProvider_; }
    kiro::features::MotionPlanner getMotionPlanner() const { return motionPlanner_; }
    /// The motion planner as a sweep motion planner; empty when it is none.
    kiro::features::SweepMotionPlanner getSweepMotionPlanner() const;
    kiro::features::SystemResource getSystemResource() const { return systemResource_; }
    kiro::features::ImpactSensor getImpactSensor() const { return impactSensor_; }

    boost::shared_ptr<TeravineAsyncClient> getAsyncClient() const { return client_; }

    // Requests of the platform itself (30000 ms each).
    std::map<std::string, kiro::robot_platforms::objects::PoseEntry> getPois();
    bool setPois(const std::map<std::string, kiro::robot_platforms::objects::PoseEntry>& pois);
    objects::UpdateInfo getFirmwareInfo();
    bool startFirmwareUpdate();
    objects::UpdateProgress getFirmwareProgress();
    std::vector<objects::ScheduledTask> getScheduledTasks();
    bool addScheduledTask(const objects::ScheduledTask& task);
    objects::ScheduledTask getScheduledTask(int id);
    objects::ScheduledTask updateScheduledTask(const objects::ScheduledTask& task);
    bool deleteScheduledTask(int id);

private:
    // Created in this order, released in reverse: the features first, then the client.
    const boost::shared_ptr<TeravineHttpsClient> client_;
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
