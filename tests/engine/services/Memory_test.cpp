/*
 * Allocates 64 MiB, touches it and frees it, and checks that the Memory readings follow.
 */
#include "engine/services/Memory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using Engine::Memory;

TEST(Memory, TheLiveHeapAndTheResidentSizeFollowABlockHeldAndFreed) {
    const Memory::Usage before = Memory::Current();
    ASSERT_GT(before.residentBytes, 0);
    ASSERT_GT(before.liveHeapBytes, 0);
    EXPECT_GE(before.heldHeapBytes, before.liveHeapBytes);

    // Large enough to stand out from whatever else the test process does; every page touched so it is resident.
    constexpr int64_t kBlock = int64_t{64} << 20;
    auto* block = static_cast<volatile char*>(std::malloc(static_cast<size_t>(kBlock)));
    ASSERT_NE(block, nullptr);
    // Writing one byte per 4096 makes the system back the pages with real memory; an untouched
    // allocation could raise the heap figure but not the resident one.
    for (int64_t i = 0; i < kBlock; i += 4096) block[i] = 1;
    const Memory::Usage held = Memory::Current();
    EXPECT_GE(held.liveHeapBytes - before.liveHeapBytes, kBlock);
    EXPECT_GE(held.heldHeapBytes, held.liveHeapBytes);
    EXPECT_GE(held.residentBytes - before.residentBytes, kBlock * 9 / 10);

    std::free(const_cast<char*>(block));
    const Memory::Usage after = Memory::Current();
    // Half a block of slack leaves room for unrelated allocations between the two readings.
    EXPECT_LT(after.liveHeapBytes, held.liveHeapBytes - kBlock / 2);
}
