// A host form with its document on screen: drawing, the view's buttons, mouse picks through the
// viewer, zoom windows and window selection.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLine.h"
#include "CADMainForm.h"
#include "CADView.h"
#include "GLSceneViewer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolButton>

#include "GLTestViewer.h"

#include <gtest/gtest.h>

namespace {
// Drives a real host form through synthetic mouse events and checks what its document, view and
// camera report back. SetUp shows the form and waits for a GL context; the tests then fill the
// document, turn drawing coordinates into widget pixels and send events to the GL widget. Picks,
// zooms and window choices run through the same document objects, so state left by one step, such
// as the search type or the camera, carries into the next within a test. Each test gets a fresh
// form, because gtest builds a new fixture for it.
class HostForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.ChangeToZarvo(false, 0x1FF);
        doc = form.Document();
        view = doc->CurrentView();
        form.show();
        // Showing comes first, since the GL widget gets its context by being shown; the tests need
        // that context for rendering and picking.
        WaitForRenderingContext(*view->ClientAreaGL());
        QCoreApplication::processEvents();
    }
    // Constructions of points and multi-line texts side by side in the group "Panels".
    void Fill()
    {
        doc->New(true);
        doc->GetCurrentFloor()->GetChildList()->NewGroup(QStringLiteral("Panels"));
        for (int i = 0; i < 3; ++i) {
            TUniversalCADObject* c =
                doc->GetCurrentGroup()->GetChildList()->NewConstruction(QStringLiteral("c"));
            // Kept in creation order, so index i is the construction that starts at x = 40 * i.
            // The pointers are not owned here.
            constructions.push_back(c);
            TCAD_EntityList& list = *c->GetEntities();
            // Each line is 20 long and starts 40 after the last, which leaves gaps of 20: for i =
            // 1 the line runs from 40 to 60, so x = 50 hits its middle and x = 30 falls between
            // two constructions.
            const double x = 40.0 * i;
            list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {x, 0, 0}, {x + 20, 0, 0});
            list.AddPoint(1.0, 0, AxisZ3D, 0.0, 0.0, {x + 10, 10, 0});
            list.AddMText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {x, 20, 0}, {x, 20, 0},
                          QStringLiteral("Feld\\P%1").arg(i), QStringLiteral("Standard"), 3.0, 1.0, 0, 0, 0,
                          0.0, 1, 0, 0);
        }
        doc->Zoom->Zoom_Alles();
        QCoreApplication::processEvents();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* gl = view->ClientAreaGL();
        // Qt's set of held buttons no longer contains the button being released, hence none on
        // release. For a move the given button counts as held, so passing no button makes a plain
        // hover.
        QMouseEvent event(type, QPointF(at), gl->mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          modifiers);
        // Delivered synchronously, so the handlers have run when this returns and the event can
        // live on the stack.
        QCoreApplication::sendEvent(gl, &event);
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
    }
    // The pixel holds only for the current camera; ask again after a zoom or pan.
    QPoint PixelOf(const TPoint3D& p) { return view->CAD_to_Screen(p, nullptr); }
    int DarkPixels()
    {
        const QImage image = view->ClientAreaGL()->RenderToImage(view->ClientAreaGL()->width(),
                                                                 view->ClientAreaGL()->height());
        int count = 0;
        // Counts pixels in the darker half of the 0 to 255 lightness range, which presumes a light
        // background.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y).lightness() < 128;
        return count;
    }

    TCADMainForm form;
    TCAD_Document* doc = nullptr;
    TCAD_View* view = nullptr;
    std::vector<TUniversalCADObject*> constructions;
};
} // namespace

