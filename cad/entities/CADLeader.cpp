/*
 * Turns a leader's stored points and dimension style into a GL line strip or a fitted cubic curve
 * with an arrowhead, and answers picks and snaps on those points. Setters, moves and copies end in
 * NotifyChange, which marks the curve out of date; the next BuildList of a spline path then runs
 * calcKnots, calcDeBoor and GetSplinePoints in that order, since each needs the result of the one
 * before. GetLeaderPoint supplies the adjusted start and hook point for drawing, while extents and
 * hit tests read LeaderPoints as stored. Style values come from the leader's own style first, then
 * mostly from the document's current one.
 */
#include "CADLeader.h"

#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADMatrices.h"
#include "CADNurbs.h"
#include "CADSnapping.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"
#include "SystemErrors.h"

#include <GL/gl.h>

#include <cmath>

namespace {
using CADSnapping::SnapEndpoint;

// Arrow blocks whose tip stands one arrow size before the leader's first point.
bool ShorteningArrowBlock(const QString& Name)
{
    // The whole name must match, case included. A block not listed here leaves the line running
    // right up to the first point.
    for (const char* name : {"_ClosedBlank", "_Open", "_Closed", "_Origin", "_Origin2", "_Open90", "_Open30",
                             "_Dot", "_DotBlank", "_DatumBlank", "_DatumFilled", "_BoxBlank", "_BoxFilled"}) {
        if (Name == QLatin1String(name))
            return true;
    }
    return false;
}

void Vertex(const TPoint3D& p)
{
    glVertex3d(p.x, p.y, p.z);
}
} // namespace

TLeader_::TLeader_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                   std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                   std::uint8_t EntityKind_, const QString& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle)
{}

// ---------------------------------------------------------------------------------------------
// Setters

