// kiro:threaded
#include "kiro/system/util/async_synchronizer.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

using kiro::system::util::AsyncSynchronizer;
using kiro::system::util::completeMoving;

namespace {

struct TimedOut : std::runtime_error {
    TimedOut() : std::runtime_error("timeout") {}
};
struct Failed : std::runtime_error {
    explicit Failed(int v) : std::runtime_error("failed"), value(v) {}
    int value;
};

// Error handler of these tests: a failure carries its value, a timeout has its own class.
struct TestErrorHandler {
    static void handle(const boost::system::error_code& ec) {
        if (ec) throw Failed(ec.value());
    }
    [[noreturn]] static void throwConnectionTimeOut() { throw TimedOut(); }
};

typedef AsyncSynchronizer<int, TestErrorHandler> IntSync;
typedef AsyncSynchronizer<void, TestErrorHandler> VoidSync;

// True once thread `tid` (0 until known) of this process sleeps in the futex call; false only after
// a minute, against a hang.
bool sleepsOnAFutex(const std::atomic<long>& tid) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (tid != 0) {
            std::ifstream in("/proc/self/task/" + std::to_string(tid.load()) + "/syscall");
            long number = -1;
            in >> number;
            if (number == SYS_futex) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

const boost::system::error_code kOk;
const boost::system::error_code kFail(7, boost::system::generic_category());

TEST(AsyncSynchronizer, SynchronousCompletionNeedsNoWait) {
    EXPECT_EQ(5, IntSync::invoke(0, [](IntSync::Callback cb) { cb(kOk, 5); }));
    try {
        IntSync::invoke(0, [](IntSync::Callback cb) { cb(kFail, 5); });
        FAIL();
    } catch (const Failed& e) {
        EXPECT_EQ(7, e.value);
    }
    EXPECT_NO_THROW(VoidSync::invoke(0, [](VoidSync::Callback cb) { cb(kOk); }));
    EXPECT_THROW(VoidSync::invoke(0, [](VoidSync::Callback cb) { cb(kFail); }), Failed);
}

// The bound tells "at once" from a wait of its own (e.g. a negative limit read as a huge one); it is
// not a speed check.
TEST(AsyncSynchronizer, ZeroOrNegativeTimeoutWithoutCompletionTimesOutAtOnce) {
    for (int timeout : {0, -5}) {
        SCOPED_TRACE(timeout);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(IntSync::invoke(timeout, [](IntSync::Callback) {}), TimedOut);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    }
}

TEST(AsyncSynchronizer, OnlyTheFirstCompletionCounts) {
    EXPECT_EQ(1, IntSync::invoke(0, [](IntSync::Callback cb) {
                  cb(kOk, 1);
                  cb(kFail, 2);
              }));
    EXPECT_THROW(IntSync::invoke(0,
                                 [](IntSync::Callback cb) {
                                     cb(kFail, 1);
                                     cb(kOk, 2);
                                 }),
                 Failed);
}

// A value that counts its copies; moves are free.
struct Counted {
    Counted() = default;
    Counted(const Counted& other) : payload(other.payload), copies(other.copies + 1) {}
    Counted(Counted&&) = default;
    Counted& operator=(const Counted& other) {
        payload = other.payload;
        copies = other.copies + 1;
        return *this;
    }
    Counted& operator=(Counted&&) = default;
    std::string payload;
    int copies = 0;
};
typedef AsyncSynchronizer<Counted, TestErrorHandler> CountedSync;

TEST(AsyncSynchronizer, HandedOverValueReachesTheCallerWithoutACopy) {
    const std::string big(1 << 20, 'v');
    const Counted got = CountedSync::invoke(0, [&](CountedSync::Callback cb) {
        Counted value;
        value.payload = big;
        completeMoving(cb, kOk, std::move(value));
    });
    EXPECT_EQ(0, got.copies);
    EXPECT_EQ(big, got.payload);

    // Another callback (here a wrapper in front of the synchronizer's) gets the value as it was, and
    // whatever it forwards is copied as before.
    int seenCopies = -1;
    const Counted wrapped = CountedSync::invoke(0, [&](CountedSync::Callback cb) {
        const CountedSync::Callback wrapper = [&, cb](const boost::system::error_code& ec, const Counted& v) {
            seenCopies = v.copies;
            cb(ec, v);
        };
        Counted value;
        value.payload = "kept";
        completeMoving(wrapper, kOk, std::move(value));
    });
    EXPECT_EQ(0, seenCopies);
    EXPECT_EQ("kept", wrapped.payload);
    EXPECT_EQ(1, wrapped.copies);

    // An error or a second completion handed over after the first leaves the first result standing.
    EXPECT_THROW(
        CountedSync::invoke(0, [](CountedSync::Callback cb) { completeMoving(cb, kFail, Counted()); }),
        Failed);
    const Counted first = CountedSync::invoke(0, [](CountedSync::Callback cb) {
        Counted a;
        a.payload = "first";
        completeMoving(cb, kOk, std::move(a));
        Counted b;
        b.payload = "second";
        completeMoving(cb, kOk, std::move(b));
    });
    EXPECT_EQ("first", first.payload);
}

// A handle onto shared data whose copy is also its move, as the SDK's map and image handles are.
struct SharedHandle {
    SharedHandle() = default;
    SharedHandle(const SharedHandle&) = default;
    SharedHandle& operator=(const SharedHandle&) = default;
    boost::shared_ptr<std::string> data;
};
typedef AsyncSynchronizer<SharedHandle, TestErrorHandler> HandleSync;

TEST(AsyncSynchronizer, ReturnedHandleIsNotKeptAliveByTheThreadsNextRecord) {
    boost::weak_ptr<std::string> watched;
    {
        const SharedHandle got = HandleSync::invoke(0, [&](HandleSync::Callback cb) {
            SharedHandle value;
            value.data = boost::make_shared<std::string>(1 << 20, 'm');
            watched = value.data;
            completeMoving(cb, kOk, std::move(value));
        });
        ASSERT_TRUE(got.data);
    }
    // The caller let its result go: nothing of the SDK may still hold the reply's megabytes.
    EXPECT_TRUE(watched.expired());
}

TEST(AsyncSynchronizer, OperationExceptionPassesThroughWithoutWaiting) {
    EXPECT_THROW(IntSync::invoke(60000, [](IntSync::Callback) { throw std::logic_error("bad argument"); }),
                 std::logic_error);
}

// Without the completion's notify the waiter would sleep out its whole timeout and still read the value:
// the generous bound below tells a wake-up from a timeout (it is not a speed check).
TEST(AsyncSynchronizer, CompletionFromAnotherThreadWakesTheWaiter) {
    std::thread completer;
    const auto start = std::chrono::steady_clock::now();
    const int value = IntSync::invoke(60000, [&completer](IntSync::Callback cb) {
        completer = std::thread([cb] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            cb(kOk, 99);
        });
    });
    const auto waitedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    completer.join();
    EXPECT_EQ(99, value);
    EXPECT_LT(waitedMs, 30000) << "the waiter was not woken by the completion";
}

TEST(AsyncSynchronizer, LateCompletionAfterTimeoutIsHarmless) {
    IntSync::Callback kept;
    EXPECT_THROW(IntSync::invoke(10, [&kept](IntSync::Callback cb) { kept = cb; }), TimedOut);
    // The record lives on in the callback; completing it now has no effect and no crash.
    std::thread late([kept] { kept(kOk, 3); });
    late.join();
    kept = IntSync::Callback();
}

TEST(AsyncSynchronizer, TryWaitReportsTimeoutWithoutThrowing) {
    boost::shared_ptr<IntSync> record = boost::make_shared<IntSync>();
    int out = -1;
    EXPECT_FALSE(record->tryWait(out, 10));
    EXPECT_EQ(-1, out);
    record->getCallback()(kOk, 8);
    EXPECT_TRUE(record->tryWait(out, 10));
    EXPECT_EQ(8, out);

    boost::shared_ptr<IntSync> failing = boost::make_shared<IntSync>();
    failing->getCallback()(kFail, 8);
    EXPECT_THROW(failing->tryWait(out, 10), Failed);
}

// The waiter watches for a while, then sleeps: completions timed all around that moment must wake it.
TEST(AsyncSynchronizer, CompletionAsTheWaiterGoesToSleepIsNotLost) {
    using Clock = std::chrono::steady_clock;
    const long spinNs = static_cast<long>(kiro::system::util::detail::CompletionLatch::C_SPIN_NS);
    for (int round = 0; round < 600; ++round) {
        const auto delay = std::chrono::nanoseconds(spinNs * (round % 60) / 30);  // 0 .. 2x the watch
        std::thread completer;
        int got = -1;
        try {
            got = IntSync::invoke(60000, [&completer, delay, round](IntSync::Callback cb) {
                completer = std::thread([cb, delay, round] {
                    const auto until = Clock::now() + delay;
                    while (Clock::now() < until) {
                    }
                    cb(kOk, round);
                });
            });
        } catch (const TimedOut&) {
            ADD_FAILURE() << "lost completion in round " << round;
        }
        completer.join();
        EXPECT_EQ(round, got);
    }
}

// A thread that holds back its wake-ups issues them before it waits itself: otherwise the thread it
// completed and the thread it waits for could each sleep until their deadlines.
TEST(HeldWakes, HolderIssuesItsHeldWakeUpsBeforeItWaits) {
    using kiro::system::util::detail::CompletionLatch;
    using kiro::system::util::detail::HeldWakes;
    using Clock = std::chrono::steady_clock;
    CompletionLatch first;   // completed by the holder
    CompletionLatch second;  // completed by the other thread once it has seen the first
    std::atomic<long> tid{0};
    std::thread other([&] {
        tid = static_cast<long>(::syscall(SYS_gettid));
        // Longer than the holder's wait below: a wake-up held back for good must fail the test, not
        // arrive with this deadline.
        if (first.waitUntil(Clock::now() + std::chrono::seconds(90)) && second.claim()) second.publish();
    });
    // Asleep on the futex, so that the completion needs a wake-up.
    ASSERT_TRUE(sleepsOnAFutex(tid));
    bool got = false;
    {
        HeldWakes::Scope held;
        ASSERT_TRUE(first.claim());
        first.publish();
        got = second.waitUntil(Clock::now() + std::chrono::seconds(60));
    }
    other.join();
    EXPECT_TRUE(got);
}

// Two threads wait on one record; the one that gives up first must not leave the other asleep.
TEST(AsyncSynchronizer, AWaiterGivingUpDoesNotHideTheCompletionFromAnother) {
    const boost::shared_ptr<IntSync> sync = boost::make_shared<IntSync>();
    int shortOut = 0;
    int longOut = 0;
    bool longGot = false;
    std::thread longWaiter([&] { longGot = sync->tryWait(longOut, 60000); });
    EXPECT_FALSE(sync->tryWait(shortOut, 50));
    sync->getCallback()(kOk, 41);
    longWaiter.join();
    EXPECT_TRUE(longGot);
    EXPECT_EQ(41, longOut);
}

TEST(AsyncSynchronizer, ManyConcurrentWaitersEachGetTheirOwnResult) {
    std::atomic<int> wrong(0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i, &wrong] {
            for (int round = 0; round < 200; ++round) {
                std::thread completer;
                const int expected = i * 1000 + round;
                const int got = IntSync::invoke(60000, [&completer, expected](IntSync::Callback cb) {
                    completer = std::thread([cb, expected] { cb(kOk, expected); });
                });
                completer.join();
                if (got != expected) ++wrong;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(0, wrong.load());
}

}  // namespace
