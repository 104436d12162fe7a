#pragma once

// Where two drawing curves meet: lines, circles and arcs, the bulge arcs of polylines, polylines,
// the edges of 3D faces, hatch contours and ellipses. The routines here work on plain geometry;
// the entity routines read the entities' fields (with the transform of a block list) and call
// them.
//
// Conventions shared by every routine:
// - Points come back in world coordinates and are appended to the list given; nothing removes
//   duplicates (a tangent point comes twice) except IntersectSegmentPolygon.
// - A circle or arc is given by its centre in its own object coordinate system (OCS, the z
//   coordinate is the elevation of its plane), its extrusion (unit normal) and its radius; arc
//   angles are radians counter-clockwise from the OCS x axis.
// - "Segment" restricts the answer to the finite segment(s) instead of the unbounded line(s).
// - Nothing raises: no meeting is the answer false with nothing appended.

#include "CADPointLists.h"
#include "CADTypes.h"

#include <vector>

class TCAD_Entity;
class TLine_;
class TCircle_;
class TArc_;
class TEllipse_;
class TLWPolyline_;
class TPolyline_;
class T3DFace_;

namespace Intersections {

// Tolerances of the unit: equality of points, parallelism and on-curve tests (see the routines).
constexpr double EqualTol = 1e-10;
constexpr double OnCurveTol = 1e-5;
constexpr double ParallelPlaneTol = 1e-12;
constexpr double CoincidentLinesTol = 1e-16;
// A lightweight polyline's bulge this small counts as straight where a line or another
// lightweight polyline meets it: the arc of such a bulge is too flat to compute.
constexpr double ZeroBulgeTol = 1e-12;

// The dot product in three dimensions.
double Dot(const TPoint3D& a, const TPoint3D& b);
// a and b differ by at most tol.
bool Within(double a, double b, double tol);
// A.x·B.y − B.x·A.y.
double Cross2D(const TPoint3D& A, const TPoint3D& B);
// Every coordinate within tol.
bool SamePoint(const TPoint3D& a, const TPoint3D& b, double tol = EqualTol);
// The extrusion counts as world Z: nothing is converted.
bool IsWorldZ(const TPoint3D& extrusion);
// World point into the OCS of an extrusion and back (no conversion for world Z).
TPoint3D ToOcs(const TPoint3D& extrusion, const TPoint3D& world);
TPoint3D ToWorld(const TPoint3D& extrusion, const TPoint3D& ocs);

// A circle or arc of a block list: its stored OCS centre to world coordinates, through the block
// matrix and into the OCS of the transformed extrusion, which becomes the circle's extrusion.
void TransformCircle(const Matrix& block, TPoint3D& centre, TPoint3D& extrusion);
// The extrusion through a block matrix: unit(M(extrusion) − M(origin)).
TPoint3D TransformExtrusion(const Matrix& block, const TPoint3D& extrusion);

// Line routines

// Closest approach of the lines P1–P2 and Q1–Q2. They meet when the squared closest distance Q
// satisfies Q⁴ ≤ 1e-5; X is the point on the first line at parameter S (T on the second). Parallel
// lines (unscaled determinant below 1e-5) meet only when they coincide. A degenerate line (its two
// points equal) never meets anything.
bool IntersectLines3DEx(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& Q1, const TPoint3D& Q2,
                        TPoint3D& X, double& S, double& T, bool Segment, long double Tol);
bool IntersectLines3D(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& Q1, const TPoint3D& Q2,
                      TPoint3D& X, bool Segment, long double Tol);
// The line through P along V against the plane z = H (OCS).
bool IntersectLineElevation(const TPoint3D& P, const TPoint3D& V, TPoint3D& X, double H, bool Segment);
// The line through A along B (parameter 0 at A, 1 at A + B) against a circle.
bool IntersectLineCircleGeom(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& E,
                             double R, TPoint3DList& List, bool Segment);
bool IntersectLineArcGeom(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& E,
                          double R, double StartAngle, double EndAngle, TPoint3DList& List, bool Segment);
// Against the bulge arc of a polyline segment from P0 to P1 (OCS of E), computed from its chord so
// that a very flat arc, whose centre lies far off, still meets the line where it crosses.
bool IntersectLineBulge(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& E, double R,
                        const TPoint3D& P0, const TPoint3D& P1, bool CounterClockwise, TPoint3DList& List,
                        bool Segment);

// Filters: a point X in the OCS of the arc lies on the arc from the start to the end angle (counter-
// clockwise, both ends included; every point when they coincide), or on the side of the chord
// P0–P1 where the bulge arc runs. Only x and y take part.
bool PassesArcFilter(const TPoint3D& X, const TPoint3D& C, double R, double StartAngle, double EndAngle,
                     double Tol);
bool PassesChordFilter(const TPoint3D& X, const TPoint3D& P0, const TPoint3D& P1, bool CounterClockwise);
// The same for the points of a list, given in world coordinates: those that fail are deleted.
void ArcFilter(TPoint3DList& List, const TPoint3D& C, const TPoint3D& E, double R, double StartAngle,
               double EndAngle, double Tol);
void ChordFilter(TPoint3DList& List, const TPoint3D& E, const TPoint3D& P0, const TPoint3D& P1,
                 bool CounterClockwise);

// Circle routines

// The line in which the planes N1·X = C1.z and N2·X = C2.z meet; false for equal normals.
bool IntersectPlanes(const TPoint3D& C1, const TPoint3D& N1, const TPoint3D& C2, const TPoint3D& N2,
                     TPoint3D& Point, TPoint3D& Dir);
bool IntersectCircleCircle(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                           double R1, double R2, TPoint3DList& List);
bool IntersectCircleArc(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                        double R1, double R2, double StartAngle, double EndAngle, TPoint3DList& List);
bool IntersectCircleBulge(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                          double R1, double R2, const TPoint3D& P0, const TPoint3D& P1, bool CounterClockwise,
                          TPoint3DList& List);
bool IntersectArcArcGeom(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                         double R1, double R2, double Start1, double End1, double Start2, double End2,
                         TPoint3DList& List);
bool IntersectArcBulge(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                       double R1, double R2, double StartAngle, double EndAngle, const TPoint3D& P0,
                       const TPoint3D& P1, bool CounterClockwise, TPoint3DList& List);
bool IntersectBulgeBulge(const TPoint3D& C1, const TPoint3D& E1, const TPoint3D& C2, const TPoint3D& E2,
                         double R1, double R2, const TPoint3D& P0a, const TPoint3D& P1a, const TPoint3D& P0b,
                         const TPoint3D& P1b, bool CounterClockwiseA, bool CounterClockwiseB,
                         TPoint3DList& List);

// Polylines, taken apart into segments

// A polyline's vertices as the walks need them: the vertex points in its OCS (for a lightweight
// polyline with the elevation as z, where the routine asks so), the bulges, the extrusion and
// whether it is closed; Block is the matrix of its block list, if any.
struct TPolylineGeom
{
    TPointList Points;
    std::vector<double> Bulges;
    TPoint3D Extrusion{0, 0, 1};
    bool Closed = false;
    const Matrix* Block = nullptr;
};

// One segment in world coordinates; a curved one also carries its bulge arc in the OCS of the
// (transformed) extrusion: centre, radius, its two vertices and its turning sense.
struct TPolySegment
{
    TPoint3D Start;
    TPoint3D End;
    bool Straight = true;
    TPoint3D Centre;
    double Radius = 0.0;
    TPoint3D OcsStart;
    TPoint3D OcsEnd;
    bool CounterClockwise = true;
};

struct TPolySegments
{
    std::vector<TPolySegment> Segments;
    TPoint3D Extrusion{0, 0, 1};
};

// The open segments in order, then the closing one of a closed polyline (none with fewer than two
// vertices). A bulge whose magnitude is at most zeroBulge counts as straight.
TPolySegments PolylineSegments(const TPolylineGeom& polyline, double zeroBulge = 0.0);

bool IntersectLineSegments(const TPoint3D& P1, const TPoint3D& P2, const TPolySegments& polyline,
                           TPoint3DList& List, bool Segment);
bool IntersectCircleSegments(const TPoint3D& C, const TPoint3D& E, double R, const TPolySegments& polyline,
                             TPoint3DList& List);
bool IntersectArcSegments(const TPoint3D& C, const TPoint3D& E, double R, double StartAngle, double EndAngle,
                          const TPolySegments& polyline, TPoint3DList& List);
bool IntersectCornersSegments(const std::array<TPoint3D, 4>& corners, const TPolySegments& polyline,
                              TPoint3DList& List);
bool IntersectSegmentsSegments(const TPolySegments& polyline1, const TPolySegments& polyline2,
                               TPoint3DList& List);

// Faces and contours

// The four corners of a face in world coordinates: from its OCS when the extrusion is not world Z,
// then through the block matrix when there is one.
std::array<TPoint3D, 4> FaceCorners(const std::array<TPoint3D, 4>& points, const TPoint3D& extrusion,
                                    const Matrix* block);
// Each edge P1–P2, P2–P3, P3–P4, P4–P1 in turn.
bool IntersectLineCorners(const TPoint3D& P1, const TPoint3D& P2, const std::array<TPoint3D, 4>& corners,
                          TPoint3DList& List, bool Segment);
bool IntersectCircleCorners(const TPoint3D& C, const TPoint3D& E, double R,
                            const std::array<TPoint3D, 4>& corners, TPoint3DList& List);
bool IntersectArcCorners(const TPoint3D& C, const TPoint3D& E, double R, double StartAngle, double EndAngle,
                         const std::array<TPoint3D, 4>& corners, TPoint3DList& List);
bool IntersectCornersCorners(const std::array<TPoint3D, 4>& corners1, const std::array<TPoint3D, 4>& corners2,
                             TPoint3DList& List);
// The crossings of the line A–B with a closed contour, each once; List is emptied first.
bool IntersectSegmentPolygon(const TPoint3D& A, const TPoint3D& B, const TPointList& Points,
                             TPoint3DList& List, bool Segment);

// Ellipses: centre (world), end of the major axis relative to the centre, axis ratio (minor /
// major) and extrusion. The ellipse is always taken whole; the line is projected onto its plane.
// A ratio of 0 yields nothing.
bool IntersectLineEllipseGeom(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& Centre,
                              const TPoint3D& MajorAxis, double Ratio, const TPoint3D& Extrusion,
                              TPoint3DList& List, bool Segment);

// Entities: the named routines read the entities' geometry, place it by each one's block list and
// call the routines above. Arcs are met within their sweep only.

// The matrix of the entity's block list (list type eltBlock), or null outside a block.
const Matrix* BlockMatrixOf(const TCAD_Entity& entity);
// The corners of a face (or solid) in world coordinates, placed by its block list.
std::array<TPoint3D, 4> FaceCornersOf(const T3DFace_& Face);
// The segments of a polyline in world coordinates, placed by its block list. A lightweight
// polyline's vertices lie at its elevation, or at their stored z without AtElevation.
TPolySegments LWPolylineSegments(const TLWPolyline_& Polyline, bool AtElevation = true,
                                 double ZeroBulge = 0.0);
TPolySegments PolylineSegments(const TPolyline_& Polyline);

// The lines with the transform of each one's block list; tolerance 1e-10 of the segment test.
bool IntersectLineLine(const TLine_& Line1, const TLine_& Line2, TPoint3D& X, bool Segment);
bool IntersectLineCircle(const TLine_& Line, const TCircle_& Circle, TPoint3DList& List, bool Segment);
bool IntersectLineArc(const TLine_& Line, const TArc_& Arc, TPoint3DList& List, bool Segment);
bool IntersectLine3DFace(const TLine_& Line, const T3DFace_& Face, TPoint3DList& List, bool Segment);
bool IntersectLineEllipse(const TLine_& Line, const TEllipse_& Ellipse, TPoint3DList& List, bool Segment);
// Bulges up to ZeroBulgeTol count as straight.
bool IntersectLineLWPolyline(const TLine_& Line, const TLWPolyline_& Polyline, TPoint3DList& List,
                             bool Segment);
bool IntersectLinePolyline(const TLine_& Line, const TPolyline_& Polyline, TPoint3DList& List, bool Segment);
bool IntersectCircleLWPolyline(const TCircle_& Circle, const TLWPolyline_& Polyline, TPoint3DList& List);
bool IntersectCirclePolyline(const TCircle_& Circle, const TPolyline_& Polyline, TPoint3DList& List);
bool IntersectArcLWPolyline(const TArc_& Arc, const TLWPolyline_& Polyline, TPoint3DList& List);
bool IntersectArcPolyline(const TArc_& Arc, const TPolyline_& Polyline, TPoint3DList& List);
bool IntersectArcArc(const TArc_& Arc1, const TArc_& Arc2, TPoint3DList& List);
bool IntersectCircle3DFace(const TCircle_& Circle, const T3DFace_& Face, TPoint3DList& List);
bool IntersectArc3DFace(const TArc_& Arc, const T3DFace_& Face, TPoint3DList& List);
bool Intersect3DFace3DFace(const T3DFace_& Face1, const T3DFace_& Face2, TPoint3DList& List);
bool Intersect3DFaceLWPolyline(const T3DFace_& Face, const TLWPolyline_& Polyline, TPoint3DList& List);
bool Intersect3DFacePolyline(const T3DFace_& Face, const TPolyline_& Polyline, TPoint3DList& List);
// Every polyline segment taken as straight; the ellipse whole.
bool IntersectEllipsePolyline(const TEllipse_& Ellipse, const TPolyline_& Polyline, TPoint3DList& List);
bool IntersectEllipse3DFace(const TEllipse_& Ellipse, const T3DFace_& Face, TPoint3DList& List);
bool IntersectPolylinePolyline(const TPolyline_& Polyline1, const TPolyline_& Polyline2, TPoint3DList& List);
// At the vertices' stored z; bulges up to ZeroBulgeTol count as straight.
bool IntersectLWPolylineLWPolyline(const TLWPolyline_& Polyline1, const TLWPolyline_& Polyline2,
                                   TPoint3DList& List);

// One entity against another, the routine chosen by the other's class (descendants first); false
// for a class it does not meet. Circles and arcs skip ellipses.
bool IntersectLineEntity(const TLine_& Line, const TCAD_Entity& Other, TPoint3DList& List, bool Segment);
bool IntersectCircleEntity(const TCircle_& Circle, const TCAD_Entity& Other, TPoint3DList& List);
bool IntersectArcEntity(const TArc_& Arc, const TCAD_Entity& Other, TPoint3DList& List);
bool IntersectEllipseEntity(const TEllipse_& Ellipse, const TCAD_Entity& Other, TPoint3DList& List);
bool IntersectLWPolylineEntity(const TLWPolyline_& Polyline, const TCAD_Entity& Other, TPoint3DList& List);
bool IntersectPolylineEntity(const TPolyline_& Polyline, const TCAD_Entity& Other, TPoint3DList& List);
bool IntersectFaceEntity(const T3DFace_& Face, const TCAD_Entity& Other, TPoint3DList& List);

} // namespace Intersections
