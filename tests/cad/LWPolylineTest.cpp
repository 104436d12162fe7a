// The lightweight polyline: arcs of bulges, closing, hit tests, snaps, moves and crossings.
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADLWPolyline.h"
#include "CADLine.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {
// Builds lightweight polylines inside an entity list and compares their sampled outline, hit
// tests, snaps and crossings with coordinates worked out by hand. The fixture resets the document
// before a test body runs, and Add hands a new polyline to the list and returns a reference to it,
// so one test can hold several outlines side by side. Snap tests first set OSMode in the
// document's globals, which ClosestVertex then obeys. Screen positions come from the map_fn of the
// context, so a test chooses its view by choosing that mapping.
class LWPolylines : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    TLWPolyline_& Add(const TPointList& points, const TBulgelist& bulges = {}, std::int16_t flag70 = 0,
                      double thickness = 0.0)
    {
        // The list receives the unique_ptr, so the returned reference is valid only while the list
        // keeps the entity. Bit 1 of flag70 closes the outline.
        return static_cast<TLWPolyline_&>(*list.AddEntityWithParent(
            std::make_unique<TLWPolyline_>(1, 1.0, true, AxisZ3D, thickness, points, bulges, 0.0, 0.0, flag70,
                                           0, 0, 0, &list, ekLWPolyline, QString())));
    }
    TPointList Square() { return {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}; }

    // Declared before the list, which is built with its address; members are destroyed in reverse
    // order, so the list goes first.
    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

TEST_F(LWPolylines, BulgesTurnSegmentsIntoHalfCircles)
{
    // A bulge is the tangent of a quarter of the arc's angle: 1 gives 4 · 45° = 180°. Over the
    // chord from x 0 to 2 that is a half circle of radius 1 around (1, 0), and the sign picks the
    // side.
    for (const double bulge : {1.0, -1.0}) {
        SCOPED_TRACE(bulge);
        TLWPolyline_& p = Add({{0, 0, 0}, {2, 0, 0}}, {bulge, 0.0});
        const auto& points = p.VirtualPoints();
        // The start vertex plus 16 steps along the arc; the last step lands on the end vertex.
        ASSERT_EQ(points.size(), 1u + 16u);
        double extreme = 0.0;
        for (const TPoint3D& q : points) {
            EXPECT_NEAR(std::hypot(q.x - 1.0, q.y), 1.0, 1e-9);
            EXPECT_LE(q.y * bulge, 1e-9); // below the chord for 1, above for −1
            extreme = std::max(extreme, std::abs(q.y));
        }
        EXPECT_NEAR(extreme, 1.0, 0.01);
        EXPECT_NEAR(points.back().x, 2.0, 1e-9);
        EXPECT_TRUE(p.hasBulges());
    }
    // A bulge of 1e-13 counts as straight, so only the two vertices remain and no arc of enormous
    // radius is computed.
    TLWPolyline_& straight = Add({{0, 0, 0}, {2, 0, 0}}, {1e-13, 0.0});
    EXPECT_EQ(straight.VirtualPoints().size(), 2u);
    TLWPolyline_& coarse = Add({{0, 0, 0}, {2, 0, 0}}, {1.0, 0.0});
    // Zero segments would leave the arc without steps; the outline still gets four.
    coarse.SetSegments(0);
    EXPECT_EQ(coarse.VirtualPoints().size(), 1u + 4u);
}

TEST_F(LWPolylines, ClosingAndFaces)
{
    TPointList repeated = Square();
    repeated.push_back(repeated.front());
    TLWPolyline_& closed = Add(repeated, {}, 1);
    // Five stored points plus the one that closing appends, even though it coincides with the
    // last.
    EXPECT_EQ(closed.VirtualPoints().size(), 6u); // the closing segment has length 0
    EXPECT_TRUE(closed.HasFaces());
    TLWPolyline_& open = Add(repeated);
    // Without the closed flag, faces depend on the last point meeting the first; the plain square
    // ends at (0, 10) and has none.
    EXPECT_TRUE(open.HasFaces());
    EXPECT_FALSE(Add(Square()).HasFaces());
}

TEST_F(LWPolylines, EmptyAndTwoVertexOutlines)
{
    // Both snap bits are on, 1 for vertices and 2 for midpoints, so an empty result cannot come
    // from a disabled mode.
    doc.Globals->OSMode = 3;
    const TFangContextInfo context = PlainContext();
    TLWPolyline_& empty = Add({});
    EXPECT_TRUE(empty.VirtualPoints().empty());
    // No point of an empty outline lies outside the rectangle, so "inside" holds, while "touch"
    // needs something to hit.
    EXPECT_TRUE(empty.IsInsideRect3D({100, 100}, {200, 200}, context));
    EXPECT_FALSE(empty.IsTouchRect3D({-100, -100}, {100, 100}, context));
    EXPECT_FALSE(empty.Is_Point_Inside_Object3D({0, 0}, context));
    TLWPolyline_& two = Add({{0, 0, 0}, {10, 0, 0}});
    // Two vertices are too few for touching, picking or snapping, even with the rectangle around
    // the whole segment and the cursor right on it.
    EXPECT_FALSE(two.IsTouchRect3D({-1, -1}, {11, 1}, context));
    EXPECT_FALSE(two.Is_Point_Inside_Object3D({5, 0}, context));
    TFangResult result;
    two.ClosestVertex({0, 0}, context, result);
    EXPECT_TRUE(result.EList.empty());
    EXPECT_EQ(result.Entity, nullptr);
}

