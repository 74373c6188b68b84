#pragma once

// Run-length coding with a self-describing block header.
//
// Block layout: "R" "L" "E", the initial escape byte E, the initial switch byte S, the decoded
// length N (u32 little-endian), then items:
//   b                 one byte b (b != E)
//   E, k, b (k > 0)   k copies of b
//   E, 0, S           escape and switch bytes trade places; no output
//   E, 0, x (x != S)  one byte E; x starts the next item
// Blocks come from files and from the controller, so the decoder treats them as hostile input.
// Nothing here allocates, locks or logs; every call runs on the caller's thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiro {
namespace system {
namespace util {

/// Size of the block header ("RLE", escape, switch, u32 length).
constexpr std::uint32_t C_RLE_HEADER_SIZE = 9;
/// Sentinels the SDK always encodes with.
constexpr std::uint8_t C_RLE_DEFAULT_ESCAPE = 0x81;
constexpr std::uint8_t C_RLE_DEFAULT_SWITCH = 0x7F;
/// Largest decoded length a block may announce (512 MiB); larger blocks are rejected before any
/// buffer is sized for them.
constexpr std::uint32_t C_RLE_MAX_DECODED_LENGTH = 512u * 1024u * 1024u;

/// Results of RLEEncode.
constexpr int C_RLE_ENCODE_DONE = 0;
constexpr int C_RLE_ENCODE_NEED_SPACE = -1;  ///< enlarge dst (keep its contents) and call again
constexpr int C_RLE_ENCODE_BAD_ARGS = -2;    ///< null buffers, equal sentinels or a state beyond the lengths

/// Results of RLEDecode.
constexpr int C_RLE_DECODE_OK = 0;
constexpr int C_RLE_DECODE_DST_TOO_SMALL = 1;  ///< dstLen now holds the announced length
constexpr int C_RLE_DECODE_BAD_BLOCK = 2;      ///< not a block, or a corrupt or truncated one

/// Resumable encoder. On the first call srcPos and dstPos are 0 and escape/switchByte hold the
/// sentinels (C_RLE_DEFAULT_ESCAPE / C_RLE_DEFAULT_SWITCH); the header is written then, so dst
/// needs at least 16 bytes. Returns C_RLE_ENCODE_DONE with dstLen set to the block length, or
/// C_RLE_ENCODE_NEED_SPACE when fewer than 7 bytes are free: the state variables then hold where
/// to resume (escape holds the escape in force). Never throws.
int RLEEncode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst, std::uint32_t& dstLen,
              std::uint8_t& escape, std::uint8_t& switchByte, std::uint32_t& srcPos, std::uint32_t& dstPos);

/// Decodes one block into dst (capacity dstLen). Returns C_RLE_DECODE_OK with dstLen = N;
/// C_RLE_DECODE_DST_TOO_SMALL with dstLen = N and nothing written when the capacity is below N;
/// C_RLE_DECODE_BAD_BLOCK when src is shorter than the header, lacks "RLE", announces more than
/// its items can produce or more than C_RLE_MAX_DECODED_LENGTH, or ends before N bytes are
/// produced (dstLen is then unchanged and dst partly written). Items past N are ignored.
/// Never reads outside [src, src + srcLen) and never writes more than N bytes. Never throws.
int RLEDecode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst, std::uint32_t& dstLen);

/// Pointer-argument forms of the two calls above, same behaviour.
inline int rleEncode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst, std::uint32_t* dstLen,
                     std::uint8_t* escape, std::uint8_t* switchByte, std::uint32_t* srcPos,
                     std::uint32_t* dstPos) {
    if (!dstLen || !escape || !switchByte || !srcPos || !dstPos) return C_RLE_ENCODE_BAD_ARGS;
    return RLEEncode(src, srcLen, dst, *dstLen, *escape, *switchByte, *srcPos, *dstPos);
}
inline int rleDecode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst,
                     std::uint32_t* dstLen) {
    if (!dstLen) return C_RLE_DECODE_BAD_BLOCK;
    return RLEDecode(src, srcLen, dst, *dstLen);
}

/// Encodes len bytes into one whole block with the default sentinels.
/// Throws std::length_error when len exceeds 32 bits, std::bad_alloc when memory runs out.
std::vector<std::uint8_t> rleEncodeBlock(const std::uint8_t* data, std::size_t len);
inline std::vector<std::uint8_t> rleEncodeBlock(const std::vector<std::uint8_t>& data) {
    return rleEncodeBlock(data.data(), data.size());
}
/// Appends the block rleEncodeBlock(data, len) would return to `out`. On a throw (as
/// rleEncodeBlock) `out` keeps its former size.
void rleEncodeAppend(const std::uint8_t* data, std::size_t len, std::vector<std::uint8_t>& out);

/// Decodes one whole block into out (sized exactly to the announced length, which is validated
/// before allocation). Returns false, with out empty, for anything RLEDecode rejects.
/// Throws only std::bad_alloc.
bool rleDecodeBlock(const std::uint8_t* block, std::size_t len, std::vector<std::uint8_t>& out);
inline bool rleDecodeBlock(const std::vector<std::uint8_t>& block, std::vector<std::uint8_t>& out) {
    return rleDecodeBlock(block.data(), block.size(), out);
}

}  // namespace util
}  // namespace system
}  // namespace kiro
