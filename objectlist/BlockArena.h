#pragma once

// Storage of the many small blocks a tree is made of (records, their lists and values). While a
// reader holds a TBlockArenaScope on its thread, they are cut one after the other from pages
// instead of coming from the heap one by one, so that loading a large image neither waits for the
// heap at every value nor scatters a record. Every block knows its page and may be freed at any
// time, on any thread, from any list it moved to; a page goes back with its last block (until then it
// stays whole), to wait for the next scope's cutting, and to the heap beyond a bound. Outside a
// scope the blocks come from the heap as before.

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace UniObject {
// Blocks are aligned to this: no class drawing on the arena may need more (no long double).
constexpr std::size_t BlockAlignment = alignof(void*);

void* AllocateBlock(std::size_t Size);
// Size is the size the block was asked for.
void FreeBlock(void* Block, std::size_t Size) noexcept;

// The pages cut so far that have not gone back yet, on all threads.
std::size_t LivePages();

class TBlockArena;

// Installs an arena on this thread for its lifetime, unless an outer scope already did.
class TBlockArenaScope
{
public:
    TBlockArenaScope();
    ~TBlockArenaScope();
    TBlockArenaScope(const TBlockArenaScope&) = delete;
    TBlockArenaScope& operator=(const TBlockArenaScope&) = delete;

private:
    std::unique_ptr<TBlockArena> FArena;
};

// Base of the classes whose objects draw on the arena.
class TArenaAllocated
{
public:
    static void* operator new(std::size_t Size) { return AllocateBlock(Size); }
    static void operator delete(void* Block, std::size_t Size) noexcept { FreeBlock(Block, Size); }
};

// The same for the arrays of the lists, which a reader sizes from the stated counts.
template <class T> class TBlockAllocator
{
public:
    static_assert(alignof(T) <= BlockAlignment);
    using value_type = T;

    TBlockAllocator() = default;
    template <class U> TBlockAllocator(const TBlockAllocator<U>& /*Other*/) noexcept {}

    T* allocate(std::size_t Count)
    {
        if (Count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateBlock(Count * sizeof(T)));
    }
    void deallocate(T* Items, std::size_t Count) noexcept { FreeBlock(Items, Count * sizeof(T)); }

    friend bool operator==(const TBlockAllocator& /*A*/, const TBlockAllocator& /*B*/) { return true; }
};
} // namespace UniObject
