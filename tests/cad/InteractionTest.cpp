// Picking, window selection, zoom states and mouse bindings of a document, driven without a
// view: picks get a plain projection, and the state machines need no camera.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADMainForm.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
// Drives picking on a fresh document without a camera. Tests build groups with one horizontal line
// each, click at pixel positions that match the drawing's coordinates, and read the outcome from
// the selection list, the event counters or the current nodes of the document. The selection, the
// search type and the priority list all live in the document's Fang object, so each click starts
// from what the previous one left there.
class Picking : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }

    // A group of the name whose first construction holds a horizontal line at height y.
    TUniversalCADObject* ConstructionWithLine(const QString& group, double y)
    {
        // Relies on a new group arriving with a first construction, which item 0 fetches.
        TUniversalCADObject* g = doc.GetCurrentFloor()->GetChildList()->NewGroup(group);
        TUniversalCADObject* c = g->GetChildList()->GetItem(0);
        c->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, y, 0}, {100, y, 0});
        return c;
    }
    // Picks at a pixel through a plain projection. With deleteOld false the hits toggle against
    // the old selection, as a Ctrl click does. The result is null when a priority list is set and
    // no hit belongs to its groups.
    TIntegerList* Click(int x, int y, bool deleteOld)
    {
        return doc.Fang->SearchForConstr_FromCAD(deleteOld, PlainProjection(), IdentityMatrix, QPoint(x, y));
    }

    TCAD_Document doc;
    // The counters stay at 0 until a test installs the callbacks that raise them.
    int selectedEvents = 0;
    int separationEvents = 0;
};
} // namespace

TEST_F(Picking, AClickSelectsEveryConstructionUnderTheCursor)
{
    TUniversalCADObject* a = ConstructionWithLine(QStringLiteral("g1"), 0);
    TUniversalCADObject* b = ConstructionWithLine(QStringLiteral("g2"), 2);
    ConstructionWithLine(QStringLiteral("g3"), 50);
    doc.Fang->OnConstructionsSelected = [this](TObject*) { ++selectedEvents; };
    doc.Fang->OnSeparationConstructionSelected = [this](TObject*) { ++separationEvents; };
    // Lines at heights 0 and 2 are both one unit from the cursor, while the one at 50 is out of
    // reach.
    TIntegerList* result = Click(10, 1, true);
    // The result is the document's own selection list and not a copy, so the caller must not free
    // it.
    ASSERT_EQ(result, doc.Fang->SelectedConstr.get());
    ASSERT_EQ(result->Count(), 2);
    EXPECT_EQ((*result)[0], a->GetID());
    EXPECT_EQ((*result)[1], b->GetID());
    // One event for the whole click, although two constructions were hit.
    EXPECT_EQ(selectedEvents, 1);
    EXPECT_EQ(separationEvents, 1);

    Click(10, 30, true);
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 0);
    // A click into empty space clears the selection without announcing a separation construction
    // again.
    EXPECT_EQ(separationEvents, 1);
}

TEST_F(Picking, PriorityGroupsDecideBetweenHits)
{
    TUniversalCADObject* c1 = ConstructionWithLine(QStringLiteral("g1"), 0);
    TUniversalCADObject* c2 = ConstructionWithLine(QStringLiteral("g2"), 2);
    // The order of entries is the priority. The second group is listed first, so it wins although
    // the first group comes earlier in the tree.
    doc.Fang->SelectionPrioryList->NewItem(c2->ParentNode()->GetID());
    doc.Fang->SelectionPrioryList->NewItem(c1->ParentNode()->GetID());
    doc.Fang->OnConstructionsSelected = [this](TObject*) { ++selectedEvents; };
    TIntegerList* result = Click(10, 1, true);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->Count(), 1);
    EXPECT_EQ((*result)[0], c2->GetID());
    EXPECT_EQ(selectedEvents, 1);

    // Without deleting the old selection the hits before the match leave unless of its group.
    doc.Fang->SelectedConstr->Clear();
    result = Click(10, 1, false);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->Count(), 1);
    EXPECT_EQ((*result)[0], c2->GetID());

    // No listed group owns a hit.
    doc.Fang->SelectionPrioryList->Clear();
    doc.Fang->SelectionPrioryList->NewItem(12345);
    // The click does hit both lines, yet the answer is null and not an empty list, so callers have
    // to check the pointer.
    EXPECT_EQ(Click(10, 1, true), nullptr);
}

