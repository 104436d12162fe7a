/*
 * Turns the angle range of circular and elliptical arcs into point rings, then draws, measures and
 * snaps to them. CalcVirtualPoints fills a bottom and a top ring in the entity's own plane from
 * RingRange; drawing, extents and end points read those rings, while midpoints, quadrants and
 * perpendicular feet are computed from SweptRange. The ellipse reuses the arc's code but keeps a
 * ratio in its radius, so the arc's ring and snap formulas check the entity kind first. Stored
 * angles are radians, and a changed angle or axis needs new rings before they are read.
 */
#include "CADArc.h"

#include "CADCurves.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADGeometryCapture.h"
#include "CADMatrices.h"
#include "CADOcsScope.h"
#include "CADSnapping.h"
#include "CADUtilities.h"
#include "Intersections.h"

#include <GL/gl.h>

#include <cmath>

namespace {
using CADSnapping::SnapCentre;
using CADSnapping::SnapEndpoint;
using CADSnapping::SnapMidpoint;
using CADSnapping::SnapPerpendicular;
using CADSnapping::SnapQuadrant;
constexpr std::int32_t FlagKeepOrientation = 128;
// Applies to snapping only: drawing and extents compare the thickness with exactly 0.0, so a
// thickness of 1e-9 still gets walls but no snap points at the top.
constexpr double ArcTopTolerance = 1e-8;
constexpr double TwoPi = CADUtilities::TwoPi;

// Into [0, 2π) by whole turns.
double Turned(double a)
{
    // fmod keeps the sign of its first argument, so -π/2 stays -π/2 here and the next line lifts
    // it to 3π/2.
    const double r = std::fmod(a, TwoPi);
    return r < 0.0 ? r + TwoPi : r;
}
} // namespace

TArc_::TArc_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
             double EndAngle_, const TPoint3D& P1_, double Radius_, std::int16_t ColIndex,
             std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
             std::uint8_t EntityKind_, const QString& Entityhandle)
    : TCircle_(LW, LTS, Visi, Extr, Thickness_, Angle_, P1_, Radius_, ColIndex, LayerID, LinetypeID,
               ParentEntityList_, EntityKind_, Entityhandle)
    , FEndAngle(EndAngle_)
{
    // Has to wait until FEndAngle is set, because the ring range reads it. For an ellipse the kind
    // check makes this call do nothing.
    TArc_::CalcVirtualPoints();
}

void TArc_::SetEndAngle(double Value)
{
    if (Value == FEndAngle)
        return;
    FEndAngle = Value;
    Changed();
}

void TArc_::RingRange(double& Start, double& End) const
{
    Start = GetAngle();
    End = FEndAngle;
    const TCAD_EntityList* list = GetParentEntityList();
    if (list && list->ListType() == eltHatchlist && !(GetZVFlag() & FlagKeepOrientation)) {
        // A hatch boundary runs the other way round.
        Start = TwoPi - FEndAngle;
        // Start and end trade places so that the range still ascends: 0 to π/2 becomes 3π/2 to 2π,
        // the same arc reflected in the local x axis.
        End = TwoPi - GetAngle();
    }
}

void TArc_::SweptRange(double& Start, double& End) const
{
    Start = CADUtilities::NormalizeAngle(GetAngle());
    End = CADUtilities::NormalizeAngle(FEndAngle);
    // Callers rely on End being above Start. From 3π/2 to π/2 the end becomes 5π/2, which puts the
    // midpoint at 2π and not at π; equal angles become a full turn.
    if (End <= Start)
        End += TwoPi;
}

void TArc_::CalcVirtualPoints()
{
    // The ellipse's radius is a ratio, not a length, so circle points built from it would have the
    // wrong size.
    if (GetEntityKind() != ekArc)
        return;
    double start = 0.0, end = 0.0;
    RingRange(start, end);
    CADUtilities::ArcPoints(GetSegments(), BottomRing(), GetRadius(), start, end);
    CADUtilities::ArcPointsAt({0, 0, GetThickness()}, GetSegments(), TopRing(), GetRadius(), start, end);
}

bool TArc_::IsClosed() const
{
    const double a = Turned(GetAngle());
    const double b = Turned(FEndAngle);
    // Both angles are below one turn or close to it, so the tolerance stays between 1e-12 and
    // about 6.3e-12. A range of 0 to 2π counts as closed, since both ends turn into 0.
    return std::abs(a - b) <= std::max(1e-12, 1e-12 * std::min(std::abs(a), std::abs(b)));
}

void TArc_::Assign(const TPersistent& Source)
{
    if (const auto* arc = dynamic_cast<const TArc_*>(&Source))
        SetEndAngle(arc->FEndAngle);
    TCircle_::Assign(Source);
}

