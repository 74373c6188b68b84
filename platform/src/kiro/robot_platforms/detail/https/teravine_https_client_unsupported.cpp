#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine/teravine_error.h"

// The operations the REST service does not offer. None sends a request. Calibration and heartbeats throw
// UnauthorizedRequestException (empty message) on the calling thread; the others complete at once, on the
// calling thread, with unsupported_command, so that a blocking caller is told instead of running into its
// timeout.

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace sr = kiro::features::system_resource;

boost::system::error_code unsupported() {
    return kiro::robot_platforms::teravine::make_teravine_error(
        kiro::robot_platforms::teravine::unsupported_command);
}

}  // namespace

void TeravineHttpsClient::startCalibration(sr::CalibrationType, ErrorCallback) {
    throw UnauthorizedRequestException("");
}

void TeravineHttpsClient::stopCalibration(ErrorCallback) {
    throw UnauthorizedRequestException("");
}

void TeravineHttpsClient::startHeartbeat(int, Callback<unsigned int>) {
    throw UnauthorizedRequestException("");
}

void TeravineHttpsClient::refreshHeartbeat(unsigned int, ErrorCallback) {
    throw UnauthorizedRequestException("");
}

void TeravineHttpsClient::stopHeartbeat(unsigned int, ErrorCallback) {
    throw UnauthorizedRequestException("");
}

void TeravineHttpsClient::sendInternalEvent(const kiro::features::InternalEventMessage&,
                                            ErrorCallback callback) {
    callback(unsupported());
}

void TeravineHttpsClient::startFwUpgrade(const std::vector<unsigned char>&, ErrorCallback callback) {
    callback(unsupported());
}

void TeravineHttpsClient::lidarExtrinsicCalibrationStart(ErrorCallback callback) {
    callback(unsupported());
}

void TeravineHttpsClient::lidarExtrinsicCalibrationDone(
    Callback<sr::LidarExtrinsicCalibrationData> callback) {
    callback(unsupported(), sr::LidarExtrinsicCalibrationData());
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
