/*
 * Keeps growable lists of integers, doubles, integer-double pairs and rows of numbers, with
 * optional sorting and refusal of duplicates, and stores them in streams and files. The
 * one-dimensional template works on a vector, and the concrete lists add typed entry points,
 * record formats and, for integers, event handlers. The row lists own one-dimensional lists of
 * equal length through unique pointers. A file holds a 16-bit format number, a marker byte and the
 * body; LoadFrom_File consumes the first two, because ReadBody expects the stream to stand just
 * behind the marker. A body that fails to load leaves the list cleared.
 */
#include "NumberLists.h"

#include "FailureText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <new>

// The integer and double lists write their vector memory as raw bytes and read it back the same
// way, so another byte order would produce files that do not match.
static_assert(std::endian::native == std::endian::little, "records are written in host order");

using namespace UniObject;

namespace {
const QString LineBreak = QStringLiteral("\r\n");
} // namespace

// ---------------------------------------------------------------------------------------------
// Shared behaviour

void ShellSort(int count, const std::function<bool(int, int)>& outOfOrder,
               const std::function<void(int, int)>& swap)
{
    // With fewer than two items there is no pair to compare, and the callbacks are not called.
    if (count < 2)
        return;
    // Two items need their own case, since (2 - 1) / 2 is 0 and the loop would not run. Ten items
    // give the gaps 4, 2 and 1; the last pass with gap 1 is an insertion sort that settles the
    // final order.
    for (int gap = count == 2 ? 1 : (count - 1) / 2; gap > 0; gap /= 2) {
        for (int i = 0; i <= count - gap - 1; ++i) {
            // The item at j + gap sinks towards the front until its neighbour is in order. Since j
            // falls by gap on each turn, the loop ends even when outOfOrder answers true for equal
            // items, as the backward sorts of TIntegerDoubleList do. Equal items may change their
            // relative order when larger gaps are in play.
            for (int j = i; j >= 0 && outOfOrder(j, j + gap); j -= gap)
                swap(j, j + gap);
        }
    }
}

// Callers answer false or a null pointer right after this call, which covers the case that
// ReportFailure returns instead of throwing.
void ReportCapacityFailure()
{
    ReportFailure<ETravikError>(
        QStringLiteral("Der Speicher für die Listenelemente konnte nicht vergrößert werden."));
}

void TCustomNumberList::SetSorted(bool Value)
{
    // The flag governs later additions, while Sort brings the present items into order once.
    // Switching it off leaves the current order as it is.
    FSorted = Value;
    if (Value)
        Sort();
}

void TCustomNumberList::SetDuplicates(bool Value)
{
    // Switching duplicates off also cleans the present items: the first of each group of equals
    // stays and the later ones are deleted.
    FDuplicates = Value;
    if (!Value)
        DeleteAllDuplicates();
}

// Expects the marker byte to have been read already and hands the rest to the ReadBody of the
// concrete list. Both handlers clear the list before EndLoading, so a half-read body does not stay
// behind.
bool TCustomNumberList::LoadFrom_MemoryStream(TMemoryStream& mStream)
{
    BeginLoading();
    try {
        ReadBody(mStream);
        EndLoading();
        return true;
    } catch (const ETravikError& e) {
        Clear();
        EndLoading();
        // With ErrorsAsMessage the error ends here and the caller learns of it by the answer
        // false; otherwise it goes on as a read error with the same message.
        if (!ErrorsAsMessage)
            throw ETravikReadError(e.Message());
    } catch (const std::exception&) {
        Clear();
        EndLoading();
        ReportFailure<ETravikReadError>(QString::fromUtf8(Texts().stream));
    }
    return false;
}

bool TCustomNumberList::SaveTo_File(const QString& FileName) const
{
    if (FileName.isEmpty()) {
        ReportFailure<ETravikWriteError>(
            QStringLiteral("Ein Dateiname muß mindestens aus einem Buchstaben bestehen!"));
        return false;
    }
    if (IsReadOnlyFile(FileName)) {
        ReportFailure<ETravikWriteError>(
            QStringLiteral("Die Datei >%1< ist schreibgeschützt vorhanden und kann nicht überschrieben "
                           "werden.")
                .arg(FileName));
        return false;
    }
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    try {
        // The whole record is built in memory first, so an error while it is being put together
        // does not touch an existing file.
        TMemoryStream stream;
        // Format number in front of the record. It belongs to the file only: SaveTo_MemoryStream
        // starts with the marker.
        stream.WriteInt16(1);
        SaveTo_MemoryStream(stream, true);
        QString error;
        if (!stream.SaveToFile(FileName, &error))
            throw EStreamError(error);
        return true;
    } catch (const std::exception& e) {
        ReportFailure<ETravikWriteError>(QString::fromUtf8(Texts().save) + LineBreak + FailureText(e));
        return false;
    }
}

