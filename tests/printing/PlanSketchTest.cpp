// The scale dialog's sketch: the building and its module fields where they lie, seen from above.
#include "PlanSketch.h"

#include <gtest/gtest.h>

namespace {

// Pixels darker than mid grey in the rectangle.
int Dark(const QImage& image, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

} // namespace

TEST(PlanSketchTest, TheFieldsLieWhereTheModelHasThem)
{
    // A building of 40 × 10 m in a picture of 400 × 200: 9.5 pixels a metre, centred.
    TPlanSketch sketch;
    sketch.Length = 40000;
    sketch.Width = 10000;
    sketch.Fields = {QRectF(QPointF(-18000, 500), QPointF(-2000, 4000))}; // left half, above the middle
    const QImage picture = sketch.Draw(QSize(400, 200));
    ASSERT_EQ(picture.size(), QSize(400, 200));
    // The field: left of the middle and above it (y counts up in the model).
    EXPECT_GT(Dark(picture, QRect(60, 70, 120, 20)), 2000);
    EXPECT_EQ(Dark(picture, QRect(220, 70, 120, 20)), 0);
    EXPECT_EQ(Dark(picture, QRect(60, 110, 120, 20)), 0);
    // The building's outline, the picture's margins empty.
    EXPECT_GT(Dark(picture, QRect(9, 100, 3, 1)), 0);
    EXPECT_EQ(Dark(picture, QRect(0, 0, 400, 40)), 0);
    EXPECT_TRUE(sketch.Draw(QSize()).isNull());
    EXPECT_EQ(TPlanSketch().Draw(QSize(40, 20)).pixel(20, 10), qRgb(255, 255, 255));
}
