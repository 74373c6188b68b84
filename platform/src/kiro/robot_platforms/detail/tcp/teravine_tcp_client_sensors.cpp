/*
 * Turns impact-sensor, firmware, diagnosis, sensor-mask, lidar calibration and other operations of
 * the client into one controller request each, made of a command word, JSON args and a callback.
 * Two generic channels, diagnosis and customer_log, wrap a caller-chosen inner command and its
 * JSON args through channelArgs and hand the reply back as a raw Json::Value. Calls with an
 * ErrorCallback use the untyped request and receive only an error code; the others name the result
 * type given to request.
 */
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"

// Operations of the controller vocabulary: impact sensors, firmware update, diagnosis and the remaining
// commands. Each names its command, builds its "args" and ends in one call of
// request<T>(command, args, callback).

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace is = kiro::features::impact_sensor;
namespace sr = kiro::features::system_resource;
namespace objs = kiro::robot_platforms::detail::objects;
using kiro::system::serialization::toJson;

// The channels with a command of their own carry the inner command and its arguments untouched.
Json::Value channelArgs(const std::string& command, const Json::Value& args) {
    // For example, diagnosis("x", a) sends the command "diagnosis" with args {"command": "x",
    // "args": a}. A null or array value for a is copied as it is.
    Json::Value channel;
    channel["command"] = toJson<std::string>(command);
    channel["args"] = args;
    return channel;
}

}  // namespace

void TeravineTcpClient::getSensors(Callback<std::vector<is::ImpactSensorInfo> > callback) {
    request<std::vector<is::ImpactSensorInfo> >("getsensors", Json::Value(), callback);
}

void TeravineTcpClient::getSensorValues(Callback<std::map<int, is::ImpactSensorValue> > callback) {
    // Returns the values of all sensors as a map keyed by sensor id. getSensorValuesById instead
    // returns a vector for the ids it is asked for.
    request<std::map<int, is::ImpactSensorValue> >("getsensorvalues", Json::Value(), callback);
}

void TeravineTcpClient::getSensorValuesById(const std::vector<int>& sensors,
                                            Callback<std::vector<is::ImpactSensorValue> > callback) {
    Json::Value args;
    // The ids go under "sensors" as an array, and the reply is read as a vector of values.
    args["sensors"] = toJson<std::vector<int> >(sensors);
    request<std::vector<is::ImpactSensorValue> >("getsensorvaluesbyid", std::move(args), callback);
}

void TeravineTcpClient::getSensorValue(int sensorId, Callback<is::ImpactSensorValue> callback) {
    Json::Value args;
    // The key is the camelCase "sensorId", unlike the snake_case keys that other commands in this
    // file use.
    args["sensorId"] = toJson<int>(sensorId);
    request<is::ImpactSensorValue>("getsensorvalue", std::move(args), callback);
}

void TeravineTcpClient::getFirmwareInfo(Callback<objs::UpdateInfo> callback) {
    request<objs::UpdateInfo>("getfirmwareinfo", Json::Value(), callback);
}

void TeravineTcpClient::startFirmwareUpdate(Callback<bool> callback) {
    // Sends no args, unlike startFwUpgrade below, which carries an image.
    request<bool>("startfirmwareupdate", Json::Value(), callback);
}

void TeravineTcpClient::getFirmwareProgress(Callback<objs::UpdateProgress> callback) {
    request<objs::UpdateProgress>("getfirmwareprogress", Json::Value(), callback);
}

void TeravineTcpClient::diagnosis(const std::string& command, const Json::Value& args,
                                  Callback<Json::Value> callback) {
    // The reply stays raw JSON because the caller chooses the inner command.
    request<Json::Value>("diagnosis", channelArgs(command, args), callback);
}

void TeravineTcpClient::voiceRespond(ErrorCallback callback) {
    // Sends no args and expects no result value; only the error code reaches the callback.
    request("voicerespond", Json::Value(), callback);
}

void TeravineTcpClient::getStatistics(kiro::features::statistics_provider::StatisticsOption option,
                                      Callback<Json::Value> callback) {
    Json::Value args;
    // The option is serialized under "option", and the reply is left as raw JSON.
    args["option"] = toJson<kiro::features::statistics_provider::StatisticsOption>(option);
    request<Json::Value>("getstatistics", std::move(args), callback);
}

