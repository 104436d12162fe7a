#pragma once

// Comparisons of points within a tolerance. Every helper takes the expected value first, then the
// actual one, as EXPECT_EQ does.

#include "CADTypes.h"

#include <gtest/gtest.h>

inline void ExpectPoint(const TPoint3D& expected, const TPoint3D& actual, double tolerance = 1e-9)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
