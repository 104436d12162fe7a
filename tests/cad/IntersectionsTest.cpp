#include "Intersections.h"

#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADLine.h"
#include "CADMatrices.h"
#include "IntersectionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Intersections;

namespace {

const TPoint3D Z{0, 0, 1};

TPolySegments Polyline(TPointList points, std::vector<double> bulges, bool closed, double zeroBulge = 0.0)
{
    TPolylineGeom geom;
    geom.Points = std::move(points);
    geom.Bulges = std::move(bulges);
    geom.Bulges.resize(geom.Points.size());
    geom.Closed = closed;
    return PolylineSegments(geom, zeroBulge);
}

} // namespace

// Line with line

TEST(IntersectLines, TableOfCases)
{
    struct Case
    {
        const char* name;
        TPoint3D P1, P2, Q1, Q2;
        bool segment;
        bool meets;
        TPoint3D X;
    };
    const Case cases[] = {
        {"crossing inside", {0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, true, true, {5, 0, 0}},
        {"crossing beyond an end, segment test",
         {0, 0, 0},
         {10, 0, 0},
         {12, -5, 0},
         {12, 5, 0},
         true,
         false,
         {}},
        {"crossing beyond an end, lines",
         {0, 0, 0},
         {10, 0, 0},
         {12, -5, 0},
         {12, 5, 0},
         false,
         true,
         {12, 0, 0}},
        {"parallel 0.1 apart", {0, 0, 0}, {10, 0, 0}, {0, 0.1, 0}, {10, 0.1, 0}, false, false, {}},
        {"collinear, Q1 on the first", {0, 0, 0}, {10, 0, 0}, {4, 0, 0}, {14, 0, 0}, true, true, {4, 0, 0}},
        {"skew at 0.2", {0, 0, 0}, {10, 0, 0}, {5, -5, 0.2}, {5, 5, 0.2}, true, true, {5, 0, 0}},
        {"skew at 0.3", {0, 0, 0}, {10, 0, 0}, {5, -5, 0.3}, {5, 5, 0.3}, true, false, {}},
        // det = 6.25e-6 < 1e-5: the parallel branch, unscaled by the lengths.
        {"perpendicular, length 0.05",
         {0, 0, 0},
         {0.05, 0, 0},
         {0.025, -0.025, 0},
         {0.025, 0.025, 0},
         true,
         false,
         {}},
        {"degenerate first line", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 2, 0}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPoint3D X{-99, -99, -99};
        EXPECT_EQ(IntersectLines3D(c.P1, c.P2, c.Q1, c.Q2, X, c.segment, 1e-10), c.meets);
        if (c.meets)
            ExpectPoint(X, c.X.x, c.X.y, c.X.z);
    }
}

TEST(IntersectLines, ElevationAndCross2D)
{
    TPoint3D X;
    ASSERT_TRUE(IntersectLineElevation({0, 0, 10}, {0, 0, -2}, X, 4, false));
    ExpectPoint(X, 0, 0, 4);
    EXPECT_FALSE(IntersectLineElevation({0, 0, 10}, {1, 0, 0}, X, 4, false));
    EXPECT_EQ(Cross2D({1, 2, 0}, {3, 4, 0}), -2);
}

// Line with circle, arc and bulge

TEST(IntersectLineCircle, ThroughTheCentreFurtherPointFirst)
{
    TPoint3DList list;
    ASSERT_TRUE(IntersectLineCircleGeom({-10, 0, 0}, {20, 0, 0}, {0, 0, 0}, Z, 5, list, true));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 5, 0);
    ExpectPoint(list[1], -5, 0);
}

TEST(IntersectLineCircle, TangentPointComesTwice)
{
    TPoint3DList list;
    ASSERT_TRUE(IntersectLineCircleGeom({-10, 5, 0}, {20, 0, 0}, {0, 0, 0}, Z, 5, list, true));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 0, 5);
    ExpectPoint(list[1], 0, 5);
}

TEST(IntersectLineCircle, VerticalLinePiercingTheCircumference)
{
    for (bool segment : {true, false}) {
        TPoint3DList list;
        // The segment ends above the plane: the piercing branch has no segment test.
        ASSERT_TRUE(IntersectLineCircleGeom({5, 0, 10}, {0, 0, 2}, {0, 0, 0}, Z, 5, list, segment));
        ASSERT_EQ(list.Count(), 1);
        ExpectPoint(list[0], 5, 0);
    }
    TPoint3DList list;
    EXPECT_FALSE(IntersectLineCircleGeom({4, 0, 10}, {0, 0, 2}, {0, 0, 0}, Z, 5, list, false));
}

