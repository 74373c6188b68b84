/*
 * Checks how ConsoleLogAppender writes records as "[source] [TAG] text" lines. Lines go to the
 * output or error stream by level, and control characters are shown as escapes. A stream that is a
 * terminal gets a colour in front of the line and a reset before its newline. Temporary files
 * stand in for streams that are not terminals and are read back after a flush. A raw-mode pseudo
 * terminal stands in for an interactive one, and its master side is read with poll. The last test
 * checks what LogManager::addConsoleAppender adds, then empties the list again.
 */
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/system/util/console_log_appender.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_manager.h"

namespace {

using namespace kiro::system::util;

// Builds the record from a pointer and a length, so a text with an embedded NUL byte keeps it.
boost::shared_ptr<const LogData> record(const char* source, LogLevel level, const std::string& text) {
    return boost::make_shared<const LogData>(source, level, text.data(), text.size());
}

// Flushes first so the appender's buffered bytes reach the file, then reads it from the start.
std::string readAll(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

// Two temporary files standing in for standard output and standard error (not terminals).
struct FileStreams {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ~FileStreams() {
        std::fclose(out);
        std::fclose(err);
    }
};

// Debug and info go to standard output, and warn and above go to standard error. An out-of-range
// level such as 9 is tagged DBUG but still goes to the error stream. An empty text keeps the space
// after the tag.
TEST(ConsoleLogAppenderTest, LinesGoToTheLevelsStreamWithoutColourWhenNotATerminal) {
    struct Case {
        LogLevel level;
        const char* text;
        bool toErr;
        const char* line;
    } cases[] = {
        {LogLevelDebug, "starting", false, "[kiro.system.config] [DBUG] starting\n"},
        {LogLevelInfo, "ready", false, "[kiro.system.config] [INFO] ready\n"},
        {LogLevelWarn, "slow", true, "[kiro.system.config] [WARN] slow\n"},
        {LogLevelError, "failed", true, "[kiro.system.config] [ERRO] failed\n"},
        {LogLevelFatal, "gone", true, "[kiro.system.config] [FATL] gone\n"},
        {static_cast<LogLevel>(9), "odd", true, "[kiro.system.config] [DBUG] odd\n"},
        {LogLevelInfo, "", false, "[kiro.system.config] [INFO] \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FileStreams streams;
        // A threshold of Debug lets every level in the table through.
        ConsoleLogAppender appender(LogLevelDebug, streams.out, streams.err);
        appender.log(record("kiro.system.config", c.level, c.text));
        // Each stream must hold exactly the expected line or nothing at all.
        EXPECT_EQ(c.toErr ? "" : c.line, readAll(streams.out));
        EXPECT_EQ(c.toErr ? c.line : "", readAll(streams.err));
    }
}

TEST(ConsoleLogAppenderTest, ControlCharactersInSourceAndTextAreShownAsEscapes) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"clear\x1b[2Jscreen", "clear\\x1B[2Jscreen"},
        {"over\rwrite", "over\\x0Dwrite"},
        {"bell\x07 del\x7f nul" + std::string(1, '\0') + "!", "bell\\x07 del\\x7F nul\\x00!"},
        {"csi\xc2\x9b"
         "31m",
         "csi\\u009B31m"},
        {"tab\tand\nnewline stay", "tab\tand\nnewline stay"},
        {"utf-8 \xc3\xa9\xe2\x82\xac kept", "utf-8 \xc3\xa9\xe2\x82\xac kept"},
        {"lone \xc2", "lone \xc2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        FileStreams streams;
        ConsoleLogAppender appender(LogLevelDebug, streams.out, streams.err);
        appender.log(record("src", LogLevelInfo, c.text));
        EXPECT_EQ("[src] [INFO] " + c.shown + "\n", readAll(streams.out));
    }
    // formatConsoleLine escapes the source the same way it escapes the text.
    EXPECT_EQ("[a\\x1B]b] [WARN] x\n", formatConsoleLine(LogData("a\x1b]b", LogLevelWarn, "x")));
}

// A pseudo terminal in raw mode, so the bytes read from the master side are exactly those written.
class PseudoTerminal {
public:
    // If openpty fails, the constructor returns with stream_ still null, and each test checks for
    // that before using the terminal.
    PseudoTerminal() {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
        termios mode;
        ::tcgetattr(slave_, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(slave_, TCSANOW, &mode);
        // The stream takes over the slave descriptor and closes it in fclose, so the destructor
        // closes only master_ itself.
        stream_ = ::fdopen(slave_, "w");
    }
    ~PseudoTerminal() {
        if (stream_ != nullptr) std::fclose(stream_);
        if (master_ >= 0) ::close(master_);
    }
    std::FILE* stream() const { return stream_; }

    /// Reads what arrived until `expectedLength` bytes are there or nothing more comes for 2 s.
    std::string read(std::size_t expectedLength) {
        std::string text;
        while (text.size() < expectedLength) {
            pollfd pfd = {master_, POLLIN, 0};
            // Gives up after 2 s without data or on a poll error, so a short or missing output
            // returns what arrived instead of blocking.
            if (::poll(&pfd, 1, 2000) <= 0) break;
            char buffer[512];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::FILE* stream_ = nullptr;
};

TEST(ConsoleLogAppenderTest, TerminalLinesAreColouredPerLevelAndResetBeforeTheNewline) {
    struct Case {
        LogLevel level;
        const char* colour;
    } cases[] = {
        {LogLevelDebug, "\x1b[90m"}, {LogLevelInfo, "\x1b[32m"},  {LogLevelWarn, "\x1b[33m"},
        {LogLevelError, "\x1b[91m"}, {LogLevelFatal, "\x1b[91m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(logLevelToString(c.level));
        PseudoTerminal terminal;
        ASSERT_NE(nullptr, terminal.stream());
        // The same terminal serves both streams, as it does in an interactive shell.
        ConsoleLogAppender appender(LogLevelDebug, terminal.stream(), terminal.stream());
        // The text carries its own reset sequence, which must arrive escaped. Only the appender's
        // reset after the text reaches the terminal as a real escape.
        appender.log(record("kiro.x", c.level, "hi\x1b[0m"));
        const std::string expected =
            std::string(c.colour) + "[kiro.x] [" + logLevelToString(c.level) + "] hi\\x1B[0m\x1b[0m\n";
        EXPECT_EQ(expected, terminal.read(expected.size()));
    }
}

TEST(ConsoleLogAppenderTest, OnlyTheStreamThatIsATerminalGetsColours) {
    PseudoTerminal terminal;
    ASSERT_NE(nullptr, terminal.stream());
    std::FILE* err = std::tmpfile();
    // The terminal serves as output and a file as error, so whether to colour is decided for each
    // stream.
    ConsoleLogAppender appender(LogLevelDebug, terminal.stream(), err);
    appender.log(record("s", LogLevelInfo, "to terminal"));
    appender.log(record("s", LogLevelError, "to file"));
    const std::string coloured = "\x1b[32m[s] [INFO] to terminal\x1b[0m\n";
    EXPECT_EQ(coloured, terminal.read(coloured.size()));
    EXPECT_EQ("[s] [ERRO] to file\n", readAll(err));
    std::fclose(err);
}

TEST(ConsoleLogAppenderTest, AddConsoleAppenderAddsADebugConsoleAppenderWithEmptyLists) {
    LogManager manager;
    manager.addConsoleAppender();
    // The list is reached only through editAppenders. An ASSERT failing inside the lambda returns
    // from the lambda alone.
    manager.editAppenders([](LogAppenderConfig&, LogManager::AppenderList& appenders) {
        ASSERT_EQ(1u, appenders.size());
        const ConsoleLogAppender* console = dynamic_cast<const ConsoleLogAppender*>(appenders.front().get());
        ASSERT_NE(nullptr, console);
        EXPECT_EQ(LogLevelDebug, console->getLogLevel());
        EXPECT_TRUE(console->excludeLogSources().empty());
        EXPECT_TRUE(console->includeLogSources().empty());
        appenders.clear();  // nothing of this test reaches the real console
    });
}

}  // namespace
