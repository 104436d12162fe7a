/*
 * Keeps an ordered list of universal objects that forms a tree, as an object may carry a child
 * list of its own. FOwnsItems, fixed at construction, decides whether the list frees its items or
 * merely refers to objects held elsewhere. Additions make room first, store the pointer and then
 * report it through IDsAdded; single removals go through TakeAt, which reports through IDsRemoved
 * before the slot goes. Objects cache their index in their parent list, and Reindex renews it
 * after items shift. Most lookups, and the replacements and unique names built on them, rest on
 * the tree walk in SearchObjectBy.
 */
#include "UniversalList.h"

#include "ListStorage.h"
#include "NumberLists.h"
#include "PropertyNumeric.h"
#include "PropertyText.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <unordered_set>

using namespace UniObject;

TUniversalList::TUniversalList(TUniversalObject* ParentObject_)
    : TUniversalList(ParentObject_, true)
{}

TUniversalList::TUniversalList(TUniversalObject* ParentObject_, bool OwnsItems)
    : FOwnsItems(OwnsItems)
    , FParentObject(ParentObject_)
{}

TUniversalList::~TUniversalList()
{
    FListStatus = lsDestroying;
    // Frees front to back with the pointers still in FItems, unlike Clear, which takes each
    // pointer out first; the entries already passed are dangling until the final clear.
    for (size_t i = 0; i < FItems.size(); ++i) {
        // The next record is fetched while this one is freed (see Clear).
        if (i + 1 < FItems.size())
            __builtin_prefetch(FItems[i + 1]);
        Free(FItems[i]);
    }
    FItems.clear();
}

void TUniversalList::Free(TUniversalObject* Item) const
{
    // The unique_ptr lives only for this statement and deletes the item at its end. In a list of
    // references nothing happens, as the objects belong to someone else.
    if (FOwnsItems)
        std::unique_ptr<TUniversalObject> owned(Item);
}

TUniversalObject* TUniversalList::GetItem(int Index) const
{
    if (!CheckIndex(Index, Count() - 1))
        return nullptr;
    return FItems[static_cast<size_t>(Index)];
}

void TUniversalList::Clear()
{
    ForgetIDs();
    // Each pointer leaves FItems before its object is freed, so the list holds no freed record in
    // between. Working from the back means that no other item has to shift.
    while (!FItems.empty()) {
        TUniversalObject* item = FItems.back();
        FItems.pop_back();
        // The next record is fetched while this one is freed: a large tree is long out of the cache.
        if (!FItems.empty())
            __builtin_prefetch(FItems.back());
        Free(item);
    }
    // FItems is empty by now, so nothing is released here; the call just resets the capacity, the
    // search state and the counters.
    ClearListOnly();
}

// Empties the list and hands ownership of its items to the caller, who frees them by dropping the
// result. A list of references answers an empty vector, and its objects live on. The parent list
// and cached index of the released items are not touched here.
std::vector<std::unique_ptr<TUniversalObject>> TUniversalList::ClearListOnly()
{
    ForgetIDs();
    std::vector<std::unique_ptr<TUniversalObject>> released;
    if (FOwnsItems) {
        // Reserved up front so that emplace_back cannot fail halfway: the vector would then delete
        // items that FItems still points to.
        released.reserve(FItems.size());
        for (TUniversalObject* item : FItems)
            released.emplace_back(item);
    }
    FItems.clear();
    // Keeps a small allowance for refilling the list, at most 4 and one less than before: 10
    // becomes 4, 3 becomes 2, and 0 stays 0.
    FCapacity = std::clamp(FCapacity - 1, 0, 4);
    DeInitializeSearchNext();
    FSearchNextKind = 0;
    FLastUpdate = DefaultLastUpdate;
    FUpdateNr = 0;
    FZuordnungNr = 0;
    FSuperProtection = false;
    return released;
}

bool TUniversalList::ReserveCapacity(int NewItemCount_ToReserve)
{
    if (NewItemCount_ToReserve <= 0)
        return false;
    // FCapacity is the list's own count of planned slots, kept beside the vector's. With 5 items
    // and FCapacity 8, a request for 4 finds just 3 free, so storage for 9 is reserved and
    // FCapacity becomes 9.
    if (FCapacity - Count() < NewItemCount_ToReserve) {
        try {
            ReserveStorage(FItems,
                           static_cast<size_t>(Count()) + static_cast<size_t>(NewItemCount_ToReserve));
        } catch (const std::exception&) {
            ReportFailure<ETravikError>(QStringLiteral("Nicht genügend Speicher im System vorhanden!"));
            return false;
        }
        // Set after the storage is there, so a failed reservation leaves the old value standing.
        FCapacity = Count() + NewItemCount_ToReserve;
    }
    return true;
}

// Trims this list and the child lists below it to their present counts; WithProps extends this to
// the property, short property and reference lists of each item. No item is removed.
void TUniversalList::ResetAllCapacity(bool WithProps)
{
    FCapacity = Count();
    FItems.shrink_to_fit();
    for (TUniversalObject* item : FItems) {
        if (item->ChildList())
            item->ChildList()->ResetAllCapacity(WithProps);
        if (!WithProps)
            continue;
        if (item->Props())
            item->Props()->ResetCapacity();
        if (item->ShortProps())
            item->ShortProps()->ResetCapacity();
        if (item->Refs())
            item->Refs()->ResetCapacity();
    }
}

// Called before an item is stored. A new capacity is chosen only when the planned slots are used
// up, but storage is requested each time, since FCapacity may be larger than what the vector
// holds.
void TUniversalList::GrowForOneMore()
{
    if (Count() >= FCapacity)
        FCapacity = NextCapacity(Count());
    ReserveStorage(FItems, static_cast<size_t>(FCapacity));
}

