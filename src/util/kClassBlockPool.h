#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

// Blocks of one size for the objects a large model makes by the hundred thousand (its diagram
// controls), from mappings of their own. Memory the system hands out is zeroed at its first touch,
// which costs the open of a model of 130,000 objects a sixth of its time: a pool told ahead how
// many blocks will be taken maps them at once and has a thread of its own touch them while the
// caller reads its rows. A freed block goes to the next one taken; when no block is taken any
// more, the mappings but the first go back to the system.
class kClassBlockPool
{
public:
    // Blocks of pBlockSize bytes (rounded up to the alignment), taken from mappings of at least
    // pMappingSize bytes.
    explicit kClassBlockPool(std::size_t pBlockSize, std::size_t pMappingSize = kMappingSize);
    ~kClassBlockPool();
    kClassBlockPool(const kClassBlockPool&) = delete;
    kClassBlockPool& operator=(const kClassBlockPool&) = delete;

    static constexpr std::size_t kAlignment = 16;
    static constexpr std::size_t kMappingSize = std::size_t(4) << 20;

    // A block, aligned to kAlignment; throws std::bad_alloc when the system has no memory.
    void* cAllocate();
    // Gives back a block taken from this pool.
    void cRelease(void* pBlock);
    // Readies memory for pBlocks more blocks than the free ones, touched by a thread of the pool's
    // own; cAllocate takes them whether or not the touch has reached them.
    void cReserve(std::size_t pBlocks);
    std::size_t cBlockSize() const { return FBlockSize; }
    // Blocks taken and not given back, and the mappings held.
    std::size_t cTaken() const;
    std::size_t cMappings() const;
    // Waits for the touch of reserved memory to end.
    void cSettle();

    // Whether the controls take their memory from pools: not in a build with the address
    // sanitizer, which checks each control's memory on its own only when it comes from the heap.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kForControls = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kForControls = false;
#else
    static constexpr bool kForControls = true;
#endif
#else
    static constexpr bool kForControls = true;
#endif

private:
    struct FreeBlock
    {
        FreeBlock* Next;
    };
    struct Mapping
    {
        char* Start;
        std::size_t Size;
    };
    // Maps pBytes more (at least the mapping size); the cursor moves there when it stands at the end.
    Mapping FMap(std::size_t pBytes);
    // The next mapping after the cursor's, or a new one.
    void FNextMapping();
    void FKeepFirst();
    void FJoin();

    const std::size_t FBlockSize;
    const std::size_t FMappingSize;
    mutable std::mutex FMutex;
    FreeBlock* FFree = nullptr;
    std::size_t FFreeCount = 0;
    char* FCursor = nullptr;
    char* FEnd = nullptr;
    // The mapping the cursor is in; those after it are reserved and not yet reached.
    std::size_t FCurrent = 0;
    std::size_t FTaken = 0;
    std::vector<Mapping> FMappings;
    std::thread FToucher;
};

// The pool of T's blocks, made at its first use and never destroyed: a T freed while the program
// ends still gives its block back.
template <typename T>
kClassBlockPool& kfgBlockPoolOf()
{
    static kClassBlockPool* const pool = new kClassBlockPool(sizeof(T));
    return *pool;
}

// T's own operator new and delete: a block of T's pool where pools serve, the heap otherwise and
// for a derived class's other size.
template <typename T>
void* kfgPooledNew(std::size_t pSize)
{
    static_assert(alignof(T) <= kClassBlockPool::kAlignment);
    if (!kClassBlockPool::kForControls || pSize != sizeof(T))
        return ::operator new(pSize);
    return kfgBlockPoolOf<T>().cAllocate();
}

template <typename T>
void kfgPooledDelete(void* pBlock, std::size_t pSize) noexcept
{
    if (!kClassBlockPool::kForControls || pSize != sizeof(T))
        ::operator delete(pBlock);
    else
        kfgBlockPoolOf<T>().cRelease(pBlock);
}

// Readies T's pool for pBlocks more, where pools serve.
template <typename T>
void kfgPooledReserve(std::size_t pBlocks)
{
    if (kClassBlockPool::kForControls)
        kfgBlockPoolOf<T>().cReserve(pBlocks);
}
