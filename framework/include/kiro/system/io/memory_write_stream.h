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
/// @ingroup api_streams
class ByteView {
public:
    /// A view over a range.
    /// @param data The first byte.
    /// @param size The count of bytes.
    ByteView(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    /// The first byte.
    /// @return The first byte of the range.
    const unsigned char* data() const { return data_; }
    /// The length.
    /// @return The count of bytes.
    std::size_t size() const { return size_; }
    /// Whether the range is empty.
    /// @return True when size() is 0.
    bool empty() const { return size_ == 0; }
    /// Start for range-for.
    /// @return The first byte.
    const unsigned char* begin() const { return data_; }
    /// End for range-for.
    /// @return One past the last byte.
    const unsigned char* end() const { return data_ + size_; }
    /// One byte, unchecked.
    /// @param i The index (< size()).
    /// @return The byte at i.
    unsigned char operator[](std::size_t i) const { return data_[i]; }

private:
    const unsigned char* data_;
    std::size_t size_;
};

/// Write-only IStream into a growing byte buffer. Warnings go to the logger
/// "kiro.system.io.MemoryWriteStream". Does not block (except saveToFile, on the file).
/// @threadsafety One thread at a time per stream.
/// @ingroup api_streams
class MemoryWriteStream : public IStream {
public:
    /// Starts with `initialSize` bytes of capacity and nothing written.
    /// @param initialSize Initial capacity, in bytes (0: none until the first write).
    /// @throws std::bad_alloc when the capacity cannot be allocated.
    explicit MemoryWriteStream(std::size_t initialSize = 0);
    /// Releases the buffer.
    ~MemoryWriteStream() override;
    /// Copies the written bytes (and the same capacity).
    /// @param other The stream to copy.
    /// @throws std::bad_alloc when the buffer cannot be allocated.
    MemoryWriteStream(const MemoryWriteStream& other);
    /// Replaces the content with a copy of the other's written bytes.
    /// @param other The stream to copy.
    /// @return This stream.
    /// @throws std::bad_alloc when the buffer cannot be allocated (this stream is then unchanged).
    MemoryWriteStream& operator=(const MemoryWriteStream& other);
    /// Takes the other's buffer; the other is left empty.
    /// @param other The stream to move from.
    MemoryWriteStream(MemoryWriteStream&& other) noexcept;
    /// Takes the other's buffer, releasing this one's; the other is left empty.
    /// @param other The stream to move from.
    /// @return This stream.
    MemoryWriteStream& operator=(MemoryWriteStream&& other) noexcept;

    /// Always open.
    /// @return True.
    bool isOpen() override { return true; }
    /// Never readable.
    /// @return False.
    bool canRead() override { return false; }
    /// Always writable.
    /// @return True.
    bool canWrite() override { return true; }
    /// Not seekable.
    /// @return False.
    bool canSeek() override { return false; }
    /// Does nothing; the written bytes stay.
    void close() override {}
    /// Nothing can be read.
    /// @return True.
    bool endOfStream() override { return true; }
    /// Refuses: the stream is write-only.
    /// @param buffer Ignored.
    /// @param length Ignored.
    /// @return -1.
    int read(void* buffer, std::size_t length) override;
    /// Appends the bytes; grows the buffer by half its size (at least 512 bytes).
    /// @param buffer Source of at least `length` bytes.
    /// @param length Bytes to append (at most INT32_MAX per call).
    /// @return The count appended.
    /// @throws std::bad_alloc when the buffer cannot grow (the bytes written before are kept).
    int write(const void* buffer, std::size_t length) override;
    /// The count of bytes written.
    /// @return The count of bytes written.
    std::int64_t tell() override { return static_cast<std::int64_t>(written_); }
    /// Not supported.
    /// @param origin Ignored.
    /// @param offset Ignored.
    /// @throws std::runtime_error "not supported", always.
    void seek(SeekOrigin origin, std::int64_t offset) override;

    /// The written bytes are data()[0] .. data()[size() - 1].
    /// @return The first byte; null before anything was allocated.
    const unsigned char* data() const { return buffer_; }
    /// The count of bytes written.
    /// @return The count of bytes written.
    std::size_t size() const { return written_; }
    /// The whole buffer, which may be longer than the bytes written (bytes past size() that
    /// were never written hold no particular value).
    /// @return A view over the capacity.
    ByteView buffer() const { return ByteView(buffer_, capacity_); }

    /// Appends `length` bytes; the same as write() but without a virtual call when they fit.
    /// @param bytes Source of at least `length` bytes.
    /// @param length Bytes to append.
    /// @throws std::bad_alloc when the buffer cannot grow.
    void append(const void* bytes, std::size_t length) {
        if (length <= capacity_ - written_ && length != 0) {
            std::memcpy(buffer_ + written_, bytes, length);
            written_ += length;
        } else {
            write(bytes, length);
        }
    }

    /// Copies the written bytes to another stream with one other.write(data(), size()).
    /// @param other The destination.
    /// @return Its result: the count stored, or -1.
    int writeTo(IStream& other);
    /// Writes the written bytes to a file (created or truncated). Blocks on the file system.
    /// @param path The file's path (UTF-8).
    /// @return 0 on success; the errno of a failed open, or of a failed write or close (EIO when the C
    /// library gives none).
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
/// True for the scalar types the stream operators write as raw bytes.
/// @tparam T The type to test.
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
/// The scalar fields of i_stream_io.h written straight into the memory buffer (same bytes, no
/// virtual call per field).
/// @param stream The stream to append to.
/// @param value The value, written little-endian in its in-memory width.
/// @return The stream.
/// @throws std::bad_alloc when the buffer cannot grow.
/// @ingroup api_streams
MemoryWriteStream& operator<<(MemoryWriteStream& stream, T value) {
    stream.append(&value, sizeof(T));
    return stream;
}
/// Writes a bool as one byte (1 or 0).
/// @param stream The stream to append to.
/// @param value The value.
/// @return The stream.
/// @throws std::bad_alloc when the buffer cannot grow.
/// @ingroup api_streams
inline MemoryWriteStream& operator<<(MemoryWriteStream& stream, bool value) {
    const unsigned char byte = value ? 1 : 0;
    stream.append(&byte, 1);
    return stream;
}

}  // namespace io
}  // namespace system
}  // namespace kiro
