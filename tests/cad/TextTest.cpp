// Single-line texts, with glyphs made by a stand-in.
#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADText.h"

#include <gtest/gtest.h>

namespace {
class Texts : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // Dereferences the result at once, so the text must not be empty: AddText returns null for an
    // empty one.
    TText_& Add(const QString& text, const TPoint3D& p1 = {10, 20, 0}, const TPoint3D& align = {})
    {
        return *list.AddText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, p1, align, text, QStringLiteral("Standard"), 5.0,
                             0.0, 0.0, 0, 0, 0);
    }

    // Declared before the list, which points to it, so that the list and its texts are destroyed
    // while the document still exists.
    TCAD_Document doc{std::make_unique<MetricGlyphs>()};
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

// An alignment point at the origin counts as not given and is replaced by the insertion point. An
// empty string makes no entity at all.
TEST_F(Texts, AlignmentPointDefaultsToTheInsertionPoint)
{
    EXPECT_EQ(Add(QStringLiteral("a")).GetAlign_pt(), (TPoint3D{10, 20, 0}));
    EXPECT_EQ(Add(QStringLiteral("a"), {1, 1, 0}, {5, 5, 0}).GetAlign_pt(), (TPoint3D{5, 5, 0}));
    EXPECT_EQ(list.AddText(1, 1.0, 0, AxisZ3D, 0, 0, {}, {}, QString(), {}, 1, 0, 0, 0, 0, 0), nullptr);
}

TEST_F(Texts, EmptyTextAcquiresNoFont)
{
    // The factory makes a text without a string, which AddText would refuse. With no characters to
    // draw, AcquireFont leaves the font manager empty.
    TCAD_Entity* made = list.NewItem(ekText);
    auto* text = dynamic_cast<TText_*>(made);
    ASSERT_NE(text, nullptr);
    text->AcquireFont();
    EXPECT_EQ(text->TextFontEntry(), nullptr);
    EXPECT_EQ(doc.FontManager().Count(), 0);
}

TEST_F(Texts, MeasuresItsGlyphs)
{
    TText_& text = Add(QStringLiteral("agb"));
    double width = 0, bottom = 0, top = 0;
    text.MeasureText(text.GetTextStr(), width, bottom, top);
    // Measuring reads the acquired font entry; before AcquireFont there is none, and the width
    // stays 0.
    EXPECT_EQ(width, 0.0);
    text.AcquireFont();
    ASSERT_NE(text.TextFontEntry(), nullptr);
    text.MeasureText(text.GetTextStr(), width, bottom, top);
    // Three glyphs at 0.6 on average give 1.8. Bottom and top are measured from the baseline, so a
    // descent is negative.
    EXPECT_NEAR(width, 1.8, 1e-6);
    EXPECT_NEAR(top, 0.7, 1e-6);
    EXPECT_NEAR(bottom, -0.2, 1e-6);
    // A new character is made when the text grows.
    text.SetTextStr(QStringLiteral("agbz"));
    // Called again after the change, since the entry has to gain the glyph for z.
    text.AcquireFont();
    EXPECT_NE(text.TextFontEntry()->glyphMetricsDict->Find(u'z'), nullptr);
    // The text lets its entry go with itself.
    list.Clear();
    // The last text using the entry is gone, so the manager drops it. The reference to the text is
    // invalid from here on.
    EXPECT_EQ(doc.FontManager().Count(), 0);
}

// Unknown codes fall back to left and to the baseline, as 9 and 7 show.
TEST_F(Texts, AlignmentCodes)
{
    TText_& text = Add(QStringLiteral("a"));
    for (std::uint8_t code : {0, 3, 4, 5, 9}) {
        text.SetHor_Align(code);
        // The cast prints a number; a std::uint8_t would be printed as a character.
        EXPECT_EQ(text.Horz(), haLeft) << int(code);
    }
    text.SetHor_Align(1);
    EXPECT_EQ(text.Horz(), haCenter);
    text.SetHor_Align(2);
    EXPECT_EQ(text.Horz(), haRight);
    const std::pair<std::uint8_t, TGLTextVertAdjust> vert[] = {
        {0, vaBaseLine}, {1, vaBottom}, {2, vaCenter}, {3, vaTop}, {7, vaBaseLine}};
    for (const auto& [code, expected] : vert) {
        text.SetFlag73(code);
        EXPECT_EQ(text.Vert(), expected) << int(code);
    }
}

TEST_F(Texts, SettersNotifyChangesOnly)
{
    TText_& text = Add(QStringLiteral("a"));
    int changes = 0, data = 0;
    text.OnChange = [&changes](TObject*) { ++changes; };
    text.OnDataChange = [&data](TObject*) { ++data; };
    text.SetTextStr(QStringLiteral("b"));
    text.SetTextHeight(2.0);
    text.SetTextStr(QStringLiteral("b"));
    // Two real changes are counted; setting "b" a second time is silent.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(data, 0);
}

TEST_F(Texts, MoveExtentsSnappingAndHits)
{
    TText_& text = Add(QStringLiteral("a"), {10, 20, 0}, {30, 20, 0});
    // Both points move by the same vector, so the text keeps its alignment.
    text.Move_({1, 2, 0});
    EXPECT_EQ(text.GetP1(), (TPoint3D{11, 22, 0}));
    EXPECT_EQ(text.GetAlign_pt(), (TPoint3D{31, 22, 0}));
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    EXPECT_TRUE(text.max_min_extents(emax, emin));
    // With no font acquired, the extents come from the insertion point; the alignment point at x =
    // 31 does not widen them.
    EXPECT_EQ(emax, (TPoint3D{11, 22, 0}));

    const TFangContextInfo context = PlainContext();
    // The window encloses both points and still reports no touch.
    EXPECT_FALSE(text.IsTouchRect3D({0, 0}, {100, 100}, context));
    EXPECT_FALSE(text.Is_Point_Inside_Object3D({11, 22}, context));
    doc.Globals->OSMode = 64;
    TFangResult result;
    // The cursor is one unit beside the insertion point, and the result snaps onto it.
    text.ClosestVertex({12, 22}, context, result);
    EXPECT_EQ(result.Entity, &text);
    EXPECT_EQ(result.closest_vertex, (TPoint3D{11, 22, 0}));
    // A fresh result has an empty candidate list, so a size of 1 means that one query adds the
    // text once.
    TFangResult atAlignment;
    text.ClosestVertex({12, 22}, context, atAlignment);
    EXPECT_EQ(atAlignment.EList.size(), 1u);
}

TEST_F(Texts, BlocksTellWhetherAStyleIsUsed)
{
    TCAD_Style* style = doc.Styles->NewStyle(QStringLiteral("Schrift"));
    EXPECT_FALSE(style->IsStyleUsed());
    TCAD_Block* block = doc.Blockliste->NewItem();
    block->EntityList().AddText(1, 1.0, 0, AxisZ3D, 0, 0, {}, {}, QStringLiteral("x"),
                                QStringLiteral("Schrift"), 1, 0, 0, 0, 0, 0);
    // The text exists only inside a block and names the style by its name, so the search has to go
    // through the block lists as well.
    EXPECT_TRUE(style->IsStyleUsed());
}
