#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kiro/system/util/large_buffer.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// Cuts a byte stream into messages at the terminator "\r\n\r\n" (13, 10, 13, 10).
///
/// Complete messages inside one read are handed on straight from the caller's bytes; only an incomplete
/// message is copied, into a buffer that holds no terminator, so every byte is scanned once. A message is
/// bounded: when one grows past the maximum, append returns false before the buffer grows and the
/// splitter stays failed. The buffer never grows beyond the bound, a buffer beyond C_KEEP_CAPACITY
/// is given back once its message is done (and page by page while a value is copied out of it, see
/// consumed), and a kept one C_IDLE_RELEASE after its last message, by the keep reclaimer's thread
/// (no further read needed). Used on one thread at a time.
class TeravineTcpFrameSplitter {
public:
    /// Default bound of one message: far above the largest legitimate reply (maps of tens of MB).
    static constexpr std::size_t C_DEFAULT_MAX_MESSAGE_SIZE = 256u * 1024u * 1024u;
    /// Buffer capacity kept between messages; more is released when its message is complete. Enough for
    /// the replies of maps of a few MB, which then reuse the buffer instead of growing a fresh one each time.
    static constexpr std::size_t C_KEEP_CAPACITY = 16u * 1024u * 1024u;
    /// Capacity from which the buffer grows by half instead of doubling.
    static constexpr std::size_t C_GENTLE_GROWTH_FROM = 8u * 1024u * 1024u;
    /// A kept buffer holding no message is given back this long after its last message.
    static constexpr std::chrono::seconds C_IDLE_RELEASE{10};

    explicit TeravineTcpFrameSplitter(std::size_t maxMessageSize = C_DEFAULT_MAX_MESSAGE_SIZE)
        : maxMessageSize_(maxMessageSize),
          buffer_(kiro::system::util::KeepPolicy{C_KEEP_CAPACITY, C_IDLE_RELEASE}),
          size_(0),
          overflowed_(false) {}
    TeravineTcpFrameSplitter(const TeravineTcpFrameSplitter&) = delete;
    TeravineTcpFrameSplitter& operator=(const TeravineTcpFrameSplitter&) = delete;

    void setMaxMessageSize(std::size_t maxMessageSize) { maxMessageSize_ = maxMessageSize; }
    std::size_t maxMessageSize() const { return maxMessageSize_; }

    /// Bytes of the incomplete message waiting for more data.
    std::size_t buffered() const { return size_; }
    /// Bytes the buffer holds allocated (may be read from any thread).
    std::size_t capacity() const { return buffer_.capacity(); }
    bool overflowed() const { return overflowed_; }

    /// Appends `length` bytes and calls onFrame(const char* data, std::size_t length) for each complete
    /// message, in order, without its terminator. The frame bytes are valid only during the call, and
    /// onFrame must not call append. Returns false when a message exceeds the maximum (also on every call
    /// after that). Throws std::bad_alloc when the buffer cannot grow.
    template <class OnFrame>
    bool append(const char* data, std::size_t length, OnFrame&& onFrame) {
        if (overflowed_) return false;
        while (length > 0) {
            if (size_ == 0) {
                // Nothing buffered: complete messages are cut straight out of the caller's bytes.
                const char* end = data + length;
                for (;;) {
                    const char* terminator = findTerminator_(data, end);
                    if (terminator == nullptr) break;
                    const std::size_t n = static_cast<std::size_t>(terminator - data);
                    if (n > maxMessageSize_) return fail_();
                    onFrame(data, n);
                    data = terminator + 4;
                }
                return store_(data, static_cast<std::size_t>(end - data));
            }
            // A message is buffered; its terminator may begin in the buffer's last three bytes.
            const std::size_t through = terminatorEnd_(data, length);
            if (through == 0) return store_(data, length);
            if (size_ + through - 4 > maxMessageSize_) return fail_();
            reserve_(size_ + through);
            std::memcpy(buffer_.data() + size_, data, through);
            const std::size_t n = size_ + through - 4;
            size_ = 0;  // consumed, also if onFrame throws
            {
                // Back to the keep reclaimer once the message is done, also if onFrame throws.
                const kiro::system::util::KeptUse<kiro::system::util::KeptBuffer> end{buffer_};
                onFrame(buffer_.data(), n);
            }
            data += through;
            length -= through;
        }
        return true;
    }