bool TCustomNumberList::LoadFrom_File(const QString& FileName)
{
    if (!QFileInfo::exists(FileName)) {
        ReportFailure<ETravikReadError>(QStringLiteral("Die Datei >%1< wurde nicht gefunden!").arg(FileName));
        return false;
    }
    // Cleared only after the file is known to exist, so a wrong file name leaves the present items
    // alone, while a file of the wrong kind leaves an empty list.
    Clear();
    try {
        TMemoryStream stream;
        QString error;
        if (!stream.LoadFromFile(FileName, &error))
            throw EStreamError(error);
        stream.ReadInt16(); // format number: any value is accepted
        // The marker tells the list kinds apart. Reading it here also moves the stream to the
        // body, where LoadFrom_MemoryStream has to begin.
        if (stream.ReadByte() != Marker()) {
            ReportFailure<ETravikReadError>(QString::fromUtf8(Texts().notAList));
            return false;
        }
        // A damaged body is reported by the stream reader; the load then answers failure too.
        return LoadFrom_MemoryStream(stream);
    } catch (const std::exception& e) {
        Clear();
        ReportFailure<ETravikReadError>(
            QStringLiteral("Die Daten der Datei >%1< wurden nicht ordnungsgemäß geladen.").arg(FileName)
            + LineBreak + FailureText(e));
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// One-dimensional lists

template <class Item> int TNumberList1D<Item>::IndexOfKey(const Item& item) const
{
    // Linear search from the front, so the answer is the first match. DeleteAllDuplicates relies
    // on this to tell the first of several equals from the later ones.
    for (int i = 0; i < Count(); ++i)
        if (SameKey(FItems[static_cast<size_t>(i)], item))
            return i;
    return -1;
}

// Appends at the end without regard to FSorted; AddItem does the sorting afterwards. A refused
// duplicate answers false before DoChange is reached.
template <class Item> bool TNumberList1D<Item>::InternalAdd(const Item& item)
{
    if (!FDuplicates && IndexOfKey(item) >= 0)
        return false;
    try {
        FItems.push_back(item);
    } catch (const std::bad_alloc&) {
        ReportCapacityFailure();
        return false;
    }
    DoChange();
    return true;
}

template <class Item> bool TNumberList1D<Item>::AddItem(const Item& item)
{
    if (!InternalAdd(item))
        return false;
    const int index = Count() - 1;
    // The new item is announced at the end of the list, before it moves to its sorted place, so
    // the index given here may not be its final one.
    DoNewItem(index);
    if (FSorted) {
        // In front of the first greater item, so equal numbers keep their order of arrival.
        for (int i = 0; i < index; ++i) {
            // Adding 4 to 2, 5, 9 puts it at index 3; the first greater item is 5 at index 1, so
            // Move(3, 1) gives 2, 4, 5, 9. This works only while the items in front are already
            // sorted.
            if (KeyGreater(FItems[static_cast<size_t>(i)], item)) {
                Move(index, i);
                break;
            }
        }
    }
    return true;
}

template <class Item> bool TNumberList1D<Item>::InsertItem(int Index, const Item& item)
{
    // A sorted list decides the place itself, so Index is ignored and not even checked.
    if (FSorted)
        return AddItem(item);
    // Count() is a valid index here and means appending, whereas Delete, Exchange and Move stop at
    // Count() - 1.
    if (!CheckIndex(Index, Count()))
        return false;
    if (!FDuplicates && IndexOfKey(item) >= 0)
        return false;
    const int formerCount = Count();
    try {
        FItems.insert(FItems.begin() + Index, item);
    } catch (const std::bad_alloc&) {
        ReportCapacityFailure();
        return false;
    }
    DoNewItem(formerCount);
    return true;
}

template <class Item> bool TNumberList1D<Item>::Delete(int Index)
{
    if (!CheckIndex(Index, Count() - 1))
        return false;
    // Asked before the erase, while the item is still at Index; a refusal leaves the list
    // unchanged and answers false.
    if (!AllowDeleting(Index))
        return false;
    FItems.erase(FItems.begin() + Index);
    DoChange();
    return true;
}

template <class Item> bool TNumberList1D<Item>::RemoveAt(int Index)
{
    return Delete(Index);
}

template <class Item> bool TNumberList1D<Item>::Exchange(int Index1, int Index2)
{
    if (!CheckIndex(Index1, Count() - 1) || !CheckIndex(Index2, Count() - 1))
        return false;
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
    DoChange();
    return true;
}

// Takes one item out and puts it back so that it ends up at NewIndex, shifting those between by
// one place. AddItem uses it to bring a new last item forward.
template <class Item> bool TNumberList1D<Item>::Move(int CurIndex, int NewIndex)
{
    if (!CheckIndex(CurIndex, Count() - 1) || !CheckIndex(NewIndex, Count() - 1))
        return false;
    if (CurIndex == NewIndex)
        return true;
    const auto first = FItems.begin();
    // Each rotation covers just the span between the two places. With a, b, c, d, Move(0, 2) gives
    // b, c, a, d and Move(3, 1) gives a, d, b, c.
    if (CurIndex < NewIndex)
        std::rotate(first + CurIndex, first + CurIndex + 1, first + NewIndex + 1);
    else
        std::rotate(first + NewIndex, first + CurIndex, first + CurIndex + 1);
    DoChange();
    return true;
}

// The argument counts additional items, not the total. Zero or less answers false without a
// report, which ReadItems takes as a reason to use its item-by-item loop.
template <class Item> bool TNumberList1D<Item>::ReserveCapacity(int NewItemCount_ToReserve)
{
    if (NewItemCount_ToReserve <= 0)
        return false;
    const size_t wanted = FItems.size() + static_cast<size_t>(NewItemCount_ToReserve);
    if (FItems.capacity() < wanted) {
        try {
            FItems.reserve(wanted);
        } catch (const std::exception&) {
            ReportCapacityFailure();
            return false;
        }
    }
    return true;
}

template <class Item> void TNumberList1D<Item>::ReadItems(TMemoryStream& mStream, std::int32_t Count)
{
    // The fast path below overwrites whole items with stream bytes, which the language permits
    // only for trivially copyable types.
    static_assert(std::is_trivially_copyable_v<Item>);
    // Item-by-item reading goes through AddItem and so keeps sorting, duplicate checks and events.
    // The block read skips all that and is taken only when AddsPlainly says nothing would be
    // missed. A count of 0 also lands here and reads nothing.
    if (!ReserveCapacity(Count) || !AddsPlainly()) {
        for (std::int32_t i = 0; i < Count; ++i)
            AddItem(mStream.ReadValue<Item>());
        return;
    }
    const size_t start = FItems.size();
    // The vector must have its final size before the read, because ReadBuffer writes straight into
    // its memory. New items go behind those already present.
    FItems.resize(start + static_cast<size_t>(Count));
    try {
        mStream.ReadBuffer(FItems.data() + start, static_cast<qint64>(Count) * qint64(sizeof(Item)));
    } catch (...) {
        // Cuts off the items that were made for the failed read, so only the earlier ones remain
        // when the error travels on.
        FItems.resize(start);
        throw;
    }
}

// Swaps directly in FItems, so a sort does not call DoChange, unlike Exchange and Move.
template <class Item> void TNumberList1D<Item>::Sort()
{
    ShellSort(
        Count(),
        [this](int a, int b) {
            return KeyGreater(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
        },
        [this](int a, int b) { std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]); });
}

template <class Item> void TNumberList1D<Item>::DeleteAllDuplicates()
{
    // Runs from the back so that a deletion shifts only places already visited. With 3, 5, 3, 5
    // the items at 3 and 2 have earlier equals and go, leaving 3, 5. Delete may refuse through
    // AllowDeleting, in which case the duplicate stays.
    for (int i = Count() - 1; i >= 0; --i)
        if (IndexOfKey(FItems[static_cast<size_t>(i)]) < i)
            Delete(i);
}

template <class Item>
bool TNumberList1D<Item>::ReplaceAllKeys(const Item& from, const std::function<void(Item&)>& replace)
{
    int index = IndexOfKey(from);
    if (index < 0)
        return false;
    // Each turn searches again from the front, so replace must give the item a key that no longer
    // matches from; otherwise the loop would not end. The SearchAndReplace methods therefore turn
    // away equal values first. DoChange is called once per replaced item.
    while (index >= 0) {
        replace(FItems[static_cast<size_t>(index)]);
        DoChange();
        index = IndexOfKey(from);
    }
    return true;
}

// The template bodies live in this source file, so an item type can be used elsewhere only if it
// is instantiated here.
template class TNumberList1D<std::int32_t>;
template class TNumberList1D<double>;
template class TNumberList1D<TIntDbl>;

// ---------------------------------------------------------------------------------------------
// TIntegerList

TIntegerList::TIntegerList()
{
    FDuplicates = true;
    FSorted = false;
    FListStatus = lsReady;
}

TIntegerList::~TIntegerList()
{
    // DoChange fires only in lsReady, so from here on the list sends no more change events.
    FListStatus = lsDestroying;
}

void TIntegerList::DoChange()
{
    // Loading and destruction keep the handler quiet. DoNewItem has no such test, so OnNewItem is
    // also called while the list loads.
    if (FListStatus == lsReady && OnChange)
        OnChange(this);
}

void TIntegerList::DoNewItem(int Index)
{
    if (OnNewItem)
        OnNewItem(this, Index);
}

bool TIntegerList::AllowDeleting(int Index)
{
    // Deletion is allowed unless a handler says otherwise, so a list without a handler deletes
    // freely.
    bool allow = true;
    if (OnDeleting)
        OnDeleting(this, Index, allow);
    return allow;
}

bool TIntegerList::AddsPlainly() const
{
    // A block read calls no handlers, so it is ruled out when OnNewItem is set or when OnChange
    // would really fire. Outside lsReady an OnChange handler is no obstacle, as DoChange would
    // skip it anyway.
    return TNumberList1D::AddsPlainly() && !OnNewItem && !(OnChange && FListStatus == lsReady);
}

bool TIntegerList::NewItem(std::int32_t Number_)
{
    return AddItem(Number_);
}

bool TIntegerList::Insert(int Index, std::int32_t Number_)
{
    return InsertItem(Index, Number_);
}

int TIntegerList::Remove(std::int32_t Number_)
{
    const int index = IndexOfNumber(Number_);
    if (index >= 0)
        Delete(index);
    // The index was taken before the deletion, so it tells where the number stood, not what stands
    // there now.
    return index;
}

bool TIntegerList::SearchAndReplace(std::int32_t NumberToReplace_, std::int32_t NewNumber_)
{
    if (NumberToReplace_ == NewNumber_)
        return false;
    return ReplaceAllKeys(NumberToReplace_, [&](std::int32_t& v) { v = NewNumber_; });
}

std::int32_t TIntegerList::GetItem(int Index) const
{
    return CheckIndex(Index, Count() - 1) ? FItems[static_cast<size_t>(Index)] : 0;
}

void TIntegerList::SetItem(int Index, std::int32_t Value)
{
    // Writing the value already present counts as no change and does not call OnChange.
    if (!CheckIndex(Index, Count() - 1) || FItems[static_cast<size_t>(Index)] == Value)
        return;
    FItems[static_cast<size_t>(Index)] = Value;
    DoChange();
}

void TIntegerList::Assign(const TIntegerList* Source)
{
    // Keeps OnChange silent while the items are exchanged; OnDeleting and OnNewItem still fire. A
    // null or empty Source just empties the list.
    FListStatus = lsLoading;
    Clear();
    if (Source && Source->Count() > 0) {
        ReserveCapacity(Source->Count());
        // Copies through NewItem, so this list's own sorting and duplicate settings apply and the
        // result may differ from Source in order or count.
        for (std::int32_t v : Source->Items())
            NewItem(v);
    }
    FListStatus = lsReady;
}

bool TIntegerList::CompareList(const TIntegerList* ListToCompare) const
{
    return ListToCompare && ListToCompare->FItems == FItems;
}

void TIntegerList::CustomSort(const ILICustomSortProc& Compare, int Param)
{
    ShellSort(
        Count(),
        [&](int a, int b) {
            // Compare serves as the test for disorder: it gets the item nearer the front first,
            // and a true answer swaps the two. Param is passed on untouched.
            return Compare(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)], Param);
        },
        [this](int a, int b) { std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]); });
}

