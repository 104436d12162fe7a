// Leaders: the drawn leader points, the spline path, picking and snapping, headless.
#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADEntityTestSupport.h"
#include "CADLeader.h"
#include "PointMatchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
// Creates leaders from lists of points and checks the points that are actually drawn, which can
// differ from the stored ones at both ends: the start may be shortened for the arrowhead and the
// end may move aside for a hook line. Both corrections depend on dimension style values, which a
// leader finds through a style handle or takes from the document's globals. The spline path is
// computed from the corrected points in stages, knots, control points, then curve, and a dirty
// flag marks it stale.
class Leaders : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    TLeader_& Leader(const TPointList& points)
    {
        TLeader_& leader = *list.AddLeader(1.0, 0, AxisZ3D);
        leader.LeaderPoints = points;
        // LeaderPoints is a plain field, so writing it tells nobody; the notification has to
        // follow by hand.
        leader.NotifyChange(&leader);
        return leader;
    }
    // A style of the table whose leader arrow is a block of the name.
    QString StyleWithArrowBlock(const QString& blockName)
    {
        TCAD_Block* block = doc.Blockliste->NewItem();
        block->SetBlockName(blockName);
        block->SetHandle(QStringLiteral("B7"));
        TCAD_DimStyle* style = doc.DimStyles->NewDimStyleEx(QStringLiteral("Pfeil"));
        // The style refers to the block by handle, not by name, so tests can break the link by
        // changing the block's handle alone.
        style->SetDIMLDRBLK(QStringLiteral("B7"));
        return style->GetDimStyle_Handle();
    }
    static TPoint3D AtAngle(const TPoint3D& from, double degrees, double length)
    {
        const double r = degrees * std::numbers::pi / 180.0;
        return from + length * TPoint3D{std::cos(r), std::sin(r), 0.0};
    }

    TCAD_Document doc{std::make_unique<MetricGlyphs>()};
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

TEST_F(Leaders, NewLeaderHasItsDefaults)
{
    TLeader_& leader = *list.AddLeader(1.0, 0, AxisZ3D);
    EXPECT_EQ(leader.GetEntityKind(), ekLeader);
    EXPECT_EQ(leader.GetPathType(), 0);
    EXPECT_EQ(leader.GetArrowheadOn(), 1);
    EXPECT_TRUE(leader.GetSplineOptions().Contains(soPointsDirty));
    // The empty handle counts as an annotation.
    EXPECT_TRUE(leader.HasAnnotation());
    EXPECT_TRUE(leader.GetVisibility());
    TCAD_Entity* neutral = list.NewItem(ekLeader);
    ASSERT_NE(dynamic_cast<TLeader_*>(neutral), nullptr);
}

TEST_F(Leaders, HookPointOnlyForASteepLastSegment)
{
    // The hook is one arrow size long, measured with the style from the globals, as these leaders
    // have none of their own.
    const double a = doc.Globals->GetDimstyle().GetDIMASZ();
    for (const auto& [angle, hooked] :
         {std::pair{10.0, false}, {30.0, true}, {170.0, false}, {150.0, true}}) {
        // The last segment leaves the origin at the given angle. 10° and 170° are both 10° off the
        // horizontal and get no hook; 30° and 150° are both 30° off and do.
        TLeader_& leader = Leader({{-20, -20, 0}, {0, 0, 0}, AtAngle({0, 0, 0}, angle, 10)});
        leader.SetXDir({1, 0, 0});
        const TPoint3D last = leader.LeaderPoints.back();
        EXPECT_EQ(leader.LastSegmentHorizontal(), !hooked) << angle;
        // The hook point lies one arrow size back against the x direction, and the flag set next
        // turns it to the other side.
        ExpectPoint(hooked ? last - TPoint3D{a, 0, 0} : last, leader.GetLeaderPoint(2));
        leader.SetHooklineOnXDir(1);
        ExpectPoint(hooked ? last + TPoint3D{a, 0, 0} : last, leader.GetLeaderPoint(2));
    }
    TLeader_& plain = Leader({{0, 0, 0}, AtAngle({0, 0, 0}, 45, 10)});
    // The handle "00" stands for no annotation, unlike the empty handle, so even a 45° segment
    // ends at its own point.
    plain.SetAnnotationHandle(QStringLiteral("00"));
    ExpectPoint(plain.LeaderPoints.back(), plain.GetLeaderPoint(1));
}

