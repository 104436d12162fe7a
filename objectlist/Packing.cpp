#include "Packing.h"

#include "Lzhuf.h"
#include "Lzrw1kh.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace Packing {
namespace {
const QString LineBreak = QStringLiteral("\r\n");

QString FailureText()
{
    return QStringLiteral("Beim Entschlüsseln bzw. Entpacken des Streams ist ein Fehler aufgetreten.");
}
QString NoMemoryText()
{
    return QStringLiteral("Packer - Es ist nicht genügend Speicher vorhanden!");
}
QString SizeText()
{
    return QStringLiteral("Packer - Fehler bei Größenbestimmung des Eingabestreames!");
}
QString DamagedText()
{
    return QStringLiteral("Packer - Die gepackten Daten sind unvollständig oder beschädigt!");
}
QString SizeMismatchText()
{
    return QStringLiteral(
        "Packer - Die Größe der entpackten Daten stimmt nicht mit der gespeicherten Größe überein!");
}
QString PasswordText()
{
    return QStringLiteral("Das Verschlüsseln mit einem Kennwort wird nicht unterstützt.");
}

QByteArray Header(QByteArrayView id, qsizetype unpackedSize)
{
    if (unpackedSize > std::numeric_limits<std::int32_t>::max())
        throw EPackerError(SizeText());
    QByteArray out;
    out.reserve(HeaderSize);
    out.append(id);
    const auto size = qToLittleEndian(static_cast<std::int32_t>(unpackedSize));
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    return out;
}

std::int32_t StoredSize(QByteArrayView image)
{
    if (image.size() < HeaderSize)
        throw EPackerError(DamagedText());
    const std::int32_t size = qFromLittleEndian<std::int32_t>(image.data() + 4);
    if (size < 0)
        throw EPackerError(DamagedText());
    return size;
}

// Compressed length of one full chunk taken from `at`, for the Auto decision.
int SampleLength(QByteArrayView image, qsizetype at)
{
    std::uint8_t dest[Lzrw1kh::DestSize(ChunkSize)];
    return Lzrw1kh::Compression(reinterpret_cast<const std::uint8_t*>(image.data() + at), ChunkSize, dest);
}

// The stored size is only believed up to a generous packing ratio (a damaged header must not
// reserve gigabytes).
constexpr qsizetype BelievedRatio = 16;
// Images of at least this many blocks unpack on several threads.
constexpr qsizetype ParallelBlocks = 32;
constexpr unsigned MaxUnpackThreads = 4;

struct TBlockPlace
{
    qsizetype pos;
    int length;
};

// The block whose length stands at Pos, with Pos moved behind it; nothing when the image ends
// before the block does or the block is longer than any chunk packs into.
std::optional<TBlockPlace> NextBlock(QByteArrayView image, qsizetype& Pos)
{
    if (image.size() - Pos < 2)
        return std::nullopt;
    const int length = qFromLittleEndian<std::uint16_t>(image.data() + Pos);
    if (length > image.size() - Pos - 2 || length > Lzrw1kh::BufferMaxSize + 1)
        return std::nullopt;
    const TBlockPlace place{Pos + 2, length};
    Pos = place.pos + length;
    return place;
}

// Where the blocks of a sound image of Size bytes lie: one per whole chunk and a shorter last one.
// Empty when the block lengths do not lead through the image that way.
std::vector<TBlockPlace> PlaceBlocks(QByteArrayView image, std::int32_t Size)
{
    const qsizetype count = Size / ChunkSize + 1;
    std::vector<TBlockPlace> places;
    places.reserve(static_cast<std::size_t>(count));
    qsizetype pos = HeaderSize;
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<TBlockPlace> block = NextBlock(image, pos);
        if (!block)
            return {};
        places.push_back(*block);
    }
    return places;
}

static_assert(ChunkSize == Lzrw1kh::BufferMaxSize, "a block's room is its chunk");

