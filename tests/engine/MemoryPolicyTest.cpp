// glibc's own allocator only: the sanitizers bring theirs.
#include <cstdlib>  // defines __GLIBC__
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "engine/core/MemoryPolicy.h"

namespace {

// What glibc holds in blocks mapped on their own, and free inside its heaps, in bytes.
std::size_t MappedBytes() { return mallinfo2().hblkhd; }
std::size_t FreeInHeaps() { return mallinfo2().fordblks; }

// A picture-sized block freed and another taken: the second must be mapped on its own too, so
// that freeing it gives its pages back, not be cut from a grown heap, where glibc's moving
// threshold would put it after the first was freed. The blocks are larger than the free space in
// the heaps, which would otherwise serve them whatever the threshold.
TEST(MemoryPolicy, LargeBlocksStayMappedOnTheirOwnAfterOneIsFreed) {
    engine::ApplyMemoryPolicy();
    const std::size_t size = std::max<std::size_t>(4u << 20, FreeInHeaps() + (1u << 20));
    // glibc moves its threshold no higher than 32 MiB: past that both ways map the block.
    if (size > (32u << 20)) GTEST_SKIP() << "the heaps hold " << FreeInHeaps() << " free bytes";
    void* first = std::malloc(size);
    ASSERT_TRUE(first);
    std::memset(first, 1, size);
    std::free(first);
    const std::size_t before = MappedBytes();
    void* second = std::malloc(size);
    ASSERT_TRUE(second);
    std::memset(second, 2, size);
    EXPECT_GE(MappedBytes(), before + size) << "the second block came from the heap";
    std::free(second);
    EXPECT_LT(MappedBytes(), before + size) << "the block stayed mapped after it was freed";
}

}  // namespace
#endif
