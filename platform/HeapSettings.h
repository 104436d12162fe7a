#pragma once

#include "PlatformExport.h"

// How the C library's heap serves this process.
namespace HeapSettings {
// Freed small blocks join their free neighbours at once instead of waiting in per-size lists.
// A layout run frees the whole previous layout (hundreds of thousands of small records) and then
// lays a new one: with the waiting lists, the first larger request merged them all in one pass
// over the heap, and the new records were scattered over it. Called once at program start.
TALBRIX_PLATFORM_EXPORT void CoalesceFreedBlocks();
} // namespace HeapSettings
