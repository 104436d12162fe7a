// The camera's axis display: switched by the mouse interaction's state, drawn as a tripod of the
// world axes in the lower left corner of the view.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADView.h"
#include "CADZoom.h"
#include "GLSceneViewer.h"
#include "ShownDocument.h"

#include "../shell/ReferencePicture.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
class CameraAxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = ShowDocument(host, doc, 200, 200);
        doc.GetCurrentConstruction()->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {-10, 0, 0},
                                                             {10, 0, 0});
        doc.Zoom->Zoom_Alles();
    }
    TMouseInteraction& Mouse() { return doc.Zoom->MouseInteraction(); }
    QImage Frame()
    {
        TGLSceneViewer& gl = *view->ClientAreaGL();
        return gl.RenderToImage(gl.width(), gl.height());
    }
    // Pixels of the corner where the tripod stands that are mostly of one colour channel.
    static int CornerPixels(const QImage& image, int channel)
    {
        int count = 0;
        for (int y = image.height() - 80; y < image.height(); ++y)
            for (int x = 0; x < 80; ++x) {
                const QColor c = image.pixelColor(x, y);
                const int values[] = {c.red(), c.green(), c.blue()};
                const int others = values[(channel + 1) % 3] + values[(channel + 2) % 3];
                count += values[channel] > 150 && others < 150;
            }
        return count;
    }

    QWidget host;
    TCAD_Document doc;
    TCAD_View* view = nullptr;
};
} // namespace

TEST_F(CameraAxes, ShownWhileRotatingAndHiddenAfterwards)
{
    // The default shows the axes for the rotation states only.
    Mouse().SetCurrentState(TMouseInteraction::csPan);
    EXPECT_FALSE(view->ClientAreaCamera().ShowAxes);
    EXPECT_EQ(CornerPixels(Frame(), 0), 0);

    Mouse().SetCurrentState(TMouseInteraction::csRotateXandY);
    EXPECT_TRUE(view->ClientAreaCamera().ShowAxes);
    const QImage shown = Frame();
    // Seen from above: x to the right in red, y upward in green, z towards the eye (a point).
    EXPECT_GT(CornerPixels(shown, 0), 20);
    EXPECT_GT(CornerPixels(shown, 1), 20);
    ExpectLooksLikeReference(QStringLiteral("camera_axes_top.png"), [&] { return shown; });

    Mouse().SetCurrentState(TMouseInteraction::csNone);
    EXPECT_FALSE(view->ClientAreaCamera().ShowAxes);
    EXPECT_EQ(CornerPixels(Frame(), 1), 0);
}

TEST_F(CameraAxes, FollowTheViewsTurn)
{
    Mouse().ShowAxes = {TMouseInteraction::saAllways};
    Mouse().UpdateAxes();
    ASSERT_TRUE(view->ClientAreaCamera().ShowAxes);
    // Seen from the front the z axis points upward and y away from the eye.
    view->Ansicht(vdFront);
    const QImage front = Frame();
    EXPECT_GT(CornerPixels(front, 0), 20);
    EXPECT_GT(CornerPixels(front, 2), 20);
    ExpectLooksLikeReference(QStringLiteral("camera_axes_front.png"), [&] { return front; });
}
