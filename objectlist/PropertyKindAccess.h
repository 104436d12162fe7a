#pragma once

// The few facts the searches, renumberings and the save bookkeeping need of the table, choice,
// picture and stream kinds, in one place: which property is a choice and its IDs, a table's column
// definitions and rows, a table's binding to its definition, and the move of a picture into a
// stream and back.

#include "PropertyList.h"

#include <functional>
#include <vector>

namespace KindAccess {
// A choice definition (TPr_Choose) or nullptr.
TPropertyObject* AsChoose(TPropertyObject* Property);
const TPropertyObject* AsChoose(const TPropertyObject* Property);
// The chosen object's ID of a choice definition; 0 for any other property.
std::int32_t ChooseObjectID(const TPropertyObject* Property);
void SetChooseObjectID(TPropertyObject* Choose, std::int32_t Value);
TIntegerList* DefaultValueIDList(TPropertyObject* Choose);
// A chosen value (TPr_Choose_Short) and its row IDs.
bool IsChooseShort(const TPropertyObject_Short* Property);
TIntegerList* ValueIDList(TPropertyObject_Short* Choose);

// The column definitions of a table definition; nullptr for any other property.
TPropertyList* Columns(const TPropertyObject* Property);
// Brings the width and sort-index lists of a table definition to one entry per column.
void UpdateColumnMemory(TPropertyObject* Table);
// Removes a column definition (with its width and sort entries); false when there is none.
bool DeleteColumn(TPropertyObject* Table, std::int32_t ColID);
// The rows of a table value in order; none for any other property.
std::vector<TRowPropertyList_Short*> Rows(const TPropertyObject_Short* Table);
// Removes one row from a table value and frees it; false when it is not one of its rows.
bool RemoveRow(TPropertyObject_Short* Table, TRowPropertyList_Short* Row);
// Visits every row of a table value; nothing for any other property.
void ForEachRow(TPropertyObject_Short* Table, const std::function<void(TRowPropertyList_Short*)>& Visit);
// Removes every row for which Remove answers true; the number removed.
int RemoveRows(TPropertyObject_Short* Table,
               const std::function<bool(const TRowPropertyList_Short*)>& Remove);
// Aligns the rows of a table value with a definition; false when a cell did not fit.
bool TableReferenzUpdate(TPropertyObject_Short* Table, TPropertyObject* Definition);
bool TableChooseRowIDValues(TPropertyObject_Short* Table, std::int32_t ChooseID_, std::int32_t TableID_,
                            std::int32_t OldRowID_, std::int32_t NewRowID_, bool SetStatus_Changed,
                            const TUniversalList* TypList, bool EditOnlyNotServerSavedProps);
bool TableLinkDocumentID(TPropertyObject_Short* Table, std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                         std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_,
                         std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                         bool EditOnlyNotServerSavedProps);

// Copies the status bits (changed, deleted, empty, new) of one property to another.
void CopyStatusByte(const TCustomPropertyObject* From, TCustomPropertyObject* To);
// Move the value of a picture into a stream property and back.
void ImageToStream(TPropertyObject* Image, TPropertyObject* Stream);
void StreamToImage(TPropertyObject* Stream, TPropertyObject* Image);
} // namespace KindAccess
