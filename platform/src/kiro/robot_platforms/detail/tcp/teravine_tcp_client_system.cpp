/*
 * Sends the controller's system, device and configuration commands. Each method packs its
 * parameters with toJson and passes the command word, arguments and callback to request without
 * keeping state. Queries with no parameters send a null Json::Value. Enum, int and message
 * parameters, such as RestartMode, CalibrationType, clearRobotHealth's value and the user-defined
 * bus request, are serialized as the entire args rather than as a member. The three heartbeat
 * calls share one command and differ by an "operation" word: startHeartbeat yields an unsigned
 * value, and refreshHeartbeat and stopHeartbeat each send an unsigned token. Configuration updates
 * copy the caller's Json::Value under a command-specific key.
 */
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"

// Operations of the controller vocabulary: system resource, device and configuration.
// Each names its command, builds its "args" and ends in one call of request<T>(command, args, callback).

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace sr = kiro::features::system_resource;
using kiro::system::serialization::toJson;

// All three heartbeat operations go to the single "heartbeat" command, and this word is what tells
// them apart; callers add their own keys to the object it returns.
Json::Value heartbeatArgs(const char* operation) {
    Json::Value args;
    args["operation"] = operation;
    return args;
}

}  // namespace

void TeravineTcpClient::getSystemResource(
    Callback<kiro::robot_platforms::detail::objects::SystemResourceInfo> callback) {
    request<kiro::robot_platforms::detail::objects::SystemResourceInfo>("getsystemresource", Json::Value(),
                                                                        callback);
}

void TeravineTcpClient::getPowerStatus(Callback<sr::PowerStatus> callback) {
    request<sr::PowerStatus>("getpowerstatus", Json::Value(), callback);
}

// No arguments and no decoded result: the ErrorCallback learns only whether the controller
// accepted the command, and hibernate below works the same way.
void TeravineTcpClient::wakeUp(ErrorCallback callback) {
    request("wakeup", Json::Value(), callback);
}

void TeravineTcpClient::hibernate(ErrorCallback callback) {
    request("hibernate", Json::Value(), callback);
}

void TeravineTcpClient::getMorlaVersion(
    Callback<kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo> callback) {
    request<kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo>("getmorlaversion",
                                                                              Json::Value(), callback);
}

void TeravineTcpClient::getLaserScan(Callback<sr::LaserScan> callback) {
    request<sr::LaserScan>("getlaserscan", Json::Value(), callback);
}

void TeravineTcpClient::getDeviceInfo(Callback<sr::DeviceInfo> callback) {
    request<sr::DeviceInfo>("getdeviceinfo", Json::Value(), callback);
}

// The mode's serialized form is the whole args, and a bool comes back in the callback.
void TeravineTcpClient::restartModule(sr::RestartMode mode, Callback<bool> callback) {
    request<bool>("restartmodule", toJson<sr::RestartMode>(mode), callback);
}

void TeravineTcpClient::startCalibration(sr::CalibrationType type, ErrorCallback callback) {
    request("startcalibration", toJson<sr::CalibrationType>(type), callback);
}

void TeravineTcpClient::stopCalibration(ErrorCallback callback) {
    // The controller's word is misspelt; it answers to this one only.
    request("stopclabration", Json::Value(), callback);
}

// Both name and value travel as JSON strings, so a numeric setting must be formatted as text by
// the caller.
void TeravineTcpClient::setSystemParameter(const std::string& param, const std::string& value,
                                           Callback<bool> callback) {
    Json::Value args;
    args["param"] = toJson<std::string>(param);
    args["value"] = toJson<std::string>(value);
    request<bool>("setsystemparameter", std::move(args), callback);
}

// Only "param" is sent, and the reply is decoded as a std::string.
void TeravineTcpClient::getSystemParameter(const std::string& param, Callback<std::string> callback) {
    Json::Value args;
    args["param"] = toJson<std::string>(param);
    request<std::string>("getsystemparameter", std::move(args), callback);
}

void TeravineTcpClient::getRobotHealth(Callback<sr::BaseHealthInfo> callback) {
    request<sr::BaseHealthInfo>("getrobothealth", Json::Value(), callback);
}

