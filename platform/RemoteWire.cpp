/*
 * Turns calls and their results into bytes and back. Writer appends to a growing buffer and Reader
 * walks a received one. Each has a recursive Value built on the same tags, so a change to one
 * side's layout needs the same change on the other. A message is a magic and a version byte, then
 * the body, with integers low byte first and texts, byte values and lists behind a 32-bit count.
 * Both sides apply the same limits, and what they refuse leaves through Fail as an exception, so a
 * caller never receives half a message.
 */
#include "RemoteWire.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <utility>

// Defined here so that the class's virtual table and type information have one home, which
// catching it in another library can depend on.
ERemoteWireError::~ERemoteWireError() = default;

namespace RemoteWire {
namespace {
// The two magics differ in their last letter, so a response handed to DecodeRequest is refused at
// once instead of being read as a call.
constexpr char RequestMagic[4] = {'T', 'X', 'R', 'Q'};
constexpr char ResponseMagic[4] = {'T', 'X', 'R', 'S'};
// Reader::Magic accepts this value alone, so raising it cuts off peers that still send the old
// one.
constexpr std::uint8_t Version = 1;

// Being noreturn, it can end the default branch of Reader::Value, which has no value to return
// there.
[[noreturn]] void Fail(const QString& message)
{
    throw ERemoteWireError(message);
}

// Collects one message in FBytes. When a value is refused, the bytes written so far are dropped
// with the writer.
class Writer
{
public:
    void U8(std::uint8_t v) { FBytes.append(static_cast<char>(v)); }
    void U32(std::uint32_t v)
    {
        char bytes[4];
        PutU32(bytes, v);
        FBytes.append(bytes, 4);
    }
    void U64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Raw(const QByteArray& bytes)
    {
        // Checked before the cast to 32 bits, which would cut a larger size short: 2^32 + 5 bytes
        // would be announced as 5.
        if (bytes.size() > 0x7FFFFFFF)
            Fail(QStringLiteral("A value is too large to be sent"));
        U32(static_cast<std::uint32_t>(bytes.size()));
        // The count is already in FBytes, so the part closed here ends with it and the next part
        // is the bare bytes. A result of 20000 bytes gives a part of 10 bytes (magic 4, version 1,
        // tag 1, count 4) and one of 20000. FBytes starts empty again for whatever follows.
        if (FParts && bytes.size() >= SharedPartBytes) {
            FParts->append(std::exchange(FBytes, QByteArray()));
            FParts->append(bytes);
        } else {
            FBytes.append(bytes);
        }
    }
    // Encoded in place behind its count, which is filled in once the length is known: no copy of
    // the text is made (a response may carry thousands).
    void String(const QString& s)
    {
        // Plain ASCII, which most texts are, is its own UTF-8: copied without the encoder.
        if (IsAscii(s)) {
            // An offset is kept, not a pointer, because resize may move the buffer.
            const qsizetype start = FBytes.size();
            FBytes.resize(start + 4 + s.size());
            char* const out = FBytes.data() + start;
            PutU32(out, static_cast<std::uint32_t>(s.size()));
            const auto* const text = reinterpret_cast<const char16_t*>(s.constData());
            for (qsizetype i = 0; i < s.size(); ++i)
                out[4 + i] = static_cast<char>(text[i]);
            return;
        }
        // Room for the longest possible encoding is taken first and cut back once the true length
        // is known. The count is written last, through a fresh data() call. A lone "é" is one
        // character but ends up with a count of 2.
        const qsizetype start = FBytes.size();
        FBytes.resize(start + 4 + FEncoder.requiredSpace(s.size()));
        char* const text = FBytes.data() + start + 4;
        const qsizetype length = FEncoder.appendToBuffer(text, s) - text;
        if (length > 0x7FFFFFFF)
            Fail(QStringLiteral("A value is too large to be sent"));
        FBytes.resize(start + 4 + length);
        PutU32(FBytes.data() + start, static_cast<std::uint32_t>(length));
    }
    void Magic(const char (&magic)[4])
    {
        FBytes.append(magic, 4);
        U8(Version);
    }

