// Arcs, circles, ellipses and bulge segments as point arrays.
#include "CADCurves.h"
#include "PointMatchers.h"

#include "SystemErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace CADUtilities;

// Checks the builders that turn arcs, circles, ellipses and bulge polylines into point lists,
// against coordinates worked out by hand. Angles are in radians and run counter-clockwise from the
// x axis. The builders write into a list owned by the caller, and most tests pass the same list to
// several calls, so the expected sizes hold only if a call replaces the earlier content. Bulge
// segments are checked in three stages: centre and radius, then start and end angle, then the
// whole outline of a vertex list.
TEST(Arcs, PointCounts)
{
    const struct
    {
        const char* name;
        int n;
        double start;
        double end;
        // Expected size: n times the swept part of a turn, rounded half to even, then held between
        // 4 and MaxCurvePoints. For n = 10 and a quarter turn, 2.5 rounds to 2 and is raised to 4.
        std::size_t count;
    } rows[] = {
        {"quarter of 36", 36, 0, Pi / 2, 9},
        {"quarter of 10 rounds down, raised to 4", 10, 0, Pi / 2, 4},
        {"full circle keeps n", 12, 0, TwoPi, 12},
        {"full circle with n = 2", 2, 0, TwoPi, 4},
        {"half of 36 with both angles above a turn", 36, TwoPi + 0.5, TwoPi + 0.5 + Pi, 18},
        {"equal angles", 36, 1, 1, 4},
        {"half to even: 36 * 1/8 = 4.5", 36, 0, Pi / 4, 4},
        {"half to even: 44 * 1/8 = 5.5", 44, 0, Pi / 4, 6},
        {"negative n", -5, 0, Pi, 4},
        {"absurd n is bounded", std::numeric_limits<std::int32_t>::max(), 0, TwoPi,
         static_cast<std::size_t>(MaxCurvePoints)},
    };
    TPointList list;
    for (const auto& r : rows) {
        // The list is not cleared between rows, so a call that appended would fail from the second
        // row on.
        ArcPoints(r.n, list, 1, r.start, r.end);
        EXPECT_EQ(list.size(), r.count) << r.name;
    }
}

TEST(Arcs, Points)
{
    TPointList list;
    ArcPoints(36, list, 10, 0, Pi / 2);
    ASSERT_EQ(list.size(), 9u);
    ExpectPoint({10, 0, 0}, list.front());
    ExpectPoint({0, 10, 0}, list.back());
    // Both ends are among the 9 points, which leaves 8 steps of Pi / 16 each.
    ExpectPoint({10 * std::cos(Pi / 16), 10 * std::sin(Pi / 16), 0}, list[1]);

    // The end before the start: the arc runs through angle 0.
    ArcPoints(36, list, 1, 3 * Pi / 2, Pi / 2);
    // The end is taken a turn further, so the sweep is 5 Pi / 2 - 3 Pi / 2 = Pi, and half of 36
    // gives 18 points.
    ASSERT_EQ(list.size(), 18u);
    ExpectPoint({0, -1, 0}, list.front());
    ExpectPoint({0, 1, 0}, list.back());
    // 18 points make 17 steps, so none falls on angle 0 itself. The nearest two lie Pi / 34 to
    // either side, where x is about 0.9957; hence the bound of 0.99.
    bool passesZero = false;
    for (const TPoint3D& p : list)
        passesZero = passesZero || (p.x > 0.99);
    EXPECT_TRUE(passesZero);

    ArcPointsAt({5, 5, 5}, 36, list, 10, 0, Pi / 2);
    ExpectPoint({15, 5, 5}, list.front());
    ExpectPoint({5, 15, 5}, list.back());

    // The list still holds the points of the previous call, so this also shows that a NaN angle
    // empties it.
    ArcPoints(36, list, 1, NAN, 1);
    EXPECT_TRUE(list.empty());
}

