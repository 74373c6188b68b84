#include "kiro/robot_platforms/teravine_core_platform.h"

#include <boost/make_shared.hpp>

#include "kiro/core/empty_handle_exception.h"
#include "kiro/robot_platforms/detail/teravine_core_platform_impl.h"
#include "kiro/robot_platforms/exceptions.h"

namespace kiro {
namespace robot_platforms {

namespace {

namespace ap = kiro::features::artifact_provider;
namespace lp = kiro::features::location_provider;
namespace mp = kiro::features::motion_planner;
namespace sr = kiro::features::system_resource;
namespace is = kiro::features::impact_sensor;
using kiro::actions::MoveAction;
using kiro::actions::SweepMoveAction;
using kiro::core::Line;
using kiro::core::Location;
using kiro::core::Pose;
using kiro::core::RectangleF;
using kiro::core::Rotation;
using kiro::robot_platforms::detail::TeravineCorePlatformImpl;

}  // namespace

// The implementation behind a handle; a clear exception instead of a null dereference.
static boost::shared_ptr<TeravineCorePlatformImpl> platformImpl(
    const boost::shared_ptr<kiro::core::detail::RobotPlatformImpl>& impl) {
    boost::shared_ptr<TeravineCorePlatformImpl> platform =
        boost::dynamic_pointer_cast<TeravineCorePlatformImpl>(impl);
    if (!platform) {
        throw kiro::core::EmptyHandleException(impl ? "the handle holds another platform's implementation"
                                                    : "TeravineCorePlatform: empty handle (use connect)");
    }
    return platform;
}

TeravineCorePlatform::TeravineCorePlatform() {}

TeravineCorePlatform::TeravineCorePlatform(boost::shared_ptr<kiro::core::detail::RobotPlatformImpl> impl)
    : RobotPlatform(impl) {}

TeravineCorePlatform::TeravineCorePlatform(const TeravineCorePlatform& other) : RobotPlatform(other) {}

TeravineCorePlatform& TeravineCorePlatform::operator=(const TeravineCorePlatform& other) {
    RobotPlatform::operator=(other);
    return *this;
}

TeravineCorePlatform::~TeravineCorePlatform() {}

TeravineCorePlatform TeravineCorePlatform::connect(const std::string& host, int port, int timeoutMs) {
    // A failed connect releases the implementation here: the client closes its socket and joins its thread.
    boost::shared_ptr<TeravineCorePlatformImpl> impl(new TeravineCorePlatformImpl());
    impl->connect(host, port, timeoutMs);
    return TeravineCorePlatform(boost::shared_ptr<kiro::core::detail::RobotPlatformImpl>(impl));
}

void TeravineCorePlatform::disconnect() const {
    platformImpl(impl_)->disconnect();
}

std::string TeravineCorePlatform::getSDKVersion() const {
    return "2.8.2_rtm";
}

boost::shared_ptr<detail::TeravineAsyncClient> TeravineCorePlatform::getAsyncClient() const {
    return platformImpl(impl_)->getAsyncClient();
}

// ---- feature accessors ------------------------------------------------------------------------------

kiro::features::ArtifactProvider TeravineCorePlatform::getArtifactProvider_() const {
    return platformImpl(impl_)->getArtifactProvider();
}
kiro::features::LocationProvider TeravineCorePlatform::getLocationProvider_() const {
    return platformImpl(impl_)->getLocationProvider();
}
kiro::features::MotionPlanner TeravineCorePlatform::getMotionPlanner_() const {
    return platformImpl(impl_)->getMotionPlanner();
}
kiro::features::SweepMotionPlanner TeravineCorePlatform::getSweepMotionPlanner_() const {
    const kiro::features::SweepMotionPlanner planner = platformImpl(impl_)->getSweepMotionPlanner();
    if (!planner.hasImpl()) throw UnauthorizedRequestException("Unauthorized request");
    return planner;
}
kiro::features::SystemResource TeravineCorePlatform::getSystemResource_() const {
    return platformImpl(impl_)->getSystemResource();
}
kiro::features::ImpactSensor TeravineCorePlatform::getImpactSensor_() const {
    return platformImpl(impl_)->getImpactSensor();
}
kiro::features::StatisticsProvider TeravineCorePlatform::getStatisticsProvider_() const {
    return platformImpl(impl_)->getStatisticsProvider();
}

// ---- artifact provider ------------------------------------------------------------------------------

std::vector<ap::RectangleArea> TeravineCorePlatform::getRectangleAreas(ap::ArtifactUsage usage) const {
    return getArtifactProvider_().getRectangleAreas(usage);
}
bool TeravineCorePlatform::addRectangleArea(ap::ArtifactUsage usage, const ap::RectangleArea& area) const {
    return getArtifactProvider_().addRectangleArea(usage, area);
}
bool TeravineCorePlatform::addRectangleAreas(ap::ArtifactUsage usage,
                                             const std::vector<ap::RectangleArea>& areas) const {
    return getArtifactProvider_().addRectangleAreas(usage, areas);
}
bool TeravineCorePlatform::removeRectangleAreaByIds(ap::ArtifactUsage usage,
                                                    const std::vector<std::uint32_t>& ids) const {
    return getArtifactProvider_().removeRectangleAreaByIds(usage, ids);
}
bool TeravineCorePlatform::clearRectangleAreas(ap::ArtifactUsage usage) const {
    return getArtifactProvider_().clearRectangleAreas(usage);
}
std::vector<Line> TeravineCorePlatform::getLines(ap::ArtifactUsage usage) const {
    return getArtifactProvider_().getLines(usage);
}
bool TeravineCorePlatform::addLine(ap::ArtifactUsage usage, const Line& line) const {
    return getArtifactProvider_().addLine(usage, line);
}
bool TeravineCorePlatform::addLines(ap::ArtifactUsage usage, const std::vector<Line>& lines) const {
    return getArtifactProvider_().addLines(usage, lines);
}
bool TeravineCorePlatform::removeLineById(ap::ArtifactUsage usage, std::uint32_t id) const {
    return getArtifactProvider_().removeLineById(usage, id);
}
bool TeravineCorePlatform::clearLines(ap::ArtifactUsage usage) const {
    return getArtifactProvider_().clearLines(usage);
}
bool TeravineCorePlatform::moveLine(ap::ArtifactUsage usage, const Line& line) const {
    return getArtifactProvider_().moveLine(usage, line);
}
bool TeravineCorePlatform::moveLines(ap::ArtifactUsage usage, const std::vector<Line>& lines) const {
    return getArtifactProvider_().moveLines(usage, lines);
}
std::vector<Line> TeravineCorePlatform::getWalls() const {
    return getArtifactProvider_().getWalls();
}
bool TeravineCorePlatform::addWall(const Line& wall) const {
    return getArtifactProvider_().addWall(wall);
}
bool TeravineCorePlatform::addWalls(const std::vector<Line>& walls) const {
    if (walls.empty()) return true;
    return getArtifactProvider_().addWalls(walls);
}
bool TeravineCorePlatform::clearWallById(std::uint32_t id) const {
    return getArtifactProvider_().clearWallById(id);
}
bool TeravineCorePlatform::clearWalls() const {
    return getArtifactProvider_().clearWalls();
}
std::vector<RectangleF> TeravineCorePlatform::getMapDiscrepancyMonitorAreas() const {
    return getArtifactProvider_().getMapDiscrepancyMonitorAreas();
}
bool TeravineCorePlatform::addMapDiscrepancyMonitorArea(const RectangleF& area) const {
    return getArtifactProvider_().addMapDiscrepancyMonitorArea(area);
}
bool TeravineCorePlatform::addMapDiscrepancyMonitorAreas(const std::vector<RectangleF>& areas) const {
    return getArtifactProvider_().addMapDiscrepancyMonitorAreas(areas);
}
bool TeravineCorePlatform::removeMapDiscrepancyMonitorAreas(const std::vector<RectangleF>& areas) const {
    return getArtifactProvider_().removeMapDiscrepancyMonitorAreas(areas);
}
bool TeravineCorePlatform::clearMapDiscrepancyMonitorAreas() const {
    return getArtifactProvider_().clearMapDiscrepancyMonitorAreas();
}

// ---- location provider ------------------------------------------------------------------------------

std::vector<lp::MapKind> TeravineCorePlatform::getAvailableMaps() const {
    return getLocationProvider_().getAvailableMaps();
}
lp::Map TeravineCorePlatform::getMap(lp::MapType type, RectangleF area, lp::MapKind kind) const {
    return getLocationProvider_().getMap(type, area, kind);
}
bool TeravineCorePlatform::setMap(const lp::Map& map, lp::MapType type, lp::MapKind kind,
                                  bool partially) const {
    return getLocationProvider_().setMap(map, type, kind, partially);
}
bool TeravineCorePlatform::setMapAndPose(const Pose& pose, const lp::Map& map, lp::MapType type,
                                         lp::MapKind kind, bool partially) const {
    return getLocationProvider_().setMapAndPose(pose, map, type, kind, partially);
}
RectangleF TeravineCorePlatform::getKnownArea(lp::MapType type, lp::MapKind kind) const {
    return getLocationProvider_().getKnownArea(type, kind);
}
bool TeravineCorePlatform::clearMap() const {
    return getLocationProvider_().clearMap();
}
bool TeravineCorePlatform::clearMap(lp::MapKind kind) const {
    return getLocationProvider_().clearMap(kind);
}
Location TeravineCorePlatform::getLocation() const {
    return getLocationProvider_().getLocation();
}
Pose TeravineCorePlatform::getPose() const {
    return getLocationProvider_().getPose();
}
bool TeravineCorePlatform::setPose(const Pose& pose) const {
    return getLocationProvider_().setPose(pose);
}
bool TeravineCorePlatform::getMapLocalization() const {
    return getLocationProvider_().getMapLocalization();
}
bool TeravineCorePlatform::setMapLocalization(bool on) const {
    return getLocationProvider_().setMapLocalization(on);
}
bool TeravineCorePlatform::getMapUpdate(lp::MapKind kind) const {
    return getLocationProvider_().getMapUpdate(kind);
}
bool TeravineCorePlatform::setMapUpdate(bool on, lp::MapKind kind) const {
    return getLocationProvider_().setMapUpdate(on, kind);
}
bool TeravineCorePlatform::getLoopClosure() const {
    return getLocationProvider_().getLoopClosure();
}
bool TeravineCorePlatform::setLoopClosure(bool on) const {
    return getLocationProvider_().setLoopClosure(on);
}
int TeravineCorePlatform::getLocalizationQuality() const {
    return getLocationProvider_().getLocalizationQuality();
}
lp::PointPDF TeravineCorePlatform::getAuxLocation() const {
    return getLocationProvider_().getAuxLocation();
}
bool TeravineCorePlatform::getHomePose(Pose& pose) const {
    return getLocationProvider_().getHomePose(pose);
}
bool TeravineCorePlatform::setHomePose(Pose pose) const {
    return getLocationProvider_().setHomePose(pose);
}
lp::AuxLocalizationStatus TeravineCorePlatform::getAuxLocalizationStatus(
    lp::AuxLocalizationSource source) const {
    return getLocationProvider_().getAuxLocalizationStatus(source);
}
bool TeravineCorePlatform::getImuInRobotCoordinate(kiro::core::Imu& imu) const {
    return getLocationProvider_().getImuInRobotCoordinate(imu);
}
std::map<std::string, objects::PoseEntry> TeravineCorePlatform::getPois() const {
    return platformImpl(impl_)->getPois();
}
bool TeravineCorePlatform::setPois(const std::map<std::string, objects::PoseEntry>& pois) const {
    return platformImpl(impl_)->setPois(pois);
}

// ---- motion planner ---------------------------------------------------------------------------------

MoveAction TeravineCorePlatform::moveTo(const Location& target, const mp::MoveOptions& options,
                                        float yaw) const {
    return getMotionPlanner_().moveTo(target, options, yaw);
}
MoveAction TeravineCorePlatform::moveTo(const std::vector<Location>& targets, const mp::MoveOptions& options,
                                        float yaw) const {
    return getMotionPlanner_().moveTo(targets, options, yaw);
}
MoveAction TeravineCorePlatform::moveTo(const Location& target, bool appending, bool isMilestone) const {
    return getMotionPlanner_().moveTo(target, appending, isMilestone);
}
MoveAction TeravineCorePlatform::moveTo(const std::vector<Location>& targets, bool appending,
                                        bool isMilestone) const {
    return getMotionPlanner_().moveTo(targets, appending, isMilestone);
}
MoveAction TeravineCorePlatform::moveBy(const kiro::core::Direction& direction,
                                        const mp::MoveOptions& options) const {
    return getMotionPlanner_().moveBy(direction, options);
}
MoveAction TeravineCorePlatform::moveBy(const kiro::core::Direction& direction) const {
    return getMotionPlanner_().moveBy(direction);
}
MoveAction TeravineCorePlatform::moveByTheta(float theta, const mp::MoveOptions& options) const {
    return getMotionPlanner_().moveByTheta(theta, options);
}
MoveAction TeravineCorePlatform::rotateTo(const Rotation& rotation, const mp::MoveOptions& options) const {
    return getMotionPlanner_().rotateTo(rotation, options);
}
MoveAction TeravineCorePlatform::rotateTo(const Rotation& rotation) const {
    return getMotionPlanner_().rotateTo(rotation);
}
MoveAction TeravineCorePlatform::rotate(const Rotation& rotation, const mp::MoveOptions& options) const {
    return getMotionPlanner_().rotate(rotation, options);
}
MoveAction TeravineCorePlatform::rotate(const Rotation& rotation) const {
    return getMotionPlanner_().rotate(rotation);
}
MoveAction TeravineCorePlatform::recoverLocalization(const RectangleF& area,
                                                     const mp::RecoverLocalizationOptions& options) const {
    return getMotionPlanner_().recoverLocalization(area, options);
}
MoveAction TeravineCorePlatform::recoverLocalizationByDock() const {
    return getMotionPlanner_().recoverLocalizationByDock();
}
kiro::actions::VelocityControlMoveAction TeravineCorePlatform::velocityControl() const {
    return getMotionPlanner_().velocityControl();
}
MoveAction TeravineCorePlatform::getCurrentAction() const {
    return getMotionPlanner_().getCurrentAction();
}
mp::Path TeravineCorePlatform::searchPath(const Location& target) const {
    return getMotionPlanner_().searchPath(target);
}
mp::Path TeravineCorePlatform::getRobotTrack(int count) const {
    return getMotionPlanner_().getRobotTrack(count);
}

// ---- sweep motion planner ---------------------------------------------------------------------------

SweepMoveAction TeravineCorePlatform::startSweep() const {
    return getSweepMotionPlanner_().startSweep();
}
SweepMoveAction TeravineCorePlatform::sweepSpot(const Location& spot) const {
    return getSweepMotionPlanner_().sweepSpot(spot);
}
MoveAction TeravineCorePlatform::backHome(mp::GoHomeFlag flag) const {
    return getSweepMotionPlanner_().backHome(flag);
}
float TeravineCorePlatform::getSweepArea() const {
    return getSweepMotionPlanner_().getSweepArea();
}
SweepMoveAction TeravineCorePlatform::startRegionSweep(const std::vector<std::uint32_t>& regionIds,
                                                       const std::vector<std::uint32_t>& counts) const {
    return getSweepMotionPlanner_().startRegionSweep(regionIds, counts);
}
void TeravineCorePlatform::insertRegion(const kiro::features::Region& region) const {
    getSweepMotionPlanner_().insertRegion(region);
}
void TeravineCorePlatform::insertRegions(const std::vector<kiro::features::Region>& regions) const {
    getSweepMotionPlanner_().insertRegions(regions);
}
void TeravineCorePlatform::removeRegion(std::uint32_t id) const {
    getSweepMotionPlanner_().removeRegion(id);
}
void TeravineCorePlatform::removeRegions(const std::vector<std::uint32_t>& ids) const {
    getSweepMotionPlanner_().removeRegions(ids);
}
void TeravineCorePlatform::updateRegion(const kiro::features::Region& region) const {
    getSweepMotionPlanner_().updateRegion(region);
}
void TeravineCorePlatform::updateRegions(const std::vector<kiro::features::Region>& regions) const {
    getSweepMotionPlanner_().updateRegions(regions);
}
std::vector<kiro::features::Region> TeravineCorePlatform::getRegions() const {
    return getSweepMotionPlanner_().getRegions();
}
std::vector<kiro::features::Region> TeravineCorePlatform::getSweepingRegions() const {
    return getSweepMotionPlanner_().getSweepingRegions();
}
SweepMoveAction TeravineCorePlatform::startFollowPathsSweep(
    const std::vector<std::vector<Location> >& paths) const {
    return getSweepMotionPlanner_().startFollowPathsSweep(paths);
}
SweepMoveAction TeravineCorePlatform::startFollowPathSweep(const mp::Path& path) const {
    return getSweepMotionPlanner_().startFollowPathSweep(path);
}
mp::Path TeravineCorePlatform::getPaintedSweepPath() const {
    return getSweepMotionPlanner_().getPaintedSweepPath();
}
std::vector<mp::Path> TeravineCorePlatform::getPaintedSweepPaths() const {
    return getSweepMotionPlanner_().getPaintedSweepPaths();
}

// ---- system resource --------------------------------------------------------------------------------

int TeravineCorePlatform::getBatteryPercentage() const {
    return getSystemResource_().getBatteryPercentage();
}
bool TeravineCorePlatform::getIsCharging() const {
    return getSystemResource_().getIsCharging();
}
bool TeravineCorePlatform::getDcInConnected() const {
    return getSystemResource_().getDcInConnected();
}
sr::PowerStatus TeravineCorePlatform::getPowerStatus() const {
    return getSystemResource_().getPowerStatus();
}
void TeravineCorePlatform::wakeUp() const {
    getSystemResource_().wakeUp();
}
void TeravineCorePlatform::hibernate() const {
    getSystemResource_().hibernate();
}
int TeravineCorePlatform::getBoardTemperature() const {
    return getSystemResource_().getBoardTemperature();
}
std::string TeravineCorePlatform::getMorlaVersion() const {
    return getSystemResource_().getMorlaVersion();
}
sr::LaserScan TeravineCorePlatform::getLaserScan() const {
    return getSystemResource_().getLaserScan();
}
bool TeravineCorePlatform::restartModule(sr::RestartMode mode) const {
    return getSystemResource_().restartModule(mode);
}
bool TeravineCorePlatform::setSystemParameter(const std::string& param, const std::string& value) const {
    return getSystemResource_().setSystemParameter(param, value);
}
std::string TeravineCorePlatform::getSystemParameter(const std::string& param) const {
    return getSystemResource_().getSystemParameter(param);
}
bool TeravineCorePlatform::shutdownTessan(const kiro::core::TessanShutdownParam& param) const {
    return getSystemResource_().shutdownTessan(param);
}
sr::DeviceInfo TeravineCorePlatform::getDeviceInfo() const {
    return getSystemResource_().getDeviceInfo();
}
sr::BaseHealthInfo TeravineCorePlatform::getRobotHealth() const {
    return getSystemResource_().getRobotHealth();
}
void TeravineCorePlatform::clearRobotHealth(int errorCode) const {
    getSystemResource_().clearRobotHealth(errorCode);
}
bool TeravineCorePlatform::configNetwork(sr::NetworkMode mode,
                                         const std::map<std::string, std::string>& options) const {
    if (static_cast<int>(mode) == 1) {
        // Joining a network needs its name; without one nothing is sent.
        const std::map<std::string, std::string>::const_iterator ssid = options.find("ssid");
        if (ssid == options.end() || ssid->second.empty()) return false;
    }
    return getSystemResource_().configNetwork(mode, options);
}
sr::NetworkStatus TeravineCorePlatform::getNetworkStatus() const {
    return getSystemResource_().getNetworkStatus();
}
std::uint32_t TeravineCorePlatform::startHeartbeat(int timeout) const {
    return getSystemResource_().startHeartbeat(timeout);
}
void TeravineCorePlatform::refreshHeartbeat(std::uint32_t token) const {
    getSystemResource_().refreshHeartbeat(token);
}
void TeravineCorePlatform::stopHeartbeat(std::uint32_t token) const {
    getSystemResource_().stopHeartbeat(token);
}
bool TeravineCorePlatform::updateBinaryConfig(const Json::Value& config) const {
    return getSystemResource_().updateBinaryConfig(config);
}
void TeravineCorePlatform::voiceRespond() const {
    getSystemResource_().voiceRespond();
}
void TeravineCorePlatform::startFwUpgrade(const std::string& path) const {
    getSystemResource_().startFwUpgrade(path);
}
void TeravineCorePlatform::publishSensorData(const std::string& topic, const std::string& dataType,
                                             Json::Value data) const {
    getSystemResource_().publishSensorData(topic, dataType, data);
}
std::vector<sr::OperationAuditLog> TeravineCorePlatform::getOperationAuditLogs() const {
    return getSystemResource_().getOperationAuditLogs();
}
int TeravineCorePlatform::sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload,
                                                            std::uint32_t payloadSize,
                                                            std::vector<std::uint8_t>& response) const {
    return getSystemResource_().sendAndRecvUserDefinedCbusMessage(payload, payloadSize, response);
}
sr::LidarAutoTweakRequestResult TeravineCorePlatform::beginLidarAutoTweak() const {
    return getSystemResource_().beginLidarAutoTweak();
}
sr::LidarAutoTweakStatus TeravineCorePlatform::getLidarAutoTweakStatus() const {
    return getSystemResource_().getLidarAutoTweakStatus();
}
bool TeravineCorePlatform::acceptLidarTweakResult() const {
    return getSystemResource_().acceptLidarTweakResult();
}
void TeravineCorePlatform::resetLidarTweakResult() const {
    getSystemResource_().resetLidarTweakResult();
}
void TeravineCorePlatform::cancelLidarTweak() const {
    getSystemResource_().cancelLidarTweak();
}
std::vector<kiro::core::DisabledSensorMaskData> TeravineCorePlatform::getDisabledSensorsMaskData() const {
    return platformImpl(impl_)->getDisabledSensorsMaskData();
}
bool TeravineCorePlatform::setSensorsMaskCtrlData(
    const std::vector<kiro::core::SensorMaskCtrlData>& masks) const {
    return platformImpl(impl_)->setSensorsMaskCtrlData(masks);
}

// ---- firmware update --------------------------------------------------------------------------------

detail::objects::UpdateInfo TeravineCorePlatform::getFirmwareInfo() const {
    return platformImpl(impl_)->getFirmwareInfo();
}
bool TeravineCorePlatform::startFirmwareUpdate() const {
    return platformImpl(impl_)->startFirmwareUpdate();
}
detail::objects::UpdateProgress TeravineCorePlatform::getFirmwareProgress() const {
    return platformImpl(impl_)->getFirmwareProgress();
}

// ---- impact sensor and statistics -------------------------------------------------------------------

bool TeravineCorePlatform::getSensors(std::vector<is::ImpactSensorInfo>& sensors) const {
    return getImpactSensor_().getSensors(sensors);
}
bool TeravineCorePlatform::getSensorValuesById(const std::vector<int>& sensorIds,
                                               std::vector<is::ImpactSensorValue>& values) const {
    return getImpactSensor_().getSensorValuesById(sensorIds, values);
}
bool TeravineCorePlatform::getSensorValues(std::map<int, is::ImpactSensorValue>& values) const {
    return getImpactSensor_().getSensorValues(values);
}
bool TeravineCorePlatform::getSensorValue(int sensorId, is::ImpactSensorValue& value) const {
    return getImpactSensor_().getSensorValue(sensorId, value);
}
int TeravineCorePlatform::getStatistic0() const {
    return getStatisticsProvider_().getStatistic0();
}
double TeravineCorePlatform::getStatistic1() const {
    return getStatisticsProvider_().getStatistic1();
}
double TeravineCorePlatform::getStatistic2() const {
    return getStatisticsProvider_().getStatistic2();
}
int TeravineCorePlatform::getStatistic3() const {
    return getStatisticsProvider_().getStatistic3();
}

}  // namespace robot_platforms
}  // namespace kiro