TEST_F(Leaders, ArrowBlockDecidesWhetherTheStartIsShortened)
{
    const double a = doc.Globals->GetDimstyle().GetDIMASZ();
    TLeader_& leader = Leader({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}});
    // Without a style of its own a straight path keeps its start, a spline path does not.
    ExpectPoint({0, 0, 0}, leader.GetLeaderPoint(0));
    leader.SetPathType(1);
    ExpectPoint({a, 0, 0}, leader.GetLeaderPoint(0));
    leader.SetPathType(0);

    leader.SetDimstyleObjHandle(StyleWithArrowBlock(QStringLiteral("_Closed")));
    ExpectPoint({a, 0, 0}, leader.GetLeaderPoint(0));
    // Only the case of the name changes, yet the shortening stops: the comparison is
    // case-sensitive. The leader itself is not touched, so the name must be read afresh on each
    // request.
    doc.Blockliste->GetBlockByHandle(QStringLiteral("B7"))->SetBlockName(QStringLiteral("_closed"));
    ExpectPoint({0, 0, 0}, leader.GetLeaderPoint(0));
    // A handle that names no block: the first point, and no arrowhead.
    doc.Blockliste->GetBlockByHandle(QStringLiteral("B7"))->SetHandle(QStringLiteral("B8"));
    ExpectPoint({0, 0, 0}, leader.GetLeaderPoint(0));
    // A first segment shorter than two arrow sizes, or no arrowhead, keeps the start.
    doc.Blockliste->GetBlockByHandle(QStringLiteral("B8"))->SetHandle(QStringLiteral("B7"));
    doc.Blockliste->GetBlockByHandle(QStringLiteral("B7"))->SetBlockName(QStringLiteral("_Dot"));
    // Just under the limit of two arrow sizes; moving the start by one would leave less than an
    // arrow's length of line.
    leader.LeaderPoints[1] = {2 * a - 0.01, 0, 0};
    ExpectPoint({0, 0, 0}, leader.GetLeaderPoint(0));
    leader.LeaderPoints[1] = {10, 0, 0};
    ExpectPoint({a, 0, 0}, leader.GetLeaderPoint(0));
    leader.SetArrowheadOn(0);
    ExpectPoint({0, 0, 0}, leader.GetLeaderPoint(0));
}

TEST_F(Leaders, ArrowSizesGapAndFallbacks)
{
    TLeader_& leader = Leader({{0, 0, 0}, {10, 0, 0}});
    TCAD_DimStyle* style = doc.DimStyles->NewDimStyleEx(QStringLiteral("Doppelt"));
    // With an arrow size of 2.5 the drawn arrow becomes 2 · 2.5 = 5, while the shortening stays at
    // 2.5. The gap drops its sign: 2 · 0.5 = 1.
    style->SetDIMSCALE(2.0);
    style->SetDIMGAP(-0.5);
    leader.SetDimstyleObjHandle(style->GetDimStyle_Handle());
    // DIMSCALE enters the drawn arrow and the gap, not the shortening.
    EXPECT_DOUBLE_EQ(leader.ArrowSize(), 5.0);
    EXPECT_DOUBLE_EQ(leader.ArrowAdjust(), 2.5);
    EXPECT_DOUBLE_EQ(leader.Gap(), 1.0);
    style->SetDIMASZ(0.0);
    // A zero arrow size is replaced by 2.5, and the scale of 2 does not enter this fallback.
    EXPECT_DOUBLE_EQ(leader.ArrowSize(), 2.5);
    EXPECT_DOUBLE_EQ(leader.ArrowAdjust(), 2.5);
    // No style has this handle, so the gap comes from defaults and the scale of the previous style
    // is gone.
    leader.SetDimstyleObjHandle(QStringLiteral("nichts"));
    EXPECT_DOUBLE_EQ(leader.Gap(), 0.625);
}

