#include "ServerHeap.h"

#include <algorithm>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; Debian ships its header only with clang's.
extern "C" void __sanitizer_purge_allocator();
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

void ServerHeap::GiveBackWhatACalculationLeft()
{
#if defined(__SANITIZE_ADDRESS__)
    // A build with the address sanitizer allocates through the sanitizer's own heap.
    __sanitizer_purge_allocator();
#elif defined(__GLIBC__)
    malloc_trim(TopPadBytes);
#endif
}
