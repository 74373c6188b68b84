#pragma once

#include <mutex>

namespace kiro {
namespace system {
namespace util {

/// A mutex for very short critical sections taken by several threads at a high rate (a connection's
/// request table, its send queue): a thread that finds it held retries for a short while before it
/// sleeps, because sleeping and being woken costs far more than the section itself. Lockable, so
/// std::lock_guard, std::unique_lock, boost::lock_guard and boost::unique_lock accept it.
class AdaptiveMutex {
public:
    AdaptiveMutex() = default;
    AdaptiveMutex(const AdaptiveMutex&) = delete;
    AdaptiveMutex& operator=(const AdaptiveMutex&) = delete;

    void lock() {
        for (int i = 0; i < C_SPINS; ++i) {
            if (mutex_.try_lock()) return;
            pause_();
        }
        mutex_.lock();
    }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

private:
    // About a microsecond or two of retries: longer than the sections it guards.
    static constexpr int C_SPINS = 64;

    static void pause_() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::mutex mutex_;
};

}  // namespace util
}  // namespace system
}  // namespace kiro
