#pragma once

// The contours of one polygon as the tessellator takes them: a list that owns its point lists.

#include "CADPointLists.h"

#include <memory>
#include <vector>

class TKonturlistcollection
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TPoint3DList& Items(int Index) const { return *FItems.at(static_cast<std::size_t>(Index)); }
    // An empty contour, appended.
    TPoint3DList& NewItem();
    // The points of all contours together.
    int CountElements() const;

private:
    std::vector<std::unique_ptr<TPoint3DList>> FItems;
};
