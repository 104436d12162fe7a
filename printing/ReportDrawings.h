#pragma once

// The drawings of the report, taken from the construction view: the roof plan, the fastener, rail and
// cross-rail drawings of the application section and the one-page plan of the A0 print. Each sets
// the view's switches in a fixed sequence and renders its document into pictures.

#include "ReportDrawingView.h"

#include <QSizeF>

namespace Print_ReportModul {

// The pixel size a report image of that many millimetres has on the screen (96 dpi), rounded.
QSize ScreenPixels(QSizeF mm);

// The image boxes of the report's drawings in millimetres: the roof plan's and the application
// section's drawings'.
inline constexpr QSizeF RoofPlanImageMM(167.2, 200);
inline constexpr QSizeF ApplicationImageMM(164.3, 200);
// The pixels of the largest tile the report's drawings are drawn in.
QSize LargestDrawingTile();

// Renders the view's document into the array (emptied first), for an image of imageMM, with the
// building's length L and width B in millimetres: one picture when the drawing limit covers both,
// else a grid of tiles of ⌈·/limit⌉ columns and rows. A building longer than wide is drawn rotated
// and its rows are appended from the last to the first. The up-vector is (0, 1, 0) afterwards.
void RenderDocumentToMetafiles(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L,
                               double B);

// The roof plan at the end of the planning section: modules shown, dimension chains hidden.
void DrawRoofPlan(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L, double B);
// The three drawings of the application section; the cross-rail drawing only for two layers.
void DrawFastenerPlan(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L,
                      double B);
void DrawRailPlan(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L, double B);
void DrawCrossRailPlan(TReportDrawingView& view, std::vector<QImage>& array, QSizeF imageMM, double L,
                       double B);
// The whole plan on one page of the A0 print: the longer side of the building along the longer side
// of the page; the view shows its normal up-vector again afterwards.
QImage DrawA0Plan(TReportDrawingView& view, QSizeF imageMM, double L, double B);

} // namespace Print_ReportModul
