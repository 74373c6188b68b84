#pragma once

#include <string>

#include <json/value.h>
#include <boost/bind/bind.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>

#include "kiro/features/artifact_provider/artifact_usage.h"
#include "kiro/robot_platforms/detail/objects/scheduled_task.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"

namespace kiro {
namespace system {
namespace io {
class ISerializable;
}  // namespace io
namespace util {
struct HttpsClientOptions;
}  // namespace util
}  // namespace system
}  // namespace kiro

namespace kiro {
namespace robot_platforms {
namespace detail {

class TeravineHttpsConnection;
class TeravineHttpsRequest;
class TeravineHttpsResponse;

/// Completion of one REST request: the transfer's error code (clear for every reply that arrived), the
/// request that was sent and the reply.
typedef boost::function<void(const boost::system::error_code&, const TeravineHttpsRequest&,
                             const TeravineHttpsResponse&)>
    HttpsResponseHandler;

/// TeravineAsyncClient over the controller's REST API: every operation becomes one HTTP(S) request to a
/// path under "/teravine/" with an optional JSON body, and the HTTP status of the reply carries the
/// outcome (see onResponse).
///
/// Life cycle: construct (idle: no endpoint, no worker thread) -> connect (stores the endpoint and starts
/// the transfer worker; sends nothing) -> operations -> disconnect / destruction. Requests made before
/// connect wait in the engine until it starts; after disconnect they fail at once. The client cannot be
/// connected again after a disconnect.
///
/// Operations never block on the network. They throw only before anything is sent: std::invalid_argument
/// from argument checks (an artifact usage without a path; a diagnosis command or sensor topic with a
/// "." or ".." path segment),
/// UnauthorizedRequestException with an empty message from the operations the REST service does not offer
/// (startCalibration, stopCalibration, startHeartbeat, refreshHeartbeat, stopHeartbeat), and allocation
/// failures. Each other operation's callback runs exactly once: on the transfer worker thread, or on the
/// calling thread before the operation returns when the operation completes at once (unsupported_command for
/// getSystemResource, sendInternalEvent, startFwUpgrade, lidarExtrinsicCalibrationStart and
/// lidarExtrinsicCalibrationDone; invalid_arguments for a map upload whose package cannot be written). No
/// lock of the client is held while a callback runs, so a callback may start new requests; a feature call
/// that waits for a reply must not be made there, since the reply would arrive on that same thread.
/// String bytes of a body go out as the caller gave them (GBK and other non-UTF-8 text included).
class TeravineHttpsClient : public TeravineAsyncClient {
public:
    /// TLS peer and host verification on, against the system CA store.
    TeravineHttpsClient();
    /// TLS verification on, against the CA certificates in `caFile`.
    explicit TeravineHttpsClient(const std::string& caFile);
    /// Transport settings of the transfer engine (CA file, plain HTTP allowed, timeouts, ...).
    explicit TeravineHttpsClient(const kiro::system::util::HttpsClientOptions& options);
    /// Stops the transfer engine: pending requests complete with connection_lost.
    ~TeravineHttpsClient() override;

    /// Stores the endpoint ("host", "https://host" or, when the options allow it, "http://host"; a port
    /// of 0 or less means the scheme's default) and starts the transfer worker. Sends nothing, waits for
    /// nothing and reports nothing: a wrong address shows in the first operation's completion.
    void connect(const std::string& host, int port);
    /// Stops the transfer engine for good: running transfers are aborted, pending requests complete with
    /// connection_lost, later ones fail at once. Waits only for the worker's current step, and not at all
    /// when called from a callback (which may also drop the last reference to the client).
    void disconnect();

    // ---- TeravineAsyncClient, in slot order --------------------------------------------------------

