/*
 * Declares gmock doubles for six feature implementation bases and four action implementation
 * bases. Each one overrides its base's virtual members with MOCK_METHOD, so a test can set
 * expectations and return values on whatever a public handle forwards. Two macro groups supply the
 * members every feature and every action must provide, and the move-action group extends the
 * action group with path and runtime queries. The macros are undefined once the classes are
 * declared, so they do not leak into including files. Namespace aliases keep the long feature
 * namespaces short in the signatures.
 */
#pragma once

// Recording implementations of the feature and action interfaces: gmock doubles that let a test see
// which slot a handle called and with what.

#include <gmock/gmock.h>

#include "kiro/actions/detail/move_action_impl.h"
#include "kiro/actions/detail/sweep_move_action_impl.h"
#include "kiro/actions/detail/velocity_control_move_action_impl.h"
#include "kiro/core/detail/action_impl.h"
#include "kiro/features/detail/artifact_provider_impl.h"
#include "kiro/features/detail/impact_sensor_impl.h"
#include "kiro/features/detail/location_provider_impl.h"
#include "kiro/features/detail/statistics_provider_impl.h"
#include "kiro/features/detail/sweep_motion_planner_impl.h"
#include "kiro/features/detail/system_resource_impl.h"

namespace kiro {
namespace test {

namespace lp = kiro::features::location_provider;
namespace apv = kiro::features::artifact_provider;
namespace mpl = kiro::features::motion_planner;
namespace srs = kiro::features::system_resource;
namespace isn = kiro::features::impact_sensor;
using kiro::actions::MoveAction;
using kiro::actions::SweepMoveAction;
using kiro::actions::VelocityControlMoveAction;
using kiro::core::Location;
using kiro::core::Pose;
using kiro::core::RectangleF;
using kiro::core::Rotation;

// The last MOCK_METHOD has no trailing semicolon, so each use site supplies one.
#define KIRO_RECORDING_FEATURE_BASICS()             \
    MOCK_METHOD(bool, isAvailable, (), (override)); \
    MOCK_METHOD(bool, isEnabled, (), (override))

// Every member carries (override). If a signature drifts from the base's, the build fails rather
// than quietly adding an unrelated method.
class RecordingLocationProvider : public kiro::features::detail::LocationProviderImpl {
public:
    KIRO_RECORDING_FEATURE_BASICS();
    MOCK_METHOD(std::vector<lp::MapKind>, getAvailableMaps, (), (override));
    // With no expectation set, gmock returns a default-constructed value, which for lp::Map is an
    // empty handle.
    MOCK_METHOD(lp::Map, getMap, (lp::MapType, RectangleF, lp::MapKind), (override));
    MOCK_METHOD(bool, setMap, (const lp::Map&, lp::MapType, lp::MapKind, bool), (override));
    MOCK_METHOD(bool, setMapAndPose, (const Pose&, const lp::Map&, lp::MapType, lp::MapKind, bool),
                (override));
    MOCK_METHOD(RectangleF, getKnownArea, (lp::MapType, lp::MapKind), (override));
    MOCK_METHOD(bool, clearMap, (lp::MapKind), (override));
    MOCK_METHOD(Location, getLocation, (), (override));
    MOCK_METHOD(Pose, getPose, (), (override));
    MOCK_METHOD(bool, setPose, (const Pose&), (override));
    MOCK_METHOD(bool, getMapLocalization, (), (override));
    MOCK_METHOD(bool, setMapLocalization, (bool), (override));
    MOCK_METHOD(bool, getMapUpdate, (lp::MapKind), (override));
    MOCK_METHOD(bool, setMapUpdate, (bool, lp::MapKind), (override));
    MOCK_METHOD(bool, getLoopClosure, (), (override));
    MOCK_METHOD(bool, setLoopClosure, (bool), (override));
    MOCK_METHOD(int, getLocalizationQuality, (), (override));
    MOCK_METHOD(lp::PointPDF, getAuxLocation, (), (override));
    // getHomePose reports its pose through a reference parameter. A test fills it with
    // testing::SetArgReferee<0> next to the bool result.
    MOCK_METHOD(bool, getHomePose, (Pose&), (override));
    MOCK_METHOD(bool, setHomePose, (Pose), (override));
    // The source argument lets a test match the status query per auxiliary localization source.
    MOCK_METHOD(lp::AuxLocalizationStatus, getAuxLocalizationStatus, (lp::AuxLocalizationSource), (override));
    MOCK_METHOD(bool, getImuInRobotCoordinate, (kiro::core::Imu&), (override));
};

class RecordingArtifactProvider : public kiro::features::detail::ArtifactProviderImpl {
public:
    KIRO_RECORDING_FEATURE_BASICS();
    // Every rectangle and line operation takes an ArtifactUsage first, so matchers can tell which
    // usage list a call targeted.
    MOCK_METHOD(std::vector<apv::RectangleArea>, getRectangleAreas, (apv::ArtifactUsage), (override));
    MOCK_METHOD(bool, addRectangleArea, (apv::ArtifactUsage, const apv::RectangleArea&), (override));
    MOCK_METHOD(bool, addRectangleAreas, (apv::ArtifactUsage, const std::vector<apv::RectangleArea>&),
                (override));
    MOCK_METHOD(bool, removeRectangleAreaByIds, (apv::ArtifactUsage, const std::vector<std::uint32_t>&),
                (override));
    MOCK_METHOD(bool, clearRectangleAreas, (apv::ArtifactUsage), (override));
    MOCK_METHOD(std::vector<kiro::core::Line>, getLines, (apv::ArtifactUsage), (override));
    MOCK_METHOD(bool, addLine, (apv::ArtifactUsage, const kiro::core::Line&), (override));
    MOCK_METHOD(bool, addLines, (apv::ArtifactUsage, const std::vector<kiro::core::Line>&), (override));
    MOCK_METHOD(bool, removeLineById, (apv::ArtifactUsage, std::uint32_t), (override));
    MOCK_METHOD(bool, clearLines, (apv::ArtifactUsage), (override));
    MOCK_METHOD(bool, moveLine, (apv::ArtifactUsage, const kiro::core::Line&), (override));
    MOCK_METHOD(bool, moveLines, (apv::ArtifactUsage, const std::vector<kiro::core::Line>&), (override));
    // The monitor-area members take plain RectangleF values with no usage parameter.
    MOCK_METHOD(std::vector<RectangleF>, getMapDiscrepancyMonitorAreas, (), (override));
    MOCK_METHOD(bool, addMapDiscrepancyMonitorArea, (const RectangleF&), (override));
    MOCK_METHOD(bool, addMapDiscrepancyMonitorAreas, (const std::vector<RectangleF>&), (override));
    MOCK_METHOD(bool, removeMapDiscrepancyMonitorAreas, (const std::vector<RectangleF>&), (override));
    MOCK_METHOD(bool, clearMapDiscrepancyMonitorAreas, (), (override));
};

class RecordingSweepMotionPlanner : public kiro::features::detail::SweepMotionPlannerImpl {
public:
    KIRO_RECORDING_FEATURE_BASICS();
    // moveTo is mocked with four overloads. An EXPECT_CALL on it needs typed matchers, such as
    // testing::An<const Location&>(), to pick the intended overload.
    MOCK_METHOD(MoveAction, moveTo, (const Location&, const mpl::MoveOptions&, float), (override));
    MOCK_METHOD(MoveAction, moveTo, (const std::vector<Location>&, const mpl::MoveOptions&, float),
                (override));
    MOCK_METHOD(MoveAction, moveTo, (const Location&, bool, bool), (override));
    MOCK_METHOD(MoveAction, moveTo, (const std::vector<Location>&, bool, bool), (override));
    // moveBy, rotateTo and rotate each exist with and without MoveOptions, so the same overload
    // disambiguation applies to them.
    MOCK_METHOD(MoveAction, moveByTheta, (float, const mpl::MoveOptions&), (override));
    MOCK_METHOD(MoveAction, moveBy, (const kiro::core::Direction&, const mpl::MoveOptions&), (override));
    MOCK_METHOD(MoveAction, moveBy, (const kiro::core::Direction&), (override));
    MOCK_METHOD(MoveAction, rotateTo, (const Rotation&, const mpl::MoveOptions&), (override));
    MOCK_METHOD(MoveAction, rotateTo, (const Rotation&), (override));
    MOCK_METHOD(MoveAction, rotate, (const Rotation&, const mpl::MoveOptions&), (override));
    MOCK_METHOD(MoveAction, rotate, (const Rotation&), (override));
    MOCK_METHOD(MoveAction, recoverLocalization, (const RectangleF&, const mpl::RecoverLocalizationOptions&),
                (override));
    MOCK_METHOD(MoveAction, recoverLocalizationByDock, (), (override));
    // velocityControl and the sweep starters return the specialised action handle types, unlike
    // the plain MoveAction returned by the movement calls.
    MOCK_METHOD(VelocityControlMoveAction, velocityControl, (), (override));
    MOCK_METHOD(MoveAction, getCurrentAction, (), (override));
    MOCK_METHOD(mpl::Path, searchPath, (const Location&), (override));
    // The remote path search takes start, goal and a resource description, and
    // cancelRemotePathFinder is mocked separately.
    MOCK_METHOD(mpl::RemotePathFinderResult, searchPathByRemote,
                (const Location&, const Location&, const mpl::RemotePathFinderResource&), (override));
    MOCK_METHOD(bool, cancelRemotePathFinder, (), (override));
    MOCK_METHOD(mpl::Path, getRobotTrack, (int), (override));
    MOCK_METHOD(SweepMoveAction, startSweep, (), (override));
    MOCK_METHOD(SweepMoveAction, sweepSpot, (const Location&), (override));
    MOCK_METHOD(MoveAction, backHome, (mpl::GoHomeFlag), (override));
    MOCK_METHOD(float, getSweepArea, (), (override));
    // Region sweeps take two id lists.
    MOCK_METHOD(SweepMoveAction, startRegionSweep,
                (const std::vector<std::uint32_t>&, const std::vector<std::uint32_t>&), (override));
    // The region editors return void, so a test observes them only through expectations on their
    // arguments.
    MOCK_METHOD(void, insertRegion, (const kiro::features::Region&), (override));
    MOCK_METHOD(void, insertRegions, (const std::vector<kiro::features::Region>&), (override));
    MOCK_METHOD(void, removeRegion, (std::uint32_t), (override));
    MOCK_METHOD(void, removeRegions, (const std::vector<std::uint32_t>&), (override));
    MOCK_METHOD(void, updateRegion, (const kiro::features::Region&), (override));
    MOCK_METHOD(void, updateRegions, (const std::vector<kiro::features::Region>&), (override));
    MOCK_METHOD(std::vector<kiro::features::Region>, getRegions, (), (override));
    MOCK_METHOD(std::vector<kiro::features::Region>, getSweepingRegions, (), (override));
    MOCK_METHOD(SweepMoveAction, startFollowPathsSweep, (const std::vector<std::vector<Location> >&),
                (override));
    MOCK_METHOD(SweepMoveAction, startFollowPathSweep, (const mpl::Path&), (override));
    MOCK_METHOD(mpl::Path, getPaintedSweepPath, (), (override));
    MOCK_METHOD(std::vector<mpl::Path>, getPaintedSweepPaths, (), (override));
};

class RecordingSystemResource : public kiro::features::detail::SystemResourceImpl {
public:
    KIRO_RECORDING_FEATURE_BASICS();
    MOCK_METHOD(int, getBatteryPercentage, (), (override));
    MOCK_METHOD(bool, getIsCharging, (), (override));
    MOCK_METHOD(bool, getDcInConnected, (), (override));
    MOCK_METHOD(srs::PowerStatus, getPowerStatus, (), (override));
    MOCK_METHOD(void, wakeUp, (), (override));
    MOCK_METHOD(void, hibernate, (), (override));
    MOCK_METHOD(int, getBoardTemperature, (), (override));
    MOCK_METHOD(std::string, getMorlaVersion, (), (override));
    MOCK_METHOD(srs::LaserScan, getLaserScan, (), (override));
    MOCK_METHOD(bool, restartModule, (srs::RestartMode), (override));
    MOCK_METHOD(bool, setSystemParameter, (const std::string&, const std::string&), (override));
    MOCK_METHOD(std::string, getSystemParameter, (const std::string&), (override));
    MOCK_METHOD(bool, shutdownTessan, (const kiro::core::TessanShutdownParam&), (override));
    MOCK_METHOD(srs::DeviceInfo, getDeviceInfo, (), (override));
    MOCK_METHOD(void, startCalibration, (srs::CalibrationType), (override));
    MOCK_METHOD(srs::BaseHealthInfo, getRobotHealth, (), (override));
    MOCK_METHOD(void, clearRobotHealth, (int), (override));
    // The map type contains a comma, so it is wrapped in parentheses for MOCK_METHOD to read it as
    // one parameter.
    MOCK_METHOD(bool, configNetwork, (srs::NetworkMode, (const std::map<std::string, std::string>&)),
                (override));
    MOCK_METHOD(srs::NetworkStatus, getNetworkStatus, (), (override));
    // startHeartbeat returns an id that refresh and stop take back. Each of the three is recorded
    // on its own, so a test must set the returned id itself.
    MOCK_METHOD(std::uint32_t, startHeartbeat, (int), (override));
    MOCK_METHOD(void, refreshHeartbeat, (std::uint32_t), (override));
    MOCK_METHOD(void, stopHeartbeat, (std::uint32_t), (override));
    MOCK_METHOD(std::string, getBinaryConfig, (), (override));
    MOCK_METHOD(std::string, getRobotConfig, (), (override));
    MOCK_METHOD(bool, updateBinaryConfig, (const Json::Value&), (override));
    MOCK_METHOD(bool, updateRobotConfig, (const Json::Value&), (override));
    MOCK_METHOD(void, voiceRespond, (), (override));
    // startFwUpgrade is overloaded on a byte vector and a string, so expectations need typed
    // matchers here too.
    MOCK_METHOD(void, startFwUpgrade, (const std::vector<std::uint8_t>&), (override));
    MOCK_METHOD(void, startFwUpgrade, (const std::string&), (override));
    MOCK_METHOD(void, publishSensorData, (const std::string&, const std::string&, Json::Value), (override));
    MOCK_METHOD(void, sendInternalEvent, (const kiro::features::InternalEventMessage&), (override));
    MOCK_METHOD(std::vector<srs::OperationAuditLog>, getOperationAuditLogs, (), (override));
    // The message goes in as a raw pointer and a length, and the reply comes back through the
    // vector reference alongside an int result.
    MOCK_METHOD(int, sendAndRecvUserDefinedCbusMessage,
                (const std::uint8_t*, std::uint32_t, std::vector<std::uint8_t>&), (override));
    MOCK_METHOD(srs::LidarAutoTweakRequestResult, beginLidarAutoTweak, (), (override));
    MOCK_METHOD(srs::LidarAutoTweakStatus, getLidarAutoTweakStatus, (), (override));
    MOCK_METHOD(bool, acceptLidarTweakResult, (), (override));
    MOCK_METHOD(void, resetLidarTweakResult, (), (override));
    MOCK_METHOD(void, cancelLidarTweak, (), (override));
    MOCK_METHOD(std::vector<kiro::core::DisabledSensorMaskData>, getDisabledSensorsMaskData, (), (override));
    MOCK_METHOD(bool, setSensorsMaskCtrlData, (const std::vector<kiro::core::SensorMaskCtrlData>&),
                (override));
    MOCK_METHOD(std::vector<kiro::core::SensorBriefInfo>, getSensorsBriefInfo, (), (override));
};

class RecordingImpactSensor : public kiro::features::detail::ImpactSensorImpl {
public:
    KIRO_RECORDING_FEATURE_BASICS();
    MOCK_METHOD(std::vector<std::string>, getDependencies, (), (override));
    MOCK_METHOD(bool, getSensors, (std::vector<isn::ImpactSensorInfo>&), (override));
    MOCK_METHOD(bool, getSensorValuesById, (const std::vector<int>&, std::vector<isn::ImpactSensorValue>&),
                (override));
    // The parentheses keep the comma inside the map type from splitting the parameter list.
    MOCK_METHOD(bool, getSensorValues, ((std::map<int, isn::ImpactSensorValue>&)), (override));
    MOCK_METHOD(bool, getSensorValue, (int, isn::ImpactSensorValue&), (override));
};

class RecordingStatisticsProvider : public kiro::features::detail::StatisticsProviderImpl {
public:
    KIRO_RECORDING_FEATURE_BASICS();
    // The four statistics getters differ in return type, two int and two double.
    MOCK_METHOD(int, getStatistic0, (), (override));
    MOCK_METHOD(double, getStatistic1, (), (override));
    MOCK_METHOD(double, getStatistic2, (), (override));
    MOCK_METHOD(int, getStatistic3, (), (override));
};

#undef KIRO_RECORDING_FEATURE_BASICS

// Nine members shared by every action implementation mocked here. As with the feature macro, the
// caller adds the final semicolon.
#define KIRO_RECORDING_ACTION_BASICS()                                    \
    MOCK_METHOD(kiro::core::ActionStatus, getStatus, (), (override));     \
    MOCK_METHOD(std::string, getStage, (), (override));                   \
    MOCK_METHOD(float, getProgress, (), (override));                      \
    MOCK_METHOD(void, cancel, (), (override));                            \
    MOCK_METHOD(kiro::core::ActionStatus, waitUntilDone, (), (override)); \
    MOCK_METHOD(bool, isEmpty, (), (override));                           \
    MOCK_METHOD(std::uint32_t, getActionId, (), (override));              \
    MOCK_METHOD(std::string, getActionName, (), (override));              \
    MOCK_METHOD(std::string, getReason, (), (override))

// Builds on the action macro, adding remaining path, milestones and runtime. This is why it is
// undefined before the action macro.
#define KIRO_RECORDING_MOVE_BASICS()                                \
    KIRO_RECORDING_ACTION_BASICS();                                 \
    MOCK_METHOD(mpl::Path, getRemainingPath, (), (override));       \
    MOCK_METHOD(mpl::Path, getRemainingMilestones, (), (override)); \
    MOCK_METHOD(int, getRuntime, (), (override))

/// An action that is not a move action.
class RecordingAction : public kiro::core::detail::ActionImpl {
public:
    // Deriving straight from ActionImpl, it carries only the shared action members, so a test can
    // hand over an action that no move-action cast accepts.
    KIRO_RECORDING_ACTION_BASICS();
};

class RecordingMoveAction : public kiro::actions::detail::MoveActionImpl {
public:
    KIRO_RECORDING_MOVE_BASICS();
};

class RecordingVelocityControlAction : public kiro::actions::detail::VelocityControlMoveActionImpl {
public:
    KIRO_RECORDING_MOVE_BASICS();
    // setVelocity takes three floats and returns nothing, so a test checks it only by argument
    // matchers.
    MOCK_METHOD(void, setVelocity, (float, float, float), (override));
};

class RecordingSweepAction : public kiro::actions::detail::SweepMoveActionImpl {
public:
    KIRO_RECORDING_MOVE_BASICS();
    MOCK_METHOD(void, pause, (), (override));
    MOCK_METHOD(void, resume, (), (override));
    // The sweep action has its own map queries, which take no MapKind, unlike the location
    // provider's getMap and getKnownArea.
    MOCK_METHOD(std::vector<lp::MapKind>, getAvailableMaps, (), (override));
    MOCK_METHOD(lp::Map, getSweepMap, (lp::MapType, RectangleF), (override));
    MOCK_METHOD(RectangleF, getSweepKnownArea, (lp::MapType), (override));
    MOCK_METHOD(int, getSweepTime, (), (override));
    MOCK_METHOD(float, getSweepArea, (), (override));
};

#undef KIRO_RECORDING_MOVE_BASICS
#undef KIRO_RECORDING_ACTION_BASICS

}  // namespace test
}  // namespace kiro
