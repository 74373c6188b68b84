#pragma once

namespace kiro {
namespace features {

/// Switches the robot's movement on or off (not a feature: no feature id).
///
/// Both calls throw the implementation's exceptions (the core platform's: those of
/// kiro/robot_platforms/exceptions.h, ConnectionTimeOutException after 30000 ms). Threads: they block
/// the calling thread and run no user callback; not for a completion callback of the platform's client.
/// @ingroup api_motion
class MovementController {
public:
    /// Releases the controller.
    virtual ~MovementController() {}

    /// Sets the switch; returns the controller's answer. Blocks until the reply.
    /// @param enable True to let the robot move, false to hold it.
    /// @return The controller's answer: true when it applied the switch.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (kiro/robot_platforms/exceptions.h) pass unchanged.
    /// @blocks Up to 30000 ms (one request).
    virtual bool setMovementEnable(bool enable) = 0;
    /// Reads the switch. Blocks until the reply.
    /// @return True when the robot may move.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (kiro/robot_platforms/exceptions.h) pass unchanged.
    /// @blocks Up to 30000 ms (one request).
    virtual bool getMovementEnable() = 0;
};

}  // namespace features
}  // namespace kiro
