/*
 * Draws, measures, picks and snaps straight segments. Drawing runs from BuildList through
 * StripPoints to the virtual DrawnSegment, so the ray and the construction line reuse the line's
 * drawing by handing in other ends, which CalculateEnds must have stored first. Picking takes two
 * steps that share a TFangResult: ClosestVertex enters a touched line in EList and offers its own
 * points, and IsIntersection then walks EList to offer crossings. The best snap so far travels in
 * that result, and block references are searched by running the same walk over the block's
 * entities.
 */
#include "CADLine.h"

#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADGeometryCapture.h"
#include "CADInsert.h"
#include "CADMatrices.h"
#include "CADOcsScope.h"
#include "CADSnapping.h"
#include "CADUtilities.h"
#include "Intersections.h"

#include <GL/gl.h>

namespace {
using CADSnapping::SnapEndpoint;
using CADSnapping::SnapIntersection;
using CADSnapping::SnapMidpoint;
using CADSnapping::SnapPerpendicular;

// Without a projection function in the context the point falls on the default QPoint, (0, 0). M
// may be null and is passed on as it is.
QPoint Screen(const TFangContextInfo& FCI, const TPoint3D& p, const Matrix* M)
{
    return FCI.map_fn ? FCI.map_fn(p, M) : QPoint();
}
} // namespace

TLine_::TLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
               const TPoint3D& P1_, const TPoint3D& P2_, std::int16_t ColIndex, std::int32_t LayerID,
               std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
               const QString& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_,
                  EntityKind_, Entityhandle)
    , FP1(P1_)
    , FP2(P2_)
{}

void TLine_::SetP1(const TPoint3D& Value)
{
    // The stored point stays as it was, so small steps are measured against it and not against the
    // last call: moving x from 0 to 0.6e-10 is ignored, a following 1.2e-10 is stored.
    if (SamePoint(Value, FP1))
        return;
    FP1 = Value;
    Changed();
}

void TLine_::SetP2(const TPoint3D& Value)
{
    if (SamePoint(Value, FP2))
        return;
    FP2 = Value;
    Changed();
}

void TLine_::Assign(const TPersistent& Source)
{
    TCAD_Entity::Assign(Source);
    // Any other kind of entity gives only its base fields. The points go through the setters, so
    // each one that really differs reports its own change.
    if (const auto* line = dynamic_cast<const TLine_*>(&Source)) {
        SetP1(line->FP1);
        SetP2(line->FP2);
    }
}

void TLine_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    // The lift is in the entity's own coordinates, so it is added before the transform. With
    // extrusion (0, 0, 1) and thickness 5, a line from (0, 0, 0) to (10, 0, 0) widens the box to z
    // 0 to 5; a negative thickness counts as well.
    const TPoint3D lift = GetExtrusion() * GetThickness();
    for (const TPoint3D& p : {FP1, FP2}) {
        WidenExtents(CADUtilities::TransformPoint(p, m));
        if (GetThickness() != 0.0)
            WidenExtents(CADUtilities::TransformPoint(p + lift, m));
    }
    SetExtentsValid();
}

void TLine_::DrawnSegment(TPoint3D& A, TPoint3D& B) const
{
    A = FP1;
    B = FP2;
}

std::vector<TPoint3D> TLine_::StripPoints()
{
    TPoint3D a, b;
    DrawnSegment(a, b);
    std::vector<TPoint3D> strip{a, b};
    // A thickness of either sign gives five points: a, b, b + lift, a + lift and a again. The
    // repeated first point is needed because a line strip does not close itself.
    if (std::abs(GetThickness()) > 0.0) {
        const TPoint3D lift = GetExtrusion() * GetThickness();
        strip.insert(strip.end(), {b + lift, a + lift, a});
    }
    return strip;
}

void TLine_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    // A dashed line is drawn wholly by the line type renderer, so nothing of the solid strip below
    // may follow.
    if (const TCAD_LType* ltype = DashedLType()) {
        RenderLineTypeEntityList(*ltype, rci, ParentDrawStates.ParentChoosed);
        return;
    }
    // Lives until the function returns and so encloses the whole strip; OpenGL allows no matrix
    // change between a begin and its end.
    const TOcsMatrixScope scope(*this);
    CADDraw::Begin(GL_LINE_STRIP);
    for (const TPoint3D& p : StripPoints())
        CADDraw::Vertex(p.x, p.y, p.z);
    CADDraw::End();
}

