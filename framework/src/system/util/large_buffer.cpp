#include "kiro/system/util/large_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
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
    : policy_(policy), data_(nullptr), capacity_(0), lastUse_(detail::keepClockNow()) {}

KeptBuffer::~KeptBuffer() {
    std::free(data_);
}

void KeptBuffer::beginUse() {
    releaseIfIdle();
}

void KeptBuffer::reserve(std::size_t needed, std::size_t ceiling) {
    if (needed <= capacity_) return;
    const std::size_t grown = grownCapacity(capacity_, needed, ceiling);
    void* moved = std::realloc(data_, grown);
    if (moved == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(moved);
    capacity_ = grown;
}

void KeptBuffer::endUse() {
    if (capacity_ > policy_.keepCapacity) release();
    lastUse_ = detail::keepClockNow();
}

void KeptBuffer::discard(std::size_t offset, std::size_t length) {
    if (capacity_ <= policy_.keepCapacity || offset >= capacity_) return;
    if (length > capacity_ - offset) length = capacity_ - offset;
    static const auto kPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data_ + offset);
    const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t last = (start + length) & ~(kPage - 1);
    // The pages lie wholly inside this allocation; should the kernel refuse, they are simply kept.
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void KeptBuffer::releaseIfIdle() {
    if (data_ != nullptr && detail::keepClockNow() - lastUse_ >= policy_.idle) release();
}

void KeptBuffer::release() {
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
}

KeptVector::KeptVector(const KeepPolicy& policy) : policy_(policy), lastUse_(detail::keepClockNow()) {}

std::vector<std::uint8_t>& KeptVector::beginUse() {
    bytes_.clear();
    if (bytes_.capacity() != 0 && detail::keepClockNow() - lastUse_ >= policy_.idle)
        std::vector<std::uint8_t>().swap(bytes_);
    return bytes_;
}

void KeptVector::endUse() {
    bytes_.clear();
    if (bytes_.capacity() > policy_.keepCapacity) std::vector<std::uint8_t>().swap(bytes_);
    lastUse_ = detail::keepClockNow();
}

}  // namespace util
}  // namespace system
}  // namespace kiro
