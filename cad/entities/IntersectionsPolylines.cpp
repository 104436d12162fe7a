// Polylines walked segment by segment: straight segments go to the line routines, bulge segments
// to the bulge-arc routines.
#include "Intersections.h"

#include "CADCurves.h"
#include "CADMatrices.h"

#include <cmath>

namespace Intersections {

namespace {

// Appends the points of a working list, which is emptied for the next call.
void Take(TPoint3DList& work, TPoint3DList& List)
{
    List.AddList(work);
    work.Clear();
}

// The line P1–P2 against one segment: the line routine for a straight one, the bulge arc for a
// curved one (through the working list).
void LineWithSegment(const TPoint3D& P1, const TPoint3D& P2, const TPolySegment& s, const TPoint3D& extrusion,
                     TPoint3DList& work, TPoint3DList& List, bool Segment)
{
    // The bulge routine filters the whole list it is given, so it gets the empty working list: run
    // on List itself, it would delete points of earlier segments that lie across this chord.
    TPoint3D X;
    if (s.Straight) {
        if (IntersectLines3D(P1, P2, s.Start, s.End, X, Segment, EqualTol))
            List.Add(X);
    } else if (IntersectLineBulge(P1, P2 - P1, s.Centre, extrusion, s.Radius, s.OcsStart, s.OcsEnd,
                                  s.CounterClockwise, work, Segment)) {
        Take(work, List);
    }
    work.Clear();
}

} // namespace

// Takes the stored points to world positions, through the block if there is one, and joins
// neighbours into segments. Four points give three segments, or four when closed; an empty or
// one-point polyline gives none.
TPolySegments PolylineSegments(const TPolylineGeom& polyline, double zeroBulge)
{
    TPolySegments result;
    const TPoint3D& E = polyline.Extrusion;
    result.Extrusion = polyline.Block ? TransformExtrusion(*polyline.Block, E) : E;
    const int n = static_cast<int>(polyline.Points.size());
    TPointList world;
    world.reserve(polyline.Points.size());
    for (const TPoint3D& p : polyline.Points) {
        const TPoint3D w = ToWorld(E, p);
        world.push_back(polyline.Block ? CADUtilities::TransformPoint(w, *polyline.Block) : w);
    }
    const auto add = [&](int i, int j) {
        TPolySegment s;
        s.Start = world[i];
        s.End = world[j];
        // A segment takes the bulge of its start vertex, the closing one that of the last vertex.
        // Where the bulge list is shorter than the point list, 0 stands in.
        const double bulge = i < static_cast<int>(polyline.Bulges.size()) ? polyline.Bulges[i] : 0.0;
        s.Straight = std::abs(bulge) <= zeroBulge;
        if (!s.Straight) {
            // The bulge describes an arc in the polyline's own plane, so centre and radius come
            // from the stored OCS points, before the block is applied.
            CADUtilities::BulgeToArc(polyline.Points[i], polyline.Points[j], bulge, s.Centre, s.Radius);
            s.OcsStart = polyline.Points[i];
            s.OcsEnd = polyline.Points[j];
            if (polyline.Block) {
                // The arc in the OCS of the transformed extrusion, where the tested points are taken.
                s.Centre = ToOcs(result.Extrusion,
                                 CADUtilities::TransformPoint(ToWorld(E, s.Centre), *polyline.Block));
                s.OcsStart = ToOcs(result.Extrusion, s.Start);
                s.OcsEnd = ToOcs(result.Extrusion, s.End);
            }
            // The chord filter picks the arc's side by this flag. A bulge of 1 from (0,0) to
            // (10,0) keeps points right of the chord: (5,-5) gives a cross product of 50 and
            // passes.
            s.CounterClockwise = bulge > 0;
        }
        result.Segments.push_back(s);
    };
    for (int i = 0; i + 1 < n; ++i)
        add(i, i + 1);
    // A closing segment needs two vertices.
    if (polyline.Closed && n >= 2)
        add(n - 1, 0);
    return result;
}

// Segments are tested independently, so a line through a shared vertex can add that point twice.
// The result looks at the whole list: points already in it on entry also make it true.
bool IntersectLineSegments(const TPoint3D& P1, const TPoint3D& P2, const TPolySegments& polyline,
                           TPoint3DList& List, bool Segment)
{
    TPoint3DList work;
    for (const TPolySegment& s : polyline.Segments)
        LineWithSegment(P1, P2, s, polyline.Extrusion, work, List, Segment);
    return List.Count() > 0;
}

// The line routine takes a start and a direction, so its parameter runs 0..1 along the segment.
// From (0,0) to (10,0), a circle of radius 2 about (5,0) is met at 0.7 and 0.3, which adds (7,0)
// before (3,0).
bool IntersectCircleSegments(const TPoint3D& C, const TPoint3D& E, double R, const TPolySegments& polyline,
                             TPoint3DList& List)
{
    TPoint3DList work;
    for (const TPolySegment& s : polyline.Segments) {
        const bool found = s.Straight ? IntersectLineCircleGeom(s.Start, s.End - s.Start, C, E, R, work, true)
                                      : IntersectCircleBulge(C, E, s.Centre, polyline.Extrusion, R, s.Radius,
                                                             s.OcsStart, s.OcsEnd, s.CounterClockwise, work);
        if (found)
            Take(work, List);
        // Drops whatever a call that returned false may have left, so it cannot be taken over with
        // the next segment's points.
        work.Clear();
    }
    return List.Count() > 0;
}

// Both the arc's own filter and the chord filter work on a complete list, hence one working list
// per segment rather than List directly.
bool IntersectArcSegments(const TPoint3D& C, const TPoint3D& E, double R, double StartAngle, double EndAngle,
                          const TPolySegments& polyline, TPoint3DList& List)
{
    TPoint3DList work;
    for (const TPolySegment& s : polyline.Segments) {
        const bool found =
            s.Straight
                ? IntersectLineArcGeom(s.Start, s.End - s.Start, C, E, R, StartAngle, EndAngle, work, true)
                : IntersectArcBulge(C, E, s.Centre, polyline.Extrusion, R, s.Radius, StartAngle, EndAngle,
                                    s.OcsStart, s.OcsEnd, s.CounterClockwise, work);
        if (found)
            Take(work, List);
        work.Clear();
    }
    return List.Count() > 0;
}

// Edge k runs from corner k to corner (k + 1) % 4, so the last edge goes from 3 back to 0. The
// corners must therefore follow each other around the outline.
bool IntersectCornersSegments(const std::array<TPoint3D, 4>& corners, const TPolySegments& polyline,
                              TPoint3DList& List)
{
    TPoint3DList work;
    // Each segment against the four edges before the next segment.
    for (const TPolySegment& s : polyline.Segments)
        for (int k = 0; k < 4; ++k)
            LineWithSegment(corners[k], corners[(k + 1) % 4], s, polyline.Extrusion, work, List, true);
    return List.Count() > 0;
}

// Tests each segment of one polyline against each of the other, so the work grows with the product
// of their segment counts.
bool IntersectSegmentsSegments(const TPolySegments& polyline1, const TPolySegments& polyline2,
                               TPoint3DList& List)
{
    TPoint3DList work;
    // The straight one as the line, the other one's bulge arc.
    const auto lineBulge = [&work](const TPolySegment& line, const TPolySegment& arc,
                                   const TPoint3D& extrusion) {
        return IntersectLineBulge(line.Start, line.End - line.Start, arc.Centre, extrusion, arc.Radius,
                                  arc.OcsStart, arc.OcsEnd, arc.CounterClockwise, work, true);
    };
    for (const TPolySegment& s1 : polyline1.Segments) {
        for (const TPolySegment& s2 : polyline2.Segments) {
            TPoint3D X;
            if (s1.Straight && s2.Straight) {
                if (IntersectLines3D(s1.Start, s1.End, s2.Start, s2.End, X, true, EqualTol))
                    List.Add(X);
            } else {
                bool found = false;
                // In a mixed pair the extrusion passed on is that of the polyline owning the arc,
                // because the arc's centre and ends are stored in that OCS; the straight segment
                // is in world coordinates.
                if (s1.Straight)
                    found = lineBulge(s1, s2, polyline2.Extrusion);
                else if (s2.Straight)
                    found = lineBulge(s2, s1, polyline1.Extrusion);
                else
                    found =
                        IntersectBulgeBulge(s1.Centre, polyline1.Extrusion, s2.Centre, polyline2.Extrusion,
                                            s1.Radius, s2.Radius, s1.OcsStart, s1.OcsEnd, s2.OcsStart,
                                            s2.OcsEnd, s1.CounterClockwise, s2.CounterClockwise, work);
                if (found)
                    Take(work, List);
            }
            work.Clear();
        }
    }
    return List.Count() > 0;
}

} // namespace Intersections
