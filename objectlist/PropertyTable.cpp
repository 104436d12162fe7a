/*
 * Implements two property kinds of an object list, tables and choices, each as a definition that
 * describes a column or field and a short form that holds an actual value. A table definition owns
 * its columns and keeps widths and sort indexes in lists that run parallel to them by position,
 * while the short table owns rows whose cells link back to those columns. A choice definition
 * names another object whose first value is a table; the IDs of that table's rows are what a
 * choice stores. When a definition changes, ReferenzUpdate has to bring the rows into line before
 * a cell's position can again be taken for its column's position. Loading depends on the stored
 * version, because view height, sort indexes and multiple choice IDs came into the format later.
 */
#include "PropertyTable.h"

#include "FailureText.h"
#include "ListStorage.h"
#include "PropertyDateTime.h"
#include "PropertyNesting.h"
#include "PropertyNumeric.h"
#include "PropertyText.h"
#include "StreamText.h"
#include "UniversalList.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <unordered_set>

using namespace UniObject;

namespace {
const QString LineBreak = QStringLiteral("\r\n");
const QString NoMemoryText = QStringLiteral("Nicht genügend Speicher im System vorhanden!");

// The fewest bytes a row record takes (marker, empty cell list, the row fields of the oldest
// versions), so that a stored row count never reserves more than the stream could fill.
constexpr qint64 MinRowRecordSize = 1 + 4 + 1 + 4 + 4;

// Suppresses a list's change notification while it is filled from a record or a copy.
class TSilentList
{
public:
    explicit TSilentList(TIntegerList& List)
        : FList(List)
        , FOnChange(std::move(List.OnChange))
    {
        // Moving a callback out does not guarantee that the source is left empty, so it is cleared
        // explicitly. The destructor puts the callback back even when reading the list throws.
        FList.OnChange = nullptr;
    }
    ~TSilentList() { FList.OnChange = std::move(FOnChange); }
    TSilentList(const TSilentList&) = delete;
    TSilentList& operator=(const TSilentList&) = delete;

private:
    TIntegerList& FList;
    TNotifyEvent FOnChange;
};

// Reads an integer-list record whose marker byte is still in the stream.
void ReadIntegerListRecord(TMemoryStream& Stream, TIntegerList& List)
{
    // The marker is consumed here, so ReadBody starts directly behind it. A wrong marker raises
    // the format error before the list is touched, and its old entries survive.
    if (Stream.ReadByte() != nlmIntegerList)
        RaiseStreamFormatError();
    // Clearing and filling would otherwise call the owner's Changed for a value that has merely
    // been loaded.
    TSilentList silent(List);
    List.Clear();
    List.ReadBody(Stream);
}

// The property-list readers show their failures in message mode and go on; a new error message while
// one of them ran means the record could not be read. The failure is already reported, so it is
// passed on as a library error, which the outer readers do not show again.
void CheckNoNewErrors(unsigned ErrorsBefore)
{
    if (ShownErrorCount() != ErrorsBefore)
        throw ETravikReadError(
            QStringLiteral("Beim Laden des Memory-Streams ist in einer Tabelle ein Fehler aufgetreten."));
}

// Callers add up sizes in 64 bits and narrow them only here. A sum of 3,000,000,000 becomes
// 2,147,483,647 instead of wrapping to a negative size.
int ClampSize(qint64 Size)
{
    return static_cast<int>(std::min<qint64>(Size, std::numeric_limits<int>::max()));
}

// The cell at a column position without reporting a missing one.
TPropertyObject_Short* CellAt(const TRowPropertyList_Short* Row, int ColIndex)
{
    if (!Row || ColIndex < 0 || ColIndex >= Row->Count())
        return nullptr;
    return (Row->begin() + ColIndex)->get();
}

// There is no range check, so the index must come from a loop below ColCount.
TPropertyObject* ColAt(const TPr_Table* Table, int ColIndex)
{
    return (Table->HeaderRow()->begin() + ColIndex)->get();
}

// ---------------------------------------------------------------------------------------------
// Row comparisons, ascending; a comparison that cannot be made counts as in order.

template <class Cell>
std::pair<const Cell*, const Cell*> CellsOf(const TRowPropertyList_Short* Item1,
                                            const TRowPropertyList_Short* Item2, std::int32_t ColID)
{
    // Cells are looked up by column ID, not by position, so rows whose cells stand in a different
    // order still compare correctly. A missing row, a missing cell or a cell of another type gives
    // a null pointer, which the comparisons below treat as nothing to reorder.
    if (!Item1 || !Item2)
        return {nullptr, nullptr};
    return {dynamic_cast<const Cell*>(Item1->SearchProperty(ColID)),
            dynamic_cast<const Cell*>(Item2->SearchProperty(ColID))};
}

bool RowOutOfOrder_Text(const TRowPropertyList_Short* Item1, const TRowPropertyList_Short* Item2,
                        std::int32_t ColID, const TChooseCompareProc& /*ChooseCompareProc*/)
{
    const auto [a, b] = CellsOf<TPr_Text_Short>(Item1, Item2, ColID);
    // Only a strictly greater first text is out of order, so equal texts give no reason for a
    // swap.
    return a && b && CompareTexts(a->GetValue_Text(), b->GetValue_Text()) > 0;
}

bool RowOutOfOrder_Number(const TRowPropertyList_Short* Item1, const TRowPropertyList_Short* Item2,
                          std::int32_t ColID, const TChooseCompareProc& /*ChooseCompareProc*/)
{
    const auto [a, b] = CellsOf<TPr_CustomNum_Short>(Item1, Item2, ColID);
    if (!a || !b)
        return false;
    bool okA = false;
    bool okB = false;
    const double valueA = a->GetValueAsDouble(okA);
    const double valueB = b->GetValueAsDouble(okB);
    // Each cell reports through its flag whether it could deliver a number. If either could not,
    // the pair counts as in order, whatever the returned doubles hold.
    return okA && okB && valueA > valueB;
}

bool RowOutOfOrder_Boolean(const TRowPropertyList_Short* Item1, const TRowPropertyList_Short* Item2,
                           std::int32_t ColID, const TChooseCompareProc& /*ChooseCompareProc*/)
{
    const auto [a, b] = CellsOf<TPr_Boolean_Short>(Item1, Item2, ColID);
    // False sorts before true: the pair is out of order only when the first is true and the second
    // false.
    return a && b && a->GetValue_Boolean() && !b->GetValue_Boolean();
}

bool RowOutOfOrder_Choose(const TRowPropertyList_Short* Item1, const TRowPropertyList_Short* Item2,
                          std::int32_t ColID, const TChooseCompareProc& ChooseCompareProc)
{
    // Choice cells hold nothing but IDs, which say nothing about their order. The caller's
    // procedure has to rank them, and without it the rows stay where they are.
    if (!ChooseCompareProc)
        return false;
    const auto [a, b] = CellsOf<TPr_Choose_Short>(Item1, Item2, ColID);
    if (!a || !b)
        return false;
    // The object the IDs refer to is known only to the column definition. It is taken from the
    // first cell, on the understanding that both cells belong to the same column.
    const auto* column = dynamic_cast<const TPr_Choose*>(a->GetSourceProperty());
    if (!column)
        return false;
    return ChooseCompareProc(column->GetChooseObjectID(), a->GetValueID(), b->GetValueID(), true) > 0;
}

// The values CountOfExistingValues compares; each family compares only with itself.
enum TValueFamily
{
    vfNone,
    vfText,
    vfInteger,
    vfReal,
    vfDate,
    vfTime,
    vfBoolean,
};

struct TFamilyValue
{
    // Family decides which of the other fields counts. Real serves real numbers, dates and times
    // alike, so it must not be read without looking at Family first.
    TValueFamily Family = vfNone;
    QString Text;
    std::int64_t Integer = 0;
    double Real = 0.0;
    bool Truth = false;
};

// Reduces a definition property or a short cell to the same plain value, so that the two forms can
// be compared with each other. The first matching type wins. A null pointer or a type not listed
// here stays vfNone.
TFamilyValue FamilyValueOf(const TCustomPropertyObject* Property)
{
    TFamilyValue v;
    if (!Property)
        return v;
    if (TextValueOf(Property, v.Text)) {
        v.Family = vfText;
    } else if (const auto* p = dynamic_cast<const TPr_CustomNumInteger*>(Property)) {
        v.Family = vfInteger;
        v.Integer = p->GetValueAsInteger();
    } else if (const auto* p = dynamic_cast<const TPr_CustomNumInteger_Short*>(Property)) {
        v.Family = vfInteger;
        v.Integer = p->GetValueAsInteger();
    } else if (const auto* p = dynamic_cast<const TPr_CustomNumReal*>(Property)) {
        v.Family = vfReal;
        v.Real = p->GetValueAsDouble();
    } else if (const auto* p = dynamic_cast<const TPr_CustomNumReal_Short*>(Property)) {
        v.Family = vfReal;
        v.Real = p->GetValueAsDouble();
    } else if (const auto* p = dynamic_cast<const TPr_Date*>(Property)) {
        v.Family = vfDate;
        v.Real = p->GetValue_Date();
    } else if (const auto* p = dynamic_cast<const TPr_Date_Short*>(Property)) {
        v.Family = vfDate;
        v.Real = p->GetValue_Date();
    } else if (const auto* p = dynamic_cast<const TPr_Time*>(Property)) {
        v.Family = vfTime;
        v.Real = p->GetValue_Time();
    } else if (const auto* p = dynamic_cast<const TPr_Time_Short*>(Property)) {
        v.Family = vfTime;
        v.Real = p->GetValue_Time();
    } else if (const auto* p = dynamic_cast<const TPr_Boolean*>(Property)) {
        v.Family = vfBoolean;
        v.Truth = p->GetValue_Boolean();
    } else if (const auto* p = dynamic_cast<const TPr_Boolean_Short*>(Property)) {
        v.Family = vfBoolean;
        v.Truth = p->GetValue_Boolean();
    }
    return v;
}

bool SameFamilyValue(const TFamilyValue& A, const TFamilyValue& B)
{
    // Two values without a family are not equal either, so cells of unsupported types never count
    // as matches. An integer 5 and a real 5.0 differ as well, because their families differ.
    if (A.Family == vfNone || A.Family != B.Family)
        return false;
    switch (A.Family) {
    case vfText: return A.Text == B.Text;
    case vfInteger: return A.Integer == B.Integer;
    case vfBoolean: return A.Truth == B.Truth;
    // Reals, dates and times arrive here and are compared exactly, without a tolerance.
    default: return A.Real == B.Real;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TPr_Table

TPr_Table::TPr_Table(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
    : TPropertyObject(ID_, Name_, ParentObject_, pkTable)
    , FHeaderRow(std::make_unique<TPropertyList>(ParentObject_))
    , FColWidthList(std::make_unique<TIntegerList>())
    , FColSortIndexList(std::make_unique<TIntegerList>())
{}

TPr_Table::~TPr_Table() = default;

TPropertyObject* TPr_Table::GetCol(int Index) const
{
    return FHeaderRow->GetItem(Index);
}

std::int32_t TPr_Table::GetColWidth(int Index) const
{
    // The width list may be shorter than the header, for instance after a column was added. Such a
    // column simply shows the default width until FillColLists gives it an entry of its own.
    if (Index < 0 || Index >= FColWidthList->Count())
        return FDefaultColWidth;
    return FColWidthList->Items()[static_cast<size_t>(Index)];
}

// Zero means that the column is no sort key. Otherwise the absolute value is its rank among the
// keys and the sign its direction: -2 is the second key, descending.
std::int32_t TPr_Table::GetColSortIndex(int Index) const
{
    if (Index < 0 || Index >= FColSortIndexList->Count())
        return 0;
    return FColSortIndexList->Items()[static_cast<size_t>(Index)];
}

bool TPr_Table::ExistsStaticSortOrder() const
{
    // Looks for the key of first rank in either direction, so 1 and -1 both count, while a table
    // whose only index is 2 yields false.
    for (int i = 0; i < ColCount(); ++i)
        if (std::abs(GetColSortIndex(i)) == 1)
            return true;
    return false;
}

// Only adds entries. With four columns and two stored widths it appends two default widths;
// surplus entries are left for UpdateColWidthMemory to remove.
void TPr_Table::FillColLists()
{
    while (FColWidthList->Count() < ColCount())
        FColWidthList->NewItem(FDefaultColWidth);
    while (FColSortIndexList->Count() < ColCount())
        FColSortIndexList->NewItem(0);
}

void TPr_Table::UpdateColWidthMemory()
{
    // Afterwards both lists have exactly one entry per column, which is what code that exchanges
    // entries by column position depends on.
    FillColLists();
    // Entries beyond the last column belong to no column; a sort of the header would move them
    // in front of real ones.
    while (FColWidthList->Count() > ColCount())
        FColWidthList->Delete(FColWidthList->Count() - 1);
    while (FColSortIndexList->Count() > ColCount())
        FColSortIndexList->Delete(FColSortIndexList->Count() - 1);
}

void TPr_Table::MoveCol(int FromIndex, int NewIndex)
{
    if (!CheckIndex(FromIndex, ColCount() - 1) || !CheckIndex(NewIndex, ColCount() - 1))
        return;
    FHeaderRow->Move(FromIndex, NewIndex);
    // The lists are topped up before they are moved, since a target or source position may lie
    // beyond their end. All three moves use the same pair of indexes, which keeps each width and
    // sort index with its column.
    FillColLists();
    FColWidthList->Move(FromIndex, NewIndex);
    FColSortIndexList->Move(FromIndex, NewIndex);
}

void TPr_Table::DeleteColByID(std::int32_t ColIDToDelete)
{
    // The position has to be found before the column goes, because it is also the position of the
    // width and the sort index.
    const int index = FHeaderRow->IndexOfID(ColIDToDelete);
    if (index < 0)
        return;
    FHeaderRow->Delete(index);
    // Either list may be too short to have an entry for this column; then there is nothing to
    // remove from it.
    if (index < FColWidthList->Count())
        FColWidthList->Delete(index);
    if (index < FColSortIndexList->Count())
        FColSortIndexList->Delete(index);
}

void TPr_Table::SortHeader()
{
    // The sort moves a width and a sort index with every column, so each column needs both.
    UpdateColWidthMemory();
    ShellSort(
        ColCount(),
        [this](int a, int b) {
            // Compares strictly, so columns with the same sort order are not reported as out of
            // order.
            return ColAt(this, b)->GetPropSortOrder() < ColAt(this, a)->GetPropSortOrder();
        },
        [this](int a, int b) {
            // Two moves make one exchange, provided a is less than b. With columns A B C D, a = 1
            // and b = 3, the first move gives A D B C, and the second takes B from position 2 to
            // 3, giving A D C B. The plain lists below can exchange the same positions directly.
            FHeaderRow->Move(b, a);
            FHeaderRow->Move(a + 1, b);
            FColWidthList->Exchange(a, b);
            FColSortIndexList->Exchange(a, b);
        });
}

void TPr_Table::ResetStatusTableValues()
{
    for (const auto& column : *FHeaderRow)
        column->ResetStatus(true, false);
}

void TPr_Table::SetHeaderRowHeight(std::int32_t Value)
{
    // Like the other layout setters here, this one reports a change even when the new value equals
    // the old one.
    FHeaderRowHeight = Value;
    Changed();
}

void TPr_Table::SetDefaultColWidth(std::int32_t Value)
{
    FDefaultColWidth = Value;
    Changed();
}

void TPr_Table::SetDefaultRowHeight(std::int32_t Value)
{
    FDefaultRowHeight = Value;
    Changed();
}

void TPr_Table::SetViewHeight(std::int16_t Value)
{
    FViewHeight = Value;
    Changed();
}

QString TPr_Table::GetValueAsString() const
{
    QString text = QStringLiteral("Tabelle");
    DoGetValueAsString(text);
    return text;
}

void TPr_Table::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_Table>(Source);
    // This test must come before the clearing below, which would otherwise wipe the columns that
    // are about to be copied.
    if (source == this)
        return;
    FHeaderRow->Clear();
    FColWidthList->Clear();
    FColSortIndexList->Clear();
    // With no usable source the table is left without columns, widths and sort indexes, while its
    // heights and other settings stay as they were.
    if (!source)
        return;
    FHeaderRow->Assign(source->FHeaderRow.get());
    FColWidthList->Assign(source->FColWidthList.get());
    FColSortIndexList->Assign(source->FColSortIndexList.get());
    // The fields are written directly instead of through the setters, which would call Changed for
    // each of them.
    FFormatDef = source->FFormatDef;
    FHeaderRowHeight = source->FHeaderRowHeight;
    FDefaultColWidth = source->FDefaultColWidth;
    FDefaultRowHeight = source->FDefaultRowHeight;
    FViewHeight = source->FViewHeight;
    TPropertyObject::Assign(source);
}

void TPr_Table::ResetStatus(bool Reset_Without_TableValues, bool ResetMultiListPropValues)
{
    TPropertyObject::ResetStatus(Reset_Without_TableValues, ResetMultiListPropValues);
    // The columns are reset only when the caller has not excluded the table's contents; the
    // table's own status has been reset by then in either case.
    if (!Reset_Without_TableValues)
        ResetStatusTableValues();
}

bool TPr_Table::HasPropertyServerInfo(TServerInfos ServerInfos_) const
{
    if (TPropertyObject::HasPropertyServerInfo(ServerInfos_))
        return true;
    try {
        // A failure while the columns are searched is answered as "no server info" instead of
        // being passed to the caller.
        return FHeaderRow->HasListServerInfo(ServerInfos_);
    } catch (const std::exception&) {
        return false;
    }
}

bool TPr_Table::HasPropertyChanges(TSearchTyp SearchTyp) const
{
    if (TPropertyObject::HasPropertyChanges(SearchTyp))
        return true;
    // Only these search types are passed on to the columns. For the others the answer of the table
    // property itself is final.
    switch (SearchTyp) {
    case stAllChanging:
    case stPropertyNew:
    case stPropertyChanged:
    case stPropertyToDelete:
    case stPropertyAllChanging: return FHeaderRow->HasListChanges(SearchTyp);
    default: return false;
    }
}

bool TPr_Table::HasProperty_NegativeUnitID() const
{
    return std::any_of(FHeaderRow->begin(), FHeaderRow->end(),
                       [](const auto& column) { return column->HasProperty_NegativeUnitID(); });
}

void TPr_Table::SetSourcePropertyNil()
{
    TPropertyObject::SetSourcePropertyNil();
    for (const auto& column : *FHeaderRow)
        column->SetSourcePropertyNil();
}

int TPr_Table::ValueSaveSize() const
{
    // The 18 bytes are the fixed fields SaveValue writes: four 32-bit integers (format, header
    // height, default width, default row height) and the 16-bit view height, so 4 * 4 + 2.
    return ClampSize(qint64(FHeaderRow->GetSaveSize()) + FColWidthList->GetSaveSize()
                     + FColSortIndexList->GetSaveSize() + 18);
}

void TPr_Table::SaveValue(TMemoryStream& Stream, int Version) const
{
    // The scope lasts until the method returns and so also covers the header, whose columns may
    // themselves be tables.
    TValueNestingScope nesting(true);
    // The order of these writes is the stream format. LoadValue reads the same sequence from
    // version 13 on, so a change here needs a matching one there.
    Stream.WriteInt32(FFormatDef);
    FHeaderRow->SaveTo_Stream(Stream, Version);
    FColWidthList->SaveTo_MemoryStream(Stream, false);
    FColSortIndexList->SaveTo_MemoryStream(Stream, false);
    Stream.WriteInt32(FHeaderRowHeight);
    Stream.WriteInt32(FDefaultColWidth);
    Stream.WriteInt32(FDefaultRowHeight);
    Stream.WriteInt16(FViewHeight);
}

void TPr_Table::LoadValue(TMemoryStream& Stream, int Version)
{
    TValueNestingScope nesting(false);
    FFormatDef = Stream.ReadInt32();
    // The marker that opens the header record is read here, so LoadFrom_Stream goes on behind it.
    if (Stream.ReadByte() != pmPropertyListStart)
        RaiseStreamFormatError();
    FHeaderRow->Clear();
    // The counter has to be taken right before the header is read, because only errors shown after
    // this point tell that this header failed. Without the check the reads below would go on from
    // an unreliable stream position.
    const unsigned errorsBefore = ShownErrorCount();
    FHeaderRow->LoadFrom_Stream(Stream, Version);
    CheckNoNewErrors(errorsBefore);
    ReadIntegerListRecord(Stream, *FColWidthList);
    if (Version <= 12) {
        // Older definitions had no sort keys.
        FColSortIndexList->Clear();
        // This has to follow the header, since the number of zeros is the number of columns just
        // read. Zero means "no sort key", so an old table gets no static order.
        for (int i = 0; i < ColCount(); ++i)
            FColSortIndexList->NewItem(0);
    } else {
        ReadIntegerListRecord(Stream, *FColSortIndexList);
    }
    FHeaderRowHeight = Stream.ReadInt32();
    FDefaultColWidth = Stream.ReadInt32();
    FDefaultRowHeight = Stream.ReadInt32();
    // Version 10 and older ends without a view height, and reading one would eat into the next
    // record. Versions 11 and 12 have it although they still lack the sort indexes.
    FViewHeight = Version <= 10 ? std::int16_t(-1) : Stream.ReadInt16();
}

// ---------------------------------------------------------------------------------------------
// TPr_Table_Short: rows

struct TPr_Table_Short::TSortKey
{
    // One sort column of a table definition. The ID finds the cells when rows are compared, the
    // position finds them when equal neighbours are looked for. A sort index of -2 becomes
    // Ascending = false and Rank = 2.
    std::int32_t ColID;
    int ColIndex;
    bool Ascending;
    int Rank;
};

TPr_Table_Short::TPr_Table_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
    : TPropertyObject_Short(SourceProperty_, ParentObject_, pkTable)
{}

TPr_Table_Short::~TPr_Table_Short()
{
    Clear();
}

TRowPropertyList_Short* TPr_Table_Short::GetRow(int Index) const
{
    if (!CheckIndex(Index, RowCount() - 1))
        return nullptr;
    return FRows[static_cast<size_t>(Index)].get();
}

TPropertyObject_Short* TPr_Table_Short::GetCell(int RowIndex, int ColIndex) const
{
    TRowPropertyList_Short* row = GetRow(RowIndex);
    return row ? row->GetItem(ColIndex) : nullptr;
}

void TPr_Table_Short::SetViewHeight(std::int16_t Value)
{
    FViewHeight = Value;
    Changed();
}

// Creates a row that knows this table as its owner but does not stand in it yet. A lack of memory
// is reported here, so callers only need to test for null and must not report it again.
std::unique_ptr<TRowPropertyList_Short> TPr_Table_Short::PrepareNewRow()
{
    try {
        return std::make_unique<TRowPropertyList_Short>(GetParentObject(), this);
    } catch (const std::bad_alloc&) {
        ReportFailure<ETravikError>(NoMemoryText);
        return nullptr;
    }
}

// Takes ownership of the row in any case: if memory runs out, the row is destroyed and null comes
// back. The index is not checked and must lie between 0 and RowCount. The returned pointer stays
// valid when other rows are inserted, because the vector moves only the owning pointers, not the
// rows.
TRowPropertyList_Short* TPr_Table_Short::PlaceRow(int Index, std::unique_ptr<TRowPropertyList_Short> Row)
{
    try {
        // FCapacity is updated only after the reservation has succeeded, so a failed attempt does
        // not leave it claiming space that does not exist.
        if (RowCount() >= FCapacity) {
            const int capacity = NextCapacity(RowCount());
            ReserveStorage(FRows, static_cast<size_t>(capacity));
            FCapacity = capacity;
        }
        return FRows.insert(FRows.begin() + Index, std::move(Row))->get();
    } catch (const std::bad_alloc&) {
        ReportFailure<ETravikError>(NoMemoryText);
        return nullptr;
    }
}

TRowPropertyList_Short* TPr_Table_Short::NewRow(bool WithNextFreeRowID, std::int32_t StartIDSearch)
{
    auto prepared = PrepareNewRow();
    if (!prepared)
        return nullptr;
    // Sort order and ID are worked out before the row is placed, so that the new row's own initial
    // values do not take part. Existing orders 1, 2 and 5 give 6, and an empty table gives 1. If
    // no ID is free, the exception leaves the table unchanged.
    const std::int16_t sortOrder = static_cast<std::int16_t>(MaxPropSortOrder() + 1);
    const std::int32_t rowID = WithNextFreeRowID ? FindNextFreeRowID(StartIDSearch) : 0;
    TRowPropertyList_Short* row = PlaceRow(RowCount(), std::move(prepared));
    if (!row)
        return nullptr;
    if (WithNextFreeRowID)
        row->SetRowID(rowID);
    // A new row does not change the table by itself: the row's setter would mark the table.
    const bool tableChanged = GetStatus_Changed();
    row->SetPropSortOrder(sortOrder);
    SetStatus_Changed(tableChanged);
    return row;
}

TRowPropertyList_Short* TPr_Table_Short::NewRow_WithDefaultValues(std::int32_t StartIDSearch)
{
    // The definition is checked before a row is created, so a table without one does not end up
    // with an empty row.
    const auto* definition = dynamic_cast<const TPr_Table*>(GetSourceProperty());
    if (!definition)
        return nullptr;
    TRowPropertyList_Short* row = NewRow(true, StartIDSearch);
    if (!row)
        return nullptr;
    // Cells are created in header order, which makes cell position and column position agree from
    // the start. A cell that could not be created is skipped.
    for (const auto& column : *definition->HeaderRow()) {
        if (TPropertyObject_Short* cell = row->NewItem(column.get(), column->PropertyKind()))
            cell->SetStandardValue();
    }
    return row;
}

TRowPropertyList_Short* TPr_Table_Short::AddRow(std::unique_ptr<TRowPropertyList_Short> Row)
{
    if (!Row)
        return nullptr;
    return PlaceRow(RowCount(), std::move(Row));
}

TRowPropertyList_Short* TPr_Table_Short::InsertRow(int Index)
{
    // RowCount itself is a permitted index and appends the row. Unlike NewRow, this assigns
    // neither a row ID nor a sort order, so the caller has to take care of both.
    if (!CheckIndex(Index, RowCount()))
        return nullptr;
    auto prepared = PrepareNewRow();
    if (!prepared)
        return nullptr;
    return PlaceRow(Index, std::move(prepared));
}

bool TPr_Table_Short::DeleteRow(int Index)
{
    // The row handed out by ExtractRow is held only by a temporary, so it is destroyed at the end
    // of this statement.
    return ExtractRow(Index) != nullptr;
}

// Hands ownership to the caller and closes the gap, so the index of each later row drops by one.
// FCapacity can stay, since erasing from a vector does not give back its storage.
std::unique_ptr<TRowPropertyList_Short> TPr_Table_Short::ExtractRow(int Index)
{
    if (!CheckIndex(Index, RowCount() - 1))
        return nullptr;
    auto row = std::move(FRows[static_cast<size_t>(Index)]);
    FRows.erase(FRows.begin() + Index);
    return row;
}

// Returns the position the row had, or -1 if it is not in this table. On success the row is
// destroyed, and the pointer passed in must not be used again.
int TPr_Table_Short::RemoveRow(const TRowPropertyList_Short* RowToRemove)
{
    const int index = IndexOfRow(RowToRemove);
    if (index >= 0)
        DeleteRow(index);
    return index;
}

int TPr_Table_Short::IndexOfRow(const TRowPropertyList_Short* Row_) const
{
    if (!Row_)
        return -1;
    for (int i = 0; i < RowCount(); ++i)
        if (FRows[static_cast<size_t>(i)].get() == Row_)
            return i;
    return -1;
}

int TPr_Table_Short::IndexOfRowID(std::int32_t RowID_) const
{
    // Should several rows share an ID, the first one is found.
    for (int i = 0; i < RowCount(); ++i)
        if (FRows[static_cast<size_t>(i)]->GetRowID() == RowID_)
            return i;
    return -1;
}

TRowPropertyList_Short* TPr_Table_Short::SearchRowByRowID(std::int32_t RowID_) const
{
    const int index = IndexOfRowID(RowID_);
    return index < 0 ? nullptr : FRows[static_cast<size_t>(index)].get();
}

// Counts downwards from -1, or from the start value if that is lower, to the first unused ID. With
// rows -1, -2 and 7 and a start of 0 the result is -3; with a start of -10 it is -10. The IDs in
// use are collected once, so each step needs only a set lookup.
std::int32_t TPr_Table_Short::FindNextFreeRowID(std::int32_t StartIDSearch) const
{
    std::unordered_set<std::int32_t> used;
    for (const auto& row : FRows)
        used.insert(row->GetRowID());
    // The counter is 64 bits wide so that stepping below the smallest 32-bit ID can be detected
    // instead of overflowing.
    std::int64_t id = StartIDSearch < -1 ? StartIDSearch : -1;
    while (used.count(static_cast<std::int32_t>(id))) {
        --id;
        if (id < std::numeric_limits<std::int32_t>::min())
            throw ETravikError(QStringLiteral("Es ist keine freie Zeilen-ID mehr verfügbar."));
    }
    return static_cast<std::int32_t>(id);
}

std::int32_t TPr_Table_Short::CalcMaxRowID() const
{
    // An empty table yields -2147483647, so callers must not take the result for an existing row
    // without checking that there are rows.
    std::int32_t result = -std::numeric_limits<std::int32_t>::max();
    for (const auto& row : FRows)
        result = std::max(result, row->GetRowID());
    return result;
}

std::int16_t TPr_Table_Short::MaxPropSortOrder() const
{
    // Starting from 0 means that negative sort orders have no influence on the result.
    std::int16_t result = 0;
    for (const auto& row : FRows)
        result = std::max(result, row->GetPropSortOrder());
    return result;
}

// Numbers the rows from 1 in their present order, so 4, 9, 9 becomes 1, 2, 3. A table with a
// single row is left alone, whatever number that row has.
void TPr_Table_Short::UpdateRowSortOrder()
{
    if (RowCount() < 2)
        return;
    for (int i = 0; i < RowCount(); ++i) {
        const auto position = static_cast<std::int16_t>(i + 1);
        TRowPropertyList_Short* row = FRows[static_cast<size_t>(i)].get();
        // Only differing numbers are written, because the setter marks the table as changed.
        // Renumbering a table that is already in order must leave no trace.
        if (row->GetPropSortOrder() != position)
            row->SetPropSortOrder(position);
    }
}

bool TPr_Table_Short::ReserveRowCapacity(int NewItemCount_ToReserve)
{
    if (NewItemCount_ToReserve <= 0)
        return false;
    // The argument is the number of additional rows, not a total. With 4 rows and a capacity of
    // 10, a request for 6 needs no allocation, while 7 raises the capacity to 11.
    if (FCapacity - RowCount() >= NewItemCount_ToReserve)
        return true;
    try {
        // The sum is formed in 64 bits, so a huge request is recognised and reported like a lack
        // of memory. The existing rows are untouched by a failed reservation.
        const qint64 capacity = qint64(RowCount()) + NewItemCount_ToReserve;
        if (capacity > std::numeric_limits<int>::max())
            throw std::bad_alloc();
        FRows.reserve(static_cast<size_t>(capacity));
        FCapacity = static_cast<int>(capacity);
    } catch (const std::exception& e) {
        ReportFailure<ETravikReadError>(FailureText(e));
        return false;
    }
    return true;
}

void TPr_Table_Short::Clear()
{
    // Rows go from the back, which spares the vector from shifting the remaining ones. Each row is
    // emptied while it is still part of the table, and only then destroyed.
    while (!FRows.empty()) {
        FRows.back()->Clear();
        FRows.pop_back();
    }
    FRows.shrink_to_fit();
    // Must match the storage just released; otherwise PlaceRow and ReserveRowCapacity would reckon
    // with space that is gone.
    FCapacity = 0;
}

void TPr_Table_Short::ResetStatusTableValues()
{
    for (const auto& row : FRows)
        row->ResetStatus();
}

bool TPr_Table_Short::FindAndReplace_LinkDocumentID(std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                                                    std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_,
                                                    std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                                                    bool EditOnlyNotServerSavedProps)
{
    bool replaced = false;
    // The call stands in front of the "or", so it runs for each row. The other way round, the
    // first replacement would cut the loop's work short and leave later rows with the old ID. The
    // parameter SetStatus_Changed hides the method of that name inside this function.
    for (const auto& row : FRows)
        replaced = row->FindAndReplace_LinkDocumentID(LinkTyp_, OldDocumentID_, NewDocumentID_,
                                                      OldDocumentID2_, NewDocumentID2_, SetStatus_Changed,
                                                      EditOnlyNotServerSavedProps)
                   || replaced;
    return replaced;
}

bool TPr_Table_Short::FindAndReplace_ChooseRowIDValues(std::int32_t ChooseID_, std::int32_t TableID_,
                                                       std::int32_t OldRowID_, std::int32_t NewRowID_,
                                                       bool SetStatus_Changed, const TUniversalList* TypList,
                                                       bool EditOnlyNotServerSavedProps)
{
    bool replaced = false;
    // Here too the call comes first, so that a hit in one row does not keep the following rows
    // from being edited.
    for (const auto& row : FRows)
        replaced =
            row->FindAndReplace_ChooseRowIDValues(ChooseID_, TableID_, OldRowID_, NewRowID_,
                                                  SetStatus_Changed, TypList, EditOnlyNotServerSavedProps)
            || replaced;
    return replaced;
}

// Counts rows whose cell in this column equals the searched value, which may be given as a
// definition property or as a short cell. Rows too short to have the column do not count, and
// neither does anything when the searched value belongs to no supported family.
int TPr_Table_Short::CountOfExistingValues(int ColIndex, const TCustomPropertyObject* SearchedValue) const
{
    const TFamilyValue searched = FamilyValueOf(SearchedValue);
    if (searched.Family == vfNone)
        return 0;
    int count = 0;
    for (const auto& row : FRows)
        if (SameFamilyValue(FamilyValueOf(CellAt(row.get(), ColIndex)), searched))
            ++count;
    return count;
}

int TPr_Table_Short::UpdateColComboItems(
    TComboItems& CbxItems, std::int32_t ChoosedID_,
    const TShortPropertyValue_To_FormatedStringProc& ShortPropValueToString) const
{
    // The entries are appended without clearing the list, and the result is a position in that
    // list, not a row number: with two entries already there, the first row has index 2. If
    // several rows carry the wanted ID, the last one wins; -1 means that none does.
    int result = -1;
    for (const auto& row : FRows) {
        const TPropertyObject_Short* cell = CellAt(row.get(), 0);
        QString text;
        if (cell)
            text = ShortPropValueToString ? ShortPropValueToString(cell) : cell->GetValueAsString();
        // The entry points to the row without owning it, so the list must be refilled once rows
        // have been deleted.
        CbxItems.push_back({text, row.get()});
        if (row->GetRowID() == ChoosedID_)
            result = static_cast<int>(CbxItems.size()) - 1;
    }
    return result;
}

// Rebuilds each row so that position k holds the cell of column k, keeping existing values where
// possible. For columns 5, 7, 9 and cells 7, 5 the second cell moves to the front, 7 then fits,
// and 9 gets a default cell. The result is false for a missing definition, for a cell whose kind
// does not fit, or after an exception; in the last case rows already processed keep their new
// form.
bool TPr_Table_Short::ReferenzUpdate(const TPropertyObject* ReferenzTableProperty)
{
    if (!ReferenzTableProperty)
        return false;
    bool result = true;
    try {
        const auto* definition = CheckedCast<const TPr_Table>(ReferenzTableProperty);
        const int colCount = definition->ColCount();
        // Without columns no cell has a place, so the rows are dropped, and this counts as a
        // successful update.
        if (colCount == 0) {
            Clear();
            return true;
        }
        // A cell for column k, set to its default, at position k.
        const auto insertDefaultCell = [](TRowPropertyList_Short* Row, TPropertyObject* Column, int k) {
            TPropertyObject_Short* cell = Row->NewItem(Column, Column->PropertyKind());
            if (!cell)
                throw ETravikError(QStringLiteral("Für die Spalte >%1< konnte kein Wert erzeugt werden.")
                                       .arg(Column->GetName()));
            // The status is reset after the default is set, so that filling in a cell does not
            // look like an edit by the user.
            cell->SetStandardValue();
            cell->ResetStatus(true, false);
            Row->Move(Row->Count() - 1, k);
        };
        const TUniversalObject* owner = GetParentObject();
        for (int r = 0; r < RowCount(); ++r) {
            TRowPropertyList_Short* row = FRows[static_cast<size_t>(r)].get();
            for (int k = 0; k < colCount; ++k) {
                TPropertyObject* column = ColAt(definition, k);
                // All positions before k have been filled by now, so a row that is too short lacks
                // exactly position k and the new cell belongs at its end.
                if (k >= row->Count()) {
                    insertDefaultCell(row, column, k);
                } else if (CellAt(row, k)->GetID() != column->GetID()) {
                    TPropertyObject_Short* cell = CellAt(row, k);
                    // Only cells behind k are free to move: those in front already hold their column.
                    int found = -1;
                    for (int j = k + 1; j < row->Count() && found < 0; ++j)
                        if (CellAt(row, j)->GetID() == column->GetID())
                            found = j;
                    // Three cases in order of preference. A cell with the column's ID further back
                    // is moved here with its value. Otherwise a cell of the same kind with a
                    // negative ID takes over the column's positive one: cell -3 becomes 12 and
                    // keeps its value. Failing both, a default cell is inserted and the present
                    // one shifts back, where a later column may still claim it.
                    if (found >= 0)
                        row->Move(found, k);
                    else if (cell->PropertyKind() == column->PropertyKind() && cell->GetID() < 0
                             && column->GetID() > 0)
                        cell->SetID(column->GetID());
                    else
                        insertDefaultCell(row, column, k);
                }
                // Fetched again, because the steps above may have put a different cell at this
                // position.
                TPropertyObject_Short* cell = CellAt(row, k);
                if (cell->PropertyKind() == column->PropertyKind()) {
                    cell->SetSourceProperty(column);
                    continue;
                }
                // The ID fits but the kind does not. The cell keeps its value and its previous
                // link to a column, and the remaining columns and rows are still processed.
                result = false;
                if (ShowValueMessages)
                    ShowLibraryMessage(
                        QStringLiteral("Zeile %1, Spalte %2 der Tabelle >%3< des Objektes >%4< kann nicht "
                                       "aktualisiert werden!\r\nUnterschiedliche PropertyKind (%5 <> %6).")
                            .arg(QString::number(r), QString::number(k), definition->GetName(),
                                 owner ? owner->GetName() : QString(), PropertyKindName(cell->PropertyKind()),
                                 PropertyKindName(column->PropertyKind())),
                        mtError, {mbOK}, 0);
            }
            // Cells still standing behind the last column were claimed by no column, such as those
            // of a deleted one. They can be removed only now, since during the loop each of them
            // might still have been needed.
            while (row->Count() > colCount)
                row->Delete(row->Count() - 1);
        }
    } catch (const std::exception& e) {
        ReportFailure<ETravikError>(FailureText(e) + LineBreak
                                    + QStringLiteral("Fehler beim Referenzupdate der Tabelle."));
        return false;
    }
    return result;
}

// Sorts a section of the rows. ShellSort works with positions from 0, so First is added on both
// sides: with First = 4, position 1 means row 5. Only the owning pointers are swapped, so pointers
// to rows held elsewhere stay valid.
void TPr_Table_Short::SortRange(int First, int Count, const std::function<bool(int, int)>& OutOfOrder)
{
    ShellSort(
        Count, [&](int a, int b) { return OutOfOrder(First + a, First + b); },
        [&](int a, int b) {
            std::swap(FRows[static_cast<size_t>(First + a)], FRows[static_cast<size_t>(First + b)]);
        });
}

void TPr_Table_Short::RowSortOrderSort()
{
    // Brings the rows into the order of their stored numbers, the reverse direction of
    // UpdateRowSortOrder, which derives the numbers from the present order.
    SortRange(0, RowCount(), [this](int a, int b) {
        return FRows[static_cast<size_t>(b)]->GetPropSortOrder()
               < FRows[static_cast<size_t>(a)]->GetPropSortOrder();
    });
}

void TPr_Table_Short::RowCustomSort(const TRowCustomSortProc& RowCustomSortProc, std::int32_t ColID,
                                    const TChooseCompareProc& ChooseCompareProc)
{
    if (!RowCustomSortProc)
        return;
    SortRange(0, RowCount(), [&](int a, int b) {
        return RowCustomSortProc(FRows[static_cast<size_t>(a)].get(), FRows[static_cast<size_t>(b)].get(),
                                 ColID, ChooseCompareProc);
    });
}

// Chooses the comparison by the type of a sample cell. An empty function comes back for null and
// for types without a comparison, and callers must test for that before sorting.
TRowCustomSortProc TPr_Table_Short::GetRowSortProc(const TPropertyObject_Short* Cell, bool Ascending)
{
    TRowCustomSortProc ascending;
    if (dynamic_cast<const TPr_Text_Short*>(Cell))
        ascending = RowOutOfOrder_Text;
    else if (dynamic_cast<const TPr_Boolean_Short*>(Cell))
        ascending = RowOutOfOrder_Boolean;
    else if (dynamic_cast<const TPr_CustomNum_Short*>(Cell))
        ascending = RowOutOfOrder_Number;
    else if (dynamic_cast<const TPr_Choose_Short*>(Cell))
        ascending = RowOutOfOrder_Choose;
    else
        return {};
    if (Ascending)
        return ascending;
    // Descending is the negation, so equal rows change places as well.
    return [ascending](const TRowPropertyList_Short* Item1, const TRowPropertyList_Short* Item2,
                       std::int32_t ColID, const TChooseCompareProc& ChooseCompareProc) {
        return !ascending(Item1, Item2, ColID, ChooseCompareProc);
    };
}

void TPr_Table_Short::RowSortByCol(std::int32_t ColID, bool Aufsteigend,
                                   const TChooseCompareProc& ChooseCompareProc)
{
    if (RowCount() < 2)
        return;
    // The first row's cell decides for the whole table. If that row has no cell for the column, or
    // one that cannot be sorted, the rows keep their order.
    const TRowCustomSortProc compare = GetRowSortProc(FRows.front()->SearchProperty(ColID), Aufsteigend);
    if (compare)
        RowCustomSort(compare, ColID, ChooseCompareProc);
}

// Refines an order already made by the previous key, so KeyIndex must be at least 1 and the
// section must be sorted by Keys[KeyIndex - 1]. Rows A2, A1, B5 sorted by letter contain the run
// A2, A1, which is sorted by number into A1, A2; B5 stands alone and is not touched. The recursion
// then treats equal numbers within that run by the next key.
void TPr_Table_Short::SortRunsByKeys(int First, int Count, const std::vector<TSortKey>& Keys, size_t KeyIndex,
                                     const TChooseCompareProc& ChooseCompareProc)
{
    if (KeyIndex >= Keys.size())
        return;
    const TSortKey& previous = Keys[KeyIndex - 1];
    const TSortKey& current = Keys[KeyIndex];
    const int end = First + Count;
    int runStart = First;
    while (runStart < end) {
        const TPropertyObject_Short* first =
            CellAt(FRows[static_cast<size_t>(runStart)].get(), previous.ColIndex);
        int runEnd = runStart + 1;
        // A row without a cell for the previous key forms a run of its own, since nothing can be
        // said to equal it.
        while (first && runEnd < end) {
            const TPropertyObject_Short* next =
                CellAt(FRows[static_cast<size_t>(runEnd)].get(), previous.ColIndex);
            if (!next || first->CompareValue(next) != 0)
                break;
            ++runEnd;
        }
        const int length = runEnd - runStart;
        if (length >= 2) {
            const TRowCustomSortProc compare = GetRowSortProc(
                CellAt(FRows[static_cast<size_t>(runStart)].get(), current.ColIndex), current.Ascending);
            if (compare)
                SortRange(runStart, length, [&](int a, int b) {
                    return compare(FRows[static_cast<size_t>(a)].get(), FRows[static_cast<size_t>(b)].get(),
                                   current.ColID, ChooseCompareProc);
                });
            // Goes on even when this key had no usable comparison: neighbours that happen to agree
            // in it are then still ordered by the keys after it.
            SortRunsByKeys(runStart, length, Keys, KeyIndex + 1, ChooseCompareProc);
        }
        runStart = runEnd;
    }
}

void TPr_Table_Short::RowSortByTypDefinition(const TChooseCompareProc& ChooseCompareProc)
{
    if (RowCount() < 2)
        return;
    const auto* definition = dynamic_cast<const TPr_Table*>(GetSourceProperty());
    if (!definition)
        return;
    try {
        std::vector<TSortKey> keys;
        for (int k = 0; k < definition->ColCount(); ++k) {
            const std::int32_t index = definition->GetColSortIndex(k);
            // Sort indexes 2, 0, -1 give two keys: the third column with rank 1, descending, and
            // the first with rank 2, ascending. The middle column takes no part.
            if (index != 0)
                keys.push_back({ColAt(definition, k)->GetID(), k, index > 0, std::abs(index)});
        }
        if (keys.empty())
            return;
        // The stable sort lets columns of equal rank keep their order from left to right.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const TSortKey& a, const TSortKey& b) { return a.Rank < b.Rank; });
        // The first key orders the whole table, which creates the runs that SortRunsByKeys needs
        // when it starts at key 1.
        RowSortByCol(keys.front().ColID, keys.front().Ascending, ChooseCompareProc);
        SortRunsByKeys(0, RowCount(), keys, 1, ChooseCompareProc);
    } catch (const std::exception&) {
        // The rows keep the order reached.
    }
}

QString TPr_Table_Short::GetValueAsString() const
{
    QString text = QStringLiteral("Tabelle");
    DoGetValueAsString(text);
    return text;
}

bool TPr_Table_Short::AssignValue(const TCustomPropertyObject* Source)
{
    // Must precede Clear, which would destroy the rows of a table assigned to itself.
    if (Source == this)
        return true;
    // The old rows are gone even if the source turns out to be of another type; false then comes
    // with an empty table.
    Clear();
    const auto* source = dynamic_cast<const TPr_Table_Short*>(Source);
    if (!source)
        return false;
    ReserveRowCapacity(source->RowCount());
    for (const auto& sourceRow : source->FRows) {
        auto prepared = PrepareNewRow();
        TRowPropertyList_Short* row = prepared ? PlaceRow(RowCount(), std::move(prepared)) : nullptr;
        if (!row)
            break;
        // The row is filled only after it stands in the table, so it already has its owner and its
        // place while the cells are copied.
        row->Assign(sourceRow.get(), false);
    }
    FViewHeight = source->FViewHeight;
    return true;
}

void TPr_Table_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_Table_Short>(Source);
    if (!source)
        return;
    AssignValue(source);
    AssignBase(source);
}

void TPr_Table_Short::ResetStatus(bool Reset_Without_TableValues, bool ResetMultiListPropValues)
{
    TPropertyObject_Short::ResetStatus(Reset_Without_TableValues, ResetMultiListPropValues);
    if (!Reset_Without_TableValues)
        ResetStatusTableValues();
}

bool TPr_Table_Short::HasPropertyServerInfo(TServerInfos ServerInfos_) const
{
    if (TPropertyObject_Short::HasPropertyServerInfo(ServerInfos_))
        return true;
    try {
        return std::any_of(FRows.begin(), FRows.end(),
                           [&](const auto& row) { return row->HasListServerInfo(ServerInfos_); });
    } catch (const std::exception&) {
        return false;
    }
}

bool TPr_Table_Short::HasPropertyChanges(TSearchTyp SearchTyp) const
{
    if (TPropertyObject_Short::HasPropertyChanges(SearchTyp))
        return true;
    // In contrast to the table definition, the question is passed on to the rows for every search
    // type.
    return std::any_of(FRows.begin(), FRows.end(),
                       [&](const auto& row) { return row->HasListChanges(SearchTyp); });
}

void TPr_Table_Short::SetSourcePropertyNil()
{
    TPropertyObject_Short::SetSourcePropertyNil();
    // Each cell has its own link to its column, so clearing the table's link alone would leave the
    // cells pointing to the old definition.
    for (const auto& row : FRows)
        for (const auto& cell : *row)
            cell->SetSourcePropertyNil();
}

int TPr_Table_Short::ValueSaveSize() const
{
    // An estimate: the first row stands for all others. Three rows, the first of 100 bytes, give
    // 306, where 6 covers the row count and the view height. Rows of different length make the
    // real record longer or shorter.
    const qint64 rowSize = FRows.empty() ? 0 : FRows.front()->GetSaveSize();
    return ClampSize(6 + rowSize * RowCount());
}

void TPr_Table_Short::SaveValue(TMemoryStream& Stream, int Version) const
{
    TValueNestingScope nesting(true);
    Stream.WriteInt32(RowCount());
    for (const auto& row : FRows)
        row->SaveTo_Stream(Stream, Version);
    Stream.WriteInt16(FViewHeight);
}

void TPr_Table_Short::LoadValue(TMemoryStream& Stream, int Version)
{
    TValueNestingScope nesting(false);
    // The count comes from the stream and is checked against the smallest possible row of 14 bytes
    // before anything is reserved for it.
    const std::int32_t count = Stream.ReadCount(MinRowRecordSize);
    if (count > 0)
        ReserveRowCapacity(count);
    for (std::int32_t i = 0; i < count; ++i) {
        // Each row record opens with its own marker, which is consumed here before the row reads
        // the rest.
        if (Stream.ReadByte() != pmShortPropertyListStart)
            RaiseStreamFormatError();
        auto prepared = PrepareNewRow();
        TRowPropertyList_Short* row = prepared ? PlaceRow(RowCount(), std::move(prepared)) : nullptr;
        if (!row)
            throw ETravikReadError(NoMemoryText);
        const unsigned errorsBefore = ShownErrorCount();
        row->LoadFrom_Stream(Stream, Version);
        // The row readers show an error and carry on, so this check is what stops the loop.
        // Otherwise the next row would be read from the wrong place in the stream.
        CheckNoNewErrors(errorsBefore);
    }
    FViewHeight = Version >= 11 ? Stream.ReadInt16() : std::int16_t(-1);
}

// ---------------------------------------------------------------------------------------------
// TPr_Choose

TPr_Choose::TPr_Choose(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
    : TPropertyObject(ID_, Name_, ParentObject_, pkChoose)
    , FDefaultValueIDList(std::make_unique<TIntegerList>())
{
    // Edits made directly to the list thus mark the property as changed. The callback may capture
    // this object because the list belongs to it.
    FDefaultValueIDList->OnChange = [this](TObject*) { Changed(); };
}

TPr_Choose::~TPr_Choose() = default;

void TPr_Choose::SetChooseObjectID(std::int32_t Value)
{
    // The cached object reference is not renewed here. It follows the new ID only after
    // UpdateObjectRef, which UpdateComboItems calls before using it.
    FChooseObjectID = Value;
    Changed();
}

std::int32_t TPr_Choose::GetDefaultValueID() const
{
    // Zero stands for an empty list, but can also be a stored ID; a caller who needs the
    // difference has to look at the list itself.
    return FDefaultValueIDList->Count() > 0 ? FDefaultValueIDList->Items().front() : 0;
}

void TPr_Choose::SetDefaultValueID(std::int32_t Value)
{
    // Replaces all IDs by this one. There is no call to Changed, because the list's own
    // notification takes care of it.
    FDefaultValueIDList->Clear();
    FDefaultValueIDList->NewItem(Value);
}

// The reference only points to the object and does not own it, so it has to be renewed whenever
// the list may have changed. Without a list, or without a match, it becomes null.
void TPr_Choose::UpdateObjectRef(const TUniversalList* ChooseObjectTravik)
{
    const std::int32_t id = FChooseObjectID;
    FChooseObjectRef = ChooseObjectTravik ? ChooseObjectTravik->SearchObjectBy(
                           [id](const TUniversalObject* o) { return o->GetID() == id; }, false)
                                          : nullptr;
}

int TPr_Choose::UpdateComboItems(TComboItems* Items, const TUniversalList* ChooseObjectTravik,
                                 std::int32_t ChoosedID_,
                                 const TShortPropertyValue_To_FormatedStringProc& ShortPropValueToString)
{
    // The result -1 means that no entry is selected. It also comes back when there is nothing to
    // offer, so the entries have to be looked at to tell the two apart.
    if (!Items || !ChooseObjectTravik)
        return -1;
    Items->clear();
    if (FChooseObjectID == 0)
        return -1;
    UpdateObjectRef(ChooseObjectTravik);
    if (FChooseObjectRef) {
        // A choice object without values offers nothing to choose.
        const TPropertyList_Short* values = FChooseObjectRef->ShortProps();
        if (!values || values->Count() == 0)
            return -1;
        // The selectable values are the rows of the choice object's first property, which is
        // expected to be a table; the others are not considered.
        const auto* table = CheckedCast<const TPr_Table_Short>(values->begin()->get());
        return table->UpdateColComboItems(*Items, ChoosedID_, ShortPropValueToString);
    }
    if (ShowValueMessages)
        ShowLibraryMessage(
            QStringLiteral("Die Verknüpfung zu der gewünschten Auswahleigenschaft wurde nicht gefunden!"),
            mtWarning, {mbOK}, 0);
    Items->clear();
    return -1;
}

QString TPr_Choose::GetChoosedText(const TUniversalList* /*ChooseObjectTravik*/) const
{
    return QString();
}

QString TPr_Choose::GetValueAsString() const
{
    QString text = QStringLiteral("Auswahleigenschaft");
    DoGetValueAsString(text);
    return text;
}

namespace {
// Gives the ID list of either form, so that a cell can take over the defaults of a definition and
// a definition the IDs of a cell. Other types and null give null, which the callers answer with
// false.
const TIntegerList* ChosenIDsOf(const TCustomPropertyObject* Source)
{
    if (const auto* p = dynamic_cast<const TPr_Choose*>(Source))
        return p->DefaultValueIDList();
    if (const auto* p = dynamic_cast<const TPr_Choose_Short*>(Source))
        return p->ValueIDList();
    return nullptr;
}
} // namespace

bool TPr_Choose::AssignValue(const TCustomPropertyObject* Source)
{
    const TIntegerList* ids = ChosenIDsOf(Source);
    if (!ids)
        return false;
    if (ids != FDefaultValueIDList.get())
        FDefaultValueIDList->Assign(ids);
    return true;
}

void TPr_Choose::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_Choose>(Source);
    if (!source || source == this)
        return;
    TPropertyObject::Assign(source);
    FChooseObjectID = source->FChooseObjectID;
    FChooseObjectRef = source->FChooseObjectRef;
    FDefaultValueIDList->Assign(source->FDefaultValueIDList.get());
}

void TPr_Choose::SaveValue(TMemoryStream& Stream, int /*Version*/) const
{
    Stream.WriteInt32(FChooseObjectID);
    FDefaultValueIDList->SaveTo_MemoryStream(Stream, false);
}

void TPr_Choose::LoadValue(TMemoryStream& Stream, int Version)
{
    // The reference belongs to the ID that is about to be replaced. It stays null until
    // UpdateObjectRef looks up the new one.
    FChooseObjectRef = nullptr;
    FChooseObjectID = Stream.ReadInt32();
    if (Version <= 10) {
        // Older records held a single default ID.
        const std::int32_t id = Stream.ReadInt32();
        // Turns the single ID into a list with one entry, even if the ID is 0, without marking the
        // freshly loaded property as changed.
        TSilentList silent(*FDefaultValueIDList);
        FDefaultValueIDList->Clear();
        FDefaultValueIDList->NewItem(id);
        return;
    }
    ReadIntegerListRecord(Stream, *FDefaultValueIDList);
}

// ---------------------------------------------------------------------------------------------
// TPr_Choose_Short

TPr_Choose_Short::TPr_Choose_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
    : TPropertyObject_Short(SourceProperty_, ParentObject_, pkChoose)
    , FValueIDList(std::make_unique<TIntegerList>())
{
    // Each edit of the list marks the cell as changed; the loaders switch this off while they fill
    // it.
    FValueIDList->OnChange = [this](TObject*) { Changed(); };
}

TPr_Choose_Short::~TPr_Choose_Short() = default;

std::int32_t TPr_Choose_Short::GetValueID() const
{
    return FValueIDList->Count() > 0 ? FValueIDList->Items().front() : 0;
}

void TPr_Choose_Short::SetValueID(std::int32_t Value)
{
    FValueIDList->Clear();
    FValueIDList->NewItem(Value);
}

QString TPr_Choose_Short::GetValueAsString() const
{
    QString text = QStringLiteral("Auswahleigenschaft");
    DoGetValueAsString(text);
    return text;
}

int TPr_Choose_Short::CompareValue(const TCustomPropertyObject* ValueToCompare) const
{
    // The result expresses equality, not an order: 0 for equal lists, -1 for different ones and -2
    // for a value that is no choice cell. Looking for runs of equal rows needs no more than that;
    // the sorting itself goes through RowOutOfOrder_Choose.
    const auto* other = dynamic_cast<const TPr_Choose_Short*>(ValueToCompare);
    if (!other)
        return -2;
    return FValueIDList->CompareList(other->FValueIDList.get()) ? 0 : -1;
}

bool TPr_Choose_Short::AssignValue(const TCustomPropertyObject* Source)
{
    const TIntegerList* ids = ChosenIDsOf(Source);
    if (!ids)
        return false;
    if (ids != FValueIDList.get())
        FValueIDList->Assign(ids);
    return true;
}

void TPr_Choose_Short::SetStandardValue()
{
    // Copies all default IDs of the column, not just the first. Without a definition the present
    // IDs remain.
    if (const auto* definition = CheckedCast<const TPr_Choose>(GetSourceProperty()))
        FValueIDList->Assign(definition->DefaultValueIDList());
}

void TPr_Choose_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_Choose_Short>(Source);
    if (!source || source == this)
        return;
    AssignBase(source);
    FValueIDList->Assign(source->FValueIDList.get());
}

void TPr_Choose_Short::SaveValue(TMemoryStream& Stream, int /*Version*/) const
{
    FValueIDList->SaveTo_MemoryStream(Stream, false);
}

void TPr_Choose_Short::LoadValue(TMemoryStream& Stream, int Version)
{
    FSourceValueRef = nullptr;
    // Up to version 10 the record is one bare integer without a list marker, so the list reader
    // would fail on it.
    if (Version <= 10) {
        const std::int32_t id = Stream.ReadInt32();
        TSilentList silent(*FValueIDList);
        FValueIDList->Clear();
        FValueIDList->NewItem(id);
        return;
    }
    ReadIntegerListRecord(Stream, *FValueIDList);
}

namespace UniObject {
// Finds the position by searching the owner table, so it costs a pass over the rows and should not
// be called for each row of a large table. A null row, a row without a table and a row that no
// longer stands in its table all give -1.
int GetListIndex(const TRowPropertyList_Short* Row)
{
    if (!Row)
        return -1;
    const auto* table = dynamic_cast<const TPr_Table_Short*>(Row->OwnerTable_Short());
    return table ? table->IndexOfRow(Row) : -1;
}
} // namespace UniObject
