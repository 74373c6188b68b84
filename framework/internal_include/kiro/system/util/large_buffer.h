#pragma once

// Sizing of large byte buffers that are about to be overwritten whole (map cells, stream
// buffers). Filling fresh memory costs one page fault per 4 KiB, which for tens of MiB costs more
// than the copy itself; asking for transparent huge pages cuts that by 512. Nothing here throws
// except std::bad_alloc; the advice is best effort and never changes the buffer's contents.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiro {
namespace system {
namespace util {

/// Asks the kernel to back the whole 2 MiB pages inside [data, data + size) with huge pages.
/// Does nothing for small ranges or where the kernel has no such advice.
void adviseHugePages(void* data, std::size_t size);

/// Faults in the pages of [data, data + size) with one call, for memory about to be written
/// whole. Pages faulted one at a time by the writes cost far more, above all on virtual machines
/// (there, tens of times the kernel's batch). Does nothing below a few dozen pages or where the
/// kernel has no such advice; never changes the contents.
void prefault(void* data, std::size_t size);

/// Makes `bytes` hold `size` bytes that the caller is about to overwrite; their old contents
/// are kept only when no new allocation is needed. A large new allocation gets adviseHugePages
/// and prefault before it is touched.
void resizeLarge(std::vector<std::uint8_t>& bytes, std::size_t size);

/// Makes `bytes` a copy of [data, data + size) with one copy (no zero-fill first); a large new
/// allocation gets adviseHugePages and prefault before it is touched.
void assignLarge(std::vector<std::uint8_t>& bytes, const std::uint8_t* data, std::size_t size);

}  // namespace util
}  // namespace system
}  // namespace kiro
