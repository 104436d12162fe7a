// Lights of the drawing on screen: a light entity lights what it shines on.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLight.h"
#include "CADPlane.h"
#include "CADView.h"
#include "CADZoom.h"
#include "GLSceneViewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
class LightScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.resize(200, 200);
        doc.Initialize(&host);
        doc.New(true);
        view = doc.CurrentView();
        host.show();
        QElapsedTimer timer;
        timer.start();
        while (!view->ClientAreaGL()->HasRenderingContext() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    }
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
    QColor At(const QImage& image, const TPoint3D& p)
    {
        const QPoint pixel = view->CAD_to_Screen(p, nullptr);
        return image.pixelColor(pixel);
    }

    QWidget host;
    TCAD_Document doc;
    TCAD_View* view = nullptr;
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
