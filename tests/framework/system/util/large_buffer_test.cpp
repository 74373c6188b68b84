#include "kiro/system/util/large_buffer.h"

#include <chrono>
#include <cstdint>
#include <cstring>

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

}  // namespace
