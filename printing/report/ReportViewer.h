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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void UpdateViewport();

    ReportViewerState FState;
    ReportDocument FDocument;
};
