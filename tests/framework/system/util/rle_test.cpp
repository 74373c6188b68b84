#include "kiro/system/util/rle.h"
#include "kiro/system/util/rle_dispatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kiro::system::util::C_RLE_DECODE_BAD_BLOCK;
using kiro::system::util::C_RLE_DECODE_DST_TOO_SMALL;
using kiro::system::util::C_RLE_DECODE_OK;
using kiro::system::util::C_RLE_ENCODE_DONE;
using kiro::system::util::C_RLE_ENCODE_NEED_SPACE;
using kiro::system::util::C_RLE_MAX_DECODED_LENGTH;
using kiro::system::util::RLEDecode;
using kiro::system::util::rleDecodeBlock;
using kiro::system::util::RLEEncode;
using kiro::system::util::rleEncodeAppend;
using kiro::system::util::rleEncodeBlock;
using Bytes = std::vector<std::uint8_t>;

// Builds a block field by field, independently of the encoder.
Bytes block(std::uint32_t announced, const Bytes& items, std::uint8_t esc = 0x81, std::uint8_t sw = 0x7F) {
    Bytes b{'R', 'L', 'E', esc, sw};
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(announced >> (8 * i)));
    b.insert(b.end(), items.begin(), items.end());
    return b;
}

Bytes repeated(std::size_t n, std::uint8_t v) {
    return Bytes(n, v);
}

// Decodes into a buffer with guard bytes after the announced length, which must stay untouched.
int decodeGuarded(const Bytes& blk, Bytes& out) {
    std::uint32_t n = 0;
    int rc = RLEDecode(blk.data(), static_cast<std::uint32_t>(blk.size()), nullptr, n);
    if (rc == C_RLE_DECODE_OK) {
        out.clear();
        return rc;
    }
    if (rc != C_RLE_DECODE_DST_TOO_SMALL) return rc;
    Bytes buf(n + 16, 0xCC);
    std::uint32_t cap = n;
    rc = RLEDecode(blk.data(), static_cast<std::uint32_t>(blk.size()), buf.data(), cap);
    for (std::size_t i = n; i < buf.size(); ++i) EXPECT_EQ(buf[i], 0xCC) << "wrote past the announced length";
    buf.resize(n);
    out = buf;
    return rc;
}

