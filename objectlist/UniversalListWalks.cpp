// The example searches, walks, statistics, the search-next walk, the sorts and the assignment of
// universal lists.

#include "UniversalList.h"

#include "CallBudget.h"
#include "PropertyNumeric.h"
#include "PropertyText.h"

#include <algorithm>

using namespace UniObject;

// ---------------------------------------------------------------------------------------------
// Example searches

namespace {
// Finds Piece in Text from From on; '?' in the piece matches any character. -1 when absent.
int FindWild(const QString& Text, const QString& Piece, int From)
{
    // A negative From counts as 0. The bound keeps start + k inside Text, so a piece longer than
    // the text gives -1. An empty piece matches at once and returns the starting position, which
    // NameMatchesPattern relies on for empty parts. Example: "c?" in "abcd" fails at 0 and 1 and
    // returns 2.
    for (int start = std::max(From, 0); start + Piece.size() <= Text.size(); ++start) {
        bool match = true;
        for (int k = 0; k < Piece.size() && match; ++k)
            match = Piece[k] == QLatin1Char('?') || Piece[k] == Text[start + k];
        if (match)
            return start;
    }
    return -1;
}

// The range test comes first, so a position before the start or a piece running past the end is a
// plain false. The slice is as long as the piece, which leaves offset 0 as the one place where
// FindWild can match.
bool MatchesAt(const QString& Text, const QString& Piece, int At)
{
    return At >= 0 && At + Piece.size() <= Text.size() && FindWild(Text.mid(At, Piece.size()), Piece, 0) == 0;
}

} // namespace

// Bit 1 of Options keeps upper and lower case apart, bit 2 ties the pattern to both ends of the
// name, and bit 3 makes '*' a separator. With the separator active the pattern falls into head,
// middle and tail, which must occur in this order without overlapping. '?' stands for exactly one
// character in each part.
bool UniObject::NameMatchesPattern(const QString& Name, const QString& Pattern, std::int32_t Options)
{
    // These two patterns accept every name before the options are looked at, so "*.*" also accepts
    // a name without a dot.
    if (Pattern == QLatin1String("*") || Pattern == QLatin1String("*.*"))
        return true;
    const bool caseSensitive = IsBitSet_Integer(Options, 1);
    const bool anchored = IsBitSet_Integer(Options, 2);
    const bool split = IsBitSet_Integer(Options, 3);
    const QString name = caseSensitive ? Name : FoldName(Name);
    const QString pattern = caseSensitive ? Pattern : FoldName(Pattern);

    // Without bit 3 a '*' is compared as an ordinary character. The anchored case needs equal
    // lengths because neither '?' nor a plain character can cover more than one position.
    if (!split || !pattern.contains(QLatin1Char('*'))) {
        if (anchored)
            return name.size() == pattern.size() && MatchesAt(name, pattern, 0);
        return FindWild(name, pattern, 0) >= 0;
    }
    // The cuts are made at the first and the last star: "ab*c*de" has them at 2 and 4, giving head
    // "ab", middle "c" and tail "de". With a single star the middle is empty. Stars between the
    // first and the last stay in the middle as ordinary characters.
    const int firstStar = static_cast<int>(pattern.indexOf(QLatin1Char('*')));
    const int lastStar = static_cast<int>(pattern.lastIndexOf(QLatin1Char('*')));
    const QString head = pattern.left(firstStar);
    const QString middle =
        firstStar == lastStar ? QString() : pattern.mid(firstStar + 1, lastStar - firstStar - 1);
    const QString tail = pattern.mid(lastStar + 1);

    int position = 0;
    if (anchored) {
        if (!MatchesAt(name, head, 0))
            return false;
        position = static_cast<int>(head.size());
    } else {
        const int found = FindWild(name, head, 0);
        if (found < 0)
            return false;
        position = found + static_cast<int>(head.size());
    }
    // The leftmost hit is taken, which leaves the most room for the tail. An empty middle is found
    // at position itself and so changes nothing.
    const int middleAt = FindWild(name, middle, position);
    if (middleAt < 0)
        return false;
    position = middleAt + static_cast<int>(middle.size());
    if (anchored) {
        // An anchored tail has to end with the name, so its place follows from the lengths. The
        // comparison with position stops it from reusing characters already matched: "ab*ba"
        // against "aba" gives tailAt 1 but position 2, hence no match.
        const int tailAt = static_cast<int>(name.size() - tail.size());
        return tailAt >= position && MatchesAt(name, tail, tailAt);
    }
    return FindWild(name, tail, position) >= 0;
}

