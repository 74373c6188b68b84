/*
 * Routes log calls from free functions and Logger objects to the default LogManager, and
 * implements LogAppender's per-record filtering and level-listener bookkeeping. Printf-style calls
 * first ask the manager about the level alone (mayAccept), then about source and level (accepts),
 * and only then format into a 64 KiB stack buffer and pass the text to manager.log. JSON calls
 * skip formatting and go to manager.logJson after the accepts check. A source matches a pattern
 * when it equals the pattern or continues it with a dot. Logger keeps its name behind a
 * mutex-guarded shared pointer, so a log call copies a pointer and a rename never changes a name
 * already in use.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <json/value.h>
#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>

#include "kiro/system/util/log_appender.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_level.h"
#include "kiro/system/util/logger.h"
#include "log_internal.h"

namespace kiro {
namespace system {
namespace util {

namespace {

// Formatting buffer of one accepted record; the last byte always stays NUL.
const std::size_t kLogBufferSize = 65536;

}  // namespace

// Any value outside Info, Warn, Error and Fatal, LogLevelDebug included, maps to "DBUG"; every
// result is four letters.
const char* logLevelToString(LogLevel level) {
    switch (level) {
        case LogLevelInfo:
            return "INFO";
        case LogLevelWarn:
            return "WARN";
        case LogLevelError:
            return "ERRO";
        case LogLevelFatal:
            return "FATL";
        default:
            return "DBUG";
    }
}

// Dotted-prefix match: pattern "net" matches "net" and "net.tcp" but not "network" (the next
// character is 'w') or "ne" (too short). An empty pattern matches only an empty name or a name
// starting with '.'.
bool logSourceMatches(std::string_view pattern, std::string_view name) {
    if (name.size() < pattern.size()) return false;
    if (name.size() == pattern.size()) return name == pattern;
    return name[pattern.size()] == '.' && name.compare(0, pattern.size(), pattern) == 0;
}

// Stops at the first matching pattern; an empty list matches nothing, so an empty exclude list
// filters out no source.
bool logSourceMatchesAny(const std::vector<std::string>& patterns, std::string_view name) {
    for (const std::string& pattern : patterns) {
        if (logSourceMatches(pattern, name)) return true;
    }
    return false;
}

// ---- LogAppender ----

LogAppender::LogAppender(LogLevel level) : level_(level) {}

LogAppender::~LogAppender() = default;

// The level is stored before listeners run, so one that reads it in logLevelChanged sees the new
// value. Live listeners are copied out under listenerMutex_ and called after it is released;
// expired ones are skipped here but only dropped from listeners_ by addLevelListener.
void LogAppender::setLogLevel(LogLevel level) {
    level_.store(level, std::memory_order_relaxed);
    std::vector<boost::shared_ptr<detail::LogLevelListener>> listeners;
    {
        std::lock_guard<std::mutex> lock(listenerMutex_);
        for (const boost::weak_ptr<detail::LogLevelListener>& weak : listeners_) {
            if (boost::shared_ptr<detail::LogLevelListener> listener = weak.lock()) {
                listeners.push_back(std::move(listener));
            }
        }
    }
    // Outside our lock: a listener takes its own.
    for (const boost::shared_ptr<detail::LogLevelListener>& listener : listeners) listener->logLevelChanged();
}

void LogAppender::addLevelListener(const boost::weak_ptr<detail::LogLevelListener>& listener) {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    // Drops listeners that are gone, so the list stays as long as the managers holding this appender.
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(),
                       [](const boost::weak_ptr<detail::LogLevelListener>& weak) { return weak.expired(); }),
        listeners_.end());
    // Neither weak pointer ordering before the other means both share one control block, i.e. the
    // same listener; it is not added twice, so each change notifies it once.
    for (const boost::weak_ptr<detail::LogLevelListener>& known : listeners_) {
        if (!known.owner_before(listener) && !listener.owner_before(known)) return;
    }
    listeners_.push_back(listener);
}

// Compares LogLevel's integer order (debug 0 up to fatal 4): with the appender at LogLevelWarn, an
// Info record is filtered out.
bool LogAppender::isFilteredOut(std::string_view source, LogLevel level) const {
    return static_cast<int>(level) < static_cast<int>(getLogLevel()) ||
           logSourceMatchesAny(excludeLogSources_, source);
}

bool LogAppender::isSourceIncluded(std::string_view source) const {
    return logSourceMatchesAny(includeLogSources_, source);
}

// The include list overrides both the level threshold and the exclude list: a source matching
// includeLogSources is logged even at Debug on an Error appender, and even when it is also
// excluded.
void LogAppender::handleLog(const boost::shared_ptr<const LogData>& record) {
    const std::string& source = record->getLogSource();
    if (isSourceIncluded(source) || !isFilteredOut(source, record->getLogLevel())) log(record);
}

// ---- free functions ----

namespace {

// Formats an accepted record on the caller's stack and hands it to the manager.
void formatAndLog(LogManager& manager, const std::string& source, LogLevel level, const char* fmt,
                  va_list args) KIRO_PRINTF_FORMAT(4, 0);
void formatAndLog(LogManager& manager, const std::string& source, LogLevel level, const char* fmt,
                  va_list args) {
    char buffer[kLogBufferSize];
    buffer[0] = '\0';
    // A null fmt logs an empty message. Text longer than 65535 characters is truncated; a negative
    // return leaves the buffer's contents unspecified, so it is reset to empty.
    if (fmt && std::vsnprintf(buffer, sizeof(buffer), fmt, args) < 0) buffer[0] = '\0';
    buffer[kLogBufferSize - 1] = '\0';
    manager.log(source, level, buffer);
}

}  // namespace

// A null source is treated as the empty string. The std::string copy of the source is made only
// for records that passed both checks.
void vlog(const char* source, LogLevel level, const char* fmt, va_list args) {
    LogManager& manager = detail::defaultLogManager();
    // The common case: nobody takes the record, so it is never formatted.
    if (!manager.mayAccept(level)) return;
    const std::string_view sourceView(source ? source : "");
    if (!manager.accepts(sourceView, level)) return;
    formatAndLog(manager, std::string(sourceView), level, fmt, args);
}

void log(const char* source, LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vlog(source, level, fmt, args);
    va_end(args);
}

// Expands, for each level, into a va_list form, a variadic form and a JSON form, each passing that
// fixed level to the generic call.
#define KIRO_DEFINE_FREE_LEVEL_CALLS(name, level)                                   \
    void v##name(const char* source, const char* fmt, va_list args) {               \
        vlog(source, level, fmt, args);                                             \
    }                                                                               \
    void name(const char* source, const char* fmt, ...) {                           \
        va_list args;                                                               \
        va_start(args, fmt);                                                        \
        vlog(source, level, fmt, args);                                             \
        va_end(args);                                                               \
    }                                                                               \
    void name##Json(const std::string& source, std::unique_ptr<Json::Value> json) { \
        logJson(source, level, std::move(json));                                    \
    }

KIRO_DEFINE_FREE_LEVEL_CALLS(debug, LogLevelDebug)
KIRO_DEFINE_FREE_LEVEL_CALLS(info, LogLevelInfo)
KIRO_DEFINE_FREE_LEVEL_CALLS(warn, LogLevelWarn)
KIRO_DEFINE_FREE_LEVEL_CALLS(error, LogLevelError)
KIRO_DEFINE_FREE_LEVEL_CALLS(fatal, LogLevelFatal)
#undef KIRO_DEFINE_FREE_LEVEL_CALLS

void logJson(const std::string& source, LogLevel level, std::unique_ptr<Json::Value> json) {
    // No mayAccept pre-check here; a rejected record's JSON value is destroyed when this returns.
    LogManager& manager = detail::defaultLogManager();
    if (!manager.accepts(source, level)) return;
    manager.logJson(source, level, std::move(json));
}

bool isLogEnabled(const char* source, LogLevel level) {
    // Same source-and-level test as vlog's second check, so a true result means a record with this
    // source and level would be formatted.
    return detail::defaultLogManager().accepts(source ? source : "", level);
}

// ---- Logger ----

Logger::Logger(const std::string& name) : name_(boost::make_shared<const std::string>(name)) {}

// Shares the other's immutable name string; only the other's lock is taken.
Logger::Logger(const Logger& other) : name_(other.sharedName()) {}

Logger& Logger::operator=(const Logger& other) {
    if (this != &other) {
        // The other's name is fetched before this object's lock is taken, so the two mutexes are
        // never held together. The old name is swapped into the local, which outlives the lock
        // guard, so it is released after unlocking.
        boost::shared_ptr<const std::string> name = other.sharedName();
        boost::lock_guard<boost::mutex> lock(mutex_);
        name_.swap(name);
    }
    return *this;
}

boost::shared_ptr<const std::string> Logger::sharedName() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return name_;
}

std::string Logger::getName() const {
    return *sharedName();
}

void Logger::setName(const std::string& name) {
    // The new string is built before locking; the old one, swapped into replacement, is freed
    // after the lock is released.
    boost::shared_ptr<const std::string> replacement = boost::make_shared<const std::string>(name);
    boost::lock_guard<boost::mutex> lock(mutex_);
    name_.swap(replacement);
}

void Logger::vlog(LogLevel level, const char* fmt, va_list args) {
    LogManager& manager = detail::defaultLogManager();
    // Decided on the level alone in the common case, before the name is copied under its lock.
    if (!manager.mayAccept(level)) return;
    // Copying the pointer keeps this name alive for the whole call even if setName runs meanwhile.
    const boost::shared_ptr<const std::string> name = sharedName();
    if (!manager.accepts(*name, level)) return;
    formatAndLog(manager, *name, level, fmt, args);
}

void Logger::log(LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vlog(level, fmt, args);
    va_end(args);
}

#define KIRO_DEFINE_LOGGER_LEVEL_CALLS(name, level)       \
    void Logger::v##name(const char* fmt, va_list args) { \
        vlog(level, fmt, args);                           \
    }                                                     \
    void Logger::name(const char* fmt, ...) {             \
        va_list args;                                     \
        va_start(args, fmt);                              \
        vlog(level, fmt, args);                           \
        va_end(args);                                     \
    }

KIRO_DEFINE_LOGGER_LEVEL_CALLS(debug, LogLevelDebug)
KIRO_DEFINE_LOGGER_LEVEL_CALLS(info, LogLevelInfo)
KIRO_DEFINE_LOGGER_LEVEL_CALLS(warn, LogLevelWarn)
KIRO_DEFINE_LOGGER_LEVEL_CALLS(error, LogLevelError)
KIRO_DEFINE_LOGGER_LEVEL_CALLS(fatal, LogLevelFatal)
#undef KIRO_DEFINE_LOGGER_LEVEL_CALLS

void Logger::logJson(LogLevel level, std::unique_ptr<Json::Value> json) {
    const boost::shared_ptr<const std::string> name = sharedName();
    util::logJson(*name, level, std::move(json));
}

bool Logger::isEnabled(LogLevel level) const {
    const boost::shared_ptr<const std::string> name = sharedName();
    return detail::defaultLogManager().accepts(*name, level);
}

}  // namespace util
}  // namespace system
}  // namespace kiro