void TArc_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    // A dashed line type takes over the whole drawing: neither the solid strip nor the walls below
    // are drawn for it.
    if (const TCAD_LType* ltype = DashedLType()) {
        RenderLineTypeEntityList(*ltype, rci, ParentDrawStates.ParentChoosed);
        return;
    }
    const TPointList& ring = VirtualPoints();
    // The ring points are in the entity's plane, so the scope must last through both the strip and
    // the walls.
    const TOcsMatrixScope scope(*this);
    CADDraw::Begin(GL_LINE_STRIP);
    for (const TPoint3D& p : ring)
        CADDraw::Vertex(p.x, p.y, p.z);
    CADDraw::End();
    if (GetThickness() != 0.0 && ring.size() > 1) {
        // The walls get their position along the arc as a fraction from 0 to 1: five points give
        // four segments, the first from 0 to 0.25. The size check above keeps this divisor from
        // being zero.
        const double last = static_cast<double>(ring.size() - 1);
        for (std::size_t j = 0; j + 1 < ring.size(); ++j)
            for (const bool swap : {true, false})
                RenderExtrudedSegmentStacks(ring[j], ring[j + 1], j / last, (j + 1) / last, swap);
    }
}

void TArc_::CalcExtents()
{
    // Leaves before SetExtentsValid, so an arc without points does not mark its extents as valid.
    if (VirtualPoints().empty())
        return;
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    for (const TPoint3D& p : VirtualPoints())
        WidenExtents(CADUtilities::TransformPoint(p, m));
    if (GetThickness() != 0.0)
        for (std::size_t i = 0; i < TopPoints().size() && i < VirtualPoints().size(); ++i)
            WidenExtents(CADUtilities::TransformPoint(TopPoints()[i], m));
    SetExtentsValid();
}

bool TArc_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    // A closed arc is tested as a full circle. An open one encloses no area, so only its curved
    // wall can be hit, and without a thickness nothing can.
    if (IsClosed())
        return TCircle_::Is_Point_Inside_Object3D(P, FCI);
    return GetThickness() != 0.0 && InsideWalls(P, FCI, false);
}

void TArc_::OfferWithTop(const TPoint3D& Local, const Matrix& W, const QPoint& P, const TFangContextInfo& FCI,
                         TFangResult& Fangresult, std::int32_t Bit)
{
    Offer(Local, W, P, FCI, Fangresult, Bit);
    // The top copy gets the thickness as its z and does not add it to Local.z, so callers pass
    // points with z = 0. The absolute value lets a negative thickness through.
    if (std::abs(GetThickness()) > ArcTopTolerance)
        Offer({Local.x, Local.y, GetThickness()}, W, P, FCI, Fangresult, Bit);
}

void TArc_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    // Compares the angles as stored, without turning them: 0 to 2π carries on, while equal angles
    // add neither a candidate nor a point.
    if (std::abs(GetAngle() - FEndAngle) <= 1e-16)
        return;
    // EnterCandidates runs before the exclusion test, so an excluded arc can still become a
    // candidate but offers no points.
    if (!EnterCandidates(P, FCI, Fangresult) || FCI.ExcludeEntity == this)
        return;
    const std::int32_t mode = CADSnapping::SnapMode(*this);
    const Matrix W = CADSnapping::WorldMatrix(*this);
    const TPointList& ring = VirtualPoints();
    // The ends come from the ring and not from the angles, so they follow the mirroring in a hatch
    // boundary and also serve the ellipse.
    if ((mode & SnapEndpoint) && ring.size() > 1) {
        Offer(ring.front(), W, P, FCI, Fangresult, SnapEndpoint);
        Offer(ring.back(), W, P, FCI, Fangresult, SnapEndpoint);
        if (std::abs(GetThickness()) > ArcTopTolerance) {
            Offer({ring.front().x, ring.front().y, GetThickness()}, W, P, FCI, Fangresult, SnapEndpoint);
            Offer({ring.back().x, ring.back().y, GetThickness()}, W, P, FCI, Fangresult, SnapEndpoint);
        }
    }
    if (mode & SnapCentre)
        OfferWithTop(NullPoint3D, W, P, FCI, Fangresult, SnapCentre);
    // The formulas below take the radius as a length; the ellipse adds its own midpoint and
    // quadrants after this call.
    if (GetEntityKind() != ekArc)
        return;
    double start = 0.0, end = 0.0;
    SweptRange(start, end);
    const double R = GetRadius();
    const auto at = [R](double a) { return TPoint3D{R * std::cos(a), R * std::sin(a), 0.0}; };
    if (mode & SnapMidpoint)
        OfferWithTop(at((start + end) / 2.0), W, P, FCI, Fangresult, SnapMidpoint);
    // Eight quarter turns are needed because the range may run past 2π. For 3π/2 to 5π/2 the steps
    // k = 3 and k = 4 are offered; k = 5 falls on the excluded end, which is already an end point.
    if (mode & SnapQuadrant)
        for (int k = 0; k < 8; ++k) {
            const double w = k * CADUtilities::Pi / 2.0;
            if (start <= w && w < end)
                OfferWithTop(at(w), W, P, FCI, Fangresult, SnapQuadrant);
        }
    if ((mode & SnapPerpendicular) && FCI.P) {
        const TPoint3D d = *FCI.P - CADUtilities::TransformPoint(NullPoint3D, W);
        const double a = CADUtilities::VectorAngleXY(d) * CADUtilities::DegToRad;
        // The direction is also tried one turn further, as the range may pass 2π: π/4 misses 3π/2
        // to 5π/2, but 9π/4 lies in it. Both name the same point, so at(a) serves either, and a
        // half-open range of at most one turn accepts only one of them.
        for (const double w : {a, a + TwoPi})
            if (start <= w && w < end)
                OfferWithTop(at(a), W, P, FCI, Fangresult, SnapPerpendicular);
    }
}

