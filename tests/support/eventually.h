#pragma once

// Waiting for work another thread does, without sleeping a fixed time.

#include <chrono>
#include <thread>

namespace kiro {
namespace test {

/// Bound of a wait, connect or call that only guards against a hang: a passing run never reaches it, even
/// on a loaded machine under a sanitizer.
constexpr int kHangGuardMs = 60000;
constexpr std::chrono::milliseconds kHangGuard(kHangGuardMs);

/// Polls `condition` until it holds or `bound` has passed; returns whether it held. The default bound is
/// only against a hang: with the code right the condition comes true long before.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds bound = kHangGuard) {
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace test
}  // namespace kiro
