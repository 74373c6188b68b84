// kiro:threaded
#include <printf.h>

#include <atomic>
#include <cstdarg>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <json/value.h>
#include <boost/make_shared.hpp>

#include "kiro/system/util/log_manager.h"
#include "kiro/system/util/logger.h"
#include "support/recording_log_appender.h"

namespace {

using namespace kiro::system::util;
using kiro::test::RecordingLogAppender;

// A printf conversion ("%W") that counts how often it is formatted, to see whether a call formatted.
std::atomic<int> formatCount{0};

// Handler for the custom %W conversion: each call bumps formatCount and writes a single "W", so
// the counter shows exactly how many times a format string containing %W was expanded. It returns
// fprintf's count of characters written.
int printCounted(FILE* stream, const struct printf_info*, const void* const*) {
    ++formatCount;
    return std::fprintf(stream, "W");
}

// Tells printf that %W consumes one int argument. Returning 1 reports that one argument is
// consumed; argtypes and sizes are only filled when printf has room for at least one entry (n >
// 0).
int countedArgInfo(const struct printf_info*, size_t n, int* argtypes, int* sizes) {
    if (n > 0) {
        argtypes[0] = PA_INT;
        sizes[0] = sizeof(int);
    }
    return 1;
}

// Registration runs during static initialisation, and register_printf_specifier returns 0 on
// success. Tests that depend on %W assert this flag first, so a failed registration shows up as a
// clear failure rather than a wrong count.
const bool registered = register_printf_specifier('W', printCounted, countedArgInfo) == 0;

// Goes around the compiler's format check, which does not know "%W".
void logUnchecked(const char* source, LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The va_list is handed on whole to vlog, and va_end follows only after vlog returns, so vlog
    // reads live arguments.
    vlog(source, level, fmt, args);
    va_end(args);
}

// Each test works on the process's default manager with a fresh appender and global filter.
class LoggerTest : public ::testing::Test {
protected:
    // The default manager is shared by every test in the process, so its appenders and global
    // filter are reset here; otherwise state left by an earlier test would change which records
    // are taken. The fresh appender takes Info and above.
    void SetUp() override {
        manager = LogManager::defaultManager();
        manager->clearAppenders();
        manager->setGlobalFilter(LogAppenderConfig());
        appender = boost::make_shared<RecordingLogAppender>(LogLevelInfo);
    }
    // Clears appenders so this test's appender does not stay attached to the shared manager after
    // the test ends.
    void TearDown() override { manager->clearAppenders(); }

    // Waits until the writer has delivered `n` records.
    std::vector<std::string> texts(std::size_t n) {
        // Records are delivered asynchronously, so this waits for them. EXPECT rather than ASSERT
        // lets the helper still return whatever text has arrived.
        EXPECT_TRUE(appender->waitForCount(n));
        return appender->texts();
    }

