/*
 * Keeps page number, zoom and busy flag, and reports changes of page and busy state through the
 * callbacks. Fields are set before a callback runs, so a handler reads the new values; the zoom is
 * worked out on request from paper and viewport.
 */
#include "ReportViewerState.h"

#include <algorithm>
#include <cmath>

void ReportViewerState::SetDocument(int pageCount, QSizeF paperMM)
{
    FPageCount = std::max(0, pageCount);
    FPaperMM = paperMM;
    FPageNo = FPageCount > 0 ? 1 : 0;
    // Reported even if the number stays 1, since the page behind it is another one.
    if (OnPageChange)
        OnPageChange(FPageNo);
    ReportStatus();
}

bool ReportViewerState::GotoPage(int pageNo)
{
    // Turns away steps past either end, and LastPage without pages, which asks for page 0.
    if (pageNo < 1 || pageNo > FPageCount || pageNo == FPageNo)
        return false;
    FPageNo = pageNo;
    if (OnPageChange)
        OnPageChange(FPageNo);
    ReportStatus();
    return true;
}

void ReportViewerState::SetZoomSetting(TReportZoomSetting setting)
{
    FZoomSetting = setting;
}

void ReportViewerState::SetZoomPercentage(int percent)
{
    FZoomPercentage = std::clamp(percent, 10, 1000);
    FZoomSetting = zsPercentage;
}

void ReportViewerState::SetViewport(QSizeF pixels, double dpi)
{
    FViewport = pixels;
    FDpi = dpi > 0.0 ? dpi : 96.0;
}

double ReportViewerState::PixelsPerMM() const
{
    const double natural = FDpi / 25.4;
    if (FPaperMM.isEmpty())
        return natural;
    // The lower bound of 1 keeps the scale above zero in a window smaller than its gaps. A4 in 800
    // x 600 gives min(780 / 210, 580 / 297) = 1.95 px per mm, which at 96 dpi is a calculated zoom
    // of 52.
    const double width = std::max(1.0, FViewport.width() - 2.0 * PageGapPx);
    const double height = std::max(1.0, FViewport.height() - 2.0 * PageGapPx);
    switch (FZoomSetting) {
    case zsWholePage: return std::min(width / FPaperMM.width(), height / FPaperMM.height());
    case zsPageWidth: return width / FPaperMM.width();
    case zsPercentage: break;
    }
    return natural * FZoomPercentage / 100.0;
}

int ReportViewerState::CalculatedZoom() const
{
    return int(std::lround(PixelsPerMM() / (FDpi / 25.4) * 100.0));
}

void ReportViewerState::SetBusy(bool busy)
{
    if (busy == FBusy)
        return;
    FBusy = busy;
    if (OnBusyChange)
        OnBusyChange(busy);
}

void ReportViewerState::ReportStatus()
{
    if (OnStatusChange)
        OnStatusChange(StatusFormat.arg(FPageNo).arg(FPageCount));
}
