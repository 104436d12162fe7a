/*
 * Tunes glibc's malloc through mallopt, and does nothing with other C libraries. The bounds are
 * process-wide, so a flag and a count of living TLargeBlocksKept objects, both under one mutex,
 * decide which pair applies.
 */
#include "HeapSettings.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <mutex>

namespace {
constexpr int MmapThreshold = 4 * 1024 * 1024;
constexpr int TrimThreshold = 16 * 1024 * 1024;
constexpr int LargeMmapThreshold = 32 * 1024 * 1024;
constexpr int LargeTrimThreshold = 64 * 1024 * 1024;

std::mutex BoundsLock;
bool Bounded = false; // KeepFreedMemoryForReuse set the bounds
int LargeBlocksKept = 0;

void SetBounds(int mmapThreshold, int trimThreshold)
{
#if defined(__GLIBC__)
    // Setting either value also stops glibc from adjusting the mmap threshold by itself, so the
    // bounds stay as given here.
    mallopt(M_MMAP_THRESHOLD, mmapThreshold);
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
#else
    (void)mmapThreshold;
    (void)trimThreshold;
#endif
}
} // namespace

void HeapSettings::CoalesceFreedBlocks()
{
#if defined(__GLIBC__)
    // The per-thread caches of recently freed blocks stay: they serve the quick reuse.
    mallopt(M_MXFAST, 0);
#endif
}

void HeapSettings::KeepFreedMemoryForReuse()
{
    const std::lock_guard lock(BoundsLock);
    Bounded = true;
    if (LargeBlocksKept == 0)
        SetBounds(MmapThreshold, TrimThreshold);
}

HeapSettings::TLargeBlocksKept::TLargeBlocksKept()
{
    const std::lock_guard lock(BoundsLock);
    // Counted even when not Bounded, so the destructor's decrement always matches.
    if (LargeBlocksKept++ == 0 && Bounded)
        SetBounds(LargeMmapThreshold, LargeTrimThreshold);
}

HeapSettings::TLargeBlocksKept::~TLargeBlocksKept()
{
    const std::lock_guard lock(BoundsLock);
    // With two alive, the first to go leaves 1 and the large bounds; the second reaches 0 and
    // restores the smaller ones.
    if (--LargeBlocksKept == 0 && Bounded)
        SetBounds(MmapThreshold, TrimThreshold);
}
