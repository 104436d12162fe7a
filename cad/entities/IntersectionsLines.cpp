// Shared conventions, filters and the routines in which a straight line takes part.
#include "Intersections.h"

#include "CADMatrices.h"
#include "CADUtilitiesGL.h"

#include <algorithm>
#include <cmath>

namespace Intersections {

namespace {

bool IsZeroVector(const TPoint3D& v)
{
    return SamePoint(v, NullPoint3D);
}

double Dot2D(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y;
}

// A circle in the plane z = M.z of an OCS, written a² + y² + 2·Delta·y = H² in the frame of origin
// M and unit axes U and N. A plain circle is its centre with Delta 0 and H its radius. A bulge arc
// is the middle of its chord, U along the chord, N towards the arc, H half the chord and Delta the
// centre's distance behind the chord: so a very flat arc (a radius of 2.5e11 for a chord of 10 with
// bulge 1e-11) keeps its crossings, which centre and radius alone lose to cancellation.
struct TCircleFrame
{
    TPoint3D M;
    TPoint3D U{1.0, 0.0, 0.0};
    TPoint3D N{0.0, 1.0, 0.0};
    double H = 0.0;
    double Delta = 0.0;
};

bool IntersectLineCircleFrame(const TPoint3D& A, const TPoint3D& B, const TPoint3D& E, const TCircleFrame& F,
                              TPoint3DList& List, bool Segment)
{
    // A line without length meets nothing, here as in the line–line routine.
    if (IsZeroVector(B))
        return false;
    const TPoint3D Ao = ToOcs(E, A);
    const TPoint3D Bo = ToOcs(E, B);
    if (Within(Ao.z, F.M.z, OnCurveTol) && Within(Bo.z, 0.0, OnCurveTol)) {
        const TPoint3D rel = Ao - F.M;
        const double a0 = Dot2D(rel, F.U);
        const double y0 = Dot2D(rel, F.N);
        const double a1 = Dot2D(Bo, F.U);
        const double y1 = Dot2D(Bo, F.N);
        const double qa = a1 * a1 + y1 * y1;
        if (qa == 0.0)
            return false;
        const double qb = 2 * (a0 * a1 + y0 * y1 + F.Delta * y1);
        const double qc = a0 * a0 + y0 * (y0 + 2 * F.Delta) - F.H * F.H;
        const double disc = qb * qb - 4 * qa * qc;
        if (disc < 0.0)
            return false;
        // The root nearer zero through the product of the roots: no difference of nearly equal terms.
        const double q = -0.5 * (qb + std::copysign(std::sqrt(disc), qb));
        const double t1 = q / qa;
        const double t2 = q != 0.0 ? qc / q : t1;
        bool found = false;
        for (const double t : {std::max(t1, t2), std::min(t1, t2)}) {
            if (Segment && !(-OnCurveTol <= t && t <= 1.00001))
                continue;
            List.Add(ToWorld(E, Ao + Bo * t));
            found = true;
        }
        return found;
    }
    TPoint3D X;
    if (!IntersectLineElevation(Ao, Bo, X, F.M.z, false))
        return false;
    const TPoint3D rel = X - F.M;
    const double a = Dot2D(rel, F.U);
    const double y = Dot2D(rel, F.N);
    // Distance from the centre (0, −Delta) less the radius, as a quotient free of cancellation.
    const double sum = std::hypot(a, y + F.Delta) + std::hypot(F.H, F.Delta);
    const double off = sum > 0.0 ? (a * a + y * (y + 2 * F.Delta) - F.H * F.H) / sum : 0.0;
    if (std::abs(off) > OnCurveTol)
        return false;
    List.Add(ToWorld(E, X));
    return true;
}

} // namespace

double Dot(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool Within(double a, double b, double tol)
{
    return std::abs(a - b) <= tol;
}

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
    TCircleFrame frame;
    frame.M = C;
    frame.H = R;
    return IntersectLineCircleFrame(A, B, E, frame, List, Segment);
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
    TCircleFrame frame;
    frame.M = C;
    frame.H = R;
    const double dx = P1.x - P0.x;
    const double dy = P1.y - P0.y;
    const double chord = std::hypot(dx, dy);
    if (chord > 0.0) {
        frame.M = {(P0.x + P1.x) / 2, (P0.y + P1.y) / 2, C.z};
        frame.U = {dx / chord, dy / chord, 0.0};
        frame.N =
            CounterClockwise ? TPoint3D{frame.U.y, -frame.U.x, 0.0} : TPoint3D{-frame.U.y, frame.U.x, 0.0};
        frame.H = chord / 2;
        frame.Delta = -Dot2D(C - frame.M, frame.N);
    }
    if (!IntersectLineCircleFrame(A, B, E, frame, List, Segment))
        return false;
    ChordFilter(List, E, P0, P1, CounterClockwise);
    return List.Count() > 0;
}

} // namespace Intersections
