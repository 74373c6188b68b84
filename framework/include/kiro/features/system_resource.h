#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>
#include <boost/shared_ptr.hpp>

#include "kiro/core/feature.h"
#include "kiro/core/sensor_types.h"
#include "kiro/features/system_resource/base_health_info.h"
#include "kiro/features/system_resource/device_info.h"
#include "kiro/features/system_resource/laser_scan.h"
#include "kiro/features/system_resource/power_status.h"
#include "kiro/features/system_resource/system_resource_records.h"

namespace kiro {
namespace features {
namespace detail {
class SystemResourceImpl;
}  // namespace detail

/// The system resource feature: power and battery, versions, laser scans, system parameters, device
/// and network information, health, heartbeats, configuration, firmware upgrade, sensor data, audit
/// logs, user-defined bus messages and the lidar auto-tweak.
///
/// Copies share one implementation; exceptions of the implementation pass unchanged (30000 ms per
/// controller request, then ConnectionTimeOutException; InvalidArgumentsException for a null or empty
/// bus payload); a handle without a system resource implementation throws
/// kiro::core::EmptyHandleException.
///
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
/// @threadsafety Safe to call from several threads at once; copies may live on different threads.
/// @ingroup api_system_resource
class SystemResource : public kiro::core::Feature {
public:
    /// An empty handle: every operation throws kiro::core::EmptyHandleException.
    SystemResource();
    /// Views a feature handle as SystemResource; shares its implementation, whatever its kind (operations
    /// throw kiro::core::EmptyHandleException when it is not a system resource).
    /// @param feature The feature handle, e.g. from RobotPlatform::getFeature.
    SystemResource(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    /// Copies the handle; both share one implementation.
    /// @param other The handle to copy.
    SystemResource(const SystemResource& other);
    /// Wraps an implementation (platforms make these; applications get handles from the platform).
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit SystemResource(boost::shared_ptr<detail::SystemResourceImpl> impl);
    /// Makes this handle share `other`'s implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    SystemResource& operator=(const SystemResource& other);
    /// Releases the handle; the implementation goes with its last holder.
    ~SystemResource();

    /// The battery's charge.
    /// @return Charge in percent, as the controller reports it (0-100 from the controller; not checked).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    int getBatteryPercentage() const;
    /// Whether the battery is charging.
    /// @return True while charging.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getIsCharging() const;
    /// Whether external power (dock or cable) is connected.
    /// @return True when DC input is present.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getDcInConnected() const;
    /// The power state in one reading: DC input, docking, charging, battery percentage, sleep mode and power
    /// stage. On the core platform, a controller that refuses the power-status command
    /// (UnsupportedCommandException) is asked for its system resource reading instead, which fills DC input,
    /// charging and battery only (the rest stays unknown): then two requests. The agent platform has no such
    /// fallback: every refusal is thrown.
    /// @return The power state; battery in percent as the controller reports it (not checked).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms per request (two when the core platform's fallback is used).
    system_resource::PowerStatus getPowerStatus() const;
    /// Wakes the robot from hibernation.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void wakeUp() const;
    /// Puts the robot into hibernation (low power).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void hibernate() const;
    /// Temperature of the main board.
    /// @return Temperature in whole degrees Celsius (truncated toward zero).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    int getBoardTemperature() const;
    /// The version text of the robot base ("Morla", beneath the controller); neither the version of this SDK
    /// nor that of the controller's software.
    /// @return The version text as the controller reports it.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::string getMorlaVersion() const;
    /// The latest laser scan.
    /// @return The scan: returns with distance in metres and angle in radians relative to the laser, the
    ///     laser pose (map frame) and a timestamp; not valid (isValid() false) when the reply's point bytes
    ///     are not a whole number of points (other unreadable replies throw ParseInvalidException).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    system_resource::LaserScan getLaserScan() const;
    /// Restarts a module of the controller.
    /// @param mode The controller's mode number, passed through unchanged.
    /// @return The controller's answer: true when it started the restart.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool restartModule(system_resource::RestartMode mode) const;
    /// Sets a system parameter of the controller.
    /// @param param Name of the system parameter (the controller's name).
    /// @param value New value of the parameter, as text.
    /// @return The controller's answer: true when it took the value.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setSystemParameter(const std::string& param, const std::string& value) const;
    /// Reads a system parameter of the controller.
    /// @param param Name of the system parameter (the controller's name).
    /// @return The value as text.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::string getSystemParameter(const std::string& param) const;
    /// Shuts down or restarts the robot base as `param` says.
    /// @param param What to do and when (the controller's shutdown parameters).
    /// @return The controller's answer: true when it accepted.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool shutdownTessan(const kiro::core::TessanShutdownParam& param) const;
    /// The device's identification: id, model, manufacturer, hardware and software versions.
    /// @return The identification as the controller reports it.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    system_resource::DeviceInfo getDeviceInfo() const;
    /// The base's health: warning, error and fatal flags and the list of current errors.
    /// @return The health record.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    system_resource::BaseHealthInfo getRobotHealth() const;
    /// Clears one health error.
    /// @param errorCode Code of the health error to clear (a BaseError::errorCode).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void clearRobotHealth(int errorCode) const;
    /// Configures the robot's network: one request for every mode. Unlike the platform handles' call, this
    /// one makes no "ssid" check: mode 1 without "ssid" is sent as well.
    /// @param mode The controller's mode number, passed through unchanged.
    /// @param options Mode options by name (e.g. "ssid", "password"); sent unchanged. The password is not
    ///     logged by the SDK.
    /// @return The controller's answer.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool configNetwork(system_resource::NetworkMode mode,
                       const std::map<std::string, std::string>& options) const;
    /// The robot's network state.
    /// @return Name/value pairs as the controller reports them.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    system_resource::NetworkStatus getNetworkStatus() const;
    /// Starts a heartbeat: the controller stops the robot when the heartbeat is not refreshed in time.
    /// @param timeout Timeout of the heartbeat: sent unchanged as the integer "timeout" of the controller's
    ///     "heartbeat" command. The SDK gives it no unit and converts nothing (the unit is the controller's);
    ///     it does not bound this call's wait, and the SDK never refreshes the heartbeat on its own.
    /// @return The token to refresh and stop this heartbeat with.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException (empty message) at once on the agent
    ///     platform, which does not offer heartbeats; nothing is sent.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::uint32_t startHeartbeat(int timeout) const;
    /// Refreshes the heartbeat `token`.
    /// @param token The token startHeartbeat returned.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException (empty message) at once on the agent
    ///     platform, which does not offer heartbeats; nothing is sent.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void refreshHeartbeat(std::uint32_t token) const;
    /// Stops the heartbeat `token`.
    /// @param token The token startHeartbeat returned.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException (empty message) at once on the agent
    ///     platform, which does not offer heartbeats; nothing is sent.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void stopHeartbeat(std::uint32_t token) const;
    /// Updates the controller's binary configuration.
    /// @param config The configuration as JSON; sent unchanged.
    /// @return The controller's answer: true when it applied the update.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool updateBinaryConfig(const Json::Value& config) const;
    /// Makes the robot give its voice response (an audible acknowledgement).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void voiceRespond() const;
    /// Sends a firmware image to the controller to start an upgrade.
    /// @param image The firmware image bytes.
    /// @throws kiro::robot_platforms::UnsupportedCommandException at once on the agent platform, which does
    ///     not offer this upgrade; nothing is sent.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void startFwUpgrade(const std::vector<std::uint8_t>& image) const;
    /// Reads the firmware file at `path` and sends it to the controller to start an upgrade. A file that is
    /// missing, unreadable or empty is refused before anything is sent.
    /// @param path Path of the firmware image file on this computer.
    /// @throws kiro::robot_platforms::InvalidArgumentsException when the file is missing, unreadable or empty
    ///     (nothing sent).
    /// @throws kiro::robot_platforms::UnsupportedCommandException at once on the agent platform (after the
    ///     file check), which does not offer this upgrade; nothing is sent.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void startFwUpgrade(const std::string& path) const;
    /// Publishes sensor data on one of the controller's topics.
    /// @param topic Topic to publish on (the controller's name).
    /// @param dataType Type name of the data (the controller's name).
    /// @param data The sensor data as JSON; sent unchanged.
    /// @throws std::invalid_argument on the agent platform, before anything is sent, when `topic` (a path of
    ///     the REST request there) has a "." or ".." segment: e.g. "." or "../x". Empty segments ("",
    ///     "a//b") go out as they are.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void publishSensorData(const std::string& topic, const std::string& dataType, Json::Value data) const;
    /// The controller's audit log of operations (who did what, when).
    /// @return The entries, in the controller's order.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<system_resource::OperationAuditLog> getOperationAuditLogs() const;
    /// Sends a user-defined message over the robot's internal bus and reads the reply.
    /// @param payload The bytes to send (not null).
    /// @param payloadSize Number of bytes at payload (> 0).
    /// @param[out] response Receives the reply's payload bytes; cleared first.
    /// @return The reply's result value (the controller's).
    /// @throws kiro::robot_platforms::InvalidArgumentsException when `payload` is null or `payloadSize` is 0
    ///     (nothing sent).
    /// @throws kiro::robot_platforms::OperationFailException when the reply carries no payload.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    int sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload, std::uint32_t payloadSize,
                                          std::vector<std::uint8_t>& response) const;
    /// Starts the lidar's automatic adjustment.
    /// @return The controller's answer to the request.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak() const;
    /// State of the lidar's automatic adjustment.
    /// @return The controller's state number.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus() const;
    /// Keeps the result of the lidar's automatic adjustment.
    /// @return The controller's answer: true when it kept the result.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool acceptLidarTweakResult() const;
    /// Discards the result of the lidar's automatic adjustment.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void resetLidarTweakResult() const;
    /// Cancels a running automatic lidar adjustment.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void cancelLidarTweak() const;
};

}  // namespace features
}  // namespace kiro
