#include "GLOffscreenRenderer.h"

#include "GLContextHandles.h"
#include "GLSceneBuffer.h"
#include "GLSceneViewer.h"
#include "LargeImage.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

TGLOffscreenRenderer::TGLOffscreenRenderer(QOpenGLContext* Share)
    : FSurface(std::make_unique<QOffscreenSurface>())
    , FContext(std::make_unique<QOpenGLContext>())
{
    const QSurfaceFormat format = TGLSceneViewer::CompatibilityFormat();
    FSurface->setFormat(format);
    FSurface->create();
    FContext->setFormat(format);
    FContext->setShareContext(Share);
    if (!FSurface->isValid() || !FContext->create() || !FContext->makeCurrent(FSurface.get()))
        throw EOpenGLError(QStringLiteral("OpenGL error: no context for drawing off screen"));
    GLint texture = 0, renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    FMaxSize = std::max(1, std::min({texture, renderbuffer, viewport[0], viewport[1]}));
    FContext->doneCurrent();
}

namespace {
using TRenderers = std::vector<std::shared_ptr<TGLOffscreenRenderer>>;

TRenderers& GroupRenderers()
{
    // Given back before the windowing system goes: the contexts are its.
    static TRenderers renderers = [] {
        qAddPostRoutine([] { GroupRenderers().clear(); });
        return TRenderers();
    }();
    return renderers;
}
} // namespace

std::shared_ptr<TGLOffscreenRenderer> TGLOffscreenRenderer::ForShareGroup(QOpenGLContext& Share)
{
    TRenderers& renderers = GroupRenderers();
    // A group whose other contexts are gone has nobody left to draw for.
    std::erase_if(renderers, [](const std::shared_ptr<TGLOffscreenRenderer>& renderer) {
        return renderer->Context().shareGroup()->shares().size() <= 1;
    });
    for (const auto& renderer : renderers)
        if (renderer->Context().shareGroup() == Share.shareGroup())
            return renderer;
    return renderers.emplace_back(std::make_shared<TGLOffscreenRenderer>(&Share));
}

TGLOffscreenRenderer::~TGLOffscreenRenderer()
{
    // The framebuffers go in their context, the context before the surface it was made current on.
    // Names given back meanwhile go too: in a share group that outlives the renderer nobody else
    // may make a context current to delete them.
    if (FContext->makeCurrent(FSurface.get())) {
        TGLContextHandle::FlushPendingDeletions();
        FResolved.reset();
        FFramebuffer.reset();
        FContext->doneCurrent();
    }
    FContext.reset();
}

QOpenGLFramebufferObject* TGLOffscreenRenderer::Framebuffer(int Width, int Height, int Samples)
{
    if (FFramebuffer && FFramebuffer->width() >= Width && FFramebuffer->height() >= Height
        && FSamples == Samples)
        return FFramebuffer.get();
    // Large enough for what the old one held too; the old one goes first: two large multisampled
    // framebuffers at once may not fit.
    if (FFramebuffer && FSamples == Samples) {
        Width = std::max(Width, FFramebuffer->width());
        Height = std::max(Height, FFramebuffer->height());
    }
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

QImage TGLOffscreenRenderer::ReadBack(QOpenGLFramebufferObject& Drawn, QSize Size, QImage Into)
{
    QOpenGLFramebufferObject* read = &Drawn;
    if (Drawn.format().samples() != 0) {
        // Resolved into a kept framebuffer in place of a new one per frame.
        if (!FResolved) {
            QOpenGLFramebufferObjectFormat format;
            format.setInternalTextureFormat(Drawn.format().internalTextureFormat());
            FResolved = std::make_unique<QOpenGLFramebufferObject>(Drawn.size(), format);
            if (!FResolved->isValid()) {
                FResolved.reset();
                return {};
            }
        }
        const QRect corner(QPoint(0, 0), Size);
        QOpenGLFramebufferObject::blitFramebuffer(FResolved.get(), corner, &Drawn, corner,
                                                  GL_COLOR_BUFFER_BIT, GL_NEAREST);
        read = FResolved.get();
    }
    // As QOpenGLFramebufferObject::toImage reads an RGBA framebuffer, of the corner only.
    const bool fits = Into.size() == Size && Into.format() == QImage::Format_ARGB32_Premultiplied
                      && Into.bytesPerLine() == qsizetype(Size.width()) * 4;
    QImage image = fits ? std::move(Into) : LargeImage::Make(Size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || !read->bind())
        return {};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, Size.width(), Size.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.bits());
    read->release();
    // Turned upside down in place: the rows of a large tile are not copied once more.
    LargeImage::FlipVertically(image);
    return image;
}