    // The outermost value has depth 0 and each list adds one, so a value at depth 16 still passes
    // and one at 17 is refused. Reader::Value applies the same bound, so nesting accepted here is
    // accepted there.
    void Value(const QVariant& v, int depth)
    {
        if (depth > MaxNesting)
            Fail(QStringLiteral("A value is nested deeper than %1 levels").arg(MaxNesting));
        switch (v.typeId()) {
        case QMetaType::UnknownType: U8(vtEmpty); return;
        case QMetaType::Nullptr: U8(vtNull); return;
        case QMetaType::Bool:
            U8(vtBoolean);
            U8(v.toBool() ? 1 : 0);
            return;
        case QMetaType::Int:
            U8(vtInt32);
            U32(static_cast<std::uint32_t>(v.toInt()));
            return;
        // An unsigned value such as 4000000000 does not fit a signed 32-bit integer, so it travels
        // as 64 bits and arrives as a qlonglong.
        case QMetaType::UInt:
        case QMetaType::LongLong:
            U8(vtInt64);
            U64(static_cast<std::uint64_t>(v.toLongLong()));
            return;
        case QMetaType::Double:
            // The bit pattern is sent, not a text, so the number arrives without rounding.
            U8(vtDouble);
            U64(std::bit_cast<std::uint64_t>(v.toDouble()));
            return;
        case QMetaType::QString:
            U8(vtString);
            String(v.toString());
            return;
        case QMetaType::QByteArray:
            U8(vtBytes);
            Raw(v.toByteArray());
            return;
        // One tag covers the whole list and its items follow as bare counted texts, so an item
        // takes at least 4 bytes. Reader relies on that in Count(4).
        case QMetaType::QStringList: {
            const QStringList list = v.toStringList();
            U8(vtStringList);
            U32(static_cast<std::uint32_t>(list.size()));
            for (const QString& s : list)
                String(s);
            return;
        }
        // Items may differ in type, so each carries its own tag, and the smallest (empty or null)
        // is a single byte.
        case QMetaType::QVariantList: {
            const QVariantList list = v.toList();
            U8(vtList);
            U32(static_cast<std::uint32_t>(list.size()));
            for (const QVariant& item : list)
                Value(item, depth + 1);
            return;
        }
        // Other types, maps and unsigned 64-bit integers among them, are refused rather than
        // converted to something the receiver could mistake for the original.
        default: Fail(QStringLiteral("A value of type %1 cannot be sent").arg(QLatin1String(v.typeName())));
        }
    }

    QByteArray FBytes;
    // When set, large byte values become parts of their own, shared instead of copied; FBytes
    // then holds what follows the last of them.
    QByteArrayList* FParts = nullptr;

private:
    // Below this, a copy costs less than a part of its own.
    static constexpr qsizetype SharedPartBytes = 16 * 1024;

    static bool IsAscii(const QString& s)
    {
        // Longer texts than the format carries take the checked path.
        if (s.size() > 0x7FFFFFFF)
            return false;
        // The characters are combined with OR, so one at 0x80 or above shows in the result: 0x41 |
        // 0xE9 is 0xE9. A single comparison at the end then answers for the whole text.
        const auto* const text = reinterpret_cast<const char16_t*>(s.constData());
        char16_t any = 0;
        for (qsizetype i = 0; i < s.size(); ++i)
            any |= text[i];
        return any < 0x80;
    }
    // Shifting fixes the byte order whatever the machine's own: 258 becomes 02 01 00 00.
    static void PutU32(char* out, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<char>(v >> (8 * i));
    }

    // Stateless, so nothing carries over from one text to the next and one encoder serves the
    // whole message.
    QStringEncoder FEncoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

// Reads from bytes it does not own; every read checks what remains.
class Reader
{
public:
    // Just the address and size are kept, so the array must neither change nor go away while the
    // reader is in use.
    explicit Reader(const QByteArray& bytes)
        : FData(bytes.constData())
        , FSize(static_cast<std::size_t>(bytes.size()))
    {}

