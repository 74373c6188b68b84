#pragma once

// The byte-string form every byte array takes inside a JSON message: the run-length block of the
// bytes (default sentinels), then base64. The empty array is the empty text.
// Nothing here locks or logs; every call runs on the caller's thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kiro {
namespace system {
namespace util {

/// The byte-string text of len bytes: run-length block, then base64.
/// @param data The bytes.
/// @param len Their count.
/// @return The text ("" when len is 0).
/// @throws std::length_error above 4 GiB of input or text.
/// @throws std::invalid_argument when data is null and len is not 0.
/// @throws std::bad_alloc when memory runs out.
/// @ingroup api_util
std::string encodeByteString(const std::uint8_t* data, std::size_t len);
/// As above, over a vector.
/// @param bytes The bytes.
/// @return The text ("" for no bytes).
/// @throws std::length_error above 4 GiB of input or text.
/// @throws std::bad_alloc when memory runs out.
/// @ingroup api_util
inline std::string encodeByteString(const std::vector<std::uint8_t>& bytes) {
    return encodeByteString(bytes.data(), bytes.size());
}

/// Reads a byte-string text. "" gives no bytes and true.
/// @param text The text.
/// @param[out] out The bytes; empty on failure.
/// @return False when the decoded text is not a valid run-length block (see RLEDecode), or the text
/// is longer than 32 bits.
/// @throws std::bad_alloc when memory runs out (only this).
/// @ingroup api_util
bool decodeByteString(const std::string& text, std::vector<std::uint8_t>& out);
/// Same over len characters at text (not copied).
/// @param text The text.
/// @param len Its length, in characters.
/// @param[out] out The bytes; empty on failure.
/// @return False for an invalid block or a text longer than 32 bits.
/// @throws std::bad_alloc when memory runs out.
/// @ingroup api_util
bool decodeByteString(const char* text, std::size_t len, std::vector<std::uint8_t>& out);

}  // namespace util
}  // namespace system
}  // namespace kiro
