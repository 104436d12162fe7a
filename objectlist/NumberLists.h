#pragma once

// Growable lists of numbers with a sorted and a duplicate-free mode, their stream records and
// files: integers, doubles, integer-double pairs and rows of either.

#include "LibrarySettings.h"
#include "MemoryStream.h"
#include "ObjectBase.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// Record markers of the number lists in a memory stream.
enum TNumberListMarker : std::uint8_t
{
    nlmIntegerList = 21,
    nlmIntegerList2D = 22,
    nlmIntegerDoubleList = 23,
    nlmDoubleList = 24,
    nlmDoubleList2D = 25,
};

// The texts a list uses when saving or loading fails.
struct TNumberListTexts
{
    const char* save;
    const char* notAList;
    const char* stream;
};

class TCustomNumberList : public TObject
{
public:
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool GetDuplicates() const { return FDuplicates; }
    void SetDuplicates(bool Value);

    virtual void Sort() = 0;
    virtual void DeleteAllDuplicates() = 0;

    virtual int GetSaveSize() const = 0;
    virtual std::uint8_t Marker() const = 0;
    virtual void SaveTo_MemoryStream(TMemoryStream& mStream, bool SetStreamSizeBeforeStart) const = 0;
    // Reads the record body (the caller has consumed the marker). On failure the list is emptied,
    // the failure is reported and the answer is false.
    bool LoadFrom_MemoryStream(TMemoryStream& mStream);
    bool SaveTo_File(const QString& FileName) const;
    bool LoadFrom_File(const QString& FileName);

    // Reads the body and raises on any failure; the reporting wrappers above call it.
    virtual void ReadBody(TMemoryStream& mStream) = 0;
    virtual void Clear() = 0;

protected:
    virtual const TNumberListTexts& Texts() const = 0;
    // Enter and leave the loading state around reads (only the integer list has one).
    virtual void BeginLoading() {}
    virtual void EndLoading() {}

    bool FSorted = false;
    bool FDuplicates = true;
};

// Shell sort in place with the library's gap sequence. outOfOrder(a, b) answers true when the item
// at a must change places with the item at b (a < b).
void ShellSort(int count, const std::function<bool(int, int)>& outOfOrder,
               const std::function<void(int, int)>& swap);

// Reports a failed growth of an item array.
void ReportCapacityFailure();

// Shared body of the one-dimensional lists. KeyOf gives what duplicates and sorting refer to.
template <class Item> class TNumberList1D : public TCustomNumberList
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }

    bool Delete(int Index);
    bool Exchange(int Index1, int Index2);
    bool Move(int CurIndex, int NewIndex);
    bool ReserveCapacity(int NewItemCount_ToReserve);
    void ResetAllCapacity() { FItems.shrink_to_fit(); }
    void Sort() override;
    void DeleteAllDuplicates() override;

    const std::vector<Item>& Items() const { return FItems; }

protected:
    virtual bool SameKey(const Item& A, const Item& B) const = 0;
    virtual bool KeyGreater(const Item& A, const Item& B) const = 0;
    virtual void DoChange() {}
    virtual void DoNewItem(int /*Index*/) {}
    virtual bool AllowDeleting(int /*Index*/) { return true; }
    // Whether NewItem does no more than append: a sorted or duplicate-free list places or refuses
    // the item, and a watched list reports it.
    virtual bool AddsPlainly() const { return !FSorted && FDuplicates; }
    // Reads Count items stored one after the other as their bytes in memory, and adds them as
    // NewItem would; a list that adds plainly takes them as one block.
    void ReadItems(TMemoryStream& mStream, std::int32_t Count);

    int IndexOfKey(const Item& item) const;
    bool InternalAdd(const Item& item);
    bool AddItem(const Item& item);
    bool InsertItem(int Index, const Item& item);
    bool RemoveAt(int Index);
    bool ReplaceAllKeys(const Item& from, const std::function<void(Item&)>& replace);

    std::vector<Item> FItems;
};

class TIntegerList : public TNumberList1D<std::int32_t>
{
public:
    using TNewItemEvent = std::function<void(TObject* Sender, int Index)>;
    using TDeletingEvent = std::function<void(TObject* Sender, int Index, bool& Allow)>;
    // Answers true when A and B must change places.
    using ILICustomSortProc = std::function<bool(std::int32_t A, std::int32_t B, int Param)>;

