#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>
#include <boost/shared_ptr.hpp>

#include "kiro/actions/move_action.h"
#include "kiro/actions/sweep_move_action.h"
#include "kiro/actions/velocity_control_move_action.h"
#include "kiro/core/direction.h"
#include "kiro/core/imu.h"
#include "kiro/core/line.h"
#include "kiro/core/location.h"
#include "kiro/core/pose.h"
#include "kiro/core/rectangle.h"
#include "kiro/core/robot_platform.h"
#include "kiro/core/rotation.h"
#include "kiro/core/sensor_types.h"
#include "kiro/features/artifact_provider.h"
#include "kiro/features/impact_sensor.h"
#include "kiro/features/location_provider.h"
#include "kiro/features/motion_planner.h"
#include "kiro/features/region.h"
#include "kiro/features/statistics_provider.h"
#include "kiro/features/sweep_motion_planner.h"
#include "kiro/features/system_resource.h"
#include "kiro/robot_platforms/detail/objects/update_info.h"
#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/robot_platforms/objects/system_event_provider.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
class TeravineAsyncClient;
}  // namespace detail

/// The application's handle to one robot controller reached over the TCP JSON protocol (port 1445).
///
/// Obtain it from connect(). Copies share one connection; the last copy (or feature handle, action or
/// composite map getter using it) to go closes the socket and joins the client's IO thread.
///
/// Every operation other than connect, disconnect, getSDKVersion and getAsyncClient sends one request
/// (a few send none or several, as noted) and blocks the calling thread until the reply, at most
/// 30000 ms per request. They throw the exceptions of kiro/robot_platforms/exceptions.h:
/// ConnectionTimeOutException when no reply came in time, ConnectionLostException /
/// ConnectionFailException once the connection is gone (there is no reconnect: every later call fails
/// at once), and the class mapped from the controller's error reply (UnsupportedCommandException,
/// OperationFailException, InvalidArgumentsException, ...). Motion operations return as soon as the
/// controller accepted the motion; follow it through the returned action.
/// A string argument that is not UTF-8 throws std::invalid_argument naming its field; nothing is sent.
///
/// Threads: any thread may call, also several at once (each call waits on its own). A call made on the
/// client's own IO thread - inside a completion callback of the asynchronous client - cannot complete:
/// that thread is the one that would deliver the reply, so the call blocks for its full timeout and then
/// throws ConnectionTimeOutException. Calling anything but getSDKVersion on an empty handle (default
/// constructed) throws kiro::core::EmptyHandleException.
class TeravineCorePlatform : public kiro::core::RobotPlatform {
public:
    /// An empty handle.
    TeravineCorePlatform();
    explicit TeravineCorePlatform(boost::shared_ptr<kiro::core::detail::RobotPlatformImpl> impl);
    TeravineCorePlatform(const TeravineCorePlatform& other);
    TeravineCorePlatform& operator=(const TeravineCorePlatform& other);
    virtual ~TeravineCorePlatform();

    /// Opens a new connection to host:port and waits up to `timeoutMs` for it. Every call makes a new,
    /// independent platform. Throws ConnectionTimeOutException when the connection was not made in
    /// time, ConnectionLostException for a reset or aborted attempt, ConnectionFailException (with the
    /// system's text) for any other resolve or connect error; nothing (no thread, no socket) is left
    /// behind by a failed connect.
    static TeravineCorePlatform connect(const std::string& host, int port, int timeoutMs);

    /// Closes the connection; later requests fail at once. Never blocks on the network.
    void disconnect() const;
    /// "2.8.2_rtm"; no request, also on an empty handle.
    std::string getSDKVersion() const;
    /// The platform's client (for the action factory and CompositeMapGetter).
    boost::shared_ptr<detail::TeravineAsyncClient> getAsyncClient() const;
    /// A new reader of the controller's system events over this platform's connection (see
    /// objects/system_event_provider.h); `timeoutInSeconds` is its subscription's idle timeout on the
    /// controller. Sends nothing; every call makes a new provider.
    objects::SystemEventProvider createSystemEventProvider(int timeoutInSeconds) const;

    // ---- composite maps ----------------------------------------------------------------------------