bool TArc_::Crossings(const TCAD_Entity& Other, TPoint3DList& List) const
{
    return Intersections::IntersectArcEntity(*this, Other, List);
}

// ---------------------------------------------------------------------------------------------
// Ellipse

TEllipse_::TEllipse_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                     double Angle_, double EndAngle_, const TPoint3D& P1_, const TPoint3D& P2_,
                     double Radius_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                     TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                     const QString& Entityhandle)
    : TArc_(LW, LTS, Visi, Extr, Thickness_, Angle_, EndAngle_, P1_, Radius_, ColIndex, LayerID, LinetypeID,
            ParentEntityList_, EntityKind_, Entityhandle)
    , FP2(P2_)
{
    // The base constructor ran before FP2 existed and skipped the rings of an ellipse, so they are
    // first made here.
    TEllipse_::CalcVirtualPoints();
}

void TEllipse_::SetP2(const TPoint3D& Value)
{
    if (SamePoint(Value, FP2))
        return;
    FP2 = Value;
    Changed();
}

void TEllipse_::Assign(const TPersistent& Source)
{
    if (const auto* ellipse = dynamic_cast<const TEllipse_*>(&Source))
        SetP2(ellipse->FP2);
    TArc_::Assign(Source);
}

void TEllipse_::CalcVirtualPoints()
{
    if (GetEntityKind() != ekEllipse)
        return;
    double start = 0.0, end = 0.0;
    RingRange(start, end);
    // FP2 is in world coordinates while the rings lie in the entity's plane, so the axis is
    // converted before it is used.
    const TPoint3D axis = CADUtilities::WcsToOcs(GetExtrusion(), FP2);
    CADUtilities::EllipsePoints(axis, BottomRing(), GetRadius(), start, end);
    // The top ring is appended to, so it must be emptied first; with zero thickness it stays
    // empty.
    TopRing().clear();
    if (GetThickness() != 0.0)
        for (const TPoint3D& p : VirtualPoints())
            TopRing().push_back({p.x, p.y, p.z + GetThickness()});
}

TPoint3D TEllipse_::PointAt(double t) const
{
    const TPoint3D axis = CADUtilities::WcsToOcs(GetExtrusion(), FP2);
    // Only the part of the axis within the plane counts. With axis (0, 2) and ratio 0.5, a is 2, b
    // is 1 and phi is π/2: t = 0 gives (0, 2), the axis end, and t = π/2 gives (-1, 0).
    const double a = CADUtilities::VectorLength({axis.x, axis.y, 0.0});
    const double b = a * GetRadius();
    const double phi = std::atan2(axis.y, axis.x);
    const double x = a * std::cos(t);
    const double y = b * std::sin(t);
    return {x * std::cos(phi) - y * std::sin(phi), x * std::sin(phi) + y * std::cos(phi), 0.0};
}

void TEllipse_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (std::abs(GetAngle() - GetEndAngle()) <= 1e-16)
        return;
    // The list's length shows afterwards whether the arc's pass appended an entry.
    const std::size_t before = Fangresult.EList.size();
    TArc_::ClosestVertex(P, FCI, Fangresult);
    // The arc's pass already made the ellipse a candidate when the pointer was inside; the pick
    // square alone decides the ellipse's own points, and the ellipse enters the list once.
    if (!CADSnapping::TouchesPickSquare(*this, P, FCI))
        return;
    if (Fangresult.EList.size() == before)
        Fangresult.EList.push_back(this);
    if (FCI.ExcludeEntity == this)
        return;
    const std::int32_t mode = CADSnapping::SnapMode(*this);
    const Matrix W = CADSnapping::WorldMatrix(*this);
    double start = 0.0, end = 0.0;
    SweptRange(start, end);
    if (mode & SnapMidpoint)
        OfferWithTop(PointAt((start + end) / 2.0), W, P, FCI, Fangresult, SnapMidpoint);
    // Here the end of the range counts too, so a range of 0 to 2π offers the end of the major axis
    // at both t = 0 and t = 2π.
    if (mode & SnapQuadrant)
        for (int k = 0; k < 8; ++k) {
            const double w = k * CADUtilities::Pi / 2.0;
            if (start <= w && w <= end)
                OfferWithTop(PointAt(w), W, P, FCI, Fangresult, SnapQuadrant);
        }
}

bool TEllipse_::Crossings(const TCAD_Entity& Other, TPoint3DList& List) const
{
    return Intersections::IntersectEllipseEntity(*this, Other, List);
}
