// The linear dimension: axis choice, measurement, its text making and placement, the offset tables
// and the rebuilt block, headless.
#include "CAD3DFace.h"
#include "CADBlocks.h"
#include "CADDimensionLinear.h"
#include "CADDocument.h"
#include "CADEntityTestSupport.h"
#include "CADMText.h"
#include "CADUtilities.h"
#include "PointMatchers.h"

#include <gtest/gtest.h>

namespace {
// The entity list is built on the document and declared after it, so it is destroyed first and
// never outlives the document it points to.
class LinearDimensions : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // The argument order differs from AddDimensionLinear, which takes the line definition point
    // first. The list keeps the entity; callers only hold a reference.
    TDimensionLinear_& Linear(const TPoint3D& p2, const TPoint3D& p3, const TPoint3D& lineDef)
    {
        return *list.AddDimensionLinear(lineDef, p2, p3);
    }
    TCAD_DimStyle& Style() { return doc.Globals->GetDimstyle(); }
    // Returns the texts in block order as plain pointers that the block still owns, so they are
    // fetched again after each rebuild.
    static std::vector<TMText_*> Texts(TDimension_& d)
    {
        std::vector<TMText_*> texts;
        for (const auto& e : d.Block()->EntityList())
            if (auto* t = dynamic_cast<TMText_*>(e.get()))
                texts.push_back(t);
        return texts;
    }

    TCAD_Document doc{std::make_unique<MetricGlyphs>()};
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

TEST_F(LinearDimensions, AxisAndMeasurementFollowTheLineDefinitionPoint)
{
    // The line point lies above both measured points, so the x distance counts: 30 - 0 = 30. For
    // the next one, y 20 lies between 0 and 40 and x 50 beyond both, which makes it vertical with
    // 40 - 0 = 40.
    TDimensionLinear_& above = Linear({0, 0, 0}, {30, 40, 0}, {30, 60, 0});
    EXPECT_TRUE(above.IsHorizontal());
    EXPECT_DOUBLE_EQ(above.GetActualMeasurement(), 30.0);
    ExpectPoint({1, 0, 0}, above.GetDimLineDirection());
    // The first end lies one measurement back from LineDefPoint along the line: x 30 - 30 = 0, at
    // the line's height of 60.
    ExpectPoint({0, 60, 0}, above.FirstLineEnd());
    TDimensionLinear_& right = Linear({0, 0, 0}, {30, 40, 0}, {50, 20, 0});
    EXPECT_FALSE(right.IsHorizontal());
    EXPECT_DOUBLE_EQ(right.GetActualMeasurement(), 40.0);
    ExpectPoint({0, 1, 0}, right.GetDimLineDirection());
    // This angle is in radians, whereas the text angles checked further down are in degrees.
    EXPECT_NEAR(right.GetDimLineAngle(), std::acos(-1.0) / 2.0, 1e-12);
    // At the height of a measured point: vertical, and E1 keeps the x of LineDefPoint.
    TDimensionLinear_& level = Linear({0, 0, 0}, {30, 40, 0}, {50, 0, 0});
    EXPECT_FALSE(level.IsHorizontal());
    // y is 0 - 40 = -40, counted from LineDefPoint and not taken from the first measured point.
    ExpectPoint({50, -40, 0}, level.FirstLineEnd());
    // Equal points: along x, both ends the same.
    TDimensionLinear_& same = Linear({5, 5, 0}, {5, 5, 0}, {5, 5, 0});
    ExpectPoint({1, 0, 0}, same.GetDimLineDirection());
    ExpectPoint(same.GetLineDefPoint(), same.FirstLineEnd());
    EXPECT_EQ(same.GetAngleLines(), 0.0);
}

TEST_F(LinearDimensions, ShowsTheScaledValueButPlacesByTheMeasurement)
{
    TDimensionLinear_& d = Linear({0, 0, 0}, {40, 0, 0}, {40, 10, 0});
    // The factor changes only the text shown, 40 * 2 = 80. Were it used for placing as well, the
    // text would sit at x 40 instead of 20.
    Style().SetDIMLFAC(2.0);
    d.BuildDimensionBlock();
    const std::vector<TMText_*> texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetTextStr(), QStringLiteral("80"));
    // Centred over the middle of the 40 units, above the line.
    ExpectPoint({20, 11.875, 0}, texts[0]->GetP1());
    ExpectPoint({20, 11.875, 0}, d.GetTextMidPoint());
}

