#pragma once

// The bridge between the kernel's double-precision types and the scene layer's vector and matrix
// types, and the world-to-object conversion that hands out both matrices it used.

#include "CADTypes.h"

#include <array>

// The scene layer's plain vector and matrix types (same row and column layout as Matrix).
using TMatrix4f = std::array<std::array<float, 4>, 4>;
using TMatrix4d = std::array<std::array<double, 4>, 4>;
using TAffineVector = std::array<float, 3>;
using TVector4f = std::array<float, 4>;
using TAffineDblVector = std::array<double, 3>;

namespace CADUtilitiesGL {

TMatrix4f MatrixToGLMatrix(const Matrix& M);
TMatrix4d MatrixToGLDblMatrix(const Matrix& M);
Matrix GLMatrixToMatrix(const TMatrix4f& m);
TAffineVector Point3DToAffineVector(const TPoint3D& p);
TPoint3D VectorToPoint3D(const TVector4f& v);
TAffineDblVector Point3DToAffineDblVector(const TPoint3D& p);

// The scene layer's single-precision inversion: adjugate and determinant, the identity when the
// determinant is below 1e-40 in magnitude.
TMatrix4f InvertGLMatrix(const TMatrix4f& m);

// World point p in the object coordinate system of aOcsAxis, with the OCS-to-world matrix (double
// precision) and its single-precision inverse.
void WcsToOcsMatrices(const TPoint3D& aOcsAxis, const TPoint3D& p, TPoint3D& result, Matrix& ocsToWcs,
                      Matrix& wcsToOcs);
TPoint3D WcsToOcs(const TPoint3D& aOcsAxis, const TPoint3D& p);

} // namespace CADUtilitiesGL
