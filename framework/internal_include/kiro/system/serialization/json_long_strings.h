#pragma once

// json::parse lifts string values of at least this many bytes (without escapes) out of the text
// before the library parses it, and puts them back after (one copy instead of three). The result
// is the library's own either way; tests and the fuzz target lower the length to run the lifting
// on small texts, or raise it to compare with the library's parse.

#include <cstddef>
#include <memory>

#include <json/reader.h>

namespace kiro {
namespace system {
namespace serialization {
namespace json {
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
