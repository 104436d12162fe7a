// The intersection routines whose arguments are entities, and the dispatch by the candidate's class.
#include "Intersections.h"

#include "IntersectionTestSupport.h"

#include "CAD3DFace.h"
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADPolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace Intersections;

namespace {

class IntersectEntities : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }

    TLine_& Line(const TPoint3D& a, const TPoint3D& b)
    {
        return *list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, a, b);
    }
    TCircle_& Circle(const TPoint3D& c, double r)
    {
        return *list.AddCircle(1, 1.0, 0, AxisZ3D, 0.0, 0.0, c, r);
    }
    TArc_& Arc(const TPoint3D& c, double r, double from, double to)
    {
        return *list.AddArc(1, 1.0, 0, AxisZ3D, 0.0, from, to, c, r);
    }
    TEllipse_& Ellipse(const TPoint3D& c, const TPoint3D& axis, double ratio)
    {
        return *list.AddEllipse(1, 1.0, 0, AxisZ3D, 0.0, 0.0, 2 * std::numbers::pi, c, axis, ratio);
    }
    T3DFace_& Face(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& d)
    {
        return *list.Add3DFace(1, 1.0, AxisZ3D, 0, a, b, c, d, 0);
    }
    TLWPolyline_& LW(const TPointList& points, const TBulgelist& bulges, bool closed = false,
                     double elevation = 0)
    {
        return *list.AddLWPolyLine(1, 1.0, 0, AxisZ3D, 0.0, points, bulges, closed ? 1 : 0, elevation, 0.0);
    }
    TPolyline_& Poly(const TPointList& points, bool closed = false)
    {
        return *list.AddPolyLine(1, 1.0, 0, AxisZ3D, {0, 0, 0}, 0.0, points, 0.0, 0.0, closed ? 1 : 0);
    }
    T3DFace_& Square() { return Face({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}); }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
    TPoint3DList points;
};

} // namespace

TEST_F(IntersectEntities, AlmostStraightLightweightSegmentsCountAsStraight)
{
    // Bulges up to 1e-12 are too flat for an arc: the segment is taken as the straight chord.
    for (const double bulge : {1e-13, 1e-12, -1e-12}) {
        SCOPED_TRACE(bulge);
        points.Clear();
        TLWPolyline_& lw = LW({{0, 0, 0}, {10, 0, 0}}, {bulge, 0});
        ASSERT_TRUE(IntersectLineLWPolyline(Line({5, -20, 0}, {5, 20, 0}), lw, points, true));
        ASSERT_EQ(points.Count(), 1);
        ExpectPoint(points[0], 5, 0);

        points.Clear();
        TLWPolyline_& cross = LW({{5, -20, 0}, {5, 20, 0}}, {bulge, 0});
        ASSERT_TRUE(IntersectLWPolylineLWPolyline(cross, lw, points));
        ASSERT_EQ(points.Count(), 1);
        ExpectPoint(points[0], 5, 0);
    }
}

TEST_F(IntersectEntities, VeryFlatLightweightArcsStillMeetLines)
{
    // Bulge 1e-11 is an arc of radius 2.5e11 whose middle lies 5e-11 off the chord.
    for (const double bulge : {1e-11, -1e-11}) {
        SCOPED_TRACE(bulge);
        points.Clear();
        TLWPolyline_& lw = LW({{0, 0, 0}, {10, 0, 0}}, {bulge, 0});
        ASSERT_TRUE(IntersectLineLWPolyline(Line({5, -20, 0}, {5, 20, 0}), lw, points, true));
        ASSERT_EQ(points.Count(), 1);
        ExpectPoint(points[0], 5, 0);

        points.Clear();
        ASSERT_TRUE(IntersectLWPolylineLWPolyline(LW({{5, -20, 0}, {5, 20, 0}}, {}), lw, points));
        ASSERT_EQ(points.Count(), 1);
        ExpectPoint(points[0], 5, 0);

        // Still an arc: nothing beyond its ends.
        points.Clear();
        EXPECT_FALSE(IntersectLineLWPolyline(Line({1000, -20, 0}, {1000, 20, 0}), lw, points, true));
    }
}

