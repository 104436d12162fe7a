// The pieces of a dimension line, as tables over justification, fit, suppression and arrows.
#include "CADDimStyles.h"
#include "CADDimensionLines.h"
#include "CADUtilities.h"
#include "PointMatchers.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// A horizontal dimension from P2 (0,0) to P3 (40,0) with its line at y 10: E1 (0,10), E2 (40,10).
struct Layout
{
    // Distance from the second end (40,10) back towards the first, so 20 puts the text at mid-span
    // and a value above 40 puts it beyond the first extension line.
    double along = 20.0;
    double across = 0.0;
    double width = 10.0;
    bool breaks = false;
    TDimFit fit;
    // The number is the room both arrowheads take together, 2.5 each; the flags say for the first
    // and second end that its mark needs no room.
    TDimArrowSpace arrows{5.0, false, false};

    // Each setter returns the layout, so a table entry can chain them on a temporary that is
    // copied or read within the same expression.
    Layout& Along(double v)
    {
        along = v;
        return *this;
    }
    Layout& Across(double v)
    {
        across = v;
        return *this;
    }
    Layout& Breaking()
    {
        breaks = true;
        return *this;
    }
    Layout& Fit(bool arrowsOutside, bool textOutside)
    {
        fit = {arrowsOutside, textOutside};
        return *this;
    }
    Layout& Arrows(const TDimArrowSpace& v)
    {
        arrows = v;
        return *this;
    }
};

// Works out the text centre and frame from the layout, so a case states only offsets. Text of
// width 10 centred at x 20 gets a frame 5 + 0.625 to each side, from 14.375 to 25.625, and there
// the tables expect a broken line to stop.
TDimLineInput Horizontal(const Layout& s, double gap = 0.625, double textHeight = 2.5)
{
    TDimLineInput in;
    in.u = {1, 0, 0};
    in.n = {0, 1, 0};
    in.M = 40;
    in.P2 = {0, 0, 0};
    in.P3 = {40, 0, 0};
    in.LineDefPoint = {40, 10, 0};
    in.E1 = {0, 10, 0};
    in.TextOffsets = {s.along, s.across};
    in.TextWidth = s.width;
    in.TextBreaksLine = s.breaks;
    in.ArrowSpace = s.arrows;
    in.Fit = s.fit;
    const TPoint3D T{40 - s.along, 10 + s.across, 0};
    in.TextMidPoint = T;
    // A negative gap marks framed text, and the frame's size takes only its magnitude.
    const double w = s.width / 2 + std::abs(gap);
    const double h = textHeight / 2 + std::abs(gap);
    in.Frame = {T + TPoint3D{-w, h, 0}, T + TPoint3D{-w, -h, 0}, T + TPoint3D{w, -h, 0},
                T + TPoint3D{w, h, 0}};
    return in;
}

TCAD_DimStyle Style()
{
    // A fresh style for each caller, so one case's settings cannot reach the next. The expected
    // pieces rest on its defaults, such as an arrow length of 2.5.
    TCAD_DimStyle style(QStringLiteral("Frei"), nullptr);
    style.FillWithDefault();
    return style;
}

using Pieces = std::vector<std::pair<TPoint3D, TPoint3D>>;

std::string Describe(const std::vector<TDimLinePiece>& pieces)
{
    std::ostringstream out;
    for (const TDimLinePiece& p : pieces)
        out << "(" << p.A.x << "," << p.A.y << ")->(" << p.B.x << "," << p.B.y << ") ";
    return out.str();
}

// Order and direction count as well as position: swapping A and B of a piece fails. The ASSERT
// leaves only this helper, so a calling loop goes on with its next case.
void ExpectPieces(const Pieces& expected, const std::vector<TDimLinePiece>& actual)
{
    ASSERT_EQ(expected.size(), actual.size()) << Describe(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ExpectPoint(expected[i].first, actual[i].A);
        ExpectPoint(expected[i].second, actual[i].B);
    }
}
} // namespace

