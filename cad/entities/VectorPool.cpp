/*
 * Hands out entries in sequence from equally sized pages and starts another page when one is full;
 * pages never move, so earlier pointers stay valid.
 */
#include "VectorPool.h"

#include "SystemErrors.h"

TVectorPool::TVectorPool(int APageSize, int AEntrySize)
{
    if (APageSize <= 0 || AEntrySize <= 0)
        throw EAssertionFailed(QStringLiteral("VectorPool: page size and entry size must be positive"));
    FEntrySize = static_cast<std::size_t>(AEntrySize);
    FPageSize = static_cast<std::size_t>(APageSize);
    FArrSize = FEntrySize * FPageSize;
    AddPage();
}

void TVectorPool::AddPage()
{
    FPages.push_back(std::make_unique<std::byte[]>(FArrSize));
    FAktArray = FPages.back().get();
    FUsedEntries = 0;
}

void* TVectorPool::GetNewVector()
{
    if (FUsedEntries >= FPageSize)
        AddPage();
    // The page size counts entries, so the byte offset is entry size times index.
    return FAktArray + FEntrySize * FUsedEntries++;
}
