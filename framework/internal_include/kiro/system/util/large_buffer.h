#pragma once

// Sizing of large byte buffers that are about to be overwritten whole (map cells, stream
// buffers), and buffers kept between uses. Filling fresh memory costs one page fault per 4 KiB,
// which for tens of MiB costs more than the copy itself; asking for transparent huge pages cuts
// that by 512. Nothing here throws except std::bad_alloc; the advice is best effort and never
// changes the buffer's contents. Kept buffers are given back by one process-wide thread when
// they have been idle for their period (KeepPolicy).

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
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
/// than `keepCapacity`, and else once `idle` has passed since the end of its last use. The idle
/// release needs no further call on the owning thread: the process's keep reclaimer, one thread
/// started with the first kept memory, frees it when the period ends (see detail::KeepEntry).
struct KeepPolicy {
    std::size_t keepCapacity;
    std::chrono::steady_clock::duration idle;
};

/// Empties a container (a vector or a string) whose contents are spent. Storage up to `keepCapacity`
/// (in elements) stays for the next fill; larger storage moves into the result, so that it is freed
/// wherever the caller drops that (outside a lock, say).
template <class Container>
Container emptyKeeping(Container& container, std::size_t keepCapacity) {
    Container spent;
    if (container.capacity() > keepCapacity) spent.swap(container);
    container.clear();
    return spent;
}

/// Capacity to grow to for `needed` bytes from `capacity`: doubling from 64 KiB, by half from
/// 8 MiB (a large message leaves less unused room behind it), never beyond `ceiling` unless
/// `needed` is.
std::size_t grownCapacity(std::size_t capacity, std::size_t needed, std::size_t ceiling);

namespace detail {

/// The clock of the keep policies' idle periods (steady_clock::now by default), replaceable so
/// that tests need not sleep. Thread-safe.
typedef std::chrono::steady_clock::time_point (*KeepClock)();
void setKeepClock(KeepClock clock);
std::chrono::steady_clock::time_point keepClockNow();

/// A kept buffer's place with the keep reclaimer. Between uses the reclaimer may free the buffer
/// (through `freeMemory(owner)`) once its idle period has passed; during a use (take .. give) it
/// leaves it alone, so the owning thread needs no lock to touch its memory. The reclaimer thread
/// sleeps while no buffer holds memory, and is stopped and joined when the process exits.
class KeepEntry {
public:
    typedef void (*FreeMemory)(void* owner);

    KeepEntry(const KeepPolicy& policy, FreeMemory freeMemory, void* owner);
    ~KeepEntry();
    KeepEntry(const KeepEntry&) = delete;
    KeepEntry& operator=(const KeepEntry&) = delete;

    /// Starts a use on the calling thread; waits out a reclaim of this buffer in progress.
    void take();
    /// Ends the use: the buffer now holds `bytes`, which the reclaimer frees after the idle period.
    void give(std::size_t bytes);
    /// Bytes the buffer held at the end of its last use, 0 once they were given back. Any thread.
    std::size_t keptBytes() const { return kept_.load(std::memory_order_acquire); }
    const KeepPolicy& policy() const { return policy_; }

private:
    friend class KeepReclaimer;
    KeepPolicy policy_;
    FreeMemory freeMemory_;
    void* owner_;
    std::atomic<int> state_;
    std::atomic<std::size_t> kept_;
    std::chrono::steady_clock::time_point lastUse_;  // written in a use, read by the reclaimer
    KeepEntry* prev_;                                // the reclaimer's list, under its mutex
    KeepEntry* next_;
};

/// Bytes held between uses by all kept buffers of the process.
std::size_t keptBytes();
/// Gives back, on the calling thread, every kept buffer whose idle period has passed: what the
/// reclaimer thread does when a period ends.
void reclaimIdleKeptBuffers();
/// Makes the reclaimer thread look again at once (after a test moved the keep clock).
void keepClockChanged();

}  // namespace detail

