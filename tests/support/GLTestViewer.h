#pragma once

// A shown scene viewer with a scene and a camera of its own, for the tests that draw through
// OpenGL (they run on the xcb platform under Xvfb).

#include "GLCamera.h"
#include "GLScene.h"
#include "GLSceneViewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <functional>

// Waits (at most 10 s) until a shown viewer has made its OpenGL context.
inline void WaitForRenderingContext(TGLSceneViewer& viewer)
{
    QElapsedTimer timer;
    timer.start();
    while (!viewer.HasRenderingContext() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A node that draws what its callback draws.
class TGLCallbackObject : public TGLBaseSceneObject
{
public:
    std::function<void(TRenderContextInfo& rci)> OnBuildList;
    void BuildList(TRenderContextInfo& rci) override
    {
        if (OnBuildList)
            OnBuildList(rci);
    }
};

class GLTestViewer
{
public:
    explicit GLTestViewer(int width = 200, int height = 150)
    {
        Camera = Scene.Objects().AddNewChild<TGLCamera>();
        Viewer.Buffer().Scene = &Scene;
        Viewer.SetCamera(Camera);
        Viewer.resize(width, height);
        Viewer.show();
        WaitForRenderingContext(Viewer);
    }

    // Orthogonal camera above the origin looking down, showing 100 / scale units across.
    void LookDownOrthogonal(float scale = 1.0f)
    {
        Camera->CameraStyle = csOrthogonal;
        Camera->SceneScale = scale;
        Camera->DepthOfView = 2000.0f;
        Camera->SetPosition(0, 0, 1000);
        Camera->SetDirection({0, 0, -1, 0});
        Camera->SetUp({0, 1, 0, 0});
    }

    QImage Render() { return Viewer.RenderToImage(Viewer.width(), Viewer.height()); }

    // Pixel of a rendered image at GL window coordinates (y from the bottom).
    static QColor PixelAt(const QImage& image, int x, int glY)
    {
        return image.pixelColor(x, image.height() - 1 - glY);
    }

    TGLScene Scene;
    TGLCamera* Camera = nullptr;
    TGLSceneViewer Viewer;
};
