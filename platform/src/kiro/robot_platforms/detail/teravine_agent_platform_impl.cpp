#include "kiro/robot_platforms/detail/teravine_agent_platform_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_agent_system_resource_impl.h"
#include "kiro/robot_platforms/detail/teravine_artifact_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/detail/teravine_impact_sensor_impl.h"
#include "kiro/robot_platforms/detail/teravine_location_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_statistics_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_sweep_motion_planner_impl.h"
#include "kiro/system/util/https_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
using kiro::robot_platforms::objects::PoseEntry;
namespace f = kiro::features;

namespace {

const char* const kSweepMotionPlannerId = "kiro.features.sweep_motion_planner";

}  // namespace

TeravineAgentPlatformImpl::TeravineAgentPlatformImpl()
    : TeravineAgentPlatformImpl(kiro::system::util::HttpsClientOptions()) {}

// Every feature shares the one client; the facades hold the only references the platform keeps.
TeravineAgentPlatformImpl::TeravineAgentPlatformImpl(const kiro::system::util::HttpsClientOptions& options)
    : client_(new TeravineHttpsClient(options)),
      artifactProvider_(
          boost::shared_ptr<f::detail::ArtifactProviderImpl>(new TeravineArtifactProviderImpl(client_))),
      locationProvider_(
          boost::shared_ptr<f::detail::LocationProviderImpl>(new TeravineLocationProviderImpl(client_))),
      motionPlanner_(
          boost::shared_ptr<f::detail::MotionPlannerImpl>(new TeravineSweepMotionPlannerImpl(client_))),
      systemResource_(
          boost::shared_ptr<f::detail::SystemResourceImpl>(new TeravineAgentSystemResourceImpl(client_))),
      impactSensor_(boost::shared_ptr<f::detail::ImpactSensorImpl>(new TeravineImpactSensorImpl(client_))),
      statisticsProvider_(
          boost::shared_ptr<f::detail::StatisticsProviderImpl>(new TeravineStatisticsProviderImpl(client_))) {
}

TeravineAgentPlatformImpl::~TeravineAgentPlatformImpl() {}

std::vector<kiro::core::Feature> TeravineAgentPlatformImpl::getFeatures() {
    std::vector<kiro::core::Feature> features;
    features.reserve(6);
    features.push_back(artifactProvider_);
    features.push_back(locationProvider_);
    features.push_back(motionPlanner_);
    features.push_back(systemResource_);
    features.push_back(impactSensor_);
    features.push_back(statisticsProvider_);
    return features;
}

void TeravineAgentPlatformImpl::connect(const std::string& host, int port) {
    client_->connect(host, port);
}

void TeravineAgentPlatformImpl::disconnect() {
    if (client_) client_->disconnect();
}

f::SweepMotionPlanner TeravineAgentPlatformImpl::getSweepMotionPlanner() const {
    if (motionPlanner_.getFeatureId() != kSweepMotionPlannerId) return f::SweepMotionPlanner();
    return f::SweepMotionPlanner::fromFeature(motionPlanner_);
}

std::map<std::string, PoseEntry> TeravineAgentPlatformImpl::getPois() {
    return teravineBlockingCall<std::map<std::string, PoseEntry> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineHttpsClient::getPois, client_, _1));
}

bool TeravineAgentPlatformImpl::setPois(const std::map<std::string, PoseEntry>& pois) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineHttpsClient::setPois, client_, pois, _1));
}

objects::UpdateInfo TeravineAgentPlatformImpl::getFirmwareInfo() {
    return teravineBlockingCall<objects::UpdateInfo>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineHttpsClient::getFirmwareInfo, client_, _1));
}

bool TeravineAgentPlatformImpl::startFirmwareUpdate() {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineHttpsClient::startFirmwareUpdate, client_, _1));
}

objects::UpdateProgress TeravineAgentPlatformImpl::getFirmwareProgress() {
    return teravineBlockingCall<objects::UpdateProgress>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineHttpsClient::getFirmwareProgress, client_, _1));
}

std::vector<objects::ScheduledTask> TeravineAgentPlatformImpl::getScheduledTasks() {
    return teravineBlockingCall<std::vector<objects::ScheduledTask> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineHttpsClient::getScheduledTasks, client_, _1));
}

bool TeravineAgentPlatformImpl::addScheduledTask(const objects::ScheduledTask& task) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineHttpsClient::addScheduledTask, client_, task, _1));
}

objects::ScheduledTask TeravineAgentPlatformImpl::getScheduledTask(int id) {
    return teravineBlockingCall<objects::ScheduledTask>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineHttpsClient::getScheduledTask, client_, id, _1));
}

objects::ScheduledTask TeravineAgentPlatformImpl::updateScheduledTask(const objects::ScheduledTask& task) {
    return teravineBlockingCall<objects::ScheduledTask>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineHttpsClient::updateScheduledTask, client_, task, _1));
}

bool TeravineAgentPlatformImpl::deleteScheduledTask(int id) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineHttpsClient::deleteScheduledTask, client_, id, _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
