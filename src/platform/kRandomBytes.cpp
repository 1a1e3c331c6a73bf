/*
 * Fills the caller's buffer through libsodium, which is started once, on first use.
 */
#include "platform/kRandomBytes.h"

#include <sodium.h>

bool kfgRandomBytes(unsigned char* pBytes, std::size_t pCount)
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        return false;
    randombytes_buf(pBytes, pCount);
    return true;
}
