#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace system {
namespace serialization {

/// IStream over a caller's byte vector, which must outlive the adaptor. Reads start at offset 0
/// and are all or nothing; writes append at the end of the vector, independent of the read
/// position. Not seekable; does not block.
/// @threadsafety One thread at a time per adaptor (and its vector).
/// @ingroup api_streams
class BufferStreamAdaptor : public io::IStream {
public:
    /// An adaptor reading from offset 0 and appending at the end.
    /// @param buffer The vector; must outlive the adaptor.
    explicit BufferStreamAdaptor(std::vector<unsigned char>& buffer) : buffer_(buffer) {}

    /// Always open.
    /// @return True.
    bool isOpen() override { return true; }
    /// Always readable.
    /// @return True.
    bool canRead() override { return true; }
    /// Always writable.
    /// @return True.
    bool canWrite() override { return true; }
    /// Not seekable.
    /// @return False.
    bool canSeek() override { return false; }
    /// Does nothing.
    void close() override {}
    /// Whether the read position has reached the vector's end.
    /// @return True when nothing is left to read.
    bool endOfStream() override { return position_ >= buffer_.size(); }
    /// Reads exactly `length` bytes, all or nothing.
    /// @param buffer Destination of at least `length` bytes.
    /// @param length Bytes wanted.
    /// @return `length`, or 0 (nothing moved) when fewer remain or `length` exceeds INT32_MAX.
    int read(void* buffer, std::size_t length) override;
    /// Appends the bytes to the vector.
    /// @param buffer Source of at least `length` bytes.
    /// @param length Bytes to append.
    /// @return `length`.
    /// @throws std::bad_alloc when the vector cannot grow.
    int write(const void* buffer, std::size_t length) override;
    /// The read position.
    /// @return The read position, in bytes.
    std::int64_t tell() override { return static_cast<std::int64_t>(position_); }
    /// Not supported.
    /// @param origin Ignored.
    /// @param offset Ignored.
    /// @throws std::runtime_error "not supported", always.
    void seek(io::SeekOrigin origin, std::int64_t offset) override;
    /// Bytes left to read.
    /// @return The vector's size minus the read position (0 at the end).
    std::int64_t remainingBytes() override {
        return position_ >= buffer_.size() ? 0 : static_cast<std::int64_t>(buffer_.size() - position_);
    }

private:
    std::vector<unsigned char>& buffer_;
    std::size_t position_ = 0;
};

}  // namespace serialization
}  // namespace system
}  // namespace kiro
