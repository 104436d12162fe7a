/*
 * Turns circles, arcs, ellipses and polylines with bulges into lists of points. The basic
 * functions sample around the origin; their At variants call them and then shift the list by the
 * centre. For a polyline, AppendSegment takes one segment at a time: a straight one adds its end
 * point, a bulged one goes through BulgeToArc for centre and radius, ArcAngles for the angles and
 * AppendArc for the points. Counts that depend on a sweep come from PointCount, which gives at
 * least 4, so dividing the sweep by count - 1 cannot divide by zero.
 */
#include "CADCurves.h"

#include "SystemErrors.h"

#include <array>
#include <cmath>
#include <vector>

namespace CADUtilities {

namespace {

constexpr double HalfPi = 1.5707963267948966;

// nearest(x), halves to even, bounded to 4 ... MaxCurvePoints.
int PointCount(double x)
{
    // Written as a negation so that NaN, which fails the comparison, also yields 4 instead of
    // reaching the cast.
    if (!(x >= 4))
        return 4;
    // Must come before the cast: converting a double beyond the range of int is undefined.
    if (x >= MaxCurvePoints)
        return MaxCurvePoints;
    // In the default rounding mode 4.5 gives 4 and 5.5 gives 6.
    return static_cast<int>(std::nearbyint(x));
}

struct TUnitPoint
{
    double c;
    double s;
};

// The n + 1 points of the unit circle for every count a circle can have, computed once: views
// draw thousands of rings with the same few counts. The values are those the circle's own cos and
// sin would give.
const std::vector<TUnitPoint>& UnitCircle(std::uint8_t n)
{
    // Built at the first call, once even with several threads, and only read afterwards, so
    // returned references stay valid. Entry 0 stays empty; 256 entries cover every std::uint8_t,
    // so the index needs no check.
    static const std::array<std::vector<TUnitPoint>, 256> tables = [] {
        std::array<std::vector<TUnitPoint>, 256> result;
        for (int k = 1; k < 256; ++k) {
            const double step = TwoPi / k;
            result[static_cast<std::size_t>(k)].reserve(static_cast<std::size_t>(k) + 1);
            // i includes k, so the last point closes the ring: k = 4 gives 5 points.
            for (int i = 0; i <= k; ++i)
                result[static_cast<std::size_t>(k)].push_back({std::cos(i * step), std::sin(i * step)});
        }
        return result;
    }();
    return tables[n];
}

void MoveBy(TPointList& list, const TPoint3D& centre)
{
    for (TPoint3D& p : list)
        p += centre;
}

void AppendArc(TPointList& out, const TPoint3D& centre, double radius, double start, double end,
               std::uint8_t segments, bool reversed)
{
    const double sweep = end - start;
    // A full turn gets 32 points whatever segments says. Otherwise the share of the turn counts: a
    // quarter turn with 32 segments gets 8 points, both ends included, hence 7 steps.
    const int count = std::abs(sweep - TwoPi) < 1e-6 ? 32 : PointCount(sweep / TwoPi * segments);
    const double step = sweep / (count - 1);
    const Matrix shift = TranslationMatrix(centre);
    TPointList arc(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const double a = start + k * step;
        arc[static_cast<std::size_t>(k)] =
            TransformPoint({radius * std::cos(a), radius * std::sin(a), 0}, shift);
    }
    // The points were computed counter-clockwise; a clockwise segment takes them backwards so that
    // the outline still runs from its first vertex to its second.
    if (reversed)
        out.insert(out.end(), arc.rbegin(), arc.rend());
    else
        out.insert(out.end(), arc.begin(), arc.end());
}

void AppendSegment(TPointList& out, const TZVVertex& from, const TZVVertex& to, std::uint8_t segments)
{
    // A segment is shaped by the bulge of the vertex it starts from; the bulge of its end vertex
    // belongs to the next segment.
    const double bulge = from.GetBulge();
    if (IsZero(bulge)) {
        // The start point is already the last one in out. An arc, in contrast, adds both of its
        // ends and so repeats it.
        out.push_back(to.GetP());
        return;
    }
    TPoint3D centre;
    double radius = 0;
    BulgeToArc(from.GetP(), to.GetP(), bulge, centre, radius);
    double start = 0;
    double end = 0;
    if (bulge > 0) {
        ArcAngles(centre, from.GetP(), to.GetP(), start, end);
        AppendArc(out, centre, radius, start, end, segments, false);
    } else {
        // A negative bulge runs clockwise. Swapping the ends gives the same arc counter-clockwise,
        // as ArcAngles expects, and AppendArc then reverses it.
        ArcAngles(centre, to.GetP(), from.GetP(), start, end);
        AppendArc(out, centre, radius, start, end, segments, true);
    }
}

} // namespace

void ArcPoints(int n, TPointList& list, double radius, double startAngle, double endAngle)
{
    list.clear();
    if (!std::isfinite(radius) || !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return;
    if (startAngle > TwoPi && endAngle > TwoPi) {
        startAngle -= TwoPi;
        endAngle -= TwoPi;
    }
    // An arc across angle 0 gets its end one turn later: 3/2 Pi to Pi/2 becomes 3/2 Pi to 5/2 Pi,
    // a sweep of Pi.
    if (endAngle < startAngle)
        endAngle += TwoPi;
    const double sweep = endAngle - startAngle;
    // For a full circle both ends are among the n points, leaving n - 1 chords, unlike
    // CirclePoints with its n + 1 points. Equal angles give a sweep of 0 and four copies of one
    // point.
    const int count = std::abs(sweep - TwoPi) < 1e-6 ? PointCount(n) : PointCount(sweep / TwoPi * n);
    const double step = sweep / (count - 1);
    list.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double a = startAngle + i * step;
        list[static_cast<std::size_t>(i)] = {radius * std::cos(a), radius * std::sin(a), 0};
    }
}

void ArcPointsAt(const TPoint3D& centre, int n, TPointList& list, double radius, double startAngle,
                 double endAngle)
{
    ArcPoints(n, list, radius, startAngle, endAngle);
    MoveBy(list, centre);
}

void CirclePoints(std::uint8_t n, TPointList& list, double radius)
{
    list.clear();
    if (n == 0)
        return;
    const std::vector<TUnitPoint>& unit = UnitCircle(n);
    list.resize(unit.size());
    for (std::size_t i = 0; i < unit.size(); ++i)
        list[i] = {radius * unit[i].c, radius * unit[i].s, 0};
}

void CirclePointsAt(const TPoint3D& centre, std::uint8_t n, TPointList& list, double radius)
{
    CirclePoints(n, list, radius);
    MoveBy(list, centre);
}

void EllipsePoints(const TPoint3D& majorAxis, TPointList& list, double ratio, double startParam,
                   double endParam)
{
    list.clear();
    if (!std::isfinite(ratio) || !std::isfinite(startParam) || !std::isfinite(endParam))
        return;
    // The loop below puts the major axis on the local Y axis, so parameters are set back a quarter
    // turn to make 0 the end of the major axis.
    double s = startParam - HalfPi;
    double e = endParam - HalfPi;
    if (s > TwoPi && e > TwoPi) {
        s -= TwoPi;
        e -= TwoPi;
    }
    if (e < s)
        e += TwoPi;
    const double sweep = e - s;
    const int n = std::abs(sweep - TwoPi) < 1e-5 ? 33 : PointCount(sweep / TwoPi * 32);
    const double a = Distance(NullPoint3D, majorAxis);
    const double b = ratio * a;
    // Turns local Y onto the major axis. If VectorAngleXY gives 0, phi is -270 degrees, the same
    // as 90: parameter 0 has t = -Pi/2, local point (0, -a), and lands on (a, 0).
    const double phi = (VectorAngleXY(majorAxis) - 270) * DegToRad;
    const double cp = std::cos(phi);
    const double sp = std::sin(phi);
    const double step = sweep / (n - 1);
    list.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = s + i * step;
        const double x = b * std::cos(t);
        const double y = a * std::sin(t);
        list[static_cast<std::size_t>(i)] = {x * cp - y * sp, x * sp + y * cp, majorAxis.z};
    }
}

