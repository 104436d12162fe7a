// Drawing extents, box corners and fitting a box into a view.
#include "CADLimits.h"

#include "SystemErrors.h"

#include <gtest/gtest.h>

using namespace CADUtilities;

namespace {

// Checks drawing extents, the corner points of a box and the factors that fit a box into a view,
// with numbers small enough to follow by hand. This helper takes each axis as minimum and maximum
// and hands them to Init, which wants all maxima first. The corner tests hold the free functions
// and the cube class to one common corner order. The fitting tests give the same box once as
// limits and once as cube points and expect the same factor from both.
TCAD_ViewDimensions Dims(double xMin, double xMax, double yMin, double yMax, double zMin = 0, double zMax = 0)
{
    TCAD_ViewDimensions d;
    d.Init(xMax, yMax, zMax, xMin, yMin, zMin);
    return d;
}

// A plain top view: screen X = world x, screen Y = world y.
QPoint TopView(const TPoint3D& p, const Matrix& M)
{
    // The casts cut off the fraction. The tests that use this view project whole numbers with the
    // identity matrix, so nothing is lost.
    const TPoint3D q = TransformPoint(p, M);
    return {static_cast<int>(q.x), static_cast<int>(q.y)};
}

} // namespace

TEST(ViewDimensions, InitTakesTheMaximaFirst)
{
    TCAD_ViewDimensions d;
    // Extents that were never initialised read as 0.
    EXPECT_EQ(d.X().GetMin(), 0);
    EXPECT_EQ(d.Z().GetMax(), 0);
    d.Init(10, 20, 30, 1, 2, 3);
    EXPECT_EQ(d.X().GetMin(), 1);
    EXPECT_EQ(d.X().GetMax(), 10);
    EXPECT_EQ(d.Y().GetMin(), 2);
    EXPECT_EQ(d.Y().GetMax(), 20);
    EXPECT_EQ(d.Z().GetMin(), 3);
    EXPECT_EQ(d.Z().GetMax(), 30);
    TCAD_ViewDimensions copy;
    copy.Assign(d);
    EXPECT_EQ(copy.Y().GetMax(), 20);
    TCAD_ViewDimension one;
    // A single axis takes its maximum first as well.
    one.Init(5, -5);
    EXPECT_EQ(one.GetMin(), -5);
    EXPECT_EQ(one.GetMax(), 5);
    EXPECT_EQ(CADLimits::ModelSpaceName, QStringLiteral("Modellbereich"));
    EXPECT_EQ(CADLimits::DefaultGroupName, QStringLiteral("Standard"));
    EXPECT_EQ(CADLimits::ErrCannotDeleteLType, QStringLiteral("Can not delete LType"));
}

TEST(BoxCorners, CornerOrder)
{
    TPointList list;
    // x changes fastest, then y, then z: bit 0 of the index picks the x value, bit 1 the y value
    // and bit 2 the z value. Index 5 has bits 0 and 2 set and gives (10, 2, 30).
    LimitsCornerPoints(Dims(1, 10, 2, 20, 3, 30), list);
    const TPointList expected{{1, 2, 3},  {10, 2, 3},  {1, 20, 3},  {10, 20, 3},
                              {1, 2, 30}, {10, 2, 30}, {1, 20, 30}, {10, 20, 30}};
    EXPECT_EQ(list, expected);
    CubeCornerPoints({TPoint3D{1, 2, 3}, TPoint3D{10, 20, 30}}, list);
    EXPECT_EQ(list, expected);
    // From a where the bit is set: a is the maximum here.
    BoxCornerPoints({10, 20, 30}, {1, 2, 3}, list);
    EXPECT_EQ(list, expected);
    // The maximum is passed first here too, and the shift by 1 applies to each corner: (1, 2, 3)
    // comes out as (2, 3, 4).
    TransformedCubeCornerPoints({10, 20, 30}, {1, 2, 3}, TranslationMatrix({1, 1, 1}), list);
    EXPECT_EQ(list.front(), (TPoint3D{2, 3, 4}));
    EXPECT_EQ(list.back(), (TPoint3D{11, 21, 31}));

    TCubePoints cube;
    TPoint3D c;
    // Before Initialize the corner is the null point, not an error.
    cube.GetCorner(7, c);
    EXPECT_EQ(c, NullPoint3D);
    cube.Initialize({1, 2, 3}, {10, 20, 30});
    for (int i = 0; i < 8; ++i) {
        cube.GetCorner(i, c);
        EXPECT_EQ(c, expected[static_cast<std::size_t>(i)]);
    }
    EXPECT_THROW(cube.GetCorner(8, c), EListError);
    EXPECT_EQ(cube.MinY(), 2);
    EXPECT_EQ(cube.MaxZ(), 30);
}

