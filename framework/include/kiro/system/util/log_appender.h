#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "kiro/system/util/log_level.h"

namespace kiro {
namespace system {
namespace util {

class LogData;

/// Channel pattern test: "kiro.system" matches "kiro.system.io.FileStream" but "kiro.system.i" does
/// not match "kiro.system.io".
/// @param pattern The pattern.
/// @param name The channel name.
/// @return True when `name` equals `pattern` or begins with `pattern` followed by ".".
/// @ingroup api_logging
bool logSourceMatches(std::string_view pattern, std::string_view name);
/// Channel pattern test over a list.
/// @param patterns The patterns (an empty list matches nothing).
/// @param name The channel name.
/// @return True when any pattern of the list matches `name`.
/// @ingroup api_logging
bool logSourceMatchesAny(const std::vector<std::string>& patterns, std::string_view name);

/// A threshold with channel patterns: the global filter of a LogManager and the settings of every
/// appender. Default: LogLevelDebug, empty lists (the JSON reader's default level is "info").
/// @ingroup api_logging
struct LogAppenderConfig {
    /// Records below this level are refused (unless their channel is included).
    LogLevel logLevel = LogLevelDebug;
    /// Channel patterns refused (see logSourceMatches).
    std::vector<std::string> excludeLogSources;  // channels refused
    /// Channel patterns always taken, at any level.
    std::vector<std::string> includeLogSources;  // channels always taken
};

namespace detail {

/// Told by an appender when its level changes: a log manager holding it keeps its quick filter exact.
class LogLevelListener {
public:
    /// Called on the thread that changed the level.
    virtual void logLevelChanged() = 0;

protected:
    /// Not deleted through this interface.
    ~LogLevelListener() = default;
};

}  // namespace detail

/// Base of every log sink.
///
/// The manager calls handleLog, and through it log, on its single writer thread, one record at a time
/// in queue order; an appender needs no lock against other records. Fill the source lists before the
/// appender is added to a manager: they are read by every logging thread without a lock. The level may
/// be changed at any time.
///
/// log() may itself log (the record is queued behind the current one; it never deadlocks). An exception
/// escaping log() is swallowed by the writer, which goes on with the next appender.
/// @thread log() and handleLog() run on the log manager's writer thread.
/// @threadsafety getLogLevel/setLogLevel and the filters: any thread. The source lists: fill them
/// before adding the appender, then leave them.
/// @ingroup api_logging
class LogAppender : private boost::noncopyable {
public:
    /// An appender with a threshold and empty source lists.
    /// @param level The threshold.
    explicit LogAppender(LogLevel level);
    /// Releases the appender; a manager holding it keeps it alive until removed.
    virtual ~LogAppender();

    /// Writes one record.
    /// @param record The record (shared, read-only).
    /// @thread The log manager's writer thread.
    virtual void log(const boost::shared_ptr<const LogData>& record) = 0;

    /// The threshold. Any thread.
    /// @return The level.
    LogLevel getLogLevel() const { return level_.load(std::memory_order_relaxed); }
    /// Changes the threshold; the managers holding this appender filter by the new level at once. Any
    /// thread, at any time, but not from inside LogManager::editAppenders.
    /// @param level The new threshold.
    void setLogLevel(LogLevel level);

    /// Whether the appender refuses a record (includes are not looked at).
    /// @param source The record's channel.
    /// @param level The record's level.
    /// @return True when `level` is below this appender's level, or `source` matches its
    /// excludeLogSources.
    bool isFilteredOut(std::string_view source, LogLevel level) const;
    /// Whether the appender takes the channel at any level.
    /// @param source The channel.
    /// @return True when `source` matches its includeLogSources.
    bool isSourceIncluded(std::string_view source) const;

    /// The writer's entry point: an included source is logged at any level; otherwise the record is
    /// logged unless isFilteredOut.
    /// @param record The record.
    /// @throws anything log() throws (the writer swallows it).
    /// @thread The log manager's writer thread.
    void handleLog(const boost::shared_ptr<const LogData>& record);

    /// Mutable access to the refused channel patterns; fill before adding the appender to a manager.
    /// @return The list.
    std::vector<std::string>& excludeLogSources() { return excludeLogSources_; }
    /// Mutable access to the always-taken channel patterns; fill before adding the appender.
    /// @return The list.
    std::vector<std::string>& includeLogSources() { return includeLogSources_; }
    /// The refused channel patterns.
    /// @return The list.
    const std::vector<std::string>& excludeLogSources() const { return excludeLogSources_; }
    /// The always-taken channel patterns.
    /// @return The list.
    const std::vector<std::string>& includeLogSources() const { return includeLogSources_; }

    /// For LogManager: `listener` is told of every later level change while it lives (added once).
    /// @param listener The listener; expired ones are dropped.
    void addLevelListener(const boost::weak_ptr<detail::LogLevelListener>& listener);

private:
    std::atomic<LogLevel> level_;
    std::mutex listenerMutex_;
    std::vector<boost::weak_ptr<detail::LogLevelListener>> listeners_;
    std::vector<std::string> excludeLogSources_;
    std::vector<std::string> includeLogSources_;
};

}  // namespace util
}  // namespace system
}  // namespace kiro
