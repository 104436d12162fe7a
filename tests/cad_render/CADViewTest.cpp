// The CAD view panel inside a widget, with its document: layout, locks, conversions, fits and
// scroll bars.
#include "CADView.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLight.h"
#include "GLSceneViewer.h"

#include <QApplication>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

#include "GLTestViewer.h"

#include <gtest/gtest.h>

namespace {
// Drives one CAD view inside a plain QWidget, from layout and locks to zoom memory, pixel
// conversion, scroll bars, light sources and repaint requests. SetUp attaches a document to a 400
// x 300 host and takes the view from the document, so a test starts with a view that has not been
// drawn. Tests that depend on a rendered view call Show() first, which shows the host and waits
// for the rendering context. Drawing content goes through AddLine into the current construction's
// entity list.
class ViewHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.resize(400, 300);
        doc.Initialize(&host);
        doc.New(true);
        // Borrowed: the view is a child widget of the host, so no test deletes it.
        view = doc.CurrentView();
    }
    void Show()
    {
        host.show();
        // The context needs a shown widget. Events still queued after that are worked off so that
        // the test starts from a settled view.
        WaitForRenderingContext(*view->ClientAreaGL());
        QCoreApplication::processEvents();
    }
    void AddLine(const TPoint3D& a, const TPoint3D& b)
    {
        doc.GetCurrentConstruction()->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, a, b);
    }

    // Members die in reverse order: the document goes first, while the host still stands.
    QWidget host;
    TCAD_Document doc;
    TCAD_View* view = nullptr;
};
} // namespace

TEST_F(ViewHost, FillsItsHostAndDrawsNothingBeforeTheFirstFrame)
{
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), &host);
    EXPECT_EQ(view->size(), host.size());
    // Without a frame there is no projection to convert with, and the answer is the corner pixel
    // (0, 0). The result alone does not tell this from a real hit there.
    EXPECT_EQ(view->CAD_to_Screen({10, 10, 0}, nullptr), QPoint(0, 0));
    EXPECT_EQ(view->ScrollBar_unten()->maximum(), 1000);
    EXPECT_EQ(view->ScrollBar_unten()->pageStep(), 917);
    EXPECT_EQ(view->Button(TCAD_View::zbAlles)->toolTip(), QStringLiteral("Zoom Alles"));
    EXPECT_EQ(view->Button(TCAD_View::zbRotate)->statusTip(),
              QStringLiteral("Rotation um X-,Y- und Z-Achse"));
    EXPECT_EQ(view->GetCameraFocallength(), 100.0f);
}

TEST_F(ViewHost, VisibleButtonsAreLaidOutLeftToRight)
{
    view->SetScrollsVisible(true);
    view->SetVisibleZoomButtons(29);
    EXPECT_EQ(view->GetVisibleZoomButtons(), 29);
    // Shown buttons stand edge to edge, each 15 wide, so the next starts at 15, 30 and 45. The
    // hidden zbVorher takes up no place.
    const std::vector<std::pair<TCAD_View::TZoomButton, int>> expected = {{TCAD_View::zbAlles, 0},
                                                                          {TCAD_View::zbFenster, 15},
                                                                          {TCAD_View::zbGroesser, 30},
                                                                          {TCAD_View::zbKleiner, 45}};
    for (const auto& [button, left] : expected) {
        // The host is never shown here, so isVisible() would be false for every button. isHidden()
        // asks only whether the button itself was switched off.
        EXPECT_FALSE(view->Button(button)->isHidden());
        EXPECT_EQ(view->Button(button)->x(), left);
        EXPECT_EQ(view->Button(button)->width(), 15);
    }
    EXPECT_TRUE(view->Button(TCAD_View::zbVorher)->isHidden());
    EXPECT_EQ(view->ScrollBar_unten()->x(), 95);
}

