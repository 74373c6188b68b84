#include "kiro/robot_platforms/detail/teravine_system_resource_impl.h"

#include <boost/bind/bind.hpp>
#include <boost/thread/mutex.hpp>

#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/file_utils.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
namespace sr = kiro::features::system_resource;

struct TeravineSystemResourceImpl::DepthCameraPublication {
    boost::mutex mutex;
};

TeravineSystemResourceImpl::TeravineSystemResourceImpl(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client), depthCamera_(new DepthCameraPublication()) {}

TeravineSystemResourceImpl::~TeravineSystemResourceImpl() {}

bool TeravineSystemResourceImpl::isAvailable() {
    return true;
}

bool TeravineSystemResourceImpl::isEnabled() {
    return true;
}

objects::SystemResourceInfo TeravineSystemResourceImpl::getSystemResourceInfo_() {
    return teravineBlockingCall<objects::SystemResourceInfo>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getSystemResource, client_, _1));
}

int TeravineSystemResourceImpl::getBatteryPercentage() {
    return getSystemResourceInfo_().batteryPercentage;
}

bool TeravineSystemResourceImpl::getIsCharging() {
    return getSystemResourceInfo_().isCharging;
}

bool TeravineSystemResourceImpl::getDcInConnected() {
    return getSystemResourceInfo_().dcinConnected;
}

// Controllers without "getpowerstatus" still report power in their system-resource reading; only that
// refusal falls back, every other failure is the caller's.
sr::PowerStatus TeravineSystemResourceImpl::getPowerStatus() {
    try {
        return teravineBlockingCall<sr::PowerStatus>(
            kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getPowerStatus, client_, _1));
    } catch (const UnsupportedCommandException&) {
    }
    const objects::SystemResourceInfo info = getSystemResourceInfo_();
    sr::PowerStatus status;
    status.isDCConnected = info.dcinConnected;
    status.isCharging = info.isCharging;
    status.batteryPercentage = info.batteryPercentage;
    return status;
}

void TeravineSystemResourceImpl::wakeUp() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::wakeUp, client_, _1));
}

void TeravineSystemResourceImpl::hibernate() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::hibernate, client_, _1));
}

int TeravineSystemResourceImpl::getBoardTemperature() {
    return getSystemResourceInfo_().boardTemperature;
}

std::string TeravineSystemResourceImpl::getMorlaVersion() {
    return teravineBlockingCall<objects::TeravineMorlaVersionInfo>(
               kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getMorlaVersion, client_, _1))
        .morla_version;
}

sr::LaserScan TeravineSystemResourceImpl::getLaserScan() {
    return teravineBlockingCall<sr::LaserScan>(kTeravineRequestTimeoutMs,
                                               boost::bind(&TeravineAsyncClient::getLaserScan, client_, _1));
}

bool TeravineSystemResourceImpl::restartModule(sr::RestartMode mode) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::restartModule, client_, mode, _1));
}

bool TeravineSystemResourceImpl::setSystemParameter(const std::string& param, const std::string& value) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::setSystemParameter, client_, param, value, _1));
}

std::string TeravineSystemResourceImpl::getSystemParameter(const std::string& param) {
    return teravineBlockingCall<std::string>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getSystemParameter, client_, param, _1));
}

bool TeravineSystemResourceImpl::shutdownTessan(const kiro::core::TessanShutdownParam& param) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::shutdownTessan, client_, param, _1));
}

sr::DeviceInfo TeravineSystemResourceImpl::getDeviceInfo() {
    return teravineBlockingCall<sr::DeviceInfo>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getDeviceInfo, client_, _1));
}

void TeravineSystemResourceImpl::startCalibration(sr::CalibrationType type) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::startCalibration, client_, type, _1));
}

sr::BaseHealthInfo TeravineSystemResourceImpl::getRobotHealth() {
    return teravineBlockingCall<sr::BaseHealthInfo>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getRobotHealth, client_, _1));
}

void TeravineSystemResourceImpl::clearRobotHealth(int errorCode) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::clearRobotHealth, client_, errorCode, _1));
}

bool TeravineSystemResourceImpl::configNetwork(sr::NetworkMode mode,
                                               const std::map<std::string, std::string>& options) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::configNetwork, client_, mode, options, _1));
}

sr::NetworkStatus TeravineSystemResourceImpl::getNetworkStatus() {
    return teravineBlockingCall<sr::NetworkStatus>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getNetworkStatus, client_, _1));
}

std::uint32_t TeravineSystemResourceImpl::startHeartbeat(int timeout) {
    return teravineBlockingCall<unsigned int>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::startHeartbeat, client_, timeout, _1));
}

void TeravineSystemResourceImpl::refreshHeartbeat(std::uint32_t token) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::refreshHeartbeat, client_, token, _1));
}

