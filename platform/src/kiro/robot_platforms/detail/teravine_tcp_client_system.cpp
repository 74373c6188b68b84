/*
 * Defines the system-resource, power, device, parameter, network, heartbeat and configuration
 * members of TeravineTcpClient. Each method voids its inputs and passes its callback to
 * completeNotWired_. No field is read or written, so parameters, configurations and heartbeat
 * tokens are not stored between calls. A startHeartbeat, refreshHeartbeat, stopHeartbeat sequence
 * has no ordering enforced in these bodies.
 */
#include "kiro/robot_platforms/detail/teravine_tcp_client.h"

// Operations of the controller vocabulary: system resource, device and configuration.
// Each names its command, builds its "args" and ends in one call of request<T>(command, args, callback).

namespace kiro {
namespace robot_platforms {
namespace detail {

void TeravineTcpClient::getSystemResource(
    Callback<kiro::robot_platforms::detail::objects::SystemResourceInfo> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getPowerStatus(Callback<kiro::features::system_resource::PowerStatus> callback) {
    completeNotWired_(callback);
}

// wakeUp and hibernate both use an ErrorCallback and change no stored power state. Repeated or
// out-of-order calls behave alike.
void TeravineTcpClient::wakeUp(ErrorCallback callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::hibernate(ErrorCallback callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getMorlaVersion(
    Callback<kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getLaserScan(Callback<kiro::features::system_resource::LaserScan> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getDeviceInfo(Callback<kiro::features::system_resource::DeviceInfo> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::restartModule(kiro::features::system_resource::RestartMode mode,
                                      Callback<bool> callback) {
    (void)mode;
    completeNotWired_(callback);
}

void TeravineTcpClient::startCalibration(kiro::features::system_resource::CalibrationType type,
                                         ErrorCallback callback) {
    (void)type;
    completeNotWired_(callback);
}

void TeravineTcpClient::stopCalibration(ErrorCallback callback) {
    completeNotWired_(callback);
}

// Neither the parameter name nor its value is checked. Empty strings are forwarded no differently
// from non-empty ones, and getSystemParameter cannot read back what was set here.
void TeravineTcpClient::setSystemParameter(const std::string& param, const std::string& value,
                                           Callback<bool> callback) {
    (void)param;
    (void)value;
    completeNotWired_(callback);
}

void TeravineTcpClient::getSystemParameter(const std::string& param, Callback<std::string> callback) {
    (void)param;
    completeNotWired_(callback);
}

void TeravineTcpClient::getRobotHealth(Callback<kiro::features::system_resource::BaseHealthInfo> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::clearRobotHealth(int value, ErrorCallback callback) {
    (void)value;
    completeNotWired_(callback);
}

// The network mode and its options map are voided. An empty options map is not rejected for any
// NetworkMode.
void TeravineTcpClient::configNetwork(kiro::features::system_resource::NetworkMode mode,
                                      const std::map<std::string, std::string>& options,
                                      Callback<bool> callback) {
    (void)mode;
    (void)options;
    completeNotWired_(callback);
}

void TeravineTcpClient::getNetworkStatus(Callback<kiro::features::system_resource::NetworkStatus> callback) {
    completeNotWired_(callback);
}

// timeout is a plain int with no bound. Zero or negative values reach the same completeNotWired_
// call, and the unsigned token result is typed only by the callback.
void TeravineTcpClient::startHeartbeat(int timeout, Callback<unsigned int> callback) {
    (void)timeout;
    completeNotWired_(callback);
}

// The token is not compared with any issued by startHeartbeat. A token of 0 is treated like any
// other.
void TeravineTcpClient::refreshHeartbeat(unsigned int token, ErrorCallback callback) {
    (void)token;
    completeNotWired_(callback);
}

void TeravineTcpClient::stopHeartbeat(unsigned int token, ErrorCallback callback) {
    (void)token;
    completeNotWired_(callback);
}

void TeravineTcpClient::getBinaryConfig(Callback<std::string> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getRobotConfig(Callback<std::string> callback) {
    completeNotWired_(callback);
}

// The Json config is discarded without parsing. A null Json::Value and a full object end
// identically, as in updateRobotConfig.
void TeravineTcpClient::updateBinaryConfig(const Json::Value& config, Callback<bool> callback) {
    (void)config;
    completeNotWired_(callback);
}

void TeravineTcpClient::updateRobotConfig(const Json::Value& config, Callback<bool> callback) {
    (void)config;
    completeNotWired_(callback);
}

void TeravineTcpClient::getRobotFeaturesInfo(Callback<std::string> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::sendInternalEvent(const kiro::features::InternalEventMessage& message,
                                          ErrorCallback callback) {
    (void)message;
    completeNotWired_(callback);
}

void TeravineTcpClient::getOperationAuditLogs(
    Callback<std::vector<kiro::features::system_resource::OperationAuditLog> > callback) {
    completeNotWired_(callback);
}

// The user-defined request object is voided. The response type is fixed by the callback, not built
// from the request.
void TeravineTcpClient::sendAndRecvUserDefinedCbusMessage(
    const kiro::robot_platforms::objects::RequestUserDefinedObject& request,
    Callback<kiro::robot_platforms::objects::ResponseUserDefinedObject> callback) {
    (void)request;
    completeNotWired_(callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
