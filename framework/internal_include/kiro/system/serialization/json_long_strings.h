#pragma once

// json::parse lifts string values of at least this many bytes (without escapes) out of the text
// before the library parses it, and puts them back after (one copy instead of three). The result
// is the library's own either way; tests and the fuzz target lower the length to run the lifting
// on small texts, or raise it to compare with the library's parse.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <json/reader.h>

namespace kiro {
namespace system {
namespace serialization {
namespace json {

/// Where parseFirstTakingLongString puts the long string it takes out of the value.
struct TakenString {
    std::string text;
    bool taken = false;
    /// Called, when set, with consecutive pieces [from, to) of the input once they are copied into
    /// `text`: they are not read again, and their memory may be given back.
    std::function<void(const char* from, const char* to)> consumed;
};

/// json::parseFirst, except that when the value is an object whose member `key` is a string of at least
/// the lifted length without escapes, that string is moved into `taken.text` (the value holds an empty
/// string there, at the same offsets) instead of being copied into the value. A large string result
/// is then held once, not once in the text and once in the value. `taken.taken` tells which happened;
/// otherwise the outcome is parseFirst's exactly. Throws only std::bad_alloc.
bool parseFirstTakingLongString(const char* begin, const char* end, const char* key, Json::Value& out,
                                TakenString& taken, std::string* error = nullptr);

namespace detail {

/// Sets the length from which strings are lifted (default 4096; at least 1). Thread-safe; takes
/// effect for later calls.
void setLongStringLength(std::size_t length);

/// The library's reader with json::parse's settings, for comparing a parse with the library's own.
std::unique_ptr<Json::CharReader> makeLibraryReader();

}  // namespace detail
}  // namespace json
}  // namespace serialization
}  // namespace system
}  // namespace kiro
