#pragma once

// The clock of the keep policies of kept buffers, moved by a test instead of sleeping.

#include <atomic>
#include <chrono>

#include "kiro/system/util/large_buffer.h"

namespace kiro {
namespace test {

/// The time the keep policies see while a TestKeepClock is alive, in steady-clock ticks; atomic,
/// since the keep reclaimer's thread reads it.
inline std::atomic<std::chrono::steady_clock::rep>& keepClockTicks() {
    static std::atomic<std::chrono::steady_clock::rep> ticks{0};
    return ticks;
}

/// Moves the test keep clock forward and has the keep reclaimer's thread look at once.
inline void advanceKeepClock(std::chrono::steady_clock::duration by) {
    keepClockTicks().fetch_add(by.count());
    kiro::system::util::detail::keepClockChanged();
}

/// Puts the test keep clock in place of the steady clock for its lifetime.
struct TestKeepClock {
    TestKeepClock() {
        // Never behind the steady clock, so buffers kept before the test do not look used in its future.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        if (keepClockTicks().load() < now) keepClockTicks().store(now);
        kiro::system::util::detail::setKeepClock([] {
            return std::chrono::steady_clock::time_point(
                std::chrono::steady_clock::duration(keepClockTicks().load()));
        });
    }
    ~TestKeepClock() { kiro::system::util::detail::setKeepClock(nullptr); }
};

}  // namespace test
}  // namespace kiro
