/*
 * Runs one geometry reader per input on an in-memory stream and saves what it read to a second
 * stream. Two of the readers also have their saved length checked against the size they announce.
 */
#include "FuzzTargets.h"

#include "CADPointLists.h"
#include "DoubleMatrix.h"

#include <QByteArray>

// The first byte picks the reader, the rest is the record. Every reader must fail with the
// library's errors only, and what it accepted must save again.
void FuzzGeometryRecords(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    TMemoryStream stream(
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    // The remainder maps any byte to a reader: 6 gives 2, the vertex list.
    switch (data[0] % 4) {
    case 0: {
        TMatrix m;
        try {
            m.LoadFromStream(stream);
        } catch (const Exception&) {
            return;
        }
        TMemoryStream out;
        m.SaveToStream(out);
        break;
    }
    case 1: {
        TPoint3DList list;
        // No catch here, unlike the other cases: an exception from this read leaves the target and
        // counts as a failure.
        list.LoadFromSream(stream);
        TMemoryStream out;
        list.SaveToStream(out, 1.0);
        break;
    }
    case 2: {
        TVertexList list;
        try {
            // A stream error does not end this case: the list as the failed read left it must
            // still save to exactly GetSaveSize bytes.
            list.LoadFrom_MemoryStream(stream);
        } catch (const EStreamError&) {
        }
        TMemoryStream out;
        list.SaveTo_MemoryStream(out);
        if (out.Size() != list.GetSaveSize())
            __builtin_trap();
        break;
    }
    default: {
        TZVVertex v;
        try {
            v.LoadFrom_MemoryStream(stream);
        } catch (const EStreamError&) {
            return;
        }
        TMemoryStream out;
        v.SaveTo_MemoryStream(out);
        if (out.Size() != v.GetSaveSize())
            __builtin_trap();
        break;
    }
    }
}
