/*
 * Turns spline data into a polyline and serves drawing, extents, picking and midpoint snapping
 * from that one cached list. SplinePoints is the gateway: while the dirty flag is set it samples
 * the control points, first building them from the fit points when there are none, and then clears
 * the flag. The setters end in NotifyChange, which sets the flag again, whereas the hardSet
 * functions leave it alone and rely on calcDeBoor afterwards. A kernel failure reported as
 * Exception ends in a fallback or an empty curve.
 */
#include "CADSpline.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADMatrices.h"
#include "CADNurbs.h"
#include "CADSnapping.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"
#include "Exception.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {
using CADSnapping::SnapEndpoint;
using CADSnapping::SnapMidpoint;
// The auxiliary fit point of the construction lies this far from its fit point.
constexpr double AuxiliaryDistance = 1.0e-5;

TPoint3D XYZ(const TPoint4D& p)
{
    return {p.x, p.y, p.z};
}

// Looks at the coordinates alone; the weight is not tested.
bool Finite(const TPoint4D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The kernel's interpolation; where zero knot spans leave its system without a solution, every
// inner control point takes its fit point instead of becoming NaN.
TPointList4D Interpolate(const TPointList4D& cp, const TPointList& fit, const TDoubleArray& knots,
                         const TPoint3D& startTangent, const TPoint3D& endTangent)
{
    try {
        TPointList4D result =
            CADUtilities::FitPointsToControlPoints(cp, fit, knots, startTangent, endTangent);
        if (std::all_of(result.begin(), result.end(), Finite))
            return result;
    } catch (const Exception&) {
        // Falls back below.
    }
    TPointList4D result = cp;
    // The index shifts by one because a constructed cubic has two more control points than fit
    // points. With 4 fit and 6 control points, fit 1 and 2 go to control points 2 and 3, while 0,
    // 1, 4 and 5 and the weights stay as passed in.
    for (std::size_t i = 1; i + 1 < fit.size() && i + 1 < result.size(); ++i) {
        result[i + 1].x = fit[i].x;
        result[i + 1].y = fit[i].y;
        result[i + 1].z = fit[i].z;
    }
    return result;
}

} // namespace

TSpline_::TSpline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P3_,
                   const TPoint3D& P4_, std::int32_t Degree_, std::uint8_t SplineFlag_, std::int16_t ColIndex,
                   std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                   std::uint8_t EntityKind_, const QString& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle)
    , FP3(P3_)
    , FP4(P4_)
    , FSplineFlag(SplineFlag_)
    , FDegree(Degree_)
{}

void TSpline_::SetChanged()
{
    NotifyChange(this);
    NotifyEntityDataChange(this);
}

void TSpline_::SetSplinePoints(const TPointList& Value)
{
    FSplinePoints = Value;
    SetChanged();
}

void TSpline_::SetControlPoints(const TPointList4D& Value)
{
    FControlPoints = Value;
    SetChanged();
}

void TSpline_::SetFitPoints(const TPointList& Value)
{
    FFitPoints = Value;
    SetChanged();
}

void TSpline_::SetKnotValue(const TDoubleArray& Value)
{
    FKnotValue = Value;
    SetChanged();
}

void TSpline_::SetP3(const TPoint3D& Value)
{
    if (SamePoint(Value, FP3))
        return;
    FP3 = Value;
    SetChanged();
}

void TSpline_::SetP4(const TPoint3D& Value)
{
    if (SamePoint(Value, FP4))
        return;
    FP4 = Value;
    SetChanged();
}

void TSpline_::SetKnoteTolerance(double Value)
{
    if (Value == FKnoteTolerance)
        return;
    FKnoteTolerance = Value;
    SetChanged();
}

void TSpline_::SetControlPointsTolerance(double Value)
{
    if (Value == FControlPointsTolerance)
        return;
    FControlPointsTolerance = Value;
    SetChanged();
}

void TSpline_::SetFitTolerance(double Value)
{
    if (Value == FFitTolerance)
        return;
    FFitTolerance = Value;
    SetChanged();
}

void TSpline_::SetSplineFlag(std::uint8_t Value)
{
    if (Value == FSplineFlag)
        return;
    FSplineFlag = Value;
    SetChanged();
}

void TSpline_::SetDegree(std::int32_t Value)
{
    if (Value == FDegree)
        return;
    FDegree = Value;
    SetChanged();
}

void TSpline_::NotifyChange(TObject* Sender)
{
    // The flag is set after the base call, so it still stands if something reads the curve, and
    // thereby clears it, during the notification.
    TCAD_Entity::NotifyChange(Sender);
    FPointsDirty = true;
}

// ---------------------------------------------------------------------------------------------
// The curve

