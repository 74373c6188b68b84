#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/system/util/log_appender.h"
#include "kiro/system/util/log_level.h"

namespace Json {
class Value;
}

namespace kiro {
namespace system {
namespace util {

class LogData;
// Defined with the log configuration.
struct LogConfig;
struct DiagnosisPublisherLogAppenderConfig;

/// Filters log records, queues the accepted ones and hands them, on one writer thread, to its appenders.
///
/// Filter: a record is taken when its source is forced (it matches the global includeLogSources or an
/// appender's includeLogSources), or when its level reaches the global level, its source is not
/// globally excluded and at least one appender's own filter lets it through. A new manager has no
/// appender and the global level LogLevelDebug, so it takes nothing.
///
/// Queue: bounded. A producer that finds it full waits (without holding the queue lock) until the writer
/// has made room; there is no time limit and nothing is dropped for lack of room. A record logged on
/// the writer thread itself (from an appender) never waits: it goes into a small reserve behind the
/// queue, and is dropped (counted in droppedRecords) only when that reserve is full too.
///
/// Shutdown (shutdown() or the destructor): every record queued before it is delivered, the writer is
/// joined (or detached when the last owner lets go on the writer thread itself), and later records are
/// dropped, except those the appenders log while the queue drains (up to a budget). The default manager is
/// shut down at process exit by a handler registered when it is made; it stays usable (dropping records) for
/// code that logs during static destruction.
class LogManager : private boost::noncopyable {
public:
    typedef std::list<boost::shared_ptr<LogAppender>> AppenderList;

    /// The queue capacity of the default manager.
    static const std::size_t kDefaultQueueCapacity = 65534;

    /// Starts the writer thread. `queueCapacity` (at least 1) bounds the records waiting for the writer.
    explicit LogManager(std::size_t queueCapacity = kDefaultQueueCapacity);
    /// Stops: delivers what is queued, joins the writer, releases the appenders.
    ~LogManager();

    /// The default manager, created on first use. Never empty.
    static boost::shared_ptr<LogManager> defaultManager();
    /// Installs `logMgr` as the default manager unless one exists already (then nothing changes).
    /// Throws std::invalid_argument ("logMgr") for an empty pointer.
    static void setDefaultManager(boost::shared_ptr<LogManager> logMgr);

    /// Queue a text record unless filtered out. A null text counts as empty. May wait for room.
    void log(const std::string& source, LogLevel level, const char* text);
    void log(const std::string& source, LogLevel level, const std::string& text);
    /// Queue a structured record unless filtered out. Throws std::invalid_argument when the record is
    /// taken and `json` is empty or neither an object nor null.
    void logJson(const std::string& source, LogLevel level, std::unique_ptr<Json::Value> json);

    bool isSourceForced(std::string_view source) const;
    bool isFilteredOut(std::string_view source, LogLevel level) const;
    /// !isFilteredOut || isSourceForced, under one lock (after the check of mayAccept).
    bool accepts(std::string_view source, LogLevel level) const;
    /// False when no record of this level can be taken from any source: the level is below every
    /// appender's level or the global level, and no source is forced. One relaxed atomic read, no lock.
    bool mayAccept(LogLevel level) const {
        return static_cast<int>(level) >= lowestAccepted_->load(std::memory_order_relaxed);
    }
    /// False when no record at all can be taken (no appender and no forced source); lock-free.
    bool mayAcceptAny() const {
        return lowestAccepted_->load(std::memory_order_relaxed) != std::numeric_limits<int>::max();
    }

    void addAppender(boost::shared_ptr<LogAppender> appender);
    /// Removes every entry holding this appender object.
    void removeAppender(boost::shared_ptr<LogAppender> appender);
    void clearAppenders();

    /// The global filter (a copy).
    LogAppenderConfig getGlobalFilter() const;
    void setGlobalFilter(const LogAppenderConfig& filter);

    /// Runs `edit` with the appender lock held, on the global filter and the appender list. For the
    /// configuration code; `edit` must not log or call back into this manager.
    void editAppenders(
        const boost::function<void(LogAppenderConfig& globalFilter, AppenderList& appenders)>& edit);

    /// Delivers every queued record, joins the writer and releases the appenders; later records are
    /// dropped. Idempotent. Waits as long as the appenders take to write the queue.
    void shutdown();

    /// Records dropped because they were logged after shutdown began, or on the writer thread with
    /// the reserve full.
    std::uint64_t droppedRecords() const;

    // Provided with the appenders and the log configuration (defined in their own units).
    void addConsoleAppender();
    void addFileAppender(const std::string& filename);
    void configure(const LogConfig& config, std::string topicPrefix);
    void updateDiagnosisPublishers(const std::vector<DiagnosisPublisherLogAppenderConfig>& configs,
                                   const std::vector<std::string>& topicsToKeep, std::string topicPrefix);

    struct Impl;

private:
    void enqueue_(const boost::shared_ptr<const LogData>& record);

    boost::shared_ptr<Impl> impl_;
    // The lowest level any record can be taken at, kept by impl_ (read by mayAccept).
    const std::atomic<int>* lowestAccepted_;
};

}  // namespace util
}  // namespace system
}  // namespace kiro
