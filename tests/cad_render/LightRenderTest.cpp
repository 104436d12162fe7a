// Lights of the drawing on screen: a light entity lights what it shines on, a shadow plane shows
// the shadows it throws.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLight.h"
#include "CADPlane.h"
#include "CADShadowPlane.h"
#include "CADSphere.h"
#include "CADView.h"
#include "CADZoom.h"
#include "GLSceneViewer.h"
#include "ShownDocument.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// A shadow plane that counts how often it draws itself.
class TCountingShadowPlane : public TShadowPlane_
{
public:
    explicit TCountingShadowPlane(TCAD_EntityList* List)
        : TShadowPlane_(1, 1.0, true, AxisZ3D, 0.0, 0.0, NullPoint3D, 256, 0, 0, List, ekShadowPlane,
                        QString())
    {}
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override
    {
        ++builds;
        TShadowPlane_::BuildList(rci, ParentDrawStates);
    }
    int builds = 0;
};

class LightScene : public ::testing::Test
{
protected:
    void SetUp() override { view = ShowDocument(host, doc, 200, 200); }
    TCAD_EntityList& List() { return *doc.GetCurrentConstruction()->GetEntities(); }
    TPlane_* Floor(double size)
    {
        TPlane_* plane = List().AddPlane(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {0, 0, 0});
        plane->SetWidth(static_cast<float>(size));
        plane->SetHeight(static_cast<float>(size));
        return plane;
    }
    TLight_* Lamp(const TPoint3D& at)
    {
        return List().AddLight(1, 1.0, 0, at, true, 0.0f, 0.0f, 180.0f, 0.0f, 1.0f, 0xFFFFFF, 0xFFFFFF, 0,
                               lsOmni, {0, 0, -1});
    }
    QImage Frame()
    {
        TGLSceneViewer& gl = *view->ClientAreaGL();
        return gl.RenderToImage(gl.width(), gl.height());
    }
    TCountingShadowPlane* ShadowPlane(double Size, const TPoint3D& Normal)
    {
        auto* plane = static_cast<TCountingShadowPlane*>(
            List().AddEntityWithParent(std::make_unique<TCountingShadowPlane>(&List())));
        plane->SetExtrusion(Normal);
        plane->SetWidth(static_cast<float>(Size));
        plane->SetHeight(static_cast<float>(Size));
        plane->OnBeginRenderingShadows = [this](TObject*) { ++shadowPasses; };
        return plane;
    }
    QColor At(const QImage& image, const TPoint3D& p)
    {
        const QPoint pixel = view->CAD_to_Screen(p, nullptr);
        return image.pixelColor(pixel);
    }

    QWidget host;
    TCAD_Document doc;
    TCAD_View* view = nullptr;
    int shadowPasses = 0;
};
} // namespace

TEST_F(LightScene, ALightLightsAQuadAndSwitchedOffLeavesItDark)
{
    Floor(40);
    doc.Zoom->Zoom_Alles();
    const int unlit = At(Frame(), {0, 0, 0}).lightness();

    TLight_* light = Lamp({0, 0, 30});
    ASSERT_TRUE(light->InScene());
    const int lit = At(Frame(), {0, 0, 0}).lightness();
    EXPECT_GT(lit, unlit + 60);

    light->SetShining(false);
    EXPECT_EQ(At(Frame(), {0, 0, 0}).lightness(), unlit);
}

TEST_F(LightScene, AShadowPlaneSeenFromBehindDrawsNothing)
{
    Floor(40);
    TCountingShadowPlane* plane = ShadowPlane(20, {0, 0, -1});
    plane->SetShadowedLight(Lamp({0, 0, 30}));
    doc.Zoom->Zoom_Alles();
    Frame();
    EXPECT_EQ(plane->builds, 0);
    EXPECT_EQ(shadowPasses, 0);
}

TEST_F(LightScene, AShadowPlaneWithoutLightDrawsItselfOnly)
{
    TCountingShadowPlane* plane = ShadowPlane(20, AxisZ3D);
    doc.Zoom->Zoom_Alles();
    const QImage image = Frame();
    EXPECT_EQ(plane->builds, 1);
    EXPECT_EQ(shadowPasses, 0);
    EXPECT_LT(At(image, {0, 0, 0}).lightness(), 250);

    // A freed light is no light: no frame draws through it.
    auto lights = std::make_unique<TCAD_EntityList>(&doc, eltStandard);
    plane->SetShadowedLight(lights->AddLight(1, 1.0, 0, {0, 0, 30}, true, 0, 0, 180, 0, 1, 0xFFFFFF, 0xFFFFFF,
                                             0, lsOmni, {0, 0, -1}));
    Frame();
    EXPECT_EQ(shadowPasses, 1);
    lights.reset();
    Frame();
    EXPECT_EQ(shadowPasses, 1);
}

TEST_F(LightScene, AShadowPlaneShowsASpheresShadowOnlyWithinItsArea)
{
    // Backdrop and plane side by side: the plane spans x and y from -8 to 8.
    TCountingShadowPlane* plane = ShadowPlane(16, AxisZ3D);
    plane->SetShadowColor({0, 0, 0, 0.8f});
    List().AddSphere(0, AxisZ3D, {0, 0, 10}, 4);
    // Lit from the upper left, the sphere throws its shadow to the right, past the plane's edge.
    plane->SetShadowedLight(Lamp({-10, 0, 30}));
    List().AddLine(1, 1.0, 0, AxisZ3D, 0.0, {-20, -20, 0}, {20, 20, 0});
    doc.Zoom->Zoom_Alles();
    const QImage image = Frame();
    // The whole drawing casts, the plane itself among it: it still draws once.
    EXPECT_EQ(plane->builds, 1);
    EXPECT_EQ(shadowPasses, 1);

    const int lit = At(image, {-6, 0, 0}).lightness();
    const int shadow = At(image, {6, 0, 0}).lightness();
    EXPECT_LT(shadow, lit - 40);
    // Beyond the edge the shadow would go on; the background stays as it is.
    EXPECT_EQ(At(image, {9.5, 0, 0}), At(image, {-9.5, 3, 0}));
    EXPECT_GT(At(image, {9.5, 0, 0}).lightness(), 240);
}
