#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

#include <boost/bind/bind.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>

namespace kiro {
namespace system {
namespace util {

namespace detail {

// Result storage of one synchronizer; the void form stores nothing.
template <class T>
struct SyncValue {
    T value{};
};
template <>
struct SyncValue<void> {};

// The completion state of one synchronizer: the first completer claims it, stores its result and then
// publishes it; the waiter sees it published. A blocking call's reply usually comes within tens of µs,
// and putting the waiter to sleep and waking it again costs about as much, so the waiter first watches
// for a short, bounded time and only then sleeps; the completer takes the mutex and signals only when
// a waiter has gone to sleep.
class CompletionLatch {
public:
    /// How long a waiter watches before it sleeps.
    static constexpr std::int64_t C_SPIN_NS = 20000;

    CompletionLatch() : state_(Open), sleepers_(0) {}

    /// True for the first caller only, which must then store its result and call publish().
    bool claim() {
        int expected = Open;
        return state_.compare_exchange_strong(expected, Claimed, std::memory_order_acquire);
    }

    /// Makes the stored result visible and wakes the waiter.
    void publish() {
        state_.store(Published, std::memory_order_seq_cst);
        if (sleepers_.load(std::memory_order_seq_cst) != 0) {
            // Taking the mutex orders this wake-up after the waiter's last look, so it cannot be lost.
            { std::lock_guard<std::mutex> lock(mutex_); }
            condition_.notify_all();
        }
    }

    bool published() const { return state_.load(std::memory_order_acquire) == Published; }

    /// Waits until published or until `timeoutMs` has passed on the steady clock (zero or less only
    /// looks). Returns whether it was published; spurious wake-ups are waited out.
    bool wait(std::int64_t timeoutMs) {
        if (published()) return true;
        if (timeoutMs <= 0) return false;
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        const std::chrono::steady_clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
        const std::chrono::steady_clock::time_point spinUntil =
            std::min(deadline, start + std::chrono::nanoseconds(spinNs_()));
        for (unsigned i = 1;; ++i) {
            if (published()) return true;
            pause_();
            if ((i & 63u) == 0 && std::chrono::steady_clock::now() >= spinUntil) break;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        bool done = true;
        while (state_.load(std::memory_order_seq_cst) != Published) {
            if (condition_.wait_until(lock, deadline) == std::cv_status::timeout) {
                done = published();
                break;
            }
        }
        sleepers_.fetch_sub(1, std::memory_order_relaxed);
        return done;
    }

private:
    enum { Open = 0, Claimed = 1, Published = 2 };

    // Watching only pays when another core can deliver the completion meanwhile.
    static std::int64_t spinNs_() {
        static const std::int64_t ns = std::thread::hardware_concurrency() > 1 ? C_SPIN_NS : 0;
        return ns;
    }

    static void pause_() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::atomic<int> state_;
    std::atomic<int> sleepers_;  // waiters asleep on the condition
    std::mutex mutex_;
    std::condition_variable condition_;
};

}  // namespace detail

/// Turns one asynchronous operation into a blocking call with a timeout.
///
/// One record serves one operation and lives in a boost::shared_ptr. The completion callback it hands out
/// holds a shared reference, so a completion that arrives after the waiter gave up is stored in a record
/// nobody reads any more and has no other effect. Only the first completion counts.
///
/// ErrorHandler must provide static `handle(const boost::system::error_code&)` (returns for a cleared
/// code, throws otherwise) and static `throwConnectionTimeOut()` (always throws).
///
/// Threads: invoke/wait/tryWait run on the caller; the callback may run on any thread, also on the caller
/// inside the operation call (a completion before the wait starts is accepted).
template <class T, class ErrorHandler>
class AsyncSynchronizer : public boost::enable_shared_from_this<AsyncSynchronizer<T, ErrorHandler> > {
public:
    typedef boost::function<void(const boost::system::error_code&, const T&)> Callback;
    typedef boost::function<void(Callback)> Operation;

    AsyncSynchronizer() {}