void TSpline_::SampleControlPoints(TPoint3DList& points) const
{
    // A degree below 1, or knots that do not fit the control points, define no curve.
    const std::size_t count = FControlPoints.size();
    // The degree is tested first because a negative one would turn into a huge number in the
    // unsigned cast. A cubic with 4 control points needs at least 4 + 3 + 1 = 8 knots; surplus
    // knots are accepted.
    if (FDegree < 1 || count <= static_cast<std::size_t>(FDegree)
        || FKnotValue.size() < count + static_cast<std::size_t>(FDegree) + 1)
        return;
    try {
        CADUtilities::NurbSplinePoints(FFitPoints, FControlPoints, FKnotValue, FDegree, SampleTolerance,
                                       points);
    } catch (const Exception&) {
        // Drops what was sampled before the failure, so that no partial curve is shown.
        points.Clear();
    }
}

// Needs at least one fit point, which SplinePoints checks before the call. The curve grows by one
// input point per step, with fit points, control points and knots kept at sizes that suit a cubic.
void TSpline_::ConstructFromFitPoints()
{
    const TPointList input = FFitPoints;
    const TPoint3D& i0 = input.front();
    TPointList fit{i0, i0};
    TPointList4D cp(4, TPoint4D{i0.x, i0.y, i0.z, 1.0});
    TDoubleArray knots(8, 0.0);
    for (std::size_t k = 1; k < input.size(); ++k) {
        const TPoint3D& ik = input[k];
        const std::size_t F = fit.size();
        // The exact point of the step before gives way to an auxiliary point next to this one.
        const TPoint3D u = CADUtilities::Normalize(fit[F - 2] - ik);
        // The auxiliary point lies on the side of the previous point and is shifted in x and y but
        // not in z. Inputs A, B, C therefore end as A, B', C', C, where B' and C' are the
        // auxiliary points next to B and C.
        fit[F - 1] = {ik.x + u.x * AuxiliaryDistance, ik.y + u.y * AuxiliaryDistance, ik.z};
        fit.push_back(ik);
        cp.push_back({ik.x, ik.y, ik.z, 1.0});
        knots.assign(F + 7, 0.0);
        // The first four knots stay 0, the next ones add up the chord lengths, and the last four
        // lie 1 beyond them as a provisional final span. For x = 0 and x = 10 this gives 0, 0, 0,
        // 0, 9.99999 and then four times 10.99999.
        for (std::size_t b = 0; b + 1 < F; ++b)
            knots[b + 4] = knots[b + 3] + CADUtilities::Distance(fit[b], fit[b + 1]);
        for (std::size_t j = F + 3; j <= F + 6; ++j)
            knots[j] = knots[F + 2] + 1.0;
        // These passes run with null tangents; FP3 and FP4 enter in the final interpolation below.
        // The result is the starting list of the next step.
        cp = Interpolate(cp, fit, knots, NullPoint3D, NullPoint3D);
    }
    if (FSplineFlag == FlagClosed) {
        const std::size_t F = fit.size();
        // The exact last point gives way to the first one, while its auxiliary point stays. The
        // provisional span of 1 becomes the real chord back to the start: with x = 0 and x = 10
        // the last four knots change from 10.99999 to 19.99998.
        fit[F - 1] = fit[0];
        cp.back() = {fit[0].x, fit[0].y, fit[0].z, 1.0};
        knots[F + 2] = knots[F + 1] + CADUtilities::Distance(fit[F - 2], fit[F - 1]);
        knots[F + 3] = knots[F + 4] = knots[F + 5] = knots[F + 2];
    }
    // The given fit points are replaced by the constructed ones. From 5 inputs come 6 fit points,
    // 8 control points and 12 knots, which is 8 + 3 + 1 as the sampling demands.
    FFitPoints = fit;
    FKnotValue = knots;
    FControlPoints = Interpolate(cp, fit, knots, FP3, FP4);
}

const TPointList& TSpline_::SplinePoints()
{
    if (!FPointsDirty)
        return FSplinePoints;
    TPoint3DList points;
    // One or two control points give an empty curve. Once a construction has filled the control
    // points, this first branch is taken from then on, so new fit points alone do not start
    // another construction.
    if (FControlPoints.size() > 2) {
        SampleControlPoints(points);
    } else if (FControlPoints.empty() && !FFitPoints.empty()) {
        ConstructFromFitPoints();
        SampleControlPoints(points);
    }
    FSplinePoints = points.Items();
    // Cleared even when no curve came out, so that invalid data is not sampled again on each read.
    // The returned reference is the cache itself, and its content changes with the next sampling.
    FPointsDirty = false;
    return FSplinePoints;
}

void TSpline_::calcDeBoor()
{
    // The current control points go in as the starting list, so their count must already suit the
    // fit points and knots. The flag is then set directly, which refreshes the curve without
    // sending a notification.
    FControlPoints = Interpolate(FControlPoints, FFitPoints, FKnotValue, FP3, FP4);
    FPointsDirty = true;
    SplinePoints();
}

void TSpline_::CalcExtents()
{
    const TPointList& points = SplinePoints();
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    for (const TPoint3D& p : points)
        WidenExtents(CADUtilities::TransformPoint(p, m));
    const TCAD_Document* doc = Document();
    // Read after SplinePoints, which may only just have constructed the control points. With
    // SPLFrame at 1 they widen the box, but without curve points the extents are not marked valid.
    if (doc && doc->Globals->SPLFrame == 1)
        for (const TPoint4D& c : FControlPoints)
            WidenExtents(CADUtilities::TransformPoint(XYZ(c), m));
    if (!points.empty())
        SetExtentsValid();
}

