#pragma once

#include <cstdio>
#include <string>

#include <boost/shared_ptr.hpp>

#include "kiro/system/util/log_appender.h"

namespace kiro {
namespace system {
namespace util {

/// Writes each record as one line "[<source>] [<TAG>] <text>": debug and info records to standard
/// output, warn and above to standard error, each line flushed.
///
/// When the line's stream is a terminal the line is coloured with ANSI sequences (debug dark grey,
/// info green, warn yellow, error and fatal bright red) and the colour is reset before the newline;
/// otherwise no escape sequence is written. Control characters in the source and the text (bytes below
/// 0x20 except tab and newline, DEL, and the UTF-8 forms of U+0080..U+009F) are written as visible
/// escapes ("\x1B", "\u009B"), so a message can never drive the terminal. Write errors are ignored;
/// never throws.
/// @thread log() runs on the log manager's writer thread.
/// @ingroup api_logging
class ConsoleLogAppender : public LogAppender {
public:
    /// An appender on standard output and standard error.
    /// @param level The threshold.
    explicit ConsoleLogAppender(LogLevel level);
    /// The same over other streams (for example a pseudo terminal or a pipe); the streams are not
    /// closed by the appender and must outlive it.
    /// @param level The threshold.
    /// @param out The stream of debug and info lines.
    /// @param err The stream of warn, error and fatal lines.
    ConsoleLogAppender(LogLevel level, std::FILE* out, std::FILE* err);

    /// Writes the record's line.
    /// @param record The record.
    /// @thread The log manager's writer thread.
    void log(const boost::shared_ptr<const LogData>& record) override;

private:
    std::FILE* out_;
    std::FILE* err_;
};

/// The console line of a record without colour, with control characters escaped.
/// @param record The record.
/// @return The line, ending in "\n".
/// @ingroup api_logging
std::string formatConsoleLine(const LogData& record);

/// Appends `text` to `out`, writing control characters as visible escapes (see ConsoleLogAppender).
/// @param[in,out] out The text to append to.
/// @param text The text to append.
/// @ingroup api_logging
void appendWithoutControlCharacters(std::string& out, const std::string& text);

}  // namespace util
}  // namespace system
}  // namespace kiro