    TIntegerList();
    ~TIntegerList() override;
    TIntegerList(const TIntegerList&) = delete;
    TIntegerList& operator=(const TIntegerList&) = delete;

    bool NewItem(std::int32_t Number_);
    bool Insert(int Index, std::int32_t Number_);
    int Remove(std::int32_t Number_);
    int IndexOfNumber(std::int32_t Number_) const { return IndexOfKey(Number_); }
    bool SearchAndReplace(std::int32_t NumberToReplace_, std::int32_t NewNumber_);
    std::int32_t GetItem(int Index) const;
    void SetItem(int Index, std::int32_t Value);
    std::int32_t operator[](int Index) const { return GetItem(Index); }
    void Assign(const TIntegerList* Source);
    bool CompareList(const TIntegerList* ListToCompare) const;
    void CustomSort(const ILICustomSortProc& Compare, int Param);
    void Clear() override;

    int GetSaveSize() const override { return 4 * Count() + 5; }
    std::uint8_t Marker() const override { return nlmIntegerList; }
    void SaveTo_MemoryStream(TMemoryStream& mStream, bool SetStreamSizeBeforeStart) const override;
    void ReadBody(TMemoryStream& mStream) override;

    TTravikStatus ListStatus() const { return FListStatus; }

    TNotifyEvent OnChange;
    TNewItemEvent OnNewItem;
    TDeletingEvent OnDeleting;

protected:
    bool SameKey(const std::int32_t& A, const std::int32_t& B) const override { return A == B; }
    bool KeyGreater(const std::int32_t& A, const std::int32_t& B) const override { return A > B; }
    void DoChange() override;
    void DoNewItem(int Index) override;
    bool AllowDeleting(int Index) override;
    bool AddsPlainly() const override;
    const TNumberListTexts& Texts() const override;
    void BeginLoading() override { FListStatus = lsLoading; }
    void EndLoading() override { FListStatus = lsReady; }

private:
    TTravikStatus FListStatus = lsCreating;
};

class TDoubleList : public TNumberList1D<double>
{
public:
    TDoubleList() = default;

    bool NewItem(double Number_);
    bool Insert(int Index, double Number_);
    int Remove(double Number_);
    int IndexOfNumber(double Number_) const { return IndexOfKey(Number_); }
    bool SearchAndReplace(double NumberToReplace_, double NewNumber_);
    double GetItem(int Index) const;
    void SetItem(int Index, double Value);
    double operator[](int Index) const { return GetItem(Index); }
    void Assign(const TDoubleList* Source);
    void Clear() override;

    int GetSaveSize() const override { return 8 * Count() + 5; }
    std::uint8_t Marker() const override { return nlmDoubleList; }
    void SaveTo_MemoryStream(TMemoryStream& mStream, bool SetStreamSizeBeforeStart) const override;
    void ReadBody(TMemoryStream& mStream) override;

protected:
    // Stored doubles compare for exact equality.
    bool SameKey(const double& A, const double& B) const override { return A == B; }
    bool KeyGreater(const double& A, const double& B) const override { return A > B; }
    const TNumberListTexts& Texts() const override;
};

struct TIntDbl
{
    std::int32_t IntValue = 0;
    double DblValue = 0.0;

    bool operator==(const TIntDbl&) const = default;
};
// The record of a pair is the integer, four reserved bytes and the double: the pair's own bytes,
// with the reserved ones landing in the padding.
static_assert(sizeof(TIntDbl) == 16 && offsetof(TIntDbl, DblValue) == 8);

class TIntegerDoubleList : public TNumberList1D<TIntDbl>
{
public:
    TIntegerDoubleList() = default;

