// The edges of 3D faces, hatch contours and ellipses.
#include "Intersections.h"

#include "CADMatrices.h"

#include <cmath>
#include <numbers>

namespace Intersections {

std::array<TPoint3D, 4> FaceCorners(const std::array<TPoint3D, 4>& points, const TPoint3D& extrusion,
                                    const Matrix* block)
{
    std::array<TPoint3D, 4> corners{};
    for (int i = 0; i < 4; ++i) {
        // The extrusion must be applied before the block matrix: the stored points are in the OCS,
        // and the matrix expects world points.
        corners[i] = ToWorld(extrusion, points[i]);
        if (block)
            corners[i] = CADUtilities::TransformPoint(corners[i], *block);
    }
    return corners;
}

bool IntersectLineCorners(const TPoint3D& P1, const TPoint3D& P2, const std::array<TPoint3D, 4>& corners,
                          TPoint3DList& List, bool Segment)
{
    bool found = false;
    for (int k = 0; k < 4; ++k) {
        TPoint3D X;
        // A crossing exactly at a corner can be met by both edges that share it, and X is then
        // added for each.
        if (IntersectLines3D(P1, P2, corners[k], corners[(k + 1) % 4], X, Segment, EqualTol)) {
            List.Add(X);
            found = true;
        }
    }
    return found;
}

bool IntersectCircleCorners(const TPoint3D& C, const TPoint3D& E, double R,
                            const std::array<TPoint3D, 4>& corners, TPoint3DList& List)
{
    // Carries the points of a single edge; without the Clear after each pass, those of earlier
    // edges would be added to List again.
    TPoint3DList work;
    for (int k = 0; k < 4; ++k) {
        const TPoint3D& a = corners[k];
        if (IntersectLineCircleGeom(a, corners[(k + 1) % 4] - a, C, E, R, work, true))
            List.AddList(work);
        work.Clear();
    }
    return List.Count() > 0;
}

bool IntersectArcCorners(const TPoint3D& C, const TPoint3D& E, double R, double StartAngle, double EndAngle,
                         const std::array<TPoint3D, 4>& corners, TPoint3DList& List)
{
    TPoint3DList work;
    bool found = false;
    for (int k = 0; k < 4; ++k) {
        const TPoint3D& a = corners[k];
        // The same walk as in IntersectCircleCorners, but points outside the sweep are left out.
        if (IntersectLineArcGeom(a, corners[(k + 1) % 4] - a, C, E, R, StartAngle, EndAngle, work, true)) {
            List.AddList(work);
            found = true;
        }
        work.Clear();
    }
    return found;
}

bool IntersectCornersCorners(const std::array<TPoint3D, 4>& corners1, const std::array<TPoint3D, 4>& corners2,
                             TPoint3DList& List)
{
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            TPoint3D X;
            if (IntersectLines3D(corners1[i], corners1[(i + 1) % 4], corners2[k], corners2[(k + 1) % 4], X,
                                 true, EqualTol)) {
                List.Add(X);
                found = true;
            }
        }
    }
    return found;
}

bool IntersectSegmentPolygon(const TPoint3D& A, const TPoint3D& B, const TPointList& Points,
                             TPoint3DList& List, bool Segment)
{
    // Starts the list afresh, unlike the neighbouring routines, which append; a caller that
    // gathers several polygons needs a separate list for each call.
    List.Clear();
    const std::size_t n = Points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TPoint3D& start = Points[i];
        const TPoint3D& end = Points[(i + 1) % n];
        TPoint3D X;
        double S = 0.0;
        double T = 0.0;
        if (!IntersectLines3DEx(A, B, start, end, X, S, T, Segment, EqualTol))
            continue;
        // T is the position along the polygon edge, 0 at start and 1 at end. It is checked here
        // because with Segment false the edge could be met on its extension; T = 1.000000005 still
        // passes, 1.01 does not.
        if (T < -1e-8 || T > 1.00000001)
            continue;
        // A crossing through a vertex is found by both its edges: counted once.
        bool known = false;
        for (const TPoint3D& p : List)
            known = known || SamePoint(p, X);
        if (!known)
            List.Add(X);
    }
    return List.Count() > 0;
}

bool IntersectLineEllipseGeom(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& Centre,
                              const TPoint3D& MajorAxis, double Ratio, const TPoint3D& Extrusion,
                              TPoint3DList& List, bool Segment)
{
    // A flat ellipse cannot be mapped onto a circle.
    if (Ratio == 0.0)
        return false;
    const TPoint3D centre = ToOcs(Extrusion, Centre);
    const TPoint3D axis = ToOcs(Extrusion, MajorAxis);
    // The length of the major half axis becomes the radius of the circle the ellipse is mapped
    // onto.
    const double a = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (a == 0.0)
        return false;
    const TPoint3D unit = axis * (1.0 / a);
    double theta = 0.0;
    if (!(unit.x == 1.0 && unit.y == 0.0)) {
        // atan2 gives -π to π, and the negative half is shifted by 2π: an axis along (0,-1) gives
        // 3π/2 instead of -π/2.
        theta = std::atan2(unit.y, unit.x);
        if (theta < 0)
            theta += 2 * std::numbers::pi;
    }
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // Translate to the centre, turn by −θ, scale y by 1 / ratio; z dropped (projection).
    const auto toCircle = [&](const TPoint3D& world) {
        // With axis (4,0,0), ratio 0.5 and the centre at the origin, the ellipse point (0,2) goes
        // to (0,4), which is on the circle of radius 4.
        const TPoint3D p = ToOcs(Extrusion, world) - centre;
        return TPoint3D{p.x * c + p.y * s, (-p.x * s + p.y * c) / Ratio, 0.0};
    };
    const auto fromCircle = [&](const TPoint3D& q) {
        const double y = q.y * Ratio;
        // Undoes toCircle in reverse order: y is already scaled back, then come the turn by θ, the
        // centre and the world. The point lands in the plane of the ellipse, even if the line runs
        // above it.
        const TPoint3D p{q.x * c - y * s, q.x * s + y * c, q.z};
        return ToWorld(Extrusion, p + centre);
    };
    const TPoint3D A = toCircle(P1);
    const TPoint3D B = toCircle(P2);
    TPoint3DList work;
    // The mapping keeps proportions along a line, so the limits of Segment hold unchanged in the
    // circle frame.
    if (!IntersectLineCircleGeom(A, B - A, NullPoint3D, AxisZ3D, a, work, Segment))
        return false;
    for (const TPoint3D& q : work)
        List.Add(fromCircle(q));
    return work.Count() > 0;
}

} // namespace Intersections
