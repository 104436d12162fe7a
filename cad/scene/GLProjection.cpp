#include "GLProjection.h"

#include <cmath>

namespace GLProjection {

namespace {

TPoint3D Cross(const TPoint3D& a, const TPoint3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TPoint3D Normalized(const TPoint3D& v)
{
    const double len = std::sqrt(Dot(v, v));
    return len > 0.0 ? v * (1.0 / len) : v;
}

} // namespace

TMatrix4d Identity()
{
    TMatrix4d m{};
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1.0;
    return m;
}

bool IsIdentity(const TMatrix4d& m)
{
    return m == Identity();
}

TMatrix4d Multiply(const TMatrix4d& a, const TMatrix4d& b)
{
    TMatrix4d r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

bool Invert(const TMatrix4d& m, TMatrix4d& inverse)
{
    // Gauss-Jordan elimination with partial pivoting on [m | I].
    TMatrix4d a = m;
    TMatrix4d inv = Identity();
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        if (std::abs(a[pivot][col]) < 1e-300)
            return false;
        std::swap(a[pivot], a[col]);
        std::swap(inv[pivot], inv[col]);
        const double f = 1.0 / a[col][col];
        for (int j = 0; j < 4; ++j) {
            a[col][j] *= f;
            inv[col][j] *= f;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == col || a[row][col] == 0.0)
                continue;
            const double g = a[row][col];
            for (int j = 0; j < 4; ++j) {
                a[row][j] -= g * a[col][j];
                inv[row][j] -= g * inv[col][j];
            }
        }
    }
    inverse = inv;
    return true;
}

TMatrix4d ToDouble(const TMatrix4f& m)
{
    TMatrix4d r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i][j] = m[i][j];
    return r;
}

TMatrix4f ToSingle(const TMatrix4d& m)
{
    TMatrix4f r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i][j] = static_cast<float>(m[i][j]);
    return r;
}

TMatrix4d Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    TMatrix4d m = Identity();
    m[0][0] = 2.0 / (right - left);
    m[1][1] = 2.0 / (top - bottom);
    m[2][2] = -2.0 / (zFar - zNear);
    m[3][0] = -(right + left) / (right - left);
    m[3][1] = -(top + bottom) / (top - bottom);
    m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return m;
}

TMatrix4d Frustum(double left, double right, double bottom, double top, double zNear, double zFar)
{
    TMatrix4d m{};
    m[0][0] = 2.0 * zNear / (right - left);
    m[1][1] = 2.0 * zNear / (top - bottom);
    m[2][0] = (right + left) / (right - left);
    m[2][1] = (top + bottom) / (top - bottom);
    m[2][2] = -(zFar + zNear) / (zFar - zNear);
    m[2][3] = -1.0;
    m[3][2] = -2.0 * zFar * zNear / (zFar - zNear);
    return m;
}

TMatrix4d LookAt(const TPoint3D& eye, const TPoint3D& direction, const TPoint3D& up)
{
    const TPoint3D f = Normalized(direction);
    const TPoint3D s = Normalized(Cross(f, up));
    const TPoint3D u = Cross(s, f);
    TMatrix4d m = Identity();
    const TPoint3D columns[3] = {s, u, -f};
    for (int c = 0; c < 3; ++c) {
        m[0][c] = columns[c].x;
        m[1][c] = columns[c].y;
        m[2][c] = columns[c].z;
        m[3][c] = -Dot(columns[c], eye);
    }
    return m;
}

std::array<double, 4> Transform(const std::array<double, 4>& v, const TMatrix4d& m)
{
    std::array<double, 4> r{};
    for (int j = 0; j < 4; ++j)
        r[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + v[3] * m[3][j];
    return r;
}

std::optional<TPoint3D> Project(const TPoint3D& p, const TMatrix4d& modelView, const TMatrix4d& projection,
                                const TViewport& viewport)
{
    const std::array<double, 4> clip = Transform(Transform({p.x, p.y, p.z, 1.0}, modelView), projection);
    if (clip[3] == 0.0)
        return std::nullopt;
    const double nx = clip[0] / clip[3];
    const double ny = clip[1] / clip[3];
    const double nz = clip[2] / clip[3];
    return TPoint3D{viewport.x + (nx + 1.0) * 0.5 * viewport.width,
                    viewport.y + (ny + 1.0) * 0.5 * viewport.height, (nz + 1.0) * 0.5};
}

std::optional<TPoint3D> UnProject(const TPoint3D& window, const TMatrix4d& modelView,
                                  const TMatrix4d& projection, const TViewport& viewport)
{
    if (viewport.IsEmpty())
        return std::nullopt;
    TMatrix4d inverse;
    if (!Invert(Multiply(modelView, projection), inverse))
        return std::nullopt;
    const std::array<double, 4> ndc{2.0 * (window.x - viewport.x) / viewport.width - 1.0,
                                    2.0 * (window.y - viewport.y) / viewport.height - 1.0,
                                    2.0 * window.z - 1.0, 1.0};
    const std::array<double, 4> obj = Transform(ndc, inverse);
    if (obj[3] == 0.0)
        return std::nullopt;
    return TPoint3D{obj[0] / obj[3], obj[1] / obj[3], obj[2] / obj[3]};
}

} // namespace GLProjection
