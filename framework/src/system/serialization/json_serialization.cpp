/*
 * Converts between JSON values and plain C++ values through convertToJson and convertFromJson
 * specializations. Most types map straight onto Json::Value and the json:: readers. The 64-bit
 * integer types (long, unsigned long, long long and unsigned long long) are written differently:
 * they become decimal text through boost::lexical_cast, and a strict digit parser reads them back
 * and checks the range by hand. That parser returns a sign and an unsigned magnitude. The signed
 * and unsigned readers each apply their own bounds to that pair, so a negative text never wraps
 * into a large unsigned value.
 */
#include "kiro/system/serialization/json_serialization.h"

#include <boost/lexical_cast.hpp>
#include <limits>

namespace kiro {
namespace system {
namespace serialization {

namespace {

// The long and long long specializations pass through the std::int64_t and std::uint64_t helpers
// unchanged only because both types are 8 bytes here; where long is 4 bytes this stops the build.
static_assert(sizeof(long) == 8 && sizeof(long long) == 8, "64-bit integer spellings");

// Copies the text into the caller's storage and returns a reference to it, so the parse reads a
// string the caller keeps alive.
const std::string& textOf(const Json::Value& value, std::string& storage) {
    storage = json::asString(value);
    return storage;
}

// Whole-text decimal parse: optional sign, digits, nothing else. Negative values are returned
// through `negative` so that "-1" never wraps into an unsigned result.
std::uint64_t parseMagnitude(const std::string& text, bool& negative) {
    std::size_t pos = 0;
    negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // A lone sign or an empty text has no digits and is rejected: "" and "-" both throw.
    if (pos == text.size()) throw boost::bad_lexical_cast(typeid(std::string), typeid(std::uint64_t));
    std::uint64_t magnitude = 0;
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        // Any character after the sign that is not a digit throws, including spaces, so " 5" and
        // "5x" are rejected.
        if (c < '0' || c > '9') throw boost::bad_lexical_cast(typeid(std::string), typeid(std::uint64_t));
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Checks before multiplying. With max = 18446744073709551615 and magnitude
        // 1844674407370955161, digit 5 gives (max - 5) / 10 = 1844674407370955161, which is not
        // exceeded, so the result is max. Digit 6 gives 1844674407370955160, which is exceeded, so
        // it throws.
        if (magnitude > (max - digit) / 10)
            throw boost::bad_lexical_cast(typeid(std::string), typeid(std::uint64_t));
        magnitude = magnitude * 10 + digit;
    }
    return magnitude;
}

}  // namespace

// Written as a decimal string, not a JSON number; the matching readers accept only this string
// form or null.
Json::Value int64ToJson(std::int64_t value) {
    return Json::Value(boost::lexical_cast<std::string>(value));
}

Json::Value uint64ToJson(std::uint64_t value) {
    return Json::Value(boost::lexical_cast<std::string>(value));
}

std::int64_t int64FromJson(const Json::Value& value) {
    // Null reads as 0; any non-string, including a JSON number, throws runtime_error.
    if (value.isNull()) return 0;
    if (!value.isString()) throw std::runtime_error("Type is not convertible to string");
    std::string storage;
    bool negative = false;
    const std::uint64_t magnitude = parseMagnitude(textOf(value, storage), negative);
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // The negative range is one wider than the positive range. For "-9223372036854775808" the
        // magnitude is limit + 1, and the minimum is returned directly because negating that
        // magnitude as an int64 would overflow.
        if (magnitude > limit + 1) throw boost::bad_lexical_cast(typeid(std::string), typeid(std::int64_t));
        return magnitude == limit + 1 ? std::numeric_limits<std::int64_t>::min()
                                      : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > limit) throw boost::bad_lexical_cast(typeid(std::string), typeid(std::int64_t));
    return static_cast<std::int64_t>(magnitude);
}

std::uint64_t uint64FromJson(const Json::Value& value) {
    if (value.isNull()) return 0;
    if (!value.isString()) throw std::runtime_error("Type is not convertible to string");
    std::string storage;
    bool negative = false;
    const std::uint64_t magnitude = parseMagnitude(textOf(value, storage), negative);
    // A minus sign is allowed only on zero, so "-0" reads as 0 while "-1" throws.
    if (negative && magnitude != 0) throw boost::bad_lexical_cast(typeid(std::string), typeid(std::uint64_t));
    return magnitude;
}

template <>
Json::Value convertToJson<NoArgument>(const NoArgument&) {
    return Json::Value();
}

template <>
Json::Value convertToJson<Json::Value>(const Json::Value& object) {
    return object;
}

template <>
Json::Value convertFromJson<Json::Value>(const Json::Value& value) {
    return value;
}

template <>
Json::Value convertToJson<int>(const int& object) {
    return Json::Value(object);
}

template <>
int convertFromJson<int>(const Json::Value& value) {
    return json::asInt(value);
}

template <>
Json::Value convertToJson<unsigned int>(const unsigned int& object) {
    return Json::Value(object);
}

template <>
unsigned int convertFromJson<unsigned int>(const Json::Value& value) {
    return json::asUInt(value);
}

template <>
Json::Value convertToJson<float>(const float& object) {
    // Widened to double, the floating type Json::Value holds; the reader narrows it back through
    // json::asFloat.
    return Json::Value(static_cast<double>(object));
}

template <>
float convertFromJson<float>(const Json::Value& value) {
    return json::asFloat(value);
}

template <>
Json::Value convertToJson<double>(const double& object) {
    return Json::Value(object);
}

template <>
double convertFromJson<double>(const Json::Value& value) {
    return json::asDouble(value);
}

template <>
Json::Value convertToJson<bool>(const bool& object) {
    return Json::Value(object);
}

template <>
bool convertFromJson<bool>(const Json::Value& value) {
    return json::asBool(value);
}

template <>
Json::Value convertToJson<std::string>(const std::string& object) {
    return Json::Value(object);
}

template <>
std::string convertFromJson<std::string>(const Json::Value& value) {
    return json::asString(value);
}

template <>
Json::Value convertToJson<long>(const long& object) {
    return int64ToJson(object);
}

template <>
long convertFromJson<long>(const Json::Value& value) {
    return int64FromJson(value);
}

template <>
Json::Value convertToJson<unsigned long>(const unsigned long& object) {
    return uint64ToJson(object);
}

template <>
unsigned long convertFromJson<unsigned long>(const Json::Value& value) {
    return uint64FromJson(value);
}

template <>
Json::Value convertToJson<long long>(const long long& object) {
    return int64ToJson(object);
}

template <>
long long convertFromJson<long long>(const Json::Value& value) {
    return int64FromJson(value);
}

template <>
Json::Value convertToJson<unsigned long long>(const unsigned long long& object) {
    return uint64ToJson(object);
}

template <>
unsigned long long convertFromJson<unsigned long long>(const Json::Value& value) {
    return uint64FromJson(value);
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
