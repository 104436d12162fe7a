#pragma once

// The growth of the arrays behind the library's lists.

#include <algorithm>
#include <cstddef>

namespace UniObject {
// The library's capacity rule for an append to a full array: 4 more slots up to 15 items, 8 from
// 16 on. Lists report this capacity.
inline int NextCapacity(int Count)
{
    return Count + (Count <= 15 ? 4 : 8);
}

// Makes room for Wanted items in the storage behind a list. The storage grows at least by doubling,
// whatever capacity the list reports, so that appending one by one stays linear in time.
template <class Vector> void ReserveStorage(Vector& Items, std::size_t Wanted)
{
    if (Items.capacity() < Wanted)
        Items.reserve(std::max(Wanted, Items.capacity() * 2));
}
} // namespace UniObject
