/*
 * Converts bytes to standard Base64 text with '=' padding, and converts text back to bytes, with
 * an AVX2 path for long inputs on x86 when the CPU reports support. Encoding runs the vector loop
 * first, then a scalar loop that emits four characters per three bytes from a 4096-entry pair
 * table, then pads the last one or two bytes. Decoding sizes the output from the text length and
 * any trailing '=', then decodes whole four-character groups in vector steps of eight and a scalar
 * loop. It writes the one or two tail bytes last. Both vector helpers return how much they
 * handled, so the scalar code resumes exactly there.
 */
#include "kiro/system/util/base64.h"

#include <array>
#include <cstring>
#include <limits>

#include "kiro/system/util/base64_into.h"
#include "kiro/system/util/large_buffer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// The macro only guards compilation of the vector code; whether it runs is decided per call by
// hasAvx2.
#define KIRO_BASE64_AVX2 1
#endif

namespace kiro {
namespace system {
namespace util {

namespace {

// The 64 standard characters in index order: encoding indexes it by a 6-bit value, and the decode
// table is built from it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes outside the alphabet and the extra characters below stay 0, so '=' and unknown characters
// decode as the value 0 rather than being rejected.
constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    // URL-safe and other legacy variants the controller may send.
    t['-'] = 62;
    t['.'] = 62;
    t['_'] = 63;
    t[','] = 63;
    return t;
}

// Built at compile time, so lookups depend on no initialisation order.
constexpr std::array<std::uint8_t, 256> kDecode = makeDecodeTable();

// Two output characters per 12 input bits: halves the table lookups of the encoder's main loop.
struct PairTable {
    // Entry i holds the characters for the high and low 6 bits of the 12-bit value i; e.g. i = 65
    // (000001 000001) gives "BB".
    char pairs[4096][2];
    PairTable() {
        for (int i = 0; i < 4096; ++i) {
            pairs[i][0] = kAlphabet[i >> 6];
            pairs[i][1] = kAlphabet[i & 63];
        }
    }
};

// Built on first use as a function-local static, whose initialisation C++ makes thread-safe; the
// table takes 8 KB.
const PairTable& pairTable() {
    static const PairTable table;
    return table;
}

// Widened to 32 bits so callers can shift the value left by up to 18 without overflow.
inline std::uint32_t sextet(char c) {
    return kDecode[static_cast<unsigned char>(c)];
}

// Packs four 6-bit values into 24 bits and always writes three bytes; e.g. "TWFu" gives 19, 22, 5,
// 46 = 0x4D616E, the bytes 'M', 'a', 'n'.
inline void decodeGroup(const char* t, unsigned char* o) {
    const std::uint32_t v = sextet(t[0]) << 18 | sextet(t[1]) << 12 | sextet(t[2]) << 6 | sextet(t[3]);
    o[0] = static_cast<unsigned char>(v >> 16);
    o[1] = static_cast<unsigned char>(v >> 8);
    o[2] = static_cast<unsigned char>(v);
}

#if defined(KIRO_BASE64_AVX2)

// The lambda runs once, on the first call; later calls return the cached answer.
bool hasAvx2() {
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
}

// Encodes 24 bytes into 32 characters per step while 28 bytes are readable (each 128-bit lane
// loads 16 bytes for its 12). Returns the bytes consumed. The index arithmetic and the
// offset table are the usual multiply-shift and nibble-lookup forms.
__attribute__((target("avx2"))) std::uint32_t encodeAvx2(const unsigned char* in, std::uint32_t len,
                                                         char* out) {
    const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,  //
                                            1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    const __m256i offsets = _mm256_setr_epi8(
        'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
        '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0, 'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
        '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    std::uint32_t i = 0;
    // The 28-byte condition follows from the second load at in + i + 12 reading 16 bytes. E.g. len
    // = 60 runs steps at i = 0 and i = 24, stops at i = 48 with 12 bytes left, and returns 48.
    for (; len - i >= 28; i += 24, out += 32) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 12));
        const __m256i v =
            _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1), spread);
        // Four 6-bit indices per 3 bytes, one per output byte.
        const __m256i ac = _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi32(0x0FC0FC00)),
                                              _mm256_set1_epi32(0x04000040));
        const __m256i bd = _mm256_mullo_epi16(_mm256_and_si256(v, _mm256_set1_epi32(0x003F03F0)),
                                              _mm256_set1_epi32(0x01000010));
        const __m256i idx = _mm256_or_si256(ac, bd);
        // Class of each index (0..25 -> 13, 26..51 -> 0, 52..61 -> 1..10, 62 -> 11, 63 -> 12), then its
        // offset.
        __m256i cls = _mm256_subs_epu8(idx, _mm256_set1_epi8(51));
        cls = _mm256_or_si256(
            cls, _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(26), idx), _mm256_set1_epi8(13)));
        // The shuffle picks the offset for each byte's class, and adding it to the 6-bit index
        // gives the ASCII character.
        const __m256i chars = _mm256_add_epi8(idx, _mm256_shuffle_epi8(offsets, cls));
        // Each step writes 32 characters for 24 bytes, exactly the 4/3 ratio, so it stays within
        // base64EncodedSize(len).
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chars);
    }
    // Always a multiple of 24, hence of 3, so the caller's i / 3 * 4 is the exact number of
    // characters written.
    return i;
}

