// The polyline with full vertices: fitted outlines, closing, hit tests, snaps, moves, copies and
// crossings with every class that meets it.
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADLtypePattern.h"
#include "CADPolyline.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {
// Builds polylines from short vertex descriptions and checks the outline they derive from them.
// Vertex flags and the polyline's own flags decide which vertices belong to the outline and
// whether it closes, and hit tests, snaps and dash paths build on that result. The last test lets
// a square meet each other curve class, asking from both sides for the same crossing.
struct TVertexSpec
{
    TPoint3D P;
    double Bulge = 0.0;
    std::int32_t Flag = 0;
};

class Polylines : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // The vertex list is local and gone when this returns, yet tests read the vertices later, so
    // the polyline must take over their contents. Its own position is (7, 8, 9), away from the
    // vertices, so a mix-up of the two would show.
    TPolyline_& Add(const std::vector<TVertexSpec>& vertices, std::int32_t flag70 = 0, double thickness = 0.0)
    {
        TVertexList list_;
        for (const TVertexSpec& v : vertices) {
            TZVVertex& vertex = list_.NewItem();
            vertex.SetP(v.P);
            vertex.SetBulge(v.Bulge);
            vertex.SetFlag70(v.Flag);
        }
        return static_cast<TPolyline_&>(*list.AddEntityWithParent(
            std::make_unique<TPolyline_>(1, 1.0, true, AxisZ3D, TPoint3D{7, 8, 9}, thickness, &list_, 0.0,
                                         0.0, flag70, 0, 0, 0, &list, ekPolyline, QString())));
    }
    // Four corners without a repeated first one; whether the shape closes is up to the flag the
    // caller passes.
    static std::vector<TVertexSpec> Square()
    {
        return {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 10, 0}}, {{0, 10, 0}}};
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

TEST_F(Polylines, FittedOutlinesRunThroughTheirFitVertices)
{
    const std::int32_t frame = TPolyline_::VertexFrame;
    const std::vector<TVertexSpec> vertices{
        {{0, 0, 0}, 0, frame}, {{1, 1, 0}}, {{2, 1, 0}}, {{3, 0, 0}, 0, frame}};
    // The open outline has four points: the two fit vertices and the frame vertices at its ends.
    // Once closed it needs no ends and consists of the fit vertices alone.
    TPolyline_& open = Add(vertices, TPolyline_::FlagSplineFit);
    EXPECT_EQ(open.VirtualPoints().size(), 4u);
    EXPECT_EQ(open.SplineFramePoints().size(), 2u);
    TPolyline_& closed = Add(vertices, TPolyline_::FlagSplineFit | TPolyline_::FlagClosed);
    EXPECT_EQ(closed.VirtualPoints(), (TPointList{{1, 1, 0}, {2, 1, 0}}));
    EXPECT_EQ(closed.SplineFramePoints(), (TPointList{{0, 0, 0}, {3, 0, 0}}));
    // Without a fit bit every vertex is drawn, frame flag or not.
    TPolyline_& plain = Add(vertices);
    EXPECT_EQ(plain.VirtualPoints().size(), 4u);
    EXPECT_TRUE(plain.SplineFramePoints().empty());
    EXPECT_EQ(plain.PolyPoints().size(), 4u);
}

TEST_F(Polylines, BulgesAreDrawnStraight)
{
    // A bulge of 1 describes a half circle, but the outline holds just the three vertices.
    TPolyline_& p = Add({{{0, 0, 0}, 1.0}, {{2, 0, 0}}, {{2, 2, 0}}});
    EXPECT_EQ(p.VirtualPoints(), (TPointList{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}));
    doc.Globals->OSMode = 2;
    TFangResult result;
    // The cursor lies exactly on the middle of the bulged segment's chord, so a midpoint offered
    // there would win.
    p.ClosestVertex({1, 0}, PlainContext(), result);
    // The bulged first segment offers no midpoint; the straight one does.
    EXPECT_EQ(result.closest_vertex, (TPoint3D{2, 1, 0}));
}

TEST_F(Polylines, ClosingAVertexThatRepeatsTheFirst)
{
    std::vector<TVertexSpec> repeated = Square();
    repeated.push_back(repeated.front());
    TPolyline_& closed = Add(repeated, TPolyline_::FlagClosed, 3.0);
    // The repeated corner is kept and no further closing point is added.
    EXPECT_EQ(closed.VirtualPoints().size(), 5u);
    EXPECT_TRUE(closed.ClosedLike());
    // A last vertex equal to the first is enough to count as closed without the flag. An open
    // square with neither is not.
    EXPECT_TRUE(Add(repeated).ClosedLike());
    EXPECT_FALSE(Add(Square()).ClosedLike());
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(closed.max_min_extents(emax, emin));
    // The vertices lie at z 0, and the thickness of 3 raises the upper end along the extrusion.
    EXPECT_EQ(emax, (TPoint3D{10, 10, 3}));
    EXPECT_EQ(emin, (TPoint3D{0, 0, 0}));
}

