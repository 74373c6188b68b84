#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace system {
namespace io {

/// How a MemoryReadStream holds the bytes it reads.
enum MemoryReadStreamFlag : std::int32_t {
    MemoryReadStreamFlagCopyBuffer = 0,    ///< copied into the stream's own vector
    MemoryReadStreamFlagBorrowBuffer = 1,  ///< read in place; the caller keeps them alive
    MemoryReadStreamFlagFreeBuffer = 2,    ///< read in place, released with free() (pointer form only)
    MemoryReadStreamFlagDeleteBuffer = 3,  ///< read in place, released with delete[] (pointer form only)
};

/// Read-only, seekable IStream over a fixed byte buffer. Never throws from read/seek.
class MemoryReadStream : public IStream {
public:
    /// Copies the bytes.
    explicit MemoryReadStream(const std::vector<unsigned char>& data);
    /// Flag 0 copies; 1 reads the vector in place. Flags 2 and 3 would release memory the vector
    /// owns, so they are treated as 1.
    MemoryReadStream(const std::vector<unsigned char>& data, MemoryReadStreamFlag flag);
    /// Flag 0 copies `length` bytes; other flags read `data` in place and, for 2 and 3, adopt it:
    /// the destructor releases it when `length` is not 0. With `length` 0 nothing is adopted and
    /// the caller still frees `data`.
    MemoryReadStream(const void* data, std::size_t length, MemoryReadStreamFlag flag);
    ~MemoryReadStream() override;
    MemoryReadStream(const MemoryReadStream&) = delete;
    MemoryReadStream& operator=(const MemoryReadStream&) = delete;

    bool isOpen() override { return true; }
    bool canRead() override { return true; }
    bool canWrite() override { return false; }
    bool canSeek() override { return true; }
    void close() override {}
    bool endOfStream() override { return position_ >= size_; }
    /// Copies min(remaining, length) bytes and advances.
    int read(void* buffer, std::size_t length) override;
    /// -1: the stream is read-only.
    int write(const void* buffer, std::size_t length) override;
    std::int64_t tell() override { return static_cast<std::int64_t>(position_); }
    /// Begin: offset; End: size - offset (the offset counts back from the end); Current:
    /// position + offset; the target is clamped to [0, size]. An unknown origin keeps the position.
    void seek(SeekOrigin origin, std::int64_t offset) override;
    std::int64_t remainingBytes() override { return static_cast<std::int64_t>(size_ - position_); }

    const unsigned char* data() const { return buffer_; }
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