TEST_F(HostForm, ShowsItsDrawingAndPicksWithAClick)
{
    Fill();
    EXPECT_GT(DarkPixels(), 50);
    EXPECT_EQ(doc->GetMainhandle(), &form);
    EXPECT_EQ(view->parentWidget(), form.CADViewPanel());

    int selected = 0;
    doc->Fang->OnConstructionsSelected = [&selected](TObject*) { ++selected; };
    doc->Fang->SetSearchType(ftObject);
    Click(PixelOf({50, 0, 0}));
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(doc->Fang->SelectedConstr->Count(), 1);
    // The selection holds IDs, not pointers.
    EXPECT_EQ((*doc->Fang->SelectedConstr)[0], constructions[1]->GetID());
    EXPECT_EQ(selected, 1);

    // Ctrl-click on the only selected construction empties the selection and redraws.
    int paints = 0;
    view->OnPaint = [&paints](TObject*) { ++paints; };
    Click(PixelOf({50, 0, 0}), Qt::ControlModifier);
    EXPECT_EQ(doc->Fang->SelectedConstr->Count(), 0);
    EXPECT_GT(paints, 0);

    EXPECT_TRUE(doc->Fang->IsConstructionAtPoint(PixelOf({90, 0, 0}).x(), PixelOf({90, 0, 0}).y(), nullptr));
    EXPECT_FALSE(
        doc->Fang->IsConstructionAtPoint(PixelOf({30, -30, 0}).x(), PixelOf({30, -30, 0}).y(), nullptr));
}

TEST_F(HostForm, ButtonsZoomPanAndRotate)
{
    Fill();
    TCADCamera& camera = view->ClientAreaCamera();
    const float scale = camera.SceneScale;
    view->Button(TCAD_View::zbGroesser)->click();
    // One step in multiplies the scale by 1.25 and one step out must undo it, to within float
    // rounding.
    EXPECT_FLOAT_EQ(camera.SceneScale, scale * 1.25f);
    view->Button(TCAD_View::zbKleiner)->click();
    EXPECT_FLOAT_EQ(camera.SceneScale, scale);

    // Pan: the button, a click to start, a drag, a click to end.
    doc->Fang->SetSearchType(ftObject);
    // The search type was set to ftObject beforehand so that its suspension during the pan and its
    // return afterwards can both be seen.
    view->Button(TCAD_View::zbPan)->click();
    EXPECT_EQ(doc->Zoom->ZoomStatus(), zsPan_From);
    EXPECT_EQ(doc->Fang->GetSearchType(), ftNone);
    const QPoint start(100, 100);
    Click(start);
    EXPECT_EQ(view->GetViewStatus(), vsPan);
    const TPoint3D before = view->Screen_to_CAD3D(start, {0, 0, 0}, {0, 0, 1});
    // A move that goes nowhere comes first, so the whole 30 pixels lie in the one move after it.
    // No button is held: the pan goes on between the two clicks.
    Mouse(QEvent::MouseMove, start, Qt::NoButton);
    Mouse(QEvent::MouseMove, start + QPoint(30, 0), Qt::NoButton);
    const TPoint3D after = view->Screen_to_CAD3D(start + QPoint(30, 0), {0, 0, 0}, {0, 0, 1});
    // The drawing point that was under the start pixel must now be under the pixel 30 to its
    // right.
    EXPECT_NEAR(after.x, before.x, 0.5);
    Click(start + QPoint(30, 0));
    EXPECT_EQ(doc->Zoom->ZoomStatus(), zsNothing);
    EXPECT_EQ(view->GetViewStatus(), vsNothing);
    EXPECT_EQ(doc->Fang->GetSearchType(), ftObject);

    // Rotate: the arcball turns the drawing while the left button is held.
    view->Button(TCAD_View::zbRotate)->click();
    EXPECT_EQ(doc->Zoom->ZoomStatus(), zsRotate_FROM);
    const Matrix unturned = view->GetCurrentOCS();
    Mouse(QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton);
    EXPECT_EQ(doc->Zoom->ZoomStatus(), zsRotate_TO);
    // Sent events do not change the button state Qt keeps for the application, so this hook
    // reports the left button as held during the drag.
    doc->Zoom->HeldButtons = [] { return Qt::MouseButtons(Qt::LeftButton); };
    Mouse(QEvent::MouseMove, {190, 120}, Qt::LeftButton);
    EXPECT_NE(view->GetCurrentOCS(), unturned);
    Mouse(QEvent::MouseButtonRelease, {190, 120}, Qt::LeftButton);
    EXPECT_EQ(doc->Zoom->ZoomStatus(), zsNothing);
    EXPECT_FALSE(view->Button(TCAD_View::zbRotate)->isChecked());
}

