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
// RLEEncode and RLEDecode allocate nothing; the whole-block helpers allocate their vectors. Nothing
// here locks or logs; every call runs on the caller's thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiro {
namespace system {
namespace util {

/// Size of the block header ("RLE", escape, switch, u32 length), in bytes.
/// @ingroup api_util
constexpr std::uint32_t C_RLE_HEADER_SIZE = 9;
/// The escape byte the SDK always encodes with.
/// @ingroup api_util
constexpr std::uint8_t C_RLE_DEFAULT_ESCAPE = 0x81;
/// The switch byte the SDK always encodes with.
/// @ingroup api_util
constexpr std::uint8_t C_RLE_DEFAULT_SWITCH = 0x7F;
/// Largest decoded length a block may announce (512 MiB); larger blocks are rejected before any
/// buffer is sized for them.
/// @ingroup api_util
constexpr std::uint32_t C_RLE_MAX_DECODED_LENGTH = 512u * 1024u * 1024u;

/// RLEEncode: the block is complete.
/// @ingroup api_util
constexpr int C_RLE_ENCODE_DONE = 0;
/// RLEEncode: enlarge dst (keep its contents) and call again.
/// @ingroup api_util
constexpr int C_RLE_ENCODE_NEED_SPACE = -1;  ///< enlarge dst (keep its contents) and call again
/// RLEEncode: null buffers, equal sentinels or a state beyond the lengths.
/// @ingroup api_util
constexpr int C_RLE_ENCODE_BAD_ARGS = -2;  ///< null buffers, equal sentinels or a state beyond the lengths

/// RLEDecode: decoded.
/// @ingroup api_util
constexpr int C_RLE_DECODE_OK = 0;
/// RLEDecode: dstLen now holds the announced length; nothing was written.
/// @ingroup api_util
constexpr int C_RLE_DECODE_DST_TOO_SMALL = 1;  ///< dstLen now holds the announced length
/// RLEDecode: not a block, or a corrupt or truncated one.
/// @ingroup api_util
constexpr int C_RLE_DECODE_BAD_BLOCK = 2;  ///< not a block, or a corrupt or truncated one

/// Resumable encoder. On the first call srcPos and dstPos are 0 and escape/switchByte hold the
/// sentinels (C_RLE_DEFAULT_ESCAPE / C_RLE_DEFAULT_SWITCH); the header is written then, so dst
/// needs at least 16 bytes. Never throws.
/// @param src The bytes to encode.
/// @param srcLen Their count.
/// @param dst The block buffer.
/// @param[in,out] dstLen In: dst's capacity; out on C_RLE_ENCODE_DONE: the block length.
/// @param[in,out] escape The escape byte in force.
/// @param[in,out] switchByte The switch byte in force.
/// @param[in,out] srcPos Where to resume in src.
/// @param[in,out] dstPos Where to resume in dst.
/// @return C_RLE_ENCODE_DONE; C_RLE_ENCODE_NEED_SPACE when fewer than 7 bytes are free (the state
/// variables then hold where to resume); C_RLE_ENCODE_BAD_ARGS.
/// @ingroup api_util
int RLEEncode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst, std::uint32_t& dstLen,
              std::uint8_t& escape, std::uint8_t& switchByte, std::uint32_t& srcPos, std::uint32_t& dstPos);

/// Decodes one block into dst. Items past N are ignored. Never reads outside [src, src + srcLen)
/// and never writes more than N bytes. Never throws.
/// @param src The block.
/// @param srcLen Its length, in bytes.
/// @param dst The output buffer.
/// @param[in,out] dstLen In: dst's capacity; out: the announced length N (unchanged on
/// C_RLE_DECODE_BAD_BLOCK).
/// @return C_RLE_DECODE_OK; C_RLE_DECODE_DST_TOO_SMALL with nothing written when the capacity is
/// below N; C_RLE_DECODE_BAD_BLOCK when src is null or shorter than the header, lacks "RLE", announces
/// more than its items can produce or more than C_RLE_MAX_DECODED_LENGTH, dst is null while N is not
/// 0, or the block ends before N bytes are produced (dst is then partly written).
/// @ingroup api_util
int RLEDecode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst, std::uint32_t& dstLen);

