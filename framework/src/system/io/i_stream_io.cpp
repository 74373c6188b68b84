/*
 * Binary encoding over IStream: fixed-size scalars are copied in their in-memory byte layout, and
 * strings and byte vectors carry a uint32 length prefix followed by their raw bytes. Two families
 * share this layout. operator>> and operator<< throw std::runtime_error on any short transfer,
 * while readRaw and writeRaw report failure as false. Bulk reads check the stream's remaining byte
 * count before allocating. When the stream cannot report that count, they grow the buffer in
 * kChunk steps, and a MemoryReadStream is copied directly. A packed bitmap helper stores a flag
 * vector in eight flags per byte.
 */
#include "kiro/system/io/i_stream_io.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/util/large_buffer.h"

namespace kiro {
namespace system {
namespace io {

namespace {
// Every short or oversized read throws this message, and readRawBytes catches it to turn the
// failure into false.
const char* const kReadFailed = "failed to exactly read stream to buffer";
const char* const kWriteFailed = "failed to exactly write buffer to stream";

// Chunk size for streams that cannot say how much remains: memory grows only with bytes that
// arrived, at most this much ahead.
constexpr std::size_t kChunk = 1 << 20;

// A negative remainingBytes means the stream cannot tell how much is left, so
// kUnknownStreamReadLimit becomes the cap.
std::uint64_t readLimit(IStream& stream) {
    const std::int64_t remaining = stream.remainingBytes();
    return remaining >= 0 ? static_cast<std::uint64_t>(remaining) : kUnknownStreamReadLimit;
}

// Sizes a container whose bytes are about to be overwritten; large byte vectors get huge pages.
void sizeForRead(std::vector<std::uint8_t>& bytes, std::size_t length) {
    util::resizeLarge(bytes, length);
}
// Strings get a plain resize, with no huge-page handling.
void sizeForRead(std::string& text, std::size_t length) {
    text.resize(length);
}

// Bytes that already sit in memory are copied straight into the result, once.
bool copyFromMemory(IStream& stream, std::vector<std::uint8_t>& bytes, std::size_t length) {
    // Only a MemoryReadStream or a subclass takes this path. The caller has already checked that
    // length fits the remaining bytes, so the copy from the current position is in range, and the
    // seek then advances past the bytes consumed.
    auto* memory = dynamic_cast<MemoryReadStream*>(&stream);
    if (!memory) return false;
    const auto at = static_cast<std::size_t>(memory->tell());
    util::assignLarge(bytes, memory->data() + at, length);
    memory->seek(SeekOriginCurrent, static_cast<std::int64_t>(length));
    return true;
}
// Strings never take the in-memory shortcut and always go through readExact.
bool copyFromMemory(IStream&, std::string&, std::size_t) {
    return false;
}

template <class Container>
void readBytesInto(IStream& stream, Container& out, std::uint64_t length) {
    Container result;
    if (length != 0) {
        const std::int64_t remaining = stream.remainingBytes();
        if (remaining >= 0) {
            // An oversized length is rejected before any memory is allocated.
            if (length > static_cast<std::uint64_t>(remaining)) throw std::runtime_error(kReadFailed);
            if (copyFromMemory(stream, result, static_cast<std::size_t>(length))) {
                out.swap(result);
                return;
            }
            sizeForRead(result, static_cast<std::size_t>(length));
            // One exact transfer per kMaxExactTransfer bytes.
            std::size_t done = 0;
            // The read is split into parts because readExact rejects any single transfer larger
            // than kMaxExactTransfer.
            while (done < result.size()) {
                const std::size_t part = std::min(result.size() - done, kMaxExactTransfer);
                readExact(stream, &result[done], part);
                done += part;
            }
        } else {
            if (length > std::numeric_limits<std::size_t>::max()) throw std::runtime_error(kReadFailed);
            std::size_t done = 0;
            const auto total = static_cast<std::size_t>(length);
            while (done < total) {
                const std::size_t part = std::min(total - done, kChunk);
                result.resize(done + part);
                readExact(stream, &result[done], part);
                done += part;
            }
        }
    }
    // A length of zero swaps in an empty container, so out is cleared.
    out.swap(result);
}

// The value is read into a temporary, so the caller's variable is untouched if readExact throws.
// No byte-order conversion is done.
template <class T>
IStream& readScalar(IStream& stream, T& value) {
    T temp;
    readExact(stream, &temp, sizeof(T));
    value = temp;
    return stream;
}

template <class T>
IStream& writeScalar(IStream& stream, T value) {
    writeExact(stream, &value, sizeof(T));
    return stream;
}

// The prefix is 32 bits wide, so a size above 4294967295 throws before anything has been written.
std::uint32_t checkedLength(std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max()) throw std::runtime_error("string too long");
    return static_cast<std::uint32_t>(size);
}

// The length prefix is consumed even when the body then fails. Only runtime_error becomes false,
// so allocation failures still propagate.
template <class Container>
bool readRawBytes(IStream& stream, Container& value) {
    std::uint32_t length = 0;
    if (!readRaw(stream, length)) return false;
    try {
        readBytesInto(stream, value, length);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}
}  // namespace

// A zero size returns before the null check, so (nullptr, 0) is accepted. The stream's int result
// must equal size exactly, and size is capped by kMaxExactTransfer.
void readExact(IStream& stream, void* buffer, std::size_t size) {
    if (size == 0) return;
    if (buffer == nullptr) throw std::runtime_error("can not exactly read stream to NULL");
    if (size > kMaxExactTransfer) throw std::runtime_error("exact transfer too large");
    if (stream.read(buffer, size) != static_cast<int>(size)) throw std::runtime_error(kReadFailed);
}

void writeExact(IStream& stream, const void* buffer, std::size_t size) {
    if (size == 0) return;
    if (buffer == nullptr) throw std::runtime_error("can not exactly write NULL to stream");
    if (size > kMaxExactTransfer) throw std::runtime_error("exact transfer too large");
    if (stream.write(buffer, size) != static_cast<int>(size)) throw std::runtime_error(kWriteFailed);
}

void requireReadable(IStream& stream, std::uint64_t bytes) {
    if (bytes > readLimit(stream)) throw std::runtime_error(kReadFailed);
}

// The overflow test runs before the multiplication. For example, count 2^62 with 8 bytes per
// element would need 2^65 bytes and throws. A bytesPerElement of 0 requires 0 readable bytes and
// passes any count that fits size_t.
std::size_t checkedCount(IStream& stream, std::uint64_t count, std::uint64_t bytesPerElement) {
    if (bytesPerElement != 0 && count > std::numeric_limits<std::uint64_t>::max() / bytesPerElement) {
        throw std::runtime_error(kReadFailed);
    }
    requireReadable(stream, count * bytesPerElement);
    if (count > std::numeric_limits<std::size_t>::max()) throw std::runtime_error(kReadFailed);
    return static_cast<std::size_t>(count);
}

void readBytes(IStream& stream, std::vector<std::uint8_t>& out, std::uint64_t length) {
    readBytesInto(stream, out, length);
}

void readBytes(IStream& stream, std::string& out, std::uint64_t length) {
    readBytesInto(stream, out, length);
}

IStream& operator>>(IStream& stream, char& value) {
    return readScalar(stream, value);
}
IStream& operator>>(IStream& stream, signed char& value) {
    return readScalar(stream, value);
}
IStream& operator>>(IStream& stream, unsigned char& value) {
    return readScalar(stream, value);
}
IStream& operator>>(IStream& stream, std::int16_t& value) {
    return readScalar(stream, value);
}
IStream& operator>>(IStream& stream, std::uint16_t& value) {
    return readScalar(stream, value);
}
IStream& operator>>(IStream& stream, std::int32_t& value) {
    return readScalar(stream, value);
}
IStream& operator>>(IStream& stream, std::uint32_t& value) {
    return readScalar(stream, value);
}
IStream& operator>>(IStream& stream, float& value) {
    return readScalar(stream, value);
}
IStream& operator>>(IStream& stream, double& value) {
    return readScalar(stream, value);
}
IStream& operator>>(IStream& stream, std::int64_t& value) {
    return readScalar(stream, value);
}
IStream& operator>>(IStream& stream, std::uint64_t& value) {
    return readScalar(stream, value);
}

// Any nonzero byte reads as true, and writing always emits 1 or 0.
IStream& operator>>(IStream& stream, bool& value) {
    unsigned char byte = 0;
    readExact(stream, &byte, 1);
    value = byte != 0;
    return stream;
}

// The length comes through the throwing uint32 operator>>, so a truncated prefix throws before any
// body is read.
IStream& operator>>(IStream& stream, std::string& value) {
    std::uint32_t length = 0;
    stream >> length;
    readBytesInto(stream, value, length);
    return stream;
}

IStream& operator>>(IStream& stream, std::vector<std::uint8_t>& value) {
    std::uint32_t length = 0;
    stream >> length;
    readBytesInto(stream, value, length);
    return stream;
}

IStream& operator<<(IStream& stream, char value) {
    return writeScalar(stream, value);
}
IStream& operator<<(IStream& stream, signed char value) {
    return writeScalar(stream, value);
}
IStream& operator<<(IStream& stream, unsigned char value) {
    return writeScalar(stream, value);
}
IStream& operator<<(IStream& stream, std::int16_t value) {
    return writeScalar(stream, value);
}
IStream& operator<<(IStream& stream, std::uint16_t value) {
    return writeScalar(stream, value);
}
IStream& operator<<(IStream& stream, std::int32_t value) {
    return writeScalar(stream, value);
}
IStream& operator<<(IStream& stream, std::uint32_t value) {
    return writeScalar(stream, value);
}
IStream& operator<<(IStream& stream, float value) {
    return writeScalar(stream, value);
}
IStream& operator<<(IStream& stream, double value) {
    return writeScalar(stream, value);
}
IStream& operator<<(IStream& stream, std::int64_t value) {
    return writeScalar(stream, value);
}
IStream& operator<<(IStream& stream, std::uint64_t value) {
    return writeScalar(stream, value);
}

IStream& operator<<(IStream& stream, bool value) {
    const unsigned char byte = value ? 1 : 0;
    writeExact(stream, &byte, 1);
    return stream;
}

// An empty string writes only the 4-byte prefix, because writeExact returns immediately for size
// zero.
IStream& operator<<(IStream& stream, const std::string& value) {
    stream << checkedLength(value.size());
    writeExact(stream, value.data(), value.size());
    return stream;
}

IStream& operator<<(IStream& stream, const std::vector<std::uint8_t>& value) {
    stream << checkedLength(value.size());
    writeExact(stream, value.data(), value.size());
    return stream;
}

bool readRaw(IStream& stream, std::string& value) {
    return readRawBytes(stream, value);
}
bool readRaw(IStream& stream, std::vector<std::uint8_t>& value) {
    return readRawBytes(stream, value);
}

// The components are read in x, y order, and value is assigned only if every component arrives.
bool readRaw(IStream& stream, Eigen::Vector2i& value) {
    std::int32_t x = 0, y = 0;
    if (!readRaw(stream, x) || !readRaw(stream, y)) return false;
    value = Eigen::Vector2i(x, y);
    return true;
}

bool readRaw(IStream& stream, Eigen::Vector2f& value) {
    float x = 0, y = 0;
    if (!readRaw(stream, x) || !readRaw(stream, y)) return false;
    value = Eigen::Vector2f(x, y);
    return true;
}

bool readRaw(IStream& stream, Eigen::Vector3f& value) {
    float x = 0, y = 0, z = 0;
    if (!readRaw(stream, x) || !readRaw(stream, y) || !readRaw(stream, z)) return false;
    value = Eigen::Vector3f(x, y, z);
    return true;
}

// An oversized string returns false instead of throwing. For an empty string, write is still
// called with size 0 and must return 0.
bool writeRaw(IStream& stream, const std::string& value) {
    if (value.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    if (!writeRaw(stream, static_cast<std::uint32_t>(value.size()))) return false;
    return stream.write(value.data(), value.size()) == static_cast<int>(value.size());
}

// Unlike the string overload, an empty vector skips the body write entirely.
bool writeRaw(IStream& stream, const std::vector<std::uint8_t>& value) {
    if (value.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    if (!writeRaw(stream, static_cast<std::uint32_t>(value.size()))) return false;
    if (value.empty()) return true;
    return stream.write(value.data(), value.size()) == static_cast<int>(value.size());
}

// Components are stored as fixed 32-bit integers, x then y.
bool writeRaw(IStream& stream, const Eigen::Vector2i& value) {
    return writeRaw(stream, static_cast<std::int32_t>(value.x())) &&
           writeRaw(stream, static_cast<std::int32_t>(value.y()));
}

bool writeRaw(IStream& stream, const Eigen::Vector2f& value) {
    return writeRaw(stream, value.x()) && writeRaw(stream, value.y());
}

bool writeRaw(IStream& stream, const Eigen::Vector3f& value) {
    return writeRaw(stream, value.x()) && writeRaw(stream, value.y()) && writeRaw(stream, value.z());
}

namespace detail {
// Flags are packed least significant bit first, giving ceil(n/8) bytes. For example,
// {true,false,true} becomes one byte of value 5, and 9 flags take two bytes. An empty vector
// writes nothing.
bool writeValidityBitmap(IStream& stream, const std::vector<bool>& valid) {
    unsigned char byte = 0;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        // The finished byte is flushed at each multiple of 8 except index 0, and the last partial
        // byte is written after the loop.
        if (i != 0 && i % 8 == 0) {
            if (stream.write(&byte, 1) != 1) return false;
            byte = 0;
        }
        if (valid[i]) byte = static_cast<unsigned char>(byte | (1u << (i % 8)));
    }
    return valid.empty() || stream.write(&byte, 1) == 1;
}

// Reads ceil(count/8) bytes and ignores the unused high bits of the last byte. valid is replaced
// only when every byte arrives.
bool readValidityBitmap(IStream& stream, std::vector<bool>& valid, std::size_t count) {
    // Grows with the bytes that arrive, so a hostile count on an opaque stream costs nothing.
    std::vector<bool> result;
    unsigned char byte = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 8 == 0 && stream.read(&byte, 1) != 1) return false;
        result.push_back(((byte >> (i % 8)) & 1u) != 0);
    }
    valid.swap(result);
    return true;
}
}  // namespace detail

}  // namespace io
}  // namespace system
}  // namespace kiro
