// Reads every field form of the streams from arbitrary bytes, through a stream that knows its
// length and through one that cannot tell: nothing may crash or allocate beyond the input.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kiro/message/lidar/lidar_scan_point.h"
#include "kiro/system/io/i_stream_io.h"
#include "kiro/system/io/log_data_stream_io.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"

using namespace kiro::system::io;

namespace {

// Reports that it cannot seek and ignores seek, so readers see only sequential bytes and cannot
// learn how many remain; the bytes are borrowed and must outlive the stream.
class OpaqueStream : public IStream {
public:
    OpaqueStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool isOpen() override { return true; }
    bool canRead() override { return true; }
    bool canWrite() override { return false; }
    bool canSeek() override { return false; }
    void close() override {}
    bool endOfStream() override { return pos_ >= size_; }
    // Copies at most what remains and never moves pos_ past size_, so size_ - pos_ cannot wrap:
    // with size 10, pos 8 and length 4, it copies 2 bytes and returns 2, and the next read returns
    // 0.
    int read(void* buffer, std::size_t length) override {
        const std::size_t n = length < size_ - pos_ ? length : size_ - pos_;
        if (n != 0) std::memcpy(buffer, data_ + pos_, n);
        pos_ += n;
        return static_cast<int>(n);
    }
    int write(const void*, std::size_t) override { return -1; }
    std::int64_t tell() override { return static_cast<std::int64_t>(pos_); }
    void seek(SeekOrigin, std::int64_t) override {}

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// An exception from any chained field stops the rest of the chain, and the later readers carry on
// from wherever the stream was left.
void exercise(IStream& in) {
    try {
        std::int32_t i32;
        std::uint64_t u64;
        double d;
        bool b;
        std::string s;
        std::vector<std::uint8_t> v;
        in >> i32 >> b >> s >> v >> u64 >> d >> s;
    } catch (const std::runtime_error&) {
    }
    std::vector<kiro::message::lidar::LidarScanPoint> points;
    readLaserPoints(in, points);
    kiro::system::util::diagnosis::LogData log;
    readRaw(in, log);
    std::string raw;
    readRaw(in, raw);
}

}  // namespace

// Each block builds a fresh stream, so every stream kind reads the same bytes from offset 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        MemoryReadStream in(data, size, MemoryReadStreamFlagBorrowBuffer);
        exercise(in);
    }
    {
        OpaqueStream in(data, size);
        exercise(in);
    }
    {
        // The adaptor is built over a std::vector, so the input is copied into one first.
        std::vector<unsigned char> buffer(data, data + size);
        kiro::system::serialization::BufferStreamAdaptor in(buffer);
        exercise(in);
    }
    return 0;
}
