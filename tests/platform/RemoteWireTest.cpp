/*
 * Tests the binary format in which remote calls and their results travel. Requests and responses
 * are encoded and decoded again, compared with fixed bytes, cut short and malformed, and each
 * refusal must come as ERemoteWireError. One set of sample values feeds most tests, so a new kind
 * of value added there is covered by the round trip, the truncation, the parts and the taking
 * decoder together.
 */
#include "RemoteWire.h"

#include <QDate>
#include <gtest/gtest.h>

#include <limits>

using namespace RemoteWire;

namespace {
// Turns readable hex into bytes; the spaces only set the fields apart.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Includes pairs that are easily mixed up: an invalid variant and a null pointer, a null text and
// a text with content, a text with a leading byte order mark. The binary value has an explicit
// length because it starts with a zero byte.
QVariantList AllKinds()
{
    const QByteArray binary("\0\x01\xFF\r\n", 5);
    return {QVariant(),
            QVariant::fromValue(nullptr),
            QVariant(true),
            QVariant(false),
            QVariant(std::int32_t(-7)),
            QVariant(qlonglong(std::numeric_limits<qlonglong>::min())),
            QVariant(-0.125),
            QVariant(QStringLiteral("Größe & <name> \u20AC")),
            QVariant(QStringLiteral("\uFEFFmit Byte-Order-Mark")),
            QVariant(QString()),
            QVariant(binary),
            QVariant(QStringList{QStringLiteral("100001"), QStringLiteral("Haus"), QString()}),
            QVariant(QVariantList{1, QVariantList{QStringLiteral("x"), QVariant()}})};
}

void ExpectMalformed(const QByteArray& bytes, const char* what)
{
    EXPECT_THROW(DecodeRequest(bytes), ERemoteWireError) << what;
}
} // namespace

TEST(RemoteWireTest, RequestsAndResponsesRoundTrip)
{
    const TRemoteRequest request{QStringLiteral("{0C859112-A1A7-4337-BA1E-C96B3D26E860}"),
                                 QStringLiteral("getResQK_DEU"), AllKinds()};
    const TRemoteRequest back = DecodeRequest(EncodeRequest(request));
    EXPECT_EQ(back.ServerId, request.ServerId);
    EXPECT_EQ(back.Method, request.Method);
    ASSERT_EQ(back.Args.size(), request.Args.size());
    for (qsizetype i = 0; i < back.Args.size(); ++i)
        EXPECT_EQ(back.Args[i], request.Args[i]) << i;

    for (const QVariant& v : AllKinds()) {
        EXPECT_EQ(DecodeResponse(EncodeResponse(v)), v);
        // Equality alone may convert between types, so the type is compared as well.
        EXPECT_EQ(DecodeResponse(EncodeResponse(v)).typeId(), v.typeId()) << "Null stays apart from empty";
    }
    // An unsigned int does not keep its type: it comes back as a 64-bit integer.
    EXPECT_EQ(DecodeResponse(EncodeResponse(QVariant(5u))), QVariant(qlonglong(5)));
}

TEST(RemoteWireTest, LayoutIsLittleEndianWithLengthPrefixes)
{
    // After the magic come version 1, length 1 with "A", length 1 with "m", one argument, tag 02
    // and the value. 258 is 0x0102, so its bytes read 02 01 00 00.
    EXPECT_EQ(EncodeRequest({QStringLiteral("A"), QStringLiteral("m"), {QVariant(std::int32_t(258))}}),
              QByteArray("TXRQ") + Hex("01 01000000 41 01000000 6D 01000000 02 02010000"));
    // Tag 07, one entry, then its length. Lengths count UTF-8 bytes and not characters: the single
    // letter takes two, C3 A4.
    EXPECT_EQ(EncodeResponse(QStringList{QStringLiteral("ä")}),
              QByteArray("TXRS") + Hex("01 07 01000000 02000000 C3A4"));
}

TEST(RemoteWireTest, EveryTruncationIsRefused)
{
    const QByteArray full = EncodeRequest({QStringLiteral("srv"), QStringLiteral("m"), AllKinds()});
    // Tries each proper prefix, the empty one included, so no cut may pass as a shorter valid
    // message.
    for (qsizetype n = 0; n < full.size(); ++n)
        EXPECT_THROW(DecodeRequest(full.left(n)), ERemoteWireError) << n;
    const QByteArray response = EncodeResponse(QVariantList{AllKinds()});
    for (qsizetype n = 0; n < response.size(); ++n)
        EXPECT_THROW(DecodeResponse(response.left(n)), ERemoteWireError) << n;
}