// The integer itself is the args, not wrapped under a key.
void TeravineTcpClient::clearRobotHealth(int value, ErrorCallback callback) {
    request("clearrobothealth", toJson<int>(value), callback);
}

// The map goes under the singular key "option" and the mode under "networkmode"; an empty map
// still sets the "option" key.
void TeravineTcpClient::configNetwork(sr::NetworkMode mode, const std::map<std::string, std::string>& options,
                                      Callback<bool> callback) {
    Json::Value args;
    args["networkmode"] = toJson<sr::NetworkMode>(mode);
    args["option"] = toJson<std::map<std::string, std::string> >(options);
    request<bool>("confignetwork", std::move(args), callback);
}

void TeravineTcpClient::getNetworkStatus(Callback<sr::NetworkStatus> callback) {
    request<sr::NetworkStatus>("getnetworkstatus", Json::Value(), callback);
}

// The reply is decoded as an unsigned int, and timeout is sent as given, with no range check here.
void TeravineTcpClient::startHeartbeat(int timeout, Callback<unsigned int> callback) {
    Json::Value args = heartbeatArgs("start");
    args["timeout"] = toJson<int>(timeout);
    request<unsigned int>("heartbeat", std::move(args), callback);
}

// The object starts as {"operation": "refresh"} and gains "token"; stopHeartbeat builds the same
// shape with "stop".
void TeravineTcpClient::refreshHeartbeat(unsigned int token, ErrorCallback callback) {
    Json::Value args = heartbeatArgs("refresh");
    args["token"] = toJson<unsigned int>(token);
    request("heartbeat", std::move(args), callback);
}

void TeravineTcpClient::stopHeartbeat(unsigned int token, ErrorCallback callback) {
    Json::Value args = heartbeatArgs("stop");
    args["token"] = toJson<unsigned int>(token);
    request("heartbeat", std::move(args), callback);
}

void TeravineTcpClient::getBinaryConfig(Callback<std::string> callback) {
    request<std::string>("getbinaryconfig", Json::Value(), callback);
}

void TeravineTcpClient::getRobotConfig(Callback<std::string> callback) {
    request<std::string>("getrobotconfig", Json::Value(), callback);
}

// The caller's whole document is copied in under "config_to_update", while updateRobotConfig uses
// "custom_config" instead.
void TeravineTcpClient::updateBinaryConfig(const Json::Value& config, Callback<bool> callback) {
    Json::Value args;
    args["config_to_update"] = config;
    request<bool>("updatebinaryconfig", std::move(args), callback);
}

void TeravineTcpClient::updateRobotConfig(const Json::Value& config, Callback<bool> callback) {
    Json::Value args;
    args["custom_config"] = config;
    request<bool>("updaterobotconfig", std::move(args), callback);
}

// Returned as a std::string, like the two config getters above, rather than as parsed JSON.
void TeravineTcpClient::getRobotFeaturesInfo(Callback<std::string> callback) {
    request<std::string>("getrobotfeaturesinfo", Json::Value(), callback);
}

void TeravineTcpClient::sendInternalEvent(const kiro::features::InternalEventMessage& message,
                                          ErrorCallback callback) {
    request("sendinternalevent", toJson<kiro::features::InternalEventMessage>(message), callback);
}

void TeravineTcpClient::getOperationAuditLogs(Callback<std::vector<sr::OperationAuditLog> > callback) {
    request<std::vector<sr::OperationAuditLog> >("getoperationauditlogs", Json::Value(), callback);
}

// The whole serialized request object is the args, and the reply is decoded into the matching
// response type.
void TeravineTcpClient::sendAndRecvUserDefinedCbusMessage(
    const kiro::robot_platforms::objects::RequestUserDefinedObject& message,
    Callback<kiro::robot_platforms::objects::ResponseUserDefinedObject> callback) {
    request<kiro::robot_platforms::objects::ResponseUserDefinedObject>(
        "sendandrecvuserdefinedcbusmessage",
        toJson<kiro::robot_platforms::objects::RequestUserDefinedObject>(message), callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