TEST(RleEncode, KnownAnswers) {
    struct Case {
        const char* name;
        Bytes plain;
        Bytes items;
    };
    const Case cases[] = {
        {"empty input is the bare header", {}, {}},
        {"single literal", {0x41}, {0x41}},
        {"pair stays literal", {0x00, 0x00}, {0x00, 0x00}},
        {"run of five", repeated(5, 0x00), {0x81, 0x05, 0x00}},
        {"maximum run", repeated(255, 0x07), {0x81, 0xFF, 0x07}},
        {"maximum run plus one", repeated(256, 0x07), {0x81, 0xFF, 0x07, 0x07}},
        {"run longer than maximum", repeated(300, 0x07), {0x81, 0xFF, 0x07, 0x81, 0x2D, 0x07}},
        {"escape byte switches sentinels", {0x81}, {0x81, 0x00, 0x7F, 0x81}},
        {"escape then switch byte switches back",
         {0x81, 0x7F},
         {0x81, 0x00, 0x7F, 0x81, 0x7F, 0x00, 0x81, 0x7F}},
        {"run of escape bytes after a switch", repeated(3, 0x81), {0x81, 0x00, 0x7F, 0x7F, 0x03, 0x81}},
        {"run of switch bytes", repeated(4, 0x7F), {0x81, 0x04, 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rleEncodeBlock(c.plain), block(static_cast<std::uint32_t>(c.plain.size()), c.items));
    }
}

// The encoding rule one byte at a time, as plainly as it can be written.
Bytes referenceEncode(const Bytes& plain) {
    Bytes items;
    std::uint8_t esc = 0x81, sw = 0x7F;
    for (std::size_t i = 0; i < plain.size();) {
        const std::uint8_t b = plain[i];
        if (b == esc) {
            items.insert(items.end(), {esc, 0, sw});
            std::swap(esc, sw);
        }
        std::size_t n = 1;
        while (i + n < plain.size() && plain[i + n] == b && n < 255) ++n;
        if (n <= 2) {
            items.insert(items.end(), n, b);
        } else {
            items.insert(items.end(), {esc, static_cast<std::uint8_t>(n), b});
        }
        i += n;
    }
    return block(static_cast<std::uint32_t>(plain.size()), items);
}

TEST(RleEncode, RunsOfEveryLengthAtEveryAlignmentMatchTheRule) {
    // Runs that end just before, at and after word and vector boundaries and the 255 cap, and an
    // input long enough to cross the encoder's internal chunks with sentinels at their edges.
    Bytes plain;
    for (std::size_t lead = 0; lead < 17; ++lead) {
        for (std::size_t n :
             {1u, 2u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 254u, 255u, 256u, 257u, 511u}) {
            plain.insert(plain.end(), lead, 0x42);
            plain.insert(plain.end(), n,
                         static_cast<std::uint8_t>(n % 3 == 0   ? 0x81
                                                   : n % 3 == 1 ? 0x00
                                                                : 0x7F));
        }
    }
    std::mt19937 rng(3);
    while (plain.size() < 200000)
        plain.insert(plain.end(), rng() % 20 + 1,
                     static_cast<std::uint8_t>(rng() % 4 == 0 ? 0x81 : rng() % 3));
    // Runs of one byte only (copied as they stand unless one is a sentinel), then one run whose
    // items alone overflow the encoder's scratch room.
    while (plain.size() < 300000) {
        const auto b = static_cast<std::uint8_t>(rng());
        if (b != plain.back()) plain.push_back(b);
    }
    plain.insert(plain.end(), 3000000, 0x81);
    plain.push_back(0x81 ^ 1);
    for (bool avx2 : {true, false}) {
        // Each vector loop the processor may run must give the rule's bytes.
        kiro::system::util::detail::rleAllowAvx2(avx2);
        for (std::size_t len : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{5000},
                                std::size_t{200000}, plain.size()}) {
            SCOPED_TRACE(testing::Message() << "avx2 " << avx2 << ", length " << len);
            const Bytes part(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(len));
            EXPECT_EQ(rleEncodeBlock(part), referenceEncode(part));
        }
    }
    kiro::system::util::detail::rleAllowAvx2(true);
}

// Short inputs of every length (the vector loops' tail and first steps) and inputs ending 0 to 63
// bytes after a 64-byte step, in shapes that take each path of the vector loops: literals with and
// without sentinels (several sentinels in one step, at its first and last byte), pairs and runs across
// step edges, runs at the 255 cap. Every loop must give the rule's bytes.
TEST(RleEncode, EveryShapeAndLengthMatchesTheRuleInEveryLoop) {
    struct Shape {
        const char* name;
        std::uint8_t (*at)(std::size_t i, std::mt19937& rng);
    };
    const Shape shapes[] = {
        {"random", [](std::size_t, std::mt19937& rng) { return static_cast<std::uint8_t>(rng()); }},
        {"all equal", [](std::size_t, std::mt19937&) { return std::uint8_t{0x42}; }},
        {"all escape", [](std::size_t, std::mt19937&) { return std::uint8_t{0x81}; }},
        {"alternating",
         [](std::size_t i, std::mt19937&) { return static_cast<std::uint8_t>(i % 2 ? 0x10 : 0x20); }},
        {"alternating sentinels",
         [](std::size_t i, std::mt19937&) { return static_cast<std::uint8_t>(i % 2 ? 0x7F : 0x81); }},
        {"sentinels at step edges",
         [](std::size_t i, std::mt19937&) {
             const std::size_t k = i % 64;
             return static_cast<std::uint8_t>(k == 0 ? 0x81 : k == 63 ? 0x7F : k == 31 ? 0x81 : k);
         }},
        {"dense sentinels",
         [](std::size_t, std::mt19937& rng) {
             const std::uint8_t pick[] = {0x81, 0x7F, 0x81, 0x00, 0x01};
             return pick[rng() % 5];
         }},
        {"pairs and triples across steps",
         [](std::size_t i, std::mt19937&) {
             return static_cast<std::uint8_t>((i + 1) % 64 < 2 || (i + 2) % 61 < 3 ? 0xAA : i);
         }},
        {"runs near the cap",
         [](std::size_t i, std::mt19937&) { return static_cast<std::uint8_t>(i / 254 % 2); }},
    };
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    for (std::size_t steps : {4u, 9u, 40u})
        for (std::size_t extra = 0; extra < 64; ++extra) lengths.push_back(steps * 64 + extra);
    for (std::size_t n : {254u, 255u, 256u, 509u, 510u, 511u, 765u, 766u}) lengths.push_back(n);
    for (const Shape& shape : shapes) {
        std::mt19937 rng(11);
        Bytes all(3000);
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = shape.at(i, rng);
        for (std::size_t len : lengths) {
            // Exactly len bytes on the heap, so a read past the input is caught by the address sanitizer.
            const Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(len));
            const Bytes expected = referenceEncode(part);
            for (bool avx2 : {true, false}) {
                kiro::system::util::detail::rleAllowAvx2(avx2);
                const Bytes got = rleEncodeBlock(part);
                if (got != expected) {
                    ADD_FAILURE() << shape.name << ", length " << len << ", avx2 " << avx2;
                    break;
                }
            }
        }
    }
    kiro::system::util::detail::rleAllowAvx2(true);
}

