/*
 * Turns cones, flat ring sectors and torus sectors into lists of straight edges and tests these
 * against a selection rectangle on the screen. A builder makes the edges around the z axis from
 * slice counts, radii and angles. AllInside or AnyTouches then projects both ends of an edge with
 * map_fn and M and tests the resulting screen line. The exported tests each join one builder with
 * one of these two checks, and without a map_fn they report no hit.
 */
#include "ArrowHitTests.h"

#include "CADUtilities.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ArrowHitTests {
namespace {
constexpr double Pi = std::numbers::pi;

double Radians(double degrees)
{
    return degrees * Pi / 180.0;
}

bool AllInside(const std::vector<TEdge>& edges, const QPoint& P1, const QPoint& P2, const Matrix& M,
               const coord_convert& map_fn)
{
    if (!map_fn)
        return false;
    QPoint lo, hi;
    // The corners are put in order once, before the loop, because P1 and P2 may come from a drag
    // in any direction.
    CADUtilities::NormalizeScreenRect(P1, P2, lo, hi);
    return std::all_of(edges.begin(), edges.end(), [&](const TEdge& e) {
        return CADUtilities::LineInsideRect(map_fn(e[0], &M), map_fn(e[1], &M), lo, hi);
    });
}

bool AnyTouches(const std::vector<TEdge>& edges, const QPoint& P1, const QPoint& P2, const Matrix& M,
                const coord_convert& map_fn)
{
    if (!map_fn)
        return false;
    // Stops at the first edge that touches; an empty edge list touches nothing.
    return std::any_of(edges.begin(), edges.end(), [&](const TEdge& e) {
        return CADUtilities::LineTouchesRect(map_fn(e[0], &M), map_fn(e[1], &M), P1, P2);
    });
}
} // namespace

std::vector<TEdge> ConeEdges(int slices, int stacks, double height, double topRadius, double bottomRadius)
{
    std::vector<TEdge> edges;
    if (slices <= 0 || stacks <= 0)
        return edges;
    // Height and radius change linearly with the stack: with bottom radius 4, top radius 0, height
    // 10 and 2 stacks, stack 1 lies at z = 5 with radius 2.
    const auto point = [&](int slice, int stack) {
        const double z = stack * height / stacks;
        const double r = bottomRadius + (topRadius - bottomRadius) * stack / stacks;
        const double a = 2.0 * Pi * slice / slices;
        return TPoint3D{r * std::cos(a), r * std::sin(a), z};
    };
    // Starts at 1 and ends before stacks, so the two rims get no circle of their own, and a single
    // stack gives only the lines from bottom to top. The modulo joins the last slice to the first.
    // With 8 slices and 3 stacks this makes 16 edges and the loop below 24.
    for (int k = 1; k < stacks; ++k) {
        for (int i = 0; i < slices; ++i)
            edges.push_back({point(i, k), point((i + 1) % slices, k)});
    }
    for (int i = 0; i < slices; ++i) {
        for (int k = 0; k < stacks; ++k)
            edges.push_back({point(i, k), point(i, k + 1)});
    }
    return edges;
}

std::vector<TEdge> RingSectorEdges(int slices, int rings, double sweep, double startAngle, double outerRadius,
                                   double innerRadius)
{
    std::vector<TEdge> edges;
    if (slices <= 0)
        return edges;
    // A sweep beyond a full turn in either direction becomes +360, so -400 is no longer negative
    // at the next check.
    if (sweep < -360.0 || sweep > 360.0)
        sweep = 360.0;
    // The same sector is described from its other end: start 90 with sweep -30 becomes start 60
    // with sweep 30.
    if (sweep < 0.0) {
        sweep = -sweep;
        startAngle -= sweep;
    }
    const bool fullRing = sweep == 360.0;
    const auto at = [&](int i, double radius) {
        const double a = Radians(startAngle + sweep * i / slices);
        return TPoint3D{radius * std::cos(a), radius * std::sin(a), 0.0};
    };
    const auto arc = [&](double radius) {
        for (int i = 0; i < slices; ++i)
            edges.push_back({at(i, radius), at(i + 1, radius)});
    };
    // A ring without width or without subdivisions shrinks to the outer arc. Returning here also
    // keeps rings = 0 away from the division in radius.
    if (outerRadius == innerRadius || rings <= 0) {
        arc(outerRadius);
        return edges;
    }
    // Runs from the outer to the inner radius: 10 and 4 with 3 rings give 10, 8, 6 and 4.
    const auto radius = [&](int k) { return outerRadius - k * (outerRadius - innerRadius) / rings; };
    for (int k = 0; k <= rings; ++k)
        arc(radius(k));
    // On a full ring the last angle falls on the first, so its radial line would be made twice. An
    // open sector needs the extra one for its second border.
    const int angles = fullRing ? slices : slices + 1;
    for (int i = 0; i < angles; ++i) {
        for (int k = 0; k < rings; ++k)
            edges.push_back({at(i, radius(k)), at(i, radius(k + 1))});
    }
    return edges;
}

