// The rule by which request bodies share the bound of the bytes held at once.
#include "HeldBodies.h"

#include <gtest/gtest.h>

namespace {
// A bound of 800 bytes, bodies of normal size up to 100: large bodies hold at most 700 together; one
// address at most 400 in large bodies and 400 in bodies of normal size.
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

TEST_F(HeldBodiesTest, ABodyThatDoesNotFitNamesTheNarrowestBoundItBreaks)
{
    // The server makes room at the bound named: a body of the same address, a large one, any one.
    ASSERT_TRUE(held.Take("a", 0, 350));
    ASSERT_TRUE(held.Take("b", 0, 350));
    EXPECT_EQ(held.Breaks("a", 350, 51), THeldBodies::bAddress);
    EXPECT_EQ(held.Breaks("c", 0, 101), THeldBodies::bLarge) << "also past the bound of all";
    EXPECT_EQ(held.Breaks("c", 0, 60), THeldBodies::bNone);
    ASSERT_TRUE(held.Take("c", 0, 100));
    EXPECT_EQ(held.Breaks("d", 0, 1), THeldBodies::bAll);
    held.Give("c", 100);
    EXPECT_EQ(held.Breaks("d", 0, 1), THeldBodies::bNone);
}

TEST_F(HeldBodiesTest, TheUploadsOfOneAddressHoldAtMostHalfTheBoundAndItsCallsGoOnBeside)
{
    EXPECT_TRUE(held.Take("a", 0, 300));
    EXPECT_FALSE(held.Take("a", 0, 101));
    EXPECT_TRUE(held.Take("a", 300, 100));
    EXPECT_FALSE(held.Take("a", 400, 1));
    // A body that grows past the normal size brings what it held into the address's uploads.
    EXPECT_TRUE(held.Take("a", 0, 60));
    EXPECT_FALSE(held.Take("a", 60, 41));
    // Its calls of normal size are not counted against its uploads; another address has its own half.
    EXPECT_TRUE(held.Take("a", 0, 100));
    EXPECT_TRUE(held.Take("b", 0, 200));
}

TEST_F(HeldBodiesTest, TheCallsOfNormalSizeOfOneAddressHoldAtMostHalfTheBound)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(held.Take("a", 0, 100));
    EXPECT_FALSE(held.Take("a", 0, 1));
    EXPECT_TRUE(held.Take("b", 0, 100));
    held.Give("a", 100);
    EXPECT_TRUE(held.Take("a", 0, 100));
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
