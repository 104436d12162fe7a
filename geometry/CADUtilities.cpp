/*
 * Computes on 3D points by value and hit-tests integer screen points, with no state kept between
 * calls. The angle routines build on one another: lengths feed VertexAngle, which feeds
 * CircumRadius and VectorAngleXY, and the latter feeds RotatePointXY. Angles pass between them in
 * degrees and become radians just before sin or cos, whereas NormalizeAngle works in radians.
 * Degenerate input such as coinciding points or a zero axis is caught by early returns before a
 * division could produce non-finite values.
 */
#include "CADUtilities.h"

#include <algorithm>
#include <cmath>

namespace CADUtilities {

bool IsZero(double value)
{
    return std::abs(value) <= ZeroTolerance;
}

bool PointsEqual(const TPoint3D& a, const TPoint3D& b)
{
    return std::abs(a.x - b.x) <= PointTolerance && std::abs(a.y - b.y) <= PointTolerance
           && std::abs(a.z - b.z) <= PointTolerance;
}

TPoint3D Point3D(double x, double y, double z)
{
    return {x, y, z};
}

TPoint3D MakePoint3D(double x, double y, double z)
{
    return {x, y, z};
}

TPoint2D Point2D(double x, double y)
{
    return {x, y};
}

TPoint4D Point4D(const TPoint3D& p, double w)
{
    return {p.x, p.y, p.z, w};
}

TPoint3D AddVector(const TPoint3D& a, const TPoint3D& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

TPoint3D SubtractVector(const TPoint3D& a, const TPoint3D& b)
{
    return {b.x - a.x, b.y - a.y, b.z - a.z};
}

TPoint3D ScaleVector(const TPoint3D& v, double f)
{
    return {v.x * f, v.y * f, v.z * f};
}

TPoint3D NegateVector(const TPoint3D& v)
{
    return {-v.x, -v.y, -v.z};
}

TPoint3D MovePointAlong(const TPoint3D& p, const TPoint3D& dir, double d)
{
    return {p.x + dir.x * d, p.y + dir.y * d, p.z + dir.z * d};
}

double DotProduct(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TPoint3D CrossProduct(const TPoint3D& u, const TPoint3D& v)
{
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

double VectorLength(const TPoint3D& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double Distance(const TPoint3D& a, const TPoint3D& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TPoint3D Normalize(const TPoint3D& v)
{
    const double len = VectorLength(v);
    // Written as a negation so that a NaN length is caught too. Very short vectors also end here,
    // because their squares underflow: (1e-200, 0, 0) has a computed length of 0.
    if (!(len > 0.0))
        return NullPoint3D;
    const double f = 1.0 / len;
    if (!std::isfinite(f))
        return NullPoint3D;
    return {v.x * f, v.y * f, v.z * f};
}

double NormalizeAngle(double a)
{
    if (!std::isfinite(a))
        return a;
    // Stepwise as always for ordinary angles; far-off angles are reduced at once instead of
    // subtracting a turn millions of times (or for ever, where a turn no longer changes the value).
    if (std::abs(a) > 64 * TwoPi)
        a = std::fmod(a, TwoPi);
    // fmod keeps the sign, so a reduced angle may still be negative and needs the second loop. For
    // example, -pi/2 skips this loop and becomes 3*pi/2 in the next one.
    while (a > TwoPi)
        a -= TwoPi;
    while (a < 0)
        a += TwoPi;
    return a;
}

double VertexAngle(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
{
    const double p = Distance(b, c);
    const double q = Distance(a, c);
    const double r = Distance(a, b);
    if (IsZero(p) || IsZero(q))
        return 0.0;
    // Law of cosines, with r as the side opposite c. Rounding can push the quotient just past 1 or
    // -1 for collinear points, where acos would return NaN, hence the clamp. With a = (1,0,0), b =
    // (0,1,0) and c at the origin, k is 0 and the angle 90.
    const double k = std::clamp((p * p + q * q - r * r) / (2 * p * q), -1.0, 1.0);
    return std::acos(k) * 180.0 / Pi;
}

double CircumRadius(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
{
    const double gamma = VertexAngle(a, b, c);
    if (IsZero(gamma))
        return 0.0;
    // Law of sines: a side divided by twice the sine of the opposite angle. Legs 3 and 4 meeting
    // at c give a side of 5 and an angle of 90, so the radius is 2.5.
    return std::abs(Distance(a, b) / (2 * std::sin(gamma * DegToRad)));
}

double VectorAngleXY(const TPoint3D& v)
{
    if (std::abs(v.x) < 1e-8 && std::abs(v.y) < 1e-8 && std::abs(v.z) < 1e-8)
        return 0.0;
    // The reference point lies on +x at the planar length of v. For a nearly vertical v that
    // length vanishes and VertexAngle would see coinciding points, so 1 stands in; (0, 0, 5) then
    // yields 90.
    double h = std::sqrt(v.x * v.x + v.y * v.y);
    if (h < 1e-5)
        h = 1.0;
    double angle = VertexAngle({h, 0, 0}, v, NullPoint3D);
    // VertexAngle cannot tell the two sides of the x axis apart. (0, -2, 0) measures 90 and
    // becomes 270 here.
    if (v.y < 0)
        angle = 360.0 - angle;
    return angle;
}

TPoint3D RotatePointXY(const TPoint3D& centre, const TPoint3D& p, double angleDeg)
{
    if (PointsEqual(p, centre))
        return centre;
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    const double r = std::sqrt(dx * dx + dy * dy);
    // z is passed as 0 because VectorAngleXY would let it alter the angle. With the centre at the
    // origin, (0, 2) turned by 90 has theta 90 and phi pi, which gives (-2, 0).
    const double theta = VectorAngleXY({dx, dy, 0});
    const double phi = (angleDeg + theta) * Pi / 180.0;
    return {centre.x + r * std::cos(phi), centre.y + r * std::sin(phi), centre.z};
}

TPoint3D RotatePointAroundAxis(const TPoint3D& p, const TPoint3D& centre, const TPoint3D& axis,
                               double angleDeg)
{
    const TPoint3D k = Normalize(axis);
    // The exact comparison works because Normalize returns NullPoint3D itself for an unusable
    // axis.
    if (k == NullPoint3D)
        return p;
    const double theta = angleDeg * DegToRad;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const TPoint3D v = p - centre;
    const TPoint3D kxv = CrossProduct(k, v);
    // Rodrigues' formula, which needs k at unit length. (1,0,0) turned by 90 about z through the
    // origin keeps only the cross product term and lands on (0,1,0), up to rounding.
    TPoint3D result = centre;
    result += v * c;
    result += k * (DotProduct(v, k) * (1 - c));
    result += kxv * s;
    return result;
}

TPoint3D ProjectPointOnLine(const TPoint3D& p, const TPoint3D& l1, const TPoint3D& l2)
{
    if (PointsEqual(l1, l2))
        return p;
    const TPoint3D u = Normalize(l2 - l1);
    // Signed distance from l1 along the line, not limited to the stretch between l1 and l2, so the
    // foot may lie beyond either point.
    const double t = DotProduct(u, p - l1);
    return l1 + u * t;
}

double DistancePointLine(const TPoint3D& p, const TPoint3D& l1, const TPoint3D& l2)
{
    return Distance(p, ProjectPointOnLine(p, l1, l2));
}

// The inputs are read again after min has been written, so min and max must not be the same
// objects as c1 or c2.
void NormalizeScreenRect(const QPoint& c1, const QPoint& c2, QPoint& min, QPoint& max)
{
    min = c1;
    if (c2.x() < min.x())
        min.setX(c2.x());
    if (c2.y() < min.y())
        min.setY(c2.y());
    max = c2;
    if (c1.x() > max.x())
        max.setX(c1.x());
    if (c1.y() > max.y())
        max.setY(c1.y());
}

bool PointInRect(const QPoint& p, const QPoint& c1, const QPoint& c2)
{
    QPoint min;
    QPoint max;
    NormalizeScreenRect(c1, c2, min, max);
    return min.x() <= p.x() && p.x() <= max.x() && min.y() <= p.y() && p.y() <= max.y();
}

bool LineTouchesRect(const QPoint& a, const QPoint& b, const QPoint& c1, const QPoint& c2)
{
    QPoint min;
    QPoint max;
    NormalizeScreenRect(c1, c2, min, max);
    const double minX = min.x();
    const double minY = min.y();
    const double maxX = max.x();
    const double maxY = max.y();
    const double ax = a.x();
    const double ay = a.y();
    const double bx = b.x();
    const double by = b.y();
    // Overlapping extents are necessary but not sufficient. In a rectangle from 0 to 10, the
    // segment (-5,8) to (5,18) passes this test, yet its line misses the corner and all the edge
    // tests below fail.
    if (std::max(ax, bx) < minX || std::min(ax, bx) > maxX)
        return false;
    if (std::max(ay, by) < minY || std::min(ay, by) > maxY)
        return false;
    const double dx = bx - ax;
    const double dy = by - ay;
    if (dx != 0) {
        // Offsets are relative to a, and the whole line is tested, not just the segment; the
        // extent checks above make that enough. The fourth edge needs no test, since a line
        // meeting it also meets one of the other three.
        const double y = dy / dx * (minX - ax);
        if (minY - ay <= y && y <= maxY - ay)
            return true;
    }
    if (dy != 0) {
        const double x = dx / dy * (minY - ay);
        if (minX - ax <= x && x <= maxX - ax)
            return true;
    }
    if (dx != 0) {
        const double y = dy / dx * (maxX - ax);
        if (minY - ay <= y && y <= maxY - ay)
            return true;
    }
    // Only a segment of zero length is left to decide here, and it is treated as a point.
    if (dx != 0 || dy != 0)
        return false;
    return minX <= ax && ax <= maxX && minY <= ay && ay <= maxY;
}

bool LineInsideRect(const QPoint& a, const QPoint& b, const QPoint& topLeft, const QPoint& bottomRight)
{
    const auto inside = [&](const QPoint& p) {
        return topLeft.x() <= p.x() && p.x() < bottomRight.x() && topLeft.y() <= p.y()
               && p.y() < bottomRight.y();
    };
    // The rectangle is convex, so two inside ends imply that the whole segment is inside. Corners
    // passed in swapped order make the result false.
    return inside(a) && inside(b);
}

bool PointInRect2D(const TPoint2D& p, double minX, double minY, double maxX, double maxY)
{
    return minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY;
}

bool PointInPolygon(const TPoint3D& p, const TPointList& polygon)
{
    bool inside = false;
    const std::size_t n = polygon.size();
    // j trails i by one, starting at the last vertex to include the closing edge. For an empty
    // polygon n - 1 wraps around, but the loop body never runs.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const TPoint3D& pi = polygon[i];
        const TPoint3D& pj = polygon[j];
        const double lhs = (p.x - pi.x) * (pj.y - pi.y);
        const double rhs = (p.y - pi.y) * (pj.x - pi.x);
        // Counts edges crossed to the right of p, cross-multiplied to avoid a division; the
        // comparison flips with the edge's direction. The half-open y range counts a vertex shared
        // by a rising and a following rising edge once, and skips horizontal edges.
        if (pj.y <= p.y && p.y < pi.y) {
            if (lhs > rhs)
                inside = !inside;
        } else if (pi.y <= p.y && p.y < pj.y) {
            if (lhs < rhs)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace CADUtilities
