#pragma once
// Argument and result records of the system resource feature's commands:
// module restart, calibration, network, lidar tweaking and the audit log.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kiro/message/base/movement_estimation.h"

namespace kiro {
namespace features {
namespace system_resource {

/// Module to restart; the numbers are the controller's and pass through unchanged.
/// @ingroup api_system_resource
enum RestartMode : int {};

/// Calibration to start; the numbers are the controller's and pass through unchanged.
/// @ingroup api_system_resource
enum CalibrationType : int {};

/// Network mode; mode 1 needs an "ssid" option.
/// @ingroup api_system_resource
enum NetworkMode : int {};

/// Answer to a lidar auto-tweak request; the controller's numbers.
/// @ingroup api_system_resource
enum LidarAutoTweakRequestResult : int {};

/// State of a lidar auto-tweak; the controller's numbers.
/// @ingroup api_system_resource
enum LidarAutoTweakStatus : int {};

/// The robot's network state, as SystemResource::getNetworkStatus reads it.
/// @ingroup api_system_resource
struct NetworkStatus {
    /// Name/value pairs as the controller reports them (e.g. mode, ssid, ip).
    std::map<std::string, std::string> status;
};

/// Samples of a lidar mounting calibration: paired movement estimates of lidar and base.
/// @ingroup api_system_resource
struct LidarExtrinsicCalibrationData {
    /// Movement estimates of the lidar between samples.
    std::vector<kiro::message::base::MovementEstimation> tlklkp;
    /// Movement estimates of the base between the same samples.
    std::vector<kiro::message::base::MovementEstimation> tbkbkp;
};

/// One entry of the controller's operation audit log.
/// @ingroup api_system_resource
struct OperationAuditLog {
    std::int64_t timestamp = 0;  ///< When it happened, as the controller counts it.
    std::string peerIp;          ///< Address of the client that did it.
    int level = 0;               ///< Severity, the controller's number.
    std::string source;          ///< Who or what did it.
    std::string content;         ///< What was done.
    std::string timestampStr;    ///< The time as the controller's text.
};

}  // namespace system_resource
}  // namespace features
}  // namespace kiro
