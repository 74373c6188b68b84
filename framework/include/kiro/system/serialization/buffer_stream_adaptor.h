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
/// position. Not seekable.
class BufferStreamAdaptor : public io::IStream {
public:
    explicit BufferStreamAdaptor(std::vector<unsigned char>& buffer) : buffer_(buffer) {}

    bool isOpen() override { return true; }
    bool canRead() override { return true; }
    bool canWrite() override { return true; }
    bool canSeek() override { return false; }
    void close() override {}
    bool endOfStream() override { return position_ >= buffer_.size(); }
    /// `length` bytes, or 0 (nothing moved) when fewer remain.
    int read(void* buffer, std::size_t length) override;
    /// Appends the bytes; returns `length`.
    int write(const void* buffer, std::size_t length) override;
    /// The read position.
    std::int64_t tell() override { return static_cast<std::int64_t>(position_); }
    /// Throws std::runtime_error "not supported".
    void seek(io::SeekOrigin origin, std::int64_t offset) override;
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