    /// Reads the controller's map state (known area, explore map, walls, tracks, home dock, points of
    /// interest, points and image-feature maps, rectangle areas) into a new map: one request per layer,
    /// each waiting up to about 30 s. Throws the getter's exceptions (see CompositeMapGetter); for
    /// progress and cancellation use CompositeMapGetter over getAsyncClient() directly.
    kiro::robot_platforms::objects::CompositeMap getCompositeMap() const;

    /// Sets the robot's pose, then uploads each layer of `map` by its type and usage (explore grid,
    /// virtual walls and tracks, home dock, points of interest, points, image-features and rectangle-area
    /// maps; other layers are passed over), then reads the explore map back once. A refused pose stops
    /// it before any upload. Failures of the track, points, image-features and rectangle-area uploads,
    /// false results and an unsupported home-dock or points-of-interest request are logged as warnings
    /// and the upload goes on; any other exception (from the pose, the grid, the walls, the pose layers
    /// or the read-back) ends it, with the earlier layers uploaded. The read-back is retried at most a
    /// few times while the controller answers "operation_fail"; then OperationFailException is thrown.
    void setCompositeMap(const kiro::robot_platforms::objects::CompositeMap& map,
                         const kiro::core::Pose& pose) const;

    // ---- artifact provider -------------------------------------------------------------------------

    std::vector<kiro::features::artifact_provider::RectangleArea> getRectangleAreas(
        kiro::features::artifact_provider::ArtifactUsage usage) const;
    bool addRectangleArea(kiro::features::artifact_provider::ArtifactUsage usage,
                          const kiro::features::artifact_provider::RectangleArea& area) const;
    bool addRectangleAreas(kiro::features::artifact_provider::ArtifactUsage usage,
                           const std::vector<kiro::features::artifact_provider::RectangleArea>& areas) const;
    bool removeRectangleAreaByIds(kiro::features::artifact_provider::ArtifactUsage usage,
                                  const std::vector<std::uint32_t>& ids) const;
    bool clearRectangleAreas(kiro::features::artifact_provider::ArtifactUsage usage) const;
    std::vector<kiro::core::Line> getLines(kiro::features::artifact_provider::ArtifactUsage usage) const;
    bool addLine(kiro::features::artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const;
    /// Sends the request also for an empty list.
    bool addLines(kiro::features::artifact_provider::ArtifactUsage usage,
                  const std::vector<kiro::core::Line>& lines) const;
    bool removeLineById(kiro::features::artifact_provider::ArtifactUsage usage, std::uint32_t id) const;
    bool clearLines(kiro::features::artifact_provider::ArtifactUsage usage) const;
    bool moveLine(kiro::features::artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const;
    bool moveLines(kiro::features::artifact_provider::ArtifactUsage usage,
                   const std::vector<kiro::core::Line>& lines) const;
    std::vector<kiro::core::Line> getWalls() const;
    bool addWall(const kiro::core::Line& wall) const;
    /// An empty list returns true without a request.
    bool addWalls(const std::vector<kiro::core::Line>& walls) const;
    bool clearWallById(std::uint32_t id) const;
    bool clearWalls() const;
    std::vector<kiro::core::RectangleF> getMapDiscrepancyMonitorAreas() const;
    bool addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area) const;
    bool addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const;
    bool removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const;
    bool clearMapDiscrepancyMonitorAreas() const;

    // ---- location provider -------------------------------------------------------------------------

    /// {kind 0}; no request.
    std::vector<kiro::features::location_provider::MapKind> getAvailableMaps() const;
    /// Kind 60 (operational map) is derived locally from kind 0, the robot configuration and the
    /// virtual tracks: three requests.
    kiro::features::location_provider::Map getMap(kiro::features::location_provider::MapType type,
                                                  kiro::core::RectangleF area,
                                                  kiro::features::location_provider::MapKind kind) const;
    bool setMap(const kiro::features::location_provider::Map& map,
                kiro::features::location_provider::MapType type,
                kiro::features::location_provider::MapKind kind, bool partially) const;
    bool setMapAndPose(const kiro::core::Pose& pose, const kiro::features::location_provider::Map& map,
                       kiro::features::location_provider::MapType type,
                       kiro::features::location_provider::MapKind kind, bool partially) const;
    kiro::core::RectangleF getKnownArea(kiro::features::location_provider::MapType type,
                                        kiro::features::location_provider::MapKind kind) const;
    /// Clears the explore map (kind 0).
    bool clearMap() const;
    bool clearMap(kiro::features::location_provider::MapKind kind) const;
    kiro::core::Location getLocation() const;
    kiro::core::Pose getPose() const;
    bool setPose(const kiro::core::Pose& pose) const;
    bool getMapLocalization() const;
    bool setMapLocalization(bool on) const;
    bool getMapUpdate(kiro::features::location_provider::MapKind kind) const;
    bool setMapUpdate(bool on, kiro::features::location_provider::MapKind kind) const;
    bool getLoopClosure() const;
    bool setLoopClosure(bool on) const;
    int getLocalizationQuality() const;
    kiro::features::location_provider::PointPDF getAuxLocation() const;
    /// False (pose untouched) when the controller holds no home pose.
    bool getHomePose(kiro::core::Pose& pose) const;
    bool setHomePose(kiro::core::Pose pose) const;
    kiro::features::location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
        kiro::features::location_provider::AuxLocalizationSource source) const;
    /// False (imu untouched) when no reading was reported.
    bool getImuInRobotCoordinate(kiro::core::Imu& imu) const;
    std::map<std::string, kiro::robot_platforms::objects::PoseEntry> getPois() const;
    bool setPois(const std::map<std::string, kiro::robot_platforms::objects::PoseEntry>& pois) const;

