#include "kiro/system/util/byte_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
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

}  // namespace
