#pragma once

#include <boost/optional.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace kiro {
namespace features {
namespace system_resource {

/// One error reported by the base. The level, component and type codes are the controller's.
/// -1 in the component error type and device id means "not set".
struct BaseError {
    std::int32_t id = 0;
    std::uint32_t errorCode = 0;
    std::int32_t level = 0;
    std::int32_t component = 1;
    std::uint16_t componentErrorCode = 0;
    std::string message;
    std::int32_t componentErrorType = -1;
    std::int32_t componentErrorDeviceId = -1;
};

/// The base's health: summary flags, the list of errors and optional disconnection flags (empty
/// when the controller did not report them).
struct BaseHealthInfo {
    bool hasWarning = false;
    bool hasError = false;
    bool hasFatal = false;
    std::vector<BaseError> baseError;
    boost::optional<bool> hasSystemEmergencyStop;
    boost::optional<bool> hasLidarDisconnected;
    boost::optional<bool> hasMorlaDisconnected;
    boost::optional<bool> hasDepthCameraDisconnected;
};

}  // namespace system_resource
}  // namespace features
}  // namespace kiro
