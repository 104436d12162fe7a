#pragma once

// What a viewer draws and how its pixels relate to the world: the scene, the camera, the viewport
// and the background, the conversions between screen and world (our own double-precision code,
// usable without a context) and the render pass (which needs the viewer's context current).
//
// Screen coordinates are GL's window coordinates: pixels from the lower left corner of the
// viewport, z the depth 0 (near) to 1 (far).

#include "Exception.h"
#include "GLProjection.h"
#include "GLRenderContextInfo.h"

#include <QImage>
#include <QRect>
#include <functional>
#include <optional>
#include <vector>

class QOpenGLFramebufferObject;
class TGLScene;
class TGLCamera;

class EOpenGLError : public Exception
{
public:
    using Exception::Exception;
};

class TGLSceneBuffer
{
public:
    TGLSceneBuffer();

    // Neither is owned: whoever frees the scene or the camera detaches it first.
    TGLScene* Scene = nullptr;
    TGLCamera* Camera = nullptr;
    TVector4f BackgroundColor{1, 1, 1, 1};
    int RenderDPI = 96;

    void SetViewport(int width, int height);
    // Passes then draw only this part of the picture the viewport shows (pixels from its top left)
    // into a framebuffer of the part's size: a picture beyond GL's largest framebuffer is drawn
    // piece by piece, each at the scale of the whole. An empty part draws the whole viewport.
    void SetPart(const QRect& part) { FPart = part; }
    const QRect& Part() const { return FPart; }
    int Width() const { return FViewport.width; }
    int Height() const { return FViewport.height; }
    const GLProjection::TViewport& Viewport() const { return FViewport; }

    // Nested update bracket; OnChange is raised when the outermost one closes, and by NotifyChange
    // outside a bracket. The viewer repaints on it.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    void NotifyChange();
    std::function<void()> OnChange;

    // The matrices of the camera for the current viewport (identity without a camera).
    TMatrix4d CurrentProjectionMatrix() const;
    TMatrix4d CurrentViewMatrix() const;
    // The matrices of the last render pass: identity until the first one.
    const TMatrix4f& ProjectionMatrix() const { return FProjectionMatrix; }
    const TMatrix4f& BaseProjectionMatrix() const { return FProjectionMatrix; }
    // The top of the view-matrix stack; the camera's at the start of each pass.
    const TMatrix4f& ViewMatrix() const { return FViewMatrices.back(); }
    // Objects that draw from another view (a shadow projection) push their own view matrix for
    // what they draw meanwhile; the camera's one is never popped.
    void PushViewMatrix(const TMatrix4f& m);
    void PopViewMatrix();

    std::optional<TPoint3D> WorldToScreen(const TPoint3D& world) const;
    // The world point at a screen position and depth; with an orthogonal camera depth 0 is the
    // camera plane.
    std::optional<TPoint3D> ScreenToWorld(double x, double y, double depth = 0.0) const;
    // The ray through a pixel: from its point on the near plane towards the far plane.
    bool ScreenRay(double x, double y, TPoint3D& origin, TPoint3D& direction) const;
    // Where the ray through a pixel meets a plane; false when it runs parallel to the plane or, with
    // a perspective camera, meets it behind the near plane.
    bool ScreenVectorIntersectWithPlane(double x, double y, const TPoint3D& planePoint,
                                        const TPoint3D& planeNormal, TPoint3D& intersection) const;

    // Render pass into the framebuffer that is bound; a context must be current. devicePixelRatio
    // scales the GL viewport only: the projection depends on the viewport's shape.
    void Render(double devicePixelRatio = 1.0);
    // One pass into a framebuffer of width × height pixels (samples > 0 for multisampling), read
    // back; a context must be current. The viewport comes back also when drawing raises. A null
    // image when the context cannot make such a framebuffer.
    QImage RenderToImage(int width, int height, int samples = 0);
    // One pass into the framebuffer's lower left corner of the given size (the whole framebuffer
    // when none is given): the picture as a framebuffer of that size holds it. With a part set the
    // pass has the part's size and the viewport stays. False when the framebuffer cannot be bound.
    // The viewport comes back also when drawing raises.
    bool RenderInto(QOpenGLFramebufferObject& target, QSize size = {});
    // Raised inside the pass, after the lights and before the objects, and after the objects.
    std::function<void(TRenderContextInfo& rci)> OnBeforeRender;
    std::function<void(TRenderContextInfo& rci)> OnAfterRender;

    // Depth 0..1 of a pixel of the bound framebuffer (1 where nothing was drawn); a context must be
    // current.
    static float ReadPixelDepth(int x, int y);
    // The largest texture GL takes in the current context (0 without one).
    static int MaxTextureSize();
    // Raises EOpenGLError with GL's messages when GL recorded errors; clears them.
    static void CheckOpenGLError();

private:
    TRenderContextInfo MakeRenderContext();
    // The camera's projection narrowed to the part, when one is set.
    TMatrix4d PassProjectionMatrix() const;

    GLProjection::TViewport FViewport;
    QRect FPart;
    TGLStateCache FStates;
    TMatrix4f FProjectionMatrix;
    std::vector<TMatrix4f> FViewMatrices;
    int FUpdateCount = 0;
};
