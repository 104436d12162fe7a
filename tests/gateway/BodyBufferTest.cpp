// The bytes of a request body, in the heap while small and in a mapping of their own when large.
#include "BodyBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Bytes that differ from piece to piece, so that a piece lost or moved shows.
std::string Piece(std::size_t index, std::size_t size)
{
    std::string piece(size, 'a');
    for (std::size_t i = 0; i < size; ++i)
        piece[i] = static_cast<char>('a' + (index * 7 + i) % 26);
    return piece;
}
} // namespace

TEST(BodyBufferTest, BytesStayWholeWhileTheBodyGrowsOutOfTheHeapAndItsMappingGrows)
{
    // Growing by pieces, and after reserving a stated length; both cleared and used again.
    for (const std::size_t stated : {std::size_t(0), std::size_t(600 * 1024)}) {
        SCOPED_TRACE(stated);
        TBodyBuffer body;
        std::string expected;
        for (int round = 0; round < 2; ++round) {
            body.Reserve(stated);
            for (std::size_t i = 0; expected.size() < 3 * TBodyBuffer::SmallBytes; ++i) {
                const std::string piece = Piece(i, 1000 + i % 3000);
                body.Append(piece.data(), piece.size());
                expected += piece;
            }
            body.Append(nullptr, 0);
            EXPECT_EQ(body.Size(), expected.size());
            EXPECT_TRUE(body.View() == expected);
            body.Clear();
            EXPECT_EQ(body.Size(), 0u);
            expected.clear();
        }
    }
}