void TUniversalList::Reindex(int From)
{
    for (int i = std::max(From, 0); i < Count(); ++i) {
        TUniversalObject* item = FItems[static_cast<size_t>(i)];
        // An object can also stand in lists of references, but it has a single cached index, which
        // belongs to its parent list. Other lists must leave that index alone.
        if (item->GetParentList() == this)
            item->SetInternListIndex(i);
    }
}

// Takes an item out without freeing it, so the caller must free it or pass it on. Index is not
// checked here; Delete and Extract do that first.
TUniversalObject* TUniversalList::TakeAt(int Index)
{
    TUniversalObject* item = FItems[static_cast<size_t>(Index)];
    // Reported while the item is still in its slot, ahead of the erase.
    IDsRemoved({item});
    FItems.erase(FItems.begin() + Index);
    // The items behind the gap have moved down by one, so their cached indices are renewed from
    // this slot on.
    Reindex(Index);
    return item;
}

std::unique_ptr<TUniversalObject> TUniversalList::CreateItem(std::int32_t ID_, std::uint8_t ID2_,
                                                             std::int32_t TypID_, std::int32_t ParentID_,
                                                             std::uint8_t ParentID2_, const QString& Name_)
{
    return std::make_unique<TUniversalObject>(ID_, ID2_, TypID_, ParentID_, ParentID2_, Name_, this);
}

TUniversalObject* TUniversalList::AppendOwned(std::unique_ptr<TUniversalObject> Item, bool ChangeParentList)
{
    // Room is made before the release below: if growing throws, the unique_ptr still owns the item
    // and nothing leaks.
    GrowForOneMore();
    TUniversalObject* item = Item.release();
    FItems.push_back(item);
    if (ChangeParentList)
        item->SetParentList(this);
    // Must follow SetParentList, because Reindex skips items whose parent list is another one.
    // Starting at the last slot, it touches just the new item.
    Reindex(Count() - 1);
    IDsAdded(item);
    return item;
}

TUniversalObject* TUniversalList::NewItem(std::int32_t ID_, std::uint8_t ID2_, std::int32_t TypID_,
                                          const QString& Name_)
{
    // A list of references frees nothing, so an object created here would have no owner.
    if (!FOwnsItems)
        throw ETravikError(QStringLiteral("Eine Verweisliste kann keine eigenen Objekte anlegen."));
    return AppendOwned(CreateItem(ID_, ID2_, TypID_, GetParentID(), GetParentID2(), Name_), true);
}

TUniversalObject* TUniversalList::NewItem(TUniversalList* ListForStartAutoIDSearch, std::int32_t TypID_,
                                          const QString& Name_)
{
    // Without a given list the search for a free ID starts at the top list rather than at this
    // one. The new object still joins this list.
    const TUniversalList* idList = ListForStartAutoIDSearch ? ListForStartAutoIDSearch : TopList();
    std::int32_t id = 0;
    std::uint8_t id2 = 0;
    idList->FindNextFreeID(id, id2);
    return NewItem(id, id2, TypID_, Name_);
}

TUniversalObject* TUniversalList::Add(std::unique_ptr<TUniversalObject> Item, bool ChangeParentList)
{
    if (!Item)
        return nullptr;
    if (!FOwnsItems)
        throw ETravikError(QStringLiteral("Eine Verweisliste übernimmt keine Objekte."));
    return AppendOwned(std::move(Item), ChangeParentList);
}

// Adds a reference: the object stays with its owner, who must keep it alive as long as it is
// listed here. Lists that own their items refuse it, since they would free an object that is not
// theirs.
TUniversalObject* TUniversalList::Add(TUniversalObject* Item, bool ChangeParentList)
{
    if (!Item)
        return nullptr;
    if (FOwnsItems)
        throw ETravikError(QStringLiteral("Eine Liste mit eigenen Objekten nimmt keine Verweise auf."));
    GrowForOneMore();
    FItems.push_back(Item);
    if (ChangeParentList)
        Item->SetParentList(this);
    // The cached index is not renewed on this path. IndexOfObject copes with that, as it checks
    // the cached slot and searches the list if the slot holds something else.
    IDsAdded(Item);
    return Item;
}

bool TUniversalList::Insert(int Index, std::unique_ptr<TUniversalObject> Item)
{
    // The limit is Count() and not Count() - 1, because a new item may take the place behind the
    // last one. Item was passed by value, so a refused object is destroyed on return.
    if (!Item || !CheckIndex(Index, Count()))
        return false;
    // Appends and then moves into place: X inserted at 1 into A, B, C gives A, B, C, X and then A,
    // X, B, C. This way all the bookkeeping of Add applies to inserted items too.
    Add(std::move(Item), true);
    Move(Count() - 1, Index);
    return true;
}

bool TUniversalList::Insert(int Index, TUniversalObject* Item)
{
    if (!Item || !CheckIndex(Index, Count()))
        return false;
    // With false the object keeps its own parent list; being referred to here does not move it in
    // the tree.
    Add(Item, false);
    Move(Count() - 1, Index);
    return true;
}

TUniversalObject* TUniversalList::CopyItem(const TUniversalObject* ItemToCopy, bool CopyProperties,
                                           bool CopyChildLists, std::uint16_t MaxChildLevel)
{
    if (!ItemToCopy)
        return nullptr;
    // The blank object joins the list before Assign fills it, so the copy is already part of the
    // tree while its data arrives. NewItem throws for a list of references, which therefore cannot
    // take copies.
    TUniversalObject* copy = NewItem(0, 0, 0, QString());
    copy->Assign(*ItemToCopy, CopyProperties, CopyChildLists, MaxChildLevel);
    return copy;
}

