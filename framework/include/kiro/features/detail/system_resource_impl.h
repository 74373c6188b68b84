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
class SystemResourceImpl : public kiro::core::detail::FeatureImpl {
public:
    ~SystemResourceImpl() override;
    /// "kiro.features.system_resource"
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// Empty.
    std::vector<std::string> getDependencies() override;

    /*  6 */ virtual int getBatteryPercentage() = 0;
    /*  7 */ virtual bool getIsCharging() = 0;
    /*  8 */ virtual bool getDcInConnected() = 0;
    /*  9 */ virtual system_resource::PowerStatus getPowerStatus() = 0;
    /* 10 */ virtual void wakeUp() = 0;
    /* 11 */ virtual void hibernate() = 0;
    /* 12 */ virtual int getBoardTemperature() = 0;
    /* 13 */ virtual std::string getMorlaVersion() = 0;
    /* 14 */ virtual system_resource::LaserScan getLaserScan() = 0;
    /* 15 */ virtual bool restartModule(system_resource::RestartMode mode) = 0;
    /* 16 */ virtual bool setSystemParameter(const std::string& param, const std::string& value) = 0;
    /* 17 */ virtual std::string getSystemParameter(const std::string& param) = 0;
    /* 18 */ virtual bool shutdownTessan(const kiro::core::TessanShutdownParam& param) = 0;
    /* 19 */ virtual system_resource::DeviceInfo getDeviceInfo() = 0;
    /* 20 */ virtual void startCalibration(system_resource::CalibrationType type) = 0;
    /* 21 */ virtual system_resource::BaseHealthInfo getRobotHealth() = 0;
    /* 22 */ virtual void clearRobotHealth(int errorCode) = 0;
    /* 23 */ virtual bool configNetwork(system_resource::NetworkMode mode,
                                        const std::map<std::string, std::string>& options) = 0;
    /* 24 */ virtual system_resource::NetworkStatus getNetworkStatus() = 0;
    /* 25 */ virtual std::uint32_t startHeartbeat(int timeout) = 0;
    /* 26 */ virtual void refreshHeartbeat(std::uint32_t token) = 0;
    /* 27 */ virtual void stopHeartbeat(std::uint32_t token) = 0;
    /* 28 */ virtual std::string getBinaryConfig() = 0;
    /* 29 */ virtual std::string getRobotConfig() = 0;
    /* 30 */ virtual bool updateBinaryConfig(const Json::Value& config) = 0;
    /* 31 */ virtual bool updateRobotConfig(const Json::Value& config) = 0;
    /* 32 */ virtual void voiceRespond() = 0;
    /// The firmware image.
    /* 33 */ virtual void startFwUpgrade(const std::vector<std::uint8_t>& image) = 0;
    /// The path of a firmware file.
    /* 34 */ virtual void startFwUpgrade(const std::string& path) = 0;
    /* 35 */ virtual void publishSensorData(const std::string& topic, const std::string& dataType,
                                            Json::Value data) = 0;
    /* 36 */ virtual void sendInternalEvent(const InternalEventMessage& event) = 0;
    /* 37 */ virtual std::vector<system_resource::OperationAuditLog> getOperationAuditLogs() = 0;
    /// Sends `payloadSize` bytes at `payload`, fills `response` with the reply's payload and returns
    /// the reply's result value.
    /* 38 */ virtual int sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload,
                                                           std::uint32_t payloadSize,
                                                           std::vector<std::uint8_t>& response) = 0;
    /* 39 */ virtual system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak() = 0;
    /* 40 */ virtual system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus() = 0;
    /* 41 */ virtual bool acceptLidarTweakResult() = 0;
    /* 42 */ virtual void resetLidarTweakResult() = 0;
    /* 43 */ virtual void cancelLidarTweak() = 0;
    /* 44 */ virtual std::vector<kiro::core::DisabledSensorMaskData> getDisabledSensorsMaskData() = 0;
    /* 45 */ virtual bool setSensorsMaskCtrlData(
        const std::vector<kiro::core::SensorMaskCtrlData>& masks) = 0;
    /* 46 */ virtual std::vector<kiro::core::SensorBriefInfo> getSensorsBriefInfo() = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
