#pragma once

// Builds composite map (".pxqr") bytes field by field for tests and fuzz seeds, independent of
// the SDK's writer: little-endian numbers, u16-length strings, metadata blocks in the order
// given, sections framed with their size, and literal-only run-length blocks.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kiro {
namespace test {

using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<std::pair<std::string, std::string>>;

class PxqrBytes {
public:
    PxqrBytes& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    PxqrBytes& u16(std::uint16_t v) { return le(v, 2); }
    PxqrBytes& u32(std::uint32_t v) { return le(v, 4); }
    PxqrBytes& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    PxqrBytes& f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return le(bits, 4);
    }
    PxqrBytes& raw(const Bytes& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    PxqrBytes& raw(const std::string& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    PxqrBytes& str(const std::string& s) {
        u16(static_cast<std::uint16_t>(s.size()));
        return raw(s);
    }
    PxqrBytes& meta(const Entries& entries) {
        u16(static_cast<std::uint16_t>(entries.size()));
        for (const auto& e : entries) str(e.first).str(e.second);
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    PxqrBytes& le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes bytes_;
};

/// u32 section size (4 + metadata + body), the metadata block, the body.
inline Bytes pxqrSection(const Entries& metadata, const Bytes& body) {
    PxqrBytes meta;
    meta.meta(metadata);
    PxqrBytes out;
    out.u32(static_cast<std::uint32_t>(4 + meta.bytes().size() + body.size())).raw(meta.bytes()).raw(body);
    return out.bytes();
}

/// "PXQR", header size, version words (1, minReaderVersion, 1), section count, metadata, sections.
inline Bytes pxqrFile(const Entries& metadata, const std::vector<Bytes>& sections,
                      std::uint16_t minReaderVersion = 1, int headerSizeDelta = 0) {
    PxqrBytes meta;
    meta.meta(metadata);
    PxqrBytes out;
    out.raw(std::string("PXQR"))
        .u16(static_cast<std::uint16_t>(16 + meta.bytes().size() + headerSizeDelta))
        .u16(1)
        .u16(minReaderVersion)
        .u16(1)
        .u32(static_cast<std::uint32_t>(sections.size()))
        .raw(meta.bytes());
    for (const auto& s : sections) out.raw(s);
    return out.bytes();
}

/// A run-length block (escape 0x81, switch 0x7F) holding `plain` as literals; an escape byte is
/// written as a run of one. Announces `announced` when given, else the plain length.
inline Bytes rleLiteralBlock(const Bytes& plain, long long announced = -1) {
    PxqrBytes out;
    out.raw(std::string("RLE")).u8(0x81).u8(0x7F);
    out.u32(static_cast<std::uint32_t>(announced < 0 ? plain.size() : static_cast<std::uint64_t>(announced)));
    for (std::uint8_t b : plain) {
        if (b == 0x81)
            out.u8(0x81).u8(1).u8(0x81);
        else
            out.u8(b);
    }
    return out.bytes();
}

}  // namespace test
}  // namespace kiro
