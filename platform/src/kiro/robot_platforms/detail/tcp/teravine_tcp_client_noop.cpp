#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"

// The operations the TCP transport does not serve: nothing is sent, and the callback is completed at once,
// on the calling thread, with unsupported_command and a default value, as the controller answers commands
// it does not know. Leaving the callback uncalled would make a blocking caller wait out its timeout.

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

const boost::system::error_code& unsupported() {
    static const boost::system::error_code code =
        teravine::make_teravine_error(teravine::unsupported_command);
    return code;
}

template <class T>
void completeUnsupported(const TeravineTcpClient::Callback<T>& callback) {
    if (callback) callback(unsupported(), T());
}

void completeUnsupported(const TeravineTcpClient::ErrorCallback& callback) {
    if (callback) callback(unsupported());
}

}  // namespace

void TeravineTcpClient::getBatteryPercentage(Callback<int> callback) {
    completeUnsupported(callback);
}

void TeravineTcpClient::getIsCharging(Callback<bool> callback) {
    completeUnsupported(callback);
}

void TeravineTcpClient::getDcInConnected(Callback<bool> callback) {
    completeUnsupported(callback);
}

void TeravineTcpClient::getBoardTemperature(Callback<int> callback) {
    completeUnsupported(callback);
}

void TeravineTcpClient::getDbowMappingStatus(Callback<kiro::service::AuxiliaryMappingStatus> callback) {
    completeUnsupported(callback);
}

void TeravineTcpClient::setDbowMappingStatus(kiro::service::AuxiliaryMappingStatus, Callback<bool> callback) {
    completeUnsupported(callback);
}

void TeravineTcpClient::addDbowObservation(const kiro::core::Pose&, ErrorCallback callback) {
    completeUnsupported(callback);
}

void TeravineTcpClient::addDbowKeyFrameObservation(const kiro::core::KeyFramePose&, ErrorCallback callback) {
    completeUnsupported(callback);
}

void TeravineTcpClient::updateDbowPoses(const std::vector<std::pair<kiro::core::Pose, kiro::core::Pose> >&,
                                        Callback<bool> callback) {
    completeUnsupported(callback);
}

void TeravineTcpClient::updateDbowKeyFramePoses(const std::vector<kiro::core::KeyFramePose>&,
                                                Callback<bool> callback) {
    completeUnsupported(callback);
}

void TeravineTcpClient::getDbowQueryResult(Callback<std::vector<kiro::core::WeightedPose> > callback) {
    completeUnsupported(callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
