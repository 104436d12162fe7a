/*
 * Packs a block into a flag byte and groups of up to 16 items, each group led by a two-byte
 * command word, and unpacks it again. A command bit of 0 stands for a literal byte, 1 for a run or
 * a copy of earlier output. The two functions share no state, only this layout, so a change to an
 * item on one side needs its counterpart on the other.
 */
#pragma once

// The LZRW1-KH coder written plainly, one byte and one item at a time, as it is published. The
// library's coder takes shortcuts for speed; the tests hold it to this one byte for byte, and to
// the same verdict on damaged blocks.

#include "Lzrw1kh.h"

#include <array>
#include <cstring>

namespace Lzrw1khPlain {
// Returns the number of bytes in the finished block, at most SourceSize + 1. Dest needs room for
// SourceSize + 6 all the same, because the last round may still write a command word and a
// four-byte run before the size is checked.
inline int Compression(const std::uint8_t* Source, int SourceSize, std::uint8_t* Dest)
{
    std::array<int, 4096> hash;
    hash.fill(-1);
    Dest[0] = Lzrw1kh::FLAG_Compress;
    int x = 0;
    int y = 3;
    // z marks the place kept free for the current command word, whose bits are known only after
    // its items; the first items therefore start at 3.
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
        int run = 1;
        while (x + run < SourceSize && Source[x] == Source[x + run] && run < 0xFFF)
            ++run;
        int size = 0;
        int pos = -1;
        if (run < 16 && x + 2 < SourceSize) {
            const std::uint32_t key =
                (((std::uint32_t(Source[x]) << 4) ^ Source[x + 1]) << 4) ^ Source[x + 2];
            const std::uint32_t hashValue = ((40543u * key) >> 4) & 0x0FFFu;
            pos = hash[hashValue];
            // A distance below 4096 fits the 12 bits of a copy item. Different triples can share a
            // slot, so the bytes themselves are compared.
            if (pos != -1 && x - pos < 4096) {
                while (size < 18 && x + size < SourceSize && Source[x + size] == Source[pos + size])
                    ++size;
            }
            hash[hashValue] = x;
        }
        if (run >= 16) {
            // run - 16 is at most 4079, so the first 12 bits are zero. A copy never has distance
            // 0, which is how the decoder tells them apart. A run of 20 is stored as 00 00 04 and
            // the byte.
            Dest[y] = 0;
            Dest[y + 1] = static_cast<std::uint8_t>((run - 16) >> 8);
            Dest[y + 2] = static_cast<std::uint8_t>(run - 16);
            Dest[y + 3] = Source[x];
            y += 4;
            x += run;
            command = static_cast<std::uint16_t>((command << 1) + 1);
        } else if (size >= 3) {
            // Distance 5 and length 7 give 84, stored as 00 54; lengths 3 to 18 fit the low four
            // bits.
            const int key = ((x - pos) << 4) + (size - 3);
            Dest[y] = static_cast<std::uint8_t>(key >> 8);
            Dest[y + 1] = static_cast<std::uint8_t>(key);
            y += 2;
            x += size;
            command = static_cast<std::uint16_t>((command << 1) + 1);
        } else {
            Dest[y++] = Source[x++];
            command = static_cast<std::uint16_t>(command << 1);
        }
        ++bit;
    }
    // Moves the first item's bit to the top, where the decoder starts: five items are shifted by
    // 11.
    command = static_cast<std::uint16_t>(command << (16 - bit));
    Dest[z] = static_cast<std::uint8_t>(command >> 8);
    Dest[z + 1] = static_cast<std::uint8_t>(command);
    // The loop also ends here with input still unread once packing no longer saves anything, so
    // the block must be stored as a copy.
    if (y > SourceSize) {
        if (SourceSize > 0)
            std::memmove(Dest + 1, Source, static_cast<std::size_t>(SourceSize));
        Dest[0] = Lzrw1kh::FLAG_Copied;
        y = SourceSize + 1;
    }
    return y;
}

// Returns the unpacked length or -1. Dest must hold BufferMaxSize bytes and may be partly written
// when -1 comes back.
inline int Decompression(const std::uint8_t* Source, int SourceSize, std::uint8_t* Dest)
{
    const int max = Lzrw1kh::BufferMaxSize;
    if (SourceSize < 1)
        return -1;
    if (Source[0] == Lzrw1kh::FLAG_Copied) {
        if (SourceSize - 1 > max)
            return -1;
        std::memcpy(Dest, Source + 1, static_cast<std::size_t>(SourceSize - 1));
        return SourceSize - 1;
    }
    if (Source[0] != Lzrw1kh::FLAG_Compress || SourceSize < 3)
        return -1;
    int x = 3;
    int y = 0;
    std::uint16_t command = static_cast<std::uint16_t>((Source[1] << 8) + Source[2]);
    int bit = 16;
    while (x < SourceSize) {
        if (bit == 0) {
            // Two bytes of command word and at least one byte of an item must follow.
            if (SourceSize - x < 3)
                return -1;
            command = static_cast<std::uint16_t>((Source[x] << 8) + Source[x + 1]);
            bit = 16;
            x += 2;
        }
        if ((command & 0x8000) == 0) {
            if (y >= max)
                return -1;
            Dest[y++] = Source[x++];
        } else {
            if (SourceSize - x < 2)
                return -1;
            const int pos = (Source[x] << 4) + (Source[x + 1] >> 4);
            if (pos == 0) {
                if (SourceSize - x < 4)
                    return -1;
                const int size = ((Source[x + 1] & 0x0F) << 8) + Source[x + 2] + 16;
                if (size > max - y)
                    return -1;
                std::memset(Dest + y, Source[x + 3], static_cast<std::size_t>(size));
                x += 4;
                y += size;
            } else {
                const int size = (Source[x + 1] & 0x0F) + 3;
                if (pos > y || size > max - y)
                    return -1;
                // Source and target may overlap, so the order matters: distance 1 and length 5
                // repeat the last byte five times.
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
} // namespace Lzrw1khPlain
