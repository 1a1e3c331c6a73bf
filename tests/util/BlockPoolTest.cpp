// The pool the diagram controls take their memory from: distinct aligned blocks that keep what is
// written into them, a freed block taken again, memory readied ahead without a new mapping when
// the blocks come and without touching what a block holds, and the memory given back when the
// last block is.
#include "util/kClassBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Fills the block with a pattern of its own index.
void fill(void* pBlock, std::size_t pSize, std::size_t pIndex)
{
    std::memset(pBlock, int(pIndex % 251) + 1, pSize);
}

bool holds(const void* pBlock, std::size_t pSize, std::size_t pIndex)
{
    const auto* bytes = static_cast<const unsigned char*>(pBlock);
    for (std::size_t i = 0; i < pSize; ++i)
        if (bytes[i] != (unsigned char)(pIndex % 251 + 1))
            return false;
    return true;
}

}  // namespace

TEST(BlockPool, BlocksAreDistinctAlignedAndKeepWhatIsWrittenAcrossMappings)
{
    // Sizes that round up, and blocks enough for several mappings of 64 KiB.
    for (const std::size_t size : {std::size_t(1), std::size_t(24), std::size_t(1176), std::size_t(1392)}) {
        SCOPED_TRACE(size);
        kClassBlockPool pool(size, 64 << 10);
        EXPECT_GE(pool.cBlockSize(), size);
        EXPECT_EQ(pool.cBlockSize() % kClassBlockPool::kAlignment, 0u);
        std::vector<void*> blocks;
        std::set<std::uintptr_t> seen;
        for (std::size_t i = 0; i < 400; ++i) {
            void* block = pool.cAllocate();
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % kClassBlockPool::kAlignment, 0u);
            ASSERT_TRUE(seen.insert(reinterpret_cast<std::uintptr_t>(block)).second) << i;
            fill(block, size, i);
            blocks.push_back(block);
        }
        EXPECT_EQ(pool.cTaken(), 400u);
        for (std::size_t i = 0; i < blocks.size(); ++i)
            ASSERT_TRUE(holds(blocks[i], size, i)) << i;
        // No two blocks overlap: each kept its own pattern above; a freed one is the next taken.
        pool.cRelease(blocks[7]);
        EXPECT_EQ(pool.cAllocate(), blocks[7]);
        for (void* block : blocks)
            pool.cRelease(block);
        EXPECT_EQ(pool.cTaken(), 0u);
    }
}

// Memory readied for the blocks to come holds them without a new mapping, and its touch leaves
// what the blocks taken meanwhile hold; the last block given back gives a reserved mapping back.
TEST(BlockPool, AReserveHoldsTheBlocksItWasMadeForAndTheLastBlockBackGivesItBack)
{
    const std::size_t size = 1392, count = 20000;
    kClassBlockPool pool(size, 64 << 10);
    void* first = pool.cAllocate();
    const std::size_t before = pool.cMappings();
    pool.cReserve(count);
    const std::size_t reserved = pool.cMappings();
    EXPECT_EQ(reserved, before + 1);
    std::vector<void*> blocks;
    // Written while the pool's thread may still be touching the same pages.
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(pool.cAllocate());
        fill(blocks.back(), size, i);
    }
    pool.cSettle();
    EXPECT_EQ(pool.cMappings(), reserved) << "the blocks reserved for came from the reserve";
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_TRUE(holds(blocks[i], size, i)) << i;
    // A reserve the free blocks and the rest of the reserve cover maps nothing.
    for (std::size_t i = 0; i < 100; ++i)
        pool.cRelease(blocks[i]);
    pool.cReserve(50);
    EXPECT_EQ(pool.cMappings(), reserved);

    for (std::size_t i = 100; i < count; ++i)
        pool.cRelease(blocks[i]);
    EXPECT_EQ(pool.cTaken(), 1u);
    pool.cRelease(first);
    EXPECT_EQ(pool.cTaken(), 0u);
    EXPECT_LE(pool.cMappings(), 1u) << "at most the first usual mapping is kept";
    // And the pool serves again from the start.
    void* again = pool.cAllocate();
    fill(again, size, 3);
    EXPECT_TRUE(holds(again, size, 3));
    pool.cRelease(again);
}
