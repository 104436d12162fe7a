/*
 * Builds, multiplies and inverts 4x4 transforms and applies them to points. Points are row
 * vectors, so offsets sit in row 3 and the left factor of a product acts first.
 * InvertMatrixInPlace works in double precision and reports failure through its result, while
 * InvertMatrix works in single precision and falls back to the identity. The coordinate-system
 * functions build a matrix from a direction with OcsToWcsMatrix and pass it, or its InvertMatrix
 * inverse, to TransformPoint.
 */
#include "CADMatrices.h"

#include <cmath>
#include <utility>

namespace CADUtilities {

Matrix TranslationMatrix(const TPoint3D& p)
{
    Matrix m = IdentityMatrix;
    m.val[3] = {p.x, p.y, p.z, 1};
    return m;
}

Matrix MultiplyMatrix(const Matrix& A, const Matrix& B)
{
    Matrix c;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The sum runs in long double and is rounded once per entry, so less rounding error
            // piles up where that type is wider than double.
            long double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<long double>(A.val[i][k]) * B.val[k][j];
            c.val[i][j] = static_cast<double>(sum);
        }
    return c;
}

std::optional<Matrix> CombineMatrices(const Matrix* pA, const Matrix* pB)
{
    if (!pA) {
        if (!pB)
            return std::nullopt;
        return *pB;
    }
    if (!pB)
        return *pA;
    return MultiplyMatrix(*pA, *pB);
}

std::optional<Matrix> CombineMatrices(const std::optional<Matrix>& A, const std::optional<Matrix>& B)
{
    return CombineMatrices(A ? &*A : nullptr, B ? &*B : nullptr);
}

TPoint3D TransformPoint(const TPoint3D& p, const Matrix& M)
{
    double c[3];
    for (int k = 0; k < 3; ++k) {
        double s = 0;
        s += p.x * M.val[0][k];
        s += p.y * M.val[1][k];
        s += p.z * M.val[2][k];
        s += 1 * M.val[3][k];
        c[k] = s;
    }
    // w is rounded to float after each addition while the coordinates stay double. For a matrix
    // whose last column is 0, 0, 0, 1 it comes out as exactly 1, and the division changes nothing.
    float w = 0;
    w = static_cast<float>(w + p.x * M.val[0][3]);
    w = static_cast<float>(w + p.y * M.val[1][3]);
    w = static_cast<float>(w + p.z * M.val[2][3]);
    w = static_cast<float>(w + M.val[3][3]);
    if (w == 0.0f)
        return {c[0], c[1], c[2]};
    return {c[0] / w, c[1] / w, c[2] / w};
}

namespace {

// Gauss-Jordan with row pivoting; false for a singular matrix.
bool InvertPivoted(Matrix& M)
{
    Matrix a = M;
    Matrix inv = IdentityMatrix;
    for (int p = 0; p < 4; ++p) {
        int best = p;
        for (int r = p + 1; r < 4; ++r)
            if (std::abs(a.val[r][p]) > std::abs(a.val[best][p]))
                best = r;
        // best points at the largest entry left in this column, so a 0 here means there is no
        // usable pivot. M has not been written yet.
        if (a.val[best][p] == 0.0)
            return false;
        std::swap(a.val[p], a.val[best]);
        std::swap(inv.val[p], inv.val[best]);
        const double f = 1.0 / a.val[p][p];
        for (int c = 0; c < 4; ++c) {
            a.val[p][c] *= f;
            inv.val[p][c] *= f;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == p)
                continue;
            const double m = a.val[r][p];
            if (m == 0.0)
                continue;
            for (int c = 0; c < 4; ++c) {
                a.val[r][c] -= m * a.val[p][c];
                inv.val[r][c] -= m * inv.val[p][c];
            }
        }
    }
    for (const auto& row : inv.val)
        for (double v : row)
            if (!std::isfinite(v))
                return false;
    M = inv;
    return true;
}