// The inner line starts one arrow length inside each end, at 2.5 and 37.5, or at the ends
// themselves when ticks need no room. If the second half of an unbroken line is suppressed, the
// first still runs under the whole text, to 20 + 5 = 25, the text edge without gap.
TEST(AlignedDimensionLines, TextInside)
{
    struct Case
    {
        const char* name;
        Layout setup;
        int sd1, sd2, tofl;
        Pieces pieces;
    };
    const TDimArrowSpace ticks{10.0, true, true};
    // With arrows outside, a tail begins behind the arrowhead at 2.5 and ends one more arrow
    // length out, at 5. An end with a tick gets a stub of 2.5 inward instead, chosen for each end
    // separately.
    const Case cases[] = {
        {"arrows inside, unbroken", Layout(), 0, 0, 1, {{{2.5, 10, 0}, {37.5, 10, 0}}}},
        {"arrows inside, breaking",
         Layout().Breaking(),
         0,
         0,
         1,
         {{{2.5, 10, 0}, {14.375, 10, 0}}, {{25.625, 10, 0}, {37.5, 10, 0}}}},
        {"ticks, text above", Layout().Arrows(ticks), 0, 0, 1, {{{0, 10, 0}, {40, 10, 0}}}},
        {"second half suppressed, above", Layout(), 0, 1, 1, {{{2.5, 10, 0}, {25, 10, 0}}}},
        {"first half suppressed, broken", Layout().Breaking(), 1, 0, 1, {{{25.625, 10, 0}, {37.5, 10, 0}}}},
        {"both halves suppressed", Layout(), 1, 1, 1, {}},
        {"arrows outside, no inner line", Layout().Fit(true, false), 0, 1, 0, {{{-2.5, 10, 0}, {-5, 10, 0}}}},
        {"arrows outside, tails",
         Layout().Fit(true, false),
         0,
         0,
         1,
         {{{0, 10, 0}, {40, 10, 0}}, {{-2.5, 10, 0}, {-5, 10, 0}}, {{42.5, 10, 0}, {45, 10, 0}}}},
        {"arrows outside, broken inner line",
         Layout().Breaking().Fit(true, false),
         0,
         0,
         1,
         {{{0, 10, 0}, {14.375, 10, 0}},
          {{25.625, 10, 0}, {40, 10, 0}},
          {{-2.5, 10, 0}, {-5, 10, 0}},
          {{42.5, 10, 0}, {45, 10, 0}}}},
        {"ticks outside: stubs inward",
         Layout().Fit(true, false).Arrows(ticks),
         0,
         0,
         1,
         {{{0, 10, 0}, {40, 10, 0}}, {{0, 10, 0}, {2.5, 10, 0}}, {{40, 10, 0}, {37.5, 10, 0}}}},
        {"tick and arrowhead outside: each end its own",
         Layout().Fit(true, false).Arrows({2.5, true, false}),
         0,
         0,
         1,
         {{{0, 10, 0}, {40, 10, 0}}, {{0, 10, 0}, {2.5, 10, 0}}, {{42.5, 10, 0}, {45, 10, 0}}}},
    };
    for (const Case& c : cases) {
        TCAD_DimStyle style = Style();
        style.SetDIMSD1(static_cast<std::int16_t>(c.sd1));
        style.SetDIMSD2(static_cast<std::int16_t>(c.sd2));
        style.SetDIMTOFL(static_cast<std::int16_t>(c.tofl));
        SCOPED_TRACE(c.name);
        ExpectPieces(c.pieces, DimensionLines::Aligned(style, Horizontal(c.setup)));
    }
}

// Unbroken and with arrows inside, the line is drawn on along the text for arrow length 2.5, text
// width 10 and twice the gap, 13.75 in all, and a piece of no length stays at the opposite end.
// Breaking, it stops at the frame's near edge, 8.125 - 5.625 = 2.5.
TEST(AlignedDimensionLines, TextOutside)
{
    struct Case
    {
        const char* name;
        int just;
        Layout setup;
        Pieces pieces;
    };
    // Text beside the first extension line: centre 5 + 3.125 before E1.
    const double first = 40 + 8.125;
    const double second = -(5 + 3.125);
    const Case cases[] = {
        {"first side, unbroken",
         1,
         Layout().Along(first).Fit(false, true),
         {{{-13.75, 10, 0}, {0, 10, 0}}, {{40, 10, 0}, {40, 10, 0}}, {{2.5, 10, 0}, {37.5, 10, 0}}}},
        {"second side, unbroken",
         0,
         Layout().Along(second).Fit(false, true),
         {{{0, 10, 0}, {0, 10, 0}}, {{40, 10, 0}, {53.75, 10, 0}}, {{2.5, 10, 0}, {37.5, 10, 0}}}},
        {"first side, breaking: from the near edge",
         1,
         Layout().Along(first).Breaking().Fit(false, true),
         {{{-2.5, 10, 0}, {0, 10, 0}}, {{2.5, 10, 0}, {37.5, 10, 0}}}},
        {"second side, breaking",
         2,
         Layout().Along(second).Breaking().Fit(false, true),
         {{{42.5, 10, 0}, {40, 10, 0}}, {{2.5, 10, 0}, {37.5, 10, 0}}}},
        {"arrows outside, first side",
         1,
         Layout().Along(40 + 5 + 5.625).Fit(true, true),
         {{{0, 10, 0}, {40, 10, 0}}, {{42.5, 10, 0}, {45, 10, 0}}, {{-2.5, 10, 0}, {-15.625, 10, 0}}}},
        {"arrows outside, second side, ticks",
         0,
         Layout().Along(-(5 + 0.625)).Fit(true, true).Arrows({10, true, true}),
         {{{0, 10, 0}, {40, 10, 0}}, {{0, 10, 0}, {-2.5, 10, 0}}, {{40, 10, 0}, {50.625, 10, 0}}}},
        {"unknown justification counts as centred",
         7,
         Layout().Along(second).Fit(false, true),
         {{{0, 10, 0}, {0, 10, 0}}, {{40, 10, 0}, {53.75, 10, 0}}, {{2.5, 10, 0}, {37.5, 10, 0}}}},
    };
    for (const Case& c : cases) {
        TCAD_DimStyle style = Style();
        style.SetDIMJUST(static_cast<std::int16_t>(c.just));
        SCOPED_TRACE(c.name);
        ExpectPieces(c.pieces, DimensionLines::Aligned(style, Horizontal(c.setup)));
    }
}

