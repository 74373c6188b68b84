#pragma once

// Base64 (RFC 4648 alphabet, "=" padding) over caller-owned buffers. The decoder is lenient on
// purpose: it also reads "-" and "." as 62, "_" and "," as 63, and any other byte ("=" included)
// as 0, so any text decodes to some bytes. It never reads outside the text it is given.
// Nothing here locks or logs; every call runs on the caller's thread.

#include <cstdint>
#include <string>
#include <vector>

namespace kiro {
namespace system {
namespace util {

/// Replaces out with the base64 text of len bytes at data ((len + 2) / 3 * 4 characters).
/// @param data The bytes; must not point into out.
/// @param[out] out The text; unchanged when data is null, len is 0, or the text would exceed 32 bits.
/// @param len The count of bytes.
/// @throws std::bad_alloc when memory runs out (only this).
/// @ingroup api_util
void base64Encode(const void* data, std::string& out, std::uint32_t len);

/// The base64 text of bytes.
/// @param bytes The bytes.
/// @return The text; "" for no bytes, and when the text would exceed 32 bits (3,221,225,470
/// bytes or more).
/// @throws std::bad_alloc when memory runs out.
/// @ingroup api_util
std::string base64Encode(const std::vector<unsigned char>& bytes);

/// Clears out, then decodes len characters. Whole groups of four characters give three bytes; the
/// tail follows the padding: "xx==" or "xx" gives one byte, "xxx=" or "xxx" two, a single leftover
/// character nothing. Lenient: unknown characters read as 0 (see above).
/// @param text The text.
/// @param len Its length, in characters.
/// @param[out] out The bytes.
/// @return False for a null or empty text, else true.
/// @throws std::bad_alloc when memory runs out (only this).
/// @ingroup api_util
bool base64Decode(const char* text, std::uint32_t len, std::vector<unsigned char>& out);
/// Same over a std::string.
/// @param text The text.
/// @param[out] out The bytes.
/// @return False for an empty text or one longer than 32 bits, else true.
/// @throws std::bad_alloc when memory runs out.
/// @ingroup api_util
bool base64Decode(const std::string& text, std::vector<unsigned char>& out);

}  // namespace util
}  // namespace system
}  // namespace kiro