void TSpline_::Assign(const TPersistent& Source)
{
    TCAD_Entity::Assign(Source);
    if (const auto* spline = dynamic_cast<const TSpline_*>(&Source)) {
        // The cache with its state: a stale one is sampled from the same data on first read.
        FSplinePoints = spline->FSplinePoints;
        FControlPoints = spline->FControlPoints;
        FFitPoints = spline->FFitPoints;
        FP3 = spline->FP3;
        FP4 = spline->FP4;
        FSplineFlag = spline->FSplineFlag;
        FDegree = spline->FDegree;
        FKnotValue = spline->FKnotValue;
        FKnoteTolerance = spline->FKnoteTolerance;
        FControlPointsTolerance = spline->FControlPointsTolerance;
        FFitTolerance = spline->FFitTolerance;
        FPointsDirty = spline->FPointsDirty;
    }
}

void TSpline_::Move_(const TPoint3D& Relativ_dPoint)
{
    // Brings the cache up to date first, and with it any control points still to be constructed,
    // so that all three lists shift together. FP3 and FP4 stay as they are because they are
    // tangents, which a translation does not alter.
    SplinePoints();
    for (TPoint3D& p : FSplinePoints)
        p += Relativ_dPoint;
    for (TPoint4D& c : FControlPoints) {
        c.x += Relativ_dPoint.x;
        c.y += Relativ_dPoint.y;
        c.z += Relativ_dPoint.z;
    }
    for (TPoint3D& p : FFitPoints)
        p += Relativ_dPoint;
    NotifyChange(this);
}

void TSpline_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    // The linetype expansion has no path for a spline: it draws solid whatever its linetype. A
    // curve not sampled yet is sampled here, or a spline drawn before any read would stay empty.
    const TPointList& points = SplinePoints();
    glPushMatrix();
    if (const Matrix* ocs = GetOCS_WCS()) {
        const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(*ocs);
        glMultMatrixd(&m[0][0]);
    }
    glBegin(GL_LINE_STRIP);
    for (const TPoint3D& p : points)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
    glPopMatrix();
}

// ---------------------------------------------------------------------------------------------
// Hit tests

bool TSpline_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    const TPointList& points = SplinePoints();
    if (points.size() < 2 || !FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    // Points into the optional above, which must therefore live as long as the lambda is used.
    const Matrix* M = m ? &*m : nullptr;
    const auto touches = [&](const TPoint3D& a, const TPoint3D& b) {
        return CADUtilities::LineTouchesRect(FCI.map_fn(a, M), FCI.map_fn(b, M), P1, P2);
    };
    for (std::size_t j = 0; j + 1 < points.size(); ++j)
        if (touches(points[j], points[j + 1]))
            return true;
    // Tests the closing segment from the last point to the first as well. Here the bit is enough,
    // whatever other bits the flag holds.
    return (FSplineFlag & FlagClosed) && touches(points.back(), points.front());
}

bool TSpline_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    return CADSnapping::PointsInsideRect(*this, SplinePoints(), P1, P2, FCI);
}

bool TSpline_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    const TPointList& points = SplinePoints();
    // An open curve encloses nothing, and fewer than three points make no polygon.
    if (!(FSplineFlag & FlagClosed) || points.size() < 3 || !FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    TPointList screen;
    for (const TPoint3D& p : points)
        screen.push_back(CADUtilities::ToPoint(FCI.map_fn(p, m ? &*m : nullptr)));
    return CADUtilities::PointInPolygon(CADUtilities::ToPoint(P), screen);
}

void TSpline_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (!CADSnapping::TouchesPickSquare(*this, P, FCI))
        return;
    Fangresult.EList.push_back(this);
    const CADSnapping::TSnapOffer offer(*this, P, FCI, Fangresult);
    const std::int32_t mode = CADSnapping::SnapMode(*this);
    const int L = static_cast<int>(FControlPoints.size());
    // The range check covers short lists: with one control point the indices are 0, 1, -1 and 0,
    // so 1 and -1 are dropped and point 0 is offered twice.
    if (mode & SnapEndpoint)
        for (const int i : {0, 1, L - 2, L - 1})
            if (i >= 0 && i < L)
                offer(XYZ(FControlPoints[static_cast<std::size_t>(i)]), SnapEndpoint);
    const TPointList& points = SplinePoints();
    if ((mode & SnapMidpoint) && !points.empty())
        offer(points[points.size() / 2], SnapMidpoint);
}

TSpline_* TCAD_EntityList::AddSpline(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                     const TPoint3D& Extr, const TPoint3D& P3_, const TPoint3D& P4_,
                                     std::uint8_t SplineFlag_, std::int32_t Degree_)
{
    // Visibility_ 0 means visible.
    return CreateEntity<TSpline_>(ekSpline, LW, LTS, Visibility_ == 0, Extr, P3_, P4_, Degree_, SplineFlag_);
}
