// The building view on screen (xcb under Xvfb): the start orientation, the camera, picking on the
// roof plane and the keys.
#include "ViewsTestSupport.h"

#include "CADPicture.h"
#include "CADView.h"
#include "CADZoom.h"
#include "GLSceneViewer.h"
#include "GrafikDebugForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace {

class GebaeudeAnsichtViewTest : public ViewsTest
{
protected:
    void Open()
    {
        host.resize(400, 300);
        view = std::make_unique<TGebaeudeAnsicht>(haus, &host, nullptr, false);
        host.show();
        QElapsedTimer timer;
        timer.start();
        while (!view->View()->ClientAreaGL()->HasRenderingContext() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Doc().New(true);
        view->CreatePfetteBlock();
        view->BuildGebaeude();
        view->BuildDachkonstruktion();
        view->UpdateSize();
        view->View()->ReSetCamera(false);
        view->DoCADViewZoomOriginal();
        view->View()->Zoom_Alles(Doc().CurrentSpace);
        QCoreApplication::processEvents();
    }

    // The roof corner found again under its own pixel.
    void ExpectCornerPicked(int Corner)
    {
        const TPoint3D corner = haus.DachPunkte()[std::size_t(Corner)] * 0.01;
        const QPoint pixel = view->View()->CAD_to_Screen(corner, nullptr);
        TPoint3D found;
        ASSERT_TRUE(view->ScreenToDachflaeche(pixel.x(), pixel.y(), found));
        const QPoint back = view->View()->CAD_to_Screen(found, nullptr);
        EXPECT_LE(std::abs(back.x() - pixel.x()), 1) << Corner;
        EXPECT_LE(std::abs(back.y() - pixel.y()), 1) << Corner;
        // The hit lies in the plane of the roof face.
        const auto D = haus.DachPunkte();
        const TPoint3D n = CADUtilities::Normalize(CADUtilities::CrossProduct(D[1] - D[0], D[2] - D[1]));
        EXPECT_NEAR(CADUtilities::DotProduct(found - D[1] * 0.01, n), 0.0, 1e-6);
    }

    // A key pressed while the CAD view has the keyboard.
    void Key(int Key)
    {
        QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
        QCoreApplication::sendEvent(view->View(), &press);
    }
    static QImage Replay(const QPicture& Picture)
    {
        QImage image(Picture.boundingRect().size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, Picture);
        return image;
    }

    QWidget host;
};

TEST_F(GebaeudeAnsichtViewTest, ViewFillsItsParentWithAPerspectiveCamera)
{
    Open();
    TCAD_View* cad = view->View();
    ASSERT_NE(cad, nullptr);
    // The CAD host form fills the parent, holds the document, and its view fills the form.
    ASSERT_NE(view->CADMainform(), nullptr);
    EXPECT_EQ(view->CADMainform()->parentWidget(), &host);
    EXPECT_EQ(view->CADMainform()->Document(), view->Document());
    EXPECT_EQ(cad->parentWidget(), view->CADMainform()->CADViewPanel());
    EXPECT_EQ(cad->size(), host.size());
    EXPECT_EQ(cad->ClientAreaCamera().CameraStyle, csPerspective);
    EXPECT_FALSE(view->GetPerspectiveView());
    EXPECT_EQ(cad->GetCameraFocallength(), 100.0f);
    EXPECT_EQ(cad->ClientAreaCamera().CameraZDistance, 250.0f);
    EXPECT_EQ(cad->ClientAreaGL()->GetAntiAliasing(), aa4xHQ);
    EXPECT_EQ(view->GetBackgroundColor(), 0xFFFFFF);

    view->SetPerspectiveView(true);
    view->SetPerspectiveView(false);
    EXPECT_EQ(cad->ClientAreaCamera().CameraStyle, csOrthogonal);
}

TEST_F(GebaeudeAnsichtViewTest, PickingOnTheRoofPlaneFindsTheDrawnCorner)
{
    Open();
    for (int corner : {0, 1, 2, 3})
        ExpectCornerPicked(corner);
    view->View()->RotateAxis(rotZ, 90);
    QCoreApplication::processEvents();
    for (int corner : {0, 2})
        ExpectCornerPicked(corner);
}

TEST_F(GebaeudeAnsichtViewTest, NoRoofFaceNoPick)
{
    haus.SetDachtyp(dtFlachdach);
    Open();
    TPoint3D found;
    EXPECT_FALSE(view->ScreenToDachflaeche(200, 150, found));
}

TEST_F(GebaeudeAnsichtViewTest, EscapeEndsPanAndRotateModesThroughTheirEvents)
{
    Open();
    int pans = 0, rotations = 0;
    view->OnEndPan = [&pans] { ++pans; };
    view->OnEndRotate = [&rotations] { ++rotations; };
    // A click in the viewer hands the keys to the view (the viewer takes no focus itself).
    EXPECT_TRUE(view->View()->focusPolicy() & Qt::ClickFocus);
    EXPECT_EQ(view->View()->ClientAreaGL()->focusPolicy(), Qt::NoFocus);
    Key(Qt::Key_Escape);
    EXPECT_EQ(pans + rotations, 0);
    view->PanModeOn = true;
    view->RotateModeOn = true;
    Key(Qt::Key_A);
    Key(Qt::Key_Escape);
    EXPECT_EQ(pans, 1);
    EXPECT_EQ(rotations, 1);
    EXPECT_TRUE(view->PanModeOn);

    view->View()->SetViewStatus(vsPan);
    view->DoCADViewMouseUp(Qt::MiddleButton);
    EXPECT_EQ(view->View()->GetViewStatus(), vsNothing);
    EXPECT_FALSE(view->PanModeOn);
}

TEST_F(GebaeudeAnsichtViewTest, AMiddleButtonPressAndDragPanUntilItsRelease)
{
    Open();
    TCAD_View& cad = *view->View();
    // Other buttons start nothing; a move without the middle button is no pan.
    view->DoCADViewMouseDown(Qt::LeftButton);
    EXPECT_FALSE(view->PanModeOn);
    EXPECT_FALSE(view->DoCADViewPanMove(Qt::LeftButton));
    EXPECT_EQ(cad.GetViewStatus(), vsNothing);

    view->DoCADViewMouseDown(Qt::MiddleButton);
    EXPECT_TRUE(view->PanModeOn);
    EXPECT_EQ(cad.ClientAreaGL()->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_TRUE(view->DoCADViewPanMove(Qt::MiddleButton | Qt::LeftButton));
    EXPECT_EQ(cad.GetViewStatus(), vsPan);
    view->DoCADViewMouseUp(Qt::MiddleButton);
    EXPECT_FALSE(view->PanModeOn);
    EXPECT_EQ(cad.GetViewStatus(), vsNothing);
}

TEST_F(GebaeudeAnsichtViewTest, TheFirstPictureZoomsTheViewLaterOnesKeepIt)
{
    Open();
    TCADCamera& camera = view->View()->ClientAreaCamera();
    camera.SceneScale = 0.1f;
    QPicture first = CADPicture::NewMetafile(300, 200);
    view->DrawToMetafile(first);
    const float zoomed = camera.SceneScale;
    EXPECT_NE(zoomed, 0.1f);
    EXPECT_EQ(view->GetBackgroundColor(), TGebaeudeAnsicht::clBtnFace);
    // Only the building body is left in the document.
    EXPECT_NE(Group(QStringLiteral("Gebaeude")), nullptr);
    EXPECT_EQ(Group(QStringLiteral("DachkonstruktionVorn")), nullptr);

    camera.SceneScale = zoomed * 0.5f;
    QPicture second = CADPicture::NewMetafile(300, 200);
    view->DrawToMetafile(second);
    EXPECT_FLOAT_EQ(camera.SceneScale, zoomed * 0.5f);

    // The pictures fit the whole body whatever the view's zoom, on white.
    const QImage image = Replay(first);
    EXPECT_EQ(image, Replay(second));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(drawn, 1000);
}

TEST_F(GebaeudeAnsichtViewTest, WithoutAViewNoPictureIsDrawn)
{
    TGebaeudeAnsicht& headless = View();
    QPicture picture = CADPicture::NewMetafile(30, 20);
    headless.DrawToMetafile(picture);
    EXPECT_EQ(picture.size(), 0u);
}

// A view without a display has its document and no host form; shown, the form takes the document
// over and goes with the view. The parent panel and the end-of-placing event are the caller's.
TEST_F(GebaeudeAnsichtViewTest, TheHostFormHoldsTheDocumentWhileTheViewIsShown)
{
    TGebaeudeAnsicht& headless = View();
    EXPECT_EQ(headless.CADMainform(), nullptr);
    ASSERT_NE(headless.Document(), nullptr);
    EXPECT_EQ(headless.ParentPanel(), nullptr);
    EXPECT_FALSE(headless.OnEndInsertPanels);

    Open();
    const QPointer<TCADMainForm> form = view->CADMainform();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(form->Document(), view->Document());
    EXPECT_EQ(view->Document()->GetMainhandle(), form.data());
    EXPECT_EQ(view->ParentPanel(), nullptr) << "the view never sets it";
    view->SetParentPanel(&host);
    EXPECT_EQ(view->ParentPanel(), &host);
    // Focusing the form gives the keys to the view.
    view->CADMainform()->setFocus();
    EXPECT_EQ(host.focusWidget(), view->View());
    // Building and drawing go on as before: the host form only holds the document.
    EXPECT_GT(Doc().Floors->Count(), 0);
    view.reset();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(host.findChildren<TCADMainForm*>().isEmpty());
}

// In the rotate mode every release starts the next rotation: the release ends the turn, the view's
// handler presses the rotate button again.
TEST_F(GebaeudeAnsichtViewTest, InTheRotateModeEveryReleaseStartsTheNextRotation)
{
    Open();
    TCAD_View& cad = *view->View();
    TCAD_Zoom& zoom = *Doc().Zoom;
    view->RotateModeOn = true;
    cad.Button(TCAD_View::zbRotate)->click();
    ASSERT_EQ(zoom.ZoomStatus(), zsRotate_FROM);
    const QPoint middle(cad.ClientAreaGL()->width() / 2, cad.ClientAreaGL()->height() / 2);
    // A release before any turn.
    cad.OnMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, middle.x(), middle.y());
    EXPECT_EQ(zoom.ZoomStatus(), zsRotate_FROM);
    EXPECT_TRUE(cad.Button(TCAD_View::zbRotate)->isChecked());
    // A turn: pressed, dragged, released.
    cad.OnMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, middle.x(), middle.y());
    ASSERT_EQ(zoom.ZoomStatus(), zsRotate_TO);
    cad.OnMouseMove(nullptr, Qt::NoModifier, middle.x() + 30, middle.y());
    cad.OnMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, middle.x() + 30, middle.y());
    EXPECT_EQ(zoom.ZoomStatus(), zsRotate_FROM);
    EXPECT_TRUE(cad.Button(TCAD_View::zbRotate)->isChecked());
    // Out of the mode a release ends the turn for good.
    view->RotateModeOn = false;
    cad.OnMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, middle.x(), middle.y());
    cad.OnMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, middle.x(), middle.y());
    EXPECT_EQ(zoom.ZoomStatus(), zsNothing);
    EXPECT_FALSE(cad.Button(TCAD_View::zbRotate)->isChecked());
}

} // namespace

TEST_F(GebaeudeAnsichtViewTest, TheLightEditorShowsTheSceneLightModallyWhileTheViewWaits)
{
    Open();
    TGrafikDebugForm* editor = view->LightKonfigurationForm();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Light1(), nullptr);
    view->AddLight();
    ASSERT_NE(editor->Light1(), nullptr);
    EXPECT_EQ(editor->Light2(), nullptr);

    bool seen = false;
    QTimer::singleShot(0, editor, [&] {
        seen = editor->isVisible() && editor->isModal();
        EXPECT_EQ(view->View()->PaintLock(), 1);
        const auto groups = editor->findChildren<QGroupBox*>();
        EXPECT_TRUE(groups.size() == 2 && groups[0]->isEnabled() && !groups[1]->isEnabled());
        editor->reject();
    });
    view->ShowLightEditor();
    EXPECT_TRUE(seen);
    EXPECT_EQ(view->View()->PaintLock(), 0);

    // A rebuild frees the light: the editor holds none until the next AddLight.
    Doc().New(true);
    EXPECT_EQ(editor->Light1(), nullptr);
}
