/*
 * Keeps each node's placement as one matrix and draws the tree by nesting those matrices in GL.
 * The setters and turns rewrite rows 0 to 2, or row 3 for the position, while FScale remembers the
 * axis lengths so that new unit axes can be scaled again. Render enters a node's coordinates and
 * calls DoRender, which draws the node through BuildList and then its children. TGLSceneObject
 * puts a display list in between, and the ocStructure mark decides when BuildList must run again.
 */
#include "GLSceneObject.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GLVectors {

TAffineVector Affine(const TVector4f& v)
{
    return {v[0], v[1], v[2]};
}

TVector4f Point(const TAffineVector& v)
{
    return {v[0], v[1], v[2], 1.0f};
}

TVector4f Vector(const TAffineVector& v)
{
    return {v[0], v[1], v[2], 0.0f};
}

TAffineVector Cross(const TAffineVector& a, const TAffineVector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Dot(const TAffineVector& a, const TAffineVector& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float Length(const TAffineVector& v)
{
    return std::sqrt(Dot(v, v));
}

TAffineVector Normalized(const TAffineVector& v)
{
    const float len = Length(v);
    // Zero comes back as zero, which lets SetDirection, SetUp and RotateAxes detect an unusable
    // vector by its length.
    if (len == 0.0f)
        return v;
    return {v[0] / len, v[1] / len, v[2] / len};
}

TAffineVector Rotated(const TAffineVector& v, const TAffineVector& axis, double radians)
{
    // Rodrigues' formula in double precision, rounded once.
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double k[3] = {axis[0], axis[1], axis[2]};
    const double x[3] = {v[0], v[1], v[2]};
    const double dot = k[0] * x[0] + k[1] * x[1] + k[2] * x[2];
    const double cross[3] = {k[1] * x[2] - k[2] * x[1], k[2] * x[0] - k[0] * x[2], k[0] * x[1] - k[1] * x[0]};
    TAffineVector r{};
    for (int i = 0; i < 3; ++i)
        r[i] = static_cast<float>(x[i] * c + cross[i] * s + k[i] * dot * (1.0 - c));
    return r;
}

TMatrix4f Identity()
{
    TMatrix4f m{};
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1.0f;
    return m;
}

TMatrix4f Multiply(const TMatrix4f& a, const TMatrix4f& b)
{
    // Starts from zeros because the loop accumulates. With row vectors the product applies a first
    // and b second.
    TMatrix4f r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

} // namespace GLVectors

using namespace GLVectors;

namespace {

TAffineVector Row(const TMatrix4f& m, int row)
{
    return {m[row][0], m[row][1], m[row][2]};
}

// The scene's turning sense: a positive angle turns clockwise when looking along the axis, which
// is a right-handed turn by the negative angle.
double SceneRadians(float degrees)
{
    return -static_cast<double>(degrees) * std::numbers::pi / 180.0;
}

void DrawAxes()
{
    // Saves what is changed below, so the state cache still matches GL after the pop.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    // With lighting on, GL would normally ignore the plain colours.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(1, 0, 0);
    glColor3f(0, 1, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 1, 0);
    glColor3f(0, 0, 1);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, 1);
    glEnd();
    glPopAttrib();
}

} // namespace

TGLBaseSceneObject::TGLBaseSceneObject()
    : FMatrix(Identity())
{}

TGLBaseSceneObject::~TGLBaseSceneObject() = default;

void TGLBaseSceneObject::Assign(const TPersistent& Source)
{
    const auto* node = dynamic_cast<const TGLBaseSceneObject*>(&Source);
    if (!node) {
        TPersistent::Assign(Source);
        return;
    }
    FMatrix = node->FMatrix;
    // Copied rather than measured from the matrix, which would lose a negative factor and add
    // rounding.
    FScale = node->FScale;
    Visible = node->Visible;
    ShowAxes = node->ShowAxes;
    Name = node->Name;
}

void TGLBaseSceneObject::SetMatrix(const TMatrix4f& m)
{
    FMatrix = m;
    FScale = {Length(Row(FMatrix, 0)), Length(Row(FMatrix, 1)), Length(Row(FMatrix, 2))};
}

TMatrix4f TGLBaseSceneObject::AbsoluteMatrix() const
{
    TMatrix4f m = FMatrix;
    // Walks up to the root on each call; nothing is cached. A node at x = 1 under a parent at x =
    // 10, both unrotated and unscaled, ends at x = 11.
    for (const TGLBaseSceneObject* p = FParent; p; p = p->FParent)
        m = Multiply(m, p->FMatrix);
    return m;
}

TVector4f TGLBaseSceneObject::AbsolutePosition() const
{
    const TMatrix4f m = AbsoluteMatrix();
    return {m[3][0], m[3][1], m[3][2], 1.0f};
}

TVector4f TGLBaseSceneObject::GetPosition() const
{
    return {FMatrix[3][0], FMatrix[3][1], FMatrix[3][2], 1.0f};
}

void TGLBaseSceneObject::SetPosition(float x, float y, float z)
{
    FMatrix[3] = {x, y, z, 1.0f};
}

void TGLBaseSceneObject::Translate(float dx, float dy, float dz)
{
    FMatrix[3][0] += dx;
    FMatrix[3][1] += dy;
    FMatrix[3][2] += dz;
}

TVector4f TGLBaseSceneObject::GetDirection() const
{
    return Vector(Normalized(Row(FMatrix, 2)));
}

TVector4f TGLBaseSceneObject::GetUp() const
{
    return Vector(Normalized(Row(FMatrix, 1)));
}

TVector4f TGLBaseSceneObject::GetLeftVector() const
{
    return Vector(Normalized(Row(FMatrix, 0)));
}

TAffineVector TGLBaseSceneObject::GetScale() const
{
    return FScale;
}

void TGLBaseSceneObject::SetScale(float x, float y, float z)
{
    FScale = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        // Normalising first makes the new factor replace the old one: a row (0, 2, 0) with factor
        // 3 becomes (0, 3, 0), not (0, 6, 0).
        const TAffineVector axis = Normalized(Row(FMatrix, i));
        for (int j = 0; j < 3; ++j)
            FMatrix[i][j] = axis[j] * FScale[i];
    }
}

