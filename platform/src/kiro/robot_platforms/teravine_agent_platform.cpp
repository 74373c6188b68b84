#include "kiro/robot_platforms/teravine_agent_platform.h"

#include "kiro/core/empty_handle_exception.h"
#include "kiro/robot_platforms/detail/teravine_agent_platform_impl.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/https_client.h"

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
using kiro::robot_platforms::detail::TeravineAgentPlatformImpl;
using kiro::robot_platforms::detail::objects::ScheduledTask;

}  // namespace

TeravineAgentPlatform::TeravineAgentPlatform() {}

TeravineAgentPlatform::TeravineAgentPlatform(boost::shared_ptr<TeravineAgentPlatformImpl> impl)
    : impl_(impl) {}

TeravineAgentPlatform::TeravineAgentPlatform(const TeravineAgentPlatform& other) : impl_(other.impl_) {}

TeravineAgentPlatform& TeravineAgentPlatform::operator=(const TeravineAgentPlatform& other) {
    impl_ = other.impl_;
    return *this;
}

TeravineAgentPlatform::~TeravineAgentPlatform() {}

TeravineAgentPlatform TeravineAgentPlatform::connect(const std::string& host, int port) {
    return connect(host, port, TeravineAgentTlsOptions());
}

TeravineAgentPlatform TeravineAgentPlatform::connect(const std::string& host, int port,
                                                     const TeravineAgentTlsOptions& options) {
    kiro::system::util::HttpsClientOptions transport(options.verifyPeer, options.caFile);
    transport.allowPlainHttp = options.allowPlainHttp;
    // A failed start releases the implementation here, and with it the client.
    boost::shared_ptr<TeravineAgentPlatformImpl> impl(new TeravineAgentPlatformImpl(transport));
    impl->connect(host, port);
    return TeravineAgentPlatform(impl);
}

void TeravineAgentPlatform::disconnect() const {
    checkedImpl_()->disconnect();
}

std::string TeravineAgentPlatform::getSDKVersion() const {
    return "2.8.2_rtm";
}

boost::shared_ptr<detail::TeravineAsyncClient> TeravineAgentPlatform::getAsyncClient() const {
    return checkedImpl_()->getAsyncClient();
}

// A copy of the implementation pointer keeps it alive for the call; a clear exception instead of a null
// dereference.
boost::shared_ptr<TeravineAgentPlatformImpl> TeravineAgentPlatform::checkedImpl_() const {
    const boost::shared_ptr<TeravineAgentPlatformImpl> impl = impl_;
    if (!impl) throw kiro::core::EmptyHandleException("TeravineAgentPlatform: empty handle (use connect)");
    return impl;
}

// ---- feature accessors ------------------------------------------------------------------------------

kiro::features::ArtifactProvider TeravineAgentPlatform::getArtifactProvider_() const {
    return checkedImpl_()->getArtifactProvider();
}
kiro::features::LocationProvider TeravineAgentPlatform::getLocationProvider_() const {
    return checkedImpl_()->getLocationProvider();
}
kiro::features::MotionPlanner TeravineAgentPlatform::getMotionPlanner_() const {
    return checkedImpl_()->getMotionPlanner();
}
kiro::features::SweepMotionPlanner TeravineAgentPlatform::getSweepMotionPlanner_() const {
    const kiro::features::SweepMotionPlanner planner = checkedImpl_()->getSweepMotionPlanner();
    if (!planner.hasImpl()) throw UnauthorizedRequestException("Unauthorized request");
    return planner;
}
kiro::features::SystemResource TeravineAgentPlatform::getSystemResource_() const {
    return checkedImpl_()->getSystemResource();
}
kiro::features::ImpactSensor TeravineAgentPlatform::getImpactSensor_() const {
    return checkedImpl_()->getImpactSensor();
}

// ---- artifact provider ------------------------------------------------------------------------------