void TLine_::Move_(const TPoint3D& Relativ_dPoint)
{
    // Writes the fields directly: through the setters the two ends would report separately, the
    // first time with only one end moved, and a tiny offset would be dropped. Here there is one
    // notification, whatever the offset.
    FP1 += Relativ_dPoint;
    FP2 += Relativ_dPoint;
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Hit tests and snapping

bool TLine_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    const std::optional<Matrix> m = HitMatrix(FCI);
    // Points into the optional above, which must therefore outlive each use of M; null when there
    // is no hit matrix.
    const Matrix* M = m ? &*m : nullptr;
    if (CADUtilities::LineTouchesRect(Screen(FCI, FP1, M), Screen(FCI, FP2, M), P1, P2))
        return true;
    // A line lifted downwards is tested by its base only.
    if (GetThickness() <= 0.0)
        return false;
    const TPoint3D lift = GetExtrusion() * GetThickness();
    return CADUtilities::LineTouchesRect(Screen(FCI, FP1 + lift, M), Screen(FCI, FP2 + lift, M), P1, P2);
}

bool TLine_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    const std::optional<Matrix> m = HitMatrix(FCI);
    const Matrix* M = m ? &*m : nullptr;
    // The corners may come in any order: P1 (80, 10) and P2 (20, 50) give x from 20 to 80 and y
    // from 10 to 50. Testing the two ends is enough for the segment, as a rectangle is convex.
    const double minX = std::min(P1.x(), P2.x()), maxX = std::max(P1.x(), P2.x());
    const double minY = std::min(P1.y(), P2.y()), maxY = std::max(P1.y(), P2.y());
    for (const TPoint3D& p : {FP1, FP2}) {
        const QPoint s = Screen(FCI, p, M);
        if (!CADUtilities::PointInRect2D(TPoint2D{double(s.x()), double(s.y())}, minX, minY, maxX, maxY))
            return false;
    }
    return true;
}

void TLine_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (!CADSnapping::TouchesPickSquare(*this, P, FCI))
        return;
    // Entered before the exclusion test, so an excluded line is still listed as touched but offers
    // no snap point of its own.
    Fangresult.EList.push_back(this);
    if (FCI.ExcludeEntity == this)
        return;
    const std::int32_t mode = CADSnapping::SnapMode(*this);
    const std::optional<Matrix> m = HitMatrix(FCI);
    const Matrix* M = m ? &*m : nullptr;
    const Matrix W = CADSnapping::WorldMatrix(*this);
    // Takes each point twice: as M projects it, for the distance on screen, and in world
    // coordinates, as the snap result. The entity is replaced only when the point is accepted, so
    // point and entity stay in step.
    const auto offer = [&](const TPoint3D& screen, const TPoint3D& world, std::int32_t bit) {
        if (Check_closest_vertex(Screen(FCI, screen, M), P, Fangresult, bit, world))
            Fangresult.Entity = this;
    };
    if (mode & SnapEndpoint) {
        offer(FP1, CADUtilities::TransformPoint(FP1, W), SnapEndpoint);
        offer(FP2, CADUtilities::TransformPoint(FP2, W), SnapEndpoint);
    }
    if (mode & SnapMidpoint) {
        const TPoint3D mid = (FP1 + FP2) * 0.5;
        offer(mid, CADUtilities::TransformPoint(mid, W), SnapMidpoint);
    }
    // Needs a previously picked point; without one there is nothing to drop a perpendicular from.
    if ((mode & SnapPerpendicular) && FCI.P) {
        const TPoint3D w1 = CADUtilities::TransformPoint(FP1, W);
        const TPoint3D w2 = CADUtilities::TransformPoint(FP2, W);
        const TPoint3D foot = CADUtilities::ProjectPointOnLine(*FCI.P, w1, w2);
        // Only a foot on the segment counts: also one before P1 would be no perpendicular point.
        const TPoint3D d = w2 - w1;
        // t is the position along the segment times its squared length, which avoids a division.
        // For a segment from (0, 0, 0) to (10, 0, 0), a picked point (4, 3, 0) has t = 40 within 0
        // to 100 and counts; (12, 3, 0) has t = 120 and does not.
        const double t = CADUtilities::DotProduct(foot - w1, d);
        if (t >= 0.0 && t <= CADUtilities::DotProduct(d, d))
            offer(foot, foot, SnapPerpendicular);
    }
}

