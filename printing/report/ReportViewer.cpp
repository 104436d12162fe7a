/*
 * Paints the current page of a report and turns keys and wheel into page changes. Page number and
 * zoom live in FState, the pages in FDocument; a page change comes back through OnPageChange as a
 * repaint, and paintEvent reads both afresh.
 */
#include "ReportViewer.h"

#include "Report.h"
#include "ReportPainter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

ReportViewer::ReportViewer(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // This one slot carries the repaint, so code that sets OnPageChange through State() has to
    // call update() itself.
    FState.OnPageChange = [this](int) { update(); };
    UpdateViewport();
}

void ReportViewer::Preview(Report& report)
{
    FState.SetBusy(true);
    ReportDocument document = report.Generate();
    FState.SetBusy(false);
    SetDocument(std::move(document));
}

void ReportViewer::SetDocument(ReportDocument document)
{
    // Stored before the state is told, because the state calls OnPageChange at once and its
    // handler may read the document.
    FDocument = std::move(document);
    FState.SetDocument(int(FDocument.Pages.size()), FDocument.Setup.PaperMM);
    update();
}

void ReportViewer::SetViewportWidget(QWidget* widget)
{
    FViewportWidget = widget;
    UpdateViewport();
}

void ReportViewer::UpdateViewport()
{
    FState.SetViewport(QSizeF(FViewportWidget ? FViewportWidget->size() : size()), logicalDpiX());
}

void ReportViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    // Page 0 means there are no pages, and the background stays bare.
    if (FState.PageNo() < 1)
        return;
    const double pxPerMM = FState.PixelsPerMM();
    const QSizeF paper = FDocument.Setup.PaperMM * pxPerMM;
    // Centred, but never nearer the left edge than the gap: paper 400 wide starts at 200 in a
    // width of 800, and at 10 in a width of 300.
    const double left = std::max(ReportViewerState::PageGapPx, (width() - paper.width()) / 2.0);
    const QPointF origin(left, ReportViewerState::PageGapPx);
    painter.fillRect(QRectF(origin, paper), Qt::white);
    ReportPainter::PaintPage(painter, FDocument.Pages[size_t(FState.PageNo() - 1)], pxPerMM, origin);
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    UpdateViewport();
    QWidget::resizeEvent(event);
}

void ReportViewer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: FState.NextPage(); break;
    case Qt::Key_PageUp: FState.PriorPage(); break;
    case Qt::Key_Home: FState.FirstPage(); break;
    case Qt::Key_End: FState.LastPage(); break;
    // Other keys go to the base class, which ignores them so that the parent gets them.
    default: QWidget::keyPressEvent(event); return;
    }
}

void ReportViewer::wheelEvent(QWheelEvent* event)
{
    // One page per event, whatever the size of the turn; a purely sideways turn does nothing.
    if (event->angleDelta().y() < 0)
        FState.NextPage();
    else if (event->angleDelta().y() > 0)
        FState.PriorPage();
}