QImage TGLOffscreenRenderer::Frame(TGLSceneBuffer& Buffer, int Width, int Height, int Samples, QImage Into)
{
    QOpenGLFramebufferObject* target = Framebuffer(Width, Height, std::max(0, Samples));
    const QSize size(Width, Height);
    QImage image;
    if (target && Buffer.RenderInto(*target, size))
        image = ReadBack(*target, size, std::move(Into));
    if (image.isNull())
        throw EOpenGLError(
            QStringLiteral("OpenGL error: no framebuffer of %1 × %2 pixels").arg(Width).arg(Height));
    return image;
}

void TGLOffscreenRenderer::Prepare(int Width, int Height, int Samples)
{
    if (!FContext->makeCurrent(FSurface.get()))
        throw EOpenGLError(QStringLiteral("OpenGL error: the off-screen context cannot be made current"));
    const auto done = qScopeGuard([this] { FContext->doneCurrent(); });
    Width = std::clamp(Width, 1, FMaxSize);
    Height = std::clamp(Height, 1, FMaxSize);
    QOpenGLFramebufferObject* target = Framebuffer(Width, Height, std::max(0, Samples));
    if (!target || (target->format().samples() != 0 && ReadBack(*target, QSize(1, 1), {}).isNull()))
        throw EOpenGLError(
            QStringLiteral("OpenGL error: no framebuffer of %1 × %2 pixels").arg(Width).arg(Height));
}

QImage TGLOffscreenRenderer::Render(TGLSceneBuffer& Buffer, int Width, int Height, int Samples)
{
    return RenderPart(Buffer, QSize(Width, Height), QRect(0, 0, Width, Height), Samples);
}

QImage TGLOffscreenRenderer::RenderPart(TGLSceneBuffer& Buffer, QSize Whole, QRect Part, int Samples,
                                        QImage Into)
{
    Part &= QRect(QPoint(0, 0), Whole);
    if (Part.isEmpty())
        return {};
    if (!FContext->makeCurrent(FSurface.get()))
        throw EOpenGLError(QStringLiteral("OpenGL error: the off-screen context cannot be made current"));
    const auto done = qScopeGuard([this] { FContext->doneCurrent(); });
    // The lists of documents gone since, which only a context of the group can delete.
    TGLContextHandle::FlushPendingDeletions();
    const GLProjection::TViewport viewport = Buffer.Viewport();
    const QRect part = Buffer.Part();
    const auto restore = qScopeGuard([&] {
        Buffer.SetViewport(viewport.width, viewport.height);
        Buffer.SetPart(part);
    });
    Buffer.SetViewport(Whole.width(), Whole.height());
    if (Part.size() == Whole) {
        if (std::max(Whole.width(), Whole.height()) <= FMaxSize) {
            Buffer.SetPart({});
            return Frame(Buffer, Whole.width(), Whole.height(), Samples, std::move(Into));
        }
    } else if (std::max(Part.width(), Part.height()) <= FMaxSize) {
        Buffer.SetPart(Part);
        return Frame(Buffer, Part.width(), Part.height(), Samples, std::move(Into));
    }
    // Pieces of equal size, so one framebuffer serves them all.
    const int columns = (Part.width() + FMaxSize - 1) / FMaxSize;
    const int rows = (Part.height() + FMaxSize - 1) / FMaxSize;
    const QSize piece((Part.width() + columns - 1) / columns, (Part.height() + rows - 1) / rows);
    QImage image;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QRect place(Part.x() + column * piece.width(), Part.y() + row * piece.height(),
                              piece.width(), piece.height());
            Buffer.SetPart(place);
            const QImage drawn = Frame(Buffer, piece.width(), piece.height(), Samples, {});
            if (image.isNull()) {
                image = QImage(Part.size(), drawn.format());
                image.fill(Qt::white);
            }
            // Copied line by line; the last pieces reach beyond the part and are cut.
            const QRect inside = place & Part;
            const int bytes = inside.width() * drawn.depth() / 8;
            for (int y = 0; y < inside.height(); ++y)
                std::memcpy(image.scanLine(inside.y() - Part.y() + y)
                                + (inside.x() - Part.x()) * drawn.depth() / 8,
                            drawn.constScanLine(y), size_t(bytes));
        }
    return image;
}
