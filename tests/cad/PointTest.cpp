// The point entity: marks, hit points, snapping and its transform.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADPoint.h"

#include <gtest/gtest.h>

namespace {
// Covers the point entity, whose mark is chosen by the document's PDMode and PDSize rather than
// stored in the entity. The mark's segments and hit points come from static functions of mode and
// size, and the rectangle tests apply them around the position. Snapping works from the position
// and depends on OSMode, while the extents ignore the mark.
class Points : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    TPoint_& Add(const TPoint3D& p, double angle = 0.0)
    {
        return *list.AddPoint(0.0, 0, AxisZ3D, 0.0, angle, p);
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

TEST_F(Points, SetterIgnoresTinyChanges)
{
    TPoint_& p = Add({1, 2, 3});
    int changes = 0;
    // The handler is attached after the point is added, so only the setter calls count. A shift of
    // 1e-11 is dropped without a notification.
    p.OnDataChange = [&changes](TObject*) { ++changes; };
    p.SetP1({1 + 1e-11, 2, 3});
    EXPECT_EQ(changes, 0);
    p.SetP1({1.5, 2, 3});
    EXPECT_EQ(changes, 1);
}

TEST_F(Points, CrossOfModeThreeAndSizeTwo)
{
    double reach = 0.0;
    // Segments come in units of the mark size. Each of the four arms runs from the centre to 0.707
    // in x and y, which size 2 turns into 1.414.
    for (const auto& segment : TPoint_::MarkSegments(3)) {
        EXPECT_EQ(segment[0], NullPoint3D);
        reach = std::max(reach, std::abs(segment[1].x * 2.0));
        EXPECT_NEAR(std::abs(segment[1].x * 2.0), 1.414, 1e-12);
        EXPECT_NEAR(std::abs(segment[1].y * 2.0), 1.414, 1e-12);
    }
    EXPECT_EQ(TPoint_::MarkSegments(3).size(), 4u);
    // 35: the cross in a circle; 99: cross, circle and square.
    EXPECT_EQ(TPoint_::MarkSegments(35).size(), 4u + 64u);
    EXPECT_EQ(TPoint_::MarkSegments(99).size(), 4u + 64u + 4u);
    // Mode 1 and a negative mode yield no segments at all.
    EXPECT_TRUE(TPoint_::MarkSegments(1).empty());
    EXPECT_TRUE(TPoint_::MarkSegments(-3).empty());
}

TEST(PointMarks, HitPointsByMode)
{
    struct Case
    {
        int mode;
        double size;
        // Tells a mode without hit points from one whose points stay at the centre: mode 5 returns
        // no value, while mode 128 returns one with an extreme of 0.
        bool some;
        double extreme; // largest |coordinate|
    };
    // clang-format off
    const Case cases[] = {
        {0, 0.0, true, 0.0},
        {0, 2.0, true, 0.005},
        {1, 2.0, false, 0.0},
        {3, 2.0, true, 1.414},
        {34, 2.0, true, 1.414},
        {33, 2.0, true, 1.0},
        {4, 2.0, true, 1.0},
        {36, 2.0, true, 1.0},
        {128, 2.0, true, 0.0},
        {-32, 2.0, true, 0.0},
        {-3, 2.0, false, 0.0},
        {5, 2.0, false, 0.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // At size 2 the cross-like marks reach 2 * 0.707 = 1.414 and the circle reaches 1. Mode 34
        // combines both, so the larger value wins; mode 33 has only the circle.
        const auto points = TPoint_::MarkHitPoints(c.mode, c.size);
        ASSERT_EQ(points.has_value(), c.some);
        if (!points)
            continue;
        double extreme = 0.0;
        for (const TPoint3D& p : *points)
            extreme = std::max({extreme, std::abs(p.x), std::abs(p.y)});
        EXPECT_NEAR(extreme, c.extreme, 1e-12);
    }
}

TEST_F(Points, ModeOneIsNeverInsideButStillTouched)
{
    // This mode has no hit points, so the inside test fails for any rectangle, while the touch
    // test still works from the position.
    doc.Globals->PDMode = 1;
    doc.Globals->PDSize = 2.0;
    TPoint_& p = Add({50, 50, 0});
    const TFangContextInfo context = PlainContext();
    EXPECT_FALSE(p.IsInsideRect3D({0, 0}, {100, 100}, context));
    EXPECT_TRUE(p.IsTouchRect3D({0, 0}, {100, 100}, context));
    EXPECT_FALSE(p.IsTouchRect3D({60, 60}, {100, 100}, context));
    doc.Globals->PDMode = 3;
    EXPECT_TRUE(p.IsInsideRect3D({0, 0}, {100, 100}, context));
    // The point sits on the rectangle's corner, but the arms of the cross reach down to 50 - 1.414
    // = 48.586, outside it.
    EXPECT_FALSE(p.IsInsideRect3D({50, 50}, {100, 100}, context));
}

TEST_F(Points, SnappingNeedsNodeSnapping)
{
    TPoint_& p = Add({10, 10, 0});
    const TFangContextInfo context = PlainContext();
    TFangResult result;
    // Without node snapping the point is still listed as a candidate nearby, but it is not chosen
    // as the snap target.
    doc.Globals->OSMode = 0;
    p.ClosestVertex({12, 11}, context, result);
    ASSERT_EQ(result.EList.size(), 1u);
    EXPECT_EQ(result.EList[0], &p);
    EXPECT_EQ(result.Entity, nullptr);

    doc.Globals->OSMode = 8;
    TFangResult snapped;
    p.ClosestVertex({12, 11}, context, snapped);
    EXPECT_EQ(snapped.Entity, &p);
    EXPECT_EQ(snapped.OsModeFlag, 8);
    // The distance is squared: the cursor is 2 and 1 away, so 4 + 1 = 5.
    EXPECT_EQ(snapped.Distance, 5.0);
    EXPECT_EQ(snapped.closest_vertex, (TPoint3D{10, 10, 0}));
    TFangResult far;
    // Out of reach, the point is not even a candidate.
    p.ClosestVertex({40, 40}, context, far);
    EXPECT_TRUE(far.EList.empty());
}

TEST_F(Points, PatternAndDimensionListsDrawPlainPoints)
{
    doc.Globals->PDMode = 35;
    doc.Globals->PDSize = 4.0;
    TCAD_EntityList pattern(&doc, eltLinetype);
    TCAD_EntityList dimension(&doc, eltDimension);
    int mode = 0;
    double size = 0.0;
    // A line type's list overrides both settings with mode 0 and size 1. A dimension's list
    // overrides only the mode and keeps the document's size 4.
    pattern.AddPoint(0.0, 0, AxisZ3D, 0.0, 0.0, {})->DrawingMode(mode, size);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(size, 1.0);
    dimension.AddPoint(0.0, 0, AxisZ3D, 0.0, 0.0, {})->DrawingMode(mode, size);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(size, 4.0);
}

TEST_F(Points, ExtentsAreThePosition)
{
    TPoint_& p = Add({3, -4, 5});
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    EXPECT_TRUE(p.max_min_extents(emax, emin));
    // Both ends equal the position, so the mark's size adds nothing to the extents.
    EXPECT_EQ(emax, (TPoint3D{3, -4, 5}));
    EXPECT_EQ(emin, (TPoint3D{3, -4, 5}));
    p.Move_({1, 1, 1});
    EXPECT_EQ(p.GetP1(), (TPoint3D{4, -3, 6}));
}
