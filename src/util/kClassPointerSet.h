#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A set of addresses in one flat table (open addressing, linear probing): a window holds one
// entry per control, and a node allocated for each of a large model's controls cost the open a
// share of its time and memory. Erased places are marked and reused; the table is made anew once
// the marks fill it.
class kClassPointerSet
{
public:
    std::size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }

    // Room for pCount addresses without a rehash.
    void reserve(std::size_t pCount)
    {
        if (pCount < FCount)
            pCount = FCount;
        if (pCount + FErased > FLimit())
            FRehash(FCapacityFor(pCount));
    }

    void clear()
    {
        FSlots.assign(FSlots.size(), nullptr);
        FCount = 0;
        FErased = 0;
    }

    // False when the address was held already.
    bool insert(const void* pKey)
    {
        if (!pKey)
            return false;
        if (FCount + FErased + 1 > FLimit())
            FRehash(FCapacityFor(FCount + 1));
        const std::size_t mask = FSlots.size() - 1;
        std::size_t at = FHash(pKey) & mask;
        std::size_t firstErased = SIZE_MAX;
        for (;; at = (at + 1) & mask) {
            const void* slot = FSlots[at];
            if (slot == pKey)
                return false;
            if (!slot)
                break;
            if (slot == FErasedMark() && firstErased == SIZE_MAX)
                firstErased = at;
        }
        if (firstErased != SIZE_MAX) {
            at = firstErased;
            --FErased;
        }
        FSlots[at] = pKey;
        ++FCount;
        return true;
    }

    // The number of addresses erased: 0 or 1.
    std::size_t erase(const void* pKey)
    {
        const std::size_t at = FFind(pKey);
        if (at == SIZE_MAX)
            return 0;
        FSlots[at] = FErasedMark();
        --FCount;
        ++FErased;
        return 1;
    }

    std::size_t count(const void* pKey) const { return FFind(pKey) == SIZE_MAX ? 0 : 1; }
    bool contains(const void* pKey) const { return count(pKey) != 0; }

private:
    // An address no control has: the mark of an erased place.
    static const void* FErasedMark() { return &FErasedByte; }
    static inline const char FErasedByte = 0;

    static std::size_t FHash(const void* pKey)
    {
        // Controls are aligned: the low bits carry nothing; the multiplication spreads the rest.
        const std::uint64_t bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(pKey)) >> 4;
        return std::size_t((bits * 0x9E3779B97F4A7C15ull) >> 16);
    }

    // At most seven places in eight taken (held or erased).
    std::size_t FLimit() const { return FSlots.size() - FSlots.size() / 8; }

    static std::size_t FCapacityFor(std::size_t pCount)
    {
        std::size_t capacity = 16;
        while (capacity - capacity / 8 < pCount + 1)
            capacity *= 2;
        return capacity;
    }

    std::size_t FFind(const void* pKey) const
    {
        if (!pKey || FSlots.empty() || pKey == FErasedMark())
            return SIZE_MAX;
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t at = FHash(pKey) & mask;; at = (at + 1) & mask) {
            const void* slot = FSlots[at];
            if (slot == pKey)
                return at;
            if (!slot)
                return SIZE_MAX;
        }
    }

    void FRehash(std::size_t pCapacity)
    {
        std::vector<const void*> old;
        old.swap(FSlots);
        FSlots.assign(pCapacity < 16 ? 16 : pCapacity, nullptr);
        const std::size_t mask = FSlots.size() - 1;
        for (const void* key : old) {
            if (!key || key == FErasedMark())
                continue;
            std::size_t at = FHash(key) & mask;
            while (FSlots[at])
                at = (at + 1) & mask;
            FSlots[at] = key;
        }
        FErased = 0;
    }

    std::vector<const void*> FSlots;
    std::size_t FCount = 0;
    std::size_t FErased = 0;
};