// The status bits of SearchObject serve as search options and its name as the pattern. Hits are
// appended to ResultList as copies that carry their properties but not their children. ResultCount
// goes up by one per hit from whatever value the caller passed in.
bool TUniversalList::SearchNameEx(const TUniversalObject* SearchObject, TUniversalList* ResultList,
                                  int& ResultCount, std::uint16_t ObjectArtAsSelectedIndex,
                                  std::int32_t ObjectZuordnungTyp) const
{
    if (!SearchObject || !ResultList)
        return false;
    const std::int32_t options = SearchObject->GetObjectStatus_AsInteger();
    bool found = false;
    ForEachObject(
        [&](TUniversalObject* o) {
            // Bit 0 of an object's own status divides the candidates: option bit 5 admits those
            // without it, bit 6 those with it. With both options set each object is a candidate,
            // with neither set nothing can be found.
            const bool own = IsBitSet_Integer(o->GetObjectStatus_AsInteger(), 0);
            const bool candidate =
                (IsBitSet_Integer(options, 5) && !own) || (IsBitSet_Integer(options, 6) && own);
            if (!candidate || !NameMatchesPattern(o->GetName(), SearchObject->GetName(), options))
                return;
            TUniversalObject* copy = ResultList->CopyItem(o, true, false, 0);
            // The marking is done on the copy, so the objects of the searched tree keep their
            // index, flags and type ID.
            copy->SetSelectedIndex(ObjectArtAsSelectedIndex);
            copy->SetStatus_Archiv(false);
            copy->SetStatus_X(false);
            if (ObjectArtAsSelectedIndex == 7)
                copy->SetTypID(ObjectZuordnungTyp);
            ++ResultCount;
            found = true;
        },
        false);
    return found;
}

// Searches by example. The references of SearchObject hold the wanted values, and its long
// properties act as switches by position: a TPr_Boolean that is true at index i turns on the
// comparison of reference i. Both lists are therefore required.
bool TUniversalList::SearchRefEx(const TUniversalObject* SearchObject, TUniversalList* ResultList,
                                 int& ResultCount, std::uint16_t ObjectArtAsSelectedIndex,
                                 std::int32_t ObjectZuordnungTyp) const
{
    if (!SearchObject || !ResultList || !SearchObject->Refs() || !SearchObject->Props())
        return false;
    const TPropertyList_Short& searchRefs = *SearchObject->Refs();
    const TPropertyList& switches = *SearchObject->Props();
    // Bit 8 reverses the test: a hit must then differ in each compared reference instead of
    // agreeing in each.
    const bool allDiffer = IsBitSet_Integer(SearchObject->GetObjectStatus_AsInteger(), 8);
    bool found = false;
    ForEachObject(
        [&](TUniversalObject* o) {
            const TPropertyList_Short* refs = o->Refs();
            // Positions can be compared just when both reference lists have the same length. The
            // example object itself is left out, since it may be part of the tree.
            if (o == SearchObject || !refs || refs->Count() != searchRefs.Count())
                return;
            for (int i = 0; i < searchRefs.Count(); ++i) {
                if (i >= switches.Count())
                    break;
                // A position whose switch is missing, false or not a TPr_Boolean does not take
                // part. If no position takes part, the object counts as a hit in both modes.
                const auto* compare = dynamic_cast<const TPr_Boolean*>((switches.begin() + i)->get());
                if (!compare || !compare->GetValue_Boolean())
                    continue;
                const bool equal =
                    (searchRefs.begin() + i)->get()->CompareValue((refs->begin() + i)->get()) == 0;
                // One compared reference of the wrong kind rejects the object. With allDiffer
                // false, an unequal value gives false == false and returns; with allDiffer true,
                // an equal value gives true == true and returns.
                if (equal == allDiffer)
                    return;
            }
            TUniversalObject* copy = ResultList->CopyItem(o, true, false, 0);
            if (ObjectArtAsSelectedIndex != 0)
                copy->SetTypID(ObjectZuordnungTyp);
            ++ResultCount;
            found = true;
        },
        false);
    return found;
}

// ---------------------------------------------------------------------------------------------
// Walks and statistics

