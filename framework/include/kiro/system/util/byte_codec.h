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

/// The byte-string text of len bytes ("" when len is 0).
/// Throws std::length_error above 4 GiB of input or text, std::bad_alloc when memory runs out.
std::string encodeByteString(const std::uint8_t* data, std::size_t len);
inline std::string encodeByteString(const std::vector<std::uint8_t>& bytes) {
    return encodeByteString(bytes.data(), bytes.size());
}

/// Reads a byte-string text into out. "" gives no bytes and true. Returns false, with out empty,
/// when the decoded text is not a valid run-length block (see RLEDecode). Throws only std::bad_alloc.
bool decodeByteString(const std::string& text, std::vector<std::uint8_t>& out);
/// Same over len characters at text (not copied); false also for texts longer than 32 bits.
bool decodeByteString(const char* text, std::size_t len, std::vector<std::uint8_t>& out);

}  // namespace util
}  // namespace system
}  // namespace kiro
