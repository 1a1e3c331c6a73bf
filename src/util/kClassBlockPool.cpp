#include "util/kClassBlockPool.h"

#include <sys/mman.h>

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VIMO_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIMO_POOL_POISON 1
#endif
#endif
#ifdef VIMO_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace {

std::size_t roundUp(std::size_t pValue, std::size_t pUnit)
{
    return (pValue + pUnit - 1) / pUnit * pUnit;
}

constexpr std::size_t kPage = 4096;

// A block given back, or not yet taken, is no one's memory: a read or a write of it is a fault
// the sanitizer's build reports.
void poison(void* pStart, std::size_t pSize)
{
#ifdef VIMO_POOL_POISON
    ASAN_POISON_MEMORY_REGION(pStart, pSize);
#else
    (void)pStart;
    (void)pSize;
#endif
}

void unpoison(void* pStart, std::size_t pSize)
{
#ifdef VIMO_POOL_POISON
    ASAN_UNPOISON_MEMORY_REGION(pStart, pSize);
#else
    (void)pStart;
    (void)pSize;
#endif
}

// Has the system back the pages with memory, as a write would, without writing: the caller may
// be writing to those it took already. Where the system cannot, the first writes do it.
void touch(char* pStart, std::size_t pSize)
{
#ifdef MADV_POPULATE_WRITE
    // In steps, so that the pages the caller reaches first are ready first.
    constexpr std::size_t step = std::size_t(2) << 20;
    for (std::size_t done = 0; done < pSize; done += step)
        if (madvise(pStart + done, pSize - done < step ? pSize - done : step, MADV_POPULATE_WRITE) != 0)
            return;
#else
    (void)pStart;
    (void)pSize;
#endif
}

}  // namespace

kClassBlockPool::kClassBlockPool(std::size_t pBlockSize, std::size_t pMappingSize)
    : FBlockSize(roundUp(pBlockSize < sizeof(FreeBlock) ? sizeof(FreeBlock) : pBlockSize, kAlignment)),
      FMappingSize(roundUp(pMappingSize < FBlockSize ? FBlockSize : pMappingSize, kPage))
{
}

kClassBlockPool::~kClassBlockPool()
{
    FJoin();
    for (const Mapping& m : FMappings) {
        unpoison(m.Start, m.Size);
        munmap(m.Start, m.Size);
    }
}

void kClassBlockPool::FJoin()
{
    if (FToucher.joinable())
        FToucher.join();
}

kClassBlockPool::Mapping kClassBlockPool::FMap(std::size_t pBytes)
{
    const std::size_t size = roundUp(pBytes < FMappingSize ? FMappingSize : pBytes, kPage);
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const Mapping m{static_cast<char*>(mapped), size};
    try {
        FMappings.push_back(m);
    } catch (...) {
        munmap(mapped, size);
        throw;
    }
    poison(m.Start, m.Size);
    if (FMappings.size() == 1) {
        FCurrent = 0;
        FCursor = m.Start;
        FEnd = m.Start + m.Size / FBlockSize * FBlockSize;
    }
    return m;
}

void kClassBlockPool::FNextMapping()
{
    if (FMappings.empty()) {
        FMap(FMappingSize);
        return;
    }
    if (FCurrent + 1 == FMappings.size())
        FMap(FMappingSize);
    ++FCurrent;
    const Mapping& m = FMappings[FCurrent];
    FCursor = m.Start;
    FEnd = m.Start + m.Size / FBlockSize * FBlockSize;
}

void kClassBlockPool::FKeepFirst()
{
    FJoin();
    if (FMappings.empty())
        return;
    // A first mapping larger than the usual one was reserved for a large model: it goes too.
    const std::size_t kept = FMappings.front().Size <= FMappingSize ? 1 : 0;
    for (std::size_t i = kept; i < FMappings.size(); ++i) {
        unpoison(FMappings[i].Start, FMappings[i].Size);
        munmap(FMappings[i].Start, FMappings[i].Size);
    }
    FMappings.resize(kept);
    FFree = nullptr;
    FFreeCount = 0;
    FCurrent = 0;
    if (!kept) {
        FCursor = FEnd = nullptr;
        return;
    }
    const Mapping& first = FMappings.front();
    poison(first.Start, first.Size);
    FCursor = first.Start;
    FEnd = first.Start + first.Size / FBlockSize * FBlockSize;
}

void* kClassBlockPool::cAllocate()
{
    const std::lock_guard<std::mutex> lock(FMutex);
    void* block = nullptr;
    if (FFree) {
        unpoison(FFree, FBlockSize);
        block = FFree;
        FFree = FFree->Next;
        --FFreeCount;
    } else {
        if (FCursor == FEnd)
            FNextMapping();
        block = FCursor;
        FCursor += FBlockSize;
        unpoison(block, FBlockSize);
    }
    ++FTaken;
    return block;
}

void kClassBlockPool::cRelease(void* pBlock)
{
    if (!pBlock)
        return;
    const std::lock_guard<std::mutex> lock(FMutex);
    if (--FTaken == 0) {
        // The last block back (the model closed): the memory goes back to the system, all but
        // the first mapping, which the next blocks fill from its start.
        FKeepFirst();
        return;
    }
    auto* freed = static_cast<FreeBlock*>(pBlock);
    freed->Next = FFree;
    FFree = freed;
    ++FFreeCount;
    poison(pBlock, FBlockSize);
}

void kClassBlockPool::cReserve(std::size_t pBlocks)
{
    const std::lock_guard<std::mutex> lock(FMutex);
    FJoin();
    // What the free blocks, the rest of the cursor's mapping and the mappings after it hold.
    std::size_t ready = FFreeCount + std::size_t(FEnd - FCursor) / FBlockSize;
    for (std::size_t i = FCurrent + 1; i < FMappings.size(); ++i)
        ready += FMappings[i].Size / FBlockSize;
    if (pBlocks <= ready)
        return;
    // A pool without memory yet takes its blocks from the new mapping first.
    const Mapping m = FMap((pBlocks - ready) * FBlockSize);
    // A few blocks are not worth a thread: their first writes back them as soon.
    if (m.Size <= FMappingSize)
        return;
    try {
        FToucher = std::thread(touch, m.Start, m.Size);
    } catch (...) {
        // Without a thread the first writes back the pages, as without a reserve.
    }
}

void kClassBlockPool::cSettle()
{
    const std::lock_guard<std::mutex> lock(FMutex);
    FJoin();
}

std::size_t kClassBlockPool::cTaken() const
{
    const std::lock_guard<std::mutex> lock(FMutex);
    return FTaken;
}

std::size_t kClassBlockPool::cMappings() const
{
    const std::lock_guard<std::mutex> lock(FMutex);
    return FMappings.size();
}
