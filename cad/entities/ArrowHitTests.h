#pragma once

// Rectangle hit tests of the 3D arrows, drawn as faceted surfaces of revolution: they project the
// edges of the facets to the screen and test them against the selection rectangle. Inside tests
// need every edge inside; touch tests need one edge touching or crossing.

#include "CADEntityTypes.h"

#include <array>
#include <vector>

namespace ArrowHitTests {
using TEdge = std::array<TPoint3D, 2>;

// Surface around z from z = 0 (bottom radius) to z = height (top radius): the inner circles and
// every slice's segments from bottom to top.
std::vector<TEdge> ConeEdges(int slices, int stacks, double height, double topRadius, double bottomRadius);
// Flat ring sector in z = 0; degrees. A negative sweep is turned round, a sweep beyond 360 limited.
std::vector<TEdge> RingSectorEdges(int slices, int rings, double sweep, double startAngle, double outerRadius,
                                   double innerRadius);
// Torus sector around z; degrees.
std::vector<TEdge> TorusSectorEdges(int segments, int sides, double startAngle, double endAngle,
                                    double tubeRadius, double mainRadius);

bool IsConeInsideRect(int slices, int stacks, const QPoint& P1, const QPoint& P2, const Matrix& M,
                      const coord_convert& map_fn, double height, double topRadius, double bottomRadius);
bool IsConeTouchRect(int slices, int stacks, const QPoint& P1, const QPoint& P2, const Matrix& M,
                     const coord_convert& map_fn, double height, double topRadius, double bottomRadius);
bool IsRingSectorInsideRect(int slices, int rings, const QPoint& P1, const QPoint& P2, const Matrix& M,
                            const coord_convert& map_fn, double sweep, double startAngle, double outerRadius,
                            double innerRadius);
bool IsRingSectorTouchRect(int slices, int rings, const QPoint& P1, const QPoint& P2, const Matrix& M,
                           const coord_convert& map_fn, double sweep, double startAngle, double outerRadius,
                           double innerRadius);
bool IsTorusSectorTouchRect(int segments, int sides, const QPoint& P1, const QPoint& P2, const Matrix& M,
                            const coord_convert& map_fn, double startAngle, double endAngle,
                            double tubeRadius, double mainRadius);
} // namespace ArrowHitTests
