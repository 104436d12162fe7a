#pragma once

// Clipping of a load zone's outline to the face of a hipped roof, in plan (y as a function of x
// along the hip lines). Points inside are kept; an outside point is replaced by the crossings of
// its two adjacent segments with the hip line on its side.

#include "CADTypes.h"

namespace DachbereichClip {

// The long face of a hipped roof: R0, R1 the eaves corners, R2, R3 the ridge ends.
TPointList Trapez(const TPointList& N, const TPoint3D& R0, const TPoint3D& R1, const TPoint3D& R2,
                  const TPoint3D& R3);
// The hip end: R4, R0 the eaves corners, R3 the apex. An outside point at x = 0 without a crossing
// is replaced by the apex.
TPointList Dreieck(const TPointList& N, const TPoint3D& R0, const TPoint3D& R3, const TPoint3D& R4);

} // namespace DachbereichClip
