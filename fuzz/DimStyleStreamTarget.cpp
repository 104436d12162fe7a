#include "FuzzTargets.h"

#include "CADDocument.h"
#include "LibrarySettings.h"
#include "MemoryStream.h"

#include <QByteArray>

#include <utility>

// A dimension-style table read from outside bytes is either whole or the standard table, and what
// it holds saves and reads back the same.
void FuzzDimStyleStream(const std::uint8_t* data, std::size_t size)
{
    // The library's reports of damaged images are expected here; keep them quiet.
    const TMessageHook saved = std::exchange(
        UniObject::MessageHook, [](const QString&, TMsgDlgType, TMsgDlgButtons, int) { return 1; });
    TCAD_Document doc;
    doc.New(true);
    TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    doc.DimStyles->LoadFrom_MemoryStream(stream);
    if (doc.DimStyles->Count() < 1 || doc.GetCurrentDimStyle() != doc.DimStyles->GetItem(0))
        __builtin_trap();

    TMemoryStream image;
    doc.DimStyles->SaveTo_MemoryStream(image);
    TCAD_Document again;
    again.New(true);
    image.SetPosition(0);
    again.DimStyles->LoadFrom_MemoryStream(image);
    if (again.DimStyles->Count() != doc.DimStyles->Count())
        __builtin_trap();
    for (int i = 0; i < doc.DimStyles->Count(); ++i) {
        if (again.DimStyles->GetItem(i)->GetDimStyle_Name() != doc.DimStyles->GetItem(i)->GetDimStyle_Name())
            __builtin_trap();
    }
    UniObject::MessageHook = saved;
}
