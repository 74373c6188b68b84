// kiro:threaded
#include "kiro/system/util/recycling_allocator.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <thread>

using kiro::system::util::RecyclingAllocator;

// A node freed on a thread is that thread's next node of the same size; one freed on another thread is
// kept there (and given back to the heap when that thread ends).
TEST(RecyclingAllocator, FreedNodeIsReusedByTheThreadThatFreedIt) {
    RecyclingAllocator<double> allocator;
    double* first = allocator.allocate(1);
    allocator.deallocate(first, 1);
    double* again = allocator.allocate(1);
    EXPECT_EQ(first, again);
    std::thread([&allocator, again] { allocator.deallocate(again, 1); }).join();
}

// Kept nodes are returned to the heap when their thread ends (the leak checker of the sanitizer build
// reports them otherwise), also nodes of containers that outlive the kept list's thread objects.
TEST(RecyclingAllocator, KeptNodesGoBackToTheHeapWhenTheThreadEnds) {
    typedef std::map<int, int, std::less<int>, RecyclingAllocator<std::pair<const int, int> > > Map;
    std::thread([] {
        static thread_local Map outliving;  // made before the kept list: destroyed after it
        Map map;
        for (int i = 0; i < 200; ++i) map[i] = i;
        map.clear();
        for (int i = 0; i < 10; ++i) outliving[i] = i;
    }).join();
    SUCCEED();
}
