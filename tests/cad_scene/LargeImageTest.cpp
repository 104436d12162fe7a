// Images of large pictures in mappings of their own: laid out, turned and converted as QImage's own.
#include "LargeImage.h"

#include <QRandomGenerator>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Pixels of every alpha, premultiplied as GL leaves them, from a fixed seed.
QImage Noise(QImage image, bool opaque)
{
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = random.generate();
            image.setPixel(x, y, opaque ? pixel | 0xff000000 : qPremultiply(pixel));
        }
    return image;
}
} // namespace

TEST(LargeImage, ALargeImageIsLaidOutAsQImagesOwn)
{
    // A tile of a report's drawing; odd widths pad their rows.
    for (const QSize size : {QSize(1264, 1512), QSize(1001, 700), QSize(3, 3), QSize(1501, 1401)}) {
        SCOPED_TRACE(size.width());
        for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
            QImage made = LargeImage::Make(size, format);
            const QImage own(size, format);
            ASSERT_EQ(made.size(), size);
            EXPECT_EQ(made.format(), format);
            EXPECT_EQ(made.bytesPerLine(), own.bytesPerLine());
            made.fill(Qt::blue);
            EXPECT_EQ(made.pixel(size.width() - 1, size.height() - 1), qRgb(0, 0, 255));
        }
    }
    EXPECT_TRUE(LargeImage::Make(QSize(0, 10), QImage::Format_RGB32).isNull());
}

// An image made in memory has every page of its pixels there before anything is written into it.
TEST(LargeImage, AnImageMadeInMemoryHasItsPagesThere)
{
    for (const QSize size : {QSize(1242, 1512), QSize(40, 30)}) {
        SCOPED_TRACE(size.width());
        const QImage made = LargeImage::MakeInMemory(size, QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(made.size(), size);
        EXPECT_EQ(made.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(made.bytesPerLine(), QImage(size, QImage::Format_ARGB32_Premultiplied).bytesPerLine());
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const std::uintptr_t from = std::uintptr_t(made.constBits()) & ~(page - 1);
        const std::uintptr_t to = std::uintptr_t(made.constBits()) + std::uintptr_t(made.sizeInBytes());
        std::vector<unsigned char> resident((to - from + page - 1) / page);
        ASSERT_EQ(mincore(reinterpret_cast<void*>(from), to - from, resident.data()), 0);
        EXPECT_TRUE(
            std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; }));
    }
}

TEST(LargeImage, FlippedAndConvertedAsQImageDoesIt)
{
    for (const bool opaque : {true, false}) {
        SCOPED_TRACE(opaque);
        const QImage pixels = Noise(QImage(1264, 1512, QImage::Format_ARGB32_Premultiplied), opaque);
        QImage made = LargeImage::Make(pixels.size(), pixels.format());
        for (int y = 0; y < pixels.height(); ++y)
            std::copy_n(pixels.constScanLine(y), pixels.bytesPerLine(), made.scanLine(y));
        LargeImage::FlipVertically(made);
        EXPECT_EQ(made, pixels.mirrored());
        const QImage converted = LargeImage::ToRGB32(made);
        EXPECT_EQ(converted.format(), QImage::Format_RGB32);
        EXPECT_EQ(converted, pixels.mirrored().convertToFormat(QImage::Format_RGB32));
    }
    // An odd number of rows keeps its middle one.
    QImage odd = Noise(LargeImage::Make(QSize(1200, 701), QImage::Format_ARGB32_Premultiplied), false);
    const QImage before = odd.copy();
    LargeImage::FlipVertically(odd);
    EXPECT_EQ(odd, before.mirrored());
}

TEST(LargeImage, TheMemoryOfAnImageGoneServesTheNextOfALikeSize)
{
    // Of a size no other test makes: the memory kept is the process's.
    const QSize size(1700, 1900);
    const auto make = [](QSize made) { return LargeImage::Make(made, QImage::Format_ARGB32_Premultiplied); };
    quintptr gone = 0;
    {
        QImage first = make(size);
        first.fill(Qt::red);
        gone = quintptr(first.constBits());
    }
    QImage next = make(size);
    EXPECT_EQ(quintptr(next.constBits()), gone);
    EXPECT_EQ(next.bytesPerLine(), QImage(size, QImage::Format_ARGB32_Premultiplied).bytesPerLine());
    // An image alive keeps its memory.
    const QImage beside = make(size);
    EXPECT_NE(quintptr(beside.constBits()), gone);
    // One far smaller does not take a large one's.
    quintptr large = 0;
    {
        const QImage big = make(QSize(3000, 2000));
        large = quintptr(big.constBits());
    }
    QImage small = make(QSize(1024, 600));
    EXPECT_NE(quintptr(small.constBits()), large);
    small.fill(Qt::blue);
    next.fill(Qt::green);
    EXPECT_EQ(small.pixel(1023, 599), qRgb(0, 0, 255));
    EXPECT_EQ(next.pixel(size.width() - 1, size.height() - 1), qRgb(0, 255, 0));
}
