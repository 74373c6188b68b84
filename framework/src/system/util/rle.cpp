#include "kiro/system/util/rle.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define KIRO_RLE_X86_FAST 1
#endif

#include "kiro/system/util/large_buffer.h"
#include "kiro/system/util/rle_dispatch.h"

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

namespace {

// Count of bytes equal to b in [p, end): whole words (or vectors) at a time, since map-like data
// is mostly long runs.
std::uint32_t sameBytes(const std::uint8_t* p, const std::uint8_t* end, std::uint8_t b) {
    const std::uint8_t* q = p;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(static_cast<char>(b));
    // Long runs: 64 bytes per step; the step that holds the end finds it from its four masks.
    while (end - q >= 64) {
        const auto at = [&](int k) {
            return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q) + k), want);
        };
        const __m128i e0 = at(0), e1 = at(1), e2 = at(2), e3 = at(3);
        const __m128i all = _mm_and_si128(_mm_and_si128(e0, e1), _mm_and_si128(e2, e3));
        if (_mm_movemask_epi8(all) != 0xFFFF) {
            const std::uint64_t same =
                static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(e0))) |
                static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(e1))) << 16 |
                static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(e2))) << 32 |
                static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(e3))) << 48;
            return static_cast<std::uint32_t>(q - p) + static_cast<std::uint32_t>(__builtin_ctzll(~same));
        }
        q += 64;
    }
    while (end - q >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want))) & 0xFFFFu;
        if (differ != 0)
            return static_cast<std::uint32_t>(q - p) + static_cast<std::uint32_t>(__builtin_ctz(differ));
        q += 16;
    }
    // The last few bytes: one load that ends at `end` (it starts at or after p), keeping only the
    // lanes from q on.
    if (q < end && end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want))) & 0xFFFFu;
        const unsigned fromQ = differ >> (16 - static_cast<unsigned>(end - q));
        if (fromQ != 0)
            return static_cast<std::uint32_t>(q - p) + static_cast<std::uint32_t>(__builtin_ctz(fromQ));
        return static_cast<std::uint32_t>(end - p);
    }
#elif defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const std::uint64_t want = 0x0101010101010101ull * b;
    while (end - q >= 8) {
        std::uint64_t word;
        std::memcpy(&word, q, 8);
        const std::uint64_t differ = word ^ want;
        if (differ != 0)
            return static_cast<std::uint32_t>(q - p) +
                   static_cast<std::uint32_t>(__builtin_ctzll(differ) / 8);
        q += 8;
    }
#endif
    while (q < end && *q == b) ++q;
    return static_cast<std::uint32_t>(q - p);
}

// Encodes items from src[in] on while at least kMinFreeForItem bytes are free in dst[out, dstCap).
// esc and sw carry the sentinel state across calls.
void encodeItems(const std::uint8_t* src, std::uint32_t srcLen, std::uint32_t& in, std::uint8_t* dst,
                 std::uint32_t dstCap, std::uint32_t& out, std::uint8_t& esc, std::uint8_t& sw) {
    std::uint32_t i = in;
    std::uint32_t o = out;
    while (i < srcLen && dstCap - o >= kMinFreeForItem) {
        const std::uint8_t b = src[i++];
        if (b == esc) {
            // The byte equals the escape in force: trade the sentinels so it becomes a literal.
            dst[o++] = esc;
            dst[o++] = 0;
            dst[o++] = sw;
            std::swap(esc, sw);
        }
        std::uint32_t count = 1;
        // Most literals differ from the next byte: test that one before scanning a run.
        if (i < srcLen && src[i] == b) {
            const std::uint32_t limit = std::min(srcLen - i, kMaxRun - 1);
            count += sameBytes(src + i, src + i + limit, b);
            i += count - 1;
        }
        if (count == 1) {
            dst[o++] = b;
        } else if (count == 2) {
            dst[o++] = b;
            dst[o++] = b;
        } else {
            dst[o++] = esc;
            dst[o++] = static_cast<std::uint8_t>(count);
            dst[o++] = b;
        }
    }
    in = i;
    out = o;
}

#if defined(KIRO_RLE_X86_FAST)

