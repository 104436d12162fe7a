#pragma once

// The table kind and the choice kind. A table definition (long form) holds one long property per
// column; the table value (short form) holds rows, each a short property list with one cell per
// column. A choice holds row IDs of a table that belongs to another object, the choice object.

#include "PropertyList.h"

#include <functional>
#include <memory>
#include <vector>

class TUniversalList;

// Compares two chosen rows of the choice object ChooseID; positive when RowID1 sorts after RowID2 in
// ascending order. Only the sign is used.
using TChooseCompareProc =
    std::function<int(std::int32_t ChooseID, std::int32_t RowID1, std::int32_t RowID2, bool Aufsteigend)>;
// True when Item1 and Item2 are out of order and must change places.
using TRowCustomSortProc =
    std::function<bool(const TRowPropertyList_Short* Item1, const TRowPropertyList_Short* Item2,
                       std::int32_t ColID, const TChooseCompareProc& ChooseCompareProc)>;
// The caller's text for a cell shown in a list of choices.
using TShortPropertyValue_To_FormatedStringProc =
    std::function<QString(const TPropertyObject_Short* ShortProperty_WithValue)>;

// One entry of a list of choices: the text shown and the row it stands for.
struct TComboItem
{
    QString Text;
    TRowPropertyList_Short* Row = nullptr;
};
using TComboItems = std::vector<TComboItem>;

// ---------------------------------------------------------------------------------------------
// Table definition

class TPr_Table : public TPropertyObject
{
public:
    TPr_Table(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
    ~TPr_Table() override;

    // The column definitions in column order.
    TPropertyList* HeaderRow() const { return FHeaderRow.get(); }
    int ColCount() const { return FHeaderRow->Count(); }
    // nullptr after CheckIndex for an index outside the columns.
    TPropertyObject* GetCol(int Index) const;
    // One width per column; entries may be missing until UpdateColWidthMemory.
    TIntegerList* ColWidthList() const { return FColWidthList.get(); }
    // One sort index per column: 0 no sort key, +n / -n the n-th key ascending / descending.
    TIntegerList* ColSortIndexList() const { return FColSortIndexList.get(); }
    // DefaultColWidth where the width list has no entry.
    std::int32_t GetColWidth(int Index) const;
    // 0 where the sort-index list has no entry.
    std::int32_t GetColSortIndex(int Index) const;
    bool ExistsStaticSortOrder() const;
    void MoveCol(int FromIndex, int NewIndex);
    void DeleteColByID(std::int32_t ColIDToDelete);
    // Orders the columns by ascending PropSortOrder; widths and sort indexes move along.
    void SortHeader();
    // Brings both lists to exactly one entry per column (DefaultColWidth and 0 where missing).
    void UpdateColWidthMemory();
    void ResetStatusTableValues();

    std::int32_t GetHeaderRowHeight() const { return FHeaderRowHeight; }
    void SetHeaderRowHeight(std::int32_t Value);
    std::int32_t GetDefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(std::int32_t Value);
    std::int32_t GetDefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(std::int32_t Value);
    std::int16_t GetViewHeight() const { return FViewHeight; }
    void SetViewHeight(std::int16_t Value);
    // The display flags; their setters change the bit only and mark nothing.
    std::int32_t GetFormatDef() const { return FFormatDef; }
    bool GetShowVerticalGridLines() const { return UniObject::IsBitSet_Integer(FFormatDef, 1); }
    void SetShowVerticalGridLines(bool Value) { UniObject::SetBit_Integer(FFormatDef, 1, Value); }
    bool GetShowHorizontalGridLines() const { return UniObject::IsBitSet_Integer(FFormatDef, 2); }
    void SetShowHorizontalGridLines(bool Value) { UniObject::SetBit_Integer(FFormatDef, 2, Value); }
    bool GetRowSizing() const { return UniObject::IsBitSet_Integer(FFormatDef, 3); }
    void SetRowSizing(bool Value) { UniObject::SetBit_Integer(FFormatDef, 3, Value); }
    bool GetColSizing() const { return UniObject::IsBitSet_Integer(FFormatDef, 4); }
    void SetColSizing(bool Value) { UniObject::SetBit_Integer(FFormatDef, 4, Value); }

    QString GetValueAsString() const override;
    void Assign(const TPropertyObject* Source) override;
    void ResetStatus(bool Reset_Without_TableValues, bool ResetMultiListPropValues) override;
    bool HasPropertyServerInfo(TServerInfos ServerInfos_) const override;
    bool HasPropertyChanges(TSearchTyp SearchTyp) const override;
    bool HasProperty_NegativeUnitID() const override;
    void SetSourcePropertyNil() override;

protected:
    int ValueSaveSize() const override;
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    // Fills both lists up to one entry per column.
    void FillColLists();

    std::int32_t FFormatDef = 30;
    std::unique_ptr<TPropertyList> FHeaderRow;
    std::unique_ptr<TIntegerList> FColWidthList;
    std::unique_ptr<TIntegerList> FColSortIndexList;
    std::int32_t FHeaderRowHeight = 24;
    std::int32_t FDefaultColWidth = 64;
    std::int32_t FDefaultRowHeight = 24;
    std::int16_t FViewHeight = -1;
};

// ---------------------------------------------------------------------------------------------
// Table value: the rows

class TPr_Table_Short : public TPropertyObject_Short
{
public:
    TPr_Table_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_);
    ~TPr_Table_Short() override;

