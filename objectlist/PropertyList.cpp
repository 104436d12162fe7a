/*
 * Keeps ordered lists that own their properties, with lookup by ID or name, sorting, copying,
 * change queries and stream storage. The long and the short list share one template for storage;
 * new items pass through a factory and Append, which also keeps an optional ID index in step with
 * the list. That index is built once a list outgrows a threshold, and it answers ID searches
 * unless several items share the ID. A row list adds status and layout fields of its own to a
 * short list, stored behind its items. The free functions at the end reach a property's list
 * through its parent object and then use the same list operations.
 */
#include "PropertyList.h"

#include "FailureText.h"
#include "ListStorage.h"
#include "PropertyDateTime.h"
#include "PropertyFactory.h"
#include "PropertyNumeric.h"
#include "PropertyText.h"
#include "StreamText.h"
#include "UniversalObject.h"

#include <QLocale>

#include <algorithm>
#include <iterator>
#include <limits>
#include <unordered_set>

using namespace UniObject;

namespace UniObject {
// Changes only the letters a to z, by lowering their code by 32 (a is 97, A is 65). Umlauts, ß and
// accented letters stay as they are, so the result does not depend on a locale and keeps its
// length.
QString AsciiUpper(const QString& Text)
{
    QString result = Text;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return result;
}

// Folds a name for comparison without regard to case. The result can depend on the default locale,
// so both sides of a comparison have to be folded the same way, and a folded name is no stable key
// to store.
QString FoldName(const QString& Text)
{
    return QLocale().toLower(Text);
}
} // namespace UniObject

namespace {
const QString LineBreak = QStringLiteral("\r\n");

// Called by Add and Insert of the short list, which then tell their caller about the failure
// through the return value instead of an exception.
void ReportMemoryFailure()
{
    ShowLibraryMessage(QStringLiteral("Nicht genügend Speicher im System vorhanden!"), mtError, {mbOK}, 0);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// ID index

namespace {
// Two comparators are needed because the searches pass their arguments in opposite order:
// lower_bound calls with the entry first, upper_bound with the searched ID first.
constexpr auto ByID = [](const auto& Entry, std::int32_t ID_) { return Entry.ID < ID_; };
constexpr auto IDBelow = [](std::int32_t ID_, const auto& Entry) { return ID_ < Entry.ID; };
} // namespace

// Inserting at the upper bound keeps the entries sorted by ID and puts an equal ID behind those
// already present. With IDs -5, -3, -3, 7 a further -3 goes in directly before the 7.
void TPropertyIDIndex::Add(TCustomPropertyObject* Property)
{
    const std::int32_t id = Property->GetID();
    FEntries.insert(std::upper_bound(FEntries.begin(), FEntries.end(), id, IDBelow), TEntry{id, Property});
}

// Several properties may share an ID, so the binary search only finds the start of the run of
// equal IDs, and the pointer decides which entry goes. If the property is not filed under this ID,
// nothing happens.
void TPropertyIDIndex::Erase(std::int32_t ID_, const TCustomPropertyObject* Property)
{
    for (auto it = std::lower_bound(FEntries.begin(), FEntries.end(), ID_, ByID);
         it != FEntries.end() && it->ID == ID_; ++it)
        if (it->Property == Property) {
            FEntries.erase(it);
            return;
        }
}

// Looks under the ID the property has now. The property must therefore still be alive, and any
// change of its ID must already have gone through IDChanged.
void TPropertyIDIndex::Remove(const TCustomPropertyObject* Property)
{
    Erase(Property->GetID(), Property);
}

// The entry is still filed under the old ID, while the property already returns the new one. That
// is why the old ID is passed in separately, and why Add can read the new one from the property.
void TPropertyIDIndex::IDChanged(TCustomPropertyObject* Property, std::int32_t OldID)
{
    Erase(OldID, Property);
    Add(Property);
}

// Returns the entry added first among equal IDs, which need not be the one standing first in the
// list. Several tells the caller about this, so that it can fall back to a scan in list order.
TCustomPropertyObject* TPropertyIDIndex::Find(std::int32_t ID_, bool& Several) const
{
    const auto it = std::lower_bound(FEntries.begin(), FEntries.end(), ID_, ByID);
    Several = false;
    if (it == FEntries.end() || it->ID != ID_)
        return nullptr;
    // Equal IDs are neighbours in the sorted entries, so looking at the next one is enough to
    // detect a duplicate.
    Several = it + 1 != FEntries.end() && (it + 1)->ID == ID_;
    return it->Property;
}

// ---------------------------------------------------------------------------------------------
// Shared storage

template <class Item> void TPropertyItems<Item>::Entered(Item* Property, bool Reading)
{
    // An existing index is kept current at once. Without one, a list being read waits: the loader
    // calls UpdateIDIndex a single time after its last record.
    if (FIDIndex) {
        FIDIndex->Add(Property);
        Property->FIDIndex = FIDIndex.get();
    } else if (!Reading) {
        UpdateIDIndex();
    }
}

// Undoes Entered for an item that goes on living outside the list. Clearing the back pointer keeps
// the item from reporting later ID changes to an index it no longer belongs to.
template <class Item> void TPropertyItems<Item>::Leaving(Item* Property)
{
    if (!FIDIndex)
        return;
    FIDIndex->Remove(Property);
    Property->FIDIndex = nullptr;
}

// Builds the index on the first occasion the list holds more than Threshold items. Shrinking below
// the threshold later does not remove it; only emptying the list does.
template <class Item> void TPropertyItems<Item>::UpdateIDIndex()
{
    if (FIDIndex || Count() <= TPropertyIDIndex::Threshold)
        return;
    auto index = std::make_unique<TPropertyIDIndex>();
    index->Reserve(FItems.size());
    for (const auto& item : FItems) {
        index->Add(item.get());
        // The raw pointer stays valid when the unique_ptr is moved into FIDIndex below, since the
        // move hands over the index object without relocating it.
        item->FIDIndex = index.get();
    }
    FIDIndex = std::move(index);
}

// Used when items outlive the list's hold on them, so every back pointer has to be cleared before
// the index is destroyed.
template <class Item> void TPropertyItems<Item>::DropIDIndex()
{
    if (!FIDIndex)
        return;
    for (const auto& item : FItems)
        item->FIDIndex = nullptr;
    FIDIndex.reset();
}

template <class Item> Item* TPropertyItems<Item>::GetItem(int Index) const
{
    if (!CheckIndex(Index, Count() - 1))
        return nullptr;
    return FItems[static_cast<size_t>(Index)].get();
}

template <class Item> void TPropertyItems<Item>::Clear()
{
    // The items are freed here and never report to the index again.
    FIDIndex.reset();
    // Freed from the last to the first, as their owner created them in order. The item after next
    // is fetched ahead: freeing a large tree otherwise waits for memory at every property.
    while (!FItems.empty()) {
        // At this point the last item is about to be freed, and the one fetched is two places in
        // front of it: with 10 items, item 9 goes and item 7 is fetched. Below three items there
        // is nothing that far ahead.
        if (FItems.size() > 2)
            __builtin_prefetch(FItems[FItems.size() - 3].get());
        FItems.pop_back();
    }
    // The list is already empty here; the call is made for its other effect, giving back the
    // storage and lowering FCapacity.
    ClearListOnly();
}

// Empties the list without freeing the items: ownership passes to the caller in list order. A
// caller that ignores the result destroys them.
template <class Item> std::vector<std::unique_ptr<Item>> TPropertyItems<Item>::ClearListOnly()
{
    DropIDIndex();
    std::vector<std::unique_ptr<Item>> released(std::make_move_iterator(FItems.begin()),
                                                std::make_move_iterator(FItems.end()));
    FItems.clear();
    FItems.shrink_to_fit();
    // Remembers a small capacity for the next filling: 16 becomes 4, 4 becomes 3, and 0 stays 0
    // because the clamp catches the -1.
    FCapacity = std::clamp(FCapacity - 1, 0, 4);
    return released;
}

// The argument is the number of items still to come, not a total. With 3 items and a capacity of
// 4, a request for 5 finds only one free place and raises the capacity to 8. Zero or a negative
// number changes nothing and returns false.
template <class Item> bool TPropertyItems<Item>::ReserveCapacity(int NewItemCount_ToReserve)
{
    if (NewItemCount_ToReserve <= 0)
        return false;
    if (FCapacity - Count() < NewItemCount_ToReserve) {
        FCapacity = Count() + NewItemCount_ToReserve;
        ReserveStorage(FItems, static_cast<size_t>(FCapacity));
    }
    return true;
}

// Storage is requested even when FCapacity is already large enough, because the two can differ:
// after ClearListOnly the storage is given back while FCapacity may still stand at up to 4.
template <class Item> void TPropertyItems<Item>::GrowForOneMore()
{
    if (Count() >= FCapacity)
        FCapacity = NextCapacity(Count());
    // A record's few fields take one or two allocations (4, then 8 slots) where doubling from one
    // took four; longer lists double.
    ReserveStorage(FItems, static_cast<size_t>(FCapacity));
}

// Takes ownership and returns a borrowed pointer that is valid as long as the list keeps the item.
// The item's parent object is left as it is.
template <class Item> Item* TPropertyItems<Item>::Append(std::unique_ptr<Item> Property, bool Reading)
{
    GrowForOneMore();
    FItems.push_back(std::move(Property));
    Entered(FItems.back().get(), Reading);
    return FItems.back().get();
}

// NewIndex is the item's position in the finished list. Moving 0 to 2 in A B C D removes A first
// and then inserts it into B C D, giving B C A D. The ID index is sorted by ID and knows no
// positions, so it needs no update.
template <class Item> void TPropertyItems<Item>::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    if (!CheckIndex(CurIndex, Count() - 1) || !CheckIndex(NewIndex, Count() - 1))
        return;
    auto item = std::move(FItems[static_cast<size_t>(CurIndex)]);
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, std::move(item));
}