TEST(IntersectLineCircle, CircleInATiltedPlane)
{
    // A circle of radius 5 in the plane x = 2 (extrusion along x): its OCS centre has z = 2.
    const TPoint3D E{1, 0, 0};
    const TPoint3D centre = ToOcs(E, {2, 0, 0});
    TPoint3DList list;
    ASSERT_TRUE(IntersectLineCircleGeom({2, -10, 0}, {0, 20, 0}, centre, E, 5, list, true));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 2, 5, 0, 1e-5);
    ExpectPoint(list[1], 2, -5, 0, 1e-5);
}

TEST(IntersectLineCircle, ZeroLengthLineMeetsNothing)
{
    TPoint3DList list;
    EXPECT_FALSE(IntersectLineCircleGeom({5, 0, 0}, {0, 0, 0}, {0, 0, 0}, Z, 5, list, false));
    EXPECT_FALSE(IntersectLineCircleGeom({5, 0, 3}, {0, 0, 0}, {0, 0, 0}, Z, 5, list, false));
    EXPECT_EQ(list.Count(), 0);
}

TEST(IntersectLineArc, QuarterArcKeepsItsPointAndItsStart)
{
    const double m = 5 / std::sqrt(2.0);
    TPoint3DList list;
    // The diagonal crosses the circle at 45° and 225°: only the first is on the arc 0 … π/2.
    ASSERT_TRUE(IntersectLineArcGeom({-10, -10, 0}, {20, 20, 0}, {0, 0, 0}, Z, 5, 0, std::numbers::pi / 2,
                                     list, true));
    ASSERT_EQ(list.Count(), 1);
    ExpectPoint(list[0], m, m);
    // Exactly at the start point.
    list.Clear();
    ASSERT_TRUE(
        IntersectLineArcGeom({5, -10, 0}, {0, 20, 0}, {0, 0, 0}, Z, 5, 0, std::numbers::pi / 2, list, true));
    ExpectPoint(list[list.Count() - 1], 5, 0, 0, 1e-6);
    // Equal start and end angle: the whole circle.
    list.Clear();
    ASSERT_TRUE(IntersectLineArcGeom({-10, -10, 0}, {20, 20, 0}, {0, 0, 0}, Z, 5, 1, 1, list, true));
    EXPECT_EQ(list.Count(), 2);
}

// Circles with circles and arcs

