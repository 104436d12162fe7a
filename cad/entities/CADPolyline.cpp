/*
 * Keeps a polyline's vertices and derives from them the points that are drawn, measured and
 * hit-tested. CalcVirtualPoints splits the vertex list into outline points and spline frame
 * points; the constructor runs it directly, and later edits must reach it through NotifyChange, or
 * drawing and picking go on using the old outline. BuildList turns the outline into a line strip,
 * a filled face or a prism, depending on thickness and ZVFlag. All stored points are in the
 * entity's own coordinate system, so extents, moves and intersections convert to or from world
 * coordinates. The creators at the end build polylines inside an entity list.
 */
#include "CADPolyline.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADGeometryCapture.h"
#include "CADMatrices.h"
#include "CADOcsScope.h"
#include "CADSnapping.h"
#include "CADTessellation.h"
#include "CADUtilities.h"
#include "Intersections.h"

#include <GL/gl.h>

namespace {

// With keepZ each point is drawn at its own height; without it all points are flattened to z,
// which RenderFace needs to outline a prism's bottom and top from the same nodes.
void LineStrip(const TPointList& points, double z, bool keepZ)
{
    CADDraw::Begin(GL_LINE_STRIP);
    for (const TPoint3D& p : points)
        CADDraw::Vertex(p.x, p.y, keepZ ? p.z : z);
    CADDraw::End();
}
} // namespace

TPolyline_::TPolyline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P1_,
                       double Thickness_, const TVertexList* VertexList_, double StartWidth_,
                       double EndWidth_, std::int32_t Flag70_, std::int16_t ColIndex, std::int32_t LayerID,
                       std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                       const QString& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_,
                  EntityKind_, Entityhandle)
    , FP1(P1_)
    , FFlag70(Flag70_)
    , FStartWidth(StartWidth_)
    , FEndWidth(EndWidth_)
{
    if (VertexList_)
        FVertexList.Assign(VertexList_);
    // A virtual call made during construction stops at this class's version, so a derived mesh has
    // to rebuild its own points in its own constructor.
    CalcVirtualPoints();
}

// Bits 2 and 4 decide whether frame vertices are kept out of the outline, and bit 1 whether an
// open curve's end control points are added back, so the derived points depend on this value as
// much as on the vertices.
void TPolyline_::SetFlag70(std::int32_t Value)
{
    if (Value == FFlag70)
        return;
    FFlag70 = Value;
    Changed();
}

void TPolyline_::SetStartWidth(double Value)
{
    if (Value == FStartWidth)
        return;
    FStartWidth = Value;
    Changed();
}

void TPolyline_::SetEndWidth(double Value)
{
    if (Value == FEndWidth)
        return;
    FEndWidth = Value;
    Changed();
}

void TPolyline_::SetP1(const TPoint3D& Value)
{
    if (SamePoint(Value, FP1))
        return;
    FP1 = Value;
    Changed();
}

// Each call rebuilds the whole outline. To add many vertices, fill EditVertexList and notify once
// at the end.
void TPolyline_::AddPoint(const TPoint3D& P)
{
    FVertexList.NewItem().SetP(P);
    NotifyChange(nullptr);
}

// Both lists are rebuilt from scratch in vertex order. Example for a spline fit (bit 4) with
// vertices A (frame), F1, F2, B (frame): the frame becomes A, B and the outline A, F1, F2, B when
// open, but only F1, F2 when closed. Without a fit bit the vertex frame flag is ignored and every
// vertex joins the outline.
void TPolyline_::CalcVirtualPoints()
{
    FVirtualPoints.clear();
    Fsplfrm_pts.clear();
    const int count = FVertexList.Count();
    const bool fitted = (FFlag70 & (FlagCurveFit | FlagSplineFit)) != 0;
    for (int i = 0; i < count; ++i) {
        const TZVVertex& v = FVertexList.Items(i);
        if (!fitted || !(v.GetFlag70() & VertexFrame)) {
            FVirtualPoints.push_back(v.GetP());
            continue;
        }
        // A frame control point; an open curve still reaches its two end control points.
        Fsplfrm_pts.push_back(v.GetP());
        if (!IsClosed() && (i == 0 || i == count - 1))
            FVirtualPoints.push_back(v.GetP());
    }
}

