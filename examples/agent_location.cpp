// Connects an agent platform (the controller's REST API over HTTPS) and prints the robot's location.
//
//   agent_location <port> <ca-file>
//
// Try it without a robot: start the fake REST controller with the scenario beside this file, which
// writes the CA of its freshly made certificate to a file, and give that file to this program:
//
//   kiro-fake-rest-controller 0 examples/scenarios/agent_location.json --tls /tmp/fake-ca.pem
//   agent_location <the port it prints> /tmp/fake-ca.pem
//
// The controller's certificate is always verified: against <ca-file> here, against the system's CA
// store when connecting without TLS options.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine_agent_platform.h"

namespace {

// This example only talks to a controller on this computer; put your controller's address here.
const char* const kControllerHost = "https://127.0.0.1";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <port> <ca-file>\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const long port = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || port <= 0 || port > 65535) {
        std::fprintf(stderr, "invalid port: %s\n", argv[1]);
        return 2;
    }

    kiro::robot_platforms::TeravineAgentTlsOptions options;
    options.caFile = argv[2];
    try {
        // Sends nothing: the first request is the first contact with the controller.
        const kiro::robot_platforms::TeravineAgentPlatform platform =
            kiro::robot_platforms::TeravineAgentPlatform::connect(kControllerHost, static_cast<int>(port),
                                                                  options);
        std::printf("# where the robot is, in the map frame (the first request over HTTPS):\n");
        const kiro::core::Location location = platform.getLocation();
        std::printf("location: x %.3f m, y %.3f m, z %.3f m\n", location.x(), location.y(), location.z());
        std::printf("# how sure the controller is of that position (its own scale, higher is better):\n");
        std::printf("localization quality: %d (controller scale)\n", platform.getLocalizationQuality());
        platform.disconnect();
    } catch (const kiro::robot_platforms::ConnectionFailException& e) {
        std::fprintf(stderr,
                     "no answer from the controller (not running, or its certificate not trusted): %s\n",
                     e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "request failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