void TeravineTcpClient::startFwUpgrade(const std::vector<unsigned char>& image, ErrorCallback callback) {
    // The whole image travels inside this one request.
    Json::Value args;
    // The byte vector is serialized under "binary" with no DeferredByteStrings, so it goes inside
    // the JSON args.
    args["binary"] = toJson<std::vector<unsigned char> >(image);
    request("startfwupgrade", std::move(args), callback);
}

void TeravineTcpClient::publishSensorData(const std::string& topic, const std::string& datatype,
                                          const Json::Value& data, ErrorCallback callback) {
    Json::Value args;
    args["topic"] = toJson<std::string>(topic);
    args["datatype"] = toJson<std::string>(datatype);
    // The data is copied unchanged, so its shape is for the caller to match with the datatype
    // string.
    args["data"] = data;
    request("publishsensordata", std::move(args), callback);
}

void TeravineTcpClient::getDisabledSensorsMaskData(
    Callback<std::vector<kiro::core::DisabledSensorMaskData> > callback) {
    request<std::vector<kiro::core::DisabledSensorMaskData> >("getdisabledsensorsmaskdata", Json::Value(),
                                                              callback);
}

void TeravineTcpClient::setSensorsMaskCtrlData(const std::vector<kiro::core::SensorMaskCtrlData>& masks,
                                               Callback<bool> callback) {
    Json::Value args;
    // The masks go under the snake_case key "mask_ctrl_data", and the reply is a single bool.
    args["mask_ctrl_data"] = toJson<std::vector<kiro::core::SensorMaskCtrlData> >(masks);
    request<bool>("setsensorsmaskctrldata", std::move(args), callback);
}

void TeravineTcpClient::getSensorsBriefInfo(Callback<std::vector<kiro::core::SensorBriefInfo> > callback) {
    request<std::vector<kiro::core::SensorBriefInfo> >("getsensorsbriefinfo", Json::Value(), callback);
}

void TeravineTcpClient::shutdownTessan(const kiro::core::TessanShutdownParam& param,
                                       Callback<bool> callback) {
    Json::Value args;
    // The parameter object goes under the key "tessan_shutdown_param".
    args["tessan_shutdown_param"] = toJson<kiro::core::TessanShutdownParam>(param);
    request<bool>("shutdowntessan", std::move(args), callback);
}

void TeravineTcpClient::customerLog(const std::string& command, const Json::Value& args,
                                    Callback<Json::Value> callback) {
    // The command word "customer_log" has an underscore, unlike every other command word in this
    // file.
    request<Json::Value>("customer_log", channelArgs(command, args), callback);
}

void TeravineTcpClient::beginLidarAutoTweak(Callback<sr::LidarAutoTweakRequestResult> callback) {
    // Auto-tweak uses five commands here: begin, status, accept, reset and cancel. Begin and
    // status return typed results, accept returns a bool, and reset and cancel return only an
    // error code.
    request<sr::LidarAutoTweakRequestResult>("beginlidarautotweak", Json::Value(), callback);
}

void TeravineTcpClient::getLidarAutoTweakStatus(Callback<sr::LidarAutoTweakStatus> callback) {
    request<sr::LidarAutoTweakStatus>("getlidarautotweakstatus", Json::Value(), callback);
}

void TeravineTcpClient::acceptLidarTweakResult(Callback<bool> callback) {
    request<bool>("acceptlidartweakresult", Json::Value(), callback);
}

void TeravineTcpClient::resetLidarTweakResult(ErrorCallback callback) {
    request("resetlidartweakresult", Json::Value(), callback);
}

void TeravineTcpClient::cancelLidarTweak(ErrorCallback callback) {
    request("cancellidartweak", Json::Value(), callback);
}

void TeravineTcpClient::lidarExtrinsicCalibrationStart(ErrorCallback callback) {
    // Extrinsic calibration is split into two commands: start reports only an error code, and done
    // returns the calibration data.
    request("lidarextrinsiccalibrationstart", Json::Value(), callback);
}

void TeravineTcpClient::lidarExtrinsicCalibrationDone(Callback<sr::LidarExtrinsicCalibrationData> callback) {
    request<sr::LidarExtrinsicCalibrationData>("lidarextrinsiccalibrationdone", Json::Value(), callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
