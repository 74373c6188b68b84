#pragma once

// Base64 text written into memory the caller already holds (a request frame being built), so
// large texts need no string of their own. Same text as base64Encode in base64.h.

#include <cstddef>
#include <cstdint>

namespace kiro {
namespace system {
namespace util {

/// Characters of the base64 text of len bytes, padding included: (len + 2) / 3 * 4.
constexpr std::size_t base64EncodedSize(std::uint32_t len) {
    return (static_cast<std::size_t>(len) + 2) / 3 * 4;
}

/// Writes the base64 text of len bytes at data to out, which must have room for
/// base64EncodedSize(len) characters and must not overlap data. Writes no terminating NUL and
/// nothing else. Never throws.
/// @return The characters written (base64EncodedSize(len); 0 when data is null or len is 0).
std::size_t base64Encode(const void* data, std::uint32_t len, char* out);

}  // namespace util
}  // namespace system
}  // namespace kiro
