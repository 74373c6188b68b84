#pragma once

#include <cstdarg>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "kiro/system/util/log_level.h"

namespace Json {
class Value;
}

#if defined(__GNUC__)
#define KIRO_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define KIRO_PRINTF_FORMAT(fmtIndex, firstArg)
#endif

namespace kiro {
namespace system {
namespace util {

/// A named log channel (e.g. "kiro.system.io.FileStream").
///
/// Every call goes to the default LogManager, which is created (with its writer thread) on the first
/// log call of the process. A call whose record nobody takes returns after the filter test: its text
/// is never formatted. An accepted text is formatted like vsnprintf into a 65,536-byte buffer and cut at
/// 65,535 bytes. A call may wait while the manager's bounded queue is full, until the writer has made
/// room; it never waits when made on the writer thread itself (from an appender). Calls never throw,
/// except the structured ones (logJson and the *Json functions): a record the filter takes, holding an
/// empty pointer or a value that is neither a JSON object nor null, throws std::invalid_argument; the
/// same value in a record nobody takes is dropped without a throw.
///
/// All methods are safe to call concurrently, also with setName. Building a Logger does not create the
/// manager, so static Loggers are fine.
/// @threadsafety Every method may be called from any thread, several at once.
/// @ingroup api_logging
class Logger {
public:
    /// A channel. Does not create the log manager, so static Loggers are fine.
    /// @param name The channel's dotted name, e.g. "kiro.system.io.FileStream".
    explicit Logger(const std::string& name);
    /// A channel with the other's name.
    /// @param other The logger to copy.
    Logger(const Logger& other);
    /// Takes the other's name.
    /// @param other The logger to copy.
    /// @return This logger.
    Logger& operator=(const Logger& other);

    /// Logs a printf-style record at LogLevelDebug on this channel.
    /// @param fmt printf format.
    /// @param ... Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void debug(const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
    /// Logs a printf-style record at LogLevelInfo on this channel.
    /// @param fmt printf format.
    /// @param ... Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void info(const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
    /// Logs a printf-style record at LogLevelWarn on this channel.
    /// @param fmt printf format.
    /// @param ... Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void warn(const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
    /// Logs a printf-style record at LogLevelError on this channel.
    /// @param fmt printf format.
    /// @param ... Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void error(const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
    /// Logs a printf-style record at LogLevelFatal on this channel.
    /// @param fmt printf format.
    /// @param ... Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void fatal(const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
    /// Logs a printf-style record at any level on this channel.
    /// @param level The level.
    /// @param fmt printf format.
    /// @param ... Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void log(LogLevel level, const char* fmt, ...) KIRO_PRINTF_FORMAT(3, 4);

    /// As debug, with a va_list.
    /// @param fmt printf format.
    /// @param args Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void vdebug(const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
    /// As info, with a va_list.
    /// @param fmt printf format.
    /// @param args Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void vinfo(const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
    /// As warn, with a va_list.
    /// @param fmt printf format.
    /// @param args Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void vwarn(const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
    /// As error, with a va_list.
    /// @param fmt printf format.
    /// @param args Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void verror(const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
    /// As fatal, with a va_list.
    /// @param fmt printf format.
    /// @param args Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void vfatal(const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
    /// As log, with a va_list.
    /// @param level The level.
    /// @param fmt printf format.
    /// @param args Its arguments.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void vlog(LogLevel level, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(3, 0);

    /// Queues a structured record on this channel.
    /// @param level The level.
    /// @param json A JSON object or null; taken over.
    /// @throws std::invalid_argument for an empty pointer or a value that is neither a JSON object nor
    /// null, only when the filter takes the record (level, forced and excluded sources, some appender
    /// accepting it); a record nobody takes is dropped without looking at the value.
    /// @blocks Only while the manager's queue is full, until its writer has made room.
    void logJson(LogLevel level, std::unique_ptr<Json::Value> json);

    /// Whether a record of `level` on this channel would be taken now. Use it to skip building
    /// costly log text (the printf-style calls already skip formatting on their own).
    /// @param level The level.
    /// @return True when the default manager would take the record.
    bool isEnabled(LogLevel level) const;

    /// The channel's name.
    /// @return A copy of the name.
    std::string getName() const;
    /// Renames the channel; safe while other threads log through it.
    /// @param name The new dotted name.
    void setName(const std::string& name);

private:
    boost::shared_ptr<const std::string> sharedName() const;