    /// Inside onFrame: the frame's bytes [begin, end) will not be read again. When the frame lies in a
    /// buffer that is given back once the message is done, their whole pages are given back now, so
    /// that a value copied out of a large message piece by piece never coexists with all of it.
    /// Does nothing for bytes outside the buffer.
    void consumed(const char* begin, const char* end) {
        if (!buffer_.inUse()) return;  // no message is buffered: the bytes are the caller's
        const auto at = reinterpret_cast<std::uintptr_t>(begin);
        const auto base = reinterpret_cast<std::uintptr_t>(buffer_.data());
        if (buffer_.data() == nullptr || at < base || at - base >= buffer_.capacity() || end < begin ||
            static_cast<std::size_t>(end - begin) > buffer_.capacity() - (at - base))
            return;
        buffer_.discard(at - base, static_cast<std::size_t>(end - begin));
    }

private:
    // The first "\r\n\r\n" lying wholly in [begin, end), or null.
    static const char* findTerminator_(const char* begin, const char* end) {
        while (end - begin >= 4) {
            const void* hit = std::memchr(begin, '\r', static_cast<std::size_t>(end - begin - 3));
            if (hit == nullptr) return nullptr;
            const char* at = static_cast<const char*>(hit);
            if (at[1] == '\n' && at[2] == '\r' && at[3] == '\n') return at;
            // A lone '\r' is data; the terminator may still start at the next byte.
            begin = at + 1;
        }
        return nullptr;
    }

    // The byte of the buffered text followed by `data` at position i (positions count from the buffer's
    // start).
    char byteAt_(const char* data, std::size_t i) const {
        return i < size_ ? buffer_.data()[i] : data[i - size_];
    }

    // How many bytes of `data` complete the buffered message, terminator included; 0 when they do not.
    std::size_t terminatorEnd_(const char* data, std::size_t length) const {
        // The buffer holds no whole terminator, so one that begins in it begins in its last three bytes.
        for (std::size_t start = size_ >= 3 ? size_ - 3 : 0; start < size_; ++start) {
            if (size_ + length - start < 4) break;
            std::size_t k = 0;
            while (k < 4 && byteAt_(data, start + k) == C_TERMINATOR[k]) ++k;
            if (k == 4) return start + 4 - size_;
        }
        const char* terminator = findTerminator_(data, data + length);
        return terminator == nullptr ? 0 : static_cast<std::size_t>(terminator - data) + 4;
    }

    // Keeps the start of an incomplete message (no terminator in it) for the next read. The buffer is in
    // use from its first byte until the message is done, so the keep reclaimer never takes it meanwhile.
    bool store_(const char* data, std::size_t length) {
        if (length == 0) return true;
        const std::size_t size = size_ + length;
        // Up to three trailing bytes may be the start of the terminator rather than message bytes.
        if (size > maxMessageSize_ && size - partialTerminator_(data, size) > maxMessageSize_) return fail_();
        buffer_.beginUse();
        try {
            reserve_(size);
        } catch (...) {
            if (size_ == 0) buffer_.endUse();
            throw;
        }
        std::memcpy(buffer_.data() + size_, data, length);
        size_ = size;
        return true;
    }

    // How many of the last bytes of the buffered text followed by `data` (`size` bytes in all) begin the
    // terminator: 0 to 3.
    std::size_t partialTerminator_(const char* data, std::size_t size) const {
        for (std::size_t k = 3; k > 0; --k) {
            if (size < k) continue;
            std::size_t j = 0;
            while (j < k && byteAt_(data, size - k + j) == C_TERMINATOR[j]) ++j;
            if (j == k) return k;
        }
        return 0;
    }

    // Grows geometrically (see grownCapacity), but never beyond what the largest allowed message needs.
    void reserve_(std::size_t needed) {
        const std::size_t ceiling = maxMessageSize_ > SIZE_MAX - 4 ? SIZE_MAX : maxMessageSize_ + 4;
        buffer_.reserve(needed, ceiling);
    }

    bool fail_() {
        overflowed_ = true;
        size_ = 0;
        buffer_.release();
        return false;
    }

    static constexpr char C_TERMINATOR[4] = {'\r', '\n', '\r', '\n'};

    std::size_t maxMessageSize_;
    kiro::system::util::KeptBuffer buffer_;
    std::size_t size_;
    bool overflowed_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