    std::size_t Remaining() const { return FSize - FPos; }
    // Compares with what is left instead of adding n to the position, so a huge n cannot overflow.
    // Since FPos moves only after this check, it never passes FSize and Remaining cannot wrap.
    void Need(std::size_t n) const
    {
        if (n > Remaining())
            Fail(QStringLiteral("The message ends too early (%1 bytes needed at offset %2, %3 left)")
                     .arg(n)
                     .arg(FPos)
                     .arg(Remaining()));
    }
    std::uint8_t PeekU8() const
    {
        Need(1);
        return static_cast<std::uint8_t>(FData[FPos]);
    }
    std::uint8_t U8()
    {
        Need(1);
        return static_cast<std::uint8_t>(FData[FPos++]);
    }
    std::uint32_t U32()
    {
        Need(4);
        const std::uint32_t v = qFromLittleEndian<std::uint32_t>(FData + FPos);
        FPos += 4;
        return v;
    }
    std::uint64_t U64()
    {
        Need(8);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t(static_cast<std::uint8_t>(FData[FPos++])) << (8 * i);
        return v;
    }
    // Copies, so the value may outlive the message.
    QByteArray Raw() { return RawView().toByteArray(); }
    // The counted bytes in place, valid as long as the message.
    QByteArrayView RawView()
    {
        const std::uint32_t n = U32();
        Need(n);
        const QByteArrayView out(FData + FPos, static_cast<qsizetype>(n));
        FPos += n;
        return out;
    }
    QString String()
    {
        const QByteArrayView raw = RawView();
        // Most texts are plain ASCII, which needs no validation and converts far faster.
        if (IsAscii(raw))
            return QString::fromLatin1(raw);
        // A leading byte-order mark is kept: texts travel unchanged.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // The decoder puts replacement characters in place of invalid bytes and goes on, so its
        // error state has to be asked for afterwards.
        QString text = decoder.decode(raw);
        if (decoder.hasError())
            Fail(QStringLiteral("A text is not valid UTF-8"));
        return text;
    }
    static bool IsAscii(QByteArrayView raw)
    {
        // Eight bytes at a time, then the rest.
        const char* p = raw.data();
        // The words are copied with memcpy because the text may start at an unaligned address. The
        // mask tests the top bit of all eight bytes; the leftover bytes go into the lowest one,
        // which it covers too.
        qsizetype left = raw.size();
        std::uint64_t any = 0;
        for (; left >= 8; p += 8, left -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            any |= word;
        }
        for (; left > 0; ++p, --left)
            any |= static_cast<unsigned char>(*p);
        return (any & 0x8080808080808080u) == 0;
    }
    // A count of items that each take at least minItemSize bytes.
    std::uint32_t Count(std::size_t minItemSize)
    {
        // Refuses an impossible count before a loop starts on it: 1000 texts need at least 4000
        // bytes, so with 40 left the message fails here.
        const std::uint32_t n = U32();
        if (std::size_t(n) * minItemSize > Remaining())
            Fail(QStringLiteral("A count of %1 items exceeds the %2 bytes left").arg(n).arg(Remaining()));
        return n;
    }
    void Magic(const char (&magic)[4], const char* what)
    {
        // Five bytes cover the magic and the version, so a shorter message gets this error and not
        // the one about an early end.
        if (Remaining() < 5 || std::memcmp(FData + FPos, magic, 4) != 0)
            Fail(QStringLiteral("Not a %1 of the web connection").arg(QLatin1String(what)));
        FPos += 4;
        const std::uint8_t version = U8();
        if (version != Version)
            Fail(QStringLiteral("Unsupported message version %1").arg(version));
    }
    void End() const
    {
        if (Remaining() != 0)
            Fail(QStringLiteral("%1 unexpected bytes follow the message").arg(Remaining()));
    }