    int RowCount() const { return static_cast<int>(FRows.size()); }
    // The slots of the row array (it grows like the property lists: by 4 up to 15 rows, then by 8).
    int RowCapacity() const { return FCapacity; }
    // nullptr after CheckIndex for an index outside the rows.
    TRowPropertyList_Short* GetRow(int Index) const;
    // The cell at a column position; nullptr when the row is missing.
    TPropertyObject_Short* GetCell(int RowIndex, int ColIndex) const;
    auto begin() const { return FRows.begin(); }
    auto end() const { return FRows.end(); }

    std::int16_t GetViewHeight() const { return FViewHeight; }
    void SetViewHeight(std::int16_t Value);

    // Appends an empty row; its sort order follows the largest one. With WithNextFreeRowID it gets
    // the next free negative row ID. The table is not marked changed. nullptr when no memory.
    TRowPropertyList_Short* NewRow(bool WithNextFreeRowID, std::int32_t StartIDSearch);
    // NewRow with a next free row ID and one default cell per column of the definition; nullptr
    // without a table definition.
    TRowPropertyList_Short* NewRow_WithDefaultValues(std::int32_t StartIDSearch);
    // Appends a row the table takes over.
    TRowPropertyList_Short* AddRow(std::unique_ptr<TRowPropertyList_Short> Row);
    // A new empty row at Index (0 to RowCount); nullptr after CheckIndex otherwise.
    TRowPropertyList_Short* InsertRow(int Index);
    // Removes and frees the row; false after CheckIndex.
    bool DeleteRow(int Index);
    // Removes the row and hands it to the caller; nullptr after CheckIndex.
    std::unique_ptr<TRowPropertyList_Short> ExtractRow(int Index);
    // Removes and frees the row; its former index, -1 when it is not in the table.
    int RemoveRow(const TRowPropertyList_Short* RowToRemove);
    int IndexOfRow(const TRowPropertyList_Short* Row_) const;
    int IndexOfRowID(std::int32_t RowID_) const;
    TRowPropertyList_Short* SearchRowByRowID(std::int32_t RowID_) const;
    // Counting down from StartIDSearch (below -1) or -1, the first ID no row has.
    std::int32_t FindNextFreeRowID(std::int32_t StartIDSearch) const;
    std::int32_t CalcMaxRowID() const;
    std::int16_t MaxPropSortOrder() const;
    void UpdateRowSortOrder();
    bool ReserveRowCapacity(int NewItemCount_ToReserve);
    void Clear();
    void ResetStatusTableValues();

