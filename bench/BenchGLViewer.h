#pragma once

// A shown 400 x 400 viewer with an orthogonal camera looking down on (centre, centre), whose root
// node draws what Draw draws: for the benches that draw in a real context (run under an X display,
// e.g. xvfb-run).

#include "GLCamera.h"
#include "GLScene.h"
#include "GLSceneViewer.h"
#include "GLTbxBaseRootClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

struct BenchViewer
{
    BenchViewer(float sceneScale, float centre)
    {
        camera = scene.Objects().AddNewChild<TGLCamera>();
        camera->CameraStyle = csOrthogonal;
        camera->SceneScale = sceneScale;
        camera->DepthOfView = 2000.0f;
        camera->SetPosition(centre, centre, 1000);
        camera->SetDirection({0, 0, -1, 0});
        camera->SetUp({0, 1, 0, 0});
        root = scene.Objects().AddNewChild<TGLTbxBaseRootClass>();
        root->OnRender = [this](TRenderContextInfo& rci, bool, bool) {
            if (Draw)
                Draw(rci);
        };
        viewer.Buffer().Scene = &scene;
        viewer.SetCamera(camera);
        viewer.resize(400, 400);
        viewer.show();
        QElapsedTimer timer;
        timer.start();
        while (!viewer.HasRenderingContext() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    TGLScene scene;
    TGLCamera* camera = nullptr;
    TGLTbxBaseRootClass* root = nullptr;
    TGLSceneViewer viewer;
    std::function<void(TRenderContextInfo&)> Draw;
};
