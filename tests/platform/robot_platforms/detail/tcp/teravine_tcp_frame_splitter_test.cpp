// kiro:threaded (the keep reclaimer thread gives the splitter's buffer back while the test feeds it)
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_frame_splitter.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_keep_clock.h"

#include "kiro/system/util/large_buffer.h"

using kiro::robot_platforms::detail::TeravineTcpFrameSplitter;
namespace util = kiro::system::util;

namespace {

struct Fed {
    std::vector<std::string> frames;
    bool ok = true;
};

// Feeds the reads in order and collects the frames.
Fed feed(TeravineTcpFrameSplitter& splitter, const std::vector<std::string>& reads) {
    Fed fed;
    for (const std::string& read : reads) {
        fed.ok = splitter.append(read.data(), read.size(), [&fed](const char* data, std::size_t n) {
            fed.frames.emplace_back(data, n);
        }) && fed.ok;
    }
    return fed;
}

TEST(TeravineTcpFrameSplitter, CutsMessagesAtTheTerminatorWhateverTheReads) {
    const std::string big(100000, 'x');
    const struct {
        const char* name;
        std::vector<std::string> reads;
        std::vector<std::string> frames;
        std::size_t left;
    } rows[] = {
        {"one message in one read", {"{\"a\":1}\n\r\n\r\n"}, {"{\"a\":1}\n"}, 0},
        {"one message in many reads", {"{\"a\"", ":", "1}", "\n\r\n\r\n"}, {"{\"a\":1}\n"}, 0},
        {"many messages in one read", {"A\r\n\r\nBB\r\n\r\nCCC\r\n\r\n"}, {"A", "BB", "CCC"}, 0},
        {"terminator split across reads", {"A\r", "\n\r", "\n"}, {"A"}, 0},
        {"terminator split after three bytes", {"A\r\n\r", "\nB"}, {"A"}, 1},
        {"only part of a terminator stays buffered", {"\r\n"}, {}, 2},
        {"a message and a partial one", {"A\r\n\r\nBB"}, {"A"}, 2},
        {"empty messages", {"\r\n\r\n\r\n\r\n"}, {"", ""}, 0},
        {"lone carriage returns are data", {"a\rb\r\nc\r\n\rd\r\n\r\n"}, {"a\rb\r\nc\r\n\rd"}, 0},
        {"lone carriage return right before the terminator", {"x\r\r\n\r\nY\r\n\r\n"}, {"x\r", "Y"}, 0},
        {"lone carriage return before a terminator split across reads",
         {"x\r", "\r\n\r", "\nY\r\n\r\n"},
         {"x\r", "Y"},
         0},
        {"large message in pieces", {big.substr(0, 30000), big.substr(30000, 70000), "\r\n\r\nX"}, {big}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TeravineTcpFrameSplitter splitter;
        const Fed fed = feed(splitter, row.reads);
        EXPECT_TRUE(fed.ok);
        EXPECT_EQ(row.frames, fed.frames);
        EXPECT_EQ(row.left, splitter.buffered());
    }
}

TEST(TeravineTcpFrameSplitter, EveryByteByByteSplitGivesTheSameFrames) {
    const std::string stream = "{\"request_id\":1}\n\r\n\r\n\r\r\n{\"x\":\"\\r\\n\"}\r\n\r\nlast\r\n\r\n";
    for (std::size_t chunk = 1; chunk <= stream.size(); ++chunk) {
        SCOPED_TRACE(chunk);
        std::vector<std::string> reads;
        for (std::size_t pos = 0; pos < stream.size(); pos += chunk)
            reads.push_back(stream.substr(pos, chunk));
        TeravineTcpFrameSplitter splitter;
        const Fed fed = feed(splitter, reads);
        const std::vector<std::string> expected = {"{\"request_id\":1}\n", "\r\r\n{\"x\":\"\\r\\n\"}",
                                                   "last"};
        EXPECT_EQ(expected, fed.frames);
        EXPECT_EQ(0u, splitter.buffered());
    }
}

// After a large message the buffer used to keep its capacity for the life of the connection.
TEST(TeravineTcpFrameSplitter, LargeMessageReleasesItsBufferOnceComplete) {
    const std::string big(TeravineTcpFrameSplitter::C_KEEP_CAPACITY + 1024u * 1024u, 'm');
    for (const std::string tail : {"", "X", "\r\n"}) {
        SCOPED_TRACE("tail of " + std::to_string(tail.size()) + " bytes");
        TeravineTcpFrameSplitter splitter;
        std::vector<std::string> reads;
        for (std::size_t pos = 0; pos < big.size(); pos += 64 * 1024)
            reads.push_back(big.substr(pos, 64 * 1024));
        reads.push_back("\r\n\r\n" + tail);
        const Fed fed = feed(splitter, reads);
        ASSERT_EQ(1u, fed.frames.size());
        EXPECT_EQ(big.size(), fed.frames[0].size());
        EXPECT_EQ(tail.size(), splitter.buffered());
        EXPECT_LE(splitter.capacity(), TeravineTcpFrameSplitter::C_KEEP_CAPACITY);
    }
}

// A connection kept the buffer of its last multi-megabyte reply for as long as it stayed open and idle:
// only its next read gave it back.
TEST(TeravineTcpFrameSplitter, KeptBufferIsGivenBackAfterAnIdlePeriodWithoutAnotherRead) {
    const kiro::test::TestKeepClock clock;
    TeravineTcpFrameSplitter splitter;
    const std::string message(3u * 1000u * 1000u, 'k');
    const auto feedPieces = [&splitter](const std::string& text) {
        std::vector<std::string> reads;
        for (std::size_t pos = 0; pos < text.size(); pos += 64 * 1024)
            reads.push_back(text.substr(pos, 64 * 1024));
        reads.push_back("\r\n\r\n");
        return feed(splitter, reads);
    };
    ASSERT_EQ(1u, feedPieces(message).frames.size());
    const std::size_t kept = splitter.capacity();
    EXPECT_GE(kept, message.size());

    // Within the idle period the buffer serves the next reply as it is.
    kiro::test::advanceKeepClock(TeravineTcpFrameSplitter::C_IDLE_RELEASE / 2);
    util::detail::reclaimIdleKeptBuffers();
    ASSERT_EQ(1u, feedPieces(message).frames.size());
    EXPECT_EQ(kept, splitter.capacity());

    // The reclaimer gives it back once idle, with no read.
    kiro::test::advanceKeepClock(TeravineTcpFrameSplitter::C_IDLE_RELEASE);
    util::detail::reclaimIdleKeptBuffers();
    EXPECT_EQ(0u, splitter.capacity());

    // A large reply after the release is whole.
    const Fed again = feedPieces(message);
    ASSERT_EQ(1u, again.frames.size());
    EXPECT_EQ(message, again.frames[0]);
}

// Nothing buffered may be lost to an idle release: a message whose start arrived before the idle period
// is still whole when its end comes after it. After an earlier message the buffer is kept, and the
// reclaimer looks at it: a reply arriving in pieces about the idle period after the previous one was
// freed under the splitter.
TEST(TeravineTcpFrameSplitter, IdleReleaseNeverDropsAPartialMessage) {
    const kiro::test::TestKeepClock clock;
    std::string message(200 * 1000, ' ');
    for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>('a' + i * 7 % 26);
    const std::size_t half = message.size() / 2;
    for (const bool afterAnother : {false, true}) {
        SCOPED_TRACE(afterAnother ? "after a complete message" : "first message");
        TeravineTcpFrameSplitter splitter;
        if (afterAnother) {
            const Fed first = feed(splitter, {message.substr(0, 1000), message.substr(1000) + "\r\n\r\n"});
            ASSERT_EQ(1u, first.frames.size());
            ASSERT_NE(0u, splitter.capacity());
        }
        ASSERT_TRUE(splitter.append(message.data(), half, [](const char*, std::size_t) { FAIL(); }));
        const std::size_t capacity = splitter.capacity();
        kiro::test::advanceKeepClock(TeravineTcpFrameSplitter::C_IDLE_RELEASE * 2);  // wakes the reclaimer
        util::detail::reclaimIdleKeptBuffers();
        EXPECT_EQ(half, splitter.buffered());
        ASSERT_EQ(capacity, splitter.capacity()) << "the buffer of the partial message was given back";
        const Fed fed =
            feed(splitter, {message.substr(half, 1000), message.substr(half + 1000) + "\r\n\r\n"});
        ASSERT_EQ(1u, fed.frames.size());
        EXPECT_TRUE(message == fed.frames[0]) << "a frame of " << fed.frames[0].size() << " bytes";
    }
}

// A frame handler that throws must still end the buffer's use: else the buffer, up to the bound in size,
// stays in use and the reclaimer never gives it back. Below the kept capacity it is kept and given back
// after the idle period; above it, at once.
TEST(TeravineTcpFrameSplitter, FrameHandlerThatThrowsStillEndsTheBuffersUse) {
    const kiro::test::TestKeepClock clock;
    for (const std::size_t size :
         {std::size_t(200 * 1000), TeravineTcpFrameSplitter::C_KEEP_CAPACITY + 1024}) {
        SCOPED_TRACE(size);
        const std::string message(size, 't');
        TeravineTcpFrameSplitter splitter;
        // Two reads, so that the message is buffered and handed on from the buffer.
        ASSERT_TRUE(splitter.append(message.data(), 1000, [](const char*, std::size_t) { FAIL(); }));
        const std::string rest = message.substr(1000) + "\r\n\r\n";
        std::size_t handed = 0;
        EXPECT_THROW(splitter.append(rest.data(), rest.size(),
                                     [&handed](const char*, std::size_t n) {
                                         handed = n;
                                         throw std::runtime_error("handler failed");
                                     }),
                     std::runtime_error);
        ASSERT_EQ(size, handed) << "the frame was not handed on from the buffer";
        EXPECT_EQ(0u, splitter.buffered());
        kiro::test::advanceKeepClock(TeravineTcpFrameSplitter::C_IDLE_RELEASE * 2);
        util::detail::reclaimIdleKeptBuffers();
        EXPECT_EQ(0u, splitter.capacity()) << "the buffer stayed in use after the handler threw";

        // And the splitter goes on with the next message.
        const Fed next = feed(splitter, {"ne", "xt\r\n\r\n"});
        EXPECT_EQ(std::vector<std::string>{"next"}, next.frames);
    }
}

// A large message arriving in reads grows the buffer by half above 8 MB rather than doubling it, so
// the room it takes stays within 1.5 times the message.
TEST(TeravineTcpFrameSplitter, LargeMessageGrowsTheBufferByHalfNotDouble) {
    // Just above 32 MiB: doubling would take 64 MiB.
    const std::size_t size = 34u * 1000u * 1000u;
    const std::string piece(1000u * 1000u, 'g');
    TeravineTcpFrameSplitter splitter;
    std::size_t peak = 0;
    for (std::size_t fed = 0; fed < size; fed += piece.size()) {
        ASSERT_TRUE(splitter.append(piece.data(), piece.size(), [](const char*, std::size_t) { FAIL(); }));
        peak = std::max(peak, splitter.capacity());
    }
    std::size_t frame = 0;
    ASSERT_TRUE(splitter.append("\r\n\r\n", 4, [&](const char*, std::size_t n) { frame = n; }));
    EXPECT_EQ(size, frame);
    EXPECT_LE(peak, size + size / 2);
    EXPECT_GE(peak, size);
}

// The bound was checked after the buffer had grown, so a flood could take twice the bound first.
TEST(TeravineTcpFrameSplitter, FloodNeverGrowsTheBufferBeyondTheBound) {
    const std::size_t bound = 1000 * 1000;
    TeravineTcpFrameSplitter splitter(bound);
    const std::string piece(70 * 1000, 'f');
    std::size_t fed = 0;
    bool ok = true;
    while (ok && fed < 4 * bound) {
        ok = splitter.append(piece.data(), piece.size(), [](const char*, std::size_t) {});
        fed += piece.size();
        if (ok) {
            EXPECT_LE(splitter.capacity(), bound + 4);
        }
    }
    EXPECT_FALSE(ok);
    EXPECT_GT(fed, bound);
    EXPECT_LE(fed, bound + piece.size());
    EXPECT_EQ(0u, splitter.capacity());
}

TEST(TeravineTcpFrameSplitter, OversizeMessageFailsAndStaysFailed) {
    TeravineTcpFrameSplitter splitter(16);
    // Complete messages up to the bound pass; the incomplete one may not pass it.
    Fed fed = feed(splitter, {"0123456789abcdef\r\n\r\n", "0123456789abcdef"});
    EXPECT_TRUE(fed.ok);
    EXPECT_EQ(1u, fed.frames.size());
    fed = feed(splitter, {"!"});
    EXPECT_FALSE(fed.ok);
    EXPECT_TRUE(splitter.overflowed());
    EXPECT_EQ(0u, splitter.buffered()) << "the memory of the oversize message is released";
    fed = feed(splitter, {"\r\n\r\n"});
    EXPECT_FALSE(fed.ok);
    EXPECT_TRUE(fed.frames.empty());

    // The bound holds however the message arrives; a partial terminator does not count against it.
    const struct {
        const char* name;
        std::vector<std::string> reads;
        bool ok;
    } rows[] = {
        {"too long in one read", {"0123456789abcdefg\r\n\r\n"}, false},
        {"too long, completed by the next read", {"0123456789abcdef", "g\r\n\r\n"}, false},
        {"at the bound with a partial terminator", {"0123456789abcdef\r\n\r", "\n"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TeravineTcpFrameSplitter bounded(16);
        fed = feed(bounded, row.reads);
        EXPECT_EQ(row.ok, fed.ok);
        EXPECT_EQ(row.ok ? 1u : 0u, fed.frames.size());
    }
}

}  // namespace
