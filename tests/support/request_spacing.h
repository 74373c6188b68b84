#pragma once
// Spacing of the requests a fake controller received: a pause that a client makes between two
// requests shows as a lower bound on the gap between their receipt times.

#include <chrono>
#include <cstddef>
#include <vector>

#include "support/fake_controller.h"

namespace kiro {
namespace test {

/// Milliseconds between the receipt of requests[i] and requests[i + 1], for each i.
inline std::vector<double> gapsMs(const std::vector<RecordedRequest>& requests) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < requests.size(); ++i) {
        gaps.push_back(
            std::chrono::duration<double, std::milli>(requests[i].received - requests[i - 1].received)
                .count());
    }
    return gaps;
}

}  // namespace test
}  // namespace kiro