TEST_F(ViewHost, TryLockFailsWhileHeld)
{
    view->Lock();
    EXPECT_FALSE(view->TryLock());
    // The holder may lock again without blocking, and each Lock needs its own UnLock: after the
    // first one below the lock is still held.
    view->Lock();
    view->UnLock();
    EXPECT_FALSE(view->TryLock());
    view->UnLock();
    // A successful TryLock takes the lock, hence the UnLock that follows.
    ASSERT_TRUE(view->TryLock());
    view->UnLock();
}

TEST_F(ViewHost, PreviousViewNeedsTwoEntries)
{
    Show();
    TCADCamera& camera = view->ClientAreaCamera();
    // The counts below are exact, so the memory must start empty.
    camera.Viewmemory().Clear();
    const float scale = camera.SceneScale;
    view->PushViewMemory();
    camera.SceneScale = scale * 3;
    // With a single entry nothing is restored and the entry stays.
    view->Zoom_Vorher();
    EXPECT_EQ(camera.SceneScale, scale * 3);
    EXPECT_EQ(camera.Viewmemory().Count(), 1);

    // Two entries now, scale and scale * 3. Stepping back restores and removes the newer one,
    // leaving one.
    view->PushViewMemory();
    camera.SceneScale = scale * 5;
    view->Zoom_Vorher();
    EXPECT_EQ(camera.SceneScale, scale * 3);
    EXPECT_EQ(camera.Viewmemory().Count(), 1);
}

TEST_F(ViewHost, ZoomStepsAndZoomBeforeConstructionDoesNothing)
{
    Show();
    TCADCamera& camera = view->ClientAreaCamera();
    const float scale = camera.SceneScale;
    int cancels = 0;
    view->OnCancelZoom = [&cancels](TObject*) { ++cancels; };
    view->Zoom_Groesser(nullptr);
    EXPECT_FLOAT_EQ(camera.SceneScale, scale * 1.25f);
    // Divides by the same 1.25, so a step in and a step out cancel each other.
    view->Zoom_Kleiner(nullptr);
    EXPECT_FLOAT_EQ(camera.SceneScale, scale);
    EXPECT_EQ(cancels, 2);
}

TEST_F(ViewHost, TopViewIsUnrotatedAndZoomsAll)
{
    Show();
    int zoomAll = 0;
    view->OnZoomAllesBtnClick = [&zoomAll](TObject*) { ++zoomAll; };
    // Turned first, so that the identity matrix expected below can't simply be the starting state.
    view->RotateAxis(rotX, 30);
    view->Ansicht(vdTop);
    const Matrix ocs = view->GetCurrentOCS();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(ocs.val[r][c], r == c ? 1.0 : 0.0, 1e-6);
    EXPECT_EQ(zoomAll, 1);
}

TEST_F(ViewHost, ZoomAllFitsTheDrawing)
{
    AddLine({0, 0, 0}, {100, 50, 0});
    Show();
    view->Button(TCAD_View::zbAlles)->click();
    QCoreApplication::processEvents();
    const QPoint a = view->CAD_to_Screen({0, 0, 0}, nullptr);
    const QPoint b = view->CAD_to_Screen({100, 50, 0}, nullptr);
    const int w = view->ClientAreaGL()->width();
    const int h = view->ClientAreaGL()->height();
    EXPECT_NEAR((a.x() + b.x()) / 2.0, w / 2.0, 2);
    EXPECT_NEAR((a.y() + b.y()) / 2.0, h / 2.0, 2);
    // Pixel y grows downwards: the lower drawing point has the larger y, which is why the height
    // share below is a.y() - b.y().
    EXPECT_LT(a.y(), h);
    EXPECT_GT(b.y(), 0);
    // 95 % of the longer fitting side.
    EXPECT_NEAR(std::max((b.x() - a.x()) / double(w), (a.y() - b.y()) / double(h)), 0.95, 0.02);
}

