// 3D faces and solids: normals, corners, hit tests with thickness, snaps of triangles and
// quadrilaterals, moves, copies and crossings with every class that meets a face.
#include "CAD3DFace.h"
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADPolyline.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {
// Every test gets a new document and list. The helpers build an entity with the list as its parent
// and hand it over through a unique_ptr, so the list owns it and the tests only hold references.
class Faces : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // The cast back to T3DFace_ holds because the entity handed over was constructed as one in the
    // same expression.
    T3DFace_& Face(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& d)
    {
        return static_cast<T3DFace_&>(*list.AddEntityWithParent(std::make_unique<T3DFace_>(
            1, 1.0, AxisZ3D, true, a, b, c, d, 0, 0, 0, 0, &list, ek3DFace, QString())));
    }
    // The corners run counterclockwise seen from above: (10, 0, 0) × (0, 10, 0) points to +z, so a
    // positive thickness rises from the base.
    T3DFace_& Square() { return Face({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}); }
    // The same square as a solid; the sign of the thickness picks the side, so -5 puts the second
    // outline at z -5.
    TSolid_& Solid(double thickness)
    {
        return static_cast<TSolid_&>(*list.AddEntityWithParent(std::make_unique<TSolid_>(
            1, 1.0, true, TPoint3D{0, 0, 0}, TPoint3D{10, 0, 0}, TPoint3D{10, 10, 0}, TPoint3D{0, 10, 0},
            AxisZ3D, thickness, 0, 0, 0, &list, ekSolid, QString())));
    }

    // Declared before the list, which takes its address; members are destroyed in reverse order,
    // so the document outlives the list.
    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

TEST_F(Faces, NormalsFallBackOnRepeatedCorners)
{
    struct Case
    {
        const char* name;
        std::array<TPoint3D, 4> corners;
        TPoint3D normal;
    };
    // The normal is first edge × second edge, scaled to length 1. For the upright row (1, 0, 0) ×
    // (0, 0, 1) gives (0, -1, 0). A repeated corner would make one edge zero, so P3 stands in for
    // it; with all corners equal no edge is left and the z axis is returned.
    const Case cases[] = {
        {"square", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, {0, 0, 1}},
        {"P2 = P1: first edge P3 − P1", {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {0, 0, 1}},
        {"P4 = P1: second edge P3 − P1", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}}, {0, 0, 1}},
        {"all corners equal", {{{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}}}, {0, 0, 1}},
        {"upright", {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPoint3D n = T3DFace_::FaceNormal(c.corners);
        EXPECT_NEAR(n.x, c.normal.x, 1e-12);
        EXPECT_NEAR(n.y, c.normal.y, 1e-12);
        EXPECT_NEAR(n.z, c.normal.z, 1e-12);
    }
    // Corners on one line: no cross product, the face's fallback.
    EXPECT_EQ(T3DFace_::TopQuadNormal({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}), AxisZ3D);
    // Clockwise corners: (0, 1, 0) × (1, 1, 0) has z = 0·1 − 1·1 = −1, so the result points down
    // and the z axis fallback is not involved.
    EXPECT_EQ(T3DFace_::TopQuadNormal({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}), AxisNegZ3D);
}

TEST_F(Faces, CornersNotifyOnlyOnRealChanges)
{
    T3DFace_& f = Square();
    int changes = 0;
    f.OnDataChange = [&changes](TObject*) { ++changes; };
    // A shift of 1e-11 falls within the setter's tolerance and counts as the same point, so no
    // notification goes out.
    f.SetP2({10, 0, 1e-11});
    EXPECT_EQ(changes, 0);
    f.SetP2({10, 0, 1});
    EXPECT_EQ(changes, 1);
    f.SetFlag70(5);
    EXPECT_EQ(changes, 2);
    // The mask compares the two low bits only and leaves the others open.
    EXPECT_EQ(f.GetZVFlag() & 3, 3);
}

TEST_F(Faces, HitTestsWithThickness)
{
    T3DFace_& f = Square();
    const TFangContextInfo top = PlainContext();
    // The window spans x 9 to 11 and so cuts the edge at x 10. The next window lies wholly within
    // the square and meets no edge: touching concerns the outline, while the point test after it
    // concerns the area.
    EXPECT_TRUE(f.IsTouchRect3D({9, 4}, {11, 6}, top));
    EXPECT_FALSE(f.IsTouchRect3D({4, 4}, {6, 6}, top));
    EXPECT_TRUE(f.Is_Point_Inside_Object3D({5, 5}, top));
    // The window's far corner coincides with P3 at (10, 10), so a corner on the border counts as
    // inside.
    EXPECT_TRUE(f.IsInsideRect3D({-1, -1}, {10, 10}, top));
    // Seen from the side, x to the right and z up.
    TFangContextInfo side = PlainContext();
    // Dropping y flattens the square to the segment x 0 to 10 at z 0, so any area seen from here
    // comes from the thickness. The matrix, when given, has to be applied before y is dropped.
    side.map_fn = [](const TPoint3D& p, const Matrix* M) {
        const TPoint3D q = M ? CADUtilities::TransformPoint(p, *M) : p;
        return QPoint(int(std::lround(q.x)), int(std::lround(q.z)));
    };
    f.SetThickness(5.0);
    EXPECT_TRUE(f.Is_Point_Inside_Object3D({5, 3}, side));   // a side quad
    // The window ends at z 2 while the upper outline lies at z 5; every corner of both outlines
    // has to fit.
    EXPECT_FALSE(f.IsInsideRect3D({-1, -1}, {11, 2}, side)); // only the base inside
    EXPECT_TRUE(f.IsInsideRect3D({-1, -1}, {11, 6}, side));
    // The base at z 0 and the uprights at x 0 and 10 miss this window, so only the outline at z 5
    // can answer.
    TSolid_& s = Solid(5.0);
    EXPECT_TRUE(s.IsTouchRect3D({4, 4}, {6, 6}, side)); // the top edge at z 5
    TSolid_& below = Solid(-5.0);
    EXPECT_TRUE(below.IsTouchRect3D({4, -6}, {6, -4}, side));
    // The limits start inverted so that the first point replaces both. The maximum is passed
    // first; both have the same type, so the compiler would accept a swap.
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(below.max_min_extents(emax, emin));
    EXPECT_EQ(emin.z, -5.0);
    EXPECT_EQ(emax.z, 0.0);
}

TEST_F(Faces, TrianglesOfferThreeMidpoints)
{
    doc.Globals->OSMode = 2;
    // P4 repeats P1. From (0, 1) the midpoint (0, 5) is 4 away, (5, 0) about 5.1 and (5, 5) about
    // 6.4. A midpoint of the closing edge at (0, 0) would be only 1 away and would win.
    T3DFace_& triangle = Face({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0});
    TFangResult closing;
    triangle.ClosestVertex({0, 1}, PlainContext(20), closing);
    // The third edge's midpoint wins: the zero-length closing edge offers none at (0, 0).
    EXPECT_EQ(closing.closest_vertex, (TPoint3D{0, 5, 0}));
    doc.Globals->OSMode = 128;
    // The perpendicular from (5, -5) meets the edge on y 0 at (5, 0). The context keeps just a
    // pointer, so this point must live through the call.
    const TPoint3D from{5, -5, 0};
    TFangContextInfo context = PlainContext(20);
    context.P = &from;
    TFangResult foot;
    triangle.ClosestVertex({5, 1}, context, foot);
    EXPECT_EQ(foot.OsModeFlag, 128);
    EXPECT_NEAR(foot.closest_vertex.x, 5.0, 1e-9);
    EXPECT_NEAR(foot.closest_vertex.y, 0.0, 1e-9);
    doc.Globals->OSMode = 1;
    TFangResult corner;
    Square().ClosestVertex({9, 9}, PlainContext(), corner);
    EXPECT_EQ(corner.closest_vertex, (TPoint3D{10, 10, 0}));
}

TEST_F(Faces, MovesAndCopies)
{
    T3DFace_& f = Square();
    f.Move_({1, 2, 3});
    EXPECT_EQ(f.GetP3(), (TPoint3D{11, 12, 3}));
    TSolid_& s = Solid(4.0);
    // The copy comes back as a general entity; the dynamic_cast proves that its class was kept,
    // and the ASSERT guards the dereferences below.
    auto* copy = dynamic_cast<TSolid_*>(list.CopyItem(s));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetThickness(), 4.0);
    EXPECT_EQ(copy->Corners(), s.Corners());
    for (const std::uint8_t kind : {ek3DFace, ekSolid})
        EXPECT_EQ(list.NewItem(kind)->GetEntityKind(), kind);
    // A matching kind number alone would not prove the class, so the solid's type is checked too.
    EXPECT_NE(dynamic_cast<TSolid_*>(list.NewItem(ekSolid)), nullptr);
}

TEST_F(Faces, CrossingsWithEachClass)
{
    T3DFace_& square = Square();
    TLine_& line = *list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {-5, 5, 0}, {5, 5, 0});
    auto& circle = static_cast<TCircle_&>(*list.AddEntityWithParent(std::make_unique<TCircle_>(
        1, 1.0, true, AxisZ3D, 0.0, 0.0, TPoint3D{10, 5, 0}, 2.0, 0, 0, 0, &list, ekCircle, QString())));
    // The sweep from 0 to π is the upper half around (0, 10); it starts at (2, 10), on the
    // square's top edge.
    auto& arc = static_cast<TArc_&>(*list.AddEntityWithParent(
        std::make_unique<TArc_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, std::numbers::pi, TPoint3D{0, 10, 0}, 2.0, 0,
                                0, 0, &list, ekArc, QString())));
    // Major axis 4 and ratio 0.5 give a half height of 2, hence the crossing with the edge x 10 at
    // (10, 2).
    auto& ellipse = static_cast<TEllipse_&>(*list.AddEntityWithParent(
        std::make_unique<TEllipse_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, 2 * std::numbers::pi, TPoint3D{10, 0, 0},
                                    TPoint3D{4, 0, 0}, 0.5, 0, 0, 0, &list, ekEllipse, QString())));
    auto& lw = static_cast<TLWPolyline_&>(*list.AddEntityWithParent(
        std::make_unique<TLWPolyline_>(1, 1.0, true, AxisZ3D, 0.0, TPointList{{5, -5, 0}, {5, 5, 0}},
                                       TBulgelist{}, 0.0, 0.0, 0, 0, 0, 0, &list, ekLWPolyline, QString())));
    TVertexList vertices;
    vertices.NewItem().SetP({3, 5, 0});
    vertices.NewItem().SetP({3, -5, 0});
    auto& polyline = static_cast<TPolyline_&>(*list.AddEntityWithParent(
        std::make_unique<TPolyline_>(1, 1.0, true, AxisZ3D, NullPoint3D, 0.0, &vertices, 0.0, 0.0, 0, 0, 0, 0,
                                     &list, ekPolyline, QString())));
    T3DFace_& other = Face({8, 8, 0}, {12, 8, 0}, {12, 12, 0}, {8, 12, 0});
    const TFangContextInfo context = PlainContext();
    struct Case
    {
        TCAD_Entity* entity;
        QPoint at;
        TPoint3D expected;
    };
    // Some pairs cross more than once, and the cursor picks the one wanted: the circle meets x 10
    // at y 3 and y 7, the other face meets the square at (10, 8) and (8, 10).
    const Case cases[] = {{&line, {0, 5}, {0, 5, 0}},   {&circle, {10, 7}, {10, 7, 0}},
                          {&arc, {2, 10}, {2, 10, 0}},  {&ellipse, {10, 2}, {10, 2, 0}},
                          {&lw, {5, 0}, {5, 0, 0}},     {&polyline, {3, 0}, {3, 0, 0}},
                          {&other, {10, 8}, {10, 8, 0}}};
    for (const Case& c : cases) {
        // The sum labels each row with its own number, for example 710 for (10, 7) and 1002 for
        // (2, 10).
        SCOPED_TRACE(c.expected.x + 100 * c.expected.y);
        TFangResult result;
        result.EList = {&square, c.entity};
        EXPECT_TRUE(square.IsIntersection(c.at, 0, context, result));
        EXPECT_NEAR(result.closest_vertex.x, c.expected.x, 1e-6);
        EXPECT_NEAR(result.closest_vertex.y, c.expected.y, 1e-6);
        // A fresh result keeps the first answer from passing for the second. Swapping the roles
        // exercises the other class's own handling of a face.
        TFangResult reverse;
        reverse.EList = {c.entity, &square};
        EXPECT_TRUE(c.entity->IsIntersection(c.at, 0, context, reverse));
        EXPECT_NEAR(reverse.closest_vertex.x, c.expected.x, 1e-6);
        EXPECT_NEAR(reverse.closest_vertex.y, c.expected.y, 1e-6);
    }
    // An arc meets the face only within its sweep: not at (0, 8) on its lower half.
    TFangResult outside;
    // The full circle would meet the edge x 0 at (0, 8), at 270°, but the sweep ends at 180°. Only
    // the vertex is checked, not the return value.
    outside.EList = {&arc};
    square.IsIntersection({0, 8}, 0, context, outside);
    EXPECT_NE(outside.closest_vertex, (TPoint3D{0, 8, 0}));
}
