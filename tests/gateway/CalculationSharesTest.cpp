// The calculations' turns shared by their clients, by count and by what they reserve.
#include "CalculationShares.h"

#include <gtest/gtest.h>

#include <cstddef>

TEST(CalculationSharesTest, AClientsShareIsHalfOfTheCalculationsAndAsMuchOfTheMemory)
{
    const struct
    {
        int Calculations;
        std::size_t Bytes;
        int ShareOfCalculations;
        std::size_t ShareOfBytes;
    } cases[] = {
        // One at once: it takes all, leaving none waiting beside it.
        {1, 1000, 1, 1000}, {2, 1000, 1, 500}, {3, 900, 2, 600}, {8, 4096, 4, 2048}, {0, 1000, 1, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Calculations);
        EXPECT_EQ(TCalculationShares::ShareOfCalculations(c.Calculations), c.ShareOfCalculations);
        EXPECT_EQ(TCalculationShares::ShareOfBytes(c.Calculations, c.Bytes), c.ShareOfBytes);
    }
    // Without a bound of memory the share does not wrap.
    EXPECT_EQ(TCalculationShares::ShareOfBytes(8, std::size_t(-1)), std::size_t(-1) / 8 * 4 + 3);
}

TEST(CalculationSharesTest, OneClientReservingTheBoundLeavesTheOtherHalfToOthers)
{
    TCalculationShares shares(8, 1000);
    // Its share of the memory, not of the count, holds the first client: one reservation of half.
    ASSERT_TRUE(shares.MayStart("a", 500));
    shares.Started("a", 500);
    EXPECT_FALSE(shares.MayStart("a", 1));
    // A reservation beyond a share never starts.
    EXPECT_FALSE(shares.Fits(501));
    EXPECT_FALSE(shares.MayStart("b", 501));
    ASSERT_TRUE(shares.MayStart("b", 300));
    shares.Started("b", 300);
    ASSERT_TRUE(shares.MayStart("c", 200));
    shares.Started("c", 200);
    // The whole is reserved.
    EXPECT_FALSE(shares.MayStart("d", 1));
    EXPECT_EQ(shares.Reserved(), 1000u);
    shares.Ended("a", 500);
    EXPECT_TRUE(shares.MayStart("a", 500));
    EXPECT_TRUE(shares.MayStart("b", 200));
    EXPECT_FALSE(shares.MayStart("b", 201));
    EXPECT_EQ(shares.Computing(), 2);
}

TEST(CalculationSharesTest, CountsBoundTheTurnsAsBefore)
{
    TCalculationShares shares(4, 0);
    // Calculations that reserve nothing take turns by count: two of one client, four in all.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(shares.MayStart("a", 0));
        shares.Started("a", 0);
    }
    EXPECT_FALSE(shares.MayStart("a", 0));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(shares.MayStart("b", 0));
        shares.Started("b", 0);
    }
    EXPECT_FALSE(shares.MayStart("c", 0));
    shares.Ended("b", 0);
    EXPECT_TRUE(shares.MayStart("c", 0));
    EXPECT_FALSE(shares.MayStart("a", 0));
}
