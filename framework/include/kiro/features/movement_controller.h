#pragma once

namespace kiro {
namespace features {

/// Switches the robot's movement on or off (not a feature: no feature id).
class MovementController {
public:
    virtual ~MovementController() {}

    /// Sets the switch; returns the controller's answer. Blocks until the reply.
    virtual bool setMovementEnable(bool enable) = 0;
    /// Reads the switch. Blocks until the reply.
    virtual bool getMovementEnable() = 0;
};

}  // namespace features
}  // namespace kiro
