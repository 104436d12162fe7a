// Moving picked constructions with the mouse through a document's view on screen: a pick starts
// the move, mouse moves step it on the raster inside the drawing limits, the mouse-up ends it.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLine.h"
#include "CADText.h"
#include "CADView.h"
#include "GLSceneViewer.h"
#include "ShownDocument.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// Drives moves as a user would: each test sends press, move and release events to the view's
// widget at drawing coordinates, then checks the post's line, the label and three counters fed by
// the callbacks of doc.Moving. The post starts as a line from (10, 0) to (10, 40).
class MouseMoving : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = ShowDocument(host, doc, 400, 300);

        // A post with a label, and a frame in a group of its own that spans the drawing limits.
        TUniversalCADObject* floor = doc.GetCurrentFloor();
        TUniversalCADObject* posts = floor->GetChildList()->NewGroup(QStringLiteral("Posts"));
        // Relies on a new group already holding a construction: its item 0 serves as the post, and
        // the frame's group is used the same way below.
        post = posts->GetChildList()->GetItem(0);
        post->CanMove = true;
        TCAD_EntityList& list = *post->GetEntities();
        line = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {10, 0, 0}, {10, 40, 0});
        label = list.AddText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {12, 20, 0}, {12, 20, 0}, QStringLiteral("P"),
                             QString(), 3.0, 1.0, 0.0, 0, 0, 0);
        TUniversalCADObject* frame = floor->GetChildList()->NewGroup(QStringLiteral("Frame"));
        frame->GetChildList()->GetItem(0)->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0},
                                                                  {100, 50, 0});
        // The zoom settles which pixel a drawing point falls on, so it has to come before the
        // first Mouse() call.
        doc.Zoom->Zoom_Alles();
        QCoreApplication::processEvents();
        doc.Fang->SetSearchType(ftObject);
        doc.Moving->OnMovingStarted = [this](TObject*) { ++started; };
        doc.Moving->OnMoving = [this](TObject*) { ++steps; };
        doc.Moving->OnMovingStopped = [this](TObject*) { ++stopped; };
    }
    void Mouse(QEvent::Type type, const TPoint3D& at)
    {
        QWidget* gl = view->ClientAreaGL();
        const QPointF pixel(view->CAD_to_Screen(at, nullptr));
        // Qt names no button as the cause of a move event, and none is reported as held here
        // either. The move therefore goes on from what the press began, not from a held button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pixel, gl->mapToGlobal(pixel), button,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent returns only after the handlers have run, so a test can check the result on
        // its next line.
        QCoreApplication::sendEvent(gl, &event);
    }

    // Members are destroyed in reverse order, so the document goes before the widget that hosts
    // its view.
    QWidget host;
    TCAD_Document doc;
    TCAD_View* view = nullptr;
    TUniversalCADObject* post = nullptr;
    TLine_* line = nullptr;
    TText_* label = nullptr;
    int started = 0;
    int steps = 0;
    int stopped = 0;
};
} // namespace

TEST_F(MouseMoving, APickMovesThePostInWholeStepsUntilTheMouseGoesUp)
{
    doc.VisibleMoving = true;
    Mouse(QEvent::MouseButtonPress, {10, 20, 0});
    ASSERT_EQ(doc.Fang->SelectedConstr->Count(), 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(doc.Moving->Status(), CADDocument::msMoving);
    // The label is hidden while its post is moving.
    EXPECT_FALSE(label->GetVisibility());

    Mouse(QEvent::MouseMove, {15, 20, 0});
    EXPECT_EQ(steps, 1);
    EXPECT_DOUBLE_EQ(doc.Moving->HorzDiff(), 5.0);
    EXPECT_EQ(line->GetP1(), (TPoint3D{15, 0, 0}));
    // Beyond the drawing limits the post stays.
    Mouse(QEvent::MouseMove, {150, 20, 0});
    // The refused step leaves the post where the last accepted one put it, at x = 15: neither back
    // at 10 nor pushed up against the limit at 100.
    EXPECT_EQ(line->GetP1(), (TPoint3D{15, 0, 0}));

    Mouse(QEvent::MouseButtonRelease, {150, 20, 0});
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(doc.Moving->Status(), CADDocument::msNone);
    Mouse(QEvent::MouseMove, {30, 20, 0});
    EXPECT_EQ(line->GetP1(), (TPoint3D{15, 0, 0}));
    EXPECT_EQ(steps, 2);
}

TEST_F(MouseMoving, AVerticalMoveKeepsX)
{
    doc.VisibleMoving = true;
    doc.Moving->MoveStyle = CADDocument::msVert;
    Mouse(QEvent::MouseButtonPress, {10, 20, 0});
    Mouse(QEvent::MouseMove, {13, 27, 0});
    // The mouse went 3 across and 7 up; only the 7 counts. The post's top comes to 40 + 7 = 47,
    // still inside the frame's height of 50.
    EXPECT_EQ(line->GetP1(), (TPoint3D{10, 7, 0}));
    EXPECT_DOUBLE_EQ(doc.Moving->HorzDiff(), 0.0);
}

TEST_F(MouseMoving, WithoutVisibleMovingAPickMovesNothing)
{
    Mouse(QEvent::MouseButtonPress, {10, 20, 0});
    ASSERT_EQ(doc.Fang->SelectedConstr->Count(), 1);
    Mouse(QEvent::MouseMove, {15, 20, 0});
    Mouse(QEvent::MouseButtonRelease, {15, 20, 0});
    // The counters only ever go up, so a sum of zero means that no callback ran.
    EXPECT_EQ(started + steps + stopped, 0);
    EXPECT_EQ(line->GetP1(), (TPoint3D{10, 0, 0}));
    EXPECT_TRUE(label->GetVisibility());
}