TEST_F(LWPolylines, HitTestsWithThickness)
{
    TFangContextInfo side = PlainContext();
    // Looks along the y axis: world x becomes screen x and world z becomes screen y, so the
    // thickness shows as height.
    side.map_fn = [](const TPoint3D& p, const Matrix* M) {
        const TPoint3D q = M ? CADUtilities::TransformPoint(p, *M) : p;
        return QPoint(int(std::lround(q.x)), int(std::lround(q.z)));
    };
    TLWPolyline_& body = Add(Square(), {}, 1, 5.0);
    // The rectangle spans z 4 to 6 and misses the base outline at z 0, so only the extruded copy
    // can answer.
    EXPECT_TRUE(body.IsTouchRect3D({4, 4}, {6, 6}, side));    // the raised outline at z 5
    EXPECT_TRUE(body.Is_Point_Inside_Object3D({5, 2}, side)); // a wall seen from the side
    // The wall covers z 0 to 5 in this view; a cursor at 7 is above it.
    EXPECT_FALSE(body.Is_Point_Inside_Object3D({5, 7}, side));
    const TFangContextInfo top = PlainContext();
    EXPECT_TRUE(body.IsInsideRect3D({-1, -1}, {11, 11}, top));
    // The edge at x = 10 sticks out of a rectangle that ends at 9.
    EXPECT_FALSE(body.IsInsideRect3D({-1, -1}, {9, 11}, top));
}

TEST_F(LWPolylines, VertexAndMidpointSnaps)
{
    TLWPolyline_& p = Add({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0.0, 0.5, 0.0});
    // The vertices are flat; the elevation kept in flag 38 supplies the z of 2 in the snapped
    // points.
    p.SetFlag38(2.0);
    doc.Globals->OSMode = 2;
    TFangResult mid;
    p.ClosestVertex({5, 0}, PlainContext(), mid);
    EXPECT_EQ(mid.OsModeFlag, 2);
    EXPECT_EQ(mid.closest_vertex, (TPoint3D{5, 0, 2}));
    // The bulged segment offers no midpoint: the straight one's stays the only one.
    TFangResult arc;
    // The arc bows out by 0.5 · 5 = 2.5 to x = 12.5, so the cursor is 1.5 from its apex and over
    // 10 from (5, 0), which is still chosen.
    p.ClosestVertex({14, 5}, PlainContext(), arc);
    EXPECT_EQ(arc.closest_vertex, (TPoint3D{5, 0, 2}));
    doc.Globals->OSMode = 1;
    TFangResult end;
    p.ClosestVertex({9, 1}, PlainContext(), end);
    EXPECT_EQ(end.closest_vertex, (TPoint3D{10, 0, 2}));
}

TEST_F(LWPolylines, MoveAndCopy)
{
    TLWPolyline_& p = Add(Square(), {0.0, 0.25, 0.0, 0.0}, 1);
    p.Move_({10, 20, 5});
    // The vertex takes only x and y of the move; the 5 in z goes to flag 38. Expecting z 5 in the
    // vertex would count the elevation twice.
    EXPECT_EQ(p.VertexList().Items(2).GetP(), (TPoint3D{20, 30, 0}));
    EXPECT_DOUBLE_EQ(p.GetFlag38(), 5.0);
    auto* copy = dynamic_cast<TLWPolyline_*>(list.CopyItem(p));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->VirtualPoints(), p.VirtualPoints());
    EXPECT_EQ(copy->GetFlag70(), 1);
    EXPECT_EQ(list.NewItem(ekLWPolyline)->GetEntityKind(), ekLWPolyline);
}