// Writes one item for a run of n (1..255) bytes of b as one 4-byte store, without branching on
// n: the spare bytes of a short item are overwritten by the next one. Only for scratch buffers
// (rleEncodeAppend), since up to three bytes past the last item may change. For n = 0 nothing
// written stays. Masks, not conditionals: the compiler turns those into a branch, which map-like
// data (long runs beside single bytes) mispredicts.
inline void emitItem(std::uint8_t* dst, std::uint32_t& o, std::uint8_t b, std::uint32_t n, std::uint8_t esc) {
    const std::uint32_t run = 0 - static_cast<std::uint32_t>(n >= 3);
    const std::uint32_t literals = 0x010101u * b;
    const std::uint32_t item = esc | n << 8 | static_cast<std::uint32_t>(b) << 16;
    const std::uint32_t word = (item & run) | (literals & ~run);
    std::memcpy(dst + o, &word, 4);  // x86 only: little-endian
    o += n + ((3 - n) & run);
}

// Room for the items of the runs that start inside one 64-byte step: at most 64 runs, each with a
// sentinel switch and a 4-byte store.
constexpr std::uint32_t kStepRoom = 64 * 6 + 4;

// How far ahead of the items the vector loops ask for the lines the scratch will be copied to.
// Those lines are in memory, not cache, on large blocks; asked for early (for writing), their
// reads overlap the encoding instead of stalling the copy.
constexpr std::uintptr_t kCopyAhead = 1024;

// How far ahead of the step the vector loops ask for the input, farther than the processor's own
// prefetch reaches when the memory is busy.
constexpr std::uintptr_t kReadAhead = 2048;

// Both prefetches: addresses only, as a prefetch never faults wherever it points.
inline void prefetchAhead(const std::uint8_t* src, std::uint32_t base, std::uintptr_t copyTo,
                          std::uint32_t o) {
    __builtin_prefetch(
        reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(src) + base + kReadAhead), 0);
    __builtin_prefetch(reinterpret_cast<const void*>(copyTo + o + kCopyAhead), 1);
}

// The vector loops stop this many bytes before the end of the input: a step reads one byte past
// itself to find where runs end, and copies a stretch of literals as a whole 64 bytes.
constexpr std::uint32_t kFastTail = 128;

// Emits the items of the whole runs that end in one 64-byte step at src + base: bit j of `ends`
// is set where byte base + j differs from the next. i is the first byte not yet encoded. Returns
// false, with i inside the pending runs, when dst runs out of room.
inline bool emitRuns(const std::uint8_t* src, std::uint32_t base, std::uint64_t ends, std::uint32_t& i,
                     std::uint8_t* dst, std::uint32_t dstCap, std::uint32_t& o, std::uint8_t& esc,
                     std::uint8_t& sw) {
    const auto emitSwitchIfEscape = [&](std::uint8_t b) {
        if (b == esc) {
            // As in encodeItems: trade the sentinels so the byte becomes a literal.
            dst[o] = esc;
            dst[o + 1] = 0;
            dst[o + 2] = sw;
            o += 3;
            std::swap(esc, sw);
        }
    };
    bool first = true;
    while (ends != 0) {
        const std::uint32_t stop = base + static_cast<std::uint32_t>(__builtin_ctzll(ends)) + 1;
        ends &= ends - 1;
        const std::uint8_t b = src[i];
        if (!first && dstCap - o >= kStepRoom) {
            // Every run after the step's first one starts inside the step: no split, room known.
            do {
                emitSwitchIfEscape(b);
                emitItem(dst, o, b, stop - i, esc);
                i = stop;
            } while (false);
            while (ends != 0) {
                const std::uint32_t next = base + static_cast<std::uint32_t>(__builtin_ctzll(ends)) + 1;
                ends &= ends - 1;
                const std::uint8_t c = src[i];
                emitSwitchIfEscape(c);
                emitItem(dst, o, c, next - i, esc);
                i = next;
            }
            return true;
        }
        first = false;
        // The step's first run may have begun steps ago: split it into items of at most 255.
        if (stop - i <= 2 * kMaxRun && dstCap - o >= 2 * kMinFreeForItem) {
            // At most two items, the second maybe of no bytes: no branch on how many.
            emitSwitchIfEscape(b);  // only ever before the first: b is no escape after it
            const std::uint32_t n = std::min(stop - i, kMaxRun);
            emitItem(dst, o, b, n, esc);
            emitItem(dst, o, b, stop - i - n, esc);
            i = stop;
            continue;
        }
        for (;;) {
            if (dstCap - o < kMinFreeForItem) return false;
            emitSwitchIfEscape(b);
            const std::uint32_t n = std::min(stop - i, kMaxRun);
            emitItem(dst, o, b, n, esc);
            i += n;
            if (i == stop) break;
        }
    }
    return true;
}

