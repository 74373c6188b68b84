#pragma once

// The wire protocol's reading of a message: its first JSON value, whatever follows it. Used by the
// TCP reader (through parseFirstTakingLongString, json_long_strings.h), its fuzz targets and tests;
// not part of the SDK's surface.

#include <string>

#include <json/value.h>

namespace kiro {
namespace system {
namespace serialization {
namespace json {

/// Parses the first JSON value of the text, as the wire protocol's reader does: whatever follows a
/// complete value (a stray byte, a second value) is ignored. Otherwise as json::parse (json_helper.h).
/// Never throws but std::bad_alloc.
/// @param begin The first byte of the text.
/// @param end One past the last byte.
/// @param[out] out The value; null on failure.
/// @param[out] error When not null, receives the library's message on failure.
/// @return True when the text starts with one valid JSON value.
bool parseFirst(const char* begin, const char* end, Json::Value& out, std::string* error = nullptr);

}  // namespace json
}  // namespace serialization
}  // namespace system
}  // namespace kiro
