#pragma once

// Rendering a scene buffer that no viewer shows: a compatibility context of its own on an
// offscreen surface, and the image read back. Objects keep their display lists and textures per
// share group, so a renderer kept for many frames compiles them once, and one made in the share
// group of a viewer's context draws with what the viewer compiled. One framebuffer serves frames of
// every size, drawn into its lower left corner: it grows to the largest asked for, since making one
// of a large multisampled picture costs about as much as a frame. Documents whose views share a
// group share its renderer (ForShareGroup): the next project's pictures find the framebuffer, and
// the programs GL generated for the context, where the last one left them.

#include <QImage>
#include <QRect>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class TGLSceneBuffer;

class TGLOffscreenRenderer
{
public:
    // In the share group of Share when one is given (a context that lives on; the renderer keeps
    // the group alive when Share goes). Raises EOpenGLError when the platform offers no such
    // context.
    explicit TGLOffscreenRenderer(QOpenGLContext* Share = nullptr);
    ~TGLOffscreenRenderer();
    TGLOffscreenRenderer(const TGLOffscreenRenderer&) = delete;
    TGLOffscreenRenderer& operator=(const TGLOffscreenRenderer&) = delete;

    // The renderer of Share's group, made at the first call for it. The group keeps it while a
    // context of its own is left in it (the application's shared context, a window's views) and
    // until the application goes; callers keep theirs as long as they need it.
    static std::shared_ptr<TGLOffscreenRenderer> ForShareGroup(QOpenGLContext& Share);

    // One frame of the buffer at width × height pixels, multisampled with the given samples (0 for
    // none); the buffer's viewport is put back afterwards. Raises EOpenGLError when the
    // framebuffer cannot be made (a size beyond GL's limits, say).
    QImage Render(TGLSceneBuffer& Buffer, int Width, int Height, int Samples = 0);
    // The part of the buffer's picture of Whole pixels that Part covers (pixels from the top left),
    // drawn at the scale of the whole: in one frame when it fits GL's framebuffers, else piece by
    // piece within the limit and put together. Raises EOpenGLError as Render does. A part drawn in
    // one frame is read into Into, when that is an ARGB32_Premultiplied image of the part's size, in
    // place of a new image.
    QImage RenderPart(TGLSceneBuffer& Buffer, QSize Whole, QRect Part, int Samples = 0, QImage Into = {});
    // Makes the framebuffer of frames up to width × height pixels with the given samples now, and
    // for multisampled ones the framebuffer they are resolved into, resolving a pixel once (the
    // driver makes its programs for that at the first): the first frames then find them, as later
    // ones do. Sizes beyond MaxSize are taken as MaxSize. Raises EOpenGLError as Render does.
    void Prepare(int Width, int Height, int Samples);
    // The largest side of a framebuffer the context takes (texture, renderbuffer and viewport).
    int MaxSize() const { return FMaxSize; }
    // Framebuffers made since the renderer was, for tests that frames share one.
    int FramebuffersMade() const { return FFramebuffersMade; }
    // The renderer's context, for tests of what it shares.
    QOpenGLContext& Context() const { return *FContext; }

private:
    // A framebuffer of at least that size with those samples, the one kept when it holds it; the
    // context is current.
    QOpenGLFramebufferObject* Framebuffer(int Width, int Height, int Samples);
    // The picture in the framebuffer's lower left Size, in Into where it fits; a multisampled one is
    // resolved into a second one kept with it.
    QImage ReadBack(QOpenGLFramebufferObject& Drawn, QSize Size, QImage Into);
    // One frame of the buffer's part (or all of it) into a framebuffer of that size; current context.
    QImage Frame(TGLSceneBuffer& Buffer, int Width, int Height, int Samples, QImage Into);

    std::unique_ptr<QOffscreenSurface> FSurface;
    std::unique_ptr<QOpenGLContext> FContext;
    std::unique_ptr<QOpenGLFramebufferObject> FFramebuffer;
    std::unique_ptr<QOpenGLFramebufferObject> FResolved;
    int FSamples = 0;
    int FMaxSize = 0;
    int FFramebuffersMade = 0;
};
