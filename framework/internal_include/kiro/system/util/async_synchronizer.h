#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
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

// Futex wake-ups a reading thread holds back while it delivers one read's completions, so that it can
// hand the read on to the next reader first: on a virtual machine a wake-up of a sleeping thread costs
// the waker several µs, and the next read should not wait for them. Only the words are kept: a wake-up
// of a word whose waiter has left (or whose memory now serves a later call) is a spurious wake-up, which
// every waiter on a futex word waits out. Held wake-ups are issued when the hold ends, and before the
// holding thread waits on anything itself, so no thread ever sleeps while it owes a wake-up.
class HeldWakes {
public:
    /// Holds the wake-ups of this thread's publications until destroyed (nested holds end with the outer).
    class Scope {
    public:
        Scope() { ++mine_().depth; }
        ~Scope() {
            if (--mine_().depth == 0) issue();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    /// Wakes every sleeper on `word` now, or later when this thread holds its wake-ups.
    static void wake(int* word) {
        State& state = mine_();
        if (state.depth > 0) {
            for (int i = 0; i < state.count; ++i) {
                if (state.words[i] == word) return;
            }
            if (state.count < C_MAX_HELD) {
                state.words[state.count++] = word;
                return;
            }
        }
        wakeNow(word);
    }

    /// Wakes every sleeper on `word` now.
    static void wakeNow(int* word) {
        ::syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
    }

    /// Issues the wake-ups this thread holds (before it runs code that may wait on another thread).
    static void issue() {
        State& state = mine_();
        // Taken first: a wake-up issued here is never issued twice.
        const int count = state.count;
        state.count = 0;
        for (int i = 0; i < count; ++i) wakeNow(state.words[i]);
    }

private:
    static constexpr int C_MAX_HELD = 32;
    struct State {
        int depth = 0;
        int count = 0;
        int* words[C_MAX_HELD];
    };
    static State& mine_() {
        static thread_local State state;
        return state;
    }
};

/// A lock for the few instructions of a hand-over between the threads of one busy connection. A sleeping
/// lock puts a loser to sleep and costs the holder a wake-up on the way out; this one waits with a pause,
/// and yields the core only when the holder lasts longer than a hand-over does.
class BriefLock {
public:
    void lock() {
        for (unsigned i = 0;; ++i) {
            if (!held_.load(std::memory_order_relaxed) && !held_.exchange(true, std::memory_order_acquire)) {
                return;
            }
            if (i < C_PAUSES) {
#if defined(__x86_64__) || defined(__i386__)
                __builtin_ia32_pause();
#endif
            } else {
                std::this_thread::yield();
            }
        }
    }
    void unlock() {
        held_.store(false, std::memory_order_release);
    }

private:
    static constexpr unsigned C_PAUSES = 200;
    std::atomic<bool> held_{false};
};

// The completion state of one synchronizer: the first completer claims it, stores its result and then
// publishes it; the waiter sees it published. A blocking call's reply usually comes within tens of µs,
// and putting the waiter to sleep and waking it again costs about as much, so the waiter first watches
// for a short, bounded time and only then sleeps (on the state word, with the kernel's futex); the
// completer makes the wake-up call only when a waiter may be asleep.
class CompletionLatch {
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && ATOMIC_INT_LOCK_FREE == 2,
                  "the state word doubles as a futex");

public:
    /// How long a waiter watches before it sleeps.
    static constexpr std::int64_t C_SPIN_NS = 20000;

    CompletionLatch() : state_(Open), sleepers_(0) {}

    /// True for the first caller only, which must then store its result and call publish().
    bool claim() {
        int seen = state_.load(std::memory_order_relaxed);
        while ((seen & StateMask) == Open) {
            if (state_.compare_exchange_weak(seen, seen | Claimed, std::memory_order_acquire)) return true;
        }
        return false;
    }

    /// Makes the stored result visible and wakes the waiter.
    void publish() {
        // Claimed -> Published, keeping a nudge that may be pending.
        state_.fetch_add(Published - Claimed, std::memory_order_seq_cst);
        // A waiter counts itself before its last look at the state, so either it sees the publication
        // or this sees it and wakes it.
        if (sleepers_.load(std::memory_order_seq_cst) != 0) futexWakeAll_();
    }

    bool published() const { return (state_.load(std::memory_order_acquire) & StateMask) == Published; }

    /// Wakes a waiter in awaitTurn() without publishing anything (its turn to do something else has
    /// come, e.g. to read the connection for the others).
    void nudge() {
        // Never held back: a nudge hands something on, which is what the held wake-ups wait for.
        if (int* word = markNudged()) HeldWakes::wakeNow(word);
    }