void TUniversalList::EnumItems(const TUniEnumProc& UniEnumProc, bool WithChilds, bool WithProps,
                               QString* UniTxt)
{
    if (!UniEnumProc)
        return;
    // The callback receives nested start and end events, with UniTxt handed through to each call.
    // The list events carry the parent object, which is null for a list without an owner.
    UniEnumProc(udd_Travik_Start, this, FParentObject, nullptr, nullptr, nullptr, UniTxt);
    for (int i = 0; i < Count(); ++i) {
        TUniversalObject* item = FItems[static_cast<size_t>(i)];
        UniEnumProc(udd_UniObject_Start, this, item, nullptr, nullptr, nullptr, UniTxt);
        // References are reported whatever WithProps says; that flag governs the long and short
        // properties alone.
        if (TPropertyList_Short* refs = item->Refs()) {
            UniEnumProc(udd_RefList_Start, this, item, nullptr, refs, nullptr, UniTxt);
            refs->EnumItems(UniEnumProc, UniTxt);
            UniEnumProc(udd_RefList_End, this, item, nullptr, refs, nullptr, UniTxt);
        }
        if (WithProps) {
            if (item->Props())
                item->Props()->EnumItems(UniEnumProc, UniTxt);
            if (item->ShortProps())
                item->ShortProps()->EnumItems(UniEnumProc, UniTxt);
        }
        // The child list is walked before the object's end event, so its events lie completely
        // between the start and end of their owner.
        if (WithChilds && item->ChildList())
            item->ChildList()->EnumItems(UniEnumProc, WithChilds, WithProps, UniTxt);
        UniEnumProc(udd_UniObject_End, this, item, nullptr, nullptr, nullptr, UniTxt);
    }
    UniEnumProc(udd_Travik_End, this, FParentObject, nullptr, nullptr, nullptr, UniTxt);
}

// Counts nested objects too, deleted ones included, whereas CountOfAllObjectStatus keeps the
// descendants of deleted objects apart.
int TUniversalList::CountOfAllObjects() const
{
    int count = 0;
    ForEachObject([&](TUniversalObject*) { ++count; }, false);
    return count;
}

namespace {
// Running totals shared by the recursive calls of CountStatus. An object adds either to
// deletedChildren or to the other fields, not to both.
struct StatusCounts
{
    int all = 0, statusNew = 0, changed = 0, deleted = 0, onlyNew = 0, onlyChanged = 0, onlyDeleted = 0,
        deletedChildren = 0;
};

// BelowDeleted is handed down and stays true for the whole subtree of a deleted object. A deleted
// object with three descendants thus adds 1 to all and deleted, and 3 to deletedChildren, whatever
// status the descendants have themselves.
void CountStatus(const TUniversalList& List, bool IsTypList, bool BelowDeleted, StatusCounts& Counts)
{
    for (const TUniversalObject* o : List) {
        if (BelowDeleted) {
            ++Counts.deletedChildren;
        } else {
            // A negative ID marks an object as new; in a type list a negative type ID does so as
            // well.
            const bool isNew = o->GetID() < 0 || (IsTypList && o->GetTypID() < 0);
            const bool changed = o->GetStatus_Changed();
            const bool deleted = o->GetStatus_Deleted();
            ++Counts.all;
            Counts.statusNew += isNew;
            Counts.changed += changed;
            Counts.deleted += deleted;
            // The "only" counters rank the states: deleted beats new, and new beats changed. An
            // object both new and changed raises statusNew, changed and onlyNew, but not
            // onlyChanged. The bools add 0 or 1.
            Counts.onlyNew += isNew && !deleted;
            Counts.onlyChanged += changed && !isNew && !deleted;
            Counts.onlyDeleted += deleted;
        }
        if (o->ChildList())
            CountStatus(*o->ChildList(), IsTypList, BelowDeleted || o->GetStatus_Deleted(), Counts);
    }
}
} // namespace

