#include "kiro/system/util/large_buffer.h"

#include <chrono>
#include <cstdint>
#include <cstring>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_keep_clock.h"

namespace util = kiro::system::util;

namespace {

TEST(KeptVector, IsEmptyAtEveryUseAndGivesItsMemoryBackWhenLargeOrIdle) {
    const kiro::test::TestKeepClock clock;
    util::KeptVector kept(util::KeepPolicy{1000, std::chrono::seconds(5)});
    {
        const util::KeptVectorUse use{kept};
        kept.beginUse().assign(800, 0xAB);
    }
    EXPECT_GE(kept.capacity(), 800u);
    {
        const util::KeptVectorUse use{kept};
        EXPECT_TRUE(kept.beginUse().empty());  // no stale bytes from the last use
    }
    EXPECT_GE(kept.capacity(), 800u);
    kiro::test::keepClockTime() += std::chrono::seconds(5);
    {
        const util::KeptVectorUse use{kept};
        EXPECT_EQ(0u, kept.beginUse().capacity());
        kept.beginUse().assign(1001, 1);  // above the kept capacity
    }
    EXPECT_EQ(0u, kept.capacity());
}

// A buffer that grew for one large transfer kept that capacity until its owner went away.
TEST(KeptBuffer, KeepsItsContentsWhileGrowingAndGivesTheMemoryBackWhenLargeOrIdle) {
    const kiro::test::TestKeepClock clock;
    util::KeptBuffer kept(util::KeepPolicy{1u << 20, std::chrono::seconds(5)});
    kept.beginUse();
    kept.reserve(10);
    std::memcpy(kept.data(), "0123456789", 10);
    kept.reserve(300 * 1000);
    EXPECT_EQ(0, std::memcmp(kept.data(), "0123456789", 10));
    kept.endUse();
    EXPECT_GE(kept.capacity(), 300u * 1000u);

    kiro::test::keepClockTime() += std::chrono::seconds(4);
    kept.releaseIfIdle();
    EXPECT_GE(kept.capacity(), 300u * 1000u);
    kiro::test::keepClockTime() += std::chrono::seconds(1);
    kept.releaseIfIdle();
    EXPECT_EQ(0u, kept.capacity());

    kept.beginUse();
    kept.reserve((1u << 20) + 1);  // above the kept capacity: given back at the end of its use
    kept.endUse();
    EXPECT_EQ(0u, kept.capacity());
}

// A large message is copied out while its pages are given back: only whole pages inside the range may
// go, the bytes around it stay, and a buffer kept for the next message keeps every byte.
TEST(KeptBuffer, DiscardGivesBackOnlyWholePagesInsideTheRangeOfABufferAboveItsKeptCapacity) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t size = 64 * page;
    for (const bool above : {true, false}) {
        SCOPED_TRACE(above ? "above the kept capacity" : "kept");
        util::KeptBuffer kept(util::KeepPolicy{above ? size / 2 : 2 * size, std::chrono::seconds(5)});
        kept.beginUse();
        kept.reserve(size);
        std::memset(kept.data(), 'x', size);
        // From the middle of one page to the middle of another, away from the buffer's own alignment.
        const auto base = reinterpret_cast<std::uintptr_t>(kept.data());
        const std::size_t offset = (page - base % page) % page + 3 * page + page / 2;
        const std::size_t length = 10 * page;
        kept.discard(offset, length);
        const std::size_t firstWhole = offset + page - (base + offset) % page;
        const std::size_t endWhole = offset + length - (base + offset + length) % page;
        for (std::size_t i = 0; i < size; ++i) {
            const char expected = above && i >= firstWhole && i < endWhole ? 0 : 'x';
            if (kept.data()[i] != expected) {
                ADD_FAILURE() << "byte " << i << " of " << size << " is " << int(kept.data()[i]);
                break;
            }
        }
        kept.discard(size - page, 5 * page);  // a range past the end is cut at the capacity
        kept.endUse();
    }
}

}  // namespace
