#pragma once

// Dashed linetypes: an entity's path in world coordinates laid out as a line for every dash, a
// point for every dot and a text for every text element of a complex linetype, into the list the
// entity draws instead of its own outline.

#include "CADTypes.h"

#include <cstdint>

class TCAD_Entity;
class TCAD_EntityList;
class TCAD_LType;

enum TLinetypePathKind : std::uint8_t
{
    // One segment: lines, rays and construction lines.
    lpkSegment,
    // The outline of a circle, arc or ellipse: texts at every gap.
    lpkCurve,
    // A polyline, open or closed (its first point repeated at the end).
    lpkPolyline,
};

struct TLinetypePath
{
    TLinetypePathKind Kind = lpkSegment;
    TPointList Points;
};

namespace CADLtype {
// The world path of an entity to dash; no points for kinds without one.
TLinetypePath EntityPath(TCAD_Entity& Entity);
// Fills PatternList (emptied first) with the members of the entity's path in the linetype. The
// document's current colour, layer, linetype and handle are set for the members and given back
// afterwards, also on failure. A linetype whose lists are shorter than its item count draws solid.
void ExpandLinetypePattern(TCAD_Entity* Entity, const TCAD_LType& LType, TCAD_EntityList* PatternList);
// The same for a given path.
void ExpandLinetypePath(TCAD_Entity& Entity, const TLinetypePath& Path, const TCAD_LType& LType,
                        TCAD_EntityList& PatternList);
} // namespace CADLtype
