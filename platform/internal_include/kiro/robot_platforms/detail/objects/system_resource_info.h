#pragma once
// Summary of the base's power and temperature ("getsystemresource").

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

struct SystemResourceInfo {
    int batteryPercentage = 0;
    /// Degrees Celsius; travels as tenths of a degree.
    int boardTemperature = 0;
    bool isCharging = false;
    bool dcinConnected = false;
    bool onDock = false;
};

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