/// Pointer-argument form of RLEEncode, same behaviour.
/// @param src The bytes to encode.
/// @param srcLen Their count.
/// @param dst The block buffer.
/// @param dstLen See RLEEncode.
/// @param escape See RLEEncode.
/// @param switchByte See RLEEncode.
/// @param srcPos See RLEEncode.
/// @param dstPos See RLEEncode.
/// @return As RLEEncode; C_RLE_ENCODE_BAD_ARGS when a state pointer is null.
/// @ingroup api_util
inline int rleEncode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst, std::uint32_t* dstLen,
                     std::uint8_t* escape, std::uint8_t* switchByte, std::uint32_t* srcPos,
                     std::uint32_t* dstPos) {
    if (!dstLen || !escape || !switchByte || !srcPos || !dstPos) return C_RLE_ENCODE_BAD_ARGS;
    return RLEEncode(src, srcLen, dst, *dstLen, *escape, *switchByte, *srcPos, *dstPos);
}
/// Pointer-argument form of RLEDecode, same behaviour.
/// @param src The block.
/// @param srcLen Its length.
/// @param dst The output buffer.
/// @param dstLen See RLEDecode.
/// @return As RLEDecode; C_RLE_DECODE_BAD_BLOCK when dstLen is null.
/// @ingroup api_util
inline int rleDecode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst,
                     std::uint32_t* dstLen) {
    if (!dstLen) return C_RLE_DECODE_BAD_BLOCK;
    return RLEDecode(src, srcLen, dst, *dstLen);
}

/// Encodes bytes into one whole block with the default sentinels.
/// @param data The bytes.
/// @param len Their count (< 2^32).
/// @return The block.
/// @throws std::length_error when len exceeds 32 bits, or the block would.
/// @throws std::invalid_argument when data is null and len is not 0.
/// @throws std::bad_alloc when memory runs out.
/// @ingroup api_util
std::vector<std::uint8_t> rleEncodeBlock(const std::uint8_t* data, std::size_t len);
/// As above, over a vector.
/// @param data The bytes.
/// @return The block.
/// @throws std::length_error when the size exceeds 32 bits, or the block would.
/// @throws std::bad_alloc when memory runs out.
/// @ingroup api_util
inline std::vector<std::uint8_t> rleEncodeBlock(const std::vector<std::uint8_t>& data) {
    return rleEncodeBlock(data.data(), data.size());
}
/// Appends the block rleEncodeBlock(data, len) would return to `out`.
/// @param data The bytes.
/// @param len Their count (< 2^32).
/// @param[in,out] out The block is appended; on a throw it keeps its former size.
/// @throws std::length_error when len exceeds 32 bits, or the block would.
/// @throws std::invalid_argument when data is null and len is not 0.
/// @throws std::bad_alloc when memory runs out.
/// @ingroup api_util
void rleEncodeAppend(const std::uint8_t* data, std::size_t len, std::vector<std::uint8_t>& out);

/// Decodes one whole block (the announced length is validated before allocation).
/// @param block The block.
/// @param len Its length, in bytes.
/// @param[out] out Sized exactly to the announced length; empty on failure.
/// @return False for anything RLEDecode rejects.
/// @throws std::bad_alloc when memory runs out (only this).
/// @ingroup api_util
bool rleDecodeBlock(const std::uint8_t* block, std::size_t len, std::vector<std::uint8_t>& out);
/// As above, over a vector.
/// @param block The block.
/// @param[out] out The decoded bytes; empty on failure.
/// @return False for anything RLEDecode rejects.
/// @throws std::bad_alloc when memory runs out.
/// @ingroup api_util
inline bool rleDecodeBlock(const std::vector<std::uint8_t>& block, std::vector<std::uint8_t>& out) {
    return rleDecodeBlock(block.data(), block.size(), out);
}

}  // namespace util
}  // namespace system
}  // namespace kiro
