/*
 * Read-only IStream over a byte buffer that is either the stream's own copy or an external
 * pointer. The flag decides whether the destructor frees that pointer with free, releases it with
 * delete[], or leaves it alone. read copies bytes from position_ and advances it. seek keeps
 * position_ within [0, size_], and write always fails with -1.
 */
#include "kiro/system/io/memory_read_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kiro {
namespace system {
namespace io {

namespace {
// Offsets are clamped to this magnitude first so the target arithmetic cannot overflow; no
// buffer comes near it.
constexpr std::int64_t kOffsetClamp = std::int64_t(1) << 62;
}  // namespace

MemoryReadStream::MemoryReadStream(const std::vector<unsigned char>& data)
    : MemoryReadStream(data, MemoryReadStreamFlagCopyBuffer) {}

// With the copy flag the data is duplicated. Any other flag is turned into a borrow, so the vector
// must outlive the stream.
MemoryReadStream::MemoryReadStream(const std::vector<unsigned char>& data, MemoryReadStreamFlag flag)
    : flag_(flag) {
    if (flag == MemoryReadStreamFlagCopyBuffer) {
        copy_ = data;
        ownsCopy_ = true;
        buffer_ = copy_.empty() ? nullptr : copy_.data();
    } else {
        // The vector owns its storage: adopting flags would release it twice, so they borrow.
        flag_ = MemoryReadStreamFlagBorrowBuffer;
        buffer_ = data.empty() ? nullptr : data.data();
    }
    size_ = data.size();
}

// A copy request with null data or zero length copies nothing. The free and delete flags adopt the
// pointer, and null data always yields size 0.
MemoryReadStream::MemoryReadStream(const void* data, std::size_t length, MemoryReadStreamFlag flag)
    : flag_(flag) {
    switch (flag) {
        case MemoryReadStreamFlagCopyBuffer:
            ownsCopy_ = true;
            if (length != 0 && data != nullptr) {
                const auto* bytes = static_cast<const unsigned char*>(data);
                copy_.assign(bytes, bytes + length);
                buffer_ = copy_.data();
                size_ = length;
            }
            break;
        case MemoryReadStreamFlagFreeBuffer:
        case MemoryReadStreamFlagDeleteBuffer:
            buffer_ = static_cast<const unsigned char*>(data);
            size_ = data != nullptr ? length : 0;
            break;
        default:
            // Any other flag reads in place without adopting.
            flag_ = MemoryReadStreamFlagBorrowBuffer;
            buffer_ = static_cast<const unsigned char*>(data);
            size_ = data != nullptr ? length : 0;
            break;
    }
}

// Only an adopted, non-null, non-empty buffer is released, and the flag selects free or delete[]
// to match how it was allocated.
MemoryReadStream::~MemoryReadStream() {
    // An adopted buffer of length 0 stays the caller's: callers free such buffers themselves.
    if (ownsCopy_ || buffer_ == nullptr || size_ == 0) return;
    if (flag_ == MemoryReadStreamFlagFreeBuffer) {
        std::free(const_cast<unsigned char*>(buffer_));
    } else if (flag_ == MemoryReadStreamFlagDeleteBuffer) {
        delete[] buffer_;
    }
}

int MemoryReadStream::read(void* buffer, std::size_t length) {
    // This relies on position_ never exceeding size_, which seek guarantees. Each call is capped
    // at INT32_MAX bytes so the count fits the int return, and 0 means the end of the data.
    const std::size_t available = size_ - position_;
    std::size_t count = std::min(length, available);
    count = std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max());
    if (count == 0) return 0;
    std::memcpy(buffer, buffer_ + position_, count);
    position_ += count;
    return static_cast<int>(count);
}

int MemoryReadStream::write(const void*, std::size_t) {
    return -1;
}

void MemoryReadStream::seek(SeekOrigin origin, std::int64_t offset) {
    // The end origin subtracts the offset, so offset 10 on a 100-byte buffer targets 90. The
    // result is clamped into range; for example, offset -50 from the current position 20 gives
    // -30, which becomes 0. An unknown origin keeps the current position before clamping.
    offset = std::max(-kOffsetClamp, std::min(kOffsetClamp, offset));
    const auto size = static_cast<std::int64_t>(size_);
    std::int64_t target = static_cast<std::int64_t>(position_);
    switch (origin) {
        case SeekOriginBegin:
            target = offset;
            break;
        case SeekOriginEnd:
            target = size - offset;
            break;
        case SeekOriginCurrent:
            target += offset;
            break;
        default:
            break;
    }
    target = std::max<std::int64_t>(0, std::min(size, target));
    position_ = static_cast<std::size_t>(target);
}

}  // namespace io
}  // namespace system
}  // namespace kiro
