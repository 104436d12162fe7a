// The routines whose arguments are entities: they read the geometry, place it through the
// matrix of a block list and call the routine on plain geometry.
#include "Intersections.h"

#include "CAD3DFace.h"
#include "CADArc.h"
#include "CADEntity.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADMatrices.h"
#include "CADPolyline.h"

namespace Intersections {

namespace {

// A null block means the entity is not in a block list, and its point is used as it stands.
TPoint3D InBlock(const TPoint3D& p, const Matrix* block)
{
    return block ? CADUtilities::TransformPoint(p, *block) : p;
}

} // namespace

// Gives null both for an entity without a parent list and for a list of another type. The pointer
// refers to the matrix held by the list, so the caller neither owns it nor may keep it beyond the
// list.
const Matrix* BlockMatrixOf(const TCAD_Entity& entity)
{
    const TCAD_EntityList* list = entity.GetParentEntityList();
    return list && list->ListType() == eltBlock ? &list->parentMatrix() : nullptr;
}

bool IntersectLineLine(const TLine_& Line1, const TLine_& Line2, TPoint3D& X, bool Segment)
{
    // The lines may sit in different blocks, so each is placed by its own matrix before the two
    // are compared.
    const Matrix* block1 = BlockMatrixOf(Line1);
    const Matrix* block2 = BlockMatrixOf(Line2);
    return IntersectLines3D(InBlock(Line1.GetP1(), block1), InBlock(Line1.GetP2(), block1),
                            InBlock(Line2.GetP1(), block2), InBlock(Line2.GetP2(), block2), X, Segment,
                            EqualTol);
}

namespace {

struct TLineGeom
{
    TPoint3D A;
    TPoint3D B;
};

// The end points of a line, placed by its block list.
TLineGeom LineOf(const TLine_& line)
{
    const Matrix* block = BlockMatrixOf(line);
    return {InBlock(line.GetP1(), block), InBlock(line.GetP2(), block)};
}

// C is a point in the OCS that E defines, not a world point, so neither can be changed or passed
// on without the other.
struct TCircleGeom
{
    TPoint3D C;
    TPoint3D E;
    double R = 0.0;
};

// Centre in the OCS and extrusion of a circle or arc, placed by its block list.
TCircleGeom CircleOf(const TCircle_& circle)
{
    TCircleGeom g{circle.GetP1(), circle.GetExtrusion(), circle.GetRadius()};
    // Centre and extrusion go through the matrix together, because a new extrusion means a new OCS
    // and the old centre coordinates would no longer fit it.
    if (const Matrix* block = BlockMatrixOf(circle))
        TransformCircle(*block, g.C, g.E);
    return g;
}

// Centre is a world point here, unlike C in TCircleGeom, and Axis is a vector from the centre to
// the end of the major axis, not a point.
struct TEllipseGeom
{
    TPoint3D Centre;
    TPoint3D Axis;
    TPoint3D E;
    double Ratio = 0.0;
};

// Centre in the world, major axis and extrusion of an ellipse, placed by its block list.
TEllipseGeom EllipseOf(const TEllipse_& ellipse)
{
    // GetRadius supplies the axis ratio for an ellipse, not a length, and GetP2 the major axis
    // vector. The centre is stored in the OCS and taken to the world first, since the block matrix
    // below works on world points.
    TEllipseGeom g{ToWorld(ellipse.GetExtrusion(), ellipse.GetP1()), ellipse.GetP2(), ellipse.GetExtrusion(),
                   ellipse.GetRadius()};
    if (const Matrix* own = BlockMatrixOf(ellipse)) {
        // The old centre is still needed for the axis, so the placed one is held apart and stored
        // only afterwards.
        const TPoint3D placed = CADUtilities::TransformPoint(g.Centre, *own);
        // A vector must not take the block's translation: both ends are placed and subtracted, and
        // the shift cancels. With a shift of 10 along x, centre (1,0,0) and axis (2,0,0), the ends
        // go to x = 13 and x = 11 and the axis stays (2,0,0).
        g.Axis = CADUtilities::TransformPoint(g.Centre + g.Axis, *own) - placed;
        g.Centre = placed;
        g.E = TransformExtrusion(*own, g.E);
    }
    return g;
}

} // namespace

// AtElevation chooses the height: the polyline's GetFlag38 value for every vertex, or the z stored
// with each one. Points and Bulges grow in step, so one index serves both; the block matrix is
// passed along in geom rather than applied here.
TPolySegments LWPolylineSegments(const TLWPolyline_& Polyline, bool AtElevation, double ZeroBulge)
{
    TPolylineGeom geom;
    for (int i = 0; i < Polyline.VertexList().Count(); ++i) {
        const TZVVertex& v = Polyline.VertexList().Items(i);
        geom.Points.push_back({v.GetX(), v.GetY(), AtElevation ? Polyline.GetFlag38() : v.GetP().z});
        geom.Bulges.push_back(v.GetBulge());
    }
    geom.Extrusion = Polyline.GetExtrusion();
    geom.Closed = Polyline.IsClosed();
    geom.Block = BlockMatrixOf(Polyline);
    return PolylineSegments(geom, ZeroBulge);
}

// The entity is copied into a TPolylineGeom, and the closing call picks the overload for that
// type, so this does not call itself. Each vertex keeps its own z.
TPolySegments PolylineSegments(const TPolyline_& Polyline)
{
    TPolylineGeom geom;
    for (int i = 0; i < Polyline.VertexList().Count(); ++i) {
        const TZVVertex& v = Polyline.VertexList().Items(i);
        geom.Points.push_back(v.GetP());
        geom.Bulges.push_back(v.GetBulge());
    }
    geom.Extrusion = Polyline.GetExtrusion();
    geom.Closed = Polyline.IsClosed();
    geom.Block = BlockMatrixOf(Polyline);
    return PolylineSegments(geom);
}

// World corners in stored order, taken through the extrusion and then the block, so that callers
// can treat neighbours in the array as the ends of an edge.
std::array<TPoint3D, 4> FaceCornersOf(const T3DFace_& Face)
{
    return FaceCorners(Face.Corners(), Face.GetExtrusion(), BlockMatrixOf(Face));
}

// Lines

bool IntersectLineCircle(const TLine_& Line, const TCircle_& Circle, TPoint3DList& List, bool Segment)
{
    const TLineGeom l = LineOf(Line);
    const TCircleGeom c = CircleOf(Circle);
    // The plain circle routine wants a start point and a direction, so the end is passed as a
    // difference. The vector must keep its full length, as it is what tells the routine where the
    // line ends.
    return IntersectLineCircleGeom(l.A, l.B - l.A, c.C, c.E, c.R, List, Segment);
}

bool IntersectLineArc(const TLine_& Line, const TArc_& Arc, TPoint3DList& List, bool Segment)
{
    const TLineGeom l = LineOf(Line);
    const TCircleGeom a = CircleOf(Arc);
    return IntersectLineArcGeom(l.A, l.B - l.A, a.C, a.E, a.R, Arc.GetAngle(), Arc.GetEndAngle(), List,
                                Segment);
}

bool IntersectLine3DFace(const TLine_& Line, const T3DFace_& Face, TPoint3DList& List, bool Segment)
{
    const TLineGeom l = LineOf(Line);
    // The face counts as its four edges here: a line that pierces the interior away from them adds
    // no point.
    return IntersectLineCorners(l.A, l.B, FaceCornersOf(Face), List, Segment);
}

bool IntersectLineEllipse(const TLine_& Line, const TEllipse_& Ellipse, TPoint3DList& List, bool Segment)
{
    const TLineGeom l = LineOf(Line);
    const TEllipseGeom g = EllipseOf(Ellipse);
    // Both end points are passed instead of a direction, because the routine maps each into the
    // frame of the ellipse before it forms one.
    return IntersectLineEllipseGeom(l.A, l.B, g.Centre, g.Axis, g.Ratio, g.E, List, Segment);
}

bool IntersectLineLWPolyline(const TLine_& Line, const TLWPolyline_& Polyline, TPoint3DList& List,
                             bool Segment)
{
    const TLineGeom l = LineOf(Line);
    // Against a line, the lightweight polyline lies at its elevation, unlike in
    // IntersectLWPolylineLWPolyline, where the stored vertex heights are used.
    return IntersectLineSegments(l.A, l.B, LWPolylineSegments(Polyline, true, ZeroBulgeTol), List, Segment);
}

bool IntersectLinePolyline(const TLine_& Line, const TPolyline_& Polyline, TPoint3DList& List, bool Segment)
{
    const TLineGeom l = LineOf(Line);
    return IntersectLineSegments(l.A, l.B, PolylineSegments(Polyline), List, Segment);
}

// Circles and arcs

bool IntersectCircleLWPolyline(const TCircle_& Circle, const TLWPolyline_& Polyline, TPoint3DList& List)
{
    const TCircleGeom c = CircleOf(Circle);
    return IntersectCircleSegments(c.C, c.E, c.R, LWPolylineSegments(Polyline), List);
}

bool IntersectCirclePolyline(const TCircle_& Circle, const TPolyline_& Polyline, TPoint3DList& List)
{
    const TCircleGeom c = CircleOf(Circle);
    return IntersectCircleSegments(c.C, c.E, c.R, PolylineSegments(Polyline), List);
}

bool IntersectArcLWPolyline(const TArc_& Arc, const TLWPolyline_& Polyline, TPoint3DList& List)
{
    const TCircleGeom a = CircleOf(Arc);
    return IntersectArcSegments(a.C, a.E, a.R, Arc.GetAngle(), Arc.GetEndAngle(),
                                LWPolylineSegments(Polyline), List);
}

bool IntersectArcPolyline(const TArc_& Arc, const TPolyline_& Polyline, TPoint3DList& List)
{
    const TCircleGeom a = CircleOf(Arc);
    return IntersectArcSegments(a.C, a.E, a.R, Arc.GetAngle(), Arc.GetEndAngle(), PolylineSegments(Polyline),
                                List);
}

bool IntersectArcArc(const TArc_& Arc1, const TArc_& Arc2, TPoint3DList& List)
{
    const TCircleGeom a = CircleOf(Arc1);
    const TCircleGeom b = CircleOf(Arc2);
    // Both centres with their extrusions come first, then both radii, then both sweeps. The six
    // doubles in a row would compile in any order, so a swap goes unnoticed.
    return IntersectArcArcGeom(a.C, a.E, b.C, b.E, a.R, b.R, Arc1.GetAngle(), Arc1.GetEndAngle(),
                               Arc2.GetAngle(), Arc2.GetEndAngle(), List);
}

bool IntersectCircle3DFace(const TCircle_& Circle, const T3DFace_& Face, TPoint3DList& List)
{
    const TCircleGeom c = CircleOf(Circle);
    return IntersectCircleCorners(c.C, c.E, c.R, FaceCornersOf(Face), List);
}

bool IntersectArc3DFace(const TArc_& Arc, const T3DFace_& Face, TPoint3DList& List)
{
    const TCircleGeom a = CircleOf(Arc);
    return IntersectArcCorners(a.C, a.E, a.R, Arc.GetAngle(), Arc.GetEndAngle(), FaceCornersOf(Face), List);
}

// Faces

bool Intersect3DFace3DFace(const T3DFace_& Face1, const T3DFace_& Face2, TPoint3DList& List)
{
    // Edges are met with edges, so an edge of one face that pierces the inside of the other gives
    // no point.
    return IntersectCornersCorners(FaceCornersOf(Face1), FaceCornersOf(Face2), List);
}

bool Intersect3DFaceLWPolyline(const T3DFace_& Face, const TLWPolyline_& Polyline, TPoint3DList& List)
{
    return IntersectCornersSegments(FaceCornersOf(Face), LWPolylineSegments(Polyline), List);
}

bool Intersect3DFacePolyline(const T3DFace_& Face, const TPolyline_& Polyline, TPoint3DList& List)
{
    return IntersectCornersSegments(FaceCornersOf(Face), PolylineSegments(Polyline), List);
}

// Ellipses: every polyline segment is taken as straight, every edge of a face as it stands. Each
// is taken as its segment (a point beyond it is no point of the polyline or face).

bool IntersectEllipsePolyline(const TEllipse_& Ellipse, const TPolyline_& Polyline, TPoint3DList& List)
{
    const TEllipseGeom g = EllipseOf(Ellipse);
    bool found = false;
    // The temporary result lives for the whole loop because the range binds to its data member
    // Segments. The |= does not short-circuit, so later segments are still tested after a hit and
    // List gets their points too.
    for (const TPolySegment& s : PolylineSegments(Polyline).Segments)
        found |= IntersectLineEllipseGeom(s.Start, s.End, g.Centre, g.Axis, g.Ratio, g.E, List, true);
    return found;
}

bool IntersectEllipse3DFace(const TEllipse_& Ellipse, const T3DFace_& Face, TPoint3DList& List)
{
    const TEllipseGeom g = EllipseOf(Ellipse);
    const std::array<TPoint3D, 4> corners = FaceCornersOf(Face);
    bool found = false;
    // The modulo closes the outline: for k = 3 the edge runs from corner 3 back to corner 0.
    for (int k = 0; k < 4; ++k)
        found |= IntersectLineEllipseGeom(corners[k], corners[(k + 1) % 4], g.Centre, g.Axis, g.Ratio, g.E,
                                          List, true);
    return found;
}

// Polylines

bool IntersectPolylinePolyline(const TPolyline_& Polyline1, const TPolyline_& Polyline2, TPoint3DList& List)
{
    return IntersectSegmentsSegments(PolylineSegments(Polyline1), PolylineSegments(Polyline2), List);
}

bool IntersectLWPolylineLWPolyline(const TLWPolyline_& Polyline1, const TLWPolyline_& Polyline2,
                                   TPoint3DList& List)
{
    // Two lightweight polylines meet at their stored vertex heights, not at their elevations.
    return IntersectSegmentsSegments(LWPolylineSegments(Polyline1, false, ZeroBulgeTol),
                                     LWPolylineSegments(Polyline2, false, ZeroBulgeTol), List);
}

// The dispatchers: the candidate's class decides, descendants before their bases (an ellipse is
// an arc, an arc a circle). Unlike a plain circle test, an arc is always met within its sweep
// only: a point of its full circle off the arc is no point of the arc.

bool IntersectLineEntity(const TLine_& Line, const TCAD_Entity& Other, TPoint3DList& List, bool Segment)
{
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectLine3DFace(Line, *face, List, Segment);
    if (const auto* ellipse = dynamic_cast<const TEllipse_*>(&Other))
        return IntersectLineEllipse(Line, *ellipse, List, Segment);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other))
        return IntersectLineArc(Line, *arc, List, Segment);
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other))
        return IntersectLineCircle(Line, *circle, List, Segment);
    if (const auto* lw = dynamic_cast<const TLWPolyline_*>(&Other))
        return IntersectLineLWPolyline(Line, *lw, List, Segment);
    if (const auto* polyline = dynamic_cast<const TPolyline_*>(&Other))
        return IntersectLinePolyline(Line, *polyline, List, Segment);
    // No branch tests for another line: two lines are met by IntersectLineLine, which returns one
    // point instead of filling a list.
    return false;
}

