#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace system {
namespace io {

/// Write-only IStream into a growing byte buffer. Warnings go to the logger
/// "kiro.system.io.MemoryWriteStream".
class MemoryWriteStream : public IStream {
public:
    /// Starts with `initialSize` zero bytes of capacity and nothing written.
    explicit MemoryWriteStream(std::size_t initialSize = 0);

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
    const unsigned char* data() const { return buffer_.data(); }
    std::size_t size() const { return written_; }
    /// The whole buffer, which may be longer than the bytes written.
    const std::vector<unsigned char>& buffer() const { return buffer_; }

    /// One other.write(data(), size()); its result.
    int writeTo(IStream& other);
    /// Writes the written bytes to `path` (created or truncated). 0 on success; the errno of a
    /// failed open, or of a failed write or close (EIO when the C library gives none).
    int saveToFile(const std::string& path);

private:
    std::vector<unsigned char> buffer_;
    std::size_t written_ = 0;
};

}  // namespace io
}  // namespace system
}  // namespace kiro
