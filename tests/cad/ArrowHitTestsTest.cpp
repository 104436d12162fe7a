// The hit tests of the faceted arrows.
#include "ArrowHitTests.h"
#include "CADEntityTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace ArrowHitTests;

namespace {
// The result lies between -180° and 180°, so taking minimum and maximum of it only works for
// sectors that do not cross the negative x axis.
double AngleOf(const TPoint3D& p)
{
    return std::atan2(p.y, p.x) * 180.0 / std::numbers::pi;
}
} // namespace

TEST(ArrowHitTests, RingSectorWithNegativeSweep)
{
    // The sweep is given before the start angle: starting at 45° and sweeping -90° covers 45° down
    // to -45°.
    const std::vector<TEdge> edges = RingSectorEdges(4, 1, -90.0, 45.0, 10.0, 5.0);
    double lo = 1e9, hi = -1e9;
    for (const TEdge& e : edges) {
        for (const TPoint3D& p : e) {
            lo = std::min(lo, AngleOf(p));
            hi = std::max(hi, AngleOf(p));
        }
    }
    EXPECT_NEAR(lo, -45.0, 1e-9);
    EXPECT_NEAR(hi, 45.0, 1e-9);
    // Two arcs of four edges and five radial edges.
    EXPECT_EQ(edges.size(), 8u + 5u);
    // Equal radii: the arc alone.
    EXPECT_EQ(RingSectorEdges(4, 1, 90.0, 0.0, 10.0, 10.0).size(), 4u);
    // A full ring has as many radial edges as slices.
    EXPECT_EQ(RingSectorEdges(4, 1, 400.0, 0.0, 10.0, 5.0).size(), 8u + 4u);
}

TEST(ArrowHitTests, ConeInsideAndTouching)
{
    // Moved to (50, 50), the cone with its larger radius of 10 covers 40 to 60 on both axes when
    // seen from above. A rectangle from 30 to 70 encloses it, while one whose left side is at 45
    // cuts it.
    const Matrix m = CADUtilities::TranslationMatrix({50, 50, 0});
    const coord_convert map = PlainProjection();
    EXPECT_TRUE(IsConeInsideRect(8, 2, {30, 30}, {70, 70}, m, map, 10.0, 5.0, 10.0));
    EXPECT_FALSE(IsConeInsideRect(8, 2, {45, 30}, {70, 70}, m, map, 10.0, 5.0, 10.0));
    EXPECT_TRUE(IsConeTouchRect(8, 2, {58, 45}, {65, 55}, m, map, 10.0, 5.0, 10.0));
    EXPECT_FALSE(IsConeTouchRect(8, 2, {80, 80}, {90, 90}, m, map, 10.0, 5.0, 10.0));
}

TEST(ArrowHitTests, ARectangleAcrossOneFacetEdgeTouches)
{
    // A quarter ring of one facet: its outer edge runs from (10, 0) to (0, 10).
    const coord_convert map = PlainProjection();
    // The edge from (10, 0) to (0, 10) passes through (5, 5), inside this square, but both its
    // ends lie outside. Checking end points alone would miss the touch.
    const QPoint c1{4, 4}, c2{6, 6};
    EXPECT_TRUE(IsRingSectorTouchRect(1, 1, c1, c2, IdentityMatrix, map, 90.0, 0.0, 10.0, 10.0));
    EXPECT_FALSE(IsRingSectorInsideRect(1, 1, c1, c2, IdentityMatrix, map, 90.0, 0.0, 10.0, 10.0));
    EXPECT_FALSE(IsRingSectorTouchRect(1, 1, {0, 0}, {2, 2}, IdentityMatrix, map, 90.0, 0.0, 10.0, 10.0));
}

TEST(ArrowHitTests, TorusSector)
{
    const std::vector<TEdge> edges = TorusSectorEdges(4, 6, 0.0, 90.0, 1.0, 10.0);
    EXPECT_EQ(edges.size(), 24u);
    const coord_convert map = PlainProjection();
    EXPECT_TRUE(
        IsTorusSectorTouchRect(4, 6, {-20, -20}, {20, 20}, IdentityMatrix, map, 0.0, 90.0, 1.0, 10.0));
    // Points of a tube of radius 1 round a ring of radius 10 stay at least 9 from the axis, while
    // the corners of this square are only about 2.8 away. The hole must not count as touched.
    EXPECT_FALSE(IsTorusSectorTouchRect(4, 6, {-2, -2}, {2, 2}, IdentityMatrix, map, 0.0, 90.0, 1.0, 10.0));
}
