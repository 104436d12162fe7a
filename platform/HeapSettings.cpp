#include "HeapSettings.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void HeapSettings::CoalesceFreedBlocks()
{
#if defined(__GLIBC__)
    // The per-thread caches of recently freed blocks stay: they serve the quick reuse.
    mallopt(M_MXFAST, 0);
#endif
}

void HeapSettings::KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
}
