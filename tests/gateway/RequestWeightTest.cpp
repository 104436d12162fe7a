// What the gateway finds a request to take once decoded and unpacked, before any server sees it.
#include "RequestWeight.h"
#include "AllocatedBytes.h"
#include "Packing.h"
#include "PropertyParameters.h"
#include "RemoteWire.h"

#include <QDebug>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
std::string Encoded(const QVariantList& args)
{
    return RemoteWire::EncodeRequest({QStringLiteral("{0C859112-A1A7-4337-BA1E-C96B3D26E860}"),
                                      QStringLiteral("calcAllPosibilities"), args})
        .toStdString();
}

// A packed image's header that states length, and a few bytes of blocks after it.
QByteArray StatedHeader(const char* id, std::int32_t length)
{
    QByteArray header(id, 4);
    const std::int32_t little = qToLittleEndian(length);
    header.append(reinterpret_cast<const char*>(&little), sizeof little);
    return header + QByteArray(16, '\x01');
}

std::uint64_t Weight(const std::string& request)
{
    return RequestWeight::Of(request);
}
} // namespace

TEST(RequestWeightTest, APackedArgumentCountsByWhatItUnpacksTo)
{
    const QByteArray image(3 << 20, 'a');
    for (const QByteArray& packed : {Packing::PackLzrw1kh(image), Packing::PackLzhuf(image)}) {
        ASSERT_LT(packed.size(), image.size() / 10);
        const QByteArray plain(packed.size(), 'x');
        for (const auto& args : {std::pair{QVariantList{packed, 0, 0}, QVariantList{plain, 0, 0}},
                                 std::pair{QVariantList{QVariantList{1, QVariantList{packed}}},
                                           QVariantList{QVariantList{1, QVariantList{plain}}}}}) {
            EXPECT_EQ(Weight(Encoded(args.first)) - Weight(Encoded(args.second)),
                      image.size() - packed.size());
        }
    }
}

TEST(RequestWeightTest, BytesThatAreNoImageCountByTheirOwnSize)
{
    const QByteArray cases[] = {
        QByteArray(100000, 'x'),
        // An identifier without its length.
        QByteArray("WRZL\x01", 5),
        // A negative length: the server refuses such an image before it unpacks anything.
        StatedHeader("WRZL", -5),
        QByteArray("xWRZL\xff\xff\xff\x0f", 9),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.left(9).toHex().toStdString());
        EXPECT_EQ(Weight(Encoded({bytes})), Weight(Encoded({QByteArray(bytes.size(), 'y')})));
    }
}

TEST(RequestWeightTest, AStatedLengthCountsWhateverFollowsIt)
{
    // A few bytes may state gigabytes: the gateway refuses by the statement, before unpacking.
    for (const char* id : {"WRZL", "!HZL"}) {
        const QByteArray header = StatedHeader(id, 1 << 30);
        const QByteArray plain(header.size(), 'x');
        EXPECT_EQ(Weight(Encoded({header, header})) - Weight(Encoded({plain, plain})),
                  2 * ((std::uint64_t{1} << 30) - 24));
    }
}