    QVariant Value(int depth)
    {
        // Bounds the recursion. A nested list costs a message just 5 bytes a level, so without
        // this a small message could exhaust the stack.
        if (depth > MaxNesting)
            Fail(QStringLiteral("A value is nested deeper than %1 levels").arg(MaxNesting));
        const std::uint8_t tag = U8();
        switch (tag) {
        case vtEmpty: return QVariant();
        case vtNull: return QVariant::fromValue(nullptr);
        case vtBoolean: {
            const std::uint8_t b = U8();
            // Only 0 and 1 are accepted, so a boolean has exactly one encoding for each value.
            if (b > 1)
                Fail(QStringLiteral("A boolean holds %1").arg(b));
            return QVariant(b == 1);
        }
        // The cast brings the sign back: FF FF FF FF is read as 4294967295 and becomes -1.
        case vtInt32: return QVariant(static_cast<std::int32_t>(U32()));
        case vtInt64: return QVariant(static_cast<qlonglong>(U64()));
        case vtDouble: return QVariant(std::bit_cast<double>(U64()));
        case vtString: return QVariant(String());
        case vtBytes: return QVariant(Raw());
        case vtStringList: {
            const std::uint32_t n = Count(4);
            // The lists grow as their items come: room reserved for a stated count, in every list of
            // a nested value, took many times what the message held.
            QStringList list;
            for (std::uint32_t i = 0; i < n; ++i)
                list << String();
            return QVariant(list);
        }
        case vtList: {
            const std::uint32_t n = Count(1);
            QVariantList list;
            for (std::uint32_t i = 0; i < n; ++i)
                list << Value(depth + 1);
            return QVariant(list);
        }
        // The length of an unknown value cannot be told, so it cannot be skipped either.
        default: Fail(QStringLiteral("Unknown value tag %1").arg(tag));
        }
    }

private:
    const char* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// The length is counted in UTF-16 units, not in bytes sent. Encoder and decoder both call it, so a
// name over the limit fails before it is sent.
void CheckName(const QString& name, const char* what)
{
    if (name.size() > MaxNameLength)
        Fail(QStringLiteral("The %1 is longer than %2 characters")
                 .arg(QLatin1String(what))
                 .arg(MaxNameLength));
}
} // namespace

QByteArray EncodeRequest(const TRemoteRequest& request)
{
    CheckName(request.ServerId, "server id");
    CheckName(request.Method, "method name");
    if (request.Args.size() > qsizetype(MaxArguments))
        Fail(QStringLiteral("More than %1 arguments").arg(MaxArguments));
    Writer w;
    w.Magic(RequestMagic);
    w.String(request.ServerId);
    w.String(request.Method);
    w.U32(static_cast<std::uint32_t>(request.Args.size()));
    // Each argument starts again at depth 0; the argument list itself does not count as a level.
    for (const QVariant& arg : request.Args)
        w.Value(arg, 0);
    return w.FBytes;
}

QByteArray EncodeResponse(const QVariant& result)
{
    Writer w;
    w.Magic(ResponseMagic);
    w.Value(result, 0);
    return w.FBytes;
}

QByteArrayList EncodeResponseParts(const QVariant& result)
{
    QByteArrayList parts;
    Writer w;
    w.FParts = &parts;
    w.Magic(ResponseMagic);
    w.Value(result, 0);
    // After a result that is one large byte value nothing is left, and no empty part is added.
    if (!w.FBytes.isEmpty())
        parts.append(std::move(w.FBytes));
    return parts;
}

TRemoteRequest DecodeRequest(const QByteArray& bytes)
{
    Reader r(bytes);
    r.Magic(RequestMagic, "request");
    TRemoteRequest request;
    request.ServerId = r.String();
    CheckName(request.ServerId, "server id");
    request.Method = r.String();
    CheckName(request.Method, "method name");
    // One byte is the smallest argument, a lone tag.
    const std::uint32_t count = r.Count(1);
    if (count > MaxArguments)
        Fail(QStringLiteral("More than %1 arguments").arg(MaxArguments));
    for (std::uint32_t i = 0; i < count; ++i)
        request.Args << r.Value(0);
    r.End();
    return request;
}

QVariant DecodeResponse(const QByteArray& bytes)
{
    Reader r(bytes);
    r.Magic(ResponseMagic, "response");
    QVariant result = r.Value(0);
    r.End();
    return result;
}

QVariant DecodeResponseTaking(QByteArray& bytes)
{
    Reader r(bytes);
    r.Magic(ResponseMagic, "response");
    // Only a result that is itself a byte value can take over the buffer. Byte values inside a
    // list are copied by the ordinary path below.
    if (r.PeekU8() == vtBytes) {
        r.U8();
        const QByteArrayView value = r.RawView();
        // Must come before the buffer is changed: a message with trailing bytes then fails with
        // bytes still intact.
        r.End();
        // The offset of the value is the length of the header, 10 bytes. The view points into the
        // buffer and must not be used after this line.
        bytes.remove(0, value.data() - bytes.constData());
        return QVariant(std::exchange(bytes, QByteArray()));
    }
    QVariant result = r.Value(0);
    r.End();
    // Cleared only after the whole message proved well formed. The result holds its own copies by
    // then.
    bytes.clear();
    return result;
}
} // namespace RemoteWire
