#include "kiro/system/util/log_manager.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include <json/value.h>
#include <boost/circular_buffer.hpp>
#include <boost/make_shared.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <boost/weak_ptr.hpp>

#include "kiro/system/util/log_data.h"
#include "log_internal.h"

namespace kiro {
namespace system {
namespace util {

namespace {

typedef boost::shared_ptr<const LogData> RecordPtr;

// Room behind the bounded queue for records that appenders log on the writer thread, which cannot
// wait for itself to make room.
const std::size_t kWriterReserve = 1024;

// Records the writer takes off the queue under one lock.
const std::size_t kWriterBatch = 64;

// The level bound of the quick filter when no record can be taken, and when any level may be taken
// (a forced source).
const int kAcceptsNothing = std::numeric_limits<int>::max();
const int kAcceptsAnyLevel = std::numeric_limits<int>::min();

}  // namespace

struct LogManager::Impl final : detail::LogLevelListener {
    explicit Impl(std::size_t capacity)
        : queueCapacity(capacity == 0 ? 1 : capacity), queue(queueCapacity + kWriterReserve) {}

    // Guards the appender list and the global filter; never held together with queueMutex.
    mutable boost::mutex appenderMutex;
    AppenderList appenders;
    // The list as the writer reads it: replaced, never changed, whenever the list changes.
    boost::shared_ptr<const AppenderList> snapshot = boost::make_shared<const AppenderList>();
    LogAppenderConfig globalFilter;
    // The lowest level at which any source can be taken (kAcceptsNothing without an appender or a
    // forced source): calls below it are refused on this one relaxed read, without the lock. Written
    // under appenderMutex.
    std::atomic<int> lowestAccepted{kAcceptsNothing};
    // This object, for the appenders to report level changes to (set once the object is shared).
    boost::weak_ptr<Impl> self;

    const std::size_t queueCapacity;
    boost::circular_buffer<RecordPtr> queue;
    boost::mutex queueMutex;
    boost::condition_variable queueCondition;  // a record was queued, or stop
    boost::condition_variable roomCondition;   // the writer made room, or stop
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> dropped{0};
    // Guarded by queueMutex: notifications are only sent to a thread that waits.
    std::size_t postStopBudget = kWriterReserve;
    bool writerWaiting = false;
    std::size_t roomWaiters = 0;
    boost::thread writer;
    std::once_flag stopOnce;

    // Call under appenderMutex after any change of the list or the global filter. Returns the previous
    // snapshot, for the caller to release after the lock (that may destroy appenders).
    boost::shared_ptr<const AppenderList> appendersChanged() {
        for (const boost::shared_ptr<LogAppender>& appender : appenders) appender->addLevelListener(self);
        updateLowestAccepted();
        boost::shared_ptr<const AppenderList> previous = snapshot;
        if (snapshot->size() != appenders.size() ||
            !std::equal(appenders.begin(), appenders.end(), snapshot->begin())) {
            snapshot = boost::make_shared<const AppenderList>(appenders);
        }
        return previous;
    }

    // Under appenderMutex. A record below the global level is taken only from a forced source, and
    // otherwise only by an appender whose level it reaches.
    void updateLowestAccepted() {
        int lowest = kAcceptsNothing;
        if (!globalFilter.includeLogSources.empty()) lowest = kAcceptsAnyLevel;
        for (const boost::shared_ptr<LogAppender>& appender : appenders) {
            if (!appender->includeLogSources().empty()) lowest = kAcceptsAnyLevel;
            lowest = std::min(lowest, std::max(static_cast<int>(globalFilter.logLevel),
                                               static_cast<int>(appender->getLogLevel())));
        }
        lowestAccepted.store(lowest, std::memory_order_relaxed);
    }

    void logLevelChanged() override;

    bool isSourceForcedLocked(std::string_view source) const {
        if (logSourceMatchesAny(globalFilter.includeLogSources, source)) return true;
        for (const boost::shared_ptr<LogAppender>& appender : appenders) {
            if (appender->isSourceIncluded(source)) return true;
        }
        return false;
    }

    bool isFilteredOutLocked(std::string_view source, LogLevel level) const {
        if (static_cast<int>(level) < static_cast<int>(globalFilter.logLevel)) return true;
        if (logSourceMatchesAny(globalFilter.excludeLogSources, source)) return true;
        for (const boost::shared_ptr<LogAppender>& appender : appenders) {
            if (!appender->isFilteredOut(source, level)) return false;
        }
        return true;
    }

    bool accepts(std::string_view source, LogLevel level) const {
        if (static_cast<int>(level) < lowestAccepted.load(std::memory_order_relaxed)) return false;
        boost::lock_guard<boost::mutex> lock(appenderMutex);
        return !isFilteredOutLocked(source, level) || isSourceForcedLocked(source);
    }