// The outputs are overwritten, not added to, so the caller need not clear them first.
void TUniversalList::CountOfAllObjectStatus(int& CountOfAll_Objects, int& CountOfAll_StatusNewObjects,
                                            int& CountOfAll_StatusChangedObjects,
                                            int& CountOfAll_StatusDeletedObjects,
                                            int& CountOfAll_OnlyStatusNewObjects,
                                            int& CountOfAll_OnlyChangedObjects,
                                            int& CountOfAll_OnlyStatusDeletedObjects,
                                            int& CountOfAll_OnlyDeletedChildObjects, bool IsTypList) const
{
    StatusCounts counts;
    CountStatus(*this, IsTypList, false, counts);
    CountOfAll_Objects = counts.all;
    CountOfAll_StatusNewObjects = counts.statusNew;
    CountOfAll_StatusChangedObjects = counts.changed;
    CountOfAll_StatusDeletedObjects = counts.deleted;
    CountOfAll_OnlyStatusNewObjects = counts.onlyNew;
    CountOfAll_OnlyChangedObjects = counts.onlyChanged;
    CountOfAll_OnlyStatusDeletedObjects = counts.onlyDeleted;
    CountOfAll_OnlyDeletedChildObjects = counts.deletedChildren;
}

// A list without a parent object is level 1, and each owner on the way up adds one: the child list
// of a top item is level 2. The climb ends at an owner that belongs to no list.
int TUniversalList::Level() const
{
    int level = 1;
    for (const TUniversalObject* owner = FParentObject; owner;
         owner = owner->GetParentList() ? owner->GetParentList()->GetParentObject() : nullptr)
        ++level;
    return level;
}

// An empty list answers 1 instead of its own level, so an empty child list does not deepen the
// result. A top list whose items have nothing but empty child lists gives 1.
int TUniversalList::MaxLevel() const
{
    int result = Count() > 0 ? Level() : 1;
    for (const TUniversalObject* item : FItems)
        if (item->ChildList())
            result = std::max(result, item->ChildList()->MaxLevel());
    return result;
}

// Takes the latest date among the objects and, unless TestOnlyObjects is set, among their long and
// short properties.
TDateTime TUniversalList::MaxItemDate(bool TestOnlyObjects, bool OnlyOneLevel) const
{
    bool any = false;
    TDateTime result = 0.0;
    const auto consider = [&](TDateTime value) {
        // The first date is accepted whatever its value. Without the any flag, dates below the
        // initial 0.0 would be lost; 0.0 is returned when nothing was visited.
        if (!any || value > result)
            result = value;
        any = true;
    };
    ForEachObject(
        [&](TUniversalObject* o) {
            consider(o->GetLastUpdate());
            if (TestOnlyObjects)
                return;
            // Empty property lists are left out, so that a result standing for "no date" cannot
            // enter the comparison.
            if (o->Props() && o->Props()->Count() > 0)
                consider(o->Props()->MaxItemDate());
            if (o->ShortProps() && o->ShortProps()->Count() > 0)
                consider(o->ShortProps()->MaxItemDate());
        },
        OnlyOneLevel);
    return result;
}

// Compares the stored parent ID of objects in the whole tree, not just the items of one list. The
// result is 0.0 when no object has that parent ID.
TDateTime TUniversalList::MaxItemDateByParent(std::int32_t ParentID_) const
{
    bool any = false;
    TDateTime result = 0.0;
    ForEachObject(
        [&](TUniversalObject* o) {
            if (o->GetParentID() != ParentID_)
                return;
            if (!any || o->GetLastUpdate() > result)
                result = o->GetLastUpdate();
            any = true;
        },
        false);
    return result;
}

// Climbs from list to owner to the owner's list, and ends at a list that has no owner or whose
// owner is in no list. The cast lets a const list hand out a modifiable top list.
TUniversalList* TUniversalList::TopList() const
{
    const TUniversalList* list = this;
    while (list->FParentObject && list->FParentObject->GetParentList())
        list = list->FParentObject->GetParentList();
    return const_cast<TUniversalList*>(list);
}

// A list counts as within itself. Assign and SearchPropNameEx depend on this to recognise a source
// or result list that is the very list they work on. A null Other gives false.
bool TUniversalList::IsWithin(const TUniversalList* Other) const
{
    for (const TUniversalList* list = this; list;
         list = list->FParentObject ? list->FParentObject->GetParentList() : nullptr)
        if (list == Other)
            return true;
    return false;
}

// Gives the first item of the top list, not of this one, and null if that list is empty. LastItem,
// in contrast, stays in this list.
TUniversalObject* TUniversalList::TopItem() const
{
    const TUniversalList* top = TopList();
    return top->Count() > 0 ? top->FItems.front() : nullptr;
}

