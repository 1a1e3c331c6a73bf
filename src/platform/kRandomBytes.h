#pragma once

#include <cstddef>

// Bytes from the system's cryptographic generator (libsodium's, seeded by the kernel and safe
// across threads and forks); false when the generator could not be started.
bool kfgRandomBytes(unsigned char* pBytes, std::size_t pCount);