// A polyline made of bare points keeps only its outline: it answers as one built vertex by vertex,
// through closing, opening, moving and assigning either way.
TEST_F(LWPolylines, BarePointsAnswerAsVerticesAddedOneByOne)
{
    const TPointList corners{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    TLWPolyline_& bare = Add(corners, {}, 1);
    TLWPolyline_& built = Add({}, {}, 1);
    for (const TPoint3D& p : corners)
        built.AddPoint(p, 0.0);
    // One notification after the loop covers all five added points before the first comparison.
    built.NotifyChange(&built);
    const auto expectSame = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(bare.VirtualPoints(), built.VirtualPoints());
        // A failed ASSERT leaves only this lambda: it keeps the loop from indexing past the
        // shorter list, but later steps still run.
        ASSERT_EQ(bare.VertexList().Count(), built.VertexList().Count());
        for (int i = 0; i < bare.VertexList().Count(); ++i) {
            const TZVVertex& a = bare.VertexList().Items(i);
            const TZVVertex& b = built.VertexList().Items(i);
            EXPECT_EQ(a.GetP(), b.GetP());
            EXPECT_EQ(a.GetExtrusion(), b.GetExtrusion());
            EXPECT_EQ(a.GetBulge(), b.GetBulge());
            EXPECT_EQ(a.GetHandle(), b.GetHandle());
        }
        // Asked after the vertices have been read, so handing them out must not make the outline
        // count as bulged or wide.
        EXPECT_FALSE(bare.hasBulges());
        EXPECT_FALSE(bare.hasWidths());
    };
    expectSame("closed");
    EXPECT_EQ(bare.VirtualPoints().size(), corners.size() + 1);
    for (TLWPolyline_* p : {&bare, &built})
        p->SetFlag70(0);
    expectSame("opened");
    for (TLWPolyline_* p : {&bare, &built})
        p->SetFlag70(1);
    expectSame("closed again");
    for (TLWPolyline_* p : {&bare, &built})
        p->Move_({3, -4, 2});
    expectSame("moved");
    EXPECT_DOUBLE_EQ(bare.GetFlag38(), 2.0);

    // Assigned either way, the bare one's outline and the built one's vertices go across whole.
    TLWPolyline_& fromBare = Add({{1, 1, 0}, {2, 2, 0}, {3, 1, 0}}, {0.0, 0.5, 0.0});
    fromBare.Assign(bare);
    EXPECT_EQ(fromBare.VirtualPoints(), bare.VirtualPoints());
    EXPECT_FALSE(fromBare.hasBulges());
    TLWPolyline_& fromBuilt = Add({{1, 1, 0}});
    TLWPolyline_& arc = Add({{0, 0, 0}, {10, 0, 0}}, {1.0, 0.0});
    fromBuilt.Assign(arc);
    EXPECT_EQ(fromBuilt.VirtualPoints(), arc.VirtualPoints());
    EXPECT_TRUE(fromBuilt.hasBulges());
}

TEST_F(LWPolylines, CrossingsWithEachClass)
{
    // The crossings follow from the square's edges: the line meets x = 0 at y 5, the circle around
    // (10, 5) meets x = 10 at 5 ± 2, the arc meets y = 10 at x 2, where its sweep starts, and the
    // other polyline meets y = 0 at x 5.
    TLWPolyline_& square = Add(Square(), {}, 1);
    TLine_& line = *list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {-5, 5, 0}, {5, 5, 0});
    auto& circle = static_cast<TCircle_&>(*list.AddEntityWithParent(std::make_unique<TCircle_>(
        1, 1.0, true, AxisZ3D, 0.0, 0.0, TPoint3D{10, 5, 0}, 2.0, 0, 0, 0, &list, ekCircle, QString())));
    // The upper half only: its crossing with the edge x = 10 at y 3 lies outside the sweep.
    auto& arc = static_cast<TArc_&>(*list.AddEntityWithParent(
        std::make_unique<TArc_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, std::numbers::pi, TPoint3D{0, 10, 0}, 2.0, 0,
                                0, 0, &list, ekArc, QString())));
    TLWPolyline_& other = Add({{5, -5, 0}, {5, 5, 0}});
    const TFangContextInfo context = PlainContext();
    struct Case
    {
        TCAD_Entity* entity;
        QPoint at;
        TPoint3D expected;
    };
    const Case cases[] = {{&line, {0, 5}, {0, 5, 0}},
                          {&circle, {10, 7}, {10, 7, 0}},
                          {&arc, {2, 10}, {2, 10, 0}},
                          {&other, {5, 0}, {5, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.x);
        TFangResult result;
        result.EList = {&square, c.entity};
        EXPECT_TRUE(square.IsIntersection(c.at, 0, context, result));
        EXPECT_NEAR(result.closest_vertex.x, c.expected.x, 1e-6);
        EXPECT_NEAR(result.closest_vertex.y, c.expected.y, 1e-6);
        // Asks the other entity with the list swapped, so the pairing must work from both classes;
        // only the success is checked here.
        TFangResult reverse;
        reverse.EList = {c.entity, &square};
        EXPECT_TRUE(c.entity->IsIntersection(c.at, 0, context, reverse));
    }
    // The arc's full circle would meet the edge x = 0 at (0, 8), which lies at 270° and so outside
    // the sweep from 0 to 180°. The cursor sits exactly there to tempt the snap.
    TFangResult outside;
    outside.EList = {&arc};
    square.IsIntersection({0, 8}, 0, context, outside);
    EXPECT_NE(outside.closest_vertex, (TPoint3D{0, 8, 0}));
}
