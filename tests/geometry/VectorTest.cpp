// Points, vectors, angles, rotations and the hit tests.
#include "CADUtilities.h"
#include "PointMatchers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CADUtilities;

namespace {
constexpr double Eps = 1e-9;
} // namespace

TEST(Vectors, ArithmeticFollowsArgumentOrder)
{
    const TPoint3D a{1, 2, 3};
    const TPoint3D b{4, 6, 8};
    EXPECT_EQ(AddVector(a, b), (TPoint3D{5, 8, 11}));
    // The second minus the first.
    EXPECT_EQ(SubtractVector(a, b), (TPoint3D{3, 4, 5}));
    EXPECT_EQ(ScaleVector(a, 2), (TPoint3D{2, 4, 6}));
    EXPECT_EQ(NegateVector(a), (TPoint3D{-1, -2, -3}));
    EXPECT_EQ(MovePointAlong(a, {0, 2, 0}, 3), (TPoint3D{1, 8, 3}));
    EXPECT_EQ(Point4D(a, 0.5), (TPoint4D{1, 2, 3, 0.5}));
    EXPECT_EQ(MakePoint3D(1, 2, 3), Point3D(1, 2, 3));
    EXPECT_DOUBLE_EQ(VectorLength({3, 4, 12}), 13);
    EXPECT_DOUBLE_EQ(Distance({1, 1, 1}, {4, 5, 1}), 5);
    ExpectPoint({0, 0.6, 0.8}, Normalize({0, 3, 4}));
}

TEST(Vectors, NormalizeOfAVectorWithoutLengthIsTheNullVector)
{
    EXPECT_EQ(Normalize(NullPoint3D), NullPoint3D);
    EXPECT_EQ(Normalize({1e-320, 0, 0}), NullPoint3D);
}

