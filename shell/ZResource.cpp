/*
 * Loads bitmaps stored as zlib streams in the application's embedded resources.
 * LoadBitmapFromZResource has Find turn a name into a path, Inflate unpack the file in memory, and
 * Qt decode the result; each stage that fails throws its own exception type.
 */
#include "ZResource.h"

#include <QDir>
#include <QFile>

#include <zlib.h>

#include <algorithm>

namespace {
const QString ResourceFolder = QStringLiteral(":/zres");
} // namespace

QByteArray ZResource::Inflate(const QByteArray& Stream, qsizetype Limit)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw EZDecompressionError(QStringLiteral("Fehler beim Entpacken: zlib nicht verfügbar"));
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Stream.constData()));
    z.avail_in = static_cast<uInt>(Stream.size());
    int result = Z_OK;
    constexpr qsizetype Chunk = 256 * 1024;
    while (result == Z_OK) {
        if (out.size() >= Limit)
            break;
        const qsizetype done = out.size();
        // Growing may move the buffer, so next_out is set anew each round. A result still
        // unfinished at Limit leaves the loop with Z_OK and is reported below as damaged.
        out.resize(std::min(done + Chunk, Limit));
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = static_cast<uInt>(out.size() - done);
        result = inflate(&z, Z_NO_FLUSH);
        out.resize(out.size() - z.avail_out);
        if (result == Z_BUF_ERROR && z.avail_in == 0)
            break; // truncated stream: no more input, no end marker
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        throw EZDecompressionError(QStringLiteral("Fehler beim Entpacken: beschädigter Datenstrom"));
    return out;
}

QString ZResource::Find(const QString& ResName)
{
    const QDir folder(ResourceFolder);
    // Qt resource paths are case-sensitive, so the folder is searched entry by entry; the first
    // match wins.
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(ResName, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

void LoadBitmapFromZResource(const QString& ResName, QImage& Bitmap)
{
    const QString path = ZResource::Find(ResName);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw EResNotFound(QStringLiteral("Ressource %1 wurde nicht gefunden").arg(ResName));
    const QByteArray bmp = ZResource::Inflate(file.readAll());
    // Decoded into a local image, so Bitmap keeps its old content when anything throws.
    QImage image;
    if (!bmp.startsWith("BM") || !image.loadFromData(bmp, "BMP"))
        throw EInvalidGraphic(QStringLiteral("Bitmap-Bild ist nicht gültig: %1").arg(ResName));
    Bitmap = image;
}
