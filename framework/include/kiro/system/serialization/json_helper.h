#pragma once

// The one place where the SDK talks to jsoncpp directly.
//
// The converters were written for the jsoncpp 0.x rules; jsoncpp 1.9 differs (null is neither
// object nor array, failures are Json::LogicError, asString() accepts numbers, asBool() rejects
// strings, the writers escape bytes that are not UTF-8). Every converter reads, tests and writes
// JSON through these functions so that the old rules hold everywhere:
//  - null passes the object test and the array test (an absent section reads as empty);
//  - conversions follow the table of the 0.x library and fail with std::runtime_error;
//  - written text is compact, keeps string bytes as they are and ends with a line feed.
// All functions are pure and thread-safe; none of them waits.

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kiro {
namespace system {
namespace serialization {
namespace json {

// ---- type tests ----------------------------------------------------------------------------

/// Object test with the old rules: null passes (an absent section reads as empty).
/// @param value The value to test.
/// @return True for null or an object.
/// @ingroup api_streams
bool isObject(const Json::Value& value);
/// Array test with the old rules: null passes.
/// @param value The value to test.
/// @return True for null or an array.
/// @ingroup api_streams
bool isArray(const Json::Value& value);
/// Emptiness test.
/// @param value The value to test.
/// @return True for null, or an array or object without elements.
/// @ingroup api_streams
bool isEmpty(const Json::Value& value);

// ---- checked access --------------------------------------------------------------------------

/// The member `key` of an object.
/// @param value Null or an object.
/// @param key The member's name.
/// @return The member; null when missing or when `value` is null (a static null, valid for the
/// program's life).
/// @throws std::runtime_error when `value` is neither null nor an object.
/// @ingroup api_streams
const Json::Value& member(const Json::Value& value, const char* key);
/// As above, with a std::string key.
/// @param value Null or an object.
/// @param key The member's name.
/// @return The member; null when missing or when `value` is null.
/// @throws std::runtime_error when `value` is neither null nor an object.
/// @ingroup api_streams
const Json::Value& member(const Json::Value& value, const std::string& key);

/// Whether an object holds `key`.
/// @param value Null or an object.
/// @param key The member's name.
/// @return True when the member exists (false for null).
/// @throws std::runtime_error when `value` is neither null nor an object.
/// @ingroup api_streams
bool hasMember(const Json::Value& value, const char* key);

/// The member names of an object, in the library's (sorted) order.
/// @param value Null or an object.
/// @return The names; none for null.
/// @throws std::runtime_error when `value` is neither null nor an object.
/// @ingroup api_streams
std::vector<std::string> memberNames(const Json::Value& value);

/// Element count of an array or member count of an object.
/// @param value Any value.
/// @return The count; 0 for anything else.
/// @ingroup api_streams
std::size_t size(const Json::Value& value);

/// Element `index` of an array.
/// @param value Null or an array.
/// @param index The element's index (0-based).
/// @return The element; null when out of range or when `value` is null.
/// @throws std::runtime_error when `value` is neither null nor an array (so reading a list from an
/// object with members fails at its first element).
/// @ingroup api_streams
const Json::Value& element(const Json::Value& value, std::size_t index);

// ---- checked conversions (std::runtime_error on failure) -------------------------------------
//
//            null   bool    integer                  real                        string     array/object
// asInt      0      0/1     value if it fits int32   truncated if within int32   error      error
// asUInt     0      0/1     value if it fits uint32  truncated if within uint32  error      error
// asDouble   0      0/1     value                    value                       error      error
// asString   ""     "true"/"false"  error            error                       value      error
// asBool     false  value   != 0                     != 0                        not empty  not empty

/// A value as a 32-bit integer, by the table above: null 0, bool 0/1, numbers truncated if within
/// range.
/// @param value The value.
/// @return The number.
/// @throws std::runtime_error for a string, array, object, or a number outside int32.
/// @ingroup api_streams
std::int32_t asInt(const Json::Value& value);
/// A value as an unsigned 32-bit integer, by the table above.
/// @param value The value.
/// @return The number.
/// @throws std::runtime_error for a string, array, object, or a number outside uint32.
/// @ingroup api_streams
std::uint32_t asUInt(const Json::Value& value);
/// A value as a double, by the table above.
/// @param value The value.
/// @return The number (null 0, bool 0/1).
/// @throws std::runtime_error for a string, array or object.
/// @ingroup api_streams
double asDouble(const Json::Value& value);
/// asDouble narrowed to float.
/// @param value The value.
/// @return The number.
/// @throws std::runtime_error for a string, array or object.
/// @ingroup api_streams
float asFloat(const Json::Value& value);
/// A value as a bool, by the table above: numbers != 0, strings, arrays and objects when not empty.
/// @param value The value.
/// @return The flag (null false).
/// @ingroup api_streams
bool asBool(const Json::Value& value);
/// A value as a string, by the table above.
/// @param value The value.
/// @return The string ("" for null, "true"/"false" for a bool).
/// @throws std::runtime_error for a number, array or object.
/// @ingroup api_streams
std::string asString(const Json::Value& value);

// ---- text ----------------------------------------------------------------------------------

/// Compact text (no blanks or line breaks, members in sorted order) followed by one line feed,
/// as the wire needs. String bytes are written as they are (no `\u` escapes for bytes >= 0x80);
/// control characters, quote and backslash are escaped. Doubles keep 17 significant digits.
/// @param value The value to write.
/// @return The text, ending with "\n".
/// @ingroup api_streams
std::string writeCompact(const Json::Value& value);

/// Appends the compact text of `value` to `out`, without the final line feed.
/// @param[in,out] out The text to append to.
/// @param value The value to write.
/// @ingroup api_streams
void appendCompact(std::string& out, const Json::Value& value);

/// Indented text for people (files, logs), with the same byte rules as writeCompact.
/// @param value The value to write.
/// @return The text.
/// @ingroup api_streams
std::string writeStyled(const Json::Value& value);

/// Parses one JSON value that is the whole text (comments allowed and dropped, any value accepted as
/// the root, nesting limited to 1000 levels). Only blanks, comments and trailing zero bytes (padding)
/// may follow the value; any other byte after it, or a zero byte followed by anything else, fails.
/// Never throws.
/// @param begin The first byte of the text.
/// @param end One past the last byte.
/// @param[out] out The value; null on failure.
/// @param[out] error When not null, receives the library's message on failure.
/// @return True when the text is one valid JSON value.
/// @ingroup api_streams
bool parse(const char* begin, const char* end, Json::Value& out, std::string* error = nullptr);
/// As above, over a whole string. Never throws.
/// @param text The text.
/// @param[out] out The value; null on failure.
/// @param[out] error When not null, receives the library's message on failure.
/// @return True when the text is one valid JSON value.
/// @ingroup api_streams
bool parse(const std::string& text, Json::Value& out, std::string* error = nullptr);

}  // namespace json
}  // namespace serialization
}  // namespace system
}  // namespace kiro
