#pragma once

// The camera: a scene node whose position, direction and up vector give the view matrix, and
// whose style, focal length, scene scale and depth of view give the projection for a viewport.
//
// Scale: with an orthogonal camera the longer side of the viewport shows 100 / SceneScale units;
// with a perspective camera it shows 100 / (FocalLength × SceneScale) units per unit of distance
// from the eye. The depth of view is the depth of the visible space, from the camera plane
// (orthogonal) or from the near plane (perspective), which lies NearPlaneBias × DepthOfView / 1000
// in front of the eye.

#include "GLSceneObject.h"

#include <functional>

enum TGLCameraStyle : std::uint8_t
{
    csPerspective,
    csOrthogonal,
    csOrtho2D,
    csCustom,
};

class TGLCamera : public TGLBaseSceneObject
{
public:
    // Copies the camera's values too when the source is a camera.
    void Assign(const TPersistent& Source) override;

    float FocalLength = 50.0f;
    float DepthOfView = 100.0f;
    float NearPlaneBias = 1.0f;
    float SceneScale = 1.0f;
    TGLCameraStyle CameraStyle = csPerspective;
    // When set, the camera looks at this node whatever its own direction (not owned).
    TGLBaseSceneObject* TargetObject = nullptr;
    // The projection of csCustom for a viewport of width × height pixels.
    std::function<void(TMatrix4d& projection, int width, int height)> OnCustomPerspective;

    // Identity for an empty viewport.
    TMatrix4d ProjectionMatrix(int width, int height) const;
    TMatrix4d ViewMatrix() const;
    // The distance of the near plane from the eye (0 for the orthogonal styles).
    double NearPlane() const;
    // The eye and the unit viewing direction in world coordinates.
    TVector4f AbsoluteEye() const { return AbsolutePosition(); }
    TVector4f AbsoluteDirection() const;
    TVector4f AbsoluteUp() const;
};