/// A malloc'd byte buffer that keeps its capacity between uses under a KeepPolicy. Growing
/// keeps the contents (realloc: large buffers are remapped, not copied); between uses the keep
/// reclaimer may free it, so data() and the contents are valid only inside a use. Used on one
/// thread at a time. Throws std::bad_alloc when it cannot grow.
class KeptBuffer {
public:
    explicit KeptBuffer(const KeepPolicy& policy);
    ~KeptBuffer();
    KeptBuffer(const KeptBuffer&) = delete;
    KeptBuffer& operator=(const KeptBuffer&) = delete;

    /// The memory, inside a use only.
    char* data() const { return data_; }
    /// Bytes allocated; may be read at any time.
    std::size_t capacity() const { return capacity_.load(std::memory_order_acquire); }
    bool inUse() const { return inUse_; }

    /// Starts a use (nothing when one is open): from now until endUse the memory stays.
    void beginUse();
    /// Makes room for `needed` bytes, inside a use; the contents are kept.
    void reserve(std::size_t needed, std::size_t ceiling = SIZE_MAX);
    /// Ends a use (nothing when none is open): gives the memory back when above the kept capacity,
    /// else keeps it for the idle period.
    void endUse();
    /// Inside a use: gives the whole pages inside [offset, offset + length) back at once when the
    /// buffer is above the kept capacity (endUse will release it anyway): a large message copied out
    /// piece by piece is then never held twice. Those bytes read as zero afterwards. Does nothing for
    /// a kept buffer.
    void discard(std::size_t offset, std::size_t length);
    /// Gives the memory back now and ends a use that is open.
    void release();

private:
    static void freeMemory_(void* self);

    char* data_;
    std::atomic<std::size_t> capacity_;
    bool inUse_;
    detail::KeepEntry entry_;  // last: leaves the reclaimer before the members above go
};

/// A byte container (std::vector<std::uint8_t> or std::string) kept between uses under a
/// KeepPolicy, for code that fills one (decoders, request texts). Used on one thread at a time.
template <class Bytes>
class KeptBytes {
public:
    explicit KeptBytes(const KeepPolicy& policy) : inUse_(false), entry_(policy, &freeMemory_, this) {}
    ~KeptBytes() {
        if (!inUse_) entry_.take();
    }
    KeptBytes(const KeptBytes&) = delete;
    KeptBytes& operator=(const KeptBytes&) = delete;

    /// Starts a use: the container, empty, with its kept capacity (none once the reclaimer took it).
    Bytes& beginUse() {
        if (!inUse_) {
            entry_.take();
            inUse_ = true;
        }
        bytes_.clear();
        return bytes_;
    }
    /// Ends a use: empties the container, and gives its memory back when above the kept capacity.
    void endUse() {
        if (!inUse_) return;
        (void)emptyKeeping(bytes_, entry_.policy().keepCapacity);
        inUse_ = false;
        const std::size_t held = bytes_.capacity() > Bytes().capacity() ? bytes_.capacity() : 0;
        entry_.give(held);
    }
    bool inUse() const { return inUse_; }
    /// Bytes held between uses (0 once given back); may be read from any thread.
    std::size_t capacity() const { return entry_.keptBytes(); }

private:
    static void freeMemory_(void* self) { Bytes().swap(static_cast<KeptBytes*>(self)->bytes_); }

    Bytes bytes_;
    bool inUse_;
    detail::KeepEntry entry_;  // last: leaves the reclaimer before the container goes
};

typedef KeptBytes<std::vector<std::uint8_t> > KeptVector;
typedef KeptBytes<std::string> KeptString;

/// Ends a kept buffer's or container's use when the scope is left, also by an exception.
template <class Kept>
struct KeptUse {
    Kept& kept;
    ~KeptUse() { kept.endUse(); }
};
typedef KeptUse<KeptVector> KeptVectorUse;

}  // namespace util
}  // namespace system
}  // namespace kiro
