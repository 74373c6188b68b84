#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <json/value.h>
#include <boost/bind/bind.hpp>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>

#include "kiro/robot_platforms/detail/objects/map_read_back.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_connection.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"
#include "kiro/robot_platforms/teravine/teravine_error.h"
#include "kiro/system/serialization/json_serialization.h"
#include "kiro/system/util/async_synchronizer.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// TeravineAsyncClient over the controller's TCP JSON protocol (port 1445 in the SDK).
///
/// Life cycle: construct (no connection, no thread) -> connect (starts the IO thread "TcpClient") ->
/// operations -> disconnect / destruction. Requests made before the connection is up are written, in the
/// order they were made, once it is. After any failure every operation completes at once with the stored
/// error; there is no reconnect. The operations never block on the network and never throw, except for
/// allocation failures and exceptions of argument converters (before anything is sent). String bytes
/// go out as the caller gave them (GBK and other non-UTF-8 text included).
///
/// Callbacks run on the IO thread, or on the calling thread for a request on a failed connection, for the
/// already_connected answer of a second connect and for the operations the controller does not serve. The
/// destructor closes the socket and joins the IO thread; if the last reference is released on the IO thread
/// itself (inside a callback), the thread is detached instead of joining itself.
///
/// The operations the controller does not serve over TCP (battery percentage, charging, DC-in, board
/// temperature and the seven dbow operations) send nothing and complete at once, on the calling thread,
/// with teravine::unsupported_command and a default value.
class TeravineTcpClient : public TeravineAsyncClient {
public:
    TeravineTcpClient();
    ~TeravineTcpClient() override;

    /// Connects to host:port and starts the IO thread. `handler` runs once on the IO thread with success
    /// (after the waiting requests were written) or the resolve/connect error; a second call gets
    /// teravine::already_connected at once on the calling thread.
    void connect(const std::string& host, int port,
                 boost::function<void(const boost::system::error_code&)> handler);

    /// Closes the socket: pending requests complete with the abort error on the IO thread, requests made
    /// after this call complete at once with it, and the client stays failed. Does nothing before a
    /// connection was made or after it ended.
    void disconnect();

    /// Bound of one incoming message (default 256 MiB); call before connect.
    void setMaxMessageSize(std::size_t bytes);

    /// The request frame: sends `command` with `args` and completes `callback` with the reply's "result"
    /// read as T (see onResponse). Every operation ends in one call of it. `args` is taken over: a
    /// temporary is moved, not copied.
    template <class T>
    void request(const std::string& command, Json::Value args, Callback<T> callback) {
        request<T>(command, std::move(args), kiro::system::serialization::DeferredByteStrings(),
                   std::move(callback));
    }

    /// As above, for `args` holding placeholders of `deferred` (whose bytes must stay unchanged until
    /// this call returns).
    template <class T>
    void request(const std::string& command, Json::Value args,
                 kiro::system::serialization::DeferredByteStrings deferred, Callback<T> callback) {
        boost::shared_ptr<TeravineTcpRequest> request = boost::make_shared<TeravineTcpRequest>(command);
        request->setArgs(std::move(args));
        request->setDeferred(std::move(deferred));
        TcpResponseHandler handler;
        if (const auto* own = callback.template target<kiro::system::util::detail::SyncCompletion<T> >()) {
            // A blocking call's: a handler small enough to live inside the function object.
            handler = SyncResponse<T>{own->slot};
        } else {
            handler = boost::bind(&TeravineTcpClient::onResponse<T>, std::move(callback),
                                  boost::placeholders::_1, boost::placeholders::_2, boost::placeholders::_3);
        }
        connection_->sendRequest(std::move(request), std::move(handler));
    }

    /// The request frame of operations without a result value.
    void request(const std::string& command, Json::Value args, ErrorCallback callback);

