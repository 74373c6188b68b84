#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"

// The operations the TCP transport does not serve: they take their arguments and return; no request is sent
// and the callback is released without being called (a blocking caller runs into its own timeout).

namespace kiro {
namespace robot_platforms {
namespace detail {

void TeravineTcpClient::getBatteryPercentage(Callback<int>) {}

void TeravineTcpClient::getIsCharging(Callback<bool>) {}

void TeravineTcpClient::getDcInConnected(Callback<bool>) {}

void TeravineTcpClient::getBoardTemperature(Callback<int>) {}

void TeravineTcpClient::getDbowMappingStatus(Callback<kiro::service::AuxiliaryMappingStatus>) {}

void TeravineTcpClient::setDbowMappingStatus(kiro::service::AuxiliaryMappingStatus, Callback<bool>) {}

void TeravineTcpClient::addDbowObservation(const kiro::core::Pose&, ErrorCallback) {}

void TeravineTcpClient::addDbowKeyFrameObservation(const kiro::core::KeyFramePose&, ErrorCallback) {}

void TeravineTcpClient::updateDbowPoses(const std::vector<std::pair<kiro::core::Pose, kiro::core::Pose> >&,
                                        Callback<bool>) {}

void TeravineTcpClient::updateDbowKeyFramePoses(const std::vector<kiro::core::KeyFramePose>&,
                                                Callback<bool>) {}

void TeravineTcpClient::getDbowQueryResult(Callback<std::vector<kiro::core::WeightedPose> >) {}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
