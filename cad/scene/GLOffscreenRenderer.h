#pragma once

// Rendering a scene buffer that no viewer shows: a compatibility context of its own on an
// offscreen surface, a framebuffer object of the wanted size per frame, and the image read back.
// Objects keep their display lists and textures per context, so a renderer that draws several
// frames compiles them once.

#include <QImage>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class TGLSceneBuffer;

class TGLOffscreenRenderer
{
public:
    // Raises EOpenGLError when the platform offers no such context.
    TGLOffscreenRenderer();
    ~TGLOffscreenRenderer();
    TGLOffscreenRenderer(const TGLOffscreenRenderer&) = delete;
    TGLOffscreenRenderer& operator=(const TGLOffscreenRenderer&) = delete;

    // One frame of the buffer at width × height pixels, multisampled with the given samples (0 for
    // none); the buffer's viewport is put back afterwards. Raises EOpenGLError when the
    // framebuffer cannot be made (a size beyond GL's limits, say).
    QImage Render(TGLSceneBuffer& Buffer, int Width, int Height, int Samples = 0);

private:
    std::unique_ptr<QOffscreenSurface> FSurface;
    std::unique_ptr<QOpenGLContext> FContext;
};