TEST_F(LinearDimensions, ReversedPointsTakeTheFirstEndAsReference)
{
    TDimensionLinear_& d = Linear({40, 0, 0}, {0, 0, 0}, {0, 10, 0});
    EXPECT_TRUE(d.IsReversed());
    ExpectPoint({40, 10, 0}, d.FirstLineEnd());
    d.BuildDimensionBlock();
    ExpectPoint({20, 11.875, 0}, d.GetTextMidPoint());
    // Told arrows outside: the first arrowhead's base lies towards the second end.
    const TSolid_* arrow = nullptr;
    // Keeps the first solid in block order, which is the arrowhead at the first end.
    for (const auto& e : d.Block()->EntityList())
        if (!arrow)
            arrow = dynamic_cast<const TSolid_*>(e.get());
    ASSERT_NE(arrow, nullptr);
    ExpectPoint({40, 10, 0}, arrow->GetP1());
    // The base is one arrow size of 2.5 from the tip at x 40, towards the second end at x 0.
    EXPECT_NEAR(arrow->GetP3().x, 37.5, 1e-9);

    TDimensionLinear_& up = Linear({10, 0, 0}, {10, 40, 0}, {20, 40, 0});
    up.BuildDimensionBlock();
    // From D1 at (20,0) back by -M/2: the middle of the line.
    EXPECT_NEAR(up.GetTextMidPoint().y, 20.0, 1e-9);
}

TEST_F(LinearDimensions, SplitTextMakesTwoLines)
{
    TDimensionLinear_& d = Linear({0, 0, 0}, {40, 0, 0}, {40, 10, 0});
    d.SetText(QStringLiteral("12.5\\X0.5"));
    d.BuildDimensionBlock();
    const std::vector<TMText_*> texts = Texts(d);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetTextStr(), QStringLiteral("12.5"));
    EXPECT_EQ(texts[1]->GetTextStr(), QStringLiteral("0.5"));
    // The second line is five thirds of the text height below the first: 5 * 2.5 / 3, about 4.17.
    ExpectPoint(texts[0]->GetP1() - TPoint3D{0, 5 * 2.5 / 3, 0}, texts[1]->GetP1());
}

TEST_F(LinearDimensions, UserTextPositionStays)
{
    TDimensionLinear_& d = Linear({0, 0, 0}, {40, 0, 0}, {40, 10, 0});
    d.SetTextMidPoint({5, 30, 0});
    // With this type the build keeps the given midpoint rather than computing one. The text itself
    // still sits 1.875 off that point, at y 31.875.
    d.SetDimensionType(128);
    d.BuildDimensionBlock();
    ExpectPoint({5, 30, 0}, d.GetTextMidPoint());
    ExpectPoint({5, 31.875, 0}, Texts(d)[0]->GetP1());
    // Moved points: the text stays there, only the across vector follows the extension lines.
    d.SetP3({60, 0, 0});
    d.BuildDimensionBlock();
    ExpectPoint({5, 30, 0}, d.GetTextMidPoint());
    // Only the distance is checked, because the direction of the offset has changed with the moved
    // point.
    EXPECT_NEAR(CADUtilities::Distance(Texts(d)[0]->GetP1(), {5, 30, 0}), 1.875, 1e-9);
}

TEST_F(LinearDimensions, VerticalTextTurnsToReadAcross)
{
    TDimensionLinear_& d = Linear({0, 0, 0}, {0, 40, 0}, {20, 40, 0});
    Style().SetDIMTIH(1);
    Style().SetDIMTOH(1);
    d.BuildDimensionBlock();
    EXPECT_NEAR(Texts(d)[0]->GetAngle(), 0.0, 1e-9);
    // DIMTIH stays 1, so the turn from 0 to 90 degrees comes from DIMTOH alone.
    Style().SetDIMTOH(0);
    // The block was already built with the old setting, so the dimension is marked dirty before it
    // is built again.
    d.MarkDirty();
    d.BuildDimensionBlock();
    EXPECT_NEAR(Texts(d)[0]->GetAngle(), 90.0, 1e-9);
}

TEST_F(LinearDimensions, UnknownTextPlacementStillMakesOneText)
{
    TDimensionLinear_& d = Linear({0, 0, 0}, {40, 0, 0}, {40, 10, 0});
    // A value outside the 0 to 3 used in the offset table below must not cost the dimension its
    // text or its lines.
    Style().SetDIMTAD(7);
    d.BuildDimensionBlock();
    EXPECT_EQ(Texts(d).size(), 1u);
    // Text, points, extension lines, arrowheads and the line.
    EXPECT_GE(d.Block()->EntityList().Count(), 8);
}

