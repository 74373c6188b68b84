#pragma once
// Power state of the base as the controller reports it.

namespace kiro {
namespace features {
namespace system_resource {

/// Hibernation state of the base, as the controller reports it.
/// @ingroup api_system_resource
enum SleepMode : int {
    SleepModeUnknown = 0,   ///< not reported, or a value the SDK does not know
    SleepModeAwake = 1,     ///< running normally
    SleepModeWakingUp = 2,  ///< leaving hibernation
    SleepModeAsleep = 3,    ///< hibernating (see SystemResource::hibernate)
};

/// Whether the robot stands on its charging dock.
/// @ingroup api_system_resource
enum DockingStatus : int {
    DockingStatusUnknown = 0,    ///< not reported
    DockingStatusOnDock = 1,     ///< standing on the charging dock
    DockingStatusNotOnDock = 2,  ///< away from the dock
};

/// Power stage of the base (start-up to shut-down).
/// @ingroup api_system_resource
enum PowerStage : int {
    PowerStageUnknown = 0,       ///< not reported
    PowerStageStarting = 1,      ///< booting
    PowerStageRunning = 2,       ///< in operation
    PowerStageRestarting = 3,    ///< restarting
    PowerStageShuttingDown = 4,  ///< shutting down
    PowerStageError = 5,         ///< in a power fault
};

/// The base's power state in one reading, as SystemResource::getPowerStatus returns it. When the core
/// platform's controller has no power-status command, only isDCConnected, isCharging and
/// batteryPercentage are filled and the rest stays unknown.
/// @ingroup api_system_resource
struct PowerStatus {
    bool isDCConnected = false;  ///< True when external power (dock or cable) is connected.
    DockingStatus dockingStatus = DockingStatusUnknown;  ///< Whether the robot stands on its dock.
    bool isCharging = false;                             ///< True while the battery charges.
    int batteryPercentage = 0;                           ///< Battery charge in percent (not range-checked).
    SleepMode sleepMode = SleepModeUnknown;              ///< Hibernation state.
    PowerStage powerStage = PowerStageUnknown;           ///< Power stage of the base.
};

}  // namespace system_resource
}  // namespace features
}  // namespace kiro
