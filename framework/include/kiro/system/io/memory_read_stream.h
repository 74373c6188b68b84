#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace system {
namespace io {

/// How a MemoryReadStream holds the bytes it reads.
/// @ingroup api_streams
enum MemoryReadStreamFlag : std::int32_t {
    MemoryReadStreamFlagCopyBuffer = 0,    ///< copied into the stream's own vector
    MemoryReadStreamFlagBorrowBuffer = 1,  ///< read in place; the caller keeps them alive
    MemoryReadStreamFlagFreeBuffer = 2,    ///< read in place, released with free() (pointer form only)
    MemoryReadStreamFlagDeleteBuffer = 3,  ///< read in place, released with delete[] (pointer form only)
};

/// Read-only, seekable IStream over a fixed byte buffer. Never throws from read/seek; does not block.
/// @threadsafety One thread at a time per stream.
/// @ingroup api_streams
class MemoryReadStream : public IStream {
public:
    /// A stream over a copy of the bytes.
    /// @param data The bytes to read.
    explicit MemoryReadStream(const std::vector<unsigned char>& data);
    /// A stream over the vector's bytes.
    /// @param data The bytes to read; with flag 1 they must outlive the stream and not change.
    /// @param flag 0 copies; 1 reads the vector in place. Flags 2 and 3 would release memory the
    /// vector owns, so they are treated as 1.
    MemoryReadStream(const std::vector<unsigned char>& data, MemoryReadStreamFlag flag);
    /// A stream over a raw buffer.
    /// @param data The bytes to read.
    /// @param length Their count, in bytes.
    /// @param flag 0 copies `length` bytes; other flags read `data` in place and, for 2 (free()) and 3
    /// (delete[]), adopt it: the destructor releases it when `length` is not 0. With `length` 0 nothing
    /// is adopted and the caller still frees `data`. A null `data` gives an empty stream.
    MemoryReadStream(const void* data, std::size_t length, MemoryReadStreamFlag flag);
    /// Releases a copy, or an adopted buffer (flags 2 and 3).
    ~MemoryReadStream() override;
    /// Not copyable: the stream may own an adopted buffer.
    MemoryReadStream(const MemoryReadStream&) = delete;
    /// Not copyable.
    MemoryReadStream& operator=(const MemoryReadStream&) = delete;

    /// Always open.
    /// @return True.
    bool isOpen() override { return true; }
    /// Always readable.
    /// @return True.
    bool canRead() override { return true; }
    /// Never writable.
    /// @return False.
    bool canWrite() override { return false; }
    /// Always seekable.
    /// @return True.
    bool canSeek() override { return true; }
    /// Does nothing; the bytes stay readable.
    void close() override {}
    /// Whether the position has reached the end.
    /// @return True when position >= size.
    bool endOfStream() override { return position_ >= size_; }
    /// Copies min(remaining, length) bytes and advances.
    /// @param buffer Destination of at least `length` bytes.
    /// @param length Bytes wanted.
    /// @return The count copied (0 at the end).
    int read(void* buffer, std::size_t length) override;
    /// Refuses: the stream is read-only.
    /// @param buffer Ignored.
    /// @param length Ignored.
    /// @return -1.
    int write(const void* buffer, std::size_t length) override;
    /// The current position.
    /// @return The position, in bytes from the start.
    std::int64_t tell() override { return static_cast<std::int64_t>(position_); }
    /// Moves the position; the target is clamped to [0, size].
    /// @param origin Begin: offset; End: size - offset (the offset counts back from the end, the
    /// opposite sign of FileStream); Current: position + offset. An unknown origin keeps the position.
    /// @param offset Bytes from the origin.
    void seek(SeekOrigin origin, std::int64_t offset) override;
    /// Bytes left to read.
    /// @return size - position.
    std::int64_t remainingBytes() override { return static_cast<std::int64_t>(size_ - position_); }

    /// The bytes read from.
    /// @return The first byte (the copy, or the caller's buffer).
    const unsigned char* data() const { return buffer_; }
    /// The byte count.
    /// @return The size of the data, in bytes.
    std::size_t size() const { return size_; }

private:
    MemoryReadStreamFlag flag_;
    bool ownsCopy_ = false;
    const unsigned char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::vector<unsigned char> copy_;
    std::size_t position_ = 0;
};

}  // namespace io
}  // namespace system
}  // namespace kiro