    /// nudge() in two steps, for a nudger holding a lock that the waiter takes as soon as it wakes: marks
    /// the nudge and returns the word to wake with HeldWakes::wakeNow once the lock is let go (null when
    /// nobody sleeps on it). Waking after the latch is gone is only a spurious wake-up.
    int* markNudged() {
        state_.fetch_or(Nudged, std::memory_order_seq_cst);
        return sleepers_.load(std::memory_order_seq_cst) != 0 ? word_() : nullptr;
    }

    /// Forgets a nudge (after the waiter has looked at why it was nudged).
    void clearNudge() { state_.fetch_and(~Nudged, std::memory_order_relaxed); }

    enum Turn { TurnPublished, TurnNudged, TurnTimedOut };

    /// Sleeps (without watching first) until published, nudged or `deadline`, whichever comes first.
    Turn awaitTurn(std::chrono::steady_clock::time_point deadline) { return sleepUntil_(deadline, true); }

    /// Open again for a record that is used once more. Only when nobody else can complete or wait on it:
    /// published (or never claimed) and no other reference to it left.
    void reopen() { state_.store(Open, std::memory_order_relaxed); }

    /// Waits until published or until `timeoutMs` has passed on the steady clock (zero or less only
    /// looks). Returns whether it was published; spurious wake-ups are waited out.
    bool wait(std::int64_t timeoutMs) {
        if (published()) return true;
        if (timeoutMs <= 0) return false;
        return waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
    }

    /// wait() with an absolute deadline on the steady clock.
    bool waitUntil(std::chrono::steady_clock::time_point deadline) {
        if (published()) return true;
        HeldWakes::issue();
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        if (start >= deadline) return false;
        // Only a lone waiter watches: with several calls in flight each waits longer than a watch lasts,
        // and watchers would take the cores their completions need.
        const bool alone = waiters().fetch_add(1, std::memory_order_relaxed) == 0;
        const bool done =
            (alone && watch_(std::min(deadline, start + std::chrono::nanoseconds(spinNs_())))) ||
            sleep_(deadline);
        waiters().fetch_sub(1, std::memory_order_relaxed);
        return done;
    }

private:
    // The low bits hold the completion state; Nudged is set beside it by nudge().
    enum { Open = 0, Claimed = 1, Published = 2, StateMask = 3, Nudged = 4 };

    // Looks until published or until `until`; the clock is read only every few dozen looks.
    bool watch_(std::chrono::steady_clock::time_point until) const {
        for (unsigned i = 1;; ++i) {
            if (published()) return true;
            pause_();
            if ((i & 63u) == 0 && std::chrono::steady_clock::now() >= until) return false;
        }
    }

    // Sleeps on the state word itself: the kernel only puts the thread to sleep while the word still
    // holds what was last seen, so a publication between the look and the sleep is never missed.
    bool sleep_(std::chrono::steady_clock::time_point deadline) {
        return sleepUntil_(deadline, false) == TurnPublished || published();
    }

    // The one sleeping loop: until published, nudged (when `stopOnNudge`) or `deadline`.
    Turn sleepUntil_(std::chrono::steady_clock::time_point deadline, bool stopOnNudge) {
        HeldWakes::issue();
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        Turn turn = TurnTimedOut;
        for (;;) {
            const int seen = state_.load(std::memory_order_seq_cst);
            if ((seen & StateMask) == Published) {
                turn = TurnPublished;
                break;
            }
            if (stopOnNudge && (seen & Nudged) != 0) {
                turn = TurnNudged;
                break;
            }
            const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
            if (now >= deadline) break;
            futexWait_(seen, deadline - now);
        }
        sleepers_.fetch_sub(1, std::memory_order_relaxed);
        return turn;
    }

    void futexWait_(int expected, std::chrono::steady_clock::duration left) {
        const std::chrono::nanoseconds ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left);
        timespec timeout;
        timeout.tv_sec = static_cast<time_t>(ns.count() / 1000000000);
        timeout.tv_nsec = static_cast<long>(ns.count() % 1000000000);
        // Interrupted, timed out or already changed: the caller looks again in every case.
        ::syscall(SYS_futex, reinterpret_cast<int*>(&state_), FUTEX_WAIT_PRIVATE, expected, &timeout, nullptr,
                  0);
    }

    void futexWakeAll_() { HeldWakes::wake(word_()); }

