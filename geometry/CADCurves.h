#pragma once

// Circles, circular arcs, elliptical arcs and polyline bulge segments as point arrays. Angles are
// radians; arcs run counter-clockwise from the start angle to the end angle.

#include "CADPointLists.h"

#include <cstdint>

namespace CADUtilities {

// No curve yields more points than this, whatever count or angles are passed.
constexpr int MaxCurvePoints = 1 << 20;

// n points per full turn (all n for a full circle, at least 4) from the start angle to the end
// angle, around the origin in the XY plane. Non-finite angles or radius yield an empty list.
void ArcPoints(int n, TPointList& list, double radius, double startAngle, double endAngle);
void ArcPointsAt(const TPoint3D& centre, int n, TPointList& list, double radius, double startAngle,
                 double endAngle);
// n + 1 points of a full circle, the last closing it; an empty list for n = 0.
void CirclePoints(std::uint8_t n, TPointList& list, double radius);
void CirclePointsAt(const TPoint3D& centre, std::uint8_t n, TPointList& list, double radius);
// majorAxis runs from the centre to the end of the major axis; ratio is minor / major.
void EllipsePoints(const TPoint3D& majorAxis, TPointList& list, double ratio, double startParam,
                   double endParam);
void EllipsePointsAt(const TPoint3D& centre, const TPoint3D& majorAxis, TPointList& list, double ratio,
                     double startParam, double endParam);
// Centre and radius of the arc a bulge spans from p1 to p2; nothing is written for a bulge of 0.
void BulgeToArc(const TPoint3D& p1, const TPoint3D& p2, double bulge, TPoint3D& centre, double& radius);
void ArcAngles(const TPoint3D& centre, const TPoint3D& pStart, const TPoint3D& pEnd, double& startAngle,
               double& endAngle);
// The outline of a polyline, bulge segments expanded into arc points (segments per full turn).
// Bit 0 of flags closes the polyline. Raises EListError for a list without vertices (points is
// then empty).
void BulgeVertexListToPointList(const TVertexList& vertices, std::int32_t flags, std::uint8_t segments,
                                TPointList& points);

} // namespace CADUtilities