// The extracted item is a temporary here and is destroyed as soon as the comparison is done.
template <class Item> bool TPropertyItems<Item>::Delete(int Index)
{
    return Extract(Index) != nullptr;
}

// Hands the item over to the caller, or returns null when CheckIndex rejects the index.
template <class Item> std::unique_ptr<Item> TPropertyItems<Item>::Extract(int Index)
{
    if (!CheckIndex(Index, Count() - 1))
        return nullptr;
    auto item = std::move(FItems[static_cast<size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
    // The item is still alive at this point, which the index needs in order to read its ID.
    Leaving(item.get());
    return item;
}

// Compares addresses only, so a copy with the same ID and name does not count as a match.
template <class Item> int TPropertyItems<Item>::IndexOfProperty(const Item* Property) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].get() == Property)
            return i;
    return -1;
}

// Returns the position of the first item in list order with this ID, or -1.
template <class Item> int TPropertyItems<Item>::IndexOfID(std::int32_t ID_) const
{
    if (FIDIndex) {
        bool several = false;
        const TCustomPropertyObject* found = FIDIndex->Find(ID_, several);
        if (!found)
            return -1;
        // With a unique ID only the position is missing, and a comparison of pointers finds it.
        // With duplicates the scan below has to decide, as the index does not know which of them
        // stands first in the list.
        if (!several)
            return IndexOfProperty(static_cast<const Item*>(found));
    }
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->GetID() == ID_)
            return i;
    return -1;
}

template <class Item> Item* TPropertyItems<Item>::SearchProperty(std::int32_t ID_) const
{
    if (FIDIndex) {
        bool several = false;
        TCustomPropertyObject* found = FIDIndex->Find(ID_, several);
        // This also covers the miss: Find then returns null with Several false, and null is the
        // answer. Only for duplicates does the search go on to IndexOfID, which picks the first
        // one in list order, the same item as without an index.
        if (!several)
            return static_cast<Item*>(found);
    }
    const int index = IndexOfID(ID_);
    return index < 0 ? nullptr : FItems[static_cast<size_t>(index)].get();
}

// Returns the position the item had, or -1 if it is not in this list. After a successful call the
// item is destroyed and the caller's pointer must not be used again.
template <class Item> int TPropertyItems<Item>::Remove_ByProperty(const Item* Property)
{
    const int index = IndexOfProperty(Property);
    if (index >= 0)
        Delete(index);
    return index;
}

