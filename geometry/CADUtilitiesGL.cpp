/*
 * Converts points, vectors and matrices between the kernel's doubles and the scene layer's arrays
 * element by element, with no transposing. WcsToOcs runs through WcsToOcsMatrices, which builds
 * the object-to-world matrix, inverts it by way of InvertGLMatrix and transforms the point with
 * the inverse.
 */
#include "CADUtilitiesGL.h"

#include "CADMatrices.h"

#include <cmath>

namespace CADUtilitiesGL {

TMatrix4f MatrixToGLMatrix(const Matrix& M)
{
    TMatrix4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = static_cast<float>(M.val[r][c]);
    return m;
}

TMatrix4d MatrixToGLDblMatrix(const Matrix& M)
{
    return M.val;
}

Matrix GLMatrixToMatrix(const TMatrix4f& m)
{
    Matrix M;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            M.val[r][c] = m[r][c];
    return M;
}

TAffineVector Point3DToAffineVector(const TPoint3D& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

TPoint3D VectorToPoint3D(const TVector4f& v)
{
    return {v[0], v[1], v[2]};
}

TAffineDblVector Point3DToAffineDblVector(const TPoint3D& p)
{
    return {p.x, p.y, p.z};
}

TMatrix4f InvertGLMatrix(const TMatrix4f& m)
{
    // The double-precision routine already works on single-precision copies and yields singles.
    const Matrix inv = CADUtilities::InvertMatrix(GLMatrixToMatrix(m));
    return MatrixToGLMatrix(inv);
}

void WcsToOcsMatrices(const TPoint3D& aOcsAxis, const TPoint3D& p, TPoint3D& result, Matrix& ocsToWcs,
                      Matrix& wcsToOcs)
{
    ocsToWcs = CADUtilities::OcsToWcsMatrix(aOcsAxis);
    // The matrix is narrowed to floats before the inversion and the inverse again after it, so
    // wcsToOcs holds only about seven significant digits in its doubles. Going there and back
    // through both matrices therefore need not return p exactly.
    wcsToOcs = GLMatrixToMatrix(InvertGLMatrix(MatrixToGLMatrix(ocsToWcs)));
    result = CADUtilities::TransformPoint(p, wcsToOcs);
}

TPoint3D WcsToOcs(const TPoint3D& aOcsAxis, const TPoint3D& p)
{
    TPoint3D result;
    Matrix ocsToWcs;
    Matrix wcsToOcs;
    WcsToOcsMatrices(aOcsAxis, p, result, ocsToWcs, wcsToOcs);
    return result;
}

} // namespace CADUtilitiesGL
