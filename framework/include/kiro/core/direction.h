#pragma once

namespace kiro {
namespace core {

/// The direction argument of a relative move. The controller defines the codes 0 to 3; the SDK
/// passes the code through unchanged. On the wire it is the bare integer.
class Direction {
public:
    explicit Direction(int code) : direction_(code) {}

    int& direction() { return direction_; }
    int direction() const { return direction_; }

    /// True for the known codes 0, 1, 2 and 3.
    explicit operator bool() const { return direction_ >= 0 && direction_ <= 3; }

private:
    int direction_;
};

}  // namespace core
}  // namespace kiro
