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
enum RestartMode : int {};

/// Calibration to start; the numbers are the controller's and pass through unchanged.
enum CalibrationType : int {};

/// Network mode; mode 1 needs an "ssid" option.
enum NetworkMode : int {};

/// Answer to a lidar auto-tweak request; the controller's numbers.
enum LidarAutoTweakRequestResult : int {};

/// State of a lidar auto-tweak; the controller's numbers.
enum LidarAutoTweakStatus : int {};

struct NetworkStatus {
    std::map<std::string, std::string> status;
};

struct LidarExtrinsicCalibrationData {
    std::vector<kiro::message::base::MovementEstimation> tlklkp;
    std::vector<kiro::message::base::MovementEstimation> tbkbkp;
};

struct OperationAuditLog {
    std::int64_t timestamp = 0;
    std::string peerIp;
    int level = 0;
    std::string source;
    std::string content;
    std::string timestampStr;
};

}  // namespace system_resource
}  // namespace features
}  // namespace kiro