std::vector<ap::RectangleArea> TeravineAgentPlatform::getRectangleAreas(ap::ArtifactUsage usage) const {
    return getArtifactProvider_().getRectangleAreas(usage);
}
bool TeravineAgentPlatform::addRectangleArea(ap::ArtifactUsage usage, const ap::RectangleArea& area) const {
    return getArtifactProvider_().addRectangleArea(usage, area);
}
bool TeravineAgentPlatform::addRectangleAreas(ap::ArtifactUsage usage,
                                              const std::vector<ap::RectangleArea>& areas) const {
    return getArtifactProvider_().addRectangleAreas(usage, areas);
}
bool TeravineAgentPlatform::removeRectangleAreaByIds(ap::ArtifactUsage usage,
                                                     const std::vector<std::uint32_t>& ids) const {
    return getArtifactProvider_().removeRectangleAreaByIds(usage, ids);
}
bool TeravineAgentPlatform::clearRectangleAreas(ap::ArtifactUsage usage) const {
    return getArtifactProvider_().clearRectangleAreas(usage);
}
std::vector<Line> TeravineAgentPlatform::getLines(ap::ArtifactUsage usage) const {
    return getArtifactProvider_().getLines(usage);
}
bool TeravineAgentPlatform::addLine(ap::ArtifactUsage usage, const Line& line) const {
    return getArtifactProvider_().addLine(usage, line);
}
bool TeravineAgentPlatform::addLines(ap::ArtifactUsage usage, const std::vector<Line>& lines) const {
    return getArtifactProvider_().addLines(usage, lines);
}
bool TeravineAgentPlatform::removeLineById(ap::ArtifactUsage usage, std::uint32_t id) const {
    return getArtifactProvider_().removeLineById(usage, id);
}
bool TeravineAgentPlatform::clearLines(ap::ArtifactUsage usage) const {
    return getArtifactProvider_().clearLines(usage);
}
bool TeravineAgentPlatform::moveLine(ap::ArtifactUsage usage, const Line& line) const {
    return getArtifactProvider_().moveLine(usage, line);
}
bool TeravineAgentPlatform::moveLines(ap::ArtifactUsage usage, const std::vector<Line>& lines) const {
    return getArtifactProvider_().moveLines(usage, lines);
}
std::vector<Line> TeravineAgentPlatform::getWalls() const {
    return getArtifactProvider_().getWalls();
}
bool TeravineAgentPlatform::addWall(const Line& wall) const {
    return getArtifactProvider_().addWall(wall);
}
bool TeravineAgentPlatform::addWalls(const std::vector<Line>& walls) const {
    if (walls.empty()) return true;
    return getArtifactProvider_().addWalls(walls);
}
bool TeravineAgentPlatform::clearWallById(std::uint32_t id) const {
    return getArtifactProvider_().clearWallById(id);
}
bool TeravineAgentPlatform::clearWalls() const {
    return getArtifactProvider_().clearWalls();
}
std::vector<RectangleF> TeravineAgentPlatform::getMapDiscrepancyMonitorAreas() const {
    return getArtifactProvider_().getMapDiscrepancyMonitorAreas();
}
bool TeravineAgentPlatform::addMapDiscrepancyMonitorArea(const RectangleF& area) const {
    return getArtifactProvider_().addMapDiscrepancyMonitorArea(area);
}
bool TeravineAgentPlatform::addMapDiscrepancyMonitorAreas(const std::vector<RectangleF>& areas) const {
    return getArtifactProvider_().addMapDiscrepancyMonitorAreas(areas);
}
bool TeravineAgentPlatform::removeMapDiscrepancyMonitorAreas(const std::vector<RectangleF>& areas) const {
    return getArtifactProvider_().removeMapDiscrepancyMonitorAreas(areas);
}
bool TeravineAgentPlatform::clearMapDiscrepancyMonitorAreas() const {
    return getArtifactProvider_().clearMapDiscrepancyMonitorAreas();
}

// ---- location provider ------------------------------------------------------------------------------

