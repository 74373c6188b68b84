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

/// True when `name` equals `pattern` or begins with `pattern` followed by ".". So "kiro.system" matches
/// "kiro.system.io.FileStream" but "kiro.system.i" does not match "kiro.system.io".
bool logSourceMatches(std::string_view pattern, std::string_view name);
/// True when any pattern of the list matches `name` (an empty list matches nothing).
bool logSourceMatchesAny(const std::vector<std::string>& patterns, std::string_view name);

/// A threshold with channel patterns: the global filter of a LogManager and the settings of every
/// appender. Default: LogLevelDebug, empty lists.
struct LogAppenderConfig {
    LogLevel logLevel = LogLevelDebug;
    std::vector<std::string> excludeLogSources;  // channels refused
    std::vector<std::string> includeLogSources;  // channels always taken
};

namespace detail {

/// Told by an appender when its level changes: a log manager holding it keeps its quick filter exact.
class LogLevelListener {
public:
    virtual void logLevelChanged() = 0;

protected:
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
class LogAppender : private boost::noncopyable {
public:
    explicit LogAppender(LogLevel level);
    virtual ~LogAppender();

    /// Writes one record. Runs on the log manager's writer thread.
    virtual void log(const boost::shared_ptr<const LogData>& record) = 0;

    LogLevel getLogLevel() const { return level_.load(std::memory_order_relaxed); }
    /// Any thread, at any time; the managers holding this appender filter by the new level at once.
    /// Not from inside LogManager::editAppenders.
    void setLogLevel(LogLevel level);

    /// `level` below this appender's level, or `source` matches its excludeLogSources.
    bool isFilteredOut(std::string_view source, LogLevel level) const;
    /// `source` matches its includeLogSources.
    bool isSourceIncluded(std::string_view source) const;

    /// The writer's entry point: an included source is logged at any level; otherwise the record is
    /// logged unless isFilteredOut. Exceptions from log() propagate to the caller.
    void handleLog(const boost::shared_ptr<const LogData>& record);

    std::vector<std::string>& excludeLogSources() { return excludeLogSources_; }
    std::vector<std::string>& includeLogSources() { return includeLogSources_; }
    const std::vector<std::string>& excludeLogSources() const { return excludeLogSources_; }
    const std::vector<std::string>& includeLogSources() const { return includeLogSources_; }

    /// For LogManager: `listener` is told of every later level change while it lives (added once).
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
