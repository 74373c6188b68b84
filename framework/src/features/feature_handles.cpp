// The feature handles: each operation casts the stored FeatureImpl pointer to the handle's interface
// and makes one virtual call with the caller's arguments.

#include <vector>

#include "facade_support.h"
#include "feature_handle_members.h"
#include "kiro/core/detail/feature_impl.h"
#include "kiro/core/detail/robot_platform_impl.h"
#include "kiro/core/feature.h"
#include "kiro/core/robot_platform.h"
#include "kiro/features/artifact_provider.h"
#include "kiro/features/detail/artifact_provider_impl.h"
#include "kiro/features/detail/impact_sensor_impl.h"
#include "kiro/features/detail/location_provider_impl.h"
#include "kiro/features/detail/statistics_provider_impl.h"
#include "kiro/features/detail/system_resource_impl.h"
#include "kiro/features/impact_sensor.h"
#include "kiro/features/location_provider.h"
#include "kiro/features/statistics_provider.h"
#include "kiro/features/system_resource.h"

namespace kiro {
namespace core {

// A default Feature holds no implementation, so every query below throws EmptyHandleException with
// the message "Feature: the handle holds no implementation" until a handle with an implementation
// is assigned into it.
Feature::Feature() {}
// The typed handles reach this constructor through KIRO_FEATURE_HANDLE_MEMBERS, which upcasts
// their own interface pointer to FeatureImpl first. The handle therefore stores only the base
// type, and each typed operation must cast it back down.
Feature::Feature(boost::shared_ptr<detail::FeatureImpl> impl) : ObjectHandle(impl) {}
Feature::Feature(const Feature& other) : ObjectHandle(other) {}
// Copying and assignment are left entirely to ObjectHandle, so a Feature adds no state of its own
// beyond the stored implementation.
Feature& Feature::operator=(const Feature& other) {
    ObjectHandle::operator=(other);
    return *this;
}
Feature::~Feature() {}

namespace {
// The target type is the stored type itself, so this cast fails only when impl_ is empty. The
// "does not implement" message cannot arise from Feature's own queries.
boost::shared_ptr<detail::FeatureImpl> featureImpl(const boost::shared_ptr<detail::FeatureImpl>& impl) {
    return detail::implAs<detail::FeatureImpl>(impl, "Feature", "FeatureImpl");
}
}  // namespace

// The answer comes from the implementation's virtual getFeatureId. For example, a Feature built
// from a LocationProviderImpl returns "kiro.features.location_provider", and so does one built
// from an ArtifactProviderImpl.
std::string Feature::getFeatureId() const {
    return featureImpl(impl_)->getFeatureId();
}
std::string Feature::getDescription() const {
    return featureImpl(impl_)->getDescription();
}
// The list is whatever the implementation returns. For LocationProviderImpl and SystemResourceImpl
// that list is empty.
std::vector<std::string> Feature::getDependencies() const {
    return featureImpl(impl_)->getDependencies();
}
// Availability and enablement are two separate virtual calls, and this handle does not derive one
// from the other.
bool Feature::isAvailable() const {
    return featureImpl(impl_)->isAvailable();
}
bool Feature::isEnabled() const {
    return featureImpl(impl_)->isEnabled();
}

// RobotPlatform follows the same pattern as Feature: it is empty by default, and its
// implementation is typed as RobotPlatformImpl.
RobotPlatform::RobotPlatform() {}
RobotPlatform::RobotPlatform(boost::shared_ptr<detail::RobotPlatformImpl> impl) : ObjectHandle(impl) {}
RobotPlatform::RobotPlatform(const RobotPlatform& other) : ObjectHandle(other) {}
RobotPlatform& RobotPlatform::operator=(const RobotPlatform& other) {
    ObjectHandle::operator=(other);
    return *this;
}
RobotPlatform::~RobotPlatform() {}

// Casting at the call site means an empty handle, or one holding something other than a
// RobotPlatformImpl, throws with the "RobotPlatform: " prefix. The returned Features can be turned
// into typed handles through their Feature constructor, which checks nothing. A mismatch therefore
// shows up only on the first typed call, for example "LocationProvider: the handle's
// implementation does not implement LocationProviderImpl".
std::vector<Feature> RobotPlatform::getFeatures() const {
    return detail::implAs<detail::RobotPlatformImpl>(impl_, "RobotPlatform", "RobotPlatformImpl")
        ->getFeatures();
}

}  // namespace core

namespace features {

using kiro::core::detail::implAs;

// ---- LocationProvider

KIRO_FEATURE_HANDLE_MEMBERS(LocationProvider, kiro::core::Feature, LocationProviderImpl)

namespace {
// Every LocationProvider operation goes through this cast, so the type check is repeated on each
// call rather than done once at construction.
boost::shared_ptr<detail::LocationProviderImpl> lp(
    const boost::shared_ptr<kiro::core::detail::FeatureImpl>& impl) {
    return implAs<detail::LocationProviderImpl>(impl, "LocationProvider", "LocationProviderImpl");
}
}  // namespace

std::vector<location_provider::MapKind> LocationProvider::getAvailableMaps() const {
    return lp(impl_)->getAvailableMaps();
}
// The requested area is passed by value and the kind is forwarded unchanged. Any clipping of the
// area to the known map is up to the implementation.
location_provider::Map LocationProvider::getMap(location_provider::MapType type, kiro::core::RectangleF area,
                                                location_provider::MapKind kind) const {
    return lp(impl_)->getMap(type, area, kind);
}
bool LocationProvider::setMap(const location_provider::Map& map, location_provider::MapType type,
                              location_provider::MapKind kind, bool partially) const {
    return lp(impl_)->setMap(map, type, kind, partially);
}
// The pose comes first here, ahead of the map arguments, whereas setMap takes the map first. Both
// calls keep their argument order when forwarding.
bool LocationProvider::setMapAndPose(const kiro::core::Pose& pose, const location_provider::Map& map,
                                     location_provider::MapType type, location_provider::MapKind kind,
                                     bool partially) const {
    return lp(impl_)->setMapAndPose(pose, map, type, kind, partially);
}
kiro::core::RectangleF LocationProvider::getKnownArea(location_provider::MapType type,
                                                      location_provider::MapKind kind) const {
    return lp(impl_)->getKnownArea(type, kind);
}
bool LocationProvider::clearMap(location_provider::MapKind kind) const {
    return lp(impl_)->clearMap(kind);
}
// This overload fixes the kind to MapKindExploreMap, so it behaves exactly like
// clearMap(location_provider::MapKindExploreMap).
bool LocationProvider::clearMap() const {
    return lp(impl_)->clearMap(location_provider::MapKindExploreMap);
}
kiro::core::Location LocationProvider::getLocation() const {
    return lp(impl_)->getLocation();
}
kiro::core::Pose LocationProvider::getPose() const {
    return lp(impl_)->getPose();
}
bool LocationProvider::setPose(const kiro::core::Pose& pose) const {
    return lp(impl_)->setPose(pose);
}
bool LocationProvider::getMapLocalization() const {
    return lp(impl_)->getMapLocalization();
}
bool LocationProvider::setMapLocalization(bool on) const {
    return lp(impl_)->setMapLocalization(on);
}
bool LocationProvider::getMapUpdate(location_provider::MapKind kind) const {
    return lp(impl_)->getMapUpdate(kind);
}
bool LocationProvider::setMapUpdate(bool on, location_provider::MapKind kind) const {
    return lp(impl_)->setMapUpdate(on, kind);
}
bool LocationProvider::getLoopClosure() const {
    return lp(impl_)->getLoopClosure();
}
bool LocationProvider::setLoopClosure(bool on) const {
    return lp(impl_)->setLoopClosure(on);
}
int LocationProvider::getLocalizationQuality() const {
    return lp(impl_)->getLocalizationQuality();
}
location_provider::PointPDF LocationProvider::getAuxLocation() const {
    return lp(impl_)->getAuxLocation();
}
// The pose is an out-parameter that only the implementation writes. When the call returns false,
// pose holds whatever the implementation left in it, which may be the caller's original value.
bool LocationProvider::getHomePose(kiro::core::Pose& pose) const {
    return lp(impl_)->getHomePose(pose);
}
// Unlike setPose, which takes a const reference, the home pose is taken by value. Both are
// forwarded as they arrive.
bool LocationProvider::setHomePose(kiro::core::Pose pose) const {
    return lp(impl_)->setHomePose(pose);
}
location_provider::AuxLocalizationStatus LocationProvider::getAuxLocalizationStatus(
    location_provider::AuxLocalizationSource source) const {
    return lp(impl_)->getAuxLocalizationStatus(source);
}
// The IMU reading comes back through the out-parameter, and the bool result is the
// implementation's.
bool LocationProvider::getImuInRobotCoordinate(kiro::core::Imu& imu) const {
    return lp(impl_)->getImuInRobotCoordinate(imu);
}

// ---- ArtifactProvider

KIRO_FEATURE_HANDLE_MEMBERS(ArtifactProvider, kiro::core::Feature, ArtifactProviderImpl)

namespace {
// This is the same per-call cast for ArtifactProvider. A handle built from a LocationProviderImpl
// fails here even though both report the same feature id.
boost::shared_ptr<detail::ArtifactProviderImpl> ap(
    const boost::shared_ptr<kiro::core::detail::FeatureImpl>& impl) {
    return implAs<detail::ArtifactProviderImpl>(impl, "ArtifactProvider", "ArtifactProviderImpl");
}
// Every wall helper below passes this usage. It is made from the integer 0 by cast, so changing it
// moves all five wall operations to another usage at once.
const artifact_provider::ArtifactUsage kWallUsage = static_cast<artifact_provider::ArtifactUsage>(0);
}  // namespace

// The usage argument selects which set of rectangles the implementation reads. The handle adds no
// filtering of its own.
std::vector<artifact_provider::RectangleArea> ArtifactProvider::getRectangleAreas(
    artifact_provider::ArtifactUsage usage) const {
    return ap(impl_)->getRectangleAreas(usage);
}
bool ArtifactProvider::addRectangleArea(artifact_provider::ArtifactUsage usage,
                                        const artifact_provider::RectangleArea& area) const {
    return ap(impl_)->addRectangleArea(usage, area);
}
bool ArtifactProvider::addRectangleAreas(artifact_provider::ArtifactUsage usage,
                                         const std::vector<artifact_provider::RectangleArea>& areas) const {
    return ap(impl_)->addRectangleAreas(usage, areas);
}
// Rectangles are removed by a list of ids in one call, whereas lines are removed one id at a time
// through removeLineById.
bool ArtifactProvider::removeRectangleAreaByIds(artifact_provider::ArtifactUsage usage,
                                                const std::vector<std::uint32_t>& ids) const {
    return ap(impl_)->removeRectangleAreaByIds(usage, ids);
}
bool ArtifactProvider::clearRectangleAreas(artifact_provider::ArtifactUsage usage) const {
    return ap(impl_)->clearRectangleAreas(usage);
}
std::vector<kiro::core::Line> ArtifactProvider::getLines(artifact_provider::ArtifactUsage usage) const {
    return ap(impl_)->getLines(usage);
}
bool ArtifactProvider::addLine(artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const {
    return ap(impl_)->addLine(usage, line);
}
bool ArtifactProvider::addLines(artifact_provider::ArtifactUsage usage,
                                const std::vector<kiro::core::Line>& lines) const {
    return ap(impl_)->addLines(usage, lines);
}
bool ArtifactProvider::removeLineById(artifact_provider::ArtifactUsage usage, std::uint32_t id) const {
    return ap(impl_)->removeLineById(usage, id);
}
bool ArtifactProvider::clearLines(artifact_provider::ArtifactUsage usage) const {
    return ap(impl_)->clearLines(usage);
}
// The whole Line is forwarded. How the implementation matches it to a stored line is decided
// there.
bool ArtifactProvider::moveLine(artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const {
    return ap(impl_)->moveLine(usage, line);
}
bool ArtifactProvider::moveLines(artifact_provider::ArtifactUsage usage,
                                 const std::vector<kiro::core::Line>& lines) const {
    return ap(impl_)->moveLines(usage, lines);
}
std::vector<kiro::core::RectangleF> ArtifactProvider::getMapDiscrepancyMonitorAreas() const {
    return ap(impl_)->getMapDiscrepancyMonitorAreas();
}
bool ArtifactProvider::addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area) const {
    return ap(impl_)->addMapDiscrepancyMonitorArea(area);
}
bool ArtifactProvider::addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const {
    return ap(impl_)->addMapDiscrepancyMonitorAreas(areas);
}
// Monitor areas are removed by rectangle value rather than by id, so matching depends on the
// implementation's comparison.
bool ArtifactProvider::removeMapDiscrepancyMonitorAreas(
    const std::vector<kiro::core::RectangleF>& areas) const {
    return ap(impl_)->removeMapDiscrepancyMonitorAreas(areas);
}
bool ArtifactProvider::clearMapDiscrepancyMonitorAreas() const {
    return ap(impl_)->clearMapDiscrepancyMonitorAreas();
}

// The wall helpers call the public generic methods rather than ap, so they pass through the same
// cast. For example, clearWallById(7) becomes removeLineById(kWallUsage, 7).
std::vector<kiro::core::Line> ArtifactProvider::getWalls() const {
    return getLines(kWallUsage);
}
bool ArtifactProvider::addWall(const kiro::core::Line& line) const {
    return addLine(kWallUsage, line);
}
bool ArtifactProvider::addWalls(const std::vector<kiro::core::Line>& lines) const {
    return addLines(kWallUsage, lines);
}
bool ArtifactProvider::clearWallById(std::uint32_t id) const {
    return removeLineById(kWallUsage, id);
}
bool ArtifactProvider::clearWalls() const {
    return clearLines(kWallUsage);
}

// ---- SystemResource

KIRO_FEATURE_HANDLE_MEMBERS(SystemResource, kiro::core::Feature, SystemResourceImpl)

namespace {
// This is the same per-call cast for SystemResource.
boost::shared_ptr<detail::SystemResourceImpl> sr(
    const boost::shared_ptr<kiro::core::detail::FeatureImpl>& impl) {
    return implAs<detail::SystemResourceImpl>(impl, "SystemResource", "SystemResourceImpl");
}
}  // namespace

int SystemResource::getBatteryPercentage() const {
    return sr(impl_)->getBatteryPercentage();
}
bool SystemResource::getIsCharging() const {
    return sr(impl_)->getIsCharging();
}
bool SystemResource::getDcInConnected() const {
    return sr(impl_)->getDcInConnected();
}
system_resource::PowerStatus SystemResource::getPowerStatus() const {
    return sr(impl_)->getPowerStatus();
}
// wakeUp and hibernate return no status, so a caller gets no success flag from this handle.
void SystemResource::wakeUp() const {
    sr(impl_)->wakeUp();
}
void SystemResource::hibernate() const {
    sr(impl_)->hibernate();
}
int SystemResource::getBoardTemperature() const {
    return sr(impl_)->getBoardTemperature();
}
std::string SystemResource::getMorlaVersion() const {
    return sr(impl_)->getMorlaVersion();
}
system_resource::LaserScan SystemResource::getLaserScan() const {
    return sr(impl_)->getLaserScan();
}
bool SystemResource::restartModule(system_resource::RestartMode mode) const {
    return sr(impl_)->restartModule(mode);
}
bool SystemResource::setSystemParameter(const std::string& param, const std::string& value) const {
    return sr(impl_)->setSystemParameter(param, value);
}
std::string SystemResource::getSystemParameter(const std::string& param) const {
    return sr(impl_)->getSystemParameter(param);
}
bool SystemResource::shutdownTessan(const kiro::core::TessanShutdownParam& param) const {
    return sr(impl_)->shutdownTessan(param);
}
system_resource::DeviceInfo SystemResource::getDeviceInfo() const {
    return sr(impl_)->getDeviceInfo();
}
system_resource::BaseHealthInfo SystemResource::getRobotHealth() const {
    return sr(impl_)->getRobotHealth();
}
void SystemResource::clearRobotHealth(int errorCode) const {
    sr(impl_)->clearRobotHealth(errorCode);
}
bool SystemResource::configNetwork(system_resource::NetworkMode mode,
                                   const std::map<std::string, std::string>& options) const {
    return sr(impl_)->configNetwork(mode, options);
}
system_resource::NetworkStatus SystemResource::getNetworkStatus() const {
    return sr(impl_)->getNetworkStatus();
}
// The token returned here is what refreshHeartbeat and stopHeartbeat expect. The handle stores no
// token, so the caller must keep it and pass it back.
std::uint32_t SystemResource::startHeartbeat(int timeout) const {
    return sr(impl_)->startHeartbeat(timeout);
}
void SystemResource::refreshHeartbeat(std::uint32_t token) const {
    sr(impl_)->refreshHeartbeat(token);
}
void SystemResource::stopHeartbeat(std::uint32_t token) const {
    sr(impl_)->stopHeartbeat(token);
}
// The config is passed by const reference, while publishSensorData takes its data by value and
// hands that copy to the implementation.
bool SystemResource::updateBinaryConfig(const Json::Value& config) const {
    return sr(impl_)->updateBinaryConfig(config);
}
void SystemResource::voiceRespond() const {
    sr(impl_)->voiceRespond();
}
// Overload resolution picks between an in-memory image and a path. A string literal converts only
// to std::string, so it selects the path overload.
void SystemResource::startFwUpgrade(const std::vector<std::uint8_t>& image) const {
    sr(impl_)->startFwUpgrade(image);
}
void SystemResource::startFwUpgrade(const std::string& path) const {
    sr(impl_)->startFwUpgrade(path);
}
void SystemResource::publishSensorData(const std::string& topic, const std::string& dataType,
                                       Json::Value data) const {
    sr(impl_)->publishSensorData(topic, dataType, data);
}
std::vector<system_resource::OperationAuditLog> SystemResource::getOperationAuditLogs() const {
    return sr(impl_)->getOperationAuditLogs();
}
// The payload pointer and payloadSize are forwarded unchecked, and the implementation fills
// response. The int result is the implementation's own code.
int SystemResource::sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload, std::uint32_t payloadSize,
                                                      std::vector<std::uint8_t>& response) const {
    return sr(impl_)->sendAndRecvUserDefinedCbusMessage(payload, payloadSize, response);
}
// The tweak steps (begin, poll the status, accept, reset, cancel) are independent forwards. The
// handle keeps no state between them, so any required order is enforced only by the
// implementation.
system_resource::LidarAutoTweakRequestResult SystemResource::beginLidarAutoTweak() const {
    return sr(impl_)->beginLidarAutoTweak();
}
system_resource::LidarAutoTweakStatus SystemResource::getLidarAutoTweakStatus() const {
    return sr(impl_)->getLidarAutoTweakStatus();
}
bool SystemResource::acceptLidarTweakResult() const {
    return sr(impl_)->acceptLidarTweakResult();
}
void SystemResource::resetLidarTweakResult() const {
    sr(impl_)->resetLidarTweakResult();
}
void SystemResource::cancelLidarTweak() const {
    sr(impl_)->cancelLidarTweak();
}

// ---- ImpactSensor

KIRO_FEATURE_HANDLE_MEMBERS(ImpactSensor, kiro::core::Feature, ImpactSensorImpl)

namespace {
// This is the same per-call cast for ImpactSensor.
boost::shared_ptr<detail::ImpactSensorImpl> is(
    const boost::shared_ptr<kiro::core::detail::FeatureImpl>& impl) {
    return implAs<detail::ImpactSensorImpl>(impl, "ImpactSensor", "ImpactSensorImpl");
}
}  // namespace

// The ImpactSensor queries return their data through caller-owned containers and report success
// with a bool.
bool ImpactSensor::getSensors(std::vector<impact_sensor::ImpactSensorInfo>& sensors) const {
    return is(impl_)->getSensors(sensors);
}
// How values lines up with sensorIds, and what happens on unknown ids, is left to the
// implementation.
bool ImpactSensor::getSensorValuesById(const std::vector<int>& sensorIds,
                                       std::vector<impact_sensor::ImpactSensorValue>& values) const {
    return is(impl_)->getSensorValuesById(sensorIds, values);
}
bool ImpactSensor::getSensorValues(std::map<int, impact_sensor::ImpactSensorValue>& values) const {
    return is(impl_)->getSensorValues(values);
}
bool ImpactSensor::getSensorValue(int sensorId, impact_sensor::ImpactSensorValue& value) const {
    return is(impl_)->getSensorValue(sensorId, value);
}

// ---- StatisticsProvider

KIRO_FEATURE_HANDLE_MEMBERS(StatisticsProvider, kiro::core::Feature, StatisticsProviderImpl)

namespace {
// This is the same per-call cast for StatisticsProvider.
boost::shared_ptr<detail::StatisticsProviderImpl> sp(
    const boost::shared_ptr<kiro::core::detail::FeatureImpl>& impl) {
    return implAs<detail::StatisticsProviderImpl>(impl, "StatisticsProvider", "StatisticsProviderImpl");
}
}  // namespace

// The four getters mix int and double results, and each forwards the implementation's value
// unchanged.
int StatisticsProvider::getStatistic0() const {
    return sp(impl_)->getStatistic0();
}
double StatisticsProvider::getStatistic1() const {
    return sp(impl_)->getStatistic1();
}
double StatisticsProvider::getStatistic2() const {
    return sp(impl_)->getStatistic2();
}
int StatisticsProvider::getStatistic3() const {
    return sp(impl_)->getStatistic3();
}

}  // namespace features
}  // namespace kiro