bool AllFinite(const Matrix& M)
{
    for (const auto& row : M.val)
        for (double v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

} // namespace

bool InvertMatrixInPlace(Matrix& M)
{
    Matrix m = M;
    bool zeroPivot = false;
    for (int i = 0; i < 4 && !zeroPivot; ++i) {
        const double pivot = m.val[i][i];
        if (pivot == 0.0) {
            zeroPivot = true;
            break;
        }
        for (int j = 0; j < 4; ++j) {
            if (j == i)
                continue;
            // Row i is divided and negated first because the updates below combine its new values
            // with the old column i; that column is therefore rescaled last. For a translation by
            // (5, 0, 0), step 3 turns the 5 in row 3 into -5.
            m.val[i][j] = -m.val[i][j] / pivot;
            for (int k = 0; k < 4; ++k)
                if (k != i)
                    m.val[k][j] = m.val[k][j] + m.val[i][j] * m.val[k][i];
        }
        m.val[i][i] = 1.0 / pivot;
        for (int j = 0; j < 4; ++j)
            if (j != i)
                m.val[j][i] = m.val[j][i] * m.val[i][i];
    }
    // A tiny pivot can drive entries to infinity without being 0, so the result is kept only when
    // finite. Otherwise the pivoting variant starts again from the unchanged M.
    if (!zeroPivot && AllFinite(m)) {
        M = m;
        return true;
    }
    return InvertPivoted(M);
}

TPoint3D InverseTransformPoint(const Matrix& M, const TPoint3D& p)
{
    Matrix inv = M;
    if (!InvertMatrixInPlace(inv))
        return p;
    return TransformPoint(p, inv);
}

namespace {

float Det3(float a, float b, float c, float d, float e, float f, float g, float h, float i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Determinant of M without row `row` and column `col`, from single-precision copies.
float Minor(const Matrix& M, int row, int col)
{
    float m[9];
    int n = 0;
    for (int r = 0; r < 4; ++r) {
        if (r == row)
            continue;
        for (int c = 0; c < 4; ++c)
            if (c != col)
                m[n++] = static_cast<float>(M.val[r][c]);
    }
    return Det3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
}

} // namespace

Matrix InvertMatrix(const Matrix& M)
{
    float d = 0;
    for (int j = 0; j < 4; ++j) {
        const float term = static_cast<float>(M.val[0][j]) * Minor(M, 0, j);
        d = (j % 2 == 0) ? d + term : d - term;
    }
    if (std::abs(d) < 1e-40f)
        return IdentityMatrix;
    const float f = 1.0f / d;
    Matrix result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Row and column are swapped in the Minor call, which transposes the cofactors into
            // the adjugate.
            const float cofactor = ((r + c) % 2 == 0 ? 1.0f : -1.0f) * Minor(M, c, r);
            result.val[r][c] = static_cast<double>(cofactor * f);
        }
    // A determinant of 1e-39 passes the test above, but its reciprocal exceeds the float range;
    // the infinities or NaNs that follow end here as the identity.
    if (!AllFinite(result))
        return IdentityMatrix;
    return result;
}

Matrix OcsToWcsMatrix(const TPoint3D& aOcsAxis)
{
    const TPoint3D& n = aOcsAxis;
    if (PointsEqual(n, AxisZ3D) || IsZero(VectorLength(n)))
        return IdentityMatrix;
    constexpr double limit = 1.0 / 64.0;
    // Close to the z axis, Z x n would be almost 0 and its direction unreliable, so Y is crossed
    // instead. For n = (0, 0, -1) this gives ax = (-1, 0, 0) and ay = (0, 1, 0). n enters the
    // limit test and row 2 as given, so it needs length 1 for the matrix to be a pure rotation.
    const TPoint3D ax = (std::abs(n.x) < limit && std::abs(n.y) < limit)
                            ? Normalize(CrossProduct(AxisY3D, n))
                            : Normalize(CrossProduct(AxisZ3D, n));
    const TPoint3D ay = Normalize(CrossProduct(n, ax));
    Matrix m = IdentityMatrix;
    m.val[0] = {ax.x, ax.y, ax.z, 0};
    m.val[1] = {ay.x, ay.y, ay.z, 0};
    m.val[2] = {n.x, n.y, n.z, 0};
    return m;
}

TPoint3D OcsToWcs(const TPoint3D& aOcsAxis, const TPoint3D& p)
{
    return TransformPoint(p, OcsToWcsMatrix(aOcsAxis));
}

TPoint3D WcsToOcs(const TPoint3D& aOcsAxis, const TPoint3D& p)
{
    return TransformPoint(p, InvertMatrix(OcsToWcsMatrix(aOcsAxis)));
}

TPoint3D FromOcsToWcs(const TPoint3D& p, const TPoint3D& aOcsAxis)
{
    return OcsToWcs(aOcsAxis, p);
}

TPoint3D FromWcsToOcs(const TPoint3D& p, const TPoint3D& aOcsAxis)
{
    return WcsToOcs(aOcsAxis, p);
}

} // namespace CADUtilities
