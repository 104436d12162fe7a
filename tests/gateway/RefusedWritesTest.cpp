/*
 * Checks that refused writes are counted per address, each count starting at one, unaffected by
 * other addresses.
 */
#include "RefusedWrites.h"

#include <gtest/gtest.h>

namespace {
TEST(RefusedWrites, CountsEachAddressOnItsOwn)
{
    TRefusedWrites refused;
    for (std::uint64_t i = 1; i <= 5; ++i)
        EXPECT_EQ(refused.Count("127.0.0.2"), i);
    EXPECT_EQ(refused.Count("::1"), 1u);
    EXPECT_EQ(refused.Count("127.0.0.2"), 6u);
}
} // namespace
