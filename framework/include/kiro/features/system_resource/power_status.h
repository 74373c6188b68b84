#pragma once
// Power state of the base as the controller reports it.

namespace kiro {
namespace features {
namespace system_resource {

enum SleepMode : int {
    SleepModeUnknown = 0,
    SleepModeAwake = 1,
    SleepModeWakingUp = 2,
    SleepModeAsleep = 3,
};

enum DockingStatus : int {
    DockingStatusUnknown = 0,
    DockingStatusOnDock = 1,
    DockingStatusNotOnDock = 2,
};

enum PowerStage : int {
    PowerStageUnknown = 0,
    PowerStageStarting = 1,
    PowerStageRunning = 2,
    PowerStageRestarting = 3,
    PowerStageShuttingDown = 4,
    PowerStageError = 5,
};

struct PowerStatus {
    bool isDCConnected = false;
    DockingStatus dockingStatus = DockingStatusUnknown;
    bool isCharging = false;
    int batteryPercentage = 0;
    SleepMode sleepMode = SleepModeUnknown;
    PowerStage powerStage = PowerStageUnknown;
};

}  // namespace system_resource
}  // namespace features
}  // namespace kiro
