#pragma once

// Waiting for work another thread does, without sleeping a fixed time.

#include <chrono>
#include <thread>

namespace kiro {
namespace test {

/// Polls `condition` until it holds or `bound` has passed; returns whether it held. The bound is only
/// against a hang: with the code right the condition comes true long before, even on a loaded machine
/// under a sanitizer, so the default is generous.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds bound = std::chrono::seconds(60)) {
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace test
}  // namespace kiro