// Whether a 64-byte step (bit j of `ends` set where byte j differs from the next) holds only runs of
// one or two bytes, the last ending inside the step: their items are the bytes as they stand (a pair is
// written as two literals), so the step can be copied whole when it starts a run and holds no escape.
inline bool literalsOnly(std::uint64_t ends) {
    const std::uint64_t same = ~ends;
    return (same & (same >> 1)) == 0 && (ends >> 63) != 0;
}

// Bit j set where step[j] equals b, for the 64 bytes of a step.
inline std::uint64_t equalMask(const std::uint8_t* step, std::uint8_t b) {
    const __m128i want = _mm_set1_epi8(static_cast<char>(b));
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step) + k);
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want))))
                << (16 * k);
    }
    return mask;
}

// Encodes a step for which literalsOnly holds and which starts a run: the bytes as they stand, except
// that before each byte equal to the escape in force the sentinels are traded as in encodeItems.
// `hits` and `others` mark the step's bytes equal to the escape and to the switch byte. Each stretch
// is copied as a whole 64 bytes and the bytes past it are overwritten by what follows, so this needs
// 64 readable bytes after the step and kStepRoom bytes free at dst + o.
inline void copyLiteralStep(const std::uint8_t* step, std::uint64_t hits, std::uint64_t others,
                            std::uint8_t* dst, std::uint32_t& o, std::uint8_t& e, std::uint8_t& s) {
    if ((others & ~((hits & (0 - hits)) * 2 - 1)) == 0) {
        // One trade (no switch byte after the first escape), as in most steps of noisy data that
        // have one: straight through, since the loop's exit would be one more mispredicted branch.
        const auto at = static_cast<std::uint32_t>(__builtin_ctzll(hits));
        std::memcpy(dst + o, step, 64);
        const std::uint32_t item =
            e | static_cast<std::uint32_t>(s) << 16 | static_cast<std::uint32_t>(e) << 24;
        std::memcpy(dst + o + at, &item, 4);  // x86 only: little-endian
        std::memcpy(dst + o + at + 4, step + at + 1, 64);
        o += 67;
        std::swap(e, s);
        return;
    }
    std::uint32_t from = 0;
    while (hits != 0) {
        const auto at = static_cast<std::uint32_t>(__builtin_ctzll(hits));
        std::memcpy(dst + o, step + from, 64);
        o += at - from;
        // Switch, then the byte itself, a literal now: it equals the old escape, the new switch byte.
        const std::uint32_t item =
            e | static_cast<std::uint32_t>(s) << 16 | static_cast<std::uint32_t>(e) << 24;
        std::memcpy(dst + o, &item, 4);  // x86 only: little-endian
        o += 4;
        std::swap(e, s);
        std::swap(hits, others);
        from = at + 1;
        hits &= ~((std::uint64_t{2} << at) - 1);  // only bytes after this one
    }
    std::memcpy(dst + o, step + from, 64);
    o += 64 - from;
}