TEST_F(Leaders, PointsPastTheEndAndEmptyLeaders)
{
    TLeader_& leader = Leader({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // An index past the end yields the last point; without any points the origin is returned.
    ExpectPoint({20, 0, 0}, leader.GetLeaderPoint(7));
    ExpectPoint({10, 0, 0}, leader.GetLeaderPoint(1));
    TLeader_& one = Leader({{3, 4, 0}});
    ExpectPoint({3, 4, 0}, one.GetLeaderPoint(0));
    ExpectPoint({3, 4, 0}, one.GetLeaderPoint(1));
    TLeader_& none = Leader({});
    ExpectPoint({0, 0, 0}, none.GetLeaderPoint(0));

    // Fewer than two points: nothing picked or snapped, extents only from what is there.
    const TFangContextInfo context = PlainContext();
    EXPECT_FALSE(one.IsTouchRect3D({-100, 100}, {100, -100}, context));
    EXPECT_FALSE(one.IsInsideRect3D({-100, 100}, {100, -100}, context));
    doc.Globals->OSMode = 1;
    TFangResult result;
    one.ClosestVertex({3, 4}, context, result);
    EXPECT_TRUE(result.EList.empty());
    // Inverted bounds, so the first point reached replaces both; the return value tells whether
    // there was one.
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    EXPECT_TRUE(one.max_min_extents(emax, emin));
    ExpectPoint({3, 4, 0}, emax);
    EXPECT_FALSE(none.max_min_extents(emax, emin));
}

TEST_F(Leaders, SplinePathRunsThroughItsPoints)
{
    TLeader_& leader = Leader({{0, 0, 0}, {10, 10, 0}, {20, 10, 0}, {30, 15, 0}});
    leader.SetPathType(1);
    // The last segment rises by about 27°, so "no annotation" keeps a hook from moving the end of
    // the curve.
    leader.SetAnnotationHandle(QStringLiteral("00"));
    leader.calcKnots();
    const TDoubleArray& knots = leader.KnotValues();
    // Four points give 4 + 2 = 6 control points, and a cubic needs four knots more than that.
    ASSERT_EQ(knots.size(), 10u);
    EXPECT_EQ(knots[3], 0.0);
    const double a = leader.ArrowAdjust();
    // Knots grow by the distance between drawn points. The first span is shorter by the arrow
    // because the curve begins behind it; the third is the full √125.
    EXPECT_NEAR(knots[4], std::hypot(10, 10) - a, 1e-9);
    EXPECT_NEAR(knots[6] - knots[5], std::hypot(10, 5), 1e-9);
    // The end knot is repeated four times, which makes the curve end exactly at its last control
    // point.
    EXPECT_EQ(knots[9], knots[6]);
    // Follows calcKnots, whose knots the control points are built on.
    leader.calcDeBoor(0);
    ASSERT_EQ(leader.ControlPoints().size(), 6u);
    const TPointList& curve = leader.GetSplinePoints();
    ASSERT_GT(curve.size(), 4u);
    ExpectPoint(leader.GetLeaderPoint(0), curve.front(), 1e-6);
    ExpectPoint({30, 15, 0}, curve.back(), 1e-6);
    // Fetching the curve has brought it up to date and cleared the flag.
    EXPECT_FALSE(leader.GetSplineOptions().Contains(soPointsDirty));
    // Every change makes the curve stale.
    leader.SetAnnowidth(4.0);
    EXPECT_TRUE(leader.GetSplineOptions().Contains(soPointsDirty));
}

TEST_F(Leaders, PickSnapMoveAndCopy)
{
    TLeader_& leader = Leader({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}});
    const TFangContextInfo context = PlainContext();
    // The corners run from top left to bottom right. This rectangle crosses the upright segment at
    // x = 40; the next one floats above the level segment at y 0.
    EXPECT_TRUE(leader.IsTouchRect3D({35, 10}, {45, 5}, context));
    EXPECT_FALSE(leader.IsTouchRect3D({10, 10}, {20, 5}, context));
    EXPECT_TRUE(leader.IsInsideRect3D({-1, 31}, {41, -1}, context));
    // The leader reaches y 30, one above the top of this rectangle.
    EXPECT_FALSE(leader.IsInsideRect3D({-1, 29}, {41, -1}, context));

    doc.Globals->OSMode = 1;
    TFangResult result;
    leader.ClosestVertex({39, 1}, context, result);
    ASSERT_EQ(result.EList.size(), 1u);
    EXPECT_EQ(result.Entity, &leader);
    ExpectPoint({40, 0, 0}, result.closest_vertex);
    doc.Globals->OSMode = 2;
    TFangResult none;
    leader.ClosestVertex({39, 1}, context, none);
    // In midpoint mode the leader still enters itself as a candidate but offers no point, so the
    // list alone does not prove a snap.
    EXPECT_EQ(none.EList.size(), 1u);
    EXPECT_EQ(none.Entity, nullptr);

    leader.Move_({1, 2, 0});
    ExpectPoint({41, 32, 0}, leader.LeaderPoints[2]);
    // Values other than the defaults, so the copy cannot pass by merely being a new leader.
    leader.SetXDir({0, 1, 0});
    leader.SetAnnotationHandle(QStringLiteral("A1"));
    TLeader_& copy = static_cast<TLeader_&>(*list.CopyItem(leader));
    EXPECT_EQ(copy.LeaderPoints, leader.LeaderPoints);
    ExpectPoint({0, 1, 0}, copy.GetXDir());
    EXPECT_EQ(copy.GetAnnotationHandle(), QStringLiteral("A1"));
}
