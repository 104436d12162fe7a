// Moving picked constructions on a raster inside the drawing limits.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLine.h"
#include "CADMoving.h"
#include "CADText.h"
#include "NumberLists.h"
#include "UniCADObject.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CADDocument;

namespace {
// Checks how a drag is turned into raster steps, kept inside the limits and passed on to the
// picked constructions. Most tests replace the moving callback with one that records the offsets,
// so steps can be checked without a document. A move runs from Start through Step to Stop, and
// steps outside that span have no effect. The last test uses a real document, where the selection
// and the construction's own permission decide whether a move may start.
struct MoveRun
{
    std::vector<TPoint3D> moves;
    TCAD_Moving moving;
    TCAD_ViewDimensions limits;

    explicit MoveRun(double raster, TMove_Style style = msAll)
    {
        moving.MovingRaster = raster;
        moving.MoveStyle = style;
        // The callback holds the address of this object, so a copied or moved run would still
        // record into the original.
        moving.MoveConstructions = [this](const TPoint3D& d) { moves.push_back(d); };
        // The upper corner comes first, then the lower one.
        limits.Init(100, 100, 100, -100, -100, -100);
    }
};
} // namespace

TEST(Moving, WholeRasterStepsFromTheUnitDifference)
{
    struct Case
    {
        double raster;
        double from;
        double to;
        double moved;
    };
    // The result is not simply the difference cut down to the raster: 0.6 on a raster of 0.5 moves
    // a full 1.0, while 0.9 on a raster of 1 does not move. On a raster of 2, a difference of 3
    // gives 2.
    const Case cases[] = {
        {1.0, 0.4, 1.4, 1.0}, {1.0, 0.0, 0.9, 0.0}, {0.5, 0.0, 0.6, 1.0},
        {0.5, 0.0, 2.0, 2.0}, {2.0, 0.0, 3.0, 2.0},
    };
    for (const Case& c : cases) {
        MoveRun run(c.raster);
        run.moving.Start({c.from, 0, 0}, nullptr);
        run.moving.Step({c.to, 0, 0}, run.limits, nullptr);
        // A step of zero does not reach the callback, so an empty record counts as no movement.
        const double moved = run.moves.empty() ? 0.0 : run.moves.front().x;
        EXPECT_DOUBLE_EQ(moved, c.moved) << c.raster << " " << c.from << " -> " << c.to;
        EXPECT_DOUBLE_EQ(run.moving.HorzDiff(), c.moved);
    }
}

TEST(Moving, AVerticalMoveLetsTheOldPointFollowInX)
{
    MoveRun run(1.0, msVert);
    run.moving.Start({0.4, 0, 0}, nullptr);
    run.moving.Step({1.4, 2.2, 0}, run.limits, nullptr);
    ASSERT_EQ(run.moves.size(), 1u);
    EXPECT_EQ(run.moves.front(), (TPoint3D{0, 2, 0}));
    // The blocked direction follows the cursor to 1.4 without moving anything. In y the old point
    // advances by the 2.0 actually moved, so the remaining 0.2 is still there for the next step.
    EXPECT_DOUBLE_EQ(run.moving.OldPoint().x, 1.4);
    EXPECT_DOUBLE_EQ(run.moving.OldPoint().y, 2.0);
}

TEST(Moving, StepsBeyondTheLimitsAreRefused)
{
    MoveRun run(1.0);
    run.limits.Init(1, 1, 1, 0, 0, 0);
    run.moving.Start({0.4, 0, 0}, nullptr);
    run.moving.Step({1.4, 0, 0}, run.limits, nullptr);
    EXPECT_TRUE(run.moves.empty());
    // A refused step must also leave the old point at 0.4; otherwise the cursor and the drawing
    // would drift apart.
    EXPECT_DOUBLE_EQ(run.moving.OldPoint().x, 0.4);
    run.moving.Step({-1.4, 0, 0}, run.limits, nullptr);
    EXPECT_TRUE(run.moves.empty());
}

TEST(Moving, OnlyARunningMoveSteps)
{
    MoveRun run(1.0);
    int moving = 0;
    int stopped = 0;
    run.moving.OnMoving = [&moving](TObject*) { ++moving; };
    run.moving.OnMovingStopped = [&stopped](TObject*) { ++stopped; };
    run.moving.Step({5, 0, 0}, run.limits, nullptr);
    EXPECT_EQ(moving, 0);
    run.moving.Start({0, 0, 0}, nullptr);
    EXPECT_EQ(run.moving.Status(), msMoving);
    // A step smaller than the raster still raises the moving event but moves nothing.
    run.moving.Step({0.2, 0, 0}, run.limits, nullptr);
    EXPECT_EQ(moving, 1);
    EXPECT_TRUE(run.moves.empty());
    run.moving.Stop(nullptr);
    // Stopping twice raises the stopped event once.
    run.moving.Stop(nullptr);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(run.moving.Status(), msNone);

    // A raster of 0 gives no movement at all, although the target is well within the limits.
    MoveRun still(0.0);
    still.moving.Start({0, 0, 0}, nullptr);
    still.moving.Step({5, 5, 0}, still.limits, nullptr);
    EXPECT_TRUE(still.moves.empty());
}

TEST(Moving, PickedConstructionsMoveWithTheirEntities)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_Moving moving;
    // Nothing is picked yet, so the move does not start.
    EXPECT_FALSE(TCAD_Moving::StartMoving(doc, moving, {0, 0, 0}));

    TUniversalCADObject* construction = doc.GetCurrentConstruction();
    ASSERT_NE(construction, nullptr);
    TCAD_EntityList& entities = *construction->GetEntities();
    TText_* first = entities.AddText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {}, {}, QStringLiteral("A"), QString(),
                                     1.0, 1.0, 0.0, 0, 0, 0);
    TLine_* line = entities.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0});
    TText_* label = entities.AddText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {}, {}, QStringLiteral("B"), QString(),
                                     1.0, 1.0, 0.0, 0, 0, 0);
    // The selection holds the construction's ID, not a pointer to it.
    doc.Fang->SelectedConstr->NewItem(construction->GetID());
    construction->CanMove = false;
    EXPECT_FALSE(TCAD_Moving::StartMoving(doc, moving, {0, 0, 0}));
    construction->CanMove = true;
    ASSERT_TRUE(TCAD_Moving::StartMoving(doc, moving, {0, 0, 0}));
    EXPECT_TRUE(first->GetVisibility());
    // During the move the second text is hidden while the first stays visible.
    EXPECT_FALSE(label->GetVisibility());
    EXPECT_EQ(moving.Status(), msMoving);

    // Applies the offset directly to the picked constructions, with no raster or limits in
    // between.
    TCAD_Moving::MoveSelectedConstructions(doc, {2, 3, 0});
    EXPECT_EQ(line->GetP1(), (TPoint3D{2, 3, 0}));
}
