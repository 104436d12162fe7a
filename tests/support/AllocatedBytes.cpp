#include "AllocatedBytes.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<std::int64_t> held{0};
std::atomic<std::int64_t> peak{0};

void Taken(std::size_t bytes)
{
    const std::int64_t now = held.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed)
                             + static_cast<std::int64_t>(bytes);
    std::int64_t top = peak.load(std::memory_order_relaxed);
    while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
}

void Given(std::size_t bytes)
{
    held.fetch_sub(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
}
} // namespace

std::int64_t AllocatedBytes::Now()
{
    return held.load(std::memory_order_relaxed);
}

std::int64_t AllocatedBytes::Peak()
{
    return peak.load(std::memory_order_relaxed);
}

void AllocatedBytes::ResetPeak()
{
    peak.store(held.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator serves every allocation and calls these around each; a block is still
// whole when its release is announced.
// Declared here: the compiler's package carries the sanitizer's library without its headers.
extern "C" {
std::size_t __sanitizer_get_allocated_size(const volatile void* block);
int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, std::size_t),
                                              void (*released)(const volatile void*));
}

namespace {
void OnAllocation(const volatile void*, std::size_t size)
{
    Taken(size);
}

void OnRelease(const volatile void* block)
{
    Given(__sanitizer_get_allocated_size(block));
}

[[maybe_unused]] const bool hooked = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease) != 0;
} // namespace

#else
// The C library's allocator under its own names; the program's definitions below take the place of
// its public ones for every library of the process. Blocks count by their usable size, which both
// ends of a block see alike.
#include <malloc.h>

#include <cerrno>

extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {
void* Counted(void* block)
{
    if (block)
        Taken(malloc_usable_size(block));
    return block;
}
} // namespace

extern "C" {
void* malloc(std::size_t size) noexcept
{
    return Counted(__libc_malloc(size));
}

void free(void* block) noexcept
{
    if (block)
        Given(malloc_usable_size(block));
    __libc_free(block);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    return Counted(__libc_calloc(count, size));
}

void* realloc(void* block, std::size_t size) noexcept
{
    const std::size_t before = block ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    // A failed growth leaves the block as it was; a size of 0 releases it.
    if (moved || size == 0) {
        Given(before);
        Counted(moved);
    }
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    return Counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return Counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* taken = Counted(__libc_memalign(alignment, size));
    if (!taken)
        return ENOMEM;
    *block = taken;
    return 0;
}

void* valloc(std::size_t size) noexcept
{
    return Counted(__libc_valloc(size));
}

void* pvalloc(std::size_t size) noexcept
{
    return Counted(__libc_pvalloc(size));
}
}
#endif