// Unpacks a large image's blocks on several threads. Every block but the last fills exactly one
// chunk, and the decoder writes only inside the chunk's room, so each block lands at its own place
// without touching another's. Answers false when any block is damaged or has another length than
// its place asks; the caller then unpacks one block after the other to report the fault.
bool UnpackInParallel(QByteArrayView image, std::int32_t Size, const std::vector<TBlockPlace>& Places,
                      QByteArray& Out)
{
    // The last block needs a whole chunk of room to unpack into.
    Out = QByteArray(qsizetype(Size) + Lzrw1kh::BufferMaxSize, Qt::Uninitialized);
    const auto* source = reinterpret_cast<const std::uint8_t*>(image.data());
    auto* dest = reinterpret_cast<std::uint8_t*>(Out.data());
    const std::size_t count = Places.size();
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        while (!failed.load(std::memory_order_relaxed)) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                return;
            const qsizetype at = qsizetype(i) * ChunkSize;
            const int expected = i + 1 < count ? ChunkSize : static_cast<int>(Size - at);
            const TBlockPlace& place = Places[i];
            if (Lzrw1kh::Decompression(source + place.pos, place.length, dest + at) != expected)
                failed.store(true, std::memory_order_relaxed);
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, MaxUnpackThreads);
    std::vector<std::jthread> helpers;
    try {
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads do the same work.
    }
    work();
    helpers.clear();
    if (failed.load())
        return false;
    Out.truncate(Size);
    return true;
}

QByteArray UnpackLzrw1kh(QByteArrayView image)
{
    const std::int32_t size = StoredSize(image);
    if (size <= image.size() * BelievedRatio && size / ChunkSize + 1 >= ParallelBlocks) {
        QByteArray out;
        const std::vector<TBlockPlace> places = PlaceBlocks(image, size);
        if (!places.empty() && UnpackInParallel(image, size, places, out))
            return out;
    }
    // The block behind the last one needs a whole chunk of room to unpack into. Reserving less
    // copied the whole image once as it grew.
    QByteArray out;
    out.reserve(qMin<qsizetype>(size, image.size() * BelievedRatio) + Lzrw1kh::BufferMaxSize);
    qsizetype pos = HeaderSize;
    int produced = 0;
    do {
        const std::optional<TBlockPlace> block = NextBlock(image, pos);
        if (!block)
            throw EPackerError(DamagedText());
        const qsizetype before = out.size();
        if (!Lzrw1kh::DecompressBlock(image.sliced(block->pos, block->length), out))
            throw EPackerError(DamagedText());
        produced = static_cast<int>(out.size() - before);
        // More data than announced: stop before it grows further.
        if (out.size() > size)
            throw EPackerError(SizeMismatchText());
    } while (produced == ChunkSize);
    if (out.size() != size)
        throw EPackerError(SizeMismatchText());
    return out;
}

QByteArray UnpackLzhuf(QByteArrayView image)
{
    const std::int32_t size = StoredSize(image);
    QByteArray out;
    if (!Lzhuf::Decode(image.sliced(HeaderSize), size, out))
        throw EPackerError(DamagedText());
    return out;
}

QString ExceptionText(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return NoMemoryText();
    return QString::fromLocal8Bit(e.what());
}

template <class E, class Step> QByteArray Guarded(Step step)
{
    try {
        return step();
    } catch (const std::exception& e) {
        throw E(FailureText() + LineBreak + ExceptionText(e));
    }
}
} // namespace

TPacker PackedWith(QByteArrayView Image)
{
    if (Image.size() < 4)
        return pkNone;
    const QByteArrayView id = Image.first(4);
    if (id == IdLzrw1kh)
        return pkLzrw1kh;
    if (id == IdLzhuf)
        return pkLzhuf;
    return pkNone;
}

TPacker ChoosePacker(QByteArrayView Image, TCompressMode Mode)
{
    switch (Mode) {
    case TCompressMode::Fast: return pkLzrw1kh;
    case TCompressMode::Good: return pkLzhuf;
    case TCompressMode::Auto: break;
    }
    const qsizetype length = Image.size();
    if (length <= AutoLzhufLimit)
        return pkLzhuf;
    // Two samples from the middle thirds, each starting on a chunk boundary; above the limit both
    // lie wholly inside the image.
    const qsizetype first = length / 3 / ChunkSize * ChunkSize;
    const qsizetype second = 2 * length / 3 / ChunkSize * ChunkSize;
    const qint64 packed = SampleLength(Image, first) + SampleLength(Image, second);
    return packed * 100 < qint64(AutoThreshold) * 2 * ChunkSize ? pkLzrw1kh : pkLzhuf;
}

