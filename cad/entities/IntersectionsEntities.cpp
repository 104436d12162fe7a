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

TPoint3D InBlock(const TPoint3D& p, const Matrix* block)
{
    return block ? CADUtilities::TransformPoint(p, *block) : p;
}

} // namespace

const Matrix* BlockMatrixOf(const TCAD_Entity& entity)
{
    const TCAD_EntityList* list = entity.GetParentEntityList();
    return list && list->ListType() == eltBlock ? &list->parentMatrix() : nullptr;
}

bool IntersectLineLine(const TLine_& Line1, const TLine_& Line2, TPoint3D& X, bool Segment)
{
    const Matrix* block1 = BlockMatrixOf(Line1);
    const Matrix* block2 = BlockMatrixOf(Line2);
    return IntersectLines3D(InBlock(Line1.GetP1(), block1), InBlock(Line1.GetP2(), block1),
                            InBlock(Line2.GetP1(), block2), InBlock(Line2.GetP2(), block2), X, Segment,
                            EqualTol);
}

namespace {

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
    if (const Matrix* block = BlockMatrixOf(circle))
        TransformCircle(*block, g.C, g.E);
    return g;
}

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
    TEllipseGeom g{ToWorld(ellipse.GetExtrusion(), ellipse.GetP1()), ellipse.GetP2(), ellipse.GetExtrusion(),
                   ellipse.GetRadius()};
    if (const Matrix* own = BlockMatrixOf(ellipse)) {
        const TPoint3D placed = CADUtilities::TransformPoint(g.Centre, *own);
        g.Axis = CADUtilities::TransformPoint(g.Centre + g.Axis, *own) - placed;
        g.Centre = placed;
        g.E = TransformExtrusion(*own, g.E);
    }
    return g;
}

// Every segment of a polyline taken as straight, against the whole ellipse.
bool IntersectEllipseSegments(const TEllipse_& Ellipse, const TPolySegments& polyline, TPoint3DList& List)
{
    const TEllipseGeom g = EllipseOf(Ellipse);
    bool found = false;
    for (const TPolySegment& s : polyline.Segments)
        found |= IntersectLineEllipseGeom(s.Start, s.End, g.Centre, g.Axis, g.Ratio, g.E, List, true);
    return found;
}

bool IntersectEllipseCorners(const TEllipse_& Ellipse, const std::array<TPoint3D, 4>& corners,
                             TPoint3DList& List)
{
    const TEllipseGeom g = EllipseOf(Ellipse);
    bool found = false;
    for (int k = 0; k < 4; ++k)
        found |= IntersectLineEllipseGeom(corners[k], corners[(k + 1) % 4], g.Centre, g.Axis, g.Ratio, g.E,
                                          List, true);
    return found;
}

} // namespace

TPolySegments LWPolylineSegments(const TLWPolyline_& Polyline)
{
    TPolylineGeom geom;
    for (int i = 0; i < Polyline.VertexList().Count(); ++i) {
        const TZVVertex& v = Polyline.VertexList().Items(i);
        geom.Points.push_back({v.GetX(), v.GetY(), Polyline.GetFlag38()});
        geom.Bulges.push_back(v.GetBulge());
    }
    geom.Extrusion = Polyline.GetExtrusion();
    geom.Closed = Polyline.IsClosed();
    geom.Block = BlockMatrixOf(Polyline);
    return PolylineSegments(geom);
}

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

std::array<TPoint3D, 4> FaceCornersOf(const T3DFace_& Face)
{
    return FaceCorners(Face.Corners(), Face.GetExtrusion(), BlockMatrixOf(Face));
}

std::optional<TPolySegments> AnyPolylineSegments(const TCAD_Entity& Entity)
{
    if (const auto* lw = dynamic_cast<const TLWPolyline_*>(&Entity))
        return LWPolylineSegments(*lw);
    if (const auto* polyline = dynamic_cast<const TPolyline_*>(&Entity))
        return PolylineSegments(*polyline);
    return std::nullopt;
}

bool IntersectLineEntity(const TLine_& Line, const TCAD_Entity& Other, TPoint3DList& List, bool Segment)
{
    const Matrix* block = BlockMatrixOf(Line);
    const TPoint3D A = InBlock(Line.GetP1(), block);
    const TPoint3D B = InBlock(Line.GetP2(), block);
    if (const auto* ellipse = dynamic_cast<const TEllipse_*>(&Other)) {
        const TEllipseGeom g = EllipseOf(*ellipse);
        return IntersectLineEllipseGeom(A, B, g.Centre, g.Axis, g.Ratio, g.E, List, Segment);
    }
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other)) {
        const TCircleGeom g = CircleOf(*arc);
        return IntersectLineArcGeom(A, B - A, g.C, g.E, g.R, arc->GetAngle(), arc->GetEndAngle(), List,
                                    Segment);
    }
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other)) {
        const TCircleGeom g = CircleOf(*circle);
        return IntersectLineCircleGeom(A, B - A, g.C, g.E, g.R, List, Segment);
    }
    if (const std::optional<TPolySegments> polyline = AnyPolylineSegments(Other))
        return IntersectLineSegments(A, B, *polyline, List, Segment);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectLineCorners(A, B, FaceCornersOf(*face), List, Segment);
    return false;
}