TEST_F(Polylines, SmallPolylinesAreNeitherPickedNorSnapped)
{
    // 3 is 1 + 2, so end points and midpoints are both on and the missing snaps are not due to the
    // mode.
    doc.Globals->OSMode = 3;
    const TFangContextInfo context = PlainContext();
    TPolyline_& empty = Add({});
    // No vertex lies outside, so an empty polyline counts as inside any rectangle, but it has
    // nothing to touch.
    EXPECT_TRUE(empty.IsInsideRect3D({100, 100}, {200, 200}, context));
    EXPECT_FALSE(empty.IsTouchRect3D({-100, -100}, {100, 100}, context));
    TPolyline_& one = Add({{{5, 5, 0}}});
    EXPECT_FALSE(one.Is_Point_Inside_Object3D({5, 5}, context));
    TPolyline_& two = Add({{{0, 0, 0}}, {{10, 0, 0}}});
    // The rectangle covers the whole segment. Two vertices are still too few for a hit, and below
    // they are not even listed as snap candidates.
    EXPECT_FALSE(two.IsTouchRect3D({-1, -1}, {11, 1}, context));
    for (TPolyline_* p : {&one, &two}) {
        TFangResult result;
        p->ClosestVertex({0, 0}, context, result);
        EXPECT_TRUE(result.EList.empty());
        EXPECT_EQ(result.Entity, nullptr);
    }
}

TEST_F(Polylines, HitTestsAndSnaps)
{
    doc.Globals->OSMode = 3;
    TPolyline_& p = Add(Square(), TPolyline_::FlagClosed);
    const TFangContextInfo context = PlainContext();
    EXPECT_TRUE(p.IsTouchRect3D({-1, 4}, {1, 6}, context)); // the closing edge
    // The rectangle lies within the square and meets no edge. The point test after it does count
    // the enclosed area.
    EXPECT_FALSE(p.IsTouchRect3D({4, 4}, {6, 6}, context));
    EXPECT_TRUE(p.Is_Point_Inside_Object3D({5, 5}, context));
    EXPECT_FALSE(p.Is_Point_Inside_Object3D({15, 5}, context));
    // Vertices on the rectangle's border count as inside; a limit of 9 instead of 10 leaves two
    // corners out.
    EXPECT_TRUE(p.IsInsideRect3D({-1, -1}, {10, 10}, context));
    EXPECT_FALSE(p.IsInsideRect3D({-1, -1}, {9, 10}, context));
    TFangResult closing;
    // The edge from (0, 10) to (0, 0) exists only through the closed flag. Its midpoint is 1 away
    // from the cursor and the corner 4 away, so the midpoint wins.
    p.ClosestVertex({0, 6}, context, closing);
    EXPECT_EQ(closing.closest_vertex, (TPoint3D{0, 5, 0}));
    EXPECT_EQ(closing.OsModeFlag, 2);
    TFangResult corner;
    p.ClosestVertex({9, 9}, context, corner);
    EXPECT_EQ(corner.closest_vertex, (TPoint3D{10, 10, 0}));
    // Excluded from snapping, it stays a candidate only.
    TFangContextInfo excluding = context;
    excluding.ExcludeEntity = &p;
    TFangResult excluded;
    p.ClosestVertex({9, 9}, excluding, excluded);
    EXPECT_EQ(excluded.EList.size(), 1u);
    EXPECT_EQ(excluded.Entity, nullptr);
}

TEST_F(Polylines, MoveCopyAndSetters)
{
    TPolyline_& p = Add(Square(), TPolyline_::FlagClosed);
    p.Move_({1, 2, 3});
    EXPECT_EQ(p.VertexList().Items(2).GetP(), (TPoint3D{11, 12, 3}));
    // The outline is derived from the vertices, so it has to follow the move. The separate
    // position checked next stays where it was.
    EXPECT_EQ(p.VirtualPoints()[2], (TPoint3D{11, 12, 3}));
    EXPECT_EQ(p.GetP1(), (TPoint3D{7, 8, 9}));
    p.SetStartWidth(0.25);
    p.SetEndWidth(0.5);
    auto* copy = dynamic_cast<TPolyline_*>(list.CopyItem(p));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStartWidth(), 0.25);
    EXPECT_EQ(copy->GetEndWidth(), 0.5);
    EXPECT_EQ(copy->GetP1(), p.GetP1());
    EXPECT_EQ(copy->VirtualPoints(), p.VirtualPoints());
    EXPECT_EQ(copy->GetFlag70(), TPolyline_::FlagClosed);
    // The point goes to the original after the copy was compared, and the outline grows from four
    // to five.
    p.AddPoint({20, 20, 0});
    EXPECT_EQ(p.VirtualPoints().size(), 5u);
    TCAD_Entity* made = list.NewItem(ekPolyline);
    ASSERT_NE(dynamic_cast<TPolyline_*>(made), nullptr);
    EXPECT_EQ(made->GetEntityKind(), ekPolyline);
}