TEST_F(ViewHost, ScrollBarsFollowTheProjectedDrawing)
{
    view->SetScrollsVisible(true);
    Show();
    TCADCamera& camera = view->ClientAreaCamera();
    const auto project = [&](double xmin, double xmax) {
        doc.GetCurrentConstruction()->GetEntities()->Clear();
        AddLine({xmin, -10, 0}, {xmax, 10, 0});
        // One pixel per unit across a GL area 1000 wide, x = 0 in its middle.
        camera.SetPosition(0, 0, 1000);
        camera.SceneScale = 0.1f;
        // Twice: the first pass may hide the right strip and so widen the GL area.
        for (int pass = 0; pass < 2; ++pass) {
            const bool strip = !view->Scrollpanel_rechts()->isHidden();
            // The right strip takes its width from the GL area, so the view is made wider by that
            // much while the strip shows.
            view->resize(1000 + (strip ? view->Scrollpanel_rechts()->width() : 0), 400);
            view->ReSet_ScrollParams();
        }
        EXPECT_EQ(view->ClientAreaGL()->width(), 1000);
    };
    // The drawing is 2000 wide and the GL area shows 1000 of it. The camera at x = 0 stands
    // halfway along, 1000 / 2000, which is 500 on a bar of 1000 steps.
    project(-1000, 1000);
    EXPECT_TRUE(view->ScrollBar_unten()->isVisibleTo(view));
    EXPECT_FALSE(view->ScrollBar_rechts()->isVisibleTo(view));
    EXPECT_EQ(view->ScrollPosUnten(), 500);
    // Same width, but x = 0 is now 500 / 2000 of the way along: 250.
    project(-500, 1500);
    EXPECT_EQ(view->ScrollPosUnten(), 250);
    // 200 units fit into the 1000 shown, so there is nothing to scroll.
    project(-100, 100);
    EXPECT_FALSE(view->ScrollBar_unten()->isVisibleTo(view));
}

TEST_F(ViewHost, DraggingTheBarMovesTheCameraByItsShare)
{
    AddLine({0, 0, 0}, {500, 20, 0});
    Show();
    view->SetScrollsVisible(true);
    TCADCamera& camera = view->ClientAreaCamera();
    const float x = camera.GetPosition()[0];
    QScrollBar* bar = view->ScrollBar_unten();
    view->ScrollBars_Scroll(bar, scTrack, bar->value() + 100);
    // 100 of the bar's 1000 steps are a tenth of the drawing's width of 500, so the camera moves
    // by 50.
    EXPECT_NEAR(camera.GetPosition()[0], x + 50.0f, 1e-3);
}

TEST_F(ViewHost, PixelAndDrawingPointsRoundTrip)
{
    AddLine({0, 0, 0}, {100, 50, 0});
    Show();
    view->Button(TCAD_View::zbAlles)->click();
    const QPoint pixel = view->CAD_to_Screen({30, 20, 0}, nullptr);
    // The pixel is projected onto the plane through the origin with normal z. That makes z exact,
    // while x and y carry the rounding to whole pixels.
    const TPoint3D back = view->Screen_to_CAD3D(pixel, {0, 0, 0}, {0, 0, 1});
    EXPECT_NEAR(back.x, 30, 0.5);
    EXPECT_NEAR(back.y, 20, 0.5);
    EXPECT_NEAR(back.z, 0, 1e-6);
}

TEST(CADViewStandalone, StopDrawingIsAProcessWideFlag)
{
    // Expects a process in which nobody has signalled yet. The test leaves the flag raised.
    EXPECT_FALSE(StopDrawingSignalled());
    SignalStopDrawing();
    EXPECT_TRUE(StopDrawingSignalled());
}

TEST_F(ViewHost, ALightHangsUnderTheRootUntilItsListGoes)
{
    TGLBaseSceneObject* root = view->RootGLObject();
    const int before = root->Count();
    {
        // The inner scope destroys the list, and the light with it, before the last count.
        TCAD_EntityList list(&doc, eltStandard);
        TLight_* light = list.AddLight(1, 1.0, 0, {0, 0, 10}, true, 0, 0, 180, 0, 1, 0xFFFFFF, 0xFFFFFF, 0,
                                       lsOmni, {0, 0, -1});
        ASSERT_NE(light, nullptr);
        EXPECT_TRUE(light->InScene());
        ASSERT_EQ(root->Count(), before + 1);
        // New sources are appended, so the old count is the new one's index.
        EXPECT_EQ(root->Children(before), &light->LightSource());
    }
    EXPECT_EQ(root->Count(), before);
}

