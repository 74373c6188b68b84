#include "kiro/system/io/memory_write_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "kiro/system/util/file_utils.h"
#include "kiro/system/util/large_buffer.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace system {
namespace io {

namespace {
util::Logger& logger() {
    static util::Logger instance("kiro.system.io.MemoryWriteStream");
    return instance;
}
const util::Logger& kStartupLogger = logger();
}  // namespace

MemoryWriteStream::MemoryWriteStream(std::size_t initialSize) {
    if (initialSize > 0) {
        buffer_ = static_cast<unsigned char*>(std::calloc(initialSize, 1));
        if (!buffer_) throw std::bad_alloc();
        capacity_ = initialSize;
        // Large zeroed memory comes untouched from the kernel: ask for huge pages before writes fault it in.
        util::adviseHugePages(buffer_, capacity_);
    }
}

MemoryWriteStream::~MemoryWriteStream() {
    std::free(buffer_);
}

MemoryWriteStream::MemoryWriteStream(const MemoryWriteStream& other) : MemoryWriteStream(other.capacity_) {
    if (other.written_ > 0) std::memcpy(buffer_, other.buffer_, other.written_);
    written_ = other.written_;
}

MemoryWriteStream& MemoryWriteStream::operator=(const MemoryWriteStream& other) {
    if (this != &other) {
        MemoryWriteStream copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MemoryWriteStream::MemoryWriteStream(MemoryWriteStream&& other) noexcept
    : buffer_(other.buffer_), capacity_(other.capacity_), written_(other.written_) {
    other.buffer_ = nullptr;
    other.capacity_ = 0;
    other.written_ = 0;
}

MemoryWriteStream& MemoryWriteStream::operator=(MemoryWriteStream&& other) noexcept {
    if (this != &other) {
        std::free(buffer_);
        buffer_ = other.buffer_;
        capacity_ = other.capacity_;
        written_ = other.written_;
        other.buffer_ = nullptr;
        other.capacity_ = 0;
        other.written_ = 0;
    }
    return *this;
}

int MemoryWriteStream::read(void*, std::size_t) {
    return -1;
}

int MemoryWriteStream::write(const void* buffer, std::size_t length) {
    if (length == 0) return 0;
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        length = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    }
    constexpr std::size_t kMaxSize = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max());
    if (written_ > kMaxSize - length) throw std::bad_alloc();
    const std::size_t needed = written_ + length;
    // The source may lie in our own buffer (s.writeTo(s)); growing would free it, so remember
    // where it sits and copy from there afterwards.
    const auto* source = static_cast<const unsigned char*>(buffer);
    const std::less<const unsigned char*> before;
    const bool ownBytes =
        buffer_ != nullptr && !before(source, buffer_) && before(source, buffer_ + capacity_);
    const std::size_t ownOffset = ownBytes ? static_cast<std::size_t>(source - buffer_) : 0;
    if (capacity_ < needed) {
        std::size_t newSize = std::max<std::size_t>(capacity_, 512);
        while (newSize < needed) {
            const std::size_t step = newSize / 2;
            newSize = newSize > kMaxSize - step ? kMaxSize : newSize + step;
        }
        // realloc keeps the bytes written so far; when the generous step fails, ask for just
        // what this write needs (plus a little) before giving up.
        void* grown = std::realloc(buffer_, newSize);
        if (!grown && needed + 512 < newSize) {
            newSize = needed + 512;
            grown = std::realloc(buffer_, newSize);
        }
        if (!grown) throw std::bad_alloc();
        buffer_ = static_cast<unsigned char*>(grown);
        capacity_ = newSize;
        util::adviseHugePages(buffer_, capacity_);
    }
    if (ownBytes) source = buffer_ + ownOffset;
    std::memmove(buffer_ + written_, source, length);
    written_ += length;
    return static_cast<int>(length);
}

void MemoryWriteStream::seek(SeekOrigin, std::int64_t) {
    throw std::runtime_error("not supported");
}

int MemoryWriteStream::writeTo(IStream& other) {
    return other.write(buffer_, written_);
}

int MemoryWriteStream::saveToFile(const std::string& path) {
    // Every failed write and a failed close count: a truncated file must not look saved.
    errno = 0;
    if (util::writeFile(path, buffer_, written_)) return 0;
    const int error = errno != 0 ? errno : EIO;
    logger().warn("failed to write to file %s with error: %08x", path.c_str(), static_cast<unsigned>(error));
    return error;
}

}  // namespace io
}  // namespace system
}  // namespace kiro
