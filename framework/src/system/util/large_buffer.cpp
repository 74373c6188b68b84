#include "kiro/system/util/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>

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

}  // namespace util
}  // namespace system
}  // namespace kiro
