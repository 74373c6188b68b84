#include "kiro/system/util/log_manager.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <json/value.h>
#include <boost/circular_buffer.hpp>
#include <boost/make_shared.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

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

}  // namespace

struct LogManager::Impl {
    explicit Impl(std::size_t capacity)
        : queueCapacity(capacity == 0 ? 1 : capacity), queue(queueCapacity + kWriterReserve) {}

    // Guards the appender list and the global filter; never held together with queueMutex.
    mutable boost::mutex appenderMutex;
    AppenderList appenders;
    LogAppenderConfig globalFilter;
    // False when nothing can take a record (no appender and no forced source): the filter then
    // answers without a lock.
    std::atomic<bool> mayAccept{false};

    const std::size_t queueCapacity;
    boost::circular_buffer<RecordPtr> queue;
    boost::mutex queueMutex;
    boost::condition_variable queueCondition;  // a record was queued, or stop
    boost::condition_variable roomCondition;   // the writer made room, or stop
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> dropped{0};
    std::size_t postStopBudget = kWriterReserve;  // guarded by queueMutex
    boost::thread writer;
    std::once_flag stopOnce;

    void refreshMayAccept() {
        mayAccept.store(!appenders.empty() || !globalFilter.includeLogSources.empty());
    }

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
        if (!mayAccept.load()) return false;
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

}  // namespace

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
        while (!stop.load() && queue.size() >= queueCapacity) roomCondition.wait(lock);
        if (stop.load()) {
            dropped.fetch_add(1);
            return;
        }
    }
    queue.push_back(record);
    lock.unlock();
    queueCondition.notify_one();
}

void LogManager::Impl::run() {
    currentWriter = this;
    for (;;) {
        RecordPtr record;
        {
            boost::unique_lock<boost::mutex> lock(queueMutex);
            while (queue.empty()) {
                // Stop is looked at only on an empty queue: everything queued before it is delivered.
                if (stop.load()) return;
                queueCondition.wait(lock);
            }
            record.swap(queue.front());
            queue.pop_front();
        }
        roomCondition.notify_one();

        AppenderList appenders;
        {
            boost::lock_guard<boost::mutex> lock(appenderMutex);
            appenders = this->appenders;
        }
        for (const boost::shared_ptr<LogAppender>& appender : appenders) {
            try {
                appender->handleLog(record);
            } catch (...) {
                // One failing appender must not stop the others or the queue from draining.
            }
        }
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

LogManager::LogManager(std::size_t queueCapacity) : impl_(boost::make_shared<Impl>(queueCapacity)) {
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
    }
}

void LogManager::shutdown() {
    impl_->stopAndJoin();
    AppenderList released;
    {
        boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
        released.swap(impl_->appenders);
        impl_->refreshMayAccept();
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
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    impl_->appenders.push_back(std::move(appender));
    impl_->refreshMayAccept();
}

void LogManager::removeAppender(boost::shared_ptr<LogAppender> appender) {
    AppenderList removed;
    {
        boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
        for (AppenderList::iterator it = impl_->appenders.begin(); it != impl_->appenders.end();) {
            AppenderList::iterator next = std::next(it);
            if (*it == appender) removed.splice(removed.end(), impl_->appenders, it);
            it = next;
        }
        impl_->refreshMayAccept();
    }
}

void LogManager::clearAppenders() {
    AppenderList removed;
    {
        boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
        removed.swap(impl_->appenders);
        impl_->refreshMayAccept();
    }
}

LogAppenderConfig LogManager::getGlobalFilter() const {
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    return impl_->globalFilter;
}

void LogManager::setGlobalFilter(const LogAppenderConfig& filter) {
    LogAppenderConfig copy = filter;
    boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
    impl_->globalFilter = std::move(copy);
    impl_->refreshMayAccept();
}

void LogManager::editAppenders(
    const boost::function<void(LogAppenderConfig& globalFilter, AppenderList& appenders)>& edit) {
    AppenderList previous;
    {
        boost::lock_guard<boost::mutex> lock(impl_->appenderMutex);
        previous = impl_->appenders;
        try {
            edit(impl_->globalFilter, impl_->appenders);
        } catch (...) {
            impl_->refreshMayAccept();
            throw;
        }
        impl_->refreshMayAccept();
    }
    // `previous` releases appenders that the edit dropped, outside the lock.
}

// ---- the default manager ----

namespace {

// Never destroyed: log calls made during static destruction of other units still find it. The
// manager it holds is shut down (drained and joined) by an exit handler instead.
struct DefaultManagerHolder {
    std::once_flag once;
    boost::shared_ptr<LogManager> manager;
};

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
    std::atexit(&shutdownDefaultManagerAtExit);
}

}  // namespace

namespace detail {

LogManager& defaultLogManager() {
    DefaultManagerHolder& holder = defaultHolder();
    std::call_once(holder.once, [&holder] { installDefault(boost::make_shared<LogManager>()); });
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
    std::call_once(holder.once, [&holder, &logMgr] { installDefault(std::move(logMgr)); });
}

}  // namespace util
}  // namespace system
}  // namespace kiro
