#pragma once

// The planner's construction view as the report draws from it: its group switches, camera,
// pictures and drawing limit behind the report's drawing interface.

#include "ReportDrawingView.h"

class TKonstruktionsAnsicht;

class TKonstruktionsZeichnung final : public TReportDrawingView
{
public:
    explicit TKonstruktionsZeichnung(TKonstruktionsAnsicht& Ansicht)
        : FAnsicht(Ansicht)
    {}

    void SetShow(TKonstruktionsSchalter group, bool visible) override;
    // A group the drawing does not have yet counts as hidden.
    bool IsShown(TKonstruktionsSchalter group) const override;
    std::vector<bool> DisplayState() const override;
    // The camera of the view's CAD view, which its pictures are seen through, made for them when
    // the page was never shown; nothing without a place for it.
    void SetUpVector(const QVector3D& up) override;
    void Zoom_Alles() override;
    void Draw() override;
    QImage DrawPicture(QSize size) override;
    std::vector<QImage> DrawTiles(QSize tile, int cols, int rows) override;
    // The view's sketch of its drawing: a rendered picture compiles the whole drawing while the user
    // waits.
    QImage DrawPreview(QSize size) override;
    int DefaultDrawingLimit() const override;
    void SetDefaultDrawingLimit(int limit) override;

private:
    TKonstruktionsAnsicht& FAnsicht;
};
