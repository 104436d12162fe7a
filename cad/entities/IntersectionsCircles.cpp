// Circles, arcs and bulge arcs against each other, in one plane, in parallel planes or in planes
// that cross.
#include "Intersections.h"

#include <cmath>
#include <functional>

namespace Intersections {

namespace {

TPoint3D CrossProduct(const TPoint3D& a, const TPoint3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Uses OnCurveTol because p and the list come from cutting two different circles, so equal points
// can differ slightly.
bool AnyMatches(const TPoint3D& p, const TPoint3DList& list)
{
    for (const TPoint3D& q : list)
        if (SamePoint(p, q, OnCurveTol))
            return true;
    return false;
}

// Keeps the points of a working list that pass a test on the OCS copy of curve 2.
using TOcsTest = std::function<bool(const TPoint3D& ocsPoint)>;

// Captures by value, since the test is called after this function has returned. C and the tested
// point are both in the arc's own OCS.
TOcsTest ArcTest(const TPoint3D& C, double R, double startAngle, double endAngle)
{
    return [=](const TPoint3D& p) { return PassesArcFilter(p, C, R, startAngle, endAngle, EqualTol); };
}

TOcsTest ChordTest(const TPoint3D& P0, const TPoint3D& P1, bool counterClockwise)
{
    return [=](const TPoint3D& p) { return PassesChordFilter(p, P0, P1, counterClockwise); };
}

// The full circles, then the points on curve 2 only.
bool CircleThenFilter(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                      double R1, double R2, const TOcsTest& onCurve2, TPoint3DList& List)
{
    // The unfiltered points go to a list of their own, because IntersectCircleCircle appends to
    // the list it gets and rejected points must not reach the caller.
    TPoint3DList W;
    if (!IntersectCircleCircle(C1, E1, C2, E2, R1, R2, W))
        return false;
    for (const TPoint3D& p : W)
        if (onCurve2(ToOcs(E2, p)))
            List.Add(p);
    return List.Count() > 0;
}

// The full circles, then the points on both curves: both points when both pass both tests, else
// the first or the second that does.
bool CircleThenBothFilters(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                           double R1, double R2, const TOcsTest& onCurve1, const TOcsTest& onCurve2,
                           TPoint3DList& List)
{
    TPoint3DList W;
    if (!IntersectCircleCircle(C1, E1, C2, E2, R1, R2, W))
        return false;
    // A true result means W holds at least one point, so W[0] can be read. W[1] may be absent, and
    // the short circuit keeps a1 and b1 from reading it then.
    const bool two = W.Count() > 1;
    const bool a0 = onCurve1(ToOcs(E1, W[0]));
    const bool a1 = two && onCurve1(ToOcs(E1, W[1]));
    const bool b0 = onCurve2(ToOcs(E2, W[0]));
    const bool b1 = two && onCurve2(ToOcs(E2, W[1]));
    // A point counts when both of its own flags hold: with a0, b0 and b1 true but a1 false, only
    // the first is added.
    if (a0 && a1 && b0 && b1) {
        List.Assign(W);
    } else if (a0 && b0) {
        List.Add(W[0]);
    } else if (a1 && b1) {
        List.Add(W[1]);
    } else {
        return false;
    }
    return true;
}

} // namespace

bool IntersectPlanes(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                     TPoint3D& Point, TPoint3D& Dir)
{
    // The normals must be unit vectors, so that k is the cosine of the angle between the planes
    // and 1 - k * k the squared sine.
    const double k = Dot(N1, N2);
    // Equal or opposite normals: the planes do not cross.
    if (SamePoint(N1, N2) || std::abs(1 - k * k) <= EqualTol)
        return false;
    Dir = CrossProduct(N1, N2);
    // C1.z and C2.z are the distances of the planes from the origin along their normals, because
    // the centres are in OCS. The weights make Dot(N1, Point) equal C1.z and Dot(N2, Point) equal
    // C2.z: normals (0,0,1) and (1,0,0) with heights 5 and 3 give k = 0 and the point (3,0,5).
    const double c1 = (C1.z - C2.z * k) / (1 - k * k);
    const double c2 = (C2.z - C1.z * k) / (1 - k * k);
    Point = N1 * c1 + N2 * c2;
    return true;
}

// Centres come in the OCS of their own circle; the points found are appended to List in world
// coordinates.
bool IntersectCircleCircle(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                           double R1, double R2, TPoint3DList& List)
{
    const bool sameNormal = SamePoint(E1, E2);
    if (sameNormal || SamePoint(E1, -E2)) {
        // Parallel planes: the second centre in the OCS of the first circle.
        const TPoint3D C2o = sameNormal ? C2 : ToOcs(E1, ToWorld(E2, C2));
        const TPoint3D D = C2o - C1;
        // Circles in distinct parallel planes do not meet.
        if (std::abs(D.z) > EqualTol)
            return false;
        const double dist = std::sqrt(Dot(D, D));
        // Touching is tested before crossing, otherwise one contact could come out as two nearly
        // equal points. With R1 = 2, R2 = 3 and D = (5,0,0) the factor 2/5 puts the point 2 from
        // C1.
        if (Within(dist, R1 + R2, EqualTol)) {
            List.Add(ToWorld(E1, C1 + D * (R1 / (R1 + R2))));
            return true;
        }
        if (Within(dist, std::abs(R1 - R2), EqualTol)) {
            // Equal circles leave here, before the division by R1 - R2.
            if (SamePoint(C1, C2o))
                return false; // one circle twice: no single point
            // The quotient is negative when circle 2 is the larger, which puts the point on the
            // side of C1 away from C2: R1 = 3, R2 = 5 and dist = 2 give -1.5, so 3 units back.
            List.Add(ToWorld(E1, C1 + D * (R1 / (R1 - R2))));
            return true;
        }
        if (std::abs(R1 - R2) <= dist && dist <= R1 + R2) {
            // a and h are fractions of dist: how far along D the common chord lies, and how far to
            // either side the points are. With R1 = R2 = 5 and dist = 6, a = 0.5 and h = 2/3, so
            // the points lie 3 along and 4 off.
            const double a = (1 + (R1 * R1 - R2 * R2) / (dist * dist)) / 2;
            // Rounding near a touch can push the difference just below zero, where sqrt would give
            // NaN.
            const double h = std::sqrt(std::max(0.0, R1 * R1 / (dist * dist) - a * a));
            // D turned by a quarter in the plane; it has the same length, so h can scale it
            // directly.
            const TPoint3D M{D.y, -D.x, 0};
            List.Add(ToWorld(E1, C1 + D * a + M * h));
            List.Add(ToWorld(E1, C1 + D * a - M * h));
            return true;
        }
        return false;
    }
    TPoint3D point;
    TPoint3D dir;
    IntersectPlanes(C1, E1, C2, E2, point, dir);
    TPoint3DList first;
    TPoint3DList second;
    // A common point must lie in both planes, hence on their line. Both circles are cut with that
    // line unbounded, and a miss by either one settles the result.
    if (!IntersectLineCircleGeom(point, dir, C1, E1, R1, first, false)
        || !IntersectLineCircleGeom(point, dir, C2, E2, R2, second, false))
        return false;
    const int before = List.Count();
    if (first.Count() == 1 && second.Count() == 2) {
        // The first list's point once for every point of the second it matches.
        for (int i = 0; i < 2; ++i)
            if (SamePoint(first[0], second[i], OnCurveTol))
                List.Add(first[0]);
    } else {
        for (const TPoint3D& p : first)
            if (AnyMatches(p, second))
                List.Add(p);
    }
    return List.Count() > before;
}

bool IntersectCircleArc(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                        double R1, double R2, double StartAngle, double EndAngle, TPoint3DList& List)
{
    // Curve 1 stays a full circle and is not filtered, so the arc must be passed as curve 2.
    return CircleThenFilter(C1, E1, C2, E2, R1, R2, ArcTest(C2, R2, StartAngle, EndAngle), List);
}

bool IntersectCircleBulge(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                          double R1, double R2, const TPoint3D& P0, const TPoint3D& P1, bool CounterClockwise,
                          TPoint3DList& List)
{
    return CircleThenFilter(C1, E1, C2, E2, R1, R2, ChordTest(P0, P1, CounterClockwise), List);
}

bool IntersectArcArcGeom(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                         double R1, double R2, double Start1, double End1, double Start2, double End2,
                         TPoint3DList& List)
{
    return CircleThenBothFilters(C1, E1, C2, E2, R1, R2, ArcTest(C1, R1, Start1, End1),
                                 ArcTest(C2, R2, Start2, End2), List);
}

bool IntersectArcBulge(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                       double R1, double R2, double StartAngle, double EndAngle, const TPoint3D& P0,
                       const TPoint3D& P1, bool CounterClockwise, TPoint3DList& List)
{
    // The chord ends are tested in the OCS of E2, so P0 and P1 must be given in it.
    return CircleThenBothFilters(C1, E1, C2, E2, R1, R2, ArcTest(C1, R1, StartAngle, EndAngle),
                                 ChordTest(P0, P1, CounterClockwise), List);
}

bool IntersectBulgeBulge(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                         double R1, double R2, const TPoint3D& P0a, const TPoint3D& P1a, const TPoint3D& P0b,
                         const TPoint3D& P1b, bool CounterClockwiseA, bool CounterClockwiseB,
                         TPoint3DList& List)
{
    return CircleThenBothFilters(C1, E1, C2, E2, R1, R2, ChordTest(P0a, P1a, CounterClockwiseA),
                                 ChordTest(P0b, P1b, CounterClockwiseB), List);
}

} // namespace Intersections
