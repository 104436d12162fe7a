/*
 * Computes the eight corners of a box and the factors that fit a box into a view. Corner fixes one
 * numbering by bits, which TCubePoints and the corner list functions share. The public scale and
 * zoom functions reduce either limits or cube points to common input: SceneScale works on the X
 * and Y extents alone, while ZoomFactor projects the corners through the caller's function and
 * measures the result in pixels.
 */
#include "CADLimits.h"

#include "SystemErrors.h"

#include <algorithm>
#include <cmath>

namespace {

using CADUtilities::ExtremeStart;

// Corner 0 takes everything from clearBits and corner 7 everything from setBits; corner 5 (binary
// 101) takes x and z from setBits and y from clearBits.
TPoint3D Corner(int i, const TPoint3D& setBits, const TPoint3D& clearBits)
{
    return {(i & 1) ? setBits.x : clearBits.x, (i & 2) ? setBits.y : clearBits.y,
            (i & 4) ? setBits.z : clearBits.z};
}

// A NaN coordinate fails the comparison and is skipped. If no coordinate is at or below
// ExtremeStart, ExtremeStart itself comes back.
template <class Get> double Smallest(const std::array<TPoint3D, 8>& corners, Get get)
{
    double v = ExtremeStart;
    for (const TPoint3D& p : corners)
        if (get(p) <= v)
            v = get(p);
    return v;
}

template <class Get> double Largest(const std::array<TPoint3D, 8>& corners, Get get)
{
    double v = -ExtremeStart;
    for (const TPoint3D& p : corners)
        if (get(p) >= v)
            v = get(p);
    return v;
}

double SceneScale(double ex, double ey, int width, int height)
{
    if (std::abs(ex) <= 1e-16 && std::abs(ey) <= 1e-16)
        return 1.0;
    // A view without pixels has nothing to fit into.
    if (width <= 0 || height <= 0)
        return 1.0;
    const double w = width;
    const double h = height;
    // The scale counts the longer side of the view as 100 units, so the shorter side has 100 / r
    // or 100 * r of them.
    const double r = w / h;
    // A zero Y extent makes height / ey infinite: the width decides.
    const bool heightDecides = std::abs(ey) > 1e-16 && w >= ex * (h / ey);
    // For 800 x 400 pixels and extents of 100 x 100, r is 2 and the height needs only 400 of the
    // 800 pixels in width, so the height decides: 100 / (2 * 100) = 0.5.
    if (heightDecides)
        return r <= 1 ? 100.0 / ey : 100.0 / (r * ey);
    // With extents of 400 x 100 in the same view, fitting the height would take 1600 pixels in
    // width, so the width decides: 100 / 400 = 0.25.
    return r <= 1 ? 100.0 / ((h / w) * ex) : 100.0 / ex;
}

double ZoomFactor(const TPointList& corners, int width, int height, const Matrix& M,
                  const TProjectPoint& project)
{
    double minX = ExtremeStart;
    double minY = ExtremeStart;
    double maxX = -ExtremeStart;
    double maxY = -ExtremeStart;
    // The projected corners are whole pixels, so a small box may collapse to a single pixel in one
    // direction or both.
    for (const TPoint3D& c : corners) {
        const QPoint s = project(c, M);
        minX = std::min<double>(minX, s.x());
        minY = std::min<double>(minY, s.y());
        maxX = std::max<double>(maxX, s.x());
        maxY = std::max<double>(maxY, s.y());
    }
    // Every corner on one pixel says nothing about the drawing's size (a view not set up yet):
    // the scale stays as it is.
    if (maxX == minX && maxY == minY)
        return 1.0;
    // A direction without extent counts as one pixel, which avoids a division by zero and normally
    // leaves the decision to the other direction.
    const double sy = maxY == minY ? height : height / (maxY - minY);
    const double sx = maxX == minX ? width : width / (maxX - minX);
    // The smaller factor keeps both directions inside, and 0.95 leaves a margin. A projection of
    // 400 x 200 pixels in a view of 800 x 600 gives 2 and 3, hence 1.9.
    return 0.95 * std::abs(sx >= sy ? sy : sx);
}

} // namespace

// All three maxima come before the minima. The arguments share one type, so the compiler does not
// notice a swapped order.
void TCAD_ViewDimensions::Init(long double XMax, long double YMax, long double ZMax, long double XMin,
                               long double YMin, long double ZMin)
{
    FX.Init(XMax, XMin);
    FY.Init(YMax, YMin);
    FZ.Init(ZMax, ZMin);
}

void TCubePoints::Initialize(const TPoint3D& emin, const TPoint3D& emax)
{
    for (int i = 0; i < 8; ++i)
        FCorners[static_cast<std::size_t>(i)] = Corner(i, emax, emin);
}

void TCubePoints::GetCorner(int i, TPoint3D& p) const
{
    // Checked before p is written, so a bad index leaves p as it was.
    if (i < 0 || i > 7)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
    p = FCorners[static_cast<std::size_t>(i)];
}