TEST(RemoteWireTest, MalformedRequestsAreRefused)
{
    // Valid up to the argument count, so each case below adds a count and arguments with a single
    // fault. The huge counts must fail with this error and not with a failed allocation.
    const QByteArray head = QByteArray("TXRQ") + Hex("01 01000000 41 01000000 6D");
    ExpectMalformed(QByteArray("TXRS") + Hex("01 00000000 00000000 00000000"), "response magic");
    ExpectMalformed(QByteArray("TXRQ") + Hex("02 00000000 00000000 00000000"), "version");
    ExpectMalformed(head + Hex("00000000 00"), "trailing byte");
    ExpectMalformed(head + Hex("FFFFFFFF"), "huge argument count");
    // 0x41 is 65, and 65 one-byte arguments do follow, so only their number is wrong.
    ExpectMalformed(head + Hex("41000000") + QByteArray(65, '\0'), "more than 64 arguments");
    ExpectMalformed(head + Hex("01000000 07 FFFFFFFF"), "huge string list");
    ExpectMalformed(head + Hex("01000000 08 FFFFFFFF"), "huge list");
    ExpectMalformed(head + Hex("01000000 05 FFFFFFFF"), "huge string");
    // C3 opens a sequence of two bytes, but 28 can't continue it.
    ExpectMalformed(head + Hex("01000000 05 02000000 C328"), "invalid UTF-8");
    ExpectMalformed(head + Hex("01000000 01 02"), "boolean 2");
    ExpectMalformed(head + Hex("01000000 63"), "unknown tag");
    // 0x0101 is 257 and as many bytes follow, so nothing but the limit can refuse it.
    ExpectMalformed(QByteArray("TXRQ") + Hex("01 01010000") + QByteArray(257, 'x') + Hex("00000000 00000000"),
                    "server id too long");

    QByteArray nested = head + Hex("01000000");
    // Builds MaxNesting + 2 lists of one element each around a last value, so the message is
    // complete and only its depth is wrong.
    for (int i = 0; i <= MaxNesting + 1; ++i)
        nested += Hex("08 01000000");
    nested += Hex("00");
    ExpectMalformed(nested, "nesting");
}

TEST(RemoteWireTest, UnsupportedValuesCannotBeSent)
{
    EXPECT_THROW(EncodeResponse(QVariant(QDate(2024, 1, 1))), ERemoteWireError);
    QVariantList tooMany;
    // Counts up to and including MaxArguments, which makes one argument too many.
    for (std::uint32_t i = 0; i <= MaxArguments; ++i)
        tooMany << QVariant(1);
    EXPECT_THROW(EncodeRequest({QStringLiteral("s"), QStringLiteral("m"), tooMany}), ERemoteWireError);
    QVariant deep(1);
    for (int i = 0; i <= MaxNesting + 1; ++i)
        deep = QVariant(QVariantList{deep});
    EXPECT_THROW(EncodeResponse(deep), ERemoteWireError);
}

TEST(RemoteWireTest, ResponsePartsJoinToTheResponseAndShareLargeBytes)
{
    const QByteArray large(64 * 1024, 'L');
    const QByteArray other(20 * 1024, 'o');
    QVariantList values = AllKinds();
    values << QVariant(large)
           << QVariant(QVariantList{QStringLiteral("vor"), large, QByteArray("klein"), other, 7});
    for (const QVariant& v : values)
        EXPECT_EQ(EncodeResponseParts(v).join(), EncodeResponse(v)) << v.typeName();

    // The four parts are the bytes before the first block, the block itself, the bytes between the
    // two blocks, and the second block.
    const QByteArrayList parts = EncodeResponseParts(QVariant(QVariantList{large, 1, other}));
    ASSERT_EQ(parts.size(), 4);
    // Equal addresses prove the sharing; comparing the content would also succeed for a copy.
    EXPECT_EQ(parts[1].constData(), large.constData()) << "shared, not copied";
    EXPECT_EQ(parts[3].constData(), other.constData());
    EXPECT_THROW(EncodeResponseParts(QVariant(QDate(2024, 1, 1))), ERemoteWireError);
}

TEST(RemoteWireTest, DecodingByTakingGivesTheSameValues)
{
    QVariantList values = AllKinds();
    values << QVariant(QByteArray(100 * 1024, 'b')) << QVariant(QByteArray());
    for (const QVariant& v : values) {
        QByteArray message = EncodeResponse(v);
        const QVariant taken = DecodeResponseTaking(message);
        EXPECT_EQ(taken, v);
        EXPECT_EQ(taken.typeId(), v.typeId());
        // A successful decode uses the message up, so a caller must not need its bytes afterwards.
        EXPECT_TRUE(message.isEmpty());
    }

    // Malformed messages are refused as by DecodeResponse, and the bytes stay as they were.
    const QByteArray response = EncodeResponse(QVariant(QByteArray("abc")));
    // One byte too many, one too few, nothing after the version, and a request's magic in front of
    // a response.
    for (const QByteArray& bad : {response + "x", response.chopped(1), QByteArray("TXRS\x01", 5),
                                  QByteArray("TXRQ\x01\x06\0\0\0\0", 10)}) {
        QByteArray message = bad;
        EXPECT_THROW(DecodeResponseTaking(message), ERemoteWireError) << bad.toHex().constData();
        EXPECT_EQ(message, bad);
    }
}
