/*
 * Tests entities against screen rectangles and proposes snap points, moving between three frames:
 * the entity's own, the world and the screen. Distances are measured on the screen through map_fn
 * and the entity's hit matrix, while the point reported is in the world. Candidates go to
 * Check_closest_vertex with one shared TFangResult, so offers made one after another compete for
 * the same result, and the entity is entered there only when its point won.
 */
#include "CADSnapping.h"

#include "CADDocument.h"
#include "CADEntity.h"
#include "CADEntityList.h"
#include "CADMatrices.h"
#include "CADUtilities.h"
#include "Intersections.h"

namespace CADSnapping {

bool TouchesPickSquare(TCAD_Entity& Entity, const QPoint& P, const TFangContextInfo& FCI)
{
    // Integer division: widths 8 and 9 both give 4, a square from 4 left of P to 4 right of it.
    const int half = FCI.Fangrectwidth / 2;
    return Entity.IsTouchRect3D(QPoint(P.x() - half, P.y() + half), QPoint(P.x() + half, P.y() - half), FCI);
}

bool PointsInsideRect(TCAD_Entity& Entity, std::span<const TPoint3D> Points, const QPoint& P1,
                      const QPoint& P2, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return Points.empty();
    const std::optional<Matrix> m = Entity.HitMatrix(FCI);
    QPoint lo, hi;
    CADUtilities::NormalizeScreenRect(P1, P2, lo, hi);
    for (const TPoint3D& p : Points) {
        const QPoint s = FCI.map_fn(p, m ? &*m : nullptr);
        if (!CADUtilities::PointInRect2D({double(s.x()), double(s.y())}, lo.x(), lo.y(), hi.x(), hi.y()))
            return false;
    }
    return true;
}

bool PolygonTouchesRect(TCAD_Entity& Entity, std::span<const TPoint3D> Points, const QPoint& P1,
                        const QPoint& P2, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return false;
    const std::optional<Matrix> m = Entity.HitMatrix(FCI);
    // The modulo joins the last point to the first: with 4 points the sides are 0-1, 1-2, 2-3 and
    // 3-0. Only sides are tested, not the interior.
    for (std::size_t k = 0; k < Points.size(); ++k)
        if (CADUtilities::LineTouchesRect(FCI.map_fn(Points[k], m ? &*m : nullptr),
                                          FCI.map_fn(Points[(k + 1) % Points.size()], m ? &*m : nullptr), P1,
                                          P2))
            return true;
    return false;
}

std::int32_t SnapMode(const TCAD_Entity& Entity)
{
    const TCAD_Document* doc = Entity.Document();
    return doc ? doc->Globals->OSMode : 0;
}

// Both matrices are worked out once here and reused for each point offered. P, the context and the
// result are held by reference and must outlive the offer.
TSnapOffer::TSnapOffer(TCAD_Entity& Entity, const QPoint& P, const TFangContextInfo& FCI,
                       TFangResult& Fangresult)
    : FEntity(Entity)
    , FP(P)
    , FFCI(FCI)
    , FFangresult(Fangresult)
    , FWorld(WorldMatrix(Entity))
    , FHit(Entity.HitMatrix(FCI))
{}

void TSnapOffer::operator()(const TPoint3D& Local, std::int32_t Bit) const
{
    if (TCAD_Entity::Check_closest_vertex(FFCI.map_fn(Local, FHit ? &*FHit : nullptr), FP, FFangresult, Bit,
                                          CADUtilities::TransformPoint(Local, FWorld)))
        FFangresult.Entity = &FEntity;
}

Matrix WorldMatrix(TCAD_Entity& Entity)
{
    const Matrix* ocs = Entity.GetOCS_WCS();
    Matrix w = ocs ? *ocs : IdentityMatrix;
    // The OCS must be the first factor and the block's matrix the second; the product depends on
    // that order.
    if (const Matrix* block = Intersections::BlockMatrixOf(Entity))
        w = CADUtilities::MultiplyMatrix(w, *block);
    return w;
}

bool OfferIntersections(TCAD_Entity& Entity, const QPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult,
                        const std::function<bool(const TCAD_Entity& Other, TPoint3DList& List)>& Crossings,
                        const std::function<TPoint3D(const TPoint3D& World)>& ToLocal)
{
    bool result = false;
    if (!FCI.map_fn)
        return result;
    const std::optional<Matrix> m = Entity.HitMatrix(FCI);
    // A negative inx starts at 0; one past the end tests nothing.
    for (std::size_t k = static_cast<std::size_t>(std::max(inx, 0)); k < Fangresult.EList.size(); ++k) {
        const TCAD_Entity* other = Fangresult.EList[k];
        if (!other || other == &Entity || other == FCI.ExcludeEntity)
            continue;
        TPoint3DList points;
        if (!Crossings(*other, points))
            continue;
        for (const TPoint3D& x : points.Items()) {
            // The crossing is a world point, but the hit matrix starts from the entity's own
            // frame, so it is brought back for projecting while x itself is reported.
            if (TCAD_Entity::Check_closest_vertex(FCI.map_fn(ToLocal(x), m ? &*m : nullptr), P, Fangresult,
                                                  SnapIntersection, x)) {
                Fangresult.Entity = &Entity;
                result = true;
            }
        }
    }
    return result;
}

} // namespace CADSnapping

using namespace CADSnapping;

void TCAD_Entity::OfferVertexSnaps(const TVertexList& Vertices, bool Closed, const QPoint& P,
                                   const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    const int count = Vertices.Count();
    const TSnapOffer offer(*this, P, FCI, Fangresult);
    // A bit set: 3 offers end points and midpoints, 0 offers nothing.
    const std::int32_t mode = SnapMode(*this);
    if (mode & SnapEndpoint)
        for (int i = 0; i < count; ++i)
            offer(Vertices.Items(i).GetP(), SnapEndpoint);
    if (mode & SnapMidpoint) {
        const auto middle = [&](int i, int j) {
            // A bulge makes the segment from vertex i an arc, whose middle is not the mean of its
            // ends, so it gets no midpoint here.
            if (Vertices.Items(i).GetBulge() == 0.0)
                offer((Vertices.Items(i).GetP() + Vertices.Items(j).GetP()) * 0.5, SnapMidpoint);
        };
        for (int i = 0; i + 1 < count; ++i)
            middle(i, i + 1);
        if (Closed)
            middle(count - 1, 0);
    }
}