std::vector<lp::MapKind> TeravineAgentPlatform::getAvailableMaps() const {
    return getLocationProvider_().getAvailableMaps();
}
lp::Map TeravineAgentPlatform::getMap(lp::MapType type, RectangleF area, lp::MapKind kind) const {
    return getLocationProvider_().getMap(type, area, kind);
}
bool TeravineAgentPlatform::setMap(const lp::Map& map, lp::MapType type, lp::MapKind kind,
                                   bool partially) const {
    return getLocationProvider_().setMap(map, type, kind, partially);
}
bool TeravineAgentPlatform::setMapAndPose(const Pose& pose, const lp::Map& map, const lp::MapType& type,
                                          const lp::MapKind& kind, bool partially) const {
    return getLocationProvider_().setMapAndPose(pose, map, type, kind, partially);
}
RectangleF TeravineAgentPlatform::getKnownArea(lp::MapType type, lp::MapKind kind) const {
    return getLocationProvider_().getKnownArea(type, kind);
}
bool TeravineAgentPlatform::clearMap() const {
    return getLocationProvider_().clearMap();
}
bool TeravineAgentPlatform::clearMap(lp::MapKind kind) const {
    return getLocationProvider_().clearMap(kind);
}
Location TeravineAgentPlatform::getLocation() const {
    return getLocationProvider_().getLocation();
}
Pose TeravineAgentPlatform::getPose() const {
    return getLocationProvider_().getPose();
}
bool TeravineAgentPlatform::setPose(const Pose& pose) const {
    return getLocationProvider_().setPose(pose);
}
bool TeravineAgentPlatform::getMapLocalization() const {
    return getLocationProvider_().getMapLocalization();
}
bool TeravineAgentPlatform::setMapLocalization(bool on) const {
    return getLocationProvider_().setMapLocalization(on);
}
bool TeravineAgentPlatform::getMapUpdate(lp::MapKind kind) const {
    return getLocationProvider_().getMapUpdate(kind);
}
bool TeravineAgentPlatform::setMapUpdate(bool on, lp::MapKind kind) const {
    return getLocationProvider_().setMapUpdate(on, kind);
}
int TeravineAgentPlatform::getLocalizationQuality() const {
    return getLocationProvider_().getLocalizationQuality();
}
lp::PointPDF TeravineAgentPlatform::getAuxLocation() const {
    return getLocationProvider_().getAuxLocation();
}
bool TeravineAgentPlatform::getHomePose(Pose& pose) const {
    return getLocationProvider_().getHomePose(pose);
}
bool TeravineAgentPlatform::setHomePose(Pose pose) const {
    return getLocationProvider_().setHomePose(pose);
}
bool TeravineAgentPlatform::getImuInRobotCoordinate(kiro::core::Imu& imu) const {
    return getLocationProvider_().getImuInRobotCoordinate(imu);
}

// ---- motion planner ---------------------------------------------------------------------------------

MoveAction TeravineAgentPlatform::moveTo(const Location& target, const mp::MoveOptions& options,
                                         float yaw) const {
    return getMotionPlanner_().moveTo(target, options, yaw);
}
MoveAction TeravineAgentPlatform::moveTo(const std::vector<Location>& targets, const mp::MoveOptions& options,
                                         float yaw) const {
    return getMotionPlanner_().moveTo(targets, options, yaw);
}
MoveAction TeravineAgentPlatform::moveTo(const Location& target, bool appending, bool isMilestone) const {
    return getMotionPlanner_().moveTo(target, appending, isMilestone);
}
MoveAction TeravineAgentPlatform::moveTo(const std::vector<Location>& targets, bool appending,
                                         bool isMilestone) const {
    return getMotionPlanner_().moveTo(targets, appending, isMilestone);
}
MoveAction TeravineAgentPlatform::moveBy(const kiro::core::Direction& direction,
                                         const mp::MoveOptions& options) const {
    return getMotionPlanner_().moveBy(direction, options);
}
MoveAction TeravineAgentPlatform::moveBy(const kiro::core::Direction& direction) const {
    return getMotionPlanner_().moveBy(direction);
}
MoveAction TeravineAgentPlatform::moveByTheta(float theta, const mp::MoveOptions& options) const {
    return getMotionPlanner_().moveByTheta(theta, options);
}
MoveAction TeravineAgentPlatform::rotateTo(const Rotation& rotation, const mp::MoveOptions& options) const {
    return getMotionPlanner_().rotateTo(rotation, options);
}
MoveAction TeravineAgentPlatform::rotateTo(const Rotation& rotation) const {
    return getMotionPlanner_().rotateTo(rotation);
}
MoveAction TeravineAgentPlatform::rotate(const Rotation& rotation, const mp::MoveOptions& options) const {
    return getMotionPlanner_().rotate(rotation, options);
}
MoveAction TeravineAgentPlatform::rotate(const Rotation& rotation) const {
    return getMotionPlanner_().rotate(rotation);
}
MoveAction TeravineAgentPlatform::recoverLocalization(const RectangleF& area,
                                                      const mp::RecoverLocalizationOptions& options) const {
    return getMotionPlanner_().recoverLocalization(area, options);
}
MoveAction TeravineAgentPlatform::recoverLocalizationByDock() const {
    return getMotionPlanner_().recoverLocalizationByDock();
}
kiro::actions::VelocityControlMoveAction TeravineAgentPlatform::velocityControl() const {
    return getMotionPlanner_().velocityControl();
}
MoveAction TeravineAgentPlatform::getCurrentAction() const {
    return getMotionPlanner_().getCurrentAction();
}
mp::Path TeravineAgentPlatform::searchPath(const Location& target) const {
    return getMotionPlanner_().searchPath(target);
}
mp::Path TeravineAgentPlatform::getRobotTrack(int count) const {
    return getMotionPlanner_().getRobotTrack(count);
}

