/*
 * Writes log records to the console as "[source] [LEVEL] message" lines, with levels below warning
 * on one stream and the rest on another. Lines are coloured only when the stream is a terminal.
 * Control characters in the source and message are escaped first, so escape characters in record
 * text print as visible text. formatConsoleLine gives the same line without colour.
 */
#include "kiro/system/util/console_log_appender.h"

#include <cstdio>
#include <string>

#include <unistd.h>

#include <boost/make_shared.hpp>

#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_manager.h"

namespace kiro {
namespace system {
namespace util {

namespace {

// The default covers Debug and every level not listed.
const char* colourOf(LogLevel level) {
    switch (level) {
        case LogLevelInfo:
            return "\x1b[32m";  // green
        case LogLevelWarn:
            return "\x1b[33m";  // yellow
        case LogLevelError:
        case LogLevelFatal:
            return "\x1b[91m";  // bright red
        default:
            return "\x1b[90m";  // dark grey
    }
}

const char kReset[] = "\x1b[0m";

// A stream without a descriptor counts as not a terminal.
bool isTerminal(std::FILE* stream) {
    const int fd = ::fileno(stream);
    return fd >= 0 && ::isatty(fd) == 1;
}

void appendLine(std::string& line, const LogData& record) {
    line += '[';
    appendWithoutControlCharacters(line, record.getLogSource());
    line += "] [";
    line += logLevelToString(record.getLogLevel());
    line += "] ";
    appendWithoutControlCharacters(line, record.getStringOfLog());
}

}  // namespace

// Each C0 control except tab and newline, and DEL, becomes \xHH; e.g. ESC (0x1b) becomes \x1B.
// Other bytes, including invalid UTF-8, are copied unchanged.
void appendWithoutControlCharacters(std::string& out, const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // The C1 controls (CSI among them) in their UTF-8 form.
            const unsigned char next = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += hex[next >> 4];
            out += hex[next & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
}

std::string formatConsoleLine(const LogData& record) {
    std::string line;
    appendLine(line, record);
    line += '\n';
    return line;
}

ConsoleLogAppender::ConsoleLogAppender(LogLevel level) : ConsoleLogAppender(level, stdout, stderr) {}

ConsoleLogAppender::ConsoleLogAppender(LogLevel level, std::FILE* out, std::FILE* err)
    : LogAppender(level), out_(out), err_(err) {}

void ConsoleLogAppender::log(const boost::shared_ptr<const LogData>& record) {
    if (!record) return;
    // Levels below Warn go to out_, the rest to err_; a null stream drops the record.
    std::FILE* stream = record->getLogLevel() < LogLevelWarn ? out_ : err_;
    if (stream == nullptr) return;
    const bool colour = isTerminal(stream);
    std::string line;
    line.reserve(record->getLogSource().size() + record->getStringOfLog().size() + 32);
    if (colour) line += colourOf(record->getLogLevel());
    appendLine(line, *record);
    if (colour) line += kReset;
    line += '\n';
    // One write per line keeps lines whole when other code prints to the same stream.
    std::fwrite(line.data(), 1, line.size(), stream);
    // Flushing each line makes it appear at once even on a buffered stream.
    std::fflush(stream);
}

void LogManager::addConsoleAppender() {
    addAppender(boost::shared_ptr<LogAppender>(new ConsoleLogAppender(LogLevelDebug)));
}

}  // namespace util
}  // namespace system
}  // namespace kiro
