#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

namespace kiro {
namespace robot_platforms {
namespace detail {

/// Cuts a byte stream into messages at the terminator "\r\n\r\n" (13, 10, 13, 10).
///
/// The search resumes where the previous one stopped, so a large message arriving in many pieces is
/// scanned once. The incomplete message is bounded: when it grows past the maximum, append returns false
/// and the splitter stays failed. Used on one thread at a time.
class TeravineTcpFrameSplitter {
public:
    /// Default bound of one message: far above the largest legitimate reply (maps of tens of MB).
    static const std::size_t C_DEFAULT_MAX_MESSAGE_SIZE = 256u * 1024u * 1024u;

    explicit TeravineTcpFrameSplitter(std::size_t maxMessageSize = C_DEFAULT_MAX_MESSAGE_SIZE)
        : maxMessageSize_(maxMessageSize), scanFrom_(0), overflowed_(false) {}

    void setMaxMessageSize(std::size_t maxMessageSize) { maxMessageSize_ = maxMessageSize; }
    std::size_t maxMessageSize() const { return maxMessageSize_; }

    /// Bytes of the incomplete message waiting for more data.
    std::size_t buffered() const { return buffer_.size(); }
    bool overflowed() const { return overflowed_; }

    /// Appends `length` bytes and calls onFrame(const char* data, std::size_t length) for each complete
    /// message, in order, without its terminator. The frame bytes are valid only during the call, and
    /// onFrame must not call append. Returns false when the incomplete message exceeds the maximum
    /// (also on every call after that).
    template <class OnFrame>
    bool append(const char* data, std::size_t length, OnFrame&& onFrame) {
        if (overflowed_) return false;
        if (length == 0) return true;
        buffer_.insert(buffer_.end(), data, data + length);

        const char* bytes = buffer_.data();
        const std::size_t size = buffer_.size();
        std::size_t start = 0;
        std::size_t pos = scanFrom_;
        while (size - pos >= 4) {
            const void* hit = std::memchr(bytes + pos, '\r', size - pos - 3);
            if (hit == nullptr) {
                pos = size - 3;
                break;
            }
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes);
            if (bytes[at + 1] == '\n' && bytes[at + 2] == '\r' && bytes[at + 3] == '\n') {
                onFrame(bytes + start, at - start);
                start = at + 4;
                pos = start;
            } else {
                pos = at + 1;
            }
        }

        if (start == size) {
            releaseBuffer_();
            return true;
        }
        if (start > 0) {
            buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start));
            pos -= start;
        }
        scanFrom_ = pos;
        if (buffer_.size() > maxMessageSize_) {
            overflowed_ = true;
            releaseBuffer_();
            return false;
        }
        return true;
    }

private:
    void releaseBuffer_() {
        scanFrom_ = 0;
        // Give back the memory of a large message instead of keeping it for the connection's life.
        if (buffer_.capacity() > C_KEEP_CAPACITY) {
            std::vector<char>().swap(buffer_);
        } else {
            buffer_.clear();
        }
    }

    static const std::size_t C_KEEP_CAPACITY = 4u * 1024u * 1024u;

    std::vector<char> buffer_;
    std::size_t maxMessageSize_;
    std::size_t scanFrom_;
    bool overflowed_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