void TIntegerList::Clear()
{
    // Handlers are told about all items before the first one goes, so each index still fits its
    // item during the calls.
    if (OnDeleting) {
        for (int i = 0; i < Count(); ++i) {
            bool allow = true; // the answer is not asked for when clearing
            OnDeleting(this, i, allow);
        }
    }
    FItems.clear();
}

// Writes the marker, a 32-bit count and the raw values: three numbers take 1 + 4 + 12 = 17 bytes.
// Row lists pass false for SetStreamSizeBeforeStart, because they have reserved room for the whole
// record themselves.
void TIntegerList::SaveTo_MemoryStream(TMemoryStream& mStream, bool SetStreamSizeBeforeStart) const
{
    if (SetStreamSizeBeforeStart)
        mStream.Reserve(GetSaveSize());
    mStream.WriteByte(nlmIntegerList);
    mStream.WriteInt32(Count());
    mStream.Write(FItems.data(), static_cast<qint64>(FItems.size() * sizeof(std::int32_t)));
}

void TIntegerList::ReadBody(TMemoryStream& mStream)
{
    ReadItems(mStream, mStream.ReadCount(sizeof(std::int32_t)));
}

const TNumberListTexts& TIntegerList::Texts() const
{
    // The order of the texts counts: the message for saving, the one for a wrong marker, then the
    // one for a damaged stream. Being static, they outlive the returned reference.
    static const TNumberListTexts texts{
        "Die Daten der IntegerList wurden nicht ordnungsgemäß gespeichert.",
        "Diese Datei ist keine gültige Integerlist!",
        "Beim Laden des Memory-Streams der IntegerListe ist ein Fehler aufgetreten."};
    return texts;
}

