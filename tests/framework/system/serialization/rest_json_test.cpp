/*
 * Tests the REST converters in the rest namespace and the strptimeCompat date parser. roundTrip
 * reads a literal fixture with rest::fromJson and writes it back with rest::toJson, and the
 * compact text must match exactly, which fixes each REST form's keys, key order and number
 * spelling. Further tests show which types have a REST form of their own and which fall through to
 * the common form, how the sensor map filters member names, which missing or ill-formed members
 * read as defaults, and how startDate is written. The StrptimeCompat tests run a table of text and
 * format pairs, comparing the returned end pointer and the filled tm fields.
 */
#include "kiro/system/serialization/rest_json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "support/json_text.h"

namespace {

namespace rest = kiro::system::serialization::rest;
namespace common = kiro::system::serialization;
using kiro::core::Line;
using kiro::core::Point;
using kiro::features::impact_sensor::ImpactSensorValue;
using kiro::features::motion_planner::Path;
using kiro::robot_platforms::detail::objects::ScheduledTask;
using kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo;
using kiro::test::compactJson;
using kiro::test::parseJson;

// Reads the fixture with the REST reader and writes the result with the REST writer: the text must come
// back unchanged (keys, spelling, number forms).
template <class T>
T roundTrip(const std::string& text) {
    SCOPED_TRACE(text);
    const T value = rest::fromJson<T>(parseJson(text));
    // Compared as exact text, so a fixture must list members in sorted order and use numbers that
    // print back the same way, such as 1.5 and not 1.50.
    EXPECT_EQ(text, compactJson(rest::toJson<T>(value)));
    return value;
}

TEST(RestJson, EveryRestFormRoundTripsItsLiteralFixture) {
    const Point point = roundTrip<Point>(R"({"x":1.5,"y":-2.25})");
    EXPECT_FLOAT_EQ(-2.25f, point.y());

    // The REST form of a Line names its points startp and endp and its segment id id.
    const Line line = roundTrip<Line>(R"({"endp":{"x":3.5,"y":4.5},"id":4,"startp":{"x":1.5,"y":2.5}})");
    EXPECT_EQ(4, line.segmentId());
    EXPECT_FLOAT_EQ(1.5f, line.startP().x());
    EXPECT_FLOAT_EQ(4.5f, line.endP().y());

    EXPECT_EQ(
        2u, roundTrip<std::vector<Line>>(R"([{"endp":{"x":0.5,"y":0.5},"id":1,"startp":{"x":0.25,"y":0.5}},)"
                                         R"({"endp":{"x":2.5,"y":2.5},"id":2,"startp":{"x":1.5,"y":1.5}}])")
                .size());
    // An empty list round-trips as [], unlike an empty sensor map, which is written as null.
    roundTrip<std::vector<Line>>("[]");

    // Each path point is a two-number array [x, y].
    const Path path = roundTrip<Path>(R"({"path_points":[[1.25,2.5],[-3.5,4.75]]})");
    ASSERT_EQ(2u, path.getPoints().size());
    EXPECT_DOUBLE_EQ(-3.5, path.getPoints()[1].x());

    // An impact sensor value's REST form is the bare number; the time is not carried and reads as
    // 0.
    const ImpactSensorValue sensor = roundTrip<ImpactSensorValue>("2.5");
    EXPECT_FLOAT_EQ(2.5f, sensor.value);
    EXPECT_EQ(0u, sensor.time);

    // Member names sort as text.
    const auto values = roundTrip<std::map<int, ImpactSensorValue>>(R"({"10":1.5,"3":2.5})");
    ASSERT_EQ(2u, values.size());
    EXPECT_FLOAT_EQ(1.5f, values.at(10).value);

    // Version info travels as a bare string; the timestamp is not carried and stays 0.
    const TeravineMorlaVersionInfo version = roundTrip<TeravineMorlaVersionInfo>(R"("4.1.0-r7")");
    EXPECT_EQ("4.1.0-r7", version.morla_version);
    EXPECT_EQ(0u, version.timestamp);

    // startDate is split into year, month, day, hour and minute. The seconds are not stored, and
    // the written form has ":00" for them.
    const ScheduledTask task = roundTrip<ScheduledTask>(
        R"({"enabled":true,"id":7,"maxWorkMinute":90,"repeat":2,"startDate":"2024-03-07T09:05:00Z","task":"sweep"})");
    EXPECT_EQ(7, task.id);
    EXPECT_EQ(2024, task.year);
    EXPECT_EQ(3, task.month);
    EXPECT_EQ(7, task.day);
    EXPECT_EQ(9, task.hour);
    EXPECT_EQ(5, task.minute);
    EXPECT_TRUE(task.enabled);
    EXPECT_EQ(2, task.repeat);
    EXPECT_EQ(90, task.maxWorkMinute);
    EXPECT_EQ("sweep", task.task);

    EXPECT_EQ(
        1u,
        roundTrip<std::vector<ScheduledTask>>(
            R"([{"enabled":false,"id":1,"maxWorkMinute":0,"repeat":0,"startDate":"0999-12-31T23:59:00Z","task":""}])")
            .size());
}

TEST(RestJson, SpecialisationAppliesToTheExactTypeOnly) {
    // A list of lines has a REST form of its own (objects), unlike the common byte-string form.
    const std::vector<Line> lines{Line(Point(1, 2), Point(3, 4), 4)};
    // The same vector gives an array of objects through the REST writer and a string through the
    // common writer.
    EXPECT_TRUE(rest::toJson(lines)[0].isObject());
    EXPECT_TRUE(common::toJson(lines).isString());

    // A list of impact sensor values is not specialised: its elements take the common object form.
    const auto list =
        rest::fromJson<std::vector<ImpactSensorValue>>(parseJson(R"([{"time":5,"value":1.5}])"));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(5u, list[0].time);
    EXPECT_FLOAT_EQ(1.5f, list[0].value);
    EXPECT_THROW(rest::fromJson<std::vector<ImpactSensorValue>>(parseJson("[1.5]")), std::runtime_error);

    // Other types pass through to their common form.
    EXPECT_EQ(R"({"x":1.0,"y":2.0,"z":3.0})", compactJson(rest::toJson(kiro::core::Location(1, 2, 3))));
    EXPECT_EQ(42, rest::fromJson<int>(parseJson("42")));

    // The auxiliary mapping status travels as its bare number, unknown codes included.
    EXPECT_EQ("99", compactJson(rest::toJson(static_cast<kiro::service::AuxiliaryMappingStatus>(99))));
    EXPECT_EQ(99, static_cast<int>(rest::fromJson<kiro::service::AuxiliaryMappingStatus>(parseJson("99"))));
}

TEST(RestJson, SensorValueMapKeepsOnlyWholeDecimalIdsInRange) {
    // "x1" and "7 " are dropped while " 7" is kept as id 7, so a leading blank is accepted and
    // trailing text is not.
    const auto values = rest::fromJson<std::map<int, ImpactSensorValue>>(
        parseJson(R"({"3":1.5,"x1":2.5,"-2":3.5,"":4.5," 7":5.5,"7 ":6.5,"4294967299":7.5})"));
    std::map<int, float> got;
    for (const auto& entry : values) got[entry.first] = entry.second.value;
    // An empty name parses as 0; a name beyond the int range must not wrap onto id 3.
    const std::map<int, float> expected{{-2, 3.5f}, {0, 4.5f}, {3, 1.5f}, {7, 5.5f}};
    EXPECT_EQ(expected, got);

    typedef std::map<int, ImpactSensorValue> ValueMap;
    // A non-object, whether an array or null, reads as an empty map, and an empty map is written
    // as null.
    EXPECT_TRUE(rest::fromJson<ValueMap>(parseJson("[1,2]")).empty());
    EXPECT_TRUE(rest::fromJson<ValueMap>(Json::Value()).empty());
    EXPECT_TRUE(rest::toJson(std::map<int, ImpactSensorValue>()).isNull());
}

TEST(RestJson, MissingOrUnparsableMembersReadAsDefaults) {
    // With no path_points member, the path is empty instead of the read throwing.
    EXPECT_TRUE(rest::fromJson<Path>(parseJson(R"({"other":1})")).getPoints().empty());

    const ScheduledTask task = rest::fromJson<ScheduledTask>(
        parseJson(R"({"id":3,"task":"mop","startDate":"2024-13-07T09:05:00Z"})"));
    EXPECT_EQ(3, task.id);
    EXPECT_EQ("mop", task.task);
    EXPECT_EQ(0, task.year);
    EXPECT_EQ(0, task.month);
    EXPECT_EQ(0, task.day);
    EXPECT_EQ(0, task.hour);
    EXPECT_EQ(0, task.minute);

    // Wrong kinds raise the JSON layer's error.
    EXPECT_THROW(rest::fromJson<ScheduledTask>(parseJson(R"({"task":5})")), std::runtime_error);
    EXPECT_THROW(rest::fromJson<TeravineMorlaVersionInfo>(parseJson("[1]")), std::runtime_error);
    // A quoted number is not accepted where the bare sensor number is expected.
    EXPECT_THROW(rest::fromJson<ImpactSensorValue>(parseJson(R"("2.5")")), std::runtime_error);
    EXPECT_THROW(rest::fromJson<std::vector<Line>>(parseJson(R"({"a":1})")), std::runtime_error);
}

TEST(RestJson, StartDateWritesItsFieldsAsStored) {
    ScheduledTask task;
    // The fields are written as stored, with no 1900 offset: year 24 becomes "0024". A default
    // task writes month and day 00, even though that is not a calendar date.
    task.year = 24;
    task.month = 1;
    task.day = 2;
    task.hour = 0;
    task.minute = 7;
    EXPECT_EQ("0024-01-02T00:07:00Z", rest::toJson(task)["startDate"].asString());
    EXPECT_EQ("0000-00-00T00:00:00Z", rest::toJson(ScheduledTask())["startDate"].asString());
}

struct DateCase {
    const char* name;
    const char* text;
    const char* format;
    bool parses;
    const char* rest;  // what follows the parsed part
    // The expected tm values, each in calendar form; -1 skips that field.
    int year, mon, mday, hour, min, sec, wday;
};

TEST(StrptimeCompat, ParsesTheTableOfForms) {
    // year is tm_year + 1900, mon is tm_mon + 1; -1 marks a field the case does not check.
    const DateCase cases[] = {
        {"iso", "2024-03-07T09:05:00Z", "%Y-%m-%dT%H:%M:%SZ", true, "", 2024, 3, 7, 9, 5, 0, -1},
        {"text after Z is left", "2024-03-07T09:05:59Z+junk", "%Y-%m-%dT%H:%M:%SZ", true, "+junk", 2024, 3, 7,
         9, 5, 59, -1},
        {"lower-case t", "2024-03-07t09:05:00Z", "%Y-%m-%dT%H:%M:%SZ", false, "", -1, -1, -1, -1, -1, -1, -1},
        {"no Z", "2024-03-07T09:05:00", "%Y-%m-%dT%H:%M:%SZ", false, "", -1, -1, -1, -1, -1, -1, -1},
        {"month 13", "2024-13-07T09:05:00Z", "%Y-%m-%dT%H:%M:%SZ", false, "", -1, -1, -1, -1, -1, -1, -1},
        {"day 32", "2024-03-32T09:05:00Z", "%Y-%m-%dT%H:%M:%SZ", false, "", -1, -1, -1, -1, -1, -1, -1},
        {"leap seconds 60", "2024-03-07T09:05:60Z", "%Y-%m-%dT%H:%M:%SZ", true, "", -1, -1, -1, -1, -1, 60,
         -1},
        {"leap seconds 61", "2024-03-07T09:05:61Z", "%Y-%m-%dT%H:%M:%SZ", true, "", -1, -1, -1, -1, -1, 61,
         -1},
        {"seconds 62", "2024-03-07T09:05:62Z", "%Y-%m-%dT%H:%M:%SZ", false, "", -1, -1, -1, -1, -1, -1, -1},
        {"hour 24", "24:00", "%H:%M", false, "", -1, -1, -1, -1, -1, -1, -1},
        {"five digits for %Y", "12345", "%Y", true, "5", 1234, -1, -1, -1, -1, -1, -1},
        {"sign is no digit", "-2024", "%Y", false, "", -1, -1, -1, -1, -1, -1, -1},
        {"empty text", "", "%Y", false, "", -1, -1, -1, -1, -1, -1, -1},
        {"format blank skips any blanks", "7   \t3", "%d %m", true, "", -1, 3, 7, -1, -1, -1, -1},
        {"format blank matches none", "7/3", "%d /%m", true, "", -1, 3, 7, -1, -1, -1, -1},
        {"full day name, any case", "mONDAY", "%A", true, "", -1, -1, -1, -1, -1, -1, 1},
        {"abbreviated day name", "Monx", "%a", true, "x", -1, -1, -1, -1, -1, -1, 1},
        {"month names", "SEPTEMBER oct", "%B %b", true, "", -1, 10, -1, -1, -1, -1, -1},
        {"unknown day name", "Funday", "%a", false, "", -1, -1, -1, -1, -1, -1, -1},
        {"two-digit year 99", "99", "%y", true, "", 1999, -1, -1, -1, -1, -1, -1},
        {"two-digit year 05", "05", "%y", true, "", 2005, -1, -1, -1, -1, -1, -1},
        {"century then year", "2024", "%C%y", true, "", 2024, -1, -1, -1, -1, -1, -1},
        {"year then century", "2419", "%y%C", true, "", 1924, -1, -1, -1, -1, -1, -1},
        {"12-hour clock, 12 is 0", "12:30", "%I:%M", true, "", -1, -1, -1, 0, 30, -1, -1},
        {"afternoon", "01:00:05 pm", "%r", true, "", -1, -1, -1, 13, 0, 5, -1},
        {"12 PM is noon", "12:00:00 PM", "%r", true, "", -1, -1, -1, 12, 0, 0, -1},
        {"composites", "03/07/24 09:05:01", "%D %T", true, "", 2024, 3, 7, 9, 5, 1, -1},
        {"modifiers ignored", "2024", "%EY", true, "", 2024, -1, -1, -1, -1, -1, -1},
        {"percent", "%7", "%%%d", true, "", -1, -1, 7, -1, -1, -1, -1},
        {"unknown conversion", "7", "%Q", false, "", -1, -1, -1, -1, -1, -1, -1},
        {"format ends in %", "7", "%d%", false, "", -1, -1, -1, -1, -1, -1, -1},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        struct tm out;
        // Zeroing gives fields that the format does not name a defined value before any check
        // reads them.
        std::memset(&out, 0, sizeof out);
        const char* end = rest::strptimeCompat(c.text, c.format, &out);
        // A null return means failure. On success the pointer marks the first character not
        // consumed.
        ASSERT_EQ(c.parses, end != nullptr);
        if (!c.parses) continue;
        EXPECT_STREQ(c.rest, end);
        if (c.year >= 0) {
            // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
            EXPECT_EQ(c.year, out.tm_year + 1900);
        }
        if (c.mon >= 0) {
            EXPECT_EQ(c.mon, out.tm_mon + 1);
        }
        if (c.mday >= 0) {
            EXPECT_EQ(c.mday, out.tm_mday);
        }
        if (c.hour >= 0) {
            EXPECT_EQ(c.hour, out.tm_hour);
        }
        if (c.min >= 0) {
            EXPECT_EQ(c.min, out.tm_min);
        }
        if (c.sec >= 0) {
            EXPECT_EQ(c.sec, out.tm_sec);
        }
        if (c.wday >= 0) {
            EXPECT_EQ(c.wday, out.tm_wday);
        }
    }
}

TEST(StrptimeCompat, LeavesFieldsTheFormatDoesNotName) {
    struct tm out;
    std::memset(&out, 0, sizeof out);
    // Nonzero values that the %H:%M parse must leave untouched, which shows that fields are only
    // written when the format names them.
    out.tm_year = 77;
    out.tm_mday = 9;
    ASSERT_NE(nullptr, rest::strptimeCompat("10:11", "%H:%M", &out));
    EXPECT_EQ(77, out.tm_year);
    EXPECT_EQ(9, out.tm_mday);
}

}  // namespace
