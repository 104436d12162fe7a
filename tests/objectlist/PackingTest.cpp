/*
 * Checks two packers, LZRW1-KH blocks and LZHUF streams, first on their own and then inside the
 * containers that Packing builds around them. Expected bytes written out by hand pin both formats,
 * and a second, plain LZRW1-KH coder serves as reference for packed blocks, unpacked bytes and
 * refusals. Test data comes from generators with fixed seeds, so a failure repeats on every run.
 * The container tests split, damage and rejoin packed images, then compare the result or the error
 * text with a simple reader that goes block after block. Some tests set the static members
 * PackMode and ErrorsAsMessage of UniObject, state they share with whatever else runs in the
 * process.
 */
#include "Packing.h"
#include "FuzzCorpus.h"
#include "FuzzTargets.h"
#include "Lzhuf.h"
#include "Lzrw1kh.h"
#include "Lzrw1khPlain.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace {
// Unpack and Pack put this text in front of the packer's own message when they raise, while
// UnpackImage raises the bare message. Tests that go through Unpack therefore expect FailurePrefix
// plus one of the texts below.
const QString FailurePrefix =
    QStringLiteral("Beim Entschlüsseln bzw. Entpacken des Streams ist ein Fehler aufgetreten.\r\n");
// Expected where the data cannot be read to its end: a cut header, a block that runs past the
// image, a refused block. An LZHUF image with a wrong size also ends here, because its stream then
// runs out or overshoots.
const QString DamagedText =
    QStringLiteral("Packer - Die gepackten Daten sind unvollständig oder beschädigt!");
// Expected for WRZL images whose blocks all decode but whose total differs from the size in the
// header.
const QString MismatchText = QStringLiteral(
    "Packer - Die Größe der entpackten Daten stimmt nicht mit der gespeicherten Größe überein!");

QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    // The fixed seed makes the bytes a pure function of size and seed, so a test can build the
    // same noise again instead of keeping it.
    QRandomGenerator rng(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(rng.bounded(256));
    return bytes;
}