// ---- sweep motion planner ---------------------------------------------------------------------------

SweepMoveAction TeravineAgentPlatform::startSweep() const {
    return getSweepMotionPlanner_().startSweep();
}
SweepMoveAction TeravineAgentPlatform::sweepSpot(const Location& spot) const {
    return getSweepMotionPlanner_().sweepSpot(spot);
}
MoveAction TeravineAgentPlatform::backHome(mp::GoHomeFlag flag) const {
    return getSweepMotionPlanner_().backHome(flag);
}
float TeravineAgentPlatform::getSweepArea() const {
    return getSweepMotionPlanner_().getSweepArea();
}
SweepMoveAction TeravineAgentPlatform::startRegionSweep(const std::vector<std::uint32_t>& regionIds,
                                                        const std::vector<std::uint32_t>& counts) const {
    return getSweepMotionPlanner_().startRegionSweep(regionIds, counts);
}
void TeravineAgentPlatform::insertRegion(const kiro::features::Region& region) const {
    getSweepMotionPlanner_().insertRegion(region);
}
void TeravineAgentPlatform::insertRegions(const std::vector<kiro::features::Region>& regions) const {
    getSweepMotionPlanner_().insertRegions(regions);
}
void TeravineAgentPlatform::removeRegion(std::uint32_t id) const {
    getSweepMotionPlanner_().removeRegion(id);
}
void TeravineAgentPlatform::removeRegions(const std::vector<std::uint32_t>& ids) const {
    getSweepMotionPlanner_().removeRegions(ids);
}
void TeravineAgentPlatform::updateRegion(const kiro::features::Region& region) const {
    getSweepMotionPlanner_().updateRegion(region);
}
void TeravineAgentPlatform::updateRegions(const std::vector<kiro::features::Region>& regions) const {
    getSweepMotionPlanner_().updateRegions(regions);
}
std::vector<kiro::features::Region> TeravineAgentPlatform::getRegions() const {
    return getSweepMotionPlanner_().getRegions();
}
std::vector<kiro::features::Region> TeravineAgentPlatform::getSweepingRegions() const {
    return getSweepMotionPlanner_().getSweepingRegions();
}
SweepMoveAction TeravineAgentPlatform::startFollowPathsSweep(
    const std::vector<std::vector<Location> >& paths) const {
    return getSweepMotionPlanner_().startFollowPathsSweep(paths);
}
SweepMoveAction TeravineAgentPlatform::startFollowPathSweep(const mp::Path& path) const {
    return getSweepMotionPlanner_().startFollowPathSweep(path);
}
mp::Path TeravineAgentPlatform::getPaintedSweepPath() const {
    return getSweepMotionPlanner_().getPaintedSweepPath();
}
std::vector<mp::Path> TeravineAgentPlatform::getPaintedSweepPaths() const {
    return getSweepMotionPlanner_().getPaintedSweepPaths();
}

// ---- system resource --------------------------------------------------------------------------------

