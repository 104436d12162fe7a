// Extracting the changes of a tree into a save list, and merging lists fetched from a server into
// local lists while keeping newer local data.

#include "UniversalList.h"

#include "UniversalSaveList.h"

#include <algorithm>

using namespace UniObject;

namespace {
// A local short property is older than the source's when its time stamp lies more than this many
// days before it, whatever the update numbers say.
constexpr double ShortPropertyTolerance = 5.0 / 86400.0;

// Replaces Local's property of that ID (or appends) by a copy of Source at the same place.
template <class ListT, class Item> Item* CopyInPlace(ListT& Local, Item* Existing, const Item* Source)
{
    // The place must be read before the removal. With Existing at index 2 of 5, removal leaves 4
    // properties, the copy is appended at index 4 and Move(4, 2) puts it where the old one was.
    // Without Existing the index is -1 and the copy stays at the end.
    const int index = Existing ? Local.IndexOfProperty(Existing) : -1;
    if (Existing)
        Local.Remove_ByProperty(Existing);
    Item* copy = Local.CopyItem(Source);
    if (copy && index >= 0)
        Local.Move(Local.Count() - 1, index);
    return copy;
}

// Returns whether Local changed. A property that is missing or of another kind is replaced
// whatever its time stamp or server info says. One of the same kind must differ in update number
// and have a later stamp in Source: with number 7 on both sides the local one stays, however late
// the source's stamp is.
bool TakeNewerLong(TPropertyList& Local, const TPropertyObject* Source, bool Reset)
{
    TPropertyObject* local = Local.SearchProperty(Source->GetID());
    TPropertyObject* taken = nullptr;
    if (!local || local->PropertyKind() != Source->PropertyKind()) {
        taken = CopyInPlace(Local, local, Source);
    } else if (local->GetPropServerInfo() != siOverWriteNewerVersion
               && Source->GetPropServerInfo() != siOverWriteNewerVersion
               && Source->GetUpdateNr() != local->GetUpdateNr()
               && Source->GetLastUpdate() > local->GetLastUpdate()) {
        local->Assign(Source);
        taken = local;
    }
    // Resets only what was taken over; a local property that was kept retains its status, and with
    // it any change still to be sent.
    if (taken && Reset)
        taken->ResetStatus(false, false);
    return taken != nullptr;
}

// Works like TakeNewerLong, but a clearly later time stamp is enough even when the update numbers
// are equal.
bool TakeNewerShort(TPropertyList_Short& Local, const TPropertyObject_Short* Source, bool Reset)
{
    TPropertyObject_Short* local = Local.SearchProperty(Source->GetID());
    TPropertyObject_Short* taken = nullptr;
    if (!local || local->PropertyKind() != Source->PropertyKind()) {
        taken = CopyInPlace(Local, local, Source);
    } else if (local->GetPropServerInfo() != siOverWriteNewerVersion
               && Source->GetPropServerInfo() != siOverWriteNewerVersion) {
        const bool sameNumber = Source->GetUpdateNr() == local->GetUpdateNr();
        // The tolerance is five seconds. With equal numbers, a source 3 seconds later is ignored
        // and one 10 seconds later is taken; with different numbers, 3 seconds are enough.
        const bool newer = (!sameNumber && Source->GetLastUpdate() > local->GetLastUpdate())
                           || Source->GetLastUpdate() - local->GetLastUpdate() > ShortPropertyTolerance;
        // A table whose rows were only re-sorted locally (bit 9) takes the server's unsorted state.
        const bool resortedTable = Source->PropertyKind() == pkTable && local->IsPropStatusBitSet(9)
                                   && !Source->IsPropStatusBitSet(9) && sameNumber
                                   && CompareDouble(Source->GetLastUpdate(), local->GetLastUpdate()) == 0;
        // Assign works on the existing object, so the property keeps its place in the list and
        // needs no move.
        if (newer || resortedTable) {
            local->Assign(Source);
            taken = local;
        }
    }
    if (taken && Reset)
        taken->ResetStatus(false, false);
    return taken != nullptr;
}

// Restores the list status when the update is over, also after a failure.
class TUpdateStatusScope
{
public:
    // FFormer is initialised before the body sets the new status. Giving back that value, not a
    // fixed one, lets an update run inside another operation without ending its status.
    TUpdateStatusScope(TUniversalList& List, TTravikStatus Status)
        : FList(List)
        , FFormer(List.ListStatus())
    {
        FList.SetListStatus(Status);
    }
    ~TUpdateStatusScope() { FList.SetListStatus(FFormer); }
    TUpdateStatusScope(const TUpdateStatusScope&) = delete;
    TUpdateStatusScope& operator=(const TUpdateStatusScope&) = delete;

private:
    TUniversalList& FList;
    TTravikStatus FFormer;
};

// With ShowValueMessages off nothing is shown. Either way the caller goes on with its next object,
// so a refusal does not end the merge.
void ShowRefusal(const QString& Text)
{
    if (ShowValueMessages)
        ShowLibraryMessage(Text, mtError, {mbOK}, 0);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Newer data

void TUniversalObject::Assign_OnlyNewerData(const TUniversalObject* Source, bool AssignProps,
                                            bool UseLastUpdateTimeProperties,
                                            bool /*UseLastUpdateTimeTables*/, bool ResetStatusAssignedData,
                                            bool AssignData, bool AssignImageIndex, bool& ListObjectChanged,
                                            bool TestOnlyLastUpdate, bool& OnlySecurityChanged)
{
    // Both results are set before the first return, so the caller gets defined values even for a
    // null source or the object itself.
    ListObjectChanged = false;
    OnlySecurityChanged = false;
    if (!Source || Source == this)
        return;
    // By default a higher update number wins whatever the stamps say, and a lower one wins only
    // with a later stamp. With 5 here, a source with 6 is newer, one with 4 is newer if its stamp
    // is later, and one with 5 is not. TestOnlyLastUpdate compares the stamps alone.
    const bool newer = TestOnlyLastUpdate
                           ? Source->FLastUpdate > FLastUpdate
                           : Source->FUpdateNr > FUpdateNr
                                 || (Source->FUpdateNr != FUpdateNr && Source->FLastUpdate > FLastUpdate);
    // siOverWriteNewerVersion on the local object keeps its own fields. The branch below needs
    // !newer, so the security value is not taken over in that case either.
    if (newer && FServerInfo != siOverWriteNewerVersion) {
        ListObjectChanged = true;
        // Assign may overwrite these three, so they are saved first and put back where the caller
        // wants to keep the local values.
        void* const data = FData;
        const std::uint16_t imageIndex = FImageIndex;
        const std::uint16_t selectedIndex = FSelectedIndex;
        // Properties are copied wholesale only if they are not to be compared one by one;
        // otherwise this would overwrite newer local properties before the comparison below.
        Assign(*Source, AssignProps && !UseLastUpdateTimeProperties, false, 0);
        if (!AssignData)
            FData = data;
        if (!AssignImageIndex) {
            FImageIndex = imageIndex;
            FSelectedIndex = selectedIndex;
        }
        if (ResetStatusAssignedData) {
            // The argument is false when properties are compared singly; those taken over are then
            // reset one at a time by TakeNewerLong and TakeNewerShort.
            ResetStatus(!UseLastUpdateTimeProperties);
            if (FRefs)
                FRefs->ResetStatus();
        }
    } else if (!newer && Source->FUpdateNr == FUpdateNr && Source->FSecurityValue != FSecurityValue) {
        // The changed flag is put back afterwards, so the value from the source does not count as
        // a local change, while a change that was already pending stays pending.
        const bool wasChanged = GetStatus_Changed();
        SetSecurityValue(Source->FSecurityValue);
        if (ResetStatusAssignedData)
            SetStatus_Changed(wasChanged);
        ListObjectChanged = true;
        OnlySecurityChanged = true;
    }
    // From here on the properties are judged by their own numbers and stamps, even if the object
    // itself was not newer or is protected.
    if (!UseLastUpdateTimeProperties || !AssignProps)
        return;
    // Walks the source's properties only, so local ones that the source lacks stay. Those marked
    // siError are passed over.
    if (Source->FProps)
        for (const auto& item : *Source->FProps)
            if (item->GetPropServerInfo() != siError
                && TakeNewerLong(*PreparePropertyList(), item.get(), ResetStatusAssignedData))
                ListObjectChanged = true;
    if (Source->FShortProps)
        for (const auto& item : *Source->FShortProps)
            if (item->GetPropServerInfo() != siError
                && TakeNewerShort(*PreparePropertyListShort(), item.get(), ResetStatusAssignedData))
                ListObjectChanged = true;
}

// ---------------------------------------------------------------------------------------------
// Merging lists fetched from a server

TUniversalObject* TUniversalList::AddOrUpdate(const TUniversalObject* Item, bool WithProperties,
                                              bool IsTypObject, bool DoResetStatus)
{
    // Overwrites an object it finds without comparing ages; AddOrUpdate_WithTime is the variant
    // that keeps newer local data.
    if (!Item)
        return nullptr;
    TUniversalObject* result = IsTypObject ? SearchObjectByTypID(Item->GetTypID(), true)
                                           : SearchObjectByID(Item->GetID(), Item->GetID2(), true);
    // The search can find Item itself when it already belongs to the searched tree; there is then
    // nothing to copy.
    if (result == Item)
        return result;
    if (result)
        result->Assign(*Item, WithProperties, false, 0);
    else
        result = CopyItem(Item, WithProperties, false, 0);
    if (result && DoResetStatus)
        result->ResetStatus(WithProperties);
    return result;
}

TUniversalObject* TUniversalList::AddOrUpdate_WithTime(
    const TUniversalObject* Item, bool WithProperties, bool UseLastUpdateTimeProperties,
    bool UseLastUpdateTimeTables, bool IsTypObject, bool& NewObjectCreated, bool& ListObjectChanged,
    bool AssignImageIndex, bool& ImageIndexChanged, bool& OnlySecurityChanged,
    TUniversalObject* SearchedObjectToUpdate, bool TestOnlyLastUpdate)
{
    // The four results describe what happened, since the returned object alone does not: an
    // existing object is returned even when nothing in it was changed.
    NewObjectCreated = false;
    ListObjectChanged = false;
    ImageIndexChanged = false;
    OnlySecurityChanged = false;
    if (!Item)
        return nullptr;
    // An object given by the caller is used as it is, without checking that its ID matches, and
    // saves the search.
    TUniversalObject* target = SearchedObjectToUpdate;
    if (!target)
        target = IsTypObject ? SearchObjectByTypID(Item->GetTypID(), true)
                             : SearchObjectByID(Item->GetID(), Item->GetID2(), true);
    if (target) {
        const std::uint16_t imageIndex = target->GetImageIndex();
        // The fixed arguments true and false reset the status of what is taken over and keep the
        // local data pointer.
        target->Assign_OnlyNewerData(Item, WithProperties, UseLastUpdateTimeProperties,
                                     UseLastUpdateTimeTables, true, false, AssignImageIndex,
                                     ListObjectChanged, TestOnlyLastUpdate, OnlySecurityChanged);
        ImageIndexChanged = target->GetImageIndex() != imageIndex;
        return target;
    }
    TUniversalObject* copy = CopyItem(Item, WithProperties, false, 0);
    if (!copy)
        return nullptr;
    // What the server could not store is not taken over.
    const auto clean = [](auto* List) {
        // The lambda is generic because it serves both the long and the short property list;
        // either may be null.
        if (!List)
            return;
        // Runs backwards because Delete moves the later entries down: after deleting index 2, the
        // former index 3 would be skipped by a forward loop.
        for (int i = List->Count() - 1; i >= 0; --i) {
            if ((*List)[i]->GetPropServerInfo() == siError)
                List->Delete(i);
            else
                (*List)[i]->ResetStatus(false, false);
        }
    };
    clean(copy->Props());
    clean(copy->ShortProps());
    if (copy->Refs())
        copy->Refs()->ResetStatus();
    copy->ResetStatus(false);
    NewObjectCreated = true;
    ListObjectChanged = true;
    return copy;
}

void TUniversalList::Update_WithOtherList(TUniversalList* OtherList, bool IsTypList, bool AcceptIDValue_0,
                                          bool AcceptTypIDValue_0, bool SearchParentObject)
{
    // Merging a list into itself is left out, as the loop would walk the same list it adds to.
    if (!OtherList || OtherList->Count() == 0 || OtherList == this)
        return;
    TUpdateStatusScope updating(*this, lsUpdating);
    // Types and objects whose parent is not found go into the topmost list, whichever list of the
    // tree the call was made on.
    TUniversalList* top = TopList();
    // The position of the walk is held by OtherList, so nothing in the loop may start another
    // search of this kind on it. DeInitializeSearchNext ends the walk, which is why refusals use
    // continue and not return.
    OtherList->InitializeSearchNext(stAll, orNormal);
    for (TUniversalObject* item = OtherList->GetNextObject(); item; item = OtherList->GetNextObject()) {
        if (IsTypList) {
            // The TypID is the key by which AddOrUpdate finds the type to overwrite. With 0,
            // unrelated types would match each other, so it needs the caller's consent.
            if (item->GetTypID() == 0 && !AcceptTypIDValue_0) {
                ShowRefusal(
                    QStringLiteral("Typ >%1< wird nicht übernommen, da TypID=0! (Keine eindeutige Zuordnung "
                                   "möglich)")
                        .arg(item->GetName()));
                continue;
            }
            top->AddOrUpdate(item, true, true, true);
            continue;
        }
        // The same holds for objects, which are matched by ID and ID2; only the ID is tested here.
        if (item->GetID() == 0 && !AcceptIDValue_0) {
            ShowRefusal(
                QStringLiteral(
                    "Objekt >%1< wird nicht übernommen, da ID=0! (Keine eindeutige Zuordnung möglich)")
                    .arg(item->GetName()));
            continue;
        }
        if (item->GetTypID() == 0 && !AcceptTypIDValue_0) {
            ShowRefusal(
                QStringLiteral(
                    "Objekt >%1< wird nicht übernommen, da TypID=0! (Keine eindeutige Zuordnung möglich)")
                    .arg(item->GetName()));
            continue;
        }
        if (!SearchParentObject) {
            AddOrUpdate(item, true, false, true);
            continue;
        }
        // The parent must already be in the tree. If it comes later in OtherList, the search fails
        // now and the child is put into the topmost list, so parents should come before their
        // children.
        TUniversalObject* parent = top->SearchObjectByID(item->GetParentID(), item->GetParentID2(), false);
        if (parent)
            parent->PrepareChildList()->AddOrUpdate(item, true, false, true);
        else
            top->AddOrUpdate(item, true, false, true);
    }
    OtherList->DeInitializeSearchNext();
}

// ---------------------------------------------------------------------------------------------
// Extracting the changes

int TUniversalList::CalcListWithChanges(TSearchTyp SearchTyp) const
{
    int count = 0;
    ForEachObject(
        [&](TUniversalObject* o) {
            if (o->HasObjectChanges(SearchTyp, false, false))
                ++count;
        },
        false);
    return count;
}

namespace {
// Walks the tree depth first and puts changed objects of all levels into the one flat Destination.
// The limit is tested before each object against the total, so once an inner call has filled the
// list, the loops above it stop at their next object.
void CollectChanges(TUniversalList& List, TUniversalSaveList& Destination, TSearchTyp SearchTyp, int Limit)
{
    for (TUniversalObject* item : List) {
        if (Destination.Count() >= Limit)
            return;
        if (item->HasObjectChanges(SearchTyp, false, false)) {
            TUniversalSaveObject* copy = Destination.CopySaveItem(item, false, false);
            if (!copy)
                continue;
            // The copy carries only the changed properties, not the full set. PreparePropertyList
            // has just supplied the list, so copy->Props() can be used without a test.
            if (item->Props()) {
                item->Props()->GetListWithChanges(copy->PreparePropertyList(), SearchTyp);
                copy->Props()->Delete_AllErrors();
            }
            if (item->ShortProps())
                item->ShortProps()->GetListWithChanges(copy->PreparePropertyListShort(), SearchTyp);
            // References are copied as a whole. The source's status is reset right after, so
            // extracting changes the tree itself; the copy has to be made before that.
            if (item->Refs()) {
                auto refs = std::make_unique<TPropertyList_Short>(copy);
                refs->Assign(item->Refs(), false);
                copy->SetRefs(std::move(refs));
                item->Refs()->ResetStatus();
            }
            // Only siOverWriteNewerVersion travels on with the copy; any other server info is
            // cleared to siNone.
            if (copy->GetServerInfo() != siOverWriteNewerVersion)
                copy->SetServerInfo(siNone);
        }
        // Done for unchanged objects too, since a change may lie deeper. HasListChanges spares the
        // descent into child lists that have none.
        if (item->ChildList() && item->ChildList()->HasListChanges(SearchTyp, true))
            CollectChanges(*item->ChildList(), Destination, SearchTyp, Limit);
    }
}
} // namespace

bool TUniversalList::GetList_With_Changes(TUniversalSaveList* Destination, TSearchTyp SearchTyp,
                                          int MaxSearchItemCount)
{
    if (!Destination)
        return false;
    Destination->Clear();
    const int count = CalcListWithChanges(SearchTyp);
    // Zero or a negative maximum means no limit. With 12 changed objects, a maximum of 5 gives 5
    // and a maximum of 0 gives 12. With no changes and no maximum the limit is 0, and the walk
    // ends at the first object.
    const int limit = MaxSearchItemCount <= 0 ? count : MaxSearchItemCount;
    if (std::min(count, limit) > 0)
        Destination->ReserveCapacity(std::min(count, limit));
    CollectChanges(*this, *Destination, SearchTyp, limit);
    // False means that nothing was collected; Destination has been emptied by then, so its former
    // content is gone in that case too.
    return Destination->Count() > 0;
}