bool IntersectCircleEntity(const TCircle_& Circle, const TCAD_Entity& Other, TPoint3DList& List)
{
    // An ellipse would otherwise pass the arc test below, and CircleOf would take its axis ratio
    // for a radius. No point is reported for this pair.
    if (dynamic_cast<const TEllipse_*>(&Other))
        return false;
    // The line routines take the line first, hence the swapped arguments, and true holds the
    // result to the stretch between the line's ends.
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLineCircle(*line, Circle, List, true);
    const TCircleGeom c = CircleOf(Circle);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other)) {
        const TCircleGeom a = CircleOf(*arc);
        // The plain circle goes first and the arc second, since IntersectCircleArc filters by the
        // sweep of curve 2.
        return IntersectCircleArc(c.C, c.E, a.C, a.E, c.R, a.R, arc->GetAngle(), arc->GetEndAngle(), List);
    }
    // Reached only by circles that are not arcs, so the full outline of both counts.
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other)) {
        const TCircleGeom o = CircleOf(*circle);
        return IntersectCircleCircle(c.C, c.E, o.C, o.E, c.R, o.R, List);
    }
    if (const auto* lw = dynamic_cast<const TLWPolyline_*>(&Other))
        return IntersectCircleLWPolyline(Circle, *lw, List);
    if (const auto* polyline = dynamic_cast<const TPolyline_*>(&Other))
        return IntersectCirclePolyline(Circle, *polyline, List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectCircle3DFace(Circle, *face, List);
    return false;
}

