// Shared conventions, filters and the routines in which a straight line takes part.
#include "Intersections.h"

#include "CADMatrices.h"
#include "CADUtilitiesGL.h"

#include <cmath>

namespace Intersections {

namespace {

double Dot(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool Within(double a, double b, double tol)
{
    return std::abs(a - b) <= tol;
}

bool IsZeroVector(const TPoint3D& v)
{
    return SamePoint(v, NullPoint3D);
}

} // namespace

double Cross2D(const TPoint3D& A, const TPoint3D& B)
{
    return A.x * B.y - B.x * A.y;
}

bool SamePoint(const TPoint3D& a, const TPoint3D& b, double tol)
{
    return Within(a.x, b.x, tol) && Within(a.y, b.y, tol) && Within(a.z, b.z, tol);
}

bool IsWorldZ(const TPoint3D& extrusion)
{
    return SamePoint(extrusion, AxisZ3D);
}

TPoint3D ToOcs(const TPoint3D& extrusion, const TPoint3D& world)
{
    return IsWorldZ(extrusion) ? world : CADUtilitiesGL::WcsToOcs(extrusion, world);
}

TPoint3D ToWorld(const TPoint3D& extrusion, const TPoint3D& ocs)
{
    return IsWorldZ(extrusion) ? ocs : CADUtilities::OcsToWcs(extrusion, ocs);
}

TPoint3D TransformExtrusion(const Matrix& block, const TPoint3D& extrusion)
{
    const TPoint3D d =
        CADUtilities::TransformPoint(extrusion, block) - CADUtilities::TransformPoint(NullPoint3D, block);
    const double len = std::sqrt(Dot(d, d));
    return len > 0.0 ? d * (1.0 / len) : extrusion;
}

void TransformCircle(const Matrix& block, TPoint3D& centre, TPoint3D& extrusion)
{
    // The stored centre is an OCS position, in a block too.
    const TPoint3D world = CADUtilities::TransformPoint(ToWorld(extrusion, centre), block);
    extrusion = TransformExtrusion(block, extrusion);
    centre = ToOcs(extrusion, world);
}

bool PassesArcFilter(const TPoint3D& X, const TPoint3D& C, double R, double StartAngle, double EndAngle,
                     double Tol)
{
    const TPoint3D S{C.x + R * std::cos(StartAngle), C.y + R * std::sin(StartAngle), C.z};
    const TPoint3D F{C.x + R * std::cos(EndAngle), C.y + R * std::sin(EndAngle), C.z};
    const double side = Cross2D(X - S, F - S);
    return side > 0.0 || std::abs(side) <= Tol;
}

bool PassesChordFilter(const TPoint3D& X, const TPoint3D& P0, const TPoint3D& P1, bool CounterClockwise)
{
    const double side = CounterClockwise ? Cross2D(X - P0, P1 - P0) : Cross2D(X - P1, P0 - P1);
    return side > 0.0 || std::abs(side) <= EqualTol;
}

void ArcFilter(TPoint3DList& List, const TPoint3D& C, const TPoint3D& E, double R, double StartAngle,
               double EndAngle, double Tol)
{
    for (int i = List.Count() - 1; i >= 0; --i)
        if (!PassesArcFilter(ToOcs(E, List[i]), C, R, StartAngle, EndAngle, Tol))
            List.Delete(i);
}

void ChordFilter(TPoint3DList& List, const TPoint3D& E, const TPoint3D& P0, const TPoint3D& P1,
                 bool CounterClockwise)
{
    for (int i = List.Count() - 1; i >= 0; --i)
        if (!PassesChordFilter(ToOcs(E, List[i]), P0, P1, CounterClockwise))
            List.Delete(i);
}

bool IntersectLines3DEx(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& Q1, const TPoint3D& Q2,
                        TPoint3D& X, double& S, double& T, bool Segment, long double Tol)
{
    if (SamePoint(P1, P2) || SamePoint(Q1, Q2))
        return false;
    const TPoint3D D0 = P2 - P1;
    const TPoint3D D1 = Q2 - Q1;
    const TPoint3D W = P1 - Q1;
    const double a = Dot(D0, D0);
    const double b = -Dot(D0, D1);
    const double c = Dot(D1, D1);
    const double d = Dot(D0, W);
    const double f = Dot(W, W);
    const double det = std::abs(a * c - b * b);
    double Q = 0.0;
    bool result = true;
    if (det >= 1e-5) {
        const double e = -Dot(W, D1);
        S = (b * e - c * d) / det;
        T = (b * d - a * e) / det;
        Q = S * (a * S + b * T + 2 * d) + T * (b * S + c * T + 2 * e) + f;
    } else {
        S = -d / a;
        T = 0.0;
        Q = d * S + f;
        result = std::abs(Q) <= CoincidentLinesTol;
    }
    // The squared distance to the fourth power: a closest distance up to about 0.237 meets.
    if (Q * Q * Q * Q > 1e-5)
        return false;
    X = P1 + D0 * S;
    if (Segment) {
        const long double s = S;
        const long double t = T;
        return result && -Tol <= s && s <= 1 + Tol && -Tol <= t && t <= 1 + Tol;
    }
    return result;
}

bool IntersectLines3D(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& Q1, const TPoint3D& Q2,
                      TPoint3D& X, bool Segment, long double Tol)
{
    double S = 0.0;
    double T = 0.0;
    return IntersectLines3DEx(P1, P2, Q1, Q2, X, S, T, Segment, Tol);
}

bool IntersectLineElevation(const TPoint3D& P, const TPoint3D& V, TPoint3D& X, double H, bool Segment)
{
    const double len = std::sqrt(Dot(V, V));
    if (len == 0.0)
        return false;
    const TPoint3D N = V * (1.0 / len);
    const double k = N.z;
    if (std::abs(k) <= ParallelPlaneTol)
        return false;
    const double t = (H - P.z) / k;
    X = P + N * t;
    return !Segment || (-OnCurveTol <= t && t <= 1.00001);
}

bool IntersectLineCircleGeom(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& E,
                             double R, TPoint3DList& List, bool Segment)
{
    // A line without length meets nothing, here as in the line–line routine.
    if (IsZeroVector(B))
        return false;
    const TPoint3D Ao = ToOcs(E, A);
    const TPoint3D Bo = ToOcs(E, B);
    if (Within(Ao.z, C.z, OnCurveTol) && Within(Bo.z, 0.0, OnCurveTol)) {
        const double L = Dot(Bo, Bo);
        const TPoint3D AC = Ao - C;
        const double M = Dot(AC, AC);
        const double k = Dot(Bo, AC);
        const double disc = k * k - (M - R * R) * L;
        if (disc < 0.0)
            return false;
        const double r = std::sqrt(disc);
        const double h = Dot(-Bo, AC);
        const double ts[2] = {(h + r) / L, (h - r) / L};
        bool found = false;
        for (double t : ts) {
            if (Segment && !(-OnCurveTol <= t && t <= 1.00001))
                continue;
            List.Add(ToWorld(E, Ao + Bo * t));
            found = true;
        }
        return found;
    }
    TPoint3D X;
    if (!IntersectLineElevation(Ao, Bo, X, C.z, false))
        return false;
    const TPoint3D CX = X - C;
    if (!Within(std::sqrt(Dot(CX, CX)), R, OnCurveTol))
        return false;
    List.Add(ToWorld(E, X));
    return true;
}

bool IntersectLineArcGeom(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& E,
                          double R, double StartAngle, double EndAngle, TPoint3DList& List, bool Segment)
{
    if (!IntersectLineCircleGeom(A, B, C, E, R, List, Segment))
        return false;
    ArcFilter(List, C, E, R, StartAngle, EndAngle, OnCurveTol);
    return List.Count() > 0;
}

bool IntersectLineBulge(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& E, double R,
                        const TPoint3D& P0, const TPoint3D& P1, bool CounterClockwise, TPoint3DList& List,
                        bool Segment)
{
    if (!IntersectLineCircleGeom(A, B, C, E, R, List, Segment))
        return false;
    ChordFilter(List, E, P0, P1, CounterClockwise);
    return List.Count() > 0;
}

} // namespace Intersections