bool TLine_::OfferCrossings(TCAD_Entity& Other, const QPoint& P, const TFangContextInfo& FCI,
                            TFangResult& Fangresult)
{
    // Returns true only if a crossing was accepted as the closest point so far, not merely because
    // the entities cross. On success the snap names this line, not the other entity.
    TPoint3DList points;
    if (const auto* line = dynamic_cast<const TLine_*>(&Other)) {
        TPoint3D x;
        if (Intersections::IntersectLineLine(*this, *line, x, true))
            points.Add(x);
    } else if (!Intersections::IntersectLineEntity(*this, Other, points, true)) {
        return false;
    }
    const std::optional<Matrix> m = HitMatrix(FCI);
    const Matrix* M = m ? &*m : nullptr;
    bool found = false;
    for (const TPoint3D& x : points.Items())
        if (Check_closest_vertex(Screen(FCI, x, M), P, Fangresult, SnapIntersection, x)) {
            Fangresult.Entity = this;
            found = true;
        }
    return found;
}

void TLine_::BlockPass(TInsert_& Insert, const QPoint& P, const TFangContextInfo& FCI,
                       TFangResult& Fangresult)
{
    // A block that (indirectly) holds a reference to itself must not recurse without end.
    constexpr int MaxBlockDepth = 16;
    // Shared by all lines of the thread, since the recursion runs from here through IsIntersection
    // back to here for each nested reference.
    thread_local int depth = 0;
    TCAD_Block* block = Insert.Block();
    if (!block || depth >= MaxBlockDepth)
        return;
    // The block's entities are placed in the world through the list's matrix; a reference inside
    // a block is itself placed by the enclosing reference.
    Matrix placement = *Insert.GetOCS_WCS();
    if (const Matrix* outer = Intersections::BlockMatrixOf(Insert))
        placement = CADUtilities::MultiplyMatrix(placement, *outer);
    TCAD_EntityList& entities = block->EntityList();
    // Starts from the caller's best snap, so a crossing in the block has to beat it. Only the
    // candidate list differs: it holds all entities of the block, not just those near the pick.
    TFangResult local;
    local.closest_vertex = Fangresult.closest_vertex;
    local.OsModeFlag = Fangresult.OsModeFlag;
    local.Distance = Fangresult.Distance;
    local.Entity = Fangresult.Entity;
    local.EList.reserve(static_cast<std::size_t>(entities.Count()));
    for (const auto& entity : entities)
        local.EList.push_back(entity.get());
    // The block's list can be shared by several references and by outer passes, so its former
    // matrix and the depth come back on every exit, exceptions included. The matrix is held as a
    // copy because the list's own is overwritten below.
    struct Restore
    {
        TCAD_EntityList& list;
        const Matrix previous;
        int& depth;
        ~Restore()
        {
            list.SetParentMatrix(previous);
            --depth;
        }
    } restore{entities, entities.parentMatrix(), depth};
    ++depth;
    entities.SetParentMatrix(placement);
    // The crossings are world points, so the line keeps the caller's projection.
    IsIntersection(P, 0, FCI, local);
    // The candidate list is left out on purpose: the caller's EList keeps its own entities and
    // gains none from the block.
    Fangresult.closest_vertex = local.closest_vertex;
    Fangresult.OsModeFlag = local.OsModeFlag;
    Fangresult.Distance = local.Distance;
    Fangresult.Entity = local.Entity;
}