bool IntersectArcEntity(const TArc_& Arc, const TCAD_Entity& Other, TPoint3DList& List)
{
    // Rejected before the TArc_ branch, which would take the ellipse for a circular arc.
    if (dynamic_cast<const TEllipse_*>(&Other))
        return false;
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLineArc(*line, Arc, List, true);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other))
        return IntersectArcArc(Arc, *arc, List);
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other)) {
        const TCircleGeom c = CircleOf(*circle);
        const TCircleGeom a = CircleOf(Arc);
        // Other becomes curve 1 and Arc curve 2, because the sweep is tested on the second curve
        // alone.
        return IntersectCircleArc(c.C, c.E, a.C, a.E, c.R, a.R, Arc.GetAngle(), Arc.GetEndAngle(), List);
    }
    if (const auto* lw = dynamic_cast<const TLWPolyline_*>(&Other))
        return IntersectArcLWPolyline(Arc, *lw, List);
    if (const auto* polyline = dynamic_cast<const TPolyline_*>(&Other))
        return IntersectArcPolyline(Arc, *polyline, List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectArc3DFace(Arc, *face, List);
    return false;
}

bool IntersectEllipseEntity(const TEllipse_& Ellipse, const TCAD_Entity& Other, TPoint3DList& List)
{
    // Circles, arcs and other ellipses match none of the three branches, so they return false and
    // leave List as it was.
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectEllipse3DFace(Ellipse, *face, List);
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLineEllipse(*line, Ellipse, List, true);
    if (const auto* polyline = dynamic_cast<const TPolyline_*>(&Other))
        return IntersectEllipsePolyline(Ellipse, *polyline, List);
    return false;
}

