// The curved and the straight arrow: node paths, boxes, picking without snap points, moves, copies
// and creators.
#include "CADArrows.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "Exception.h"
#include "MessageCollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
class Arrows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.New(true);
        // This sets all of the lower 15 bits, so an empty snap result in the tests below comes
        // from the arrows and not from a mode that is switched off.
        doc.Globals->OSMode = 0x7FFF;
    }
    // The creator gives null when it fails, so this helper may only be used where creation is sure
    // to succeed.
    TRoundArrow_& Round(double start, double end, double radius = 10.0, int segments = 36)
    {
        return *list.AddRoundArrow(1, 1.0, 0, AxisZ3D, segments, start, end, radius, 0.5, 1.0, 2.0,
                                   NullPoint3D);
    }

    // The list is handed the address of the document, so doc has to stay declared first: members
    // are built in this order and destroyed in reverse.
    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};

void ExpectNearPoint(const TPoint3D& a, const TPoint3D& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
    EXPECT_NEAR(a.z, b.z, 1e-6);
}
} // namespace

TEST_F(Arrows, CurvedArrowNodesFollowTheArc)
{
    const TRoundArrow_& quarter = Round(0, 90);
    // The segment count applies to a full circle: 36 segments are 10° each, so 90° give 9 nodes,
    // with both end angles among them.
    ASSERT_EQ(quarter.Nodes().size(), 9u);
    ExpectNearPoint(quarter.Nodes().front(), {10, 0, 0});
    ExpectNearPoint(quarter.Nodes().back(), {0, 10, 0});
    // 350° to 10° sweeps 20° through 0°.
    const TRoundArrow_& wrapped = Round(350, 10, 10.0, 360);
    ASSERT_EQ(wrapped.Nodes().size(), 20u);
    ExpectNearPoint(wrapped.Nodes().front(), {10 * std::cos(350 * std::numbers::pi / 180),
                                              10 * std::sin(350 * std::numbers::pi / 180), 0});
    ExpectNearPoint(wrapped.Nodes().back(), {10 * std::cos(10 * std::numbers::pi / 180),
                                             10 * std::sin(10 * std::numbers::pi / 180), 0});
    // Equal angles, or too few segments for two nodes: nothing to draw, no division by zero.
    EXPECT_TRUE(Round(30, 30).Nodes().empty());
    // 5° of a circle of 36 segments is half a segment, too little for a path.
    EXPECT_TRUE(Round(0, 5, 10.0, 36).Nodes().empty());
    auto* made = dynamic_cast<TRoundArrow_*>(list.NewItem(ekRoundArrow));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->Nodes().empty());
    // A change rebuilds the path.
    TRoundArrow_& changed = Round(0, 90);
    changed.SetSchaftEndAngle(180);
    // 180° at 10° per segment give 18 nodes, so the path of the former 90° must not be reused.
    EXPECT_EQ(changed.Nodes().size(), 18u);
}

TEST_F(Arrows, StraightArrowBoxAndMove)
{
    TArrow_& arrow = *list.AddArrow(1, 1.0, 0, AxisZ3D, 16, 0.5, 2.0, 3.0, 10.0, NullPoint3D);
    // The extents start inverted, so the first point of the arrow replaces them and later ones can
    // only widen them.
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(arrow.max_min_extents(emax, emin));
    EXPECT_EQ(emin, (TPoint3D{-2, -2, 0}));
    // The height 13 is the shaft's 10 plus the head's 3. The width comes from the head's radius 2,
    // not from the shaft's 0.5.
    EXPECT_EQ(emax, (TPoint3D{2, 2, 13}));
    arrow.Move_({1, 0, 0});
    EXPECT_EQ(arrow.GetP1(), (TPoint3D{1, 0, 0}));
    // P1 is kept in the arrow's own coordinate system, whose z axis points along world x here.
    // Move_ takes a world vector, so it has to be converted before it is added; converting P1 back
    // must show the 5 in world z.
    TArrow_& tilted = *list.AddArrow(1, 1.0, 0, AxisX3D, 16, 0.5, 2.0, 3.0, 10.0, NullPoint3D);
    tilted.Move_({0, 0, 5});
    EXPECT_NEAR(CADUtilities::OcsToWcs(AxisX3D, tilted.GetP1()).z, 5.0, 1e-12);
    auto* copy = dynamic_cast<TArrow_*>(list.CopyItem(arrow));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLengthSchaft(), 10.0);
    EXPECT_EQ(copy->GetRadiusSpitze(), 2.0);
}

