/*
 * Each public method turns one system-resource operation into a single request call that carries
 * an HTTP method, a path relative to the controller endpoint, and a JSON body. The template
 * argument names the type the reply is turned into. For example, Callback<bool> operations get the
 * reply body read as an int, where any non-zero value means true. Reads send an empty Json::Value,
 * and operations with arguments build the body with the serialization toJson converters. wakeUp,
 * hibernate and clearRobotHealth use the untyped form with an ErrorCallback, so their callers
 * receive only an error code.
 */
#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/system/serialization/rest_json.h"

// REST endpoints of the system resource: each operation names its method, path and body and ends in one
// call of the request frame. The operations this transport does not serve are in
// teravine_https_client_unsupported.cpp.

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace sr = kiro::features::system_resource;
namespace objs = kiro::robot_platforms::detail::objects;
using kiro::system::serialization::rest::toJson;

}  // namespace

void TeravineHttpsClient::getBatteryPercentage(Callback<int> callback) {
    // Every read here sends an empty Json::Value; the percentage comes back through the int
    // conversion of the reply.
    request<int>("GET", "systemresource/batterypercentage", Json::Value(), callback);
}

void TeravineHttpsClient::getIsCharging(Callback<bool> callback) {
    request<bool>("GET", "systemresource/charging", Json::Value(), callback);
}

void TeravineHttpsClient::getDcInConnected(Callback<bool> callback) {
    request<bool>("GET", "systemresource/dc", Json::Value(), callback);
}

void TeravineHttpsClient::getPowerStatus(Callback<sr::PowerStatus> callback) {
    request<sr::PowerStatus>("GET", "systemresource/powerstatus", Json::Value(), callback);
}

void TeravineHttpsClient::wakeUp(ErrorCallback callback) {
    // POST without arguments; the ErrorCallback gets only the outcome, never a reply value.
    request("POST", "systemresource/wakeup", Json::Value(), callback);
}

void TeravineHttpsClient::hibernate(ErrorCallback callback) {
    request("POST", "systemresource/hibernate", Json::Value(), callback);
}

void TeravineHttpsClient::getBoardTemperature(Callback<int> callback) {
    request<int>("GET", "systemresource/boardtemperature", Json::Value(), callback);
}

void TeravineHttpsClient::getMorlaVersion(Callback<objs::TeravineMorlaVersionInfo> callback) {
    request<objs::TeravineMorlaVersionInfo>("GET", "systemresource/morlaversion", Json::Value(), callback);
}

void TeravineHttpsClient::getLaserScan(Callback<sr::LaserScan> callback) {
    request<sr::LaserScan>("GET", "systemresource/laserscan", Json::Value(), callback);
}

void TeravineHttpsClient::getDeviceInfo(Callback<sr::DeviceInfo> callback) {
    request<sr::DeviceInfo>("GET", "systemresource/deviceinfo", Json::Value(), callback);
}

void TeravineHttpsClient::restartModule(sr::RestartMode mode, Callback<bool> callback) {
    // The serialized mode is the whole body, not a member of an object as in setSystemParameter.
    request<bool>("POST", "systemresource/restartmodule", toJson<sr::RestartMode>(mode), callback);
}

void TeravineHttpsClient::setSystemParameter(const std::string& param, const std::string& value,
                                             Callback<bool> callback) {
    // Body shape: {"param": <param>, "value": <value>}, both written by the std::string converter.
    Json::Value body;
    body["param"] = toJson<std::string>(param);
    body["value"] = toJson<std::string>(value);
    request<bool>("POST", "systemresource/systemparameter", body, callback);
}

void TeravineHttpsClient::getSystemParameter(const std::string& param, Callback<std::string> callback) {
    Json::Value body;
    body["param"] = toJson<std::string>(param);
    // A GET that still carries a body: the parameter name travels as {"param": ...}, not in the
    // path.
    request<std::string>("GET", "systemresource/systemparameter", body, callback);
}

void TeravineHttpsClient::getRobotHealth(Callback<sr::BaseHealthInfo> callback) {
    request<sr::BaseHealthInfo>("GET", "systemresource/getrobothealth", Json::Value(), callback);
}

void TeravineHttpsClient::clearRobotHealth(int value, ErrorCallback callback) {
    // The int alone is serialized as the whole body; only the outcome reaches the callback.
    request("POST", "systemresource/clearrobothealth", toJson<int>(value), callback);
}

void TeravineHttpsClient::configNetwork(sr::NetworkMode mode,
                                        const std::map<std::string, std::string>& options,
                                        Callback<bool> callback) {
    Json::Value body;
    body["networkmode"] = toJson<sr::NetworkMode>(mode);
    // Body shape: {"networkmode": <mode>, "option": {name: value, ...}}. An empty options map
    // still produces the "option" member.
    body["option"] = toJson<std::map<std::string, std::string> >(options);
    request<bool>("POST", "systemresource/confignetwork", body, callback);
}

void TeravineHttpsClient::getNetworkStatus(Callback<sr::NetworkStatus> callback) {
    request<sr::NetworkStatus>("GET", "systemresource/getnetworkstatus", Json::Value(), callback);
}

void TeravineHttpsClient::getBinaryConfig(Callback<std::string> callback) {
    request<std::string>("GET", "systemresource/getbinaryconfig", Json::Value(), callback);
}

void TeravineHttpsClient::getRobotConfig(Callback<std::string> callback) {
    request<std::string>("GET", "systemresource/getrobotconfig", Json::Value(), callback);
}

void TeravineHttpsClient::updateBinaryConfig(const Json::Value& config, Callback<bool> callback) {
    Json::Value body;
    // The caller's JSON is copied in under "config_to_update"; updateRobotConfig wraps it as
    // "custom_config", so the two are not interchangeable.
    body["config_to_update"] = config;
    request<bool>("POST", "systemresource/updatebinaryconfig", body, callback);
}

void TeravineHttpsClient::updateRobotConfig(const Json::Value& config, Callback<bool> callback) {
    Json::Value body;
    body["custom_config"] = config;
    request<bool>("POST", "systemresource/updaterobotconfig", body, callback);
}

void TeravineHttpsClient::getRobotFeaturesInfo(Callback<std::string> callback) {
    // The only path here outside systemresource/; the feature information comes back as a plain
    // string.
    request<std::string>("GET", "info/getrobotfeaturesinfo", Json::Value(), callback);
}

void TeravineHttpsClient::getOperationAuditLogs(Callback<std::vector<sr::OperationAuditLog> > callback) {
    // The reply decodes into a list of audit-log entries through the vector converter.
    request<std::vector<sr::OperationAuditLog> >("GET", "systemresource/operationauditlogs", Json::Value(),
                                                 callback);
}

void TeravineHttpsClient::sendAndRecvUserDefinedCbusMessage(
    const kiro::robot_platforms::objects::RequestUserDefinedObject& message,
    Callback<kiro::robot_platforms::objects::ResponseUserDefinedObject> callback) {
    // Sent as GET with the serialized request object as body; the reply converter reads "payload"
    // bytes and an int "result".
    request<kiro::robot_platforms::objects::ResponseUserDefinedObject>(
        "GET", "systemresource/sendandrecvuserdefinedcbusmessage",
        toJson<kiro::robot_platforms::objects::RequestUserDefinedObject>(message), callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
