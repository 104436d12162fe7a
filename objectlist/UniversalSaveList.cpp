/*
 * Carries local objects through a save: copies them into a save list, removes entries with
 * negative references, merges the server's answer into the originals and passes new IDs on to
 * other lists. CopySaveItem links each copy to its source object, and Update_SavedListFromServer
 * pairs copies with answers by pre-order position and writes through that link. The merge also
 * fills member memories with old and new IDs and with deletions, as far as the FSave flags allow.
 * The renumbering and notification methods only read these memories, so they must run after one
 * merge and before the next, which empties them. Conflicts and errors reach the application
 * through the On... events.
 */
#include "UniversalSaveList.h"

#include "ListStorage.h"
#include "NumberLists.h"
#include "PropertyKindAccess.h"
#include "PropertyNumeric.h"
#include "PropertyText.h"

#include <algorithm>
#include <set>

using namespace UniObject;

namespace {
// Every object of a tree in pre-order (an object before its children, children before the next
// sibling).
void CollectPreorder(const TUniversalList* List, std::vector<TUniversalObject*>& Out)
{
    // A leaf has no child list, so this test also ends the recursion.
    if (!List)
        return;
    for (TUniversalObject* item : *List) {
        Out.push_back(item);
        CollectPreorder(item->ChildList(), Out);
    }
}

// The result is a flat snapshot of raw pointers, so callers may change properties and IDs while
// looping over it. Deleting an object of the tree leaves its pointer in the vector dangling. A
// null list gives an empty vector, which callers rely on instead of testing first.
std::vector<TUniversalObject*> Preorder(const TUniversalList* List)
{
    std::vector<TUniversalObject*> out;
    CollectPreorder(List, out);
    return out;
}

// Removes every object of the tree that Remove accepts, with its children; the children of kept
// objects are looked at too. The number of objects Remove accepted.
int RemoveObjectsWhere(TUniversalList& List, const std::function<bool(const TUniversalObject*)>& Remove)
{
    int removed = 0;
    int i = 0;
    // Count is read again on each pass because Delete shortens the list.
    while (i < List.Count()) {
        TUniversalObject* item = *(List.begin() + i);
        if (Remove(item)) {
            List.Delete(i);
            ++removed;
            // The index stays put because the next sibling has moved into position i. With objects
            // A, B, C and B deleted at 1, C is now at 1 and would be skipped by an increment.
            continue;
        }
        if (item->ChildList())
            removed += RemoveObjectsWhere(*item->ChildList(), Remove);
        ++i;
    }
    return removed;
}

// Deletes the properties of a list that Remove accepts; the number deleted.
template <class List, class Pred> int RemovePropertiesWhere(List* Properties, const Pred& Remove)
{
    if (!Properties)
        return 0;
    int removed = 0;
    // Runs from the end so that a deletion shifts only entries already looked at.
    for (int i = Properties->Count() - 1; i >= 0; --i) {
        if (Remove((*Properties)[i])) {
            Properties->Delete(i);
            ++removed;
        }
    }
    return removed;
}

// One negative entry is enough. A missing list counts as holding none, so callers can pass the
// getter's result unchecked.
bool HoldsNegative(const TIntegerList* List)
{
    return List
           && std::any_of(List->Items().begin(), List->Items().end(), [](std::int32_t v) { return v < 0; });
}

// These are the same four values that MergePair lists as error cases for whole objects. A new
// error value has to be added in both places to be reported for objects, properties and rows
// alike.
bool IsErrorInfo(TServerInfo Info)
{
    return Info == siFalseSaveOrder || Info == siObjectNotExists || Info == siAccessDenied || Info == siError;
}

const QString LengthMismatchText = QStringLiteral(
    "Die vom Server aktualisierte Liste hat nicht die gleiche Länge wie die abgeschickte Liste. "
    "Damit ist die bearbeitete Liste nicht mehr aktuell. Bitte aktualisieren Sie die Liste manuell "
    "oder starten das Programm neu!");

// Pairs the items of the answer with the items that were sent: by position when both hold the same
// number, else by ID.
template <class Item>
std::vector<std::pair<Item*, Item*>> PairSentAndAnswered(const std::vector<Item*>& Sent,
                                                         const std::vector<Item*>& Answered)
{
    std::vector<std::pair<Item*, Item*>> pairs;
    // Equal counts are taken to mean equal order. With 3 sent and 3 answered, item k belongs to
    // item k, which also works for new items whose ID the server has changed. With 3 sent and 2
    // answered, positions no longer correspond and the ID decides.
    const bool byPosition = Sent.size() == Answered.size();
    for (size_t k = 0; k < Answered.size(); ++k) {
        Item* sent = nullptr;
        if (byPosition) {
            sent = Sent[k];
        } else {
            const auto it = std::find_if(Sent.begin(), Sent.end(),
                                         [&](const Item* s) { return s->GetID() == Answered[k]->GetID(); });
            // An answer without a counterpart is kept with a null first half, so the caller has to
            // test it; LocalOf then falls back to the ID in the answer.
            sent = it == Sent.end() ? nullptr : *it;
        }
        pairs.emplace_back(sent, Answered[k]);
    }
    return pairs;
}

// The item type is taken from an unevaluated decltype, so a null or empty list is never accessed
// for it. With SkipErrors, entries of kind pkError are left out, which shortens the vector and can
// thereby switch PairSentAndAnswered from positions to IDs.
template <class ListT> auto ItemsOf(const ListT* List, bool SkipErrors)
{
    using Item = std::remove_pointer_t<decltype((*List)[0])>;
    std::vector<Item*> items;
    if (!List)
        return items;
    for (const auto& item : *List)
        if (!SkipErrors || item->PropertyKind() != pkError)
            items.push_back(item.get());
    return items;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Save objects and the save list

TUniversalSaveList* TUniversalSaveObject::PrepareSaveChildList()
{
    // An existing child list is kept, so repeated calls return the same list and add nothing.
    if (!ChildList())
        SetChildList(std::make_unique<TUniversalSaveList>(this));
    // The result is null when the object already has a child list of another class, so callers
    // must check it.
    return dynamic_cast<TUniversalSaveList*>(ChildList());
}

TUniversalSaveList::TUniversalSaveList(TUniversalObject* ParentObject_)
    : TUniversalList(ParentObject_)
{}

TUniversalSaveList::~TUniversalSaveList()
{
    ClearMemory();
}

// Makes the items of this list save objects. The merge depends on it: Update_SavedListFromServer
// passes over items that cannot be cast to TUniversalSaveObject, since only those know their
// source.
std::unique_ptr<TUniversalObject> TUniversalSaveList::CreateItem(std::int32_t ID_, std::uint8_t ID2_,
                                                                 std::int32_t TypID_, std::int32_t ParentID_,
                                                                 std::uint8_t ParentID2_,
                                                                 const QString& Name_)
{
    return std::make_unique<TUniversalSaveObject>(ID_, ID2_, TypID_, ParentID_, ParentID2_, Name_, this);
}

// Drops the records but not the objects, properties and rows they point to.
// Update_SavedListFromServer calls this before merging, so whatever the Update_Saved... and
// After... methods need from the previous merge is gone from then on.
void TUniversalSaveList::ClearMemory()
{
    FSavedNewObjects = {};
    FSavedNewProps = {};
    FSavedNewShortProps = {};
    FSavedNewTableRows = {};
    FSavedNewTableCols = {};
    FDeletedObjects = {};
    FDeletedProps = {};
    FDeletedShortProps = {};
    FDeletedTableRows = {};
}

// Appends a record and turns a failed allocation into the application's own error type. Storage is
// enlarged beforehand in steps chosen by NextCapacity, and only when size has reached capacity.
template <class Record> void TUniversalSaveList::Remember(std::vector<Record>& Memory, const Record& Entry)
{
    try {
        if (Memory.size() == Memory.capacity())
            ReserveStorage(Memory, static_cast<size_t>(NextCapacity(int(Memory.size()))));
        Memory.push_back(Entry);
    } catch (const std::bad_alloc&) {
        ReportFailure<ETravikError>(QStringLiteral("Nicht genügend Speicher im System vorhanden!"));
    }
}

// Adds a copy of one object to this list and links it to the original. The name is left blank at
// creation because Assign fills the copy afterwards. Null input gives null, and so does a new item
// that is no save object.
TUniversalSaveObject* TUniversalSaveList::CopySaveItem(const TUniversalObject* ItemToCopy,
                                                       bool CopyProperties, bool CopyChildLists)
{
    if (!ItemToCopy)
        return nullptr;
    auto* copy = dynamic_cast<TUniversalSaveObject*>(
        NewItem(ItemToCopy->GetID(), ItemToCopy->GetID2(), ItemToCopy->GetTypID(), QString()));
    if (!copy)
        return nullptr;
    copy->Assign(*ItemToCopy, CopyProperties, CopyChildLists, 0);
    // The merge later writes the server's IDs, stamps and status through this pointer, so the
    // const of the parameter has to be cast away. The original must outlive the link, or be
    // cleared from it by ForgetReferencesInto.
    copy->SetSourceObject(const_cast<TUniversalObject*>(ItemToCopy));
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Preparing the save list

int TUniversalSaveList::RemoveObjects_WithNegativeTypID(int& DeletedChildCount)
{
    // Removes objects with a negative type and everything that hangs on them, whether by nesting
    // or only by parent ID. The return value counts the objects found by their type;
    // DeletedChildCount counts the rest, including an object of negative type that went along
    // inside a removed subtree.
    DeletedChildCount = 0;
    int removed = 0;
    std::set<std::pair<std::int32_t, std::uint8_t>> removedIDs;
    // Removes one object with its subtree and remembers every identity that went with it.
    const auto removeSubtree = [&](TUniversalObject* Item) {
        // The identities are noted before the removal, because the objects must not be read after
        // it. They are needed later to find objects that name a removed one as their parent.
        std::vector<TUniversalObject*> subtree{Item};
        CollectPreorder(Item->ChildList(), subtree);
        for (const TUniversalObject* o : subtree)
            removedIDs.emplace(o->GetID(), o->GetID2());
        // The item itself is subtracted. An item with two children and one grandchild gives a
        // subtree of 4 and a result of 3.
        const int below = static_cast<int>(subtree.size()) - 1;
        if (TUniversalList* owner = Item->GetParentList())
            owner->Remove_Objekt(Item);
        return below;
    };
    // Each search starts anew, since a removal changes the tree and may take further matches with
    // it. The outer loop ends when no negative type is left.
    for (;;) {
        TUniversalObject* negative =
            SearchObjectBy([](const TUniversalObject* o) { return o->GetTypID() < 0; }, false);
        if (!negative)
            break;
        DeletedChildCount += removeSubtree(negative);
        ++removed;
        // Works through the dependants until none is left. Each removed child adds its own
        // identities, so chains are followed too: if B names the removed A as parent and C names
        // B, then B goes first and C is found in a later round.
        for (;;) {
            TUniversalObject* child = SearchObjectBy(
                [&](const TUniversalObject* o) {
                    return removedIDs.count({o->GetParentID(), o->GetParentID2()}) > 0;
                },
                false);
            if (!child)
                break;
            // The extra 1 stands for the child itself, which removeSubtree leaves out of its
            // result.
            DeletedChildCount += 1 + removeSubtree(child);
        }
    }
    return removed;
}

// Looks at the whole tree, and either one of the two negative values is enough to remove an object
// together with its children.
bool TUniversalSaveList::RemoveObjects_WithNegativeParentIDOrZuordnungID()
{
    return RemoveObjectsWhere(
               *this,
               [](const TUniversalObject* o) { return o->GetParentID() < 0 || o->GetZuordnungNr() < 0; })
           > 0;
}

// Covers all levels of the tree, in contrast to RemoveOneLevelObjects_WithNegativeParentID, which
// tests only the objects directly in this list.
bool TUniversalSaveList::RemoveObjects_WithNegativeParentID()
{
    return RemoveObjectsWhere(*this, [](const TUniversalObject* o) { return o->GetParentID() < 0; }) > 0;
}

bool TUniversalSaveList::RemoveOneLevelObjects_WithNegativeParentID()
{
    bool removed = false;
    // Goes backwards so that deleting entry i leaves the indexes still to be visited unchanged.
    // Child lists are not searched.
    for (int i = Count() - 1; i >= 0; --i) {
        if ((*(begin() + i))->GetParentID() < 0) {
            Delete(i);
            removed = true;
        }
    }
    return removed;
}

bool TUniversalSaveList::RemoveTypes_WithNegativeTypImageLink()
{
    return RemoveObjectsWhere(*this, [](const TUniversalObject* o) { return o->GetZuordnungNr() < 0; }) > 0;
}

// Removes short properties with a negative ID, then the rows of the remaining tables that hold
// such a cell. The result adds up both, so 2 properties and 1 row give 3.
int TUniversalSaveList::RemoveShortProperties_WithNegativeID()
{
    int removed = 0;
    // Only properties and rows are deleted in this loop, so the snapshot of the objects stays
    // valid.
    for (TUniversalObject* o : Preorder(this)) {
        removed += RemovePropertiesWhere(o->ShortProps(),
                                         [](const TPropertyObject_Short* p) { return p->GetID() < 0; });
        if (!o->ShortProps())
            continue;
        // A single negative cell costs the whole row: cells with the IDs 5, -2, 7 make the row go,
        // which keeps the rows that remain complete.
        for (const auto& item : *o->ShortProps())
            removed += KindAccess::RemoveRows(item.get(), [](const TRowPropertyList_Short* row) {
                return std::any_of(row->begin(), row->end(),
                                   [](const auto& cell) { return cell->GetID() < 0; });
            });
    }
    return removed;
}

// The property itself decides through HasProperty_NegativeUnitID whether it refers to such a unit;
// the result only tells whether anything was removed.
bool TUniversalSaveList::RemoveProperties_WithNegativeUnitID()
{
    int removed = 0;
    for (TUniversalObject* o : Preorder(this))
        removed += RemovePropertiesWhere(
            o->Props(), [](const TPropertyObject* p) { return p->HasProperty_NegativeUnitID(); });
    return removed > 0;
}

namespace {
// Deletes the choice columns of a table definition that Remove accepts.
template <class Pred> int RemoveChooseColumns(TPropertyObject* Table, const Pred& Remove)
{
    // Columns is null for a property without column definitions, so callers can pass every
    // property without checking its kind.
    const TPropertyList* columns = KindAccess::Columns(Table);
    if (!columns)
        return 0;
    // The IDs are collected first because DeleteColumn changes the very list being iterated here.
    std::vector<std::int32_t> doomed;
    for (const auto& column : *columns)
        if (KindAccess::AsChoose(column.get()) && Remove(column.get()))
            doomed.push_back(column->GetID());
    int removed = 0;
    // Only deletions that DeleteColumn confirms are counted.
    for (std::int32_t id : doomed)
        removed += KindAccess::DeleteColumn(Table, id) ? 1 : 0;
    return removed;
}
} // namespace

bool TUniversalSaveList::RemoveProperties_WithNegativeChooseObjectID()
{
    // AsChoose has to come first, as it limits the ID test to choice properties. The same test
    // serves top-level properties and table columns.
    const auto negativeChoice = [](TPropertyObject* p) {
        return KindAccess::AsChoose(p) && KindAccess::ChooseObjectID(p) < 0;
    };
    int removed = 0;
    for (TUniversalObject* o : Preorder(this)) {
        // Whole properties go first, so columns are searched only in the tables that remain.
        removed += RemovePropertiesWhere(o->Props(), negativeChoice);
        if (o->Props())
            for (const auto& item : *o->Props())
                removed += RemoveChooseColumns(item.get(), negativeChoice);
    }
    return removed > 0;
}

// Removes choices that refer to rows with negative IDs, on both sides: definitions by their
// default values, and short properties by their current value. The result counts properties,
// columns and rows together.
int TUniversalSaveList::RemoveProperties_WithNegativeChooseRows()
{
    // One negative entry in the defaults is enough, so a default list of 12, -3 removes the
    // definition although row 12 would be usable.
    const auto negativeRows = [](TPropertyObject* p) {
        return KindAccess::AsChoose(p) && HoldsNegative(KindAccess::DefaultValueIDList(p));
    };
    const auto negativeValue = [](TPropertyObject_Short* p) {
        return KindAccess::IsChooseShort(p) && HoldsNegative(KindAccess::ValueIDList(p));
    };
    int removed = 0;
    for (TUniversalObject* o : Preorder(this)) {
        removed += RemovePropertiesWhere(o->Props(), negativeRows);
        if (o->Props())
            for (const auto& item : *o->Props())
                removed += RemoveChooseColumns(item.get(), negativeRows);
        removed += RemovePropertiesWhere(o->ShortProps(), negativeValue);
        // Inside a table the choice is a cell, and a cell cannot go alone without shifting the
        // others against the columns, so its whole row is removed.
        if (o->ShortProps())
            for (const auto& item : *o->ShortProps())
                removed += KindAccess::RemoveRows(item.get(), [&](const TRowPropertyList_Short* row) {
                    return std::any_of(row->begin(), row->end(),
                                       [&](const auto& cell) { return negativeValue(cell.get()); });
                });
    }
    return removed;
}

// Checks definitions and short properties alike. The casts give null for other kinds of property,
// which are therefore kept.
int TUniversalSaveList::RemoveGraphicLinks_WithNegativeLinkID()
{
    int removed = 0;
    for (TUniversalObject* o : Preorder(this)) {
        removed += RemovePropertiesWhere(o->Props(), [](const TPropertyObject* p) {
            const auto* link = dynamic_cast<const TPr_GraphicLink*>(p);
            return link && link->GetZeichnungsID() < 0;
        });
        removed += RemovePropertiesWhere(o->ShortProps(), [](const TPropertyObject_Short* p) {
            const auto* link = dynamic_cast<const TPr_GraphicLink_Short*>(p);
            return link && link->GetZeichnungsID() < 0;
        });
    }
    return removed;
}

// Looks at the list of constructions within a link. One negative entry removes the whole link: the
// list 4, -1 does so even though 4 is not negative.
int TUniversalSaveList::RemoveGraphicLinks_WithNegativeConstructionID()
{
    int removed = 0;
    for (TUniversalObject* o : Preorder(this)) {
        removed += RemovePropertiesWhere(o->Props(), [](const TPropertyObject* p) {
            const auto* link = dynamic_cast<const TPr_GraphicLink*>(p);
            return link && HoldsNegative(link->ConstructionIDList());
        });
        removed += RemovePropertiesWhere(o->ShortProps(), [](const TPropertyObject_Short* p) {
            const auto* link = dynamic_cast<const TPr_GraphicLink_Short*>(p);
            return link && HoldsNegative(link->ConstructionIDList());
        });
    }
    return removed;
}

// Affects only properties with a positive ID whose source condition is negative. Those marked as
// deleted stay in, so that their deletion remains part of the list.
bool TUniversalSaveList::RemoveServerSavedPropsWithNegativeCourceConditionID()
{
    int removed = 0;
    for (TUniversalObject* o : Preorder(this))
        removed += RemovePropertiesWhere(o->Props(), [](const TPropertyObject* p) {
            return p->GetID() > 0 && !p->GetStatus_Deleted() && p->GetSourceConditionPropID() < 0;
        });
    return removed > 0;
}

// Drops objects that have no change left to save. It belongs after the Remove... methods, since
// these may have taken away the very properties that made an object count as changed. Only the
// direct entries of this list are tested.
int TUniversalSaveList::UpdateObjectsToSaveAfterPropRemove()
{
    int removed = 0;
    for (int i = Count() - 1; i >= 0; --i) {
        if (!(*(begin() + i))->HasObjectChanges(stAllChanging, false, false)) {
            Delete(i);
            ++removed;
        }
    }
    return removed;
}

// In contrast to the Remove... methods, the property stays and only its source values with a
// negative ID are deleted. Both source slots, 1 and 2, are checked separately, so one can be
// cleared while the other is kept. Table columns get the same treatment, while objects in child
// lists are not visited.
void TUniversalSaveList::PreparePropSourceIDs()
{
    const auto prepare = [](TPropertyObject* p) {
        for (std::int32_t dataDef : {1, 2})
            if (p->GetPropSourceID(dataDef) < 0)
                p->DeletePropSourceValues(dataDef);
    };
    for (TUniversalObject* o : *this) {
        if (!o->Props())
            continue;
        for (const auto& item : *o->Props()) {
            prepare(item.get());
            if (const TPropertyList* columns = KindAccess::Columns(item.get()))
                for (const auto& column : *columns)
                    prepare(column.get());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Merging the server's answer

void TUniversalSaveList::ForgetReferencesInto(const TUniversalObject* Subtree)
{
    // Clears the pointers that lead into a subtree about to be deleted. It has to run while the
    // subtree still exists, because the test follows the parent links of properties, rows and
    // columns. The records themselves remain, so their old and new IDs can still be used for
    // renumbering.
    const auto inside = [Subtree](const TUniversalObject* o) { return o && o->IsObjectOneChild(Subtree); };
    // Copies of deleted objects may still be waiting for their turn in the running merge. With the
    // link set to null, MergePair finds no source for them and touches nothing that is gone.
    for (TUniversalObject* o : Preorder(this))
        if (auto* save = dynamic_cast<TUniversalSaveObject*>(o); save && inside(save->GetSourceObject()))
            save->SetSourceObject(nullptr);
    for (auto& r : FSavedNewObjects)
        if (inside(r.Referenz))
            r.Referenz = nullptr;
    for (auto& r : FDeletedObjects)
        if (inside(r.Referenz))
            r.Referenz = nullptr;
    // Property records have no object pointer of their own, so the owner is reached through the
    // property. Entries already set to null are passed over.
    for (auto* memory : {&FSavedNewProps, &FSavedNewShortProps})
        for (auto& r : *memory)
            if (r.PropReferenz && inside(r.PropReferenz->GetParentObject()))
                r.PropReferenz = nullptr;
    for (auto* memory : {&FDeletedProps, &FDeletedShortProps})
        for (auto& r : *memory)
            if (r.PropReferenz && inside(r.PropReferenz->GetParentObject()))
                r.PropReferenz = nullptr;
    for (auto& r : FSavedNewTableRows)
        if (r.RowReferenz && inside(r.RowReferenz->GetParentObject()))
            r.RowReferenz = nullptr;
    for (auto& r : FDeletedTableRows)
        if (r.RowReferenz && inside(r.RowReferenz->GetParentObject()))
            r.RowReferenz = nullptr;
    for (auto& r : FSavedNewTableCols)
        if (r.ColReferenz && inside(r.ColReferenz->GetParentObject()))
            r.ColReferenz = nullptr;
}

// Merges the answer into the source objects and returns the number of conflicts among properties
// and table columns. Both trees must hold the same objects in the same order, since they are
// paired by pre-order position: A with child B, followed by C, is sent as A, B, C, and the second
// answer is taken as that for B. Only the total count is checked, not the shape of the trees.
int TUniversalSaveList::Update_SavedListFromServer(TUniversalList* ListAfterSave, bool DeleteValuesDirectly,
                                                   bool UpdateChildParentIDs, bool UpdateParentObjectStatus)
{
    // The check comes before ClearMemory, so a rejected answer leaves the local objects and the
    // records of the previous merge untouched.
    if (!ListAfterSave || CountOfAllObjects() != ListAfterSave->CountOfAllObjects()) {
        ReportFailure<ETravikError>(LengthMismatchText);
        return 0;
    }
    ClearMemory();
    // Both trees are flattened before the first change, which keeps the pairs stable while the
    // source objects are altered or removed.
    const std::vector<TUniversalObject*> sent = Preorder(this);
    const std::vector<TUniversalObject*> answered = Preorder(ListAfterSave);
    int conflicts = 0;
    for (size_t i = 0; i < sent.size(); ++i) {
        try {
            // An item of another class is skipped, but still uses up its position, so the pairs
            // after it stay aligned.
            auto* save = dynamic_cast<TUniversalSaveObject*>(sent[i]);
            if (save)
                conflicts += MergePair(save, answered[i], DeleteValuesDirectly, UpdateChildParentIDs,
                                       UpdateParentObjectStatus);
        } catch (const std::exception& e) {
            // The rest of the answer is not merged; the caller must learn that.
            const auto* ex = dynamic_cast<const Exception*>(&e);
            // The application's own exceptions carry their text as a QString; for all others
            // what() is read as UTF-8. Pairs merged before the failure stay merged, and their
            // conflicts are still returned.
            ReportFailure<ETravikError>(ex ? ex->Message() : QString::fromUtf8(e.what()));
            break;
        }
    }
    return conflicts;
}

// Applies one answer to the source object of one copy, chosen by the server's result code. The
// source can be null, either because the copy had none or because ForgetReferencesInto cleared it,
// so each case has to deal with that. The result covers conflicts of properties only; those of the
// object itself are reported through events.
int TUniversalSaveList::MergePair(TUniversalSaveObject* SaveObject, TUniversalObject* Answer,
                                  bool DeleteValuesDirectly, bool UpdateChildParentIDs,
                                  bool UpdateParentObjectStatus)
{
    TUniversalObject* source = SaveObject->GetSourceObject();
    // Must be called only with a source. It sets bit 8 in the status of the object that owns the
    // source's list and leaves the other bits alone: a status of 3 becomes 259.
    const auto markOwner = [&] {
        if (!UpdateParentObjectStatus || !source->GetParentList())
            return;
        if (TUniversalObject* owner = source->GetParentList()->GetParentObject())
            owner->SetObjectStatus_AsInteger(owner->GetObjectStatus_AsInteger() | (1 << 8));
    };
    switch (Answer->GetServerInfo()) {
    case siPrivateNew: {
        if (!source)
            return 0;
        // Has to be built before the setters below, because they overwrite the old ID and type
        // that the record and the search among the children need.
        const RcSavedNewObjectMemory pair{
            source->GetID(),    source->GetID2(),   Answer->GetID(), Answer->GetID2(),
            source->GetTypID(), Answer->GetTypID(), source};
        source->SetID(Answer->GetID());
        source->SetID2(Answer->GetID2());
        source->SetParentID(Answer->GetParentID());
        source->SetParentID2(Answer->GetParentID2());
        source->SetTypID(Answer->GetTypID());
        source->SetSecurityValue(Answer->GetSecurityValue());
        source->SetLastUpdate(Answer->GetLastUpdate());
        source->SetUpdateNr(Answer->GetUpdateNr());
        source->SetZuordnungNr(Answer->GetZuordnungNr());
        source->SetServerInfo(siNone);
        markOwner();
        source->ResetStatus(false);
        // Looks through the child list for objects that still name the old identity as their
        // parent. The old and new values come from the record, since the source already carries
        // the new ones.
        if (UpdateChildParentIDs && source->ChildList())
            source->ChildList()->FindAndReplace_ParentID(pair.OldID, pair.OldID2, pair.NewID, pair.NewID2,
                                                         true, false);
        if (FSaveNewValues)
            Remember(FSavedNewObjects, pair);
        // The direct children get the new parent identity in any case; UpdateChildParentIDs
        // governs only the search above.
        if (source->ChildList())
            for (TUniversalObject* child : *source->ChildList()) {
                child->SetParentID(pair.NewID);
                child->SetParentID2(pair.NewID2);
            }
        // Runs after the renumbering, so the records of new properties, columns and rows carry the
        // object's new ID. The After... methods can therefore pass one and the same object ID as
        // old and new.
        return MergeProperties(SaveObject, source, Answer, DeleteValuesDirectly);
    }
    // IDs and type are left alone here. Only the security value, stamps and status are taken over,
    // and then the properties are merged.
    case siPrivateChanged:
        if (!source)
            return 0;
        source->SetSecurityValue(Answer->GetSecurityValue());
        source->SetLastUpdate(Answer->GetLastUpdate());
        source->SetUpdateNr(Answer->GetUpdateNr());
        source->SetServerInfo(siNone);
        markOwner();
        source->ResetStatus(false);
        return MergeProperties(SaveObject, source, Answer, DeleteValuesDirectly);
    case siPrivateDeleted:
        if (source) {
            // The record is written before the removal, because afterwards the source can no
            // longer be asked for its IDs. When values are deleted directly, no pointer is stored,
            // so the record cannot lead to a destroyed object.
            if (FSaveDeletedValues)
                Remember(FDeletedObjects,
                         RcDeletedObjectMemory{source->GetID(), source->GetID2(), source->GetTypID(),
                                               DeleteValuesDirectly ? nullptr : source});
            TUniversalList* owner = source->GetParentList();
            // The source is removed at once only from a list that owns its items. Otherwise it
            // stays and is marked as deleted, which leaves the removal to the application.
            if (DeleteValuesDirectly && owner && owner->OwnsItems()) {
                // This order is essential: once the source is removed, the checks on the parent
                // links would read destroyed objects.
                ForgetReferencesInto(source);
                owner->Remove_Objekt(source);
            } else {
                source->SetServerInfo(siDeletedSuccess);
            }
        }
        // The copy is marked even when there is no source left.
        SaveObject->SetServerInfo(siDeletedSuccess);
        return 0;
    // For this and the following conflicts, nothing is written to the source and its properties
    // are not merged. The handler may be passed a null source.
    case siNameAlreadyExists:
        if (OnUONameAlreadyExistsCheck)
            OnUONameAlreadyExistsCheck(this, source, Answer);
        return 0;
    case siNewerObjectExists:
        if (OnUONewObjectExistsCheck)
            OnUONewObjectExistsCheck(this, source, Answer);
        return 0;
    case siFalseSaveOrder:
    case siObjectNotExists:
    case siAccessDenied:
    case siError:
        if (OnUOErrorCheck)
            OnUOErrorCheck(this, source, Answer);
        return 0;
    // An object whose own data has no result to apply can still have answers for individual
    // properties.
    default: return source ? MergeProperties(SaveObject, source, Answer, DeleteValuesDirectly) : 0;
    }
}

namespace {
// What the merge of one property needs to know of its place.
struct TPlace
{
    // TableRef and RowRef stay null for a property outside a table. The callbacks start out empty
    // and MergeProperty tests each one before use, so an unset RememberNew or RememberDeleted
    // means that nothing is recorded, and an unset Remove means that the property is only marked
    // as deleted.
    explicit TPlace(TPropertySource Source_, TCustomPropertyObject* TableRef_ = nullptr,
                    TRowPropertyList_Short* RowRef_ = nullptr)
        : Source(Source_)
        , TableRef(TableRef_)
        , RowRef(RowRef_)
    {}

    TPropertySource Source;
    TCustomPropertyObject* TableRef = nullptr;
    TRowPropertyList_Short* RowRef = nullptr;
    // Remembers a new ID; removes the local property (answers false when it cannot); remembers a
    // deleted one (Referenz nullptr when it was removed).
    std::function<void(std::int32_t OldID, std::int32_t NewID)> RememberNew;
    std::function<bool()> Remove;
    std::function<void(std::int32_t PropID, TCustomPropertyObject* Referenz)> RememberDeleted;
};
} // namespace

namespace {
// The outcome of one property of the answer for its local property. Answers whether it was a
// conflict; Removed tells whether the local property is gone.
bool MergeProperty(TUniversalSaveList& List, TCustomPropertyObject* Local, TCustomPropertyObject* Answer,
                   bool DeleteValuesDirectly, const TPlace& Place, bool& Removed)
{
    // Set first so that the caller gets a defined value on every path. Once it is true, Local must
    // not be used any more.
    Removed = false;
    const TServerInfo info = Answer->GetPropServerInfo();
    // Takes over what the server has confirmed and clears the change status. The security value
    // exists only on TPropertyObject, so short properties and table cells skip it.
    const auto take = [&] {
        Local->SetLastUpdate(Answer->GetLastUpdate());
        Local->SetUpdateNr(Answer->GetUpdateNr());
        auto* local = dynamic_cast<TPropertyObject*>(Local);
        const auto* answer = dynamic_cast<const TPropertyObject*>(Answer);
        if (local && answer)
            local->SetPropSecurityValue(answer->GetPropSecurityValue());
        Local->SetPropServerInfo(siNone);
        Local->ResetStatus(false, false);
    };
    // Counts as a conflict whether or not a handler is set, and leaves the local property
    // unchanged.
    const auto raise = [&](const TPropNameAlreadyExistsCheckEvent& Event) {
        if (Event)
            Event(&List, Local, Answer, Place.Source, Place.TableRef, Place.RowRef);
        return true;
    };
    switch (info) {
    case siPrivateNew: {
        // Kept before SetID overwrites it, as RememberNew needs both values. A property -3
        // confirmed as 120 is recorded as -3 to 120.
        const std::int32_t oldID = Local->GetID();
        Local->SetID(Answer->GetID());
        if (Place.RememberNew)
            Place.RememberNew(oldID, Answer->GetID());
        take();
        return false;
    }
    case siPrivateChanged: take(); return false;
    case siPrivateDeleted: {
        // Read in advance, because a successful Remove may destroy Local.
        const std::int32_t id = Local->GetID();
        if (DeleteValuesDirectly && Place.Remove && Place.Remove()) {
            Removed = true;
            if (Place.RememberDeleted)
                Place.RememberDeleted(id, nullptr);
        } else {
            // Reached when direct deletion is off, when the place has no Remove, or when Remove
            // failed. The property still exists then, so the record may keep a pointer to it.
            Local->SetPropServerInfo(siDeletedSuccess);
            if (Place.RememberDeleted)
                Place.RememberDeleted(id, Local);
        }
        return false;
    }
    case siNameAlreadyExists: return raise(List.OnPropNameAlreadyExistsCheck);
    case siNewerObjectExists: return raise(List.OnPropNewObjectExistsCheck);
    default:
        if (IsErrorInfo(info))
            return raise(List.OnPropErrorCheck);
        return false;
    }
}

// The local property a sent copy was made from: its source when that still belongs to the list,
// else the local property with the copy's ID.
template <class Item, class ListT> Item* LocalOf(const Item* Sent, const Item* Answered, ListT* Local)
{
    if (!Local)
        return nullptr;
    if (Sent) {
        // The stored source counts only while it is still in the local list; otherwise the search
        // goes by ID.
        if (auto* source = dynamic_cast<Item*>(Sent->GetSourceProperty());
            source && Local->IndexOfProperty(source) >= 0)
            return source;
        // The ID of the sent copy is used, not that of the answer, because the local property has
        // not been renumbered yet. For a property sent as -3 and answered as 120, only -3 can be
        // found locally.
        return Local->SearchProperty(Sent->GetID());
    }
    return Local->SearchProperty(Answered->GetID());
}
} // namespace

// Merges the definitions of one object, then the columns of each table among them, and last the
// short properties. The result counts definitions and columns; conflicts of short properties are
// reported through events only.
int TUniversalSaveList::MergeProperties(TUniversalObject* SaveObject, TUniversalObject* Source,
                                        TUniversalObject* Answer, bool DeleteValuesDirectly)
{
    int conflicts = 0;
    const auto sent = ItemsOf(SaveObject->Props(), false);
    // Error entries are left out of the answer. If 3 properties were sent and one of 3 answers is
    // an error, 2 remain, and the pairs are then formed by ID instead of position.
    const auto answered = ItemsOf(Answer->Props(), true);
    for (const auto& [sentProp, answerProp] : PairSentAndAnswered(sent, answered)) {
        TPropertyObject* local = LocalOf(sentProp, answerProp, Source->Props());
        if (!local)
            continue;
        TPlace place{psProperty};
        // The callbacks capture by reference and are valid only within this pass of the loop,
        // which is as long as the place itself lives. They are set only when the memory is wanted,
        // so MergeProperty needs no knowledge of the flags.
        if (FSaveNewValues)
            place.RememberNew = [&](std::int32_t OldID, std::int32_t NewID) {
                Remember(FSavedNewProps, RcSavedNewPropMemory{Source->GetID(), Source->GetID2(),
                                                              Source->GetTypID(), OldID, NewID, local});
            };
        // Props cannot be null here, since LocalOf would have found no local property without it.
        place.Remove = [&] { return Source->Props()->Remove_ByProperty(local) >= 0; };
        if (FSaveDeletedValues)
            place.RememberDeleted = [&](std::int32_t PropID, TCustomPropertyObject* Referenz) {
                Remember(FDeletedProps, RcDeletedPropMemory{Source->GetID(), Source->GetID2(),
                                                            Source->GetTypID(), PropID, Referenz});
            };
        bool removed = false;
        conflicts += MergeProperty(*this, local, answerProp, DeleteValuesDirectly, place, removed) ? 1 : 0;
        // The local property is gone, so its columns must not be touched.
        if (removed)
            continue;
        // The columns of a table definition follow the same rules.
        TPropertyList* localColumns = KindAccess::Columns(local);
        const TPropertyList* answerColumns = KindAccess::Columns(answerProp);
        // Both sides need column definitions; any other kind of property is finished at this
        // point.
        if (!localColumns || !answerColumns)
            continue;
        const auto sentColumns = ItemsOf(sentProp ? KindAccess::Columns(sentProp) : nullptr, false);
        for (const auto& [sentColumn, answerColumn] :
             PairSentAndAnswered(sentColumns, ItemsOf(answerColumns, true))) {
            // A column is found by ID alone, without the link to its source. The sent ID is
            // preferred, because a new column still has that one locally.
            TPropertyObject* column = sentColumn ? localColumns->SearchProperty(sentColumn->GetID())
                                                 : localColumns->SearchProperty(answerColumn->GetID());
            if (!column)
                continue;
            TPlace columnPlace{psTableProperty, local};
            // The table property was merged just before, so the record holds its final ID together
            // with the old and new ID of the column.
            if (FSaveNewTableCols)
                columnPlace.RememberNew = [&](std::int32_t OldID, std::int32_t NewID) {
                    Remember(FSavedNewTableCols,
                             RcSavedNewTableColMemory{Source->GetID(), Source->GetTypID(), local->GetID(),
                                                      OldID, NewID, column});
                };
            // DeleteColumn takes the table and the column's ID, read at the time of the call. As
            // no RememberDeleted is set, a deleted column leaves no record.
            columnPlace.Remove = [&] { return KindAccess::DeleteColumn(local, column->GetID()); };
            bool columnRemoved = false;
            conflicts +=
                MergeProperty(*this, column, answerColumn, DeleteValuesDirectly, columnPlace, columnRemoved)
                    ? 1
                    : 0;
        }
    }
    MergeShortProperties(SaveObject, Source, Answer, DeleteValuesDirectly);
    return conflicts;
}

// Works like the merge of the definitions, but on the short properties. Tables go one step
// further, down to their rows and cells.
void TUniversalSaveList::MergeShortProperties(TUniversalObject* SaveObject, TUniversalObject* Source,
                                              TUniversalObject* Answer, bool DeleteValuesDirectly)
{
    const auto sent = ItemsOf(SaveObject->ShortProps(), false);
    const auto answered = ItemsOf(Answer->ShortProps(), true);
    for (const auto& [sentProp, answerProp] : PairSentAndAnswered(sent, answered)) {
        TPropertyObject_Short* local = LocalOf(sentProp, answerProp, Source->ShortProps());
        if (!local)
            continue;
        TPlace place{psShortProperty};
        place.Remove = [&] { return Source->ShortProps()->Remove_ByProperty(local) >= 0; };
        bool removed = false;
        MergeProperty(*this, local, answerProp, DeleteValuesDirectly, place, removed);
        // Rows are merged only if the table still exists and both sides really are tables; a table
        // removed just now must not be opened again.
        if (!removed && local->PropertyKind() == pkTable && answerProp->PropertyKind() == pkTable)
            MergeTableRows(Source, local, answerProp, DeleteValuesDirectly);
    }
}

void TUniversalSaveList::MergeTableRows(TUniversalObject* Source, TPropertyObject_Short* Local,
                                        TPropertyObject_Short* Answer, bool DeleteValuesDirectly)
{
    // The rows are listed once before the loop, so removing one from the table does not shift the
    // positions of the pairs that follow.
    const std::vector<TRowPropertyList_Short*> localRows = KindAccess::Rows(Local);
    const std::vector<TRowPropertyList_Short*> answerRows = KindAccess::Rows(Answer);
    // Here the answer is compared with the rows of the local table itself, not with those of the
    // sent copy. With equal counts the position decides, otherwise the row ID.
    const bool byPosition = localRows.size() == answerRows.size();
    for (size_t k = 0; k < answerRows.size(); ++k) {
        TRowPropertyList_Short* answer = answerRows[k];
        TRowPropertyList_Short* row = nullptr;
        if (byPosition) {
            row = localRows[k];
        } else {
            const auto it =
                std::find_if(localRows.begin(), localRows.end(), [&](const TRowPropertyList_Short* r) {
                    return r->GetRowID() == answer->GetRowID();
                });
            row = it == localRows.end() ? nullptr : *it;
        }
        if (!row)
            continue;
        TServerInfo info = answer->GetPropServerInfo();
        // A row can be new without a result code of its own. It is then recognised by a first cell
        // marked as new together with a negative local row ID. For a local row -4 and an answer
        // with row 57, the row is renumbered to 57 and recorded as -4 to 57.
        if (info == siNone && answer->Count() > 0 && (*answer)[0]->GetStatus_New() && row->GetRowID() < 0)
            info = siPrivateNew;
        bool rowGone = false;
        switch (info) {
        case siPrivateNew: {
            // Kept before SetRowID, as it is the value other lists still refer to. The
            // fall-through then gives a new row the same stamps and cleared status as a changed
            // one.
            const std::int32_t oldRowID = row->GetRowID();
            row->SetRowID(answer->GetRowID());
            if (FSaveNewTableRows)
                Remember(FSavedNewTableRows,
                         RcSavedNewTableRowMemory{Source->GetID(), Source->GetID2(), Source->GetTypID(),
                                                  Local->GetID(), oldRowID, answer->GetRowID(), row});
            [[fallthrough]];
        }
        case siPrivateChanged:
            row->SetLastUpdate(answer->GetLastUpdate());
            row->SetUpdateNr(answer->GetUpdateNr());
            row->SetPropServerInfo(siNone);
            row->SetStatus_Changed(false);
            row->SetStatus_New(false);
            row->SetStatus_Deleted(false);
            break;
        case siPrivateDeleted: {
            // Read before RemoveRow, after which the row may no longer exist.
            const std::int32_t rowID = row->GetRowID();
            rowGone = DeleteValuesDirectly && KindAccess::RemoveRow(Local, row);
            // Applies both when direct deletion is off and when RemoveRow failed. The record below
            // then keeps the pointer to the row, otherwise it gets null.
            if (!rowGone)
                row->SetPropServerInfo(siDeletedSuccess);
            if (FSaveDeletedTableRows)
                Remember(FDeletedTableRows,
                         RcDeletedTableRowMemory{Source->GetID(), Source->GetTypID(), Local->GetID(), rowID,
                                                 rowGone ? nullptr : row});
            break;
        }
        case siNewerObjectExists:
            if (OnTableRowNewObjectExistsCheck)
                OnTableRowNewObjectExistsCheck(this, row, answer, Local);
            break;
        default:
            // A name conflict has no row event of its own and is reported through the error event.
            if ((IsErrorInfo(info) || info == siNameAlreadyExists) && OnTableRowErrorCheck)
                OnTableRowErrorCheck(this, row, answer, Local);
            break;
        }
        // The cells went with the row, so they must not be merged.
        if (rowGone)
            continue;
        // The cells, by position.
        const int cells = std::min(row->Count(), answer->Count());
        for (int c = 0; c < cells; ++c) {
            TPlace place{psTableShortProperty, Local, row};
            bool removed = false;
            // Direct deletion is switched off for cells. A cell marked as deleted stays in place,
            // which keeps the cells of the row aligned by position.
            MergeProperty(*this, (*row)[c], (*answer)[c], false, place, removed);
        }
    }
}

// Connects the short properties in ObjectList with the definitions of saved types again. Objects
// are matched by the type ID of the source, which already is the new one after a merge, so
// ObjectList has to be renumbered with Update_SavedTypIDDefinition first.
void TUniversalSaveList::TableReferenzUpdate_AfterTypSave(TUniversalList* ObjectList)
{
    if (!ObjectList)
        return;
    for (TUniversalObject* o : Preorder(this)) {
        auto* save = dynamic_cast<TUniversalSaveObject*>(o);
        TUniversalObject* source = save ? save->GetSourceObject() : nullptr;
        if (!source || !source->Props())
            continue;
        // Only types that contain a table need this, which spares the walk through the whole
        // object list for the others.
        const bool hasTable = std::any_of(source->Props()->begin(), source->Props()->end(),
                                          [](const auto& p) { return p->PropertyKind() == pkTable; });
        if (!hasTable)
            continue;
        for (TUniversalObject* target : Preorder(ObjectList))
            if (target->GetTypID() == source->GetTypID() && target->ShortProps())
                target->ShortProps()->ReferenzUpdate(source->Props());
    }
}

// ---------------------------------------------------------------------------------------------
// Renumbering of other lists

void TUniversalSaveList::Update_SavedObjectIDDefinition(TUniversalList* List_To_Update) const
{
    if (!List_To_Update)
        return;
    // Every pair counts; a pair without a change has nothing to replace.
    for (const auto& r : FSavedNewObjects) {
        // Both halves have to be equal for a pair to be skipped. A change from 7/1 to 7/2 is still
        // replaced although the first number is the same.
        if (r.OldID == r.NewID && r.OldID2 == r.NewID2)
            continue;
        // The call is repeated until it reports no further replacement, hence the empty body.
        while (List_To_Update->FindAndReplace_ObjectID(r.OldID, r.NewID, r.OldID2, r.NewID2, false)) {
        }
    }
}

// Uses the type half of the object records, so it makes sense after a list of types has been
// saved. Like above, each record is applied until nothing more is found.
void TUniversalSaveList::Update_SavedTypIDDefinition(TUniversalList* ObjectList_To_Update) const
{
    if (!ObjectList_To_Update)
        return;
    for (const auto& r : FSavedNewObjects)
        while (ObjectList_To_Update->FindAndReplace_TypID(r.OldTypID, r.NewTypID, false)) {
        }
}

// The saved objects are those the types refer to through their ZuordnungNr, so the object IDs of
// the records are used and not their type IDs.
void TUniversalSaveList::Update_SavedTypImageIDDefinition(TUniversalList* TypListToUpdate) const
{
    if (!TypListToUpdate)
        return;
    for (const auto& r : FSavedNewObjects)
        while (TypListToUpdate->FindAndReplace_ZuordnungNr(r.OldID, r.NewID, false)) {
        }
}

bool TUniversalSaveList::Update_SavedZuordnungID_Definition(TUniversalList* ListToUpdate) const
{
    if (!ListToUpdate)
        return false;
    bool replaced = false;
    for (const auto& r : FSavedNewObjects) {
        for (TUniversalObject* o : *ListToUpdate) {
            // Both halves of the parent identity must match. Only the direct entries of the list
            // are looked at, not their children.
            if (o->GetParentID() != r.OldID || o->GetParentID2() != r.OldID2)
                continue;
            o->SetParentID(r.NewID);
            o->SetParentID2(r.NewID2);
            replaced = true;
        }
    }
    return replaced;
}

// Property IDs are looked up together with their type, so an equal number under another type is
// not replaced.
void TUniversalSaveList::Update_SavedPropIDDefinition(TUniversalList* ObjectList_To_Update) const
{
    if (!ObjectList_To_Update)
        return;
    for (const auto& r : FSavedNewProps)
        while (ObjectList_To_Update->FindAndReplace_ShortPropID(r.TypID, r.OldPropID, r.NewPropID, false,
                                                                true)) {
        }
}

// Follows the renumbered properties into the conditions of other definitions. Only the type that
// owns the property is searched, and only at the top level of the list.
void TUniversalSaveList::Update_SavedConditionPropIDDefinition(TUniversalList* TypList_To_Update) const
{
    if (!TypList_To_Update)
        return;
    for (const auto& r : FSavedNewProps)
        for (TUniversalObject* o : *TypList_To_Update)
            if (o->GetTypID() == r.TypID && o->Props())
                o->Props()->FindAndReplace_SourceConditionID(r.OldPropID, r.NewPropID, false);
}

bool TUniversalSaveList::Update_SavedPropSourceIDDefinition(TUniversalList* ObjectList_To_Update,
                                                            std::int32_t DataDef) const
{
    if (!ObjectList_To_Update)
        return false;
    // In the loop below, the call stands to the left of the || on purpose. The other way round,
    // the first success would short-circuit all later calls and leave the remaining objects with
    // old IDs.
    bool replaced = false;
    for (const auto& r : FSavedNewObjects)
        for (TUniversalObject* o : *ObjectList_To_Update)
            if (o->Props())
                replaced = o->Props()->FindAndReplace_PropSourceID(r.OldID, r.OldID2, r.NewID, r.NewID2,
                                                                   false, DataDef)
                           || replaced;
    return replaced;
}

void TUniversalSaveList::Update_SavedUnitIDDefinition(
    TUniversalList* ObjectList_WithPropsWithUnits_To_Update) const
{
    if (!ObjectList_WithPropsWithUnits_To_Update)
        return;
    // The tree is flattened once for all records. That is sound because only IDs inside properties
    // change, not the tree.
    const auto objects = Preorder(ObjectList_WithPropsWithUnits_To_Update);
    for (const auto& r : FSavedNewObjects)
        for (TUniversalObject* o : objects)
            if (o->Props())
                o->Props()->FindAndReplace_UnitDefID(r.OldID, r.NewID, false, false);
}

void TUniversalSaveList::Update_SavedGraphicIDDefinition(
    TUniversalList* ObjectList_WithGraphicLinks_To_Update) const
{
    if (!ObjectList_WithGraphicLinks_To_Update)
        return;
    const auto objects = Preorder(ObjectList_WithGraphicLinks_To_Update);
    for (const auto& r : FSavedNewObjects) {
        // The type is cut down to its low byte, the width of the value passed to the replacement:
        // 259 becomes 3. It is taken from the old type, as recorded before the merge.
        const auto graphicTyp = static_cast<std::uint8_t>(r.OldTypID & 0xFF);
        for (TUniversalObject* o : objects) {
            if (o->Props())
                o->Props()->FindAndReplace_GraphicLink_ID(graphicTyp, r.OldID, r.NewID, false, false);
            // Definitions and values store graphic links separately, so both have to be searched,
            // and an object may have only one of the two.
            if (o->ShortProps())
                o->ShortProps()->FindAndReplace_GraphicLink_ID(graphicTyp, r.OldID, r.NewID, false, false);
        }
    }
}

// Only definitions name the object that offers the choices, so short properties are left out here.
void TUniversalSaveList::Update_SavedChooseIDDefinition(TUniversalList* ObjectList_To_Update) const
{
    if (!ObjectList_To_Update)
        return;
    const auto objects = Preorder(ObjectList_To_Update);
    for (const auto& r : FSavedNewObjects)
        for (TUniversalObject* o : objects)
            if (o->Props())
                o->Props()->FindAndReplace_ChooseID(r.OldID, r.NewID, false);
}

void TUniversalSaveList::Update_SavedLinkDocumentIDDefinition(TUniversalList* ObjectList_To_Update,
                                                              std::uint8_t LinkTyp) const
{
    if (!ObjectList_To_Update)
        return;
    const auto objects = Preorder(ObjectList_To_Update);
    // Documents are identified by both ID halves and the link type, so all of them are passed on
    // to the replacement.
    for (const auto& r : FSavedNewObjects) {
        for (TUniversalObject* o : objects) {
            if (o->Props())
                o->Props()->FindAndReplace_DocumentID(LinkTyp, r.OldID, r.NewID, r.OldID2, r.NewID2, false,
                                                      false);
            // The values refer to the same documents as their definitions.
            if (o->ShortProps())
                o->ShortProps()->FindAndReplace_LinkDocumentID(LinkTyp, r.OldID, r.NewID, r.OldID2, r.NewID2,
                                                               false, false);
        }
    }
}

// Here the IDs of the properties themselves stand for saved objects or types and are replaced.
// With IsTypList, a type record -4 to 31 turns each property with ID -4 into 31; without it, the
// object IDs are compared.
bool TUniversalSaveList::Update_SavedLinkZuordnungDefinition(TUniversalList* ZuordnungList_To_Update,
                                                             bool IsTypList) const
{
    if (!ZuordnungList_To_Update)
        return false;
    bool replaced = false;
    const auto objects = Preorder(ZuordnungList_To_Update);
    for (const auto& r : FSavedNewObjects) {
        const std::int32_t oldID = IsTypList ? r.OldTypID : r.OldID;
        const std::int32_t newID = IsTypList ? r.NewTypID : r.NewID;
        // Without this, an unchanged record could find its own ID and report a replacement
        // although nothing had changed.
        if (oldID == newID)
            continue;
        for (TUniversalObject* o : objects) {
            if (!o->Props())
                continue;
            for (const auto& p : *o->Props()) {
                if (p->GetID() != oldID)
                    continue;
                p->SetID(newID);
                replaced = true;
            }
        }
    }
    return replaced;
}

// Choice values refer to rows of a table, so a row is named by object, table property and row ID
// together. TypList is handed on to the replacement and may be needed there to interpret the
// values.
void TUniversalSaveList::Update_SavedRowIDDefinition_ForChooseProps(TUniversalList* ObjectList_To_Update,
                                                                    const TUniversalList* TypList) const
{
    if (!ObjectList_To_Update)
        return;
    const auto objects = Preorder(ObjectList_To_Update);
    for (const auto& r : FSavedNewTableRows)
        for (TUniversalObject* o : objects)
            if (o->ShortProps())
                o->ShortProps()->FindAndReplace_ChooseRowIDValues(r.ID, r.TablePropID, r.OldRowID, r.NewRowID,
                                                                  false, TypList, false);
}

// The page memory is keyed by type, so the type half of the records is used.
void TUniversalSaveList::Update_SavedTypIDDefinitionForLastPropertyPages(
    TIntegerList2D* LastSelectedPages) const
{
    if (!LastSelectedPages)
        return;
    for (const auto& r : FSavedNewObjects)
        LastSelectedPages->SearchAndReplace(r.OldTypID, r.NewTypID, 0);
}

// This memory works with object IDs, in contrast to the last selected pages, which use type IDs.
void TUniversalSaveList::Update_SavedIDDefinitionForPartedPropertyPages(
    TIntegerDoubleList* PartedPropertyPages) const
{
    if (!PartedPropertyPages)
        return;
    for (const auto& r : FSavedNewObjects)
        PartedPropertyPages->SearchAndReplaceIntValue(r.OldID, r.NewID);
}

void TUniversalSaveList::Update_SavedPropertyPageIDDefinitionForGraphicLinks(TUniversalList* List) const
{
    if (!List)
        return;
    // Flattened once, as the replacement changes only values in the short properties.
    const auto objects = Preorder(List);
    for (const auto& r : FSavedNewObjects)
        for (TUniversalObject* o : objects)
            if (o->ShortProps())
                o->ShortProps()->FindAndReplace_GraphicLinkPropertyPageID(r.OldID, r.NewID, false);
}

// ---------------------------------------------------------------------------------------------
// Notifications

void TUniversalSaveList::AfterObjectIDChangeUpdate(std::int32_t ObjectArt, bool IsTypObject,
                                                   const TAfterIDChangeProc& AfterIDChangeProc) const
{
    // Without a callback there is nobody to tell. All the notification methods share this guard
    // and the callback's argument order: kind, then old and new pairs for ID, ID2, property, and
    // finally row or column. Slots that do not apply are 0.
    if (!AfterIDChangeProc)
        return;
    for (const auto& r : FSavedNewObjects) {
        // For types, the type IDs take the place of the object IDs, and the second ID has no
        // meaning.
        if (IsTypObject)
            AfterIDChangeProc(ObjectArt, r.OldTypID, r.NewTypID, 0, 0, 0, 0, 0, 0);
        else
            AfterIDChangeProc(ObjectArt, r.OldID, r.NewID, r.OldID2, r.NewID2, 0, 0, 0, 0);
    }
}

void TUniversalSaveList::AfterPropIDChangeUpdate(std::int32_t ObjectArt, bool IsTypObject,
                                                 const TUniversalList* SourceObjectList,
                                                 const TAfterIDChangeProc& AfterIDChangeProc) const
{
    if (!AfterIDChangeProc)
        return;
    // SourceObjectList may be null; the object branch then makes no calls, while the type branch
    // does not use the list at all.
    const auto objects = Preorder(SourceObjectList);
    for (const auto& r : FSavedNewProps) {
        // A type gets one call per changed property. For objects, the change is reported for each
        // object of that type: 2 changed properties and 3 such objects give 6 calls. The object ID
        // appears as both old and new, since only the property has changed.
        if (IsTypObject) {
            AfterIDChangeProc(ObjectArt, r.TypID, r.TypID, 0, 0, r.OldPropID, r.NewPropID, 0, 0);
            continue;
        }
        for (const TUniversalObject* o : objects)
            if (o->GetTypID() == r.TypID)
                AfterIDChangeProc(ObjectArt, o->GetID(), o->GetID(), o->GetID2(), o->GetID2(), r.OldPropID,
                                  r.NewPropID, 0, 0);
    }
}

void TUniversalSaveList::AfterTableColIDChangeUpdate(std::int32_t ObjectArt, bool IsTypObject,
                                                     const TAfterIDChangeProc& AfterIDChangeProc) const
{
    if (!AfterIDChangeProc)
        return;
    for (const auto& r : FSavedNewTableCols) {
        // Column records hold no second ID, so those slots are 0, and the flag chooses which
        // number stands for the owner.
        const std::int32_t x = IsTypObject ? r.TypID : r.ID;
        AfterIDChangeProc(ObjectArt, x, x, 0, 0, r.TablePropID, r.TablePropID, r.OldColID, r.NewColID);
    }
}

void TUniversalSaveList::AfterTableRowIDChangeUpdate(std::int32_t ObjectArt,
                                                     const TAfterIDChangeProc& AfterIDChangeProc) const
{
    if (!AfterIDChangeProc)
        return;
    // Object and table are passed with equal old and new values, which marks the row as the only
    // part that changed.
    for (const auto& r : FSavedNewTableRows)
        AfterIDChangeProc(ObjectArt, r.ID, r.ID, r.ID2, r.ID2, r.TablePropID, r.TablePropID, r.OldRowID,
                          r.NewRowID);
}

void TUniversalSaveList::AfterZuordnungIDChangeUpdate(std::int32_t ObjectArt, std::int32_t ZuordnungTyp,
                                                      const TAfterIDChangeProc& AfterIDChangeProc) const
{
    if (!AfterIDChangeProc)
        return;
    // The assignment type fills both property slots, so the receiver can read it from either of
    // them.
    for (const auto& r : FSavedNewObjects)
        AfterIDChangeProc(ObjectArt, r.OldID, r.NewID, r.OldID2, r.NewID2, ZuordnungTyp, ZuordnungTyp, 0, 0);
}
