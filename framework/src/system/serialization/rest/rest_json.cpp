/*
 * Gives the REST form of points, lines, paths, impact sensor readings, version info and scheduled
 * tasks, plus a local strptimeCompat that reads broken-down times from text. Each writer builds a
 * Json::Value with named members, and the matching reader looks up the same names. Nested values
 * go through rest::toJson and rest::fromJson, so inner values take their REST form too. A
 * scheduled task carries its start as text built by snprintf and read back through strptimeCompat.
 * strptimeCompat walks a format string and hands each conversion to a handler that consumes digits
 * or names from the text and fills a struct tm.
 */
#include "kiro/system/serialization/rest_json.h"

#include <strings.h>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "kiro/system/serialization/core_objects_json.h"
#include "kiro/system/util/string_utils.h"

namespace kiro {
namespace system {
namespace serialization {

template <>
Json::Value convertToJson<kiro::service::AuxiliaryMappingStatus>(
    const kiro::service::AuxiliaryMappingStatus& object) {
    return enumToJson(object);
}

template <>
kiro::service::AuxiliaryMappingStatus convertFromJson<kiro::service::AuxiliaryMappingStatus>(
    const Json::Value& value) {
    return enumFromJson<kiro::service::AuxiliaryMappingStatus>(value);
}

namespace rest {

using kiro::core::Line;
using kiro::core::Point;
using kiro::features::impact_sensor::ImpactSensorValue;
using kiro::features::motion_planner::Path;
using kiro::robot_platforms::detail::objects::ScheduledTask;
using kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo;

template <>
Json::Value convertToJson<Point>(const Point& object) {
    // Coordinates are widened to double on write and narrowed by json::asFloat on read.
    Json::Value value;
    value["x"] = static_cast<double>(object.x());
    value["y"] = static_cast<double>(object.y());
    return value;
}

template <>
Point convertFromJson<Point>(const Json::Value& value) {
    return Point(json::asFloat(json::member(value, "x")), json::asFloat(json::member(value, "y")));
}

template <>
Json::Value convertToJson<Line>(const Line& object) {
    Json::Value value;
    value["id"] = rest::toJson<int>(object.segmentId());
    value["startp"] = rest::toJson<Point>(object.startP());
    value["endp"] = rest::toJson<Point>(object.endP());
    return value;
}

template <>
Line convertFromJson<Line>(const Json::Value& value) {
    // The constructor takes the endpoints before the id, not in the order the writer sets the
    // members.
    return Line(rest::fromJson<Point>(json::member(value, "startp")),
                rest::fromJson<Point>(json::member(value, "endp")),
                rest::fromJson<int>(json::member(value, "id")));
}

namespace {

// A list whose elements take their REST form (the common container form would give them their common
// form). An empty list is written as [].
template <class T>
Json::Value restListToJson(const std::vector<T>& list) {
    Json::Value array(Json::arrayValue);
    for (const T& item : list) array.append(rest::toJson<T>(item));
    return array;
}

template <class T>
std::vector<T> restListFromJson(const Json::Value& value) {
    std::vector<T> list;
    // Elements are converted in index order, so the vector keeps the array's order. An exception
    // from any element propagates and the partial list is dropped.
    for (std::size_t i = 0; i < json::size(value); ++i)
        list.push_back(rest::fromJson<T>(json::element(value, i)));
    return list;
}

}  // namespace

template <>
Json::Value convertToJson<std::vector<Line>>(const std::vector<Line>& object) {
    return restListToJson(object);
}

template <>
std::vector<Line> convertFromJson<std::vector<Line>>(const Json::Value& value) {
    return restListFromJson<Line>(value);
}

template <>
Json::Value convertToJson<Path>(const Path& object) {
    Json::Value value;
    value["path_points"] = rest::toJson<std::vector<kiro::core::Location>>(object.getPoints());
    return value;
}

template <>
Path convertFromJson<Path>(const Json::Value& value) {
    return Path(rest::fromJson<std::vector<kiro::core::Location>>(json::member(value, "path_points")));
}

template <>
Json::Value convertToJson<ImpactSensorValue>(const ImpactSensorValue& object) {
    // Written as a bare number, not an object, so a sensor map reads as id to number.
    return Json::Value(static_cast<double>(object.value));
}

template <>
ImpactSensorValue convertFromJson<ImpactSensorValue>(const Json::Value& value) {
    ImpactSensorValue result;
    result.value = json::asFloat(value);
    return result;
}

template <>
Json::Value convertToJson<std::map<int, ImpactSensorValue>>(const std::map<int, ImpactSensorValue>& object) {
    Json::Value value;  // null for an empty map
    for (const auto& entry : object)
        value[kiro::system::util::toString(entry.first)] = rest::toJson<ImpactSensorValue>(entry.second);
    return value;
}

template <>
std::map<int, ImpactSensorValue> convertFromJson<std::map<int, ImpactSensorValue>>(const Json::Value& value) {
    std::map<int, ImpactSensorValue> result;
    // Anything other than an object or null yields an empty map rather than an error. Names that
    // do not parse as numbers, such as "left", are skipped.
    if (!value.isNull() && !value.isObject()) return result;
    for (const std::string& name : json::memberNames(value)) {
        // Parsed wide and range-checked: a name beyond the int range must not wrap onto another
        // sensor's id and overwrite its value.
        long long id = 0;
        if (!kiro::system::util::parseNumber(name, id) || id < INT_MIN || id > INT_MAX) continue;
        result[static_cast<int>(id)] = rest::fromJson<ImpactSensorValue>(json::member(value, name));
    }
    return result;
}

template <>
Json::Value convertToJson<TeravineMorlaVersionInfo>(const TeravineMorlaVersionInfo& object) {
    // The version info is just its version text, written as a bare string.
    return rest::toJson<std::string>(object.morla_version);
}

template <>
TeravineMorlaVersionInfo convertFromJson<TeravineMorlaVersionInfo>(const Json::Value& value) {
    TeravineMorlaVersionInfo result;
    result.morla_version = rest::fromJson<std::string>(value);
    return result;
}

template <>
Json::Value convertToJson<ScheduledTask>(const ScheduledTask& object) {
    // Seconds are always written as 00 with a Z suffix; month and day are printed as stored,
    // one-based.
    char date[96];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:00Z", object.year, object.month, object.day,
                  object.hour, object.minute);
    Json::Value value;
    value["id"] = rest::toJson<int>(object.id);
    value["startDate"] = std::string(date);
    value["enabled"] = rest::toJson<bool>(object.enabled);
    value["repeat"] = rest::toJson<int>(object.repeat);
    value["task"] = rest::toJson<std::string>(object.task);
    value["maxWorkMinute"] = rest::toJson<int>(object.maxWorkMinute);
    return value;
}

template <>
ScheduledTask convertFromJson<ScheduledTask>(const Json::Value& value) {
    ScheduledTask task;
    task.id = rest::fromJson<int>(json::member(value, "id"));
    task.enabled = rest::fromJson<bool>(json::member(value, "enabled"));
    task.task = rest::fromJson<std::string>(json::member(value, "task"));
    task.repeat = rest::fromJson<int>(json::member(value, "repeat"));
    task.maxWorkMinute = rest::fromJson<int>(json::member(value, "maxWorkMinute"));
    const std::string start = rest::fromJson<std::string>(json::member(value, "startDate"));
    struct tm date;
    // Zeroed first because strptimeCompat writes only the fields its format names.
    std::memset(&date, 0, sizeof date);
    // A date that does not parse leaves the date fields 0; it is not an error.
    if (strptimeCompat(start.c_str(), "%Y-%m-%dT%H:%M:%SZ", &date) != nullptr) {
        // struct tm counts years from 1900 and months from 0, so a month written as 03 arrives in
        // tm_mon as 2 and is stored back as 3. The parsed seconds are dropped.
        task.hour = date.tm_hour;
        task.minute = date.tm_min;
        task.year = date.tm_year + 1900;
        task.month = date.tm_mon + 1;
        task.day = date.tm_mday;
    }
    return task;
}

template <>
Json::Value convertToJson<std::vector<ScheduledTask>>(const std::vector<ScheduledTask>& object) {
    return restListToJson(object);
}

template <>
std::vector<ScheduledTask> convertFromJson<std::vector<ScheduledTask>>(const Json::Value& value) {
    return restListFromJson<ScheduledTask>(value);
}

// ---- strptimeCompat ----------------------------------------------------------------------------

namespace {

// The row order matches tm_wday, with Sunday as 0, because the matched index is stored there
// directly.
const char* const kDayNames[7][2] = {{"Sunday", "Sun"},    {"Monday", "Mon"},   {"Tuesday", "Tue"},
                                     {"Wednesday", "Wed"}, {"Thursday", "Thu"}, {"Friday", "Fri"},
                                     {"Saturday", "Sat"}};
const char* const kMonthNames[12][2] = {{"January", "Jan"}, {"February", "Feb"}, {"March", "Mar"},
                                        {"April", "Apr"},   {"May", "May"},      {"June", "Jun"},
                                        {"July", "Jul"},    {"August", "Aug"},   {"September", "Sep"},
                                        {"October", "Oct"}, {"November", "Nov"}, {"December", "Dec"}};

// Plain ASCII tests, independent of the locale and of whether char is signed, unlike the <cctype>
// functions.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* skipSpace(const char* text) {
    while (isSpace(*text)) ++text;
    return text;
}

// Reads a number of at most the upper bound's digit count, stopping before the value would pass the
// bound; null unless it lies within [lower, upper].
const char* readNumber(const char* text, int lower, int upper, int& value) {
    if (!isDigit(*text)) return nullptr;
    int digits = 1;
    // The digit budget comes from the upper bound: 12 allows 2 digits and 9999 allows 4.
    for (int bound = upper; bound >= 10; bound /= 10) ++digits;
    value = 0;
    do {
        value = value * 10 + (*text++ - '0');
    } while (--digits > 0 && value * 10 <= upper && isDigit(*text));
    // The lower bound rejects a zero month or day, so "0" under %m returns null.
    if (value < lower || value > upper) return nullptr;
    return text;
}

// Matches the first of the names (full, then short, for each entry in turn) that the text starts
// with, ignoring case; strncasecmp stops at the text's NUL, so it never reads past the text.
template <std::size_t N>
const char* readName(const char* text, const char* const (&names)[N][2], int& index) {
    for (std::size_t i = 0; i < N; ++i) {
        // Trying the full name first makes "March" consume all five letters instead of stopping
        // after "Mar".
        for (const char* name : names[i]) {
            const std::size_t length = std::strlen(name);
            if (strncasecmp(text, name, length) == 0) {
                index = static_cast<int>(i);
                return text + length;
            }
        }
    }
    return nullptr;
}

struct CenturyState {
    bool seen = false;  // a %C or %y came earlier in this parse
};

// Declared ahead so the composite conversions can recurse into it.
const char* parse(const char* text, const char* format, struct tm* out);

const char* parseConversion(const char* text, char conversion, struct tm* out, CenturyState& century) {
    int value = 0;
    switch (conversion) {
        case '%':
            return *text == '%' ? text + 1 : nullptr;
        case 'n':
        case 't':
            return skipSpace(text);
        case 'a':
        case 'A':
            // Each handler writes its tm field only when the read succeeds, and otherwise passes
            // on the null.
            if ((text = readName(text, kDayNames, value)) != nullptr) out->tm_wday = value;
            return text;
        case 'b':
        case 'B':
        case 'h':
            if ((text = readName(text, kMonthNames, value)) != nullptr) out->tm_mon = value;
            return text;
        case 'p': {
            static const char* const kHalves[2][2] = {{"AM", "AM"}, {"PM", "PM"}};
            if ((text = readName(text, kHalves, value)) != nullptr && value == 1 && out->tm_hour < 12)
                out->tm_hour += 12;
            return text;
        }
        case 'c':
            // Composite conversions parse their expansion through a fresh call to parse, so each
            // gets its own century state.
            return parse(text, "%x %X", out);
        case 'D':
        case 'x':
            return parse(text, "%m/%d/%y", out);
        case 'R':
            return parse(text, "%H:%M", out);
        case 'T':
        case 'X':
            return parse(text, "%H:%M:%S", out);
        case 'r':
            return parse(text, "%I:%M:%S %p", out);
        case 'Y':
            if ((text = readNumber(text, 0, 9999, value)) != nullptr) out->tm_year = value - 1900;
            return text;
        case 'm':
            if ((text = readNumber(text, 1, 12, value)) != nullptr) out->tm_mon = value - 1;
            return text;
        case 'd':
        case 'e':
            if ((text = readNumber(text, 1, 31, value)) != nullptr) out->tm_mday = value;
            return text;
        case 'H':
        case 'k':
            if ((text = readNumber(text, 0, 23, value)) != nullptr) out->tm_hour = value;
            return text;
        case 'I':
        case 'l':
            if ((text = readNumber(text, 1, 12, value)) != nullptr) out->tm_hour = value % 12;
            return text;
        case 'M':
            if ((text = readNumber(text, 0, 59, value)) != nullptr) out->tm_min = value;
            return text;
        case 'S':
            if ((text = readNumber(text, 0, 61, value)) != nullptr) out->tm_sec = value;
            return text;
        case 'j':
            if ((text = readNumber(text, 1, 366, value)) != nullptr) out->tm_yday = value - 1;
            return text;
        case 'w':
            if ((text = readNumber(text, 0, 6, value)) != nullptr) out->tm_wday = value;
            return text;
        case 'U':
        case 'W':
            // Week numbers are range-checked and consumed but not stored.
            return readNumber(text, 0, 53, value);
        case 'y':
            if ((text = readNumber(text, 0, 99, value)) == nullptr) return nullptr;
            if (century.seen) {
                const int year = out->tm_year + 1900;
                // After %C or an earlier %y, the century already in tm_year is kept and only the
                // last two digits change: %C 19 then %y 75 gives 1975.
                out->tm_year = year - year % 100 + value - 1900;
            } else {
                // Without an earlier %C, 0 to 68 means 2000 to 2068 and 69 to 99 means the 1900s:
                // "24" gives 2024 and "75" gives 1975.
                out->tm_year = (value < 69 ? 2000 + value : 1900 + value) - 1900;
            }
            century.seen = true;
            return text;
        case 'C':
            if ((text = readNumber(text, 0, 99, value)) == nullptr) return nullptr;
            if (century.seen) {
                const int year = out->tm_year + 1900;
                // With a year already set, only the century changes: %y 24 then %C 19 gives 1924.
                out->tm_year = value * 100 + year % 100 - 1900;
            } else {
                out->tm_year = value * 100 - 1900;
            }
            century.seen = true;
            return text;
        default:
            return nullptr;
    }
}

const char* parse(const char* text, const char* format, struct tm* out) {
    CenturyState century;
    while (*format != '\0') {
        const char f = *format++;
        // Whitespace in the format matches any run of whitespace in the text, including none.
        if (isSpace(f)) {
            text = skipSpace(text);
            continue;
        }
        if (f != '%') {
            if (*text != f) return nullptr;
            ++text;
            continue;
        }
        char conversion = *format;
        // The E and O modifiers are skipped and the letter after them is handled as plain; a
        // format ending in % or %E fails.
        if (conversion == 'E' || conversion == 'O') conversion = *++format;
        if (conversion == '\0') return nullptr;
        ++format;
        text = parseConversion(text, conversion, out, century);
        if (text == nullptr) return nullptr;
    }
    // Returns the position after the last consumed character; any trailing text is left for the
    // caller to check.
    return text;
}

}  // namespace

const char* strptimeCompat(const char* text, const char* format, struct tm* out) {
    // Any null argument returns null without touching out.
    if (text == nullptr || format == nullptr || out == nullptr) return nullptr;
    return parse(text, format, out);
}

}  // namespace rest
}  // namespace serialization
}  // namespace system
}  // namespace kiro
