#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "kiro/core/detail/feature_impl.h"
#include "kiro/core/sensor_types.h"
#include "kiro/features/internal_event_message.h"
#include "kiro/features/system_resource/base_health_info.h"
#include "kiro/features/system_resource/device_info.h"
#include "kiro/features/system_resource/laser_scan.h"
#include "kiro/features/system_resource/power_status.h"
#include "kiro/features/system_resource/system_resource_records.h"

namespace kiro {
namespace features {
namespace detail {

/// Implementation interface of the system resource: power, versions, laser scans, parameters,
/// device and network information, health, heartbeats, configuration, firmware, sensor data, audit
/// logs, user-defined bus messages and the lidar auto-tweak. Slots 4 and 5 stay with the implementation.
/// @ingroup api_system_resource
class SystemResourceImpl : public kiro::core::detail::FeatureImpl {
public:
    /// Releases the implementation.
    ~SystemResourceImpl() override;
    /// The feature's dotted id.
    /// @return "kiro.features.system_resource".
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// The features this one needs.
    /// @return Empty.
    std::vector<std::string> getDependencies() override;

    /// The battery's charge.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return Charge in percent, as the controller reports it (0-100 from the controller; not checked).
    /*  6 */ virtual int getBatteryPercentage() = 0;
    /// Whether the battery is charging.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return True while charging.
    /*  7 */ virtual bool getIsCharging() = 0;
    /// Whether external power (dock or cable) is connected.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return True when DC input is present.
    /*  8 */ virtual bool getDcInConnected() = 0;
    /// The power state in one reading: DC input, docking, charging, battery percentage, sleep mode and power
    /// stage. A controller that refuses the power-status command (UnsupportedCommandException) is asked for
    /// its system resource reading instead, which fills DC input, charging and battery only (the rest stays
    /// unknown): then two requests.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The power state; battery in percent as the controller reports it (not checked).
    /*  9 */ virtual system_resource::PowerStatus getPowerStatus() = 0;
    /// Wakes the robot from hibernation.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /* 10 */ virtual void wakeUp() = 0;
    /// Puts the robot into hibernation (low power).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /* 11 */ virtual void hibernate() = 0;
    /// Temperature of the main board.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return Temperature in whole degrees Celsius (truncated toward zero).
    /* 12 */ virtual int getBoardTemperature() = 0;
    /// The version text of the robot base ("Morla", beneath the controller); neither the version of this SDK
    /// nor that of the controller's software.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The version text as the controller reports it.
    /* 13 */ virtual std::string getMorlaVersion() = 0;
    /// The latest laser scan.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The scan: returns with distance in metres and angle in radians relative to the laser, the
    ///     laser pose (map frame) and a timestamp; not valid (isValid() false) when the reply's point bytes
    ///     are not a whole number of points (other unreadable replies throw ParseInvalidException).
    /* 14 */ virtual system_resource::LaserScan getLaserScan() = 0;
    /// Restarts a module of the controller.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param mode The controller's mode number, passed through unchanged.
    /// @return The controller's answer: true when it started the restart.
    /* 15 */ virtual bool restartModule(system_resource::RestartMode mode) = 0;
    /// Sets a system parameter of the controller.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param param Name of the system parameter (the controller's name).
    /// @param value New value of the parameter, as text.
    /// @return The controller's answer: true when it took the value.
    /* 16 */ virtual bool setSystemParameter(const std::string& param, const std::string& value) = 0;
    /// Reads a system parameter of the controller.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param param Name of the system parameter (the controller's name).
    /// @return The value as text.
    /* 17 */ virtual std::string getSystemParameter(const std::string& param) = 0;
    /// Shuts down or restarts the robot base as `param` says.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param param What to do and when (the controller's shutdown parameters).
    /// @return The controller's answer: true when it accepted.
    /* 18 */ virtual bool shutdownTessan(const kiro::core::TessanShutdownParam& param) = 0;
    /// The device's identification: id, model, manufacturer, hardware and software versions.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The identification as the controller reports it.
    /* 19 */ virtual system_resource::DeviceInfo getDeviceInfo() = 0;
    /// Starts one of the controller's calibrations.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param type Which calibration (the controller's number, passed through).
    /* 20 */ virtual void startCalibration(system_resource::CalibrationType type) = 0;
    /// The base's health: warning, error and fatal flags and the list of current errors.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The health record.
    /* 21 */ virtual system_resource::BaseHealthInfo getRobotHealth() = 0;
    /// Clears one health error.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param errorCode Code of the health error to clear (a BaseError::errorCode).
    /* 22 */ virtual void clearRobotHealth(int errorCode) = 0;
    /// Configures the robot's network (one request; the "ssid" check of the platform handles is not made
    /// here).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param mode The controller's mode number, passed through unchanged.
    /// @param options Mode options by name (e.g. "ssid", "password"); sent unchanged. The password is not
    ///     logged by the SDK.
    /// @return The controller's answer (mode 1 without "ssid" is sent as well).
    /* 23 */ virtual bool configNetwork(system_resource::NetworkMode mode,
                                        const std::map<std::string, std::string>& options) = 0;
    /// The robot's network state.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return Name/value pairs as the controller reports them.
    /* 24 */ virtual system_resource::NetworkStatus getNetworkStatus() = 0;
    /// Starts a heartbeat: the controller stops the robot when the heartbeat is not refreshed in time.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param timeout Timeout of the heartbeat: sent unchanged as the integer "timeout" of the controller's
    ///     "heartbeat" command. The SDK gives it no unit and converts nothing (the unit is the controller's);
    ///     it does not bound this call's wait, and the SDK never refreshes the heartbeat on its own.
    /// @return The token to refresh and stop this heartbeat with.
    /* 25 */ virtual std::uint32_t startHeartbeat(int timeout) = 0;
    /// Refreshes the heartbeat `token`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param token The token startHeartbeat returned.
    /* 26 */ virtual void refreshHeartbeat(std::uint32_t token) = 0;
    /// Stops the heartbeat `token`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param token The token startHeartbeat returned.
    /* 27 */ virtual void stopHeartbeat(std::uint32_t token) = 0;
    /// The controller's binary configuration, as JSON text.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The configuration text.
    /* 28 */ virtual std::string getBinaryConfig() = 0;
    /// The robot configuration (mounting poses, sensors, map filter settings), as JSON text.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The configuration text.
    /* 29 */ virtual std::string getRobotConfig() = 0;
    /// Updates the controller's binary configuration.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param config The configuration as JSON; sent unchanged.
    /// @return The controller's answer: true when it applied the update.
    /* 30 */ virtual bool updateBinaryConfig(const Json::Value& config) = 0;
    /// Replaces the robot configuration.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param config The configuration as JSON; sent unchanged.
    /// @return The controller's answer: true when it applied the configuration.
    /* 31 */ virtual bool updateRobotConfig(const Json::Value& config) = 0;
    /// Makes the robot give its voice response (an audible acknowledgement).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /* 32 */ virtual void voiceRespond() = 0;
    /// Sends a firmware image to the controller to start an upgrade.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param image The firmware image bytes.
    /* 33 */ virtual void startFwUpgrade(const std::vector<std::uint8_t>& image) = 0;
    /// Reads the firmware file at `path` and sends it to the controller to start an upgrade. A file that is
    /// missing, unreadable or empty is refused before anything is sent.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param path Path of the firmware image file on this computer.
    /* 34 */ virtual void startFwUpgrade(const std::string& path) = 0;
    /// Publishes sensor data on one of the controller's topics.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param topic Topic to publish on (the controller's name).
    /// @param dataType Type name of the data (the controller's name).
    /// @param data The sensor data as JSON; sent unchanged.
    /* 35 */ virtual void publishSensorData(const std::string& topic, const std::string& dataType,
                                            Json::Value data) = 0;
    /// Sends an internal event to the controller.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param event The event number and its JSON arguments.
    /* 36 */ virtual void sendInternalEvent(const InternalEventMessage& event) = 0;
    /// The controller's audit log of operations (who did what, when).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The entries, in the controller's order.
    /* 37 */ virtual std::vector<system_resource::OperationAuditLog> getOperationAuditLogs() = 0;
    /// Sends a user-defined message over the robot's internal bus and reads the reply.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param payload The bytes to send (not null).
    /// @param payloadSize Number of bytes at payload (> 0).
    /// @param[out] response Receives the reply's payload bytes; cleared first.
    /// @return The reply's result value (the controller's).
    /* 38 */ virtual int sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload,
                                                           std::uint32_t payloadSize,
                                                           std::vector<std::uint8_t>& response) = 0;
    /// Starts the lidar's automatic adjustment.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The controller's answer to the request.
    /* 39 */ virtual system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak() = 0;
    /// State of the lidar's automatic adjustment.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The controller's state number.
    /* 40 */ virtual system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus() = 0;
    /// Keeps the result of the lidar's automatic adjustment.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The controller's answer: true when it kept the result.
    /* 41 */ virtual bool acceptLidarTweakResult() = 0;
    /// Discards the result of the lidar's automatic adjustment.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /* 42 */ virtual void resetLidarTweakResult() = 0;
    /// Cancels a running automatic lidar adjustment.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /* 43 */ virtual void cancelLidarTweak() = 0;
    /// The sensors that are currently masked (disabled).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The masked sensors with their mask settings.
    /* 44 */ virtual std::vector<kiro::core::DisabledSensorMaskData> getDisabledSensorsMaskData() = 0;
    /// Masks or unmasks sensors.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param masks Sensor mask settings to apply.
    /// @return The controller's answer: true when it applied the masks.
    /* 45 */ virtual bool setSensorsMaskCtrlData(
        const std::vector<kiro::core::SensorMaskCtrlData>& masks) = 0;
    /// A short description of each sensor of the robot.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return One entry per sensor.
    /* 46 */ virtual std::vector<kiro::core::SensorBriefInfo> getSensorsBriefInfo() = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
