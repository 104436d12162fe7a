// The formula markup: groups of normal, raised and lowered text, symbol letters, and the layout
// numbers of the picture.
#include "metaexpr.h"
#include "ReportComponents.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct Rendered
{
    std::vector<TFormelRun> runs;
    int offset = 0;
    QPoint extent;
    int mmOffset = 0;
};

Rendered Render(const QString& text, int size = 12)
{
    TFormelExpression expression;
    expression.Font.setPointSize(size);
    expression.Text = text;
    expression.MyMetafile().Width = 100;
    expression.MyMetafile().Height = 20;
    expression.RenderMetaFile();
    return {expression.Runs(), expression.OffsetHeight(), expression.MyMetafile().GetExtendPoint(),
            expression.MyMetafile().GetMMOffsetHeight()};
}

int Advance(const QString& text, int size)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(metaexpr::Nearest(size * 96.0 / 72.0));
    return metaexpr::Nearest(QFontMetricsF(font).horizontalAdvance(text));
}

} // namespace

TEST(metaexpr, FontSizeTwelveGivesOffsetSmallSizeAndLoweredLine)
{
    const Rendered rendered = Render(QStringLiteral("l\\\\{|kx} [m]"));
    EXPECT_EQ(rendered.offset, 3);
    ASSERT_EQ(rendered.runs.size(), 3u);
    const TFormelRun& l = rendered.runs[0];
    const TFormelRun& kx = rendered.runs[1];
    const TFormelRun& unit = rendered.runs[2];
    EXPECT_EQ(l.Text, QStringLiteral("l"));
    EXPECT_EQ(l.Y, 3);
    EXPECT_EQ(l.Size, 12);
    EXPECT_EQ(kx.Text, QStringLiteral("kx"));
    EXPECT_EQ(kx.Size, 7);
    EXPECT_EQ(kx.Y, 11);
    EXPECT_EQ(kx.X, Advance(QStringLiteral("l"), 12));
    EXPECT_EQ(unit.Text, QStringLiteral(" [m]"));
    EXPECT_EQ(unit.X, kx.X + Advance(QStringLiteral("kx"), 7));
    EXPECT_EQ(unit.Y, 3);
    // 3 units of a 96 dpi reference are 79.375 hundredths of a millimetre.
    EXPECT_EQ(rendered.mmOffset, 79);
}

TEST(metaexpr, GroupsAndEdgeCases)
{
    // Empty: nothing drawn, the extent is the small height of the 16 px font.
    const Rendered empty = Render(QString());
    EXPECT_TRUE(empty.runs.empty());
    EXPECT_EQ(empty.extent, QPoint(0, 9));
    // Without an opener: one normal line, braces and bars as they stand.
    const Rendered plain = Render(QStringLiteral("q = {a|b}"));
    ASSERT_EQ(plain.runs.size(), 1u);
    EXPECT_EQ(plain.runs[0].Text, QStringLiteral("q = {a|b}"));
    EXPECT_EQ(plain.runs[0].Y, 3);
    EXPECT_EQ(plain.extent, QPoint(Advance(plain.runs[0].Text, 12), 3 + 9));
    // Opening with the opener: the lowered text starts at x 0.
    const Rendered lowered = Render(QStringLiteral("\\\\{|0,W} ="));
    ASSERT_EQ(lowered.runs.size(), 2u);
    EXPECT_EQ(lowered.runs[0].X, 0);
    EXPECT_EQ(lowered.runs[0].Size, 7);
    // A raised text longer than the lowered one: the next group starts after the raised text.
    const Rendered both = Render(QStringLiteral("A\\\\{hoch|t}B"));
    ASSERT_EQ(both.runs.size(), 4u);
    EXPECT_EQ(both.runs[1].Text, QStringLiteral("hoch"));
    EXPECT_EQ(both.runs[1].Y, 0);
    EXPECT_EQ(both.runs[2].X, both.runs[1].X);
    EXPECT_EQ(both.runs[3].X, both.runs[1].X + Advance(QStringLiteral("hoch"), 7));
}

TEST(metaexpr, SymbolLettersBecomeGreek)
{
    const Rendered sigma = Render(QStringLiteral("\\#s\\\\{|vorh} "));
    ASSERT_GE(sigma.runs.size(), 2u);
    EXPECT_EQ(sigma.runs[0].Text, QStringLiteral("σ"));
    EXPECT_TRUE(sigma.runs[0].Symbol);
    EXPECT_EQ(sigma.runs[1].Text, QStringLiteral("vorh"));
    const struct
    {
        char letter;
        const char16_t* greek;
    } letters[] = {{'s', u"σ"}, {'m', u"μ"}, {'g', u"γ"}, {'p', u"π"}, {'y', u"ψ"}, {'D', u"Δ"}, {'1', u"1"}};
    for (const auto& c : letters)
        EXPECT_EQ(QString(TFormelExpression::SymbolLetter(QLatin1Char(c.letter))),
                  QString::fromUtf16(c.greek));
    // An escape at the very end draws the text before it and nothing more.
    const Rendered dangling = Render(QStringLiteral("ab\\#"));
    ASSERT_EQ(dangling.runs.size(), 1u);
    EXPECT_EQ(dangling.runs[0].Text, QStringLiteral("ab"));
}

TEST(metaexpr, RenderIntoAReportImageAtTripleSize)
{
    ReportImage image(QStringLiteral("imageQ"));
    image.DesignMM = QRectF(67.7, 0, 9.3, 5.0);
    metaexpr::RenderFormelToImage(QStringLiteral("q ="), image, QFont(QStringLiteral("Arial"), 10));
    EXPECT_TRUE(image.Image.isNull());
    ASSERT_FALSE(image.Picture.isNull());
    // 9.3 × 5 mm are 35 × 19 screen pixels, tripled.
    EXPECT_EQ(image.Picture.boundingRect(), QRect(0, 0, 105, 57));
}

// A formula's picture is the same whatever text the program drew before: the font engine fits
// small glyphs to the pixel grid as the text drawn last leaves it, so a report that followed
// another one printed its formulas a little differently.
TEST(metaexpr, AFormulasPictureDoesNotDependOnTextDrawnBefore)
{
    const QString formula = QStringLiteral("F\\\\{|Sog,parallel} = B * l * q\\\\{|Sog} \\#s");
    const auto picture = [&formula] {
        ReportImage image(QStringLiteral("imageF"));
        image.DesignMM = QRectF(0, 0, 60.0, 6.0);
        metaexpr::RenderFormelToImage(formula, image, QFont(QStringLiteral("Arial"), 10));
        return QByteArray(image.Picture.data(), image.Picture.size());
    };
    const QByteArray first = picture();
    for (const int pixels : {12, 30, 59}) {
        QImage canvas(400, 100, QImage::Format_RGB32);
        QPainter painter(&canvas);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(pixels);
        painter.setFont(font);
        painter.drawText(10, 80, formula);
        painter.end();
        EXPECT_EQ(picture(), first) << "after text of " << pixels << " pixels";
    }
}
