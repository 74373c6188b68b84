#include "kiro/system/io/memory_write_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

#include "kiro/system/util/file_utils.h"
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

MemoryWriteStream::MemoryWriteStream(std::size_t initialSize) : buffer_(initialSize, 0) {}

int MemoryWriteStream::read(void*, std::size_t) {
    return -1;
}

int MemoryWriteStream::write(const void* buffer, std::size_t length) {
    if (length == 0) return 0;
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        length = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    }
    if (written_ > buffer_.max_size() - length) throw std::bad_alloc();
    const std::size_t needed = written_ + length;
    // The source may lie in our own buffer (s.writeTo(s)); growing would free it, so remember
    // where it sits and copy from there afterwards.
    const auto* source = static_cast<const unsigned char*>(buffer);
    const std::less<const unsigned char*> before;
    const bool ownBytes = !buffer_.empty() && !before(source, buffer_.data()) &&
                          before(source, buffer_.data() + buffer_.size());
    const std::size_t ownOffset = ownBytes ? static_cast<std::size_t>(source - buffer_.data()) : 0;
    if (buffer_.size() < needed) {
        std::size_t newSize = std::max<std::size_t>(buffer_.size(), 512);
        while (newSize < needed) {
            const std::size_t step = newSize / 2;
            newSize = newSize > buffer_.max_size() - step ? buffer_.max_size() : newSize + step;
        }
        try {
            buffer_.resize(newSize);
        } catch (const std::bad_alloc&) {
            // The generous step failed; ask for just what this write needs (plus a little).
            buffer_.resize(needed + 512);
        } catch (const std::length_error&) {
            buffer_.resize(needed + 512);
        }
    }
    if (ownBytes) source = buffer_.data() + ownOffset;
    std::memmove(buffer_.data() + written_, source, length);
    written_ += length;
    return static_cast<int>(length);
}

void MemoryWriteStream::seek(SeekOrigin, std::int64_t) {
    throw std::runtime_error("not supported");
}

int MemoryWriteStream::writeTo(IStream& other) {
    return other.write(buffer_.data(), written_);
}

int MemoryWriteStream::saveToFile(const std::string& path) {
    // Every failed write and a failed close count: a truncated file must not look saved.
    errno = 0;
    if (util::writeFile(path, buffer_.data(), written_)) return 0;
    const int error = errno != 0 ? errno : EIO;
    logger().warn("failed to write to file %s with error: %08x", path.c_str(), static_cast<unsigned>(error));
    return error;
}

}  // namespace io
}  // namespace system
}  // namespace kiro
