/*
 * Builds the platform's feature set over one shared controller client. The constructor creates
 * each feature implementation, with the system resource made through the supplied factory, and
 * wraps each in its facade. getFeatures lists the six facades in a fixed order.
 * getSweepMotionPlanner exposes the motion planner through its sweep interface only when the
 * feature id matches. The POI and firmware calls each forward a single request through
 * teravineBlockingCall.
 */
#include "kiro/robot_platforms/detail/teravine_platform_impl_base.h"

#include <boost/bind/bind.hpp>

#include "kiro/features/detail/system_resource_impl.h"
#include "kiro/robot_platforms/detail/teravine_artifact_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/detail/teravine_impact_sensor_impl.h"
#include "kiro/robot_platforms/detail/teravine_location_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_statistics_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_sweep_motion_planner_impl.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
using kiro::robot_platforms::objects::PoseEntry;
namespace f = kiro::features;

namespace {

// getSweepMotionPlanner compares the motion planner's feature id against this id before converting
// it.
const char* const kSweepMotionPlannerId = "kiro.features.sweep_motion_planner";

}  // namespace

// Every feature shares the one client; the facades hold the only references the platform keeps.
TeravinePlatformImplBase::TeravinePlatformImplBase(const boost::shared_ptr<TeravineAsyncClient>& client,
                                                   SystemResourceFactory makeSystemResource)
    : client_(client),
      artifactProvider_(
          boost::shared_ptr<f::detail::ArtifactProviderImpl>(new TeravineArtifactProviderImpl(client_))),
      locationProvider_(
          boost::shared_ptr<f::detail::LocationProviderImpl>(new TeravineLocationProviderImpl(client_))),
      motionPlanner_(
          boost::shared_ptr<f::detail::MotionPlannerImpl>(new TeravineSweepMotionPlannerImpl(client_))),
      systemResource_(makeSystemResource(client_)),
      impactSensor_(boost::shared_ptr<f::detail::ImpactSensorImpl>(new TeravineImpactSensorImpl(client_))),
      statisticsProvider_(
          boost::shared_ptr<f::detail::StatisticsProviderImpl>(new TeravineStatisticsProviderImpl(client_))) {
}

TeravinePlatformImplBase::~TeravinePlatformImplBase() {}

std::vector<kiro::core::Feature> TeravinePlatformImplBase::getFeatures() {
    std::vector<kiro::core::Feature> features;
    // Six features, matching the six push_back calls below.
    features.reserve(6);
    // Callers see the features in this order: artifact, location, motion, system resource, impact
    // sensor, statistics.
    features.push_back(artifactProvider_);
    features.push_back(locationProvider_);
    features.push_back(motionPlanner_);
    features.push_back(systemResource_);
    features.push_back(impactSensor_);
    features.push_back(statisticsProvider_);
    return features;
}

f::SweepMotionPlanner TeravinePlatformImplBase::getSweepMotionPlanner() const {
    // When the ids differ, the result is a default-constructed SweepMotionPlanner rather than a
    // conversion of the facade.
    if (motionPlanner_.getFeatureId() != kSweepMotionPlannerId) return f::SweepMotionPlanner();
    return f::SweepMotionPlanner::fromFeature(motionPlanner_);
}

std::map<std::string, PoseEntry> TeravinePlatformImplBase::getPois() {
    return teravineBlockingCall<std::map<std::string, PoseEntry> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getPois, client_, _1));
}

bool TeravinePlatformImplBase::setPois(const std::map<std::string, PoseEntry>& pois) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::setPois, client_, pois, _1));
}

objects::UpdateInfo TeravinePlatformImplBase::getFirmwareInfo() {
    return teravineBlockingCall<objects::UpdateInfo>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getFirmwareInfo, client_, _1));
}

// The bool is the controller's answer to starting the update. Its advance is read later through
// getFirmwareProgress.
bool TeravinePlatformImplBase::startFirmwareUpdate() {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::startFirmwareUpdate, client_, _1));
}

objects::UpdateProgress TeravinePlatformImplBase::getFirmwareProgress() {
    return teravineBlockingCall<objects::UpdateProgress>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getFirmwareProgress, client_, _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