int TeravineAgentPlatform::getBatteryPercentage() const {
    return getSystemResource_().getBatteryPercentage();
}
bool TeravineAgentPlatform::getIsCharging() const {
    return getSystemResource_().getIsCharging();
}
bool TeravineAgentPlatform::getDcInConnected() const {
    return getSystemResource_().getDcInConnected();
}
sr::PowerStatus TeravineAgentPlatform::getPowerStatus() const {
    return getSystemResource_().getPowerStatus();
}
void TeravineAgentPlatform::wakeUp() const {
    getSystemResource_().wakeUp();
}
void TeravineAgentPlatform::hibernate() const {
    getSystemResource_().hibernate();
}
int TeravineAgentPlatform::getBoardTemperature() const {
    return getSystemResource_().getBoardTemperature();
}
std::string TeravineAgentPlatform::getMorlaVersion() const {
    return getSystemResource_().getMorlaVersion();
}
sr::LaserScan TeravineAgentPlatform::getLaserScan() const {
    return getSystemResource_().getLaserScan();
}
bool TeravineAgentPlatform::restartModule(sr::RestartMode mode) const {
    return getSystemResource_().restartModule(mode);
}
bool TeravineAgentPlatform::setSystemParameter(const std::string& param, const std::string& value) const {
    return getSystemResource_().setSystemParameter(param, value);
}
std::string TeravineAgentPlatform::getSystemParameter(const std::string& param) const {
    return getSystemResource_().getSystemParameter(param);
}
bool TeravineAgentPlatform::shutdownTessan(const kiro::core::TessanShutdownParam& param) const {
    return getSystemResource_().shutdownTessan(param);
}
sr::DeviceInfo TeravineAgentPlatform::getDeviceInfo() const {
    return getSystemResource_().getDeviceInfo();
}
sr::BaseHealthInfo TeravineAgentPlatform::getRobotHealth() const {
    return getSystemResource_().getRobotHealth();
}
void TeravineAgentPlatform::clearRobotHealth(int errorCode) const {
    getSystemResource_().clearRobotHealth(errorCode);
}
bool TeravineAgentPlatform::configNetwork(sr::NetworkMode mode,
                                          const std::map<std::string, std::string>& options) const {
    if (static_cast<int>(mode) == 1) {
        // Joining a network needs its name; without one nothing is sent.
        const std::map<std::string, std::string>::const_iterator ssid = options.find("ssid");
        if (ssid == options.end() || ssid->second.empty()) return false;
    }
    return getSystemResource_().configNetwork(mode, options);
}
sr::NetworkStatus TeravineAgentPlatform::getNetworkStatus() const {
    return getSystemResource_().getNetworkStatus();
}
std::uint32_t TeravineAgentPlatform::startHeartbeat(int timeout) const {
    return getSystemResource_().startHeartbeat(timeout);
}
void TeravineAgentPlatform::refreshHeartbeat(std::uint32_t token) const {
    getSystemResource_().refreshHeartbeat(token);
}
void TeravineAgentPlatform::stopHeartbeat(std::uint32_t token) const {
    getSystemResource_().stopHeartbeat(token);
}
bool TeravineAgentPlatform::updateBinaryConfig(const Json::Value& config) const {
    return getSystemResource_().updateBinaryConfig(config);
}
void TeravineAgentPlatform::voiceRespond() const {
    getSystemResource_().voiceRespond();
}
std::vector<sr::OperationAuditLog> TeravineAgentPlatform::getOperationAuditLogs() const {
    return getSystemResource_().getOperationAuditLogs();
}
int TeravineAgentPlatform::sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload,
                                                             std::uint32_t payloadSize,
                                                             std::vector<std::uint8_t>& response) const {
    return getSystemResource_().sendAndRecvUserDefinedCbusMessage(payload, payloadSize, response);
}

// ---- requests of the platform itself -----------------------------------------------------------------

std::map<std::string, objects::PoseEntry> TeravineAgentPlatform::getPois() const {
    return checkedImpl_()->getPois();
}
bool TeravineAgentPlatform::setPois(const std::map<std::string, objects::PoseEntry>& pois) const {
    return checkedImpl_()->setPois(pois);
}
detail::objects::UpdateInfo TeravineAgentPlatform::getFirmwareInfo() const {
    return checkedImpl_()->getFirmwareInfo();
}
bool TeravineAgentPlatform::startFirmwareUpdate() const {
    return checkedImpl_()->startFirmwareUpdate();
}
detail::objects::UpdateProgress TeravineAgentPlatform::getFirmwareProgress() const {
    return checkedImpl_()->getFirmwareProgress();
}
std::vector<ScheduledTask> TeravineAgentPlatform::getScheduledTasks() const {
    return checkedImpl_()->getScheduledTasks();
}
bool TeravineAgentPlatform::addScheduledTask(const ScheduledTask& task) const {
    return checkedImpl_()->addScheduledTask(task);
}
ScheduledTask TeravineAgentPlatform::getScheduledTask(int id) const {
    return checkedImpl_()->getScheduledTask(id);
}
ScheduledTask TeravineAgentPlatform::updateScheduledTask(const ScheduledTask& task) const {
    return checkedImpl_()->updateScheduledTask(task);
}
bool TeravineAgentPlatform::deleteScheduledTask(int id) const {
    return checkedImpl_()->deleteScheduledTask(id);
}

// ---- impact sensor ----------------------------------------------------------------------------------

bool TeravineAgentPlatform::getSensors(std::vector<is::ImpactSensorInfo>& sensors) const {
    return getImpactSensor_().getSensors(sensors);
}
bool TeravineAgentPlatform::getSensorValuesById(const std::vector<int>& sensorIds,
                                                std::vector<is::ImpactSensorValue>& values) const {
    return getImpactSensor_().getSensorValuesById(sensorIds, values);
}
bool TeravineAgentPlatform::getSensorValues(std::map<int, is::ImpactSensorValue>& values) const {
    return getImpactSensor_().getSensorValues(values);
}
bool TeravineAgentPlatform::getSensorValue(int sensorId, is::ImpactSensorValue& value) const {
    return getImpactSensor_().getSensorValue(sensorId, value);
}

}  // namespace robot_platforms
}  // namespace kiro
