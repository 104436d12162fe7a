// The comparison of whole pages with their reference pictures: font rendering noise passes, one
// value cut off in its field fails.
#include "ReferencePicture.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// A page of 1280 x 800 with a column of labelled values; the field of row Narrow is Width wide.
QImage Page(int Narrow = -1, int Width = 0)
{
    QWidget page;
    page.setFixedSize(1280, 800);
    page.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    auto* grid = new QGridLayout(&page);
    for (int row = 0; row < 12; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("Überhang Traufe %1").arg(row)), row, 0);
        auto* field = new QLineEdit(QStringLiteral("%1.50 m").arg(row + 3));
        field->setFixedWidth(row == Narrow ? Width : 100);
        grid->addWidget(field, row, 1, Qt::AlignLeft);
    }
    grid->setColumnStretch(2, 1);
    return page.grab().toImage();
}

// Another machine's font rendering: the same glyphs, their edges blended with another gamma.
QImage OtherGamma(const QImage& Picture, double Gamma)
{
    QImage other = Picture.convertToFormat(QImage::Format_RGB32);
    const auto blend = [Gamma](int v) { return int(std::lround(255.0 * std::pow(v / 255.0, Gamma))); };
    for (int y = 0; y < other.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(other.scanLine(y));
        for (int x = 0; x < other.width(); ++x)
            line[x] = qRgb(blend(qRed(line[x])), blend(qGreen(line[x])), blend(qBlue(line[x])));
    }
    return other;
}

TEST(ReferencePictureTest, APageComparisonPassesFontNoiseAndCatchesACutOffValue)
{
    const QImage reference = Page();
    const auto share = [&](const QImage& Shot) { return LargestDifferingTileShare(reference, Shot, 40, 16); };
    EXPECT_EQ(share(Page()), 0.0);
    EXPECT_LE(share(OtherGamma(reference, 0.8)), 0.08);
    EXPECT_LE(share(OtherGamma(reference, 1.25)), 0.08);
    // "6.50 m" in a field too narrow for its unit.
    const QImage cut = Page(3, 38);
    EXPECT_GT(share(cut), 0.08);
    // Spread over the whole page the same cut would pass unseen.
    EXPECT_LT(DifferingShare(reference, cut, 40), 0.005);
}

} // namespace
