// The next free ID of a tree. Nearly every record is made with a new ID, so the lists keep the
// mark of their tree (the highest ID pair in FindNextFreeID's order) while they can: appends raise
// it, removals keep it unless they take the highest pair away, and every other change of IDs or
// of the tree's shape makes the lists above forget it, so the next request walks again.
#include "UniversalList.h"

#include "LibrarySettings.h"

#include <algorithm>
#include <limits>

namespace {
using TIDMark = TUniversalList::TIDMark;

// FindNextFreeID's order: a greater ID2 is higher; within one ID2 a smaller ID is.
bool Below(const TIDMark& A, const TIDMark& B)
{
    return A.ID2 != B.ID2 ? A.ID2 < B.ID2 : A.ID > B.ID;
}

TIDMark Higher(const TIDMark& A, const TIDMark& B)
{
    return Below(A, B) ? B : A;
}
} // namespace

void TUniversalList::FindNextFreeID(std::int32_t& ID_, std::uint8_t& ID2_) const
{
    bool known = true;
    const TIDMark mark = TreeMark(known);
    std::int64_t id = mark.ID - 1;
    std::uint8_t id2 = mark.ID2;
    if (id <= -std::numeric_limits<std::int32_t>::max()) {
        // The IDs of this ID2 are used up: go on with the next ID2, unless there is none.
        if (id2 == 255)
            throw ETravikError(QStringLiteral("Es ist keine freie Objekt-ID mehr verfügbar."));
        ++id2;
        id = -1;
    }
    ID_ = static_cast<std::int32_t>(id);
    ID2_ = id2;
}

TIDMark TUniversalList::TreeMark(bool& Known) const
{
    if (FIDMark)
        return *FIDMark;
    // Changes reach this list only through owning lists whose objects and child lists point
    // back to where they are.
    bool known = FOwnsItems;
    TIDMark mark;
    for (const TUniversalObject* item : FItems) {
        mark = Higher(mark, TIDMark{item->GetID(), item->GetID2()});
        known = known && item->GetParentList() == this;
        if (const TUniversalList* child = item->ChildList()) {
            known = known && child->GetParentObject() == item;
            mark = Higher(mark, child->TreeMark(known));
        }
    }
    if (known)
        FIDMark = mark;
    Known = Known && known;
    return mark;
}

TUniversalList* TUniversalList::ListAbove() const
{
    if (!FParentObject || FParentObject->ChildList() != this)
        return nullptr;
    TUniversalList* above = FParentObject->GetParentList();
    return above && above->IndexOfObject(FParentObject) >= 0 ? above : nullptr;
}

void TUniversalList::ForgetIDs()
{
    for (TUniversalList* list = this; list; list = list->ListAbove())
        list->FIDMark.reset();
}

void TUniversalList::IDsAdded(const TUniversalObject* Item)
{
    bool known = FOwnsItems && Item->GetParentList() == this;
    TIDMark mark{Item->GetID(), Item->GetID2()};
    if (const TUniversalList* child = Item->ChildList()) {
        known = known && child->GetParentObject() == Item;
        mark = Higher(mark, child->TreeMark(known));
    }
    if (!known) {
        ForgetIDs();
        return;
    }
    for (TUniversalList* list = this; list; list = list->ListAbove())
        if (list->FIDMark)
            list->FIDMark = Higher(*list->FIDMark, mark);
}

void TUniversalList::IDsRemoved(const std::vector<TUniversalObject*>& Items)
{
    bool known = true;
    TIDMark mark;
    for (const TUniversalObject* item : Items) {
        mark = Higher(mark, TIDMark{item->GetID(), item->GetID2()});
        if (const TUniversalList* child = item->ChildList())
            mark = Higher(mark, child->TreeMark(known));
    }
    // A list keeps its mark when something else in its tree still holds it.
    for (TUniversalList* list = this; list; list = list->ListAbove())
        if (list->FIDMark && (!known || !Below(mark, *list->FIDMark)))
            list->FIDMark.reset();
}

void TUniversalList::SetParentObject(TUniversalObject* Value)
{
    if (Value == FParentObject)
        return;
    ForgetIDs();
    FParentObject = Value;
    ForgetIDs();
}