void TGLBaseSceneObject::SetAxes(const TAffineVector& left, const TAffineVector& up,
                                 const TAffineVector& direction)
{
    // Expects unit axes. Row 3 is not touched, so the position stays.
    const TAffineVector axes[3] = {left, up, direction};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            FMatrix[i][j] = axes[i][j] * FScale[i];
}

void TGLBaseSceneObject::SetDirection(const TVector4f& direction)
{
    const TAffineVector d = Normalized(Affine(direction));
    if (Length(d) == 0.0f)
        return;
    // The new direction is kept exactly and up gives way. From the identity, direction (1, 0, 0)
    // gives left (0, 0, -1) and up stays (0, 1, 0); direction (0, 1, 0) lies along up, so left
    // stays (1, 0, 0) and up becomes (0, 0, -1).
    TAffineVector left = Cross(Affine(GetUp()), d);
    if (Length(left) < 1e-6f) // up along the new direction: keep the left axis instead
        left = Affine(GetLeftVector());
    left = Normalized(left);
    SetAxes(left, Normalized(Cross(d, left)), d);
}

void TGLBaseSceneObject::SetUp(const TVector4f& up)
{
    const TAffineVector u = Normalized(Affine(up));
    if (Length(u) == 0.0f)
        return;
    // The mirror case of SetDirection: up is kept exactly and the direction is bent to be
    // perpendicular to it.
    TAffineVector left = Cross(u, Affine(GetDirection()));
    if (Length(left) < 1e-6f) // direction along the new up: keep the left axis instead
        left = Affine(GetLeftVector());
    left = Normalized(left);
    SetAxes(left, u, Normalized(Cross(left, u)));
}