TEST_F(Picking, CtrlClickTogglesTheOldSelection)
{
    TUniversalCADObject* a = ConstructionWithLine(QStringLiteral("g1"), 0);
    TUniversalCADObject* b = ConstructionWithLine(QStringLiteral("g2"), 50);
    Click(10, 0, true);
    // The second line is not selected yet, so the toggle adds it. The next click hits the first
    // line, already selected, and takes it out.
    Click(10, 50, false);
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 2);
    Click(10, 0, false);
    ASSERT_EQ(doc.Fang->SelectedConstr->Count(), 1);
    EXPECT_EQ((*doc.Fang->SelectedConstr)[0], b->GetID());
    Click(10, 50, false);
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 0);
    (void)a;
}

TEST_F(Picking, MovingStartsOnlyWhenAllowed)
{
    TUniversalCADObject* c = ConstructionWithLine(QStringLiteral("g1"), 0);
    int started = 0;
    doc.Moving->OnMovingStarted = [&started](TObject*) { ++started; };
    Click(10, 0, true);
    EXPECT_EQ(started, 0);
    // The click above selected the line but started nothing; this switch lets a selecting click
    // begin a move.
    doc.VisibleMoving = true;
    Click(10, 0, true);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(doc.Moving->Status(), CADDocument::msMoving);
    // Releasing the button ends the move. The last click below therefore starts from msNone, and
    // its unchanged count can only come from the construction's CanMove.
    doc.DoCADViewMouseUp(nullptr, Qt::LeftButton, {}, 10, 0);
    EXPECT_EQ(doc.Moving->Status(), CADDocument::msNone);

    // With a priority list the matched construction must be movable.
    c->CanMove = false;
    doc.Fang->SelectionPrioryList->NewItem(c->ParentNode()->GetID());
    Click(10, 0, true);
    EXPECT_EQ(started, 1);
}

TEST_F(Picking, SelectionByIDOfANodeWithoutChildrenFails)
{
    // A floor and a group made bare, without child lists.
    TUniversalCADObject* floor = doc.Floors->NewItem(-500, CADTypFloor, QStringLiteral("bare"));
    TUniversalCADObject* group =
        doc.GetCurrentFloor()->GetChildList()->NewItem(-501, CADTypGroup, QStringLiteral("bare"));
    // Confirms the premise: nodes made through NewItem have no child list here. The searches below
    // must answer false instead of walking into a null list.
    ASSERT_EQ(floor->GetChildList(), nullptr);
    ASSERT_EQ(group->GetChildList(), nullptr);
    EXPECT_FALSE(doc.Fang->SearchForConstr_FromID(floor->GetID(), true, false, false));
    EXPECT_FALSE(doc.Fang->SearchForConstr_FromID(group->GetID(), true, false, false));
}

TEST_F(Picking, SelectionByIDSetsTheCurrentNodes)
{
    TUniversalCADObject* c = ConstructionWithLine(QStringLiteral("g1"), 0);
    doc.Fang->OnConstructionsSelected = [this](TObject*) { ++selectedEvents; };
    EXPECT_TRUE(doc.Fang->SearchForConstr_FromID(c->GetID(), true, true, false));
    // Selecting by ID also makes the construction and its parent group the document's current
    // ones.
    EXPECT_EQ(doc.GetCurrentConstruction(), c);
    EXPECT_EQ(doc.GetCurrentGroup(), c->ParentNode());
    EXPECT_EQ(selectedEvents, 1);

    // ID 0 is accepted although the test gave it to no node, and it selects two constructions,
    // more than the one fetched above.
    EXPECT_TRUE(doc.Fang->SearchForConstr_FromID(0, true, false, false));
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 2);
    EXPECT_FALSE(doc.Fang->SearchForConstr_FromID(777, true, false, false));

    TIntegerList ids;
    ids.NewItem(c->GetID());
    ids.NewItem(555);
    // One known ID is enough for success: 555 belongs to nothing and is dropped, leaving one
    // selected. Unlike the single search at the top, this leaves no construction current.
    EXPECT_TRUE(doc.Fang->SearchForConstr_FromIDs(ids, true, false, false));
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 1);
    EXPECT_EQ(doc.GetCurrentConstruction(), nullptr);
}