void TCubePoints::Transform(const Matrix& M)
{
    for (TPoint3D& c : FCorners) {
        // The copy is needed because c.x is overwritten before c.y and c.z are computed from the
        // old x. Points are row vectors, with the translation in row 3. The corners change in
        // place, so repeated calls add up.
        const TPoint3D p = c;
        c.x = p.x * M.val[0][0] + p.y * M.val[1][0] + p.z * M.val[2][0] + M.val[3][0];
        c.y = p.x * M.val[0][1] + p.y * M.val[1][1] + p.z * M.val[2][1] + M.val[3][1];
        c.z = p.x * M.val[0][2] + p.y * M.val[1][2] + p.z * M.val[2][2] + M.val[3][2];
    }
}

// Scans all corners, as this and the other extremes must hold after Transform too: half a turn
// about Z moves corner 0 from the smallest x to the largest.
double TCubePoints::MinX() const
{
    return Smallest(FCorners, [](const TPoint3D& p) { return p.x; });
}

double TCubePoints::MinY() const
{
    return Smallest(FCorners, [](const TPoint3D& p) { return p.y; });
}

double TCubePoints::MinZ() const
{
    return Smallest(FCorners, [](const TPoint3D& p) { return p.z; });
}

double TCubePoints::MaxX() const
{
    return Largest(FCorners, [](const TPoint3D& p) { return p.x; });
}

double TCubePoints::MaxY() const
{
    return Largest(FCorners, [](const TPoint3D& p) { return p.y; });
}

double TCubePoints::MaxZ() const
{
    return Largest(FCorners, [](const TPoint3D& p) { return p.z; });
}

namespace CADUtilities {

void CubeCornerPoints(const std::array<TPoint3D, 2>& box, TPointList& list)
{
    // The maximum goes first, as the source for set bits, which gives the same corner order as
    // TCubePoints::Initialize.
    BoxCornerPoints(box[1], box[0], list);
}

void BoxCornerPoints(const TPoint3D& a, const TPoint3D& b, TPointList& list)
{
    // Earlier content of list is replaced. a and b must not refer to elements of list, since they
    // are read again after the first corners are written.
    list.resize(8);
    for (int i = 0; i < 8; ++i)
        list[static_cast<std::size_t>(i)] = Corner(i, a, b);
}

void LimitsCornerPoints(const TCAD_ViewDimensions& dims, TPointList& list)
{
    const TPoint3D lo{static_cast<double>(dims.X().GetMin()), static_cast<double>(dims.Y().GetMin()),
                      static_cast<double>(dims.Z().GetMin())};
    const TPoint3D hi{static_cast<double>(dims.X().GetMax()), static_cast<double>(dims.Y().GetMax()),
                      static_cast<double>(dims.Z().GetMax())};
    BoxCornerPoints(hi, lo, list);
}

void TransformedCubeCornerPoints(const TPoint3D& a, const TPoint3D& b, const Matrix& M, TPointList& list)
{
    BoxCornerPoints(a, b, list);
    for (TPoint3D& p : list)
        p = TransformPoint(p, M);
}

double SceneScaleWithLimits(const TCAD_ViewDimensions& dims, int width, int height)
{
    // Subtracts in long double and narrows only the difference, which keeps small extents far from
    // the origin more exact.
    return SceneScale(static_cast<double>(dims.X().GetMax() - dims.X().GetMin()),
                      static_cast<double>(dims.Y().GetMax() - dims.Y().GetMin()), width, height);
}

double SceneScaleWithCubePoints(const TCubePoints& cube, int width, int height)
{
    return SceneScale(cube.MaxX() - cube.MinX(), cube.MaxY() - cube.MinY(), width, height);
}

double ZoomFactorWithLimits(const TCAD_ViewDimensions& dims, int width, int height, const Matrix& M,
                            const TProjectPoint& project)
{
    const long double ex = dims.X().GetMax() - dims.X().GetMin();
    const long double ey = dims.Y().GetMax() - dims.Y().GetMin();
    // Tested in drawing units before anything is projected. Z does not count: a box with extent in
    // Z alone also gives 1.
    if (std::abs(ex) <= 1e-16L && std::abs(ey) <= 1e-16L)
        return 1.0;
    TPointList corners;
    LimitsCornerPoints(dims, corners);
    return ZoomFactor(corners, width, height, M, project);
}

double ZoomFactorWithCubePoints(const TCubePoints& cube, int width, int height, const Matrix& M,
                                const TProjectPoint& project)
{
    if (std::abs(cube.MaxX() - cube.MinX()) <= 1e-16 && std::abs(cube.MaxY() - cube.MinY()) <= 1e-16)
        return 1.0;
    const TPointList corners(cube.Corners().begin(), cube.Corners().end());
    return ZoomFactor(corners, width, height, M, project);
}

} // namespace CADUtilities
