#include "ServerHeap.h"

#include <algorithm>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// A heap of a thread is reserved in pieces of 64 MiB; padding its top to a whole piece lets a heap
// that asks for huge pages (as the service starts it) take them on all of it, and a
// calculation of a large roof fits in a few pieces.
constexpr int TopPadBytes = 64 * 1024 * 1024;
} // namespace

void ServerHeap::KeepMemoryForTheNextCalculation()
{
#if defined(__GLIBC__)
    mallopt(M_TOP_PAD, TopPadBytes);
    mallopt(M_ARENA_MAX, static_cast<int>(std::max(2u, std::thread::hardware_concurrency())));
#endif
}