TUniversalObject* TUniversalList::LastItem() const
{
    return FItems.empty() ? nullptr : FItems.back();
}

std::int32_t TUniversalList::GetParentID() const
{
    return FParentObject ? FParentObject->GetID() : 0;
}

std::uint8_t TUniversalList::GetParentID2() const
{
    return FParentObject ? FParentObject->GetID2() : 0;
}

// Collects the chain of owners above StartObject_, without the object itself. An object of a top
// list yields an empty list and still true.
bool TUniversalList::GetParentOfParent_ObjectList(const TUniversalObject* StartObject_,
                                                  TUniversalList* ParentOfParentList_, bool StartAtTopList)
{
    // The owners remain members of their own lists, so a target list that owns its items is
    // refused; it would otherwise take on objects that already have an owner.
    if (!StartObject_ || !ParentOfParentList_ || ParentOfParentList_->OwnsItems())
        return false;
    ParentOfParentList_->Clear();
    std::vector<TUniversalObject*> owners;
    for (const TUniversalList* list = StartObject_->GetParentList(); list && list->GetParentObject();
         list = list->GetParentObject()->GetParentList())
        owners.push_back(list->GetParentObject());
    // The climb finds the nearest owner first. Reversing turns the chain into a path from the top
    // down.
    if (StartAtTopList)
        std::reverse(owners.begin(), owners.end());
    for (TUniversalObject* owner : owners)
        ParentOfParentList_->Add(owner, false);
    return true;
}

void TUniversalList::UpdateImageIndex_WithTypList(const TUniversalList* TypList_, bool OnlyOneLevel)
{
    if (!TypList_)
        return;
    ForEachObject(
        [&](TUniversalObject* o) {
            // An object whose type is not in TypList_ gets 0 for both indexes, so values from an
            // earlier type do not linger.
            const TUniversalObject* type = TypList_->SearchObjectByTypID(o->GetTypID(), false);
            o->SetImageIndex(type ? type->GetImageIndex() : 0);
            o->SetSelectedIndex(type ? type->GetSelectedIndex() : 0);
        },
        OnlyOneLevel);
}

// Stops at the first change found. The recursion passes true, so once child lists are tested, the
// deeper levels are tested as well.
bool TUniversalList::HasListChanges(TSearchTyp SearchTyp, bool TestChildLists) const
{
    for (const TUniversalObject* item : FItems) {
        if (item->HasObjectChanges(SearchTyp, false, false))
            return true;
        if (TestChildLists && item->ChildList() && item->ChildList()->HasListChanges(SearchTyp, true))
            return true;
    }
    return false;
}

bool TUniversalList::HasListServerInfo(TServerInfos ServerInfos_, bool TestChildLists) const
{
    for (const TUniversalObject* item : FItems) {
        if (item->HasObjectServerInfo(ServerInfos_, false, false))
            return true;
        if (TestChildLists && item->ChildList() && item->ChildList()->HasListServerInfo(ServerInfos_, true))
            return true;
    }
    return false;
}

// The fixed 21 is counted once per list, even for an empty one. Two items of 100 give 21 + 200 =
// 221.
int TUniversalList::GetSaveSize() const
{
    int size = 21;
    for (const TUniversalObject* item : FItems)
        size += item->GetSaveSize();
    return size;
}

// ---------------------------------------------------------------------------------------------
// Search-next walk

void TUniversalList::InitializeSearchNext(TSearchTyp SearchTyp, TSearchOrderKind SearchOrderKind_)
{
    // The walk runs over a stored array of pointers, not over the live tree. Objects added later
    // are not visited, and the objects in the array must stay alive until the walk is over.
    FGet_TravikSearchArray.clear();
    ForEachObject([&](TUniversalObject* o) { FGet_TravikSearchArray.push_back(o); }, false);
    // GetNextObject advances before it reads, so the start lies one before the first entry.
    FGet_TravikLastIndex = -1;
    FGet_TravikSearchTyp = SearchTyp;
    // Kind 0 is a single pass in tree order. Kind 1 is the first of two passes and leaves out
    // deleted objects; GetNextObject then switches to kind 2, which returns the deleted ones.
    FSearchNextKind = SearchOrderKind_ == orDeletedLast ? 1 : 0;
}