// Removes only the first item with this ID; further duplicates stay and move up.
template <class Item> int TPropertyItems<Item>::Remove_ByID(std::int32_t ID_)
{
    const int index = IndexOfID(ID_);
    if (index >= 0)
        Delete(index);
    return index;
}

template <class Item> std::unique_ptr<Item> TPropertyItems<Item>::ExtractProperty(const Item* Property)
{
    const int index = IndexOfProperty(Property);
    return index < 0 ? nullptr : Extract(index);
}

template <class Item> TDateTime TPropertyItems<Item>::MaxItemDate() const
{
    TDateTime result = 0.0;
    // The first item is taken without a comparison, so that dates below zero also count: a single
    // item dated -5 yields -5, not the 0 that stands for an empty list.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (i == 0 || FItems[i]->GetLastUpdate() > result)
            result = FItems[i]->GetLastUpdate();
    return result;
}

template <class Item> bool TPropertyItems<Item>::HasListChanges_Items(TSearchTyp SearchTyp) const
{
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const auto& item) { return item->HasPropertyChanges(SearchTyp); });
}

template <class Item> bool TPropertyItems<Item>::HasListServerInfo_Items(TServerInfos ServerInfos_) const
{
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const auto& item) { return item->HasPropertyServerInfo(ServerInfos_); });
}

// OutOfOrder receives two items and answers true if they must change places. The swaps exchange
// only the owning pointers, so pointers to items held elsewhere and the ID index stay valid. A
// shell sort does not promise to keep the order of equal items.
template <class Item>
void TPropertyItems<Item>::SortItems(const std::function<bool(const Item*, const Item*)>& OutOfOrder)
{
    ShellSort(
        Count(),
        [&](int a, int b) {
            return OutOfOrder(FItems[static_cast<size_t>(a)].get(), FItems[static_cast<size_t>(b)].get());
        },
        [this](int a, int b) { std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]); });
}

// The template's member functions are defined in this source file, so other translation units can
// link only against the instantiations named here. A list for a further item type needs its own
// line.
template class TPropertyItems<TPropertyObject>;
template class TPropertyItems<TPropertyObject_Short>;

// ---------------------------------------------------------------------------------------------
// TPropertyList

TPropertyList::TPropertyList(TUniversalObject* ParentObject_)
    : TPropertyItems(ParentObject_)
{}

TPropertyList::~TPropertyList()
{
    Clear();
}

int TPropertyList::GetSaveSize() const
{
    int size = 5;
    for (const auto& item : FItems)
        size += item->GetSaveSize();
    return size;
}

// Writes the start marker, a 32-bit count, the items' own records and the end marker. The reader
// finds the end by the marker and not by the count, so the end marker must not be left out.
void TPropertyList::SaveTo_Stream(TMemoryStream& Stream, int Version) const
{
    Stream.WriteByte(pmPropertyListStart);
    Stream.WriteInt32(Count());
    for (const auto& item : FItems)
        item->SaveTo_Stream(Stream, Version);
    Stream.WriteByte(pmPropertyListEnd);
}

// Appends the records to whatever the list already holds. On failure the whole list is emptied,
// including items that were there before. The loop ends only at the end marker or through an
// exception.
void TPropertyList::LoadFrom_Stream(TMemoryStream& Stream, int Version)
{
    try {
        // The stated count is not trusted: the list grows as its records come (see ReadListRecord).
        Stream.ReadInt32();
        for (;;) {
            const std::uint8_t marker = Stream.ReadByte();
            if (marker == pmPropertyListEnd)
                break;
            // Bytes between records that are neither marker are passed over one at a time until
            // the next record or the end of the list.
            if (marker != pmPropertyStart)
                continue;
            const auto kind = static_cast<TPropertyKind>(Stream.ReadByte());
            if (kind == pkZOTAUser || kind == pkMultiBit)
                RaiseStreamFormatError();
            // Records of this kind produce no item, but their content must be consumed; otherwise
            // its bytes would be taken for markers.
            if (kind == pkTableFormel) {
                TPropertyObject::SkipLongRecord(Stream, Version);
                continue;
            }
            // A null result, for instance for a kind the factory does not create, ends loading,
            // because without an object there is nothing that could read the rest of the record.
            TPropertyObject* property = InternalCreateItem(0, QString(), kind, true);
            if (!property)
                RaiseStreamFormatError();
            property->LoadFrom_Stream(Stream, Version);
        }
        // Only now is each ID known: items enter the list with ID 0, and their records are read
        // afterwards.
        UpdateIDIndex();
    } catch (const ETravikError& e) {
        // With ErrorsAsMessage set the call returns normally and leaves an empty list; otherwise
        // the text travels on as a read error.
        Clear();
        if (!ErrorsAsMessage)
            throw ETravikReadError(e.Message());
    } catch (const std::exception&) {
        Clear();
        ReportFailure<ETravikReadError>(QStringLiteral(
            "Beim Laden des Memory-Streams ist in einer Propertyliste ein Fehler aufgetreten."));
    }
}

// Long items from NewItem, CopyItem and the loader are all created here. Null without a report
// means the factory returned nothing for the kind; an exception goes to ReportFailure, and null is
// returned only if that call comes back.
TPropertyObject* TPropertyList::InternalCreateItem(std::int32_t ID_, const QString& Name_, TPropertyKind Kind,
                                                   bool Reading)
{
    try {
        auto property = CreateLongProperty(Kind, ID_, Name_, FParentObject, Reading);
        if (!property)
            return nullptr;
        return Append(std::move(property), Reading);
    } catch (const std::exception& e) {
        ReportFailure<ETravikError>(
            FailureText(e) + LineBreak
            + QStringLiteral("Beim Erzeugen einer Eigenschaft vom Typ %1 ist ein Fehler aufgetreten.")
                  .arg(PropertyKindName(Kind)));
        return nullptr;
    }
}

TPropertyObject* TPropertyList::NewItem(std::int32_t ID_, const QString& Name_, TPropertyKind PropertyKind_)
{
    return InternalCreateItem(ID_, Name_, PropertyKind_);
}

