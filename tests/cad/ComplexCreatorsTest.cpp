// The creators of polylines, splines, hatches, faces, solids, meshes, planes and spheres: each
// appends its kind with the document's current colour and the values given.
#include "CAD3DFace.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADHatch.h"
#include "CADMeshes.h"
#include "CADPlane.h"
#include "CADSphere.h"
#include "CADSpline.h"

#include <gtest/gtest.h>

TEST(ComplexCreators, EachAppendsItsKindWithTheCurrentValues)
{
    TCAD_Document doc;
    doc.New(true);
    // Differs from the 1 given as the first argument of most creators, so the check of GetColIndex
    // shows that the colour comes from the document.
    doc.CurrentColIndex = 3;
    TCAD_EntityList list(&doc, eltStandard);
    TVertexList vertices;
    for (const TPoint3D& p : {TPoint3D{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
        vertices.NewItem().SetP(p);
    const TPoint3D a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
    struct Case
    {
        TCAD_Entity* entity;
        std::uint8_t kind;
    };
    // Each initialiser appends to the list. A braced list is evaluated from left to right, so
    // entry k is also entity k of the list, which the loop and the numbered casts below rely on.
    const Case cases[] = {
        {list.AddPolyLine(1, 1.0, 0, AxisZ3D, a, 0.0, vertices, 0.5, 0.5, 1), ekPolyline},
        {list.AddPolyLine(1, 1.0, 0, AxisZ3D, a, 0.0, TPointList{a, b, c}, 0.0, 0.0, 0), ekPolyline},
        {list.AddSpline(1, 1.0, 0, AxisZ3D, a, a, 0, 3), ekSpline},
        {list.AddHatch(1, 1.0, 0, AxisZ3D, QStringLiteral("SOLID"), 0.0, a, 1), ekHatch},
        {list.Add3DFace(1, 1.0, AxisZ3D, 0, a, b, c, d, 0), ek3DFace},
        {list.AddSolid(1, 1.0, 0, a, b, c, d, AxisZ3D, 2.0), ekSolid},
        {list.AddPolyFace_mesh(1, 1.0, 0, AxisZ3D, vertices, 0.0, 0.0, 64, 4, 0), ekPolyfaceMesh},
        {list.AddPolygon_mesh(1, 1.0, 0, AxisZ3D, a, vertices, 0, 2, 2, 0, 0, 0), ekPolygonMesh},
        {list.AddPlane(1, 1.0, 0, AxisZ3D, 0.0, 0.0, a), ekPlane},
        {list.AddSphere(0, AxisZ3D, a, 2.0), ekSphere},
    };
    ASSERT_EQ(list.Count(), static_cast<int>(std::size(cases)));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(cases[k].entity, nullptr);
        EXPECT_EQ(cases[k].entity->GetEntityKind(), cases[k].kind);
        EXPECT_EQ(cases[k].entity->GetColIndex(), 3);
        EXPECT_TRUE(cases[k].entity->GetVisibility());
        EXPECT_FALSE(cases[k].entity->GetEntityhandle().isEmpty());
        EXPECT_EQ(list.GetEntity(static_cast<int>(k)), cases[k].entity);
    }
    // These casts are unchecked; the kinds compared in the loop are what justifies them. A new
    // case must go at the end, or the numbers here have to move with it.
    EXPECT_EQ(static_cast<TPolyline_*>(cases[1].entity)->VirtualPoints().size(), 3u);
    EXPECT_TRUE(static_cast<THatch_*>(cases[3].entity)->GetSolidFill());
    EXPECT_EQ(static_cast<TSolid_*>(cases[5].entity)->GetThickness(), 2.0);
    // A 2 × 2 grid of vertices has a single cell row and so one strip.
    EXPECT_EQ(static_cast<TPolygon_mesh_*>(cases[7].entity)->SurfaceStrips().size(), 1u);
    EXPECT_EQ(static_cast<TSphere_*>(cases[9].entity)->GetSegments(), 32);
    // The first argument of AddSphere is 0 for visible and 1 for hidden. This call comes last
    // because it appends an eleventh entity, which would upset the count above.
    EXPECT_FALSE(list.AddSphere(1, AxisZ3D, a, 1.0)->GetVisibility());
}
