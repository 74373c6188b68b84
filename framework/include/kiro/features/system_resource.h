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
class SystemResource : public kiro::core::Feature {
public:
    SystemResource();
    SystemResource(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    SystemResource(const SystemResource& other);
    explicit SystemResource(boost::shared_ptr<detail::SystemResourceImpl> impl);
    SystemResource& operator=(const SystemResource& other);
    ~SystemResource();

    int getBatteryPercentage() const;
    bool getIsCharging() const;
    bool getDcInConnected() const;
    system_resource::PowerStatus getPowerStatus() const;
    void wakeUp() const;
    void hibernate() const;
    int getBoardTemperature() const;
    /// The controller's version text.
    std::string getMorlaVersion() const;
    system_resource::LaserScan getLaserScan() const;
    bool restartModule(system_resource::RestartMode mode) const;
    bool setSystemParameter(const std::string& param, const std::string& value) const;
    std::string getSystemParameter(const std::string& param) const;
    bool shutdownTessan(const kiro::core::TessanShutdownParam& param) const;
    system_resource::DeviceInfo getDeviceInfo() const;
    system_resource::BaseHealthInfo getRobotHealth() const;
    void clearRobotHealth(int errorCode) const;
    bool configNetwork(system_resource::NetworkMode mode,
                       const std::map<std::string, std::string>& options) const;
    system_resource::NetworkStatus getNetworkStatus() const;
    std::uint32_t startHeartbeat(int timeout) const;
    void refreshHeartbeat(std::uint32_t token) const;
    void stopHeartbeat(std::uint32_t token) const;
    bool updateBinaryConfig(const Json::Value& config) const;
    void voiceRespond() const;
    /// Sends the firmware image.
    void startFwUpgrade(const std::vector<std::uint8_t>& image) const;
    /// Sends the firmware file at `path`.
    void startFwUpgrade(const std::string& path) const;
    void publishSensorData(const std::string& topic, const std::string& dataType, Json::Value data) const;
    std::vector<system_resource::OperationAuditLog> getOperationAuditLogs() const;
    /// Sends `payloadSize` bytes at `payload`; fills `response` with the reply's payload and returns the
    /// reply's result value.
    int sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload, std::uint32_t payloadSize,
                                          std::vector<std::uint8_t>& response) const;
    system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak() const;
    system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus() const;
    bool acceptLidarTweakResult() const;
    void resetLidarTweakResult() const;
    void cancelLidarTweak() const;
};

}  // namespace features
}  // namespace kiro
