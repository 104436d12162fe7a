// The 3D text node: glyphs from its own font manager, laid out line by line.
#include "GLOutlineGlyphs.h"
#include "GLSpaceTextNode.h"
#include "GLTestViewer.h"
#include "SystemErrors.h"

#include "../shell/ReferencePicture.h"

#include <gtest/gtest.h>

namespace {
// Counts clearly red pixels; the thresholds leave out the white background and the paler blends at
// glyph edges.
int RedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    return count;
}
} // namespace

TEST(SpaceText, SettersGuardTheirValuesAndMarkTheFont)
{
    TGLSpaceText text;
    EXPECT_EQ(text.GetFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(text.Adjust().GetHorz(), haLeft);
    EXPECT_EQ(text.Adjust().GetVert(), vaBaseLine);
    EXPECT_EQ(text.GetCharacterRange(), stcrAll);
    EXPECT_TRUE(text.GetFontChanged());
    // The two setters treat negative input differently: the extrusion throws and keeps its old
    // value, while the deviation reads back as 0.
    EXPECT_THROW(text.SetExtrusion(-1.0f), EAssertionFailed);
    EXPECT_EQ(text.GetExtrusion(), 0.0f);
    text.SetAllowedDeviation(-0.5f);
    EXPECT_EQ(text.GetAllowedDeviation(), 0.0f);
    text.SetText(QStringLiteral("A\nBC"));
    EXPECT_EQ(text.GetLines(), (QStringList{"A", "BC"}));
    // Without an entry there are no metrics.
    float width = 1, height = 1, under = 1;
    // The outputs start at 1, so a sum of 0 shows that the call writes them even when it has no
    // font entry to measure with.
    text.TextMetrics(QString(), width, height, under);
    EXPECT_EQ(width + height + under, 0.0f);
}

// The first frame is what gives the node its font entry and clears the font-changed mark, so both
// are checked only after Render.
TEST(SpaceText, DrawsItsLinesFromTheSharedFontManager)
{
    GLTestViewer view(200, 120);
    view.LookDownOrthogonal(1.0f);
    auto* text = view.Scene.Objects().AddNewChild<TGLSpaceText>();
    text->SetText(QStringLiteral("Talbrix\nSolar"));
    text->SetTextHeight(12.0f);
    text->Adjust().SetHorz(haCenter);
    text->Adjust().SetVert(vaCenter);
    text->Color = {1, 0, 0, 1};
    const QImage shot = view.Render();
    ASSERT_NE(text->FontEntry(), nullptr);
    EXPECT_FALSE(text->GetFontChanged());
    EXPECT_GT(RedPixels(shot), 200);
    ExpectLooksLikeReference(QStringLiteral("space_text.png"), [&] { return shot; });

    view.Viewer.makeCurrent();
    float width = 0, height = 0, under = 0;
    text->TextMetrics(QStringLiteral("Solar"), width, height, under);
    EXPECT_GT(width, 1.0f);
    EXPECT_GT(height, 0.5f);
    // The extent under the base line is given as a negative number, or 0 if nothing hangs below
    // it.
    EXPECT_LE(under, 0.0f);

    // A second node of the same font shares the entry; new characters get their glyphs.
    auto* other = view.Scene.Objects().AddNewChild<TGLSpaceText>();
    other->SetText(QStringLiteral("Qz"));
    view.Render();
    EXPECT_EQ(other->FontEntry(), text->FontEntry());
    // One reference for each of the two nodes: sharing raises the count instead of building a
    // second entry.
    EXPECT_EQ(text->FontEntry()->RefCount, 2);
    // Neither "Talbrix" nor "Solar" has a Q, so finding it through the first node's entry shows
    // that the second node's text extended the shared one.
    EXPECT_NE(text->FontEntry()->glyphMetricsDict->Find(u'Q'), nullptr);
}

TEST(SpaceText, OutlineGlyphsKeepTheirFontsOpenUntilCleared)
{
    GLTestViewer view(40, 40);
    view.Render();
    // Making glyphs creates GL objects, so the viewer's context has to be current before the maker
    // is used.
    view.Viewer.makeCurrent();
    TGLOutlineGlyphMaker maker;
    const TGlyphFont regular{QStringLiteral("DejaVu Sans"), {}, 0.0f, 0.0f};
    const TGlyphFont bold{QStringLiteral("DejaVu Sans"), {fsBold}, 0.0f, 0.0f};
    // The regular font comes twice on purpose: three glyphs are made, yet only two fonts may be
    // open afterwards, regular and bold.
    for (const TGlyphFont& font : {regular, regular, bold}) {
        const TGlyphData glyph = maker.MakeGlyph(font, u'A');
        EXPECT_NE(glyph.Base, 0u);
    }
    EXPECT_EQ(maker.OpenFonts(), 2);
    maker.ClearCache();
    EXPECT_EQ(maker.OpenFonts(), 0);
    // Clearing is not final: the next glyph opens its font again.
    EXPECT_NE(maker.MakeGlyph(regular, u'B').Base, 0u);
}
