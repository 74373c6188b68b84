/*
 * Declares the abstract asynchronous client that the feature implementations (artifact provider,
 * system resource, action factory) hold by boost::shared_ptr to reach the robot controller,
 * together with the two completion types its operations take. Operations that deliver data take
 * Callback<T> with T the decoded result type, and operations that only succeed or fail take
 * ErrorCallback. The many includes supply every argument and result type named in the signatures.
 * The opaque enum declaration with its fixed underlying type is already a complete type, so
 * operations 138 and 139 can take and deliver AuxiliaryMappingStatus by value while only this
 * declaration is seen.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>
#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>

#include "kiro/core/action_status.h"
#include "kiro/core/direction.h"
#include "kiro/core/imu.h"
#include "kiro/core/key_frame_pose.h"
#include "kiro/core/line.h"
#include "kiro/core/location.h"
#include "kiro/core/pose.h"
#include "kiro/core/rectangle.h"
#include "kiro/core/rotation.h"
#include "kiro/core/sensor_types.h"
#include "kiro/core/weighted_pose.h"
#include "kiro/features/artifact_provider/artifact_usage.h"
#include "kiro/features/artifact_provider/rectangle_area.h"
#include "kiro/features/impact_sensor/impact_sensor_info.h"
#include "kiro/features/impact_sensor/impact_sensor_value.h"
#include "kiro/features/internal_event_message.h"
#include "kiro/features/location_provider/aux_localization.h"
#include "kiro/features/location_provider/map.h"
#include "kiro/features/location_provider/map_kind.h"
#include "kiro/features/location_provider/point_pdf.h"
#include "kiro/features/motion_planner/move_options.h"
#include "kiro/features/motion_planner/path.h"
#include "kiro/features/motion_planner/remote_path_finder_resource.h"
#include "kiro/features/region.h"
#include "kiro/features/statistics_provider/statistics_option.h"
#include "kiro/features/system_resource/base_health_info.h"
#include "kiro/features/system_resource/device_info.h"
#include "kiro/features/system_resource/laser_scan.h"
#include "kiro/features/system_resource/power_status.h"
#include "kiro/features/system_resource/system_resource_records.h"
#include "kiro/robot_platforms/detail/objects/move_action_info.h"
#include "kiro/robot_platforms/detail/objects/system_resource_info.h"
#include "kiro/robot_platforms/detail/objects/teravine_morla_version_info.h"
#include "kiro/robot_platforms/detail/objects/update_info.h"
#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/robot_platforms/objects/user_defined_objects.h"

// The auxiliary relocalization service's mapping status is named here before its owner defines it
// (with the agent platform); its definition must keep the fixed underlying type int.
namespace kiro {
namespace service {
/// Mapping status of the auxiliary relocalization service; travels as an integer.
enum AuxiliaryMappingStatus : int;
}  // namespace service
}  // namespace kiro

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The asynchronous operation set through which every feature talks to the robot controller: one
/// operation per controller operation, in a fixed order. Each takes its arguments and a completion
/// callback (last, by value), starts the work and returns at once.
///
/// The callback reports success with an error code that tests false, or a failure with a code of the
/// "teravine" category (kiro/robot_platforms/teravine/teravine_error.h) or a socket error; on failure the
/// value is default-constructed. Callbacks run on the transport's IO thread, or on the calling thread
/// before the operation returns when the transport has already failed. Every operation may be called from
/// any thread, also concurrently. Use AsyncSynchronizer to make a blocking call with a timeout.
///
/// Implemented by the TCP client (TeravineTcpClient) and by the REST client of the agent platform.
class TeravineAsyncClient : private boost::noncopyable {
public:
    // Completion for an operation with a result: the error code first, then the value as const T&.
    // The completion reads the value through that reference and copies it if it must keep it. A
    // successful code with a value such as false in Callback<bool> is the controller's own answer,
    // not a failure; the artifact provider, for one, returns such a false rather than throwing.
    // The callback is a boost::function, and calling an empty boost::function throws
    // boost::bad_function_call, so callers hand every operation a callable target.
    template <class T>
    using Callback = boost::function<void(const boost::system::error_code&, const T&)>;
    // Completion for operations that deliver no value (cancelAction, pauseAction, wakeUp, the
    // heartbeat refresh and stop, the region edits and others): whether the error code tests false
    // is the only sign of success. The signature has no value argument, so a caller that needs a
    // confirmation flag must use one of the Callback<bool> operations instead.
    typedef boost::function<void(const boost::system::error_code&)> ErrorCallback;

    // Holds no state of its own; every operation is pure virtual, so only a derived client can be
    // built. The private boost::noncopyable base removes copying and assignment from every
    // implementation, which is why clients travel as boost::shared_ptr<TeravineAsyncClient> and
    // the features share one connection rather than copies of it.
    TeravineAsyncClient() {}
    // Virtual, so destroying a derived client through a TeravineAsyncClient pointer runs the
    // derived destructor and releases its transport. The body is empty because this level owns
    // nothing. A boost::shared_ptr built from a pointer to the derived type would call the right
    // destructor anyway. Deleting through a plain base pointer would not do so without this
    // virtual destructor.
    virtual ~TeravineAsyncClient() {}

    /*   1 */ virtual void getActionStage(const unsigned int& id, Callback<std::string> callback) = 0;
    /*   2 */ virtual void getMapData(const kiro::features::location_provider::MapType& type,
                                      const kiro::core::RectangleF& area,
                                      const kiro::features::location_provider::MapKind& kind,
                                      Callback<kiro::features::location_provider::Map> callback) = 0;
    /*   3 */ virtual void setMapData(const kiro::features::location_provider::Map& map,
                                      const kiro::features::location_provider::MapType& type,
                                      const kiro::features::location_provider::MapKind& kind, bool partially,
                                      Callback<bool> callback) = 0;
    /*   4 */ virtual void setMapAndPose(const kiro::core::Pose& pose,
                                         const kiro::features::location_provider::Map& map,
                                         const kiro::features::location_provider::MapType& type,
                                         const kiro::features::location_provider::MapKind& kind,
                                         bool partially, Callback<bool> callback) = 0;
    /*   5 */ virtual void getKnownArea(const kiro::features::location_provider::MapType& type,
                                        const kiro::features::location_provider::MapKind& kind,
                                        Callback<kiro::core::RectangleF> callback) = 0;
    /*   6 */ virtual void clearMap(const kiro::features::location_provider::MapKind& kind,
                                    Callback<bool> callback) = 0;
    /*   7 */ virtual void getMapKinds(
        Callback<std::vector<kiro::features::location_provider::MapKind> > callback) = 0;
    /*   8 */ virtual void getLocation(Callback<kiro::core::Location> callback) = 0;
    /*   9 */ virtual void getPose(Callback<kiro::core::Pose> callback) = 0;
    /*  10 */ virtual void setPose(const kiro::core::Pose& pose, Callback<bool> callback) = 0;
    /*  11 */ virtual void getMapLocalization(Callback<bool> callback) = 0;
    /*  12 */ virtual void setMapLocalization(bool value, Callback<bool> callback) = 0;
    /*  13 */ virtual void getMapUpdate(kiro::features::location_provider::MapKind kind,
                                        Callback<bool> callback) = 0;
    /*  14 */ virtual void setMapUpdate(bool value, kiro::features::location_provider::MapKind kind,
                                        Callback<bool> callback) = 0;
    /*  15 */ virtual void getLoopClosure(Callback<bool> callback) = 0;
    /*  16 */ virtual void setLoopClosure(bool value, Callback<bool> callback) = 0;
    /*  17 */ virtual void getLocalizationQuality(Callback<int> callback) = 0;
    /*  18 */ virtual void getAuxLocation(Callback<kiro::features::location_provider::PointPDF> callback) = 0;
    /*  19 */ virtual void getHomePose(Callback<boost::optional<kiro::core::Pose> > callback) = 0;
    /*  20 */ virtual void setHomePose(kiro::core::Pose pose, Callback<bool> callback) = 0;
    /*  21 */ virtual void getPois(
        Callback<std::map<std::string, kiro::robot_platforms::objects::PoseEntry> > callback) = 0;
    /*  22 */ virtual void setPois(
        const std::map<std::string, kiro::robot_platforms::objects::PoseEntry>& pois,
        Callback<bool> callback) = 0;
    /*  23 */ virtual void getAuxLocalizationStatus(
        kiro::features::location_provider::AuxLocalizationSource source,
        Callback<kiro::features::location_provider::AuxLocalizationStatus> callback) = 0;
    /*  24 */ virtual void publishAuxiliaryPose(const std::string& source, const kiro::core::Pose& pose,
                                                ErrorCallback callback) = 0;
    /*  25 */ virtual void getRemainingPath(const unsigned int& id,
                                            Callback<kiro::features::motion_planner::Path> callback) = 0;
    /*  26 */ virtual void getRemainingMilestones(
        const unsigned int& id, Callback<kiro::features::motion_planner::Path> callback) = 0;
    /*  27 */ virtual void getActionReason(const unsigned int& id, Callback<std::string> callback) = 0;
    /*  28 */ virtual void getRuntime(const unsigned int& id, Callback<int> callback) = 0;
    /*  29 */ virtual void getSweepTimeById(const unsigned int& id, Callback<int> callback) = 0;
    /*  30 */ virtual void getSweepAreaById(const unsigned int& id, Callback<float> callback) = 0;
    /*  31 */ virtual void sweepSpot(
        const kiro::core::Location& point,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /*  32 */ virtual void moveTo(
        const std::vector<kiro::core::Location>& points,
        const kiro::features::motion_planner::MoveOptions& options, float yaw,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /*  33 */ virtual void moveBy(
        const kiro::core::Direction& direction, const kiro::features::motion_planner::MoveOptions& options,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /*  34 */ virtual void moveByTheta(
        float theta, const kiro::features::motion_planner::MoveOptions& options,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /*  35 */ virtual void rotateTo(
        const kiro::core::Rotation& rotation, const kiro::features::motion_planner::MoveOptions& options,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /*  36 */ virtual void rotate(
        const kiro::core::Rotation& rotation, const kiro::features::motion_planner::MoveOptions& options,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /*  37 */ virtual void recoverLocalization(
        const kiro::core::RectangleF& area,
        const kiro::features::motion_planner::RecoverLocalizationOptions& options,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /*  38 */ virtual void recoverLocalizationByDock(
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /*  39 */ virtual void velocityControl(
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /*  40 */ virtual void cancelAction(const unsigned int& id, ErrorCallback callback) = 0;
    /*  41 */ virtual void getActionStatus(const unsigned int& id,
                                           Callback<kiro::core::ActionStatus> callback) = 0;
    /*  42 */ virtual void getCurrentAction(
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /*  43 */ virtual void searchPath(const kiro::core::Location& target,
                                      Callback<kiro::features::motion_planner::Path> callback) = 0;
    /*  44 */ virtual void searchPathByRemote(
        const kiro::core::Location& begin, const kiro::core::Location& end,
        const kiro::features::motion_planner::RemotePathFinderResource& resource,
        Callback<kiro::features::motion_planner::RemotePathFinderResult> callback) = 0;
    /*  45 */ virtual void cancelRemotePathFinder(Callback<bool> callback) = 0;
    /*  46 */ virtual void setMovementEnable(bool enable, Callback<bool> callback) = 0;
    /*  47 */ virtual void getMovementEnable(Callback<bool> callback) = 0;
    /*  48 */ virtual void pauseAction(const unsigned int& id, ErrorCallback callback) = 0;
    /*  49 */ virtual void resumeAction(const unsigned int& id, ErrorCallback callback) = 0;
    /*  50 */ virtual void setVelocity(const unsigned int& id, float vx, float vy, float omega,
                                       ErrorCallback callback) = 0;
    /*  51 */ virtual void getSystemResource(
        Callback<kiro::robot_platforms::detail::objects::SystemResourceInfo> callback) = 0;
    /*  52 */ virtual void getBatteryPercentage(Callback<int> callback) = 0;
    /*  53 */ virtual void getIsCharging(Callback<bool> callback) = 0;
    /*  54 */ virtual void getDcInConnected(Callback<bool> callback) = 0;
    /*  55 */ virtual void getPowerStatus(
        Callback<kiro::features::system_resource::PowerStatus> callback) = 0;
    /*  56 */ virtual void wakeUp(ErrorCallback callback) = 0;
    /*  57 */ virtual void hibernate(ErrorCallback callback) = 0;
    /*  58 */ virtual void getBoardTemperature(Callback<int> callback) = 0;
    /*  59 */ virtual void getMorlaVersion(
        Callback<kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo> callback) = 0;
    /*  60 */ virtual void getLaserScan(Callback<kiro::features::system_resource::LaserScan> callback) = 0;
    /*  61 */ virtual void getDeviceInfo(Callback<kiro::features::system_resource::DeviceInfo> callback) = 0;
    /*  62 */ virtual void restartModule(kiro::features::system_resource::RestartMode mode,
                                         Callback<bool> callback) = 0;
    /*  63 */ virtual void startCalibration(kiro::features::system_resource::CalibrationType type,
                                            ErrorCallback callback) = 0;
    /*  64 */ virtual void stopCalibration(ErrorCallback callback) = 0;
    /*  65 */ virtual void setSystemParameter(const std::string& param, const std::string& value,
                                              Callback<bool> callback) = 0;
    /*  66 */ virtual void getSystemParameter(const std::string& param, Callback<std::string> callback) = 0;
    /*  67 */ virtual void getRobotHealth(
        Callback<kiro::features::system_resource::BaseHealthInfo> callback) = 0;
    /*  68 */ virtual void clearRobotHealth(int value, ErrorCallback callback) = 0;
    /*  69 */ virtual void configNetwork(kiro::features::system_resource::NetworkMode mode,
                                         const std::map<std::string, std::string>& options,
                                         Callback<bool> callback) = 0;
    /*  70 */ virtual void getNetworkStatus(
        Callback<kiro::features::system_resource::NetworkStatus> callback) = 0;
    /*  71 */ virtual void startHeartbeat(int timeout, Callback<unsigned int> callback) = 0;
    /*  72 */ virtual void refreshHeartbeat(unsigned int token, ErrorCallback callback) = 0;
    /*  73 */ virtual void stopHeartbeat(unsigned int token, ErrorCallback callback) = 0;
    /*  74 */ virtual void getBinaryConfig(Callback<std::string> callback) = 0;
    /*  75 */ virtual void getRobotConfig(Callback<std::string> callback) = 0;
    /*  76 */ virtual void updateBinaryConfig(const Json::Value& config, Callback<bool> callback) = 0;
    /*  77 */ virtual void updateRobotConfig(const Json::Value& config, Callback<bool> callback) = 0;
    /*  78 */ virtual void getRobotFeaturesInfo(Callback<std::string> callback) = 0;
    /*  79 */ virtual void sendInternalEvent(const kiro::features::InternalEventMessage& message,
                                             ErrorCallback callback) = 0;
    /*  80 */ virtual void getOperationAuditLogs(
        Callback<std::vector<kiro::features::system_resource::OperationAuditLog> > callback) = 0;
    /*  81 */ virtual void sendAndRecvUserDefinedCbusMessage(
        const kiro::robot_platforms::objects::RequestUserDefinedObject& request,
        Callback<kiro::robot_platforms::objects::ResponseUserDefinedObject> callback) = 0;
    /*  82 */ virtual void getImuInRobotCoordinate(Callback<boost::optional<kiro::core::Imu> > callback) = 0;
    /*  83 */ virtual void getRectangleAreas(
        kiro::features::artifact_provider::ArtifactUsage usage,
        Callback<std::vector<kiro::features::artifact_provider::RectangleArea> > callback) = 0;
    /*  84 */ virtual void addRectangleArea(kiro::features::artifact_provider::ArtifactUsage usage,
                                            const kiro::features::artifact_provider::RectangleArea& area,
                                            Callback<bool> callback) = 0;
    /*  85 */ virtual void addRectangleAreas(
        kiro::features::artifact_provider::ArtifactUsage usage,
        const std::vector<kiro::features::artifact_provider::RectangleArea>& areas,
        Callback<bool> callback) = 0;
    /*  86 */ virtual void removeRectangleAreaByIds(kiro::features::artifact_provider::ArtifactUsage usage,
                                                    const std::vector<unsigned int>& ids,
                                                    Callback<bool> callback) = 0;
    /*  87 */ virtual void clearRectangleAreas(kiro::features::artifact_provider::ArtifactUsage usage,
                                               Callback<bool> callback) = 0;
    /*  88 */ virtual void getLines(kiro::features::artifact_provider::ArtifactUsage usage,
                                    Callback<std::vector<kiro::core::Line> > callback) = 0;
    /*  89 */ virtual void addLine(kiro::features::artifact_provider::ArtifactUsage usage,
                                   const kiro::core::Line& line, Callback<bool> callback) = 0;
    /*  90 */ virtual void addLines(kiro::features::artifact_provider::ArtifactUsage usage,
                                    const std::vector<kiro::core::Line>& lines, Callback<bool> callback) = 0;
    /*  91 */ virtual void removeLineById(kiro::features::artifact_provider::ArtifactUsage usage,
                                          unsigned int id, Callback<bool> callback) = 0;
    /*  92 */ virtual void clearLines(kiro::features::artifact_provider::ArtifactUsage usage,
                                      Callback<bool> callback) = 0;
    /*  93 */ virtual void moveLine(kiro::features::artifact_provider::ArtifactUsage usage,
                                    const kiro::core::Line& line, Callback<bool> callback) = 0;
    /*  94 */ virtual void moveLines(kiro::features::artifact_provider::ArtifactUsage usage,
                                     const std::vector<kiro::core::Line>& lines, Callback<bool> callback) = 0;
    /*  95 */ virtual void getMapDiscrepancyMonitorAreas(
        Callback<std::vector<kiro::core::RectangleF> > callback) = 0;
    /*  96 */ virtual void addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area,
                                                        Callback<bool> callback) = 0;
    /*  97 */ virtual void addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas,
                                                         Callback<bool> callback) = 0;
    /*  98 */ virtual void removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas,
                                                            Callback<bool> callback) = 0;
    /*  99 */ virtual void clearMapDiscrepancyMonitorAreas(Callback<bool> callback) = 0;
    /* 100 */ virtual void startSweep(
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /* 101 */ virtual void backHome(
        kiro::features::motion_planner::GoHomeFlag flag,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /* 102 */ virtual void getSensors(
        Callback<std::vector<kiro::features::impact_sensor::ImpactSensorInfo> > callback) = 0;
    /* 103 */ virtual void getSensorValues(
        Callback<std::map<int, kiro::features::impact_sensor::ImpactSensorValue> > callback) = 0;
    /* 104 */ virtual void getSensorValuesById(
        const std::vector<int>& sensors,
        Callback<std::vector<kiro::features::impact_sensor::ImpactSensorValue> > callback) = 0;
    /* 105 */ virtual void getSensorValue(
        int sensorId, Callback<kiro::features::impact_sensor::ImpactSensorValue> callback) = 0;
    /* 106 */ virtual void getFirmwareInfo(
        Callback<kiro::robot_platforms::detail::objects::UpdateInfo> callback) = 0;
    /* 107 */ virtual void startFirmwareUpdate(Callback<bool> callback) = 0;
    /* 108 */ virtual void getFirmwareProgress(
        Callback<kiro::robot_platforms::detail::objects::UpdateProgress> callback) = 0;
    /* 109 */ virtual void diagnosis(const std::string& command, const Json::Value& args,
                                     Callback<Json::Value> callback) = 0;
    /* 110 */ virtual void getRobotTrack(int count,
                                         Callback<kiro::features::motion_planner::Path> callback) = 0;
    /* 111 */ virtual void getSweepArea(Callback<float> callback) = 0;
    /* 112 */ virtual void startRegionSweep(
        const std::vector<unsigned int>& ids, const std::vector<unsigned int>& numbers,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /* 113 */ virtual void insertRegions(const std::vector<kiro::features::Region>& regions,
                                         ErrorCallback callback) = 0;
    /* 114 */ virtual void removeRegions(const std::vector<unsigned int>& ids, ErrorCallback callback) = 0;
    /* 115 */ virtual void updateRegions(const std::vector<kiro::features::Region>& regions,
                                         ErrorCallback callback) = 0;
    /* 116 */ virtual void getRegions(Callback<std::vector<kiro::features::Region> > callback) = 0;
    /* 117 */ virtual void getSweepingRegions(Callback<std::vector<kiro::features::Region> > callback) = 0;
    /* 118 */ virtual void startFollowPathSweep(
        const kiro::features::motion_planner::Path& path,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /* 119 */ virtual void startFollowPathsSweep(
        const std::vector<std::vector<kiro::core::Location> >& paths,
        Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) = 0;
    /* 120 */ virtual void getPaintedSweepPath(Callback<kiro::features::motion_planner::Path> callback) = 0;
    /* 121 */ virtual void getPaintedSweepPaths(
        Callback<std::vector<kiro::features::motion_planner::Path> > callback) = 0;
    /* 122 */ virtual void voiceRespond(ErrorCallback callback) = 0;
    /* 123 */ virtual void getStatistics(kiro::features::statistics_provider::StatisticsOption option,
                                         Callback<Json::Value> callback) = 0;
    /* 124 */ virtual void startFwUpgrade(const std::vector<unsigned char>& image,
                                          ErrorCallback callback) = 0;
    /* 125 */ virtual void publishSensorData(const std::string& topic, const std::string& datatype,
                                             const Json::Value& data, ErrorCallback callback) = 0;
    /* 126 */ virtual void getDisabledSensorsMaskData(
        Callback<std::vector<kiro::core::DisabledSensorMaskData> > callback) = 0;
    /* 127 */ virtual void setSensorsMaskCtrlData(const std::vector<kiro::core::SensorMaskCtrlData>& masks,
                                                  Callback<bool> callback) = 0;
    /* 128 */ virtual void getSensorsBriefInfo(
        Callback<std::vector<kiro::core::SensorBriefInfo> > callback) = 0;
    /* 129 */ virtual void shutdownTessan(const kiro::core::TessanShutdownParam& param,
                                          Callback<bool> callback) = 0;
    /* 130 */ virtual void customerLog(const std::string& command, const Json::Value& args,
                                       Callback<Json::Value> callback) = 0;
    /* 131 */ virtual void beginLidarAutoTweak(
        Callback<kiro::features::system_resource::LidarAutoTweakRequestResult> callback) = 0;
    /* 132 */ virtual void getLidarAutoTweakStatus(
        Callback<kiro::features::system_resource::LidarAutoTweakStatus> callback) = 0;
    /* 133 */ virtual void acceptLidarTweakResult(Callback<bool> callback) = 0;
    /* 134 */ virtual void resetLidarTweakResult(ErrorCallback callback) = 0;
    /* 135 */ virtual void cancelLidarTweak(ErrorCallback callback) = 0;
    /* 136 */ virtual void lidarExtrinsicCalibrationStart(ErrorCallback callback) = 0;
    /* 137 */ virtual void lidarExtrinsicCalibrationDone(
        Callback<kiro::features::system_resource::LidarExtrinsicCalibrationData> callback) = 0;
    /* 138 */ virtual void getDbowMappingStatus(Callback<kiro::service::AuxiliaryMappingStatus> callback) = 0;
    /* 139 */ virtual void setDbowMappingStatus(kiro::service::AuxiliaryMappingStatus status,
                                                Callback<bool> callback) = 0;
    /* 140 */ virtual void addDbowObservation(const kiro::core::Pose& pose, ErrorCallback callback) = 0;
    /* 141 */ virtual void addDbowKeyFrameObservation(const kiro::core::KeyFramePose& pose,
                                                      ErrorCallback callback) = 0;
    /* 142 */ virtual void updateDbowPoses(
        const std::vector<std::pair<kiro::core::Pose, kiro::core::Pose> >& poses,
        Callback<bool> callback) = 0;
    /* 143 */ virtual void updateDbowKeyFramePoses(const std::vector<kiro::core::KeyFramePose>& poses,
                                                   Callback<bool> callback) = 0;
    /* 144 */ virtual void getDbowQueryResult(Callback<std::vector<kiro::core::WeightedPose> > callback) = 0;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