void EllipsePointsAt(const TPoint3D& centre, const TPoint3D& majorAxis, TPointList& list, double ratio,
                     double startParam, double endParam)
{
    EllipsePoints(majorAxis, list, ratio, startParam, endParam);
    MoveBy(list, centre);
}

void BulgeToArc(const TPoint3D& p1, const TPoint3D& p2, double bulge, TPoint3D& centre, double& radius)
{
    if (bulge == 0)
        return;
    const double c = Distance(p1, p2);
    // Height of the arc over its chord, signed like the bulge. For p1 (0, 0), p2 (2, 0) and bulge
    // 1, c is 2 and s is 1.
    const double s = c * bulge / 2;
    const TPoint3D m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2};
    double alpha = VertexAngle({p1.x + c, p1.y, p1.z}, p2, p1);
    if (!(p2.y > p1.y))
        alpha = 360 - alpha;
    // Direction square to the chord, to its left. In the example alpha is 360 and beta 450
    // degrees, so middle is (1, -1), a point on the arc; with radius 1 the centre becomes (1, 0).
    const double beta = (alpha + 90) / 180 * Pi;
    const TPoint3D middle{m.x - s * std::cos(beta), m.y - s * std::sin(beta), m.z};
    const double r = CircumRadius(p1, p2, middle);
    radius = r;
    if (bulge > 0)
        centre = {middle.x + r * std::cos(beta), middle.y + r * std::sin(beta), middle.z};
    else
        centre = {middle.x - r * std::cos(beta), middle.y - r * std::sin(beta), middle.z};
}

void ArcAngles(const TPoint3D& centre, const TPoint3D& pStart, const TPoint3D& pEnd, double& startAngle,
               double& endAngle)
{
    const double c = Distance(pStart, pEnd);
    // A point level with the centre on its right, from which both angles are measured. Points
    // below the centre are mirrored to the far half: 90 degrees straight down becomes 270.
    const TPoint3D ref{centre.x + c, centre.y, centre.z};
    startAngle = VertexAngle(ref, pStart, centre) * DegToRad;
    if (pStart.y < centre.y)
        startAngle = TwoPi - startAngle;
    endAngle = VertexAngle(ref, pEnd, centre) * DegToRad;
    if (pEnd.y < centre.y)
        endAngle = TwoPi - endAngle;
    // Keeps the sweep from being negative; the end angle may therefore exceed TwoPi.
    if (endAngle < startAngle)
        endAngle += TwoPi;
}

void BulgeVertexListToPointList(const TVertexList& vertices, std::int32_t flags, std::uint8_t segments,
                                TPointList& points)
{
    points.clear();
    const int n = vertices.Count();
    // Straight segments need no more room than this; arcs grow the list.
    points.reserve(static_cast<std::size_t>(n) + 1);
    // Comes after the clear, so points is empty when Items raises for a list without vertices.
    points.push_back(vertices.Items(0).GetP());
    for (int i = 0; i + 1 < n; ++i)
        AppendSegment(points, vertices.Items(i), vertices.Items(i + 1), segments);
    // The closing segment uses the last vertex's bulge and ends on the first vertex again: three
    // straight vertices give four points.
    if (flags & 1)
        AppendSegment(points, vertices.Items(n - 1), vertices.Items(0), segments);
}

} // namespace CADUtilities
