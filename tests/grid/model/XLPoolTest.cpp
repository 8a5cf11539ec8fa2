#include "XLPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

using namespace ql;

namespace {

// Enough objects to need several slabs (the first holds 64 KB).
constexpr int kMany = 5000;

std::vector<void*> takeMany(TXLSlabPool& pool, int n)
{
    std::vector<void*> blocks;
    for (int i = 0; i < n; ++i) {
        void* p = pool.Allocate();
        std::memset(p, i & 0xFF, pool.ObjectSize());
        blocks.push_back(p);
    }
    return blocks;
}

TEST(XLSlabPool, SizesRoundUpToSixteen)
{
    const struct {
        size_t asked, got;
    } cases[] = { { 1, 16 }, { 16, 16 }, { 17, 32 }, { 100, 112 }, { 512, 512 } };
    for (const auto& c : cases)
        EXPECT_EQ(TXLSlabPool(c.asked).ObjectSize(), c.got) << c.asked;
}

// Blocks are apart, aligned, and keep what was written into them while others are taken.
TEST(XLSlabPool, BlocksDoNotOverlap)
{
    TXLSlabPool pool(40);
    const std::vector<void*> blocks = takeMany(pool, kMany);
    EXPECT_EQ(pool.Live(), size_t(kMany));
    EXPECT_GT(pool.SlabCount(), 2u);
    std::set<uintptr_t> starts;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % 16, 0u);
        for (size_t k = 0; k < pool.ObjectSize(); ++k)
            ASSERT_EQ(bytes[k], i & 0xFF) << i;
        starts.insert(reinterpret_cast<uintptr_t>(bytes));
    }
    ASSERT_EQ(starts.size(), blocks.size());
    uintptr_t previous = 0;
    for (uintptr_t s : starts) {
        EXPECT_GE(s - previous, pool.ObjectSize());
        previous = s;
    }
    for (void* p : blocks)
        pool.Free(p);
    EXPECT_EQ(pool.Live(), 0u);
}

// A freed block is taken again before new room; once all are free the slabs are kept and used
// again from the first, and only Trim gives them back.
TEST(XLSlabPool, FreedBlocksAndSlabsAreUsedAgain)
{
    TXLSlabPool pool(64);
    std::vector<void*> blocks = takeMany(pool, kMany);
    const size_t slabs = pool.SlabCount();
    const size_t bytes = pool.SlabBytes();
    void* middle = blocks[kMany / 2];
    pool.Free(middle);
    EXPECT_EQ(pool.Allocate(), middle);
    EXPECT_FALSE(pool.Trim());

    void* first = blocks.front();
    for (void* p : blocks)
        pool.Free(p);
    EXPECT_EQ(pool.SlabCount(), slabs);
    EXPECT_EQ(pool.Allocate(), first);
    pool.Free(first);

    blocks = takeMany(pool, kMany);
    EXPECT_EQ(pool.SlabCount(), slabs) << "the kept slabs hold as many blocks as before";
    EXPECT_EQ(pool.SlabBytes(), bytes);
    for (void* p : blocks)
        pool.Free(p);
    EXPECT_TRUE(pool.Trim());
    EXPECT_EQ(pool.SlabCount(), 0u);
    EXPECT_EQ(pool.SlabBytes(), 0u);
    void* again = pool.Allocate();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(pool.SlabCount(), 1u);
    pool.Free(again);
}

// The shared pools behind cells and row lists: whatever size is asked, a block of it comes back
// (from a pool up to the largest pooled size, from the heap beyond), and freeing it balances.
TEST(XLPool, SharedAllocationBalances)
{
    const size_t before = XLPoolBytesInUse();
    std::vector<std::pair<void*, size_t>> blocks;
    for (size_t bytes : { size_t(1), size_t(24), size_t(200), kXLPoolLargest, kXLPoolLargest + 1, size_t(4000) }) {
        void* p = XLPoolAllocate(bytes);
        std::memset(p, 0xAB, bytes);
        blocks.emplace_back(p, bytes);
    }
    for (const auto& [p, bytes] : blocks)
        XLPoolFree(p, bytes);
    EXPECT_EQ(XLPoolBytesInUse(), before);
    XLPoolTrim();
}

} // namespace
