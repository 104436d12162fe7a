/*
 * Ties a scene buffer to a widget: changes reported by the buffer schedule a repaint, and each
 * paint hands the widget's current size and pixel ratio to the buffer for drawing. GL work outside
 * painting first tests FContextReady, which initializeGL sets, and then brackets its calls with
 * makeCurrent and doneCurrent. Mouse events go to optional callbacks.
 */
#include "GLSceneViewer.h"

#include <QMouseEvent>
#include <QScopeGuard>

#include <algorithm>

TGLSceneViewer::TGLSceneViewer(QWidget* parent)
    : QOpenGLWidget(parent)
{
    setFormat(CompatibilityFormat());
    setMouseTracking(true);
    FBuffer.OnChange = [this] { update(); };
}

TGLSceneViewer::~TGLSceneViewer() = default;

QSurfaceFormat TGLSceneViewer::CompatibilityFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

namespace {
// Indexed by TGLAntiAliasing, so the order must follow the enumeration: aa4x has ordinal 4 and
// gives 4 samples. -1 is QSurfaceFormat's own default.
constexpr int AntiAliasingSamples[] = {-1, 0, 2, 2, 4, 4};
}

void TGLSceneViewer::SetAntiAliasing(TGLAntiAliasing value)
{
    FAntiAliasing = value;
    QSurfaceFormat f = format();
    f.setSamples(AntiAliasingSamples[value]);
    setFormat(f);
}

int TGLSceneViewer::Samples() const
{
    return SamplesOf(FAntiAliasing);
}

int TGLSceneViewer::SamplesOf(TGLAntiAliasing value)
{
    // Turns aaDefault's -1 into 0, so callers get a plain count.
    return std::max(0, AntiAliasingSamples[value]);
}

void TGLSceneViewer::SetCamera(TGLCamera* camera)
{
    FBuffer.Camera = camera;
    FBuffer.NotifyChange();
}

void TGLSceneViewer::initializeGL()
{
    FContextReady = true;
}

void TGLSceneViewer::resizeGL(int width, int height)
{
    FBuffer.SetViewport(width, height);
}

void TGLSceneViewer::paintGL()
{
    ++FFramesPainted;
    FBuffer.SetViewport(width(), height());
    FBuffer.Render(devicePixelRatioF());
}

QImage TGLSceneViewer::RenderToImage(int width, int height)
{
    if (!FContextReady || width <= 0 || height <= 0)
        return {};
    makeCurrent();
    // The guard runs after the returned image is made, so the context stays current throughout the
    // rendering.
    const auto done = qScopeGuard([this] { doneCurrent(); });
    return FBuffer.RenderToImage(width, height);
}

float TGLSceneViewer::GetPixelDepth(int x, int y)
{
    if (!FContextReady)
        return 1.0f;
    makeCurrent(); // binds the widget's framebuffer, which holds the last frame
    const double ratio = devicePixelRatioF();
    // Scales widget coordinates to device pixels: at a ratio of 1.5, x = 101 gives 151.5, cut to
    // 151.
    const float depth =
        TGLSceneBuffer::ReadPixelDepth(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    doneCurrent();
    return depth;
}

std::optional<TPoint3D> TGLSceneViewer::PixelToWorld(int x, int y)
{
    const float depth = GetPixelDepth(x, y);
    // GetPixelDepth also answers 1 without a context, so that case ends here too.
    if (depth >= 1.0f)
        return std::nullopt;
    return FBuffer.ScreenToWorld(x, y, depth);
}

int TGLSceneViewer::MaxTextureSize()
{
    if (!FContextReady)
        return 0;
    makeCurrent();
    const int size = TGLSceneBuffer::MaxTextureSize();
    doneCurrent();
    return size;
}

void TGLSceneViewer::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event);
}

void TGLSceneViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}

void TGLSceneViewer::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event);
}