void TGLBaseSceneObject::ResetRotations()
{
    SetAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

void TGLBaseSceneObject::RotateAxes(const TAffineVector& axis, float angle, bool left, bool up,
                                    bool direction)
{
    const TAffineVector unit = Normalized(axis);
    if (Length(unit) == 0.0f)
        return;
    const double radians = SceneRadians(angle);
    const bool turn[3] = {left, up, direction};
    for (int i = 0; i < 3; ++i) {
        if (!turn[i])
            continue;
        // The whole scaled row is turned, which keeps its length apart from rounding, so FScale
        // needs no update.
        const TAffineVector r = Rotated(Row(FMatrix, i), unit, radians);
        for (int j = 0; j < 3; ++j)
            FMatrix[i][j] = r[j];
    }
}

void TGLBaseSceneObject::Pitch(float angle)
{
    // The axis turned about is left out, so it gathers no rounding. From the identity, a pitch of
    // 90 takes up to (0, 0, -1).
    RotateAxes(Row(FMatrix, 0), angle, false, true, true);
}

void TGLBaseSceneObject::Turn(float angle)
{
    RotateAxes(Row(FMatrix, 1), angle, true, false, true);
}

void TGLBaseSceneObject::Roll(float angle)
{
    RotateAxes(Row(FMatrix, 2), angle, true, true, false);
}

void TGLBaseSceneObject::RotateAbsolute(const TAffineVector& axis, float angle)
{
    // Turns the three axes only; the node stays where it is and does not orbit the parent's
    // origin.
    RotateAxes(axis, angle, true, true, true);
}

int TGLBaseSceneObject::IndexOfChild(const TGLBaseSceneObject* child) const
{
    for (int i = 0; i < Count(); ++i)
        if (FChildren[i].get() == child)
            return i;
    return -1;
}

TGLBaseSceneObject* TGLBaseSceneObject::AddChild(std::unique_ptr<TGLBaseSceneObject> child)
{
    if (!child)
        return nullptr;
    // The parent link is a plain pointer; ownership runs downwards through FChildren.
    child->FParent = this;
    FChildren.push_back(std::move(child));
    return FChildren.back().get();
}

std::unique_ptr<TGLBaseSceneObject> TGLBaseSceneObject::Remove(TGLBaseSceneObject* child)
{
    const int index = IndexOfChild(child);
    if (index < 0)
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the child.
    std::unique_ptr<TGLBaseSceneObject> owned = std::move(FChildren[index]);
    FChildren.erase(FChildren.begin() + index);
    owned->FParent = nullptr;
    return owned;
}

void TGLBaseSceneObject::DeleteChildren()
{
    FChildren.clear();
}

void TGLBaseSceneObject::Render(TRenderContextInfo& rci)
{
    // An invisible node hides its whole subtree.
    if (!Visible)
        return;
    glPushMatrix();
    // A row-vector matrix stored by rows has the memory layout GL expects of its column-major
    // matrices, so no transposing is needed.
    glMultMatrixf(&FMatrix[0][0]);
    if (ShowAxes)
        DrawAxes();
    DoRender(rci, true, true);
    glPopMatrix();
}

void TGLBaseSceneObject::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren)
{
    if (renderSelf)
        BuildList(rci);
    if (renderChildren)
        RenderChildren(rci);
}

void TGLBaseSceneObject::BuildList(TRenderContextInfo& /*rci*/) {}

void TGLBaseSceneObject::RenderChildren(TRenderContextInfo& rci)
{
    for (const auto& child : FChildren)
        child->Render(rci);
}

void TGLSceneObject::Assign(const TPersistent& Source)
{
    TGLBaseSceneObject::Assign(Source);
    if (const auto* object = dynamic_cast<const TGLSceneObject*>(&Source))
        FObjectStyle = object->FObjectStyle;
    // Needed even when only a plain node was the source, since the compiled list may no longer
    // fit.
    StructureChanged();
}

TGLuint TGLSceneObject::GetHandle(TRenderContextInfo& rci)
{
    TGLuint name = FListHandle.Handle();
    if (name != 0 && !FChanges.Contains(ocStructure))
        return name;
    name = FListHandle.AllocateHandle();
    if (name == 0)
        return 0;
    FListHandle.NewList();
    try {
        BuildList(rci);
    } catch (...) {
        // GL allows only one open list at a time, so it is closed before the exception goes on.
        // The stale mark is still set, and the next draw compiles again.
        FListHandle.EndList();
        throw;
    }
    FListHandle.EndList();
    FChanges.Exclude(ocStructure);
    return name;
}

void TGLSceneObject::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren)
{
    if (renderSelf) {
        if (FObjectStyle.Contains(osDirectDraw)) {
            BuildList(rci);
        } else if (const TGLuint name = GetHandle(rci)) {
            glCallList(name);
        }
    }
    // Children are drawn outside the list, so a change in them does not make this node's list
    // stale.
    if (renderChildren)
        RenderChildren(rci);
}