// The empty test must come before front() and back(), which are undefined on an empty list. A
// single point counts as closed, so callers that need an area also check the number of points.
bool TPolyline_::ClosedLike() const
{
    return IsClosed()
           || (!FVirtualPoints.empty()
               && CADUtilities::PointsEqual(FVirtualPoints.front(), FVirtualPoints.back()));
}

void TPolyline_::NotifyChange(TObject* Sender)
{
    // Rebuilt before the base class reacts, so that whatever it triggers already reads the new
    // outline.
    CalcVirtualPoints();
    TCAD_Entity::NotifyChange(Sender);
}

void TPolyline_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    const bool thick = std::abs(GetThickness()) > 1e-12;
    for (const TPoint3D& p : FVirtualPoints) {
        WidenExtents(CADUtilities::TransformPoint(p, m));
        // The thickness is added along the local z before the transform, so the prism grows along
        // the extrusion direction and not along world z.
        if (thick)
            WidenExtents(CADUtilities::TransformPoint(p + TPoint3D{0, 0, GetThickness()}, m));
    }
    // An empty outline widens nothing but still marks the extents as valid.
    SetExtentsValid();
}

// A source of another type hands over only what the base class copies. The derived points are not
// copied; the closing notification rebuilds them from the new vertices and flags.
void TPolyline_::Assign(const TPersistent& Source)
{
    if (const auto* polyline = dynamic_cast<const TPolyline_*>(&Source)) {
        FP1 = polyline->FP1;
        FFlag70 = polyline->FFlag70;
        FStartWidth = polyline->FStartWidth;
        FEndWidth = polyline->FEndWidth;
        FVertexList.Assign(&polyline->FVertexList);
    }
    TCAD_Entity::Assign(Source);
    NotifyChange(nullptr);
}

