#include "Lzrw1kh.h"

#include <array>
#include <cstring>

namespace Lzrw1kh {
namespace {
constexpr int HashSize = 4096;
constexpr int MaxDistance = 4096;
constexpr int MaxMatch = 18;
constexpr int MinMatch = 3;
constexpr int MinRun = 16;
constexpr int MaxRun = 0xFFF;

using HashTable = std::array<std::int16_t, HashSize>;

// Looks up the last position with the same hash and measures the match there. Only bits 4..15 of
// the product are used, so the result does not depend on the integer width.
bool GetMatch(const std::uint8_t* Source, int X, int SourceSize, HashTable& Hash, int& Size, int& Pos)
{
    // Fewer than three bytes left: no match is possible, and none can follow, so the table entry
    // would never be used again.
    if (X + 2 >= SourceSize)
        return false;
    const std::uint32_t key = (((std::uint32_t(Source[X]) << 4) ^ Source[X + 1]) << 4) ^ Source[X + 2];
    const std::uint32_t hashValue = ((40543u * key) >> 4) & 0x0FFFu;
    bool found = false;
    const int candidate = Hash[hashValue];
    if (candidate != -1 && X - candidate < MaxDistance) {
        Pos = candidate;
        Size = 0;
        while (Size < MaxMatch && X + Size < SourceSize && Source[X + Size] == Source[Pos + Size])
            ++Size;
        found = Size >= MinMatch;
    }
    Hash[hashValue] = static_cast<std::int16_t>(X);
    return found;
}
} // namespace

int Compression(const std::uint8_t* Source, int SourceSize, std::uint8_t* Dest)
{
    HashTable hash;
    hash.fill(-1);
    Dest[0] = FLAG_Compress;
    int x = 0;
    int y = 3;
    int z = 1;
    int bit = 0;
    std::uint16_t command = 0;
    while (x < SourceSize && y <= SourceSize) {
        if (bit > 15) {
            Dest[z] = static_cast<std::uint8_t>(command >> 8);
            Dest[z + 1] = static_cast<std::uint8_t>(command);
            z = y;
            bit = 0;
            y += 2;
        }
        int size = 1;
        while (x + size < SourceSize && Source[x] == Source[x + size] && size < MaxRun)
            ++size;
        int pos = 0;
        if (size >= MinRun) {
            Dest[y] = 0;
            Dest[y + 1] = static_cast<std::uint8_t>((size - MinRun) >> 8);
            Dest[y + 2] = static_cast<std::uint8_t>(size - MinRun);
            Dest[y + 3] = Source[x];
            y += 4;
            x += size;
            command = static_cast<std::uint16_t>((command << 1) + 1);
        } else if (GetMatch(Source, x, SourceSize, hash, size, pos)) {
            const int key = ((x - pos) << 4) + (size - MinMatch);
            Dest[y] = static_cast<std::uint8_t>(key >> 8);
            Dest[y + 1] = static_cast<std::uint8_t>(key);
            y += 2;
            x += size;
            command = static_cast<std::uint16_t>((command << 1) + 1);
        } else {
            Dest[y] = Source[x];
            ++y;
            ++x;
            command = static_cast<std::uint16_t>(command << 1);
        }
        ++bit;
    }
    command = static_cast<std::uint16_t>(command << (16 - bit));
    Dest[z] = static_cast<std::uint8_t>(command >> 8);
    Dest[z + 1] = static_cast<std::uint8_t>(command);
    if (y > SourceSize) {
        if (SourceSize > 0)
            std::memmove(Dest + 1, Source, static_cast<std::size_t>(SourceSize));
        Dest[0] = FLAG_Copied;
        y = SourceSize + 1;
    }
    return y;
}

int Decompression(const std::uint8_t* Source, int SourceSize, std::uint8_t* Dest)
{
    if (SourceSize < 1)
        return -1;
    if (Source[0] == FLAG_Copied) {
        const int size = SourceSize - 1;
        if (size > BufferMaxSize)
            return -1;
        if (size > 0)
            std::memcpy(Dest, Source + 1, static_cast<std::size_t>(size));
        return size;
    }
    if (Source[0] != FLAG_Compress || SourceSize < 3)
        return -1;
    int x = 3;
    int y = 0;
    std::uint16_t command = static_cast<std::uint16_t>((Source[1] << 8) + Source[2]);
    int bit = 16;
    while (x < SourceSize) {
        if (bit == 0) {
            // A control word is always followed by at least one item.
            if (SourceSize - x < 3)
                return -1;
            command = static_cast<std::uint16_t>((Source[x] << 8) + Source[x + 1]);
            bit = 16;
            x += 2;
        }
        if ((command & 0x8000) == 0) {
            if (y >= BufferMaxSize)
                return -1;
            Dest[y++] = Source[x++];
        } else {
            if (SourceSize - x < 2)
                return -1;
            const int pos = (Source[x] << 4) + (Source[x + 1] >> 4);
            if (pos == 0) {
                if (SourceSize - x < 4)
                    return -1;
                const int size = ((Source[x + 1] & 0x0F) << 8) + Source[x + 2] + MinRun;
                if (size > BufferMaxSize - y)
                    return -1;
                std::memset(Dest + y, Source[x + 3], static_cast<std::size_t>(size));
                x += 4;
                y += size;
            } else {
                const int size = (Source[x + 1] & 0x0F) + MinMatch;
                if (pos > y || size > BufferMaxSize - y)
                    return -1;
                // Byte by byte: the copy may overlap the bytes it produces.
                for (int k = 0; k < size; ++k)
                    Dest[y + k] = Dest[y - pos + k];
                x += 2;
                y += size;
            }
        }
        command = static_cast<std::uint16_t>(command << 1);
        --bit;
    }
    return y;
}

QByteArray CompressBlock(QByteArrayView Chunk)
{
    const int size = static_cast<int>(qMin<qsizetype>(Chunk.size(), BufferMaxSize));
    QByteArray block(DestSize(size), Qt::Uninitialized);
    const int length = Compression(reinterpret_cast<const std::uint8_t*>(Chunk.data()), size,
                                   reinterpret_cast<std::uint8_t*>(block.data()));
    block.truncate(length);
    return block;
}

bool DecompressBlock(QByteArrayView Block, QByteArray& Output)
{
    if (Block.size() > BufferMaxSize + 1)
        return false;
    const qsizetype start = Output.size();
    Output.resize(start + BufferMaxSize);
    const int produced =
        Decompression(reinterpret_cast<const std::uint8_t*>(Block.data()), static_cast<int>(Block.size()),
                      reinterpret_cast<std::uint8_t*>(Output.data() + start));
    Output.resize(start + qMax(produced, 0));
    return produced >= 0;
}
} // namespace Lzrw1kh
