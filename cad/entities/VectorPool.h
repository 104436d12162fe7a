#pragma once

// Fixed-size entries handed out from pages that are freed only all together: the vertices the
// GLU tessellator keeps pointers to during one fill.

#include <cstddef>
#include <memory>
#include <vector>

class TVectorPool
{
public:
    // Both sizes must be positive (EAssertionFailed otherwise); the first page is allocated.
    TVectorPool(int APageSize, int AEntrySize);
    TVectorPool(const TVectorPool&) = delete;
    TVectorPool& operator=(const TVectorPool&) = delete;

    // The next unused entry; a new page when the current one is full.
    void* GetNewVector();
    int PageCount() const { return static_cast<int>(FPages.size()); }

private:
    void AddPage();

    std::size_t FEntrySize;
    std::size_t FPageSize;
    std::size_t FArrSize;
    std::size_t FUsedEntries = 0;
    std::vector<std::unique_ptr<std::byte[]>> FPages;
    std::byte* FAktArray = nullptr;
};
