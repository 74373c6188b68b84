#pragma once
// Payloads of the user-defined bus message exchange with the controller.

#include <cstdint>
#include <vector>

namespace kiro {
namespace robot_platforms {
namespace objects {

/// A user-defined message for the robot's internal bus (see
/// SystemResource::sendAndRecvUserDefinedCbusMessage).
/// @ingroup api_system_resource
struct RequestUserDefinedObject {
    std::vector<std::uint8_t> payload;  ///< The message bytes.
};

/// The reply to a user-defined bus message.
/// @ingroup api_system_resource
struct ResponseUserDefinedObject {
    std::vector<std::uint8_t> payload;  ///< The message bytes.
    int result = 0;                     ///< The reply's result value, the controller's number.
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
