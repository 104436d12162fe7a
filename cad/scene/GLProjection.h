#pragma once

// Projection and unprojection in double precision, done by us rather than by the driver, so that
// picking, snapping and fitting give the same answer with or without a rendering context. The
// matrices are row-vector matrices (p' = p × M, translation in row 3); stored row by row they have
// the memory layout glLoadMatrixd expects.

#include "CADTypes.h"
#include "CADUtilitiesGL.h"

#include <optional>

namespace GLProjection {

// The pixel rectangle GL draws into; y counts from the bottom, as in GL.
struct TViewport
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

TMatrix4d Identity();
bool IsIdentity(const TMatrix4d& m);
// a × b: the transformation a followed by b.
TMatrix4d Multiply(const TMatrix4d& a, const TMatrix4d& b);
// False (and inverse untouched) for a singular matrix.
bool Invert(const TMatrix4d& m, TMatrix4d& inverse);
TMatrix4d ToDouble(const TMatrix4f& m);
TMatrix4f ToSingle(const TMatrix4d& m);

// The matrices glOrtho, glFrustum and gluLookAt would build.
TMatrix4d Ortho(double left, double right, double bottom, double top, double zNear, double zFar);
TMatrix4d Frustum(double left, double right, double bottom, double top, double zNear, double zFar);
// The view matrix of an eye looking along direction with the given up vector (both need not be unit
// length; up must not be parallel to direction).
TMatrix4d LookAt(const TPoint3D& eye, const TPoint3D& direction, const TPoint3D& up);

// The homogeneous product (x, y, z, w) × m.
std::array<double, 4> Transform(const std::array<double, 4>& v, const TMatrix4d& m);

// The window position (x, y in pixels from the viewport's lower left corner, z the depth 0..1) of a
// world point; nothing when the point lies in the eye's plane (w = 0).
std::optional<TPoint3D> Project(const TPoint3D& p, const TMatrix4d& modelView, const TMatrix4d& projection,
                                const TViewport& viewport);
// The world point at a window position and depth; nothing for a singular matrix or an empty viewport.
std::optional<TPoint3D> UnProject(const TPoint3D& window, const TMatrix4d& modelView,
                                  const TMatrix4d& projection, const TViewport& viewport);

} // namespace GLProjection
