#include "GLOffscreenRenderer.h"

#include "GLSceneBuffer.h"
#include "GLSceneViewer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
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
    // The framebuffers go in their context, the context before the surface it was made current on.
    if (FFramebuffer && FContext->makeCurrent(FSurface.get())) {
        FResolved.reset();
        FFramebuffer.reset();
        FContext->doneCurrent();
    }
    FContext.reset();
}

QOpenGLFramebufferObject* TGLOffscreenRenderer::Framebuffer(int Width, int Height, int Samples)
{
    if (FFramebuffer && FFramebuffer->size() == QSize(Width, Height) && FSamples == Samples)
        return FFramebuffer.get();
    // The old one first: two large multisampled framebuffers at once may not fit.
    FResolved.reset();
    FFramebuffer.reset();
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(Samples);
    auto made = std::make_unique<QOpenGLFramebufferObject>(Width, Height, format);
    if (!made->isValid())
        return nullptr;
    ++FFramebuffersMade;
    FSamples = Samples;
    FFramebuffer = std::move(made);
    return FFramebuffer.get();
}

QImage TGLOffscreenRenderer::ReadBack(QOpenGLFramebufferObject& Drawn)
{
    if (Drawn.format().samples() == 0)
        return Drawn.toImage();
    // As QOpenGLFramebufferObject::toImage resolves a multisampled one, into a kept framebuffer in
    // place of a new one per frame.
    if (!FResolved) {
        QOpenGLFramebufferObjectFormat format;
        format.setInternalTextureFormat(Drawn.format().internalTextureFormat());
        FResolved = std::make_unique<QOpenGLFramebufferObject>(Drawn.size(), format);
        if (!FResolved->isValid()) {
            FResolved.reset();
            return {};
        }
    }
    const QRect all(QPoint(0, 0), Drawn.size());
    QOpenGLFramebufferObject::blitFramebuffer(FResolved.get(), all, &Drawn, all, GL_COLOR_BUFFER_BIT,
                                              GL_NEAREST);
    return FResolved->toImage();
}

QImage TGLOffscreenRenderer::Render(TGLSceneBuffer& Buffer, int Width, int Height, int Samples)
{
    if (Width <= 0 || Height <= 0)
        return {};
    if (!FContext->makeCurrent(FSurface.get()))
        throw EOpenGLError(QStringLiteral("OpenGL error: the off-screen context cannot be made current"));
    const auto done = qScopeGuard([this] { FContext->doneCurrent(); });
    QOpenGLFramebufferObject* target = Framebuffer(Width, Height, std::max(0, Samples));
    QImage image;
    if (target && Buffer.RenderInto(*target))
        image = ReadBack(*target);
    if (image.isNull())
        throw EOpenGLError(
            QStringLiteral("OpenGL error: no framebuffer of %1 × %2 pixels").arg(Width).arg(Height));
    return image;
}