// ---------------------------------------------------------------------------------------------
// TDoubleList

bool TDoubleList::NewItem(double Number_)
{
    return AddItem(Number_);
}

bool TDoubleList::Insert(int Index, double Number_)
{
    return InsertItem(Index, Number_);
}

int TDoubleList::Remove(double Number_)
{
    const int index = IndexOfNumber(Number_);
    if (index >= 0)
        Delete(index);
    return index;
}

bool TDoubleList::SearchAndReplace(double NumberToReplace_, double NewNumber_)
{
    // Equal values must stop here, since ReplaceAllKeys would go on finding the same item.
    if (NumberToReplace_ == NewNumber_)
        return false;
    return ReplaceAllKeys(NumberToReplace_, [&](double& v) { v = NewNumber_; });
}

double TDoubleList::GetItem(int Index) const
{
    return CheckIndex(Index, Count() - 1) ? FItems[static_cast<size_t>(Index)] : 0.0;
}

void TDoubleList::SetItem(int Index, double Value)
{
    if (CheckIndex(Index, Count() - 1))
        FItems[static_cast<size_t>(Index)] = Value;
}

void TDoubleList::Assign(const TDoubleList* Source)
{
    Clear();
    if (Source && Source->Count() > 0) {
        ReserveCapacity(Source->Count());
        for (double v : Source->Items())
            NewItem(v);
    }
}

