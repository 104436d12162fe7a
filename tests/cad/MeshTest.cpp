// Polygon and polyface meshes: strips of the surface and the net, grids too small to draw, face
// records with unusable corners, hit tests, copies and moves.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADMeshes.h"

#include <gtest/gtest.h>

namespace {
// Checks how polygon and polyface meshes turn a flat vertex list into strips, triangles and hits.
// Two helpers write the vertices, and for polyface meshes the face records behind them, then hand
// the mesh to the list. Row, column, point and face counts are passed apart from the vertices, so
// a test can make them disagree on purpose. Meshes with too few points or unusable corners must
// give less output, not read outside their data.
class Meshes : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // A grid of m rows and n columns, 10 apart.
    TPolygon_mesh_& Grid(int m, int n, std::uint8_t flag70, int points = -1)
    {
        // The vertex list is a local, so the mesh has to take what it needs from it while it is
        // being built.
        TVertexList vertices;
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < n; ++c)
                if (points < 0 || r * n + c < points)
                    vertices.NewItem().SetP({c * 10.0, r * 10.0, 0.0});
        return static_cast<TPolygon_mesh_&>(*list.AddEntityWithParent(std::make_unique<TPolygon_mesh_>(
            1, 1.0, true, AxisZ3D, NullPoint3D, &vertices, flag70, static_cast<std::uint8_t>(m),
            static_cast<std::uint8_t>(n), 0, 0, 0, 0, 0, 0, &list, ekPolygonMesh, QString())));
    }
    // The unit square's four points and the given face records.
    TPolyface_mesh_& Polyface(const std::vector<std::array<std::int32_t, 4>>& faces, int pointCount = 4,
                              int faceCount = -1)
    {
        TVertexList vertices;
        for (const TPoint3D& p : {TPoint3D{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}})
            vertices.NewItem().SetP(p);
        for (const auto& f : faces) {
            TZVVertex& record = vertices.NewItem();
            // Flag 128 marks the vertex as a face record. Its four corner numbers count from 1; a
            // negative sign hides an edge, and 0 means no corner.
            record.SetFlag70(128);
            record.SetFlag71(f[0]);
            record.SetFlag72(f[1]);
            record.SetFlag73(f[2]);
            record.SetFlag74(f[3]);
        }
        return static_cast<TPolyface_mesh_&>(*list.AddEntityWithParent(
            std::make_unique<TPolyface_mesh_>(1, 1.0, true, AxisZ3D, &vertices, 0.0, 0.0, 64, pointCount,
                                              faceCount < 0 ? static_cast<int>(faces.size()) : faceCount, 0,
                                              0, 0, &list, ekPolyfaceMesh, QString())));
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};

std::vector<std::size_t> Sizes(const std::vector<TPointList>& strips)
{
    std::vector<std::size_t> sizes;
    for (const TPointList& s : strips)
        sizes.push_back(s.size());
    return sizes;
}
} // namespace

TEST_F(Meshes, SurfaceStripsByClosure)
{
    using Sz = std::vector<std::size_t>;
    // Each pair of neighbouring rows gives one strip with two points per column, 2 * 4 = 8.
    // Closing N repeats the first column, which makes 10, and closing M adds a third strip.
    EXPECT_EQ(Sizes(Grid(3, 4, 0).SurfaceStrips()), (Sz{8, 8}));
    EXPECT_EQ(Sizes(Grid(3, 4, TPolygon_mesh_::FlagClosedN).SurfaceStrips()), (Sz{10, 10}));
    TPolygon_mesh_& closedM = Grid(3, 4, TPolygon_mesh_::FlagClosedM);
    const std::vector<TPointList> strips = closedM.SurfaceStrips();
    ASSERT_EQ(Sizes(strips), (Sz{8, 8, 8}));
    // The third joins row 2 to row 0.
    EXPECT_EQ(strips[2][0], (TPoint3D{0, 20, 0}));
    EXPECT_EQ(strips[2][1], (TPoint3D{0, 0, 0}));
}

TEST_F(Meshes, NetStripsAndSmoothedGrids)
{
    using Sz = std::vector<std::size_t>;
    // Three row lines of four points come first, then four column lines of three. Closing both
    // directions adds one point to each line but no further lines.
    EXPECT_EQ(Sizes(Grid(3, 4, 0).NetStrips()), (Sz{4, 4, 4, 3, 3, 3, 3}));
    EXPECT_EQ(Sizes(Grid(3, 4, TPolygon_mesh_::FlagClosedM | TPolygon_mesh_::FlagClosedN).NetStrips()),
              (Sz{5, 5, 5, 4, 4, 4, 4}));
    // A surface type takes the smoothed counts.
    TPolygon_mesh_& smooth = Grid(3, 4, 0);
    // The 9 by 9 counts are passed over for 2 by 6, which uses exactly the 12 points of the 3 by 4
    // grid. One pair of rows is left, giving a single strip of 2 * 6 points.
    smooth.SetGrid(9, 9, 2, 6, 6);
    EXPECT_EQ(smooth.M(), 2);
    EXPECT_EQ(smooth.N(), 6);
    EXPECT_EQ(Sizes(smooth.SurfaceStrips()), (Sz{12}));
}

