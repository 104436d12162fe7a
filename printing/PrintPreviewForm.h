#pragma once

// The print preview page of the main window's tab 9: the full report of the project and its selected
// configuration on the screen, with printing, PDF, the A0 plan, the drawing export, the zoom and page
// controls and the print options. Its decisions are TPrintPreviewPresenter's.

#include "AcadExport.h"
#include "DataModuleReport.h"
#include "MainPage.h"
#include "PrintDialogPresenter.h"
#include "PrintOptions.h"
#include "PrintPreviewPresenter.h"
#include "ReportPictureCache.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class ReportViewer;

class TPrintPreviewForm : public TMainPage
{
public:
    explicit TPrintPreviewForm(QWidget* owner = nullptr);
    ~TPrintPreviewForm() override;

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void NotifyChange() override;
    void LoadResourceStrings() override;
    bool PageWheel(QWheelEvent* Event) override;
    bool PageKeyDown(QKeyEvent* Event) override;

    // The construction view the drawings are taken from, before Init; without one Init takes the
    // view of the window's construction page, and without that the report has no drawings.
    void SetKonstruktionsansicht(TReportDrawingView* view) { FKonstruktionsansicht = view; }
    void PrintToScreen();
    void PrintToPrinter();
    // Renders again and shows the page shown before.
    void RefreshPreview();

    void spbPreviewPrintClick();
    void spbPDFClick();
    void btnPrintA0Click();
    // The drawing export of the selected configuration as a DXF file.
    void btnExportToDWGClick();
    void spbOptionsClick();

    TDataModule_Report& Module() { return *FModule; }
    // The drawings the page took from the construction view; nullptr without a view.
    const TReportPictureCache* Zeichnungen() const { return FZeichnungen.get(); }
    TPrintPreviewPresenter& Presenter() { return *FPresenter; }
    ReportViewer& Viewer() { return *ppViewer1; }

    // Replaceable for tests: the PDF file name (empty: cancelled), the print dialog and the options
    // dialog (false: cancelled), and where messages go.
    std::function<QString()> AskPdfFileName;
    std::function<bool(TPrintRequest& request)> RunPrintDialog;
    std::function<bool(TPrintOptionsChoice& choice)> RunOptionsDialog;
    std::function<void(const QString& message)> ShowError;
    // The drawing export's save dialog, paper-size form and messages (the planner's windows when none).
    TAcadExportDialoge* AcadDialoge = nullptr;

    QWidget* pnlPreviewBar = nullptr;
    QToolButton* spbPreviewPrint = nullptr;
    QToolButton* spbPDF = nullptr;
    QToolButton* btnExportToDWG = nullptr;
    QToolButton* btnPrintA0 = nullptr;
    QToolButton* spbPreviewWhole = nullptr;
    QToolButton* spbPreviewWidth = nullptr;
    QToolButton* spbPreview100Percent = nullptr;
    QLineEdit* mskPreviewPercentage = nullptr;
    QToolButton* spbPreviewFirst = nullptr;
    QToolButton* spbPreviewPrior = nullptr;
    QLineEdit* mskPreviewPage = nullptr;
    QToolButton* spbPreviewNext = nullptr;
    QToolButton* spbPreviewLast = nullptr;
    QToolButton* spbOptions = nullptr;
    QScrollArea* scrollBox = nullptr;
    ReportViewer* ppViewer1 = nullptr;
    QLabel* StatusBar = nullptr;

private:
    class ScrollViewer;
    class BusyOutput;
    void ppViewerPageChange();
    void ppViewer1PrintStateChange(bool busy);
    void ShowZoom(const QString& zoom);
    void LayoutViewer();
    bool Print(Report& report, bool a0);
    // After a report: the construction view gets back the switches its drawings changed.
    void DrawingsDone();

    std::unique_ptr<TLangList> FOwnTexts;
    const TLangList* FTexts = nullptr;
    TProjectData* FProjectData = nullptr;
    std::function<QString()> FProjectFolder;
    // Where file dialogs start: the project's folder, the documents folder without a window.
    QString ProjectFolder() const;
    TReportDrawingView* FKonstruktionsansicht = nullptr;
    std::unique_ptr<TReportDrawingView> FSeitenansicht;
    // The drawings of the view, rendered once for the page.
    std::unique_ptr<TReportPictureCache> FZeichnungen;
    std::unique_ptr<TDataModule_Report> FModule;
    std::unique_ptr<ScrollViewer> FScrollViewer;
    std::unique_ptr<TPrintPreviewPresenter> FPresenter;
};