void TDoubleList::Clear()
{
    FItems.clear();
}

void TDoubleList::SaveTo_MemoryStream(TMemoryStream& mStream, bool SetStreamSizeBeforeStart) const
{
    if (SetStreamSizeBeforeStart)
        mStream.Reserve(GetSaveSize());
    mStream.WriteByte(nlmDoubleList);
    mStream.WriteInt32(Count());
    mStream.Write(FItems.data(), static_cast<qint64>(FItems.size() * sizeof(double)));
}

void TDoubleList::ReadBody(TMemoryStream& mStream)
{
    ReadItems(mStream, mStream.ReadCount(sizeof(double)));
}

const TNumberListTexts& TDoubleList::Texts() const
{
    static const TNumberListTexts texts{
        "Die Daten der DoubleList wurden nicht ordnungsgemäß gespeichert.",
        "Diese Datei ist keine gültige Doublelist!",
        "Beim Laden des Memory-Streams der DoubleListe ist ein Fehler aufgetreten."};
    return texts;
}

// ---------------------------------------------------------------------------------------------
// TIntegerDoubleList

bool TIntegerDoubleList::NewItem(std::int32_t IntValue, double DblValue)
{
    return AddItem(TIntDbl{IntValue, DblValue});
}

bool TIntegerDoubleList::Insert(int Index, std::int32_t IntValue, double DblValue)
{
    return InsertItem(Index, TIntDbl{IntValue, DblValue});
}

int TIntegerDoubleList::RemoveByIntValue(std::int32_t IntValue)
{
    const int index = IndexOfIntValue(IntValue);
    if (index >= 0)
        Delete(index);
    return index;
}

bool TIntegerDoubleList::SearchAndReplaceIntValue(std::int32_t IntValueToReplace, std::int32_t NewIntValue)
{
    if (IntValueToReplace == NewIntValue)
        return false;
    // The 0.0 only fills the search item. The replacement touches IntValue alone, so each pair
    // keeps its DblValue.
    return ReplaceAllKeys(TIntDbl{IntValueToReplace, 0.0}, [&](TIntDbl& v) { v.IntValue = NewIntValue; });
}

bool TIntegerDoubleList::EditDblValue(std::int32_t IntValue, double NewDblValue)
{
    const int index = IndexOfIntValue(IntValue);
    if (index < 0)
        return false;
    FItems[static_cast<size_t>(index)].DblValue = NewDblValue;
    return true;
}

// Common base of both sorts below; outOfOrder receives the pair nearer the front first and answers
// true when the two must change places.
void TIntegerDoubleList::SortBy(const std::function<bool(const TIntDbl&, const TIntDbl&)>& outOfOrder)
{
    ShellSort(
        Count(),
        [&](int a, int b) {
            return outOfOrder(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
        },
        [this](int a, int b) { std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]); });
}

void TIntegerDoubleList::SortByIntegerValues(bool SortDirection_Forward)
{
    if (SortDirection_Forward)
        SortBy([](const TIntDbl& a, const TIntDbl& b) { return b.IntValue < a.IntValue; });
    else
        SortBy([](const TIntDbl& a, const TIntDbl& b) { return b.IntValue >= a.IntValue; });
}

void TIntegerDoubleList::SortByDoubleValues(bool SortDirection_Forward)
{
    if (SortDirection_Forward)
        SortBy([](const TIntDbl& a, const TIntDbl& b) { return a.DblValue > b.DblValue; });
    else
        SortBy([](const TIntDbl& a, const TIntDbl& b) { return a.DblValue <= b.DblValue; });
}

TIntDbl TIntegerDoubleList::GetItem(int Index) const
{
    return CheckIndex(Index, Count() - 1) ? FItems[static_cast<size_t>(Index)] : TIntDbl{};
}

void TIntegerDoubleList::Assign(const TIntegerDoubleList* Source)
{
    Clear();
    if (Source && Source->Count() > 0) {
        ReserveCapacity(Source->Count());
        for (const TIntDbl& v : Source->Items())
            AddItem(v);
    }
}

void TIntegerDoubleList::Clear()
{
    FItems.clear();
    // Asks the vector to give its memory back as well, which a plain clear does not do.
    FItems.shrink_to_fit();
}

