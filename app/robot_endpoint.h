#pragma once
// Where the tool finds its controller. The address and port are constants of the tool; the only
// way around them is an override from the environment that must name a loopback address, so that
// tests and demos can run the tool against a fake controller on this machine and nothing else.
#include <string>

namespace kiro {
namespace app {

struct RobotEndpoint {
    std::string address;
    int port = 0;
};

/// Environment variables of the loopback-only override.
extern const char* const C_ENV_ROBOT_ADDRESS;  // "KIRO_TOOL_ROBOT_ADDRESS"
extern const char* const C_ENV_ROBOT_PORT;     // "KIRO_TOOL_ROBOT_PORT"

/// The tool's fixed controller address and port (1445).
RobotEndpoint defaultRobotEndpoint();

/// The endpoint to use: the defaults, or the override from the environment. Returns false and sets
/// `error` when an override names anything but a loopback address literal or a port outside
/// 1..65535; the tool then refuses to run.
bool resolveRobotEndpoint(RobotEndpoint& endpoint, std::string& error);

}  // namespace app
}  // namespace kiro
