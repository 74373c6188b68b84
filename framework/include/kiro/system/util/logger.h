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
/// room; it never waits when made on the writer thread itself (from an appender). Calls never throw
/// except logJson with an empty pointer or a value that is not a JSON object (std::invalid_argument).
///
/// All methods are safe to call concurrently, also with setName. Building a Logger does not create the
/// manager, so static Loggers are fine.
class Logger {
public:
    explicit Logger(const std::string& name);
    Logger(const Logger& other);
    Logger& operator=(const Logger& other);

    void debug(const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
    void info(const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
    void warn(const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
    void error(const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
    void fatal(const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
    void log(LogLevel level, const char* fmt, ...) KIRO_PRINTF_FORMAT(3, 4);

    void vdebug(const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
    void vinfo(const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
    void vwarn(const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
    void verror(const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
    void vfatal(const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
    void vlog(LogLevel level, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(3, 0);

    /// Queues a structured record; `json` must be a JSON object (or null).
    void logJson(LogLevel level, std::unique_ptr<Json::Value> json);

    /// True when a record of `level` on this channel would be taken now. Use it to skip building
    /// costly log text (the printf-style calls already skip formatting on their own).
    bool isEnabled(LogLevel level) const;

    std::string getName() const;
    void setName(const std::string& name);

private:
    boost::shared_ptr<const std::string> sharedName() const;

    mutable boost::mutex mutex_;
    // Replaced as a whole, never changed in place: a call holding a copy keeps a stable name.
    boost::shared_ptr<const std::string> name_;
};

// Free functions: the channel is the first argument. Same behaviour as the Logger methods.
void debug(const char* source, const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
void info(const char* source, const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
void warn(const char* source, const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
void error(const char* source, const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
void fatal(const char* source, const char* fmt, ...) KIRO_PRINTF_FORMAT(2, 3);
void log(const char* source, LogLevel level, const char* fmt, ...) KIRO_PRINTF_FORMAT(3, 4);

void vdebug(const char* source, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
void vinfo(const char* source, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
void vwarn(const char* source, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
void verror(const char* source, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
void vfatal(const char* source, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(2, 0);
/// The core of every text call: filter, then format, then queue.
void vlog(const char* source, LogLevel level, const char* fmt, va_list args) KIRO_PRINTF_FORMAT(3, 0);

/// Structured records; `json` must be a JSON object (or null), else std::invalid_argument.
void logJson(const std::string& source, LogLevel level, std::unique_ptr<Json::Value> json);
void debugJson(const std::string& source, std::unique_ptr<Json::Value> json);
void infoJson(const std::string& source, std::unique_ptr<Json::Value> json);
void warnJson(const std::string& source, std::unique_ptr<Json::Value> json);
void errorJson(const std::string& source, std::unique_ptr<Json::Value> json);
void fatalJson(const std::string& source, std::unique_ptr<Json::Value> json);

/// True when a record of `level` from `source` would be taken now by the default manager.
bool isLogEnabled(const char* source, LogLevel level);

}  // namespace util
}  // namespace system
}  // namespace kiro