    /// Typed completion: an error code is passed on with T(); otherwise "result" is converted with
    /// fromJson<T>, and a conversion that throws becomes teravine::parse_invalid with T(). A result refused
    /// for its size (std::length_error: a grid over the cell cap) is also logged as a warning naming the
    /// command and the sizes, which the caller's exception does not carry.
    template <class T>
    static void onResponse(Callback<T> callback, const boost::system::error_code& ec,
                           const TeravineTcpRequest& request, const TeravineTcpResponse& response) {
        if (ec) {
            callback(ec, T());
            return;
        }
        if constexpr (std::is_same<T, std::string>::value) {
            // A long string result held as text is the value itself: handed on, never copied.
            std::string text;
            if (response.takeText(text)) {
                kiro::system::util::completeMoving(callback, ec, std::move(text));
                return;
            }
        }
        bool converted = false;
        T value = T();
        try {
            value = kiro::system::serialization::fromJson<T>(response.result());
            converted = true;
        } catch (const std::length_error& e) {
            // The caller sees only parse_invalid: the sizes go to the log.
            logRefusedSize_(request, e);
        } catch (const std::exception&) {
        }
        if (converted) {
            // A waiting caller takes the value over: a reply of megabytes is not copied once more.
            kiro::system::util::completeMoving(callback, ec, std::move(value));
        } else {
            callback(teravine::make_teravine_error(teravine::parse_invalid), T());
        }
    }

    /// Completion of operations without a result: the code alone, whatever the result holds.
    static void onResponse(ErrorCallback callback, const boost::system::error_code& ec,
                           const TeravineTcpRequest& request, const TeravineTcpResponse& response);

    /// A bitmap map's fields with cells held by the caller.
    struct BitmapCells {
        float positionX = 0;
        float positionY = 0;
        std::int32_t dimensionX = 0;
        std::int32_t dimensionY = 0;
        float resolution = 0;
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
    };

    /// setMapData of a bitmap map holding `cells`, in the same bytes, without the cells first copied
    /// into a map: a grid of megabytes is sent from where it is. The cells are read only during this
    /// call (written into the frame, or into the request's text while the connection is not up).
    void setBitmapMapData(const BitmapCells& cells, const kiro::features::location_provider::MapKind& kind,
                          bool partially, Callback<bool> callback);

    /// getMapData whose map is not wanted: the same request, and the reply fails to convert exactly
    /// where getMapData's does, but no map is made of it.
    void readBackMapData(const kiro::features::location_provider::MapType& type,
                         const kiro::core::RectangleF& area,
                         const kiro::features::location_provider::MapKind& kind,
                         Callback<objects::MapReadBack> callback);

    /// The connection, for tests and diagnostics.
    const boost::shared_ptr<TeravineTcpConnection>& connection() const { return connection_; }

    /// The response handler of a blocking call's request: only the waiting record, converted and
    /// completed as onResponse<T> does.
    template <class T>
    struct SyncResponse {
        boost::shared_ptr<kiro::system::util::detail::SyncSlot<T> > slot;
        void operator()(const boost::system::error_code& ec, const TeravineTcpRequest& request,
                        const TeravineTcpResponse& response) const {
            onResponse<T>(kiro::system::util::detail::SyncCompletion<T>{slot}, ec, request, response);
        }
    };

    // ---- TeravineAsyncClient: the operations, in interface order. Their bodies live in
    // teravine_tcp_client_<group>.cpp, one file per command group; the unserved ones in
    // teravine_tcp_client_noop.cpp.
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

private:
    // The warning of a result refused for its size.
    static void logRefusedSize_(const TeravineTcpRequest& request, const std::length_error& error);

    const boost::shared_ptr<TeravineTcpConnection> connection_;
};

/// The controller reports the outcome of most setters in the result's "code": {"code": n} gives n != 0,
/// a bare boolean is taken as it is, anything else (or an unreadable "code") is parse_invalid.
template <>
void TeravineTcpClient::onResponse<bool>(Callback<bool> callback, const boost::system::error_code& ec,
                                         const TeravineTcpRequest& request,
                                         const TeravineTcpResponse& response);

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
