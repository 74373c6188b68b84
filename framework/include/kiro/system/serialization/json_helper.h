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

/// Null or object.
bool isObject(const Json::Value& value);
/// Null or array.
bool isArray(const Json::Value& value);
/// Null, or an array or object without elements.
bool isEmpty(const Json::Value& value);

// ---- checked access --------------------------------------------------------------------------

/// The member `key` of an object; null when missing or when `value` is null.
/// Throws std::runtime_error when `value` is neither null nor an object.
const Json::Value& member(const Json::Value& value, const char* key);
const Json::Value& member(const Json::Value& value, const std::string& key);

/// Whether an object holds `key` (false for null).
/// Throws std::runtime_error when `value` is neither null nor an object.
bool hasMember(const Json::Value& value, const char* key);

/// The member names of an object in the library's (sorted) order; none for null.
/// Throws std::runtime_error when `value` is neither null nor an object.
std::vector<std::string> memberNames(const Json::Value& value);

/// Element count of an array or member count of an object; 0 for anything else.
std::size_t size(const Json::Value& value);

/// Element `index` of an array; null when out of range or when `value` is null.
/// Throws std::runtime_error when `value` is neither null nor an array (so reading a list from an
/// object with members fails at its first element).
const Json::Value& element(const Json::Value& value, std::size_t index);

// ---- checked conversions (std::runtime_error on failure) -------------------------------------
//
//            null   bool    integer                  real                        string     array/object
// asInt      0      0/1     value if it fits int32   truncated if within int32   error      error
// asUInt     0      0/1     value if it fits uint32  truncated if within uint32  error      error
// asDouble   0      0/1     value                    value                       error      error
// asString   ""     "true"/"false"  error            error                       value      error
// asBool     false  value   != 0                     != 0                        not empty  not empty

std::int32_t asInt(const Json::Value& value);
std::uint32_t asUInt(const Json::Value& value);
double asDouble(const Json::Value& value);
/// asDouble narrowed to float.
float asFloat(const Json::Value& value);
bool asBool(const Json::Value& value);
std::string asString(const Json::Value& value);

// ---- text ----------------------------------------------------------------------------------

/// Compact text (no blanks or line breaks, members in sorted order) followed by one line feed,
/// as the wire needs. String bytes are written as they are (no `\u` escapes for bytes >= 0x80);
/// control characters, quote and backslash are escaped. Doubles keep 17 significant digits.
std::string writeCompact(const Json::Value& value);

/// Appends the compact text of `value` to `out`, without the final line feed.
void appendCompact(std::string& out, const Json::Value& value);

/// Throws std::invalid_argument when a string of `value` (a string value or a member name) is not
/// well-formed UTF-8 (no overlong forms, surrogates, values above U+10FFFF or cut sequences), as JSON
/// text requires: the writers copy string bytes as they are. The message names the first such field
/// by its path inside `value` ("request field pois.home.tags[1] is not valid UTF-8"; "request
/// argument ..." when `value` is that string). Both transports call it on a request's arguments
/// before anything is sent.
void requireUtf8(const Json::Value& value);

/// Whether `length` bytes at `text` are well-formed UTF-8 (see requireUtf8).
bool isUtf8(const char* text, std::size_t length);

/// Indented text for people (files, logs), with the same byte rules as writeCompact.
std::string writeStyled(const Json::Value& value);

/// Parses one JSON value that is the whole text (comments allowed and dropped, any value accepted as
/// the root, nesting limited to 1000 levels). Only blanks, comments and trailing zero bytes (padding)
/// may follow the value; any other byte after it, or a zero byte followed by anything else, fails.
/// Never throws: on failure returns false, leaves `out` null and, when `error` is given, stores the
/// library's message there.
bool parse(const char* begin, const char* end, Json::Value& out, std::string* error = nullptr);
bool parse(const std::string& text, Json::Value& out, std::string* error = nullptr);

/// Parses the first JSON value of the text, as the wire protocol's reader does: whatever follows a
/// complete value (a stray byte, a second value) is ignored. Otherwise as parse.
bool parseFirst(const char* begin, const char* end, Json::Value& out, std::string* error = nullptr);

}  // namespace json
}  // namespace serialization
}  // namespace system
}  // namespace kiro
