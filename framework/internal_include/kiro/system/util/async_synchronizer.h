#pragma once

#include <cstdint>
#include <utility>

#include <boost/bind/bind.hpp>
#include <boost/chrono.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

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

// Waits on `condition` (with `lock` held) until `done` is set or `timeoutMs` has passed; a timeout of
// zero or less only looks. Returns `done`.
inline bool waitUntilDone(boost::condition_variable& condition, boost::unique_lock<boost::mutex>& lock,
                          const bool& done, std::int64_t timeoutMs) {
    if (done) return true;
    if (timeoutMs <= 0) return false;
    const boost::chrono::steady_clock::time_point deadline =
        boost::chrono::steady_clock::now() + boost::chrono::milliseconds(timeoutMs);
    while (!done) {
        if (condition.wait_until(lock, deadline) == boost::cv_status::timeout) return done;
    }
    return true;
}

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

    AsyncSynchronizer() : done_(false) {}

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
        {
            boost::lock_guard<boost::mutex> lock(record->mutex_);
            if (record->done_) return;
            record->done_ = true;
            record->error_ = error;
            record->value_.value = value;
        }
        record->condition_.notify_all();
    }

    /// Blocks until the completion is stored or `timeoutMs` has run out on the steady clock.
    /// A completion that has arrived is always used, even at the deadline; spurious wake-ups are waited
    /// out. Throws as described for invoke.
    T wait(int timeoutMs) { return wait_(timeoutMs, false); }

    /// Like wait, but a timeout returns false instead of throwing. On a completion it throws the mapped
    /// exception of a stored error, else copies the value into `out` and returns true.
    bool tryWait(T& out, unsigned int timeoutMs) {
        boost::system::error_code error;
        {
            boost::unique_lock<boost::mutex> lock(mutex_);
            if (!waitUntilDone_(lock, static_cast<std::int64_t>(timeoutMs))) return false;
            error = error_;
            if (!error) out = value_.value;
        }
        ErrorHandler::handle(error);
        return true;
    }

private:
    T wait_(int timeoutMs, bool take) {
        boost::system::error_code error;
        {
            boost::unique_lock<boost::mutex> lock(mutex_);
            if (!waitUntilDone_(lock, static_cast<std::int64_t>(timeoutMs))) {
                lock.unlock();
                ErrorHandler::throwConnectionTimeOut();
            }
            error = error_;
        }
        ErrorHandler::handle(error);
        // The value is written once, before done is set under the mutex, and never again after: reading
        // it outside the lock is safe.
        if (take) return std::move(value_.value);
        return value_.value;
    }

    bool waitUntilDone_(boost::unique_lock<boost::mutex>& lock, std::int64_t timeoutMs) {
        return detail::waitUntilDone(condition_, lock, done_, timeoutMs);
    }

    detail::SyncValue<T> value_;
    bool done_;
    boost::system::error_code error_;
    boost::mutex mutex_;
    boost::condition_variable condition_;
};

/// The form for operations whose completion carries only an error code.
template <class ErrorHandler>
class AsyncSynchronizer<void, ErrorHandler>
    : public boost::enable_shared_from_this<AsyncSynchronizer<void, ErrorHandler> > {
public:
    typedef boost::function<void(const boost::system::error_code&)> Callback;
    typedef boost::function<void(Callback)> Operation;

    AsyncSynchronizer() : done_(false) {}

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
        {
            boost::lock_guard<boost::mutex> lock(record->mutex_);
            if (record->done_) return;
            record->done_ = true;
            record->error_ = error;
        }
        record->condition_.notify_all();
    }

    void wait(int timeoutMs) {
        boost::system::error_code error;
        {
            boost::unique_lock<boost::mutex> lock(mutex_);
            if (!waitUntilDone_(lock, static_cast<std::int64_t>(timeoutMs))) {
                lock.unlock();
                ErrorHandler::throwConnectionTimeOut();
            }
            error = error_;
        }
        ErrorHandler::handle(error);
    }

    /// Returns false on timeout; throws the mapped exception of a stored error.
    bool tryWait(unsigned int timeoutMs) {
        boost::system::error_code error;
        {
            boost::unique_lock<boost::mutex> lock(mutex_);
            if (!waitUntilDone_(lock, static_cast<std::int64_t>(timeoutMs))) return false;
            error = error_;
        }
        ErrorHandler::handle(error);
        return true;
    }

private:
    bool waitUntilDone_(boost::unique_lock<boost::mutex>& lock, std::int64_t timeoutMs) {
        return detail::waitUntilDone(condition_, lock, done_, timeoutMs);
    }

    bool done_;
    boost::system::error_code error_;
    boost::mutex mutex_;
    boost::condition_variable condition_;
};

}  // namespace util
}  // namespace system
}  // namespace kiro