TEST(Vectors, NormalizeAngle)
{
    const struct
    {
        double in;
        double out;
    } rows[] = {
        {-Pi / 2, 3 * Pi / 2},        {5 * Pi, Pi}, {TwoPi, TwoPi}, {0, 0}, {-TwoPi, 0},
        {1e6, std::fmod(1e6, TwoPi)},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(NormalizeAngle(r.in), r.out, 1e-9) << r.in;
    // Far-off and non-finite angles end (a turn no longer changes 1e300).
    const double far = NormalizeAngle(1e300);
    EXPECT_GE(far, 0);
    EXPECT_LE(far, TwoPi);
    EXPECT_TRUE(std::isinf(NormalizeAngle(INFINITY)));
}

TEST(Vectors, Angles)
{
    EXPECT_NEAR(VertexAngle({1, 0, 0}, {0, 1, 0}, {0, 0, 0}), 90, Eps);
    EXPECT_EQ(VertexAngle({0, 0, 0}, {0, 1, 0}, {0, 0, 0}), 0);
    EXPECT_NEAR(VertexAngle({1, 0, 0}, {-1, 0, 0}, {0, 0, 0}), 180, Eps);

    EXPECT_NEAR(VectorAngleXY({0, -1, 0}), 270, Eps);
    EXPECT_EQ(VectorAngleXY({1e-9, 0, 0}), 0);
    EXPECT_NEAR(VectorAngleXY({0, 0, 5}), 90, Eps);
    EXPECT_NEAR(VectorAngleXY({-1, 1, 0}), 135, Eps);

    EXPECT_NEAR(CircumRadius({1, 0, 0}, {-1, 0, 0}, {0, 1, 0}), 1, Eps);
    EXPECT_EQ(CircumRadius({1, 0, 0}, {2, 0, 0}, {1, 0, 0}), 0);
}

TEST(Vectors, RotatePointXY)
{
    const TPoint3D centre{0, 0, 7};
    EXPECT_EQ(RotatePointXY(centre, centre, 45), centre);
    EXPECT_EQ(RotatePointXY({1, 2, 3}, {1, 2, 3 + 1e-11}, 45), (TPoint3D{1, 2, 3}));
    ExpectPoint({0, 10, 7}, RotatePointXY(centre, {10, 0, 3}, 90));
}

TEST(Vectors, RotatePointAroundAxis)
{
    ExpectPoint({0, 1, 0}, RotatePointAroundAxis({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 90));
    // An axis that is not normalized turns just the same.
    ExpectPoint({2, 1, 1}, RotatePointAroundAxis({2, 1, 1}, {1, 1, 1}, {0, 0, 5}, 360));
    ExpectPoint({1, 2, 1}, RotatePointAroundAxis({2, 1, 1}, {1, 1, 1}, {0, 0, 5}, 90));
    // Right-handed: a quarter turn about Y takes Z to X.
    ExpectPoint({-1, 0, 0}, RotatePointAroundAxis({0, 0, -1}, {0, 0, 0}, {0, 1, 0}, 90));
    // A zero axis has no direction to turn about.
    EXPECT_EQ(RotatePointAroundAxis({1, 2, 3}, {0, 0, 0}, NullPoint3D, 90), (TPoint3D{1, 2, 3}));
}

TEST(Vectors, ProjectionOntoALine)
{
    ExpectPoint({3, 0, 0}, ProjectPointOnLine({3, 4, 0}, {0, 0, 0}, {10, 0, 0}));
    EXPECT_NEAR(DistancePointLine({3, 4, 0}, {0, 0, 0}, {10, 0, 0}), 4, Eps);
    // A line whose points coincide: the point itself, distance 0.
    EXPECT_EQ(ProjectPointOnLine({3, 4, 5}, {1, 1, 1}, {1, 1, 1}), (TPoint3D{3, 4, 5}));
    EXPECT_EQ(DistancePointLine({3, 4, 5}, {1, 1, 1}, {1, 1, 1}), 0);
}

TEST(HitTests, ScreenRectangles)
{
    QPoint min;
    QPoint max;
    NormalizeScreenRect({10, 2}, {3, 8}, min, max);
    EXPECT_EQ(min, QPoint(3, 2));
    EXPECT_EQ(max, QPoint(10, 8));
    EXPECT_TRUE(PointInRect({10, 8}, {10, 2}, {3, 8}));
    EXPECT_TRUE(PointInRect({3, 2}, {10, 2}, {3, 8}));
    EXPECT_FALSE(PointInRect({11, 5}, {10, 2}, {3, 8}));
    EXPECT_TRUE(PointInRect2D({1, 2}, 1, 0, 5, 2));
    EXPECT_FALSE(PointInRect2D({0.5, 1}, 1, 0, 5, 2));
}

TEST(HitTests, LineTouchesRect)
{
    const QPoint c1{0, 0};
    const QPoint c2{10, 10};
    const struct
    {
        QPoint a;
        QPoint b;
        bool touches;
    } rows[] = {
        {{-5, 5}, {15, 5}, true},    // crosses
        {{2, 2}, {3, 3}, true},      // inside
        {{-5, -5}, {-1, 20}, false}, // X range misses
        {{1, 11}, {9, 30}, false},   // Y range misses
        {{-5, 6}, {6, -5}, true},    // cuts the corner through (0, 1) and (1, 0)
        {{-5, 4}, {4, -5}, false},   // ranges overlap, but passes below the corner
        {{5, 5}, {5, 5}, true},      // zero length inside
        {{10, 10}, {10, 10}, true},  // zero length on the edge
        {{11, 5}, {11, 5}, false},   // zero length outside
        {{5, -5}, {5, 15}, true},    // vertical through
        {{12, -5}, {12, 15}, false}, // vertical beside
    };
    for (const auto& r : rows)
        EXPECT_EQ(LineTouchesRect(r.a, r.b, c1, c2), r.touches)
            << r.a.x() << "," << r.a.y() << " - " << r.b.x() << "," << r.b.y();
    // The corners may come in any order.
    EXPECT_TRUE(LineTouchesRect({-5, 5}, {15, 5}, c2, c1));
}

TEST(HitTests, LineInsideRectKeepsTheCornersAsPassed)
{
    const QPoint tl{0, 0};
    const QPoint br{10, 10};
    EXPECT_TRUE(LineInsideRect({0, 0}, {9, 9}, tl, br));
    // The right and bottom edges are outside.
    EXPECT_FALSE(LineInsideRect({0, 0}, {10, 5}, tl, br));
    EXPECT_FALSE(LineInsideRect({0, 0}, {5, 10}, tl, br));
    // Reversed corners contain no point.
    EXPECT_FALSE(LineInsideRect({5, 5}, {5, 5}, br, tl));
    EXPECT_FALSE(LineInsideRect({0, 0}, {0, 0}, br, tl));
}

TEST(HitTests, PointInPolygonEdgeRules)
{
    const TPointList square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const struct
    {
        TPoint3D p;
        bool inside;
    } rows[] = {
        {{5, 5, 99}, true},    // z is ignored
        {{5, 0, 0}, true},     // lower edge
        {{5, 10, 0}, false},   // upper edge
        {{15, 5, 0}, false},   // right of it
        {{-1, 5, 0}, false},   // left of it
        {{0, 5, 0}, true},     // left edge: the ray crosses the right edge only
        {{10, 5, 0}, false},   // right edge: nothing strictly to the right
        {{5, -0.1, 0}, false}, // below
    };
    for (const auto& r : rows)
        EXPECT_EQ(PointInPolygon(r.p, square), r.inside) << r.p.x << "," << r.p.y;
    // The same square in the other direction and an L shape (concave).
    const TPointList reversed{{0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}};
    EXPECT_TRUE(PointInPolygon({5, 5, 0}, reversed));
    const TPointList ell{{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}};
    EXPECT_TRUE(PointInPolygon({2, 8, 0}, ell));
    EXPECT_FALSE(PointInPolygon({8, 8, 0}, ell));
    EXPECT_FALSE(PointInPolygon({1, 1, 0}, TPointList{}));
}

TEST(Types, ValueSemanticsAndConstants)
{
    TPoint3D p = AxisX3D;
    p += AxisY3D;
    EXPECT_EQ(p, (TPoint3D{1, 1, 0}));
    EXPECT_EQ(AxisNegZ3D, -AxisZ3D);
    EXPECT_EQ(2 * p - p, p);
    TDrawItems items{diAll, diLinked};
    EXPECT_TRUE(items.Contains(diLinked));
    EXPECT_FALSE(items.Contains(diShellFang));
    items.Exclude(diAll);
    EXPECT_EQ(items.Bits(), 4);
    EXPECT_EQ(static_cast<int>(sdHighlighted), 4);
    EXPECT_EQ(static_cast<int>(rotO), 3);
}
