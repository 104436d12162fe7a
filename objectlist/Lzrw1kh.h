#pragma once

// Kurt Haenen's LZRW1-KH block compressor. A block packs one chunk of at most 32768 bytes; its first
// byte tells a compressed block (0x40) from a stored one (0x80). Stored files depend on the exact
// bytes, so the compressor keeps the published match finder (hash of three bytes, one candidate
// per hash, runs of 16 and more before matches).

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace Lzrw1kh {
constexpr int BufferMaxSize = 32768;
constexpr std::uint8_t FLAG_Compress = 0x40;
constexpr std::uint8_t FLAG_Copied = 0x80;
// Room the compressor needs in Dest for a chunk of SourceSize bytes: it may write a few bytes past
// the chunk's size before it falls back to a stored block.
constexpr int DestSize(int SourceSize)
{
    return SourceSize + 16;
}

// Packs Source[0 .. SourceSize) (SourceSize <= BufferMaxSize) into Dest, which holds
// DestSize(SourceSize) bytes, and answers the block length (at most SourceSize + 1).
int Compression(const std::uint8_t* Source, int SourceSize, std::uint8_t* Dest);

// Packs the two whole chunks at Source (BufferMaxSize bytes each, one behind the other) into DestA
// and DestB, which hold DestSize(BufferMaxSize) bytes each, and answers both block lengths. The
// blocks are those Compression makes, in much less time than two calls take.
std::array<int, 2> CompressionPair(const std::uint8_t* Source, std::uint8_t* DestA, std::uint8_t* DestB);

// Unpacks one block of SourceSize bytes into Dest, which holds BufferMaxSize bytes, and answers the
// number of bytes produced, or -1 when the block is damaged (unknown flag, an item cut off, a
// distance before the chunk's start, more than BufferMaxSize bytes of output). Bytes of Dest past
// the answer may have been written over.
int Decompression(const std::uint8_t* Source, int SourceSize, std::uint8_t* Dest);

// The same for byte arrays: CompressBlock packs the first BufferMaxSize bytes at most;
// DecompressBlock appends to Output and answers false for a damaged block.
QByteArray CompressBlock(QByteArrayView Chunk);
bool DecompressBlock(QByteArrayView Block, QByteArray& Output);
} // namespace Lzrw1kh
