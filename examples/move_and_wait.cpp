// Starts a move to a point and follows it to its end.
//
//   move_and_wait <host> <port> <x> <y>
//
// moveTo returns as soon as the controller accepted the motion; waitUntilDone then asks for the
// action's status once a second, on this thread, until it is final (finished, stopped or error).
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "kiro/core/action_status.h"
#include "kiro/robot_platforms/teravine_core_platform.h"

namespace {

const char* statusName(kiro::core::ActionStatus status) {
    switch (status) {
        case kiro::core::ActionStatusFinished:
            return "finished";
        case kiro::core::ActionStatusStopped:
            return "stopped";
        case kiro::core::ActionStatusError:
            return "error";
        default:
            return "not final";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <host> <port> <x> <y>\n", argv[0]);
        return 2;
    }
    try {
        using kiro::robot_platforms::TeravineCorePlatform;
        TeravineCorePlatform platform = TeravineCorePlatform::connect(argv[1], std::atoi(argv[2]), 10000);

        const kiro::core::Location target(std::atof(argv[3]), std::atof(argv[4]), 0.0);
        namespace mp = kiro::features::motion_planner;
        // A precise stop at the target, at half the configured speed.
        mp::MoveOptions options(mp::MoveOptionFlagMilestone | mp::MoveOptionFlagPrecise);
        options.speedRatio() = 0.5;
        std::printf("# starts the move; returns once the controller accepted it:\n");
        const kiro::actions::MoveAction action = platform.moveTo(target, options, 0.0f);
        std::printf("started action %d (%s) to x=%.3f m y=%.3f m\n", action.getActionId(),
                    action.getActionName().c_str(), target.x(), target.y());

        std::printf("# waits for the move to end, asking for its status every 1000 ms:\n");
        const kiro::core::ActionStatus status = action.waitUntilDone();
        std::printf("action ended: %s\n", statusName(status));
        if (status != kiro::core::ActionStatusFinished) {
            std::printf("reason: %s\n", action.getReason().c_str());
            return 1;
        }
        std::printf("# where the robot stopped, in the map frame:\n");
        const kiro::core::Location location = platform.getLocation();
        std::printf("location: x=%.3f m y=%.3f m\n", location.x(), location.y());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "move_and_wait: %s\n", e.what());
        return 1;
    }
    return 0;
}