bool TUniversalList::CopyRetureItems(const TUniversalObject* Item, bool CopyProperties,
                                     TUniversalList* DestinationList)
{
    if (!DestinationList)
        return true;
    // Runs before anything is read from Item, so Item must not belong to DestinationList or to a
    // tree below it. The answer is true on every path, also when nothing was copied.
    DestinationList->Clear();
    if (!Item)
        return true;
    // The owners are gathered from the inside out and rebuilt in reverse. For an Item below B,
    // which is below A, this holds B, A, and the destination receives A with child B with child
    // Item. Siblings are left out, as no child lists are copied.
    std::vector<const TUniversalObject*> owners;
    for (const TUniversalList* list = Item->GetParentList(); list && list->GetParentObject();
         list = list->GetParentObject()->GetParentList())
        owners.push_back(list->GetParentObject());
    TUniversalList* current = DestinationList;
    for (auto it = owners.rbegin(); it != owners.rend(); ++it)
        current = current->CopyItem(*it, CopyProperties, false, 0)->PrepareChildList();
    current->CopyItem(Item, CopyProperties, false, 0);
    return true;
}

void TUniversalList::AddAsNewItems(const TUniversalList* ItemList_, bool WithProperties_,
                                   bool WithChildLists_, bool AutoID_, bool PropertyAutoID_,
                                   bool NameNichtMehrfach_, bool PropertyID_Unveraendert_,
                                   const TProgressProc& Progress, TUniversalList* MainTopList)
{
    if (!ItemList_ || ItemList_->Count() == 0)
        return;
    // Chosen once and passed down the recursion, so that free IDs and unique names are looked up
    // in the same list at all levels and not just within the branch being copied.
    if (!MainTopList)
        MainTopList = TopList();
    if (IsWithin(ItemList_)) {
        // The copies would join the tree being copied: copy from a detached copy instead.
        TUniversalList snapshot;
        snapshot.Assign(ItemList_, false, true, 0, false);
        // The snapshot is a local list outside the tree, so the nested call does not take this
        // branch again. MainTopList still names the real tree, and IDs and names are checked
        // against that.
        AddAsNewItems(&snapshot, WithProperties_, WithChildLists_, AutoID_, PropertyAutoID_,
                      NameNichtMehrfach_, PropertyID_Unveraendert_, Progress, MainTopList);
        return;
    }
    ReserveCapacity(ItemList_->Count());
    const std::vector<TUniversalObject*> sources(ItemList_->begin(), ItemList_->end());
    for (int i = 0; i < static_cast<int>(sources.size()); ++i)
        AddAsNewItem(sources[static_cast<size_t>(i)], WithProperties_, WithChildLists_, AutoID_,
                     PropertyAutoID_, NameNichtMehrfach_, PropertyID_Unveraendert_, Progress, MainTopList, i);
}

namespace {
// A copied property must not pass for the stored one it came from, so it loses its server state
// and update number and counts as new and changed.
template <class Property> void ResetAsNewValue(Property* P)
{
    P->SetPropServerInfo(siNone);
    P->SetStatus_Deleted(false);
    P->SetStatus_Changed(true);
    P->SetStatus_New(true);
    P->SetUpdateNr(0);
    P->SetLastUpdate(DefaultLastUpdate);
}
} // namespace

void TUniversalList::AddAsNewItem(const TUniversalObject* Source, bool WithProperties_, bool WithChildLists_,
                                  bool AutoID_, bool PropertyAutoID_, bool NameNichtMehrfach_,
                                  bool PropertyID_Unveraendert_, const TProgressProc& Progress,
                                  TUniversalList* MainTopList, int Index)
{
    if (Progress)
        Progress(Index, QStringLiteral("Bearbeite: ") + Source->GetName());
    std::int32_t id = 0;
    std::uint8_t id2 = 0;
    // Fetched before the copy joins the tree, like the name below. Without AutoID_ the IDs that
    // CopyItem produced are left as they are.
    if (AutoID_)
        MainTopList->FindNextFreeID(id, id2);
    // The free name is found before the copy joins the tree, so the copy does not count itself.
    const QString name = NameNichtMehrfach_
                             ? MainTopList->FindName_AlsEindeutig(Source->GetName(), false, false, false)
                             : Source->GetName();
    // Properties and children are left out here and added further down, because each of them needs
    // its own ID handling and a reset of its status.
    TUniversalObject* copy = CopyItem(Source, false, false, 0);
    if (AutoID_) {
        copy->SetID(id);
        copy->SetID2(id2);
    }
    copy->SetName(name);
    // The parent IDs come from the list the copy joins, not from Source, which may sit under a
    // different parent.
    copy->SetParentID(GetParentID());
    copy->SetParentID2(GetParentID2());
    copy->SetServerInfo(siNone);
    copy->ResetStatus(false);
    copy->SetStatus_Changed(true);
    copy->SetProperties_Loaded(true);
    std::int32_t objectStatus = copy->GetObjectStatus_AsInteger();
    // Bit 0 of the object status follows the object that owns this list and is cleared when the
    // list has no owner; the other bits stay as copied.
    SetBit_Integer(objectStatus, 0,
                   FParentObject && IsBitSet_Integer(FParentObject->GetObjectStatus_AsInteger(), 0));
    copy->SetObjectStatus_AsInteger(objectStatus);
    copy->SetUpdateNr(0);
    copy->SetLastUpdate(DefaultLastUpdate);

    if (WithProperties_) {
        if (const TPropertyList* props = Source->Props()) {
            TPropertyList* target = copy->PreparePropertyList();
            for (const auto& property : *props) {
                // Three cases: PropertyID_Unveraendert_ keeps the source's ID, else
                // PropertyAutoID_ takes the next free one in the target, else the ID is 0. It is
                // worked out before CopyItem, so the copy does not count against itself.
                std::int32_t newID = property->GetID();
                if (!PropertyID_Unveraendert_)
                    newID = PropertyAutoID_ ? target->FindNextFreeID(0) : 0;
                if (TPropertyObject* p = target->CopyItem(property.get())) {
                    p->SetID(newID);
                    ResetAsNewValue(p);
                }
            }
        }
        // Short properties are not renumbered, whatever the flags say: TUniObjectView, for one,
        // reads them by fixed property IDs and would miss them under new ones.
        if (const TPropertyList_Short* shortProps = Source->ShortProps()) {
            TPropertyList_Short* target = copy->PreparePropertyListShort();
            for (const auto& property : *shortProps)
                if (TPropertyObject_Short* p = target->CopyItem(property.get()))
                    ResetAsNewValue(p);
        }
    }
    // Children come last, when the copy already has its final IDs and name, and go through the
    // same steps with the same flags. The recursion ends at objects without a child list or with
    // an empty one.
    if (WithChildLists_ && Source->ChildList())
        copy->PrepareChildList()->AddAsNewItems(Source->ChildList(), WithProperties_, WithChildLists_,
                                                AutoID_, PropertyAutoID_, NameNichtMehrfach_,
                                                PropertyID_Unveraendert_, Progress, MainTopList);
}