    int* word_() { return reinterpret_cast<int*>(&state_); }

    // Threads of the process now inside wait().
    static std::atomic<int>& waiters() {
        static std::atomic<int> count(0);
        return count;
    }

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

    std::atomic<int> state_;     // also the futex word the sleepers wait on
    std::atomic<int> sleepers_;  // waiters that may be asleep
};

/// The result slot a synchronizer's callback fills; the base of AsyncSynchronizer<T, ...>.
template <class T>
class SyncSlot {
public:
    virtual ~SyncSlot() {}

    /// Stores the first completion only; later ones are dropped.
    void complete(const boost::system::error_code& error, const T& value) {
        if (!latch_.claim()) return;
        error_ = error;
        value_.value = value;
        latch_.publish();
    }
    /// As complete, taking the value over instead of copying it.
    void completeMoving(const boost::system::error_code& error, T&& value) {
        if (!latch_.claim()) return;
        error_ = error;
        value_.value = std::move(value);
        latch_.publish();
    }

    /// Clears the record for another call (see takeThreadRecord).
    void reset_() {
        latch_.reopen();
        error_.clear();
        value_ = SyncValue<T>();
    }

protected:
    CompletionLatch latch_;
    boost::system::error_code error_;
    SyncValue<T> value_;
};

// A thread's record for its next blocking call: the one it used last, when nothing else holds it any
// more (a call that timed out leaves its record to the late completion, and takes a new one).
template <class Record>
boost::shared_ptr<Record> takeThreadRecord() {
    static thread_local boost::shared_ptr<Record> kept;
    // The count is read with acquire: whatever a completer did before it let go is visible here.
    if (kept && kept.use_count() == 1) {
        kept->reset_();
        return kept;
    }
    kept = boost::make_shared<Record>();
    return kept;
}

/// The callback a synchronizer hands out: a named type, so that a completer can recognise it (see
/// completeMoving) and hand a large value over instead of having it copied.
template <class T>
struct SyncCompletion {
    boost::shared_ptr<SyncSlot<T> > slot;
    void operator()(const boost::system::error_code& error, const T& value) const {
        slot->complete(error, value);
    }
};

/// What a blocking waiter can do on its own thread instead of sleeping: read the connection that will
/// deliver its completion (and hand what it reads for others to them), saving the reader thread's
/// hand-off.
class WaitDriver {
public:
    /// Waits for `latch` until `deadline`; returns whether it was published. `claimed`: the read was
    /// taken for this thread already (before the request was written); it is given back in every case.
    virtual bool driveUntil(CompletionLatch& latch, std::chrono::steady_clock::time_point deadline,
                            bool claimed) = 0;
    /// Gives back a read taken for this thread when driveUntil will not be called.
    virtual void releaseClaim() = 0;

protected:
    ~WaitDriver() {}
};

/// Set on the calling thread while the operation of a blocking call runs: the transport that takes the
/// operation's request may offer itself as the waiter's driver. Only the first taker is kept.
struct BlockingWaitScope {
    CompletionLatch* latch = nullptr;
    boost::shared_ptr<WaitDriver> driver;
    bool claimed = false;  // the driver's read is taken for this thread

    /// The scope of this thread when a blocking call's operation is running on it and no transport has
    /// claimed it yet, else null.
    static BlockingWaitScope* open() {
        BlockingWaitScope& scope = current_();
        return scope.latch != nullptr && !scope.driver ? &scope : nullptr;
    }

    static BlockingWaitScope& current_() {
        static thread_local BlockingWaitScope scope;
        return scope;
    }
};

// Opens the scope for one operation and closes it again (also when the operation throws), keeping what a
// nested blocking call on the same thread had set.
class BlockingWaitGuard {
public:
    explicit BlockingWaitGuard(CompletionLatch& latch) : scope_(BlockingWaitScope::current_()) {
        saved_.latch = scope_.latch;
        saved_.driver.swap(scope_.driver);
        saved_.claimed = scope_.claimed;
        scope_.latch = &latch;
        scope_.claimed = false;
    }
    ~BlockingWaitGuard() {
        // The operation threw after a transport took the read for this thread.
        if (scope_.driver && scope_.claimed) scope_.driver->releaseClaim();
        scope_.latch = saved_.latch;
        scope_.driver.swap(saved_.driver);
        scope_.claimed = saved_.claimed;
    }
    /// The driver taken during the operation, if any, and whether it holds the read for this thread.
    boost::shared_ptr<WaitDriver> take(bool& claimed) {
        boost::shared_ptr<WaitDriver> driver;
        driver.swap(scope_.driver);
        claimed = scope_.claimed;
        scope_.claimed = false;
        scope_.latch = nullptr;
        return driver;
    }

private:
    BlockingWaitScope& scope_;
    BlockingWaitScope saved_;
};

