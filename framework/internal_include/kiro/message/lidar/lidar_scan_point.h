#pragma once
// One lidar return as carried by lidar messages (the packed lidar point block).

#include <string>

namespace kiro {
namespace message {
namespace lidar {

struct LidarScanPoint {
    float distance = 0.0f;
    float angle = 0.0f;
    bool valid = false;
    /// Not carried by the packed block nor by the JSON form; empty after reading.
    std::string text;
};

}  // namespace lidar
}  // namespace message
}  // namespace kiro