bool IntersectCircleEntity(const TCircle_& Circle, const TCAD_Entity& Other, TPoint3DList& List)
{
    if (dynamic_cast<const TEllipse_*>(&Other))
        return false;
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLineEntity(*line, Circle, List, true);
    const TCircleGeom c = CircleOf(Circle);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other)) {
        const TCircleGeom a = CircleOf(*arc);
        return IntersectCircleArc(c.C, c.E, a.C, a.E, c.R, a.R, arc->GetAngle(), arc->GetEndAngle(), List);
    }
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other)) {
        const TCircleGeom o = CircleOf(*circle);
        return IntersectCircleCircle(c.C, c.E, o.C, o.E, c.R, o.R, List);
    }
    if (const std::optional<TPolySegments> polyline = AnyPolylineSegments(Other))
        return IntersectCircleSegments(c.C, c.E, c.R, *polyline, List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectCircleCorners(c.C, c.E, c.R, FaceCornersOf(*face), List);
    return false;
}

bool IntersectArcEntity(const TArc_& Arc, const TCAD_Entity& Other, TPoint3DList& List)
{
    if (dynamic_cast<const TEllipse_*>(&Other))
        return false;
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLineEntity(*line, Arc, List, true);
    const TCircleGeom a = CircleOf(Arc);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other)) {
        const TCircleGeom o = CircleOf(*arc);
        return IntersectArcArcGeom(a.C, a.E, o.C, o.E, a.R, o.R, Arc.GetAngle(), Arc.GetEndAngle(),
                                   arc->GetAngle(), arc->GetEndAngle(), List);
    }
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other)) {
        const TCircleGeom c = CircleOf(*circle);
        return IntersectCircleArc(c.C, c.E, a.C, a.E, c.R, a.R, Arc.GetAngle(), Arc.GetEndAngle(), List);
    }
    if (const std::optional<TPolySegments> polyline = AnyPolylineSegments(Other))
        return IntersectArcSegments(a.C, a.E, a.R, Arc.GetAngle(), Arc.GetEndAngle(), *polyline, List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectArcCorners(a.C, a.E, a.R, Arc.GetAngle(), Arc.GetEndAngle(), FaceCornersOf(*face),
                                   List);
    return false;
}

bool IntersectEllipseEntity(const TEllipse_& Ellipse, const TCAD_Entity& Other, TPoint3DList& List)
{
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLineEntity(*line, Ellipse, List, true);
    if (const auto* polyline = dynamic_cast<const TPolyline_*>(&Other))
        return IntersectEllipseSegments(Ellipse, PolylineSegments(*polyline), List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectEllipseCorners(Ellipse, FaceCornersOf(*face), List);
    return false;
}

bool IntersectLWPolylineEntity(const TLWPolyline_& Polyline, const TCAD_Entity& Other, TPoint3DList& List)
{
    if (dynamic_cast<const TEllipse_*>(&Other))
        return false;
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLineEntity(*line, Polyline, List, true);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other))
        // Only points within the arc's sweep.
        return IntersectArcEntity(*arc, Polyline, List);
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other))
        return IntersectCircleEntity(*circle, Polyline, List);
    if (const std::optional<TPolySegments> polyline = AnyPolylineSegments(Other))
        return IntersectSegmentsSegments(LWPolylineSegments(Polyline), *polyline, List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectCornersSegments(FaceCornersOf(*face), LWPolylineSegments(Polyline), List);
    return false;
}

bool IntersectPolylineEntity(const TPolyline_& Polyline, const TCAD_Entity& Other, TPoint3DList& List)
{
    if (const auto* ellipse = dynamic_cast<const TEllipse_*>(&Other))
        return IntersectEllipseSegments(*ellipse, PolylineSegments(Polyline), List);
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLineEntity(*line, Polyline, List, true);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other))
        return IntersectArcEntity(*arc, Polyline, List);
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other))
        return IntersectCircleEntity(*circle, Polyline, List);
    if (const std::optional<TPolySegments> polyline = AnyPolylineSegments(Other))
        return IntersectSegmentsSegments(*polyline, PolylineSegments(Polyline), List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectCornersSegments(FaceCornersOf(*face), PolylineSegments(Polyline), List);
    return false;
}

bool IntersectFaceEntity(const T3DFace_& Face, const TCAD_Entity& Other, TPoint3DList& List)
{
    const std::array<TPoint3D, 4> corners = FaceCornersOf(Face);
    if (const auto* ellipse = dynamic_cast<const TEllipse_*>(&Other))
        return IntersectEllipseCorners(*ellipse, corners, List);
    if (const auto* line = dynamic_cast<const TLine_*>(&Other))
        return IntersectLineEntity(*line, Face, List, true);
    if (const auto* arc = dynamic_cast<const TArc_*>(&Other))
        return IntersectArcEntity(*arc, Face, List);
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Other))
        return IntersectCircleEntity(*circle, Face, List);
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Other))
        return IntersectCornersCorners(FaceCornersOf(*face), corners, List);
    if (const std::optional<TPolySegments> polyline = AnyPolylineSegments(Other))
        return IntersectCornersSegments(corners, *polyline, List);
    return false;
}

} // namespace Intersections
