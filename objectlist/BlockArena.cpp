#include "BlockArena.h"

#include <sanitizer/asan_interface.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace UniObject {
namespace {
// Every block starts with the page it was cut from, or nullptr when it came from the heap.
struct TPage;
constexpr std::size_t HeaderSize = sizeof(TPage*);
static_assert(HeaderSize % BlockAlignment == 0);

constexpr std::size_t PageSize = 32 * 1024;
// Larger blocks come from the heap: they are rare and would waste the ends of pages.
constexpr std::size_t MaxArenaBlock = 1024;
// While the arena cuts from a page it holds this many counts on it, so that blocks freed meanwhile
// never bring the count to zero; on leaving the page it gives back what it did not hand out.
constexpr std::size_t ArenaHold = std::numeric_limits<std::size_t>::max() / 2;

struct TPage
{
    explicit TPage(bool OfStretch_)
        : OfStretch(OfStretch_)
    {}
    // The blocks not yet freed, plus the arena's hold while it cuts from the page.
    std::atomic<std::size_t> Holders{ArenaHold};
    const bool OfStretch;
};
// Pages cut and not gone back yet, for LivePages.
std::atomic<std::size_t> Pages{0};

constexpr std::size_t PageHeaderSize = (sizeof(TPage) + BlockAlignment - 1) / BlockAlignment * BlockAlignment;

std::size_t BlockSize(std::size_t Size)
{
    return (Size + HeaderSize + BlockAlignment - 1) / BlockAlignment * BlockAlignment;
}

// Pages whose blocks have all gone wait here for the next arena, up to a bound: a rebuild frees
// its whole drawing at once, and the heap would give so large a free top back to the system, whose
// every page the next rebuild then faults in again.
constexpr std::size_t KeptPagesBound = 4096;
// Pages up to that bound are cut from stretches of 2 MiB on the boundaries of the system's large
// pages and marked for them: a first rebuild then takes one fault per stretch where it took one per
// 4 KiB (the roof view's benchmark of 3200 modules took some 28 000 faults, after this under 3 000).
// A stretch stays with the process, its pages wait here whenever they are free (the bound holds
// them all); pages beyond it come from the heap and go back to it.
constexpr std::size_t StretchSize = 2 * 1024 * 1024;
constexpr std::size_t PagesPerStretch = StretchSize / PageSize;
static_assert(StretchSize % PageSize == 0 && KeptPagesBound % PagesPerStretch == 0);
// Plain storage that outlives every page freed as the program ends.
std::mutex KeptPagesLock;
std::array<void*, KeptPagesBound> KeptPages;
std::size_t KeptPageCount = 0;
std::array<char*, KeptPagesBound / PagesPerStretch> Stretches;
std::size_t StretchCount = 0;
// The pages of the last stretch not cut yet.
std::size_t StretchPagesLeft = 0;

char* NewStretch()
{
    void* memory = ::operator new (StretchSize, std::align_val_t{StretchSize});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only a hint: where the system has no large page free, or none at all, the stretch faults in
    // by small pages as any memory does.
    madvise(memory, StretchSize, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(memory);
}

// A free page, and whether it is one of a stretch.
std::pair<void*, bool> TakePage()
{
    {
        const std::lock_guard lock(KeptPagesLock);
        if (KeptPageCount > 0)
            return {KeptPages[--KeptPageCount], true};
        if (StretchPagesLeft == 0 && StretchCount < Stretches.size()) {
            Stretches[StretchCount++] = NewStretch();
            StretchPagesLeft = PagesPerStretch;
        }
        if (StretchPagesLeft > 0) {
            void* page = Stretches[StretchCount - 1] + (PagesPerStretch - StretchPagesLeft) * PageSize;
            --StretchPagesLeft;
            return {page, true};
        }
    }
    return {::operator new(PageSize), false};
}

void GiveBackPage(void* Page, bool OfStretch)
{
    if (OfStretch) {
        const std::lock_guard lock(KeptPagesLock);
        KeptPages[KeptPageCount++] = Page;
        return;
    }
    ASAN_UNPOISON_MEMORY_REGION(Page, PageSize);
    ::operator delete(Page);
}

void Release(TPage* Page, std::size_t Count)
{
    if (Page->Holders.fetch_sub(Count, std::memory_order_acq_rel) != Count)
        return;
    const bool ofStretch = Page->OfStretch;
    Page->~TPage();
    // Unreadable while it waits, as its freed blocks were.
    ASAN_POISON_MEMORY_REGION(Page, PageSize);
    Pages.fetch_sub(1, std::memory_order_relaxed);
    GiveBackPage(Page, ofStretch);
}
} // namespace

class TBlockArena
{
public:
    TBlockArena() = default;
    ~TBlockArena() { LeavePage(); }
    TBlockArena(const TBlockArena&) = delete;
    TBlockArena& operator=(const TBlockArena&) = delete;

    void* Allocate(std::size_t Total)
    {
        if (static_cast<std::size_t>(FEnd - FNext) < Total)
            NewPage();
        char* block = FNext;
        FNext += Total;
        ++FHandedOut;
        ASAN_UNPOISON_MEMORY_REGION(block, Total);
        *reinterpret_cast<TPage**>(block) = FPage;
        return block + HeaderSize;
    }

private:
    void NewPage()
    {
        const auto [page, ofStretch] = TakePage();
        char* memory = static_cast<char*>(page);
        ASAN_UNPOISON_MEMORY_REGION(memory, PageSize);
        Pages.fetch_add(1, std::memory_order_relaxed);
        LeavePage();
        FPage = new (memory) TPage(ofStretch);
        FNext = memory + PageHeaderSize;
        FEnd = memory + PageSize;
        FHandedOut = 0;
        ASAN_POISON_MEMORY_REGION(FNext, FEnd - FNext);
    }

    void LeavePage()
    {
        if (!FPage)
            return;
        TPage* page = FPage;
        FPage = nullptr;
        FNext = FEnd = nullptr;
        Release(page, ArenaHold - FHandedOut);
    }

    TPage* FPage = nullptr;
    char* FNext = nullptr;
    char* FEnd = nullptr;
    std::size_t FHandedOut = 0;
};

namespace {
thread_local TBlockArena* CurrentArena = nullptr;
} // namespace

std::size_t LivePages()
{
    return Pages.load(std::memory_order_relaxed);
}

void* AllocateBlock(std::size_t Size)
{
    const std::size_t total = BlockSize(Size);
    if (TBlockArena* arena = CurrentArena; arena && total <= MaxArenaBlock)
        return arena->Allocate(total);
    auto* block = static_cast<char*>(::operator new(total));
    *reinterpret_cast<TPage**>(block) = nullptr;
    return block + HeaderSize;
}

void FreeBlock(void* Block, std::size_t Size) noexcept
{
    if (!Block)
        return;
    char* block = static_cast<char*>(Block) - HeaderSize;
    TPage* page = *reinterpret_cast<TPage**>(block);
    if (!page) {
        ::operator delete(static_cast<void*>(block));
        return;
    }
    // A freed block stays unreadable until its page goes, so that late uses show up in checked builds.
    ASAN_POISON_MEMORY_REGION(block, BlockSize(Size));
    Release(page, 1);
}

TBlockArenaScope::TBlockArenaScope()
{
    if (CurrentArena)
        return;
    FArena = std::make_unique<TBlockArena>();
    CurrentArena = FArena.get();
}

TBlockArenaScope::~TBlockArenaScope()
{
    if (FArena)
        CurrentArena = nullptr;
}
} // namespace UniObject
