#include "kiro/system/util/rle.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace kiro {
namespace system {
namespace util {

namespace {

// An item takes at most 6 bytes (a switch, then a run); one more keeps the resume check simple.
constexpr std::uint32_t kMinFreeForItem = 7;
constexpr std::uint32_t kMaxRun = 255;

// Upper bound of what a body of this many bytes can decode to: every 3 bytes give at most one
// run of 255, leftover bytes at most one literal each.
std::uint64_t maxDecodedLength(std::uint32_t bodyLen) {
    return static_cast<std::uint64_t>(bodyLen / 3) * kMaxRun + bodyLen % 3;
}

}  // namespace

int RLEEncode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst, std::uint32_t& dstLen,
              std::uint8_t& escape, std::uint8_t& switchByte, std::uint32_t& srcPos, std::uint32_t& dstPos) {
    if (!dst || (!src && srcLen > 0) || escape == switchByte || srcPos > srcLen || dstPos > dstLen) {
        return C_RLE_ENCODE_BAD_ARGS;
    }
    if (srcPos == 0 && dstPos == 0) {
        if (dstLen < C_RLE_HEADER_SIZE + kMinFreeForItem) return C_RLE_ENCODE_NEED_SPACE;
        dst[0] = 'R';
        dst[1] = 'L';
        dst[2] = 'E';
        dst[3] = escape;
        dst[4] = switchByte;
        for (int i = 0; i < 4; ++i) dst[5 + i] = static_cast<std::uint8_t>(srcLen >> (8 * i));
        dstPos = C_RLE_HEADER_SIZE;
    }
    std::uint8_t esc = escape;
    std::uint8_t sw = switchByte;
    std::uint32_t in = srcPos;
    std::uint32_t out = dstPos;
    while (in < srcLen) {
        if (dstLen - out < kMinFreeForItem) {
            escape = esc;
            switchByte = sw;
            srcPos = in;
            dstPos = out;
            return C_RLE_ENCODE_NEED_SPACE;
        }
        const std::uint8_t b = src[in++];
        if (b == esc) {
            // The byte equals the escape in force: trade the sentinels so it becomes a literal.
            dst[out++] = esc;
            dst[out++] = 0;
            dst[out++] = sw;
            std::swap(esc, sw);
        }
        std::uint32_t count = 1;
        while (in < srcLen && src[in] == b && count < kMaxRun) {
            ++in;
            ++count;
        }
        if (count == 1) {
            dst[out++] = b;
        } else if (count == 2) {
            dst[out++] = b;
            dst[out++] = b;
        } else {
            dst[out++] = esc;
            dst[out++] = static_cast<std::uint8_t>(count);
            dst[out++] = b;
        }
    }
    srcPos = in;
    dstPos = out;
    dstLen = out;
    return C_RLE_ENCODE_DONE;
}

int RLEDecode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst, std::uint32_t& dstLen) {
    if (!src || srcLen < C_RLE_HEADER_SIZE || src[0] != 'R' || src[1] != 'L' || src[2] != 'E') {
        return C_RLE_DECODE_BAD_BLOCK;
    }
    std::uint8_t esc = src[3];
    std::uint8_t sw = src[4];
    const std::uint32_t n = static_cast<std::uint32_t>(src[5]) | static_cast<std::uint32_t>(src[6]) << 8 |
                            static_cast<std::uint32_t>(src[7]) << 16 |
                            static_cast<std::uint32_t>(src[8]) << 24;
    // Reject impossible or oversized lengths before the caller sizes a buffer for them.
    if (n > C_RLE_MAX_DECODED_LENGTH || n > maxDecodedLength(srcLen - C_RLE_HEADER_SIZE)) {
        return C_RLE_DECODE_BAD_BLOCK;
    }
    if (dstLen < n) {
        dstLen = n;
        return C_RLE_DECODE_DST_TOO_SMALL;
    }
    if (n > 0 && !dst) return C_RLE_DECODE_BAD_BLOCK;

    std::uint32_t i = 0;
    std::uint32_t p = C_RLE_HEADER_SIZE;
    while (p < srcLen && i < n) {
        std::uint8_t c = src[p];
        std::uint32_t count = 1;
        if (c == esc) {
            // Every escape item has at least three bytes; a cut-off one ends the block.
            if (srcLen - p < 3) break;
            const std::uint8_t k = src[p + 1];
            if (k != 0) {
                count = k;
                c = src[p + 2];
                p += 3;
            } else if (src[p + 2] == sw) {
                std::swap(esc, sw);
                p += 3;
                continue;
            } else {
                p += 2;  // one literal escape byte; the third byte starts the next item
            }
        } else {
            // Copy the whole stretch of literals up to the next escape at once.
            const std::uint32_t room = std::min(srcLen - p, n - i);
            const void* hit = std::memchr(src + p, esc, room);
            const std::uint32_t lits =
                hit ? static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(hit) - (src + p)) : room;
            std::memcpy(dst + i, src + p, lits);
            p += lits;
            i += lits;
            continue;
        }
        const std::uint32_t take = std::min(count, n - i);
        if (take == 1) {
            dst[i] = c;
        } else {
            std::memset(dst + i, c, take);
        }
        i += take;
    }
    // A block that stops short of its announced length is corrupt; never pad it.
    if (i < n) return C_RLE_DECODE_BAD_BLOCK;
    dstLen = n;
    return C_RLE_DECODE_OK;
}

