// kiro:threaded
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>

#include "kiro/system/util/file_log_appender.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_manager.h"
#include "kiro/system/util/logger.h"
#include "support/channel_reports.h"
#include "support/scratch_directory.h"

namespace {

using namespace kiro::system::util;
using kiro::test::readTestFile;
using kiro::test::ScratchDirectory;
using kiro::test::writeTestFile;

// Wraps a LogData in the shared pointer that FileLogAppender::log takes, for tests that feed an
// appender directly without a LogManager.
boost::shared_ptr<const LogData> record(const char* source, LogLevel level, const std::string& text) {
    return boost::make_shared<const LogData>(source, level, text);
}

// The warnings of the log file code that reach the default log manager.
class LogFileReports : public kiro::test::ChannelReports {
public:
    // Collects what is reported on the "kiro.system.util.log" channel, the same name that prefixes
    // the warning on standard error in ReportGoesToStandardErrorWhenNoAppenderTakesIt, so texts()
    // holds the appender's own warnings.
    LogFileReports() : ChannelReports("kiro.system.util.log") {}
};

// "[", blanks, digits, ".", three digits, "] ": the time of a file line; its length, or 0.
std::size_t timePrefixLength(const std::string& line) {
    // Worked example: "[      12.345] x" passes the '[' (i=1), six blanks (i=7) and "12" (i=9),
    // finds '.' at 9 and digits at 10..12, then "] " at 13, and returns 15.
    std::size_t i = 0;
    // The size check makes reading line[0] in range; the post-increment leaves i on the first
    // character after '['.
    if (line.size() < 2 || line[i++] != '[') return 0;
    while (i < line.size() && line[i] == ' ') ++i;
    // Remembers where digits must start, so a prefix with blanks but no digits is refused.
    const std::size_t digits = i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    // Six more characters, ".ddd] ", must fit before any of them is read; this bounds both the
    // digit loop and the compare below.
    if (i == digits || i + 6 > line.size() || line[i] != '.') return 0;
    for (std::size_t k = i + 1; k < i + 4; ++k) {
        if (!std::isdigit(static_cast<unsigned char>(line[k]))) return 0;
    }
    if (line.compare(i + 4, 2, "] ") != 0) return 0;
    return i + 6;
}

// The lines of a file with the time in their first brackets replaced by "T".
std::vector<std::string> linesWithoutTime(const std::string& text) {
    // Splits on '\n' only; a final newline adds no empty entry, and empty text gives an empty
    // vector. Embedded NUL bytes stay in the lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t prefix = timePrefixLength(line);
        // A line without a valid time is kept but marked "UNTIMED ", so a missing or malformed
        // time shows up in the failed comparison instead of passing unnoticed.
        lines.push_back(prefix > 0 ? "[T] " + line.substr(prefix) : "UNTIMED " + line);
        // Steps past the newline; for the last line end equals the size, so start goes beyond it
        // and the loop ends.
        start = end + 1;
    }
    return lines;
}