    /*   1 */ void getActionStage(const unsigned int& id, Callback<std::string> callback) override;
    /*   2 */ void getMapData(const kiro::features::location_provider::MapType& type,
                              const kiro::core::RectangleF& area,
                              const kiro::features::location_provider::MapKind& kind,
                              Callback<kiro::features::location_provider::Map> callback) override;
    /*   3 */ void setMapData(const kiro::features::location_provider::Map& map,
                              const kiro::features::location_provider::MapType& type,
                              const kiro::features::location_provider::MapKind& kind, bool partially,
                              Callback<bool> callback) override;
    /*   4 */ void setMapAndPose(const kiro::core::Pose& pose,
                                 const kiro::features::location_provider::Map& map,
                                 const kiro::features::location_provider::MapType& type,
                                 const kiro::features::location_provider::MapKind& kind, bool partially,
                                 Callback<bool> callback) override;
    /*   5 */ void getKnownArea(const kiro::features::location_provider::MapType& type,
                                const kiro::features::location_provider::MapKind& kind,
                                Callback<kiro::core::RectangleF> callback) override;
    /*   6 */ void clearMap(const kiro::features::location_provider::MapKind& kind,
                            Callback<bool> callback) override;
    /*   7 */ void getMapKinds(
        Callback<std::vector<kiro::features::location_provider::MapKind> > callback) override;
    /*   8 */ void getLocation(Callback<kiro::core::Location> callback) override;
    /*   9 */ void getPose(Callback<kiro::core::Pose> callback) override;
    /*  10 */ void setPose(const kiro::core::Pose& pose, Callback<bool> callback) override;
    /*  11 */ void getMapLocalization(Callback<bool> callback) override;
    /*  12 */ void setMapLocalization(bool value, Callback<bool> callback) override;
    /*  13 */ void getMapUpdate(kiro::features::location_provider::MapKind kind,
                                Callback<bool> callback) override;
    /*  14 */ void setMapUpdate(bool value, kiro::features::location_provider::MapKind kind,
                                Callback<bool> callback) override;
    /*  15 */ void getLoopClosure(Callback<bool> callback) override;
    /*  16 */ void setLoopClosure(bool value, Callback<bool> callback) override;
    /*  17 */ void getLocalizationQuality(Callback<int> callback) override;
    /*  18 */ void getAuxLocation(Callback<kiro::features::location_provider::PointPDF> callback) override;
    /*  19 */ void getHomePose(Callback<boost::optional<kiro::core::Pose> > callback) override;
    /*  20 */ void setHomePose(kiro::core::Pose pose, Callback<bool> callback) override;
    /*  21 */ void getPois(
        Callback<std::map<std::string, kiro::robot_platforms::objects::PoseEntry> > callback) override;
    /*  22 */ void setPois(const std::map<std::string, kiro::robot_platforms::objects::PoseEntry>& pois,
                           Callback<bool> callback) override;
    /*  23 */ void getAuxLocalizationStatus(
        kiro::features::location_provider::AuxLocalizationSource source,
        Callback<kiro::features::location_provider::AuxLocalizationStatus> callback) override;
    /*  24 */ void publishAuxiliaryPose(const std::string& source, const kiro::core::Pose& pose,
                                        ErrorCallback callback) override;
    /*  25 */ void getRemainingPath(const unsigned int& id,
                                    Callback<kiro::features::motion_planner::Path> callback) override;
    /*  26 */ void getRemainingMilestones(const unsigned int& id,
                                          Callback<kiro::features::motion_planner::Path> callback) override;
    /*  27 */ void getActionReason(const unsigned int& id, Callback<std::string> callback) override;
    /*  28 */ void getRuntime(const unsigned int& id, Callback<int> callback) override;
    /*  29 */ void getSweepTimeById(const unsigned int& id, Callback<int> callback) override;
    /*  30 */ void getSweepAreaById(const unsigned int& id, Callback<float> callback) override;
    /*  31 */ void sweepSpot(
        const kiro::core::Location& point,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /*  32 */ void moveTo(const std::vector<kiro::core::Location>& points,
                          const kiro::features::motion_planner::MoveOptions& options, float yaw,
                          Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /*  33 */ void moveBy(const kiro::core::Direction& direction,
                          const kiro::features::motion_planner::MoveOptions& options,
                          Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /*  34 */ void moveByTheta(
        float theta, const kiro::features::motion_planner::MoveOptions& options,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /*  35 */ void rotateTo(
        const kiro::core::Rotation& rotation, const kiro::features::motion_planner::MoveOptions& options,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /*  36 */ void rotate(const kiro::core::Rotation& rotation,
                          const kiro::features::motion_planner::MoveOptions& options,
                          Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /*  37 */ void recoverLocalization(
        const kiro::core::RectangleF& area,
        const kiro::features::motion_planner::RecoverLocalizationOptions& options,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /*  38 */ void recoverLocalizationByDock(
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /*  39 */ void velocityControl(
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /*  40 */ void cancelAction(const unsigned int& id, ErrorCallback callback) override;
    /*  41 */ void getActionStatus(const unsigned int& id,
                                   Callback<kiro::core::ActionStatus> callback) override;
    /*  42 */ void getCurrentAction(
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /*  43 */ void searchPath(const kiro::core::Location& target,
                              Callback<kiro::features::motion_planner::Path> callback) override;
    /*  44 */ void searchPathByRemote(
        const kiro::core::Location& begin, const kiro::core::Location& end,
        const kiro::features::motion_planner::RemotePathFinderResource& resource,
        Callback<kiro::features::motion_planner::RemotePathFinderResult> callback) override;
    /*  45 */ void cancelRemotePathFinder(Callback<bool> callback) override;
    /*  46 */ void setMovementEnable(bool enable, Callback<bool> callback) override;
    /*  47 */ void getMovementEnable(Callback<bool> callback) override;
    /*  48 */ void pauseAction(const unsigned int& id, ErrorCallback callback) override;
    /*  49 */ void resumeAction(const unsigned int& id, ErrorCallback callback) override;
    /*  50 */ void setVelocity(const unsigned int& id, float vx, float vy, float omega,
                               ErrorCallback callback) override;
    /*  51 */ void getSystemResource(
        Callback<kiro::robot_platforms::detail::objects::SystemResourceInfo> callback) override;
    /*  52 */ void getBatteryPercentage(Callback<int> callback) override;
    /*  53 */ void getIsCharging(Callback<bool> callback) override;
    /*  54 */ void getDcInConnected(Callback<bool> callback) override;
    /*  55 */ void getPowerStatus(Callback<kiro::features::system_resource::PowerStatus> callback) override;
    /*  56 */ void wakeUp(ErrorCallback callback) override;
    /*  57 */ void hibernate(ErrorCallback callback) override;
    /*  58 */ void getBoardTemperature(Callback<int> callback) override;
    /*  59 */ void getMorlaVersion(
        Callback<kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo> callback) override;
    /*  60 */ void getLaserScan(Callback<kiro::features::system_resource::LaserScan> callback) override;
    /*  61 */ void getDeviceInfo(Callback<kiro::features::system_resource::DeviceInfo> callback) override;
    /*  62 */ void restartModule(kiro::features::system_resource::RestartMode mode,
                                 Callback<bool> callback) override;
    /*  63 */ void startCalibration(kiro::features::system_resource::CalibrationType type,
                                    ErrorCallback callback) override;
    /*  64 */ void stopCalibration(ErrorCallback callback) override;
    /*  65 */ void setSystemParameter(const std::string& param, const std::string& value,
                                      Callback<bool> callback) override;
    /*  66 */ void getSystemParameter(const std::string& param, Callback<std::string> callback) override;
    /*  67 */ void getRobotHealth(
        Callback<kiro::features::system_resource::BaseHealthInfo> callback) override;
    /*  68 */ void clearRobotHealth(int value, ErrorCallback callback) override;
    /*  69 */ void configNetwork(kiro::features::system_resource::NetworkMode mode,
                                 const std::map<std::string, std::string>& options,
                                 Callback<bool> callback) override;
    /*  70 */ void getNetworkStatus(
        Callback<kiro::features::system_resource::NetworkStatus> callback) override;
    /*  71 */ void startHeartbeat(int timeout, Callback<unsigned int> callback) override;
    /*  72 */ void refreshHeartbeat(unsigned int token, ErrorCallback callback) override;
    /*  73 */ void stopHeartbeat(unsigned int token, ErrorCallback callback) override;
    /*  74 */ void getBinaryConfig(Callback<std::string> callback) override;
    /*  75 */ void getRobotConfig(Callback<std::string> callback) override;
    /*  76 */ void updateBinaryConfig(const Json::Value& config, Callback<bool> callback) override;
    /*  77 */ void updateRobotConfig(const Json::Value& config, Callback<bool> callback) override;
    /*  78 */ void getRobotFeaturesInfo(Callback<std::string> callback) override;
    /*  79 */ void sendInternalEvent(const kiro::features::InternalEventMessage& message,
                                     ErrorCallback callback) override;
    /*  80 */ void getOperationAuditLogs(
        Callback<std::vector<kiro::features::system_resource::OperationAuditLog> > callback) override;
    /*  81 */ void sendAndRecvUserDefinedCbusMessage(
        const kiro::robot_platforms::objects::RequestUserDefinedObject& request,
        Callback<kiro::robot_platforms::objects::ResponseUserDefinedObject> callback) override;
    /*  82 */ void getImuInRobotCoordinate(Callback<boost::optional<kiro::core::Imu> > callback) override;
    /*  83 */ void getRectangleAreas(
        kiro::features::artifact_provider::ArtifactUsage usage,
        Callback<std::vector<kiro::features::artifact_provider::RectangleArea> > callback) override;
    /*  84 */ void addRectangleArea(kiro::features::artifact_provider::ArtifactUsage usage,
                                    const kiro::features::artifact_provider::RectangleArea& area,
                                    Callback<bool> callback) override;
    /*  85 */ void addRectangleAreas(
        kiro::features::artifact_provider::ArtifactUsage usage,
        const std::vector<kiro::features::artifact_provider::RectangleArea>& areas,
        Callback<bool> callback) override;
    /*  86 */ void removeRectangleAreaByIds(kiro::features::artifact_provider::ArtifactUsage usage,
                                            const std::vector<unsigned int>& ids,
                                            Callback<bool> callback) override;
    /*  87 */ void clearRectangleAreas(kiro::features::artifact_provider::ArtifactUsage usage,
                                       Callback<bool> callback) override;
    /*  88 */ void getLines(kiro::features::artifact_provider::ArtifactUsage usage,
                            Callback<std::vector<kiro::core::Line> > callback) override;
    /*  89 */ void addLine(kiro::features::artifact_provider::ArtifactUsage usage,
                           const kiro::core::Line& line, Callback<bool> callback) override;
    /*  90 */ void addLines(kiro::features::artifact_provider::ArtifactUsage usage,
                            const std::vector<kiro::core::Line>& lines, Callback<bool> callback) override;
    /*  91 */ void removeLineById(kiro::features::artifact_provider::ArtifactUsage usage, unsigned int id,
                                  Callback<bool> callback) override;
    /*  92 */ void clearLines(kiro::features::artifact_provider::ArtifactUsage usage,
                              Callback<bool> callback) override;
    /*  93 */ void moveLine(kiro::features::artifact_provider::ArtifactUsage usage,
                            const kiro::core::Line& line, Callback<bool> callback) override;
    /*  94 */ void moveLines(kiro::features::artifact_provider::ArtifactUsage usage,
                             const std::vector<kiro::core::Line>& lines, Callback<bool> callback) override;
    /*  95 */ void getMapDiscrepancyMonitorAreas(
        Callback<std::vector<kiro::core::RectangleF> > callback) override;
    /*  96 */ void addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area,
                                                Callback<bool> callback) override;
    /*  97 */ void addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas,
                                                 Callback<bool> callback) override;
    /*  98 */ void removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas,
                                                    Callback<bool> callback) override;
    /*  99 */ void clearMapDiscrepancyMonitorAreas(Callback<bool> callback) override;
    /* 100 */ void startSweep(
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /* 101 */ void backHome(
        kiro::features::motion_planner::GoHomeFlag flag,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /* 102 */ void getSensors(
        Callback<std::vector<kiro::features::impact_sensor::ImpactSensorInfo> > callback) override;
    /* 103 */ void getSensorValues(
        Callback<std::map<int, kiro::features::impact_sensor::ImpactSensorValue> > callback) override;
    /* 104 */ void getSensorValuesById(
        const std::vector<int>& sensors,
        Callback<std::vector<kiro::features::impact_sensor::ImpactSensorValue> > callback) override;
    /* 105 */ void getSensorValue(
        int sensorId, Callback<kiro::features::impact_sensor::ImpactSensorValue> callback) override;
    /* 106 */ void getFirmwareInfo(
        Callback<kiro::robot_platforms::detail::objects::UpdateInfo> callback) override;
    /* 107 */ void startFirmwareUpdate(Callback<bool> callback) override;
    /* 108 */ void getFirmwareProgress(
        Callback<kiro::robot_platforms::detail::objects::UpdateProgress> callback) override;
    /* 109 */ void diagnosis(const std::string& command, const Json::Value& args,
                             Callback<Json::Value> callback) override;
    /* 110 */ void getRobotTrack(int count, Callback<kiro::features::motion_planner::Path> callback) override;
    /* 111 */ void getSweepArea(Callback<float> callback) override;
    /* 112 */ void startRegionSweep(
        const std::vector<unsigned int>& ids, const std::vector<unsigned int>& numbers,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /* 113 */ void insertRegions(const std::vector<kiro::features::Region>& regions,
                                 ErrorCallback callback) override;
    /* 114 */ void removeRegions(const std::vector<unsigned int>& ids, ErrorCallback callback) override;
    /* 115 */ void updateRegions(const std::vector<kiro::features::Region>& regions,
                                 ErrorCallback callback) override;
    /* 116 */ void getRegions(Callback<std::vector<kiro::features::Region> > callback) override;
    /* 117 */ void getSweepingRegions(Callback<std::vector<kiro::features::Region> > callback) override;
    /* 118 */ void startFollowPathSweep(
        const kiro::features::motion_planner::Path& path,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /* 119 */ void startFollowPathsSweep(
        const std::vector<std::vector<kiro::core::Location> >& paths,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) override;
    /* 120 */ void getPaintedSweepPath(Callback<kiro::features::motion_planner::Path> callback) override;
    /* 121 */ void getPaintedSweepPaths(
        Callback<std::vector<kiro::features::motion_planner::Path> > callback) override;
    /* 122 */ void voiceRespond(ErrorCallback callback) override;
    /* 123 */ void getStatistics(kiro::features::statistics_provider::StatisticsOption option,
                                 Callback<Json::Value> callback) override;
    /* 124 */ void startFwUpgrade(const std::vector<unsigned char>& image, ErrorCallback callback) override;
    /* 125 */ void publishSensorData(const std::string& topic, const std::string& datatype,
                                     const Json::Value& data, ErrorCallback callback) override;
    /* 126 */ void getDisabledSensorsMaskData(
        Callback<std::vector<kiro::core::DisabledSensorMaskData> > callback) override;
    /* 127 */ void setSensorsMaskCtrlData(const std::vector<kiro::core::SensorMaskCtrlData>& masks,
                                          Callback<bool> callback) override;
    /* 128 */ void getSensorsBriefInfo(Callback<std::vector<kiro::core::SensorBriefInfo> > callback) override;
    /* 129 */ void shutdownTessan(const kiro::core::TessanShutdownParam& param,
                                  Callback<bool> callback) override;
    /* 130 */ void customerLog(const std::string& command, const Json::Value& args,
                               Callback<Json::Value> callback) override;
    /* 131 */ void beginLidarAutoTweak(
        Callback<kiro::features::system_resource::LidarAutoTweakRequestResult> callback) override;
    /* 132 */ void getLidarAutoTweakStatus(
        Callback<kiro::features::system_resource::LidarAutoTweakStatus> callback) override;
    /* 133 */ void acceptLidarTweakResult(Callback<bool> callback) override;
    /* 134 */ void resetLidarTweakResult(ErrorCallback callback) override;
    /* 135 */ void cancelLidarTweak(ErrorCallback callback) override;
    /* 136 */ void lidarExtrinsicCalibrationStart(ErrorCallback callback) override;
    /* 137 */ void lidarExtrinsicCalibrationDone(
        Callback<kiro::features::system_resource::LidarExtrinsicCalibrationData> callback) override;
    /* 138 */ void getDbowMappingStatus(Callback<kiro::service::AuxiliaryMappingStatus> callback) override;
    /* 139 */ void setDbowMappingStatus(kiro::service::AuxiliaryMappingStatus status,
                                        Callback<bool> callback) override;
    /* 140 */ void addDbowObservation(const kiro::core::Pose& pose, ErrorCallback callback) override;
    /* 141 */ void addDbowKeyFrameObservation(const kiro::core::KeyFramePose& pose,
                                              ErrorCallback callback) override;
    /* 142 */ void updateDbowPoses(const std::vector<std::pair<kiro::core::Pose, kiro::core::Pose> >& poses,
                                   Callback<bool> callback) override;
    /* 143 */ void updateDbowKeyFramePoses(const std::vector<kiro::core::KeyFramePose>& poses,
                                           Callback<bool> callback) override;
    /* 144 */ void getDbowQueryResult(Callback<std::vector<kiro::core::WeightedPose> > callback) override;

    // ---- scheduled tasks (agent platform only) --------------------------------------------------------

    /* 145 */ virtual void getScheduledTasks(
        Callback<std::vector<kiro::robot_platforms::detail::objects::ScheduledTask> > callback);
    /* 146 */ virtual void addScheduledTask(const kiro::robot_platforms::detail::objects::ScheduledTask& task,
                                            Callback<bool> callback);
    /* 147 */ virtual void getScheduledTask(
        int id, Callback<kiro::robot_platforms::detail::objects::ScheduledTask> callback);
    /* 148 */ virtual void updateScheduledTask(
        const kiro::robot_platforms::detail::objects::ScheduledTask& task,
        Callback<kiro::robot_platforms::detail::objects::ScheduledTask> callback);
    /* 149 */ virtual void deleteScheduledTask(int id, Callback<bool> callback);

    // ---- reply handling -------------------------------------------------------------------------------

    /// Turns one reply into the callback's error code and value; calls the callback exactly once, on the
    /// calling thread, and throws nothing. An error code that arrives set is passed on with T(). Then, by
    /// the status of the status line ("HTTP/1.x NNN ..."): none (no reply) -> connection_fail; 2xx -> the
    /// body parsed as JSON and read with rest::fromJson<T> (failure -> parse_invalid); 400, 401, 403, 500,
    /// 504 -> that code; 404 -> success with T(); any other status of 400 or more -> internal_server_error;
    /// a 1xx or 3xx final status, or a malformed status line -> connection_fail. The value is T() with
    /// every error. Specialised for bool (true when the body's integer is not 0; 404 -> not_found) and for
    /// Map (the body is a binary map package; 404 -> not_found); the ErrorCallback overload never reads
    /// the body.
    template <class T>
    static void onResponse(Callback<T> callback, const boost::system::error_code& ec,
                           const TeravineHttpsRequest& request, const TeravineHttpsResponse& response);
    static void onResponse(ErrorCallback callback, const boost::system::error_code& ec,
                           const TeravineHttpsRequest& request, const TeravineHttpsResponse& response);

    /// `words` made safe to append to a request path: each "/" separates segments, and in each segment
    /// every byte except ASCII letters, digits, '-', '.', '_' and '~' becomes %XX ('%', '?', '#', blanks
    /// and control characters included, so no word can add a query or change the path's form). Empty
    /// segments stay empty: "" gives "", "a/" gives "a/" and "a//b" gives "a//b". Throws
    /// std::invalid_argument when a segment is "." or "..", so no word can climb out of the operation's
    /// prefix.
    static std::string escapePathWords(const std::string& words);

protected:
    /// Sends one request: `method` to "/teravine/" + `path` (`path` has no leading slash and is sent as
    /// given: escape appended words with escapePathWords), header "Accept:
    /// application/vnd.norvik.cloud.version+json", and `body` as compact JSON text unless it is null, an
    /// empty array or an empty object (then no body). `callback` runs once through onResponse<T>.
    template <class T>
    void request(const std::string& method, const std::string& path, const Json::Value& body,
                 Callback<T> callback) {
        void (*complete)(Callback<T>, const boost::system::error_code&, const TeravineHttpsRequest&,
                         const TeravineHttpsResponse&) = &TeravineHttpsClient::onResponse<T>;
        send_(method, path, body,
              boost::bind(complete, callback, boost::placeholders::_1, boost::placeholders::_2,
                          boost::placeholders::_3));
    }

    /// The same for operations without a result value.
    void request(const std::string& method, const std::string& path, const Json::Value& body,
                 ErrorCallback callback);

    /// The same with a binary body and a bool result: the bytes that `body.writeTo` writes are the body,
    /// unchanged (none written: no body). When writeTo fails or throws, nothing is sent and `callback`
    /// gets invalid_arguments at once, on the calling thread.
    void request(const std::string& method, const std::string& path, kiro::system::io::ISerializable& body,
                 Callback<bool> callback);

    /// `base` followed directly by the usage's word ("wall", "track", "schedule", "maintenance") and, when
    /// `plural`, "s". Throws std::invalid_argument("usage") for any other usage (4, forbidden areas, has
    /// no path).
    static std::string artifactPath_(const std::string& base,
                                     kiro::features::artifact_provider::ArtifactUsage usage, bool plural);

private:
    void send_(const std::string& method, const std::string& path, const Json::Value& body,
               const HttpsResponseHandler& handler);
    void sendBytes_(const std::string& method, const std::string& path,
                    const std::vector<unsigned char>& body, const HttpsResponseHandler& handler);

    boost::shared_ptr<TeravineHttpsConnection> connection_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro

// onResponse<T> and its specialisations.
#include "kiro/robot_platforms/detail/https/teravine_https_response_handler.h"
