// Shadow planes without a display: the projection from the light, the side the eye is on, the
// references to light and caster, copies and the stored form.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLight.h"
#include "CADShadowPlane.h"
#include "GLProjection.h"
#include "UniCADObject.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Gives each test a fresh document and an entity list holding one shadow plane through the origin
// that faces up the z axis. The plane belongs to the list and is only borrowed here, while its
// OnChange handler counts notifications in changes. Tests that need a light build a second list
// for it, so the light can be freed while the plane lives on.
class ShadowPlanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.New(true);
        plane = list.AddShadowPlane(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {0, 0, 0});
        // Attached after the plane is made, so the count starts at 0 for what the test itself
        // does.
        plane->OnChange = [this](TObject*) { ++changes; };
    }
    // The light belongs to the returned list and dies with it, so the caller has to keep the list
    // as long as it uses the light.
    std::unique_ptr<TCAD_EntityList> LightList()
    {
        auto lights = std::make_unique<TCAD_EntityList>(&doc, eltStandard);
        lights->AddLight(1, 1.0, 0, {0, 0, 10}, true, 0, 0, 180, 0, 1, 0xFFFFFF, 0xFFFFFF, 0, lsOmni,
                         {0, 0, -1});
        return lights;
    }

    TCAD_Document doc;
    // Declared after doc, so it is destroyed before the document it points to.
    TCAD_EntityList list{&doc, eltStandard};
    TShadowPlane_* plane = nullptr;
    int changes = 0;
};

// Applies the matrix and divides by the fourth coordinate, which a point light makes vary from
// point to point. The point must not lie level with the light above the plane, because its ray
// never meets the plane and h[3] becomes 0.
TPoint3D Projected(const TMatrix4d& m, const TPoint3D& p)
{
    const std::array<double, 4> h = GLProjection::Transform({p.x, p.y, p.z, 1.0}, m);
    return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}
} // namespace

TEST_F(ShadowPlanes, TheCreatorAndTheFactoryMakeShadowPlanesWithTheirDefaults)
{
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetEntityKind(), ekShadowPlane);
    EXPECT_EQ(plane->GetShadowedLight(), nullptr);
    EXPECT_EQ(plane->GetShadowingObject(), nullptr);
    EXPECT_EQ(plane->GetShadowColor(), (TVector4f{0.8f, 0.8f, 0.8f, 0.3f}));
    EXPECT_EQ(plane->GetShadowOptions(), (TShadowPlaneOptions{spoUseStencil, spoScissor}));
    EXPECT_EQ(plane->GetStyle(), (TPlaneStyles{psSingleQuad, psTileTexture}));
    // The factory is given only the kind, so the cast checks that it picks the right class.
    EXPECT_NE(dynamic_cast<TShadowPlane_*>(list.NewItem(ekShadowPlane)), nullptr);
}

TEST_F(ShadowPlanes, ThePlanarProjectionPutsEveryPointOnThePlaneAlongTheLightRay)
{
    // A point light 10 above the plane z = 0: (1, 0, 5) lies halfway, so its shadow twice as far out.
    const TMatrix4d point = TShadowPlane_::ShadowMatrix({0, 0, 0}, {0, 0, 1}, {0, 0, 10, 1});
    const TPoint3D p = Projected(point, {1, 0, 5});
    EXPECT_NEAR(p.x, 2.0, 1e-12);
    EXPECT_NEAR(p.y, 0.0, 1e-12);
    EXPECT_NEAR(p.z, 0.0, 1e-12);
    // A tilted plane through (0, 0, 2): the shadow lies in it.
    const TPoint3D n{0, 0.6, 0.8};
    const TPoint3D q = Projected(TShadowPlane_::ShadowMatrix({0, 0, 2}, n, {3, -4, 20, 1}), {1, 1, 6});
    // n has length 1 (0.36 + 0.64), so this sum is the distance of q from the plane. The x term
    // drops out because n.x is 0.
    EXPECT_NEAR(q.y * n.y + (q.z - 2) * n.z, 0.0, 1e-9);
    // A light far along (0, 0, 1) throws straight down.
    const TPoint3D r =
        Projected(TShadowPlane_::ShadowMatrix({0, 0, 0}, {0, 0, 1}, {0, 0, 1e10, 1}), {1, 2, 5});
    // The light is not infinitely far: x comes out as 1e10 / (1e10 - 5), about 1 + 5e-10, which
    // the tolerance of 1e-8 allows.
    EXPECT_NEAR(r.x, 1.0, 1e-8);
    EXPECT_NEAR(r.y, 2.0, 1e-8);
}

