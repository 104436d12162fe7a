/*
 * Lets callers work with choice, table, picture and stream properties through base-class pointers,
 * without knowing the concrete classes. Each helper that depends on a kind finds it with
 * dynamic_cast and, when the property is null or of another kind, does nothing or returns a
 * neutral answer such as nullptr, 0 or an empty list. Otherwise it forwards to the concrete class.
 * Row helpers hand out plain pointers while the table keeps ownership.
 */
#include "PropertyKindAccess.h"

#include "PropertyPicture.h"
#include "PropertyTable.h"

namespace KindAccess {
// The result is the same object under its base type, so it serves as a test as well as a filter.
TPropertyObject* AsChoose(TPropertyObject* Property)
{
    return dynamic_cast<TPr_Choose*>(Property);
}

const TPropertyObject* AsChoose(const TPropertyObject* Property)
{
    return dynamic_cast<const TPr_Choose*>(Property);
}

// A result of 0 does not tell a foreign property from a choice whose ID is 0; use AsChoose where
// that matters.
std::int32_t ChooseObjectID(const TPropertyObject* Property)
{
    const auto* choose = dynamic_cast<const TPr_Choose*>(Property);
    return choose ? choose->GetChooseObjectID() : 0;
}

void SetChooseObjectID(TPropertyObject* Choose, std::int32_t Value)
{
    if (auto* choose = dynamic_cast<TPr_Choose*>(Choose))
        choose->SetChooseObjectID(Value);
}

// Gives nullptr for anything but a choice definition, so test the result before use.
TIntegerList* DefaultValueIDList(TPropertyObject* Choose)
{
    auto* choose = dynamic_cast<TPr_Choose*>(Choose);
    return choose ? choose->DefaultValueIDList() : nullptr;
}

bool IsChooseShort(const TPropertyObject_Short* Property)
{
    return dynamic_cast<const TPr_Choose_Short*>(Property) != nullptr;
}

TIntegerList* ValueIDList(TPropertyObject_Short* Choose)
{
    auto* choose = dynamic_cast<TPr_Choose_Short*>(Choose);
    return choose ? choose->ValueIDList() : nullptr;
}

// A const property still yields a changeable list, so constness does not protect the columns.
TPropertyList* Columns(const TPropertyObject* Property)
{
    const auto* table = dynamic_cast<const TPr_Table*>(Property);
    return table ? table->HeaderRow() : nullptr;
}

void UpdateColumnMemory(TPropertyObject* Table)
{
    if (auto* table = dynamic_cast<TPr_Table*>(Table))
        table->UpdateColWidthMemory();
}

bool DeleteColumn(TPropertyObject* Table, std::int32_t ColID)
{
    auto* table = dynamic_cast<TPr_Table*>(Table);
    // The column is looked up first because the answer must tell whether it existed; DeleteColByID
    // is called just for an ID that was found.
    if (!table || table->HeaderRow()->IndexOfID(ColID) < 0)
        return false;
    table->DeleteColByID(ColID);
    return true;
}

// Returns a snapshot of pointers to rows the table still owns. A pointer is dead once its row is
// deleted, and rows added later are not in the list.
std::vector<TRowPropertyList_Short*> Rows(const TPropertyObject_Short* Table)
{
    std::vector<TRowPropertyList_Short*> rows;
    if (const auto* table = dynamic_cast<const TPr_Table_Short*>(Table))
        for (const auto& row : *table)
            rows.push_back(row.get());
    return rows;
}

bool RemoveRow(TPropertyObject_Short* Table, TRowPropertyList_Short* Row)
{
    auto* table = dynamic_cast<TPr_Table_Short*>(Table);
    // A result below 0 from the table means that the row was not found.
    return table && table->RemoveRow(Row) >= 0;
}

void ForEachRow(TPropertyObject_Short* Table, const std::function<void(TRowPropertyList_Short*)>& Visit)
{
    // Walks the snapshot from Rows, so Visit may add rows or remove the current one without
    // upsetting the loop. It must not delete a row still to come, whose pointer would be visited
    // afterwards.
    for (TRowPropertyList_Short* row : Rows(Table))
        Visit(row);
}

int RemoveRows(TPropertyObject_Short* Table, const std::function<bool(const TRowPropertyList_Short*)>& Remove)
{
    auto* table = dynamic_cast<TPr_Table_Short*>(Table);
    if (!table)
        return 0;
    int removed = 0;
    // Runs from the end because a deletion shifts the later rows down. With rows 0 to 3 and rows 1
    // and 2 to go, deleting 2 leaves row 1 in place for the next step, and the result is 2;
    // counting upwards would skip the row that moved up.
    for (int i = table->RowCount() - 1; i >= 0; --i) {
        if (Remove(table->GetRow(i))) {
            table->DeleteRow(i);
            ++removed;
        }
    }
    return removed;
}

bool TableReferenzUpdate(TPropertyObject_Short* Table, TPropertyObject* Definition)
{
    auto* table = dynamic_cast<TPr_Table_Short*>(Table);
    // A property that is not a table has nothing to align and counts as a success, whereas the two
    // replace helpers below answer false for it.
    return !table || table->ReferenzUpdate(Definition);
}

bool TableChooseRowIDValues(TPropertyObject_Short* Table, std::int32_t ChooseID_, std::int32_t TableID_,
                            std::int32_t OldRowID_, std::int32_t NewRowID_, bool SetStatus_Changed,
                            const TUniversalList* TypList, bool EditOnlyNotServerSavedProps)
{
    auto* table = dynamic_cast<TPr_Table_Short*>(Table);
    // The short circuit keeps a null table from being called; otherwise the answer is that of the
    // table's own replace method.
    return table
           && table->FindAndReplace_ChooseRowIDValues(ChooseID_, TableID_, OldRowID_, NewRowID_,
                                                      SetStatus_Changed, TypList,
                                                      EditOnlyNotServerSavedProps);
}

bool TableLinkDocumentID(TPropertyObject_Short* Table, std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                         std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_,
                         std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                         bool EditOnlyNotServerSavedProps)
{
    auto* table = dynamic_cast<TPr_Table_Short*>(Table);
    return table
           && table->FindAndReplace_LinkDocumentID(LinkTyp_, OldDocumentID_, NewDocumentID_, OldDocumentID2_,
                                                   NewDocumentID2_, SetStatus_Changed,
                                                   EditOnlyNotServerSavedProps);
}

// Overwrites rather than merges: a flag clear in From is also cleared in To. Neither pointer is
// tested, so both must be valid.
void CopyStatusByte(const TCustomPropertyObject* From, TCustomPropertyObject* To)
{
    To->SetEmpty(From->GetEmpty());
    To->SetStatus_Deleted(From->GetStatus_Deleted());
    To->SetStatus_New(From->GetStatus_New());
    To->SetStatus_Changed(From->GetStatus_Changed());
}

void ImageToStream(TPropertyObject* Image, TPropertyObject* Stream)
{
    auto* image = dynamic_cast<TPr_Image*>(Image);
    auto* stream = dynamic_cast<TPr_Stream*>(Stream);
    // Both casts must succeed before PrepareStream is called, so a wrong pairing leaves the stream
    // property unprepared and unchanged.
    if (image && stream)
        image->GetValue_ImageAsStream(*stream->PrepareStream());
}

void StreamToImage(TPropertyObject* Stream, TPropertyObject* Image)
{
    auto* stream = dynamic_cast<TPr_Stream*>(Stream);
    auto* image = dynamic_cast<TPr_Image*>(Image);
    // A stream property without a stream leaves the picture as it is rather than emptying it.
    if (!stream || !image || !stream->GetValue_Stream())
        return;
    TMemoryStream* bytes = stream->GetValue_Stream();
    // Writing or an earlier read may have left the position further on; without the rewind the
    // picture would be read from there instead of from the first byte.
    bytes->SetPosition(0);
    image->SetValue_ImageAsStream(*bytes);
}
} // namespace KindAccess
