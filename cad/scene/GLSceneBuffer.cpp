/*
 * Turns a camera and a viewport into projection and view matrices, and uses them both to convert
 * between screen and world and to draw the scene. The conversions ask the camera afresh on each
 * call, so they need no earlier render pass. Render loads the same matrices into GL, keeps
 * single-precision copies for objects to read, resets the state, sets up the lights and then walks
 * the tree between the two callbacks. RenderInto and RenderToImage wrap that pass with a
 * framebuffer and a temporary viewport.
 */
#include "GLSceneBuffer.h"

#include "GLCamera.h"
#include "GLContextHandles.h"
#include "GLLightSource.h"
#include "GLScene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QOpenGLFramebufferObject>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

double Dot(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

TGLSceneBuffer::TGLSceneBuffer()
    : FProjectionMatrix(GLVectors::Identity())
    , FViewMatrices{GLVectors::Identity()}
{}

void TGLSceneBuffer::PushViewMatrix(const TMatrix4f& m)
{
    // Only this record changes; GL's own model-view matrix is left alone.
    FViewMatrices.push_back(m);
}

void TGLSceneBuffer::PopViewMatrix()
{
    // The last entry stays, so ViewMatrix can read the back of the stack at any time.
    if (FViewMatrices.size() > 1)
        FViewMatrices.pop_back();
}

void TGLSceneBuffer::SetViewport(int width, int height)
{
    // The origin stays at 0, 0, which is why RenderInto can restore a saved viewport from its
    // width and height alone.
    FViewport = {0, 0, std::max(0, width), std::max(0, height)};
}

void TGLSceneBuffer::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0)
        NotifyChange();
}

void TGLSceneBuffer::NotifyChange()
{
    // A call inside a bracket is dropped, not counted: the closing EndUpdate raises one OnChange
    // whether or not anything asked for it.
    if (FUpdateCount == 0 && OnChange)
        OnChange();
}

TMatrix4d TGLSceneBuffer::CurrentProjectionMatrix() const
{
    return Camera ? Camera->ProjectionMatrix(FViewport.width, FViewport.height) : GLProjection::Identity();
}

TMatrix4d TGLSceneBuffer::CurrentViewMatrix() const
{
    return Camera ? Camera->ViewMatrix() : GLProjection::Identity();
}

std::optional<TPoint3D> TGLSceneBuffer::WorldToScreen(const TPoint3D& world) const
{
    if (FViewport.IsEmpty())
        return std::nullopt;
    return GLProjection::Project(world, CurrentViewMatrix(), CurrentProjectionMatrix(), FViewport);
}

std::optional<TPoint3D> TGLSceneBuffer::ScreenToWorld(double x, double y, double depth) const
{
    return GLProjection::UnProject({x, y, depth}, CurrentViewMatrix(), CurrentProjectionMatrix(), FViewport);
}

bool TGLSceneBuffer::ScreenRay(double x, double y, TPoint3D& origin, TPoint3D& direction) const
{
    const auto nearPoint = ScreenToWorld(x, y, 0.0);
    const auto farPoint = ScreenToWorld(x, y, 1.0);
    if (!nearPoint || !farPoint)
        return false;
    // The direction is not normalised: it spans near plane to far plane, so a factor of 0 to 1
    // along it stays within the depth range. Both outputs keep their old values when either point
    // is missing.
    origin = *nearPoint;
    direction = *farPoint - *nearPoint;
    return Dot(direction, direction) > 0.0;
}

bool TGLSceneBuffer::ScreenVectorIntersectWithPlane(double x, double y, const TPoint3D& planePoint,
                                                    const TPoint3D& planeNormal, TPoint3D& intersection) const
{
    TPoint3D origin;
    TPoint3D direction;
    if (!ScreenRay(x, y, origin, direction))
        return false;
    const double denominator = Dot(planeNormal, direction);
    // The tolerance is relative to both lengths, so the test depends on the angle between ray and
    // plane and not on the scale of the scene.
    if (std::abs(denominator) < 1e-12 * std::sqrt(Dot(planeNormal, planeNormal) * Dot(direction, direction)))
        return false;
    // With the origin at z = 10, a direction of z = -20 and the plane z = 0, this gives -10 / -20
    // = 0.5, halfway between the near and far planes.
    const double t = Dot(planeNormal, planePoint - origin) / denominator;
    // An orthogonal view may also hit a plane behind its starting point. Without a camera the
    // perspective rule applies.
    const bool orthogonal = Camera && Camera->CameraStyle != csPerspective && Camera->CameraStyle != csCustom;
    if (t < 0.0 && !orthogonal)
        return false;
    intersection = origin + direction * t;
    return true;
}

TRenderContextInfo TGLSceneBuffer::MakeRenderContext()
{
    TRenderContextInfo rci;
    // The context points into this buffer, so it must not outlive it.
    rci.GLStates = &FStates;
    rci.buffer = this;
    rci.viewPortSize = {FViewport.width, FViewport.height};
    rci.renderDPI = RenderDPI;
    if (Camera) {
        rci.cameraPosition = Camera->AbsoluteEye();
        rci.cameraDirection = Camera->AbsoluteDirection();
        rci.cameraUp = Camera->AbsoluteUp();
    }
    return rci;
}

