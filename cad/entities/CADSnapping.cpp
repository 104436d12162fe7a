#include "CADSnapping.h"

#include "CADEntity.h"
#include "CADMatrices.h"
#include "Intersections.h"

namespace CADSnapping {

namespace {
constexpr std::int32_t SnapIntersection = 32;
} // namespace

bool TouchesPickSquare(TCAD_Entity& Entity, const QPoint& P, const TFangContextInfo& FCI)
{
    const int half = FCI.Fangrectwidth / 2;
    return Entity.IsTouchRect3D(QPoint(P.x() - half, P.y() + half), QPoint(P.x() + half, P.y() - half), FCI);
}

Matrix WorldMatrix(TCAD_Entity& Entity)
{
    const Matrix* ocs = Entity.GetOCS_WCS();
    Matrix w = ocs ? *ocs : IdentityMatrix;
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
    const std::optional<Matrix> m = CADUtilities::CombineMatrices(Entity.GetOCS_WCS(), FCI.OCS);
    for (std::size_t k = static_cast<std::size_t>(std::max(inx, 0)); k < Fangresult.EList.size(); ++k) {
        const TCAD_Entity* other = Fangresult.EList[k];
        if (!other || other == &Entity || other == FCI.ExcludeEntity)
            continue;
        TPoint3DList points;
        if (!Crossings(*other, points))
            continue;
        for (const TPoint3D& x : points.Items()) {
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
