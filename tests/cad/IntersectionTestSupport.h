#pragma once

// What the intersection tests share: a point check and a square to cut.

#include "CADPointLists.h"
#include "CADTypes.h"

#include <gtest/gtest.h>

inline void ExpectPoint(const TPoint3D& p, double x, double y, double z = 0, double eps = 1e-9)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
    EXPECT_NEAR(p.z, z, eps);
}

inline const TPointList kSquare{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