TEST_F(ShadowPlanes, OnlyTheFrontFacesTheEye)
{
    EXPECT_TRUE(plane->SeenFromFront({0, 0, 5}));
    EXPECT_FALSE(plane->SeenFromFront({0, 0, -5}));
    // A point in the plane itself does not count as in front.
    EXPECT_FALSE(plane->SeenFromFront({3, 4, 0}));
}

TEST_F(ShadowPlanes, LightAndCasterAreLetGoWhenTheyAreFreed)
{
    auto lights = LightList();
    auto* light = static_cast<TLight_*>(lights->GetEntity(0));
    plane->SetShadowedLight(light);
    // Setting the same light again must not notify, so changes stays at 1.
    plane->SetShadowedLight(light);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(plane->GetShadowedLight(), light);

    // The caster belongs to the document's current group, so doc.New below frees it while the
    // plane, held by the fixture's list, stays.
    TUniversalCADObject* caster = doc.GetCurrentGroup()->GetChildList()->NewConstruction(QStringLiteral("c"));
    plane->SetShadowingObject(caster);
    EXPECT_EQ(plane->GetShadowingObject(), caster);
    plane->SetShadowOptions({spoTransparent});
    // Light, caster and options have each notified once.
    EXPECT_EQ(changes, 3);
    plane->SetShadowColor({0, 0, 0, 1});
    // A new colour is stored without a notification.
    EXPECT_EQ(changes, 3);

    // Frees the light together with its list. The plane must drop its pointer by itself, or it
    // would be left dangling.
    lights.reset();
    EXPECT_EQ(plane->GetShadowedLight(), nullptr);
    doc.New(true);
    EXPECT_EQ(plane->GetShadowingObject(), nullptr);
}

TEST_F(ShadowPlanes, CopiesKeepTheReferencesAndTheStoredFormKeepsValuesOnly)
{
    auto lights = LightList();
    plane->SetShadowedLight(static_cast<TLight_*>(lights->GetEntity(0)));
    plane->SetShadowColor({0.1f, 0.2f, 0.3f, 0.4f});
    // Drops spoUseStencil from the defaults and adds spoIgnoreZ, so a loaded plane that merely
    // kept its defaults would be noticed.
    plane->SetShadowOptions({spoScissor, spoIgnoreZ});
    plane->SetWidth(20);

    TCAD_EntityList copy(&doc, eltStandard);
    copy.CopyEntityList(&list);
    const auto* copied = dynamic_cast<const TShadowPlane_*>(copy.GetEntity(0));
    ASSERT_NE(copied, nullptr);
    // The copy refers to the same light object and does not clone it.
    EXPECT_EQ(copied->GetShadowedLight(), plane->GetShadowedLight());
    EXPECT_EQ(copied->GetShadowColor(), plane->GetShadowColor());
    EXPECT_EQ(copied->GetWidth(), 20.0f);

    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("root"));
    document.appendChild(root);
    ASSERT_TRUE(list.SaveToXML(root, QString()));
    TCAD_EntityList read(&doc, eltStandard);
    // SaveToXML puts the list in a child element of root, so loading starts from that child.
    ASSERT_TRUE(read.LoadFromXML(root.firstChildElement()));
    const auto* loaded = dynamic_cast<const TShadowPlane_*>(read.GetEntity(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetShadowColor(), (TVector4f{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(loaded->GetShadowOptions(), (TShadowPlaneOptions{spoScissor, spoIgnoreZ}));
    EXPECT_EQ(loaded->GetWidth(), 20.0f);
    // A pointer has no stored form, so the loaded plane has no light until one is set again.
    EXPECT_EQ(loaded->GetShadowedLight(), nullptr);
}
