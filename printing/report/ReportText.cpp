/*
 * Measures and breaks text in millimetres by laying it out at one fixed resolution and converting
 * the pixels back. Wrap goes the other way and turns its width into reference pixels once, so its
 * comparisons need no conversion.
 */
#include "ReportText.h"

#include <QFontMetricsF>
#include <QImage>

namespace {

constexpr double ReferenceDpi = 1200.0;
constexpr double MMPerInch = 25.4;

// Metrics on an image of the reference resolution (the screen's resolution would vary by machine).
QFontMetricsF Metrics(const QFont& font)
{
    // Made once on first use and shared by later calls; the metrics take just the resolution from
    // it, so one pixel is enough. 1200 dpi comes to 47244 dots per metre.
    static const QImage reference = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(ReferenceDpi / MMPerInch * 1000.0);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return QFontMetricsF(font, &reference);
}

double ToMM(double px)
{
    return px / ReferenceDpi * MMPerInch;
}

} // namespace

namespace ReportText {

double LineHeightMM(const QFont& font)
{
    return ToMM(Metrics(font).lineSpacing());
}

double WidthMM(const QFont& font, const QString& text)
{
    return ToMM(Metrics(font).horizontalAdvance(text));
}

QStringList Wrap(const QFont& font, const QString& text, double widthMM)
{
    const QFontMetricsF metrics = Metrics(font);
    // 50.8 mm are 2 inches, so 2400 reference pixels.
    const double limit = widthMM / MMPerInch * ReferenceDpi;
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (const QString& word : words) {
            // Blanks in a row split into empty words, which put the blanks back between words
            // here.
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= limit || candidate.isEmpty()) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line = word;
            // A word wider than the line is cut where it no longer fits (at least one letter a line).
            while (line.size() > 1 && metrics.horizontalAdvance(line) > limit) {
                // The whole line is known to be too wide, so the search starts one letter shorter.
                // A cut of at least 1 shortens the line on each pass, which ends the loop even at
                // width 0; the rest may still take the next words.
                qsizetype cut = line.size() - 1;
                while (cut > 1 && metrics.horizontalAdvance(line.left(cut)) > limit)
                    --cut;
                lines << line.left(cut);
                line.remove(0, cut);
            }
        }
        lines << line;
    }
    return lines;
}

QFont ScaledFont(const QFont& font, double pxPerMM, double deviceDpi)
{
    QFont scaled = font;
    // 12 pt at 10 px per mm are 42.3 pixels, which a 96 dpi device draws at 31.75 pt. The font
    // must be sized in points, as pointSizeF is -1 for one sized in pixels.
    const double pixels = font.pointSizeF() / 72.0 * MMPerInch * pxPerMM;
    scaled.setPointSizeF(qMax(0.1, pixels * 72.0 / deviceDpi));
    return scaled;
}

} // namespace ReportText