// The offset is given in world coordinates while vertices are stored in the OCS, so each one goes
// to world, is shifted and comes back. Adding the offset directly would be wrong for a tilted
// extrusion: with (0, 0, -1) the local x axis points along world -x, so a world move of +5 in x
// lowers the stored x by 5.
void TPolyline_::Move_(const TPoint3D& Relativ_dPoint)
{
    const TPoint3D e = GetExtrusion();
    for (int i = 0; i < FVertexList.Count(); ++i) {
        TZVVertex& v = FVertexList.Items(i);
        const TPoint3D world = CADUtilities::OcsToWcs(e, v.GetP()) + Relativ_dPoint;
        v.SetP(CADUtilities::WcsToOcs(e, world));
    }
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Drawing

TPointList TPolyline_::FaceNodes() const
{
    TPointList nodes = FVirtualPoints;
    // Skipping the repeat when the ends already meet avoids a zero-length last edge. A closed A,
    // B, C gives A, B, C, A.
    if (IsClosed() && !nodes.empty() && !CADUtilities::PointsEqual(nodes.front(), nodes.back()))
        nodes.push_back(nodes.front());
    return nodes;
}

// Stands one wall on each outline segment, with the point heights dropped to 0. The fractions
// passed along run by point index, not by length: with five points the first wall spans 0 to 0.25,
// however long it is.
void TPolyline_::RenderWalls()
{
    const std::size_t n = FVirtualPoints.size();
    const auto flat = [this](std::size_t j) {
        return TPoint3D{FVirtualPoints[j].x, FVirtualPoints[j].y, 0.0};
    };
    const double last = n > 1 ? static_cast<double>(n - 1) : 1.0;
    // With only two points a closing wall would lie exactly on the first one, and with ends that
    // already meet it would have no width.
    const bool closing =
        IsClosed() && n > 2 && !CADUtilities::PointsEqual(FVirtualPoints.front(), FVirtualPoints.back());
    // Each wall facing both ways.
    for (const bool swap : {false, true}) {
        for (std::size_t j = 0; j + 1 < n; ++j)
            RenderExtrudedSegmentStacks(flat(j), flat(j + 1), j / last, (j + 1) / last, swap);
        if (closing)
            RenderExtrudedSegmentStacks(flat(n - 1), flat(0), 1.0, 0.0, swap);
    }
    // The walls leave their last texture coordinate current; resetting it keeps it from reaching
    // vertices drawn later.
    CADDraw::TexCoord(0.0, 0.0);
}

// The nodes give only x and y; z sets the height of the whole face. An unfilled face is drawn as
// its outline. A filled one is tessellated twice with opposite normals, so that each side is lit
// by its own.
void TPolyline_::RenderFace(const TPointList& nodes, double z, const TPoint3D& normal, bool filled)
{
    if (!filled) {
        CADDraw::Normal(normal.x, normal.y, normal.z);
        LineStrip(nodes, z, false);
        return;
    }
    TKonturlistcollection contours;
    TPoint3DList& contour = contours.NewItem();
    for (const TPoint3D& p : nodes)
        contour.Add({p.x, p.y, z});
    CADTessellation::FillContours(contours, normal, false, true);
    CADTessellation::FillContours(contours, normal * -1.0, true, true);
}

void TPolyline_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    // A dashed line type replaces the whole drawing: the pattern is rendered and neither faces,
    // walls nor the spline frame follow.
    if (const TCAD_LType* ltype = DashedLType()) {
        RenderLineTypeEntityList(*ltype, rci, ParentDrawStates.ParentChoosed);
        return;
    }
    // Everything below emits OCS coordinates and relies on this scope staying alive until the
    // method ends.
    const TOcsMatrixScope scope(*this);
    const TCAD_Document* doc = Document();
    if ((FFlag70 & FlagSplineFit) && doc && doc->Globals->SPLFrame == 1 && !Fsplfrm_pts.empty()) {
        TPointList frame = Fsplfrm_pts;
        if (IsClosed())
            frame.push_back(frame.front());
        LineStrip(frame, 0.0, true);
    }
    // Wireframe draws no faces whatever the flags say.
    const bool surfaces = GetPolygonMode() != GL_LINE;
    const bool top = surfaces && (GetZVFlag() & FlagTop);
    const bool bottom = surfaces && (GetZVFlag() & FlagBottom);
    const bool walls = surfaces && (GetZVFlag() & FlagWalls);
    // Two points enclose no area, so a closed two-point polyline is drawn as a plain line.
    const bool faces = ClosedLike() && FVirtualPoints.size() > 2;
    const double T = GetThickness();
    const TPoint3D up{0, 0, 1}, down{0, 0, -1};
    if (FVirtualPoints.empty()) {
        // Nothing to draw.
    } else if (T != 0.0) {
        if (walls) {
            RenderWalls();
        } else {
            // Without wall surfaces, one vertical edge per outline point joins the bottom and top
            // outlines.
            CADDraw::Begin(GL_LINES);
            for (const TPoint3D& p : FVirtualPoints) {
                CADDraw::Vertex(p.x, p.y, 0.0);
                CADDraw::Vertex(p.x, p.y, T);
            }
            CADDraw::End();
        }
        if (faces) {
            const TPointList nodes = FaceNodes();
            // The bottom lies at local z 0 facing down, the top at the thickness facing up; each
            // is filled or outlined according to its own flag.
            RenderFace(nodes, 0.0, down, bottom);
            CADDraw::Flush();
            RenderFace(nodes, T, up, top);
            CADDraw::Flush();
        }
    } else if (faces && (top || bottom)) {
        // With no thickness the top and bottom coincide, so either flag fills the single face,
        // from both sides and with the points' own heights.
        TKonturlistcollection contours;
        TPoint3DList& contour = contours.NewItem();
        contour.AddList(FaceNodes());
        CADTessellation::FillContours(contours, up, false, true);
        CADTessellation::FillContours(contours, down, true, true);
    } else {
        LineStrip(faces ? FaceNodes() : FVirtualPoints, 0.0, true);
    }
}