// The vector loops skip the steps inside a long run and write its items (one, two or more) where it
// ends: a run of every length from 3 to 700, after 0, 1 or 63 other bytes, ends at every place in a
// step and is followed by enough bytes for the vector loops to see its end.
TEST(RleEncode, LongRunOfEveryLengthEndingAnywhereInAStepMatchesTheRule) {
    for (std::size_t lead : {0u, 1u, 63u}) {
        for (std::size_t run = 3; run <= 700; ++run) {
            Bytes part;
            for (std::size_t i = 0; i < lead; ++i) part.push_back(static_cast<std::uint8_t>(i * 7 + 1));
            part.insert(part.end(), run, run % 3 == 0 ? std::uint8_t{0x81} : std::uint8_t{0x00});
            for (std::size_t i = 0; i < 200; ++i) part.push_back(static_cast<std::uint8_t>(i % 5 + 2));
            const Bytes expected = referenceEncode(part);
            for (bool avx2 : {true, false}) {
                kiro::system::util::detail::rleAllowAvx2(avx2);
                if (rleEncodeBlock(part) != expected) {
                    ADD_FAILURE() << "lead " << lead << ", run " << run << ", avx2 " << avx2;
                    break;
                }
            }
        }
    }
    kiro::system::util::detail::rleAllowAvx2(true);
}

// The vector loops copy a stretch of 64 literals in one go only when the destination (the encoder's
// scratch room) has room for it and one more item. A run of 3 + r bytes first puts the output r bytes
// behind the input, so across r every distance from a 64-byte literal block to the end of the room is
// met, among them the room ending 0 to 7 bytes after a block. A copy past the room is caught by the
// address sanitizer; every loop must give the bytes of the plain one. With pairs among the literals (a
// pair is two literals, copied as they stand), and with runs of three at every place across the 64-byte
// steps (a run, not literals).
TEST(RleEncode, LiteralBlocksAtTheEndOfTheRoomStayInsideIt) {
    for (std::uint32_t r = 0; r < 64 * 3; ++r) {
        const std::uint32_t repeatEvery = r < 64 ? 0 : r < 128 ? 5 : 64;
        const std::uint32_t repeats = r < 128 ? 1 : 2;
        Bytes plain(3 + r % 64, 0x42);
        for (std::uint32_t k = 0; k < 40000; ++k) {
            // Without the sentinels 0x7F and 0x81 first, then with them among the literals.
            plain.push_back(static_cast<std::uint8_t>(k % (r < 64 ? 127 : 131)));
            if (repeatEvery != 0 && k % repeatEvery == repeatEvery - 1)
                plain.insert(plain.end(), repeats, plain.back());
        }
        // The plain loop alone, into room that always suffices.
        Bytes scalar(plain.size() * 2 + 64);
        std::uint32_t scalarLen = static_cast<std::uint32_t>(scalar.size());
        std::uint8_t esc = 0x81;
        std::uint8_t sw = 0x7F;
        std::uint32_t in = 0;
        std::uint32_t out = 0;
        ASSERT_EQ(C_RLE_ENCODE_DONE, RLEEncode(plain.data(), static_cast<std::uint32_t>(plain.size()),
                                               scalar.data(), scalarLen, esc, sw, in, out));
        scalar.resize(scalarLen);
        for (bool avx2 : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "run of " << 3 + r % 64 << ", repeat every " << repeatEvery << ", avx2 " << avx2);
            kiro::system::util::detail::rleAllowAvx2(avx2);
            EXPECT_EQ(rleEncodeBlock(plain), scalar);
        }
    }
    kiro::system::util::detail::rleAllowAvx2(true);
}