    void enqueue(const RecordPtr& record);
    void run();
    void stopAndJoin();
};

namespace {

// The manager whose writer runs on this thread, if any.
thread_local const LogManager::Impl* currentWriter = nullptr;
// The manager whose appender list this thread is editing (with its appenderMutex held), if any.
thread_local const LogManager::Impl* currentEditor = nullptr;

}  // namespace

void LogManager::Impl::logLevelChanged() {
    // Inside editAppenders the lock is ours already, and the bound is recomputed when the edit ends.
    if (currentEditor == this) return;
    boost::lock_guard<boost::mutex> lock(appenderMutex);
    updateLowestAccepted();
}

void LogManager::Impl::enqueue(const RecordPtr& record) {
    boost::unique_lock<boost::mutex> lock(queueMutex);
    if (currentWriter == this) {
        // An appender logging: waiting for room would wait for ourselves. While the writer drains after
        // stop, such records are still taken, up to a budget, so an appender that logs on every
        // record cannot keep the drain going forever.
        if (queue.full() || (stop.load() && postStopBudget == 0)) {
            dropped.fetch_add(1);
            return;
        }
        if (stop.load()) --postStopBudget;
    } else {
        // wait() releases the queue lock, so the writer can make room.
        while (!stop.load() && queue.size() >= queueCapacity) {
            ++roomWaiters;
            roomCondition.wait(lock);
            --roomWaiters;
        }
        if (stop.load()) {
            dropped.fetch_add(1);
            return;
        }
    }
    queue.push_back(record);
    const bool wakeWriter = writerWaiting;
    lock.unlock();
    if (wakeWriter) queueCondition.notify_one();
}

void LogManager::Impl::run() {
    currentWriter = this;
    std::vector<RecordPtr> batch;
    batch.reserve(kWriterBatch);
    for (;;) {
        bool wakeProducers = false;
        {
            boost::unique_lock<boost::mutex> lock(queueMutex);
            while (queue.empty()) {
                // Stop is looked at only on an empty queue: everything queued before it is delivered.
                if (stop.load()) return;
                writerWaiting = true;
                queueCondition.wait(lock);
                writerWaiting = false;
            }
            while (!queue.empty() && batch.size() < kWriterBatch) {
                batch.emplace_back();
                batch.back().swap(queue.front());
                queue.pop_front();
            }
            wakeProducers = roomWaiters > 0;
        }
        if (wakeProducers) roomCondition.notify_all();

        for (RecordPtr& record : batch) {
            // Read per record, so a change of the list takes effect from the next record on.
            boost::shared_ptr<const AppenderList> appenders;
            {
                boost::lock_guard<boost::mutex> lock(appenderMutex);
                appenders = snapshot;
            }
            for (const boost::shared_ptr<LogAppender>& appender : *appenders) {
                try {
                    appender->handleLog(record);
                } catch (...) {
                    // One failing appender must not stop the others or the queue from draining.
                }
            }
            record.reset();
        }
        batch.clear();
    }
}

void LogManager::Impl::stopAndJoin() {
    std::call_once(stopOnce, [this] {
        {
            boost::lock_guard<boost::mutex> lock(queueMutex);
            stop.store(true);
        }
        queueCondition.notify_all();
        roomCondition.notify_all();
        if (currentWriter == this) {
            // Stopped from an appender: the writer drains and ends by itself after this call returns.
            writer.detach();
        } else if (writer.joinable()) {
            writer.join();
        }
    });
}

// ---- LogManager ----

LogManager::LogManager(std::size_t queueCapacity)
    : impl_(boost::make_shared<Impl>(queueCapacity)), lowestAccepted_(&impl_->lowestAccepted) {
    impl_->self = impl_;
    // The thread owns a reference, so the state outlives a manager released on the writer thread.
    // The lambda gives it up when the loop ends, so a joined thread object keeps nothing alive.
    boost::shared_ptr<Impl> shared = impl_;
    impl_->writer = boost::thread([shared]() mutable {
        boost::shared_ptr<Impl> self;
        self.swap(shared);
        self->run();
    });
}

LogManager::~LogManager() {
    impl_->stopAndJoin();
    if (currentWriter != impl_.get()) {
        boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
        impl_->appenders.clear();
        impl_->appendersChanged();
    }
}

void LogManager::shutdown() {
    impl_->stopAndJoin();
    boost::shared_ptr<const AppenderList> released;
    {
        boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
        impl_->appenders.clear();
        released = impl_->appendersChanged();
    }
    // Appenders are destroyed here, outside the lock (closing a file may take a while).
}

std::uint64_t LogManager::droppedRecords() const {
    return impl_->dropped.load();
}

bool LogManager::isSourceForced(std::string_view source) const {
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    return impl_->isSourceForcedLocked(source);
}

bool LogManager::isFilteredOut(std::string_view source, LogLevel level) const {
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    return impl_->isFilteredOutLocked(source, level);
}

bool LogManager::accepts(std::string_view source, LogLevel level) const {
    return impl_->accepts(source, level);
}

void LogManager::log(const std::string& source, LogLevel level, const char* text) {
    if (!accepts(source, level)) return;
    enqueue_(
        boost::make_shared<const LogData>(source, level, text ? text : "", text ? std::strlen(text) : 0));
}

void LogManager::log(const std::string& source, LogLevel level, const std::string& text) {
    if (!accepts(source, level)) return;
    enqueue_(boost::make_shared<const LogData>(source, level, text.data(), text.size()));
}

void LogManager::logJson(const std::string& source, LogLevel level, std::unique_ptr<Json::Value> json) {
    if (!accepts(source, level)) return;
    enqueue_(boost::make_shared<const LogData>(source, level, std::move(json)));
}

void LogManager::enqueue_(const boost::shared_ptr<const LogData>& record) {
    impl_->enqueue(record);
}

void LogManager::addAppender(boost::shared_ptr<LogAppender> appender) {
    if (!appender) return;
    boost::shared_ptr<const AppenderList> previous;
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    impl_->appenders.push_back(std::move(appender));
    previous = impl_->appendersChanged();
}

void LogManager::removeAppender(boost::shared_ptr<LogAppender> appender) {
    boost::shared_ptr<const AppenderList> previous;
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    impl_->appenders.remove(appender);
    previous = impl_->appendersChanged();
}

void LogManager::clearAppenders() {
    boost::shared_ptr<const AppenderList> previous;
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    impl_->appenders.clear();
    previous = impl_->appendersChanged();
}

LogAppenderConfig LogManager::getGlobalFilter() const {
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    return impl_->globalFilter;
}

void LogManager::setGlobalFilter(const LogAppenderConfig& filter) {
    LogAppenderConfig copy = filter;
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    impl_->globalFilter.logLevel = copy.logLevel;
    impl_->globalFilter.excludeLogSources.swap(copy.excludeLogSources);
    impl_->globalFilter.includeLogSources.swap(copy.includeLogSources);
    impl_->appendersChanged();
}

void LogManager::editAppenders(
    const boost::function<void(LogAppenderConfig& globalFilter, AppenderList& appenders)>& edit) {
    // Declared before the lock: released after it, with any appender that the edit dropped.
    boost::shared_ptr<const AppenderList> previous;
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    struct EditorMark {
        explicit EditorMark(const Impl* impl) : outer(currentEditor) { currentEditor = impl; }
        ~EditorMark() { currentEditor = outer; }
        const Impl* outer;
    } mark(impl_.get());
    try {
        edit(impl_->globalFilter, impl_->appenders);
    } catch (...) {
        previous = impl_->appendersChanged();
        throw;
    }
    previous = impl_->appendersChanged();
}

// ---- the default manager ----

namespace {

// Never destroyed: log calls made during static destruction of other units still find it. The
// manager it holds is shut down (drained and joined) by an exit handler instead.
struct DefaultManagerHolder {
    std::once_flag once;
    boost::shared_ptr<LogManager> manager;
};

// The default manager once made, for the log calls' quick path (no once-flag, no lock).
std::atomic<LogManager*> installedDefault{nullptr};

DefaultManagerHolder& defaultHolder() {
    static DefaultManagerHolder* const holder = new DefaultManagerHolder();
    return *holder;
}

void shutdownDefaultManagerAtExit() {
    defaultHolder().manager->shutdown();
}

void installDefault(boost::shared_ptr<LogManager> manager) {
    DefaultManagerHolder& holder = defaultHolder();
    holder.manager = std::move(manager);
    installedDefault.store(holder.manager.get(), std::memory_order_release);
    std::atexit(&shutdownDefaultManagerAtExit);
}

}  // namespace

namespace detail {

LogManager& defaultLogManager() {
    if (LogManager* installed = installedDefault.load(std::memory_order_acquire)) return *installed;
    DefaultManagerHolder& holder = defaultHolder();
    std::call_once(holder.once, [] { installDefault(boost::make_shared<LogManager>()); });
    return *holder.manager;
}

}  // namespace detail

boost::shared_ptr<LogManager> LogManager::defaultManager() {
    detail::defaultLogManager();
    return defaultHolder().manager;
}

void LogManager::setDefaultManager(boost::shared_ptr<LogManager> logMgr) {
    if (!logMgr) throw std::invalid_argument("logMgr");
    DefaultManagerHolder& holder = defaultHolder();
    std::call_once(holder.once, [&logMgr] { installDefault(std::move(logMgr)); });
}

}  // namespace util
}  // namespace system
}  // namespace kiro
