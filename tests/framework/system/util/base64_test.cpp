#include "kiro/system/util/base64.h"
#include "kiro/system/util/base64_into.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using kiro::system::util::base64Decode;
using kiro::system::util::base64Encode;
using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Decodes from a heap buffer of exactly the text's length, so ASan sees any read past it.
bool decodeExact(const std::string& text, Bytes& out) {
    std::unique_ptr<char[]> buf(new char[text.size() ? text.size() : 1]);
    std::memcpy(buf.get(), text.data(), text.size());
    return base64Decode(buf.get(), static_cast<std::uint32_t>(text.size()), out);
}

TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.first);
        std::string text = "stale";
        base64Encode(v.first, text, static_cast<std::uint32_t>(std::strlen(v.first)));
        EXPECT_EQ(text, v.second);
        Bytes out;
        EXPECT_TRUE(decodeExact(v.second, out));
        EXPECT_EQ(out, bytesOf(v.first));
    }
}

TEST(Base64, EncodingNothingLeavesOutputUnchanged) {
    std::string text = "kept";
    base64Encode("abc", text, 0);
    EXPECT_EQ(text, "kept");
    base64Encode(nullptr, text, 3);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(base64Encode(Bytes{}), "");
}

TEST(Base64, DecodeTable) {
    struct Case {
        const char* name;
        std::string text;
        Bytes bytes;
    };
    const Case cases[] = {
        {"standard alphabet", "+/+/", {0xFB, 0xFF, 0xBF}},
        {"url-safe alphabet", "-_-_", {0xFB, 0xFF, 0xBF}},
        {"legacy alphabet", ".,.,", {0xFB, 0xFF, 0xBF}},
        {"unpadded 4k+3 gives two tail bytes", "Zm9vYmE", bytesOf("fooba")},
        {"unpadded 4k+2 gives one tail byte", "Zm9vYg", bytesOf("foob")},
        {"single leftover character gives nothing", "Zm9vY", bytesOf("foo")},
        {"single character", "Z", {}},
        {"padding in the middle reads as zero", "A=AA", {0x00, 0x00, 0x00}},
        {"bytes outside the alphabet read as zero", "*\x80\n ", {0x00, 0x00, 0x00}},
        {"only padding", "====", {0x00}},
        {"two characters then one pad", "Zg=", {0x66, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out{0x55};
        EXPECT_TRUE(decodeExact(c.text, out));
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(Base64, EmptyOrNullTextFailsWithEmptyOutput) {
    Bytes out{1, 2};
    EXPECT_FALSE(base64Decode(std::string(), out));
    EXPECT_TRUE(out.empty());
    out = {1};
    EXPECT_FALSE(base64Decode(nullptr, 4, out));
    EXPECT_TRUE(out.empty());
}

TEST(Base64, MatchesOpenSslAndRoundTripsEveryLengthModThree) {
    // Every length up to a few vector steps (the vector loops stop 4 and 8 bytes short of the end),
    // then some longer ones.
    std::mt19937 rng(2024);
    for (std::size_t len = 1; len < 5000; len += (len < 150 ? 1 : 997)) {
        SCOPED_TRACE(len);
        Bytes plain(len);
        for (auto& b : plain) b = static_cast<unsigned char>(rng());
        std::string text;
        base64Encode(plain.data(), text, static_cast<std::uint32_t>(len));
        std::string reference(4 * ((len + 2) / 3) + 1, '\0');
        const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&reference[0]), plain.data(),
                                      static_cast<int>(len));
        reference.resize(static_cast<std::size_t>(n));
        ASSERT_EQ(text, reference);
        Bytes out;
        ASSERT_TRUE(decodeExact(text, out));
        ASSERT_EQ(out, plain);
    }
}

// Into a frame being built: the string form's text at the given place, and not a byte before or after
// it (guards on both sides, and a heap buffer ending right after the text for the address sanitizer).
TEST(Base64, IntoCallerBufferWritesTheStringTextAndNothingAround) {
    using kiro::system::util::base64EncodedSize;
    std::mt19937 rng(77);
    for (std::uint32_t len = 0; len < 200; ++len) {
        SCOPED_TRACE(len);
        Bytes plain(len);
        for (auto& b : plain) b = static_cast<unsigned char>(rng());
        std::string expected;
        base64Encode(plain.data(), expected, len);
        ASSERT_EQ(base64EncodedSize(len), expected.size());
        for (std::size_t after : {std::size_t{0}, std::size_t{5}}) {
            const std::size_t size = 3 + expected.size() + after;
            std::unique_ptr<char[]> frame(new char[size]);
            std::memset(frame.get(), '#', size);
            ASSERT_EQ(base64Encode(len ? plain.data() : nullptr, len, frame.get() + 3), expected.size());
            EXPECT_EQ(std::string(frame.get(), size), "###" + expected + std::string(after, '#'));
        }
    }
}

// The decoding rule one character at a time: the standard alphabet, the variants, zero for the rest.
Bytes referenceDecodeGroups(const std::string& text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto sextetOf = [&](char c) -> std::uint32_t {
        if (c == '-' || c == '.') return 62;
        if (c == '_' || c == ',') return 63;
        const std::size_t at = alphabet.find(c);
        return at == std::string::npos ? 0 : static_cast<std::uint32_t>(at);
    };
    Bytes out;
    for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = v << 6 | sextetOf(text[i + k]);
        out.insert(out.end(), {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                               static_cast<unsigned char>(v)});
    }
    return out;
}

TEST(Base64, EveryByteValueAtEveryPositionDecodesByTheTable) {
    // Texts long enough for the vector loop, each with one byte value (alphabet, variant, padding
    // or junk) at one position of a 32-character step.
    std::mt19937 rng(9);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int value = 0; value < 256; ++value) {
        for (std::size_t pos = 0; pos < 32; ++pos) {
            std::string text(96, 'A');
            for (char& c : text) c = alphabet[rng() % 64];
            text[32 + pos] = static_cast<char>(value);
            Bytes out;
            ASSERT_TRUE(decodeExact(text, out));
            ASSERT_EQ(out, referenceDecodeGroups(text)) << "byte " << value << " at " << pos;
        }
    }
}

}  // namespace
