// The screen's halving of a drawing: each 2 × 2 block of pixels becomes the rounded mean of each of
// its channels, whatever the pixels and the image's format; an odd last row or column is dropped.
#include "ImageResample.h"
#include "PropertyParameters.h"

#include <QImage>
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <string>

namespace {

// The mean of the block, channel by channel, as the definition says.
QRgb Mittel(QRgb a, QRgb b, QRgb c, QRgb d)
{
    const auto kanal = [&](int (*wert)(QRgb)) { return (wert(a) + wert(b) + wert(c) + wert(d) + 2) / 4; };
    return qRgba(kanal(qRed), kanal(qGreen), kanal(qBlue), kanal(qAlpha));
}

// The image of that size and format from the pixels, row by row.
QImage Bild(int breite, int hoehe, QImage::Format format, const std::vector<QRgb>& pixel)
{
    QImage bild(breite, hoehe, QImage::Format_ARGB32);
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x)
            bild.setPixel(x, y, pixel[size_t(y * breite + x)]);
    return bild.convertToFormat(format);
}

// Where the halved image differs from the means of the blocks; empty where it does not. An image
// without a whole block halves into nothing.
std::string Abweichung(const QImage& bild)
{
    const QImage argb = bild.convertToFormat(QImage::Format_ARGB32);
    const QImage halb = Print_ReportModul::HalveImage(bild);
    const QSize groesse(bild.width() / 2, bild.height() / 2);
    if (groesse.isEmpty())
        return halb.isNull() ? std::string() : "an image where there is no whole block";
    if (halb.size() != groesse)
        return "the size " + std::to_string(halb.width()) + "x" + std::to_string(halb.height());
    for (int y = 0; y < halb.height(); ++y)
        for (int x = 0; x < halb.width(); ++x)
            if (halb.pixel(x, y)
                != Mittel(argb.pixel(2 * x, 2 * y), argb.pixel(2 * x + 1, 2 * y),
                          argb.pixel(2 * x, 2 * y + 1), argb.pixel(2 * x + 1, 2 * y + 1)))
                return "the pixel " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

} // namespace

TEST(HalveImage, EachBlockIsTheRoundedMeanOfEachChannel)
{
    CheckProperty(
        "HalveImage",
        [] {
            const int breite = *rc::gen::inRange(1, 12);
            const int hoehe = *rc::gen::inRange(1, 12);
            const QImage::Format format = *rc::gen::element(QImage::Format_RGB32, QImage::Format_ARGB32,
                                                            QImage::Format_ARGB32_Premultiplied);
            // Channels near the ends of their range as well as anywhere.
            const auto kanal =
                rc::gen::oneOf(rc::gen::element(0, 1, 2, 253, 254, 255), rc::gen::inRange(0, 256));
            const auto pixel = rc::gen::apply([](int r, int g, int b, int a) { return qRgba(r, g, b, a); },
                                              kanal, kanal, kanal, kanal);
            const std::vector<QRgb> pixels =
                *rc::gen::container<std::vector<QRgb>>(size_t(breite * hoehe), pixel);
            RC_ASSERT(Abweichung(Bild(breite, hoehe, format, pixels)) == std::string());
        },
        PropertyParameters(200, 20));
}

// The extremes of each channel, an odd size whose last row and column are dropped, and a single
// column that has no whole block.
TEST(HalveImage, TheExtremesOfEachChannelAndOddSizes)
{
    const QRgb weiss = qRgba(255, 255, 255, 255);
    const struct
    {
        int Breite;
        int Hoehe;
        QImage::Format Format;
        std::vector<QRgb> Pixel;
    } faelle[] = {
        {2, 2, QImage::Format_ARGB32, {weiss, weiss, weiss, weiss}},
        {2,
         2,
         QImage::Format_ARGB32,
         {qRgba(255, 0, 1, 0), qRgba(0, 255, 2, 255), qRgba(1, 1, 0, 1), qRgba(254, 254, 254, 254)}},
        {3,
         3,
         QImage::Format_RGB32,
         {qRgb(255, 0, 255), qRgb(0, 255, 0), qRgb(1, 1, 1), qRgb(254, 254, 254), qRgb(2, 3, 4),
          qRgb(5, 6, 7), qRgb(8, 9, 10), qRgb(11, 12, 13), qRgb(14, 15, 16)}},
        {1, 3, QImage::Format_ARGB32, {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)}},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(Abweichung(Bild(fall.Breite, fall.Hoehe, fall.Format, fall.Pixel)), "")
            << fall.Breite << "x" << fall.Hoehe;
}

// A drawing as large as a report's is halved in bands of rows on several threads: each band, the
// last short one and the dropped odd row among them, holds the means of its blocks.
TEST(HalveImage, ALargeDrawingHalvedInBands)
{
    for (const QSize groesse : {QSize(1600, 1200), QSize(1203, 1001)}) {
        std::vector<QRgb> pixel(size_t(groesse.width() * groesse.height()));
        quint32 zufall = 12345;
        for (QRgb& p : pixel) {
            zufall = zufall * 1664525u + 1013904223u;
            p = zufall;
        }
        EXPECT_EQ(Abweichung(Bild(groesse.width(), groesse.height(), QImage::Format_ARGB32, pixel)), "")
            << groesse.width() << "x" << groesse.height();
    }
}
