#pragma once

// Free routines on points and vectors: arithmetic, lengths, angles, rotations, projection and the
// hit tests of screen points and segments. Stateless; any thread may call them.

#include "CADTypes.h"

#include <cstdint>
#include <limits>

namespace CADUtilities {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;
constexpr double DegToRad = 0.017453292519943295;

// A value counts as zero up to this bound wherever no other bound is named.
constexpr double ZeroTolerance = 1e-12;
// Two points are the same when every coordinate differs by at most this much.
constexpr double PointTolerance = 1e-10;
// Start of running extremes (minima from +, maxima from -) and so the answer of an empty list: the
// largest 32-bit integer.
constexpr double ExtremeStart = std::numeric_limits<std::int32_t>::max();

bool IsZero(double value);
bool PointsEqual(const TPoint3D& a, const TPoint3D& b);

TPoint3D Point3D(double x, double y, double z);
TPoint3D MakePoint3D(double x, double y, double z);
TPoint2D Point2D(double x, double y);
TPoint4D Point4D(const TPoint3D& p, double w);

TPoint3D AddVector(const TPoint3D& a, const TPoint3D& b);
// The second minus the first: the vector from a to b.
TPoint3D SubtractVector(const TPoint3D& a, const TPoint3D& b);
TPoint3D ScaleVector(const TPoint3D& v, double f);
TPoint3D NegateVector(const TPoint3D& v);
// p + dir * d; dir is used as given, not normalized.
TPoint3D MovePointAlong(const TPoint3D& p, const TPoint3D& dir, double d);
double DotProduct(const TPoint3D& a, const TPoint3D& b);
TPoint3D CrossProduct(const TPoint3D& u, const TPoint3D& v);
double VectorLength(const TPoint3D& v);
double Distance(const TPoint3D& a, const TPoint3D& b);
// The unit vector of v. A vector without a usable length (zero, or so short that its reciprocal
// overflows) yields NullPoint3D rather than non-finite coordinates.
TPoint3D Normalize(const TPoint3D& v);
// Brings a radian angle into 0 ... 2*pi; exactly 2*pi stays. Non-finite angles come back unchanged.
double NormalizeAngle(double a);

// Angle at c between the directions to a and to b, degrees 0 ... 180.
double VertexAngle(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c);
double CircumRadius(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c);
// Direction of v against +x, degrees 0 ... 360 (z takes part in the angle).
double VectorAngleXY(const TPoint3D& v);
// p turned about centre in the XY plane; the result takes the centre's z.
TPoint3D RotatePointXY(const TPoint3D& centre, const TPoint3D& p, double angleDeg);
// p turned about the axis through centre, counter-clockwise seen against the axis direction. A zero
// axis leaves p unchanged.
TPoint3D RotatePointAroundAxis(const TPoint3D& p, const TPoint3D& centre, const TPoint3D& axis,
                               double angleDeg);
TPoint3D ProjectPointOnLine(const TPoint3D& p, const TPoint3D& l1, const TPoint3D& l2);
double DistancePointLine(const TPoint3D& p, const TPoint3D& l1, const TPoint3D& l2);

// A screen point as a point of the plane z = 0.
inline TPoint3D ToPoint(const QPoint& p)
{
    return {double(p.x()), double(p.y()), 0.0};
}

void NormalizeScreenRect(const QPoint& c1, const QPoint& c2, QPoint& min, QPoint& max);
bool PointInRect(const QPoint& p, const QPoint& c1, const QPoint& c2);
bool LineTouchesRect(const QPoint& a, const QPoint& b, const QPoint& c1, const QPoint& c2);
// Both end points inside the rectangle as passed (not reordered); the right and bottom edges are
// outside, as for the platform's rectangles.
bool LineInsideRect(const QPoint& a, const QPoint& b, const QPoint& topLeft, const QPoint& bottomRight);
bool PointInRect2D(const TPoint2D& p, double minX, double minY, double maxX, double maxY);
// Even-odd test in the XY plane; the polygon closes itself. A point on a lower edge is inside, on
// an upper edge outside.
bool PointInPolygon(const TPoint3D& p, const TPointList& polygon);

} // namespace CADUtilities