// Seconds are printed in a 12-wide field with three decimals: 12345 ms gives "      12.345", 7 ms
// gives "       0.007". A value too wide, like 123456789012 ms, widens the field rather than being
// cut. Each level has a four-letter tag.
TEST(FileLogAppenderTest, FileLineHasPaddedSecondsSourceTagAndText) {
    struct Case {
        long long ms;
        LogLevel level;
        const char* expected;
    } cases[] = {
        {12345, LogLevelWarn, "[      12.345] [kiro.system.config] [WARN] text\n"},
        {0, LogLevelDebug, "[       0.000] [kiro.system.config] [DBUG] text\n"},
        {7, LogLevelFatal, "[       0.007] [kiro.system.config] [FATL] text\n"},
        {123456789012LL, LogLevelInfo, "[123456789.012] [kiro.system.config] [INFO] text\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, formatLogFileLine(c.ms, LogData("kiro.system.config", c.level, "text")));
    }
}

TEST(FileLogAppenderTest, SecondsMatchPrintfOfTheMillisecondsOverThousand) {
    const LogData data("s", LogLevelInfo, "t");
    for (long long ms :
         {0LL, 1LL, 999LL, 1000LL, 1001LL, 99999999LL, 999999999999LL, 1000000000000LL, 4611686018427387LL}) {
        SCOPED_TRACE(ms);
        char expected[64];
        // The expected line comes from printf's own "%12.3f" of ms/1000.0, so the formatter must
        // round exactly as printf does across the whole range listed.
        std::snprintf(expected, sizeof expected, "[%12.3f] [s] [INFO] t\n", static_cast<double>(ms) / 1000.0);
        EXPECT_EQ(expected, formatLogFileLine(ms, data));
    }
}

TEST(FileLogAppenderTest, WritesOneTimedLinePerRecordAndCreatesMissingDirectories) {
    ScratchDirectory dir;
    const std::string path = dir.file("a/b/app.log");
    {
        LogManager manager;
        // The Info threshold drops the Debug record below; the path's directories "a/b" do not
        // exist yet, so the appender has to create them.
        manager.addAppender(boost::make_shared<FileLogAppender>(path, LogLevelInfo, true, false, false));
        manager.log("kiro.x", LogLevelInfo, "first");
        manager.log("kiro.x", LogLevelDebug, "dropped");
        // The explicit length of 10 keeps the NUL and the bytes after it; the expected 30-byte
        // line is the 20-byte "[T] [kiro.y] [ERRO] " plus these 10.
        manager.log("kiro.y", LogLevelError, std::string("nul \0 kept", 10));
        // Shutdown returns only once the queued records were handled (the full-disk test relies on
        // the same), so the file is complete before it is read.
        manager.shutdown();
    }
    const std::vector<std::string> expected = {"[T] [kiro.x] [INFO] first",
                                               std::string("[T] [kiro.y] [ERRO] nul \0 kept", 30)};
    EXPECT_EQ(expected, linesWithoutTime(readTestFile(path)));
}

TEST(FileLogAppenderTest, AppendBackupAndTruncateModes) {
    struct Case {
        const char* name;
        bool append;
        bool backup;
        std::vector<std::string> existingBackups;
        const char* expectedBackup;  // the name the old content moves to, or null
        bool keepsOldContent;
    } cases[] = {
        {"append adds after the old lines", true, false, {}, nullptr, true},
        {"append never renames", true, true, {}, nullptr, true},
        {"no append truncates", false, false, {}, nullptr, false},
        {"backup moves to .1", false, true, {}, "app.log.1", false},
        {"backup takes the first free number", false, true, {"app.log.1"}, "app.log.2", false},
        {"backup counts past several",
         false,
         true,
         {"app.log.1", "app.log.2", "app.log.3"},
         "app.log.4",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        const std::string path = dir.file("app.log");
        // Each case starts from a file holding one known line of 9 bytes.
        ASSERT_TRUE(writeTestFile(path, "old line\n"));
        for (const std::string& name : c.existingBackups) {
            // A prior backup holds its own name as content, so the checks below prove it was
            // neither overwritten nor renamed.
            ASSERT_TRUE(writeTestFile(dir.file(name), name));
        }
        {
            // The appender lives in a block so its destructor runs before the file is read.
            FileLogAppender appender(path, LogLevelDebug, c.append, c.backup, false);
            ASSERT_TRUE(appender.isOpen());
            appender.log(record("s", LogLevelInfo, "new"));
        }
        const std::string content = readTestFile(path);
        // Either the old line still opens the file (append) or it is gone (truncate or backup);
        // the 9 is the length of "old line\n".
        EXPECT_EQ(c.keepsOldContent, content.compare(0, 9, "old line\n") == 0) << content;
        EXPECT_EQ(std::vector<std::string>{"[T] [s] [INFO] new"},
                  linesWithoutTime(c.keepsOldContent ? content.substr(9) : content));
        if (c.expectedBackup != nullptr) {
            EXPECT_EQ("old line\n", readTestFile(dir.file(c.expectedBackup)));
        }
        // Numbering skips taken names without touching them: with .1 to .3 present the old content
        // goes to .4.
        for (const std::string& name : c.existingBackups) {
            EXPECT_EQ(name, readTestFile(dir.file(name)));
        }
    }
}

TEST(FileLogAppenderTest, FailedBackupMoveIsReportedAndTheOldLinesAreKept) {
    ScratchDirectory dir;
    const std::string path = dir.file("app.log");
    ASSERT_TRUE(writeTestFile(path, "old line\n"));
    // A dangling link is no file to the backup search, yet the no-replace move refuses it.
    ASSERT_EQ(0, ::symlink(dir.file("nowhere").c_str(), dir.file("app.log.1").c_str()));
    // Created before the appender, so the warning raised while opening is captured.
    LogFileReports reports;
    {
        FileLogAppender appender(path, LogLevelDebug, false, true, false);
        ASSERT_TRUE(appender.isOpen());
        appender.log(record("s", LogLevelInfo, "new"));
    }
    const std::vector<std::string> texts = reports.texts();
    // Exactly one warning: the failed move is reported once, and the append that follows raises
    // none.
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(0u, texts[0].find("Failed to back up log file " + path + " to " + path + ".1")) << texts[0];
    const std::string content = readTestFile(path);
    // When the backup move fails, the appender keeps the old lines and writes after them instead
    // of truncating.
    ASSERT_EQ(0u, content.find("old line\n"));
    EXPECT_EQ(std::vector<std::string>{"[T] [s] [INFO] new"}, linesWithoutTime(content.substr(9)));
}

TEST(FileLogAppenderTest, UnusablePathsAreReportedAndLeaveNoFile) {
    ScratchDirectory dir;
    ASSERT_TRUE(writeTestFile(dir.file("plain"), "x"));
    boost::filesystem::create_directories(dir.file("adir"));
    struct Case {
        std::string path;
        std::string report;
    } cases[] = {
        {dir.file("plain/app.log"), "Failed to create log file path " + dir.file("plain") + " ."},
        {dir.file("adir"), "Failed to open log file " + dir.file("adir") + " for append"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogFileReports reports;
        FileLogAppender appender(c.path, LogLevelDebug, true, false, false);
        EXPECT_FALSE(appender.isOpen());
        // Logging to an appender that never opened adds no second report: the expected list has
        // one entry.
        appender.log(record("s", LogLevelInfo, "nowhere"));
        EXPECT_EQ(std::vector<std::string>{c.report}, reports.texts());
    }
    EXPECT_EQ("x", readTestFile(dir.file("plain")));
}

TEST(FileLogAppenderTest, ReportGoesToStandardErrorWhenNoAppenderTakesIt) {
    ScratchDirectory dir;
    ASSERT_TRUE(writeTestFile(dir.file("plain"), "x"));
    testing::internal::CaptureStderr();
    FileLogAppender appender(dir.file("plain/app.log"), LogLevelDebug, true, false, false);
    const std::string err = testing::internal::GetCapturedStderr();
    // With no appender on the default manager, the warning goes to standard error as "[channel]
    // [WARN] text" with no time prefix, unlike lines in a log file.
    EXPECT_EQ("[kiro.system.util.log] [WARN] Failed to create log file path " + dir.file("plain") + " .\n",
              err);
}

TEST(FileLogAppenderTest, FullDiskReportsOnceAndDoesNotHoldUpTheWriter) {
    testing::internal::CaptureStderr();
    {
        LogManager manager;
        boost::shared_ptr<FileLogAppender> appender =
            boost::make_shared<FileLogAppender>("/dev/full", LogLevelDebug, true, false, false);
        ASSERT_TRUE(appender->isOpen());
        manager.addAppender(appender);
        for (int i = 0; i < 200; ++i) manager.log("kiro.x", LogLevelInfo, std::string(100, 'x'));
        manager.shutdown();  // returns once all 200 were tried
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // The exact comparison proves 200 failed writes produce one warning, not one per record.
    EXPECT_EQ("[kiro.system.util.log] [WARN] Failed to write log file /dev/full: No space left on device\n",
              err);
}

TEST(FileLogAppenderTest, NameWithoutDirectoryGoesToTheCurrentDirectory) {
    ScratchDirectory dir;
    // Saved so the working directory can be restored before the file check, leaving later tests in
    // the directory they started in.
    char previous[4096];
    ASSERT_NE(nullptr, ::getcwd(previous, sizeof previous));
    ASSERT_EQ(0, ::chdir(dir.path().c_str()));
    {
        // A bare name resolves against the working directory, here the scratch directory.
        FileLogAppender appender(std::string("here.log"), LogLevelDebug, true, false, false);
        EXPECT_TRUE(appender.isOpen());
        appender.log(record("s", LogLevelInfo, "local"));
    }
    ASSERT_EQ(0, ::chdir(previous));
    EXPECT_EQ(std::vector<std::string>{"[T] [s] [INFO] local"},
              linesWithoutTime(readTestFile(dir.file("here.log"))));
}

TEST(FileLogAppenderTest, WideNameTruncatesAndWritesTheByteOrderMark) {
    ScratchDirectory dir;
    const std::string path = dir.file("wide.log");
    ASSERT_TRUE(writeTestFile(path, "old line\n"));
    const std::wstring wide(path.begin(), path.end());
    {
        // Even with true passed, the wide-name constructor starts the file afresh: the old line is
        // gone and the file begins with the mark.
        FileLogAppender appender(wide, LogLevelDebug, true);
        ASSERT_TRUE(appender.isOpen());
        appender.log(record("s", LogLevelWarn, "w"));
    }
    const std::string content = readTestFile(path);
    ASSERT_EQ(0u, content.find("\xEF\xBB\xBF"));
    // The three mark bytes are skipped before the lines are compared.
    EXPECT_EQ(std::vector<std::string>{"[T] [s] [WARN] w"}, linesWithoutTime(content.substr(3)));
}

TEST(FileLogAppenderTest, AddFileAppenderAppendsAtDebugLevel) {
    ScratchDirectory dir;
    const std::string path = dir.file("added.log");
    ASSERT_TRUE(writeTestFile(path, "old line\n"));
    {
        LogManager manager;
        // addFileAppender keeps the old content and lets Debug records through, as the checks
        // below show.
        manager.addFileAppender(path);
        manager.log("s", LogLevelDebug, "debug too");
        manager.shutdown();
    }
    const std::string content = readTestFile(path);
    ASSERT_EQ(0u, content.find("old line\n"));
    EXPECT_EQ(std::vector<std::string>{"[T] [s] [DBUG] debug too"}, linesWithoutTime(content.substr(9)));
}

}  // namespace
