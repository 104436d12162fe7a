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
// alone turns them away; their low 15 bits are 0, so masked with PositionMask they still point at
// bytes that can be read.
using HashTable = std::array<std::int16_t, HashSize>;
constexpr int NoPosition = -32768;
constexpr int PositionMask = 0x7FFF;
static_assert(BufferMaxSize - 1 <= PositionMask);

// Counts the equal bytes at A and at the earlier B, at most MaxMatch and at most Left (the bytes
// from A to the end of the chunk).
int MatchLength(const std::uint8_t* A, const std::uint8_t* B, int Left)
{
    int size = 0;
    while (size < MaxMatch && size < Left && A[size] == B[size])
        ++size;
    return size;
}

// The same where at least MaxMatch bytes follow A, without a branch on the data. Three
// words of 7, 7 and 4 bytes cover the MaxMatch bytes; a bit set above each word's bytes keeps its
// difference from being zero, so the count of equal bytes needs no test for "all equal" (which the
// compiler would turn into a branch).
int FullMatchLength(const std::uint8_t* A, const std::uint8_t* B)
{
    const auto diff = [&](int at) {
        return qFromLittleEndian<std::uint64_t>(A + at) ^ qFromLittleEndian<std::uint64_t>(B + at);
    };
    const auto equalBytes = [](std::uint64_t difference, int bytes) {
        return std::countr_zero(difference | std::uint64_t{1} << (8 * bytes)) / 8;
    };
    const int first = equalBytes(diff(0), 7);
    const int second = equalBytes(diff(7), 7);
    // Bytes 14 .. 17: the upper half of the word at 10, so nothing past the match is read.
    const int third = equalBytes(diff(MaxMatch - 8) >> 32, 4);
    // Masks instead of conditions ((count + 1) / 8 is 1 just for a whole word of 7).
    const int behindFirst = second + (third & -((second + 1) >> 3));
    return first + (behindFirst & -((first + 1) >> 3));
}

// Whether the MinRun bytes from X on (which must be there) are all equal: exactly when each of two
// words agrees with itself moved on by one byte. Two word compares turn the usual short runs away.
inline bool StartsRun(const std::uint8_t* Source, int X)
{
    const auto sameAsNext = [&](int at) {
        return qFromLittleEndian<std::uint64_t>(Source + at)
               == qFromLittleEndian<std::uint64_t>(Source + at + 1);
    };
    return sameAsNext(X) && sameAsNext(X + MinRun - 9);
}

// Length of a run that StartsRun found at X, at most MaxRun.
int RunFrom(const std::uint8_t* Source, int X, int SourceSize)
{
    int size = MinRun;
    while (X + size < SourceSize && Source[X + size] == Source[X] && size < MaxRun)
        ++size;
    return size;
}