TEST_F(ViewHost, ALightWhoseSourceTheViewRemovedKeepsItsValuesAndComesBack)
{
    TGLBaseSceneObject* root = view->RootGLObject();
    const int before = root->Count();
    {
        TCAD_EntityList list(&doc, eltStandard);
        TLight_* light = list.AddLight(1, 1.0, 0, {0, 0, 10}, true, 0, 0, 180, 0, 1, 0xFFFFFF, 0x00FF00, 0,
                                       lsOmni, {0, 0, -1});
        ASSERT_TRUE(light->InScene());
        view->RemoveAllLightSources();
        EXPECT_EQ(root->Count(), before);
        EXPECT_FALSE(light->InScene());
        // The colour 0x00FF00 has only its middle byte set, which becomes 1.0 for green.
        EXPECT_EQ(light->LightSource().Diffuse, (TVector4f{0, 1, 0, 1}));
        EXPECT_EQ(light->LightSource().GetPosition(), (TVector4f{0, 0, 10, 1}));
        // Any value change would do to test the return: even switching the light off hangs its
        // source in again.
        light->SetShining(false);
        EXPECT_TRUE(light->InScene());
        EXPECT_EQ(root->Count(), before + 1);
        EXPECT_FALSE(light->LightSource().Shining);
        view->RemoveAllLightSources();
    }
    // The list went after the view had taken the light out: nothing left behind, nothing freed twice.
    EXPECT_EQ(root->Count(), before);
}

TEST_F(ViewHost, ALightMadeBeforeTheViewHangsInOnItsNextChange)
{
    TCAD_Document early;
    early.New(true);
    TCAD_EntityList list(&early, eltStandard);
    TLight_* light = list.AddLight(1, 1.0, 0, {0, 0, 10}, true, 0, 0, 180, 0, 1, 0xFFFFFF, 0xFFFFFF, 0,
                                   lsOmni, {0, 0, -1});
    EXPECT_FALSE(light->InScene());
    // On the heap, so that the window can be destroyed in the middle of the test.
    auto place = std::make_unique<QWidget>();
    early.Initialize(place.get());
    light->SetShining(false);
    EXPECT_TRUE(light->InScene());
    EXPECT_FALSE(light->LightSource().Shining);
    // The view goes with its window, and the light source with it.
    place.reset();
    // With no view left the light stays out of the scene, but its source can still be read and
    // takes the new value.
    light->SetShining(true);
    EXPECT_FALSE(light->InScene());
    EXPECT_TRUE(light->LightSource().Shining);
}

TEST_F(ViewHost, DrawsWithAStencilBufferForViewportClipping)
{
    Show();
    EXPECT_GE(view->ClientAreaGL()->format().stencilBufferSize(), 8);
}

TEST_F(ViewHost, ListChangesOutsideAWriteBracketAskForARepaint)
{
    Show();
    int paints = 0;
    view->OnPaint = [&paints](TObject*) { ++paints; };
    TCAD_EntityList* list = doc.GetCurrentConstruction()->GetEntities();
    list->NewItem(ekLine);
    // No events are processed in between, so the request must arrive before NewItem returns.
    EXPECT_EQ(paints, 1);
    // A writer's bracket holds the request back; pattern lists never ask.
    list->BeginWrite();
    list->NewItem(ekLine);
    list->EndWrite();
    TCAD_EntityList pattern(&doc, eltLinetype);
    pattern.NewItem(ekLine);
    // Still the first one: EndWrite does not make up for the request held back.
    EXPECT_EQ(paints, 1);
}