    boost::shared_ptr<LogManager> manager;
    boost::shared_ptr<RecordingLogAppender> appender;
};

// Three calls are each refused for a different reason, and none of them may expand %W. A fourth
// call is taken and must be formatted exactly once.
TEST_F(LoggerTest, FilteredOutCallIsNeverFormatted) {
    ASSERT_TRUE(registered);
    formatCount = 0;
    logUnchecked("kiro.x", LogLevelFatal, "%W", 1);  // no appender at all
    manager->addAppender(appender);
    logUnchecked("kiro.x", LogLevelDebug, "%W", 1);  // below the appender's level
    // The global filter now admits Debug and above but excludes "kiro.x"; the call below shows
    // that a child source such as "kiro.x.y" is excluded too.
    manager->setGlobalFilter(LogAppenderConfig{LogLevelDebug, {"kiro.x"}, {}});
    logUnchecked("kiro.x.y", LogLevelFatal, "%W", 1);  // excluded
    EXPECT_EQ(0, formatCount.load());

    // "kiro.z" is not excluded, and Warn passes both the global Debug level and the appender's
    // Info level.
    logUnchecked("kiro.z", LogLevelWarn, "%W", 1);
    EXPECT_EQ(1, formatCount.load());
    EXPECT_EQ((std::vector<std::string>{"W"}), texts(1));
}

TEST_F(LoggerTest, LevelCallsAndFreeFunctionsReachTheDefaultManager) {
    // Lowered to Debug so the logger.debug call below is taken along with the others.
    appender->setLogLevel(LogLevelDebug);
    manager->addAppender(appender);
    Logger logger("kiro.test.Logger");
    logger.debug("d%d", 0);
    logger.info("i%s", "1");
    logger.warn("w%c", '2');
    logger.error("e%u", 3u);
    logger.fatal("f%.1f", 4.0);
    logger.log(LogLevelWarn, "l%ld", 5L);
    kiro::system::util::info("kiro.free", "free %d", 6);
    kiro::system::util::log("kiro.free", LogLevelError, "free %d", 7);
    std::unique_ptr<Json::Value> json(new Json::Value(Json::objectValue));
    (*json)["n"] = 8;
    // logJson takes ownership of the value, and the record text is its compact rendering: {"n":8}.
    logger.logJson(LogLevelInfo, std::move(json));
    warnJson("kiro.free", std::unique_ptr<Json::Value>(new Json::Value(Json::objectValue)));

    // Ten calls were made: six logger calls, two free text functions and two JSON calls. Their
    // records must arrive in call order.
    ASSERT_TRUE(appender->waitForCount(10));
    std::vector<RecordingLogAppender::Record> records = appender->records();
    struct Expected {
        const char* source;
        LogLevel level;
        const char* text;
    } expected[] = {
        {"kiro.test.Logger", LogLevelDebug, "d0"},       {"kiro.test.Logger", LogLevelInfo, "i1"},
        {"kiro.test.Logger", LogLevelWarn, "w2"},        {"kiro.test.Logger", LogLevelError, "e3"},
        {"kiro.test.Logger", LogLevelFatal, "f4.0"},     {"kiro.test.Logger", LogLevelWarn, "l5"},
        {"kiro.free", LogLevelInfo, "free 6"},           {"kiro.free", LogLevelError, "free 7"},
        {"kiro.test.Logger", LogLevelInfo, "{\"n\":8}"}, {"kiro.free", LogLevelWarn, "{}"},
    };
    ASSERT_EQ(10u, records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].source, records[i]->getLogSource());
        EXPECT_EQ(expected[i].level, records[i]->getLogLevel());
        EXPECT_EQ(expected[i].text, records[i]->getStringOfLog());
    }
}

// Texts up to 65535 bytes arrive whole; 65536 and 70000 bytes are cut to 65535. A letter every
// 1000 bytes marks the position, for example 'b' at offset 27000 ('a' + 27 % 26), so a shifted or
// wrongly cut text fails the comparison.
TEST_F(LoggerTest, LongTextIsCutAt65535Bytes) {
    manager->addAppender(appender);
    struct Case {
        std::size_t length;
        std::size_t kept;
    } cases[] = {{0, 0}, {65534, 65534}, {65535, 65535}, {65536, 65535}, {70000, 65535}};
    for (const Case& c : cases) {
        std::string text(c.length, 'x');
        for (std::size_t i = 0; i < text.size(); i += 1000)
            text[i] = static_cast<char>('a' + (i / 1000) % 26);
        kiro::system::util::info("kiro.long", "%s", text.c_str());
    }
    std::vector<std::string> got = texts(5);
    ASSERT_EQ(5u, got.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(cases[i].length);
        std::string text(cases[i].length, 'x');
        for (std::size_t j = 0; j < text.size(); j += 1000)
            text[j] = static_cast<char>('a' + (j / 1000) % 26);
        EXPECT_EQ(text.substr(0, cases[i].kept), got[i]);
    }
}