std::vector<TEdge> TorusSectorEdges(int segments, int sides, double startAngle, double endAngle,
                                    double tubeRadius, double mainRadius)
{
    std::vector<TEdge> edges;
    if (segments <= 0 || sides <= 0)
        return edges;
    double from = 2.0 * Pi - Radians(startAngle);
    const double to = 2.0 * Pi - Radians(endAngle);
    if (endAngle > startAngle)
        from += 2.0 * Pi;
    // phi runs round the z axis and psi round the tube. With main radius 10 and tube radius 2,
    // ring goes from 12 at psi = 0 to 8 on the inner side. The minus on y undoes the 2 * Pi -
    // angle above: startAngle 90 gives sin(phi) = -1 and so a point on the positive y side.
    const auto point = [&](int segment, int side) {
        const double phi = from + (to - from) * segment / segments;
        const double psi = 2.0 * Pi * side / sides;
        const double ring = mainRadius + tubeRadius * std::cos(psi);
        return TPoint3D{ring * std::cos(phi), -ring * std::sin(phi), tubeRadius * std::sin(psi)};
    };
    // The edges follow the sweep, one chain for each side, and none goes round the tube. Segment s
    // + 1 reaches the end angle itself, so there is no wrap as in the cone.
    for (int s = 0; s < segments; ++s) {
        for (int t = 0; t < sides; ++t)
            edges.push_back({point(s, t), point(s + 1, t)});
    }
    return edges;
}

// M goes to map_fn together with each point, so the edges can stay in the cone's own frame with
// its axis on z.
bool IsConeInsideRect(int slices, int stacks, const QPoint& P1, const QPoint& P2, const Matrix& M,
                      const coord_convert& map_fn, double height, double topRadius, double bottomRadius)
{
    return AllInside(ConeEdges(slices, stacks, height, topRadius, bottomRadius), P1, P2, M, map_fn);
}

bool IsConeTouchRect(int slices, int stacks, const QPoint& P1, const QPoint& P2, const Matrix& M,
                     const coord_convert& map_fn, double height, double topRadius, double bottomRadius)
{
    return AnyTouches(ConeEdges(slices, stacks, height, topRadius, bottomRadius), P1, P2, M, map_fn);
}

bool IsRingSectorInsideRect(int slices, int rings, const QPoint& P1, const QPoint& P2, const Matrix& M,
                            const coord_convert& map_fn, double sweep, double startAngle, double outerRadius,
                            double innerRadius)
{
    return AllInside(RingSectorEdges(slices, rings, sweep, startAngle, outerRadius, innerRadius), P1, P2, M,
                     map_fn);
}

bool IsRingSectorTouchRect(int slices, int rings, const QPoint& P1, const QPoint& P2, const Matrix& M,
                           const coord_convert& map_fn, double sweep, double startAngle, double outerRadius,
                           double innerRadius)
{
    return AnyTouches(RingSectorEdges(slices, rings, sweep, startAngle, outerRadius, innerRadius), P1, P2, M,
                      map_fn);
}

bool IsTorusSectorTouchRect(int segments, int sides, const QPoint& P1, const QPoint& P2, const Matrix& M,
                            const coord_convert& map_fn, double startAngle, double endAngle,
                            double tubeRadius, double mainRadius)
{
    return AnyTouches(TorusSectorEdges(segments, sides, startAngle, endAngle, tubeRadius, mainRadius), P1, P2,
                      M, map_fn);
}
} // namespace ArrowHitTests