// The copy is created with the same kind, ID and name as the original and is already in this list
// when Assign fills in the rest. The list owns it.
TPropertyObject* TPropertyList::CopyItem(const TPropertyObject* ItemToCopy)
{
    if (!ItemToCopy)
        return nullptr;
    TPropertyObject* copy = NewItem(ItemToCopy->GetID(), ItemToCopy->GetName(), ItemToCopy->PropertyKind());
    if (copy)
        copy->Assign(ItemToCopy);
    return copy;
}

TPropertyObject* TPropertyList::Add(std::unique_ptr<TPropertyObject> Item_)
{
    if (!Item_)
        return nullptr;
    return Append(std::move(Item_));
}

// Matches by ID alone; name and kind play no part in the choice. The status is reset after an
// update as well as after a new copy. Null comes back for a null item or when the copy could not
// be created.
TPropertyObject* TPropertyList::AddOrUpdate(const TPropertyObject* Item)
{
    if (!Item)
        return nullptr;
    TPropertyObject* result = SearchProperty(Item->GetID());
    if (result)
        result->Assign(Item);
    else
        result = CopyItem(Item);
    if (result)
        result->ResetStatus(false, false);
    return result;
}

// Items of this list that are absent from the news stay untouched. If the news holds the same ID
// twice, the second entry overwrites what the first one brought.
void TPropertyList::UpdateWithOtherList(const TPropertyList* ListWithNews)
{
    if (!ListWithNews)
        return;
    for (const auto& item : *ListWithNews)
        AddOrUpdate(item.get());
}

// Replaces the content with copies. Source has to be a different list, because this one is emptied
// before Source is read. An item that cannot be copied is left out, so the count can end up lower
// than in Source.
void TPropertyList::Assign(const TPropertyList* Source)
{
    Clear();
    if (!Source || Source->Count() == 0)
        return;
    ReserveCapacity(Source->Count());
    for (const auto& item : *Source)
        CopyItem(item.get());
}

void TPropertyList::Assign(TPropertyObject* Destination, const TPropertyObject* Source)
{
    if (Destination)
        Destination->Assign(Source);
}

// The caller always gets back an item it then owns: the replaced one on success, or its own Item_
// if the index is rejected. Comparing the pointers tells the two cases apart.
std::unique_ptr<TPropertyObject> TPropertyList::SetItem(int Index, std::unique_ptr<TPropertyObject> Item_)
{
    if (!CheckIndex(Index, Count() - 1) || !Item_)
        return Item_;
    std::swap(FItems[static_cast<size_t>(Index)], Item_);
    // The swap comes first, so Item_ now holds the old item. It leaves the index before the new
    // one enters.
    Leaving(Item_.get());
    Entered(FItems[static_cast<size_t>(Index)].get());
    return Item_;
}

// Finds the first item whose folded name matches. The ID index is of no use here, so each call
// folds the names one by one until it finds a match.
int TPropertyList::IndexOfName(const QString& Item_Name) const
{
    const QString name = FoldName(Item_Name);
    for (int i = 0; i < Count(); ++i)
        if (FoldName(FItems[static_cast<size_t>(i)]->GetName()) == name)
            return i;
    return -1;
}

int TPropertyList::CountOfNames(const QString& Item_Name) const
{
    const QString name = FoldName(Item_Name);
    return static_cast<int>(std::count_if(
        FItems.begin(), FItems.end(), [&](const auto& item) { return FoldName(item->GetName()) == name; }));
}

int TPropertyList::Remove_ByName(const QString& Item_Name)
{
    const int index = IndexOfName(Item_Name);
    if (index >= 0)
        Delete(index);
    return index;
}

// Free IDs are searched downwards from StartID, or from -1 if StartID is -1 or higher. With -1 and
// -2 in use, a StartID of 0 gives -3. The ID is not reserved: a second call returns the same one
// until an item uses it.
std::int32_t TPropertyList::FindNextFreeID(std::int32_t StartID) const
{
    std::unordered_set<std::int32_t> used;
    for (const auto& item : FItems)
        used.insert(item->GetID());
    // Counted in 64 bits so that stepping below the smallest 32-bit value can be noticed; in 32
    // bits the decrement would overflow before the check.
    std::int64_t id = StartID < -1 ? StartID : -1;
    while (used.count(static_cast<std::int32_t>(id))) {
        --id;
        if (id < std::numeric_limits<std::int32_t>::min())
            throw ETravikError(QStringLiteral("Es ist keine freie Eigenschafts-ID mehr verfügbar."));
    }
    return static_cast<std::int32_t>(id);
}

// Returns the name itself if it is free, otherwise with the first free number appended. If Feld
// and FELD1 exist, Feld becomes Feld2, since names are compared without regard to case. An empty
// name stays empty.
QString TPropertyList::FindName_AlsEindeutig(const QString& CurName) const
{
    if (CurName.isEmpty())
        return QString();
    QString candidate = CurName;
    // The number is always attached to the original name, so the result is Feld2 and not Feld12.
    for (int counter = 1; IndexOfName(candidate) >= 0; ++counter)
        candidate = CurName + QString::number(counter);
    return candidate;
}

void TPropertyList::CustomSort(
    const std::function<bool(const TPropertyObject*, const TPropertyObject*)>& PropCustomSortProc)
{
    SortItems(PropCustomSortProc);
}

// Sorts ascending. Equal sort orders are not reported as out of order.
void TPropertyList::SortOrderSort()
{
    CustomSort([](const TPropertyObject* a, const TPropertyObject* b) {
        return b->GetPropSortOrder() < a->GetPropSortOrder();
    });
}

void TPropertyList::AlphaSort_ByPropertyNames(bool A_to_Z)
{
    if (A_to_Z)
        CustomSort([](const TPropertyObject* a, const TPropertyObject* b) {
            return CompareTexts(a->GetName(), b->GetName()) > 0;
        });
    else
        CustomSort([](const TPropertyObject* a, const TPropertyObject* b) {
            return CompareTexts(a->GetName(), b->GetName()) <= 0;
        });
}