bool TUniversalList::Delete(int Index)
{
    if (!CheckIndex(Index, Count() - 1))
        return false;
    // In a list of references this drops the entry and leaves the object alive, as Free does
    // nothing there.
    Free(TakeAt(Index));
    return true;
}

// Removes all items that Remove picks on this level and answers how many. A single pass closes the
// gaps and renews the indices once, where repeated calls of Delete would shift and renumber the
// rest for each item.
int TUniversalList::DeleteIf(const std::function<bool(const TUniversalObject*)>& Remove)
{
    // Every item is asked before the list changes, so a test that throws leaves it as it was.
    const std::size_t count = FItems.size();
    std::vector<bool> remove(count, false);
    std::size_t first = count;
    for (std::size_t i = 0; i < count; ++i) {
        remove[i] = Remove(FItems[i]);
        if (remove[i] && first == count)
            first = i;
    }
    // first still holds count when no item was picked, and the list stays untouched.
    if (first == count)
        return 0;
    std::vector<TUniversalObject*> removed;
    for (std::size_t i = first; i < count; ++i)
        if (remove[i])
            removed.push_back(FItems[i]);
    IDsRemoved(removed);
    // Kept items slide down over the gaps in their old order. With A, B, C, D and B and C picked,
    // first is 1, D moves to slot 1 and the size becomes 2.
    std::size_t kept = first;
    for (std::size_t i = first; i < count; ++i)
        if (!remove[i])
            FItems[kept++] = FItems[i];
    FItems.resize(kept);
    Reindex(static_cast<int>(first));
    // Freed last, when the list and its indices are consistent again and no longer lead to these
    // objects.
    for (TUniversalObject* item : removed)
        Free(item);
    return static_cast<int>(removed.size());
}

std::unique_ptr<TUniversalObject> TUniversalList::Extract(int Index)
{
    if (!CheckIndex(Index, Count() - 1))
        return nullptr;
    TUniversalObject* item = TakeAt(Index);
    // A list of references has lost the entry by now but owns nothing to hand over, so nullptr
    // does not prove that the list is unchanged.
    if (!FOwnsItems)
        return nullptr;
    return std::unique_ptr<TUniversalObject>(item);
}

std::unique_ptr<TUniversalObject> TUniversalList::ExtractObject(const TUniversalObject* Item)
{
    const int index = IndexOfObject(Item);
    return index < 0 ? nullptr : Extract(index);
}

int TUniversalList::Remove(std::int32_t ID_, std::uint8_t ID2_, std::int32_t TypID_)
{
    TUniversalObject* item = SearchObject(ID_, ID2_, TypID_, false);
    if (!item || !item->GetParentList())
        return -1;
    // The search covers the whole tree, so the object may sit in a nested list, and its own parent
    // list has to remove it. The index answered counts in that list, not in this one.
    return item->GetParentList()->Remove_Objekt(item);
}

// Answers the index the object had, or -1 when it is not in this list. In a list that owns its
// items the object is freed, so Item must not be used afterwards.
int TUniversalList::Remove_Objekt(const TUniversalObject* Item)
{
    const int index = IndexOfObject(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

void TUniversalList::AssignItem(TUniversalObject* Item, const TUniversalObject* Source, bool AssignProps,
                                bool AssignChildList, std::uint16_t MaxChildLevel)
{
    if (!Item)
        return;
    // A missing source means deletion: Item is removed from this list, and freed if the list owns
    // it, so the caller must not rely on the pointer after passing nullptr.
    if (!Source)
        Remove_Objekt(Item);
    else
        Item->Assign(*Source, AssignProps, AssignChildList, MaxChildLevel);
}

bool TUniversalList::Exchange(int Index1, int Index2)
{
    if (!CheckIndex(Index1, Count() - 1) || !CheckIndex(Index2, Count() - 1))
        return false;
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
    // The slots before the lower index are unchanged, so renewal can start there.
    Reindex(std::min(Index1, Index2));
    return true;
}

bool TUniversalList::Exchange(const TUniversalObject* Object1, const TUniversalObject* Object2)
{
    const int index1 = IndexOfObject(Object1);
    const int index2 = IndexOfObject(Object2);
    if (index1 < 0 || index2 < 0)
        return false;
    return Exchange(index1, index2);
}

// Takes the item out of CurIndex and puts it at NewIndex, with the items between shifting by one.
// Indices outside the list are ignored without a message.
void TUniversalList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex || CurIndex < 0 || NewIndex < 0 || CurIndex >= Count() || NewIndex >= Count())
        return;
    const auto first = FItems.begin();
    // A rotation moves just the span between both places. In A, B, C, D, Move(0, 2) gives B, C, A,
    // D, and Move(2, 0) gives C, A, B, D.
    if (CurIndex < NewIndex)
        std::rotate(first + CurIndex, first + CurIndex + 1, first + NewIndex + 1);
    else
        std::rotate(first + NewIndex, first + CurIndex, first + CurIndex + 1);
    Reindex(std::min(CurIndex, NewIndex));
}

