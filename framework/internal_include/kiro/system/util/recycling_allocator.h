#pragma once

// An allocator for node containers whose nodes come and go at a steady rate (pending requests): a
// freed node is kept by the freeing thread, up to a small number per node size, and handed to that
// thread's next allocation of the same size instead of going back to the heap.

#include <cstddef>
#include <new>

namespace kiro {
namespace system {
namespace util {

namespace detail {

// One thread's kept blocks of one size.
template <std::size_t Size>
class BlockCache {
public:
    /// Blocks kept per thread and size; more in flight are freed as usual.
    static const std::size_t C_KEPT = 64;

    static void* take() {
        List& list = list_();
        if (list.head == nullptr) return nullptr;
        Block* block = list.head;
        list.head = block->next;
        --list.count;
        return block;
    }

    /// False when the block is not kept (the caller frees it).
    static bool give(void* p) {
        List& list = list_();
        if (list.closed || list.count >= C_KEPT) return false;
        Block* block = static_cast<Block*>(p);
        block->next = list.head;
        list.head = block;
        ++list.count;
        return true;
    }

private:
    struct Block {
        Block* next;
    };
    // Trivially destructible, so that it stays usable while the thread's other objects are destroyed;
    // the reaper frees its blocks when the thread ends and closes it to later gifts.
    struct List {
        Block* head;
        std::size_t count;
        bool closed;
    };
    struct Reaper {
        List* list = nullptr;
        ~Reaper() {
            list->closed = true;
            while (list->head != nullptr) {
                Block* block = list->head;
                list->head = block->next;
                ::operator delete(block);
            }
            list->count = 0;
        }
    };

    static List& list_() {
        static thread_local List list{nullptr, 0, false};
        static thread_local Reaper reaper;
        reaper.list = &list;
        return list;
    }
};

}  // namespace detail

/// A stateless allocator (all instances equal) that recycles single nodes per thread, see above.
template <class T>
class RecyclingAllocator {
public:
    typedef T value_type;

    RecyclingAllocator() noexcept {}
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1) {
            if (void* p = Cache::take()) return static_cast<T*>(p);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }

    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1 && Cache::give(p)) return;
        ::operator delete(p);
    }

    friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator&) { return true; }
    friend bool operator!=(const RecyclingAllocator&, const RecyclingAllocator&) { return false; }

private:
    static_assert(alignof(T) <= alignof(std::max_align_t), "blocks come from the plain operator new");
    typedef detail::BlockCache<(sizeof(T) < sizeof(void*) ? sizeof(void*) : sizeof(T))> Cache;
};

}  // namespace util
}  // namespace system
}  // namespace kiro