// Places each property behind the one its condition refers to. Example: A needs C and C needs B,
// in the order A B C. C moves in front of A, giving C A B; the next pass moves B in front of C,
// giving B C A; a third pass finds nothing to move and ends.
void TPropertyList::ConditionSort()
{
    if (Count() < 2)
        return;
    // Whether following the condition references from Start leads back to Target.
    const auto reaches = [this](const TPropertyObject* Start, const TPropertyObject* Target) {
        const TPropertyObject* current = Start;
        // The step limit ends the walk if the chain runs into a cycle that does not contain
        // Target; such a chain would never reach a null.
        for (int steps = 0; current && steps <= Count(); ++steps) {
            if (current == Target)
                return true;
            const std::int32_t condition = current->GetSourceConditionPropID();
            // Only negative IDs refer to a property of this list; zero and above end the chain.
            current = condition < 0 ? SearchProperty(condition) : nullptr;
        }
        return false;
    };
    // Every move settles one condition in front of its dependant; the bound only guards against
    // inputs the cycle test does not foresee.
    const long long maxRestarts = static_cast<long long>(Count()) * Count() + 1;
    for (long long restart = 0; restart < maxRestarts; ++restart) {
        bool again = false;
        for (int i = 0; i < Count(); ++i) {
            TPropertyObject* item = FItems[static_cast<size_t>(i)].get();
            const std::int32_t condition = item->GetSourceConditionPropID();
            if (condition >= 0)
                continue;
            const int conditionIndex = IndexOfID(condition);
            // Covers three cases at once: the condition is not in the list (-1), it is the item
            // itself, or it already stands in front.
            if (conditionIndex <= i)
                continue;
            if (reaches(FItems[static_cast<size_t>(conditionIndex)].get(), item))
                continue; // a cycle: its members keep their order
            // The condition takes place i and the dependant moves to i + 1. The scan then starts
            // again from the front, as the moved property may have a condition of its own further
            // back.
            Move(conditionIndex, i);
            again = i < Count() - 1;
            break;
        }
        if (!again)
            return;
    }
}

void TPropertyList::SetAllProps_Status_Changed()
{
    for (const auto& item : FItems)
        item->SetStatus_Changed(true);
}

int TPropertyList::CountOfPropViewObjects() const
{
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(),
                                          [](const auto& item) { return item->IsPropertyToView(); }));
}

void TPropertyList::ResetStatus()
{
    for (const auto& item : FItems)
        item->ResetStatus(false, false);
}

// Adds copies of the changed items to Destination without emptying it first. The order of this
// list is kept.
void TPropertyList::GetListWithChanges(TPropertyList* Destination, TSearchTyp SearchTyp) const
{
    if (!Destination)
        return;
    for (const auto& item : FItems) {
        if (!item->HasPropertyChanges(SearchTyp))
            continue;
        TPropertyObject* copy = Destination->CopyItem(item.get());
        if (!copy)
            continue;
        // The copy refers back to the item in this list that it was made from. Its server info is
        // cleared, except for siOverWriteNewerVersion, which is carried along.
        copy->SetSourceProperty(item.get());
        if (copy->GetPropServerInfo() != siOverWriteNewerVersion)
            copy->SetPropServerInfo(siNone);
    }
}

// Reports the start of the list, a start and an end for each item, and the end of the list. An
// empty list still yields the outer pair.
void TPropertyList::EnumItems(const TUniEnumProc& UniEnumProc, QString* UniTxt)
{
    if (!UniEnumProc)
        return;
    TUniversalObject* object = FParentObject;
    UniEnumProc(udd_PropertyList_Start, object ? object->GetParentList() : nullptr, object, this, nullptr,
                nullptr, UniTxt);
    // Count is read again in each round and items are fetched by index, so a callback that appends
    // items sees them reported as well. It must not free the current item at its start call,
    // because the same pointer is passed to the end call.
    for (int i = 0; i < Count(); ++i) {
        TPropertyObject* item = FItems[static_cast<size_t>(i)].get();
        // The owner is taken from the item and not from the list, since a property's parent object
        // can be set independently of the list that holds it.
        TUniversalObject* owner = item->GetParentObject();
        TUniversalList* ownerList = owner ? owner->GetParentList() : nullptr;
        UniEnumProc(udd_PropertyObject_Start, ownerList, owner, this, nullptr, item, UniTxt);
        UniEnumProc(udd_PropertyObject_End, ownerList, owner, this, nullptr, item, UniTxt);
    }
    UniEnumProc(udd_PropertyList_End, object ? object->GetParentList() : nullptr, object, this, nullptr,
                nullptr, UniTxt);
}

// ---------------------------------------------------------------------------------------------
// TPropertyList_Short

TPropertyList_Short::TPropertyList_Short(TUniversalObject* ParentObject_)
    : TPropertyItems(ParentObject_)
{}

TPropertyList_Short::~TPropertyList_Short()
{
    Clear();
}

int TPropertyList_Short::GetSaveSize() const
{
    // One byte for the start marker, four for the count and one for the end marker, which is also
    // the whole size of an empty list.
    int size = 6;
    for (const auto& item : FItems)
        size += item->GetSaveSize();
    return size;
}

void TPropertyList_Short::SaveTo_Stream(TMemoryStream& Stream, int Version) const
{
    Stream.WriteByte(pmShortPropertyListStart);
    Stream.WriteInt32(Count());
    for (const auto& item : FItems)
        item->SaveTo_Stream(Stream, Version);
    Stream.WriteByte(pmShortPropertyListEnd);
}

// Shared by the plain short list and the row list, which continues reading its own fields right
// after the end marker. Errors and existing items are treated as in the long list, but here only
// pkMultiBit is refused as a kind.
void TPropertyList_Short::LoadItems(TMemoryStream& Stream, int Version)
{
    try {
        // The stated count is not trusted: the list grows as its records come (see ReadListRecord).
        Stream.ReadInt32();
        for (;;) {
            const std::uint8_t marker = Stream.ReadByte();
            if (marker == pmShortPropertyListEnd)
                break;
            if (marker != pmShortPropertyStart)
                continue;
            const auto kind = static_cast<TPropertyKind>(Stream.ReadByte());
            if (kind == pkMultiBit)
                RaiseStreamFormatError();
            if (kind == pkTableFormel) {
                TPropertyObject_Short::SkipShortRecord(Stream, Version);
                continue;
            }
            // No definition is known while reading, so the item starts without a source property.
            TPropertyObject_Short* property = InternalCreateItem(nullptr, kind, true);
            if (!property)
                RaiseStreamFormatError();
            property->LoadFrom_Stream(Stream, Version);
        }
        UpdateIDIndex();
    } catch (const ETravikError& e) {
        Clear();
        if (!ErrorsAsMessage)
            throw ETravikReadError(e.Message());
    } catch (const std::exception&) {
        Clear();
        ReportFailure<ETravikReadError>(QStringLiteral(
            "Beim Laden des Memory-Streams ist in einer Propertylist_Short ein Fehler aufgetreten."));
    }
}

