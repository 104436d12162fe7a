#include "FuzzTargets.h"

#include "PropertyList.h"
#include "PropertyTable.h"

#include <QByteArray>

#include <memory>

namespace {
// Tables read from damaged records must still sort and align without failing.
void ExerciseTables(TPropertyList* Definitions, TPropertyList_Short* Values)
{
    if (Definitions)
        for (const auto& item : *Definitions)
            if (auto* table = dynamic_cast<TPr_Table*>(item.get()))
                table->SortHeader();
    if (!Values)
        return;
    for (const auto& item : *Values) {
        auto* rows = dynamic_cast<TPr_Table_Short*>(item.get());
        if (!rows || rows->RowCount() == 0 || rows->GetRow(0)->Count() == 0)
            continue;
        const std::int32_t colID = (*rows->GetRow(0)->begin())->GetID();
        rows->RowSortByCol(colID, true, nullptr);
        rows->RowSortByCol(colID, false, nullptr);
        rows->RowSortOrderSort();
        rows->UpdateRowSortOrder();
    }
}
} // namespace

// The first byte picks the list, the format version and the failure mode; the rest is the list
// record after its start byte. Every reader must fail cleanly, and what it read must write again.
void FuzzPropertyLists(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    UniObject::MessageHook = [](const QString&, TMsgDlgType, TMsgDlgButtons, int) { return 0; };
    const bool savedMode = UniObject::ErrorsAsMessage;
    UniObject::ErrorsAsMessage = (data[0] & 0x80) == 0;
    const int version = 2 + (data[0] >> 2) % 16;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    TMemoryStream stream(bytes);
    try {
        switch (data[0] % 3) {
        case 0: {
            TPropertyList list(nullptr);
            list.LoadFrom_Stream(stream, version);
            ExerciseTables(&list, nullptr);
            TMemoryStream out;
            list.SaveTo_Stream(out, 17);
            break;
        }
        case 1: {
            TPropertyList_Short list(nullptr);
            list.LoadFrom_Stream(stream, version);
            ExerciseTables(nullptr, &list);
            TMemoryStream out;
            list.SaveTo_Stream(out, 17);
            break;
        }
        default: {
            TRowPropertyList_Short row(nullptr, nullptr);
            row.LoadFrom_Stream(stream, version);
            ExerciseTables(nullptr, &row);
            TMemoryStream out;
            row.SaveTo_Stream(out, 16);
            break;
        }
        }
    } catch (const Exception&) {
        // The library's errors are the expected way to refuse damaged records.
    }
    UniObject::ErrorsAsMessage = savedMode;
}