TEST_F(Picking, SelectionListsRedrawTheirConstructions)
{
    TUniversalCADObject* c = ConstructionWithLine(QStringLiteral("g1"), 0);
    TCAD_Entity* line = c->GetEntities()->GetEntity(0);
    int changes = 0;
    // Counts the notifications from the construction's entity list. Adding its ID to the highlight
    // list raises one, and clearing that list raises another, since the look changes both times.
    c->GetEntities()->OnChange = [&changes](TObject*) { ++changes; };
    doc.Fang->HighlightedConstr->NewItem(c->GetID());
    EXPECT_EQ(changes, 1);
    doc.Fang->HighlightedConstr->Clear();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(line->GetChanges().Contains(ocStructure));
}

TEST_F(Picking, SearchTypeEntitiesEmptiesTheSelection)
{
    doc.Fang->SelectedConstr->NewItem(-102);
    // Object search leaves the selection alone; only the change to entity search below empties it.
    doc.Fang->SetSearchType(ftObject);
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 1);
    doc.Fang->SetSearchType(ftEntities);
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 0);
}

TEST_F(Picking, PickWindowWithoutWidthSelectsNothing)
{
    ConstructionWithLine(QStringLiteral("g1"), 0);
    doc.Fang->SelectedConstr->NewItem(-102);
    doc.Fang->FangFenster_Start();
    // The first corner moves the state on to waiting for the second. Both corners have x = 5, so
    // the window has no width: it ends, and the earlier selection is kept.
    doc.Fang->FangFenster_Point({5, 5, 0}, {});
    EXPECT_EQ(doc.Fang->Fangstatus(), fsWindow_TO);
    doc.Fang->FangFenster_Point({5, 40, 0}, {});
    EXPECT_EQ(doc.Fang->Fangstatus(), fsNothing);
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 1);

    doc.Choose->ChooseFenster_Start();
    doc.Choose->ChooseFenster_Point({5, 5, 0});
    EXPECT_EQ(doc.Choose->ChooseStatus(), csWindow_TO);
    // Here the corners differ in x but share y = 5, and a window without height selects nothing
    // either.
    doc.Choose->ChooseFenster_Point({9, 5, 0});
    EXPECT_EQ(doc.Choose->ChooseStatus(), csNothing);
    EXPECT_EQ(doc.Choose->ChooseSelection().Count(), 0);
}

TEST_F(Picking, WithoutSnapModesTheTimerNeverStarts)
{
    // Neither a drawing start and stop nor a mouse move may start the timer while no snap mode is
    // set.
    doc.Fang->DrawStart();
    doc.Fang->DrawStop();
    doc.Fang->FangMouseMove(5, 5);
    EXPECT_FALSE(doc.Fang->FangTimer().isActive());
    // With a snap mode set, the next move starts the timer, whose interval is 200 milliseconds.
    doc.Globals->OSMode = 1;
    doc.Fang->FangMouseMove(6, 6);
    EXPECT_TRUE(doc.Fang->FangTimer().isActive());
    EXPECT_EQ(doc.Fang->FangTimer().interval(), 200);
}

TEST_F(Picking, EqualSnapDistancesKeepTheFirstInTreeOrder)
{
    TUniversalCADObject* first = ConstructionWithLine(QStringLiteral("g1"), 0);
    TUniversalCADObject* second = ConstructionWithLine(QStringLiteral("g2"), 0);
    doc.Globals->OSMode = 1;
    TFangResult result;
    // Both lines start at (0, 0), so their distances tie. The expectations hold only if a later
    // candidate must be strictly nearer to replace the one found before.
    doc.Floors->PunktFang(QPoint(0, 0), PlainContext(), result, false);
    ASSERT_NE(result.Entity, nullptr);
    EXPECT_EQ(result.Entity, first->GetEntities()->GetEntity(0));
    EXPECT_NE(result.Entity, second->GetEntities()->GetEntity(0));
}

