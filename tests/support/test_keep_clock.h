#pragma once

// The clock of the keep policies of kept buffers, moved by a test instead of sleeping.

#include <chrono>

#include "kiro/system/util/large_buffer.h"

namespace kiro {
namespace test {

/// The time the keep policies see while a TestKeepClock is alive; tests move it forward.
inline std::chrono::steady_clock::time_point& keepClockTime() {
    static std::chrono::steady_clock::time_point now{};
    return now;
}

/// Puts keepClockTime() in place of the steady clock for its lifetime.
struct TestKeepClock {
    TestKeepClock() {
        kiro::system::util::detail::setKeepClock([] { return keepClockTime(); });
    }
    ~TestKeepClock() { kiro::system::util::detail::setKeepClock(nullptr); }
};

}  // namespace test
}  // namespace kiro