TMatrix4d TGLSceneBuffer::PassProjectionMatrix() const
{
    const TMatrix4d projection = CurrentProjectionMatrix();
    if (FPart.isEmpty() || FViewport.IsEmpty())
        return projection;
    // Maps the part's range of normalised device coordinates onto the whole range (y counts up).
    const double w = FViewport.width, h = FViewport.height;
    // For a viewport 200 wide and a part at x = 100 with width 100, left is 0 and right is 1; the
    // scale becomes 2 and the offset -1, which takes 0 to -1 and 1 to 1.
    const double left = 2.0 * FPart.x() / w - 1.0;
    const double right = 2.0 * (FPart.x() + FPart.width()) / w - 1.0;
    const double top = 1.0 - 2.0 * FPart.y() / h;
    const double bottom = 1.0 - 2.0 * (FPart.y() + FPart.height()) / h;
    TMatrix4d crop = GLProjection::Identity();
    crop[0][0] = 2.0 / (right - left);
    crop[1][1] = 2.0 / (top - bottom);
    crop[3][0] = -(right + left) / (right - left);
    crop[3][1] = -(top + bottom) / (top - bottom);
    // The crop comes second, acting on the projected coordinates. Its offset sits in row 3 and is
    // multiplied by w, so it also holds after the perspective division.
    return GLProjection::Multiply(projection, crop);
}

void TGLSceneBuffer::Render(double devicePixelRatio)
{
    TGLContextHandle::FlushPendingDeletions();
    const QSize pass = FPart.isEmpty() ? QSize(FViewport.width, FViewport.height) : FPart.size();
    // Rounded to whole device pixels: 101 at a ratio of 1.5 becomes 152.
    glViewport(0, 0, static_cast<GLsizei>(std::lround(pass.width() * devicePixelRatio)),
               static_cast<GLsizei>(std::lround(pass.height() * devicePixelRatio)));
    glClearColor(BackgroundColor[0], BackgroundColor[1], BackgroundColor[2], BackgroundColor[3]);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const TMatrix4d projection = PassProjectionMatrix();
    const TMatrix4d view = CurrentViewMatrix();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(&projection[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(&view[0][0]);
    FProjectionMatrix = GLProjection::ToSingle(projection);
    // Replaces the whole stack, so a view matrix left pushed by an earlier pass does not reach
    // this one.
    FViewMatrices.assign(1, GLProjection::ToSingle(view));

    // The state every frame starts from, whatever the previous one left.
    FStates.ResetToDefaults();
    FStates.Disable(stBlend);
    FStates.Disable(stAlphaTest);
    FStates.Disable(stTexture2D);
    FStates.Disable(stCullFace);
    FStates.Enable(stDepthTest);
    FStates.Enable(stLighting);
    FStates.Enable(stNormalize);
    FStates.SetPolygonMode(cmFrontAndBack, pmFill);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);

    TRenderContextInfo rci = MakeRenderContext();
    // Must follow the loading of the view matrix, because GL transforms a light's position by the
    // model-view matrix current when it is set.
    if (Scene)
        TGLLightSource::SetupLights(Scene->Objects());
    if (OnBeforeRender)
        OnBeforeRender(rci);
    // Starts at the root's children, so the root's own matrix and Visible flag have no effect.
    if (Scene)
        Scene->Objects().RenderChildren(rci);
    if (OnAfterRender)
        OnAfterRender(rci);
}

float TGLSceneBuffer::ReadPixelDepth(int x, int y)
{
    // Preset to the far depth, which is returned if GL rejects the read and writes nothing.
    GLfloat depth = 1.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

int TGLSceneBuffer::MaxTextureSize()
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

void TGLSceneBuffer::CheckOpenGLError()
{
    QStringList messages;
    // GL keeps one flag per kind of error: a bounded loop also ends without a context.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        const auto* text = reinterpret_cast<const char*>(gluErrorString(error));
        // A code without a text is shown as at least four hex digits, such as 0x0506.
        messages << (text ? QString::fromLatin1(text)
                          : QStringLiteral("0x%1").arg(error, 4, 16, QLatin1Char('0')));
    }
    if (!messages.isEmpty())
        throw EOpenGLError(QStringLiteral("OpenGL error: %1").arg(messages.join(QStringLiteral(", "))));
}

QImage TGLSceneBuffer::RenderToImage(int width, int height, int samples)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(std::max(0, samples));
    QOpenGLFramebufferObject fbo(width, height, format);
    if (!fbo.isValid() || !RenderInto(fbo))
        return {};
    return fbo.toImage();
}

bool TGLSceneBuffer::RenderInto(QOpenGLFramebufferObject& target, QSize size)
{
    if (!target.bind())
        return false;
    // The guards run in reverse order on return or exception: scissor off, viewport restored,
    // framebuffer released.
    const auto unbind = qScopeGuard([&target] { target.release(); });
    const GLProjection::TViewport saved = FViewport;
    const auto restore = qScopeGuard([&] { SetViewport(saved.width, saved.height); });
    if (size.isEmpty())
        size = target.size();
    if (FPart.isEmpty())
        SetViewport(size.width(), size.height());
    // Nothing beyond the corner is cleared or drawn, as nothing beyond a framebuffer of its size.
    const bool corner = size != target.size();
    if (corner) {
        // The GL viewport does not limit glClear, but the scissor box does.
        glScissor(0, 0, size.width(), size.height());
        glEnable(GL_SCISSOR_TEST);
    }
    const auto unscissor = qScopeGuard([corner] {
        if (corner)
            glDisable(GL_SCISSOR_TEST);
    });
    Render();
    return true;
}