TEST_F(Picking, MouseRoutingAsksTheWindowSelectionFirst)
{
    ConstructionWithLine(QStringLiteral("g1"), 0);
    int downs = 0;
    doc.OnMouseDown = [&downs](TObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++downs; };
    doc.Fang->SetSearchType(ftObject);
    doc.Choose->ChooseFenster_Start();
    // The click lies on the line and object search is on, so picking would select it. The window
    // takes the click as its first corner instead, and the document's own mouse-down event is
    // still raised.
    doc.DoCADViewMouseDown(nullptr, Qt::LeftButton, {}, 10, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(doc.Choose->ChooseStatus(), csWindow_TO);
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 0);
    // Before the view exists no move is passed on.
    int moves = 0;
    doc.OnMouseMoving = [&moves](TObject*, Qt::KeyboardModifiers, int, int) { ++moves; };
    doc.DoCADViewMouseMove(nullptr, {}, 3, 3);
    EXPECT_EQ(moves, 0);
}

// ---------------------------------------------------------------------------------------------

namespace {
// Feeds mouse events straight into the zoom object and checks its status, the current interaction
// state and the options saved on the document's stack. A gesture runs from a start or a bound
// button press through moves to a release, and each test follows that order. The buttons held down
// are read from a field of the fixture, since no real mouse takes part.
class ZoomStates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.New(true);
        // Replaces the query for pressed buttons, so a test can let go of a button without sending
        // a release event.
        zoom().HeldButtons = [this] { return held; };
    }
    TCAD_Zoom& zoom() { return *doc.Zoom; }

    TCAD_Document doc;
    Qt::MouseButtons held;
};
} // namespace

