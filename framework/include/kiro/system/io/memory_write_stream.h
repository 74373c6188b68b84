#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace system {
namespace io {

/// Read-only view of a byte range (valid until the stream grows or dies).
class ByteView {
public:
    ByteView(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const unsigned char* begin() const { return data_; }
    const unsigned char* end() const { return data_ + size_; }
    unsigned char operator[](std::size_t i) const { return data_[i]; }

private:
    const unsigned char* data_;
    std::size_t size_;
};

/// Write-only IStream into a growing byte buffer. Warnings go to the logger
/// "kiro.system.io.MemoryWriteStream".
class MemoryWriteStream : public IStream {
public:
    /// Starts with `initialSize` zero bytes of capacity and nothing written.
    explicit MemoryWriteStream(std::size_t initialSize = 0);
    ~MemoryWriteStream() override;
    /// Copies hold the written bytes (and the same capacity). Throws std::bad_alloc.
    MemoryWriteStream(const MemoryWriteStream& other);
    MemoryWriteStream& operator=(const MemoryWriteStream& other);
    MemoryWriteStream(MemoryWriteStream&& other) noexcept;
    MemoryWriteStream& operator=(MemoryWriteStream&& other) noexcept;

    bool isOpen() override { return true; }
    bool canRead() override { return false; }
    bool canWrite() override { return true; }
    bool canSeek() override { return false; }
    void close() override {}
    bool endOfStream() override { return true; }
    /// -1: the stream is write-only.
    int read(void* buffer, std::size_t length) override;
    /// Appends the bytes; grows the buffer by half its size (at least 512 bytes). Throws
    /// std::bad_alloc when the buffer cannot grow (the bytes written before are kept).
    int write(const void* buffer, std::size_t length) override;
    /// The count of bytes written.
    std::int64_t tell() override { return static_cast<std::int64_t>(written_); }
    /// Throws std::runtime_error "not supported".
    void seek(SeekOrigin origin, std::int64_t offset) override;

    /// The written bytes are data()[0] .. data()[size() - 1].
    const unsigned char* data() const { return buffer_; }
    std::size_t size() const { return written_; }
    /// The whole buffer, which may be longer than the bytes written (bytes past size() that
    /// were never written hold no particular value).
    ByteView buffer() const { return ByteView(buffer_, capacity_); }

    /// Appends `length` bytes; the same as write() but without a virtual call when they fit.
    void append(const void* bytes, std::size_t length) {
        if (length <= capacity_ - written_ && length != 0) {
            std::memcpy(buffer_ + written_, bytes, length);
            written_ += length;
        } else {
            write(bytes, length);
        }
    }

    /// One other.write(data(), size()); its result.
    int writeTo(IStream& other);
    /// Writes the written bytes to `path` (created or truncated). 0 on success; the errno of a
    /// failed open, or of a failed write or close (EIO when the C library gives none).
    int saveToFile(const std::string& path);

private:
    // malloc'd so that growth can use realloc, which moves large buffers by remapping pages
    // instead of copying them, and never zero-fills room that writes will overwrite anyway.
    unsigned char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t written_ = 0;
};

namespace detail {
template <class T>
struct IsStreamScalar
    : std::integral_constant<
          bool, std::is_same<T, char>::value || std::is_same<T, signed char>::value ||
                    std::is_same<T, unsigned char>::value || std::is_same<T, std::int16_t>::value ||
                    std::is_same<T, std::uint16_t>::value || std::is_same<T, std::int32_t>::value ||
                    std::is_same<T, std::uint32_t>::value || std::is_same<T, std::int64_t>::value ||
                    std::is_same<T, std::uint64_t>::value || std::is_same<T, float>::value ||
                    std::is_same<T, double>::value> {};
}  // namespace detail

/// The scalar fields of i_stream_io.h written straight into the memory buffer (same bytes, no
/// virtual call per field); throws std::bad_alloc when the buffer cannot grow.
template <class T, typename std::enable_if<detail::IsStreamScalar<T>::value, int>::type = 0>
MemoryWriteStream& operator<<(MemoryWriteStream& stream, T value) {
    stream.append(&value, sizeof(T));
    return stream;
}
inline MemoryWriteStream& operator<<(MemoryWriteStream& stream, bool value) {
    const unsigned char byte = value ? 1 : 0;
    stream.append(&byte, 1);
    return stream;
}

}  // namespace io
}  // namespace system
}  // namespace kiro