QByteArray PackLzrw1kh(QByteArrayView Image)
{
    QByteArray out = Header(IdLzrw1kh, Image.size());
    // Room for the worst case (every chunk stored: length, flag and bytes) and for the spare bytes of
    // the two blocks a pair step packs, so the output never moves while it grows; only the pages
    // written are ever touched.
    const qsizetype chunks = Image.size() / ChunkSize + 1;
    out.reserve(HeaderSize + Image.size() + chunks * 3 + 2 * (2 + Lzrw1kh::DestSize(0)));
    const auto* source = reinterpret_cast<const std::uint8_t*>(Image.data());
    qsizetype pos = 0;
    // Two whole chunks at a time, packed side by side: the second block is packed behind room for
    // the largest first one and then moved up to it.
    constexpr int blockRoom = 2 + Lzrw1kh::DestSize(ChunkSize);
    while (Image.size() - pos >= 2 * ChunkSize) {
        const qsizetype at = out.size();
        out.resize(at + 2 * blockRoom);
        auto* dest = reinterpret_cast<std::uint8_t*>(out.data() + at);
        const auto [first, second] = Lzrw1kh::CompressionPair(source + pos, dest + 2, dest + blockRoom + 2);
        qToLittleEndian(static_cast<std::uint16_t>(first), dest);
        std::memmove(dest + 2 + first, dest + blockRoom, static_cast<std::size_t>(2 + second));
        qToLittleEndian(static_cast<std::uint16_t>(second), dest + 2 + first);
        out.resize(at + 4 + first + second);
        pos += 2 * ChunkSize;
    }
    int chunk = 0;
    // The last chunk is always short, so an image of whole chunks ends with an empty one.
    do {
        chunk = static_cast<int>(qMin<qsizetype>(ChunkSize, Image.size() - pos));
        const qsizetype at = out.size();
        out.resize(at + 2 + Lzrw1kh::DestSize(chunk));
        auto* dest = reinterpret_cast<std::uint8_t*>(out.data() + at);
        const int length = Lzrw1kh::Compression(source + pos, chunk, dest + 2);
        qToLittleEndian(static_cast<std::uint16_t>(length), dest);
        out.resize(at + 2 + length);
        pos += chunk;
    } while (chunk == ChunkSize);
    // A copy of the packed bytes rather than the working array shrunk in place: freeing the large
    // array whole lets the allocator keep its pages for the next image instead of mapping and
    // clearing fresh ones every time.
    return QByteArray(out.constData(), out.size());
}

QByteArray PackLzhuf(QByteArrayView Image)
{
    QByteArray out = Header(IdLzhuf, Image.size());
    out.append(Lzhuf::Encode(Image));
    return out;
}

QByteArray PackImage(QByteArrayView Image, TCompressMode Mode)
{
    return ChoosePacker(Image, Mode) == pkLzrw1kh ? PackLzrw1kh(Image) : PackLzhuf(Image);
}

QByteArray UnpackImage(QByteArrayView Image)
{
    switch (PackedWith(Image)) {
    case pkLzrw1kh: return UnpackLzrw1kh(Image);
    case pkLzhuf: return UnpackLzhuf(Image);
    case pkNone: break;
    }
    return Image.toByteArray();
}

QByteArray Pack(const QByteArray& Image, bool UsePacker, const QString& Passwort)
{
    return Guarded<ETravikWriteError>([&] {
        if (!Passwort.isEmpty())
            throw EPackerError(PasswordText());
        return UsePacker ? PackImage(Image, UniObject::PackMode) : Image;
    });
}

QByteArray Unpack(const QByteArray& Image, const QString& /*Passwort*/)
{
    return Guarded<ETravikReadError>(
        [&] { return PackedWith(Image) == pkNone ? Image : UnpackImage(Image); });
}

void Pack(TMemoryStream& Image, bool UsePacker, const QString& Passwort)
{
    QByteArray packed = Pack(Image.Bytes(), UsePacker, Passwort);
    if (!UsePacker)
        return;
    Image.Bytes() = std::move(packed);
    Image.SetPosition(0);
}

void Unpack(TMemoryStream& Image, const QString& Passwort)
{
    if (PackedWith(Image.Bytes()) == pkNone)
        return;
    QByteArray unpacked = Unpack(Image.Bytes(), Passwort);
    Image.Bytes() = std::move(unpacked);
    Image.SetPosition(0);
}
} // namespace Packing