bool IntersectLWPolylineEntity(const TLWPolyline_& Polyline, const TCAD_Entity& Other, TPoint3DList& List)
{
    // Must come before the arc and circle branches, whose casts an ellipse also satisfies.
    if (dynamic_cast<const TEllipse_*>(&Other))
        return false;
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLineLWPolyline(*line, Polyline, List, true);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other))
        return IntersectArcLWPolyline(*arc, Polyline, List);
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other))
        return IntersectCircleLWPolyline(*circle, Polyline, List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return Intersect3DFaceLWPolyline(*face, Polyline, List);
    if (const auto* lw = dynamic_cast<const TLWPolyline_*>(&Other))
        return IntersectLWPolylineLWPolyline(*lw, Polyline, List);
    // The two polyline classes with each other.
    if (const auto* polyline = dynamic_cast<const TPolyline_*>(&Other))
        return IntersectSegmentsSegments(PolylineSegments(*polyline), LWPolylineSegments(Polyline), List);
    return false;
}

bool IntersectPolylineEntity(const TPolyline_& Polyline, const TCAD_Entity& Other, TPoint3DList& List)
{
    // Unlike in the lightweight version, this pair is computed, with the polyline segments taken
    // as straight. The branch must precede the arc test, which an ellipse also passes.
    if (const auto* ellipse = dynamic_cast<const TEllipse_*>(&Other))
        return IntersectEllipsePolyline(*ellipse, Polyline, List);
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLinePolyline(*line, Polyline, List, true);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other))
        return IntersectArcPolyline(*arc, Polyline, List);
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other))
        return IntersectCirclePolyline(*circle, Polyline, List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return Intersect3DFacePolyline(*face, Polyline, List);
    if (const auto* polyline = dynamic_cast<const TPolyline_*>(&Other))
        return IntersectPolylinePolyline(*polyline, Polyline, List);
    // The two classes differ in how their vertices are read, so each is turned into segments by
    // its own function; from there on both are plain segments.
    if (const auto* lw = dynamic_cast<const TLWPolyline_*>(&Other))
        return IntersectSegmentsSegments(LWPolylineSegments(*lw), PolylineSegments(Polyline), List);
    return false;
}

bool IntersectFaceEntity(const T3DFace_& Face, const TCAD_Entity& Other, TPoint3DList& List)
{
    // Goes to the ellipse routine with the operands exchanged; placed below the arc branch it
    // would never be reached.
    if (const auto* ellipse = dynamic_cast<const TEllipse_*>(&Other))
        return IntersectEllipse3DFace(*ellipse, Face, List);
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLine3DFace(*line, Face, List, true);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other))
        return IntersectArc3DFace(*arc, Face, List);
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other))
        return IntersectCircle3DFace(*circle, Face, List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return Intersect3DFace3DFace(*face, Face, List);
    if (const auto* lw = dynamic_cast<const TLWPolyline_*>(&Other))
        return Intersect3DFaceLWPolyline(Face, *lw, List);
    if (const auto* polyline = dynamic_cast<const TPolyline_*>(&Other))
        return Intersect3DFacePolyline(Face, *polyline, List);
    return false;
}

} // namespace Intersections
