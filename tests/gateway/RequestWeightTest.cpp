// What the gateway finds a request to unpack to, before any server unpacks it.
#include "RequestWeight.h"
#include "Packing.h"
#include "RemoteWire.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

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

std::optional<std::uint64_t> Weight(const std::string& request)
{
    return RequestWeight::UnpackedBytes(request);
}
} // namespace

TEST(RequestWeightTest, APackedArgumentCountsByWhatItUnpacksTo)
{
    const QByteArray image(3 << 20, 'a');
    for (const QByteArray& packed : {Packing::PackLzrw1kh(image), Packing::PackLzhuf(image)}) {
        ASSERT_LT(packed.size(), image.size() / 10);
        for (const QVariantList& args :
             {QVariantList{packed, 0, 0}, QVariantList{QVariantList{1, QVariantList{packed}}}}) {
            const std::string request = Encoded(args);
            EXPECT_EQ(Weight(request), request.size() + image.size() - packed.size());
        }
    }
}

TEST(RequestWeightTest, OtherArgumentsCountByTheirOwnSize)
{
    struct TCase
    {
        const char* Name;
        QVariantList Args;
    };
    const TCase cases[] = {
        {"none", {}},
        {"numbers and texts", {1, 2.5, qlonglong(7), true, QStringLiteral("Dach"), QStringList{"a", "b"}}},
        {"bytes that are no image", {QByteArray(100000, 'x')}},
        {"an identifier without its length", {QByteArray("WRZL\x01", 5)}},
        // The server refuses such an image before it unpacks anything.
        {"a negative length", {StatedHeader("WRZL", -5)}},
        {"the identifier further in", {QByteArray("xWRZL\xff\xff\xff\x0f", 9)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string request = Encoded(c.Args);
        EXPECT_EQ(Weight(request), request.size());
    }
}

TEST(RequestWeightTest, AStatedLengthCountsWhateverFollowsIt)
{
    // A few bytes may state gigabytes: the gateway refuses by the statement, before unpacking.
    for (const char* id : {"WRZL", "!HZL"}) {
        const std::string request = Encoded({StatedHeader(id, 1 << 30), StatedHeader(id, 1 << 30)});
        EXPECT_EQ(Weight(request), request.size() + 2 * ((std::uint64_t{1} << 30) - 24));
    }
}

TEST(RequestWeightTest, MalformedRequestsWeighNothing)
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
        EXPECT_EQ(Weight(c.Request), std::nullopt);
    }
    EXPECT_TRUE(Weight(sound));
}