// Call after InitializeSearchNext and repeat until null. With orDeletedLast and the objects A, B
// (deleted) and C, the order is A, C, B, provided they fit the search type. Reaching the end drops
// the array, and a further call gives null again.
TUniversalObject* TUniversalList::GetNextObject()
{
    for (;;) {
        ++FGet_TravikLastIndex;
        if (FGet_TravikLastIndex >= static_cast<int>(FGet_TravikSearchArray.size())) {
            if (FSearchNextKind == 1) {
                FSearchNextKind = 2;
                FGet_TravikLastIndex = -1;
                continue;
            }
            DeInitializeSearchNext();
            return nullptr;
        }
        TUniversalObject* o = FGet_TravikSearchArray[static_cast<size_t>(FGet_TravikLastIndex)];
        if (FSearchNextKind == 1 && o->GetStatus_Deleted())
            continue;
        if (FSearchNextKind == 2 && !o->GetStatus_Deleted())
            continue;
        if (FGet_TravikSearchTyp == stAll || o->HasObjectChanges(FGet_TravikSearchTyp, false, false))
            return o;
    }
}

// Callers who leave the walk early can use this to drop the stored pointers. With the index back
// at -1, SkipChildObjects does nothing.
void TUniversalList::DeInitializeSearchNext()
{
    FGet_TravikSearchArray.clear();
    FGet_TravikSearchArray.shrink_to_fit();
    FGet_TravikLastIndex = -1;
}

// Moves the walk past the descendants of the object last returned, so the next GetNextObject goes
// on behind them. It relies on descendants following their owner directly in the array.
void TUniversalList::SkipChildObjects()
{
    const int size = static_cast<int>(FGet_TravikSearchArray.size());
    if (FGet_TravikLastIndex < 0 || FGet_TravikLastIndex >= size)
        return;
    std::vector<std::int32_t> skippedIDs{
        FGet_TravikSearchArray[static_cast<size_t>(FGet_TravikLastIndex)]->GetID()};
    while (FGet_TravikLastIndex + 1 < size) {
        const TUniversalObject* next = FGet_TravikSearchArray[static_cast<size_t>(FGet_TravikLastIndex + 1)];
        // Descendants are recognised by parent ID, and each skipped object adds its own ID to
        // catch the next level. With current ID 5 followed by 6 (parent 5), 7 (parent 6) and 8
        // (parent 0), the walk skips 6 and 7 and stops before 8.
        if (std::find(skippedIDs.begin(), skippedIDs.end(), next->GetParentID()) == skippedIDs.end())
            break;
        skippedIDs.push_back(next->GetID());
        ++FGet_TravikLastIndex;
    }
}

// ---------------------------------------------------------------------------------------------
// Sorting

void TUniversalList::CustomSort(const TUOCustomSortProc& UOCustomSortProc, bool OnlyOneLevel, int Param)
{
    if (!UOCustomSortProc)
        return;
    // Child lists are sorted one by one, each within itself; items do not move between lists.
    if (!OnlyOneLevel)
        for (TUniversalObject* item : FItems)
            if (item->ChildList())
                item->ChildList()->CustomSort(UOCustomSortProc, false, Param);
    // The sort works on positions and not on items, so both callbacks look up FItems anew. In the
    // sorts below, the procedure returns true when its first item belongs behind the second.
    ShellSort(
        Count(),
        [&](int a, int b) {
            return UOCustomSortProc(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)], Param);
        },
        [this](int a, int b) {
            std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
            // The two items have changed places in FItems, so the index data must be brought up to
            // date before the sort goes on.
            Reindex(a);
        });
}

// The descending test is the exact negation of the ascending one, so two equal names give true
// there and false in the A to Z case.
void TUniversalList::AlphaSort(bool A_to_Z, bool OnlyOneLevel)
{
    if (A_to_Z)
        CustomSort([](const TUniversalObject* a, const TUniversalObject* b,
                      int) { return CompareTexts(a->GetName(), b->GetName()) > 0; },
                   OnlyOneLevel, 0);
    else
        CustomSort([](const TUniversalObject* a, const TUniversalObject* b,
                      int) { return CompareTexts(a->GetName(), b->GetName()) <= 0; },
                   OnlyOneLevel, 0);
}

