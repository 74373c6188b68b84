#pragma once

namespace kiro {
namespace system {
namespace util {

/// Severity of a log record. Levels compare as integers: a record passes a threshold when its level
/// is greater than or equal to it. Any 32-bit value may be carried (records keep what they were given).
/// @ingroup api_logging
enum LogLevel : int {
    /// Details for debugging ("DBUG").
    LogLevelDebug = 0,
    /// Normal events ("INFO").
    LogLevelInfo = 1,
    /// Something unexpected the SDK handled ("WARN").
    LogLevelWarn = 2,
    /// A failed operation ("ERRO").
    LogLevelError = 3,
    /// A failure the program cannot go on after ("FATL").
    LogLevelFatal = 4,
};

/// Four-letter tag of a level ("DBUG", "INFO", "WARN", "ERRO", "FATL"). Never throws.
/// @param level The level; any value.
/// @return A static text; any value outside 1..4 yields "DBUG".
/// @ingroup api_logging
const char* logLevelToString(LogLevel level);

}  // namespace util
}  // namespace system
}  // namespace kiro
