#include "FuzzTargets.h"

#include "ListImage.h"

#include <QByteArray>

#include <cstdlib>

// The first byte picks the failure mode and the reader; the rest is the image (packed or not).
// Every reader must fail cleanly and leave the list ready; an image read completely must write
// again, and that image must read and write to the same bytes.
void FuzzListImage(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    UniObject::MessageHook = [](const QString&, TMsgDlgType, TMsgDlgButtons, int) { return 0; };
    const bool savedMode = UniObject::ErrorsAsMessage;
    UniObject::ErrorsAsMessage = (data[0] & 1) == 0;
    const QByteArray image(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    TUniversalList list;
    bool read = false;
    try {
        if (data[0] & 2) {
            TMemoryStream stream(image);
            read = list.LoadFrom_ExternMemoryStream(stream, QString(), (data[0] & 4) != 0);
        } else {
            read = list.LoadFrom_OleVariant(image, QString()) == ListImage::lrRead;
        }
    } catch (const ETravikError&) {
        // Exception mode refuses damaged images this way.
    }
    if (list.ListStatus() != lsReady)
        std::abort();
    if (read) {
        const QByteArray written = list.SaveTo_OleVariant(false, QString(), 0);
        TUniversalList again;
        if (again.LoadFrom_OleVariant(written, QString()) != ListImage::lrRead
            || again.SaveTo_OleVariant(false, QString(), 0) != written)
            std::abort();
    }
    UniObject::ErrorsAsMessage = savedMode;
}
