#pragma once

#include <cstddef>
#include <cstdint>

namespace kiro {
namespace system {
namespace io {

/// Where a seek offset counts from. Beware: SeekOriginEnd counts forward on a FileStream (length +
/// offset) but backward on a MemoryReadStream (size - offset).
/// @ingroup api_streams
enum SeekOrigin : std::int32_t {
    /// From the first byte.
    SeekOriginBegin = 0,
    /// From the end (see the class that implements seek for the sign).
    SeekOriginEnd = 1,
    /// From the current position.
    SeekOriginCurrent = 2,
};

/// A byte stream. Implementations: FileStream, MemoryReadStream, MemoryWriteStream and
/// serialization::BufferStreamAdaptor.
///
/// read/write move at most INT32_MAX bytes per call and return the count moved, which may be
/// fewer than asked at the end of the data; they return -1 when the stream cannot serve that
/// direction. Nothing here blocks beyond the underlying file call.
/// @threadsafety A stream is used by one thread at a time.
/// @ingroup api_streams
class IStream {
public:
    /// Releases the stream (a file stream closes its file).
    virtual ~IStream() = default;

    /// Whether the stream is usable.
    /// @return True when the stream is usable.
    virtual bool isOpen() = 0;
    /// Whether read() can deliver bytes.
    /// @return True when the stream is readable.
    virtual bool canRead() = 0;
    /// Whether write() can store bytes.
    /// @return True when the stream is writable.
    virtual bool canWrite() = 0;
    /// Whether seek() works. tell() may work without it (a memory write stream tells the bytes
    /// written; the buffer adaptor its read position).
    /// @return True when the stream is seekable.
    virtual bool canSeek() = 0;
    /// Releases the underlying resource; a closed stream reads and writes nothing.
    virtual void close() = 0;
    /// Whether no further byte can be read.
    /// @return True at the end of the data (always true for a write-only stream).
    virtual bool endOfStream() = 0;
    /// Copies up to `length` bytes into `buffer` and advances.
    /// @param buffer Destination of at least `length` bytes.
    /// @param length Bytes wanted (at most INT32_MAX are moved per call).
    /// @return The count moved (0 at the end of the data), or -1 when the stream cannot read.
    virtual int read(void* buffer, std::size_t length) = 0;
    /// Takes up to `length` bytes from `buffer`.
    /// @param buffer Source of at least `length` bytes.
    /// @param length Bytes to store (at most INT32_MAX per call).
    /// @return The count stored, or -1 when the stream cannot write.
    virtual int write(const void* buffer, std::size_t length) = 0;
    /// The current position.
    /// @return The position, in bytes from the start.
    /// @throws std::runtime_error when the stream cannot tell.
    virtual std::int64_t tell() = 0;
    /// Moves the position.
    /// @param origin Where `offset` counts from.
    /// @param offset Bytes from the origin (the sign convention for SeekOriginEnd depends on the
    /// stream; see SeekOrigin).
    /// @throws std::runtime_error when the stream cannot seek.
    virtual void seek(SeekOrigin origin, std::int64_t offset) = 0;

    /// Bytes that a reader can still take. Readers of outside data check every count they read against
    /// this before allocating (see i_stream_io.h).
    /// @return The count, or -1 when the stream cannot tell.
    virtual std::int64_t remainingBytes() { return -1; }
};

}  // namespace io
}  // namespace system
}  // namespace kiro