TEST(IntersectCircleCircle, TableOfCases)
{
    struct Case
    {
        const char* name;
        TPoint3D C2;
        double R1, R2;
        std::vector<TPoint3D> expected;
    };
    const Case cases[] = {
        // The point on the side of (D.y, −D.x) first.
        {"r 5 and 5, 6 apart", {6, 0, 0}, 5, 5, {{3, -4, 0}, {3, 4, 0}}},
        {"touching outside", {10, 0, 0}, 4, 6, {{4, 0, 0}}},
        {"touching inside", {6, 0, 0}, 10, 4, {{10, 0, 0}}},
        {"one inside the other", {1, 0, 0}, 10, 2, {}},
        {"concentric", {0, 0, 0}, 10, 4, {}},
        {"the same circle", {0, 0, 0}, 5, 5, {}},
        {"parallel planes 1 apart", {6, 0, 1}, 5, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPoint3DList list;
        EXPECT_EQ(IntersectCircleCircle({0, 0, 0}, Z, c.C2, Z, c.R1, c.R2, list), !c.expected.empty());
        ASSERT_EQ(list.Count(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < list.Count(); ++i)
            ExpectPoint(list[i], c.expected[i].x, c.expected[i].y, c.expected[i].z);
    }
}

TEST(IntersectCircleCircle, OppositeExtrusionsInOnePlane)
{
    // Extrusion −Z: the OCS x axis runs the other way, so the centre (6, 0) of the world is (−6, 0).
    const TPoint3D minusZ{0, 0, -1};
    const TPoint3D C2 = ToOcs(minusZ, {6, 0, 0});
    TPoint3DList list;
    ASSERT_TRUE(IntersectCircleCircle({0, 0, 0}, Z, C2, minusZ, 5, 5, list));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 3, -4, 0, 1e-5);
    ExpectPoint(list[1], 3, 4, 0, 1e-5);
}

TEST(IntersectCircleCircle, PerpendicularPlanesSharingADiameter)
{
    // Unit circles about the origin in the planes z = 0 and y = 0: they meet at (±1, 0, 0).
    const TPoint3D E2{0, 1, 0};
    TPoint3DList list;
    ASSERT_TRUE(IntersectCircleCircle({0, 0, 0}, Z, ToOcs(E2, {0, 0, 0}), E2, 1, 1, list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_NEAR(std::abs(list[0].x), 1, 1e-5);
    EXPECT_NEAR(list[0].x + list[1].x, 0, 1e-5);
    EXPECT_NEAR(list[0].y, 0, 1e-5);
    EXPECT_NEAR(list[0].z, 0, 1e-5);
}

TEST(IntersectCircleArc, KeepsOnlyThePointOnTheArc)
{
    // The arc 0 … π/2 of radius 5 about the origin; the circle passes through its circle's points at
    // π/4 and 5π/4, (m, m) and (−m, −m), with its centre on their perpendicular bisector y = −x.
    const double m = 5 / std::sqrt(2.0);
    const TPoint3D C1{m * 2, -m * 2, 0};
    const double R1 = std::hypot(m - C1.x, m - C1.y);
    TPoint3DList list;
    ASSERT_TRUE(IntersectCircleArc(C1, Z, {0, 0, 0}, Z, R1, 5, 0, std::numbers::pi / 2, list));
    ASSERT_EQ(list.Count(), 1);
    ExpectPoint(list[0], m, m, 0, 1e-9);
}

TEST(IntersectArcArc, PointsOnBothArcsOnly)
{
    // Two circles r 5, centres (0,0) and (6,0), meet at (3, −4) and (3, 4).
    const double up = std::atan2(4.0, 3.0);       // (3, 4) seen from (0, 0)
    const double upFrom2 = std::atan2(4.0, -3.0); // (3, 4) seen from (6, 0)
    TPoint3DList list;
    // Each point on only one of the arcs: nothing.
    EXPECT_FALSE(IntersectArcArcGeom({0, 0, 0}, Z, {6, 0, 0}, Z, 5, 5, 0, std::numbers::pi / 2,
                                     std::numbers::pi, 1.5 * std::numbers::pi, list));
    EXPECT_EQ(list.Count(), 0);
    // (3, 4) on both.
    ASSERT_TRUE(IntersectArcArcGeom({0, 0, 0}, Z, {6, 0, 0}, Z, 5, 5, up - 0.1, up + 0.1, upFrom2 - 0.1,
                                    upFrom2 + 0.1, list));
    ASSERT_EQ(list.Count(), 1);
    ExpectPoint(list[0], 3, 4);
    // Full arcs: both.
    list.Clear();
    ASSERT_TRUE(IntersectArcArcGeom({0, 0, 0}, Z, {6, 0, 0}, Z, 5, 5, 0, 0, 1, 1, list));
    EXPECT_EQ(list.Count(), 2);
}

// Polylines

TEST(IntersectPolylines, LineAcrossAClosedRectangle)
{
    const TPolySegments square = Polyline(kSquare, {}, true);
    TPoint3DList list;
    ASSERT_TRUE(IntersectLineSegments({-5, 5, 0}, {15, 5, 0}, square, list, true));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 10, 5);
    ExpectPoint(list[1], 0, 5);
    // Through a corner: once per adjoining segment.
    list.Clear();
    ASSERT_TRUE(IntersectLineSegments({-5, -5, 0}, {5, 5, 0}, square, list, true));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 0, 0);
    ExpectPoint(list[1], 0, 0);
}

TEST(IntersectPolylines, OpenPolylineHasNoClosingSegment)
{
    TPoint3DList list;
    EXPECT_FALSE(IntersectLineSegments({-5, 5, 0}, {5, 5, 0}, Polyline(kSquare, {}, false), list, true));
    EXPECT_TRUE(IntersectLineSegments({-5, 5, 0}, {5, 5, 0}, Polyline(kSquare, {}, true), list, true));
    // Fewer than two vertices: no segments at all, closed or not.
    EXPECT_TRUE(Polyline({{1, 1, 0}}, {}, true).Segments.empty());
    EXPECT_TRUE(Polyline({}, {}, true).Segments.empty());
}

TEST(IntersectPolylines, ElevationOfALightweightPolyline)
{
    // The walks take the vertex z the caller gives: the elevation 100 for a lightweight polyline.
    TPointList points = kSquare;
    for (TPoint3D& p : points)
        p.z = 100;
    const TPolySegments raised = Polyline(points, {}, true);
    TPoint3DList list;
    EXPECT_TRUE(IntersectLineSegments({-5, 5, 100}, {15, 5, 100}, raised, list, true));
    list.Clear();
    EXPECT_FALSE(IntersectLineSegments({-5, 5, 0}, {15, 5, 0}, raised, list, true));
}

TEST(IntersectPolylines, BulgeSegmentKeepsItsSide)
{
    struct Case
    {
        double bulge;
        double y;
    };
    for (const Case& c : {Case{1, -5}, Case{-1, 5}}) {
        SCOPED_TRACE(c.bulge);
        TPoint3DList list;
        ASSERT_TRUE(IntersectLineSegments({5, -20, 0}, {5, 20, 0},
                                          Polyline({{0, 0, 0}, {10, 0, 0}}, {c.bulge}, false), list, true));
        ASSERT_EQ(list.Count(), 1);
        ExpectPoint(list[0], 5, c.y, 0, 1e-9);
    }
}

TEST(IntersectPolylines, CircleTangentToASegment)
{
    TPoint3DList list;
    ASSERT_TRUE(IntersectCircleSegments({5, 5, 0}, Z, 5, Polyline({{0, 0, 0}, {10, 0, 0}}, {}, false), list));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 5, 0);
    ExpectPoint(list[1], 5, 0);
}