void TIntegerDoubleList::SaveTo_MemoryStream(TMemoryStream& mStream, bool SetStreamSizeBeforeStart) const
{
    if (SetStreamSizeBeforeStart)
        mStream.Reserve(GetSaveSize());
    mStream.WriteByte(nlmIntegerDoubleList);
    mStream.WriteInt32(Count());
    // Written field by field, unlike the other lists, so that the gap between the fields holds a
    // definite zero. A record is 4 + 4 + 8 = 16 bytes and must match the memory layout of TIntDbl,
    // because ReadBody takes sizeof(TIntDbl) bytes per item.
    for (const TIntDbl& v : FItems) {
        mStream.WriteInt32(v.IntValue);
        mStream.WriteInt32(0);
        mStream.WriteDouble(v.DblValue);
    }
}

void TIntegerDoubleList::ReadBody(TMemoryStream& mStream)
{
    ReadItems(mStream, mStream.ReadCount(sizeof(TIntDbl)));
}

const TNumberListTexts& TIntegerDoubleList::Texts() const
{
    static const TNumberListTexts texts{
        "Die Daten der IntegerDoubleList wurden nicht ordnungsgemäß gespeichert.",
        "Diese Datei ist keine gültige IntegerDoubleList!",
        "Beim Laden des Memory-Streams der IntegerDoubleListe ist ein Fehler aufgetreten."};
    return texts;
}

// ---------------------------------------------------------------------------------------------
// Row lists

template <class Row, class Number>
TNumberList2D<Row, Number>::TNumberList2D(int CountOfCol)
    : FColCount(std::max(0, CountOfCol))
{
    FDuplicates = true;
    FSorted = false;
}

// Supplies the row of FColCount zeros that the adding methods start from. Other methods index into
// rows without a check and rely on this length.
template <class Row, class Number> std::unique_ptr<Row> TNumberList2D<Row, Number>::MakeZeroRow() const
{
    auto row = std::make_unique<Row>();
    row->ReserveCapacity(FColCount);
    for (int c = 0; c < FColCount; ++c)
        row->NewItem(0);
    return row;
}

template <class Row, class Number>
Row* TNumberList2D<Row, Number>::AddRowAt(int Index, std::unique_ptr<Row> row)
{
    // Taken before the move empties the unique pointer. The address stays good when rows are
    // inserted, moved or sorted later, since only the owning pointers change places.
    Row* result = row.get();
    try {
        FRows.insert(FRows.begin() + Index, std::move(row));
    } catch (const std::bad_alloc&) {
        ReportCapacityFailure();
        return nullptr;
    }
    return result;
}

template <class Row, class Number> void TNumberList2D<Row, Number>::MoveIntoSortedPlace(int Index)
{
    // Without columns there is no first value to sort by.
    if (FColCount == 0)
        return;
    const Number key = FRows[static_cast<size_t>(Index)]->Items()[0];
    for (int i = 0; i < Index; ++i) {
        // Only the first column counts. With first values 1, 4, 7 a new row with 4 at index 3
        // moves to index 2, behind the equal one, because only a greater value stops the search.
        if (FRows[static_cast<size_t>(i)]->Items()[0] > key) {
            Move(Index, i);
            return;
        }
    }
}

// A null row fails just like one of the wrong length. The message appears only when
// ShowValueMessages is set; the answer is the same either way.
template <class Row, class Number> bool TNumberList2D<Row, Number>::CheckRowLength(const Row* Item) const
{
    if (Item && Item->Count() == FColCount)
        return true;
    if (ShowValueMessages)
        ShowLibraryMessage(
            QStringLiteral("Das gegebene Listenelement hat nicht die richtige Länge! ( %1 Spalten sind "
                           "erforderlich)")
                .arg(FColCount),
            mtError, {mbOK}, 0);
    return false;
}

template <class Row, class Number> Row* TNumberList2D<Row, Number>::NewItem()
{
    // The zero row goes to the end whatever FSorted and FDuplicates say; the caller can fill it
    // through the returned pointer.
    return AddRowAt(RowCount(), MakeZeroRow());
}

template <class Row, class Number> Row* TNumberList2D<Row, Number>::NewItem(const Row* Item)
{
    if (!CheckRowLength(Item))
        return nullptr;
    if (!FDuplicates && IndexOf_AllColValuesInOneRow(Item) >= 0)
        return nullptr;
    // The values are copied into a row of its own, so Item stays with the caller.
    auto row = MakeZeroRow();
    for (int c = 0; c < FColCount; ++c)
        row->SetItem(c, Item->Items()[static_cast<size_t>(c)]);
    Row* result = AddRowAt(RowCount(), std::move(row));
    if (result && FSorted)
        MoveIntoSortedPlace(RowCount() - 1);
    return result;
}

template <class Row, class Number> Row* TNumberList2D<Row, Number>::Insert(int Index)
{
    if (!CheckIndex(Index, RowCount()))
        return nullptr;
    return AddRowAt(Index, MakeZeroRow());
}