// A decoder builds what comes before the fault it finds; the property below measures it.
TEST(RequestWeightTest, MalformedRequestsWeighAtLeastTheirSize)
{
    const std::string sound = Encoded({QByteArray("abc"), QVariantList{1, 2}});
    std::string nested = Encoded({});
    nested.resize(nested.size() - 4);
    nested += std::string("\x01\x00\x00\x00", 4);
    for (int i = 0; i < 20; ++i)
        nested += std::string("\x08\x01\x00\x00\x00", 5);
    nested += '\x00';
    std::string countBeyond = sound;
    // The byte value's count, just after the argument count and its tag.
    const std::size_t count = sound.find("abc") - 4;
    countBeyond[count] = '\x7f';
    struct TCase
    {
        const char* Name;
        std::string Request;
    };
    const TCase cases[] = {
        {"empty", ""},
        {"another magic", "TXRS\x01"},
        {"cut short", sound.substr(0, sound.size() - 1)},
        {"a byte more", sound + "x"},
        {"a count beyond what remains", countBeyond},
        {"nested too deep", nested},
        {"an unknown tag",
         Encoded({}).substr(0, Encoded({}).size() - 4) + std::string("\x01\x00\x00\x00\x0a", 5)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_GE(Weight(c.Request), c.Request.size());
    }
}

// How a property's shrunk arguments are shown (found by their type's namespace).
static void showValue(const QVariantList& values, std::ostream& out)
{
    QString text;
    QDebug(&text) << values;
    out << text.toStdString();
}

namespace {
// Values of every kind the wire carries, lists of them nested up to Depth.
rc::Gen<QVariant> WireValue(int Depth)
{
    const auto text = rc::gen::map(rc::gen::arbitrary<std::string>(),
                                   [](const std::string& s) { return QString::fromStdString(s); });
    auto leaf = rc::gen::oneOf(
        rc::gen::just(QVariant()), rc::gen::just(QVariant::fromValue(nullptr)),
        rc::gen::map(rc::gen::arbitrary<bool>(), [](bool b) { return QVariant(b); }),
        rc::gen::map(rc::gen::arbitrary<std::int32_t>(), [](std::int32_t i) { return QVariant(i); }),
        rc::gen::map(rc::gen::arbitrary<double>(), [](double d) { return QVariant(d); }),
        rc::gen::map(text, [](const QString& s) { return QVariant(s); }),
        rc::gen::map(rc::gen::arbitrary<std::string>(),
                     [](const std::string& s) { return QVariant(QByteArray::fromStdString(s)); }),
        rc::gen::map(rc::gen::container<std::vector<QString>>(text), [](const std::vector<QString>& v) {
            return QVariant(QStringList(v.begin(), v.end()));
        }));
    // Long lists of values of a byte each.
    auto empties = rc::gen::map(rc::gen::inRange(0, 4000), [](int n) { return QVariant(QVariantList(n)); });
    if (Depth == 0)
        return rc::gen::oneOf(leaf, empties);
    // Nested lists shorter the deeper they lie.
    return rc::gen::oneOf(
        leaf, empties,
        rc::gen::scale(0.25, rc::gen::map(rc::gen::container<std::vector<QVariant>>(
                                              rc::gen::lazy([Depth] { return WireValue(Depth - 1); })),
                                          [](const std::vector<QVariant>& v) {
                                              return QVariant(QVariantList(v.begin(), v.end()));
                                          })));
}

// What decoding the request takes at its peak beyond what was held before.
std::int64_t DecodingPeak(const QByteArray& request)
{
    const std::int64_t before = AllocatedBytes::Now();
    AllocatedBytes::ResetPeak();
    try {
        RemoteWire::DecodeRequest(request);
    } catch (const ERemoteWireError&) {
    }
    return AllocatedBytes::Peak() - before;
}

// A decoder's own few blocks (the request, an error's text), beside what the values take.
constexpr std::int64_t OwnBlocks = 4096;
} // namespace

// The weight covers what decoding builds, whatever the values and their nesting, and for a message
// cut anywhere what is built before the fault. Counted by the bytes allocated at the peak.
TEST(RequestWeightTest, TheWeightCoversWhatDecodingTakes)
{
    CheckProperty(
        "RequestWeight",
        [] {
            const QVariantList args = *rc::gen::container<QVariantList>(WireValue(4));
            RC_PRE(args.size() <= RemoteWire::MaxArguments);
            QByteArray request =
                RemoteWire::EncodeRequest({QStringLiteral("{0C859112-A1A7-4337-BA1E-C96B3D26E860}"),
                                           QStringLiteral("getResQK_ENG"), args});
            if (*rc::gen::arbitrary<bool>())
                request.truncate(*rc::gen::inRange<qsizetype>(0, request.size()));
            const std::int64_t peak = DecodingPeak(request);
            RC_ASSERT(peak <= static_cast<std::int64_t>(Weight(request.toStdString())) + OwnBlocks);
        },
        PropertyParameters(300, 60));
}

TEST(RequestWeightTest, ValuesOfEveryShapeWeighWhatDecodingTakes)
{
    const struct
    {
        const char* Name;
        QVariantList Args;
    } cases[] = {
        // The property's shrunk case: a list of values of a byte each.
        {"a list of 128 empty values", {QVariant(QVariantList(128))}},
        {"a text", {QString(10000, QLatin1Char('t'))}},
        {"a list of short texts", {QStringList(1000, QStringLiteral("ab"))}},
        {"lists in lists", {QVariantList{QVariantList{QVariantList{1, 2.5, true}}, QVariantList{}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray request =
            RemoteWire::EncodeRequest({QStringLiteral("x"), QStringLiteral("y"), c.Args});
        EXPECT_LE(DecodingPeak(request),
                  static_cast<std::int64_t>(Weight(request.toStdString())) + OwnBlocks);
    }
}

TEST(RequestWeightTest, AMillionValuesOfAByteEachWeighWhatTheyTakeDecoded)
{
    // Sixteen lists one in the other, each stating as many items as bytes follow, the innermost
    // followed by a mebibyte of empty values: a mebibyte that takes 32 bytes a value decoded, and
    // took more while each list reserved room for its count before it read an item.
    constexpr int Empty = 1 << 20;
    constexpr int Depth = 16;
    QByteArray request = RemoteWire::EncodeRequest({QStringLiteral("x"), QStringLiteral("y"), {}});
    request.chop(4);
    const auto u32 = [&](std::uint32_t value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        request.append(bytes, 4);
    };
    u32(1);
    for (int i = 0; i < Depth; ++i) {
        request.append(char(RemoteWire::vtList));
        u32(static_cast<std::uint32_t>(Empty + 5 * (Depth - 1 - i)));
    }
    request.append(QByteArray(Empty, char(RemoteWire::vtEmpty)));
    const std::int64_t peak = DecodingPeak(request);
    EXPECT_LE(peak, static_cast<std::int64_t>(Weight(request.toStdString())));
    EXPECT_GT(Weight(request.toStdString()), std::uint64_t{32} * Empty);
}
