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
/// Leaves out unchanged when data is null, len is 0, or the text would exceed 32 bits.
/// data must not point into out.
/// Throws only std::bad_alloc.
void base64Encode(const void* data, std::string& out, std::uint32_t len);

/// Convenience form: the base64 text of bytes ("" for no bytes).
std::string base64Encode(const std::vector<unsigned char>& bytes);

/// Clears out, then decodes len characters. Returns false for a null or empty text, else true.
/// Whole groups of four characters give three bytes; the tail follows the padding: "xx==" or
/// "xx" gives one byte, "xxx=" or "xxx" two, a single leftover character nothing.
/// Throws only std::bad_alloc.
bool base64Decode(const char* text, std::uint32_t len, std::vector<unsigned char>& out);
/// Same over a std::string; false also for texts longer than 32 bits.
bool base64Decode(const std::string& text, std::vector<unsigned char>& out);

}  // namespace util
}  // namespace system
}  // namespace kiro