TEST(RleEncode, AppendKeepsWhatTheVectorHeld) {
    const Bytes plain = repeated(1000, 0x81);
    Bytes out{1, 2, 3};
    rleEncodeAppend(plain.data(), plain.size(), out);
    Bytes expected{1, 2, 3};
    const Bytes blk = rleEncodeBlock(plain);
    expected.insert(expected.end(), blk.begin(), blk.end());
    EXPECT_EQ(out, expected);
}

TEST(RleEncode, NullInputWithALengthThrowsInvalidArgumentAndKeepsTheVector) {
    Bytes out{1, 2, 3};
    EXPECT_THROW(rleEncodeAppend(nullptr, 5, out), std::invalid_argument);
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
    EXPECT_THROW(rleEncodeBlock(nullptr, 5), std::invalid_argument);
    EXPECT_EQ(rleEncodeBlock(nullptr, 0).size(), kiro::system::util::C_RLE_HEADER_SIZE);
}

TEST(RleEncode, ResumesAfterEveryBufferGrowthWithSameBlock) {
    // Sentinel bytes around the growth points exercise the saved escape state.
    Bytes plain;
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        const std::uint8_t pick[] = {0x81, 0x7F, 0x00, 0x42};
        plain.insert(plain.end(), rng() % 5 + 1, pick[rng() % 4]);
    }
    const Bytes expected = rleEncodeBlock(plain);

    Bytes dst(16);
    std::uint8_t esc = 0x81, sw = 0x7F;
    std::uint32_t srcPos = 0, dstPos = 0, dstLen = 0;
    int calls = 0;
    for (;;) {
        dstLen = static_cast<std::uint32_t>(dst.size());
        const int rc = RLEEncode(plain.data(), static_cast<std::uint32_t>(plain.size()), dst.data(), dstLen,
                                 esc, sw, srcPos, dstPos);
        ++calls;
        if (rc == C_RLE_ENCODE_DONE) break;
        ASSERT_EQ(rc, C_RLE_ENCODE_NEED_SPACE);
        dst.resize(dst.size() + 1);
    }
    dst.resize(dstLen);
    EXPECT_GT(calls, 100);
    EXPECT_EQ(dst, expected);
}

TEST(RleEncode, TooSmallFirstBufferAsksForSpaceWithoutWriting) {
    const Bytes plain{1, 2, 3};
    Bytes dst(15, 0xEE);
    std::uint8_t esc = 0x81, sw = 0x7F;
    std::uint32_t srcPos = 0, dstPos = 0, dstLen = static_cast<std::uint32_t>(dst.size());
    EXPECT_EQ(RLEEncode(plain.data(), 3, dst.data(), dstLen, esc, sw, srcPos, dstPos),
              C_RLE_ENCODE_NEED_SPACE);
    EXPECT_EQ(dst, Bytes(15, 0xEE));
    EXPECT_EQ(dstPos, 0u);
}

