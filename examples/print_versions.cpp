// Connects to a robot controller and prints the versions of the SDK and of the robot base (Morla)
// and where the robot is.
//
//   print_versions <host> <port>
//
// Every call blocks until the controller answers (at most 30 s each) and throws the exceptions of
// kiro/robot_platforms/exceptions.h; all of them derive from std::exception.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "kiro/robot_platforms/teravine_core_platform.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <host> <port>\n", argv[0]);
        return 2;
    }
    try {
        using kiro::robot_platforms::TeravineCorePlatform;
        // Waits up to 10 s for the connection.
        TeravineCorePlatform platform = TeravineCorePlatform::connect(argv[1], std::atoi(argv[2]), 10000);
        std::printf("# the version of this SDK (the client library), answered without a request:\n");
        std::printf("SDK version: %s\n", platform.getSDKVersion().c_str());
        std::printf("# the version of the robot base (\"Morla\") beneath the controller:\n");
        std::printf("base (Morla) version: %s\n", platform.getMorlaVersion().c_str());
        std::printf("# where the robot is, in the map frame:\n");
        const kiro::core::Location location = platform.getLocation();
        std::printf("location: x=%.3f m y=%.3f m z=%.3f m\n", location.x(), location.y(), location.z());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "print_versions: %s\n", e.what());
        return 1;
    }
    return 0;
}