TEST_F(Arrows, PickedButNeverSnapped)
{
    TArrow_& arrow = *list.AddArrow(1, 1.0, 0, AxisZ3D, 16, 0.5, 2.0, 3.0, 10.0, NullPoint3D);
    TRoundArrow_& round = Round(0, 90);
    for (TCAD_Entity* entity : {static_cast<TCAD_Entity*>(&arrow), static_cast<TCAD_Entity*>(&round)}) {
        TFangResult result;
        entity->ClosestVertex({10, 0}, PlainContext(), result);
        entity->ClosestVertex({0, 0}, PlainContext(), result);
        EXPECT_EQ(result.Entity, nullptr);
        EXPECT_FALSE(entity->Is_Point_Inside_Object3D({0, 0}, PlainContext()));
    }
    // Seen from above: the curved tube at (10, 0); the straight arrow's disks round the origin.
    EXPECT_TRUE(round.IsTouchRect3D({9, -1}, {11, 1}, PlainContext()));
    EXPECT_FALSE(round.IsTouchRect3D({-3, -3}, {-2, -2}, PlainContext()));
    EXPECT_TRUE(round.IsTouchRect3D({-2, 8}, {-1, 12}, PlainContext())); // the head past 90°
    EXPECT_TRUE(round.IsInsideRect3D({-20, -20}, {20, 20}, PlainContext()));
    // The head leaves the arc's end at (0, 10) toward negative x, so a rectangle beginning at x 0
    // cuts it off.
    EXPECT_FALSE(round.IsInsideRect3D({0, 0}, {20, 20}, PlainContext()));
    EXPECT_TRUE(arrow.IsTouchRect3D({1, -1}, {3, 1}, PlainContext()));
    EXPECT_FALSE(arrow.IsTouchRect3D({5, 5}, {6, 6}, PlainContext()));
    EXPECT_TRUE(arrow.IsInsideRect3D({-3, -3}, {3, 3}, PlainContext()));
    EXPECT_FALSE(arrow.IsInsideRect3D({-1, -1}, {3, 3}, PlainContext()));
    TFangResult candidates;
    arrow.ClosestVertex({2, 0}, PlainContext(), candidates);
    // The arrow is still listed as a candidate under the pointer, which lets it be picked although
    // it offers no snap point.
    EXPECT_EQ(candidates.EList.size(), 1u);
}

TEST_F(Arrows, CreatorsReportAFailureAndGiveNothing)
{
    MessageCollector messages;
    // The exception is raised from the list's change handler, while the creator is running. The
    // creator has to catch it, report its text and return null instead of passing it on to the
    // caller.
    list.OnDataChange = [](TObject*) { throw Exception(QStringLiteral("Liste voll")); };
    EXPECT_EQ(list.AddRoundArrow(1, 1.0, 0, AxisZ3D, 36, 0.0, 90.0, 10.0, 0.5, 1.0, 2.0, NullPoint3D),
              nullptr);
    EXPECT_EQ(list.AddArrow(1, 1.0, 0, AxisZ3D, 16, 0.5, 2.0, 3.0, 10.0, NullPoint3D), nullptr);
    EXPECT_EQ(messages.messages, (QStringList{"Liste voll", "Liste voll"}));
}
