/*
 * Holds bytes in a heap block until a reservation passes SmallBytes, then in an anonymous mapping.
 * FMapped tells which, and so how to grow or release it; growth may move the bytes, which
 * invalidates earlier views.
 */
#include "BodyBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::size_t WholePages(std::size_t bytes)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}
} // namespace

void TBodyBuffer::Reserve(std::size_t bytes)
{
    if (bytes <= FCapacity)
        return;
    // A mapped buffer never gets here: its capacity already exceeds SmallBytes, so realloc sees
    // only heap blocks or null.
    if (bytes <= SmallBytes) {
        auto* grown = static_cast<char*>(std::realloc(FData, bytes));
        if (!grown)
            throw std::bad_alloc();
        FData = grown;
        FCapacity = bytes;
        return;
    }
    const std::size_t capacity = WholePages(bytes);
    void* grown = FMapped
                      ? ::mremap(FData, FCapacity, capacity, MREMAP_MAYMOVE)
                      : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED)
        throw std::bad_alloc();
    // Only the first step from heap to mapping copies; mremap carries the contents itself.
    if (!FMapped && FData) {
        std::memcpy(grown, FData, FSize);
        std::free(FData);
    }
    FData = static_cast<char*>(grown);
    FCapacity = capacity;
    FMapped = true;
}

void TBodyBuffer::Append(const char* data, std::size_t size)
{
    if (size == 0)
        return;
    // Doubling keeps repeated small appends from reallocating each time.
    if (FSize + size > FCapacity)
        Reserve(std::max(FSize + size, 2 * FCapacity));
    std::memcpy(FData + FSize, data, size);
    FSize += size;
}

void TBodyBuffer::Clear()
{
    if (FMapped)
        ::munmap(FData, FCapacity);
    else
        std::free(FData);
    // Resetting the fields lets the buffer be filled again and makes a second Clear harmless.
    FData = nullptr;
    FSize = 0;
    FCapacity = 0;
    FMapped = false;
}
