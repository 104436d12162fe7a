/*
 * Turns the camera's settings and its place in the scene into the matrices for drawing. The
 * projection depends on the style and the viewport's proportions, and the perspective one starts
 * from the near plane distance. The view matrix combines the absolute position with a direction,
 * taken from the target if there is one, and an up vector that must not be parallel to it.
 */
#include "GLCamera.h"

#include "GLProjection.h"

#include <algorithm>
#include <cmath>

using namespace GLVectors;

namespace {

TPoint3D ToPoint(const TVector4f& v)
{
    return {v[0], v[1], v[2]};
}

} // namespace

void TGLCamera::Assign(const TPersistent& Source)
{
    TGLBaseSceneObject::Assign(Source);
    if (const auto* camera = dynamic_cast<const TGLCamera*>(&Source)) {
        FocalLength = camera->FocalLength;
        DepthOfView = camera->DepthOfView;
        NearPlaneBias = camera->NearPlaneBias;
        SceneScale = camera->SceneScale;
        CameraStyle = camera->CameraStyle;
        // Only the pointer is copied, so both cameras then look at the same node.
        TargetObject = camera->TargetObject;
        OnCustomPerspective = camera->OnCustomPerspective;
    }
}

// With the default bias of 1 and depth of 100 this gives 0.1.
double TGLCamera::NearPlane() const
{
    if (CameraStyle != csPerspective && CameraStyle != csCustom)
        return 0.0;
    // Never 0: a perspective frustum needs a near plane in front of the eye.
    return std::max(1e-6, static_cast<double>(NearPlaneBias) * DepthOfView / 1000.0);
}

TMatrix4d TGLCamera::ProjectionMatrix(int width, int height) const
{
    TMatrix4d m = GLProjection::Identity();
    if (width <= 0 || height <= 0)
        return m;
    // Half sizes relative to the longer side: 800 × 600 gives sx 0.5 and sy 0.375, which keeps the
    // proportions undistorted.
    const double maxDim = std::max(width, height);
    const double sx = width / maxDim / 2.0;
    const double sy = height / maxDim / 2.0;
    const double scale = SceneScale > 0.0f ? SceneScale : 1.0;
    switch (CameraStyle) {
    case csOrthogonal: {
        const double extent = 100.0 / scale;
        return GLProjection::Ortho(-extent * sx, extent * sx, -extent * sy, extent * sy, 0.0, DepthOfView);
    }
    case csOrtho2D: return GLProjection::Ortho(0, width, 0, height, -1, 1);
    case csCustom:
        // Without a handler the matrix stays the identity.
        if (OnCustomPerspective)
            OnCustomPerspective(m, width, height);
        return m;
    case csPerspective: break;
    }
    const double focal = FocalLength > 0.0f ? FocalLength : 1.0;
    const double zNear = NearPlane();
    // The defaults give 0.1 × 100 / 50 = 0.2, so 800 × 600 pixels span 0.2 by 0.15 on the near
    // plane.
    const double extent = zNear * 100.0 / (focal * scale);
    return GLProjection::Frustum(-extent * sx, extent * sx, -extent * sy, extent * sy, zNear,
                                 zNear + DepthOfView);
}

// A target at the eye's own position yields no direction; the node's own third axis then serves,
// as it does without a target.
TVector4f TGLCamera::AbsoluteDirection() const
{
    if (TargetObject) {
        const TVector4f eye = AbsolutePosition();
        const TVector4f target = TargetObject->AbsolutePosition();
        const TAffineVector d = Normalized({target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]});
        if (Length(d) > 0.0f)
            return Vector(d);
    }
    const TMatrix4f m = AbsoluteMatrix();
    return Vector(Normalized({m[2][0], m[2][1], m[2][2]}));
}

TVector4f TGLCamera::AbsoluteUp() const
{
    const TMatrix4f m = AbsoluteMatrix();
    return Vector(Normalized({m[1][0], m[1][1], m[1][2]}));
}

TMatrix4d TGLCamera::ViewMatrix() const
{
    const TAffineVector direction = Affine(AbsoluteDirection());
    TAffineVector up = Affine(AbsoluteUp());
    if (Length(Cross(direction, up)) < 1e-6f) // looking along up (a target above): any other up
        up = std::abs(direction[2]) < 0.9f ? TAffineVector{0, 0, 1} : TAffineVector{0, 1, 0};
    return GLProjection::LookAt(ToPoint(AbsolutePosition()), ToPoint(Vector(direction)), ToPoint(Vector(up)));
}