TEST(BoxCorners, CubeTransformIgnoresTheProjectivePart)
{
    TCubePoints cube;
    cube.Initialize({2, 2, 2}, {4, 4, 4});
    Matrix m = TranslationMatrix({1, 0, 0});
    // A division by this element would halve the result. The expected values are the plain shifted
    // ones, 2 + 1 = 3 and 4 + 1 = 5.
    m.val[3][3] = 2;
    cube.Transform(m);
    EXPECT_EQ(cube.MinX(), 3);
    EXPECT_EQ(cube.MaxX(), 5);
    EXPECT_EQ(cube.MaxY(), 4);
}

TEST(Fitting, SceneScale)
{
    const struct
    {
        TCAD_ViewDimensions dims;
        int width;
        int height;
        // Pixels per unit on the side that decides, times the shorter view side over the longer
        // one. The first row gives 100 / 100 * 100 / 400 = 0.25, the second 100 / 200 * 100 / 400
        // = 0.125. Without a size or without pixels the scale is 1.
        double scale;
    } rows[] = {
        {Dims(0, 200, 0, 100), 400, 100, 0.25},  // the height decides
        {Dims(0, 200, 0, 100), 100, 400, 0.125}, // the width decides
        {Dims(0, 200, 0, 100), 100, 100, 0.5},   // width decides, r = 1
        {Dims(0, 100, 0, 200), 100, 100, 0.5},   // height decides, r = 1
        {Dims(5, 5, 7, 7), 400, 100, 1},         // no size
        {Dims(0, 200, 3, 3), 400, 100, 0.5},     // no Y extent: the width decides
        {Dims(0, 200, 0, 100), 0, 0, 1},         // no pixels
    };
    for (const auto& r : rows) {
        EXPECT_DOUBLE_EQ(SceneScaleWithLimits(r.dims, r.width, r.height), r.scale)
            << r.width << "x" << r.height;
        TCubePoints cube;
        cube.Initialize(
            {static_cast<double>(r.dims.X().GetMin()), static_cast<double>(r.dims.Y().GetMin()), 0},
            {static_cast<double>(r.dims.X().GetMax()), static_cast<double>(r.dims.Y().GetMax()), 0});
        EXPECT_DOUBLE_EQ(SceneScaleWithCubePoints(cube, r.width, r.height), r.scale);
    }
}

TEST(Fitting, ZoomFactor)
{
    const Matrix m = IdentityMatrix;
    // 200 x 100 screen pixels into 400 x 400: sx = 2, sy = 4; the smaller wins.
    EXPECT_DOUBLE_EQ(ZoomFactorWithLimits(Dims(0, 200, 0, 100), 400, 400, m, TopView), 0.95 * 2);
    TCubePoints cube;
    // The same box as above; the factor 0.95 leaves a margin around the drawing.
    cube.Initialize({0, 0, 0}, {200, 100, 0});
    EXPECT_DOUBLE_EQ(ZoomFactorWithCubePoints(cube, 400, 400, m, TopView), 0.95 * 2);
    // Extents of no size: 1 from both, without projecting.
    int calls = 0;
    // Counts the projections, so the test can tell an early return from a result that merely
    // happens to be 1.
    const TProjectPoint counting = [&calls](const TPoint3D& p, const Matrix& M) {
        ++calls;
        return TopView(p, M);
    };
    // Only x and y matter for the size: the extent from 0 to 9 in z does not count.
    EXPECT_EQ(ZoomFactorWithLimits(Dims(3, 3, 4, 4, 0, 9), 400, 400, m, counting), 1);
    TCubePoints flat;
    flat.Initialize({3, 4, 0}, {3, 4, 9});
    EXPECT_EQ(ZoomFactorWithCubePoints(flat, 400, 400, m, counting), 1);
    EXPECT_EQ(calls, 0);
    // Every corner on one screen X: sx is the width itself.
    const TProjectPoint column = [](const TPoint3D& p, const Matrix&) {
        return QPoint(7, static_cast<int>(p.y));
    };
    // The width on screen is 0, so sx is 50 instead of a division by zero; sy = 400 / 1000 = 0.4
    // is smaller and wins.
    EXPECT_DOUBLE_EQ(ZoomFactorWithLimits(Dims(0, 200, 0, 1000), 50, 400, m, column), 0.95 * 0.4);
    // Here sy = 40000 / 1000 = 40, so the substitute sx = 30 is the smaller one.
    EXPECT_DOUBLE_EQ(ZoomFactorWithLimits(Dims(0, 200, 0, 1000), 30, 40000, m, column), 0.95 * 30);
}
