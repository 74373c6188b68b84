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
/// @ingroup api_system_resource
struct BaseError {
    std::int32_t id = 0;  ///< The controller's id of this error entry.
    /// Error code; pass it to SystemResource::clearRobotHealth to clear the error.
    std::uint32_t errorCode = 0;
    std::int32_t level = 0;                ///< Severity, the controller's level number.
    std::int32_t component = 1;            ///< The reporting component (the controller's number).
    std::uint16_t componentErrorCode = 0;  ///< The component's own error code.
    std::string message;                   ///< Human-readable description, the controller's bytes.
    std::int32_t componentErrorType = -1;  ///< The component's error type; -1 when not reported.
    /// Id of the failing device in the component; -1 when not reported.
    std::int32_t componentErrorDeviceId = -1;
};

/// The base's health: summary flags, the list of errors and optional disconnection flags (empty
/// when the controller did not report them).
/// @ingroup api_system_resource
struct BaseHealthInfo {
    bool hasWarning = false;           ///< True when the base reports a warning.
    bool hasError = false;             ///< True when the base reports an error.
    bool hasFatal = false;             ///< True when the base reports a fatal error.
    std::vector<BaseError> baseError;  ///< The current error entries.
    /// True when the emergency stop is engaged; empty when not reported.
    boost::optional<bool> hasSystemEmergencyStop;
    /// True when the lidar is disconnected; empty when not reported.
    boost::optional<bool> hasLidarDisconnected;
    /// True when the controller lost contact with the robot base (Morla); empty when not reported.
    boost::optional<bool> hasMorlaDisconnected;
    /// True when a depth camera is disconnected; empty when not reported.
    boost::optional<bool> hasDepthCameraDisconnected;
};

}  // namespace system_resource
}  // namespace features
}  // namespace kiro