// Decodes 8 groups (32 characters) into 24 bytes per step. A step with any character outside the
// standard alphabet (a variant, padding or junk) goes through the table, so results never differ.
__attribute__((target("avx2"))) std::uint32_t decodeAvx2(const char* t, std::uint32_t groups,
                                                         unsigned char* o) {
    const __m256i checkLo = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13,
                                             0x1A, 0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11,
                                             0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i checkHi = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10,
                                             0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08,
                                             0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i roll = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                          0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i pack = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                          2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    std::uint32_t g = 0;
    // The subtraction cannot wrap, since g grows by 8 only while at least 8 groups remain.
    for (; groups - g >= 8; g += 8, t += 32, o += 24) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t));
        const __m256i hiNibbles = _mm256_and_si256(_mm256_srli_epi32(in, 4), nibble);
        const __m256i loNibbles = _mm256_and_si256(in, nibble);
        // Nonzero when any of the 32 bytes is flagged by both nibble lookups; the whole step then
        // goes through decodeGroup.
        if (!_mm256_testz_si256(_mm256_shuffle_epi8(checkLo, loNibbles),
                                _mm256_shuffle_epi8(checkHi, hiNibbles))) {
            for (int k = 0; k < 8; ++k) decodeGroup(t + 4 * k, o + 3 * k);
            continue;
        }
        // The compare gives -1 for '/', which lowers that byte's roll index by one so it gets a
        // different offset from the other characters of its high nibble.
        const __m256i slash = _mm256_cmpeq_epi8(in, _mm256_set1_epi8('/'));
        const __m256i values =
            _mm256_add_epi8(in, _mm256_shuffle_epi8(roll, _mm256_add_epi8(slash, hiNibbles)));
        // Merges pairs of 6-bit values into 12 bits, then pairs of those into 24 bits per 32-bit
        // word.
        const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
        const __m256i words = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        // pack takes three bytes of each word in big-endian order and leaves four zero bytes per
        // lane. The permute moves the two 12-byte runs together so the low 24 bytes are the
        // output.
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, pack),
                                                          _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
        // Exactly 24 bytes are stored (16 + 8), so nothing past this step's output is written.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 16), _mm256_extracti128_si256(bytes, 1));
    }
    return g;
}

#endif  // KIRO_BASE64_AVX2

}  // namespace

// Returns base64EncodedSize(len), or 0 for null pointers or empty input; out needs room for that
// many characters and gets no terminator.
std::size_t base64Encode(const void* data, std::uint32_t len, char* out) {
    if (!data || !out || len == 0) return 0;
    const auto* in = static_cast<const unsigned char*>(data);
    char* o = out;
    const auto& pairs = pairTable().pairs;
    std::uint32_t i = 0;
#if defined(KIRO_BASE64_AVX2)
    // Below 28 bytes the vector loop would run no step, so the CPU check is skipped.
    if (len >= 28 && hasAvx2()) {
        i = encodeAvx2(in, len, o);
        o += i / 3 * 4;
    }
#endif
    // Each group's top and bottom 12 bits index one pair each; e.g. "Man" = 0x4D616E gives pairs
    // 0x4D6 ("TW") and 0x16E ("Fu").
    for (; len - i >= 3; i += 3) {
        const std::uint32_t v =
            static_cast<std::uint32_t>(in[i]) << 16 | static_cast<std::uint32_t>(in[i + 1]) << 8 | in[i + 2];
        std::memcpy(o, pairs[v >> 12], 2);
        std::memcpy(o + 2, pairs[v & 0xFFF], 2);
        o += 4;
    }
    // One byte left gives two characters, the second using only its top 2 bits, then "=="; e.g.
    // 'M' becomes "TQ==".
    if (len - i == 1) {
        const std::uint32_t v = static_cast<std::uint32_t>(in[i]) << 16;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = '=';
        o[3] = '=';
    } else if (len - i == 2) {
        const std::uint32_t v =
            static_cast<std::uint32_t>(in[i]) << 16 | static_cast<std::uint32_t>(in[i + 1]) << 8;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = '=';
    }
    return base64EncodedSize(len);
}