template <class Row, class Number> Row* TNumberList2D<Row, Number>::Insert(int Index, const Row* Item)
{
    // As in the one-dimensional lists, a sorted list ignores Index and finds the place itself.
    if (FSorted)
        return NewItem(Item);
    if (!CheckIndex(Index, RowCount()) || !CheckRowLength(Item))
        return nullptr;
    if (!FDuplicates && IndexOf_AllColValuesInOneRow(Item) >= 0)
        return nullptr;
    auto row = MakeZeroRow();
    for (int c = 0; c < FColCount; ++c)
        row->SetItem(c, Item->Items()[static_cast<size_t>(c)]);
    return AddRowAt(Index, std::move(row));
}

template <class Row, class Number> bool TNumberList2D<Row, Number>::Delete(int Index, bool DoFree)
{
    if (!CheckIndex(Index, RowCount() - 1))
        return false;
    // A row is always owned by its list; without DoFree the caller has taken a copy beforehand.
    (void)DoFree;
    // Erasing destroys the row, so pointers to it obtained from GetRow, NewItem or Insert must not
    // be used afterwards.
    FRows.erase(FRows.begin() + Index);
    return true;
}

template <class Row, class Number> bool TNumberList2D<Row, Number>::Exchange(int Index1, int Index2)
{
    if (!CheckIndex(Index1, RowCount() - 1) || !CheckIndex(Index2, RowCount() - 1))
        return false;
    std::swap(FRows[static_cast<size_t>(Index1)], FRows[static_cast<size_t>(Index2)]);
    return true;
}

template <class Row, class Number> bool TNumberList2D<Row, Number>::Move(int CurRowIndex, int NewRowIndex)
{
    if (!CheckIndex(CurRowIndex, RowCount() - 1) || !CheckIndex(NewRowIndex, RowCount() - 1))
        return false;
    const auto first = FRows.begin();
    if (CurRowIndex < NewRowIndex)
        std::rotate(first + CurRowIndex, first + CurRowIndex + 1, first + NewRowIndex + 1);
    else if (CurRowIndex > NewRowIndex)
        std::rotate(first + NewRowIndex, first + CurRowIndex, first + CurRowIndex + 1);
    return true;
}

template <class Row, class Number>
int TNumberList2D<Row, Number>::IndexOfNumber(std::int32_t Number_, int ColIndex) const
{
    if (ColIndex < 0 || ColIndex >= FColCount)
        return -1;
    // The integer is converted to the column type before comparing, so in a list of doubles only
    // whole values can be found.
    for (int r = 0; r < RowCount(); ++r)
        if (FRows[static_cast<size_t>(r)]->Items()[static_cast<size_t>(ColIndex)]
            == static_cast<Number>(Number_))
            return r;
    return -1;
}

template <class Row, class Number>
bool TNumberList2D<Row, Number>::RemoveByNumber(std::int32_t Number_, int ColIndex)
{
    const int index = IndexOfNumber(Number_, ColIndex);
    return index >= 0 && Delete(index, true);
}

template <class Row, class Number>
bool TNumberList2D<Row, Number>::SearchAndReplace(std::int32_t NumberToReplace_, std::int32_t NewNumber_,
                                                  int ColIndex)
{
    if (NumberToReplace_ == NewNumber_)
        return false;
    int index = IndexOfNumber(NumberToReplace_, ColIndex);
    if (index < 0)
        return false;
    // Ends because each turn leaves one match fewer: the two integers differ, and they still
    // differ as doubles, which hold every 32-bit integer exactly. A bad ColIndex has already ended
    // in the answer -1 above.
    while (index >= 0) {
        FRows[static_cast<size_t>(index)]->SetItem(ColIndex, static_cast<Number>(NewNumber_));
        index = IndexOfNumber(NumberToReplace_, ColIndex);
    }
    return true;
}

// Looks for the very row object by its address; IndexOf_AllColValuesInOneRow compares contents
// instead.
template <class Row, class Number> int TNumberList2D<Row, Number>::IndexOfRow(const Row* RowToSearch) const
{
    for (int r = 0; r < RowCount(); ++r)
        if (FRows[static_cast<size_t>(r)].get() == RowToSearch)
            return r;
    return -1;
}

template <class Row, class Number>
int TNumberList2D<Row, Number>::IndexOf_AllColValuesInOneRow(const Row* Values) const
{
    // An empty list answers before the length check, so no message appears for it.
    if (RowCount() == 0 || !CheckRowLength(Values))
        return -1;
    for (int r = 0; r < RowCount(); ++r)
        if (FRows[static_cast<size_t>(r)]->Items() == Values->Items())
            return r;
    return -1;
}

template <class Row, class Number> void TNumberList2D<Row, Number>::DoSortAllItems(int ColIndex)
{
    if (ColIndex < 0 || ColIndex >= FColCount)
        return;
    const auto col = static_cast<size_t>(ColIndex);
    ShellSort(
        RowCount(),
        [&](int a, int b) {
            return FRows[static_cast<size_t>(b)]->Items()[col] < FRows[static_cast<size_t>(a)]->Items()[col];
        },
        [this](int a, int b) { std::swap(FRows[static_cast<size_t>(a)], FRows[static_cast<size_t>(b)]); });
}

