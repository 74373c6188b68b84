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
/// @threadsafety Every method may be called from any thread, several at once, except editAppenders
/// from inside an appender.
/// @ingroup api_logging
class LogManager : private boost::noncopyable {
public:
    /// The appenders of a manager, in the order they receive records.
    typedef std::list<boost::shared_ptr<LogAppender>> AppenderList;

    /// The queue capacity of the default manager, in records.
    static const std::size_t kDefaultQueueCapacity = 65534;

    /// Starts the writer thread.
    /// @param queueCapacity Records that may wait for the writer (at least 1).
    explicit LogManager(std::size_t queueCapacity = kDefaultQueueCapacity);
    /// Stops: delivers what is queued, joins the writer, releases the appenders. Blocks as long as the
    /// appenders take to write the queue.
    ~LogManager();

    /// The default manager, created (with its writer thread) on first use. Thread-safe.
    /// @return Never empty.
    static boost::shared_ptr<LogManager> defaultManager();
    /// Installs `logMgr` as the default manager unless one exists already (then nothing changes).
    /// Thread-safe.
    /// @param logMgr The manager.
    /// @throws std::invalid_argument ("logMgr") for an empty pointer.
    static void setDefaultManager(boost::shared_ptr<LogManager> logMgr);

    /// Queues a text record unless filtered out.
    /// @param source The channel.
    /// @param level The level.
    /// @param text The message; null counts as empty.
    /// @blocks While the queue is full, until the writer has made room (no time limit); never on the
    /// writer thread itself.
    void log(const std::string& source, LogLevel level, const char* text);
    /// Queues a text record unless filtered out.
    /// @param source The channel.
    /// @param level The level.
    /// @param text The message.
    /// @blocks While the queue is full, until the writer has made room (no time limit); never on the
    /// writer thread itself.
    void log(const std::string& source, LogLevel level, const std::string& text);
    /// Queues a structured record unless filtered out.
    /// @param source The channel.
    /// @param level The level.
    /// @param json A JSON object or null; taken over.
    /// @throws std::invalid_argument when the record is taken and `json` is empty or neither an object
    /// nor null.
    /// @blocks As log.
    void logJson(const std::string& source, LogLevel level, std::unique_ptr<Json::Value> json);

    /// Whether a channel is taken at any level.
    /// @param source The channel.
    /// @return True when it matches the global includeLogSources or an appender's includeLogSources.
    bool isSourceForced(std::string_view source) const;
    /// Whether a record is refused, forced sources aside.
    /// @param source The channel.
    /// @param level The level.
    /// @return True when the level is below the global level, the source is globally excluded, or every
    /// appender's own filter refuses it.
    bool isFilteredOut(std::string_view source, LogLevel level) const;
    /// Whether a record would be taken now. Takes the appender lock briefly.
    /// @param source The channel.
    /// @param level The level.
    /// @return !isFilteredOut || isSourceForced, under one lock (after the check of mayAccept).
    bool accepts(std::string_view source, LogLevel level) const;
    /// Quick level filter: one relaxed atomic read, no lock.
    /// @param level The level.
    /// @return False when no record of this level can be taken from any source: the level is below every
    /// appender's level or the global level, and no source is forced.
    bool mayAccept(LogLevel level) const {
        return static_cast<int>(level) >= lowestAccepted_->load(std::memory_order_relaxed);
    }
    /// Quick filter: lock-free.
    /// @return False when no record at all can be taken (no appender and no forced source).
    bool mayAcceptAny() const {
        return lowestAccepted_->load(std::memory_order_relaxed) != std::numeric_limits<int>::max();
    }

    /// Adds an appender; it receives the records the writer delivers from now on, those still waiting in
    /// the queue included. Thread-safe.
    /// @param appender The appender; fill its source lists before.
    void addAppender(boost::shared_ptr<LogAppender> appender);
    /// Removes every entry holding this appender object. Thread-safe.
    /// @param appender The appender.
    void removeAppender(boost::shared_ptr<LogAppender> appender);
    /// Removes every appender. Thread-safe.
    void clearAppenders();

    /// The global filter. Thread-safe.
    /// @return A copy.
    LogAppenderConfig getGlobalFilter() const;
    /// Replaces the global filter. Thread-safe.
    /// @param filter The new filter.
    void setGlobalFilter(const LogAppenderConfig& filter);

    /// Runs `edit` with the appender lock held, on the global filter and the appender list. For the
    /// configuration code.
    /// @param edit The change; must not log or call back into this manager.
    void editAppenders(
        const boost::function<void(LogAppenderConfig& globalFilter, AppenderList& appenders)>& edit);

    /// Delivers every queued record, joins the writer and releases the appenders; later records are
    /// dropped. Idempotent.
    /// @blocks As long as the appenders take to write the queue.
    void shutdown();

    /// Records dropped because they were logged after shutdown began, or on the writer thread with the
    /// reserve full.
    /// @return The count.
    std::uint64_t droppedRecords() const;

    // Provided with the appenders and the log configuration (defined in their own units).
    /// Adds a ConsoleLogAppender at LogLevelDebug.
    void addConsoleAppender();
    /// Adds a plain FileLogAppender at LogLevelDebug that appends to `filename`.
    /// @param filename The file's path (UTF-8).
    void addFileAppender(const std::string& filename);
    /// Replaces the global filter and every appender with those of a log configuration (see
    /// log_config.h); files are opened on the calling thread before the switch. Logs nothing itself; a
    /// file that cannot be opened is reported by its appender (see FileLogAppender: a warning on
    /// "kiro.system.util.log" through the default manager, as it was before the switch, else on
    /// standard error).
    /// @param config The configuration.
    /// @param topicPrefix When not empty and no publisher is configured, a publisher on
    /// "<topicPrefix>/log_message" at LogLevelInfo is added.
    /// @throws kiro::message::TopicTypeMismatchError, changing nothing, when a publisher's topic name is
    /// taken by another payload type.
    void configure(const LogConfig& config, std::string topicPrefix);
    /// Removes the publishers whose topic is not in topicsToKeep and adds publishers by the rule of
    /// configure.
    /// @param configs The publishers to add.
    /// @param topicsToKeep Topics of the publishers to keep.
    /// @param topicPrefix As for configure.
    /// @throws kiro::message::TopicTypeMismatchError, changing nothing, when a publisher's topic name is
    /// taken by another payload type.
    void updateDiagnosisPublishers(const std::vector<DiagnosisPublisherLogAppenderConfig>& configs,
                                   const std::vector<std::string>& topicsToKeep, std::string topicPrefix);

    /// The manager's state (queue, writer thread, appenders); private to the SDK.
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