// Works on the object's own parent list, whichever list it is called on. All refusals come before
// the first change, so a move that is turned down there leaves both lists as they were.
bool TUniversalList::MoveObjectIntoOtherChildList(TUniversalObject* ObjectToMove,
                                                  TUniversalList* DestinationChildList)
{
    if (!ObjectToMove || !DestinationChildList)
        return false;
    TUniversalList* source = ObjectToMove->GetParentList();
    // Ownership moves with the object, so both lists must own their objects.
    if (!source || source == DestinationChildList || !source->FOwnsItems || !DestinationChildList->FOwnsItems)
        return false;
    std::unique_ptr<TUniversalObject> owned = source->ExtractObject(ObjectToMove);
    if (!owned)
        return false;
    // Asked after the extraction, so the count no longer includes the moved object and the flag
    // goes off when it was the last child.
    if (source->FParentObject)
        source->FParentObject->SetChildsExists(source->Count() > 0);
    DestinationChildList->AppendOwned(std::move(owned), true);
    ObjectToMove->SetStatus_Moved(true);
    ObjectToMove->SetStatus_Changed(true);
    // The stored parent IDs have to follow the object, since SearchObjectByParentID compares these
    // values and not the place in the tree.
    ObjectToMove->SetParentID(DestinationChildList->GetParentID());
    ObjectToMove->SetParentID2(DestinationChildList->GetParentID2());
    if (DestinationChildList->FParentObject)
        DestinationChildList->FParentObject->SetChildsExists(true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Lookups

int TUniversalList::IndexOfName(const QString& Item_Name) const
{
    // The wanted name is folded once, outside the loop. Matching by folded names differs from
    // TypIDOfName, which compares exactly.
    const QString name = FoldName(Item_Name);
    for (int i = 0; i < Count(); ++i)
        if (FoldName(FItems[static_cast<size_t>(i)]->GetName()) == name)
            return i;
    return -1;
}

int TUniversalList::IndexOfID(std::int32_t ID_, std::uint8_t ID2_) const
{
    for (int i = 0; i < Count(); ++i) {
        const TUniversalObject* item = FItems[static_cast<size_t>(i)];
        if (item->GetID() == ID_ && item->GetID2() == ID2_)
            return i;
    }
    return -1;
}

int TUniversalList::IndexOfObject(const TUniversalObject* UniObject) const
{
    if (!UniObject)
        return -1;
    const int cached = UniObject->InternListIndex();
    // The cached index is a hint and counts only if the slot really holds this object. It may be
    // stale, or it may belong to another list when this one merely refers to the object.
    if (cached >= 0 && cached < Count() && FItems[static_cast<size_t>(cached)] == UniObject)
        return cached;
    for (int i = 0; i < Count(); ++i) {
        if (FItems[static_cast<size_t>(i)] == UniObject) {
            // Stores the found place so that the next call is quick. A list of references must not
            // do this, as it would overwrite the index of the object's real parent list.
            if (UniObject->GetParentList() == this)
                const_cast<TUniversalObject*>(UniObject)->SetInternListIndex(i);
            return i;
        }
    }
    return -1;
}

QString TUniversalList::NameOfTypID(std::int32_t TypID_, bool OnlyOneLevel) const
{
    const TUniversalObject* item = SearchObjectByTypID(TypID_, OnlyOneLevel);
    return item ? item->GetName() : QString();
}

std::int32_t TUniversalList::TypIDOfName(const QString& Name_, bool OnlyOneLevel) const
{
    // Answers -1 for an unknown name. FindNextFreeTypID starts at -2, so it does not hand out that
    // value as a type ID.
    const TUniversalObject* item = SearchObjectByName(Name_, OnlyOneLevel, false);
    return item ? item->GetTypID() : -1;
}

// Walks depth first and stops at the first match: an object comes before its children, and these
// before its next sibling. For A with child A1, followed by B, the order is A, A1, B. Match may
// also collect results or change objects as it goes, as SearchPropertyByID and
// FindAndReplace_ParentID do, but it must not add or remove items in the lists being walked.
TUniversalObject* TUniversalList::SearchObjectBy(const std::function<bool(const TUniversalObject*)>& Match,
                                                 bool OnlyOneLevel) const
{
    for (TUniversalObject* item : FItems) {
        if (Match(item))
            return item;
        if (!OnlyOneLevel && item->ChildList())
            if (TUniversalObject* found = item->ChildList()->SearchObjectBy(Match, false))
                return found;
    }
    return nullptr;
}

void TUniversalList::ForEachObject(const std::function<void(TUniversalObject*)>& Visit,
                                   bool OnlyOneLevel) const
{
    for (TUniversalObject* item : FItems) {
        // Visit runs before the child list is fetched, so children that it adds to the item are
        // walked too. It must not add or remove items of the list being walked, as that would
        // invalidate the loop.
        Visit(item);
        if (!OnlyOneLevel && item->ChildList())
            item->ChildList()->ForEachObject(Visit, false);
    }
}

TUniversalObject* TUniversalList::SearchObject(std::int32_t ID_, std::uint8_t ID2_, std::int32_t TypID_,
                                               bool OnlyOneLevel) const
{
    return SearchObjectBy(
        [&](const TUniversalObject* o) {
            return o->GetID() == ID_ && o->GetID2() == ID2_ && o->GetTypID() == TypID_;
        },
        OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByID(std::int32_t ID_, std::uint8_t ID2_,
                                                   bool OnlyOneLevel) const
{
    return SearchObjectBy([&](const TUniversalObject* o) { return o->GetID() == ID_ && o->GetID2() == ID2_; },
                          OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByParentID(std::int32_t ParentID_, std::uint8_t ParentID2_,
                                                         bool OnlyOneLevel) const
{
    return SearchObjectBy(
        [&](const TUniversalObject* o) {
            return o->GetParentID() == ParentID_ && o->GetParentID2() == ParentID2_;
        },
        OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByParent(std::int32_t ParentID_, std::uint8_t ParentID2_,
                                                       std::int32_t TypID_, bool OnlyOneLevel) const
{
    return SearchObjectBy(
        [&](const TUniversalObject* o) {
            return o->GetParentID() == ParentID_ && o->GetParentID2() == ParentID2_
                   && o->GetTypID() == TypID_;
        },
        OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByTypID(std::int32_t TypID_, bool OnlyOneLevel) const
{
    return SearchObjectBy([&](const TUniversalObject* o) { return o->GetTypID() == TypID_; }, OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectBySecurityValue(std::int32_t SecurityValue_,
                                                              bool OnlyOneLevel) const
{
    return SearchObjectBy([&](const TUniversalObject* o) { return o->GetSecurityValue() == SecurityValue_; },
                          OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectBySortOrder(std::int32_t SortOrder_, bool OnlyOneLevel) const
{
    return SearchObjectBy([&](const TUniversalObject* o) { return o->GetSortOrder() == SortOrder_; },
                          OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByZuordnungNr(std::int32_t ZuordnungNr_,
                                                            bool OnlyOneLevel) const
{
    return SearchObjectBy([&](const TUniversalObject* o) { return o->GetZuordnungNr() == ZuordnungNr_; },
                          OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByImageIndex(std::uint16_t ImageIndex_, bool OnlyOneLevel) const
{
    return SearchObjectBy([&](const TUniversalObject* o) { return o->GetImageIndex() == ImageIndex_; },
                          OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectBySelectedIndex(std::uint16_t SelectedIndex_,
                                                              bool OnlyOneLevel) const
{
    return SearchObjectBy([&](const TUniversalObject* o) { return o->GetSelectedIndex() == SelectedIndex_; },
                          OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByData(const void* Data_, bool OnlyOneLevel) const
{
    // Compares the addresses and not what they point to.
    return SearchObjectBy([&](const TUniversalObject* o) { return o->GetData() == Data_; }, OnlyOneLevel);
}

namespace {
bool SameName(const QString& A, const QString& B, bool CompareLowerCase)
{
    return CompareLowerCase ? FoldName(A) == FoldName(B) : A == B;
}
} // namespace

TUniversalObject* TUniversalList::SearchObjectByName(const QString& Item_Name, bool OnlyOneLevel,
                                                     bool CompareLowerCase) const
{
    return SearchObjectBy(
        [&](const TUniversalObject* o) { return SameName(o->GetName(), Item_Name, CompareLowerCase); },
        OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByNameAndParentID(const QString& Item_Name,
                                                                std::int32_t Item_ParentID, bool OnlyOneLevel,
                                                                bool CompareLowerCase) const
{
    return SearchObjectBy(
        [&](const TUniversalObject* o) {
            return o->GetParentID() == Item_ParentID && SameName(o->GetName(), Item_Name, CompareLowerCase);
        },
        OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByNameAndSelectedIndex(const QString& Item_Name,
                                                                     std::uint16_t Item_SelectedIndex,
                                                                     bool OnlyOneLevel,
                                                                     bool CompareLowerCase) const
{
    return SearchObjectBy(
        [&](const TUniversalObject* o) {
            return o->GetSelectedIndex() == Item_SelectedIndex
                   && SameName(o->GetName(), Item_Name, CompareLowerCase);
        },
        OnlyOneLevel);
}

namespace {
// Equality of two reference entries: texts exactly, the number, date and boolean kinds by value,
// every other kind is not compared.
bool SameRefValue(const TPropertyObject_Short* A, const TPropertyObject_Short* B)
{
    if (!B)
        return false;
    QString textA;
    QString textB;
    // When A holds text, B must hold text as well. Text is settled here, before the kinds are told
    // apart.
    if (TextValueOf(A, textA))
        return TextValueOf(B, textB) && textA == textB;
    switch (A->PropertyKind()) {
    case pkDate:
    case pkTime:
    case pkDouble:
    case pkByte:
    case pkSmallInt:
    case pkLongInt:
    case pkSingle:
    case pkMoney: {
        if (B->PropertyKind() != A->PropertyKind())
            return false;
        bool okA = false;
        bool okB = false;
        // The comparison comes first because the two calls fill okA and okB; && guarantees that
        // the flags are read after that. Values that give no number do not match, even if both
        // results are equal.
        return A->GetValueAsDouble(okA) == B->GetValueAsDouble(okB) && okA && okB;
    }
    case pkBoolean: {
        bool a = false;
        bool b = false;
        // Asks for the truth value of both sides without requiring the same kind of B, unlike the
        // number kinds above.
        return TruthValueOf(A, a) && TruthValueOf(B, b) && a == b;
    }
    default: return true;
    }
}
} // namespace

TUniversalObject* TUniversalList::SearchObjectByRef(const TPropertyList_Short* Ref_, bool OnlyOneLevel) const
{
    // An empty reference list would agree with the first object that has references, so it is
    // answered with nullptr instead.
    if (!Ref_ || Ref_->Count() == 0)
        return nullptr;
    return SearchObjectBy(
        [&](const TUniversalObject* o) {
            const TPropertyList_Short* refs = o->Refs();
            // Entries are compared by position, and an object may have more of them than asked
            // for: two wanted entries match an object with three if its first two agree.
            if (!refs || refs->Count() < Ref_->Count())
                return false;
            for (int i = 0; i < Ref_->Count(); ++i)
                if (!SameRefValue((Ref_->begin() + i)->get(), (refs->begin() + i)->get()))
                    return false;
            return true;
        },
        OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchObjectByConstruction(std::int32_t ConstructionID_,
                                                             std::int32_t ZeichnungsID_,
                                                             bool OnlyOneLevel) const
{
    return SearchObjectBy(
        [&](const TUniversalObject* o) {
            return o->SearchConstruction(ConstructionID_, ZeichnungsID_) != nullptr;
        },
        OnlyOneLevel);
}

TUniversalObject* TUniversalList::SearchPropertyByName(const QString& PropertyName_, bool OnlyOneLevel) const
{
    return SearchObjectBy(
        [&](const TUniversalObject* o) { return o->Props() && o->Props()->IndexOfName(PropertyName_) >= 0; },
        OnlyOneLevel);
}

TPropertyObject* TUniversalList::SearchPropertyByID(std::int32_t TypID_, std::int32_t PropID_,
                                                    bool OnlyOneLevel) const
{
    TPropertyObject* result = nullptr;
    // The walk is used for its side effect: the property is kept in result and the object found is
    // dropped. An object of the right type without the property does not end the search.
    SearchObjectBy(
        [&](const TUniversalObject* o) {
            if (o->GetTypID() == TypID_)
                result = o->SearchPropertyByID(PropID_);
            return result != nullptr;
        },
        OnlyOneLevel);
    return result;
}

TPropertyObject_Short* TUniversalList::SearchShortPropertyByID(std::int32_t TypID_, std::int32_t PropID_,
                                                               bool OnlyOneLevel, bool UseTypID) const
{
    // Objects of any type count only at this level and only without UseTypID.
    for (TUniversalObject* item : FItems) {
        if (!UseTypID || item->GetTypID() == TypID_)
            if (TPropertyObject_Short* found = item->SearchShortPropertyByID(PropID_))
                return found;
        if (!OnlyOneLevel && item->ChildList())
            if (TPropertyObject_Short* found =
                    item->ChildList()->SearchShortPropertyByID(TypID_, PropID_, false, true))
                return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Replacements

namespace {
// Runs a setter that marks the object changed and keeps the old mark unless asked to set it.
template <class Object, class Setter> void Replace(Object* Item, bool SetStatus_Changed, const Setter& Set)
{
    // Read before Set runs, since the setter overwrites the mark. An object that was already
    // changed stays so even when the caller passes false.
    const bool wasChanged = Item->GetStatus_Changed();
    Set();
    Item->SetStatus_Changed(SetStatus_Changed || wasChanged);
}
} // namespace

bool TUniversalList::FindAndReplace_TypID(std::int32_t OldTypID_, std::int32_t NewTypID_,
                                          bool SetStatus_Changed)
{
    if (OldTypID_ == NewTypID_)
        return false;
    // Replaces one object per call, the first in walk order. As the old and new IDs differ,
    // repeated calls until false is returned deal with all of them.
    TUniversalObject* item = SearchObjectByTypID(OldTypID_, false);
    if (!item)
        return false;
    Replace(item, SetStatus_Changed, [&] { item->SetTypID(NewTypID_); });
    return true;
}

bool TUniversalList::FindAndReplace_ObjectID(std::int32_t OldID_, std::int32_t NewID_, std::uint8_t OldID2_,
                                             std::uint8_t NewID2_, bool SetStatus_Changed)
{
    if (OldID_ == NewID_ && OldID2_ == NewID2_)
        return false;
    TUniversalObject* item = SearchObjectByID(OldID_, OldID2_, false);
    if (!item)
        return false;
    // Both IDs are set within one Replace, so the changed mark is settled once, after the second
    // setter.
    Replace(item, SetStatus_Changed, [&] {
        item->SetID(NewID_);
        item->SetID2(NewID2_);
    });
    return true;
}

bool TUniversalList::FindAndReplace_ZuordnungNr(std::int32_t OldZuordnungNr_, std::int32_t NewZuordnungNr_,
                                                bool SetStatus_Changed)
{
    if (OldZuordnungNr_ == NewZuordnungNr_)
        return false;
    TUniversalObject* item = SearchObjectByZuordnungNr(OldZuordnungNr_, false);
    if (!item)
        return false;
    Replace(item, SetStatus_Changed, [&] { item->SetZuordnungNr(NewZuordnungNr_); });
    return true;
}

bool TUniversalList::FindAndReplace_ShortPropID(std::int32_t TypID_, std::int32_t OldPropID_,
                                                std::int32_t NewPropID_, bool SetStatus_Changed,
                                                bool UseTypID)
{
    if (OldPropID_ == NewPropID_)
        return false;
    TPropertyObject_Short* property = SearchShortPropertyByID(TypID_, OldPropID_, false, UseTypID);
    if (!property)
        return false;
    Replace(property, SetStatus_Changed, [&] { property->SetID(NewPropID_); });
    return true;
}

bool TUniversalList::FindAndReplace_SortOrder(std::int32_t TypID_, std::int32_t OldSortOrder_,
                                              std::int32_t NewSortOrder_, bool SetStatus_Changed)
{
    bool replaced = false;
    // Unlike the other replacements, this one stays on a single level and changes all matching
    // items there, not just the first.
    for (TUniversalObject* item : FItems) {
        if (item->GetTypID() != TypID_ || item->GetSortOrder() != OldSortOrder_)
            continue;
        Replace(item, SetStatus_Changed, [&] { item->SetSortOrder(NewSortOrder_); });
        replaced = true;
    }
    return replaced;
}

bool TUniversalList::FindAndReplace_ParentID(std::int32_t OldParentID_, std::uint8_t OldParentID2_,
                                             std::int32_t NewParentID_, std::uint8_t NewParentID2_,
                                             bool SetStatus_Changed, bool StopAfterFirstObject)
{
    bool replaced = false;
    SearchObjectBy(
        [&](const TUniversalObject* o) {
            if (o->GetParentID() != OldParentID_ || o->GetParentID2() != OldParentID2_)
                return false;
            // SearchObjectBy hands out const objects, but those in the tree are not const
            // themselves, so the cast may be used to write to them.
            auto* item = const_cast<TUniversalObject*>(o);
            Replace(item, SetStatus_Changed, [&] {
                item->SetParentID(NewParentID_);
                item->SetParentID2(NewParentID2_);
            });
            replaced = true;
            // With false the walk goes on as if nothing had matched and reaches all remaining
            // objects. It then ends with nullptr, which is why replaced and not the search result
            // carries the answer.
            return StopAfterFirstObject;
        },
        false);
    return replaced;
}

// ---------------------------------------------------------------------------------------------
// IDs and names

std::int32_t TUniversalList::FindNextFreeID_OnlyID1() const
{
    std::int32_t id = 0;
    std::uint8_t id2 = 0;
    FindNextFreeID(id, id2);
    return id;
}

std::int32_t TUniversalList::FindNextFreeTypID() const
{
    // New type IDs are negative and lie one below the smallest in use: 5, -3 and 7 give -4, and a
    // tree without negative ones gives -2. The 64-bit type lets the range check subtract 1 from
    // the lowest 32-bit value without overflow.
    std::int64_t smallest = -1;
    ForEachObject([&](TUniversalObject* o) { smallest = std::min<std::int64_t>(smallest, o->GetTypID()); },
                  false);
    if (smallest - 1 < std::numeric_limits<std::int32_t>::min())
        throw ETravikError(QStringLiteral("Es ist keine freie Typ-ID mehr verfügbar."));
    return static_cast<std::int32_t>(smallest - 1);
}

QString TUniversalList::FindName_AlsEindeutig(const QString& CurName, bool OnlyOneLevel,
                                              bool CompareLowerCase,
                                              bool MustNumberExtensionToFirstName) const
{
    if (CurName.isEmpty())
        return QString();
    // The number is appended to CurName each time and not to the last candidate: if "Plan" and
    // "Plan1" are taken, the answer is "Plan2". With MustNumberExtensionToFirstName the first try
    // is already "Plan1".
    int counter = MustNumberExtensionToFirstName ? 1 : 0;
    QString candidate = counter ? CurName + QString::number(counter) : CurName;
    while (SearchObjectByName(candidate, OnlyOneLevel, CompareLowerCase))
        candidate = CurName + QString::number(++counter);
    return candidate;
}

QString TUniversalList::FindName_AlsEindeutig_WithParentID(const QString& CurName, std::int32_t CurParentID,
                                                           bool OnlyOneLevel) const
{
    if (CurName.isEmpty())
        return QString();
    QString candidate = CurName;
    // Only objects with the same parent ID count as a clash, and names are compared folded. The
    // plain name is tried first, then the suffixes 1, 2 and so on.
    for (int counter = 1; SearchObjectByNameAndParentID(candidate, CurParentID, OnlyOneLevel, true);
         ++counter)
        candidate = CurName + QString::number(counter);
    return candidate;
}

QString TUniversalList::FindName_AlsEindeutig_WithSelectedIndex(const QString& CurName,
                                                                std::uint16_t CurSelectedIndex,
                                                                bool OnlyOneLevel) const
{
    if (CurName.isEmpty())
        return QString();
    QString candidate = CurName;
    // Numbers names as the variant for parent IDs does, but here a clash needs the same selected
    // index.
    for (int counter = 1; SearchObjectByNameAndSelectedIndex(candidate, CurSelectedIndex, OnlyOneLevel, true);
         ++counter)
        candidate = CurName + QString::number(counter);
    return candidate;
}

void TUniversalList::GetAllTypID(TIntegerList* TypIDList, bool OnlyOneLevel) const
{
    if (!TypIDList)
        return;
    TypIDList->Clear();
    // Switched off before collecting, so that a type ID shared by several objects is listed once.
    // The setting stays on the caller's list afterwards.
    TypIDList->SetDuplicates(false);
    ForEachObject([&](TUniversalObject* o) { TypIDList->NewItem(o->GetTypID()); }, OnlyOneLevel);
}
