/*
 * Turns a mouse drag into a rotation matrix. Pixel positions are scaled to -1..1, lifted onto the
 * unit sphere, joined into a drag quaternion and multiplied onto the matrix kept from earlier
 * drags. BeginDrag fixes the start vector, MouseMove runs Update while the drag lasts, and EndDrag
 * stores the result as the base for the next one. The radii start at 0 and have to be set first,
 * because MouseMove divides by them.
 */
#include "Arcball.h"

#include "UniversalObject.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace {
constexpr TArcQuat QuatIdentity{0, 0, 0, 1};

constexpr TMatrix4f IdentityMatrix4f()
{
    TMatrix4f m{};
    for (std::size_t i = 0; i < 4; ++i)
        m[i][i] = 1.0f;
    return m;
}

float Dot3(const TVector4f& a, const TVector4f& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
} // namespace

namespace Arcball {
// Inside the circle z brings the length to 1: (0.6, 0) gets z 0.8. Outside, (3, 4) has mag 25 and
// is scaled by 0.2 to (0.6, 0.8, 0).
TVector4f MouseOnSphere(const TVector4f& v)
{
    TVector4f ball = v;
    const float mag = v[0] * v[0] + v[1] * v[1];
    if (mag > 1.0f) {
        const float scale = 1.0f / std::sqrt(mag);
        ball[0] *= scale;
        ball[1] *= scale;
        ball[2] = 0.0f;
    } else {
        ball[2] = std::sqrt(1.0f - mag);
    }
    return ball;
}

// The cross product forms the imaginary part and the dot product the real part, so unit vectors at
// angle a give a rotation by 2a. From (1, 0, 0) to (0, 1, 0) the result is (0, 0, 1, 0), a half
// turn about z.
TArcQuat QuatFromBallPoints(const TVector4f& from, const TVector4f& to)
{
    return {from[1] * to[2] - from[2] * to[1], from[2] * to[0] - from[0] * to[2],
            from[0] * to[1] - from[1] * to[0], Dot3(from, to)};
}

TArcQuat QuatMul(const TArcQuat& l, const TArcQuat& r)
{
    const float lx = l[0], ly = l[1], lz = l[2], lw = l[3];
    const float rx = r[0], ry = r[1], rz = r[2], rw = r[3];
    return {lw * rx + lx * rw + ly * rz - lz * ry, lw * ry + ly * rw + lz * rx - lx * rz,
            lw * rz + lz * rw + lx * ry - ly * rx, lw * rw - lx * rx - ly * ry - lz * rz};
}

TArcQuat QuatConj(const TArcQuat& q)
{
    return {-q[0], -q[1], -q[2], q[3]};
}

TMatrix4f QuatToMatrix(const TArcQuat& q)
{
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    const float n = x * x + y * y + z * z + w * w;
    // Dividing by the squared length lets q have any length; a zero quaternion gives s = 0 and so
    // the identity.
    const float s = n > 0.0f ? 2.0f / n : 0.0f;
    const float xs = x * s, ys = y * s, zs = z * s;
    const float wx = w * xs, wy = w * ys, wz = w * zs;
    const float xx = x * xs, xy = x * ys, xz = x * zs;
    const float yy = y * ys, yz = y * zs, zz = z * zs;
    TMatrix4f m{};
    m[0] = {1.0f - (yy + zz), xy + wz, xz - wy, 0.0f};
    m[1] = {xy - wz, 1.0f - (xx + zz), yz + wx, 0.0f};
    m[2] = {xz + wy, yz - wx, 1.0f - (xx + yy), 0.0f};
    m[3] = {0.0f, 0.0f, 0.0f, 1.0f};
    return m;
}

void QuatToBallPoints(const TArcQuat& q, TVector4f& arcFrom, TVector4f& arcTo)
{
    const float s = std::sqrt(q[0] * q[0] + q[1] * q[1]);
    arcFrom = s != 0.0f ? TVector4f{-q[1] / s, q[0] / s, 0.0f, 0.0f} : TVector4f{0.0f, 1.0f, 0.0f, 0.0f};
    const float sx = arcFrom[0], sy = arcFrom[1];
    arcTo = {q[3] * sx - q[2] * sy, q[3] * sy + q[2] * sx, q[0] * sy - q[1] * sx, 0.0f};
    // Start and end have the dot product q[3], so a negative value means an arc of more than a
    // quarter circle; reversing the start shows the shorter one.
    if (q[3] < 0.0f)
        arcFrom = {-sx, -sy, 0.0f, 0.0f};
}

TVector4f Bisect(const TVector4f& a, const TVector4f& b)
{
    const TVector4f sum{a[0] + b[0], a[1] + b[1], a[2] + b[2], 0.0f};
    const float length = std::sqrt(Dot3(sum, sum));
    if (length < 1.0e-5f)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    return {sum[0] / length, sum[1] / length, sum[2] / length, 0.0f};
}

// Four bisections put p[1] at a sixteenth of the arc, 5.625 degrees for a right angle. Exactly
// opposite ends have no middle: Bisect returns 0, the next pass falls back to the start, and
// points 1 to 15 stay there.
std::array<TVector4f, 17> ArcPoints(const TVector4f& from, const TVector4f& to)
{
    std::array<TVector4f, 17> p{};
    p[0] = from;
    p[1] = to;
    p[16] = to;
    for (int i = 0; i < 4; ++i)
        p[1] = Bisect(p[0], p[1]);
    // d is twice the cosine of the step angle, so for unit vectors the recurrence advances by
    // equal angles. It stops at 15 to keep the end point exact.
    const float d = 2.0f * Dot3(p[0], p[1]);
    for (std::size_t i = 2; i < 16; ++i) {
        for (std::size_t c = 0; c < 3; ++c)
            p[i][c] = d * p[i - 1][c] - p[i - 2][c];
    }
    return p;
}

// With row vectors a acts first and b second; Update relies on this to put the new drag after the
// stored rotation.
TMatrix4f MatrixMultiply(const TMatrix4f& a, const TMatrix4f& b)
{
    TMatrix4f m{};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (std::size_t k = 0; k < 4; ++k)
                sum += a[i][k] * b[k][j];
            m[i][j] = sum;
        }
    }
    return m;
}
} // namespace Arcball

