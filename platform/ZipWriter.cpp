/*
 * Builds a package in two buffers that grow side by side. Add packs the data, appends header, name
 * and packed bytes to FEntries and the matching record to FDirectory; Finish joins the two and
 * appends the end record. Since FEntries opens the package, its size before an Add is the new
 * entry's offset. Add makes its checks before it touches either buffer, so a refused entry leaves
 * the writer as it was. Finish changes neither buffer, and more entries may follow it.
 */
#include "ZipWriter.h"
#include "ZipFormat.h"

#include <zlib.h>

#include <limits>

namespace {

using namespace ZipFormat;

constexpr quint16 Version = 20;
// Tells readers that the names are UTF-8, as Add encodes them.
constexpr quint16 Utf8Names = 0x0800;
constexpr quint16 Deflated = 8;
// 1980-01-01 00:00 in the package's DOS time: the same bytes for the same content.
constexpr quint16 DosTime = 0;
// The month stands above the five bits of the day, so 1 January gives 32 + 1 = 33; the year bits
// count from 1980 and stay 0.
constexpr quint16 DosDate = (1 << 5) | 1;
constexpr qint64 Limit = std::numeric_limits<quint32>::max();

void Put16(QByteArray& Out, quint16 Value)
{
    Out.append(static_cast<char>(Value & 0xFF));
    Out.append(static_cast<char>(Value >> 8));
}

void Put32(QByteArray& Out, quint32 Value)
{
    Put16(Out, static_cast<quint16>(Value & 0xFFFF));
    Put16(Out, static_cast<quint16>(Value >> 16));
}

QByteArray Deflate(const QByteArray& Data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZipError(QStringLiteral("the packer could not be started"));
    // deflateBound covers the worst case for the settings just made, so one deflate call with
    // Z_FINISH can end the stream without a loop.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(Data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData()));
    stream.avail_in = static_cast<uInt>(Data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const auto packed = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw EZipError(QStringLiteral("an entry could not be packed"));
    out.truncate(packed);
    return out;
}

} // namespace

void TZipWriter::Add(const QString& Name, const QByteArray& Data)
{
    const QByteArray name = Name.toUtf8();
    // The name counts in UTF-8 bytes, because its length field has 16 bits. The limit on Data also
    // keeps the casts to uInt in Deflate and below from cutting its size.
    if (Data.size() > Limit || FCount >= MaxEntries || name.size() > 65535)
        throw EZipError(QStringLiteral("the entry %1 does not fit a zip package").arg(Name));
    const QByteArray packed = Deflate(Data);
    const auto crc =
        static_cast<quint32>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(Data.constData()),
                                   static_cast<uInt>(Data.size())));
    const qint64 offset = FEntries.size();
    if (offset + LocalSize + name.size() + packed.size() > Limit)
        throw EZipError(QStringLiteral("the package outgrows the zip format"));
    // The fields a local header and its directory record share, from the version needed on.
    QByteArray common;
    // These fields take 26 bytes. With the signature they make the 30 of LocalSize; with the
    // directory's other fields, the 46 of DirectorySize.
    Put16(common, Version);
    Put16(common, Utf8Names);
    Put16(common, Deflated);
    Put16(common, DosTime);
    Put16(common, DosDate);
    Put32(common, crc);
    Put32(common, static_cast<quint32>(packed.size()));
    Put32(common, static_cast<quint32>(Data.size()));
    Put16(common, static_cast<quint16>(name.size()));
    Put16(common, 0); // no extra field

    Put32(FEntries, LocalSignature);
    FEntries += common;
    FEntries += name;
    FEntries += packed;

    Put32(FDirectory, DirectorySignature);
    Put16(FDirectory, Version); // made by
    FDirectory += common;
    Put16(FDirectory, 0); // no comment
    Put16(FDirectory, 0); // disk
    Put16(FDirectory, 0); // internal attributes
    Put32(FDirectory, 0); // external attributes
    Put32(FDirectory, static_cast<quint32>(offset));
    FDirectory += name;
    ++FCount;
}

QByteArray TZipWriter::Finish() const
{
    if (FEntries.size() + FDirectory.size() > Limit)
        throw EZipError(QStringLiteral("the package outgrows the zip format"));
    QByteArray package = FEntries + FDirectory;
    Put32(package, EndSignature);
    Put16(package, 0); // disk
    Put16(package, 0); // disk of the directory
    // The count is written for this disk and again for the whole package.
    Put16(package, static_cast<quint16>(FCount));
    Put16(package, static_cast<quint16>(FCount));
    Put32(package, static_cast<quint32>(FDirectory.size()));
    // The directory's offset: it starts where the entries end.
    Put32(package, static_cast<quint32>(FEntries.size()));
    Put16(package, 0); // no comment
    return package;
}
