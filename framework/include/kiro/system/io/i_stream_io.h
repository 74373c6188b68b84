#pragma once

// Field-by-field binary forms on an IStream. Scalars are stored in their in-memory form,
// little-endian, with no padding; a bool is one byte (1 or 0); a string or byte vector is a
// uint32 length followed by the bytes.
//
// Two families:
// - exact (readExact, writeExact, operator>>, operator<<): every transfer must be complete, else
//   std::runtime_error "failed to exactly read stream to buffer" / "failed to exactly write
//   buffer to stream". A failed read leaves the target unchanged.
// - raw (readRaw, writeRaw): one stream call per field; the result says whether the field moved
//   whole. A short read leaves the target unchanged.
//
// Counts read from a stream are checked with requireReadable/checkedCount before anything is
// allocated, so hostile lengths fail fast instead of allocating.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <Eigen/Core>

#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace system {
namespace io {

/// Largest transfer a single stream call (and so one exact transfer) can make, in bytes.
/// @ingroup api_streams
constexpr std::size_t kMaxExactTransfer = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

/// Largest number of bytes a count may announce on a stream that cannot tell how much remains
/// (256 MiB).
/// @ingroup api_streams
constexpr std::uint64_t kUnknownStreamReadLimit = std::uint64_t(1) << 28;

/// Reads exactly `size` bytes with one read call. Nothing happens for size 0.
/// @param stream The stream to read from.
/// @param buffer Destination of at least `size` bytes.
/// @param size Bytes to read (at most kMaxExactTransfer).
/// @throws std::runtime_error "can not exactly read stream to NULL" for a null buffer, "exact
/// transfer too large" above kMaxExactTransfer, "failed to exactly read stream to buffer" when
/// fewer bytes arrive.
/// @ingroup api_streams
void readExact(IStream& stream, void* buffer, std::size_t size);

/// Writes exactly `size` bytes with one write call.
/// @param stream The stream to write to.
/// @param buffer Source of at least `size` bytes.
/// @param size Bytes to write (at most kMaxExactTransfer).
/// @throws std::runtime_error "can not exactly write NULL to stream", "exact transfer too large",
/// "failed to exactly write buffer to stream".
/// @ingroup api_streams
void writeExact(IStream& stream, const void* buffer, std::size_t size);

/// Checks that `bytes` more bytes can be read: against the stream's remainingBytes() when it
/// knows, else against kUnknownStreamReadLimit.
/// @param stream The stream to check.
/// @param bytes The bytes a count read from the stream announces.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when they cannot.
/// @ingroup api_streams
void requireReadable(IStream& stream, std::uint64_t bytes);

/// Checks that `count` elements of at least `bytesPerElement` bytes each can still be read (see
/// requireReadable; an overflowing product fails too). Use before sizing a container from a count
/// read off the stream.
/// @param stream The stream to check.
/// @param count The element count read from the stream.
/// @param bytesPerElement The fewest bytes one element takes (> 0).
/// @return `count`.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when they cannot be read.
/// @ingroup api_streams
std::size_t checkedCount(IStream& stream, std::uint64_t count, std::uint64_t bytesPerElement);

/// Reads exactly `length` bytes. The length is checked against the remaining bytes first; on a
/// stream that cannot tell, the bytes are read in chunks so memory grows only with bytes that
/// actually arrive.
/// @param stream The stream to read from.
/// @param[out] out Replaced by the bytes, only on success.
/// @param length Bytes to read.
/// @throws std::runtime_error as readExact, also when the length exceeds what remains.
/// @ingroup api_streams
void readBytes(IStream& stream, std::vector<std::uint8_t>& out, std::uint64_t length);
/// As readBytes, into a string.
/// @param stream The stream to read from.
/// @param[out] out Replaced by the bytes, only on success.
/// @param length Bytes to read.
/// @throws std::runtime_error as readExact, also when the length exceeds what remains.
/// @ingroup api_streams
void readBytes(IStream& stream, std::string& out, std::uint64_t length);

// Exact operators. Each returns the stream so calls chain.
/// Exact read of one char, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, char& value);
/// Exact read of one signed char, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, signed char& value);
/// Exact read of one unsigned char, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, unsigned char& value);
/// Exact read of one std::int16_t, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, std::int16_t& value);
/// Exact read of one std::uint16_t, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, std::uint16_t& value);
/// Exact read of one std::int32_t, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, std::int32_t& value);
/// Exact read of one std::uint32_t, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, std::uint32_t& value);
/// Exact read of one float, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, float& value);
/// Exact read of one double, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, double& value);
/// Exact read of a uint32 length, then the bytes; the length is checked against what remains
/// before anything is allocated.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, std::string& value);
/// Exact read of a uint32 length, then the bytes; the length is checked against what remains
/// before anything is allocated.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, std::vector<std::uint8_t>& value);
/// Exact read of one std::int64_t, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, std::int64_t& value);
/// Exact read of one std::uint64_t, little-endian.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, std::uint64_t& value);
/// Exact read of one byte; any non-zero byte reads as true.
/// @param stream The stream to read from.
/// @param[out] value Set only when the read is complete.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly read stream to buffer" when the data ends first.
/// @ingroup api_streams
IStream& operator>>(IStream& stream, bool& value);

/// Exact write of one char, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, char value);
/// Exact write of one signed char, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, signed char value);
/// Exact write of one unsigned char, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, unsigned char value);
/// Exact write of one std::int16_t, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, std::int16_t value);
/// Exact write of one std::uint16_t, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, std::uint16_t value);
/// Exact write of one std::int32_t, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, std::int32_t value);
/// Exact write of one std::uint32_t, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, std::uint32_t value);
/// Exact write of one float, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, float value);
/// Exact write of one double, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, double value);
/// Exact write of a uint32 length, then the bytes.
/// @param stream The stream to write to.
/// @param value The bytes.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "string too long" above 4,294,967,295 bytes (nothing written); "exact
/// transfer too large" above kMaxExactTransfer bytes, after the length was written; "failed to exactly
/// write buffer to stream" when the stream takes fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, const std::string& value);
/// Exact write of a uint32 length, then the bytes.
/// @param stream The stream to write to.
/// @param value The bytes.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "string too long" above 4,294,967,295 bytes (nothing written); "exact
/// transfer too large" above kMaxExactTransfer bytes, after the length was written; "failed to exactly
/// write buffer to stream" when the stream takes fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, const std::vector<std::uint8_t>& value);
/// Exact write of one std::int64_t, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, std::int64_t value);
/// Exact write of one std::uint64_t, little-endian.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, std::uint64_t value);
/// Exact write of one byte, 1 or 0.
/// @param stream The stream to write to.
/// @param value The value.
/// @return The stream, so calls chain.
/// @throws std::runtime_error "failed to exactly write buffer to stream" when the stream takes
/// fewer bytes.
/// @ingroup api_streams
IStream& operator<<(IStream& stream, bool value);

// Raw family: never throws for short transfers; true when the whole field moved.

/// Reads one scalar with one read call; `value` is changed only when all its bytes arrived.
/// A bool takes any non-zero byte as true.
template <class T>
/// Reads one scalar with one read call. A bool takes any non-zero byte as true. Does not throw.
/// @tparam T An arithmetic type.
/// @param stream The stream to read from.
/// @param[out] value Changed only when all its bytes arrived.
/// @return True when the whole value arrived.
/// @ingroup api_streams
bool readRaw(IStream& stream, T& value) {
    static_assert(std::is_arithmetic<T>::value, "readRaw<T> is for scalars");
    unsigned char bytes[sizeof(T)];
    if (stream.read(bytes, sizeof(T)) != static_cast<int>(sizeof(T))) return false;
    if constexpr (std::is_same<T, bool>::value) {
        value = bytes[0] != 0;
    } else {
        std::memcpy(&value, bytes, sizeof(T));
    }
    return true;
}

/// Writes one scalar with one write call (a bool as 1 or 0).
template <class T>
/// Writes one scalar with one write call (a bool as 1 or 0). Does not throw.
/// @tparam T An arithmetic type.
/// @param stream The stream to write to.
/// @param value The value.
/// @return True when the whole value was written.
/// @ingroup api_streams
bool writeRaw(IStream& stream, const T& value) {
    static_assert(std::is_arithmetic<T>::value, "writeRaw<T> is for scalars");
    if constexpr (std::is_same<T, bool>::value) {
        const unsigned char byte = value ? 1 : 0;
        return stream.write(&byte, 1) == 1;
    } else {
        return stream.write(&value, sizeof(T)) == static_cast<int>(sizeof(T));
    }
}

/// Reads a uint32 length, then the bytes as readBytes does (in chunks of 1 MiB on a stream that cannot
/// tell what remains); the length is checked against the remaining bytes before anything is
/// allocated. Does not throw (beyond std::bad_alloc).
/// @param stream The stream to read from.
/// @param[out] value Replaced only on success.
/// @return True when the whole field arrived.
/// @ingroup api_streams
bool readRaw(IStream& stream, std::string& value);
/// Reads a uint32 length, then the bytes as the string form does; the length is checked first. Does
/// not throw (beyond std::bad_alloc).
/// @param stream The stream to read from.
/// @param[out] value Replaced only on success.
/// @return True when the whole field arrived.
/// @ingroup api_streams
bool readRaw(IStream& stream, std::vector<std::uint8_t>& value);
/// Reads x, then y (int32 each). Does not throw.
/// @param stream The stream to read from.
/// @param[out] value Replaced only on success.
/// @return True when the whole field arrived.
/// @ingroup api_streams
bool readRaw(IStream& stream, Eigen::Vector2i& value);
/// Reads x, then y (float each). Does not throw.
/// @param stream The stream to read from.
/// @param[out] value Replaced only on success.
/// @return True when the whole field arrived.
/// @ingroup api_streams
bool readRaw(IStream& stream, Eigen::Vector2f& value);
/// Reads x, y, z (float each). Does not throw.
/// @param stream The stream to read from.
/// @param[out] value Replaced only on success.
/// @return True when the whole field arrived.
/// @ingroup api_streams
bool readRaw(IStream& stream, Eigen::Vector3f& value);

/// Writes a uint32 length, then the bytes with one write (issued even for 0 bytes). Does not throw.
/// @param stream The stream to write to.
/// @param value The value.
/// @return True when the whole field was written.
/// @ingroup api_streams
bool writeRaw(IStream& stream, const std::string& value);
/// Writes a uint32 length, then the bytes with one write. Does not throw.
/// @param stream The stream to write to.
/// @param value The value.
/// @return True when the whole field was written.
/// @ingroup api_streams
bool writeRaw(IStream& stream, const std::vector<std::uint8_t>& value);
/// Writes x, then y (int32 each). Does not throw.
/// @param stream The stream to write to.
/// @param value The value.
/// @return True when the whole field was written.
/// @ingroup api_streams
bool writeRaw(IStream& stream, const Eigen::Vector2i& value);
/// Writes x, then y (float each). Does not throw.
/// @param stream The stream to write to.
/// @param value The value.
/// @return True when the whole field was written.
/// @ingroup api_streams
bool writeRaw(IStream& stream, const Eigen::Vector2f& value);
/// Writes x, y, z (float each). Does not throw.
/// @param stream The stream to write to.
/// @param value The value.
/// @return True when the whole field was written.
/// @ingroup api_streams
bool writeRaw(IStream& stream, const Eigen::Vector3f& value);

namespace detail {
/// Writes ceil(n/8) bytes; bit k of byte j is valid[8j+k].
/// @param stream The stream to write to.
/// @param valid The flags.
/// @return True when every byte was written.
bool writeValidityBitmap(IStream& stream, const std::vector<bool>& valid);
/// Reads ceil(count/8) bytes of flags.
/// @param stream The stream to read from.
/// @param[out] valid The count flags.
/// @param count The number of flags.
/// @return True when every byte arrived.
bool readValidityBitmap(IStream& stream, std::vector<bool>& valid, std::size_t count);
}  // namespace detail

/// Packed lidar point block: uint32 count n; ceil(n/8) validity bytes (bit k of byte j is point
/// 8j+k); n angles (float); the distances (float) of the valid points only. `Point` has members
/// `distance` (float), `angle` (float) and `valid` (bool). True when every write was complete.
template <class Point>
/// Writes a packed lidar point block: uint32 count n; ceil(n/8) validity bytes (bit k of byte j is
/// point 8j+k); n angles (float); the distances (float) of the valid points only. Does not throw.
/// @tparam Point A record with members `distance` (float), `angle` (float) and `valid` (bool).
/// @param stream The stream to write to.
/// @param points The points.
/// @return True when every write was complete (false also above 2^32 - 1 points).
/// @ingroup api_streams
bool writeLaserPoints(IStream& stream, const std::vector<Point>& points) {
    if (points.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    if (!writeRaw(stream, static_cast<std::uint32_t>(points.size()))) return false;
    if (points.empty()) return true;
    std::vector<bool> valid(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) valid[i] = points[i].valid;
    if (!detail::writeValidityBitmap(stream, valid)) return false;
    for (const Point& p : points) {
        if (!writeRaw(stream, static_cast<float>(p.angle))) return false;
    }
    for (const Point& p : points) {
        if (p.valid && !writeRaw(stream, static_cast<float>(p.distance))) return false;
    }
    return true;
}

/// Reads a packed lidar point block into `points` (replaced only on success; points are
/// value-initialised first, so members the block does not carry are empty). False, with
/// `points` unchanged, when the block is short or its count exceeds the bytes that remain. On a
/// stream that cannot tell what remains, memory grows only with the points that arrive.
template <class Point>
/// Reads a packed lidar point block. Points are value-initialised first, so members the block does
/// not carry are empty. On a stream that cannot tell what remains, memory grows only with the
/// points that arrive. Does not throw.
/// @tparam Point A record with members `distance`, `angle` and `valid`.
/// @param stream The stream to read from.
/// @param[out] points Replaced only on success.
/// @return False, with `points` unchanged, when the block is short or its count exceeds the bytes
/// that remain.
/// @ingroup api_streams
bool readLaserPoints(IStream& stream, std::vector<Point>& points) {
    std::uint32_t count = 0;
    if (!readRaw(stream, count)) return false;
    if (count == 0) {
        points.clear();
        return true;
    }
    // Every point needs at least its angle and one bit of the bitmap.
    const std::int64_t remaining = stream.remainingBytes();
    const std::uint64_t minimum = (std::uint64_t(count) + 7) / 8 + 4 * std::uint64_t(count);
    const std::uint64_t limit =
        remaining >= 0 ? static_cast<std::uint64_t>(remaining) : kUnknownStreamReadLimit;
    if (minimum > limit) return false;
    const std::size_t reserve = remaining >= 0 ? count : std::min<std::size_t>(count, 4096);
    std::vector<bool> valid;
    if (!detail::readValidityBitmap(stream, valid, count)) return false;
    std::vector<Point> result;
    result.reserve(reserve);
    for (std::uint32_t i = 0; i < count; ++i) {
        float angle = 0.0f;
        if (!readRaw(stream, angle)) return false;
        result.emplace_back();
        result.back().angle = angle;
        result.back().valid = valid[i];
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        float distance = 0.0f;
        if (valid[i] && !readRaw(stream, distance)) return false;
        result[i].distance = distance;
    }
    points.swap(result);
    return true;
}

}  // namespace io
}  // namespace system
}  // namespace kiro