// Length of the run of bytes equal to Source[X] from X on, at most MaxRun, or 0 when it is shorter
// than MinRun (only longer runs become run items).
int RunLength(const std::uint8_t* Source, int X, int SourceSize)
{
    if (SourceSize - X < MinRun || !StartsRun(Source, X))
        return 0;
    return RunFrom(Source, X, SourceSize);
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
bool GetMatch(const std::uint8_t* Source, int X, int SourceSize, const std::uint16_t* Hashes,
              std::int16_t* Hash, int& Size, int& Pos)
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

namespace {
// A chunk being packed: where the encoder stands in it and in its block, and where the current
// control word goes.
struct TEncoder
{
    const std::uint8_t* source;
    int size;
    std::uint8_t* dest;
    // The output may grow up to the chunk's size; past that the chunk is stored.
    const std::uint8_t* outEnd;
    // The last position a whole match fits behind, so that no length needs capping.
    int lastFull;
    int x;
    std::uint8_t* out;
    std::uint8_t* control;
    // The control word's flags so far behind a leading 1, which reaches bit 16 when the word is full
    // (one register for both the flags and their count).
    std::uint32_t flags;
};

// The tables of one chunk: the last position per hash, and the hash at every position.
struct TEncoderTables
{
    HashTable hash;
    std::array<std::uint16_t, BufferMaxSize> hashes;
};

TEncoder StartEncoder(const std::uint8_t* Source, int SourceSize, std::uint8_t* Dest, TEncoderTables& Tables)
{
    Q_ASSERT(SourceSize <= BufferMaxSize);
    Tables.hash.fill(NoPosition);
    HashPositions(Source, SourceSize, Tables.hashes.data());
    Dest[0] = FLAG_Compress;
    return {Source, SourceSize, Dest, Dest + SourceSize, SourceSize - MaxMatch, 0, Dest + 3, Dest + 1, 1};
}

// Writes out a full control word and keeps the next one's place.
inline void StartItem(TEncoder& e)
{
    if (e.flags >= 1u << 16) {
        qToBigEndian(static_cast<std::uint16_t>(e.flags), e.control);
        e.control = e.out;
        e.out += 2;
        e.flags = 1;
    }
}

inline void PutRun(TEncoder& e, int Size)
{
    e.out[0] = 0;
    qToBigEndian(static_cast<std::uint16_t>(Size - MinRun), e.out + 1);
    e.out[3] = e.source[e.x];
    e.out += 4;
    e.x += Size;
    e.flags = (e.flags << 1) | 1;
}

inline bool OutputRoom(const TEncoder& e)
{
    return e.out <= e.outEnd;
}

inline bool FullRoom(const TEncoder& e)
{
    return e.x <= e.lastFull && OutputRoom(e);
}

// One item where FullRoom holds, chosen and written without a branch on the data: whether a match
// or a literal comes next is as good as random, and guessing wrong costs more than doing the work of
// both.
inline void FullItem(TEncoder& e, TEncoderTables& Tables)
{
    StartItem(e);
    if (StartsRun(e.source, e.x)) [[unlikely]] {
        PutRun(e, RunFrom(e.source, e.x, e.size));
        return;
    }
    const std::uint16_t hashValue = Tables.hashes[static_cast<std::size_t>(e.x)];
    const int candidate = Tables.hash[hashValue];
    Tables.hash[hashValue] = static_cast<std::int16_t>(e.x);
    const int distance = e.x - candidate;
    const int size = FullMatchLength(e.source + e.x, e.source + (candidate & PositionMask));
    // A candidate too far back cannot reach any length.
    const int minSize = distance < MaxDistance ? MinMatch : MaxMatch + 1;
    const int match = int(size >= minSize);
    const int ifMatch = -match;
    // A match's key (big-endian) or the literal, in one store; the byte behind a literal is
    // overwritten by the next item.
    const auto key = static_cast<std::uint16_t>((distance << 4) + size - MinMatch);
    const std::uint16_t literal = e.source[e.x];
    const auto item = static_cast<std::uint16_t>(literal ^ ((literal ^ ((key >> 8) | (key << 8))) & ifMatch));
    qToLittleEndian(item, e.out);
    e.x += 1 + ((size - 1) & ifMatch);
    e.out += 1 + match;
    e.flags = (e.flags << 1) | static_cast<std::uint32_t>(match);
}

// One item anywhere in the chunk, every length capped by the bytes left.
void CarefulItem(TEncoder& e, TEncoderTables& Tables)
{
    StartItem(e);
    int size = RunLength(e.source, e.x, e.size);
    int pos = 0;
    if (size >= MinRun) {
        PutRun(e, size);
    } else if (GetMatch(e.source, e.x, e.size, Tables.hashes.data(), Tables.hash.data(), size, pos)) {
        qToBigEndian(static_cast<std::uint16_t>(((e.x - pos) << 4) + (size - MinMatch)), e.out);
        e.out += 2;
        e.x += size;
        e.flags = (e.flags << 1) | 1;
    } else {
        *e.out++ = e.source[e.x++];
        e.flags <<= 1;
    }
}

// Packs what is left of the chunk and answers the block's length. The encoder comes by value so
// that its fields can stay in registers in the loops.
int Finish(TEncoder e, TEncoderTables& Tables)
{
    while (FullRoom(e))
        FullItem(e, Tables);
    while (e.x < e.size && OutputRoom(e))
        CarefulItem(e, Tables);
    // The last control word's flags move up to its first bits.
    const int items = std::bit_width(e.flags) - 1;
    qToBigEndian(static_cast<std::uint16_t>(e.flags << (16 - items)), e.control);
    // Packing would not save a byte: store the chunk.
    if (!OutputRoom(e)) {
        if (e.size > 0)
            std::memmove(e.dest + 1, e.source, static_cast<std::size_t>(e.size));
        e.dest[0] = FLAG_Copied;
        return e.size + 1;
    }
    return static_cast<int>(e.out - e.dest);
}
} // namespace

int Compression(const std::uint8_t* Source, int SourceSize, std::uint8_t* Dest)
{
    TEncoderTables tables;
    return Finish(StartEncoder(Source, SourceSize, Dest, tables), tables);
}

std::array<int, 2> CompressionPair(const std::uint8_t* Source, std::uint8_t* DestA, std::uint8_t* DestB)
{
    TEncoderTables tables[2];
    TEncoder a = StartEncoder(Source, BufferMaxSize, DestA, tables[0]);
    TEncoder b = StartEncoder(Source + BufferMaxSize, BufferMaxSize, DestB, tables[1]);
    // Each item waits for its loads (position, table entry, candidate bytes) one after the other;
    // the two chunks' items do not depend on each other, so the processor overlaps them.
    while (FullRoom(a) && FullRoom(b)) {
        FullItem(a, tables[0]);
        FullItem(b, tables[1]);
    }
    return {Finish(a, tables[0]), Finish(b, tables[1])};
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
