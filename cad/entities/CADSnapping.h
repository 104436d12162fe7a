#pragma once

// The steps the drawing entities' snapping shares: the pick square around the pointer, the world
// matrix of snap points and the intersection snap over the candidate list.

#include "CADEntityTypes.h"
#include "CADPointLists.h"

#include <functional>
#include <optional>
#include <span>

class TCAD_Entity;

namespace CADSnapping {

// The bits of the document's snap mode; a snap found reports the bit it was found by.
constexpr std::int32_t SnapEndpoint = 1;
constexpr std::int32_t SnapMidpoint = 2;
constexpr std::int32_t SnapCentre = 4;
constexpr std::int32_t SnapNode = 8;
constexpr std::int32_t SnapQuadrant = 16;
constexpr std::int32_t SnapIntersection = 32;
constexpr std::int32_t SnapInsertion = 64;
constexpr std::int32_t SnapPerpendicular = 128;

// The document's snap mode for the entity; none without a document.
std::int32_t SnapMode(const TCAD_Entity& Entity);

// Offers points of the entity's own frame as its snaps: projected through its hit matrix for the
// distance to the pointer, carried into the world by its world matrix for the result.
class TSnapOffer
{
public:
    TSnapOffer(TCAD_Entity& Entity, const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult);
    void operator()(const TPoint3D& Local, std::int32_t Bit) const;
    const Matrix& World() const { return FWorld; }

private:
    TCAD_Entity& FEntity;
    const QPoint& FP;
    const TFangContextInfo& FFCI;
    TFangResult& FFangresult;
    Matrix FWorld;
    std::optional<Matrix> FHit;
};

// The entity touches the square of the context's width around P.
bool TouchesPickSquare(TCAD_Entity& Entity, const QPoint& P, const TFangContextInfo& FCI);
// The entity's own points, projected through its OCS and the context's matrix, all lie inside the
// screen rectangle (no points always do, also without a projection).
bool PointsInsideRect(TCAD_Entity& Entity, std::span<const TPoint3D> Points, const QPoint& P1,
                      const QPoint& P2, const TFangContextInfo& FCI);
// One side of the closed polygon through the entity's own points, projected so, touches the
// rectangle; false without a projection.
bool PolygonTouchesRect(TCAD_Entity& Entity, std::span<const TPoint3D> Points, const QPoint& P1,
                        const QPoint& P2, const TFangContextInfo& FCI);
// The entity's OCS followed, inside a block, by the matrix of the reference being tested.
Matrix WorldMatrix(TCAD_Entity& Entity);
// The crossings of the entity with the candidates from inx on (itself and the excluded entity
// left out), each offered as an intersection snap (bit 32) of the entity. Crossings gives world
// points; ToLocal brings one into the entity's own frame for projecting it. True when one became
// the best.
bool OfferIntersections(TCAD_Entity& Entity, const QPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult,
                        const std::function<bool(const TCAD_Entity& Other, TPoint3DList& List)>& Crossings,
                        const std::function<TPoint3D(const TPoint3D& World)>& ToLocal);

} // namespace CADSnapping