TEST(RleDecode, KnownAnswersAndHostileBlocks) {
    struct Case {
        const char* name;
        Bytes blk;
        int rc;
        Bytes plain;
    };
    const Case cases[] = {
        {"bare header", block(0, {}), C_RLE_DECODE_OK, {}},
        {"literal escape when no switch follows",
         block(2, {0x81, 0x00, 0x41}),
         C_RLE_DECODE_OK,
         {0x81, 0x41}},
        {"sentinels taken from the header", block(4, {0x00, 0x04, 0x09}, 0x00, 0xFF), C_RLE_DECODE_OK,
         repeated(4, 0x09)},
        {"switch then run under new escape", block(5, {0x81, 0x00, 0x7F, 0x7F, 0x05, 0x81}), C_RLE_DECODE_OK,
         repeated(5, 0x81)},
        {"items past the announced length are dropped",
         block(2, {0x41, 0x42, 0x43}),
         C_RLE_DECODE_OK,
         {0x41, 0x42}},
        {"run cut at the announced length", block(4, {0x81, 0x09, 0x41}), C_RLE_DECODE_OK, repeated(4, 0x41)},
        {"shorter than the header", Bytes{'R', 'L', 'E', 0x81, 0x7F, 0, 0, 0}, C_RLE_DECODE_BAD_BLOCK, {}},
        {"wrong magic", Bytes{'R', 'L', 'X', 0x81, 0x7F, 0, 0, 0, 0}, C_RLE_DECODE_BAD_BLOCK, {}},
        {"ends before the announced length", block(3, {0x41, 0x42}), C_RLE_DECODE_BAD_BLOCK, {}},
        {"only a switch", block(2, {0x81, 0x00, 0x7F}), C_RLE_DECODE_BAD_BLOCK, {}},
        {"run cut off after its count", block(3, {0x41, 0x81, 0x03}), C_RLE_DECODE_BAD_BLOCK, {}},
        {"escape cut off after its zero", block(1, {0x81, 0x00}), C_RLE_DECODE_BAD_BLOCK, {}},
        {"lone escape at the end", block(1, {0x81}), C_RLE_DECODE_BAD_BLOCK, {}},
        {"length above what the items can give", block(256, {0x81, 0xFF, 0x07}), C_RLE_DECODE_BAD_BLOCK, {}},
        {"huge length on a tiny block", block(0xFFFFFFFFu, {0x41}), C_RLE_DECODE_BAD_BLOCK, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        EXPECT_EQ(decodeGuarded(c.blk, out), c.rc);
        if (c.rc == C_RLE_DECODE_OK) {
            EXPECT_EQ(out, c.plain);
        }
        Bytes viaHelper{0x55};
        EXPECT_EQ(rleDecodeBlock(c.blk, viaHelper), c.rc == C_RLE_DECODE_OK);
        EXPECT_EQ(viaHelper, c.rc == C_RLE_DECODE_OK ? c.plain : Bytes{});
        // Into a vector that held more before: exactly the block's bytes, nothing of the old ones.
        Bytes larger(1000, 0xEE);
        EXPECT_EQ(rleDecodeBlock(c.blk, larger), c.rc == C_RLE_DECODE_OK);
        EXPECT_EQ(larger, c.rc == C_RLE_DECODE_OK ? c.plain : Bytes{});
        // Into the very vector that holds the block.
        Bytes inPlace = c.blk;
        EXPECT_EQ(rleDecodeBlock(inPlace.data(), inPlace.size(), inPlace), c.rc == C_RLE_DECODE_OK);
        EXPECT_EQ(inPlace, c.rc == C_RLE_DECODE_OK ? c.plain : Bytes{});
    }
}

TEST(RleDecode, SmallCapacityReportsLengthAndWritesNothing) {
    const Bytes blk = block(300, {0x81, 0xFF, 0x07, 0x81, 0x2D, 0x07});
    Bytes dst(8, 0xEE);
    std::uint32_t cap = 8;
    EXPECT_EQ(RLEDecode(blk.data(), static_cast<std::uint32_t>(blk.size()), dst.data(), cap),
              C_RLE_DECODE_DST_TOO_SMALL);
    EXPECT_EQ(cap, 300u);
    EXPECT_EQ(dst, Bytes(8, 0xEE));
}

TEST(RleDecode, ImpossibleLengthIsRejectedBeforeTheCallerAllocates) {
    // A caller that asks with capacity 0 must never be told to allocate an unproducible length.
    // The items 81 FF 07 give at most 255 bytes; the 9 header bytes produce nothing (counting them
    // would let lengths up to 1020 through).
    for (std::uint32_t announced : {256u, 300u, 1020u, 1000000u}) {
        SCOPED_TRACE(announced);
        const Bytes blk = block(announced, {0x81, 0xFF, 0x07});
        std::uint32_t cap = 0;
        EXPECT_EQ(RLEDecode(blk.data(), static_cast<std::uint32_t>(blk.size()), nullptr, cap),
                  C_RLE_DECODE_BAD_BLOCK);
        EXPECT_EQ(cap, 0u);
        Bytes out{0x55};
        EXPECT_FALSE(rleDecodeBlock(blk, out));
        EXPECT_TRUE(out.empty());
    }
    // What the items can give is still announced and decoded.
    const Bytes blk = block(255, {0x81, 0xFF, 0x07});
    std::uint32_t cap = 0;
    EXPECT_EQ(RLEDecode(blk.data(), static_cast<std::uint32_t>(blk.size()), nullptr, cap),
              C_RLE_DECODE_DST_TOO_SMALL);
    EXPECT_EQ(cap, 255u);
    Bytes out;
    EXPECT_TRUE(rleDecodeBlock(blk, out));
    EXPECT_EQ(out, repeated(255, 0x07));
}

TEST(RleDecode, LengthAboveSaneMaximumIsRejectedEvenWhenItemsCouldProduceIt) {
    const std::uint32_t runs = C_RLE_MAX_DECODED_LENGTH / 255 + 2;
    Bytes items;
    items.reserve(runs * 3);
    for (std::uint32_t i = 0; i < runs; ++i) items.insert(items.end(), {0x81, 0xFF, 0x00});
    Bytes blk = block(C_RLE_MAX_DECODED_LENGTH + 1, items);
    std::uint32_t cap = 0;
    EXPECT_EQ(RLEDecode(blk.data(), static_cast<std::uint32_t>(blk.size()), nullptr, cap),
              C_RLE_DECODE_BAD_BLOCK);
    EXPECT_EQ(cap, 0u);
    // The maximum itself is still announced to the caller.
    blk = block(C_RLE_MAX_DECODED_LENGTH, items);
    EXPECT_EQ(RLEDecode(blk.data(), static_cast<std::uint32_t>(blk.size()), nullptr, cap),
              C_RLE_DECODE_DST_TOO_SMALL);
    EXPECT_EQ(cap, C_RLE_MAX_DECODED_LENGTH);
}

Bytes randomPlain(std::mt19937& rng, int shape) {
    const std::size_t len = rng() % 3000;
    Bytes p;
    p.reserve(len);
    while (p.size() < len) {
        switch (shape) {
            case 0:  // random bytes
                p.push_back(static_cast<std::uint8_t>(rng()));
                break;
            case 1:  // map-like: long runs with scattered edges
                p.insert(p.end(), rng() % 600 + 1, static_cast<std::uint8_t>(rng() % 3 == 0 ? 0xFF : 0x00));
                p.push_back(static_cast<std::uint8_t>(rng()));
                break;
            default: {  // sentinel-heavy
                const std::uint8_t pick[] = {0x81, 0x7F, 0x00};
                p.insert(p.end(), rng() % 4 + 1, pick[rng() % 3]);
            }
        }
    }
    p.resize(len);
    return p;
}

TEST(RleRoundTrip, DecodeOfEncodeGivesInputBack) {
    std::mt19937 rng(12345);
    for (int shape = 0; shape < 3; ++shape) {
        for (int iter = 0; iter < 200; ++iter) {
            const Bytes plain = randomPlain(rng, shape);
            SCOPED_TRACE("shape " + std::to_string(shape) + " length " + std::to_string(plain.size()));
            const Bytes blk = rleEncodeBlock(plain);
            Bytes out;
            ASSERT_EQ(decodeGuarded(blk, out), C_RLE_DECODE_OK);
            ASSERT_EQ(out, plain);
        }
    }
}

TEST(RleDecode, EveryTruncationOfAValidBlockIsRejected) {
    std::mt19937 rng(99);
    for (int shape = 0; shape < 3; ++shape) {
        Bytes plain = randomPlain(rng, shape);
        plain.resize(std::min<std::size_t>(plain.size(), 400));
        plain.push_back(0x81);
        const Bytes blk = rleEncodeBlock(plain);
        for (std::size_t cut = 0; cut < blk.size(); ++cut) {
            SCOPED_TRACE("shape " + std::to_string(shape) + " cut at " + std::to_string(cut));
            const Bytes prefix(blk.begin(), blk.begin() + static_cast<std::ptrdiff_t>(cut));
            Bytes out;
            ASSERT_FALSE(rleDecodeBlock(prefix, out));
            ASSERT_TRUE(out.empty());
        }
    }
}

}  // namespace
