/*
 * Encodes and decodes 32- and 64-bit integers and floats at the byte level. put* appends to a
 * growing vector, store* overwrites a buffer the caller has already sized, and get* reads back
 * from a raw pointer. Floats move as their exact bit pattern through memcpy, never through a
 * numeric conversion.
 */
#pragma once

// Little-endian field packing for the raw records that travel inside byte strings (lines,
// laser points, key frames). Independent of the host's byte order.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {
namespace wire {

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Byte i holds bits 8i to 8i+7, so 0x04030201 is appended as 01 02 03 04.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putF32(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    putU32(out, v);
}
inline void putF64(std::vector<std::uint8_t>& out, double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    putU64(out, v);
}

// The pointer must have at least four writable bytes, and no check is made.
inline void storeU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void storeF32(std::uint8_t* p, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    storeU32(p, v);
}

inline std::uint32_t getU32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    // Builds the value from the highest byte down, so bytes 01 02 03 04 give 0x04030201, the
    // inverse of putU32.
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
inline std::uint64_t getU64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
inline float getF32(const std::uint8_t* p) {
    const std::uint32_t v = getU32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
inline double getF64(const std::uint8_t* p) {
    const std::uint64_t v = getU64(p);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

}  // namespace wire
}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
