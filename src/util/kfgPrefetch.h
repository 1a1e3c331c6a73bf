#pragma once

#include <cstddef>
#include <cstdint>

// Asks for the memory of a pass's next items while it reads the present one: a pass over every
// control of a large model otherwise waits on each control's lines one by one.

// Every cache line the bytes touch: a field across a line end is wanted whole.
inline void kfgPrefetchRange(const void* pStart, size_t pBytes)
{
    constexpr uintptr_t line = 64;
    const uintptr_t start = reinterpret_cast<uintptr_t>(pStart);
    for (uintptr_t at = start & ~(line - 1); at < start + pBytes; at += line)
        __builtin_prefetch(reinterpret_cast<const void*>(at));
}

// The lines from the first field given to the end of the last one.
template <typename Field>
inline void kfgPrefetchFields(const void* pFirst, const Field& pLast)
{
    const char* first = static_cast<const char*>(pFirst);
    const char* end = reinterpret_cast<const char*>(&pLast) + sizeof(Field);
    if (end > first)
        kfgPrefetchRange(first, size_t(end - first));
}
