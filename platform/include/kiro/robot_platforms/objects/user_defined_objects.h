#pragma once
// Payloads of the user-defined bus message exchange with the controller.

#include <cstdint>
#include <vector>

namespace kiro {
namespace robot_platforms {
namespace objects {

struct RequestUserDefinedObject {
    std::vector<std::uint8_t> payload;
};

struct ResponseUserDefinedObject {
    std::vector<std::uint8_t> payload;
    int result = 0;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