// The same items as encodeItems, for whole 64-byte steps that have one more byte after them; the
// caller finishes the rest with encodeItems. Runs are found from a mask of where the bytes change,
// so neither long runs nor runs of one cost a branch per byte. Two copies, as a target attribute
// does not reach into a template.
void encodeFastSse2(const std::uint8_t* src, std::uint32_t srcLen, std::uint32_t& in, std::uint8_t* dst,
                    std::uint32_t dstCap, std::uint32_t& out, std::uint8_t& esc, std::uint8_t& sw,
                    std::uintptr_t copyTo) {
    // Locals, so stores into dst (bytes, which may alias anything) don't force reloads.
    std::uint32_t i = in;
    std::uint32_t o = out;
    std::uint8_t e = esc;
    std::uint8_t s = sw;
    for (std::uint32_t base = i; srcLen - base >= kFastTail && dstCap - o >= kStepRoom; base += 64) {
        prefetchAhead(src, base, copyTo, o);
        const auto same = [&](int k) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + base) + k);
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + base + 1) + k);
            return static_cast<std::uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, next))));
        };
        const std::uint64_t ends = ~(same(0) | same(1) << 16 | same(2) << 32 | same(3) << 48);
        if (ends == 0) {
            // Inside a long run: as in encodeFastAvx2.
            const __m128i run = _mm_set1_epi8(static_cast<char>(src[base]));
            while (srcLen - base >= kFastTail + 64) {
                const __m128i* ahead = reinterpret_cast<const __m128i*>(src + base + 65);
                const auto at = [&](int k) { return _mm_cmpeq_epi8(_mm_loadu_si128(ahead + k), run); };
                const __m128i all = _mm_and_si128(_mm_and_si128(at(0), at(1)), _mm_and_si128(at(2), at(3)));
                if (_mm_movemask_epi8(all) != 0xFFFF) break;
                base += 64;
            }
            continue;
        }
        if (literalsOnly(ends) && i == base) {
            // Runs of one or two bytes only: literals as they stand, unless one is the escape.
            const std::uint64_t hits = equalMask(src + base, e);
            if (hits == 0) {
                std::memcpy(dst + o, src + base, 64);
                o += 64;
            } else {
                copyLiteralStep(src + base, hits, equalMask(src + base, s), dst, o, e, s);
            }
            i += 64;
            continue;
        }
        if (!emitRuns(src, base, ends, i, dst, dstCap, o, e, s)) break;
    }
    in = i;
    out = o;
    esc = e;
    sw = s;
}

// equalMask with two 32-byte compares.
__attribute__((target("avx2"))) inline std::uint64_t equalMaskAvx2(const std::uint8_t* step, std::uint8_t b) {
    const __m256i want = _mm256_set1_epi8(static_cast<char>(b));
    const __m256i* v = reinterpret_cast<const __m256i*>(step);
    const auto lo =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(v), want)));
    const auto hi =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(v + 1), want)));
    return static_cast<std::uint64_t>(hi) << 32 | lo;
}

__attribute__((target("avx2,prfchw"))) void encodeFastAvx2(const std::uint8_t* src, std::uint32_t srcLen,
                                                           std::uint32_t& in, std::uint8_t* dst,
                                                           std::uint32_t dstCap, std::uint32_t& out,
                                                           std::uint8_t& esc, std::uint8_t& sw,
                                                           std::uintptr_t copyTo) {
    // Locals, so stores into dst (bytes, which may alias anything) don't force reloads.
    std::uint32_t i = in;
    std::uint32_t o = out;
    std::uint8_t e = esc;
    std::uint8_t s = sw;
    for (std::uint32_t base = i; srcLen - base >= kFastTail && dstCap - o >= kStepRoom; base += 64) {
        prefetchAhead(src, base, copyTo, o);
        const __m256i* here = reinterpret_cast<const __m256i*>(src + base);
        const __m256i* next = reinterpret_cast<const __m256i*>(src + base + 1);
        const __m256i a = _mm256_loadu_si256(here);
        const __m256i b = _mm256_loadu_si256(here + 1);
        const unsigned lo =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, _mm256_loadu_si256(next))));
        const unsigned hi =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_loadu_si256(next + 1))));
        const std::uint64_t ends = ~(static_cast<std::uint64_t>(hi) << 32 | lo);
        if (ends == 0) {
            // Inside a long run, as most of map-like data: skip each next step that holds only the
            // run's byte and is followed by it (bytes base + 65 to base + 128; base + 64 is known),
            // with one compare per half. The run's items are written in the step where it ends.
            const __m256i run = _mm256_set1_epi8(static_cast<char>(src[base]));
            while (srcLen - base >= kFastTail + 64) {
                const __m256i* ahead = reinterpret_cast<const __m256i*>(src + base + 65);
                const __m256i same = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(ahead), run),
                                                      _mm256_cmpeq_epi8(_mm256_loadu_si256(ahead + 1), run));
                if (_mm256_movemask_epi8(same) != -1) break;
                base += 64;
            }
            continue;
        }
        if (literalsOnly(ends) && i == base) {
            // Runs of one or two bytes only: literals as they stand, unless one is the escape.
            const std::uint64_t hits = equalMaskAvx2(src + base, e);
            if (hits == 0) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + o), a);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + o) + 1, b);
                o += 64;
            } else {
                copyLiteralStep(src + base, hits, equalMaskAvx2(src + base, s), dst, o, e, s);
            }
            i += 64;
            continue;
        }
        if (!emitRuns(src, base, ends, i, dst, dstCap, o, e, s)) break;
    }
    in = i;
    out = o;
    esc = e;
    sw = s;
}