TEST_F(IntersectEntities, TwoLightweightPolylinesMeetAtTheirStoredHeights)
{
    // Elevation 100 on both, vertices stored at z 0: the pair meets at z 0, a line at z 100.
    TLWPolyline_& a = LW({{0, 5, 0}, {10, 5, 0}}, {}, false, 100);
    TLWPolyline_& b = LW({{5, 0, 0}, {5, 10, 0}}, {}, false, 100);
    ASSERT_TRUE(IntersectLWPolylineLWPolyline(a, b, points));
    ASSERT_EQ(points.Count(), 1);
    ExpectPoint(points[0], 5, 5, 0);
    points.Clear();
    ASSERT_TRUE(IntersectLineLWPolyline(Line({5, 0, 100}, {5, 10, 100}), a, points, true));
    ExpectPoint(points[0], 5, 5, 100);
}

TEST_F(IntersectEntities, LinesAgainstEveryKind)
{
    TLine_& vertical = Line({5, -20, 0}, {5, 20, 0});
    struct Case
    {
        const char* name;
        std::function<bool()> call;
        std::vector<TPoint3D> expected;
    };
    const Case cases[] = {
        {"circle",
         [&] {
             return IntersectLineCircle(vertical, Circle({5, 0, 0}, 5), points, true);
         },
         {{5, 5, 0}, {5, -5, 0}}},
        {"arc",
         [&] {
             return IntersectLineArc(vertical, Arc({5, 0, 0}, 5, 0, std::numbers::pi), points, true);
         },
         {{5, 5, 0}}},
        {"face",
         [&] { return IntersectLine3DFace(vertical, Square(), points, true); },
         {{5, 0, 0}, {5, 10, 0}}},
        {"ellipse",
         [&] {
             return IntersectLineEllipse(vertical, Ellipse({5, 0, 0}, {10, 0, 0}, 0.5), points, true);
         },
         {{5, 5, 0}, {5, -5, 0}}},
        {"lightweight polyline",
         [&] { return IntersectLineLWPolyline(vertical, LW(kSquare, {}, true), points, true); },
         {{5, 0, 0}, {5, 10, 0}}},
        {"polyline",
         [&] { return IntersectLinePolyline(vertical, Poly(kSquare, true), points, true); },
         {{5, 0, 0}, {5, 10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        points.Clear();
        ASSERT_TRUE(c.call());
        ASSERT_EQ(points.Count(), static_cast<int>(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            ExpectPoint(points[static_cast<int>(i)], c.expected[i].x, c.expected[i].y, c.expected[i].z);
    }
}

TEST_F(IntersectEntities, CurvesAndFacesAgainstPolylinesAndEachOther)
{
    // A circle r 5 about (5, 5) touches every side of the square once (each tangent point twice).
    TCircle_& inscribed = Circle({5, 5, 0}, 5);
    EXPECT_TRUE(IntersectCircleLWPolyline(inscribed, LW(kSquare, {}, true), points));
    EXPECT_EQ(points.Count(), 8);
    points.Clear();
    EXPECT_TRUE(IntersectCirclePolyline(inscribed, Poly(kSquare, true), points));
    EXPECT_EQ(points.Count(), 8);
    points.Clear();
    EXPECT_TRUE(IntersectCircle3DFace(inscribed, Square(), points));
    EXPECT_EQ(points.Count(), 8);

    // The lowest quarter of that circle touches only the bottom side.
    TArc_& lower = Arc({5, 5, 0}, 5, 1.25 * std::numbers::pi, 1.75 * std::numbers::pi);
    points.Clear();
    EXPECT_TRUE(IntersectArcPolyline(lower, Poly(kSquare, true), points));
    ASSERT_EQ(points.Count(), 2);
    ExpectPoint(points[0], 5, 0);
    points.Clear();
    EXPECT_TRUE(IntersectArcLWPolyline(lower, LW(kSquare, {}, true), points));
    EXPECT_EQ(points.Count(), 2);
    points.Clear();
    EXPECT_TRUE(IntersectArc3DFace(lower, Square(), points));
    ASSERT_EQ(points.Count(), 2);
    ExpectPoint(points[1], 5, 0);

    // Two arcs r 5 about (0,0) and (6,0): the lower halves meet at (3, −4) only.
    points.Clear();
    EXPECT_TRUE(IntersectArcArc(Arc({0, 0, 0}, 5, std::numbers::pi, 2 * std::numbers::pi),
                                Arc({6, 0, 0}, 5, std::numbers::pi, 2 * std::numbers::pi), points));
    ASSERT_EQ(points.Count(), 1);
    ExpectPoint(points[0], 3, -4);
}

TEST_F(IntersectEntities, FacesPolylinesAndEllipses)
{
    // A square and the same square moved by (5, 5): their edges cross at (10, 5) and (5, 10).
    T3DFace_& moved = Face({5, 5, 0}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0});
    EXPECT_TRUE(Intersect3DFace3DFace(Square(), moved, points));
    EXPECT_EQ(points.Count(), 2);

    TPointList shifted;
    for (const TPoint3D& p : kSquare)
        shifted.push_back(p + TPoint3D{5, 5, 0});
    points.Clear();
    EXPECT_TRUE(Intersect3DFaceLWPolyline(Square(), LW(shifted, {}, true), points));
    EXPECT_EQ(points.Count(), 2);
    points.Clear();
    EXPECT_TRUE(Intersect3DFacePolyline(Square(), Poly(shifted, true), points));
    EXPECT_EQ(points.Count(), 2);
    points.Clear();
    EXPECT_TRUE(IntersectPolylinePolyline(Poly(kSquare, true), Poly(shifted, true), points));
    EXPECT_EQ(points.Count(), 2);

    // An ellipse with semi-axes 10 and 5 about (5, 5): the square's sides x = 0 and x = 10 cross
    // it twice each; the sides y = 0 and y = 10 touch it.
    TEllipse_& ellipse = Ellipse({5, 5, 0}, {10, 0, 0}, 0.5);
    points.Clear();
    EXPECT_TRUE(IntersectEllipsePolyline(ellipse, Poly({{0, -10, 0}, {0, 20, 0}}), points));
    ASSERT_EQ(points.Count(), 2);
    EXPECT_NEAR(std::abs(points[0].y - 5), 5 * std::sqrt(0.75), 1e-9);
    points.Clear();
    EXPECT_TRUE(
        IntersectEllipse3DFace(ellipse, Face({0, -10, 0}, {0, 20, 0}, {0, 20, 0}, {0, -10, 0}), points));
    EXPECT_EQ(points.Count(), 4);
}

TEST_F(IntersectEntities, DispatchersChooseByTheCandidatesClass)
{
    // Arcs are met within their sweep whichever side asks: the upper half circle about (5, 0)
    // meets y = 3 twice and y = −3 (where its full circle does) not at all.
    TArc_& upper = Arc({5, 0, 0}, 5, 0, std::numbers::pi);
    EXPECT_TRUE(IntersectLWPolylineEntity(LW({{-10, 3, 0}, {20, 3, 0}}, {}), upper, points));
    EXPECT_EQ(points.Count(), 2);
    points.Clear();
    TLWPolyline_& lw = LW({{-10, -3, 0}, {20, -3, 0}}, {});
    EXPECT_FALSE(IntersectLWPolylineEntity(lw, upper, points));
    EXPECT_FALSE(IntersectArcEntity(upper, Line({-10, -3, 0}, {20, -3, 0}), points));
    EXPECT_TRUE(IntersectCircleEntity(Circle({5, 0, 0}, 5), lw, points));
    EXPECT_EQ(points.Count(), 2);

    // An ellipse candidate gets no routine from a circle or a lightweight polyline.
    TEllipse_& ellipse = Ellipse({0, 0, 0}, {10, 0, 0}, 0.5);
    points.Clear();
    EXPECT_FALSE(IntersectCircleEntity(Circle({0, 0, 0}, 7), ellipse, points));
    EXPECT_FALSE(IntersectLWPolylineEntity(lw, ellipse, points));
    EXPECT_TRUE(IntersectLineEntity(Line({0, -20, 0}, {0, 20, 0}), ellipse, points, true));
    EXPECT_EQ(points.Count(), 2);

    // The two polyline classes with each other.
    points.Clear();
    EXPECT_TRUE(IntersectPolylineEntity(Poly(kSquare, true), LW({{5, -5, 0}, {5, 15, 0}}, {}), points));
    EXPECT_EQ(points.Count(), 2);
}