void TPropertyList_Short::LoadFrom_Stream(TMemoryStream& Stream, int Version)
{
    LoadItems(Stream, Version);
}

TPropertyObject_Short* TPropertyList_Short::InternalCreateItem(TPropertyObject* SourceProperty_,
                                                               TPropertyKind Kind, bool Reading,
                                                               std::int32_t ID_)
{
    try {
        auto property = CreateShortProperty(SourceProperty_, Kind, FParentObject, Reading);
        if (!property)
            return nullptr;
        // An ID of 0 means that none was given, and the item keeps the one it was created with.
        // Setting it before Append lets the item enter the index under its final ID.
        if (ID_ != 0)
            property->SetID(ID_);
        return Append(std::move(property), Reading);
    } catch (const std::exception& e) {
        ReportFailure<ETravikError>(
            FailureText(e) + LineBreak
            + QStringLiteral("Beim Erzeugen eines Eigenschaftswertes vom Typ %1 ist ein Fehler aufgetreten.")
                  .arg(PropertyKindName(Kind)));
        return nullptr;
    }
}

TPropertyObject_Short* TPropertyList_Short::NewItem(TPropertyObject* SourceProperty_,
                                                    TPropertyKind PropertyKind_)
{
    return InternalCreateItem(SourceProperty_, PropertyKind_);
}

TPropertyObject_Short* TPropertyList_Short::NewItem(TPropertyObject* SourceProperty_,
                                                    TPropertyKind PropertyKind_, std::int32_t ID_)
{
    return InternalCreateItem(SourceProperty_, PropertyKind_, false, ID_);
}

TPropertyObject_Short* TPropertyList_Short::CopyItem(const TPropertyObject_Short* ItemToCopy)
{
    if (!ItemToCopy)
        return nullptr;
    // The source can also be something other than a long property, as GetListWithChanges sets a
    // short item as source. The cast then gives null, and the copy is created without a
    // definition.
    auto* definition = dynamic_cast<TPropertyObject*>(ItemToCopy->GetSourceProperty());
    TPropertyObject_Short* copy = NewItem(definition, ItemToCopy->PropertyKind());
    if (copy)
        copy->Assign(ItemToCopy);
    return copy;
}

TPropertyObject_Short* TPropertyList_Short::Add(std::unique_ptr<TPropertyObject_Short> Item_)
{
    if (!Item_)
        return nullptr;
    try {
        return Append(std::move(Item_));
    } catch (const std::bad_alloc&) {
        ReportMemoryFailure();
        return nullptr;
    }
}

// Index may equal Count, which appends. The item is passed by value, so it is destroyed if the
// position is rejected.
bool TPropertyList_Short::Insert(std::unique_ptr<TPropertyObject_Short> Item_, int Index)
{
    if (!Item_ || !CheckIndex(Index, Count()))
        return false;
    try {
        GrowForOneMore();
        FItems.insert(FItems.begin() + Index, std::move(Item_));
        Entered(FItems[static_cast<size_t>(Index)].get());
    } catch (const std::bad_alloc&) {
        ReportMemoryFailure();
        return false;
    }
    return true;
}

// Only the owning pointers change places; the ID index is independent of positions and stays as it
// is.
bool TPropertyList_Short::Exchange(int Index1, int Index2)
{
    if (!CheckIndex(Index1, Count() - 1) || !CheckIndex(Index2, Count() - 1))
        return false;
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
    return true;
}

void TPropertyList_Short::Assign(TPropertyObject_Short* Destination, const TPropertyObject_Short* Source,
                                 bool DoResetStatus)
{
    if (!Destination)
        return;
    Destination->Assign(Source);
    if (DoResetStatus)
        Destination->ResetStatus(false, false);
}

// Replaces the content with copies, so Source must be another list. Without DoResetStatus the
// copies keep the status that Assign gave them.
void TPropertyList_Short::Assign(const TPropertyList_Short* Source, bool DoResetStatus)
{
    Clear();
    if (!Source || Source->Count() == 0)
        return;
    ReserveCapacity(Source->Count());
    for (const auto& item : *Source) {
        TPropertyObject_Short* copy = CopyItem(item.get());
        if (copy && DoResetStatus)
            copy->ResetStatus(false, false);
    }
}

void TPropertyList_Short::ResetStatus()
{
    for (const auto& item : FItems)
        item->ResetStatus(false, false);
}

// Binds Param to the callback, so that one comparison function can serve several sort criteria.
void TPropertyList_Short::CustomSort(
    const std::function<bool(const TPropertyObject_Short*, const TPropertyObject_Short*, int)>&
        ShortPropCustomSortProcEx,
    int Param)
{
    SortItems([&](const TPropertyObject_Short* a, const TPropertyObject_Short* b) {
        return ShortPropCustomSortProcEx(a, b, Param);
    });
}

namespace {
// Gives integers, reals, dates and times a common number for comparison. For other kinds it
// returns false and leaves Value alone. Null is allowed: each cast then yields null, so an ID that
// was not found also ends in false.
bool ShortValueAsDouble(const TPropertyObject_Short* Property, double& Value)
{
    if (const auto* p = dynamic_cast<const TPr_CustomNumInteger_Short*>(Property))
        Value = p->GetValueAsInteger();
    else if (const auto* p = dynamic_cast<const TPr_CustomNumReal_Short*>(Property))
        Value = p->GetValueAsDouble();
    else if (const auto* p = dynamic_cast<const TPr_Date_Short*>(Property))
        Value = p->GetValue();
    else if (const auto* p = dynamic_cast<const TPr_Time_Short*>(Property))
        Value = p->GetValue();
    else
        return false;
    return true;
}
} // namespace