using FastEncoder = void (*)(const std::uint8_t*, std::uint32_t, std::uint32_t&, std::uint8_t*, std::uint32_t,
                             std::uint32_t&, std::uint8_t&, std::uint8_t&, std::uintptr_t);

FastEncoder detectedFastEncoder() {
    static const FastEncoder chosen = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? encodeFastAvx2 : encodeFastSse2;
    }();
    return chosen;
}

// Tests pin the SSE2 loop to check it on machines that have AVX2.
std::atomic<bool> avx2Allowed{true};

FastEncoder fastEncoder() {
    return avx2Allowed.load(std::memory_order_relaxed) ? detectedFastEncoder() : encodeFastSse2;
}

#endif  // KIRO_RLE_X86_FAST

// encodeItems, first through the vector loop where the processor has one. The output may have up
// to three changed bytes past `out` (see emitItem), so dst must be scratch room. copyTo is the
// address dst[0] will be copied to (a hint for the loop's prefetch only; the copy is the caller's).
void encodeItemsToScratch(const std::uint8_t* src, std::uint32_t srcLen, std::uint32_t& in, std::uint8_t* dst,
                          std::uint32_t dstCap, std::uint32_t& out, std::uint8_t& esc, std::uint8_t& sw,
                          std::uintptr_t copyTo) {
#if defined(KIRO_RLE_X86_FAST)
    fastEncoder()(src, srcLen, in, dst, dstCap, out, esc, sw, copyTo);
    // Stopped for room: the caller empties dst and calls again, which keeps the vector loop going. (A
    // run still pending at the input's end is the plain loop's, whatever its length.)
    if (dstCap - out < kStepRoom) return;
#else
    (void)copyTo;
#endif
    encodeItems(src, srcLen, in, dst, dstCap, out, esc, sw);
}

void writeHeader(std::uint8_t* dst, std::uint8_t escape, std::uint8_t switchByte, std::uint32_t srcLen) {
    dst[0] = 'R';
    dst[1] = 'L';
    dst[2] = 'E';
    dst[3] = escape;
    dst[4] = switchByte;
    for (int i = 0; i < 4; ++i) dst[5 + i] = static_cast<std::uint8_t>(srcLen >> (8 * i));
}

}  // namespace