    /// Starts `operation` with this record's callback and waits up to `timeoutMs` for its completion.
    /// Returns the result; throws the handler's exception for an error code, and
    /// ErrorHandler::throwConnectionTimeOut() when nothing arrived in time. An exception thrown by
    /// `operation` itself passes through unchanged.
    static T invoke(int timeoutMs, const Operation& operation) {
        boost::shared_ptr<AsyncSynchronizer> record = boost::make_shared<AsyncSynchronizer>();
        operation(record->getCallback());
        // Nobody else reads this record: its value is moved out, not copied (replies may be large).
        return record->wait_(timeoutMs, true);
    }

    Callback getCallback() {
        return boost::bind(&AsyncSynchronizer::onCompleted_, this->shared_from_this(),
                           boost::placeholders::_1, boost::placeholders::_2);
    }

    static void onCompleted_(const boost::shared_ptr<AsyncSynchronizer>& record,
                             const boost::system::error_code& error, const T& value) {
        if (!record->latch_.claim()) return;
        record->error_ = error;
        record->value_.value = value;
        record->latch_.publish();
    }

    /// Blocks until the completion is stored or `timeoutMs` has run out on the steady clock.
    /// A completion that has arrived is always used, even at the deadline; spurious wake-ups are waited
    /// out. Throws as described for invoke.
    T wait(int timeoutMs) { return wait_(timeoutMs, false); }

    /// Like wait, but a timeout returns false instead of throwing. On a completion it throws the mapped
    /// exception of a stored error, else copies the value into `out` and returns true.
    bool tryWait(T& out, unsigned int timeoutMs) {
        if (!latch_.wait(static_cast<std::int64_t>(timeoutMs))) return false;
        // Published once and never written again: read without a lock.
        ErrorHandler::handle(error_);
        out = value_.value;
        return true;
    }

private:
    T wait_(int timeoutMs, bool take) {
        if (!latch_.wait(static_cast<std::int64_t>(timeoutMs))) ErrorHandler::throwConnectionTimeOut();
        // Published once and never written again: read without a lock.
        ErrorHandler::handle(error_);
        if (take) return std::move(value_.value);
        return value_.value;
    }

    detail::CompletionLatch latch_;
    boost::system::error_code error_;
    detail::SyncValue<T> value_;
};

/// The form for operations whose completion carries only an error code.
template <class ErrorHandler>
class AsyncSynchronizer<void, ErrorHandler>
    : public boost::enable_shared_from_this<AsyncSynchronizer<void, ErrorHandler> > {
public:
    typedef boost::function<void(const boost::system::error_code&)> Callback;
    typedef boost::function<void(Callback)> Operation;

    AsyncSynchronizer() {}

    static void invoke(int timeoutMs, const Operation& operation) {
        boost::shared_ptr<AsyncSynchronizer> record = boost::make_shared<AsyncSynchronizer>();
        operation(record->getCallback());
        record->wait(timeoutMs);
    }

    Callback getCallback() {
        return boost::bind(&AsyncSynchronizer::onCompleted_, this->shared_from_this(),
                           boost::placeholders::_1);
    }

    static void onCompleted_(const boost::shared_ptr<AsyncSynchronizer>& record,
                             const boost::system::error_code& error) {
        if (!record->latch_.claim()) return;
        record->error_ = error;
        record->latch_.publish();
    }

    void wait(int timeoutMs) {
        if (!latch_.wait(static_cast<std::int64_t>(timeoutMs))) ErrorHandler::throwConnectionTimeOut();
        ErrorHandler::handle(error_);
    }

    /// Returns false on timeout; throws the mapped exception of a stored error.
    bool tryWait(unsigned int timeoutMs) {
        if (!latch_.wait(static_cast<std::int64_t>(timeoutMs))) return false;
        ErrorHandler::handle(error_);
        return true;
    }

private:
    detail::CompletionLatch latch_;
    boost::system::error_code error_;
};

}  // namespace util
}  // namespace system
}  // namespace kiro
