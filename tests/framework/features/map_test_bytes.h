#pragma once

// Builds expected binary forms field by field, little-endian, independent of the SDK's stream
// code, so fixtures check the wire layout rather than restate the implementation.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kiro_test {

class Bytes {
public:
    Bytes& u8(std::uint8_t v) {
        data_.push_back(v);
        return *this;
    }
    Bytes& u16(std::uint16_t v) { return le(v, 2); }
    Bytes& u32(std::uint32_t v) { return le(v, 4); }
    Bytes& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    Bytes& u64(std::uint64_t v) { return le(v, 8); }
    Bytes& f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return le(bits, 4);
    }
    Bytes& f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return le(bits, 8);
    }
    /// uint32 length, then the bytes.
    Bytes& str32(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        return raw(s);
    }
    /// uint16 length, then the bytes.
    Bytes& str16(const std::string& s) {
        u16(static_cast<std::uint16_t>(s.size()));
        return raw(s);
    }
    Bytes& raw(const std::string& s) {
        data_.insert(data_.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(const std::vector<std::uint8_t>& v) {
        data_.insert(data_.end(), v.begin(), v.end());
        return *this;
    }
    const std::vector<std::uint8_t>& get() const { return data_; }
    std::size_t size() const { return data_.size(); }

private:
    Bytes& le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<std::uint8_t> data_;
};

}  // namespace kiro_test
