#pragma once
// The bytes this process holds from its heap, counted at every allocation and release: now, and at
// the peak since the last ResetPeak. A count, not the resident memory: room reserved and never
// touched counts too, which the heap's huge pages (the service's setting) would make resident, and
// a peak between two looks is never missed.
//
// Counting needs AllocatedBytes.cpp in the test program: with the address sanitizer through its
// allocator's hooks, else by taking the C library's allocation functions over.

#include <cstdint>

namespace AllocatedBytes {
std::int64_t Now();
std::int64_t Peak();
// The peak starts again from what is held now.
void ResetPeak();
} // namespace AllocatedBytes
