#include "kiro/robot_platforms/detail/teravine_core_platform_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/core/empty_handle_exception.h"
#include "kiro/features/detail/system_resource_impl.h"
#include "kiro/robot_platforms/detail/teravine_artifact_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/detail/teravine_impact_sensor_impl.h"
#include "kiro/robot_platforms/detail/teravine_location_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_statistics_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_sweep_motion_planner_impl.h"
#include "kiro/robot_platforms/detail/teravine_system_resource_impl.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
using kiro::robot_platforms::objects::PoseEntry;
namespace f = kiro::features;

namespace {

const char* const kSweepMotionPlannerId = "kiro.features.sweep_motion_planner";

}  // namespace

// Every feature shares the one client; the facades hold the only references the platform keeps.
TeravineCorePlatformImpl::TeravineCorePlatformImpl()
    : client_(new TeravineTcpClient()),
      artifactProvider_(
          boost::shared_ptr<f::detail::ArtifactProviderImpl>(new TeravineArtifactProviderImpl(client_))),
      locationProvider_(
          boost::shared_ptr<f::detail::LocationProviderImpl>(new TeravineLocationProviderImpl(client_))),
      motionPlanner_(
          boost::shared_ptr<f::detail::MotionPlannerImpl>(new TeravineSweepMotionPlannerImpl(client_))),
      systemResource_(
          boost::shared_ptr<f::detail::SystemResourceImpl>(new TeravineSystemResourceImpl(client_))),
      impactSensor_(boost::shared_ptr<f::detail::ImpactSensorImpl>(new TeravineImpactSensorImpl(client_))),
      statisticsProvider_(
          boost::shared_ptr<f::detail::StatisticsProviderImpl>(new TeravineStatisticsProviderImpl(client_))) {
}

TeravineCorePlatformImpl::~TeravineCorePlatformImpl() {}

void TeravineCorePlatformImpl::connect(const std::string& host, int port, int timeoutMs) {
    const boost::shared_ptr<TeravineTcpClient> client = client_;
    kiro::system::util::AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        timeoutMs, boost::bind(&TeravineTcpClient::connect, client, host, port, _1));
}

void TeravineCorePlatformImpl::disconnect() {
    if (client_) client_->disconnect();
}

std::vector<kiro::core::Feature> TeravineCorePlatformImpl::getFeatures() {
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

f::SweepMotionPlanner TeravineCorePlatformImpl::getSweepMotionPlanner() const {
    if (motionPlanner_.getFeatureId() != kSweepMotionPlannerId) return f::SweepMotionPlanner();
    return f::SweepMotionPlanner::fromFeature(motionPlanner_);
}

std::map<std::string, PoseEntry> TeravineCorePlatformImpl::getPois() {
    return teravineBlockingCall<std::map<std::string, PoseEntry> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getPois, client_, _1));
}

bool TeravineCorePlatformImpl::setPois(const std::map<std::string, PoseEntry>& pois) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::setPois, client_, pois, _1));
}

objects::UpdateInfo TeravineCorePlatformImpl::getFirmwareInfo() {
    return teravineBlockingCall<objects::UpdateInfo>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getFirmwareInfo, client_, _1));
}

bool TeravineCorePlatformImpl::startFirmwareUpdate() {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::startFirmwareUpdate, client_, _1));
}

objects::UpdateProgress TeravineCorePlatformImpl::getFirmwareProgress() {
    return teravineBlockingCall<objects::UpdateProgress>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getFirmwareProgress, client_, _1));
}

std::string TeravineCorePlatformImpl::getRobotFeaturesInfo() {
    return teravineBlockingCall<std::string>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getRobotFeaturesInfo, client_, _1));
}

boost::shared_ptr<f::detail::SystemResourceImpl> TeravineCorePlatformImpl::systemResourceImpl_() const {
    boost::shared_ptr<f::detail::SystemResourceImpl> impl =
        boost::dynamic_pointer_cast<f::detail::SystemResourceImpl>(systemResource_.getImpl());
    if (!impl) throw kiro::core::EmptyHandleException("the platform holds no system resource implementation");
    return impl;
}

std::string TeravineCorePlatformImpl::getBinaryConfig() {
    return systemResourceImpl_()->getBinaryConfig();
}

std::string TeravineCorePlatformImpl::getRobotConfig() {
    return systemResourceImpl_()->getRobotConfig();
}

bool TeravineCorePlatformImpl::updateBinaryConfig(const Json::Value& config) {
    return systemResourceImpl_()->updateBinaryConfig(config);
}

bool TeravineCorePlatformImpl::updateRobotConfig(const Json::Value& config) {
    return systemResourceImpl_()->updateRobotConfig(config);
}

void TeravineCorePlatformImpl::sendInternalEvent(const f::InternalEventMessage& event) {
    systemResourceImpl_()->sendInternalEvent(event);
}

std::vector<kiro::core::DisabledSensorMaskData> TeravineCorePlatformImpl::getDisabledSensorsMaskData() {
    return systemResourceImpl_()->getDisabledSensorsMaskData();
}

bool TeravineCorePlatformImpl::setSensorsMaskCtrlData(
    const std::vector<kiro::core::SensorMaskCtrlData>& masks) {
    return systemResourceImpl_()->setSensorsMaskCtrlData(masks);
}

std::vector<kiro::core::SensorBriefInfo> TeravineCorePlatformImpl::getSensorsBriefInfo() {
    return systemResourceImpl_()->getSensorsBriefInfo();
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