TEST_F(ZoomStates, WindowKeepsPickingOffAndRestoresIt)
{
    doc.Fang->SetSearchType(ftObject);
    // Starting the window saves the picking options on the stack and turns picking off, so that
    // the corner clicks select nothing.
    zoom().ZoomFenster_Start();
    EXPECT_EQ(zoom().ZoomStatus(), zsWindow_FROM);
    EXPECT_EQ(doc.Fang->GetSearchType(), ftNone);
    EXPECT_EQ(doc.FangStack().Count(), 1);
    bool handled = false;
    zoom().HandleMouseDown(Qt::LeftButton, {}, 10, 10, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(zoom().ZoomStatus(), zsWindow_TO);
    // A click without moving waits for the second corner; a drag ends the window.
    zoom().HandleMouseUp(Qt::LeftButton, {}, 10, 10);
    EXPECT_EQ(zoom().ZoomStatus(), zsWindow_TO);
    // This release is away from the press at (10, 10) and so counts as a drag. Ending the window
    // takes the saved options off the stack and brings object search back.
    zoom().HandleMouseUp(Qt::LeftButton, {}, 60, 40);
    EXPECT_EQ(zoom().ZoomStatus(), zsNothing);
    EXPECT_EQ(doc.Fang->GetSearchType(), ftObject);
    EXPECT_EQ(doc.FangStack().Count(), 0);
}

TEST_F(ZoomStates, EitherOrRotationLocksYOnATie)
{
    zoom().SetRotateNewMode(rmXorY);
    zoom().RotateNew_Start(0, 0);
    // Equal distances of 5 in x and y: the tie goes to the y axis.
    zoom().RotateNew(5, 5);
    EXPECT_EQ(zoom().RotateNewDirection(), TCAD_Zoom::rdY);
    EXPECT_EQ(zoom().MouseInteraction().GetCurrentState(), TMouseInteraction::csRotateY);
    zoom().RotateNew_Start(0, 0);
    // A fresh start drops the earlier lock. Moving 1 across and 5 down is mainly vertical, which
    // turns about x.
    zoom().RotateNew(1, 5);
    EXPECT_EQ(zoom().RotateNewDirection(), TCAD_Zoom::rdX);
}

TEST_F(ZoomStates, LimitedRotationStaysInsideItsLimits)
{
    zoom().MouseInteraction().EnableRotateXZ(0, 90, -90, 90, 1.5, Qt::RightButton);
    zoom().RotateNew_Start(100, 100);
    // Upward raises the x angle.
    zoom().RotateNew(100, 90);
    EXPECT_NEAR(zoom().RotateNewCurrentAngleX(), 9.0, 1e-9);
    // Swings left, centre and right with growing reach while climbing: i = 2 gives (180, 40). This
    // pushes the x angle at its upper limit and the z angle at both sides.
    for (int i = 0; i < 50; ++i)
        zoom().RotateNew(100 + 40 * (i % 3 - 1) * i, 100 - 30 * i);
    EXPECT_GE(zoom().RotateNewCurrentAngleX(), 0.0);
    EXPECT_LE(zoom().RotateNewCurrentAngleX(), 90.0);
    EXPECT_GE(zoom().RotateNewCurrentAngleZ(), -90.0);
    EXPECT_LE(zoom().RotateNewCurrentAngleZ(), 90.0);
    // Jumps of 5000 sideways and 300 downwards per step press towards the lower x limit, far
    // beyond what a single step could turn within the range.
    for (int i = 0; i < 50; ++i)
        zoom().RotateNew(5000 * (i % 2), 100 + 300 * i);
    EXPECT_GE(zoom().RotateNewCurrentAngleX(), 0.0);
    EXPECT_LE(zoom().RotateNewCurrentAngleX(), 90.0);
    EXPECT_GE(zoom().RotateNewCurrentAngleZ(), -90.0);
    EXPECT_LE(zoom().RotateNewCurrentAngleZ(), 90.0);
}

TEST_F(ZoomStates, BoundButtonsArmTheDirectModes)
{
    TMouseInteraction& mouse = zoom().MouseInteraction();
    std::vector<std::pair<int, int>> changes;
    mouse.OnCurrentStateChanged = [&changes](auto a, auto b) { changes.emplace_back(a, b); };
    bool handled = false;
    zoom().HandleMouseDown(Qt::MiddleButton, {}, 0, 0, handled);
    // No action is bound to the middle button yet, so the press is left for others to handle.
    EXPECT_FALSE(handled);

    // The same press now starts a pan, and the release returns both the zoom status and the
    // interaction state to idle.
    mouse.EnablePan(Qt::MiddleButton);
    zoom().HandleMouseDown(Qt::MiddleButton, {}, 0, 0, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(zoom().ZoomStatus(), zsPanNew);
    EXPECT_EQ(mouse.GetCurrentState(), TMouseInteraction::csPan);
    EXPECT_EQ(mouse.CursorOfState(), Qt::SizeAllCursor);
    zoom().HandleMouseUp(Qt::MiddleButton, {}, 0, 0);
    EXPECT_EQ(zoom().ZoomStatus(), zsNothing);
    EXPECT_EQ(mouse.GetCurrentState(), TMouseInteraction::csNone);

    // Sticky pan stays armed between drags.
    zoom().PanNew_Activate(true);
    zoom().HandleMouseDown(Qt::MiddleButton, {}, 0, 0, handled);
    zoom().HandleMouseUp(Qt::MiddleButton, {}, 0, 0);
    // In contrast to the bound pan above, the release leaves the state at pan; only the
    // deactivation below clears it.
    EXPECT_EQ(mouse.GetCurrentState(), TMouseInteraction::csPan);
    zoom().PanNew_Deactivate();
    EXPECT_EQ(mouse.GetCurrentState(), TMouseInteraction::csNone);

    // A sticky rotation falls back to no state without announcing it.
    zoom().RotateNew_Activate(true);
    zoom().RotateNew_Start(0, 0);
    EXPECT_EQ(mouse.GetCurrentState(), TMouseInteraction::csRotateXandY);
    // The count is taken after the rotation has begun, so a notification from the stop alone would
    // show up in the comparison.
    const auto announced = changes.size();
    zoom().RotateNew_Stop();
    EXPECT_EQ(mouse.GetCurrentState(), TMouseInteraction::csNone);
    EXPECT_EQ(changes.size(), announced);
    zoom().RotateNew_Deactivate();

    mouse.EnableRotate(rmXandY, Qt::RightButton);
    // Must be set before the moves below: each move asks which buttons are held, and the rotation
    // goes on only while its button is among them.
    held = Qt::RightButton;
    zoom().HandleMouseDown(Qt::RightButton, {}, 0, 0, handled);
    EXPECT_EQ(zoom().ZoomStatus(), zsRotateNew);
    EXPECT_EQ(mouse.CursorOfState(), Qt::PointingHandCursor);
    zoom().HandleMouseMove({}, 4, 4, handled);
    EXPECT_EQ(zoom().ZoomStatus(), zsRotateNew);
    // The button is let go without a release event, as when that happens outside the window. The
    // next move notices and ends the rotation.
    held = {};
    zoom().HandleMouseMove({}, 5, 5, handled);
    EXPECT_EQ(zoom().ZoomStatus(), zsNothing);
}

TEST_F(ZoomStates, CursorsAndBindings)
{
    TMouseInteraction& mouse = zoom().MouseInteraction();
    mouse.EnablePanAndRotate();
    EXPECT_EQ(mouse.RotationMode, rmXorY);
    EXPECT_TRUE(mouse.BindActions.Contains(TMouseInteraction::baRotate));
    mouse.SetCurrentState(TMouseInteraction::csRotateX);
    // Turning about x follows vertical movement, hence the vertical cursor; turning about y gets
    // the horizontal one.
    EXPECT_EQ(mouse.CursorOfState(), Qt::SizeVerCursor);
    mouse.SetCurrentState(TMouseInteraction::csRotateY);
    EXPECT_EQ(mouse.CursorOfState(), Qt::SizeHorCursor);
    // The state is still a rotation about y here. The arrow cursor shows that disabling ends that
    // state as well as removing the binding.
    mouse.DisableRotate();
    EXPECT_EQ(mouse.CursorOfState(), Qt::ArrowCursor);
    EXPECT_FALSE(mouse.BindActions.Contains(TMouseInteraction::baRotate));
}

TEST_F(ZoomStates, MarginShrinksWithTheFocalLength)
{
    // The margin is a factor that falls as the focal length grows, from about 1.64 at 100 to about
    // 1 at 1265.
    EXPECT_NEAR(TCAD_Zoom::SelectionMargin(100), 1.6415, 1e-4);
    EXPECT_LT(TCAD_Zoom::SelectionMargin(500), TCAD_Zoom::SelectionMargin(100));
    EXPECT_NEAR(TCAD_Zoom::SelectionMargin(1265), 1.0, 1e-3);
}

TEST_F(ZoomStates, FangStackRestoresTheSearchTypeThroughItsSetter)
{
    doc.Fang->SelectedConstr->NewItem(-102);
    doc.Fang->SetSearchType(ftEntities);
    zoom().ZoomDetailAvailable = true;
    // Saves entity search, the detail flag as true and the untouched focal length of 100. The
    // lines that follow change all three, so each restored value can be told from a leftover.
    doc.SaveFangOptions();
    doc.Fang->SetSearchType(ftObject);
    zoom().ZoomDetailAvailable = false;
    zoom().Brennweite = 7;
    // Added under object search, which keeps it. Restoring entity search through the setter
    // empties the selection again; writing the stored type back directly would leave this entry in
    // place.
    doc.Fang->SelectedConstr->NewItem(-102);
    doc.RestoreFangOptions();
    EXPECT_EQ(doc.Fang->GetSearchType(), ftEntities);
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 0);
    EXPECT_TRUE(zoom().ZoomDetailAvailable);
    EXPECT_EQ(zoom().Brennweite, 100);
    // An unbalanced restore keeps the options.
    doc.RestoreFangOptions();
    EXPECT_EQ(doc.Fang->GetSearchType(), ftEntities);
}

// Checks that the form's destructor takes the lock and gives it back, even when this thread holds
// it already. The test takes the lock inside the form's scope and releases it outside, so
// destruction happens in between.
TEST(CADMainForm, FreeingWithoutDocumentEntersAndLeavesTheLock)
{
    {
        TCADMainForm form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Zarvo"));
        EXPECT_EQ(form.size(), QSize(589, 313));
        EXPECT_EQ(form.Document(), nullptr);
        // Re-entrant for the holder: the destructor takes it again.
        CADMainFormLock().lock();
    }
    // Gives up the test's own hold, in the thread that took it. If the destructor had kept one of
    // its own, the lock would still be taken now.
    CADMainFormLock().unlock();
    bool free = false;
    // The attempt needs another thread: this one could enter a re-entrant lock again even if it
    // were still held. Joining before the check makes the result safe to read.
    std::thread([&free] {
        free = CADMainFormLock().try_lock();
        if (free)
            CADMainFormLock().unlock();
    }).join();
    EXPECT_TRUE(free);
}
