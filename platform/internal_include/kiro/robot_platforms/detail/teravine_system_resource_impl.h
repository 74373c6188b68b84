#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>
#include <boost/shared_ptr.hpp>

#include "kiro/features/detail/system_resource_impl.h"
#include "kiro/robot_platforms/detail/objects/system_resource_info.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The system resource over the controller client (the agent platform derives from it).
///
/// Every operation blocks the calling thread up to 30000 ms per request it makes
/// (ConnectionTimeOutException after that; an error reply throws what TeravineErrorHandler maps it to).
/// Most operations make exactly one request. The others:
/// - getBatteryPercentage, getIsCharging, getDcInConnected, getBoardTemperature: one "getsystemresource"
///   request each (nothing is cached), returning its one field;
/// - getPowerStatus: when the controller does not know "getpowerstatus" (UnsupportedCommandException),
///   the DC, charging and battery values of a "getsystemresource" reading, the rest "unknown";
/// - startFwUpgrade(path): reads the file and hands its bytes to startFwUpgrade(image) (virtually);
///   a file that is missing, unreadable or empty throws InvalidArgumentsException before anything is sent;
/// - sendAndRecvUserDefinedCbusMessage: InvalidArgumentsException for a null payload or size 0 (nothing
///   sent), OperationFailException ("wrong size") for a reply without payload.
///
/// Thread safety: the operations hold no state and may run concurrently. Must not be called on the
/// client's IO thread (inside a completion): the reply could never arrive.
class TeravineSystemResourceImpl : public kiro::features::detail::SystemResourceImpl {
public:
    explicit TeravineSystemResourceImpl(boost::shared_ptr<TeravineAsyncClient> client);
    ~TeravineSystemResourceImpl() override;

    /// True, without a request.
    bool isAvailable() override;
    /// True, without a request.
    bool isEnabled() override;

    int getBatteryPercentage() override;
    bool getIsCharging() override;
    bool getDcInConnected() override;
    kiro::features::system_resource::PowerStatus getPowerStatus() override;
    void wakeUp() override;
    void hibernate() override;
    int getBoardTemperature() override;
    /// The version text of the reply (its timestamp is dropped).
    std::string getMorlaVersion() override;
    kiro::features::system_resource::LaserScan getLaserScan() override;
    bool restartModule(kiro::features::system_resource::RestartMode mode) override;
    bool setSystemParameter(const std::string& param, const std::string& value) override;
    std::string getSystemParameter(const std::string& param) override;
    bool shutdownTessan(const kiro::core::TessanShutdownParam& param) override;
    kiro::features::system_resource::DeviceInfo getDeviceInfo() override;
    void startCalibration(kiro::features::system_resource::CalibrationType type) override;
    kiro::features::system_resource::BaseHealthInfo getRobotHealth() override;
    void clearRobotHealth(int errorCode) override;
    bool configNetwork(kiro::features::system_resource::NetworkMode mode,
                       const std::map<std::string, std::string>& options) override;
    kiro::features::system_resource::NetworkStatus getNetworkStatus() override;
    std::uint32_t startHeartbeat(int timeout) override;
    void refreshHeartbeat(std::uint32_t token) override;
    void stopHeartbeat(std::uint32_t token) override;
    std::string getBinaryConfig() override;
    /// The robot configuration as JSON text.
    std::string getRobotConfig() override;
    bool updateBinaryConfig(const Json::Value& config) override;
    bool updateRobotConfig(const Json::Value& config) override;
    void voiceRespond() override;
    void startFwUpgrade(const std::vector<std::uint8_t>& image) override;
    /// Throws InvalidArgumentsException, sending nothing, when the file cannot be read or is empty.
    void startFwUpgrade(const std::string& path) override;
    /// Publishes `data` of `dataType` on the controller's sensor topic `topic`, unchanged.
    void publishSensorData(const std::string& topic, const std::string& dataType, Json::Value data) override;
    void sendInternalEvent(const kiro::features::InternalEventMessage& event) override;
    std::vector<kiro::features::system_resource::OperationAuditLog> getOperationAuditLogs() override;
    /// `response` is cleared first and filled with the reply's payload; returns the reply's result.
    int sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload, std::uint32_t payloadSize,
                                          std::vector<std::uint8_t>& response) override;
    kiro::features::system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak() override;
    kiro::features::system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus() override;
    bool acceptLidarTweakResult() override;
    void resetLidarTweakResult() override;
    void cancelLidarTweak() override;
    std::vector<kiro::core::DisabledSensorMaskData> getDisabledSensorsMaskData() override;
    bool setSensorsMaskCtrlData(const std::vector<kiro::core::SensorMaskCtrlData>& masks) override;
    std::vector<kiro::core::SensorBriefInfo> getSensorsBriefInfo() override;

protected:
    /// The client of every request; derived classes bind their own requests to it.
    boost::shared_ptr<TeravineAsyncClient> client_;

private:
    objects::SystemResourceInfo getSystemResourceInfo_();

    // State of the depth-camera publication (guarded by its own mutex).
    struct DepthCameraPublication;
    std::unique_ptr<DepthCameraPublication> depthCamera_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
