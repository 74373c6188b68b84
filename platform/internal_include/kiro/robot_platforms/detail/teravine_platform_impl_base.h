#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/core/feature.h"
#include "kiro/features/artifact_provider.h"
#include "kiro/features/impact_sensor.h"
#include "kiro/features/location_provider.h"
#include "kiro/features/motion_planner.h"
#include "kiro/features/statistics_provider.h"
#include "kiro/features/sweep_motion_planner.h"
#include "kiro/features/system_resource.h"
#include "kiro/robot_platforms/detail/objects/update_info.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"
#include "kiro/robot_platforms/objects/composite_map.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// What the core and the agent platform implementations share: one client, seen only through
/// TeravineAsyncClient, and the six feature implementations over it (artifact provider, location
/// provider, sweep motion planner, system resource, impact sensor, statistics provider), each wrapped in
/// its facade, plus the requests the platform sends itself on both transports. Each platform derives
/// from it and adds its connect, its disconnect and its transport-only operations.
///
/// The members are set once by the constructor and never replaced, so any number of threads may use it
/// at once; each request blocks only its caller (30000 ms at most), and none may run on the client's
/// own thread.
class TeravinePlatformImplBase {
public:
    virtual ~TeravinePlatformImplBase();
    TeravinePlatformImplBase(const TeravinePlatformImplBase&) = delete;
    TeravinePlatformImplBase& operator=(const TeravinePlatformImplBase&) = delete;

    /// The six features in a fixed order: artifact provider, location provider, motion planner, system
    /// resource, impact sensor, statistics provider.
    virtual std::vector<kiro::core::Feature> getFeatures();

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

protected:
    /// Makes the platform's system resource implementation over the client: the one feature whose
    /// implementation differs between the transports.
    typedef boost::shared_ptr<kiro::features::detail::SystemResourceImpl> (*SystemResourceFactory)(
        const boost::shared_ptr<TeravineAsyncClient>& client);

    /// Builds the features over `client` (which neither connects nor starts a thread here); sends nothing.
    TeravinePlatformImplBase(const boost::shared_ptr<TeravineAsyncClient>& client,
                             SystemResourceFactory makeSystemResource);

private:
    // Created in this order, released in reverse: the features first, then the client.
    const boost::shared_ptr<TeravineAsyncClient> client_;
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
