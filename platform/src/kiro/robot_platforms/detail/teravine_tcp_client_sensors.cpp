/*
 * Defines the impact-sensor, firmware, diagnosis, logging and lidar calibration members of
 * TeravineTcpClient. Each method voids its inputs and passes its callback, typed by the expected
 * result or as an ErrorCallback, to completeNotWired_. No member keeps state between calls. The
 * lidar tweak and extrinsic calibration members can therefore be called in any sequence, and none
 * of them checks that an earlier step ran.
 */
#include "kiro/robot_platforms/detail/teravine_tcp_client.h"

// Operations of the controller vocabulary: sensors, firmware, diagnosis and the remaining commands.
// Each names its command, builds its "args" and ends in one call of request<T>(command, args, callback).

namespace kiro {
namespace robot_platforms {
namespace detail {

void TeravineTcpClient::getSensors(
    Callback<std::vector<kiro::features::impact_sensor::ImpactSensorInfo> > callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getSensorValues(
    Callback<std::map<int, kiro::features::impact_sensor::ImpactSensorValue> > callback) {
    completeNotWired_(callback);
}

// The id vector is not read, so the result vector's length is not tied to the number of ids
// requested anywhere in this body.
void TeravineTcpClient::getSensorValuesById(
    const std::vector<int>& sensors,
    Callback<std::vector<kiro::features::impact_sensor::ImpactSensorValue> > callback) {
    (void)sensors;
    completeNotWired_(callback);
}

// A negative or unknown sensorId is not rejected. It is voided, and the single-value callback is
// forwarded.
void TeravineTcpClient::getSensorValue(int sensorId,
                                       Callback<kiro::features::impact_sensor::ImpactSensorValue> callback) {
    (void)sensorId;
    completeNotWired_(callback);
}

void TeravineTcpClient::getFirmwareInfo(
    Callback<kiro::robot_platforms::detail::objects::UpdateInfo> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::startFirmwareUpdate(Callback<bool> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getFirmwareProgress(
    Callback<kiro::robot_platforms::detail::objects::UpdateProgress> callback) {
    completeNotWired_(callback);
}

// Both the free-form command string and the Json args are discarded. An empty command and a null
// Json::Value follow the same path as any other pair.
void TeravineTcpClient::diagnosis(const std::string& command, const Json::Value& args,
                                  Callback<Json::Value> callback) {
    (void)command;
    (void)args;
    completeNotWired_(callback);
}

void TeravineTcpClient::voiceRespond(ErrorCallback callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getStatistics(kiro::features::statistics_provider::StatisticsOption option,
                                      Callback<Json::Value> callback) {
    (void)option;
    completeNotWired_(callback);
}

// The image bytes are not examined, so an empty vector is not refused and no size limit applies
// before completeNotWired_.
void TeravineTcpClient::startFwUpgrade(const std::vector<unsigned char>& image, ErrorCallback callback) {
    (void)image;
    completeNotWired_(callback);
}

// topic, datatype and data are voided together. No check ensures datatype matches the shape of the
// Json data.
void TeravineTcpClient::publishSensorData(const std::string& topic, const std::string& datatype,
                                          const Json::Value& data, ErrorCallback callback) {
    (void)topic;
    (void)datatype;
    (void)data;
    completeNotWired_(callback);
}

void TeravineTcpClient::getDisabledSensorsMaskData(
    Callback<std::vector<kiro::core::DisabledSensorMaskData> > callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::setSensorsMaskCtrlData(const std::vector<kiro::core::SensorMaskCtrlData>& masks,
                                               Callback<bool> callback) {
    (void)masks;
    completeNotWired_(callback);
}

void TeravineTcpClient::getSensorsBriefInfo(Callback<std::vector<kiro::core::SensorBriefInfo> > callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::shutdownTessan(const kiro::core::TessanShutdownParam& param,
                                       Callback<bool> callback) {
    (void)param;
    completeNotWired_(callback);
}

// customerLog has the same signature and body as diagnosis. Only the member name distinguishes
// them here.
void TeravineTcpClient::customerLog(const std::string& command, const Json::Value& args,
                                    Callback<Json::Value> callback) {
    (void)command;
    (void)args;
    completeNotWired_(callback);
}

// beginLidarAutoTweak records nothing, so getLidarAutoTweakStatus, acceptLidarTweakResult,
// resetLidarTweakResult and cancelLidarTweak see no started tweak through these bodies.
void TeravineTcpClient::beginLidarAutoTweak(
    Callback<kiro::features::system_resource::LidarAutoTweakRequestResult> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getLidarAutoTweakStatus(
    Callback<kiro::features::system_resource::LidarAutoTweakStatus> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::acceptLidarTweakResult(Callback<bool> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::resetLidarTweakResult(ErrorCallback callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::cancelLidarTweak(ErrorCallback callback) {
    completeNotWired_(callback);
}

// Starting and finishing extrinsic calibration are separate members. The calibration data result
// type is carried only by the Done member's callback.
void TeravineTcpClient::lidarExtrinsicCalibrationStart(ErrorCallback callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::lidarExtrinsicCalibrationDone(
    Callback<kiro::features::system_resource::LidarExtrinsicCalibrationData> callback) {
    completeNotWired_(callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