// A bad value is refused only once the filter has taken the record: one nobody takes is dropped quietly.
TEST_F(LoggerTest, LogJsonRefusesABadValueOnlyWhenTheRecordIsTaken) {
    // The exclude entry refuses its source even at Fatal. The include entry forces its source
    // through below the appender's Info level.
    appender->excludeLogSources().push_back("kiro.json.excluded");
    appender->includeLogSources().push_back("kiro.json.forced");
    manager->addAppender(appender);  // takes info and up
    struct Case {
        const char* name;
        const char* source;
        LogLevel level;
        bool taken;
    } cases[] = {
        {"below the appender's level", "kiro.json", LogLevelDebug, false},
        {"excluded source", "kiro.json.excluded", LogLevelFatal, false},
        {"taken", "kiro.json", LogLevelInfo, true},
        {"forced source below the level", "kiro.json.forced", LogLevelDebug, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logger logger(c.source);
        for (int pass = 0; pass < 2; ++pass) {
            // Pass 0 passes a null pointer and pass 1 passes an array. Both are refused when the
            // record is taken and dropped without error when it is not.
            std::unique_ptr<Json::Value> bad(pass == 0 ? nullptr : new Json::Value(Json::arrayValue));
            if (c.taken) {
                EXPECT_THROW(logger.logJson(c.level, std::move(bad)), std::invalid_argument);
            } else {
                EXPECT_NO_THROW(logger.logJson(c.level, std::move(bad)));
            }
        }
        if (c.taken) {
            // A bare number is refused the same way through the free function.
            EXPECT_THROW(kiro::system::util::logJson(c.source, c.level,
                                                     std::unique_ptr<Json::Value>(new Json::Value(1))),
                         std::invalid_argument);
        } else {
            EXPECT_NO_THROW(kiro::system::util::logJson(c.source, c.level,
                                                        std::unique_ptr<Json::Value>(new Json::Value(1))));
        }
    }
    // Null is a valid structured record, and nothing refused reached the appender.
    infoJson("kiro.json", std::unique_ptr<Json::Value>(new Json::Value()));
    EXPECT_EQ((std::vector<std::string>{"null"}), texts(1));

    manager->clearAppenders();  // no appender at all: nothing is taken, nothing throws
    // The unique_ptr is empty, but with no appender the record is not taken, so it is dropped
    // without throwing.
    EXPECT_NO_THROW(fatalJson("kiro.json", std::unique_ptr<Json::Value>()));
}

TEST_F(LoggerTest, IsEnabledFollowsTheFilter) {
    Logger logger("kiro.system.config");
    // With no appender attached, even Fatal is disabled.
    EXPECT_FALSE(logger.isEnabled(LogLevelFatal));
    appender->setLogLevel(LogLevelWarn);
    manager->addAppender(appender);
    EXPECT_FALSE(logger.isEnabled(LogLevelInfo));
    EXPECT_TRUE(logger.isEnabled(LogLevelWarn));
    EXPECT_TRUE(isLogEnabled("kiro.other", LogLevelError));
    // The global level is raised to Fatal, but the include entry "kiro.system" forces its child
    // source "kiro.system.config" through at any level, even below the appender's Warn.
    manager->setGlobalFilter(LogAppenderConfig{LogLevelFatal, {}, {"kiro.system"}});
    EXPECT_TRUE(logger.isEnabled(LogLevelDebug));  // forced
}

// One thread keeps switching the name between a short and a long string while the main thread logs
// 2000 records. Every record must carry one of the two names whole, never a torn mix of both.
TEST_F(LoggerTest, RenamingWhileLoggingKeepsEachRecordsNameWhole) {
    manager->addAppender(appender);
    Logger logger("kiro.name.a");
    std::atomic<bool> stop{false};
    std::thread renamer([&] {
        for (int i = 0; !stop; ++i)
            logger.setName(i % 2 ? "kiro.name.a" : "kiro.name.bbbbbbbbbbbbbbbbbbbbbbbb");
    });
    const int kRecords = 2000;
    for (int i = 0; i < kRecords; ++i) logger.info("r");
    stop = true;
    renamer.join();
    ASSERT_TRUE(appender->waitForCount(kRecords));
    for (const RecordingLogAppender::Record& record : appender->records()) {
        const std::string& source = record->getLogSource();
        ASSERT_TRUE(source == "kiro.name.a" || source == "kiro.name.bbbbbbbbbbbbbbbbbbbbbbbb") << source;
    }
    // A copied logger has its own name, so renaming the copy leaves the original unchanged.
    Logger copy(logger);
    copy.setName("kiro.copy");
    EXPECT_EQ("kiro.copy", copy.getName());
    EXPECT_NE("kiro.copy", logger.getName());
}

// SetUp has already fetched the default manager, so replacing it now has no effect. Passing a null
// manager is rejected with invalid_argument.
TEST_F(LoggerTest, SetDefaultManagerAfterFirstUseChangesNothing) {
    boost::shared_ptr<LogManager> other = boost::make_shared<LogManager>();
    LogManager::setDefaultManager(other);
    EXPECT_EQ(manager.get(), LogManager::defaultManager().get());
    EXPECT_THROW(LogManager::setDefaultManager(boost::shared_ptr<LogManager>()), std::invalid_argument);
}

}  // namespace
