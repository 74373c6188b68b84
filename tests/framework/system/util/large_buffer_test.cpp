// kiro:threaded
#include "kiro/system/util/large_buffer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/eventually.h"
#include "support/test_keep_clock.h"

namespace util = kiro::system::util;

namespace {

// The reclaimer's sweep, as its thread runs it when an idle period ends.
void reclaim() {
    util::detail::reclaimIdleKeptBuffers();
}

// Bytes that differ from one position to the next, so that memory lost or reused shows.
std::uint8_t patternByte(std::size_t i) {
    return static_cast<std::uint8_t>(i * 7 + i / 251);
}

// A kept vector gave its memory back only at its owner's next use after the idle period: an owner that
// made no further use kept it for ever.
TEST(KeptVector, IsReusedWithinTheIdlePeriodAndGivenBackAfterItWithoutAnotherUse) {
    const kiro::test::TestKeepClock clock;
    util::KeptVector kept(util::KeepPolicy{1000, std::chrono::seconds(5)});
    const std::size_t before = util::detail::keptBytes();
    const std::uint8_t* first = nullptr;
    {
        const util::KeptVectorUse use{kept};
        kept.beginUse().assign(800, 0xAB);
        first = kept.beginUse().data();
    }
    EXPECT_GE(kept.capacity(), 800u);
    EXPECT_EQ(before + kept.capacity(), util::detail::keptBytes());
    kiro::test::advanceKeepClock(std::chrono::seconds(4));
    reclaim();
    {
        const util::KeptVectorUse use{kept};
        std::vector<std::uint8_t>& bytes = kept.beginUse();
        EXPECT_TRUE(bytes.empty());  // no stale bytes from the last use
        EXPECT_EQ(first, bytes.data());
    }
    kiro::test::advanceKeepClock(std::chrono::seconds(4));
    reclaim();
    EXPECT_GE(kept.capacity(), 800u);  // the period counts from the last use
    kiro::test::advanceKeepClock(std::chrono::seconds(1));
    reclaim();
    EXPECT_EQ(0u, kept.capacity());
    EXPECT_EQ(before, util::detail::keptBytes());
    {
        const util::KeptVectorUse use{kept};
        EXPECT_EQ(0u, kept.beginUse().capacity());
        kept.beginUse().assign(1001, 1);  // above the kept capacity: given back at the end of its use
    }
    EXPECT_EQ(0u, kept.capacity());
    EXPECT_EQ(before, util::detail::keptBytes());
}

// A buffer that grew for one large transfer kept that capacity until its owner went away.
TEST(KeptBuffer, KeepsItsContentsWhileGrowingAndIsGivenBackAfterTheIdlePeriodWithoutAnotherUse) {
    const kiro::test::TestKeepClock clock;
    util::KeptBuffer kept(util::KeepPolicy{1u << 20, std::chrono::seconds(5)});
    kept.beginUse();
    kept.reserve(10);
    std::memcpy(kept.data(), "0123456789", 10);
    kept.reserve(300 * 1000);
    EXPECT_EQ(0, std::memcmp(kept.data(), "0123456789", 10));
    // A use longer than the idle period keeps its memory: the reclaimer never takes a buffer in use.
    kiro::test::advanceKeepClock(std::chrono::seconds(60));
    reclaim();
    EXPECT_EQ(0, std::memcmp(kept.data(), "0123456789", 10));
    kept.endUse();
    EXPECT_GE(kept.capacity(), 300u * 1000u);

    kiro::test::advanceKeepClock(std::chrono::seconds(4));
    reclaim();
    EXPECT_GE(kept.capacity(), 300u * 1000u);
    kiro::test::advanceKeepClock(std::chrono::seconds(1));
    reclaim();
    EXPECT_EQ(0u, kept.capacity());

    kept.beginUse();
    kept.reserve((1u << 20) + 1);  // above the kept capacity: given back at the end of its use
    kept.endUse();
    EXPECT_EQ(0u, kept.capacity());
}

// The issue as a pool thread sees it: a thread that used its kept buffer once and then makes no call at
// all gets its memory taken by the reclaimer's own thread once the idle period is over, not before.
TEST(KeptVector, ThreadThatMakesNoFurtherCallHasItsBufferGivenBackByTheReclaimerThread) {
    const kiro::test::TestKeepClock clock;
    util::KeptVector kept(util::KeepPolicy{std::size_t(8) << 20, std::chrono::seconds(10)});
    std::promise<void> used;
    std::promise<void> finish;
    std::thread owner([&] {
        {
            const util::KeptVectorUse use{kept};
            kept.beginUse().assign(std::size_t(3) << 20, 7);
        }
        used.set_value();
        finish.get_future().wait();  // alive, and no further call
    });
    used.get_future().wait();
    EXPECT_GE(kept.capacity(), std::size_t(3) << 20);
    kiro::test::advanceKeepClock(std::chrono::seconds(9));
    reclaim();
    EXPECT_GE(kept.capacity(), std::size_t(3) << 20);
    kiro::test::advanceKeepClock(std::chrono::seconds(1));  // wakes the reclaimer thread
    // Bounded only against a hang: the reclaimer acts as soon as it is woken.
    (void)kiro::test::eventually([&kept] { return kept.capacity() == 0; }, std::chrono::seconds(60));
    EXPECT_EQ(0u, kept.capacity());
    finish.set_value();
    owner.join();
}

// A use held open across the idle period after an earlier use kept memory (a reply arriving in pieces
// about the idle period after the previous one): the reclaimer freed the memory under its owner.
TEST(KeptBuffer, UseHeldPastTheIdlePeriodAfterAnEarlierUseKeepsItsMemory) {
    const kiro::test::TestKeepClock clock;
    util::KeptBuffer kept(util::KeepPolicy{1u << 20, std::chrono::seconds(5)});
    kept.beginUse();
    kept.reserve(100 * 1000);
    kept.endUse();
    const std::size_t capacity = kept.capacity();
    ASSERT_GE(capacity, 100u * 1000u);

    kept.beginUse();
    const char* const data = kept.data();
    for (std::size_t i = 0; i < capacity; ++i) kept.data()[i] = static_cast<char>(patternByte(i));
    kiro::test::advanceKeepClock(std::chrono::seconds(60));  // wakes the reclaimer thread too
    reclaim();
    ASSERT_EQ(capacity, kept.capacity());
    ASSERT_EQ(data, kept.data());
    for (std::size_t i = 0; i < capacity; ++i) {
        if (kept.data()[i] != static_cast<char>(patternByte(i))) {
            ADD_FAILURE() << "byte " << i << " of " << capacity << " changed";
            break;
        }
    }
    kept.endUse();
}

TEST(KeptVector, UseHeldPastTheIdlePeriodAfterAnEarlierUseKeepsItsMemory) {
    const kiro::test::TestKeepClock clock;
    util::KeptVector kept(util::KeepPolicy{1u << 20, std::chrono::seconds(5)});
    const std::size_t size = 100 * 1000;
    {
        const util::KeptVectorUse use{kept};
        kept.beginUse().assign(size, 1);
    }
    const std::size_t capacity = kept.capacity();
    ASSERT_GE(capacity, size);

    const util::KeptVectorUse use{kept};
    std::vector<std::uint8_t>& bytes = kept.beginUse();
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(patternByte(i));
    const std::uint8_t* const data = bytes.data();
    kiro::test::advanceKeepClock(std::chrono::seconds(60));  // wakes the reclaimer thread too
    reclaim();
    ASSERT_EQ(capacity, bytes.capacity());
    ASSERT_EQ(data, bytes.data());
    ASSERT_EQ(size, bytes.size());
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != patternByte(i)) {
            ADD_FAILURE() << "byte " << i << " of " << size << " changed";
            break;
        }
    }
}

