#pragma once

#include <cstddef>
#include <cstdint>

namespace kiro {
namespace system {
namespace io {

/// Where a seek offset counts from.
enum SeekOrigin : std::int32_t {
    SeekOriginBegin = 0,
    SeekOriginEnd = 1,
    SeekOriginCurrent = 2,
};

/// A byte stream. Implementations: FileStream, MemoryReadStream, MemoryWriteStream and
/// serialization::BufferStreamAdaptor. A stream is used by one thread at a time.
///
/// read/write move at most INT32_MAX bytes per call and return the count moved, which may be
/// fewer than asked at the end of the data; they return -1 when the stream cannot serve that
/// direction. Nothing here blocks beyond the underlying file call.
class IStream {
public:
    virtual ~IStream() = default;

    /// The stream is usable.
    virtual bool isOpen() = 0;
    /// read() can deliver bytes.
    virtual bool canRead() = 0;
    /// write() can store bytes.
    virtual bool canWrite() = 0;
    /// tell() and seek() work.
    virtual bool canSeek() = 0;
    /// Releases the underlying resource.
    virtual void close() = 0;
    /// No further byte can be read.
    virtual bool endOfStream() = 0;
    /// Copies up to `length` bytes into `buffer`; the count, or -1 when the stream cannot read.
    virtual int read(void* buffer, std::size_t length) = 0;
    /// Takes up to `length` bytes from `buffer`; the count, or -1 when the stream cannot write.
    virtual int write(const void* buffer, std::size_t length) = 0;
    /// Current position in bytes. Throws std::runtime_error when the stream cannot tell.
    virtual std::int64_t tell() = 0;
    /// Moves the position. Throws std::runtime_error when the stream cannot seek.
    virtual void seek(SeekOrigin origin, std::int64_t offset) = 0;

    /// Bytes that a reader can still take, or -1 when the stream cannot tell. Readers of outside
    /// data check every count they read against this before allocating (see i_stream_io.h).
    virtual std::int64_t remainingBytes() { return -1; }
};

}  // namespace io
}  // namespace system
}  // namespace kiro
