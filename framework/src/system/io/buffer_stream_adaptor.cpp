/*
 * Treats an in-memory byte buffer as a stream. Reads consume from position_ onward, writes append
 * at the end without moving position_, and seeking throws.
 */
#include "kiro/system/serialization/buffer_stream_adaptor.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace kiro {
namespace system {
namespace serialization {

int BufferStreamAdaptor::read(void* buffer, std::size_t length) {
    if (length == 0 || length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    // Reads are all or nothing: with 10 bytes and position_ at 8, a 4-byte read returns 0 and
    // leaves position_ at 8.
    if (position_ > buffer_.size() || buffer_.size() - position_ < length) return 0;
    std::memcpy(buffer, buffer_.data() + position_, length);
    position_ += length;
    return static_cast<int>(length);
}

int BufferStreamAdaptor::write(const void* buffer, std::size_t length) {
    if (length == 0) return 0;
    // Longer writes are cut to INT32_MAX bytes so the count fits the int result.
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        length = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    buffer_.insert(buffer_.end(), bytes, bytes + length);
    return static_cast<int>(length);
}

void BufferStreamAdaptor::seek(io::SeekOrigin, std::int64_t) {
    throw std::runtime_error("not supported");
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
