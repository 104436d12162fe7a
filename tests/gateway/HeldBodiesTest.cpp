// The rule by which request bodies share the bound of the bytes held at once.
#include "HeldBodies.h"

#include <gtest/gtest.h>

namespace {
// A bound of 800 bytes, bodies of normal size up to 100: large bodies hold at most 700 together, one
// address at most 400.
class HeldBodiesTest : public ::testing::Test
{
protected:
    THeldBodies held{800, 100};
};
} // namespace

TEST_F(HeldBodiesTest, LargeBodiesLeaveAnEighthForBodiesOfNormalSize)
{
    EXPECT_TRUE(held.Take("a", 0, 350));
    EXPECT_TRUE(held.Take("b", 0, 350));
    // A third large body would pass 700; one of normal size still fits, up to the whole bound.
    EXPECT_FALSE(held.Take("c", 0, 101));
    EXPECT_TRUE(held.Take("c", 0, 60));
    // Growing past the normal size brings what the body held into the large ones.
    EXPECT_FALSE(held.Take("c", 60, 41));
    EXPECT_TRUE(held.Take("d", 0, 40));
    EXPECT_FALSE(held.Take("e", 0, 1)) << "the bound of 800 is reached";
}

TEST_F(HeldBodiesTest, OneAddressHoldsAtMostHalfTheBound)
{
    EXPECT_TRUE(held.Take("a", 0, 300));
    EXPECT_TRUE(held.Take("a", 0, 100));
    EXPECT_FALSE(held.Take("a", 0, 1));
    EXPECT_FALSE(held.Take("a", 300, 1));
    EXPECT_TRUE(held.Take("b", 0, 1));
}

TEST_F(HeldBodiesTest, WhatABodyGivesBackCanBeTakenAgain)
{
    ASSERT_TRUE(held.Take("a", 0, 350));
    ASSERT_TRUE(held.Take("b", 0, 350));
    ASSERT_TRUE(held.Take("c", 0, 100));
    held.Give("a", 350);
    EXPECT_TRUE(held.Take("d", 0, 350));
    held.Give("c", 100);
    EXPECT_TRUE(held.Take("a", 0, 100));
    held.Give("b", 350);
    held.Give("d", 350);
    held.Give("a", 100);
    EXPECT_TRUE(held.Take("e", 0, 400));
    EXPECT_TRUE(held.Take("f", 0, 300));
}
