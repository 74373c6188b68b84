/*
 * Decides which controller the tool connects to. Without either environment variable, the built-in
 * address and port 1445 are used. With overrides, the address must parse as a loopback address,
 * and a port is accepted only alongside such an address and within 1 to 65535. On refusal a
 * message goes into error and the result is false.
 */
#include "robot_endpoint.h"

#include <cstdlib>

#include <boost/asio/ip/address.hpp>

#include "kiro/system/util/string_utils.h"

#ifndef KIRO_TOOL_ROBOT_ADDRESS
// A build may define this macro to replace the built-in default.
#define KIRO_TOOL_ROBOT_ADDRESS "192.168.1.100"
#endif

namespace kiro {
namespace app {

const char* const C_ENV_ROBOT_ADDRESS = "KIRO_TOOL_ROBOT_ADDRESS";
const char* const C_ENV_ROBOT_PORT = "KIRO_TOOL_ROBOT_PORT";

namespace {
const int C_CONTROLLER_PORT = 1445;
}

RobotEndpoint defaultRobotEndpoint() {
    RobotEndpoint endpoint;
    endpoint.address = KIRO_TOOL_ROBOT_ADDRESS;
    endpoint.port = C_CONTROLLER_PORT;
    return endpoint;
}

bool resolveRobotEndpoint(RobotEndpoint& endpoint, std::string& error) {
    endpoint = defaultRobotEndpoint();
    const char* address = std::getenv(C_ENV_ROBOT_ADDRESS);
    const char* port = std::getenv(C_ENV_ROBOT_PORT);
    // With neither variable set, the defaults stand unchanged.
    if (address == nullptr && port == nullptr) return true;
    if (address == nullptr || *address == '\0') {
        error = std::string(C_ENV_ROBOT_PORT) + " may only be set together with a loopback " +
                C_ENV_ROBOT_ADDRESS;
        return false;
    }
    boost::system::error_code ec;
    const boost::asio::ip::address parsed = boost::asio::ip::make_address(address, ec);
    // make_address with an error_code reports bad text through ec instead of throwing.
    if (ec || !parsed.is_loopback()) {
        error = std::string(C_ENV_ROBOT_ADDRESS) +
                " must be a loopback address (127.0.0.0/8 or ::1), got \"" + address + "\"";
        return false;
    }
    // The address is kept in the parsed textual form. It is already stored if the port check below
    // then fails.
    endpoint.address = parsed.to_string();
    if (port != nullptr) {
        long long value = 0;
        // A value outside 1 to 65535 is refused, as is text that parseNumber cannot read.
        if (!kiro::system::util::parseNumber(port, value) || value < 1 || value > 65535) {
            error = std::string(C_ENV_ROBOT_PORT) + " must be a port number from 1 to 65535, got \"" + port +
                    "\"";
            return false;
        }
        endpoint.port = static_cast<int>(value);
    }
    return true;
}

}  // namespace app
}  // namespace kiro
