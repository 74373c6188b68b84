#pragma once

namespace kiro {
namespace system {
namespace util {

/// Severity of a log record. Levels compare as integers: a record passes a threshold when its level
/// is greater than or equal to it. Any 32-bit value may be carried (records keep what they were given).
enum LogLevel : int {
    LogLevelDebug = 0,
    LogLevelInfo = 1,
    LogLevelWarn = 2,
    LogLevelError = 3,
    LogLevelFatal = 4,
};

/// Four-letter tag of a level ("DBUG", "INFO", "WARN", "ERRO", "FATL"); any value outside 1..4
/// yields "DBUG". The text is static. Never throws.
const char* logLevelToString(LogLevel level);

}  // namespace util
}  // namespace system
}  // namespace kiro
