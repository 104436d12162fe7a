#pragma once

// Benchmarks of work the planner does run on the heap as the planner sets it up.
// TALBRIX_BENCH_DEFAULT_HEAP=1 leaves glibc's default, to compare.
#include "HeapSettings.h"

#include <QtGlobal>

inline void SetUpHeapAsPlanner()
{
    if (qEnvironmentVariableIntValue("TALBRIX_BENCH_DEFAULT_HEAP") != 1) {
        HeapSettings::CoalesceFreedBlocks();
        HeapSettings::KeepFreedMemoryForReuse();
    }
}
