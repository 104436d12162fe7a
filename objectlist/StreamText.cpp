/*
 * Turns text into the bytes of the image and back, picking the encoding by format version. Writing
 * and reading branch on the version in the same way, so a string must be read with the version it
 * was written with. Older versions pass through ToAnsi and FromAnsi, which share one table for the
 * bytes 0x80 to 0x9F.
 */
#include "StreamText.h"

#include <array>

namespace UniObject {
namespace {
// Windows-1252 assigns these characters to the bytes 0x80 to 0x9F; the rest matches Latin-1.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToAnsiChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The position in the table gives the byte: 0x20AC stands at index 0 and becomes 0x80, 0x0192
    // at index 3 becomes 0x83.
    for (size_t i = 0; i < Cp1252High.size(); ++i)
        if (Cp1252High[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}
} // namespace

QByteArray ToAnsi(const QString& Value)
{
    QByteArray bytes(Value.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Value.size(); ++i)
        bytes[i] = ToAnsiChar(Value[i].unicode());
    return bytes;
}

QString FromAnsi(const QByteArray& Bytes)
{
    QString text(Bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(Bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

void WriteStringToStream(TMemoryStream& Stream, const QString& Value, int Version)
{
    // Counts UTF-16 code units, which fits both encodings, as ToAnsi yields one byte per unit; a
    // surrogate pair becomes two question marks.
    Stream.WriteInt32(static_cast<std::int32_t>(Value.size()));
    if (Value.isEmpty())
        return;
    if (Version >= FirstUnicodeVersion) {
        // QString holds UTF-16 in host order; the image is little-endian.
        for (QChar c : Value)
            Stream.WriteUInt16(c.unicode());
    } else {
        const QByteArray bytes = ToAnsi(Value);
        Stream.Write(bytes.constData(), bytes.size());
    }
}

int ReadStringFromStream(TMemoryStream& Stream, int Version, QString& Value)
{
    const bool wide = Version >= FirstUnicodeVersion;
    const std::int32_t length = Stream.ReadCount(wide ? 2 : 1);
    Value.clear();
    if (length == 0)
        return 0;
    if (wide) {
        // UTF-16LE, as the stream's values are little-endian: one copy.
        Value.resize(length);
        // Widened before doubling, since a 32-bit product would overflow from a length of 2^30 on.
        Stream.ReadBuffer(Value.data(), qint64(length) * 2);
    } else {
        QByteArray bytes(length, Qt::Uninitialized);
        Stream.ReadBuffer(bytes.data(), length);
        Value = FromAnsi(bytes);
    }
    return length;
}

QString ReadString(TMemoryStream& Stream, int Version)
{
    QString value;
    ReadStringFromStream(Stream, Version, value);
    return value;
}

void RaiseStreamFormatError()
{
    throw EStreamError(QStringLiteral("Stream read error"));
}
} // namespace UniObject