bool TLine_::IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    bool result = false;
    // The block pass hands a list of its own; the caller's stays as it was.
    const std::vector<TCAD_Entity*> candidates = Fangresult.EList;
    // A negative inx starts at 0, and one past the end tests nothing and gives false.
    for (std::size_t k = static_cast<std::size_t>(std::max(inx, 0)); k < candidates.size(); ++k) {
        TCAD_Entity* other = candidates[k];
        // A line never crosses itself.
        if (!other || other == this || other == FCI.ExcludeEntity)
            continue;
        // Block references are sorted out first and do not affect the return value; their
        // crossings show only in Fangresult.
        if (auto* insert = dynamic_cast<TInsert_*>(other))
            BlockPass(*insert, P, FCI, Fangresult);
        else if (OfferCrossings(*other, P, FCI, Fangresult))
            result = true;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Ray and construction line

TRay_::TRay_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
             const TPoint3D& P1_, const TPoint3D& P2_, std::int16_t ColIndex, std::int32_t LayerID,
             std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
             const QString& Entityhandle)
    : TLine_(LW, LTS, Visi, Extr, Thickness_, P1_, CADUtilities::Normalize(P2_), ColIndex, LayerID,
             LinetypeID, ParentEntityList_, EntityKind_, Entityhandle)
{}

void TRay_::CalculateEnds()
{
    // From (1, 0, 0) along (0, 1, 0) with Length 5 the end is (1, 5, 0).
    FCalculatedP2 = GetP1() + GetP2() * Length;
}

void TRay_::DrawnSegment(TPoint3D& A, TPoint3D& B) const
{
    A = GetP1();
    B = FCalculatedP2;
}

void TRay_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    // Length can change without notice, so the ends are computed anew before StripPoints reads
    // them. The call is virtual, which lets the construction line do without a BuildList of its
    // own.
    CalculateEnds();
    TLine_::BuildList(rci, ParentDrawStates);
}

void TRay_::CalcExtents()
{
    // Only the start counts, so the drawn length does not stretch the extents.
    WidenExtents(GetP1());
    SetExtentsValid();
}

void TRay_::Move_(const TPoint3D& Relativ_dPoint)
{
    // Only the start moves. P2 is a direction, and adding the offset to it, as the line's own
    // Move_ does, would turn the ray.
    SetP1(GetP1() + Relativ_dPoint);
    NotifyChange(this);
}

// Overridden empty because the inherited version would offer P2, a direction, as an end point. The
// ray does not enter EList here either.
void TRay_::ClosestVertex(const QPoint& /*P*/, const TFangContextInfo& /*FCI*/, TFangResult& /*Fangresult*/)
{}

bool TRay_::IsInsideRect3D(const QPoint& /*P1*/, const QPoint& /*P2*/, const TFangContextInfo& /*FCI*/)
{
    return false;
}

bool TRay_::IsTouchRect3D(const QPoint& /*P1*/, const QPoint& /*P2*/, const TFangContextInfo& /*FCI*/)
{
    return false;
}

bool TRay_::IsIntersection(const QPoint& /*P*/, int /*inx*/, const TFangContextInfo& /*FCI*/,
                           TFangResult& /*Fangresult*/)
{
    return false;
}

TXLine_::TXLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                 const TPoint3D& P1_, const TPoint3D& P2_, std::int16_t ColIndex, std::int32_t LayerID,
                 std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                 const QString& Entityhandle)
    : TRay_(LW, LTS, Visi, Extr, Thickness_, P1_, P2_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
            EntityKind_, Entityhandle)
{}

void TXLine_::CalculateEnds()
{
    // With P1 (10, 0, 0), direction (1, 0, 0) and Length 100 the line runs from x = -40 to x = 60.
    FCalculatedP1 = GetP1() - GetP2() * (Length / 2.0);
    SetCalculatedP2(GetP1() + GetP2() * (Length / 2.0));
}

void TXLine_::DrawnSegment(TPoint3D& A, TPoint3D& B) const
{
    A = FCalculatedP1;
    B = GetCalculatedP2();
}

void TXLine_::CalcExtents()
{
    // Not even the base point widens the box, unlike the ray's start.
    SetExtentsValid();
}
