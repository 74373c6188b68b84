/*
 * Checks how LogData holds either text or a JSON object, and how logLevelToString names levels.
 * Text records keep exactly the bytes they were given, and all of them point to one shared null
 * JSON value. JSON records render as compact text. The setters switch a record between the two
 * kinds while keeping its source and level. Bad input throws and leaves the record as it was.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <json/value.h>

#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_level.h"

namespace {

using kiro::system::util::LogData;
using kiro::system::util::LogLevel;

// Levels 0 to 4 have their own four-letter tags. Any other value, such as 5 or -1, reads as DBUG,
// the same tag as level 0.
TEST(LogLevelTest, TagsAndOutOfRangeValuesReadAsDebug) {
    struct Case {
        int level;
        const char* tag;
    } cases[] = {{0, "DBUG"}, {1, "INFO"}, {2, "WARN"}, {3, "ERRO"}, {4, "FATL"}, {5, "DBUG"}, {-1, "DBUG"}};
    for (const Case& c : cases) {
        // Adds the level to any failure message, so a failing entry of the table can be
        // identified.
        SCOPED_TRACE(c.level);
        EXPECT_STREQ(c.tag, kiro::system::util::logLevelToString(static_cast<LogLevel>(c.level)));
    }
}

// Every constructor form gives a text record. A null pointer gives empty text. The length form
// copies exactly n bytes, so ("abc", 2) gives "ab", and the three-byte array keeps its embedded
// NUL instead of stopping at one byte.
TEST(LogDataTest, TextRecordsHoldExactlyTheGivenBytes) {
    const char withNul[] = {'a', '\0', 'b'};
    struct Case {
        const char* name;
        LogData record;
        std::string text;
    } cases[] = {
        {"default", LogData(), ""},
        {"source and level", LogData("src", kiro::system::util::LogLevelWarn), ""},
        {"std::string", LogData("src", kiro::system::util::LogLevelWarn, std::string("hello")), "hello"},
        {"C string", LogData("src", kiro::system::util::LogLevelWarn, "hello"), "hello"},
        {"null C string", LogData("src", kiro::system::util::LogLevelWarn, static_cast<const char*>(nullptr)),
         ""},
        {"prefix by length", LogData("src", kiro::system::util::LogLevelWarn, "abc", 2), "ab"},
        {"embedded NUL", LogData("src", kiro::system::util::LogLevelWarn, withNul, 3),
         std::string(withNul, 3)},
        {"null with length", LogData("src", kiro::system::util::LogLevelWarn, nullptr, 5), ""},
    };
    // A default-constructed record supplies the address of the shared null JSON value that every
    // text record is compared against.
    const LogData reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.record.isJsonLog());
        EXPECT_EQ(c.text, c.record.getStringOfLog());
        // A text record still returns a non-null pointer, to a null value, so callers may
        // dereference it without first checking isJsonLog.
        ASSERT_TRUE(c.record.getJsonOfLog());
        EXPECT_TRUE(c.record.getJsonOfLog()->isNull());
        // Every text record points to the one shared null value.
        EXPECT_EQ(reference.getJsonOfLog().get(), c.record.getJsonOfLog().get());
    }
}

// 9 is no named level; the record stores it unchanged, and only the tag lookup falls back to DBUG.
TEST(LogDataTest, LevelIsStoredUnchanged) {
    LogData record("kiro.x", static_cast<LogLevel>(9), "t");
    EXPECT_EQ(9, static_cast<int>(record.getLogLevel()));
    EXPECT_EQ("kiro.x", record.getLogSource());
}

TEST(LogDataTest, StructuredRecordRendersCompactTextWithoutNewline) {
    std::unique_ptr<Json::Value> object(new Json::Value(Json::objectValue));
    (*object)["a"] = 1;
    (*object)["b"] = "x";
    LogData record("src", kiro::system::util::LogLevelInfo, std::move(object));
    EXPECT_TRUE(record.isJsonLog());
    // Compact text has no spaces and no trailing newline, and the keys appear in the order a, b.
    EXPECT_EQ("{\"a\":1,\"b\":\"x\"}", record.getStringOfLog());
    EXPECT_EQ(1, (*record.getJsonOfLog())["a"].asInt());

    // Null counts as an object here, as it did for the JSON library this record was designed on.
    LogData nullRecord("src", kiro::system::util::LogLevelInfo,
                       std::unique_ptr<Json::Value>(new Json::Value()));
    EXPECT_TRUE(nullRecord.isJsonLog());
    EXPECT_EQ("null", nullRecord.getStringOfLog());
}

TEST(LogDataTest, SettersSwitchBetweenTextAndJson) {
    LogData record("src", kiro::system::util::LogLevelError, "text");
    Json::Value object(Json::objectValue);
    object["k"] = true;
    // Switching kind replaces only the content; the source and level checked below stay as
    // constructed.
    record.setJsonLog(object);
    EXPECT_TRUE(record.isJsonLog());
    EXPECT_EQ("{\"k\":true}", record.getStringOfLog());
    EXPECT_EQ("src", record.getLogSource());
    EXPECT_EQ(kiro::system::util::LogLevelError, record.getLogLevel());

    // A null C string turns the record back into empty text and back to the shared null JSON
    // pointer.
    record.setStringLog(static_cast<const char*>(nullptr));
    EXPECT_FALSE(record.isJsonLog());
    EXPECT_EQ("", record.getStringOfLog());
    EXPECT_EQ(LogData().getJsonOfLog().get(), record.getJsonOfLog().get());

    // The parsed text is re-rendered, so the spaces in the input do not survive.
    record.setJsonLogByStringOfJson(std::string("{ \"n\" : [1, 2] }"));
    EXPECT_TRUE(record.isJsonLog());
    EXPECT_EQ("{\"n\":[1,2]}", record.getStringOfLog());

    record.setStringLog("abcdef", 3);
    EXPECT_EQ("abc", record.getStringOfLog());
    record.setStringLog(std::string("xyz"));
    EXPECT_EQ("xyz", record.getStringOfLog());
}

// Bytes above 0x7F inside a JSON string come back as the same raw bytes in the rendered text.
TEST(LogDataTest, TextOfStructuredRecordKeepsNonAsciiBytes) {
    LogData record("src", kiro::system::util::LogLevelInfo, "t");
    record.setJsonLogByStringOfJson("{\"name\":\"caf\xc3\xa9\"}");
    EXPECT_EQ("{\"name\":\"caf\xc3\xa9\"}", record.getStringOfLog());
}

TEST(LogDataTest, BadJsonTextIsRefusedAndRecordKept) {
    // A truncated object fails to parse. An array, a number, a string and a boolean parse as JSON
    // but are not objects, so they are refused as well.
    const char* texts[] = {"{\"a\": 1", "[1, 2]", "42", "\"s\"", "true", "garbage"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        LogData record("src", kiro::system::util::LogLevelInfo, "kept");
        try {
            record.setJsonLogByStringOfJson(text);
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            // find returning 0 means the message begins with this prefix; any detail may follow
            // it.
            EXPECT_EQ(0u, std::string(e.what()).find("LogData::setJsonLogByStringOfJson(), parse failed: "));
        }
        EXPECT_FALSE(record.isJsonLog());
        EXPECT_EQ("kept", record.getStringOfLog());
    }
}

// A wrong kind of value or a missing pointer raises invalid_argument, which differs from the
// runtime_error raised for text that fails to parse.
TEST(LogDataTest, NonObjectValuesAndMissingPointersAreRefused) {
    LogData record("src", kiro::system::util::LogLevelInfo, "kept");
    EXPECT_THROW(record.setJsonLog(Json::Value(Json::arrayValue)), std::invalid_argument);
    EXPECT_THROW(record.setJsonLog(std::unique_ptr<Json::Value>(new Json::Value(3))), std::invalid_argument);
    EXPECT_THROW(record.setJsonLog(std::unique_ptr<Json::Value>()), std::invalid_argument);
    EXPECT_THROW(record.setJsonLogByStringOfJson(static_cast<const char*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(LogData("s", kiro::system::util::LogLevelInfo, std::unique_ptr<Json::Value>()),
                 std::invalid_argument);
    EXPECT_EQ("kept", record.getStringOfLog());
    EXPECT_FALSE(record.isJsonLog());
}

TEST(LogDataTest, NewJsonLogObjectIsAnEmptyObject) {
    // The helper gives a fresh, non-null, empty object ready to fill and pass to a JSON record.
    boost::shared_ptr<Json::Value> object = kiro::system::util::newJsonLogObject();
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->isObject());
    EXPECT_EQ(0u, object->size());
}

}  // namespace