TEST(IntersectPolylines, PolylinesWithStraightAndBulgeSegments)
{
    // A half circle below (0,0)–(10,0) and a straight V through it.
    const TPolySegments arc = Polyline({{0, 0, 0}, {10, 0, 0}}, {1}, false);
    const TPolySegments vee = Polyline({{0, -10, 0}, {5, 0, 0}, {10, -10, 0}}, {}, false);
    TPoint3DList list;
    ASSERT_TRUE(IntersectSegmentsSegments(vee, arc, list));
    ASSERT_EQ(list.Count(), 2);
    for (const TPoint3D& p : list)
        EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5, 1e-9);
    // Two bulge arcs: the lower half circles of two circles r 5 at (0,0) and (6,0) meet at (3, −4).
    const TPolySegments arc2 = Polyline({{1, 0, 0}, {11, 0, 0}}, {1}, false);
    const TPolySegments arc1 = Polyline({{-5, 0, 0}, {5, 0, 0}}, {1}, false);
    list.Clear();
    ASSERT_TRUE(IntersectSegmentsSegments(arc1, arc2, list));
    ASSERT_EQ(list.Count(), 1);
    ExpectPoint(list[0], 3, -4, 0, 1e-9);
}

TEST(IntersectPolylines, BlockMatrixMovesThePolyline)
{
    TPolylineGeom geom;
    geom.Points = {{0, 0, 0}, {10, 0, 0}};
    geom.Bulges = {1, 0};
    const Matrix moved = CADUtilities::TranslationMatrix({100, 0, 0});
    geom.Block = &moved;
    TPoint3DList list;
    ASSERT_TRUE(IntersectLineSegments({105, -20, 0}, {105, 20, 0}, PolylineSegments(geom), list, true));
    ASSERT_EQ(list.Count(), 1);
    ExpectPoint(list[0], 105, -5, 0, 1e-9);
}

// Faces, contours and ellipses

TEST(IntersectFaces, LineAcrossASquareFace)
{
    const std::array<TPoint3D, 4> face{kSquare[0], kSquare[1], kSquare[2], kSquare[3]};
    TPoint3DList list;
    ASSERT_TRUE(IntersectLineCorners({5, -5, 0}, {5, 15, 0}, face, list, true));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 5, 0);
    ExpectPoint(list[1], 5, 10);
    list.Clear();
    ASSERT_TRUE(IntersectLineCorners({-5, -5, 0}, {5, 5, 0}, face, list, true));
    ASSERT_EQ(list.Count(), 2); // the corner, once per edge
    // A triangle's degenerate edge yields nothing of its own.
    const std::array<TPoint3D, 4> triangle{kSquare[0], kSquare[1], kSquare[2], kSquare[2]};
    list.Clear();
    IntersectLineCorners({5, -5, 0}, {5, 15, 0}, triangle, list, true);
    EXPECT_EQ(list.Count(), 2);
}

TEST(IntersectFaces, CornersFromTheOcsAndTheBlock)
{
    const Matrix moved = CADUtilities::TranslationMatrix({0, 0, 7});
    const auto corners = FaceCorners({kSquare[0], kSquare[1], kSquare[2], kSquare[3]}, Z, &moved);
    ExpectPoint(corners[2], 10, 10, 7);
}

TEST(IntersectSegmentPolygon, HatchLineAcrossASquareContour)
{
    TPoint3DList list;
    ASSERT_TRUE(IntersectSegmentPolygon({-5, 5, 0}, {-4, 5, 0}, kSquare, list, false));
    ASSERT_EQ(list.Count(), 2);
    // Through a corner: once.
    ASSERT_TRUE(IntersectSegmentPolygon({-5, -5, 0}, {-4, -4, 0}, kSquare, list, false));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 0, 0);
    ExpectPoint(list[1], 10, 10);
}