    // ---- motion planner (actions: see kiro/actions/move_action.h) ----------------------------------

    kiro::actions::MoveAction moveTo(const kiro::core::Location& target,
                                     const kiro::features::motion_planner::MoveOptions& options,
                                     float yaw) const;
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets,
                                     const kiro::features::motion_planner::MoveOptions& options,
                                     float yaw) const;
    kiro::actions::MoveAction moveTo(const kiro::core::Location& target, bool appending,
                                     bool isMilestone) const;
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets, bool appending,
                                     bool isMilestone) const;
    kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction,
                                     const kiro::features::motion_planner::MoveOptions& options) const;
    kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction) const;
    kiro::actions::MoveAction moveByTheta(float theta,
                                          const kiro::features::motion_planner::MoveOptions& options) const;
    kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& rotation,
                                       const kiro::features::motion_planner::MoveOptions& options) const;
    kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& rotation) const;
    kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation,
                                     const kiro::features::motion_planner::MoveOptions& options) const;
    kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation) const;
    /// Starts a relocalization inside `area`; wait for it with the action's waitUntilDone().
    kiro::actions::MoveAction recoverLocalization(
        const kiro::core::RectangleF& area,
        const kiro::features::motion_planner::RecoverLocalizationOptions& options) const;
    kiro::actions::MoveAction recoverLocalizationByDock() const;
    kiro::actions::VelocityControlMoveAction velocityControl() const;
    kiro::actions::MoveAction getCurrentAction() const;
    kiro::features::motion_planner::Path searchPath(const kiro::core::Location& target) const;
    kiro::features::motion_planner::Path getRobotTrack(int count) const;

    // ---- sweep motion planner ----------------------------------------------------------------------

    kiro::actions::SweepMoveAction startSweep() const;
    kiro::actions::SweepMoveAction sweepSpot(const kiro::core::Location& spot) const;
    kiro::actions::MoveAction backHome(kiro::features::motion_planner::GoHomeFlag flag) const;
    float getSweepArea() const;
    kiro::actions::SweepMoveAction startRegionSweep(const std::vector<std::uint32_t>& regionIds,
                                                    const std::vector<std::uint32_t>& counts) const;
    void insertRegion(const kiro::features::Region& region) const;
    void insertRegions(const std::vector<kiro::features::Region>& regions) const;
    void removeRegion(std::uint32_t id) const;
    void removeRegions(const std::vector<std::uint32_t>& ids) const;
    void updateRegion(const kiro::features::Region& region) const;
    void updateRegions(const std::vector<kiro::features::Region>& regions) const;
    std::vector<kiro::features::Region> getRegions() const;
    std::vector<kiro::features::Region> getSweepingRegions() const;
    kiro::actions::SweepMoveAction startFollowPathsSweep(
        const std::vector<std::vector<kiro::core::Location> >& paths) const;
    kiro::actions::SweepMoveAction startFollowPathSweep(
        const kiro::features::motion_planner::Path& path) const;
    kiro::features::motion_planner::Path getPaintedSweepPath() const;
    std::vector<kiro::features::motion_planner::Path> getPaintedSweepPaths() const;

    // ---- system resource ---------------------------------------------------------------------------

    int getBatteryPercentage() const;
    bool getIsCharging() const;
    bool getDcInConnected() const;
    kiro::features::system_resource::PowerStatus getPowerStatus() const;
    void wakeUp() const;
    void hibernate() const;
    int getBoardTemperature() const;
    /// The controller's version text.
    std::string getMorlaVersion() const;
    kiro::features::system_resource::LaserScan getLaserScan() const;
    bool restartModule(kiro::features::system_resource::RestartMode mode) const;
    bool setSystemParameter(const std::string& param, const std::string& value) const;
    std::string getSystemParameter(const std::string& param) const;
    bool shutdownTessan(const kiro::core::TessanShutdownParam& param) const;
    kiro::features::system_resource::DeviceInfo getDeviceInfo() const;
    kiro::features::system_resource::BaseHealthInfo getRobotHealth() const;
    void clearRobotHealth(int errorCode) const;
    /// Mode 1 needs a non-empty "ssid" option: without one, false and no request.
    bool configNetwork(kiro::features::system_resource::NetworkMode mode,
                       const std::map<std::string, std::string>& options) const;
    kiro::features::system_resource::NetworkStatus getNetworkStatus() const;
    std::uint32_t startHeartbeat(int timeout) const;
    void refreshHeartbeat(std::uint32_t token) const;
    void stopHeartbeat(std::uint32_t token) const;
    bool updateBinaryConfig(const Json::Value& config) const;
    void voiceRespond() const;
    /// Sends the firmware file at `path`.
    void startFwUpgrade(const std::string& path) const;
    void publishSensorData(const std::string& topic, const std::string& dataType, Json::Value data) const;
    std::vector<kiro::features::system_resource::OperationAuditLog> getOperationAuditLogs() const;
    int sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload, std::uint32_t payloadSize,
                                          std::vector<std::uint8_t>& response) const;
    kiro::features::system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak() const;
    kiro::features::system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus() const;
    bool acceptLidarTweakResult() const;
    void resetLidarTweakResult() const;
    void cancelLidarTweak() const;
    std::vector<kiro::core::DisabledSensorMaskData> getDisabledSensorsMaskData() const;
    bool setSensorsMaskCtrlData(const std::vector<kiro::core::SensorMaskCtrlData>& masks) const;

    // ---- firmware update (records of kiro/robot_platforms/detail/objects/update_info.h) ------------

    detail::objects::UpdateInfo getFirmwareInfo() const;
    bool startFirmwareUpdate() const;
    detail::objects::UpdateProgress getFirmwareProgress() const;

    // ---- impact sensor and statistics --------------------------------------------------------------

    bool getSensors(std::vector<kiro::features::impact_sensor::ImpactSensorInfo>& sensors) const;
    bool getSensorValuesById(const std::vector<int>& sensorIds,
                             std::vector<kiro::features::impact_sensor::ImpactSensorValue>& values) const;
    bool getSensorValues(std::map<int, kiro::features::impact_sensor::ImpactSensorValue>& values) const;
    bool getSensorValue(int sensorId, kiro::features::impact_sensor::ImpactSensorValue& value) const;
    int getStatistic0() const;
    double getStatistic1() const;
    double getStatistic2() const;
    int getStatistic3() const;

private:
    kiro::features::ArtifactProvider getArtifactProvider_() const;
    kiro::features::LocationProvider getLocationProvider_() const;
    kiro::features::MotionPlanner getMotionPlanner_() const;
    /// Throws UnauthorizedRequestException("Unauthorized request") when the platform's planner is no
    /// sweep motion planner.
    kiro::features::SweepMotionPlanner getSweepMotionPlanner_() const;
    kiro::features::SystemResource getSystemResource_() const;
    kiro::features::ImpactSensor getImpactSensor_() const;
    kiro::features::StatisticsProvider getStatisticsProvider_() const;
};

}  // namespace robot_platforms
}  // namespace kiro