// ---------------------------------------------------------------------------------------------
// Hit tests

bool TPolyline_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    const std::size_t n = FVirtualPoints.size();
    if (n < 3 || !FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    // M points into m, which must therefore outlive the lambda below. Null tells map_fn that no
    // entity matrix applies.
    const Matrix* M = m ? &*m : nullptr;
    const TPoint3D lift{0, 0, GetThickness()};
    const bool thick = GetThickness() != 0.0;
    const auto touches = [&](const TPoint3D& a, const TPoint3D& b) {
        return CADUtilities::LineTouchesRect(FCI.map_fn(a, M), FCI.map_fn(b, M), P1, P2);
    };
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const TPoint3D& a = FVirtualPoints[j];
        if (touches(a, FVirtualPoints[j + 1]) || (thick && touches(a, a + lift)))
            return true;
    }
    return IsClosed() && touches(FVirtualPoints[n - 1], FVirtualPoints[0]);
}

bool TPolyline_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    return CADSnapping::PointsInsideRect(*this, FVirtualPoints, P1, P2, FCI);
}

// Projects the outline to the screen and tests the pick point against that polygon. Only the
// outline itself is used; the thickness plays no part.
bool TPolyline_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    if (FVirtualPoints.size() < 2 || !FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    TPointList screen;
    for (const TPoint3D& p : FVirtualPoints)
        screen.push_back(CADUtilities::ToPoint(FCI.map_fn(p, m ? &*m : nullptr)));
    return CADUtilities::PointInPolygon(CADUtilities::ToPoint(P), screen);
}

void TPolyline_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    const int count = FVertexList.Count();
    if (count < 2 || !CADSnapping::TouchesPickSquare(*this, P, FCI))
        return;
    // Recorded before the exclusion test, so an excluded entity is still reported as touched but
    // offers no snap points.
    Fangresult.EList.push_back(this);
    if (FCI.ExcludeEntity == this)
        return;
    OfferVertexSnaps(FVertexList, IsClosed(), P, FCI, Fangresult);
}

bool TPolyline_::IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                                TFangResult& Fangresult)
{
    const TPoint3D e = GetExtrusion();
    // With the extrusion along world z both systems coincide, and intersection points need no
    // conversion back to the OCS.
    const bool worldZ = Intersections::SamePoint(e, AxisZ3D);
    return CADSnapping::OfferIntersections(
        *this, P, inx, FCI, Fangresult,
        [this](const TCAD_Entity& Other, TPoint3DList& List) {
            return Intersections::IntersectPolylineEntity(*this, Other, List);
        },
        [&](const TPoint3D& x) { return worldZ ? x : CADUtilities::WcsToOcs(e, x); });
}

// ---------------------------------------------------------------------------------------------
// Creators

TPolyline_* TCAD_EntityList::AddPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                         const TPoint3D& Extr, const TPoint3D& P1_, double Thickness_,
                                         const TVertexList& VertexList_, double StartWidth_, double EndWidth_,
                                         std::uint8_t Flag70_)
{
    // Visibility_ is inverted here: 0 means visible, any other value hidden.
    return CreateEntity<TPolyline_>(ekPolyline, LW, LTS, Visibility_ == 0, Extr, P1_, Thickness_,
                                    &VertexList_, StartWidth_, EndWidth_, std::int32_t(Flag70_));
}

TPolyline_* TCAD_EntityList::AddPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                         const TPoint3D& Extr, const TPoint3D& P1_, double Thickness_,
                                         const TPointList& Points_, double StartWidth_, double EndWidth_,
                                         std::uint8_t Flag70_)
{
    // A temporary list is enough because the polyline copies the vertices.
    TVertexList vertices;
    for (const TPoint3D& p : Points_)
        vertices.NewItem().SetP(p);
    return AddPolyLine(LW, LTS, Visibility_, Extr, P1_, Thickness_, vertices, StartWidth_, EndWidth_,
                       Flag70_);
}
