// The routines whose arguments are entities: they read the geometry, place it through the
// matrix of a block list and call the routine on plain geometry.
#include "Intersections.h"

#include "CADEntity.h"
#include "CADEntityList.h"
#include "CADLine.h"
#include "CADMatrices.h"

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

} // namespace Intersections
