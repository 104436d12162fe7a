/*
 * Checks the viewer and its buffer against a real GL context: the kind of context it gets, the
 * pixels and depths it draws, how GL errors become exceptions, and what a render pass tells its
 * callbacks. Other tests use a viewer or buffer that was never shown, where the answers must come
 * without a context. Direct GL calls stand between makeCurrent and doneCurrent or inside a build
 * callback, where a context is current.
 */
#include "GLTestViewer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QOpenGLContext>

TEST(GLSceneViewer, GetsACompatibilityContextWithDisplayLists)
{
    GLTestViewer view;
    ASSERT_TRUE(view.Viewer.HasRenderingContext());
    view.Viewer.makeCurrent();
    const QSurfaceFormat format = QOpenGLContext::currentContext()->format();
    // Contexts below OpenGL 3.2 have no profile at all, so the test rules out core instead of
    // asking for compatibility. Display lists, tried next, do not exist in a core context.
    EXPECT_NE(format.profile(), QSurfaceFormat::CoreProfile);
    const GLuint list = glGenLists(1);
    EXPECT_NE(list, 0u);
    glDeleteLists(list, 1);
    EXPECT_NO_THROW(TGLSceneBuffer::CheckOpenGLError());
    view.Viewer.doneCurrent();
    EXPECT_GE(view.Viewer.MaxTextureSize(), 1024);
}

TEST(GLSceneViewer, RendersTheBackgroundAndTheObjects)
{
    GLTestViewer view(120, 80);
    view.LookDownOrthogonal();
    view.Viewer.Buffer().BackgroundColor = {0, 0, 1, 1};
    auto* square = view.Scene.Objects().AddNewChild<TGLCallbackObject>();
    square->OnBuildList = [](TRenderContextInfo& rci) {
        // With lighting on, the colour would come from material and lights instead of glColor, and
        // the exact comparison with yellow below would fail.
        rci.GLStates->Disable(stLighting);
        glColor3f(1, 1, 0);
        glRectf(-10, -10, 10, 10);
    };
    const QImage image = view.Render();
    ASSERT_EQ(image.size(), QSize(120, 80));
    EXPECT_EQ(GLTestViewer::PixelAt(image, 60, 40), QColor(255, 255, 0));
    EXPECT_EQ(GLTestViewer::PixelAt(image, 2, 2), QColor(0, 0, 255));
    // The matrices of the pass are kept for the conversions that compare against them.
    EXPECT_NE(view.Viewer.Buffer().ProjectionMatrix(), GLVectors::Identity());
}

TEST(GLSceneViewer, ReadsTheDepthOfADrawnPixel)
{
    GLTestViewer view(100, 100);
    view.LookDownOrthogonal();
    auto* plane = view.Scene.Objects().AddNewChild<TGLCallbackObject>();
    plane->SetPosition(0, 0, 250);
    // The rectangle lies at z = 0 of its own node, so the 250 read back below comes from the
    // node's position alone.
    plane->OnBuildList = [](TRenderContextInfo&) { glRectf(-20, -20, 20, 20); };
    view.Viewer.grabFramebuffer(); // a frame in the widget's own framebuffer
    const auto hit = view.Viewer.PixelToWorld(50, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->z, 250, 0.5);
    EXPECT_FALSE(view.Viewer.PixelToWorld(2, 2)); // nothing drawn there
}

TEST(GLSceneViewer, ReportsGLErrors)
{
    GLTestViewer view;
    view.Viewer.makeCurrent();
    // GL only records the error and carries on; it stays pending until it is read, which is why
    // the second check further down must find nothing.
    glEnable(0xFFFF); // not a capability
    try {
        TGLSceneBuffer::CheckOpenGLError();
        ADD_FAILURE() << "no error raised";
    } catch (const EOpenGLError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("OpenGL error: "))) << e.what();
    }
    EXPECT_NO_THROW(TGLSceneBuffer::CheckOpenGLError()); // cleared
    view.Viewer.doneCurrent();
}

TEST(GLSceneViewer, WithoutAContextItAnswersSafely)
{
    TGLSceneViewer viewer; // never shown
    EXPECT_FALSE(viewer.HasRenderingContext());
    EXPECT_TRUE(viewer.RenderToImage(10, 10).isNull());
    // 1 is the depth of the far plane, the same as where nothing was drawn.
    EXPECT_EQ(viewer.GetPixelDepth(0, 0), 1.0f);
    EXPECT_EQ(viewer.MaxTextureSize(), 0);
}

TEST(GLSceneViewer, RenderContextKnowsTheViewportAndTheCamera)
{
    GLTestViewer view(90, 60);
    view.LookDownOrthogonal();
    TRenderContextInfo seen;
    // The context info is copied out, as the reference is that of the running pass; its pointers
    // are only compared afterwards.
    view.Viewer.Buffer().OnBeforeRender = [&seen](TRenderContextInfo& rci) { seen = rci; };
    view.Render();
    EXPECT_EQ(seen.viewPortSize.cx, 90);
    EXPECT_EQ(seen.viewPortSize.cy, 60);
    EXPECT_EQ(seen.buffer, &view.Viewer.Buffer());
    EXPECT_EQ(seen.cameraPosition, (TVector4f{0, 0, 1000, 1}));
    // The position has 1 and the direction 0 as fourth component, so that a translation moves the
    // one and not the other.
    EXPECT_EQ(seen.cameraDirection, (TVector4f{0, 0, -1, 0}));
    EXPECT_NE(seen.GLStates, nullptr);
}

TEST(GLSceneViewer, ViewMatrixStackKeepsTheCameraOne)
{
    TGLSceneBuffer buffer;
    TMatrix4f shadow = GLVectors::Identity();
    shadow[3] = {1, 2, 3, 1};
    buffer.PushViewMatrix(shadow);
    EXPECT_EQ(buffer.ViewMatrix(), shadow);
    buffer.PopViewMatrix();
    buffer.PopViewMatrix(); // one too many: the camera's stays
    EXPECT_EQ(buffer.ViewMatrix(), GLVectors::Identity());
}

TEST(GLSceneViewer, AntiAliasingAsksForSamples)
{
    TGLSceneViewer viewer;
    viewer.SetAntiAliasing(aa4xHQ);
    EXPECT_EQ(viewer.format().samples(), 4);
    EXPECT_EQ(viewer.Samples(), 4);
    viewer.SetAntiAliasing(aaNone);
    EXPECT_EQ(viewer.format().samples(), 0);
    EXPECT_EQ(viewer.Samples(), 0);
}

// Pictures of a scene take the viewer's samples, which stay what its anti-aliasing asks for once
// it is shown, although its format then reports its context's (none under Xvfb).
TEST(GLSceneViewer, KeepsItsSamplesOnceShown)
{
    TGLSceneViewer viewer;
    viewer.SetAntiAliasing(aa4xHQ);
    viewer.resize(50, 40);
    viewer.show();
    // The context may not exist yet when show() returns, so the samples are looked at only after
    // this wait.
    WaitForRenderingContext(viewer);
    ASSERT_TRUE(viewer.HasRenderingContext());
    EXPECT_EQ(viewer.Samples(), 4) << "format reports " << viewer.format().samples();
}
