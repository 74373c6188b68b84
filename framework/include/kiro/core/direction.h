#pragma once

namespace kiro {
namespace core {

/// The direction argument of a relative move (MotionPlanner::moveBy). The controller defines the
/// codes 0 to 3; the SDK passes the code through unchanged. On the wire it is the bare integer.
/// @ingroup api_core_types
class Direction {
public:
    /// A direction with the given controller code.
    /// @param code The controller's direction code (0 to 3 are known; others are passed on as given).
    explicit Direction(int code) : direction_(code) {}

    /// @return A writable reference to the controller's direction code.
    int& direction() { return direction_; }
    /// @return The controller's direction code.
    int direction() const { return direction_; }

    /// Whether the code is one the controller knows. Does not throw.
    /// @return True for the known codes 0, 1, 2 and 3.
    explicit operator bool() const { return direction_ >= 0 && direction_ <= 3; }

private:
    int direction_;
};

}  // namespace core
}  // namespace kiro
