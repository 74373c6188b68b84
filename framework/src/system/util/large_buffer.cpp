#include "kiro/system/util/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace kiro {
namespace system {
namespace util {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Worth a fresh allocation with advice: room for at least one whole huge page.
constexpr std::size_t kLargeBuffer = 2 * kHugePage;

void reserveFresh(std::vector<std::uint8_t>& bytes, std::size_t size) {
    std::vector<std::uint8_t> fresh;
    fresh.reserve(size);
    adviseHugePages(fresh.data(), size);
    bytes.swap(fresh);
}
}  // namespace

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
