// kiro:threaded
#include "kiro/system/util/byte_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using kiro::system::util::decodeByteString;
using kiro::system::util::encodeByteString;
using Bytes = std::vector<std::uint8_t>;

TEST(ByteString, KnownAnswers) {
    // "RLE", 0x81, 0x7F, length 1, then the literal 0x41.
    EXPECT_EQ(encodeByteString(Bytes{0x41}), "UkxFgX8BAAAAQQ==");
    // 300 bytes 0x07: runs of 255 and 45.
    EXPECT_EQ(encodeByteString(Bytes(300, 0x07)), "UkxFgX8sAQAAgf8HgS0H");
    EXPECT_EQ(encodeByteString(Bytes{}), "");

    Bytes out{9};
    EXPECT_TRUE(decodeByteString("UkxFgX8sAQAAgf8HgS0H", out));
    EXPECT_EQ(out, Bytes(300, 0x07));
    EXPECT_TRUE(decodeByteString("", out));
    EXPECT_TRUE(out.empty());
}

TEST(ByteString, TextThatIsNotARunLengthBlockFails) {
    const char* texts[] = {"Zm9vYmFy", "UkxF", "UkxFgX8CAAAAQQ==" /* announces 2, gives 1 */};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        Bytes out{1};
        EXPECT_FALSE(decodeByteString(t, out));
        EXPECT_TRUE(out.empty());
    }
}

TEST(ByteString, NullInputWithALengthThrowsInvalidArgument) {
    EXPECT_THROW(encodeByteString(nullptr, 5), std::invalid_argument);
    EXPECT_EQ(encodeByteString(nullptr, 0), "");
}

TEST(ByteString, RoundTripsIncludingRunsLongerThanTwiceTheBlock) {
    std::mt19937 rng(5);
    for (int i = 0; i < 50; ++i) {
        Bytes plain;
        const std::size_t len = rng() % 5000 + 1;
        while (plain.size() < len)
            plain.insert(plain.end(), rng() % 400 + 1, static_cast<std::uint8_t>(rng() % 4 + 0x7E));
        Bytes out;
        ASSERT_TRUE(decodeByteString(encodeByteString(plain), out));
        ASSERT_EQ(out, plain);
    }
}

// The codec keeps its intermediate block per thread between calls: a call after a larger one (beyond
// the kept capacity), an output that held more before, and other threads coding at the same time must
// each see only their own bytes.
TEST(ByteString, KeptBlockNeverLeaksBytesBetweenCalls) {
    const auto noisy = [](std::size_t n, unsigned seed) {
        std::mt19937 rng(seed);
        Bytes b(n);
        for (auto& x : b) x = static_cast<std::uint8_t>(rng());
        return b;
    };
    const std::size_t sizes[] = {9u << 20, 10, 3u << 20, 1, 12345};
    const auto roundTrips = [&](unsigned seed) {
        Bytes out = noisy(10u << 20, seed);  // larger than every result: must shrink to each
        for (std::size_t size : sizes) {
            const Bytes plain = noisy(size, seed + static_cast<unsigned>(size));
            if (!decodeByteString(encodeByteString(plain), out) || out != plain) return false;
        }
        return !decodeByteString("UkxFgX8CAAAAQQ==", out) && out.empty();
    };
    EXPECT_TRUE(roundTrips(1));
    std::vector<std::thread> threads;
    bool ok[4] = {};
    for (unsigned t = 0; t < 4; ++t) threads.emplace_back([&, t] { ok[t] = roundTrips(10 + t); });
    for (std::thread& thread : threads) thread.join();
    for (unsigned t = 0; t < 4; ++t) EXPECT_TRUE(ok[t]) << "thread " << t;
}

}  // namespace
