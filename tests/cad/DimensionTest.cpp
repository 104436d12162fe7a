// The dimension base and the aligned dimension: owned blocks, the measurement text, arrowhead
// room, fit, text offsets and the rebuilt block, headless.
#include "CAD3DFace.h"
#include "CADBlocks.h"
#include "CADDimensionAligned.h"
#include "CADDocument.h"
#include "CADEntityTestSupport.h"
#include "CADInsert.h"
#include "CADLWPolyline.h"
#include "CADLeader.h"
#include "CADLine.h"
#include "CADMText.h"
#include "CADPoint.h"
#include "PointMatchers.h"
#include "UniCADObject.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Each test gets a new fixture, so its document starts without blocks and the first dimension's
// block is D1. Dimensions go into a loose list, while their blocks go into the document's block
// list.
class Dimensions : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // Takes the measured points first and the line position last, whereas AddDimensionAligned
    // wants the line point first.
    TDimensionAligned_& Aligned(const TPoint3D& p2, const TPoint3D& p3, const TPoint3D& lineDef)
    {
        return *list.AddDimensionAligned(lineDef, p2, p3);
    }
    // The document's current style. Dimensions with an empty style handle are built with it, so
    // tests change it before BuildDimensionBlock; calls that take a style get a separate
    // FreeStyle.
    TCAD_DimStyle& Style() { return doc.Globals->GetDimstyle(); }
    static QString Decimal(QString text) { return text.replace(QLatin1Char('.'), QLocale().decimalPoint()); }
    // The block's entities of one class, in list order.
    template <class T> static std::vector<T*> Of(TDimension_& d)
    {
        std::vector<T*> found;
        // The typeid test is needed because dynamic_cast alone would also let through classes
        // derived from T.
        for (const auto& e : d.Block()->EntityList())
            if (auto* t = dynamic_cast<T*>(e.get()); t && typeid(*t) == typeid(T))
                found.push_back(t);
        return found;
    }

    // Declared before the list, which is given its address; members are destroyed in reverse, so
    // the list goes first.
    TCAD_Document doc{std::make_unique<MetricGlyphs>()};
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

