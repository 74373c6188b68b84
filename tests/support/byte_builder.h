#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kiro {
namespace test {

/// Builds expected binary forms field by field (little-endian), independently of the SDK's stream
/// code, for byte fixtures in tests.
class ByteBuilder {
public:
    ByteBuilder& u8(unsigned v) {
        bytes_.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    /// The low `width` bytes of `v`, least significant first.
    ByteBuilder& le(std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    ByteBuilder& u16(std::uint16_t v) { return le(v, 2); }
    ByteBuilder& u32(std::uint32_t v) { return le(v, 4); }
    ByteBuilder& u64(std::uint64_t v) { return le(v, 8); }
    ByteBuilder& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    ByteBuilder& i64(std::int64_t v) { return le(static_cast<std::uint64_t>(v), 8); }
    ByteBuilder& f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    ByteBuilder& f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return u64(bits);
    }
    /// The bytes of `s`, no length, no terminator.
    ByteBuilder& text(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    /// uint32 length, then the bytes (the SDK's string form).
    ByteBuilder& str(const std::string& s) { return u32(static_cast<std::uint32_t>(s.size())).text(s); }
    ByteBuilder& raw(const std::vector<unsigned char>& b) {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace test
}  // namespace kiro
