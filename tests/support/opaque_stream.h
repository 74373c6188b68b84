#pragma once

// A readable stream that cannot say how much remains (like a pipe), for tests of the readers'
// bounds: reads are served from a vector but remainingBytes() keeps the default -1.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace test {

class OpaqueStream : public kiro::system::io::IStream {
public:
    explicit OpaqueStream(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    bool isOpen() override { return true; }
    bool canRead() override { return true; }
    bool canWrite() override { return false; }
    bool canSeek() override { return false; }
    void close() override {}
    bool endOfStream() override { return pos_ >= bytes_.size(); }
    int read(void* buffer, std::size_t length) override {
        const std::size_t n = std::min(length, bytes_.size() - pos_);
        if (n != 0) std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return static_cast<int>(n);
    }
    int write(const void*, std::size_t) override { return -1; }
    std::int64_t tell() override { throw std::runtime_error("not supported"); }
    void seek(kiro::system::io::SeekOrigin, std::int64_t) override {
        throw std::runtime_error("not supported");
    }

private:
    std::vector<unsigned char> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace test
}  // namespace kiro