TEST(Circles, Points)
{
    TPointList list;
    // A circle of n segments has n + 1 points, the first one repeated at the end. ArcPoints
    // differs: for a full turn it gives n points.
    CirclePoints(4, list, 1);
    const TPointList expected{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        ExpectPoint(expected[i], list[i], 1e-15);
    CirclePointsAt({1, 2, 3}, 4, list, 2);
    ExpectPoint({3, 2, 3}, list.front(), 1e-15);
    ExpectPoint({1, 4, 3}, list[1], 1e-15);
    // No segments: no points instead of a division by zero.
    CirclePoints(0, list, 1);
    EXPECT_TRUE(list.empty());
}

TEST(Ellipses, Points)
{
    TPointList list;
    EllipsePoints({10, 0, 0}, list, 0.5, 0, TwoPi);
    // A full turn is cut into 32 steps and the start is repeated, hence 33. A step is Pi / 16,
    // which puts a quarter turn at index 8.
    ASSERT_EQ(list.size(), 33u);
    ExpectPoint({10, 0, 0}, list.front());
    ExpectPoint({10, 0, 0}, list.back());
    // A quarter on: the end of the minor axis.
    ExpectPoint({0, 5, 0}, list[8]);
    // Every point takes the major axis' z.
    EllipsePoints({3, 0, 4}, list, 0.5, 0, 1);
    for (const TPoint3D& p : list)
        EXPECT_EQ(p.z, 4);

    // From 5 through a full turn to 1, counter-clockwise.
    EllipsePoints({1, 0, 0}, list, 1, 5, 1);
    const double sweep = 1 + TwoPi - 5;
    // The sweep is about 2.283, or 11.63 of the 32 steps of a full turn, so 12 points.
    ASSERT_EQ(list.size(), static_cast<std::size_t>(std::nearbyint(sweep / TwoPi * 32)));
    ExpectPoint({std::cos(5.0), std::sin(5.0), 0}, list.front());
    ExpectPoint({std::cos(1.0), std::sin(1.0), 0}, list.back());
    for (std::size_t i = 1; i < list.size(); ++i) {
        // The z part of the cross product of neighbouring points about the centre; it is positive
        // while the points turn counter-clockwise.
        const double cross = list[i - 1].x * list[i].y - list[i - 1].y * list[i].x;
        EXPECT_GT(cross, 0) << i;
    }

    // A turned major axis.
    EllipsePointsAt({1, 1, 0}, {0, 4, 0}, list, 0.25, 0, Pi / 2);
    // The major axis points along +y with length 4, the minor axis is 4 * 0.25 = 1 long. A quarter
    // turn counter-clockwise from +y is -x, so the arc ends at (1 - 1, 1).
    ExpectPoint({1, 5, 0}, list.front());
    ExpectPoint({0, 1, 0}, list.back());
}

TEST(Bulges, BulgeToArc)
{
    const struct
    {
        TPoint3D p1;
        TPoint3D p2;
        // Tangent of a quarter of the arc's angle, positive for counter-clockwise. A bulge of 1 is
        // a half circle, whose centre is the middle of the chord.
        double bulge;
        TPoint3D centre;
        double radius;
    } rows[] = {
        {{0, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, 1},
        {{0, 0, 0}, {2, 0, 0}, -1, {1, 0, 0}, 1},
        {{2, 0, 0}, {0, 0, 0}, 1, {1, 0, 0}, 1},
        {{0, 0, 5}, {0, 2, 5}, 1, {0, 1, 5}, 1},
        // A quarter arc: bulge tan(22.5 deg), centre on the left of the chord.
        {{1, 0, 0}, {0, 1, 0}, std::tan(Pi / 8), {0, 0, 0}, 1},
        {{0, 1, 0}, {1, 0, 0}, -std::tan(Pi / 8), {0, 0, 0}, 1},
    };
    for (const auto& r : rows) {
        // Start values that no row expects, so a result that was not written shows up.
        TPoint3D centre{99, 99, 99};
        double radius = -1;
        BulgeToArc(r.p1, r.p2, r.bulge, centre, radius);
        ExpectPoint(r.centre, centre);
        EXPECT_NEAR(radius, r.radius, 1e-9);
    }
    TPoint3D centre{99, 99, 99};
    double radius = -1;
    // A bulge of 0 is a straight segment without centre or radius: both outputs keep what the
    // caller had in them.
    BulgeToArc({0, 0, 0}, {2, 0, 0}, 0, centre, radius);
    EXPECT_EQ(centre, (TPoint3D{99, 99, 99}));
    EXPECT_EQ(radius, -1);
    // Coinciding points: a point-sized arc, nothing non-finite.
    BulgeToArc({1, 1, 0}, {1, 1, 0}, 1, centre, radius);
    EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(radius));
}

TEST(Bulges, ArcAngles)
{
    double s = 0;
    double e = 0;
    // The end angle is kept above the start by adding a turn: Pi / 2 becomes 5 Pi / 2, so e - s is
    // the sweep.
    ArcAngles({0, 0, 0}, {0, -1, 0}, {0, 1, 0}, s, e);
    EXPECT_NEAR(s, 3 * Pi / 2, 1e-9);
    EXPECT_NEAR(e, 5 * Pi / 2, 1e-9);
    ArcAngles({0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, s, e);
    EXPECT_NEAR(s, 0, 1e-9);
    EXPECT_NEAR(e, Pi, 1e-9);
}

TEST(Bulges, VertexListOutlines)
{
    TVertexList straight;
    straight.AddPoint({0, 0, 0}, 0);
    straight.AddPoint({2, 0, 0}, 0);
    TPointList points;
    BulgeVertexListToPointList(straight, 0, 32, points);
    EXPECT_EQ(points, (TPointList{{0, 0, 0}, {2, 0, 0}}));

    // A half circle: the first point, then 16 arc points, the first of them repeating it.
    TVertexList half;
    half.AddPoint({0, 0, 0}, 1);
    half.AddPoint({2, 0, 0}, 0);
    BulgeVertexListToPointList(half, 0, 32, points);
    // Half of 32 gives 16 arc points, 15 steps of 12 degrees. Index 8 below is the arc point at
    // 264 degrees, about 0.105 away from the lowest point (1, -1), hence the tolerance of 0.11.
    ASSERT_EQ(points.size(), 17u);
    ExpectPoint({0, 0, 0}, points[0]);
    ExpectPoint({0, 0, 0}, points[1]);
    ExpectPoint({2, 0, 0}, points.back());
    // Counter-clockwise from (0,0) to (2,0) about (1,0) runs below the chord.
    ExpectPoint({1, -1, 0}, points[1 + 15 / 2], 0.11);
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_LE(points[i].y, 1e-9);

    // Clockwise: reversed, still from the first vertex to the second, above the chord.
    half.Items(0).SetBulge(-1);
    BulgeVertexListToPointList(half, 0, 32, points);
    ASSERT_EQ(points.size(), 17u);
    ExpectPoint({0, 0, 0}, points[1]);
    ExpectPoint({2, 0, 0}, points.back());
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_GE(points[i].y, -1e-9);

    TVertexList triangle;
    triangle.AddPoint({0, 0, 1}, 0);
    triangle.AddPoint({4, 0, 1}, 0);
    triangle.AddPoint({0, 3, 1}, 0);
    // The second argument closes the outline: with 1 the first point is added again at the end,
    // with 0 the three vertices stand alone.
    BulgeVertexListToPointList(triangle, 1, 32, points);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points.back(), points.front());
    BulgeVertexListToPointList(triangle, 0, 32, points);
    EXPECT_EQ(points.size(), 3u);

    TVertexList empty;
    // A leftover point shows that the list is emptied even when the call raises.
    points = {{1, 1, 1}};
    EXPECT_THROW(BulgeVertexListToPointList(empty, 0, 32, points), EListError);
    EXPECT_TRUE(points.empty());
}