TEST(IntersectSegmentPolygon, EdgeParameterJustBeyondTheEndDoesNotCount)
{
    // The line x = 10.0000002 meets the bottom edge (0,0)–(10,0) at its parameter 1.00000002 (not
    // counted), the slanted edge just after its start and the top edge.
    const TPointList contour{{0, 0, 0}, {10, 0, 0}, {20, 10, 0}, {0, 10, 0}};
    TPoint3DList list;
    ASSERT_TRUE(IntersectSegmentPolygon({10.0000002, -1, 0}, {10.0000002, 1, 0}, contour, list, false));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_NEAR(list[0].y, 2e-7, 1e-9);
    EXPECT_NEAR(list[1].y, 10, 1e-9);
}

TEST(IntersectEllipse, LineThroughTheMinorAxis)
{
    TPoint3DList list;
    ASSERT_TRUE(IntersectLineEllipseGeom({0, -20, 0}, {0, 20, 0}, {0, 0, 0}, {10, 0, 0}, 0.5, Z, list, true));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 0, 5);
    ExpectPoint(list[1], 0, -5);
}

TEST(IntersectEllipse, TurnedAndMovedEllipse)
{
    // Major axis along (1, 1), semi-axes 10 and 5, centre (100, 50): the line along the major axis
    // meets it at the axis ends.
    const double h = 10 / std::sqrt(2.0);
    TPoint3DList list;
    ASSERT_TRUE(
        IntersectLineEllipseGeom({80, 30, 0}, {120, 70, 0}, {100, 50, 0}, {h, h, 0}, 0.5, Z, list, true));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 100 + h, 50 + h, 0, 1e-9);
    ExpectPoint(list[1], 100 - h, 50 - h, 0, 1e-9);
}

TEST(IntersectEllipse, LineAboveThePlaneUsesItsProjection)
{
    TPoint3DList list;
    ASSERT_TRUE(
        IntersectLineEllipseGeom({0, -20, 30}, {0, 20, 30}, {0, 0, 0}, {10, 0, 0}, 0.5, Z, list, true));
    ASSERT_EQ(list.Count(), 2);
    ExpectPoint(list[0], 0, 5, 0);
}

TEST(IntersectEllipse, RatioZeroGivesNoPoints)
{
    TPoint3DList list;
    EXPECT_FALSE(IntersectLineEllipseGeom({0, -20, 0}, {0, 20, 0}, {0, 0, 0}, {10, 0, 0}, 0, Z, list, true));
    EXPECT_EQ(list.Count(), 0);
}

// Block transforms of circles

TEST(IntersectBlocks, CircleCentreIsItsOcsPositionInABlockToo)
{
    // A circle in the plane x = 2 (extrusion along x, OCS centre with z = 2), its block moved by
    // (100, 0, 0): the centre ends in the plane x = 102.
    TPoint3D E{1, 0, 0};
    TPoint3D C = ToOcs(E, {2, 3, 4});
    const Matrix moved = CADUtilities::TranslationMatrix({100, 0, 0});
    TransformCircle(moved, C, E);
    ExpectPoint(E, 1, 0, 0);
    ExpectPoint(ToWorld(E, C), 102, 3, 4, 1e-5);
}

// Line entities

TEST(IntersectLineLine, LinesOfABlockListMoveWithItsMatrix)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_Block* block = doc.Blockliste->NewItem();
    block->SetBlockName(QStringLiteral("B"));
    TLine_* a = block->EntityList().AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {10, 10, 0});
    TLine_* b = block->EntityList().AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 10, 0}, {10, 0, 0});
    TPoint3D X;
    ASSERT_TRUE(IntersectLineLine(*a, *b, X, true));
    ExpectPoint(X, 5, 5);
    block->EntityList().SetParentMatrix(CADUtilities::TranslationMatrix({100, 0, 0}));
    ASSERT_TRUE(IntersectLineLine(*a, *b, X, true));
    ExpectPoint(X, 105, 5);
    // A standard list has no block matrix.
    TCAD_EntityList list(&doc, eltStandard);
    list.SetParentMatrix(CADUtilities::TranslationMatrix({100, 0, 0}));
    TLine_* c = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {10, 10, 0});
    TLine_* d = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 10, 0}, {10, 0, 0});
    ASSERT_TRUE(IntersectLineLine(*c, *d, X, true));
    ExpectPoint(X, 5, 5);
    // A line of zero length meets nothing.
    TLine_* e = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {5, 5, 0}, {5, 5, 0});
    EXPECT_FALSE(IntersectLineLine(*c, *e, X, false));
}