void TeravineSystemResourceImpl::stopHeartbeat(std::uint32_t token) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::stopHeartbeat, client_, token, _1));
}

std::string TeravineSystemResourceImpl::getBinaryConfig() {
    return teravineBlockingCall<std::string>(kTeravineRequestTimeoutMs,
                                             boost::bind(&TeravineAsyncClient::getBinaryConfig, client_, _1));
}

std::string TeravineSystemResourceImpl::getRobotConfig() {
    return teravineBlockingCall<std::string>(kTeravineRequestTimeoutMs,
                                             boost::bind(&TeravineAsyncClient::getRobotConfig, client_, _1));
}

bool TeravineSystemResourceImpl::updateBinaryConfig(const Json::Value& config) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::updateBinaryConfig, client_, config, _1));
}

bool TeravineSystemResourceImpl::updateRobotConfig(const Json::Value& config) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::updateRobotConfig, client_, config, _1));
}

void TeravineSystemResourceImpl::voiceRespond() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::voiceRespond, client_, _1));
}

void TeravineSystemResourceImpl::startFwUpgrade(const std::vector<std::uint8_t>& image) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::startFwUpgrade, client_, image, _1));
}

// An empty image would start an upgrade the robot cannot finish, so a file that cannot be read (or
// holds nothing) is refused here, before anything reaches the controller.
void TeravineSystemResourceImpl::startFwUpgrade(const std::string& path) {
    const std::vector<unsigned char> image = kiro::system::util::readWholeFile(path);
    if (image.empty()) throw InvalidArgumentsException("firmware file missing, unreadable or empty: " + path);
    startFwUpgrade(image);
}

void TeravineSystemResourceImpl::publishSensorData(const std::string& topic, const std::string& dataType,
                                                   Json::Value data) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::publishSensorData,
                                                                      client_, topic, dataType, data, _1));
}

void TeravineSystemResourceImpl::sendInternalEvent(const kiro::features::InternalEventMessage& event) {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::sendInternalEvent, client_, event, _1));
}

std::vector<sr::OperationAuditLog> TeravineSystemResourceImpl::getOperationAuditLogs() {
    return teravineBlockingCall<std::vector<sr::OperationAuditLog> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getOperationAuditLogs, client_, _1));
}

int TeravineSystemResourceImpl::sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload,
                                                                  std::uint32_t payloadSize,
                                                                  std::vector<std::uint8_t>& response) {
    if (payload == NULL) throw InvalidArgumentsException("payload: null pointer");
    if (payloadSize == 0) throw InvalidArgumentsException("payloadsize: wrong size");
    response.clear();
    kiro::robot_platforms::objects::RequestUserDefinedObject request;
    request.payload.assign(payload, payload + payloadSize);
    kiro::robot_platforms::objects::ResponseUserDefinedObject reply =
        teravineBlockingCall<kiro::robot_platforms::objects::ResponseUserDefinedObject>(
            kTeravineRequestTimeoutMs,
            boost::bind(&TeravineAsyncClient::sendAndRecvUserDefinedCbusMessage, client_, request, _1));
    if (reply.payload.empty()) throw OperationFailException("wrong size");
    response.swap(reply.payload);
    return reply.result;
}

sr::LidarAutoTweakRequestResult TeravineSystemResourceImpl::beginLidarAutoTweak() {
    return teravineBlockingCall<sr::LidarAutoTweakRequestResult>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::beginLidarAutoTweak, client_, _1));
}

sr::LidarAutoTweakStatus TeravineSystemResourceImpl::getLidarAutoTweakStatus() {
    return teravineBlockingCall<sr::LidarAutoTweakStatus>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getLidarAutoTweakStatus, client_, _1));
}

bool TeravineSystemResourceImpl::acceptLidarTweakResult() {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::acceptLidarTweakResult, client_, _1));
}

void TeravineSystemResourceImpl::resetLidarTweakResult() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::resetLidarTweakResult, client_, _1));
}

void TeravineSystemResourceImpl::cancelLidarTweak() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::cancelLidarTweak, client_, _1));
}

std::vector<kiro::core::DisabledSensorMaskData> TeravineSystemResourceImpl::getDisabledSensorsMaskData() {
    return teravineBlockingCall<std::vector<kiro::core::DisabledSensorMaskData> >(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getDisabledSensorsMaskData, client_, _1));
}

bool TeravineSystemResourceImpl::setSensorsMaskCtrlData(
    const std::vector<kiro::core::SensorMaskCtrlData>& masks) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::setSensorsMaskCtrlData, client_, masks, _1));
}

std::vector<kiro::core::SensorBriefInfo> TeravineSystemResourceImpl::getSensorsBriefInfo() {
    return teravineBlockingCall<std::vector<kiro::core::SensorBriefInfo> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getSensorsBriefInfo, client_, _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
