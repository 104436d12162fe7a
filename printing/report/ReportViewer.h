#pragma once

// Shows one page of a report at the zoom of its state; keys and the wheel page through it.

#include "ReportPage.h"
#include "ReportViewerState.h"

#include <QWidget>

class Report;

class ReportViewer : public QWidget
{
public:
    explicit ReportViewer(QWidget* parent = nullptr);

    ReportViewerState& State() { return FState; }
    const ReportDocument& Document() const { return FDocument; }
    // Generates the report (busy meanwhile) and shows its first page.
    void Preview(Report& report);
    void SetDocument(ReportDocument document);
    // Inside a scroll box the zoom follows the box's visible part, not the viewer's own size.
    void SetViewportWidget(QWidget* widget);
    void UpdateViewport();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ReportViewerState FState;
    QWidget* FViewportWidget = nullptr;
    ReportDocument FDocument;
};