TEST_F(Dimensions, OwnBlocksTakeTheSmallestFreeName)
{
    TDimensionAligned_& first = Aligned({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    TDimensionAligned_& second = Aligned({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    EXPECT_EQ(first.GetBlockHandle(), QStringLiteral("D1"));
    EXPECT_EQ(second.GetBlockHandle(), QStringLiteral("D2"));
    ASSERT_NE(first.Block(), nullptr);
    EXPECT_EQ(first.Block()->GetHandle(), QStringLiteral("D1"));
    EXPECT_EQ(first.Block()->GetBlockName(), QStringLiteral("D1"));
    // A new dimension is dirty and its block empty until it is built.
    EXPECT_TRUE(first.IsDirty());
    EXPECT_EQ(first.Block()->EntityList().Count(), 0);
    EXPECT_TRUE(first.GetStyleHandle().isEmpty());

    // Removing the dimension takes its block along and frees the name, so the third dimension gets
    // D1 rather than D3.
    list.RemoveEntity(&first, true);
    EXPECT_EQ(doc.Blockliste->GetBlockByName(QStringLiteral("D1")), nullptr);
    TDimensionAligned_& third = Aligned({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    EXPECT_EQ(third.GetBlockHandle(), QStringLiteral("D1"));
    EXPECT_EQ(doc.Blockliste->Count(), 2);
}

// A copy takes over points and text but not the source's block, as rebuilding one would otherwise
// overwrite the drawing of the other. It starts dirty and is built here before the entity counts
// are compared.
TEST_F(Dimensions, CopiesGetTheirOwnBlock)
{
    TDimensionAligned_& source = Aligned({0, 0, 0}, {30, 40, 0}, {22, 46, 0});
    source.SetText(QStringLiteral("<> mm"));
    source.BuildDimensionBlock();
    auto* copy = dynamic_cast<TDimensionAligned_*>(list.CopyItem(source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBlockHandle(), QStringLiteral("D2"));
    EXPECT_NE(copy->Block(), source.Block());
    ExpectPoint({30, 40, 0}, copy->GetP3());
    EXPECT_EQ(copy->GetText(), QStringLiteral("<> mm"));
    EXPECT_TRUE(copy->IsDirty());
    copy->BuildDimensionBlock();
    EXPECT_EQ(source.Block()->EntityList().Count(), copy->Block()->EntityList().Count());
}

TEST_F(Dimensions, SettersMoveAndAssignMarkDirty)
{
    TDimensionAligned_& d = Aligned({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    d.BuildDimensionBlock();
    EXPECT_FALSE(d.IsDirty());
    // Setting the value already held is no change and leaves the built block valid.
    d.SetP2({0, 0, 0});
    EXPECT_FALSE(d.IsDirty());
    d.SetP2({1, 0, 0});
    EXPECT_TRUE(d.IsDirty());
    d.BuildDimensionBlock();
    d.SetText(QStringLiteral("x"));
    EXPECT_TRUE(d.IsDirty());
    d.BuildDimensionBlock();
    d.Move_({0, 10, 0});
    EXPECT_TRUE(d.IsDirty());
    ExpectPoint({1, 10, 0}, d.GetP2());
    ExpectPoint({10, 15, 0}, d.GetLineDefPoint());
}

// Halves round away from zero, 2.5 to 3 and -2.5 to -3, and trailing zeros are dropped, so 10 with
// two decimals stays 10. A DIMPOST without <> is appended as it is; with <> the number goes in
// with a blank on each side, which next to the blank in "<> mm" gives two.
TEST_F(Dimensions, FormatMeasurement)
{
    const TDimensionAligned_& d = Aligned({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    struct Case
    {
        double value;
        int dec;
        const char* post;
        const char* expected;
    };
    for (const Case& c : {Case{2.5, 0, "", "3"},
                          {-2.5, 0, "", "-3"},
                          {10, 2, "", "10"},
                          {12.5, 2, "mm", "12.5mm"},
                          {12.5, 2, "<> mm", " 12.5  mm"},
                          {0.004, 2, "", "0"},
                          {1234.5678, 3, "", "1234.568"},
                          {1.0e16, 0, "", "1E16"},
                          {2.0e-6, 7, "", "2E-0006"}}) {
        TCAD_DimStyle style = FreeStyle();
        style.SetDIMDEC(static_cast<std::int16_t>(c.dec));
        style.SetDIMPOST(QString::fromUtf8(c.post));
        EXPECT_EQ(d.FormatMeasurement(style, c.value), Decimal(QString::fromUtf8(c.expected))) << c.value;
    }
}

// DIMPOST is applied to the number first and the result then replaces <> in the user text:
// 1234.5678 becomes "ca 1234.57 mm", then "L = ca 1234.57 mm".
TEST_F(Dimensions, FormatMeasurementWithUserTextAndAlternateUnits)
{
    TDimensionAligned_& d = Aligned({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    TCAD_DimStyle style = FreeStyle();
    style.SetDIMDEC(2);
    style.SetDIMPOST(QStringLiteral("ca<>mm"));
    d.SetText(QStringLiteral("L = <>"));
    EXPECT_EQ(d.FormatMeasurement(style, 1234.5678), Decimal(QStringLiteral("L = ca 1234.57 mm")));
    // Only the first <> is replaced; a second one stays as literal text.
    d.SetText(QStringLiteral("<><>"));
    EXPECT_EQ(d.FormatMeasurement(style, 1), Decimal(QStringLiteral("ca 1 mm<>")));
    // User text without <> hides the measurement altogether.
    d.SetText(QStringLiteral("abc"));
    EXPECT_EQ(d.FormatMeasurement(style, 1), QStringLiteral("abc"));

    d.SetText(QString());
    style.SetDIMPOST(QString());
    style.SetDIMALT(1);
    // 12.5 * 0.03937 = 0.492125, printed in full although DIMDEC is 2. The value replaces <> in
    // DIMAPOST without added blanks; if there is no <>, DIMAPOST follows the value and nothing
    // separates the two numbers.
    style.SetDIMALTF(0.03937);
    style.SetDIMAPOST(QStringLiteral("[<>]"));
    EXPECT_EQ(d.FormatMeasurement(style, 12.5), Decimal(QStringLiteral("12.5[0.492125]")));
    style.SetDIMAPOST(QStringLiteral("in"));
    EXPECT_EQ(d.FormatMeasurement(style, 12.5), Decimal(QStringLiteral("12.50.492125in")));
    // A cleared DIMAPOST drops the alternate value even while DIMALT is 1.
    style.SetDIMAPOST(QString());
    EXPECT_EQ(d.FormatMeasurement(style, 12.5), Decimal(QStringLiteral("12.5")));
}

TEST_F(Dimensions, MeasurementUsesTheLocalesSeparator)
{
    // Keeps the current default, which is process-wide and would otherwise leak into later tests;
    // it is put back before the result is compared.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const TDimensionAligned_& d = Aligned({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    const QString text = d.FormatMeasurement(FreeStyle(), 12.5);
    QLocale::setDefault(before);
    EXPECT_EQ(text, QStringLiteral("12,5"));
}

TEST_F(Dimensions, ArrowheadRoom)
{
    TDimensionAligned_& d = Aligned({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    TCAD_Block* none = doc.Blockliste->NewItem();
    none->SetBlockName(QStringLiteral("_None"));
    none->SetHandle(QStringLiteral("C1"));
    TCAD_Block* closed = doc.Blockliste->NewItem();
    closed->SetBlockName(QStringLiteral("_Closed"));
    closed->SetHandle(QStringLiteral("C2"));
    // The lookup ignores case, as c1 finds C1. Of these four handles only the one of _None needs
    // no room; 00 and the unknown FF count as arrowheads.
    EXPECT_FALSE(d.ArrowNeedsSpace(QStringLiteral("c1")));
    EXPECT_TRUE(d.ArrowNeedsSpace(QStringLiteral("C2")));
    EXPECT_TRUE(d.ArrowNeedsSpace(QStringLiteral("00")));
    EXPECT_TRUE(d.ArrowNeedsSpace(QStringLiteral("FF")));

    TCAD_DimStyle style = FreeStyle();
    style.SetDIMSCALE(2.0);
    // A tick size above zero sets both flags, yet Space is still two scaled arrow lengths, 2 * 2.5
    // * 2 = 10.
    style.SetDIMTSZ(0.5);
    TDimArrowSpace A = d.GetArrowSpace(style);
    EXPECT_DOUBLE_EQ(A.Space, 10.0);
    EXPECT_TRUE(A.NoArrowSpace1 && A.NoArrowSpace2);
    style.SetDIMTSZ(0.0);
    // With DIMSAH 1 each end has its own block. The first is _None, so only one scaled arrow
    // counts, 2.5 * 2 = 5.
    style.SetDIMSAH(1);
    style.SetDIMBLK1(QStringLiteral("C1"));
    style.SetDIMBLK2(QStringLiteral("00"));
    A = d.GetArrowSpace(style);
    EXPECT_DOUBLE_EQ(A.Space, 5.0);
    EXPECT_TRUE(A.NoArrowSpace1);
    EXPECT_FALSE(A.NoArrowSpace2);
    // With DIMSAH 0 both ends use DIMBLK and the separate handles no longer matter, although
    // DIMBLK2 is still 00; _None at both ends leaves no room.
    style.SetDIMSAH(0);
    style.SetDIMBLK(QStringLiteral("C1"));
    A = d.GetArrowSpace(style);
    EXPECT_DOUBLE_EQ(A.Space, 0.0);
    EXPECT_TRUE(A.NoArrowSpace1 && A.NoArrowSpace2);
}

TEST_F(Dimensions, AlignedGeometry)
{
    // A 3-4-5 triangle gives round numbers: 50 long, direction (0.6, 0.8). The line point lies 10
    // off P3 along (-0.8, 0.6), so the first line end is P2 plus the same (-8, 6).
    TDimensionAligned_& d = Aligned({0, 0, 0}, {30, 40, 0}, {22, 46, 0});
    EXPECT_DOUBLE_EQ(d.GetActualMeasurement(), 50.0);
    ExpectPoint({0.6, 0.8, 0}, d.GetDimLineDirection());
    ExpectPoint({-0.8, 0.6, 0}, d.GetExtLineDirection());
    ExpectPoint({-8, 6, 0}, d.FirstLineEnd());
    // Coinciding points fall back to the x axis and a perpendicular extension line.
    TDimensionAligned_& flat = Aligned({5, 5, 0}, {5, 5, 0}, {5, 5, 0});
    ExpectPoint({1, 0, 0}, flat.GetDimLineDirection());
    ExpectPoint({0, 1, 0}, flat.GetExtLineDirection());
    EXPECT_EQ(flat.GetActualMeasurement(), 0.0);

    // Text reads from left to right; a text angle overrides.
    TDimensionAligned_& back = Aligned({30, 0, 0}, {0, 0, 0}, {0, 10, 0});
    TCAD_DimStyle style = FreeStyle();
    ExpectPoint({1, 0, 0}, back.GetTextDirection(style));
    // Straight up counts as reading backwards too.
    style.SetDIMJUST(3);
    ExpectPoint({0, -1, 0}, back.GetTextDirection(style));
    // A quarter turn, since acos(-1) is pi. The angle is taken as it is, without the reversal
    // above and despite DIMJUST 3.
    back.SetTextAngle(std::acos(-1.0) / 2.0);
    ExpectPoint({0, 1, 0}, back.GetTextDirection(style));
}

// The frame reaches 5 + 0.625 to each side and 1.25 + 0.625 up and down. No build has run yet, and
// the corners come out around the origin, not on the line at y 5.
TEST_F(Dimensions, TextFrameAndItsLength)
{
    TDimensionAligned_& d = Aligned({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    TCAD_DimStyle style = FreeStyle();
    d.BuildTextFrame(style, 10.0);
    const TPoint3DList& frame = d.TextFramePoints();
    ASSERT_EQ(frame.Count(), 4);
    ExpectPoint({-5.625, 1.875, 0}, frame[0]);
    ExpectPoint({-5.625, -1.875, 0}, frame[1]);
    ExpectPoint({5.625, -1.875, 0}, frame[2]);
    ExpectPoint({5.625, 1.875, 0}, frame[3]);
    EXPECT_NEAR(d.GetTextFrameLength(), 11.25, 1e-9);
    // Turned with the text: along the line it is now as long as the frame is high.
    d.SetTextAngle(std::acos(-1.0) / 2.0);
    // The frame is built again after the turn: its first corner goes from (-5.625, 1.875) to
    // (-1.875, -5.625).
    d.BuildTextFrame(style, 10.0);
    ExpectPoint({-1.875, -5.625, 0}, d.TextFramePoints()[0]);
    EXPECT_NEAR(d.GetTextFrameLength(), 3.75, 1e-9);
}

// Decides by the span M whether text width W and arrow room S stay between the extension lines. In
// the line with DIMATFIT 3 both take 10 + 5 + 1.25 = 16.25, which M 22 holds. At 12 only one can
// stay and the wider wins: the text with W 10 and S 5, the arrows with W 5 and S 10. Equal widths
// at 16 send both out.
TEST_F(Dimensions, AlignedFitTable)
{
    struct Case
    {
        int tix, tad, atfit;
        double M, W, S;
        // Both answers packed into one number: 1 for arrows outside, 256 for text outside, 257 for
        // both, 0 for neither.
        std::uint16_t fit;
        bool breaks;
    };
    // Several rows sit on both sides of a limit: DIMATFIT 0 changes between 17 and 18, around 10 +
    // 5 + 2 * 1.25 = 17.5, and above the line between 11 and 12, around 11.25, as the arrows then
    // take no room from the text. An unknown DIMATFIT such as 9 leaves everything inside even at M
    // 1.
    const Case cases[] = {
        // Text in the line (DIMTAD 0), DIMATFIT 3, G 1.25.
        {0, 0, 3, 22, 10, 5, 0, true},
        {0, 0, 3, 12, 10, 5, 1, true},
        {0, 0, 3, 8, 10, 5, 256, true},
        {0, 0, 3, 5, 10, 5, 257, true},
        {0, 0, 3, 12, 5, 10, 256, true},
        {0, 0, 3, 8, 5, 10, 1, true},
        {0, 0, 3, 16, 10, 10, 257, true},
        {0, 0, 0, 17, 10, 5, 257, true},
        {0, 0, 0, 18, 10, 5, 0, true},
        {0, 0, 1, 11, 10, 5, 257, true},
        {0, 0, 1, 12, 10, 5, 1, true},
        {0, 0, 2, 6, 10, 5, 257, true},
        {0, 0, 2, 12, 10, 5, 256, true},
        {0, 0, 9, 1, 10, 5, 0, true},
        // Text above the line (DIMTAD 1).
        {0, 1, 0, 11, 10, 5, 257, false},
        {0, 1, 0, 12, 10, 5, 0, false},
        {0, 1, 1, 6, 10, 5, 257, false},
        {0, 1, 1, 8, 10, 5, 1, false},
        {0, 1, 2, 8, 10, 5, 256, false},
        {0, 1, 3, 8, 10, 5, 256, false},
        {0, 1, 3, 8, 5, 10, 1, false},
        {0, 1, 3, 6, 10, 5, 257, false},
        {0, 1, 9, 1, 10, 5, 0, false},
        // DIMTIX 1 keeps the text inside.
        {1, 1, 3, 11, 10, 5, 1, false},
        {1, 1, 3, 12, 10, 5, 0, false},
        {1, 0, 3, 16, 10, 5, 1, true},
        {1, 0, 3, 17, 10, 5, 0, true},
    };
    for (const Case& c : cases) {
        TDimensionAligned_& d = Aligned({0, 0, 0}, {c.M, 0, 0}, {c.M, 5, 0});
        TCAD_DimStyle style = FreeStyle();
        style.SetDIMTIX(static_cast<std::int16_t>(c.tix));
        style.SetDIMTAD(static_cast<std::int16_t>(c.tad));
        style.SetDIMATFIT(static_cast<std::int16_t>(c.atfit));
        // Reset for each case, or a true left from the one before could hide a missing answer.
        bool breaks = false;
        EXPECT_EQ(d.CalcFit(style, breaks, c.W, c.S).Value(), c.fit)
            << c.tix << " " << c.tad << " " << c.atfit << " M " << c.M << " W " << c.W;
        EXPECT_EQ(breaks, c.breaks) << c.tix << " " << c.tad << " " << c.atfit << " M " << c.M;
    }
}

TEST_F(Dimensions, AlignedTextOffsets)
{
    // M 40, W 10, a 2.5, p 0.625, k 1.
    struct Case
    {
        int just;
        // Text comes before arrows here, the reverse of TDimFit, and the call below swaps them.
        bool textOut, arrowsOut, n1, n2;
        // Measured from the second end back towards the first, so more than 40 lies outside the
        // first extension line and a negative value outside the second.
        double along;
    };
    // Centred text sits in the middle of what the arrowheads leave: with no room needed at the
    // first end that runs from 2.5 to 40, middle 21.25; with none at the second from 0 to 37.5,
    // middle 18.75. At a side it keeps arrow, gap and half its width, 2.5 + 0.625 + 5 = 8.125.
    // Over an extension line the offset is half the text height plus gap, 1.25 + 0.625.
    const Case cases[] = {
        {1, true, true, true, true, 40 + 5 + 0.625},
        {1, true, true, false, false, 40 + 5 + 5.625},
        {1, true, false, false, false, 40 + 5 + 3.125},
        {0, true, true, true, true, -(5 + 0.625)},
        {2, true, true, false, false, -(5 + 5.625)},
        {0, true, false, false, false, -(5 + 3.125)},
        {3, true, false, false, false, 40 + 1.875},
        {4, false, false, false, false, 1.875},
        {7, true, false, false, false, 0},
        {7, false, false, false, false, 0},
        {0, false, false, false, false, 20},
        {0, false, false, true, false, 21.25},
        {0, false, false, false, true, 18.75},
        {0, false, false, true, true, 20},
        {1, false, false, false, false, 40 - 8.125},
        {2, false, false, false, false, 8.125},
    };
    TDimensionAligned_& d = Aligned({0, 0, 0}, {40, 0, 0}, {40, 5, 0});
    for (const Case& c : cases) {
        TCAD_DimStyle style = FreeStyle();
        style.SetDIMJUST(static_cast<std::int16_t>(c.just));
        bool breaks = false;
        const TDimArrowSpace arrows{5.0, c.n1, c.n2};
        EXPECT_NEAR(d.GetTextOffsetAlong(style, breaks, 10.0, arrows, {c.arrowsOut, c.textOut}), c.along,
                    1e-9)
            << c.just << c.textOut << c.arrowsOut << c.n1 << c.n2;
        EXPECT_FALSE(breaks);
    }
    // Crowded: the middle.
    TDimensionAligned_& small = Aligned({0, 0, 0}, {15, 0, 0}, {15, 5, 0});
    TCAD_DimStyle style = FreeStyle();
    // Justified to the first side the centre would be at 15 - 8.125 = 6.875; the span is too short
    // for that, so 15 / 2 is expected.
    style.SetDIMJUST(1);
    bool breaks = false;
    EXPECT_NEAR(small.GetTextOffsetAlong(style, breaks, 10.0, {5.0, false, false}, {}), 7.5, 1e-9);
    // A framed text keeps twice the gap over an extension line; a text angle puts it at the end.
    style.SetDIMJUST(4);
    style.SetDIMGAP(-0.625);
    EXPECT_NEAR(small.GetTextOffsetAlong(style, breaks, 10.0, {}, {}), 2.5, 1e-9);
    // The angle outranks DIMJUST 4 and sets breaks.
    small.SetTextAngle(0.3);
    EXPECT_EQ(small.GetTextOffsetAlong(style, breaks, 10.0, {}, {}), 0.0);
    EXPECT_TRUE(breaks);
}

TEST_F(Dimensions, AlignedTextOffsetAcross)
{
    TDimensionAligned_& right = Aligned({0, 0, 0}, {40, 0, 0}, {40, 5, 0});
    TDimensionAligned_& left = Aligned({40, 0, 0}, {0, 0, 0}, {0, 5, 0});
    TCAD_DimStyle style = FreeStyle();
    bool breaks = false;
    EXPECT_NEAR(right.GetTextOffsetAcross(style, breaks, {}, {}), 1.875, 1e-9);
    EXPECT_NEAR(left.GetTextOffsetAcross(style, breaks, {}, {}), -1.875, 1e-9);
    EXPECT_FALSE(breaks);
    style.SetDIMTAD(0);
    // With DIMTAD 0 the shift is DIMTVP times the text height: 0.5 * 2.5 = 1.25 still breaks the
    // line, while 1.0 gives 2.5 and leaves it whole.
    style.SetDIMTVP(0.5);
    EXPECT_NEAR(right.GetTextOffsetAcross(style, breaks, {}, {}), 1.25, 1e-9);
    EXPECT_TRUE(breaks);
    breaks = false;
    style.SetDIMTVP(1.0);
    EXPECT_NEAR(right.GetTextOffsetAcross(style, breaks, {}, {}), 2.5, 1e-9);
    EXPECT_FALSE(breaks);
    // Over an extension line, or with a text angle of its own, the text gets no shift across.
    style.SetDIMJUST(3);
    EXPECT_EQ(right.GetTextOffsetAcross(style, breaks, {}, {}), 0.0);
    style.SetDIMJUST(0);
    right.SetTextAngle(0.2);
    EXPECT_EQ(right.GetTextOffsetAcross(style, breaks, {}, {}), 0.0);
    EXPECT_TRUE(breaks);
}

TEST_F(Dimensions, FilledArrowheadCorners)
{
    // Tip at the end, base one arrow length inside, a third of it wide.
    const auto inside =
        TDimension_::FilledArrowheadCorners({0, 10, 0}, {1, 0, 0}, {0, 1, 0}, 2.5, true, false);
    // The first two corners coincide at the tip, which makes a triangle of the four-cornered
    // solid. The base is 2.5 / 3 wide, so each base corner is 2.5 / 6 off the line.
    ExpectPoint({0, 10, 0}, inside[0]);
    ExpectPoint({0, 10, 0}, inside[1]);
    ExpectPoint({2.5, 10 + 2.5 / 6, 0}, inside[2]);
    ExpectPoint({2.5, 10 - 2.5 / 6, 0}, inside[3]);
    EXPECT_NEAR(CADUtilities::Distance(inside[2], inside[3]), 0.8333, 1e-4);
    const auto second =
        TDimension_::FilledArrowheadCorners({40, 10, 0}, {1, 0, 0}, {0, 1, 0}, 2.5, false, false);
    // At the second end the arrow points the other way, so its base lies at 40 - 2.5.
    EXPECT_DOUBLE_EQ(second[2].x, 37.5);
    const auto outside =
        TDimension_::FilledArrowheadCorners({0, 10, 0}, {1, 0, 0}, {0, 1, 0}, 2.5, true, true);
    EXPECT_DOUBLE_EQ(outside[2].x, -2.5);
}

TEST_F(Dimensions, RebuiltBlockHoldsTextPointsLinesArrowsInOrder)
{
    TDimensionAligned_& d = Aligned({0, 0, 0}, {40, 0, 0}, {40, 10, 0});
    // Three different colours show which setting an entity follows: DIMCLRT the text, DIMCLRE the
    // points, DIMCLRD arrowheads and dimension line.
    Style().SetDIMCLRT(3);
    Style().SetDIMCLRE(4);
    Style().SetDIMCLRD(5);
    d.BuildDimensionBlock();
    EXPECT_FALSE(d.IsDirty());
    const TCAD_EntityList& block = d.Block()->EntityList();
    // Text, two points, two extension lines, two arrowheads, the line between them.
    ASSERT_EQ(block.Count(), 8);
    auto* text = dynamic_cast<TMText_*>(block.GetEntity(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextStr(), QStringLiteral("40"));
    EXPECT_EQ(text->GetColIndex(), 3);
    // Above the middle of the line by gap plus half the text height.
    ExpectPoint({20, 11.875, 0}, text->GetP1());
    // The text position is also kept in the dimension: 10 + 0.625 + 1.25 = 11.875.
    ExpectPoint({20, 11.875, 0}, d.GetTextMidPoint());
    EXPECT_EQ(dynamic_cast<TPoint_*>(block.GetEntity(1))->GetColIndex(), 4);
    ExpectPoint({40, 0, 0}, dynamic_cast<TPoint_*>(block.GetEntity(2))->GetP1());
    // The extension line at P3 comes first. It starts 0.625 off the point and runs 1.25 past the
    // dimension line at y 10.
    auto* extension = dynamic_cast<TLine_*>(block.GetEntity(3));
    ASSERT_NE(extension, nullptr);
    ExpectPoint({40, 0.625, 0}, extension->GetP1());
    ExpectPoint({40, 11.25, 0}, extension->GetP2());
    // The built-in arrowheads: filled triangles, tip first.
    auto* arrow = dynamic_cast<TSolid_*>(block.GetEntity(5));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetColIndex(), 5);
    ExpectPoint({0, 10, 0}, arrow->GetP1());
    ExpectPoint({2.5, 10 + 2.5 / 6, 0}, arrow->GetP3());
    auto* line = dynamic_cast<TLine_*>(block.GetEntity(7));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetColIndex(), 5);
    ExpectPoint({2.5, 10, 0}, line->GetP1());
    ExpectPoint({37.5, 10, 0}, line->GetP2());
    for (const auto& e : block)
        EXPECT_EQ(e->GetLayerID(), d.GetLayerID());
}

TEST_F(Dimensions, TicksArrowBlocksAndTheTextFrame)
{
    TDimensionAligned_& d = Aligned({0, 0, 0}, {30, 40, 0}, {22, 46, 0});
    Style().SetDIMTSZ(0.5);
    Style().SetDIMSCALE(2.0);
    d.BuildDimensionBlock();
    std::vector<TLine_*> lines = Of<TLine_>(d);
    // Two extension lines, two strokes, the dimension line.
    ASSERT_EQ(lines.size(), 5u);
    // Half a stroke: half the sum of the line and extension directions, so the stroke crosses at
    // 45 degrees and is 2 * 0.707 = 1.414 long.
    const TPoint3D K = 0.5 * (TPoint3D{0.6, 0.8, 0} + TPoint3D{-0.8, 0.6, 0});
    ExpectPoint(TPoint3D{-8, 6, 0} + K, lines[2]->GetP1());
    ExpectPoint(TPoint3D{-8, 6, 0} - K, lines[2]->GetP2());
    EXPECT_NEAR(CADUtilities::Distance(lines[3]->GetP1(), lines[3]->GetP2()), 1.414, 1e-3);
    EXPECT_TRUE(Of<TInsert_>(d).empty());

    TCAD_Block* arrow = doc.Blockliste->NewItem();
    arrow->SetBlockName(QStringLiteral("_Closed"));
    arrow->SetHandle(QStringLiteral("A9"));
    // DIMTSZ has to go back to zero, because a tick size takes precedence over arrow blocks.
    Style().SetDIMTSZ(0.0);
    Style().SetDIMSCALE(1.0);
    Style().SetDIMBLK(QStringLiteral("A9"));
    Style().SetDIMGAP(-0.625);
    // Only the style changed, through none of the dimension's own setters, so it is marked dirty
    // by hand before the rebuild.
    d.MarkDirty();
    d.BuildDimensionBlock();
    const std::vector<TInsert_*> inserts = Of<TInsert_>(d);
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0]->GetBlockName(), QStringLiteral("_Closed"));
    ExpectPoint({2.5, 2.5, 2.5}, inserts[0]->GetScale());
    // Inside, the first arrow points back against the line.
    const double angle = std::atan2(0.8, 0.6);
    EXPECT_NEAR(inserts[0]->GetAngle(), angle + std::acos(-1.0), 1e-9);
    EXPECT_NEAR(inserts[1]->GetAngle(), angle, 1e-9);
    const std::vector<TLWPolyline_*> frames = Of<TLWPolyline_>(d);
    // The negative gap asks for a frame, one closed polyline through the four corners.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0]->IsClosed());
    EXPECT_EQ(frames[0]->VertexList().Count(), 4);
}

TEST_F(Dimensions, ExtentsPickingAndSnapping)
{
    TDimensionAligned_& d = Aligned({0, 0, 0}, {40, 0, 0}, {40, 10, 0});
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    // Before the first build the definition points stand for it.
    EXPECT_TRUE(d.max_min_extents(emax, emin));
    ExpectPoint({40, 10, 0}, emax);
    ExpectPoint({0, 0, 0}, emin);
    d.BuildDimensionBlock();
    d.NotifyChange(&d);
    emax = {-1e9, -1e9, -1e9};
    emin = {1e9, 1e9, 1e9};
    EXPECT_TRUE(d.max_min_extents(emax, emin));
    EXPECT_GE(emax.y, 11.25);

    const TFangContextInfo context = PlainContext();
    // The corners are upper left and lower right. The first box straddles the line at y 10, the
    // second lies in the empty space below it.
    EXPECT_TRUE(d.IsTouchRect3D({19, 11}, {21, 9}, context));
    EXPECT_FALSE(d.IsTouchRect3D({19, 6}, {21, 4}, context));
    EXPECT_FALSE(d.IsInsideRect3D({-100, 100}, {100, -100}, context));

    doc.Globals->OSMode = 64;
    TFangResult result;
    d.ClosestVertex({39, 9}, context, result);
    ASSERT_EQ(result.EList.size(), 1u);
    // The result names the dimension itself, not an entity of its block.
    EXPECT_EQ(result.Entity, &d);
    EXPECT_EQ(result.OsModeFlag, 64);
    ExpectPoint({40, 10, 0}, result.closest_vertex);
    doc.Globals->OSMode = 1;
    // With mode 1 EList gets its entry too, so Entity, not the list, tells whether a point was
    // caught.
    TFangResult none;
    d.ClosestVertex({39, 9}, context, none);
    EXPECT_EQ(none.EList.size(), 1u);
    EXPECT_EQ(none.Entity, nullptr);
}

TEST_F(Dimensions, StyleUseIsFoundInBlocks)
{
    TCAD_DimStyle* style = doc.DimStyles->NewDimStyleEx(QStringLiteral("Bemassung"));
    EXPECT_FALSE(style->IsDimStyleUsed());
    TCAD_Block* block = doc.Blockliste->NewItem();
    block->SetBlockName(QStringLiteral("Kette"));
    // Added to the block's list alone, so the search has to look through the entities of blocks to
    // find it.
    TDimensionAligned_* d = block->EntityList().AddDimensionAligned({10, 5, 0}, {0, 0, 0}, {10, 0, 0});
    d->SetStyleHandle(style->GetDimStyle_Handle());
    EXPECT_TRUE(style->IsDimStyleUsed());
    EXPECT_TRUE(doc.Blockliste->IsDimStyleUsed(style->GetDimStyle_Handle()));
    EXPECT_FALSE(doc.Blockliste->IsDimStyleUsed(style->GetDimStyle_Handle().toLower() + QStringLiteral("x")));

    // In the object tree, dimensions and leaders alike.
    TCAD_DimStyle* other = doc.DimStyles->NewDimStyleEx(QStringLiteral("Hinweis"));
    EXPECT_FALSE(other->IsDimStyleUsed());
    // The entity list two levels below the first floor, reached by taking the first child each
    // time.
    TCAD_EntityList& tree =
        *doc.Floors->GetItem(0)->GetChildList()->GetItem(0)->GetChildList()->GetItem(0)->GetEntities();
    TLeader_* leader = tree.AddLeader(1.0, 0, AxisZ3D);
    leader->SetDimstyleObjHandle(other->GetDimStyle_Handle());
    EXPECT_TRUE(other->IsDimStyleUsed());
    // Cleared so that the next positive answer can only come from the dimension.
    leader->SetDimstyleObjHandle(QString());
    tree.AddDimensionAligned({10, 5, 0}, {0, 0, 0}, {10, 0, 0})->SetStyleHandle(other->GetDimStyle_Handle());
    EXPECT_TRUE(other->IsDimStyleUsed());
}
