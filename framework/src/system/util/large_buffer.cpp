#include "kiro/system/util/large_buffer.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace kiro {
namespace system {
namespace util {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Worth a fresh allocation faulted in at once: a few dozen pages or more.
constexpr std::size_t kLargeBuffer = std::size_t(256) << 10;

#if defined(MADV_HUGEPAGE) && !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it
#endif

void reserveFresh(std::vector<std::uint8_t>& bytes, std::size_t size) {
    std::vector<std::uint8_t> fresh;
    fresh.reserve(size);
    adviseHugePages(fresh.data(), size);
    prefault(fresh.data(), size);
    bytes.swap(fresh);
}
}  // namespace

void prefault(void* data, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
    if (data == nullptr || size < kLargeBuffer) return;
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(kPage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(data) + size;
    // Memory the allocator hands out again is mostly in place already, and walking it costs more
    // than it saves: only a range whose first and last pages are both absent (a fresh mapping) is
    // faulted in.
    const std::uintptr_t firstWhole = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t lastWhole = (end & ~(kPage - 1)) - kPage;
    if (lastWhole < firstWhole) return;
    unsigned char resident = 0;
    if (::mincore(reinterpret_cast<void*>(firstWhole), kPage, &resident) != 0 || (resident & 1) != 0) return;
    if (::mincore(reinterpret_cast<void*>(lastWhole), kPage, &resident) != 0 || (resident & 1) != 0) return;
    // Advice only: where the kernel refuses it, pages fault in as they are written.
    (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)size;
#endif
}

void adviseHugePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (data == nullptr || last <= first) return;
    // Advice only: a kernel without huge pages refuses it, and the buffer works the same.
    (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

void resizeLarge(std::vector<std::uint8_t>& bytes, std::size_t size) {
    if (size >= kLargeBuffer && bytes.capacity() < size) reserveFresh(bytes, size);
    bytes.resize(size);
}

void assignLarge(std::vector<std::uint8_t>& bytes, const std::uint8_t* data, std::size_t size) {
    if (size >= kLargeBuffer && bytes.capacity() < size) reserveFresh(bytes, size);
    bytes.assign(data, data + size);
}

namespace detail {
namespace {
std::atomic<KeepClock> keepClock{&std::chrono::steady_clock::now};
}

void setKeepClock(KeepClock clock) {
    keepClock.store(clock != nullptr ? clock : &std::chrono::steady_clock::now, std::memory_order_relaxed);
}

std::chrono::steady_clock::time_point keepClockNow() {
    return keepClock.load(std::memory_order_relaxed)();
}

namespace {
enum EntryState { kIdle = 0, kInUse = 1, kReclaiming = 2 };
constexpr std::int64_t kNever = INT64_MAX;

std::int64_t ticks(std::chrono::steady_clock::time_point at) {
    return static_cast<std::int64_t>(at.time_since_epoch().count());
}
}  // namespace

// The one thread that gives idle kept buffers back, and the list of those buffers. The thread starts
// with the first buffer that keeps memory, sleeps until the earliest idle period ends (for good while
// nothing is kept), and is stopped and joined at exit. Never destroyed: a buffer of a thread that ends
// after the static objects still leaves the list safely.
class KeepReclaimer {
public:
    static KeepReclaimer& instance() {
        static KeepReclaimer* const reclaimer = new KeepReclaimer();
        return *reclaimer;
    }

    void add(KeepEntry& entry) {
        const std::lock_guard<std::mutex> lock(mutex_);
        entry.prev_ = nullptr;
        entry.next_ = head_;
        if (head_ != nullptr) head_->prev_ = &entry;
        head_ = &entry;
    }

    void remove(KeepEntry& entry) {
        const std::lock_guard<std::mutex> lock(mutex_);
        (entry.prev_ != nullptr ? entry.prev_->next_ : head_) = entry.next_;
        if (entry.next_ != nullptr) entry.next_->prev_ = entry.prev_;
        total_.fetch_sub(entry.kept_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }

    // Waits out a sweep, which holds the mutex throughout.
    void awaitSweep() { const std::lock_guard<std::mutex> lock(mutex_); }

    void counted(std::size_t was, std::size_t now) {
        total_.fetch_add(now, std::memory_order_relaxed);
        total_.fetch_sub(was, std::memory_order_relaxed);
    }

    // An owner gave back a buffer that keeps memory until `deadline`: the thread is woken when it would
    // look later than that. Sequentially consistent with the sweep's start, so that a buffer given while
    // a sweep passes it is either seen by the sweep or wakes the thread.
    void kept(std::chrono::steady_clock::time_point deadline) {
        if (ticks(deadline) < nextSweep_.load(std::memory_order_seq_cst)) wake();
    }

    void wake() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        wake_ = true;
        if (running_) {
            wakeUp_.notify_one();
            return;
        }
        start_();
    }

    std::size_t total() const { return total_.load(std::memory_order_relaxed); }

    void sweep() {
        const std::lock_guard<std::mutex> lock(mutex_);
        (void)sweep_(keepClockNow());
    }

    void stop() {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
        if (!running_) return;
        running_ = false;
        wakeUp_.notify_one();
        const pthread_t thread = thread_;
        lock.unlock();
        (void)::pthread_join(thread, nullptr);
    }

private:
    KeepReclaimer() = default;

    // Frees what has been idle for its period; returns when the next period ends (kNever: none).
    std::int64_t sweep_(std::chrono::steady_clock::time_point now) {
        std::int64_t next = kNever;
        for (KeepEntry* entry = head_; entry != nullptr; entry = entry->next_) {
            if (entry->kept_.load(std::memory_order_seq_cst) == 0) continue;
            int idle = kIdle;
            // In use: the owner's give brings the thread back when it matters.
            if (!entry->state_.compare_exchange_strong(idle, kReclaiming, std::memory_order_seq_cst))
                continue;
            // Read again: the owner may have used the buffer since.
            const std::size_t kept = entry->kept_.load(std::memory_order_relaxed);
            const auto deadline = entry->lastUse_ + entry->policy_.idle;
            if (kept != 0 && now >= deadline) {
                entry->freeMemory_(entry->owner_);
                total_.fetch_sub(kept, std::memory_order_relaxed);
                entry->kept_.store(0, std::memory_order_release);
            } else if (kept != 0 && ticks(deadline) < next) {
                next = ticks(deadline);
            }
            entry->state_.store(kIdle, std::memory_order_release);
        }
        return next;
    }

    void run_() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            wake_ = false;
            // Owners that give a buffer from now on wake the thread until it knows when to look next.
            nextSweep_.store(kNever, std::memory_order_seq_cst);
            const auto now = keepClockNow();
            const std::int64_t next = sweep_(now);
            nextSweep_.store(next, std::memory_order_seq_cst);
            const auto wakeUp = [this] { return stopping_ || wake_; };
            if (next == kNever) {
                wakeUp_.wait(lock, wakeUp);
            } else {
                // In steady-clock time; bounded, should the keep clock be far from it.
                const auto wait = std::min<std::chrono::steady_clock::duration>(
                    std::chrono::steady_clock::duration(next - ticks(now)), std::chrono::hours(1));
                wakeUp_.wait_for(lock, wait, wakeUp);
            }
        }
    }

    static void* main_(void* self) {
        (void)::pthread_setname_np(::pthread_self(), "kiro-keep");
        static_cast<KeepReclaimer*>(self)->run_();
        return nullptr;
    }

    // Under the mutex. Signals go to the application's threads, never to this one.
    void start_() {
        static const bool forkHandled =
            ::pthread_atfork(&beforeFork_, &afterForkInParent_, &afterForkInChild_) == 0;
        (void)forkHandled;
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        (void)::pthread_sigmask(SIG_SETMASK, &all, &previous);
        // Without a thread (no resources), idle memory stays kept until a later buffer given back with
        // memory starts one.
        running_ = ::pthread_create(&thread_, nullptr, &KeepReclaimer::main_, this) == 0;
        (void)::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }

    // The child of a fork has no reclaimer thread: the mutex is taken across the fork so that it is
    // free and consistent there, and the child starts its own thread when it keeps memory.
    static void beforeFork_() { instance().mutex_.lock(); }
    static void afterForkInParent_() { instance().mutex_.unlock(); }
    static void afterForkInChild_() {
        KeepReclaimer& self = instance();
        self.running_ = false;
        self.nextSweep_.store(kNever, std::memory_order_relaxed);
        self.mutex_.unlock();
    }

    std::mutex mutex_;
    std::condition_variable wakeUp_;
    KeepEntry* head_ = nullptr;
    bool running_ = false;
    bool stopping_ = false;
    bool wake_ = false;
    pthread_t thread_{};
    std::atomic<std::int64_t> nextSweep_{kNever};
    std::atomic<std::size_t> total_{0};
};

namespace {
// Stops the reclaimer thread before the process's static objects go.
struct StopReclaimerAtExit {
    ~StopReclaimerAtExit() { KeepReclaimer::instance().stop(); }
} stopReclaimerAtExit;
}  // namespace

KeepEntry::KeepEntry(const KeepPolicy& policy, FreeMemory freeMemory, void* owner)
    : policy_(policy),
      freeMemory_(freeMemory),
      owner_(owner),
      state_(kIdle),
      kept_(0),
      lastUse_(keepClockNow()),
      prev_(nullptr),
      next_(nullptr) {
    KeepReclaimer::instance().add(*this);
}

KeepEntry::~KeepEntry() {
    KeepReclaimer::instance().remove(*this);
}

void KeepEntry::take() {
    for (;;) {
        int idle = kIdle;
        if (state_.compare_exchange_strong(idle, kInUse, std::memory_order_acquire)) return;
        KeepReclaimer::instance().awaitSweep();
    }
}

void KeepEntry::give(std::size_t bytes) {
    KeepReclaimer& reclaimer = KeepReclaimer::instance();
    const std::size_t was = kept_.load(std::memory_order_relaxed);
    if (bytes != was) reclaimer.counted(was, bytes);
    const auto now = keepClockNow();
    lastUse_ = now;
    kept_.store(bytes, std::memory_order_seq_cst);
    state_.store(kIdle, std::memory_order_seq_cst);
    if (bytes != 0) reclaimer.kept(now + policy_.idle);
}

std::size_t keptBytes() {
    return KeepReclaimer::instance().total();
}

void reclaimIdleKeptBuffers() {
    KeepReclaimer::instance().sweep();
}

void keepClockChanged() {
    KeepReclaimer::instance().wake();
}

}  // namespace detail

std::size_t grownCapacity(std::size_t capacity, std::size_t needed, std::size_t ceiling) {
    constexpr std::size_t kSmall = std::size_t(64) << 10;
    constexpr std::size_t kGentleFrom = std::size_t(8) << 20;
    std::size_t grown = capacity < kSmall             ? kSmall
                        : capacity < kGentleFrom      ? capacity * 2
                        : capacity > SIZE_MAX / 3 * 2 ? SIZE_MAX
                                                      : capacity + capacity / 2;
    if (grown > ceiling) grown = ceiling;
    if (grown < needed) grown = needed;
    return grown;
}

KeptBuffer::KeptBuffer(const KeepPolicy& policy)
    : data_(nullptr), capacity_(0), inUse_(false), entry_(policy, &KeptBuffer::freeMemory_, this) {}

KeptBuffer::~KeptBuffer() {
    if (!inUse_) entry_.take();
    std::free(data_);
}

void KeptBuffer::freeMemory_(void* self) {
    KeptBuffer& buffer = *static_cast<KeptBuffer*>(self);
    std::free(buffer.data_);
    buffer.data_ = nullptr;
    buffer.capacity_.store(0, std::memory_order_release);
}

void KeptBuffer::beginUse() {
    if (inUse_) return;
    entry_.take();
    inUse_ = true;
}

void KeptBuffer::reserve(std::size_t needed, std::size_t ceiling) {
    const std::size_t capacity = capacity_.load(std::memory_order_relaxed);
    if (needed <= capacity) return;
    const std::size_t grown = grownCapacity(capacity, needed, ceiling);
    void* moved = std::realloc(data_, grown);
    if (moved == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(moved);
    capacity_.store(grown, std::memory_order_release);
}

void KeptBuffer::endUse() {
    if (!inUse_) return;
    if (capacity() > entry_.policy().keepCapacity) freeMemory_(this);
    inUse_ = false;
    entry_.give(capacity());
}

void KeptBuffer::discard(std::size_t offset, std::size_t length) {
    const std::size_t capacity = this->capacity();
    if (!inUse_ || capacity <= entry_.policy().keepCapacity || offset >= capacity) return;
    if (length > capacity - offset) length = capacity - offset;
    static const auto kPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data_ + offset);
    const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t last = (start + length) & ~(kPage - 1);
    // The pages lie wholly inside this allocation; should the kernel refuse, they are simply kept.
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void KeptBuffer::release() {
    beginUse();
    freeMemory_(this);
    endUse();
}

}  // namespace util
}  // namespace system
}  // namespace kiro
