#pragma once

// How the gateway's heap serves large calculations. A calculation takes some hundred megabytes of
// heap in small blocks; every page of it the process touches for the first time costs a fault, and
// on a virtual machine tens of thousands of them made the first calculation on a fresh gateway
// twice as slow as the next, and every later one that met a heap given back or one of another
// thread. Called first thing in main, before any thread starts.

namespace ServerHeap {
// Each heap keeps a calculation's worth of freed memory for the next one instead of giving it back
// and faulting it in again, and there are no more heaps than processors: the threads of the pool
// share them, so a calculation meets memory warm from the last one whichever thread serves it, and
// what the heaps keep stays bounded however many threads the pool has started.
void KeepMemoryForTheNextCalculation();
// Gives back to the system what the heaps hold beyond what they keep for the next calculation: after
// a peak of calculations at once they held it for good (2.8 GiB after eight large roofs).
void GiveBackWhatACalculationLeft();
} // namespace ServerHeap
