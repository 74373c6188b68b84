#include "kiro/system/util/base64.h"

#include <array>
#include <cstring>
#include <limits>

namespace kiro {
namespace system {
namespace util {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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

constexpr std::array<std::uint8_t, 256> kDecode = makeDecodeTable();

// Two output characters per 12 input bits: halves the table lookups of the encoder's main loop.
struct PairTable {
    char pairs[4096][2];
    PairTable() {
        for (int i = 0; i < 4096; ++i) {
            pairs[i][0] = kAlphabet[i >> 6];
            pairs[i][1] = kAlphabet[i & 63];
        }
    }
};

const PairTable& pairTable() {
    static const PairTable table;
    return table;
}

inline std::uint32_t sextet(char c) {
    return kDecode[static_cast<unsigned char>(c)];
}

}  // namespace

void base64Encode(const void* data, std::string& out, std::uint32_t len) {
    if (!data || len == 0) return;
    const std::uint64_t outLen = (static_cast<std::uint64_t>(len) + 2) / 3 * 4;
    if (outLen > std::numeric_limits<std::uint32_t>::max()) return;
    const auto* in = static_cast<const unsigned char*>(data);
    // Resize in place so a reused string keeps its capacity; every character is written below.
    out.resize(static_cast<std::size_t>(outLen));
    char* o = &out[0];
    const auto& pairs = pairTable().pairs;
    std::uint32_t i = 0;
    for (; len - i >= 3; i += 3) {
        const std::uint32_t v =
            static_cast<std::uint32_t>(in[i]) << 16 | static_cast<std::uint32_t>(in[i + 1]) << 8 | in[i + 2];
        std::memcpy(o, pairs[v >> 12], 2);
        std::memcpy(o + 2, pairs[v & 0xFFF], 2);
        o += 4;
    }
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
}

std::string base64Encode(const std::vector<unsigned char>& bytes) {
    std::string text;
    if (bytes.size() <= std::numeric_limits<std::uint32_t>::max()) {
        base64Encode(bytes.data(), text, static_cast<std::uint32_t>(bytes.size()));
    }
    return text;
}

bool base64Decode(const char* text, std::uint32_t len, std::vector<unsigned char>& out) {
    out.clear();
    if (!text || len == 0) return false;
    // A trailing "=" or a partial last group marks a tail of one or two bytes after the groups.
    const bool pad = len % 4 != 0 || text[len - 1] == '=';
    const bool two = pad && (len % 4 == 3 || (len >= 2 && text[len - 2] != '='));
    const std::uint32_t groups = (len - (pad ? 1 : 0)) / 4;
    const std::uint32_t tail = len - groups * 4;  // characters left after the whole groups
    std::size_t outLen = static_cast<std::size_t>(groups) * 3;
    if (tail >= 2) outLen += (two && tail >= 3) ? 2 : 1;
    out.resize(outLen);
    unsigned char* o = out.data();
    const char* t = text;
    for (std::uint32_t g = 0; g < groups; ++g, t += 4, o += 3) {
        const std::uint32_t v = sextet(t[0]) << 18 | sextet(t[1]) << 12 | sextet(t[2]) << 6 | sextet(t[3]);
        o[0] = static_cast<unsigned char>(v >> 16);
        o[1] = static_cast<unsigned char>(v >> 8);
        o[2] = static_cast<unsigned char>(v);
    }
    if (tail >= 2) {
        const std::uint32_t v = sextet(t[0]) << 18 | sextet(t[1]) << 12 | (tail >= 3 ? sextet(t[2]) << 6 : 0);
        o[0] = static_cast<unsigned char>(v >> 16);
        if (two && tail >= 3) o[1] = static_cast<unsigned char>(v >> 8);
    }
    return true;
}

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
