/*
 * Draws the rubber band of a dragged window over the current view. PrepareZoomrect stores the new
 * end point, turns dragging on and asks the GL viewer for a repaint. RenderZoomrect hands that
 * viewer's size to the band, which turns its two pixel corners into a closed loop.
 */
#include "ZoomRect.h"

#include "CADDocument.h"
#include "CADView.h"
#include "GLSceneViewer.h"

#include <GL/gl.h>

void TZoomrect::Render(int ViewWidth, int ViewHeight) const
{
    if (!FDragging || ViewWidth <= 0 || ViewHeight <= 0)
        return;
    // In a viewer 200 pixels wide, px 150 gives 2 * 150 / 200 - 1 = 0.5.
    const auto x = [ViewWidth](int px) {
        return 2.0f * static_cast<float>(px) / static_cast<float>(ViewWidth) - 1.0f;
    };
    // Pixel y grows downwards and GL y upwards, so py 0 becomes 1 and py = ViewHeight becomes -1.
    const auto y = [ViewHeight](int py) {
        return 2.0f * static_cast<float>(ViewHeight - py) / static_cast<float>(ViewHeight) - 1.0f;
    };
    // With both matrices at identity the vertices count as clip coordinates, whatever the camera
    // is. Each push needs its pop below, made in the same matrix mode.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glColor4f(0.5f, 0.5f, 1.0f, 0.0f);
    glLineWidth(3.0f);
    glPointSize(10.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(x(ZoomStartPoint.x()), y(ZoomStartPoint.y()));
    glVertex2f(x(ZoomStartPoint.x()), y(ZoomEndPoint.y()));
    glVertex2f(x(ZoomEndPoint.x()), y(ZoomEndPoint.y()));
    glVertex2f(x(ZoomEndPoint.x()), y(ZoomStartPoint.y()));
    glEnd();
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

TCustomZoomRect::TCustomZoomRect(TCAD_Document* Document)
    : FDocument(Document)
    , FZoomRect(std::make_unique<TZoomrect>())
{}

TCustomZoomRect::~TCustomZoomRect() = default;

void TCustomZoomRect::RenderZoomrect() const
{
    const TCAD_View* view = FDocument ? FDocument->CurrentView() : nullptr;
    if (view && view->ClientAreaGL())
        FZoomRect->Render(view->ClientAreaGL()->width(), view->ClientAreaGL()->height());
}

void TCustomZoomRect::PrepareZoomrect(const QPoint& Point)
{
    FZoomRect->ZoomEndPoint = Point;
    FZoomRect->BeginDrag();
    if (TCAD_View* view = FDocument ? FDocument->CurrentView() : nullptr)
        view->ClientAreaGL()->update();
}