TEST_F(Meshes, GridsWithoutEnoughPointsDrawAndPickNothing)
{
    // Snapping is switched on and the cursor later put right on the first vertex, so an empty
    // result shows that the incomplete grid itself is refused.
    doc.Globals->OSMode = 1;
    TPolygon_mesh_& short_ = Grid(3, 4, 0, 10);
    EXPECT_FALSE(short_.HasGrid());
    EXPECT_TRUE(short_.SurfaceStrips().empty());
    EXPECT_TRUE(short_.NetStrips().empty());
    // The rectangle covers the whole area where the grid would be.
    EXPECT_FALSE(short_.IsTouchRect3D({-1, -1}, {31, 21}, PlainContext()));
    EXPECT_FALSE(short_.Is_Point_Inside_Object3D({5, 5}, PlainContext()));
    TFangResult none;
    short_.ClosestVertex({0, 0}, PlainContext(), none);
    EXPECT_EQ(none.Entity, nullptr);
    TPolygon_mesh_& full = Grid(3, 4, 0);
    EXPECT_TRUE(full.IsTouchRect3D({14, 9}, {16, 11}, PlainContext())); // a row segment at y 10
    EXPECT_TRUE(full.IsTouchRect3D({9, 14}, {11, 16}, PlainContext())); // a column segment at x 10
    // This rectangle lies inside a cell, between the net lines at 10 and 20. Touching works on the
    // lines, not on the filled surface.
    EXPECT_FALSE(full.IsTouchRect3D({14, 14}, {16, 16}, PlainContext()));
}

TEST_F(Meshes, PolyfaceCornersAndTriangles)
{
    TPolyface_mesh_& mesh = Polyface({{1, 2, 3, 4},   // a quad: two triangles
                                      {1, -2, 3, 0},  // an invisible edge: still a triangle
                                      {0, 2, 3, 0},   // corner 0: dropped
                                      {1, 2, 9, 0}}); // beyond the points: dropped
    EXPECT_EQ(mesh.VirtualPoints().size(), 4u);
    // The face list keeps all four records, signs included. Unusable ones are dropped when the
    // triangles are made: two from the quad and one from the second record make three.
    ASSERT_EQ(mesh.FaceList().size(), 4u);
    EXPECT_EQ(mesh.FaceList()[1].nf[1], -2);
    const auto triangles = mesh.Triangles();
    ASSERT_EQ(triangles.size(), 3u);
    // The quad is split along the diagonal from point 1 to point 3, so its second triangle ends
    // with point 4 at (0, 10).
    EXPECT_EQ(triangles[1][2], (TPoint3D{0, 10, 0}));
    // The second triangle of the quad is picked and touched too.
    EXPECT_TRUE(mesh.Is_Point_Inside_Object3D({2, 8}, PlainContext()));
    EXPECT_TRUE(mesh.IsTouchRect3D({-1, 4}, {1, 6}, PlainContext()));
    EXPECT_FALSE(mesh.IsTouchRect3D({-1, 14}, {1, 16}, PlainContext()));
    // One point inside is enough.
    EXPECT_TRUE(mesh.IsInsideRect3D({-1, -1}, {1, 1}, PlainContext()));
    EXPECT_FALSE(mesh.IsInsideRect3D({20, 20}, {30, 30}, PlainContext()));
}

TEST_F(Meshes, CountsBeyondTheVerticesTakeWhatExists)
{
    // Five faces are announced, but one record exists.
    TPolyface_mesh_& mesh = Polyface({{1, 2, 3, 0}}, 4, 5);
    EXPECT_EQ(mesh.FaceList().size(), 1u);
    // Nine points are announced and four exist, so the points use up the list and nothing is left
    // for the two faces.
    TPolyface_mesh_& points = Polyface({}, 9, 2);
    EXPECT_EQ(points.VirtualPoints().size(), 4u);
    EXPECT_TRUE(points.FaceList().empty());
    EXPECT_TRUE(points.Triangles().empty());
}

TEST_F(Meshes, CopiesMovesAndFactory)
{
    TPolyface_mesh_& mesh = Polyface({{1, 2, 3, 4}});
    mesh.Move_({1, 2, 3});
    EXPECT_EQ(mesh.VirtualPoints()[2], (TPoint3D{11, 12, 3}));
    // The copy is made after the move, so it must carry the moved points and not those the mesh
    // was built from.
    auto* copy = dynamic_cast<TPolyface_mesh_*>(list.CopyItem(mesh));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->PointCount(), 4);
    EXPECT_EQ(copy->Triangles().size(), 2u);
    EXPECT_EQ(copy->VirtualPoints(), mesh.VirtualPoints());
    TPolygon_mesh_& grid = Grid(2, 2, TPolygon_mesh_::FlagClosedN);
    auto* gridCopy = dynamic_cast<TPolygon_mesh_*>(list.CopyItem(grid));
    ASSERT_NE(gridCopy, nullptr);
    EXPECT_EQ(gridCopy->M(), 2);
    // Comparing strips also covers the closing flag: with it the strip has 2 * 3 = 6 points,
    // without it 4.
    EXPECT_EQ(gridCopy->SurfaceStrips(), grid.SurfaceStrips());
    EXPECT_NE(dynamic_cast<TPolyface_mesh_*>(list.NewItem(ekPolyfaceMesh)), nullptr);
    EXPECT_NE(dynamic_cast<TPolygon_mesh_*>(list.NewItem(ekPolygonMesh)), nullptr);
}