TEST_F(HostForm, ZoomWindowGivesTheSameViewDraggedEitherWay)
{
    Fill();
    const auto zoomWindow = [&](QPoint from, QPoint to) {
        // Starting again from the whole drawing keeps the second window from being measured in the
        // view the first one left.
        doc->Zoom->Zoom_Alles();
        view->Button(TCAD_View::zbFenster)->click();
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
        EXPECT_EQ(doc->Zoom->ZoomStatus(), zsNothing);
        const TCADCamera& camera = view->ClientAreaCamera();
        // Copies the values, since the camera is the view's own and the next window changes it.
        return std::tuple{camera.SceneScale, camera.GetPosition()[0], camera.GetPosition()[1]};
    };
    const auto a = zoomWindow({40, 40}, {140, 90});
    const auto b = zoomWindow({140, 90}, {40, 40});
    EXPECT_FLOAT_EQ(std::get<0>(a), std::get<0>(b));
    EXPECT_NEAR(std::get<1>(a), std::get<1>(b), 1e-3);
    EXPECT_NEAR(std::get<2>(a), std::get<2>(b), 1e-3);
}

TEST_F(HostForm, ZoomToSelectionLeavesAMargin)
{
    doc->New(true);
    doc->GetCurrentConstruction()->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {10, 10, 0});
    doc->Zoom->Brennweite = 100;
    TIntegerList ids;
    ids.NewItem(doc->GetCurrentConstruction()->GetID());
    doc->Zoom->Zoom_Selected(ids, false);
    // The 10 x 10 box widened by 1.6415 about its centre fits the viewer.
    const int w = view->ClientAreaGL()->width();
    const int h = view->ClientAreaGL()->height();
    // The shorter side of the viewer in multiples of the 10 units' width on screen. With a side of
    // 400 pixels and 16.415 units fitted, 10 units take about 244 pixels, giving 1.64, or 16.4
    // units. Adding 0.0 makes the divisor a double and avoids an integer division.
    const double shown =
        std::min(w, h)
        / (view->CAD_to_Screen({10, 0, 0}, nullptr).x() - view->CAD_to_Screen({0, 0, 0}, nullptr).x() + 0.0);
    EXPECT_NEAR(shown * 10, 16.4, 0.3);
    const QPoint centre = view->CAD_to_Screen({5, 5, 0}, nullptr);
    EXPECT_NEAR(centre.x(), w / 2, 1);
    EXPECT_NEAR(centre.y(), h / 2, 1);
}

TEST_F(HostForm, ChooseWindowTakesTouchingOrInsideEntities)
{
    Fill();
    const auto choose = [&](TPoint3D from, TPoint3D to) {
        // The window takes two separate clicks, one for each corner, and the status is back at
        // csNothing after the second.
        doc->Choose->ChooseFenster_Start();
        Click(PixelOf(from));
        Click(PixelOf(to));
        EXPECT_EQ(doc->Choose->ChooseStatus(), csNothing);
        return doc->Choose->ChooseSelection().Count();
    };
    // Around the first construction's line and point, cutting its text.
    EXPECT_EQ(choose({-5, -5, 0}, {25, 16, 0}), 2);
    // Right to left: the crossed text joins.
    EXPECT_EQ(choose({25, 16, 0}, {-5, -5, 0}), 3);
    // Fill adds the line first, so it is entity 0.
    TCAD_Entity* line = constructions[0]->GetEntities()->GetEntity(0);
    EXPECT_TRUE(line->GetChoosed());
    doc->Choose->DoNoSelection(false);
    EXPECT_FALSE(line->GetChoosed());
}
