#pragma once

#include "PlatformExport.h"

// How the C library's heap serves this process.
namespace HeapSettings {
// Freed small blocks join their free neighbours at once instead of waiting in per-size lists.
// A layout run frees the whole previous layout (hundreds of thousands of small records) and then
// lays a new one: with the waiting lists, the first larger request merged them all in one pass
// over the heap, and the new records were scattered over it. Called once at program start.
TALBRIX_PLATFORM_EXPORT void CoalesceFreedBlocks();
// Memory a call or a layout run frees stays with the process for the next one: blocks up to a few
// megabytes come from the heap instead of being mapped and unmapped one by one, and a heap gives
// back its free top only beyond a bound. Otherwise a server thread returns its heap's top after
// every call, and the planner after every list it frees, and each faults every page of it in again
// on the next. Called once at program start.
TALBRIX_PLATFORM_EXPORT void KeepFreedMemoryForReuse();

// While one lives, where KeepFreedMemoryForReuse bounds the heap: blocks of up to 32 MiB come from
// the heap, and a free top of up to 64 MiB stays; then the bounds of KeepFreedMemoryForReuse again.
// For work that asks for the same large blocks over and over: Qt's PDF engine takes two blocks of
// 10 MiB for every page it writes, each else mapped, faulted in and unmapped anew.
class TALBRIX_PLATFORM_EXPORT TLargeBlocksKept
{
public:
    TLargeBlocksKept();
    ~TLargeBlocksKept();
    TLargeBlocksKept(const TLargeBlocksKept&) = delete;
    TLargeBlocksKept& operator=(const TLargeBlocksKept&) = delete;
};
} // namespace HeapSettings