void useOnce(util::KeptBuffer& kept, std::size_t size) {
    kept.beginUse();
    kept.reserve(size);
    std::memset(kept.data(), 'u', size);
    kept.endUse();
}

void useOnce(util::KeptString& kept, std::size_t size) {
    const util::KeptUse<util::KeptString> use{kept};
    kept.beginUse().assign(size, 'u');
}

// Keeps buffers that expire at once and destroys them, oldest first (the last the sweep reaches), while
// another thread sweeps in a loop. Bounded by rounds and by time.
template <class Kept>
void destroyWhileSweeping() {
    const util::KeepPolicy expiresAtOnce{1u << 20, std::chrono::steady_clock::duration::zero()};
    std::atomic<bool> done{false};
    std::thread sweeper([&done] {
        while (!done.load()) {
            reclaim();
            std::this_thread::yield();
        }
    });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int round = 0; round < 5000 && std::chrono::steady_clock::now() < giveUp; ++round) {
        std::vector<std::unique_ptr<Kept>> buffers;
        for (int i = 0; i < 8; ++i) {
            buffers.emplace_back(new Kept(expiresAtOnce));
            useOnce(*buffers.back(), 4096);
        }
        for (auto& buffer : buffers) buffer.reset();
    }
    done = true;
    sweeper.join();
}

// A buffer destroyed just as its idle period ends (a connection closed then) was freed by its destructor
// and by the reclaimer's sweep both.
TEST(KeptBuffers, DestroyedWhileASweepGivesThemBackAreFreedOnce) {
    {
        SCOPED_TRACE("KeptBuffer");
        destroyWhileSweeping<util::KeptBuffer>();
    }
    {
        SCOPED_TRACE("KeptString");
        destroyWhileSweeping<util::KeptString>();
    }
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
