/*
 * Draws small scenes through a real GL context and judges them by the pixels read back. The
 * projection test computes a window position with WorldToScreen, lets GL draw a one-pixel dot at
 * the same world point, and compares the two through LitPixel. The light test renders one face
 * three times, changing only the light between frames. Both need a black background, since any
 * other colour would count as lit.
 */
#include "GLLightSource.h"
#include "GLTestViewer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The GL window position (x, y from the bottom) of the only lit pixel.
std::optional<QPoint> LitPixel(const QImage& image)
{
    std::optional<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::black)) {
                // A second lit pixel makes the position ambiguous, so the result is empty, just as
                // when nothing is lit.
                if (found)
                    return std::nullopt;
                // QImage counts rows from the top and GL from the bottom: in a 120-pixel-high
                // image row 0 becomes y 119.
                found = QPoint(x, image.height() - 1 - y);
            }
    return found;
}

} // namespace

// Our projection and GL's agree: a point drawn by GL lights the pixel our code computes for it.
TEST(SceneRender, OurProjectionLandsWhereGLDraws)
{
    const TPoint3D points[] = {{0, 0, 0}, {21.3, -13.7, 4}, {-30.2, 25.9, -12}};
    for (TGLCameraStyle style : {csOrthogonal, csPerspective}) {
        GLTestViewer view(160, 120);
        view.Camera->CameraStyle = style;
        view.Camera->FocalLength = 50;
        view.Camera->DepthOfView = 500;
        view.Camera->SetPosition(20, -150, 120);
        view.Camera->SetUp({0, 0, 1, 0});
        view.Camera->SetDirection({-0.1f, 1, -0.8f, 0}); // tilts the up vector
        view.Viewer.Buffer().BackgroundColor = {0, 0, 0, 1};
        auto* dots = view.Scene.Objects().AddNewChild<TGLBaseSceneObject>();
        for (const TPoint3D& p : points) {
            SCOPED_TRACE(testing::Message() << "style " << int(style) << " point " << p.x << ", " << p.y);
            // The previous dot must go first; two dots in one frame would make LitPixel return
            // nothing.
            dots->DeleteChildren();
            auto* dot = dots->AddNewChild<TGLCallbackObject>();
            dot->OnBuildList = [p](TRenderContextInfo& rci) {
                // With lighting off, glColor3f alone decides the colour, so the dot is plain
                // white.
                rci.GLStates->Disable(stLighting);
                glPointSize(1);
                glColor3f(1, 1, 1);
                glBegin(GL_POINTS);
                glVertex3d(p.x, p.y, p.z);
                glEnd();
            };
            const auto expected = view.Viewer.Buffer().WorldToScreen(p);
            ASSERT_TRUE(expected);
            const auto lit = LitPixel(view.Render());
            ASSERT_TRUE(lit);
            // A lit pixel covers a whole unit of window space, so its centre, half a pixel in, is
            // compared; rounding may move it by up to one pixel.
            EXPECT_NEAR(lit->x() + 0.5, expected->x, 1.0);
            EXPECT_NEAR(lit->y() + 0.5, expected->y, 1.0);
        }
    }
}

TEST(SceneRender, LightsOfTheSceneLightTheObjects)
{
    GLTestViewer view(64, 64);
    view.LookDownOrthogonal();
    view.Viewer.Buffer().BackgroundColor = {0, 0, 0, 1};
    auto* face = view.Scene.Objects().AddNewChild<TGLCallbackObject>();
    face->OnBuildList = [](TRenderContextInfo& rci) {
        const TVector4f white{1, 1, 1, 1};
        const TVector4f black{0, 0, 0, 1};
        rci.GLStates->SetGLMaterialColors(cmFrontAndBack, black, black, white, black, 0);
        glNormal3f(0, 0, 1);
        glRectf(-50, -50, 50, 50);
    };
    // The frame without a light is the baseline: it shows that the face has no brightness of its
    // own.
    const int unlit = GLTestViewer::PixelAt(view.Render(), 32, 32).green();
    auto* light = view.Scene.Objects().AddNewChild<TGLLightSource>();
    light->LightStyle = lsParallel;
    const int lit = GLTestViewer::PixelAt(view.Render(), 32, 32).green();
    EXPECT_LT(unlit, 20);
    EXPECT_GT(lit, 240);
    // The light stays in the scene here, so the dark frame comes from the flag alone.
    light->Shining = false;
    EXPECT_LT(GLTestViewer::PixelAt(view.Render(), 32, 32).green(), 20);
}