std::vector<std::uint8_t> rleEncodeBlock(const std::uint8_t* data, std::size_t len) {
    if (len > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("run-length block input exceeds 4 GiB");
    }
    const auto srcLen = static_cast<std::uint32_t>(len);
    // Random data grows by about 1.2 % (bytes equal to the escape cost four), so start with room for that.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(len) + len / 32 + C_RLE_HEADER_SIZE +
                                    kMinFreeForItem);
    std::uint8_t esc = C_RLE_DEFAULT_ESCAPE;
    std::uint8_t sw = C_RLE_DEFAULT_SWITCH;
    std::uint32_t srcPos = 0;
    std::uint32_t dstPos = 0;
    for (;;) {
        // The block never exceeds 9 + 4 * len bytes, which may not fit the u32 capacity; cap it.
        const std::size_t cap =
            std::min<std::size_t>(block.size(), std::numeric_limits<std::uint32_t>::max());
        auto dstLen = static_cast<std::uint32_t>(cap);
        const int rc = RLEEncode(data, srcLen, block.data(), dstLen, esc, sw, srcPos, dstPos);
        if (rc == C_RLE_ENCODE_DONE) {
            block.resize(dstLen);
            return block;
        }
        if (rc != C_RLE_ENCODE_NEED_SPACE || cap == std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("run-length block exceeds 4 GiB");
        }
        // Grow geometrically: data full of sentinel bytes can take four bytes per input byte.
        block.resize(block.size() + block.size() / 2 + 64);
    }
}

bool rleDecodeBlock(const std::uint8_t* block, std::size_t len, std::vector<std::uint8_t>& out) {
    // out is only touched at the end, so it may be the very vector that holds the block.
    std::vector<std::uint8_t> plain;
    bool ok = false;
    if (len <= std::numeric_limits<std::uint32_t>::max()) {
        const auto srcLen = static_cast<std::uint32_t>(len);
        std::uint32_t n = 0;
        const int rc = RLEDecode(block, srcLen, nullptr, n);
        if (rc == C_RLE_DECODE_OK) {
            ok = true;  // announces zero bytes
        } else if (rc == C_RLE_DECODE_DST_TOO_SMALL) {
            plain.resize(n);
            ok = RLEDecode(block, srcLen, plain.data(), n) == C_RLE_DECODE_OK;
        }
    }
    if (!ok) plain.clear();
    out.swap(plain);
    return ok;
}

}  // namespace util
}  // namespace system
}  // namespace kiro