int RLEEncode(const std::uint8_t* src, std::uint32_t srcLen, std::uint8_t* dst, std::uint32_t& dstLen,
              std::uint8_t& escape, std::uint8_t& switchByte, std::uint32_t& srcPos, std::uint32_t& dstPos) {
    if (!dst || (!src && srcLen > 0) || escape == switchByte || srcPos > srcLen || dstPos > dstLen) {
        return C_RLE_ENCODE_BAD_ARGS;
    }
    if (srcPos == 0 && dstPos == 0) {
        if (dstLen < C_RLE_HEADER_SIZE + kMinFreeForItem) return C_RLE_ENCODE_NEED_SPACE;
        writeHeader(dst, escape, switchByte, srcLen);
        dstPos = C_RLE_HEADER_SIZE;
    }
    std::uint8_t esc = escape;
    std::uint8_t sw = switchByte;
    std::uint32_t in = srcPos;
    std::uint32_t out = dstPos;
    encodeItems(src, srcLen, in, dst, dstLen, out, esc, sw);
    srcPos = in;
    dstPos = out;
    if (in < srcLen) {
        escape = esc;
        switchByte = sw;
        return C_RLE_ENCODE_NEED_SPACE;
    }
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

void rleEncodeAppend(const std::uint8_t* data, std::size_t len, std::vector<std::uint8_t>& out) {
    if (len > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("run-length block input exceeds 4 GiB");
    }
    const auto srcLen = static_cast<std::uint32_t>(len);
    if (!data && srcLen > 0) throw std::invalid_argument("run-length block input is null");
    const std::size_t start = out.size();
    try {
        // Items go through a small scratch buffer into reserved (never zero-filled) room: map-like
        // input shrinks a hundredfold, so most of the reserve is never touched. Random data grows
        // by about 1.2 % (bytes equal to the escape cost four); the reserve allows for that.
        const std::size_t room = start + static_cast<std::size_t>(len) + len / 32 + C_RLE_HEADER_SIZE;
        // Fresh room is faulted in a piece at a time just ahead of the items (see prefault); a
        // reused vector's room already is.
        std::size_t faulted = room;
        if (out.capacity() < room) {
            out.reserve(room);
            adviseHugePages(out.data() + start, room - start);
            faulted = start;
        }
        constexpr std::size_t kFaultAhead = std::size_t(1) << 20;
        std::uint8_t head[C_RLE_HEADER_SIZE];
        writeHeader(head, C_RLE_DEFAULT_ESCAPE, C_RLE_DEFAULT_SWITCH, srcLen);
        out.insert(out.end(), head, head + C_RLE_HEADER_SIZE);
        std::uint8_t esc = C_RLE_DEFAULT_ESCAPE;
        std::uint8_t sw = C_RLE_DEFAULT_SWITCH;
        std::uint8_t scratch[16384];
        std::uint32_t in = 0;
        while (in < srcLen) {
            std::uint32_t produced = 0;
            encodeItemsToScratch(data, srcLen, in, scratch, sizeof scratch, produced, esc, sw,
                                 reinterpret_cast<std::uintptr_t>(out.data() + out.size()));
            if (out.size() - start > std::numeric_limits<std::uint32_t>::max() - produced) {
                throw std::length_error("run-length block exceeds 4 GiB");
            }
            if (out.size() + produced > faulted) {
                const std::size_t upTo = std::min(room, out.size() + produced + kFaultAhead);
                prefault(out.data() + faulted, upTo - faulted);
                faulted = upTo;
            }
            out.insert(out.end(), scratch, scratch + produced);
        }
    } catch (...) {
        out.resize(start);
        throw;
    }
}

namespace detail {

void rleAllowAvx2(bool allow) {
#if defined(KIRO_RLE_X86_FAST)
    avx2Allowed.store(allow, std::memory_order_relaxed);
#else
    (void)allow;
#endif
}

}  // namespace detail

std::vector<std::uint8_t> rleEncodeBlock(const std::uint8_t* data, std::size_t len) {
    std::vector<std::uint8_t> block;
    rleEncodeAppend(data, len, block);
    return block;
}

bool rleDecodeBlock(const std::uint8_t* block, std::size_t len, std::vector<std::uint8_t>& out) {
    const bool blockInOut = block != nullptr && out.data() != nullptr && block >= out.data() &&
                            block < out.data() + out.capacity();
    if (!blockInOut) {
        // Straight into out, whose memory (when it has enough) is used again rather than taken fresh.
        bool done = false;
        if (len <= std::numeric_limits<std::uint32_t>::max()) {
            const auto srcLen = static_cast<std::uint32_t>(len);
            std::uint32_t n = 0;
            const int rc = RLEDecode(block, srcLen, nullptr, n);
            if (rc == C_RLE_DECODE_OK) {
                out.clear();
                return true;  // announces zero bytes
            }
            if (rc == C_RLE_DECODE_DST_TOO_SMALL) {
                resizeLarge(out, n);
                done = RLEDecode(block, srcLen, out.data(), n) == C_RLE_DECODE_OK;
            }
        }
        if (!done) out.clear();
        return done;
    }
    // The block lies in out itself: decode aside and swap in at the end.
    std::vector<std::uint8_t> plain;
    bool ok = false;
    if (len <= std::numeric_limits<std::uint32_t>::max()) {
        const auto srcLen = static_cast<std::uint32_t>(len);
        std::uint32_t n = 0;
        const int rc = RLEDecode(block, srcLen, nullptr, n);
        if (rc == C_RLE_DECODE_OK) {
            ok = true;  // announces zero bytes
        } else if (rc == C_RLE_DECODE_DST_TOO_SMALL) {
            resizeLarge(plain, n);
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
