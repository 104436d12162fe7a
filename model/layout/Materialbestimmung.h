#pragma once

// Geometric routines of the material determination that the layout generator shares with the
// structural calculation: the roof zone of a plan point and whether one rail continues another.

#include "CADTypes.h"
#include "LastenList.h"

#include <QPoint>

#include <vector>

class TPlanungsParameterList;

namespace Materialbestimmung {

// Crossing-number test on whole millimetres: a point on an edge of smallest x or smallest y of an
// axis-parallel outline is inside, one on an edge of largest x or largest y outside. An empty
// outline contains nothing.
bool IsPointInPolygon(const QPoint& Punkt, const std::vector<QPoint>& Polygon);

// The first zone of the planning's Bereiche whose outline (truncated to whole millimetres) contains
// the point; failing that the first containing (x + 100, y - 100), then (x - 100, y + 100); failing
// that the last zone. A planning without zones answers none.
TKonfBereich GetBereichForPoint(const QPoint& Punkt, const TPlanungsParameterList& Planung);

// Whether the member B1 -> B2 starts where the member A1 -> A2 ends, within 20 mm: along x for
// members that are not rotated, down the slope (Winkel in degrees) for rotated ones. Every
// comparison allows 0.1 mm; B2 is not read.
bool IsAdjacent(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2, bool Gedreht,
                double Winkel);

} // namespace Materialbestimmung
