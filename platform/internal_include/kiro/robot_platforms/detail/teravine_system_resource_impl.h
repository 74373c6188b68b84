#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>
#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/features/detail/system_resource_impl.h"
#include "kiro/message/depth_camera/depth_camera_frame.h"
#include "kiro/message/depth_camera/depth_camera_transform_parameters.h"
#include "kiro/message/depth_camera/flatten_depth_camera_scan_point.h"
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
/// The depth-camera publication (publishSensorData with a sensor id and a frame) keeps per-camera state
/// behind a mutex of its own; concurrent publications run one after the other. Every other operation
/// holds no state and may run concurrently. Nothing may be called on the client's IO thread (inside a
/// completion): the reply could never arrive.
class TeravineSystemResourceImpl : public kiro::features::detail::SystemResourceImpl {
public:
    explicit TeravineSystemResourceImpl(boost::shared_ptr<TeravineAsyncClient> client);
    /// With the millisecond clock that the depth-camera publication admits frames by (tests).
    TeravineSystemResourceImpl(boost::shared_ptr<TeravineAsyncClient> client,
                               boost::function<long long()> steadyClockMs);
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

    /// Publishes one depth-camera frame of camera `sensorId` as a flattened scan.
    ///
    /// The first call that succeeds in loading the robot configuration ("getrobotconfig") fixes the
    /// cameras' parameters for the object's life: read from the configuration's depth-camera sensors, or,
    /// when `parameters` is given, taken from it and written into the configuration ("updaterobotconfig").
    /// Until then every call tries again; a configuration that cannot be used (or a refused update) makes
    /// the call return without a word, as does a camera without parameters.
    ///
    /// At most one frame per camera is published per 66 ms: the first frame (and one more than 1000 ms
    /// after the last one taken) only opens a period, a frame less than 66 ms after the last one taken is
    /// dropped; a frame 66 to 1000 ms after it is flattened, thinned and published ("publishsensordata")
    /// on "sensors/<id>/flatten_depth_camera_scan", or on "sensors/flatten_depth_camera_scan" in the
    /// robot's frame when two or more cameras are configured. A frame that the flattening refuses
    /// (inconsistent sizes or intrinsics) is not published.
    ///
    /// Throws what its requests throw, and std::runtime_error for configuration values of the wrong JSON
    /// type. Blocks up to 30000 ms per request (at most three).
    virtual void publishSensorData(
        int sensorId, const kiro::message::depth_camera::DepthCameraFrame& frame,
        boost::optional<std::map<int, kiro::message::depth_camera::DepthCameraTransformParameters> >
            parameters);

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
    bool loadDepthCameraParameters_(
        DepthCameraPublication& state,
        const boost::optional<std::map<int, kiro::message::depth_camera::DepthCameraTransformParameters> >&
            parameters);

    std::unique_ptr<DepthCameraPublication> depthCamera_;
};

/// The thinning of a flattened depth scan before publication. Mode 0 fills `legacy` with one point of
/// every `step` points with a non-zero distance; mode 1 fills `points` likewise with the valid points
/// (distance >= 1e-4) and keeps the last point and both ends of every run of invalid points; mode 2
/// keeps every valid point and those ends. `step` is the number of points per degree that the first two
/// angles give, or 1 (every point) when that is below 2 or cannot be told. An empty `raw` leaves both
/// outputs as they are; otherwise both are cleared first, and other modes leave them empty.
void selectFlattenedPoints(
    const std::vector<kiro::message::depth_camera::FlattenDepthCameraScanPoint>& raw, int mode,
    std::vector<kiro::message::depth_camera::FlattenDepthCameraScanPoint>& points,
    std::vector<kiro::message::depth_camera::LegacyFlattenDepthCameraScanPoint>& legacy);

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
