#include "PropertyKindAccess.h"

#include "PropertyPendingKinds.h"

namespace KindAccess {
TPropertyObject* AsChoose(TPropertyObject* Property)
{
    return dynamic_cast<TPr_Choose*>(Property);
}

const TPropertyObject* AsChoose(const TPropertyObject* Property)
{
    return dynamic_cast<const TPr_Choose*>(Property);
}

std::int32_t ChooseObjectID(const TPropertyObject* /*Property*/)
{
    return 0;
}

void SetChooseObjectID(TPropertyObject* /*Choose*/, std::int32_t /*Value*/) {}

TIntegerList* DefaultValueIDList(TPropertyObject* /*Choose*/)
{
    return nullptr;
}

bool IsChooseShort(const TPropertyObject_Short* Property)
{
    return dynamic_cast<const TPr_Choose_Short*>(Property) != nullptr;
}

TIntegerList* ValueIDList(TPropertyObject_Short* /*Choose*/)
{
    return nullptr;
}

TPropertyList* Columns(const TPropertyObject* /*Property*/)
{
    return nullptr;
}

bool DeleteColumn(TPropertyObject* /*Table*/, std::int32_t /*ColID*/)
{
    return false;
}

std::vector<TRowPropertyList_Short*> Rows(const TPropertyObject_Short* /*Table*/)
{
    return {};
}

bool RemoveRow(TPropertyObject_Short* /*Table*/, TRowPropertyList_Short* /*Row*/)
{
    return false;
}

void ForEachRow(TPropertyObject_Short* /*Table*/,
                const std::function<void(TRowPropertyList_Short*)>& /*Visit*/)
{}

int RemoveRows(TPropertyObject_Short* /*Table*/,
               const std::function<bool(const TRowPropertyList_Short*)>& /*Remove*/)
{
    return 0;
}

bool TableReferenzUpdate(TPropertyObject_Short* /*Table*/, TPropertyObject* /*Definition*/)
{
    return true;
}

bool TableChooseRowIDValues(TPropertyObject_Short* Table, std::int32_t ChooseID_, std::int32_t TableID_,
                            std::int32_t OldRowID_, std::int32_t NewRowID_, bool SetStatus_Changed,
                            const TUniversalList* TypList, bool EditOnlyNotServerSavedProps)
{
    bool replaced = false;
    ForEachRow(Table, [&](TRowPropertyList_Short* row) {
        replaced =
            row->FindAndReplace_ChooseRowIDValues(ChooseID_, TableID_, OldRowID_, NewRowID_,
                                                  SetStatus_Changed, TypList, EditOnlyNotServerSavedProps)
            || replaced;
    });
    return replaced;
}

bool TableLinkDocumentID(TPropertyObject_Short* Table, std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                         std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_,
                         std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                         bool EditOnlyNotServerSavedProps)
{
    bool replaced = false;
    ForEachRow(Table, [&](TRowPropertyList_Short* row) {
        replaced = row->FindAndReplace_LinkDocumentID(LinkTyp_, OldDocumentID_, NewDocumentID_,
                                                      OldDocumentID2_, NewDocumentID2_, SetStatus_Changed,
                                                      EditOnlyNotServerSavedProps)
                   || replaced;
    });
    return replaced;
}

void CopyStatusByte(const TCustomPropertyObject* From, TCustomPropertyObject* To)
{
    To->SetEmpty(From->GetEmpty());
    To->SetStatus_Deleted(From->GetStatus_Deleted());
    To->SetStatus_New(From->GetStatus_New());
    To->SetStatus_Changed(From->GetStatus_Changed());
}

void ImageToStream(TPropertyObject* /*Image*/, TPropertyObject* /*Stream*/) {}

void StreamToImage(TPropertyObject* /*Stream*/, TPropertyObject* /*Image*/) {}
} // namespace KindAccess
