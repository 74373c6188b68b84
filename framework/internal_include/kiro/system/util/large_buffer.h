#pragma once

// Sizing of large byte buffers that are about to be overwritten whole (map cells, stream
// buffers). Filling fresh memory costs one page fault per 4 KiB, which for tens of MiB costs more
// than the copy itself; asking for transparent huge pages cuts that by 512. Nothing here throws
// except std::bad_alloc; the advice is best effort and never changes the buffer's contents.

#include <chrono>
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

/// When a buffer kept between uses gives its memory back: at the end of a use when it holds more
/// than `keepCapacity`, and at the start of a use after `idle` without one (an idle connection or
/// thread no longer holds the memory of its last large transfer once it is used again). Owners
/// without a use of their own to come call releaseIfIdle from a timer they already have.
struct KeepPolicy {
    std::size_t keepCapacity;
    std::chrono::steady_clock::duration idle;
};

/// Capacity to grow to for `needed` bytes from `capacity`: doubling from 64 KiB, by half from
/// 8 MiB (a large message leaves less unused room behind it), never beyond `ceiling` unless
/// `needed` is.
std::size_t grownCapacity(std::size_t capacity, std::size_t needed, std::size_t ceiling);

/// A malloc'd byte buffer that keeps its capacity between uses under a KeepPolicy. Growing
/// keeps the contents (realloc: large buffers are remapped, not copied). Used on one thread at a
/// time. Throws std::bad_alloc when it cannot grow.
class KeptBuffer {
public:
    explicit KeptBuffer(const KeepPolicy& policy);
    ~KeptBuffer();
    KeptBuffer(const KeptBuffer&) = delete;
    KeptBuffer& operator=(const KeptBuffer&) = delete;

    char* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

    /// Starts a use: gives the memory back first when the buffer was idle for the policy's period.
    void beginUse();
    /// Makes room for `needed` bytes; the contents are kept.
    void reserve(std::size_t needed, std::size_t ceiling = SIZE_MAX);
    /// Ends a use: gives the memory back when above the kept capacity, else keeps it and starts
    /// the idle period.
    void endUse();
    /// Gives the whole pages inside [offset, offset + length) back at once when the buffer is above
    /// the kept capacity (endUse will release it anyway): a large message copied out piece by piece
    /// is then never held twice. Those bytes read as zero afterwards. Does nothing for a kept buffer.
    void discard(std::size_t offset, std::size_t length);
    /// Gives the memory back when the buffer was idle for the policy's period.
    void releaseIfIdle();
    void release();

private:
    KeepPolicy policy_;
    char* data_;
    std::size_t capacity_;
    std::chrono::steady_clock::time_point lastUse_;
};

/// A byte vector kept between uses under a KeepPolicy, for code that fills a std::vector
/// (decoders). Used on one thread at a time.
class KeptVector {
public:
    explicit KeptVector(const KeepPolicy& policy);

    /// Starts a use: the vector, empty, with its kept capacity (none after an idle period).
    std::vector<std::uint8_t>& beginUse();
    /// Ends a use: empties the vector, and gives its memory back when above the kept capacity.
    void endUse();
    std::size_t capacity() const { return bytes_.capacity(); }

private:
    KeepPolicy policy_;
    std::vector<std::uint8_t> bytes_;
    std::chrono::steady_clock::time_point lastUse_;
};

/// Ends a KeptVector's use when the scope is left, also by an exception.
struct KeptVectorUse {
    KeptVector& kept;
    ~KeptVectorUse() { kept.endUse(); }
};

namespace detail {
/// The clock of the keep policies' idle periods (steady_clock::now by default), replaceable so
/// that tests need not sleep. Thread-safe.
typedef std::chrono::steady_clock::time_point (*KeepClock)();
void setKeepClock(KeepClock clock);
std::chrono::steady_clock::time_point keepClockNow();
}  // namespace detail

}  // namespace util
}  // namespace system
}  // namespace kiro