// Waits up to `timeoutMs` for `latch`, driving the wait with `driver` when there is one.
inline bool waitLatch(CompletionLatch& latch, int timeoutMs, WaitDriver* driver, bool claimed) {
    if (driver == nullptr) return latch.wait(timeoutMs);
    return driver->driveUntil(
        latch, std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0)), claimed);
}

}  // namespace detail

/// Calls `callback` with a value the caller no longer needs. When the callback is a synchronizer's own,
/// the value is moved into it rather than copied (a reply may hold tens of megabytes); any other callback
/// gets it as a const reference, as usual.
template <class T>
void completeMoving(const boost::function<void(const boost::system::error_code&, const T&)>& callback,
                    const boost::system::error_code& error, T&& value) {
    if (const detail::SyncCompletion<T>* own = callback.template target<detail::SyncCompletion<T> >()) {
        own->slot->completeMoving(error, std::move(value));
        return;
    }
    callback(error, value);
}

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
class AsyncSynchronizer : public detail::SyncSlot<T>,
                          public boost::enable_shared_from_this<AsyncSynchronizer<T, ErrorHandler> > {
public:
    typedef boost::function<void(const boost::system::error_code&, const T&)> Callback;
    typedef boost::function<void(Callback)> Operation;

    AsyncSynchronizer() {}

    /// Starts `operation` with this record's callback and waits up to `timeoutMs` for its completion.
    /// Returns the result; throws the handler's exception for an error code, and
    /// ErrorHandler::throwConnectionTimeOut() when nothing arrived in time. An exception thrown by
    /// `operation` itself passes through unchanged.
    static T invoke(int timeoutMs, const Operation& operation) {
        boost::shared_ptr<AsyncSynchronizer> record = detail::takeThreadRecord<AsyncSynchronizer>();
        boost::shared_ptr<detail::WaitDriver> driver;
        bool claimed = false;
        {
            detail::BlockingWaitGuard guard(record->latch_);
            operation(record->getCallback());
            driver = guard.take(claimed);
        }
        // Nobody else reads this record: its value is moved out, not copied (replies may be large).
        return record->wait_(timeoutMs, true, driver.get(), claimed);
    }

    Callback getCallback() { return detail::SyncCompletion<T>{this->shared_from_this()}; }

    static void onCompleted_(const boost::shared_ptr<AsyncSynchronizer>& record,
                             const boost::system::error_code& error, const T& value) {
        record->complete(error, value);
    }

    /// Blocks until the completion is stored or `timeoutMs` has run out on the steady clock.
    /// A completion that has arrived is always used, even at the deadline; spurious wake-ups are waited
    /// out. Throws as described for invoke.
    T wait(int timeoutMs) { return wait_(timeoutMs, false, nullptr, false); }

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
    T wait_(int timeoutMs, bool take, detail::WaitDriver* driver, bool claimed) {
        if (!detail::waitLatch(latch_, timeoutMs, driver, claimed)) ErrorHandler::throwConnectionTimeOut();
        // Published once and never written again: read without a lock.
        ErrorHandler::handle(error_);
        if (take) {
            // The record may serve this thread's next call: it must not keep the value (or, for a handle
            // type, whose copy is its move, a share of a reply of megabytes) alive until then.
            T out(std::move(value_.value));
            value_ = detail::SyncValue<T>();
            return out;
        }
        return value_.value;
    }

    using detail::SyncSlot<T>::latch_;
    using detail::SyncSlot<T>::error_;
    using detail::SyncSlot<T>::value_;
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
        boost::shared_ptr<AsyncSynchronizer> record = detail::takeThreadRecord<AsyncSynchronizer>();
        boost::shared_ptr<detail::WaitDriver> driver;
        bool claimed = false;
        {
            detail::BlockingWaitGuard guard(record->latch_);
            operation(record->getCallback());
            driver = guard.take(claimed);
        }
        if (!detail::waitLatch(record->latch_, timeoutMs, driver.get(), claimed))
            ErrorHandler::throwConnectionTimeOut();
        ErrorHandler::handle(record->error_);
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

    /// Clears the record for another call (see detail::takeThreadRecord).
    void reset_() {
        latch_.reopen();
        error_.clear();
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