// The room is summed up, not read off the frame: 2.5 + 10 - 2 * 0.625 = 11.25, where a positive
// gap of the same size gives 13.75. The frame of this text, centred at x -10, would reach to
// -15.625.
TEST(AlignedDimensionLines, FramedTextRoomTakesTheGapWithItsSign)
{
    TCAD_DimStyle style = Style();
    style.SetDIMJUST(1);
    style.SetDIMGAP(-0.625);
    const auto pieces =
        DimensionLines::Aligned(style, Horizontal(Layout().Along(50).Fit(false, true), -0.625));
    ASSERT_FALSE(pieces.empty());
    ExpectPoint({-11.25, 10, 0}, pieces[0].A);
}

// Text over an extension line leaves the dimension line whole and lengthens that extension line.
// The added piece starts 1.25 past the dimension line and ends half a text width beyond the text's
// shift across: 10 + 5 = 15, or 10 + 2 + 5 = 17.
TEST(AlignedDimensionLines, TextOverAnExtensionLine)
{
    TCAD_DimStyle style = Style();
    style.SetDIMJUST(3);
    auto pieces = DimensionLines::Aligned(style, Horizontal(Layout().Along(41.875).Fit(true, true)));
    ExpectPieces({{{2.5, 10, 0}, {37.5, 10, 0}}, {{0, 11.25, 0}, {0, 15, 0}}}, pieces);
    EXPECT_FALSE(pieces[0].ExtensionLine);
    EXPECT_TRUE(pieces[1].ExtensionLine);
    style.SetDIMJUST(4);
    pieces = DimensionLines::Aligned(style, Horizontal(Layout().Along(1.875).Across(2)));
    ExpectPieces({{{2.5, 10, 0}, {37.5, 10, 0}}, {{40, 11.25, 0}, {40, 17, 0}}}, pieces);
}

// A DIMDLE above zero adds a stub at each end, listed after the inner line. DIMSCALE 2 does move
// the inner line, to 2.5 * 2 = 5 from the ends.
TEST(AlignedDimensionLines, EndStubs)
{
    TCAD_DimStyle style = Style();
    style.SetDIMDLE(0.5);
    style.SetDIMSCALE(2.0);
    auto pieces = DimensionLines::Aligned(style, Horizontal(Layout()));
    ASSERT_EQ(pieces.size(), 3u);
    // As stored, not scaled; the one on the right first.
    ExpectPieces({{{5, 10, 0}, {35, 10, 0}}, {{40, 10, 0}, {40.5, 10, 0}}, {{0, 10, 0}, {-0.5, 10, 0}}},
                 pieces);

    // Ends in the other order: the piece at E1 first, both pointing outward.
    TDimLineInput reversed = Horizontal(Layout());
    reversed.u = {-1, 0, 0};
    reversed.E1 = {40, 10, 0};
    reversed.LineDefPoint = {0, 10, 0};
    pieces = DimensionLines::Aligned(style, reversed);
    ASSERT_EQ(pieces.size(), 3u);
    ExpectPoint({40.5, 10, 0}, pieces[1].B);
    ExpectPoint({-0.5, 10, 0}, pieces[2].B);

    // No length: the stubs run along the line.
    TDimLineInput point = Horizontal(Layout());
    // Both ends now lie at (40,10), so neither side is outward: the first stub goes back to 39.5
    // and the second on to 40.5.
    point.E1 = point.LineDefPoint;
    pieces = DimensionLines::Aligned(style, point);
    ASSERT_EQ(pieces.size(), 3u);
    ExpectPoint({39.5, 10, 0}, pieces[1].B);
    ExpectPoint({40.5, 10, 0}, pieces[2].B);
}

