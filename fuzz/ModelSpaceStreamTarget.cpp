#include "FuzzTargets.h"

#include "CADDocument.h"
#include "CADSpaces.h"
#include "MemoryStream.h"

#include <QByteArray>

// The first byte picks the format version (16 or 17), the rest is a model space after its
// marker. A read either fails with the stream's error or gives a space that saves and reads back
// the same.
void FuzzModelSpaceStream(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    const int version = (data[0] & 1) ? 17 : 16;
    TMemoryStream stream(
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    TCAD_ModelSpace space(nullptr);
    try {
        space.LoadFrom_MemoryStream(stream, version);
    } catch (const EStreamError&) {
        return;
    }
    TMemoryStream saved;
    space.SaveTo_MemoryStream(saved, version);
    saved.SetPosition(1);
    TCAD_ModelSpace again(nullptr);
    again.LoadFrom_MemoryStream(saved, version);
    if (again.GetName() != space.GetName() || again.GetHandle() != space.GetHandle()
        || again.GetDescription() != space.GetDescription() || again.GetXRefPath() != space.GetXRefPath()
        || again.GetFlag() != space.GetFlag())
        __builtin_trap();
}