// Made for a running maximum over several lists: the caller supplies the start value and passes
// the same variable each time. With 10 given, a 12 replaces it and returns true, while 10 or 8
// changes nothing. False therefore also stands for a missing or non-numeric property.
bool TPropertyList_Short::CalcMaxValue(std::int32_t PropertyID, double& ValueToCalc) const
{
    double value = 0;
    if (!ShortValueAsDouble(SearchProperty(PropertyID), value) || !(value > ValueToCalc))
        return false;
    ValueToCalc = value;
    return true;
}

// The counterpart for the minimum. The start value has to be large enough: beginning with 0 would
// let only negative values through.
bool TPropertyList_Short::CalcMinValue(std::int32_t PropertyID, double& ValueToCalc) const
{
    double value = 0;
    if (!ShortValueAsDouble(SearchProperty(PropertyID), value) || !(value < ValueToCalc))
        return false;
    ValueToCalc = value;
    return true;
}

void TPropertyList_Short::GetListWithChanges(TPropertyList_Short* Destination, TSearchTyp SearchTyp) const
{
    if (!Destination)
        return;
    for (const auto& item : FItems) {
        if (!item->HasPropertyChanges(SearchTyp))
            continue;
        TPropertyObject_Short* copy = Destination->CopyItem(item.get());
        if (!copy)
            continue;
        copy->SetSourceProperty(item.get());
        if (copy->GetPropServerInfo() != siOverWriteNewerVersion)
            copy->SetPropServerInfo(siNone);
    }
}

void TPropertyList_Short::EnumItems(const TUniEnumProc& UniEnumProc, QString* UniTxt)
{
    if (!UniEnumProc)
        return;
    TUniversalObject* object = FParentObject;
    UniEnumProc(udd_ShortPropertyList_Start, object ? object->GetParentList() : nullptr, object, nullptr,
                this, nullptr, UniTxt);
    for (int i = 0; i < Count(); ++i) {
        TPropertyObject_Short* item = FItems[static_cast<size_t>(i)].get();
        TUniversalObject* owner = item->GetParentObject();
        TUniversalList* ownerList = owner ? owner->GetParentList() : nullptr;
        UniEnumProc(udd_ShortPropertyObject_Start, ownerList, owner, nullptr, this, item, UniTxt);
        UniEnumProc(udd_ShortPropertyObject_End, ownerList, owner, nullptr, this, item, UniTxt);
    }
    UniEnumProc(udd_ShortPropertyList_End, object ? object->GetParentList() : nullptr, object, nullptr, this,
                nullptr, UniTxt);
}

// ---------------------------------------------------------------------------------------------
// TRowPropertyList_Short

TRowPropertyList_Short::TRowPropertyList_Short(TUniversalObject* ParentObject_,
                                               TPropertyObject_Short* OwnerTable_Short_)
    : TPropertyList_Short(ParentObject_)
    , FOwnerTable_Short(OwnerTable_Short_)
{
    SetRowDefaults();
}

// A row without loaded data counts as new and changed. The status byte is zeroed before the flags
// are set, which also clears the deleted and empty flags. The owner table is not touched.
void TRowPropertyList_Short::SetRowDefaults()
{
    FRowID = 0;
    FRowHeight = -1;
    FPropSortOrder = 0;
    FStatusDef = 0;
    SetStatus_New(true);
    SetStatus_Changed(true);
    FPropServerInfo = siNone;
    FLastUpdate = DefaultLastUpdate;
    FUpdateNr = 0;
}

void TRowPropertyList_Short::SetRowID(std::int32_t Value)
{
    FRowID = Value;
    SetStatus_Changed(true);
}

void TRowPropertyList_Short::SetRowHeight(std::int32_t Value)
{
    FRowHeight = Value;
    SetStatus_Changed(true);
}

// The owner table is marked as changed only when the value really differs, whereas the row itself
// is marked in either case.
void TRowPropertyList_Short::SetPropSortOrder(std::int16_t Value)
{
    if (Value != FPropSortOrder) {
        FPropSortOrder = Value;
        if (FOwnerTable_Short)
            FOwnerTable_Short->SetStatus_Changed(true);
    }
    SetStatus_Changed(true);
}

// Taking the deletion back does not take back the changed mark that setting it caused.
void TRowPropertyList_Short::SetStatus_Deleted(bool Value)
{
    SetBit_Byte(FStatusDef, 1, Value);
    if (Value)
        SetStatus_Changed(true);
}

void TRowPropertyList_Short::SetEmpty(bool Value)
{
    SetBit_Byte(FStatusDef, 2, Value);
    SetStatus_Changed(true);
}

int TRowPropertyList_Short::GetSaveSize() const
{
    return TPropertyList_Short::GetSaveSize() + 30;
}

// The row's own fields follow the end marker of the item list. LoadFrom_Stream reads them without
// any markers, so both methods must keep the same order and widths.
void TRowPropertyList_Short::SaveTo_Stream(TMemoryStream& Stream, int Version) const
{
    TPropertyList_Short::SaveTo_Stream(Stream, Version);
    Stream.WriteInt16(FPropSortOrder);
    Stream.WriteByte(FStatusDef);
    Stream.WriteByte(FPropServerInfo);
    Stream.WriteDouble(FLastUpdate);
    Stream.WriteInt16(FUpdateNr);
    Stream.WriteInt32(FRowID);
    Stream.WriteInt32(FRowHeight);
}

void TRowPropertyList_Short::LoadFrom_Stream(TMemoryStream& Stream, int Version)
{
    LoadItems(Stream, Version);
    // Older streams lack some fields, and reading them anyway would shift all that follow. Version
    // 2 has only row ID and height behind the items, version 4 also the sort order, and from 5 on
    // status, server info, date and update number are present too.
    FPropSortOrder = Version < 3 ? 0 : Stream.ReadInt16();
    if (Version < 5) {
        FStatusDef = 0;
        SetStatus_New(true);
        SetStatus_Changed(true);
        FPropServerInfo = siNone;
        FLastUpdate = DefaultLastUpdate;
        FUpdateNr = 0;
    } else {
        // The stored byte is taken over directly; going through the setters would mark the row as
        // changed by merely loading it.
        FStatusDef = Stream.ReadByte();
        FPropServerInfo = static_cast<TServerInfo>(Stream.ReadByte());
        FLastUpdate = Stream.ReadDouble();
        FUpdateNr = Stream.ReadInt16();
    }
    FRowID = Stream.ReadInt32();
    FRowHeight = Stream.ReadInt32();
}