TEST(AlignedDimensionLines, BreakWithoutCrossedEdgesKeepsTheStretch)
{
    // A frame of no width and no height crosses nothing.
    TDimLineInput in = Horizontal(Layout().Breaking());
    // With real frame edges the breaks would fall at 14.375 and 25.625. Here no edge cuts the
    // line, so the opening stays at the bare text width, 20 - 5 and 20 + 5.
    in.Frame.fill({20, 10, 0});
    TCAD_DimStyle style = Style();
    ExpectPieces({{{2.5, 10, 0}, {15, 10, 0}}, {{25, 10, 0}, {37.5, 10, 0}}},
                 DimensionLines::Aligned(style, in));
}

namespace {
// The horizontal dimension above with P2 and P3 swapped: E1 (40,10), E2 (0,10), u still +x.
TDimLineInput Reversed(const Layout& s)
{
    // Text centre and frame are kept from Horizontal, still counted from x 40, so they do not
    // follow the swapped ends.
    TDimLineInput in = Horizontal(s);
    in.P2 = {40, 0, 0};
    in.P3 = {0, 0, 0};
    in.LineDefPoint = {0, 10, 0};
    in.E1 = {40, 10, 0};
    return in;
}
} // namespace

// Text outside takes 2.5 + 10 + 6.5 * 0.625 = 16.5625 here, more than in the aligned case, and the
// second piece ends at the text edge -8.125 + 5 = -3.125. With DIMTMOVE 1 the run along the text
// shrinks to no length. Ticks outside give stubs that cross the whole line and end 2.5 past the
// opposite end.
TEST(LinearDimensionLines, Layouts)
{
    struct Case
    {
        const char* name;
        int just, tad, move;
        TDimLineInput in;
        Pieces pieces;
    };
    const TDimArrowSpace ticks{10.0, true, true};
    const Case cases[] = {
        // Reversed: the fit comes inverted, so arrows outside here means inside by the fit.
        {"reversed, arrowheads, text over the first extension line",
         3,
         1,
         0,
         Reversed(Layout().Along(41.875).Fit(true, false)),
         {{{37.5, 10, 0}, {2.5, 10, 0}}, {{40, 11.25, 0}, {40, 15, 0}}}},
        {"moved text outside, arrows inside",
         1,
         1,
         1,
         Horizontal(Layout().Along(48.125).Fit(false, true)),
         {{{0, 10, 0}, {0, 10, 0}}, {{40, 10, 0}, {0, 10, 0}}, {{2.5, 10, 0}, {37.5, 10, 0}}}},
        // Unbroken, the second piece runs from E2 to the text's far edge.
        {"text outside on the first side, room with 6.5 gaps",
         1,
         1,
         0,
         Horizontal(Layout().Along(48.125).Fit(false, true)),
         {{{-16.5625, 10, 0}, {0, 10, 0}}, {{40, 10, 0}, {-3.125, 10, 0}}, {{2.5, 10, 0}, {37.5, 10, 0}}}},
        {"ticks outside, text inside",
         0,
         1,
         0,
         Horizontal(Layout().Fit(true, false).Arrows(ticks)),
         {{{0, 10, 0}, {40, 10, 0}}, {{0, 10, 0}, {42.5, 10, 0}}, {{40, 10, 0}, {-2.5, 10, 0}}}},
        {"reversed arrowheads outside, text inside",
         0,
         1,
         0,
         Reversed(Layout().Fit(true, false)),
         {{{40, 10, 0}, {0, 10, 0}}, {{37.5, 10, 0}, {15, 10, 0}}, {{25, 10, 0}, {2.5, 10, 0}}}},
    };
    for (const Case& c : cases) {
        TCAD_DimStyle style = Style();
        style.SetDIMJUST(static_cast<std::int16_t>(c.just));
        style.SetDIMTAD(static_cast<std::int16_t>(c.tad));
        style.SetDIMTMOVE(static_cast<std::int16_t>(c.move));
        SCOPED_TRACE(c.name);
        ExpectPieces(c.pieces, DimensionLines::Linear(style, c.in));
    }
}

TEST(LinearDimensionLines, EndStubsTakeTheExtensionOffset)
{
    TCAD_DimStyle style = Style();
    style.SetDIMDLE(1.0);
    style.SetDIMSCALE(2.0);
    auto pieces = DimensionLines::Linear(style, Horizontal(Layout()));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(CADUtilities::Distance(pieces[1].A, pieces[1].B), 1.25, 1e-9);
    EXPECT_NEAR(CADUtilities::Distance(pieces[2].A, pieces[2].B), 1.25, 1e-9);
    style.SetDIMDLE(0.0);
    EXPECT_EQ(DimensionLines::Linear(style, Horizontal(Layout())).size(), 1u);
}
