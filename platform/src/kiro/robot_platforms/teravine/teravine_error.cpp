/*
 * Names the "teravine" Boost error category and maps its codes to message text.
 */
#include "kiro/robot_platforms/teravine/teravine_error.h"

namespace kiro {
namespace robot_platforms {
namespace teravine {

const char* teravine_error_category::name() const noexcept {
    return "teravine";
}

// Any value outside the seven listed codes gives "Unknown".
std::string teravine_error_category::message(int value) const {
    switch (value) {
        case connection_timeout:
            return "Request timeout";
        case already_connected:
            return "Already connected";
        case connection_lost:
            return "Connection Lost";
        case unauthorized_request:
            return "Unauthorized Request";
        case request_timeout:
            return "Request Timeout";
        case path_find_fail:
            return "Path Find Fail";
        case unsupported_command:
            return "Unsupported Command";
        default:
            return "Unknown";
    }
}

const boost::system::error_category& teravine_category() {
    // A function-local static is ready whatever the order of static initialisation of other units.
    static const teravine_error_category instance;
    // Every call returns the same object, so categories compare equal by address across calls.
    return instance;
}

}  // namespace teravine
}  // namespace robot_platforms
}  // namespace kiro