// Takes the row fields over only if Source is itself a row; a plain short list or null gives the
// defaults, so the row then counts as new. The fields are written directly, without marking the
// owner table, and the row keeps its own owner table.
void TRowPropertyList_Short::Assign(const TPropertyList_Short* Source, bool DoResetStatus)
{
    if (const auto* row = dynamic_cast<const TRowPropertyList_Short*>(Source)) {
        FRowID = row->FRowID;
        FRowHeight = row->FRowHeight;
        FPropSortOrder = row->FPropSortOrder;
        FStatusDef = row->FStatusDef;
        FPropServerInfo = row->FPropServerInfo;
        FLastUpdate = row->FLastUpdate;
        FUpdateNr = row->FUpdateNr;
    } else {
        SetRowDefaults();
    }
    // DoResetStatus applies to the copied items only; the row's status stays as taken over above.
    TPropertyList_Short::Assign(Source, DoResetStatus);
}

// Clears changed, new and deleted for the row and then resets its items. The empty flag is left as
// it is.
void TRowPropertyList_Short::ResetStatus()
{
    SetStatus_Changed(false);
    SetStatus_New(false);
    SetBit_Byte(FStatusDef, 1, false);
    TPropertyList_Short::ResetStatus();
}

// The three general search types match any of the row's new, changed or deleted flags, while a
// row-specific type matches only its own flag. A row that is only marked as new answers true to
// stTableRowNew and stAllChanging but false to stTableRowChanged. All other search types give
// false.
bool TRowPropertyList_Short::HasRowChanges(TSearchTyp SearchTyp) const
{
    const bool family =
        SearchTyp == stAllChanging || SearchTyp == stObjectAllChanging || SearchTyp == stPropertyAllChanging;
    if (GetStatus_New() && (family || SearchTyp == stTableRowNew))
        return true;
    if (GetStatus_Changed() && (family || SearchTyp == stTableRowChanged))
        return true;
    if (GetStatus_Deleted() && (family || SearchTyp == stTableRowToDelete))
        return true;
    return false;
}

bool TRowPropertyList_Short::HasListChanges(TSearchTyp SearchTyp) const
{
    return TPropertyList_Short::HasListChanges(SearchTyp) || HasRowChanges(SearchTyp);
}

bool TRowPropertyList_Short::HasListServerInfo(TServerInfos ServerInfos_) const
{
    return TPropertyList_Short::HasListServerInfo(ServerInfos_) || HasRowServerInfo(ServerInfos_);
}

// ---------------------------------------------------------------------------------------------
// Operations of a property that need its owner's list

namespace UniObject {
// -1 can mean no property, no parent object, a parent without a list, or a property that names a
// parent but is not in that parent's list, such as a separately held duplicate.
int GetListIndex(const TPropertyObject* Property)
{
    if (!Property || !Property->GetParentObject() || !Property->GetParentObject()->Props())
        return -1;
    return Property->GetParentObject()->Props()->IndexOfProperty(Property);
}

int GetListIndex(const TPropertyObject_Short* Property)
{
    if (!Property || !Property->GetParentObject() || !Property->GetParentObject()->ShortProps())
        return -1;
    return Property->GetParentObject()->ShortProps()->IndexOfProperty(Property);
}

// With a destination list the copy belongs to that list, and Owned is not touched. Without one it
// is handed over through Owned, and the returned pointer refers to the same object.
TPropertyObject* DuplicateProperty(const TPropertyObject* Property, TPropertyList* DestinationPropertyList,
                                   bool SetParentObject, std::unique_ptr<TPropertyObject>* Owned)
{
    if (!Property)
        return nullptr;
    TPropertyList temporary(nullptr);
    TPropertyList* target = DestinationPropertyList ? DestinationPropertyList : &temporary;
    TPropertyObject* copy = target->CopyItem(Property);
    if (!copy)
        return nullptr;
    // This replaces the parent the copy received from the target list, so even in a destination
    // list it has the original's parent or none.
    copy->SetParentObject(SetParentObject ? Property->GetParentObject() : nullptr);
    if (!DestinationPropertyList) {
        // The copy must leave the temporary list before the function returns, as that list's
        // destructor frees whatever it still holds.
        auto released = temporary.ExtractProperty(copy);
        if (Owned)
            *Owned = std::move(released);
        else
            return nullptr;
    }
    return copy;
}

// Follows the same ownership rules as the variant for long properties.
TPropertyObject_Short* DuplicateProperty(const TPropertyObject_Short* Property,
                                         TPropertyList_Short* DestinationPropertyList_Short,
                                         bool SetParentObject, std::unique_ptr<TPropertyObject_Short>* Owned)
{
    if (!Property)
        return nullptr;
    TPropertyList_Short temporary(nullptr);
    TPropertyList_Short* target = DestinationPropertyList_Short ? DestinationPropertyList_Short : &temporary;
    TPropertyObject_Short* copy = target->CopyItem(Property);
    if (!copy)
        return nullptr;
    copy->SetParentObject(SetParentObject ? Property->GetParentObject() : nullptr);
    if (!DestinationPropertyList_Short) {
        auto released = temporary.ExtractProperty(copy);
        if (Owned)
            *Owned = std::move(released);
        else
            return nullptr;
    }
    return copy;
}

// Destroys the property through its parent's list. After true the pointer is no longer valid;
// after false the property still exists, because it has no such list or is not in it.
bool DeleteProperty(TPropertyObject* Property)
{
    if (!Property || !Property->GetParentObject() || !Property->GetParentObject()->Props())
        return false;
    return Property->GetParentObject()->Props()->Remove_ByProperty(Property) >= 0;
}

bool DeleteProperty(TPropertyObject_Short* Property)
{
    if (!Property || !Property->GetParentObject() || !Property->GetParentObject()->ShortProps())
        return false;
    return Property->GetParentObject()->ShortProps()->Remove_ByProperty(Property) >= 0;
}
} // namespace UniObject
