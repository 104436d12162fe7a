#include "metaexpr.h"

#include "ReportComponents.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace {

const QString Opener = QStringLiteral("\\\\{");
const QString SymbolEscape = QStringLiteral("\\#");
// The size in pixels the outlines of the formulas' letters are taken at.
constexpr int OutlinePixels = 2048;

// A font size in points as the height in pixels a 96 dpi screen gives it.
int PixelHeight(int pointSize)
{
    return metaexpr::Nearest(std::abs(pointSize) * double(TMyMetafile::ReferenceDpi) / 72.0);
}

} // namespace

namespace metaexpr {

int Nearest(double value)
{
    return int(std::nearbyint(value));
}

void RenderFormelToImage(const QString& text, ReportImage& image, const QFont& font, bool enlarge)
{
    TFormelExpression expression;
    expression.Font = font;
    const int factor = enlarge ? 3 : 1;
    expression.Font.setPointSizeF(font.pointSizeF() * factor);
    expression.Text = text;
    const double pxPerMM = TMyMetafile::ReferenceDpi / 25.4;
    expression.MyMetafile().Width = Nearest(image.DesignMM.width() * pxPerMM) * factor;
    expression.MyMetafile().Height = Nearest(image.DesignMM.height() * pxPerMM) * factor;
    expression.RenderMetaFile();
    image.Picture = expression.MyMetafile();
    image.Image = QImage();
}

} // namespace metaexpr

TFormelExpression::TFormelExpression()
    : FMyMetaFile(std::make_unique<TMyMetafile>())
{}

QChar TFormelExpression::SymbolLetter(QChar letter)
{
    // The Symbol font's Latin letters in the order a..z and A..Z.
    static const QString lower = QStringLiteral("αβχδεφγηιϕκλμνοπθρστυϖωξψζ");
    static const QString upper = QStringLiteral("ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ");
    const char16_t code = letter.unicode();
    if (code >= u'a' && code <= u'z')
        return lower.at(code - u'a');
    if (code >= u'A' && code <= u'Z')
        return upper.at(code - u'A');
    return letter;
}

void TFormelExpression::SplitNextGroup()
{
    FnText.clear();
    FhText.clear();
    FtText.clear();
    const qsizetype opener = s1.indexOf(Opener);
    if (opener < 0) {
        FnText = s1;
        s1.clear();
        return;
    }
    FnText = s1.left(opener);
    s1.remove(0, opener + Opener.size());
    const qsizetype bar = s1.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        FhText = s1.left(bar);
        s1.remove(0, bar + 1);
    }
    const qsizetype close = s1.indexOf(QLatin1Char('}'));
    if (close < 0) {
        FtText = s1;
        s1.clear();
        return;
    }
    FtText = s1.left(close);
    s1.remove(0, close + 1);
}

int TFormelExpression::DrawPlain(int x, int y, const QString& text, int size, bool symbol)
{
    if (text.isEmpty())
        return FPen.x();
    QFont font = Font;
    font.setPixelSize(std::max(1, PixelHeight(size)));
    const QFontMetricsF metrics(font);
    if (FMetaFileCanvas) {
        // Outlines, not text: a recorded picture would rescale its fonts to each device's resolution.
        // They are taken at a large size and scaled down: at a small size the font engine fits them
        // to the pixel grid, and how depends on the text it drew before anywhere in the program, so
        // the same formula came out differently after another report.
        QFont large = font;
        large.setPixelSize(OutlinePixels);
        QPainterPath outline;
        outline.addText(QPointF(0, 0), large, text);
        const double scale = double(font.pixelSize()) / OutlinePixels;
        const QTransform place(scale, 0, 0, scale, x, y + metrics.ascent());
        FMetaFileCanvas->fillPath(place.map(outline), Qt::black);
    }
    FRuns.push_back({x, y, size, text, symbol});
    FPen = QPoint(x + metaexpr::Nearest(metrics.horizontalAdvance(text)), y);
    return FPen.x();
}

int TFormelExpression::DrawTextRun(int x, int y, const QString& text, int size)
{
    QString rest = text;
    qsizetype escape;
    while ((escape = rest.indexOf(SymbolEscape)) >= 0) {
        x = DrawPlain(x, y, rest.left(escape), size, false);
        const QString letter = rest.mid(escape + SymbolEscape.size(), 1);
        if (!letter.isEmpty())
            x = DrawPlain(x, y, QString(SymbolLetter(letter.at(0))), size, true);
        rest.remove(0, escape + SymbolEscape.size() + letter.size());
    }
    if (!rest.isEmpty())
        DrawPlain(x, y, rest, size, false);
    return FPen.x();
}

void TFormelExpression::RenderMetaFile()
{
    TMyMetafile& metafile = *FMyMetaFile;
    FRuns.clear();
    FPen = QPoint(0, 0);
    QPainter canvas(&metafile);
    canvas.setRenderHint(QPainter::TextAntialiasing);
    canvas.setPen(Qt::black);
    FMetaFileCanvas = &canvas;
    const int size = metaexpr::Nearest(Font.pointSizeF());
    FOffsetHeight = metaexpr::Nearest(std::abs(size * 0.25));
    const int smallSize = metaexpr::Nearest(size * SmallCharFact);
    s1 = Text;
    int start = 0;
    while (!s1.isEmpty()) {
        SplitNextGroup();
        // Raised and lowered text start together where the pen stands after the normal text; the next
        // group starts after the longer of them.
        const int c = DrawTextRun(start, FOffsetHeight, FnText, size);
        start = DrawTextRun(c, 0, FhText, smallSize);
        const int pen =
            DrawTextRun(c, metaexpr::Nearest(std::abs(2.0 * size / 3.0) + FOffsetHeight), FtText, smallSize);
        if (pen > start)
            start = pen;
    }
    metafile.FExtendPoint =
        QPoint(FPen.x(), FPen.y() + metaexpr::Nearest(std::abs(PixelHeight(size) * SmallCharFact)));
    FMetaFileCanvas = nullptr;
    canvas.end();
    // The picture spans the whole metafile, so it scales into its image as one frame.
    metafile.setBoundingRect(QRect(0, 0, std::max(1, metafile.Width), std::max(1, metafile.Height)));
    const double heightMM100 = metafile.Height / double(TMyMetafile::ReferenceDpi) * 2540.0;
    metafile.FMMOffsetHeight =
        metafile.Height > 0 ? metaexpr::Nearest(heightMM100 * FOffsetHeight / metafile.Height) : 0;
}