void TArcball::Init(float /*radius*/)
{
    FCenter = {};
    FvDown = QuatIdentity;
    FvNow = QuatIdentity;
    FqDown = QuatIdentity;
    FqNow = QuatIdentity;
    FmNow = IdentityMatrix4f();
    FmDown = IdentityMatrix4f();
}

// With both radii 100, pixel (150, 50) becomes (0.5, 0.5); y is negated because pixels count
// downwards. The vector is also kept current outside a drag, since BeginDrag takes its start from
// it.
void TArcball::MouseMove(std::int32_t x, std::int32_t y)
{
    FvNow = {(static_cast<float>(x) - FXRadius) / FXRadius, -(static_cast<float>(y) - FYRadius) / FYRadius,
             0.0f, FvNow[3]};
    if (FDragging)
        Update();
}

void TArcball::BeginDrag()
{
    FDragging = true;
    FvDown = FvNow;
}

// The drag is folded into FmDown only. Multiplying it into FqDown as well would apply the same
// turn twice from the next Update on.
void TArcball::EndDrag()
{
    FvDown = FvNow;
    FmDown = FmNow;
    FDragging = false;
}

void TArcball::Update()
{
    FvFrom = Arcball::MouseOnSphere(FvDown);
    FvTo = Arcball::MouseOnSphere(FvNow);
    if (FDragging) {
        FqDrag = Arcball::QuatFromBallPoints(FvFrom, FvTo);
        FqNow = Arcball::QuatMul(FqDrag, FqDown);
    }
    Arcball::QuatToBallPoints(FqDown, FvrFrom, FvrTo);
    // Starting from FmDown and not from the last FmNow keeps repeated mouse moves from piling up.
    FmNow = Arcball::MatrixMultiply(FmDown, Arcball::QuatToMatrix(Arcball::QuatConj(FqNow)));
}

void TArcball::SetXRadius(float Value)
{
    if (Value == FXRadius)
        return;
    FXRadius = Value;
    Init(1.0f);
}

void TArcball::SetYRadius(float Value)
{
    if (Value == FYRadius)
        return;
    FYRadius = Value;
    Init(1.0f);
}

void TArcball::PointRotateArcball(Point3D& lPoint3D) const
{
    const auto x = static_cast<float>(lPoint3D.x);
    const auto y = static_cast<float>(lPoint3D.y);
    const auto z = static_cast<float>(lPoint3D.z);
    const auto rotated = [&](std::size_t c) {
        const float sum = x * FmNow[0][c] + y * FmNow[1][c] + z * FmNow[2][c];
        return static_cast<std::int32_t>(std::nearbyint(sum));
    };
    lPoint3D = {rotated(0), rotated(1), rotated(2)};
}

void TArcball::Render() const
{
    if (!FDragging)
        return;
    // With both matrices at identity the area spans -1 to 1, the scale MouseMove produces, so the
    // sphere vectors can be drawn directly.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glColor4f(0.5f, 0.5f, 1.0f, 0.0f);
    glLineWidth(3.0f);
    glPointSize(10.0f);

    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 64; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 64.0;
        glVertex3d(std::cos(angle), std::sin(angle), 0.0);
    }
    glEnd();

    glBegin(GL_POINTS);
    glVertex3fv(FvFrom.data());
    glVertex3fv(FvTo.data());
    glEnd();

    glBegin(GL_LINE_STRIP);
    for (const TVector4f& p : Arcball::ArcPoints(FvFrom, FvTo))
        glVertex3fv(p.data());
    glEnd();

    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void TArcball::SaveToUniObject(TUniversalObject* aobject) const
{
    if (!aobject)
        return;
    // This order fixes the IDs and has to match LoadFromUniobject. FqNow and FmNow are left out
    // because Update rebuilds them. FmDown[2][1], for example, lands at 1000 + 24 + 4 + 2 = 1030.
    const std::array<const TVector4f*, 6> vectors{&FvDown, &FvNow, &FqDrag, &FqDown, &FvrFrom, &FvrTo};
    int id = FirstID;
    for (const TVector4f* v : vectors) {
        for (float component : *v)
            aobject->SetShortValue_Single(id++, component);
    }
    for (std::size_t column = 0; column < 4; ++column) {
        for (std::size_t row = 0; row < 4; ++row)
            aobject->SetShortValue_Single(id++, FmDown[row][column]);
    }
}

void TArcball::LoadFromUniobject(const TUniversalObject* aobject)
{
    if (aobject) {
        const std::array<TVector4f*, 6> vectors{&FvDown, &FvNow, &FqDrag, &FqDown, &FvrFrom, &FvrTo};
        int id = FirstID;
        for (TVector4f* v : vectors) {
            for (float& component : *v)
                aobject->GetShortValue_Single(id++, component);
        }
        for (std::size_t column = 0; column < 4; ++column) {
            for (std::size_t row = 0; row < 4; ++row)
                aobject->GetShortValue_Single(id++, FmDown[row][column]);
        }
    }
    // Update recomputes FqNow only while FDragging is set; otherwise FmNow would be built from the
    // FqNow of before the load.
    FDragging = true;
    Update();
    FDragging = false;
}
