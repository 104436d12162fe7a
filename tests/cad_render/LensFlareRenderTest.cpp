// The lens flare on screen: its rays rendered once into a texture at a render point and drawn as a
// textured quad, and the occlusion query of a dynamic flare.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLensFlare.h"
#include "GLRenderPoint.h"
#include "GLTbxBaseRootClass.h"
#include "GLTestViewer.h"

#include "../shell/ReferencePicture.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

namespace {
class FlareScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.New(true);
        view.LookDownOrthogonal(0.5f);
        view.Viewer.Buffer().BackgroundColor = {0, 0, 0, 1};
        flare = list.AddLensflare(0, {0, 0, 0});
        flare->SetSize(40);
    }
    // The root that draws Before and then the entity list; the render point before or after it.
    void Build(bool pointFirst)
    {
        if (pointFirst)
            point = view.Scene.Objects().AddNewChild<TGLRenderPoint>();
        auto* root = view.Scene.Objects().AddNewChild<TGLTbxBaseRootClass>();
        root->OnRender = [this](TRenderContextInfo& rci, bool, bool) {
            if (Before)
                Before();
            list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
        };
        if (!pointFirst)
            point = view.Scene.Objects().AddNewChild<TGLRenderPoint>();
    }
    bool Textured()
    {
        view.Viewer.makeCurrent();
        return flare->HasRaysTexture();
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
    GLTestViewer view{200, 200};
    TLensFlare_* flare = nullptr;
    TGLRenderPoint* point = nullptr;
    std::function<void()> Before;
};

bool Lit(const QColor& c)
{
    return c.red() + c.green() + c.blue() > 30;
}
} // namespace

TEST(LensFlareTexture, SideIsAPowerOfTwoWithRoomForTheLongRays)
{
    EXPECT_EQ(TLensFlare_::RaysTextureSize(50, 4096), 128);
    EXPECT_EQ(TLensFlare_::RaysTextureSize(40, 4096), 64);
    EXPECT_EQ(TLensFlare_::RaysTextureSize(64, 4096), 128);
    EXPECT_EQ(TLensFlare_::RaysTextureSize(1, 4096), 2);
    EXPECT_EQ(TLensFlare_::RaysTextureSize(3000, 4096), 4096);
}

TEST_F(FlareScene, RaysComeFromTheirTextureOnceTheRenderPointMadeIt)
{
    flare->SetElements({feRays});
    Build(true);
    const QImage direct = view.Render();
    EXPECT_GT(DrawnPixels(direct), 0);

    flare->SetPreRenderPoint(point);
    ASSERT_EQ(point->CallBackCount(), 1);
    const QImage textured = view.Render();
    ASSERT_TRUE(Textured());
    EXPECT_TRUE(Lit(GLTestViewer::PixelAt(textured, 100, 100)));
    // The corner the texture was drawn in is given back.
    EXPECT_EQ(GLTestViewer::PixelAt(textured, 10, 10), QColor(Qt::black));
    ExpectLooksLikeReference(QStringLiteral("lens_flare_textured.png"), [&] { return textured; });
    // The texture is made once: later frames look alike.
    EXPECT_LE(DifferingShare(view.Render(), textured, 12), 0.0);
}

TEST_F(FlareScene, APointAfterTheSceneLeavesTheFrameAsItWas)
{
    // A red square in the corner where the texture is prepared.
    Before = [] {
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glColor3f(1, 0, 0);
        glRectd(-100, -100, -60, -60);
        glPopAttrib();
    };
    Build(false);
    flare->SetPreRenderPoint(point);
    const QImage first = view.Render();
    EXPECT_TRUE(Textured());
    EXPECT_EQ(GLTestViewer::PixelAt(first, 10, 10), QColor(Qt::red));
    EXPECT_EQ(GLTestViewer::PixelAt(first, 50, 50), QColor(Qt::black));

    // The point going away is forgotten by the flare, and a flare going leaves the point.
    auto owned = view.Scene.Objects().Remove(point);
    owned.reset();
    EXPECT_EQ(flare->GetPreRenderPoint(), nullptr);
    auto second = std::make_unique<TGLRenderPoint>();
    flare->SetPreRenderPoint(second.get());
    list.Clear();
    EXPECT_EQ(second->CallBackCount(), 0);
}

TEST_F(FlareScene, DynamicFlareAsksTheContextWhetherItIsHidden)
{
    flare->Dynamic = true;
    double now = 0.0;
    flare->Clock = [&now] { return now += 0.02; };
    Build(true);
    view.Render();
    if (!flare->OcclusionQueried())
        GTEST_SKIP() << "no occlusion queries in this context";
    view.Render();
    EXPECT_TRUE(flare->FlareIsNotOccluded());
    EXPECT_GT(flare->FlareInstantaneousSize(), 0.0f);

    // Something drawn over the flare's pixel hides it from the next frame on.
    Before = [] {
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glColor3f(0.2f, 0.2f, 0.2f);
        glRectd(-10, -10, 10, 10);
        glPopAttrib();
    };
    view.Render();
    view.Render();
    EXPECT_FALSE(flare->FlareIsNotOccluded());
}