// Bytes shaped like an object-list image: records with ids, doubles, short UTF-16 names and flags,
// similar but not equal from record to record.
QByteArray RecordImage(qsizetype size, quint32 seed = 7)
{
    static const char* const names[] = {"Dachneigung", "Sparrenabstand", "Modulbreite",   "Schneelast",
                                        "Windzone",    "Bezeichnung",    "Artikelnummer", "Höhe über NN"};
    // A call with the same size and seed gives the same image, which lets tests rebuild an image
    // for comparison. Size 0 skips the loop and gives an empty one.
    QRandomGenerator rng(seed);
    QByteArray out;
    // The loop can overshoot by less than one record. The longest takes 51 bytes (1 + 4 + 4 + 28
    // for a name of 14 characters + 8 + 1 + 5), so 256 spare bytes avoid a reallocation.
    out.reserve(size + 256);
    for (int id = 1; out.size() < size; ++id) {
        out.append('\x05');
        const std::int32_t le = qToLittleEndian(id);
        out.append(reinterpret_cast<const char*>(&le), 4);
        // The names hold umlauts in UTF-8. Going through QString makes the length count UTF-16
        // units, so the name takes twice that many bytes.
        const QString name = QString::fromUtf8(names[rng.bounded(8)]);
        const std::int32_t len = qToLittleEndian(static_cast<std::int32_t>(name.size()));
        out.append(reinterpret_cast<const char*>(&len), 4);
        out.append(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
        const double value = rng.bounded(100) * 0.5;
        out.append(reinterpret_cast<const char*>(&value), 8);
        out.append(static_cast<char>(rng.bounded(2)));
        out.append(QByteArray(static_cast<int>(rng.bounded(6)), '\0'));
    }
    // Cuts the last record wherever the size falls, so the image has exactly the requested length
    // and may end in the middle of a field.
    out.truncate(size);
    return out;
}

QByteArray DecodeBlock(const QByteArray& block, bool* ok = nullptr)
{
    // DecompressBlock appends to its output, so a fresh array holds the bytes of this block alone.
    // An empty result can mean an empty block or a refusal; only ok tells them apart.
    QByteArray out;
    const bool done = Lzrw1kh::DecompressBlock(block, out);
    if (ok)
        *ok = done;
    return out;
}

// The message of the library error that Unpack raises for the image, or an empty text.
QString UnpackFailure(const QByteArray& image)
{
    // Only the read error is caught. Any other exception leaves the function and fails the calling
    // test, so an empty text really means that Unpack returned.
    try {
        Packing::Unpack(image, QString());
    } catch (const ETravikReadError& e) {
        return e.Message();
    }
    return QString();
}

// Each entry keeps its flag byte but not the two length bytes before it. storedSize is the
// header's claim and is not compared with the blocks here.
struct Blocks
{
    std::int32_t storedSize = 0;
    QList<QByteArray> blocks;
};

// Splits a WRZL image into its blocks as the container describes them.
Blocks SplitWrzl(const QByteArray& image)
{
    Blocks result;
    EXPECT_TRUE(image.startsWith("WRZL"));
    result.storedSize = qFromLittleEndian<std::int32_t>(image.constData() + 4);
    qsizetype pos = 8;
    // For 57 52 5a 4c 00000000 0100 80 the loop starts at 8, reads length 1, takes the block 80
    // and stops at 11, the image's size.
    while (pos + 2 <= image.size()) {
        const int length = qFromLittleEndian<std::uint16_t>(image.constData() + pos);
        result.blocks << image.mid(pos + 2, length);
        pos += 2 + length;
    }
    // Catches a stray last byte as well as a last length that points past the end: mid() would
    // silently shorten that block, but pos would land beyond the image.
    EXPECT_EQ(pos, image.size());
    return result;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// LZRW1-KH blocks

TEST(Lzrw1kh, HandBuiltItemsDecode)
{
    // Control word 0001 1000 ...: three literals, a copy (distance 3, length 6), a run of 20 'z'.
    EXPECT_EQ(DecodeBlock(Hex("40 1800 61 62 63 0033 00 00 04 7a")),
              QByteArray("abcabcabc") + QByteArray(20, 'z'));
    // A copy that overlaps its own output, of the longest length (18).
    EXPECT_EQ(DecodeBlock(Hex("40 4000 78 001f")), QByteArray(19, 'x'));
    // The longest run (4095 + 16 from the decoder's point of view: 0x0fff + 16).
    EXPECT_EQ(DecodeBlock(Hex("40 8000 00 0f ff 41")), QByteArray(4111, 'A'));
    // A stored block and the empty stored block.
    EXPECT_EQ(DecodeBlock(Hex("80 41 42")), QByteArray("AB"));
    // The output is empty on success and on refusal alike, so this case needs the flag to prove
    // that a lone 80 is a valid block.
    bool ok = false;
    EXPECT_EQ(DecodeBlock(Hex("80"), &ok), QByteArray());
    EXPECT_TRUE(ok);
    // More than 16 items: a second control word follows the sixteenth item.
    EXPECT_EQ(DecodeBlock(Hex("40 0000 6162636465666768696a6b6c6d6e6f70 8000 0031")),
              QByteArray("abcdefghijklmnopnopn"));
}

TEST(Lzrw1kh, CompressesAsPublished)
{
    struct Case
    {
        QByteArray input;
        const char* block;
    };
    // A set bit in the control word, highest bit first, marks a copy or a run. A copy is distance
    // * 16 + length - 3, so 0033 means distance 3, length 6. Distance 0 marks a run whose length
    // is stored less 16: 0fef is 4079 + 16 = 4095 and 0379 is 889 + 16 = 905, together 5000. In
    // the last case 001b copies 14 bytes from distance 1, which with the first q makes 15.
    const Case cases[] = {
        {QByteArray(), "80"},
        {QByteArray("abcd"), "80 61626364"},                       // longer when compressed: stored
        {QByteArray("abcabcabc"), "40 1000 616263 0033"},          // literals, then one copy
        {QByteArray(20, 'a'), "40 8000 00 0004 61"},               // a run of 20
        {QByteArray(5000, '\0'), "40 c000 00 0fef 00 00 0379 00"}, // runs of 4095 and 905
        {QByteArray(15, 'q') + "rrr", "40 4000 71 001b 727272"},   // overlapping copy, short tail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.left(20).toStdString());
        const QByteArray block = Lzrw1kh::CompressBlock(c.input);
        EXPECT_EQ(block.toHex(' '), Hex(c.block).toHex(' '));
        EXPECT_EQ(DecodeBlock(block), c.input);
    }
}

TEST(Lzrw1kh, RoundTripsEveryChunkSize)
{
    const QByteArray text = RecordImage(Lzrw1kh::BufferMaxSize, 3);
    const QByteArray noise = RandomBytes(Lzrw1kh::BufferMaxSize, 4);
    // The sizes sit around the limits of the format: 16 items to a control word, copies of at most
    // 18 bytes, distances of at most 4095, and the full chunk of 32768.
    for (int size : {0, 1, 2, 3, 4, 15, 16, 17, 18, 19, 100, 4095, 4096, 4097, 32767, 32768}) {
        for (const QByteArray* source : {&text, &noise}) {
            const QByteArray chunk = source->left(size);
            const QByteArray block = Lzrw1kh::CompressBlock(chunk);
            // A chunk that does not shrink is stored behind one flag byte, so a block never
            // exceeds its chunk by more than that byte.
            ASSERT_LE(block.size(), size + 1);
            if (source == &noise && size > 0) {
                EXPECT_EQ(static_cast<std::uint8_t>(block[0]), Lzrw1kh::FLAG_Copied);
            }
            bool ok = false;
            EXPECT_EQ(DecodeBlock(block, &ok), chunk) << size;
            EXPECT_TRUE(ok);
        }
    }
}

TEST(Lzrw1kh, DamagedBlocksAreRefused)
{
    const char* const damaged[] = {
        "",                 // no flag byte
        "41 0000 61",       // unknown flag
        "40 00",            // control word cut off
        "40 8000 00",       // copy item cut off
        "40 8000 00 00 04", // run item cut off
        "40 8000 0033",     // distance 3 with nothing produced yet
    };
    for (const char* hex : damaged) {
        // Starts as the opposite of what is expected, so the check cannot pass on a leftover
        // value.
        bool ok = true;
        DecodeBlock(Hex(hex), &ok);
        EXPECT_FALSE(ok) << hex;
    }
    // A control word after sixteen items with no item behind it.
    bool ok = true;
    DecodeBlock(Hex("40 0000 6162636465666768696a6b6c6d6e6f70 8000"), &ok);
    EXPECT_FALSE(ok);

    // Output beyond one chunk: nine runs of 4111 bytes.
    QByteArray runs = Hex("40 ff80");
    // The control word ff80 has nine set bits, one for each run. Seven runs give 28777 bytes and
    // still fit; the eighth reaches 32888 and passes the limit of 32768.
    for (int i = 0; i < 9; ++i)
        runs += Hex("00 0f ff 41");
    DecodeBlock(runs, &ok);
    EXPECT_FALSE(ok);
    // A stored block longer than a chunk.
    DecodeBlock(Hex("80") + QByteArray(Lzrw1kh::BufferMaxSize + 1, 'x'), &ok);
    EXPECT_FALSE(ok);
    // Exactly one full chunk must still be accepted, which pins the limit from the other side.
    DecodeBlock(Hex("80") + QByteArray(Lzrw1kh::BufferMaxSize, 'x'), &ok);
    EXPECT_TRUE(ok);
}

namespace {
// Chunks of every shape the coder treats apart: noise, small alphabets, copies of every distance,
// long runs, record images, and sizes near the edges of its word compares.
std::vector<QByteArray> VariedChunks()
{
    std::vector<QByteArray> chunks;
    QRandomGenerator rng(41);
    for (int round = 0; round < 120; ++round) {
        // The first 40 chunks have the sizes 0 to 39, so every short length occurs. The later ones
        // take any size up to and including a full chunk, hence the + 1 for the exclusive bound.
        const int size = round < 40 ? round : static_cast<int>(rng.bounded(Lzrw1kh::BufferMaxSize + 1));
        QByteArray chunk(size, Qt::Uninitialized);
        const int alphabet = 1 + static_cast<int>(rng.bounded(20));
        for (int i = 0; i < size; ++i) {
            switch (round % 4) {
            case 0: chunk[i] = static_cast<char>(rng.bounded(256)); break;
            case 1: chunk[i] = static_cast<char>('a' + rng.bounded(alphabet)); break;
            case 2:
                // Three times in four the byte repeats one from 1 to 20 places back, which yields
                // many short copies at changing distances. The condition i > 20 keeps the index
                // inside the chunk: at i = 21 the farthest source is index 1.
                chunk[i] = i > 20 && rng.bounded(4) != 0 ? chunk[i - 1 - static_cast<int>(rng.bounded(20))]
                                                         : static_cast<char>(rng.bounded(alphabet));
                break;
            default:
                // A new value comes about once in 50 bytes, so the chunk consists mostly of runs,
                // many of them longer than the longest copy.
                chunk[i] =
                    i == 0 || rng.bounded(50) == 0 ? static_cast<char>(rng.bounded(256)) : chunk[i - 1];
                break;
            }
        }
        chunks.push_back(chunk);
    }
    chunks.push_back(RecordImage(Lzrw1kh::BufferMaxSize, 43));
    chunks.push_back(QByteArray(Lzrw1kh::BufferMaxSize, '\0'));
    return chunks;
}

// Both decoders' answers for a block: the length and the bytes produced.
void ExpectSameDecoding(const QByteArray& block)
{
    // Both buffers hold exactly one chunk, the most a block may produce. A decoder has to refuse a
    // block before writing past that.
    std::vector<std::uint8_t> fast(Lzrw1kh::BufferMaxSize);
    std::vector<std::uint8_t> plain(Lzrw1kh::BufferMaxSize);
    const auto* source = reinterpret_cast<const std::uint8_t*>(block.constData());
    const int size = static_cast<int>(block.size());
    const int produced = Lzrw1kh::Decompression(source, size, fast.data());
    // The return values must agree for refused blocks too. ASSERT leaves only this helper, so the
    // calling test goes on with its next block.
    ASSERT_EQ(produced, Lzrw1khPlain::Decompression(source, size, plain.data()))
        << block.toHex().left(80).data();
    // Only the bytes reported as produced are compared. What a decoder left in its buffer beyond
    // that count is not part of its answer, and a count of zero or less compares nothing.
    for (int i = 0; i < produced; ++i)
        ASSERT_EQ(fast[static_cast<size_t>(i)], plain[static_cast<size_t>(i)]) << i;
}
} // namespace

TEST(Lzrw1kh, PacksExactlyAsThePlainCoder)
{
    for (const QByteArray& chunk : VariedChunks()) {
        SCOPED_TRACE(chunk.size());
        const int size = static_cast<int>(chunk.size());
        // DestSize gives the room the coder needs for a chunk of this size, which is more than the
        // finished block may take up.
        std::vector<std::uint8_t> fast(static_cast<size_t>(Lzrw1kh::DestSize(size)));
        std::vector<std::uint8_t> plain(fast.size());
        const auto* source = reinterpret_cast<const std::uint8_t*>(chunk.constData());
        const int length = Lzrw1kh::Compression(source, size, fast.data());
        ASSERT_EQ(length, Lzrw1khPlain::Compression(source, size, plain.data()));
        // Equal lengths were asserted just before, so one length bounds both ranges. Bytes behind
        // the block are working space and may differ.
        EXPECT_TRUE(std::equal(fast.begin(), fast.begin() + length, plain.begin()));
    }
}

TEST(Lzrw1kh, UnpacksExactlyAsThePlainCoderAndRefusesTheSameBlocks)
{
    QRandomGenerator rng(47);
    // Sound blocks, and the same with bits flipped, bytes replaced or the end cut off.
    for (const QByteArray& chunk : VariedChunks()) {
        const QByteArray block = Lzrw1kh::CompressBlock(chunk);
        ExpectSameDecoding(block);
        // Six damaged versions of each block. All of them get one to four bit flips, and the odd
        // ones also lose their end, down to an empty block at the extreme.
        for (int variant = 0; variant < 6 && !block.isEmpty(); ++variant) {
            QByteArray damaged = block;
            // Two flips may hit the same bit and undo each other. That does no harm, since both
            // decoders only have to agree, not to refuse.
            for (int flips = 1 + static_cast<int>(rng.bounded(4)); flips > 0; --flips) {
                const auto at = static_cast<qsizetype>(rng.bounded(damaged.size()));
                damaged[at] = static_cast<char>(damaged[at] ^ (1 << rng.bounded(8)));
            }
            if (variant % 2 == 1)
                damaged.truncate(rng.bounded(damaged.size()));
            ExpectSameDecoding(damaged);
        }
    }
    // Made-up item streams: copies from any distance, runs of any length, cut anywhere; many of
    // them reach beyond the chunk or before its start.
    for (int round = 0; round < 3000; ++round) {
        QByteArray block = Hex("40");
        // Sets how many eighths of the set control bits become runs in this block: 0 gives copies
        // only, 7 mostly runs.
        const int runShare = static_cast<int>(rng.bounded(8));
        for (int group = 1 + static_cast<int>(rng.bounded(40)); group > 0; --group) {
            const auto command = static_cast<std::uint16_t>(rng.bounded(0x10000));
            // The control word goes out high byte first and its bits are used from 15 down to 0,
            // the order in which the decoder takes them. Any other order would pair items with the
            // wrong kind.
            block.append(static_cast<char>(command >> 8)).append(static_cast<char>(command));
            for (int bit = 15; bit >= 0; --bit) {
                if ((command >> bit & 1) == 0) {
                    block.append(static_cast<char>(rng.bounded(256)));
                } else if (static_cast<int>(rng.bounded(8)) < runShare) {
                    const int size = static_cast<int>(rng.bounded(4096));
                    // The size stays below 4096, so its high byte is at most 0f. The first byte
                    // and the upper half of the second are then zero, and that zero distance is
                    // what marks a run.
                    block.append('\0').append(static_cast<char>(size >> 8)).append(static_cast<char>(size));
                    block.append(static_cast<char>(rng.bounded(256)));
                } else {
                    // The distance is at least 1, because 0 would turn the item into a run. Half
                    // the copies reach back at most 30 bytes, so that many stay inside the output;
                    // the rest go up to 4095, often before the chunk's start.
                    const int distance = 1 + static_cast<int>(rng.bounded(rng.bounded(2) != 0 ? 30 : 4095));
                    // The low four bits hold the length less 3: distance 3 with 3 gives 0033, a
                    // copy of 6 bytes. The largest key is 4095 * 16 + 15 = 65535 and still fits in
                    // two bytes.
                    const int key = (distance << 4) + static_cast<int>(rng.bounded(16));
                    block.append(static_cast<char>(key >> 8)).append(static_cast<char>(key));
                }
            }
        }
        // At least the flag byte remains, so the cut falls among the control words and items or
        // leaves none.
        if (rng.bounded(2) != 0)
            block.truncate(1 + rng.bounded(block.size()));
        ExpectSameDecoding(block);
    }
}

// ---------------------------------------------------------------------------------------------
// LZHUF

TEST(Lzhuf, EncodesAsPublished)
{
    // Before any update every code has 8 or 9 bits; 'A' (leaf 65) is 111001101.
    EXPECT_EQ(Lzhuf::Encode("A").toHex(' '), QByteArray("e6 80"));
    // The stream carries no length and no end mark, so empty input gives no bytes at all. The
    // caller has to keep the size and hand it to Decode.
    EXPECT_TRUE(Lzhuf::Encode(QByteArray()).isEmpty());
    QByteArray out;
    EXPECT_TRUE(Lzhuf::Decode(Hex("e6 80"), 1, out));
    EXPECT_EQ(out, QByteArray("A"));
}

TEST(Lzhuf, MatchesReachIntoTheBlankFilledWindow)
{
    // Blanks match the window's initial content at once, so 60 blanks are a single match: length
    // code 313 (11000101), then position 59 as 000 and 111011.
    const QByteArray blanks(60, ' ');
    // Codes 0 to 255 are single bytes and 256 stands for length 3, so length 60, the longest
    // match, is 313. The 8 + 3 + 6 = 17 bits are padded with zeros to three bytes.
    const QByteArray stream = Lzhuf::Encode(blanks);
    EXPECT_EQ(stream.toHex(' '), QByteArray("c5 1d 80"));
    QByteArray out;
    ASSERT_TRUE(Lzhuf::Decode(stream, blanks.size(), out));
    EXPECT_EQ(out, blanks);
}

TEST(Lzhuf, RoundTrips)
{
    const QList<QByteArray> inputs = {
        QByteArray("x"),
        QByteArray("abcabcabcabcabcabc"),
        QByteArray(100000, 'z'),
        RecordImage(300000, 11), // long enough for the tree to be rebuilt several times
        RandomBytes(70000, 12),
        QByteArray(5000, ' ') + RandomBytes(100, 13) + QByteArray(5000, ' '),
    };
    for (const QByteArray& input : inputs) {
        const QByteArray stream = Lzhuf::Encode(input);
        // The output starts with six bytes of its own. A decoder that took its matches from the
        // output array, or cleared it first, would show up here.
        QByteArray out("prefix");
        ASSERT_TRUE(Lzhuf::Decode(stream, input.size(), out)) << input.size();
        EXPECT_EQ(out.mid(6), input) << "appends after what the output held";
        EXPECT_TRUE(out.startsWith("prefix"));
    }
}

TEST(Lzhuf, CutOffOrOverlongStreamsAreRefused)
{
    const QByteArray input = RecordImage(5000, 21);
    const QByteArray stream = Lzhuf::Encode(input);
    QByteArray out;
    // Even a stream short of its last byte must be refused. The output is cleared for every cut,
    // since Decode appends and may leave the bytes it got before failing.
    for (qsizetype cut : {qsizetype(0), qsizetype(1), stream.size() / 2, stream.size() - 1}) {
        out.clear();
        EXPECT_FALSE(Lzhuf::Decode(stream.left(cut), input.size(), out)) << cut;
        EXPECT_LT(out.size(), input.size());
    }
    // More bytes asked for than the stream holds.
    out.clear();
    EXPECT_FALSE(Lzhuf::Decode(stream, input.size() + 100, out));
    // A match that runs past the requested size.
    out.clear();
    const QByteArray blanks = Lzhuf::Encode(QByteArray(60, ' '));
    // The 60 blanks are one match, so a request for 30 ends inside it. Decode refuses instead of
    // handing out the first half.
    EXPECT_FALSE(Lzhuf::Decode(blanks, 30, out));
    // Trailing bytes after the stream are ignored.
    out.clear();
    EXPECT_TRUE(Lzhuf::Decode(stream + "garbage", input.size(), out));
    EXPECT_EQ(out, input);
}

// ---------------------------------------------------------------------------------------------
// Containers

TEST(Packing, EmptyImages)
{
    // The image is the identifier, the size 0, the block length 1 and the flag 80 of an empty
    // stored block. WRZL needs this block even for no data; LZHUF ends after its eight header
    // bytes.
    EXPECT_EQ(Packing::PackImage(QByteArray(), TCompressMode::Fast), Hex("5752 5a4c 00000000 0100 80"));
    EXPECT_EQ(Packing::PackImage(QByteArray(), TCompressMode::Good), Hex("2148 5a4c 00000000"));
    EXPECT_EQ(Packing::UnpackImage(Hex("5752 5a4c 00000000 0100 80")), QByteArray());
    EXPECT_EQ(Packing::UnpackImage(Hex("2148 5a4c 00000000")), QByteArray());
}

TEST(Packing, HundredBytesFastIsOneBlock)
{
    for (const QByteArray& image : {RecordImage(100), RandomBytes(100, 5)}) {
        const QByteArray packed = Packing::PackImage(image, TCompressMode::Fast);
        EXPECT_EQ(packed.left(8), Hex("5752 5a4c 64000000"));
        const Blocks blocks = SplitWrzl(packed);
        ASSERT_EQ(blocks.blocks.size(), 1);
        // Ten bytes come before the block: identifier, size and block length, with 4 + 4 + 2.
        EXPECT_EQ(qFromLittleEndian<std::uint16_t>(packed.constData() + 8), packed.size() - 10);
        const auto flag = static_cast<std::uint8_t>(blocks.blocks[0][0]);
        // Records shrink and get the flag 40, noise does not and is stored under 80. Building the
        // record image again tells the two apart, as the default seed is fixed.
        EXPECT_EQ(flag, image == RecordImage(100) ? 0x40 : 0x80);
        EXPECT_EQ(Packing::UnpackImage(packed), image);
    }
}

TEST(Packing, ChunkBoundaries)
{
    struct Case
    {
        qsizetype size;
        int blocks;
    };
    // The count is size / 32768 + 1. Reading goes on after every block that yields a whole chunk,
    // so 32768 bytes need a second, empty block as the end, while 100000 bytes take three whole
    // chunks and a rest of 1696.
    for (const Case c :
         {Case{32767, 1}, Case{32768, 2}, Case{32769, 2}, Case{65536, 3}, Case{65537, 3}, Case{100000, 4}}) {
        SCOPED_TRACE(c.size);
        const QByteArray image = RecordImage(c.size, static_cast<quint32>(c.size));
        const QByteArray packed = Packing::PackImage(image, TCompressMode::Fast);
        const Blocks blocks = SplitWrzl(packed);
        EXPECT_EQ(blocks.storedSize, c.size);
        EXPECT_EQ(blocks.blocks.size(), c.blocks);
        if (c.size % 32768 == 0) {
            EXPECT_TRUE(packed.endsWith(Hex("0100 80"))) << "whole chunks end with an empty block";
        }
        EXPECT_EQ(Packing::UnpackImage(packed), image);

        const QByteArray good = Packing::PackImage(image, TCompressMode::Good);
        EXPECT_TRUE(good.startsWith("!HZL"));
        EXPECT_LT(good.size(), packed.size()) << "LZHUF packs records tighter";
        EXPECT_EQ(Packing::UnpackImage(good), image);
    }
}

TEST(Packing, FastImagesHoldThePlainCodersBlocks)
{
    // Chunks of every kind side by side (whole chunks are packed two at a time, where one of the two
    // may be stored long before the other is done), and a short last chunk.
    QByteArray image;
    // The chunks have uneven sizes, so the packer's boundaries of 32768 fall anywhere within them,
    // and one block often mixes several kinds of data.
    for (const QByteArray& chunk : VariedChunks())
        image += chunk;
    image += RecordImage(20000, 44);
    // A multiple of the chunk size would end with an empty block instead of a short one, and the
    // short last chunk would go untested.
    ASSERT_NE(image.size() % Lzrw1kh::BufferMaxSize, 0);
    const Blocks blocks = SplitWrzl(Packing::PackImage(image, TCompressMode::Fast));
    ASSERT_EQ(blocks.blocks.size(), image.size() / Lzrw1kh::BufferMaxSize + 1);
    std::vector<std::uint8_t> plain(static_cast<size_t>(Lzrw1kh::DestSize(Lzrw1kh::BufferMaxSize)));
    for (qsizetype i = 0; i < blocks.blocks.size(); ++i) {
        const QByteArray chunk = image.mid(i * Lzrw1kh::BufferMaxSize, Lzrw1kh::BufferMaxSize);
        // The reference sees just this one chunk. Equal blocks therefore also show that nothing
        // carries over from the chunk before, which lets blocks be unpacked independently.
        const int length = Lzrw1khPlain::Compression(reinterpret_cast<const std::uint8_t*>(chunk.constData()),
                                                     static_cast<int>(chunk.size()), plain.data());
        EXPECT_EQ(blocks.blocks[i], QByteArray(reinterpret_cast<const char*>(plain.data()), length)) << i;
    }
}

TEST(Packing, LargeBlankAndIncompressibleImagesRoundTrip)
{
    const QByteArray large = RecordImage(1'200'000, 17);
    const QByteArray noise = RandomBytes(200'000, 18);
    // Packs far tighter than the unpacker reserves room for in advance.
    const QByteArray blank(1'000'000, '\0');
    for (const QByteArray* image : {&large, &noise, &blank}) {
        for (TCompressMode mode : {TCompressMode::Fast, TCompressMode::Good}) {
            const QByteArray packed = Packing::PackImage(*image, mode);
            EXPECT_EQ(Packing::UnpackImage(packed), *image);
            if (image == &noise) {
                // The bound is 225016 bytes. Stored blocks need far less, 8 bytes of header and 3
                // for each of 7 blocks; the eighth on top leaves room for LZHUF, whose codes for
                // noise can take 9 bits a byte.
                EXPECT_LE(packed.size(), image->size() + image->size() / 8 + 16)
                    << "incompressible data grows little";
            } else {
                EXPECT_LT(packed.size(), image->size() / 2);
            }
        }
    }
}

namespace {
using TOutcome = std::variant<QByteArray, QString>;

// The container read one block after the other, as its format describes it: the bytes, or the
// text of the fault.
TOutcome UnpackBlockByBlock(const QByteArray& image)
{
    // Expects the eight header bytes to be present and does not look at the identifier. The
    // callers below alter images only from byte 4 on.
    const std::int32_t size = qFromLittleEndian<std::int32_t>(image.constData() + 4);
    QByteArray out;
    qsizetype pos = 8;
    qsizetype produced = 0;
    do {
        if (image.size() - pos < 2)
            return DamagedText;
        const int length = qFromLittleEndian<std::uint16_t>(image.constData() + pos);
        pos += 2;
        if (length > image.size() - pos)
            return DamagedText;
        const qsizetype before = out.size();
        // Blocks are appended to one output, so the gain over before is what this block produced.
        // On a refusal the bytes gathered so far are dropped and only the text is returned.
        if (!Lzrw1kh::DecompressBlock(image.mid(pos, length), out))
            return DamagedText;
        pos += length;
        produced = out.size() - before;
        // Checked after every block, so an overrun is reported before a fault in a later block.
        // Which text wins depends on this order, and the side-by-side unpacking has to match it.
        if (out.size() > size)
            return MismatchText;
    } while (produced == 32768);
    // A block shorter than a chunk ends the reading. Whatever follows it is never looked at, so a
    // short block in the middle shows up here as a wrong total.
    if (out.size() != size)
        return MismatchText;
    return out;
}

// The variant keeps bytes and error text apart, so an image that unpacks can never compare equal
// to one that fails.
TOutcome UnpackOutcome(const QByteArray& image)
{
    try {
        return Packing::UnpackImage(image);
    } catch (const EPackerError& e) {
        return e.Message();
    }
}

// The reverse of SplitWrzl, except that the size is written as given, true or not, and the blocks
// may be altered. Each block must stay below 65536 bytes to fit its length field.
QByteArray JoinWrzl(std::int32_t storedSize, const QList<QByteArray>& blocks)
{
    QByteArray image("WRZL");
    const std::int32_t size = qToLittleEndian(storedSize);
    image.append(reinterpret_cast<const char*>(&size), 4);
    for (const QByteArray& block : blocks) {
        const std::uint16_t length = qToLittleEndian(static_cast<std::uint16_t>(block.size()));
        image.append(reinterpret_cast<const char*>(&length), 2);
        image.append(block);
    }
    return image;
}
} // namespace

// Large images unpack their blocks side by side; whatever the damage, the outcome is the one of
// reading block after block.
TEST(Packing, LargeImagesUnpackAsBlockByBlock)
{
    const QByteArray image = RecordImage(33 * 32768 + 1234, 37);
    const QByteArray packed = Packing::PackImage(image, TCompressMode::Fast);
    const Blocks blocks = SplitWrzl(packed);
    ASSERT_EQ(blocks.blocks.size(), 34);
    EXPECT_EQ(UnpackOutcome(packed), TOutcome(image));

    struct Case
    {
        const char* what;
        QByteArray image;
        QString text;
    };
    QList<QByteArray> shortMiddle = blocks.blocks;
    // Block 20 now yields two bytes and so ends the reading at 20 * 32768 + 2 = 655362 bytes,
    // short of the stored 1082578.
    shortMiddle[20] = Hex("80 41 42");
    QList<QByteArray> farMiddle = blocks.blocks;
    // The first item of the block's first control word that is a copy, sent before the chunk.
    farMiddle[7] = Hex("40 8000 7ff0") + farMiddle[7].mid(3);
    // With the size a chunk less, 1049810, the 33rd block brings the output to 1081344 and
    // overruns it. With the last block missing, the 33rd still yields a whole chunk, so another
    // length is expected and not found.
    const Case cases[] = {
        {"size one more", JoinWrzl(blocks.storedSize + 1, blocks.blocks), MismatchText},
        {"size a chunk less", JoinWrzl(blocks.storedSize - 32768, blocks.blocks), MismatchText},
        {"short block in the middle", JoinWrzl(blocks.storedSize, shortMiddle), MismatchText},
        {"copy from before its chunk", JoinWrzl(blocks.storedSize, farMiddle), DamagedText},
        {"last block missing", JoinWrzl(blocks.storedSize, blocks.blocks.mid(0, 33)), DamagedText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnpackOutcome(c.image), TOutcome(c.text)) << c.what;
        EXPECT_EQ(UnpackBlockByBlock(c.image), TOutcome(c.text)) << c.what;
    }

    QRandomGenerator rng(41);
    for (int round = 0; round < 30; ++round) {
        QByteArray damaged = packed;
        for (int flips = 1 + rng.bounded(3); flips > 0; --flips) {
            // Starting at 4 leaves the identifier whole, so every damaged image is still read as
            // WRZL. Size, block lengths and block contents can all be hit.
            const auto at = 4 + rng.bounded(damaged.size() - 4);
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << rng.bounded(8)));
        }
        EXPECT_EQ(UnpackOutcome(damaged), UnpackBlockByBlock(damaged)) << round;
    }
}

TEST(Packing, AutoChoosesByPackedSamples)
{
    struct Case
    {
        QByteArray image;
        Packing::TPacker packer;
    };
    // The limit of 98304 is three chunks. The two mixed layouts are ten chunks long, 327680 bytes:
    // the thirds at 109226 and 218453 round down to the chunks at 98304 and 196608, just where the
    // odd chunks stand. In the image of a million bytes the first sample falls in records and the
    // second in noise, and LZHUF is chosen.
    const Case cases[] = {
        {QByteArray(98303, 'a'), Packing::pkLzhuf}, // small images always LZHUF
        {QByteArray(), Packing::pkLzhuf},
        {QByteArray(98304, 'a'), Packing::pkLzrw1kh}, // samples shrink to almost nothing
        {RandomBytes(98304, 9), Packing::pkLzhuf},    // samples do not shrink
        {RecordImage(500000) + RandomBytes(500000, 10), Packing::pkLzhuf},
        // Only the two sampled chunks count: at 1/3 and 2/3, each on a chunk boundary.
        {RandomBytes(98304, 8) + QByteArray(32768, 'x') + RandomBytes(65536, 8) + QByteArray(32768, 'y')
             + RandomBytes(98304, 9),
         Packing::pkLzrw1kh},
        {QByteArray(98304, 'a') + RandomBytes(32768, 8) + QByteArray(65536, 'a') + RandomBytes(32768, 9)
             + QByteArray(98304, 'a'),
         Packing::pkLzhuf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image.size());
        EXPECT_EQ(Packing::ChoosePacker(c.image, TCompressMode::Auto), c.packer);
        const QByteArray packed = Packing::PackImage(c.image, TCompressMode::Auto);
        EXPECT_TRUE(packed.startsWith(c.packer == Packing::pkLzhuf ? "!HZL" : "WRZL"));
        EXPECT_EQ(Packing::UnpackImage(packed), c.image);
    }
    // With a fixed mode neither size nor samples matter: the same contents get the opposite packer
    // on each side of the limit.
    EXPECT_EQ(Packing::ChoosePacker(QByteArray(98303, 'a'), TCompressMode::Fast), Packing::pkLzrw1kh);
    EXPECT_EQ(Packing::ChoosePacker(QByteArray(98304, 'a'), TCompressMode::Good), Packing::pkLzhuf);
}

TEST(Packing, PackFollowsPackModeAndFlag)
{
    // PackMode is static, so the value found here is put back below. Otherwise later tests would
    // pack with the last mode set here.
    const TCompressMode saved = UniObject::PackMode;
    const QByteArray image = RecordImage(1000);
    EXPECT_EQ(Packing::Pack(image, false, QString()), image);
    UniObject::PackMode = TCompressMode::Good;
    EXPECT_TRUE(Packing::Pack(image, true, QString()).startsWith("!HZL"));
    UniObject::PackMode = TCompressMode::Fast;
    EXPECT_TRUE(Packing::Pack(image, true, QString()).startsWith("WRZL"));
    // Auto takes LZHUF because 1000 bytes lie far below the limit for sampling.
    UniObject::PackMode = TCompressMode::Auto;
    EXPECT_TRUE(Packing::Pack(image, true, QString()).startsWith("!HZL"));
    UniObject::PackMode = saved;

    // The identifier decides on reading, whatever the mode.
    EXPECT_EQ(Packing::Unpack(Packing::PackImage(image, TCompressMode::Good), QString()), image);

    // Runs with the restored mode, so the WRZL expected below requires that Fast was in force when
    // the test began.
    TMemoryStream stream(image);
    // A position other than 0 shows that Pack takes the whole stream, not just the part behind the
    // position, and rewinds it afterwards.
    stream.SetPosition(10);
    Packing::Pack(stream, true, QString());
    EXPECT_TRUE(stream.Bytes().startsWith("WRZL"));
    EXPECT_EQ(stream.Position(), 0);
    Packing::Unpack(stream, QString());
    EXPECT_EQ(stream.Bytes(), image);
    EXPECT_EQ(stream.Position(), 0);
    stream.SetPosition(7);
    // The stream holds a plain image by now, which has no identifier, so Unpack must touch neither
    // its bytes nor its position.
    Packing::Unpack(stream, QString());
    Packing::Pack(stream, false, QString());
    EXPECT_EQ(stream.Bytes(), image);
    EXPECT_EQ(stream.Position(), 7) << "a stream that is left alone keeps its position";
}

TEST(Packing, OtherBeginningsStayUnchanged)
{
    // Identifiers count only when all four bytes match. The list has beginnings that are too short
    // and others whose fourth byte is off by one, 4d or 4b in place of 4c.
    for (const char* hex : {"", "57", "57525a", "57525a4d 00000000", "01 45ADF44E", "2148 5a4b 0000"}) {
        const QByteArray image = Hex(hex);
        EXPECT_EQ(Packing::PackedWith(image), Packing::pkNone) << hex;
        EXPECT_EQ(Packing::Unpack(image, QString()), image) << hex;
    }
}

TEST(Packing, PasswordsAreRefusedOnWriting)
{
    MessageCollector collector; // message mode: still raised
    UniObject::ErrorsAsMessage = true;
    try {
        Packing::Pack(RecordImage(10), true, QStringLiteral("geheim"));
        // Reached only if Pack returns. Without it, a password that was silently ignored would
        // pass the test.
        FAIL() << "no exception";
    } catch (const ETravikWriteError& e) {
        EXPECT_EQ(e.Message(), FailurePrefix
                                   + QStringLiteral("Das Verschlüsseln mit einem Kennwort wird "
                                                    "nicht unterstützt."));
    }
    EXPECT_TRUE(collector.messages.isEmpty());
}

TEST(Packing, DamagedImagesRaiseTheReadError)
{
    MessageCollector collector;
    UniObject::ErrorsAsMessage = true;
    struct Case
    {
        const char* what;
        QByteArray image;
        QString text;
    };
    const QByteArray hundred = Packing::PackImage(RecordImage(100), TCompressMode::Fast);
    QByteArray sizePlusOne = hundred;
    // Byte 4 is the lowest byte of the little-endian size, so 100 becomes 101 and the blocks stay
    // as they were.
    sizePlusOne[4] = 101;
    QByteArray sizeMinusOne = hundred;
    sizeMinusOne[4] = 99;
    QByteArray lzhufPlusOne = Packing::PackImage(RecordImage(100), TCompressMode::Good);
    lzhufPlusOne[4] = 101;
    // Blanks instead of records, because they pack as matches of 60 and 40. A size of 99 then ends
    // inside the second match and is refused, whereas a stream that ended with a single byte could
    // stop cleanly at 99.
    QByteArray lzhufMinusOne = Packing::PackImage(QByteArray(100, ' '), TCompressMode::Good);
    lzhufMinusOne[4] = 99;
    const QByteArray twoChunks = Packing::PackImage(RecordImage(65536), TCompressMode::Fast);

    // Sizes and lengths are little-endian: 00000080 is negative, 0281 is 33026 and 0180 is 32769,
    // a flag byte plus a full chunk. That last block yields a whole chunk, so another must follow,
    // and its absence is the fault.
    const Case cases[] = {
        {"header cut off", Hex("5752 5a4c 640000"), DamagedText},
        {"negative size", Hex("5752 5a4c ffffffff 0100 80"), DamagedText},
        {"negative lzhuf size", Hex("2148 5a4c 00000080"), DamagedText},
        {"no block", Hex("5752 5a4c 00000000"), DamagedText},
        {"empty block", Hex("5752 5a4c 00000000 0000"), DamagedText},
        {"block longer than the rest", Hex("5752 5a4c 02000000 0500 80 41 42"), DamagedText},
        {"block longer than a chunk", Hex("5752 5a4c 00000000 0281") + QByteArray(33026, '\x80'),
         DamagedText},
        {"distance before the chunk", Hex("5752 5a4c 03000000 0500 40 8000 0030"), DamagedText},
        {"size too large", sizePlusOne, MismatchText},
        {"size too small", sizeMinusOne, MismatchText},
        {"missing end block", twoChunks.left(twoChunks.size() - 3), DamagedText},
        {"lzhuf size too large", lzhufPlusOne, DamagedText},
        {"lzhuf size too small", lzhufMinusOne, DamagedText},
        {"stored block of a chunk, no end", Hex("5752 5a4c 00800000 0180 80") + QByteArray(32768, 'x'),
         DamagedText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnpackFailure(c.image), FailurePrefix + c.text) << c.what;
    }
    EXPECT_TRUE(collector.messages.isEmpty()) << "raised, never shown";
}

TEST(Packing, EveryCutOffImageFails)
{
    const QByteArray image = RecordImage(40000, 23);
    for (TCompressMode mode : {TCompressMode::Fast, TCompressMode::Good}) {
        const QByteArray packed = Packing::PackImage(image, mode);
        // Starts at 4 because a shorter piece has no full identifier and would come back unchanged
        // instead of failing. Every cut within 64 bytes of either end is tried, where header and
        // end block lie; in between, steps of 97 keep the run short.
        for (qsizetype cut = 4; cut < packed.size(); cut += (cut < 64 || packed.size() - cut < 64) ? 1 : 97)
            EXPECT_FALSE(UnpackFailure(packed.left(cut)).isEmpty()) << cut;
    }
}

TEST(Packing, CorruptedImagesNeverCrash)
{
    const QByteArray image = RecordImage(70000, 29);
    QRandomGenerator rng(31);
    for (TCompressMode mode : {TCompressMode::Fast, TCompressMode::Good}) {
        const QByteArray packed = Packing::PackImage(image, mode);
        for (int round = 0; round < 200; ++round) {
            QByteArray damaged = packed;
            for (int flips = 1 + rng.bounded(4); flips > 0; --flips) {
                const auto at = 4 + rng.bounded(damaged.size() - 4);
                damaged[at] = static_cast<char>(damaged[at] ^ (1 << rng.bounded(8)));
            }
            try {
                const QByteArray out = Packing::UnpackImage(damaged);
                // Damage may go unnoticed, as a changed literal does, so success is allowed. The
                // length must then still match the size in the header, which may itself have been
                // changed.
                EXPECT_EQ(out.size(), qFromLittleEndian<std::int32_t>(damaged.constData() + 4));
            } catch (const EPackerError&) {
            }
        }
    }
}

TEST(Packing, FuzzCorpusReplays)
{
    // Each corpus goes with the target of its own coder, so the two names must not be swapped.
    ReplayFuzzCorpus(QStringLiteral("lzrw1kh"), FuzzLzrw1kh);
    ReplayFuzzCorpus(QStringLiteral("lzhuf"), FuzzLzhuf);
}
