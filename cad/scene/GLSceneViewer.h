#pragma once

// The widget that shows a scene: a QOpenGLWidget with a compatibility context (display lists,
// immediate mode, GLU), drawing its buffer on every paint. Rendering into an image, reading a
// pixel's depth and asking GL's limits make the widget's context current themselves.

#include "GLSceneBuffer.h"

#include <QImage>
#include <QOpenGLWidget>

#include <functional>

class QMouseEvent;

// Multisampling of the viewer's framebuffer; the HQ kinds take the same samples.
enum TGLAntiAliasing : std::uint8_t
{
    aaDefault,
    aaNone,
    aa2x,
    aa2xHQ,
    aa4x,
    aa4xHQ,
};

class TGLSceneViewer : public QOpenGLWidget
{
public:
    explicit TGLSceneViewer(QWidget* parent = nullptr);
    ~TGLSceneViewer() override;

    // Compatibility profile with the deprecated functions: without the latter Mesa hands out a
    // core context, which has neither display lists nor the fixed pipeline.
    static QSurfaceFormat CompatibilityFormat();

    TGLSceneBuffer& Buffer() { return FBuffer; }
    const TGLSceneBuffer& Buffer() const { return FBuffer; }
    TGLCamera* GetCamera() const { return FBuffer.Camera; }
    void SetCamera(TGLCamera* camera);

    // Takes effect for a context not made yet, that is before the widget is first shown.
    void SetAntiAliasing(TGLAntiAliasing value);
    TGLAntiAliasing GetAntiAliasing() const { return FAntiAliasing; }
    // The samples the anti-aliasing asks for (0 for none), whether or not the widget was shown:
    // once it is, format() reports its context's, which may have none where the widget's own
    // framebuffer is multisampled. Pictures of the scene take these, shown or not.
    int Samples() const;
    // The samples an anti-aliasing asks for (0 for none).
    static int SamplesOf(TGLAntiAliasing value);

    // True once the widget's context exists (after it was first shown).
    bool HasRenderingContext() const { return FContextReady; }

    // The scene drawn once into an image of the given size through a framebuffer object; a null
    // image when the widget has no context yet.
    QImage RenderToImage(int width, int height);
    // Depth 0..1 of a pixel of the last frame (GL window coordinates); 1 without a context.
    float GetPixelDepth(int x, int y);
    // The world point drawn at a pixel of the last frame; nothing where nothing was drawn.
    std::optional<TPoint3D> PixelToWorld(int x, int y);
    int MaxTextureSize();
    // Frames the widget drew on the screen since it was made (what a user waits for).
    int FramesPainted() const { return FFramesPainted; }

    std::function<void(QMouseEvent* event)> OnMouseDown;
    std::function<void(QMouseEvent* event)> OnMouseMove;
    std::function<void(QMouseEvent* event)> OnMouseUp;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TGLSceneBuffer FBuffer;
    TGLAntiAliasing FAntiAliasing = aaDefault;
    bool FContextReady = false;
    int FFramesPainted = 0;
};
