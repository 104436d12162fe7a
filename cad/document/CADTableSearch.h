#pragma once

// The lookups every table of a CAD document shares.

#include "SystemErrors.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace CADTables {
// EListError "List index out of bounds (i)" outside 0 .. Count - 1.
inline void CheckListIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

template <class T, class Pred>
int LastIndexOf(const std::vector<std::unique_ptr<T>>& Items, const Pred& Match)
{
    for (int i = static_cast<int>(Items.size()) - 1; i >= 0; --i) {
        if (Match(*Items[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

template <class T, class Pred>
int FirstIndexOf(const std::vector<std::unique_ptr<T>>& Items, const Pred& Match)
{
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (Match(*Items[i]))
            return static_cast<int>(i);
    }
    return -1;
}

// The smallest non-negative ID no item has.
template <class T, class GetID>
std::int32_t LowestFreeID(const std::vector<std::unique_ptr<T>>& Items, const GetID& IDOf)
{
    std::int32_t candidate = 0;
    while (FirstIndexOf(Items, [&](const T& item) { return IDOf(item) == candidate; }) >= 0)
        ++candidate;
    return candidate;
}

// Upper case of the letters a to z only, as the dimension-style names compare.
inline QString AnsiUpperAZ(const QString& Text)
{
    QString result = Text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return result;
}
} // namespace CADTables
