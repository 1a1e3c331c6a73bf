// The flat set of addresses the model window keeps of its controls: every address inserted is
// found until it is erased, an erased place is reused without losing what lies beyond it in its
// run, and a table grown or made anew keeps every address it held.
#include "util/kClassPointerSet.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Addresses as the controls have them: distinct, aligned, from one block.
std::vector<const void*> addresses(std::vector<long long>& pBlock)
{
    std::vector<const void*> result;
    for (const long long& cell : pBlock)
        result.push_back(&cell);
    return result;
}

// The set and a reference set agree on every address of the block.
void expectSame(const kClassPointerSet& pSet, const std::set<const void*>& pReference,
                const std::vector<const void*>& pAll)
{
    ASSERT_EQ(pSet.size(), pReference.size());
    for (const void* address : pAll)
        ASSERT_EQ(pSet.count(address), pReference.count(address)) << address;
}

}  // namespace

TEST(PointerSet, InsertEraseAndCountAgreeWithAReferenceSetThroughGrowthAndReuse)
{
    std::vector<long long> block(5000);
    const std::vector<const void*> all = addresses(block);
    // Steps: insert a range, erase every k-th of a range, insert a range again.
    struct Step
    {
        bool Insert;
        size_t From, To, Every;
    };
    const std::vector<Step> steps = {
        {true, 0, 3000, 1},    // grows from empty through several tables
        {false, 0, 3000, 3},   // erased places in the middle of runs
        {true, 2000, 4000, 1}, // reinserted ones reuse erased places, others are new
        {false, 0, 4000, 1},   // everything erased: the table is all marks
        {true, 0, 5000, 2},    // marks give way to a table made anew
        {false, 1, 5000, 7},   // erasing what was never there changes nothing
        {true, 0, 5000, 5},    // inserting what is there already changes nothing
    };
    kClassPointerSet set;
    std::set<const void*> reference;
    for (const Step& step : steps) {
        for (size_t i = step.From; i < step.To; i += step.Every) {
            if (step.Insert)
                ASSERT_EQ(set.insert(all[i]), reference.insert(all[i]).second) << i;
            else
                ASSERT_EQ(set.erase(all[i]), reference.erase(all[i])) << i;
        }
        expectSame(set, reference, all);
    }
}

TEST(PointerSet, ManyControlsMadeAndFreedWhileFewStandLeaveNoMarkBehind)
{
    // Commands that make and free controls for a long time while the window holds few: the
    // marks of erased places fill the table and it is made anew without them, many times.
    std::vector<long long> block(20000);
    const std::vector<const void*> all = addresses(block);
    kClassPointerSet set;
    std::set<const void*> reference;
    const size_t standing = 100;
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_TRUE(set.insert(all[i])) << i;
        reference.insert(all[i]);
        if (i >= standing) {
            ASSERT_EQ(set.erase(all[i - standing]), 1u) << i;
            reference.erase(all[i - standing]);
        }
    }
    expectSame(set, reference, all);
}

TEST(PointerSet, ReserveAndClearKeepWhatTheyPromise)
{
    std::vector<long long> block(1000);
    const std::vector<const void*> all = addresses(block);
    kClassPointerSet set;
    for (size_t i = 0; i < 600; ++i)
        set.insert(all[i]);
    for (size_t i = 0; i < 600; i += 2)
        set.erase(all[i]);
    // A reserve smaller than what is held keeps every address; a larger one too.
    for (const size_t room : {size_t(10), size_t(5000)}) {
        set.reserve(room);
        ASSERT_EQ(set.size(), 300u);
        for (size_t i = 0; i < 600; ++i)
            ASSERT_EQ(set.count(all[i]), i % 2) << room << " " << i;
    }
    set.clear();
    EXPECT_TRUE(set.empty());
    for (const void* address : all)
        ASSERT_EQ(set.count(address), 0u);
    // The null address is never held.
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_EQ(set.count(nullptr), 0u);
    EXPECT_TRUE(set.insert(all[0]));
    EXPECT_EQ(set.size(), 1u);
}
