/*
 * Indexes a zip package held in memory and unpacks single entries from it. The constructor finds
 * the end record, walks the central directory and keeps what it needs of the entries in FEntries;
 * Read goes from such a record to the entry's local header, takes the packed bytes behind it,
 * unpacks them if needed and compares length and CRC. Contains and Read leave the index as it is.
 * U16 and U32 check no bounds, so an Inside test or a loop limit has to come before them.
 */
#include "ZipReader.h"
#include "ZipFormat.h"

#include <zlib.h>

#include <algorithm>

EZipError::~EZipError() = default;

namespace {

using namespace ZipFormat;

quint16 U16(const QByteArray& Bytes, qsizetype At)
{
    // Plain char may be signed and would spoil bytes from 0x80 up. The low byte comes first: 50 4B
    // reads as 0x4B50.
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes.constData() + At);
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

quint32 U32(const QByteArray& Bytes, qsizetype At)
{
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes.constData() + At);
    // The casts come before the shifts, because a byte from 0x80 up shifted by 24 as an int would
    // run into the sign bit.
    return static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8) | (static_cast<quint32>(p[2]) << 16)
           | (static_cast<quint32>(p[3]) << 24);
}

// True when Length bytes from At lie inside Bytes.
bool Inside(const QByteArray& Bytes, qint64 At, qint64 Length)
{
    // Comparing with the rest avoids the sum At + Length. With 100 bytes, At 90 and Length 20 the
    // last test is 20 <= 10 and fails.
    return At >= 0 && Length >= 0 && At <= Bytes.size() && Length <= Bytes.size() - At;
}

QByteArray Inflate(const char* Data, qint64 Size, qint64 MaxSize, const QString& Name)
{
    z_stream stream{};
    // Negative window bits mean raw deflate data without zlib's header and checksum, so Read has
    // to check the CRC itself.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw EZipError(QStringLiteral("the entry %1 cannot be unpacked").arg(Name));
    QByteArray out;
    char chunk[65536];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data));
    stream.avail_in = static_cast<uInt>(Size);
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const qint64 produced = static_cast<qint64>(sizeof chunk - stream.avail_out);
        // Z_OK without output and without input left means the data stopped before its end. The
        // size is tested before the append, so out does not grow past MaxSize, whatever size the
        // directory states.
        if ((status != Z_OK && status != Z_STREAM_END)
            || (status == Z_OK && produced == 0 && stream.avail_in == 0) || out.size() + produced > MaxSize) {
            inflateEnd(&stream);
            throw EZipError(out.size() + produced > MaxSize
                                ? QStringLiteral("the entry %1 is too large").arg(Name)
                                : QStringLiteral("the entry %1 is damaged").arg(Name));
        }
        out.append(chunk, produced);
    }
    inflateEnd(&stream);
    return out;
}

} // namespace

TZipReader::TZipReader(QByteArray Bytes)
    : FBytes(std::move(Bytes))
{
    // The end record sits in the last 22 bytes plus at most a 64 KiB comment.
    qsizetype end = -1;
    // The search runs backwards, so the last signature counts. Below 22 bytes the start is
    // negative and the loop is skipped.
    for (qsizetype at = FBytes.size() - EndSize; at >= 0 && at >= FBytes.size() - EndSize - 65535; --at)
        if (U32(FBytes, at) == EndSignature) {
            end = at;
            break;
        }
    if (end < 0)
        throw EZipError(QStringLiteral("it is no zip package"));
    const int count = U16(FBytes, end + 10);
    const qint64 directorySize = U32(FBytes, end + 12);
    qint64 at = U32(FBytes, end + 16);
    if (count > MaxEntries || !Inside(FBytes, at, directorySize))
        throw EZipError(QStringLiteral("its directory is damaged"));
    for (int i = 0; i < count; ++i) {
        if (!Inside(FBytes, at, DirectorySize) || U32(FBytes, at) != DirectorySignature)
            throw EZipError(QStringLiteral("its directory is damaged"));
        TEntry entry;
        entry.Method = U16(FBytes, at + 10);
        entry.Crc = U32(FBytes, at + 16);
        entry.PackedSize = U32(FBytes, at + 20);
        entry.Size = U32(FBytes, at + 24);
        const qint64 nameLength = U16(FBytes, at + 28);
        const qint64 skip = nameLength + U16(FBytes, at + 30) + U16(FBytes, at + 32);
        entry.LocalOffset = U32(FBytes, at + 42);
        // Tested before the name is read. With a name of 8 bytes, no extra field and no comment,
        // the next record starts 46 + 8 = 54 bytes on.
        if (!Inside(FBytes, at + DirectorySize, skip))
            throw EZipError(QStringLiteral("its directory is damaged"));
        const QString name = QString::fromUtf8(FBytes.constData() + at + DirectorySize, nameLength);
        // For a repeated name FNames keeps the first spelling, while the insert below replaces the
        // record, so Read uses the last one.
        if (!FEntries.contains(name.toLower()))
            FNames.append(name);
        FEntries.insert(name.toLower(), entry);
        at += DirectorySize + skip;
    }
}

bool TZipReader::Contains(const QString& Name) const
{
    return FEntries.contains(Name.toLower());
}

QByteArray TZipReader::Read(const QString& Name, qint64 MaxSize) const
{
    const auto found = FEntries.constFind(Name.toLower());
    if (found == FEntries.constEnd())
        throw EZipError(QStringLiteral("the entry %1 is missing").arg(Name));
    const TEntry& entry = *found;
    const qint64 local = entry.LocalOffset;
    if (!Inside(FBytes, local, LocalSize) || U32(FBytes, local) != LocalSignature)
        throw EZipError(QStringLiteral("the entry %1 is damaged").arg(Name));
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so the start of the data is worked out from them.
    const qint64 data = local + LocalSize + U16(FBytes, local + 26) + U16(FBytes, local + 28);
    if (!Inside(FBytes, data, entry.PackedSize))
        throw EZipError(QStringLiteral("the entry %1 is cut short").arg(Name));
    QByteArray bytes;
    if (entry.Method == 0) {
        if (entry.PackedSize > MaxSize)
            throw EZipError(QStringLiteral("the entry %1 is too large").arg(Name));
        bytes = FBytes.mid(data, entry.PackedSize);
    } else if (entry.Method == Z_DEFLATED) {
        bytes = Inflate(FBytes.constData() + data, entry.PackedSize, MaxSize, Name);
    } else {
        throw EZipError(QStringLiteral("the entry %1 is packed in an unknown way").arg(Name));
    }
    const auto crc =
        static_cast<quint32>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()),
                                   static_cast<uInt>(bytes.size())));
    if (crc != entry.Crc || static_cast<quint32>(bytes.size()) != entry.Size)
        throw EZipError(QStringLiteral("the entry %1 is damaged").arg(Name));
    return bytes;
}