    bool NewItem(std::int32_t IntValue, double DblValue);
    bool Insert(int Index, std::int32_t IntValue, double DblValue);
    int IndexOfIntValue(std::int32_t IntValue) const { return IndexOfKey(TIntDbl{IntValue, 0.0}); }
    int RemoveByIntValue(std::int32_t IntValue);
    bool SearchAndReplaceIntValue(std::int32_t IntValueToReplace, std::int32_t NewIntValue);
    bool EditDblValue(std::int32_t IntValue, double NewDblValue);
    void SortByIntegerValues(bool SortDirection_Forward);
    void SortByDoubleValues(bool SortDirection_Forward);
    TIntDbl GetItem(int Index) const;
    TIntDbl operator[](int Index) const { return GetItem(Index); }
    void Assign(const TIntegerDoubleList* Source);
    void Clear() override;

    int GetSaveSize() const override { return 12 * Count() + 5; }
    std::uint8_t Marker() const override { return nlmIntegerDoubleList; }
    void SaveTo_MemoryStream(TMemoryStream& mStream, bool SetStreamSizeBeforeStart) const override;
    void ReadBody(TMemoryStream& mStream) override;

protected:
    bool SameKey(const TIntDbl& A, const TIntDbl& B) const override { return A.IntValue == B.IntValue; }
    bool KeyGreater(const TIntDbl& A, const TIntDbl& B) const override { return A.IntValue > B.IntValue; }
    const TNumberListTexts& Texts() const override;

private:
    void SortBy(const std::function<bool(const TIntDbl&, const TIntDbl&)>& outOfOrder);
};

// Rows of ColCount numbers; each row is an owned one-dimensional list. Number is the value type of
// the rows; the column searches take integer numbers in both row lists.
template <class Row, class Number> class TNumberList2D : public TCustomNumberList
{
public:
    explicit TNumberList2D(int CountOfCol);

    int ColCount() const { return FColCount; }
    int RowCount() const { return static_cast<int>(FRows.size()); }

    Row* NewItem();
    Row* NewItem(const Row* Item);
    Row* Insert(int Index);
    Row* Insert(int Index, const Row* Item);
    bool Delete(int Index, bool DoFree = true);
    bool Exchange(int Index1, int Index2);
    bool Move(int CurRowIndex, int NewRowIndex);
    int IndexOfNumber(std::int32_t Number_, int ColIndex) const;
    bool RemoveByNumber(std::int32_t Number_, int ColIndex);
    bool SearchAndReplace(std::int32_t NumberToReplace_, std::int32_t NewNumber_, int ColIndex);
    int IndexOfRow(const Row* RowToSearch) const;
    int IndexOf_AllColValuesInOneRow(const Row* Values) const;
    void DoSortAllItems(int ColIndex);
    Row* GetRow(int Index) const;
    void Assign(const TNumberList2D* Source);
    bool CheckRowLength(const Row* Item) const;
    bool ReserveCapacity(int NewItemCount_ToReserve);

    void Sort() override { DoSortAllItems(0); }
    void DeleteAllDuplicates() override;
    void Clear() override { FRows.clear(); }

    // Only room to reserve: a size beyond the int range is capped instead of overflowing.
    int GetSaveSize() const override
    {
        const qint64 size = (static_cast<qint64>(sizeof(Number)) * FColCount + 5) * RowCount() + 8;
        return static_cast<int>(std::min<qint64>(size, std::numeric_limits<int>::max()));
    }
    void SaveTo_MemoryStream(TMemoryStream& mStream, bool SetStreamSizeBeforeStart) const override;
    void ReadBody(TMemoryStream& mStream) override;

private:
    std::unique_ptr<Row> MakeZeroRow() const;
    Row* AddRowAt(int Index, std::unique_ptr<Row> row);
    void MoveIntoSortedPlace(int Index);

    int FColCount;
    std::vector<std::unique_ptr<Row>> FRows;
};

class TIntegerList2D : public TNumberList2D<TIntegerList, std::int32_t>
{
public:
    explicit TIntegerList2D(int CountOfCol)
        : TNumberList2D(CountOfCol)
    {}
    std::uint8_t Marker() const override { return nlmIntegerList2D; }

protected:
    const TNumberListTexts& Texts() const override;
};

class TDoubleList2D : public TNumberList2D<TDoubleList, double>
{
public:
    explicit TDoubleList2D(int CountOfCol)
        : TNumberList2D(CountOfCol)
    {}
    std::uint8_t Marker() const override { return nlmDoubleList2D; }

protected:
    const TNumberListTexts& Texts() const override;
};