// Leaves out untouched for null data, empty input, or a result longer than 4 GiB - 1 characters;
// otherwise out holds exactly the encoded text.
void base64Encode(const void* data, std::string& out, std::uint32_t len) {
    if (!data || len == 0) return;
    const std::uint64_t outLen = base64EncodedSize(len);
    if (outLen > std::numeric_limits<std::uint32_t>::max()) return;
    // Resize in place so a reused string keeps its capacity; every character is written below.
    if (out.capacity() < outLen) {
        std::string fresh;
        fresh.reserve(static_cast<std::size_t>(outLen));
        prefault(&fresh[0], static_cast<std::size_t>(outLen));
        // out takes the reserved buffer, and its old contents are destroyed with fresh.
        out.swap(fresh);
    }
    out.resize(static_cast<std::size_t>(outLen));
    base64Encode(data, len, &out[0]);
}

// Input longer than 4 GiB - 1 bytes gives an empty string, the same as empty input.
std::string base64Encode(const std::vector<unsigned char>& bytes) {
    std::string text;
    if (bytes.size() <= std::numeric_limits<std::uint32_t>::max()) {
        base64Encode(bytes.data(), text, static_cast<std::uint32_t>(bytes.size()));
    }
    return text;
}

// Returns false only for null or empty text; any other text decodes, with characters outside the
// table taken as 0.
bool base64Decode(const char* text, std::uint32_t len, std::vector<unsigned char>& out) {
    out.clear();
    if (!text || len == 0) return false;
    // A trailing "=" or a partial last group marks a tail of one or two bytes after the groups.
    const bool pad = len % 4 != 0 || text[len - 1] == '=';
    const bool two = pad && (len % 4 == 3 || (len >= 2 && text[len - 2] != '='));
    // A padded final group is left out of groups and handled as the tail. E.g. "TWE=" gives pad
    // and two, groups 0 and tail 4, so 2 bytes; "TQ==" gives 1 byte; unpadded "TWE" gives groups
    // 0, tail 3, 2 bytes.
    const std::uint32_t groups = (len - (pad ? 1 : 0)) / 4;
    const std::uint32_t tail = len - groups * 4;  // characters left after the whole groups
    std::size_t outLen = static_cast<std::size_t>(groups) * 3;
    // A single leftover character yields no byte.
    if (tail >= 2) outLen += (two && tail >= 3) ? 2 : 1;
    resizeLarge(out, outLen);
    unsigned char* o = out.data();
    const char* t = text;
    std::uint32_t g = 0;
#if defined(KIRO_BASE64_AVX2)
    // Eight groups are one vector step; with fewer, the vector loop would do nothing.
    if (groups >= 8 && hasAvx2()) {
        g = decodeAvx2(t, groups, o);
        t += 4 * static_cast<std::size_t>(g);
        o += 3 * static_cast<std::size_t>(g);
    }
#endif
    // Finishes the groups the vector loop left, or all of them.
    for (; g < groups; ++g, t += 4, o += 3) decodeGroup(t, o);
    if (tail >= 2) {
        // Characters after the second or third of the tail are never read, so its '=' signs play
        // no part. E.g. "TQ==" gives v = 0x4D0000 and writes only 'M'.
        const std::uint32_t v = sextet(t[0]) << 18 | sextet(t[1]) << 12 | (tail >= 3 ? sextet(t[2]) << 6 : 0);
        o[0] = static_cast<unsigned char>(v >> 16);
        if (two && tail >= 3) o[1] = static_cast<unsigned char>(v >> 8);
    }
    return true;
}

// Text longer than 4 GiB - 1 characters fails with out emptied.
bool base64Decode(const std::string& text, std::vector<unsigned char>& out) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        out.clear();
        return false;
    }
    return base64Decode(text.data(), static_cast<std::uint32_t>(text.size()), out);
}

}  // namespace util
}  // namespace system
}  // namespace kiro
