#pragma once

// Filled polygons of the entities through the GLU tessellator: outlines that may cross themselves
// and contours with islands (odd winding rule), with the vertices kept in a vector pool.

#include "Konturlist.h"

namespace CADTessellation {
// Draws the contours as one polygon with GL's current matrix, the GL and tessellator normal set to
// Normal; each contour in its order or reversed. With Textured every vertex gets its x and y as
// texture coordinate. Nothing happens when the contours hold no point. A tessellator error raises
// EAssertionFailed "<number>: <GLU text>" once the polygon has ended; the pool is freed either way.
void FillContours(const TKonturlistcollection& Contours, const TPoint3D& Normal, bool Reversed,
                  bool Textured);
} // namespace CADTessellation