    // The renumberings of the row lists, applied to every row; true when any row changed.
    bool FindAndReplace_LinkDocumentID(std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                                       std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_,
                                       std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                                       bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_ChooseRowIDValues(std::int32_t ChooseID_, std::int32_t TableID_,
                                          std::int32_t OldRowID_, std::int32_t NewRowID_,
                                          bool SetStatus_Changed, const TUniversalList* TypList,
                                          bool EditOnlyNotServerSavedProps);

    int CountOfExistingValues(int ColIndex, const TCustomPropertyObject* SearchedValue) const;
    // Appends one entry per row (the text of its first cell) and answers the index of the row with
    // ChoosedID_, or -1.
    int UpdateColComboItems(TComboItems& CbxItems, std::int32_t ChoosedID_,
                            const TShortPropertyValue_To_FormatedStringProc& ShortPropValueToString) const;
    // Aligns the cells of every row with the columns of a table definition; false when a cell's kind
    // differs from its column's or the update failed.
    bool ReferenzUpdate(const TPropertyObject* ReferenzTableProperty);

    void RowSortOrderSort();
    void RowCustomSort(const TRowCustomSortProc& RowCustomSortProc, std::int32_t ColID,
                       const TChooseCompareProc& ChooseCompareProc);
    void RowSortByCol(std::int32_t ColID, bool Aufsteigend, const TChooseCompareProc& ChooseCompareProc);
    // Sorts by the sort indexes of the table definition, key by key within equal runs.
    void RowSortByTypDefinition(const TChooseCompareProc& ChooseCompareProc);
    // The row comparison for a cell's class; empty for classes without one.
    static TRowCustomSortProc GetRowSortProc(const TPropertyObject_Short* Cell, bool Ascending);

    QString GetValueAsString() const override;
    bool AssignValue(const TCustomPropertyObject* Source) override;
    void Assign(const TPropertyObject_Short* Source) override;
    void ResetStatus(bool Reset_Without_TableValues, bool ResetMultiListPropValues) override;
    bool HasPropertyServerInfo(TServerInfos ServerInfos_) const override;
    bool HasPropertyChanges(TSearchTyp SearchTyp) const override;
    void SetSourcePropertyNil() override;

protected:
    int ValueSaveSize() const override;
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    struct TSortKey;

    // A new empty row of this table; nullptr (after the report) when no memory is left.
    std::unique_ptr<TRowPropertyList_Short> PrepareNewRow();
    // Stores a row at Index, growing the array by the library's rule; nullptr when no memory.
    TRowPropertyList_Short* PlaceRow(int Index, std::unique_ptr<TRowPropertyList_Short> Row);
    void SortRange(int First, int Count, const std::function<bool(int, int)>& OutOfOrder);
    void SortRunsByKeys(int First, int Count, const std::vector<TSortKey>& Keys, size_t KeyIndex,
                        const TChooseCompareProc& ChooseCompareProc);

    std::vector<std::unique_ptr<TRowPropertyList_Short>> FRows;
    int FCapacity = 0;
    std::int16_t FViewHeight = -1;
};

// ---------------------------------------------------------------------------------------------
// Choice

class TPr_Choose : public TPropertyObject
{
public:
    TPr_Choose(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
    ~TPr_Choose() override;

    std::int32_t GetChooseObjectID() const { return FChooseObjectID; }
    void SetChooseObjectID(std::int32_t Value);
    // The choice object once looked up; not owned.
    TUniversalObject* GetChooseObjectRef() const { return FChooseObjectRef; }
    void SetChooseObjectRef(TUniversalObject* Value) { FChooseObjectRef = Value; }
    // Row IDs chosen by default; changes of entries mark the property changed.
    TIntegerList* DefaultValueIDList() const { return FDefaultValueIDList.get(); }
    std::int32_t GetDefaultValueID() const;
    void SetDefaultValueID(std::int32_t Value);

    void UpdateObjectRef(const TUniversalList* ChooseObjectTravik);
    // Fills Items with the rows of the choice object's table; the index of the row ChoosedID_, or -1.
    int UpdateComboItems(TComboItems* Items, const TUniversalList* ChooseObjectTravik,
                         std::int32_t ChoosedID_,
                         const TShortPropertyValue_To_FormatedStringProc& ShortPropValueToString);
    QString GetChoosedText(const TUniversalList* ChooseObjectTravik) const;

    QString GetValueAsString() const override;
    bool AssignValue(const TCustomPropertyObject* Source) override;
    void Assign(const TPropertyObject* Source) override;

protected:
    int ValueSaveSize() const override { return FDefaultValueIDList->GetSaveSize() + 4; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    std::int32_t FChooseObjectID = 0;
    TUniversalObject* FChooseObjectRef = nullptr;
    std::unique_ptr<TIntegerList> FDefaultValueIDList;
};

class TPr_Choose_Short : public TPropertyObject_Short
{
public:
    TPr_Choose_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_);
    ~TPr_Choose_Short() override;

    // The chosen row IDs; changes of entries mark the property changed.
    TIntegerList* ValueIDList() const { return FValueIDList.get(); }
    std::int32_t GetValueID() const;
    void SetValueID(std::int32_t Value);
    // A short property the value refers to; not owned; the setter marks nothing.
    TPropertyObject_Short* GetSourceValueRef() const { return FSourceValueRef; }
    void SetSourceValueRef(TPropertyObject_Short* Value) { FSourceValueRef = Value; }

    QString GetValueAsString() const override;
    int CompareValue(const TCustomPropertyObject* ValueToCompare) const override;
    bool AssignValue(const TCustomPropertyObject* Source) override;
    void SetStandardValue() override;
    void Assign(const TPropertyObject_Short* Source) override;

protected:
    int ValueSaveSize() const override { return FValueIDList->GetSaveSize(); }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    std::unique_ptr<TIntegerList> FValueIDList;
    TPropertyObject_Short* FSourceValueRef = nullptr;
};

namespace UniObject {
// The index of a row in its owner table; -1 without owner table.
int GetListIndex(const TRowPropertyList_Short* Row);
} // namespace UniObject