void TUniversalList::SortOrderSort(bool OnlyOneLevel, bool SortAscending)
{
    if (SortAscending)
        CustomSort([](const TUniversalObject* a, const TUniversalObject* b,
                      int) { return a->GetSortOrder() > b->GetSortOrder(); },
                   OnlyOneLevel, 0);
    else
        CustomSort([](const TUniversalObject* a, const TUniversalObject* b,
                      int) { return !(a->GetSortOrder() > b->GetSortOrder()); },
                   OnlyOneLevel, 0);
}

namespace {
// -1, 0 or 1 for two reference entries of the same position; 0 where the kinds give no order.
int CompareRefEntries(const TPropertyObject_Short* A, const TPropertyObject_Short* B, bool& Stop)
{
    QString textA;
    QString textB;
    // Text is tried first and needs both entries to have a text value. Truth values and numbers
    // follow, and the first kind that fits decides.
    if (TextValueOf(A, textA) && TextValueOf(B, textB))
        return CompareTexts(textA, textB);
    bool truthA = false;
    bool truthB = false;
    if (A->PropertyKind() == pkBoolean && TruthValueOf(A, truthA) && TruthValueOf(B, truthB))
        return truthA == truthB ? 0 : (truthA ? 1 : -1);
    if (dynamic_cast<const TPr_CustomNum_Short*>(A) && dynamic_cast<const TPr_CustomNum_Short*>(B)) {
        bool ok = false;
        const double a = A->GetValueAsDouble(ok);
        const double b = B->GetValueAsDouble(ok);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Choose entries without a text value count as equal, so the next position decides. Other
    // kinds without an order set Stop, which ends the comparison of the two lists.
    if (A->PropertyKind() == pkChoose)
        return 0;
    Stop = true;
    return 0;
}

// Objects without references come before those with them. Otherwise the first differing position
// decides: (2, 5) against (2, 3) is equal at the first position and gives 1 at the second. If the
// shared positions are equal, the result is 0 even when the lengths differ.
int CompareRefLists(const TPropertyList_Short* A, const TPropertyList_Short* B)
{
    if (!A && !B)
        return 0;
    if (!A)
        return -1;
    if (!B)
        return 1;
    for (int i = 0; i < A->Count() && i < B->Count(); ++i) {
        bool stop = false;
        const int result = CompareRefEntries((A->begin() + i)->get(), (B->begin() + i)->get(), stop);
        if (stop)
            return 0;
        if (result != 0)
            return result;
    }
    return 0;
}
} // namespace

void TUniversalList::RefSort(bool OnlyOneLevel)
{
    CustomSort([](const TUniversalObject* a, const TUniversalObject* b,
                  int) { return CompareRefLists(a->Refs(), b->Refs()) > 0; },
               OnlyOneLevel, 0);
}

// ---------------------------------------------------------------------------------------------
// Assignment

void TUniversalList::Assign(const TUniversalList* Source, bool OnlyOneLevel, bool CopyProperties,
                            std::uint16_t MaxChildLevel, bool OnlyAppendNewItems)
{
    if (Source && Source->IsWithin(this)) {
        // Clearing this list would free the source: copy from a detached copy instead.
        TUniversalList snapshot;
        // The copy takes the full depth with properties, and the caller's limits are applied in
        // the second call. The snapshot lies outside this list, so that call does not come back to
        // this branch.
        snapshot.Assign(Source, false, true, 0, false);
        Assign(&snapshot, OnlyOneLevel, CopyProperties, MaxChildLevel, OnlyAppendNewItems);
        return;
    }
    // Clearing comes before the test of the source, so a null or empty source leaves an empty
    // list, unless items are to be appended.
    if (!OnlyAppendNewItems)
        Clear();
    if (!Source || Source->Count() == 0)
        return;
    if (FCapacity - Count() < Source->Count())
        ReserveCapacity(Source->Count());
    // MaxChildLevel counts the levels to copy, this one included, and 0 sets no limit. With 3,
    // children are copied and CopyItem gets 2; with 1, the items come without children; 0 is
    // passed on as 0.
    const bool copyChildren = !OnlyOneLevel && MaxChildLevel != 1;
    const auto level = static_cast<std::uint16_t>(MaxChildLevel > 1 ? MaxChildLevel - 1 : 0);
    for (const TUniversalObject* item : *Source) {
        // A call that copies a large planning ends when its time is up.
        CallBudget::Check();
        CopyItem(item, CopyProperties, copyChildren, level);
    }
}
