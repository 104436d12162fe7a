#include "Lzrw1kh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include <QtEndian>

namespace Lzrw1kh {
namespace {
constexpr int HashSize = 4096;
constexpr int MaxDistance = 4096;
constexpr int MaxMatch = 18;
constexpr int MinMatch = 3;
constexpr int MinRun = 16;
constexpr int MaxRun = 0xFFF;

// The last position seen per hash. Empty entries lie so far before the chunk that the distance test
// alone turns them away.
using HashTable = std::array<std::int16_t, HashSize>;
constexpr int NoPosition = -MaxDistance - 1;

// Counts the equal bytes at A and at the earlier B, at most MaxMatch and at most Left (the bytes
// from A to the end of the chunk). With room for three words behind A it compares eight bytes at
// a time and finds the first difference from the lowest differing bit.
int MatchLength(const std::uint8_t* A, const std::uint8_t* B, int Left)
{
    if (Left >= 24) {
        for (int k = 0; k < 24; k += 8) {
            const std::uint64_t diff =
                qFromLittleEndian<std::uint64_t>(A + k) ^ qFromLittleEndian<std::uint64_t>(B + k);
            if (diff != 0)
                return std::min(k + std::countr_zero(diff) / 8, MaxMatch);
        }
        return MaxMatch;
    }
    int size = 0;
    while (size < MaxMatch && size < Left && A[size] == B[size])
        ++size;
    return size;
}

// Length of the run of bytes equal to Source[X] from X on, at most MaxRun, or 0 when it is shorter
// than MinRun (only longer runs become run items). Two word compares turn the usual short runs
// away.
int RunLength(const std::uint8_t* Source, int X, int SourceSize)
{
    if (SourceSize - X < MinRun)
        return 0;
    // Bytes X .. X + 15 are all equal exactly when each of the two words agrees with itself moved
    // on by one byte.
    const auto sameAsNext = [&](int at) {
        return qFromLittleEndian<std::uint64_t>(Source + at)
               == qFromLittleEndian<std::uint64_t>(Source + at + 1);
    };
    if (!sameAsNext(X) || !sameAsNext(X + MinRun - 9))
        return 0;
    int size = MinRun;
    while (X + size < SourceSize && Source[X + size] == Source[X] && size < MaxRun)
        ++size;
    return size;
}

// The hash of the three bytes at every position of a chunk. Only bits 4..15 of the product are
// used, so 16-bit arithmetic gives the published values; the loop has no dependencies from one
// position to the next, so the compiler computes many at once (twice as many where the processor
// has the wider vectors).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void HashPositions(const std::uint8_t* Source, int SourceSize, std::uint16_t* Hashes)
{
    for (int x = 0; x + 2 < SourceSize; ++x) {
        const auto key = static_cast<std::uint16_t>((Source[x] << 8) ^ (Source[x + 1] << 4) ^ Source[x + 2]);
        Hashes[x] = static_cast<std::uint16_t>(static_cast<std::uint16_t>(key * 40543u) >> 4);
    }
}

// Looks up the last position with the same hash and measures the match there.
bool GetMatch(const std::uint8_t* Source, int X, int SourceSize, const std::uint16_t* Hashes, HashTable& Hash,
              int& Size, int& Pos)
{
    // Fewer than three bytes left: no match is possible, and none can follow, so the table entry
    // would never be used again.
    if (X + 2 >= SourceSize)
        return false;
    const std::uint16_t hashValue = Hashes[X];
    bool found = false;
    const int candidate = Hash[hashValue];
    if (X - candidate < MaxDistance) {
        Pos = candidate;
        Size = MatchLength(Source + X, Source + Pos, SourceSize - X);
        found = Size >= MinMatch;
    }
    Hash[hashValue] = static_cast<std::int16_t>(X);
    return found;
}

// Where a decoder stands: in the block, in the output, and in the current control word.
struct TDecodeState
{
    int x;
    int y;
    std::uint16_t command;
    int bit;
};

// The most input one item takes (a run), and the most output of a literal or a copy.
constexpr int MaxItemInput = 4;
// Wide moves may read and write this far past the bytes an item takes or produces.
constexpr int Slack = 16;
static_assert(MaxMatch + Slack >= 32, "a copy moves two blocks of 16");

bool GroupFits(const TDecodeState& s, int SourceSize)
{
    return SourceSize - s.x >= s.bit * MaxItemInput + Slack
           && BufferMaxSize - s.y >= s.bit * MaxMatch + Slack;
}

// Copies a match of Size bytes from Distance bytes back in blocks of fixed size when every block
// reads only bytes that are already there; the bytes written past Size are overwritten later. A
// near match goes byte by byte, as it repeats its own output.
inline void CopyMatch(std::uint8_t* Out, int Distance, int Size)
{
    if (Distance >= 16) {
        std::memcpy(Out, Out - Distance, 16);
        std::memcpy(Out + 16, Out + 16 - Distance, 16);
    } else if (Distance >= 8) {
        std::memcpy(Out, Out - Distance, 8);
        std::memcpy(Out + 8, Out + 8 - Distance, 8);
        std::memcpy(Out + 16, Out + 16 - Distance, 8);
    } else {
        for (int k = 0; k < Size; ++k)
            Out[k] = Out[k - Distance];
    }
}

// Decodes the items left in the current control word without bound checks on their bytes; the
// caller has checked GroupFits. Each step moves the literals in front of the next copy as one
// block of 16 (even when there are none), then the copy. A run checks its own length, and when it
// leaves too little room for the items behind it the group ends early so the caller goes on item
// by item. Answers false for a damaged item.
bool DecodeGroup(const std::uint8_t* Source, std::uint8_t* Dest, TDecodeState& s)
{
    int x = s.x;
    int y = s.y;
    std::uint16_t command = s.command;
    int bit = s.bit;
    for (;;) {
        const int literals = std::min(std::countl_zero(command), bit);
        std::memcpy(Dest + y, Source + x, 16);
        x += literals;
        y += literals;
        bit -= literals;
        if (bit == 0)
            break;
        command = static_cast<std::uint16_t>(command << (literals + 1));
        --bit;
        const int pos = (Source[x] << 4) + (Source[x + 1] >> 4);
        if (pos == 0) {
            const int size = ((Source[x + 1] & 0x0F) << 8) + Source[x + 2] + MinRun;
            if (size > BufferMaxSize - y)
                return false;
            std::memset(Dest + y, Source[x + 3], static_cast<std::size_t>(size));
            x += 4;
            y += size;
            if (BufferMaxSize - y < bit * MaxMatch + Slack)
                break;
        } else {
            const int size = (Source[x + 1] & 0x0F) + MinMatch;
            if (pos > y)
                return false;
            CopyMatch(Dest + y, pos, size);
            x += 2;
            y += size;
        }
        if (bit == 0)
            break;
    }
    s = {x, y, command, bit};
    return true;
}
} // namespace

int Compression(const std::uint8_t* Source, int SourceSize, std::uint8_t* Dest)
{
    Q_ASSERT(SourceSize <= BufferMaxSize);
    HashTable hash;
    hash.fill(NoPosition);
    std::array<std::uint16_t, BufferMaxSize> hashes;
    HashPositions(Source, SourceSize, hashes.data());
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
        int size = RunLength(Source, x, SourceSize);
        int pos = 0;
        if (size >= MinRun) {
            Dest[y] = 0;
            Dest[y + 1] = static_cast<std::uint8_t>((size - MinRun) >> 8);
            Dest[y + 2] = static_cast<std::uint8_t>(size - MinRun);
            Dest[y + 3] = Source[x];
            y += 4;
            x += size;
            command = static_cast<std::uint16_t>((command << 1) + 1);
        } else if (GetMatch(Source, x, SourceSize, hashes.data(), hash, size, pos)) {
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
    TDecodeState s{3, 0, static_cast<std::uint16_t>((Source[1] << 8) + Source[2]), 16};
    while (s.x < SourceSize) {
        if (s.bit == 0) {
            // A control word is always followed by at least one item.
            if (SourceSize - s.x < 3)
                return -1;
            s.command = static_cast<std::uint16_t>((Source[s.x] << 8) + Source[s.x + 1]);
            s.bit = 16;
            s.x += 2;
        }
        if (GroupFits(s, SourceSize)) {
            if (!DecodeGroup(Source, Dest, s))
                return -1;
            continue;
        }
        // Near the end of the block or of the output: one item at a time, every bound checked.
        if ((s.command & 0x8000) == 0) {
            if (s.y >= BufferMaxSize)
                return -1;
            Dest[s.y++] = Source[s.x++];
        } else {
            if (SourceSize - s.x < 2)
                return -1;
            const int pos = (Source[s.x] << 4) + (Source[s.x + 1] >> 4);
            if (pos == 0) {
                if (SourceSize - s.x < 4)
                    return -1;
                const int size = ((Source[s.x + 1] & 0x0F) << 8) + Source[s.x + 2] + MinRun;
                if (size > BufferMaxSize - s.y)
                    return -1;
                std::memset(Dest + s.y, Source[s.x + 3], static_cast<std::size_t>(size));
                s.x += 4;
                s.y += size;
            } else {
                const int size = (Source[s.x + 1] & 0x0F) + MinMatch;
                if (pos > s.y || size > BufferMaxSize - s.y)
                    return -1;
                for (int k = 0; k < size; ++k)
                    Dest[s.y + k] = Dest[s.y - pos + k];
                s.x += 2;
                s.y += size;
            }
        }
        s.command = static_cast<std::uint16_t>(s.command << 1);
        --s.bit;
    }
    return s.y;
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
