#pragma once

// Reference pictures of windows: drawn with a fixed style and font, compared with a tolerance so
// that font rendering noise does not count. TALBRIX_UPDATE_REFERENCES=1 writes them anew.

#include "TestHelpers.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// Pixels whose channels differ by more than Tolerance.
inline double DifferingShare(const QImage& A, const QImage& B, int Tolerance)
{
    if (A.size() != B.size())
        return 1.0;
    const QImage a = A.convertToFormat(QImage::Format_RGB32);
    const QImage b = B.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(la[x]) - qRed(lb[x])) > Tolerance
                || std::abs(qGreen(la[x]) - qGreen(lb[x])) > Tolerance
                || std::abs(qBlue(la[x]) - qBlue(lb[x])) > Tolerance)
                ++differing;
    }
    return double(differing) / (double(a.width()) * a.height());
}

// Pixels other than the background of the top left corner.
inline int DrawnPixels(const QImage& Picture)
{
    const QRgb background = Picture.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < Picture.height(); ++y)
        for (int x = 0; x < Picture.width(); ++x)
            drawn += Picture.pixel(x, y) != background;
    return drawn;
}

// The largest share of pixels differing by more than Tolerance in any Tile x Tile square. Font
// rendering noise spreads thinly over a picture; a value cut off or a field moved gathers in one
// place, where it stands out however large the rest of the picture is.
inline double LargestDifferingTileShare(const QImage& A, const QImage& B, int Tolerance, int Tile)
{
    if (A.size() != B.size())
        return 1.0;
    double largest = 0;
    for (int y = 0; y < A.height(); y += Tile)
        for (int x = 0; x < A.width(); x += Tile) {
            const QRect square = QRect(x, y, Tile, Tile) & A.rect();
            largest = std::max(largest, DifferingShare(A.copy(square), B.copy(square), Tolerance));
        }
    return largest;
}

// Compares Shot with the reference picture Name in the test data folder by Judge (the share it
// finds, at most Limit); TALBRIX_UPDATE_REFERENCES=1 writes the reference anew. A differing shot is
// kept in the test's temporary folder.
inline void ExpectMatchesReference(const QString& Name, const QImage& Shot,
                                   const std::function<double(const QImage&, const QImage&)>& Judge,
                                   double Limit)
{
    const QString reference = QStringLiteral(TALBRIX_TEST_DATA_DIR "/") + Name;
    if (qEnvironmentVariableIsSet("TALBRIX_UPDATE_REFERENCES")) {
        ASSERT_TRUE(Shot.save(reference));
    }
    const QImage expected(reference);
    ASSERT_FALSE(expected.isNull()) << "missing " << reference.toStdString();
    const double share = Judge(Shot, expected);
    if (share > Limit)
        Shot.save(TestTempRoot() + QLatin1Char('/') + Name);
    EXPECT_LE(share, Limit) << Name.toStdString() << " differs from its reference picture";
}

// Draws what Make returns with the Fusion style and DejaVu Sans 8 pt, and compares it with the
// reference picture Name in the test data folder.
inline void ExpectLooksLikeReference(const QString& Name, const std::function<QImage()>& Make)
{
    const QFont savedFont = QApplication::font();
    const QString savedStyle = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    const QImage shot = Make();
    QApplication::setFont(savedFont);
    QApplication::setStyle(QStyleFactory::create(savedStyle));
    ExpectMatchesReference(
        Name, shot, [](const QImage& A, const QImage& B) { return DifferingShare(A, B, 40); }, 0.005);
}

// Compares a picture of a whole window with the reference picture Name, square by square (16 x 16
// pixels), so that one cut-off value counts as much on a full page as on a small dialog.
inline void ExpectWindowLooksLikeReference(const QString& Name, const QImage& Shot)
{
    ExpectMatchesReference(
        Name, Shot, [](const QImage& A, const QImage& B) { return LargestDifferingTileShare(A, B, 40, 16); },
        0.08);
}
