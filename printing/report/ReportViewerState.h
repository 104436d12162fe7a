#pragma once

// What the report viewer decides, without a window: the page shown, the zoom (whole page, page width
// or a percentage) with the zoom it works out for the window, and the status and busy reports.

#include <QSizeF>
#include <QString>

#include <functional>

enum TReportZoomSetting : uint8_t
{
    zsWholePage,
    zsPageWidth,
    zsPercentage
};

class ReportViewerState
{
public:
    // Pages and their paper size; shows page 1.
    void SetDocument(int pageCount, QSizeF paperMM);
    int PageNo() const { return FPageNo; }
    int PageCount() const { return FPageCount; }
    bool GotoPage(int pageNo);
    bool FirstPage() { return GotoPage(1); }
    bool PriorPage() { return GotoPage(FPageNo - 1); }
    bool NextPage() { return GotoPage(FPageNo + 1); }
    bool LastPage() { return GotoPage(FPageCount); }

    void SetZoomSetting(TReportZoomSetting setting);
    TReportZoomSetting ZoomSetting() const { return FZoomSetting; }
    void SetZoomPercentage(int percent);
    // The window's client size in pixels and its resolution; the calculated zoom follows them.
    void SetViewport(QSizeF pixels, double dpi);
    // The zoom in percent actually used (100: paper at its real size on the screen).
    int CalculatedZoom() const;
    double PixelsPerMM() const;

    // Busy while a report is being generated for the viewer.
    void SetBusy(bool busy);
    bool Busy() const { return FBusy; }

    QString StatusFormat{QStringLiteral("%1 / %2")};
    std::function<void(const QString& status)> OnStatusChange;
    std::function<void(bool busy)> OnBusyChange;
    std::function<void(int pageNo)> OnPageChange;

    static constexpr double PageGapPx = 10.0;

private:
    void ReportStatus();

    int FPageNo = 0;
    int FPageCount = 0;
    QSizeF FPaperMM{210.0, 297.0};
    TReportZoomSetting FZoomSetting = zsWholePage;
    int FZoomPercentage = 100;
    QSizeF FViewport{800.0, 600.0};
    double FDpi = 96.0;
    bool FBusy = false;
};
