#pragma once

// The rubber band of a dragged window and the base of the three objects that drag one: the zoom,
// the snap and the window-selection object of a document.

#include "CADTypes.h"
#include "ObjectBase.h"

#include <QPoint>

#include <memory>

class TCAD_Document;

class TZoomrect
{
public:
    void BeginDrag() { FDragging = true; }
    void Enddrag() { FDragging = false; }
    bool Dragging() const { return FDragging; }
    QPoint ZoomStartPoint;
    QPoint ZoomEndPoint;
    // A closed loop through the corners in pixels (y from the top) of a viewer of the size;
    // nothing unless dragging.
    void Render(int ViewWidth, int ViewHeight) const;

private:
    bool FDragging = false;
};

class TCustomZoomRect : public TObject
{
public:
    explicit TCustomZoomRect(TCAD_Document* Document);
    ~TCustomZoomRect() override;
    TCustomZoomRect(const TCustomZoomRect&) = delete;
    TCustomZoomRect& operator=(const TCustomZoomRect&) = delete;

    TCAD_Document* Document() const { return FDocument; }
    TZoomrect& ZoomRect() const { return *FZoomRect; }
    std::uint8_t FangRectWidth = 10;
    void RenderZoomrect() const;
    // The band's end moves to Point and it is shown.
    void PrepareZoomrect(const QPoint& Point);

protected:
    TCAD_Document* FDocument;
    std::unique_ptr<TZoomrect> FZoomRect;
    // The first corner of a window, pixel x and y.
    TPoint3D FP1;
};
