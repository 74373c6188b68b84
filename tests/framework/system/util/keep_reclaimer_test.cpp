// kiro:threaded
// The keep reclaimer's thread on the steady clock, as in production. A program of its own: a test keep
// clock (support/test_keep_clock.h) wakes the thread whenever it moves and leaves its time ahead of the
// steady clock, so no test here may share a process with one.
#include "kiro/system/util/large_buffer.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "support/eventually.h"

namespace util = kiro::system::util;

namespace {

const util::KeepPolicy kShort{std::size_t(1) << 20, std::chrono::milliseconds(200)};
const util::KeepPolicy kLong{std::size_t(1) << 20, std::chrono::hours(1)};

void useOnce(util::KeptVector& kept) {
    const util::KeptVectorUse use{kept};
    kept.beginUse().assign(100 * 1000, 1);
}

// Waits for the reclaimer thread to give the buffer back; the bound is only against a hang, as with the
// code right it acts when the idle period ends.
bool givenBack(const util::KeptVector& kept) {
    return kiro::test::eventually([&kept] { return kept.capacity() == 0; });
}

// Tests that moved a keep clock woke the reclaimer themselves: one that never woke on its own (not
// started, or not told of a buffer given back) kept idle memory for good.
TEST(KeepReclaimer, BufferUsedOnceAndLeftAloneIsGivenBackWithNoFurtherCall) {
    util::KeptVector kept(kShort);
    useOnce(kept);
    ASSERT_NE(0u, kept.capacity());
    EXPECT_TRUE(givenBack(kept));
}

// The reclaimer, asleep until a far deadline, must look again for a buffer whose period ends earlier,
// and then sleep until that one's deadline, wherever the buffers stand in its list.
TEST(KeepReclaimer, EarlierDeadlineIsMetWhileALaterOneIsPending) {
    for (const bool shortRegisteredFirst : {false, true}) {
        SCOPED_TRACE(shortRegisteredFirst ? "short-lived buffer registered first" : "registered last");
        util::KeptVector first(shortRegisteredFirst ? kShort : kLong);
        util::KeptVector second(shortRegisteredFirst ? kLong : kShort);
        util::KeptVector& shortLived = shortRegisteredFirst ? first : second;
        util::KeptVector& longLived = shortRegisteredFirst ? second : first;
        useOnce(longLived);
        // Time for the reclaimer to go to sleep until the long deadline (not needed for passing).
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        useOnce(shortLived);
        EXPECT_TRUE(givenBack(shortLived));
        EXPECT_NE(0u, longLived.capacity());
    }
}

}  // namespace
