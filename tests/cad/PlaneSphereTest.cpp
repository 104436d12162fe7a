// Planes and spheres: quads and tiles with their texture spans, hit tests, extents, moves, snaps
// and copies.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADPlane.h"
#include "CADSphere.h"

#include <gtest/gtest.h>

namespace {
// Creates planes and spheres in a list outside the object tree and checks the geometry they
// report. A plane yields runs of vertices with texture coordinates, either one quad or a strip per
// tile row, all derived from its size, tiles, offsets and scopes. Hit tests, extents and snaps
// then follow from the position set by SetP1 or Move_.
class PlanesAndSpheres : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // The list takes ownership and returns the stored entity, so the reference lasts as long as
    // the list. Size is set afterwards, and the plane is centred on its position.
    TPlane_& Plane(float width, float height)
    {
        auto& plane = static_cast<TPlane_&>(*list.AddEntityWithParent(std::make_unique<TPlane_>(
            1, 1.0, true, AxisZ3D, 0.0, 0.0, NullPoint3D, 0, 0, 0, &list, ekPlane, QString())));
        plane.SetWidth(width);
        plane.SetHeight(height);
        return plane;
    }
    TSphere_& Sphere(double radius)
    {
        return static_cast<TSphere_&>(*list.AddEntityWithParent(std::make_unique<TSphere_>(
            1, 1.0, true, AxisZ3D, NullPoint3D, 16, radius, 0, 0, &list, ekSphere, QString())));
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};

void ExpectVertex(const TPlaneVertex& v, const TPlaneVertex& expected)
{
    // A tenth has no exact binary form, so the values are compared with a tolerance.
    EXPECT_NEAR(v.s, expected.s, 1e-6);
    EXPECT_NEAR(v.t, expected.t, 1e-6);
    EXPECT_NEAR(v.x, expected.x, 1e-6);
    EXPECT_NEAR(v.y, expected.y, 1e-6);
}
} // namespace

TEST_F(PlanesAndSpheres, NewPlaneIsOneQuadWithATenthOfTheTexture)
{
    // Width 2 and height 1 around the origin give corners at x ±1 and y ±0.5. The quad starts at
    // the top right and runs counterclockwise.
    TPlane_& plane = Plane(2, 1);
    const auto runs = plane.Runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 4u);
    ExpectVertex(runs[0][0], {0.1, 0.1, 1, 0.5});
    ExpectVertex(runs[0][1], {0, 0.1, -1, 0.5});
    ExpectVertex(runs[0][2], {0, 0, -1, -0.5});
    ExpectVertex(runs[0][3], {0.1, 0, 1, -0.5});
    // A scope above 1 is cut to 1.
    plane.SetXScope(3);
    EXPECT_EQ(plane.GetXScope(), 1.0f);
}

TEST_F(PlanesAndSpheres, TilesMakeOneStripPerRow)
{
    TPlane_& plane = Plane(2, 1);
    plane.SetStyle(TPlaneStyles{psTileTexture});
    plane.SetXTiles(2);
    plane.SetXOffset(0.5f);
    plane.SetYOffset(0.25f);
    plane.SetXScope(1);
    plane.SetYScope(1);
    const auto runs = plane.Runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 6u);
    // Two columns have three edges with two vertices each, hence 6. In s the strip runs from the
    // offset 0.5 to 0.5 + 2 * 1 = 2.5, in t from 0.25 to 1.25, upper vertex first.
    ExpectVertex(runs[0].front(), {0.5, 1.25, -1, 0.5});
    ExpectVertex(runs[0][1], {0.5, 0.25, -1, -0.5});
    ExpectVertex(runs[0].back(), {2.5, 0.25, 1, -0.5});
    plane.SetYTiles(3);
    EXPECT_EQ(plane.Runs().size(), 3u);
    // Zero columns leave nothing to draw, even with three rows set.
    plane.SetXTiles(0);
    EXPECT_TRUE(plane.Runs().empty());
}

TEST_F(PlanesAndSpheres, PlaneHitTestsAndExtents)
{
    TPlane_& plane = Plane(20, 10);
    // The plane now covers x 90 to 110 and y -5 to 5, the numbers behind the checks below.
    plane.SetP1({100, 0, 0});
    const TFangContextInfo context = PlainContext();
    EXPECT_TRUE(plane.Is_Point_Inside_Object3D({105, 2}, context));
    EXPECT_FALSE(plane.Is_Point_Inside_Object3D({115, 2}, context));
    EXPECT_TRUE(plane.IsTouchRect3D({109, -1}, {111, 1}, context));
    // A rectangle lying wholly inside the plane meets no edge and so does not count as touching.
    EXPECT_FALSE(plane.IsTouchRect3D({104, -1}, {106, 1}, context));
    EXPECT_TRUE(plane.IsInsideRect3D({89, -6}, {111, 6}, context));
    EXPECT_FALSE(plane.IsInsideRect3D({89, -4}, {111, 6}, context));
    // The call widens the box it is given, so the box starts inside out and the first point sets
    // both ends.
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(plane.max_min_extents(emax, emin));
    EXPECT_EQ(emin, (TPoint3D{90, -5, 0}));
    EXPECT_EQ(emax, (TPoint3D{110, 5, 0}));
    EXPECT_TRUE(plane.ScreenRect(TRenderContextInfo{}).isNull());
    auto* copy = dynamic_cast<TPlane_*>(list.CopyItem(plane));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Runs().size(), 1u);
    EXPECT_EQ(copy->GetWidth(), 20.0f);
    EXPECT_EQ(copy->GetP1(), plane.GetP1());
    EXPECT_NE(dynamic_cast<TPlane_*>(list.NewItem(ekPlane)), nullptr);
}

TEST_F(PlanesAndSpheres, MovedSphereMovesItsExtentsAndNode)
{
    TSphere_& sphere = Sphere(2.0);
    sphere.Move_({1, 0, 0});
    EXPECT_EQ(sphere.GetP1(), (TPoint3D{1, 0, 0}));
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(sphere.max_min_extents(emax, emin));
    EXPECT_EQ(emin, (TPoint3D{-1, -2, -2}));
    EXPECT_EQ(emax, (TPoint3D{3, 2, 2}));
    doc.Globals->OSMode = 8;
    TFangResult node;
    // The only node is the centre, now at (1, 0, 0), so the snap returns it and not a point on the
    // surface.
    sphere.ClosestVertex({1, 1}, PlainContext(), node);
    EXPECT_EQ(node.Entity, &sphere);
    EXPECT_EQ(node.closest_vertex, (TPoint3D{1, 0, 0}));
    // The difference is below the setter's tolerance, so the radius stays exactly 2.
    sphere.SetRadius(2.0 + 1e-13);
    EXPECT_EQ(sphere.GetRadius(), 2.0);
    auto* copy = dynamic_cast<TSphere_*>(list.CopyItem(sphere));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRadius(), 2.0);
    EXPECT_EQ(copy->GetSegments(), 16);
}
