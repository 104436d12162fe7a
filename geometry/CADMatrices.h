#pragma once

// 4x4 transforms (row-vector convention, see Matrix) and the object coordinate systems of extrusion
// directions by the arbitrary-axis rule of the DXF format.

#include "CADUtilities.h"

#include <optional>

namespace CADUtilities {

Matrix TranslationMatrix(const TPoint3D& p);
// A * B: transforming by the product transforms by A first, then by B.
Matrix MultiplyMatrix(const Matrix& A, const Matrix& B);
// An absent matrix stands for the identity: the other one comes back when one is absent, nothing
// when both are, otherwise the product A * B.
std::optional<Matrix> CombineMatrices(const Matrix* pA, const Matrix* pB);
std::optional<Matrix> CombineMatrices(const std::optional<Matrix>& A, const std::optional<Matrix>& B);
// (x, y, z, 1) * M divided by the homogeneous w. A w of 0 (a point at infinity) leaves the
// coordinates undivided.
TPoint3D TransformPoint(const TPoint3D& p, const Matrix& M);
// p transformed by the inverse of M; a singular M leaves p unchanged.
TPoint3D InverseTransformPoint(const Matrix& M, const TPoint3D& p);
// M := M^-1 by the exchange method. Where a diagonal pivot is zero (a quarter turn, for instance)
// the inverse is found with row pivoting instead. Answers false and leaves M unchanged when M is
// singular.
bool InvertMatrixInPlace(Matrix& M);
// The inverse by the adjugate and the determinant in single precision; the identity when the
// determinant is (nearly) zero.
Matrix InvertMatrix(const Matrix& M);

// The axes of the object coordinate system of an extrusion direction: the rows of the
// OCS-to-world matrix. World Z, and a direction without length, give the world system.
Matrix OcsToWcsMatrix(const TPoint3D& aOcsAxis);
TPoint3D OcsToWcs(const TPoint3D& aOcsAxis, const TPoint3D& p);
TPoint3D WcsToOcs(const TPoint3D& aOcsAxis, const TPoint3D& p);
TPoint3D FromOcsToWcs(const TPoint3D& p, const TPoint3D& aOcsAxis);
TPoint3D FromWcsToOcs(const TPoint3D& p, const TPoint3D& aOcsAxis);

} // namespace CADUtilities
