#pragma once

// The small types the entities, their lists and the snapping share.

#include "CADTypes.h"
#include "SmallSet.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <vector>

class TCAD_Entity;
class TGLMaterialLibrary;
class TGLLibMaterial;

// The kind byte of an entity: it selects the class in the list's factory and is stored.
enum TEntityKind : std::uint8_t
{
    ekPoint = 1,
    ekLine = 2,
    ekCircle = 3,
    ekArc = 4,
    ekText = 5,
    ekAttrib = 6,
    ekAttdef = 7,
    ekEllipse = 8,
    ekInsert = 9,
    ekLWPolyline = 12,
    ek3DFace = 13,
    ekSolid = 14,
    ekPolyfaceMesh = 15,
    ekPolygonMesh = 16,
    ekMText = 17,
    ekRay = 18,
    ekSpline = 19,
    ekHatch = 20,
    ekPolyline = 21,
    ekRoundArrow = 24,
    ekArrow = 25,
    ekLight = 26,
    ekDimension = 27,
    ekViewport = 29,
    ekLeader = 31,
    ekLensFlare = 33,
    ekPlane = 34,
    ekShadowPlane = 35,
    ekSphere = 36,
    ekXLine = 37,
};

enum TEntityListType : std::uint8_t
{
    eltStandard,
    eltBlock,
    eltLinetype,
    eltHatchlist,
    eltDimension,
    eltAttrib,
};

enum TRenderMode : std::uint8_t
{
    rmAll,
    rmSolidOnly,
    rmTransparentOnly,
};

enum TEntityOption : std::uint8_t
{
    eoExtentsDirty,
    eoOCSWCSDirty,
    eoNoLightning,
};
using TEntityOptions = TSmallSet<TEntityOption>;

// The stale flag of the cached curve points of leaders.
enum TSplineOption : std::uint8_t
{
    soPointsDirty,
};
using TSplineOptions = TSmallSet<TSplineOption>;

// The material of a private brush or of a block reference (not owned).
struct TMaterialInfo
{
    TGLMaterialLibrary* MaterialLibrary = nullptr;
    TGLLibMaterial* LibMaterial = nullptr;
};

// Projects a world point, through the matrix when there is one, to a screen point.
using coord_convert = std::function<QPoint(const TPoint3D& p, const Matrix* OCS)>;

// What hit tests and snapping are handed.
struct TFangContextInfo
{
    // Side of the snap square in pixels.
    std::uint8_t Fangrectwidth = 0;
    coord_convert map_fn;
    // A transform put in front of the entity's own (an enclosing block reference); none at top
    // level.
    const Matrix* OCS = nullptr;
    const TPoint3D* P = nullptr;
    std::int32_t Tag = 0;
    const TCAD_Entity* ExcludeEntity = nullptr;
};

// The best snap found so far.
struct TFangResult
{
    TPoint3D closest_vertex;
    std::int32_t OsModeFlag = 0;
    // Squared screen distance of the best hit, in pixels.
    double Distance = 1.0e300;
    // Entities whose snap square was touched.
    std::vector<TCAD_Entity*> EList;
    TCAD_Entity* Entity = nullptr;
};