TEST_F(Polylines, MovesThroughItsObjectCoordinates)
{
    TPolyline_& p = Add(Square());
    // Changing the extrusion leaves the stored coordinates alone and only changes the system they
    // are read in, so x is still 10 before the move.
    p.SetExtrusion({0, 0, -1});
    p.Move_({1, 0, 0});
    // The OCS of (0, 0, -1) turns x round: a world step in x is a step back in OCS x.
    EXPECT_NEAR(p.VertexList().Items(1).GetX(), 9.0, 1e-12);
}

TEST_F(Polylines, DashedPathIsClosedOnce)
{
    TPolyline_& p = Add(Square(), TPolyline_::FlagClosed);
    const TLinetypePath path = CADLtype::EntityPath(p);
    EXPECT_EQ(path.Kind, lpkPolyline);
    // Four corners plus the first one again. The repeated point lets the dash pattern run along
    // the closing edge.
    ASSERT_EQ(path.Points.size(), 5u);
    EXPECT_EQ(path.Points.back(), path.Points.front());
}

TEST_F(Polylines, CrossingsWithEachClass)
{
    TPolyline_& square = Add(Square(), TPolyline_::FlagClosed);
    // The line ends inside the square, so it crosses only the left edge, at (0, 5).
    TLine_& line = *list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {-5, 5, 0}, {5, 5, 0});
    // Radius 2 around (10, 5) cuts the right edge at y 3 and y 7; the cursor in the table picks
    // the upper one.
    auto& circle = static_cast<TCircle_&>(*list.AddEntityWithParent(std::make_unique<TCircle_>(
        1, 1.0, true, AxisZ3D, 0.0, 0.0, TPoint3D{10, 5, 0}, 2.0, 0, 0, 0, &list, ekCircle, QString())));
    // The sweep from 0 to pi covers the upper half around (0, 10), which meets the top edge at (2,
    // 10).
    auto& arc = static_cast<TArc_&>(*list.AddEntityWithParent(
        std::make_unique<TArc_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, std::numbers::pi, TPoint3D{0, 10, 0}, 2.0, 0,
                                0, 0, &list, ekArc, QString())));
    // The half axis of 4 and the ratio 0.5 give a height of 2, so the ellipse cuts the right edge
    // at (10, 2).
    auto& ellipse = static_cast<TEllipse_&>(*list.AddEntityWithParent(
        std::make_unique<TEllipse_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, 2 * std::numbers::pi, TPoint3D{10, 0, 0},
                                    TPoint3D{4, 0, 0}, 0.5, 0, 0, 0, &list, ekEllipse, QString())));
    auto& lw = static_cast<TLWPolyline_&>(*list.AddEntityWithParent(
        std::make_unique<TLWPolyline_>(1, 1.0, true, AxisZ3D, 0.0, TPointList{{5, -5, 0}, {5, 5, 0}},
                                       TBulgelist{}, 0.0, 0.0, 0, 0, 0, 0, &list, ekLWPolyline, QString())));
    TPolyline_& other = Add({{{3, 5, 0}}, {{3, -5, 0}}});
    const TFangContextInfo context = PlainContext();
    struct Case
    {
        TCAD_Entity* entity;
        QPoint at;
        TPoint3D expected;
    };
    const Case cases[] = {{&line, {0, 5}, {0, 5, 0}},  {&circle, {10, 7}, {10, 7, 0}},
                          {&arc, {2, 10}, {2, 10, 0}}, {&ellipse, {10, 2}, {10, 2, 0}},
                          {&lw, {5, 0}, {5, 0, 0}},    {&other, {3, 0}, {3, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.x);
        TFangResult result;
        // The partner for a crossing is taken from the candidate list, so both entities have to be
        // in it.
        result.EList = {&square, c.entity};
        EXPECT_TRUE(square.IsIntersection(c.at, 0, context, result));
        EXPECT_NEAR(result.closest_vertex.x, c.expected.x, 1e-6);
        EXPECT_NEAR(result.closest_vertex.y, c.expected.y, 1e-6);
        TFangResult reverse;
        // The same pair asked the other way round must give the same point, so each class needs
        // its own handling of polylines.
        reverse.EList = {c.entity, &square};
        EXPECT_TRUE(c.entity->IsIntersection(c.at, 0, context, reverse));
        EXPECT_NEAR(reverse.closest_vertex.x, c.expected.x, 1e-6);
        EXPECT_NEAR(reverse.closest_vertex.y, c.expected.y, 1e-6);
    }
    // Only points within the arc's sweep: its lower half's crossing with x = 0 is not offered.
    TFangResult outside;
    outside.EList = {&arc};
    // A full circle would meet the left edge at 10 - 2 = 8, right under the cursor, but that point
    // lies at 270 degrees, outside the sweep of 0 to 180.
    square.IsIntersection({0, 8}, 0, context, outside);
    EXPECT_NE(outside.closest_vertex, (TPoint3D{0, 8, 0}));
}