// The list keeps ownership. Whoever holds the pointer may change values but must not change the
// number of items, as column access here is not checked against the row's real length.
template <class Row, class Number> Row* TNumberList2D<Row, Number>::GetRow(int Index) const
{
    return CheckIndex(Index, RowCount() - 1) ? FRows[static_cast<size_t>(Index)].get() : nullptr;
}

template <class Row, class Number> void TNumberList2D<Row, Number>::Assign(const TNumberList2D* Source)
{
    Clear();
    if (!Source)
        return;
    // Must come before the copying, because NewItem refuses rows whose length differs from
    // FColCount. The sorting and duplicate flags are not taken over, so this list's own settings
    // decide what is kept and where.
    FColCount = Source->FColCount;
    ReserveCapacity(Source->RowCount());
    for (const auto& row : Source->FRows)
        NewItem(row.get());
}

template <class Row, class Number>
bool TNumberList2D<Row, Number>::ReserveCapacity(int NewItemCount_ToReserve)
{
    if (NewItemCount_ToReserve <= 0)
        return false;
    try {
        FRows.reserve(FRows.size() + static_cast<size_t>(NewItemCount_ToReserve));
    } catch (const std::exception&) {
        ReportCapacityFailure();
        return false;
    }
    return true;
}

template <class Row, class Number> void TNumberList2D<Row, Number>::DeleteAllDuplicates()
{
    // Works from the back, as in the one-dimensional lists, so the first of several equal rows
    // survives and unvisited rows keep their index.
    for (int r = RowCount() - 1; r >= 0; --r)
        if (IndexOf_AllColValuesInOneRow(FRows[static_cast<size_t>(r)].get()) < r)
            Delete(r, true);
}

template <class Row, class Number>
void TNumberList2D<Row, Number>::SaveTo_MemoryStream(TMemoryStream& mStream,
                                                     bool SetStreamSizeBeforeStart) const
{
    if (SetStreamSizeBeforeStart)
        mStream.Reserve(GetSaveSize());
    // The header takes 1 + 4 + 1 + 1 + 4 = 11 bytes, and each row follows as a complete
    // one-dimensional record. Two rows of three integers make 11 + 2 * 17 = 45 bytes.
    mStream.WriteByte(Marker());
    mStream.WriteInt32(FColCount);
    mStream.WriteByte(FSorted ? 1 : 0);
    mStream.WriteByte(FDuplicates ? 1 : 0);
    mStream.WriteInt32(RowCount());
    for (const auto& row : FRows)
        row->SaveTo_MemoryStream(mStream, false);
}

template <class Row, class Number> void TNumberList2D<Row, Number>::ReadBody(TMemoryStream& mStream)
{
    Clear();
    const std::int32_t colCount = mStream.ReadInt32();
    // Checked before colCount enters the record size below, which would otherwise come out too
    // small or negative.
    if (colCount < 0)
        throw EStreamError(QStringLiteral("Stream read error"));
    const bool sorted = mStream.ReadByte() != 0;
    const bool duplicates = mStream.ReadByte() != 0;
    // Every row record holds its marker, its count and colCount values.
    const std::int32_t rowCount = mStream.ReadCount(5 + static_cast<qint64>(sizeof(Number)) * colCount);
    // The settings change only after the whole header has been read.
    FColCount = colCount;
    FSorted = sorted;
    FDuplicates = duplicates;
    FRows.reserve(static_cast<size_t>(rowCount));
    for (std::int32_t r = 0; r < rowCount; ++r) {
        mStream.ReadByte(); // the row's marker, whatever its value
        auto row = std::make_unique<Row>();
        row->ReadBody(mStream);
        // A row of another length would break the unchecked column access, so it is rejected
        // before it enters FRows. LoadFrom_MemoryStream catches the error and clears the rows read
        // so far.
        if (row->Count() != colCount)
            throw EStreamError(QStringLiteral("Stream read error"));
        // Rows go in directly, not through NewItem, so they keep the stored order and are neither
        // sorted nor checked for duplicates again.
        FRows.push_back(std::move(row));
    }
}

// Only these two pairings of row and number type exist for other source files, since the template
// bodies are defined here.
template class TNumberList2D<TIntegerList, std::int32_t>;
template class TNumberList2D<TDoubleList, double>;

const TNumberListTexts& TIntegerList2D::Texts() const
{
    static const TNumberListTexts texts{
        "Die Daten der IntegerList2D wurden nicht ordnungsgemäß gespeichert.",
        "Diese Datei ist keine gültige Integerlist2D!",
        "Beim Laden des Memory-Streams der IntegerListe2D ist ein Fehler aufgetreten."};
    return texts;
}

const TNumberListTexts& TDoubleList2D::Texts() const
{
    static const TNumberListTexts texts{
        "Die Daten der DoubleList2D wurden nicht ordnungsgemäß gespeichert.",
        "Diese Datei ist keine gültige Doublelist2D!",
        "Beim Laden des Memory-Streams der DoubleListe2D ist ein Fehler aufgetreten."};
    return texts;
}