    mutable boost::mutex mutex_;
    // Replaced as a whole, never changed in place: a call holding a copy keeps a stable name.
    boost::shared_ptr<const std::string> name_;
};

// Free functions: the channel is the first argument. Same behaviour as the Logger methods.
/// Logs a printf-style record at LogLevelDebug on the channel `source`; same behaviour as the Logger method.
/// @param source The channel's dotted name.
/// @param fmt printf format.
/// @param ... Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void debug(const char* source, const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
/// Logs a printf-style record at LogLevelInfo on the channel `source`; same behaviour as the Logger method.
/// @param source The channel's dotted name.
/// @param fmt printf format.
/// @param ... Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void info(const char* source, const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
/// Logs a printf-style record at LogLevelWarn on the channel `source`; same behaviour as the Logger method.
/// @param source The channel's dotted name.
/// @param fmt printf format.
/// @param ... Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void warn(const char* source, const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
/// Logs a printf-style record at LogLevelError on the channel `source`; same behaviour as the Logger method.
/// @param source The channel's dotted name.
/// @param fmt printf format.
/// @param ... Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void error(const char* source, const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
/// Logs a printf-style record at LogLevelFatal on the channel `source`; same behaviour as the Logger method.
/// @param source The channel's dotted name.
/// @param fmt printf format.
/// @param ... Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void fatal(const char* source, const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
/// Logs a printf-style record at any level on the channel `source`.
/// @param source The channel's dotted name.
/// @param level The level.
/// @param fmt printf format.
/// @param ... Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void log(const char* source, LogLevel level, const char* fmt, ...) KIRO_PRINTF_FORMAT(3, 4);

/// As debug, with a va_list.
/// @param source The channel's dotted name.
/// @param fmt printf format.
/// @param args Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void vdebug(const char* source, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
/// As info, with a va_list.
/// @param source The channel's dotted name.
/// @param fmt printf format.
/// @param args Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void vinfo(const char* source, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
/// As warn, with a va_list.
/// @param source The channel's dotted name.
/// @param fmt printf format.
/// @param args Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void vwarn(const char* source, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
/// As error, with a va_list.
/// @param source The channel's dotted name.
/// @param fmt printf format.
/// @param args Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void verror(const char* source, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
/// As fatal, with a va_list.
/// @param source The channel's dotted name.
/// @param fmt printf format.
/// @param args Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void vfatal(const char* source, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
/// The core of every text call: filter, then format (into a 65,536-byte buffer; longer text is cut
/// at 65,535 bytes), then queue.
/// @param source The channel's dotted name.
/// @param level The level.
/// @param fmt printf format.
/// @param args Its arguments.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void vlog(const char* source, LogLevel level, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(3, 0);

/// Queues a structured record on the channel `source`.
/// @param source The channel's dotted name.
/// @param level The level.
/// @param json A JSON object or null; taken over.
/// @throws std::invalid_argument for an empty pointer or a value that is neither a JSON object nor
/// null, only when the filter takes the record; a record nobody takes is dropped without a throw.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void logJson(const std::string& source, LogLevel level, std::unique_ptr<Json::Value> json);
/// Queues a structured record at LogLevelDebug on the channel `source`.
/// @param source The channel's dotted name.
/// @param json A JSON object or null; taken over.
/// @throws std::invalid_argument for an empty pointer or a value that is neither a JSON object nor
/// null, only when the filter takes the record; a record nobody takes is dropped without a throw.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void debugJson(const std::string& source, std::unique_ptr<Json::Value> json);
/// Queues a structured record at LogLevelInfo on the channel `source`.
/// @param source The channel's dotted name.
/// @param json A JSON object or null; taken over.
/// @throws std::invalid_argument for an empty pointer or a value that is neither a JSON object nor
/// null, only when the filter takes the record; a record nobody takes is dropped without a throw.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void infoJson(const std::string& source, std::unique_ptr<Json::Value> json);
/// Queues a structured record at LogLevelWarn on the channel `source`.
/// @param source The channel's dotted name.
/// @param json A JSON object or null; taken over.
/// @throws std::invalid_argument for an empty pointer or a value that is neither a JSON object nor
/// null, only when the filter takes the record; a record nobody takes is dropped without a throw.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void warnJson(const std::string& source, std::unique_ptr<Json::Value> json);
/// Queues a structured record at LogLevelError on the channel `source`.
/// @param source The channel's dotted name.
/// @param json A JSON object or null; taken over.
/// @throws std::invalid_argument for an empty pointer or a value that is neither a JSON object nor
/// null, only when the filter takes the record; a record nobody takes is dropped without a throw.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void errorJson(const std::string& source, std::unique_ptr<Json::Value> json);
/// Queues a structured record at LogLevelFatal on the channel `source`.
/// @param source The channel's dotted name.
/// @param json A JSON object or null; taken over.
/// @throws std::invalid_argument for an empty pointer or a value that is neither a JSON object nor
/// null, only when the filter takes the record; a record nobody takes is dropped without a throw.
/// @blocks Only while the manager's queue is full, until its writer has made room.
/// @ingroup api_logging
void fatalJson(const std::string& source, std::unique_ptr<Json::Value> json);

/// Whether a record of `level` from `source` would be taken now by the default manager.
/// @param source The channel's dotted name.
/// @param level The level.
/// @return True when the record would be taken.
/// @ingroup api_logging
bool isLogEnabled(const char* source, LogLevel level);

}  // namespace util
}  // namespace system
}  // namespace kiro