template <class T> void TLeader_::SetField(T& Field, const T& Value)
{
    // An equal value returns before Changed, so setting a field to what it already holds neither
    // notifies nor discards the fitted curve. Doubles are compared exactly here, while points go
    // through SamePoint in SetPointField.
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

void TLeader_::SetPointField(TPoint3D& Field, const TPoint3D& Value)
{
    if (SamePoint(Field, Value))
        return;
    Field = Value;
    Changed();
}

void TLeader_::SetPathType(std::uint8_t Value)
{
    SetField(FPathType, Value);
}
void TLeader_::SetArrowheadOn(std::uint8_t Value)
{
    SetField(FArrowheadon, Value);
}
void TLeader_::SetHooklineOnXDir(std::uint8_t Value)
{
    SetField(FHooklineonxdir, Value);
}
void TLeader_::SetHasHookLine(std::uint8_t Value)
{
    SetField(Fhashookline, Value);
}
void TLeader_::SetAnnoType(std::int16_t Value)
{
    SetField(Fannotype, Value);
}
void TLeader_::SetColorForByBlock(std::int16_t Value)
{
    SetField(FColorForByBlock, Value);
}
void TLeader_::SetSplineOptions(TSplineOptions Value)
{
    // The notification that follows a changed value adds soPointsDirty again, so this setter
    // cannot be used to mark the curve as up to date.
    SetField(FSplineOptions, Value);
}
void TLeader_::SetAnnoHeight(double Value)
{
    SetField(FAnnoheight, Value);
}
void TLeader_::SetAnnowidth(double Value)
{
    SetField(FAnnowidth, Value);
}
void TLeader_::SetDimstyleObjHandle(const QString& Value)
{
    SetField(FDimstyleObjHandle, Value);
}
// Switching to or from "00" changes more than a reference: it decides whether the final line is
// drawn, whether the end moves to the hook point and which tangent ends the spline.
void TLeader_::SetAnnotationHandle(const QString& Value)
{
    SetField(FAnnotationhandle, Value);
}
void TLeader_::SetXDir(const TPoint3D& Value)
{
    SetPointField(FXdir, Value);
}
void TLeader_::SetTextOffset(const TPoint3D& Value)
{
    SetPointField(FTextOffset, Value);
}
void TLeader_::SetOffsetToBlockInsp(const TPoint3D& Value)
{
    SetPointField(FOffsetToBlockInsPt, Value);
}

void TLeader_::NotifyChange(TObject* Sender)
{
    // Nothing is recomputed here, so several changes in a row cost one refit, made at the next
    // draw.
    TCAD_Entity::NotifyChange(Sender);
    FSplineOptions.Include(soPointsDirty);
}

void TLeader_::Assign(const TPersistent& Source)
{
    // The base copies its fields first, and a source that is no leader stops after that. Knots,
    // control points and curve are not copied; the closing NotifyChange has them rebuilt from the
    // copied points.
    TCAD_Entity::Assign(Source);
    const auto* source = dynamic_cast<const TLeader_*>(&Source);
    if (!source)
        return;
    FPathType = source->FPathType;
    FArrowheadon = source->FArrowheadon;
    FHooklineonxdir = source->FHooklineonxdir;
    Fhashookline = source->Fhashookline;
    Fannotype = source->Fannotype;
    FColorForByBlock = source->FColorForByBlock;
    FTextOffset = source->FTextOffset;
    FXdir = source->FXdir;
    FOffsetToBlockInsPt = source->FOffsetToBlockInsPt;
    FDimstyleObjHandle = source->FDimstyleObjHandle;
    LeaderPoints = source->LeaderPoints;
    FAnnowidth = source->FAnnowidth;
    FAnnoheight = source->FAnnoheight;
    FAnnotationhandle = source->FAnnotationhandle;
    NotifyChange(this);
}

void TLeader_::Move_(const TPoint3D& Relativ_dPoint)
{
    const TPoint3D extrusion = GetExtrusion();
    for (TPoint3D& p : LeaderPoints) {
        // The displacement is in world coordinates. With the extrusion along Z both frames agree
        // and it can be added directly; otherwise each point goes to world coordinates, is shifted
        // and comes back. FXdir is a direction, so a move leaves it alone.
        if (SamePoint(extrusion, AxisZ3D)) {
            p += Relativ_dPoint;
        } else {
            const TPoint3D world = CADUtilities::OcsToWcs(extrusion, p);
            p = CADUtilitiesGL::WcsToOcs(extrusion, world + Relativ_dPoint);
        }
    }
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Style values and leader points

const TCAD_DimStyle* TLeader_::OwnStyle() const
{
    // The style belongs to the document and is only borrowed. Callers must expect null, which they
    // get at least when the leader has no document.
    const TCAD_Document* doc = Document();
    return doc ? doc->DimStyles->GetDimStyle_ByHandle(FDimstyleObjHandle) : nullptr;
}

const TCAD_DimStyle* TLeader_::DefaultStyle() const
{
    const TCAD_Document* doc = Document();
    return doc ? &doc->Globals->GetDimstyle() : nullptr;
}

double TLeader_::ArrowSize() const
{
    // An own style whose product is not positive counts as giving no size, so the default style is
    // asked. For example DIMASZ 2.5 with DIMSCALE 2 gives 5, where ArrowAdjust gives 2.5.
    const TCAD_DimStyle* own = OwnStyle();
    if (own && own->GetDIMASZ() * own->GetDIMSCALE() > 0.0)
        return own->GetDIMASZ() * own->GetDIMSCALE();
    const TCAD_DimStyle* fallback = DefaultStyle();
    return fallback ? fallback->GetDIMASZ() * fallback->GetDIMSCALE() : 0.0;
}

double TLeader_::ArrowAdjust() const
{
    const TCAD_DimStyle* own = OwnStyle();
    if (own && own->GetDIMASZ() > 0.0)
        return own->GetDIMASZ();
    const TCAD_DimStyle* fallback = DefaultStyle();
    return fallback ? fallback->GetDIMASZ() : 0.0;
}

double TLeader_::Gap() const
{
    // Unlike the arrow size, a gap of zero in the own style is kept; the default style serves only
    // when there is no own one. The magnitude is used because DIMGAP can be negative.
    const TCAD_DimStyle* style = OwnStyle();
    if (!style)
        style = DefaultStyle();
    return style ? std::abs(style->GetDIMGAP()) * style->GetDIMSCALE() : 0.0;
}

bool TLeader_::LastSegmentHorizontal() const
{
    const std::size_t n = LeaderPoints.size();
    if (n < 2)
        return true;
    const TPoint3D& extrusion = GetExtrusion();
    const TPoint3D d = CADUtilitiesGL::WcsToOcs(extrusion, LeaderPoints[n - 1])
                       - CADUtilitiesGL::WcsToOcs(extrusion, LeaderPoints[n - 2]);
    // Folding by 180 makes the test independent of which way the segment runs: 350 degrees becomes
    // 170 and counts as horizontal, 200 becomes 20 and does not. A leader with fewer than two
    // points counts as horizontal.
    double angle = std::abs(CADUtilities::VectorAngleXY(d));
    if (angle > 180.0)
        angle -= 180.0;
    return angle <= 15.0 || angle >= 165.0;
}

TPoint3D TLeader_::FinalDirection() const
{
    return FHooklineonxdir == 0 ? FXdir : -FXdir;
}

bool TLeader_::ArrowBlockShortens(const TCAD_DimStyle& Style) const
{
    const TCAD_Document* doc = Document();
    const TCAD_Block* block = doc ? doc->Blockliste->GetBlockByHandle(Style.GetDIMLDRBLK()) : nullptr;
    // An arrow handle naming no block leaves the start where it is.
    return block && ShorteningArrowBlock(block->GetBlockName());
}

TPoint3D TLeader_::GetLeaderPoint(int i) const
{
    if (LeaderPoints.empty())
        return NullPoint3D;
    const int n = static_cast<int>(LeaderPoints.size()) - 1;
    const auto L = [this](int k) { return LeaderPoints[static_cast<std::size_t>(k)]; };
    // This also catches a single point, which has no neighbour to take a direction from. It must
    // come before the start case below, which reads L(1).
    if (i > n || n == 0)
        return L(n);
    if (i > 0 && i < n)
        return L(i);
    if (i == n) {
        if (!HasAnnotation() || LastSegmentHorizontal())
            return L(n);
        // The hook point lies one arrow length back from the last point, against FinalDirection,
        // so that a slanted path bends into the final line before it reaches the annotation.
        const double a = ArrowAdjust();
        return FHooklineonxdir != 0 ? L(n) + a * FXdir : L(n) - a * FXdir;
    }
    // Index 0 and negative ones arrive here. The start moves only if the first segment is at least
    // two arrow lengths long: with a = 2.5, a segment from (0,0) to (10,0) starts at (2.5,0), one
    // to (4,0) stays at (0,0).
    const double a = ArrowAdjust();
    if (FArrowheadon != 1 || CADUtilities::Distance(L(1), L(0)) < 2.0 * a)
        return L(0);
    const TPoint3D shortened = L(0) + a * CADUtilities::Normalize(L(1) - L(0));
    const TCAD_DimStyle* own = OwnStyle();
    if (own && own->GetDIMLDRBLK() != QLatin1String("00"))
        return ArrowBlockShortens(*own) ? shortened : L(0);
    // The plain triangle needs a shortened start only on a spline, where RenderArrowhead takes the
    // first curve point as its base. A straight line simply runs on under the triangle to the tip.
    return FPathType == 1 ? shortened : L(0);
}

// ---------------------------------------------------------------------------------------------
// Spline path

void TLeader_::calcKnots()
{
    // A cubic through n + 1 points with two end tangents has n + 3 control points and so n + 7
    // knots. The first four stay 0, the inner ones add up chord lengths and the last four are
    // equal. Points (0,0), (3,4), (3,10) with an unshortened start give 0 0 0 0 5 11 11 11 11.
    const int n = static_cast<int>(LeaderPoints.size()) - 1;
    FKnotValue.assign(static_cast<std::size_t>(std::max(n + 7, 0)), 0.0);
    if (n < 1)
        return;
    const auto knot = [this](int k) -> double& { return FKnotValue[static_cast<std::size_t>(k)]; };
    for (int k = 0; k + 2 <= n; ++k)
        knot(k + 4) = knot(k + 3) + CADUtilities::Distance(GetLeaderPoint(k + 1), GetLeaderPoint(k));
    // The stored last point is used, not GetLeaderPoint(n), because that may return the hook point
    // while the curve ends at the last point itself.
    const TPoint3D& last = LeaderPoints[static_cast<std::size_t>(n)];
    const TPoint3D& before = LeaderPoints[static_cast<std::size_t>(n - 1)];
    knot(n + 3) = knot(n + 2) + CADUtilities::Distance(last, before);
    for (int k = n + 4; k <= n + 6; ++k)
        knot(k) = knot(n + 3);
}

void TLeader_::calcDeBoor(int /*s*/)
{
    const int n = static_cast<int>(LeaderPoints.size()) - 1;
    if (n < 1)
        return;
    TPointList fit;
    for (int i = 0; i < n; ++i)
        fit.push_back(GetLeaderPoint(i));
    const TPoint3D& last = LeaderPoints[static_cast<std::size_t>(n)];
    fit.push_back(last);
    // Only the two end control points are known beforehand; FitPointsToControlPoints works out the
    // others from the fit points, the knots and the tangents, so calcKnots must have run for the
    // same points.
    TPointList4D control(static_cast<std::size_t>(n) + 3);
    const auto put = [](TPoint4D& c, const TPoint3D& p) {
        c.x = p.x;
        c.y = p.y;
        c.z = p.z;
    };
    put(control.front(), fit.front());
    put(control.back(), last);
    // Both tangents point into the curve: t0 from the start towards the second point, t1 from the
    // end backwards. With an annotation t1 is the reverse of FinalDirection, so the curve runs
    // smoothly into the final line.
    const TPoint3D t0 = CADUtilities::Normalize(LeaderPoints[1] - fit.front());
    const TPoint3D t1 = HasAnnotation()
                            ? (FHooklineonxdir != 0 ? FXdir : -FXdir)
                            : CADUtilities::Normalize(LeaderPoints[static_cast<std::size_t>(n - 1)] - last);
    FControlPoints = CADUtilities::FitPointsToControlPoints(control, fit, FKnotValue, t0, t1);
    // GetSplinePoints returns its cache while the flag is clear, so the flag is set here to force
    // an evaluation with the new control points.
    FSplineOptions.Include(soPointsDirty);
    GetSplinePoints();
}

const TPointList& TLeader_::GetSplinePoints()
{
    // This evaluates the control points and knots as they stand and does not refit them; after a
    // change calcKnots and calcDeBoor have to come first.
    if (!FSplineOptions.Contains(soPointsDirty))
        return FSplinePoints;
    const int n = static_cast<int>(LeaderPoints.size()) - 1;
    TPointList fit;
    for (int i = 0; i < n; ++i)
        fit.push_back(GetLeaderPoint(i));
    if (n >= 0)
        fit.push_back(LeaderPoints.back());
    TPoint3DList curve;
    if (FControlPoints.size() > 2)
        CADUtilities::NurbSplinePoints(fit, FControlPoints, FKnotValue, 3, 0.001, curve);
    FSplinePoints = curve.Items();
    FSplineOptions.Exclude(soPointsDirty);
    return FSplinePoints;
}

// ---------------------------------------------------------------------------------------------
// Drawing and extents

void TLeader_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    const std::size_t count = LeaderPoints.size();
    if (count < 2)
        return;
    const double A = ArrowSize();
    const double g = Gap();
    const bool spline = FPathType == 1;
    if (spline && FSplineOptions.Contains(soPointsDirty)) {
        try {
            calcKnots();
            calcDeBoor(0);
        } catch (const Exception&) {
            // Points the curve cannot pass (a singular system) draw no curve.
            FSplinePoints.clear();
            // Clearing the flag keeps a failing fit from being tried again at each draw. The next
            // NotifyChange sets it and gives the points another chance.
            FSplineOptions.Exclude(soPointsDirty);
        }
    }
    glPushMatrix();
    if (const Matrix* ocs = GetOCS_WCS()) {
        const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(*ocs);
        glMultMatrixd(&m[0][0]);
    }
    const TPoint3D& last = LeaderPoints.back();
    const TPoint3D dir = FinalDirection();
    glBegin(GL_LINE_STRIP);
    if (spline) {
        for (const TPoint3D& p : FSplinePoints)
            Vertex(p);
        // The curve already ends at the last point in the direction of the final line, so no hook
        // point is needed and one more vertex draws that line.
        if (HasAnnotation())
            Vertex(last + (FAnnowidth + g) * dir);
    } else {
        Vertex(GetLeaderPoint(0));
        for (std::size_t i = 1; i + 1 < count; ++i)
            Vertex(LeaderPoints[i]);
        if (!HasAnnotation()) {
            Vertex(last);
        } else {
            // Both cases end at the same place when DIMSCALE is 1. With last (10,5), direction
            // (1,0), arrow 2.5, width 20 and gap 1, a slanted path hooks at 7.5 and adds 23.5, a
            // horizontal one starts at 10 and adds 21; both reach x = 31.
            const TPoint3D hook = GetLeaderPoint(static_cast<int>(count) - 1);
            Vertex(hook);
            Vertex(hook + (FAnnowidth + g + (LastSegmentHorizontal() ? 0.0 : A)) * dir);
        }
    }
    glEnd();
    // The arrowhead comes after glEnd, since matrix and attribute calls are not allowed inside
    // glBegin, and before glPopMatrix, since the triangle is drawn in the leader's frame.
    RenderArrowhead(rci, ParentDrawStates, A);
    glPopMatrix();
}

void TLeader_::RenderArrowhead(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates, double A)
{
    if (FArrowheadon != 1)
        return;
    const bool spline = FPathType == 1;
    const TPoint3D& L0 = LeaderPoints[0];
    const double first =
        spline ? CADUtilities::Distance(LeaderPoints[1], L0) : CADUtilities::Distance(GetLeaderPoint(1), L0);
    // A first segment too short for the arrow gets none. With A = 2.5 a straight one must be
    // longer than 2.5, a spline one longer than 5.
    if (first <= (spline ? 2.0 * A : A))
        return;
    const TCAD_DimStyle* style = OwnStyle();
    // A straight leader without an own style borrows the first style in the document's list; a
    // spline one goes on without a style and gets the triangle.
    if (!style && !spline) {
        const TCAD_Document* doc = Document();
        style = doc && doc->DimStyles->Count() > 0 ? doc->DimStyles->GetItem(0) : nullptr;
    }
    if (style && style->GetDIMLDRBLK() != QLatin1String("00")) {
        RenderArrowBlock(rci, ParentDrawStates, *style, A);
        return;
    }
    const TPoint3D dir = CADUtilities::Normalize(L0 - LeaderPoints[1]);
    // The half width is a sixth of the length, so an arrow 3 long is 1 wide at its base. The cross
    // product with the extrusion keeps the triangle in the leader's plane.
    const TPoint3D w = (A / 6.0) * CADUtilities::Normalize(CADUtilities::CrossProduct(dir, GetExtrusion()));
    const TPoint3D base = spline && !FSplinePoints.empty() ? FSplinePoints.front() : L0 - A * dir;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    // The order of the corners may face away from the viewer, so culling is switched off for the
    // triangle; the attribute stack restores the caller's state.
    glDisable(GL_CULL_FACE);
    glBegin(GL_POLYGON);
    Vertex(L0);
    Vertex(base - w);
    Vertex(base + w);
    glEnd();
    glPopAttrib();
}

void TLeader_::RenderArrowBlock(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates,
                                const TCAD_DimStyle& Style, double A)
{
    TCAD_Document* doc = Document();
    TCAD_Block* block = doc ? doc->Blockliste->GetBlockByHandle(Style.GetDIMLDRBLK()) : nullptr;
    if (!block)
        return;
    const TPoint3D& extrusion = GetExtrusion();
    const TPoint3D& L0 = LeaderPoints[0];
    // The angle follows the line as drawn: on a leader with two points GetLeaderPoint(1) can be
    // the hook point. The vector runs towards the arrow's end, so the block's X axis points
    // outwards from the path.
    const TPoint3D back =
        CADUtilitiesGL::WcsToOcs(extrusion, L0) - CADUtilitiesGL::WcsToOcs(extrusion, GetLeaderPoint(1));
    const double angle = CADUtilities::VectorAngleXY(back) * CADUtilities::DegToRad;
    Matrix R = IdentityMatrix;
    R.val[0] = {std::cos(angle), std::sin(angle), 0.0, 0.0};
    R.val[1] = {-std::sin(angle), std::cos(angle), 0.0, 0.0};
    Matrix O = IdentityMatrix;
    if (!SamePoint(extrusion, AxisZ3D)) {
        const TPoint3D N = CADUtilities::Normalize(extrusion);
        const TPoint3D X = CADUtilities::Normalize(CADUtilities::CrossProduct(AxisZ3D, N));
        const TPoint3D Y = CADUtilities::Normalize(CADUtilities::CrossProduct(N, X));
        O.val[0] = {X.x, X.y, X.z, 0.0};
        O.val[1] = {Y.x, Y.y, Y.z, 0.0};
        O.val[2] = {N.x, N.y, N.z, 0.0};
    }
    Matrix S = IdentityMatrix;
    S.val[0][0] = S.val[1][1] = S.val[2][2] = A;
    // Row vectors are multiplied from the left, so the block is first turned, then set in its
    // plane, scaled to the arrow size and last moved to the first point. A translation placed
    // earlier would be turned and scaled as well.
    const Matrix M =
        CADUtilities::MultiplyMatrix(CADUtilities::MultiplyMatrix(CADUtilities::MultiplyMatrix(R, O), S),
                                     CADUtilities::TranslationMatrix(L0));
    // The arrow stands in world coordinates, not in the leader's frame.
    glPopMatrix();
    // Pushing again right after the pop keeps the stack depth, so the glPopMatrix at the end of
    // BuildList still matches its push.
    glPushMatrix();
    const TMatrix4d gl = CADUtilitiesGL::MatrixToGLDblMatrix(M);
    glMultMatrixd(&gl[0][0]);
    TCAD_EntityList& list = block->EntityList();
    list.BeginWrite();
    // The list belongs to the block, not to this leader, so colour and draw style are set just
    // before each Render. Colour 256 means by layer and is resolved here, with 7 when the layer is
    // not found.
    if (GetColIndex() == 256) {
        const TCAD_Layer* layer = doc->Layers->GetLayer_ByID(GetLayerID());
        list.SetBlockColInx(layer ? layer->GetColIndex() : 7);
    } else {
        list.SetBlockColInx(GetColIndex());
    }
    if (const TCAD_EntityList* own = GetParentEntityList())
        list.SetDrawStyle(own->DrawStyle());
    list.EndWrite();
    block->Render(rci, {ParentDrawStates.ParentChoosed || GetChoosed()});
}

void TLeader_::CalcExtents()
{
    // A leader without points returns before SetExtentsValid, so no extents are declared valid for
    // it.
    if (LeaderPoints.empty())
        return;
    const Matrix* ocs = GetOCS_WCS();
    for (const TPoint3D& p : LeaderPoints)
        WidenExtents(ocs ? CADUtilities::TransformPoint(p, *ocs) : p);
    SetExtentsValid();
}

// ---------------------------------------------------------------------------------------------
// Hit tests and snapping

bool TLeader_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    if (LeaderPoints.size() < 2 || !FCI.map_fn)
        return false;
    // M points into m, so m has to live through the loop; without a matrix map_fn gets null.
    // Spline paths are tested along the straight segments between their leader points too.
    const std::optional<Matrix> m = HitMatrix(FCI);
    const Matrix* M = m ? &*m : nullptr;
    for (std::size_t i = 0; i + 1 < LeaderPoints.size(); ++i) {
        if (CADUtilities::LineTouchesRect(FCI.map_fn(LeaderPoints[i], M), FCI.map_fn(LeaderPoints[i + 1], M),
                                          P1, P2))
            return true;
    }
    return false;
}

bool TLeader_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    return LeaderPoints.size() >= 2 && CADSnapping::PointsInsideRect(*this, LeaderPoints, P1, P2, FCI);
}

void TLeader_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (LeaderPoints.size() < 2 || !CADSnapping::TouchesPickSquare(*this, P, FCI))
        return;
    // The leader is reported as hit even when end point snapping is off; the mode only decides
    // whether its points are offered.
    Fangresult.EList.push_back(this);
    if ((CADSnapping::SnapMode(*this) & SnapEndpoint) == 0)
        return;
    const CADSnapping::TSnapOffer offer(*this, P, FCI, Fangresult);
    for (const TPoint3D& p : LeaderPoints)
        offer(p, SnapEndpoint);
}