TEST_F(LinearDimensions, TextOffsetAcross)
{
    TDimensionLinear_& horizontal = Linear({0, 0, 0}, {40, 0, 0}, {40, 10, 0});
    TDimensionLinear_& vertical = Linear({0, 0, 0}, {0, 40, 0}, {20, 40, 0});
    TCAD_DimStyle style = FreeStyle();
    bool breaks = false;
    // Gap plus half the text height: 0.625 + 1.25 = 1.875. Text beside the line leaves the line
    // whole.
    EXPECT_NEAR(horizontal.GetTextOffsetAcross(style, breaks, {}, {}), 1.875, 1e-9);
    EXPECT_FALSE(breaks);
    // Text kept horizontal on a vertical line sits right on it, so the offset is 0 and the line
    // has to break.
    style.SetDIMTIH(1);
    EXPECT_EQ(vertical.GetTextOffsetAcross(style, breaks, {}, {}), 0.0);
    EXPECT_TRUE(breaks);
    // The call before left this true; without the reset the next check could be decided by the old
    // value.
    breaks = false;
    style.SetDIMTVP(0.8);
    EXPECT_EQ(vertical.GetTextOffsetAcross(style, breaks, {}, {}), 0.0);
    EXPECT_FALSE(breaks);
    style.SetDIMTIH(0);
    EXPECT_NEAR(vertical.GetTextOffsetAcross(style, breaks, {}, {}), 1.875, 1e-9);
    style.SetDIMTAD(0);
    style.SetDIMTVP(0.5);
    // With DIMTAD 0 the offset is DIMTVP times the text height, 0.5 * 2.5 = 1.25, too little to
    // clear the line, so it breaks.
    EXPECT_NEAR(horizontal.GetTextOffsetAcross(style, breaks, {}, {}), 1.25, 1e-9);
    EXPECT_TRUE(breaks);
    style.SetDIMJUST(3);
    EXPECT_NEAR(horizontal.GetTextOffsetAcross(style, breaks, {}, {}), 5.0, 1e-9);
    EXPECT_NEAR(vertical.GetTextOffsetAcross(style, breaks, {}, {}), 3.125, 1e-9);
}

TEST_F(LinearDimensions, TextOffsetAlongTable)
{
    // M 40, W 10, a 2.5, g 0.625, k 1, T 2.5: K 8.125, R0 1.875.
    struct Case
    {
        int tad, just;
        bool reversed, textOut, arrowsOut;
        // Expected distance from the first end along the line; negative values lie before that
        // end, values over 40 beyond the second.
        double along;
    };
    // K is gap, arrow and half the text width: 0.625 + 2.5 + 5 = 8.125. Justification 1 gives 40 -
    // 8.125 = 31.875 and 2 gives 8.125, and reversed points swap the two. For text outside, arrows
    // outside add another 2.5, so 3.125 becomes 5.625. The last two rows hold values without a
    // placement of their own, which give 0.
    const Case cases[] = {
        {0, 0, false, false, false, 20},
        {1, 0, true, false, false, 20},
        {0, 1, false, false, false, 31.875},
        {0, 1, true, false, false, 8.125},
        {1, 2, false, false, false, 8.125},
        {1, 2, true, false, false, 31.875},
        {1, 3, false, false, false, 41.875},
        {1, 3, true, false, false, 1.875},
        {0, 4, false, false, false, -0.625},
        {2, 2, false, false, false, 8.125},
        {0, 1, false, true, true, 40 + 5.625 + 5},
        {1, 0, false, true, false, -(3.125 + 5)},
        {2, 1, false, true, false, 40 + 3.125 + 5},
        {0, 3, false, true, false, 40},
        {1, 3, false, true, false, 41.875},
        {3, 1, false, false, false, 0},
        {1, 5, false, false, false, 0},
    };
    for (const Case& c : cases) {
        // Both variants measure 40 units; only the order of the measured points differs.
        TDimensionLinear_& d = c.reversed ? Linear({40, 0, 0}, {0, 0, 0}, {0, 10, 0})
                                          : Linear({0, 0, 0}, {40, 0, 0}, {40, 10, 0});
        TCAD_DimStyle style = FreeStyle();
        style.SetDIMTAD(static_cast<std::int16_t>(c.tad));
        style.SetDIMJUST(static_cast<std::int16_t>(c.just));
        bool breaks = false;
        // The last argument takes arrowsOut before textOut, the opposite of their order in Case.
        // The 5.0 is half the text width of 10.
        EXPECT_NEAR(d.GetTextOffsetAlong(style, breaks, 10.0, {5.0, false, false}, {c.arrowsOut, c.textOut}),
                    c.along, 1e-9)
            << c.tad << " " << c.just << " " << c.reversed << c.textOut << c.arrowsOut;
    }
    // Moved text outside: half the other distance.
    TDimensionLinear_& d = Linear({0, 0, 0}, {40, 6, 0}, {40, 20, 0});
    TCAD_DimStyle style = FreeStyle();
    style.SetDIMTMOVE(1);
    bool breaks = false;
    EXPECT_NEAR(d.GetTextOffsetAlong(style, breaks, 10.0, {}, {false, true}), 20.0, 1e-9);
}
