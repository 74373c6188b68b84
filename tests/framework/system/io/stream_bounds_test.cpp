// Allocation bounds of the stream readers: hostile lengths must fail before a large allocation.
// This file replaces the global operator new to record the largest single allocation.

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kiro/system/io/i_stream_io.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "support/byte_builder.h"
#include "support/opaque_stream.h"

using namespace kiro::system::io;
using kiro::system::serialization::BufferStreamAdaptor;
using kiro::test::ByteBuilder;
using Bytes = std::vector<unsigned char>;

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
using kiro::test::OpaqueStream;

// Element type of the vector that readLaserPoints fills in the hostile-block test.
struct LidarPoint {
    float distance = 0;
    float angle = 0;
    bool valid = false;
    std::string text;
};
}  // namespace

namespace {
// Largest single allocation made through operator new while armed.
std::size_t gLargestAllocation = 0;
// Armed only around the call under test, so allocations made while building streams or by gtest
// are not counted.
bool gTrackAllocations = false;
}  // namespace

// Replaces global allocation for the whole test binary, and records the largest request while
// armed. A zero-byte request still gets one byte, so each successful new returns a distinct
// non-null pointer.
void* operator new(std::size_t size) {
    if (gTrackAllocations && size > gLargestAllocation) gLargestAllocation = size;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Both forms of delete release with free because the replacement operator new allocates with
// malloc.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(ExactFields, HugeLengthFailsWithoutLargeAllocation) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<IStream>(const Bytes&)> make;
    };
    Bytes adaptorBuffer;
    const std::vector<Case> cases = {
        {"memory", [](const Bytes& b) { return std::unique_ptr<IStream>(new MemoryReadStream(b)); }},
        {"opaque", [](const Bytes& b) { return std::unique_ptr<IStream>(new OpaqueStream(b)); }},
        {"adaptor",
         [&adaptorBuffer](const Bytes& b) {
             // The adaptor works on the vector it is given, so it gets adaptorBuffer, which
             // outlives the stream, instead of the lambda's parameter.
             adaptorBuffer = b;
             return std::unique_ptr<IStream>(new BufferStreamAdaptor(adaptorBuffer));
         }},
    };
    // A length prefix of 0xFFFFFFF0 is followed by only three bytes, so a reader that trusted the
    // prefix would allocate about 4 GiB before finding the data short.
    const Bytes hostile = ByteBuilder().u32(0xFFFFFFF0u).text("abc").bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto stream = c.make(hostile);
            std::string s = "keep";
            gLargestAllocation = 0;
            gTrackAllocations = true;
            EXPECT_THROW(*stream >> s, std::runtime_error);
            gTrackAllocations = false;
            EXPECT_EQ(s, "keep");
            // 4 << 20 is 4 MiB, far below the claimed length, so the reader must fail without
            // sizing a buffer from the prefix.
            EXPECT_LT(gLargestAllocation, std::size_t(4) << 20);
        }
        {
            auto stream = c.make(hostile);
            std::vector<std::uint8_t> v{9};
            gLargestAllocation = 0;
            gTrackAllocations = true;
            // readRaw reports the failure by returning false where operator>> throws, and both
            // leave the target unchanged.
            EXPECT_FALSE(readRaw(*stream, v));
            gTrackAllocations = false;
            EXPECT_EQ(v, std::vector<std::uint8_t>{9});
            EXPECT_LT(gLargestAllocation, std::size_t(4) << 20);
        }
    }
}

TEST(PackedLaserPoints, ShortOrHostileBlocksFailAndLeavePointsUnchanged) {
    const Bytes valid =
        ByteBuilder().u32(3).u8(0x05).f32(0.5f).f32(1.0f).f32(1.5f).f32(2.0f).f32(3.0f).bytes();
    std::vector<Bytes> cases;
    for (std::size_t n = 0; n < valid.size(); ++n) {
        if (n == 4) continue;  // a zero-length count prefix is not this case
        cases.emplace_back(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
    }
    cases.push_back(ByteBuilder().u32(0xFFFFFFFFu).u8(0xFF).bytes());
    // Below the limit for streams that cannot tell what remains: must still not preallocate.
    cases.push_back(ByteBuilder().u32(0x01000000u).u8(0xFF).bytes());
    // Each case runs twice: first through MemoryReadStream, which knows how many bytes remain,
    // then through OpaqueStream with the same bytes.
    for (std::size_t i = 0; i < 2 * cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Bytes& bytes = cases[i % cases.size()];
        MemoryReadStream memory(bytes);
        OpaqueStream opaque(bytes);
        IStream& in = i < cases.size() ? static_cast<IStream&>(memory) : static_cast<IStream&>(opaque);
        // A single point with angle 42 shows whether a failed read cleared, resized or overwrote
        // the vector.
        std::vector<LidarPoint> back(1);
        back[0].angle = 42;
        gLargestAllocation = 0;
        gTrackAllocations = true;
        EXPECT_FALSE(readLaserPoints(in, back));
        gTrackAllocations = false;
        // 1 << 20 is 1 MiB, well under what a count of 0x01000000 would need if points were
        // preallocated.
        EXPECT_LT(gLargestAllocation, std::size_t(1) << 20);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].angle, 42);
    }
}
