/*
 * Builds contours as separately allocated lists, so references handed out stay valid as the
 * collection grows.
 */
#include "Konturlist.h"

TPoint3DList& TKonturlistcollection::NewItem()
{
    FItems.push_back(std::make_unique<TPoint3DList>());
    return *FItems.back();
}

int TKonturlistcollection::CountElements() const
{
    int count = 0;
    for (const auto& contour : FItems)
        count += contour->Count();
    return count;
}
