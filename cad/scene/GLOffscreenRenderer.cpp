#include "GLOffscreenRenderer.h"

#include "GLSceneBuffer.h"
#include "GLSceneViewer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QScopeGuard>

TGLOffscreenRenderer::TGLOffscreenRenderer()
    : FSurface(std::make_unique<QOffscreenSurface>())
    , FContext(std::make_unique<QOpenGLContext>())
{
    const QSurfaceFormat format = TGLSceneViewer::CompatibilityFormat();
    FSurface->setFormat(format);
    FSurface->create();
    FContext->setFormat(format);
    if (!FSurface->isValid() || !FContext->create())
        throw EOpenGLError(QStringLiteral("OpenGL error: no context for drawing off screen"));
}

TGLOffscreenRenderer::~TGLOffscreenRenderer()
{
    // The context goes before the surface it was made current on.
    FContext.reset();
}

QImage TGLOffscreenRenderer::Render(TGLSceneBuffer& Buffer, int Width, int Height, int Samples)
{
    if (Width <= 0 || Height <= 0)
        return {};
    if (!FContext->makeCurrent(FSurface.get()))
        throw EOpenGLError(QStringLiteral("OpenGL error: the off-screen context cannot be made current"));
    const auto done = qScopeGuard([this] { FContext->doneCurrent(); });
    QImage image = Buffer.RenderToImage(Width, Height, Samples);
    if (image.isNull())
        throw EOpenGLError(
            QStringLiteral("OpenGL error: no framebuffer of %1 × %2 pixels").arg(Width).arg(Height));
    return image;
}
