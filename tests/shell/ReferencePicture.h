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

    const QString reference = QStringLiteral(TALBRIX_TEST_DATA_DIR "/") + Name;
    if (qEnvironmentVariableIsSet("TALBRIX_UPDATE_REFERENCES")) {
        ASSERT_TRUE(shot.save(reference));
    }
    const QImage expected(reference);
    ASSERT_FALSE(expected.isNull()) << "missing " << reference.toStdString();
    const double share = DifferingShare(shot, expected, 40);
    if (share > 0.005)
        shot.save(TestTempRoot() + QLatin1Char('/') + Name);
    EXPECT_LE(share, 0.005) << Name.toStdString() << " differs from its reference picture";
}
