/*
 * Runs the preview page: it has the report rendered, shows it in a scrolling viewer and sends it
 * to a printer, a PDF file or an A0 plan. Init has to come first, because it makes the picture
 * cache, the report module and the presenter that the handlers test for. Wheel, key, zoom and page
 * input goes to the presenter or the viewer's state, and page changes come back through the
 * state's callbacks, which refresh the tool bar. The outputs share one FModule, so code that
 * changes its DeviceType or OnProgress for a run puts them back afterwards.
 */
#include "PrintPreviewForm.h"

#include "AcadExportFenster.h"
#include "KonstruktionsZeichnung.h"
#include "KonstruktionsansichtForm.h"
#include "LangResOrGerman.h"
#include "LastenAbleitung.h"
#include "PrintDialog.h"
#include "PrintJob.h"
#include "PrintOptionsForm.h"
#include "ReportPainter.h"
#include "ReportViewer.h"
#include "ScaleDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <optional>

// The viewer inside its scroll box, as the presenter sees it.
class TPrintPreviewForm::ScrollViewer final : public TPreviewViewer
{
public:
    explicit ScrollViewer(TPrintPreviewForm& page)
        : FPage(page)
    {}
    ReportViewerState& State() override { return FPage.ppViewer1->State(); }
    int ScrollY() const override { return Vertical()->value(); }
    void SetScrollY(int position) override { Vertical()->setValue(position); }
    // The scroll bar's maximum is the content height less the visible height, so adding the latter
    // gives the whole height: 1000 pixels of content in a 400 pixel window have the maximum 600,
    // and 600 + 400 is 1000 again.
    int ScrollRange() const override { return Vertical()->maximum() + ClientHeight(); }
    int ClientHeight() const override { return FPage.scrollBox->viewport()->height(); }
    int ScrollX() const override { return FPage.scrollBox->horizontalScrollBar()->value(); }
    void SetScrollX(int position) override { FPage.scrollBox->horizontalScrollBar()->setValue(position); }
    int HorizontalStep() const override { return FPage.scrollBox->horizontalScrollBar()->singleStep(); }

private:
    QScrollBar* Vertical() const { return FPage.scrollBox->verticalScrollBar(); }
    // The page owns this object through FScrollViewer, so the reference holds as long as it is
    // needed.
    TPrintPreviewForm& FPage;
};

// While the report is rendered and written for a printer or a file, which takes seconds: the dialog
// that asked for it has left the screen, the wait cursor shows, and a progress dialog follows the
// rendering and blocks the page.
class TPrintPreviewForm::BusyOutput
{
public:
    // The page's FModule must exist. Members are initialised in the order of their declaration, so
    // FPrevious has the earlier callback before the body replaces it.
    BusyOutput(TPrintPreviewForm& page, const QString& label)
        : FModule(*page.FModule)
        , FPrevious(FModule.OnProgress)
        , FProgress(label, QString(), 0, 100, &page)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FProgress.setWindowTitle(page.windowTitle());
        FProgress.setWindowModality(Qt::WindowModal);
        // Nothing here reacts to a cancel, so the dialog offers no button for it.
        FProgress.setCancelButton(nullptr);
        // By default Qt holds a progress dialog back for some seconds; with 0 it appears as soon
        // as events are processed.
        FProgress.setMinimumDuration(0);
        // A modal progress dialog handles the pending events whenever its value changes: the place of
        // the closed dialog is drawn again now, not when the file is done.
        FProgress.setValue(0);
        // Clicks and keys stay in the queue, so no handler of the page can start a second output
        // from inside this constructor.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        FModule.OnProgress = [this](int percent) {
            // Short of the end: the dialog stays until the file or the print is done.
            FProgress.setValue(std::min(percent, 99));
            if (FPrevious)
                FPrevious(percent);
        };
    }
    ~BusyOutput()
    {
        // Goes first, because the callback holds a pointer to this object and must not be called
        // once the progress dialog is gone. As a destructor this also runs when the output ends
        // with an exception.
        FModule.OnProgress = FPrevious;
        FProgress.reset();
        QApplication::restoreOverrideCursor();
    }
    // A copy would restore the callback and the cursor a second time, and OnProgress would still
    // point to the first object.
    BusyOutput(const BusyOutput&) = delete;
    BusyOutput& operator=(const BusyOutput&) = delete;

private:
    TDataModule_Report& FModule;
    const std::function<void(int)> FPrevious;
    QProgressDialog FProgress;
};

namespace {

// The wait cursor while it lives.
class TWaitCursor
{
public:
    // Qt keeps override cursors on a stack, so these guards may nest, but each one has to take off
    // exactly the cursor it put on; hence no copies.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The button belongs to bar, and the order of the calls is the order on the tool bar.
QToolButton* ToolButton(QWidget* bar, QHBoxLayout* layout, const QString& name, const QString& text,
                        int width = 23)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setFixedSize(width, 22);
    button->setAutoRaise(true);
    layout->addWidget(button);
    return button;
}

QLineEdit* Edit(QWidget* bar, QHBoxLayout* layout, const QString& name, int width)
{
    auto* edit = new QLineEdit(bar);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    edit->setMaxLength(5);
    // The Tab key does not stop at the field; it takes the focus by a click only.
    edit->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(edit);
    return edit;
}

} // namespace

// FTexts points to the form's own table at first, so it is usable before Init brings another one.
// FPresenter is still empty after the constructor, which is why the handlers connected here test
// it.
TPrintPreviewForm::TPrintPreviewForm(QWidget* owner)
    : TMainPage(owner)
    , FOwnTexts(std::make_unique<TLangList>())
    , FTexts(FOwnTexts.get())
{
    pnlPreviewBar = new QWidget(this);
    pnlPreviewBar->setFixedHeight(26);
    auto* bar = new QHBoxLayout(pnlPreviewBar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(1);
    spbPreviewPrint = ToolButton(pnlPreviewBar, bar, QStringLiteral("spbPreviewPrint"), QStringLiteral("P"));
    spbPreviewPrint->setCursor(Qt::PointingHandCursor);
    spbPDF = ToolButton(pnlPreviewBar, bar, QStringLiteral("spbPDF"), QStringLiteral("PDF"), 30);
    btnExportToDWG = ToolButton(pnlPreviewBar, bar, QStringLiteral("btnExportToDWG"), QStringLiteral("A"));
    btnExportToDWG->setToolTip(QStringLiteral("Export nach AutoCad"));
    btnPrintA0 = ToolButton(pnlPreviewBar, bar, QStringLiteral("btnPrintA0"), QStringLiteral("A0"));
    btnPrintA0->setToolTip(QStringLiteral("Konstruktionsansicht auf A0"));
    spbPreviewWhole =
        ToolButton(pnlPreviewBar, bar, QStringLiteral("spbPreviewWhole"), QStringLiteral("[ ]"));
    spbPreviewWidth = ToolButton(pnlPreviewBar, bar, QStringLiteral("spbPreviewWidth"), QStringLiteral("<>"));
    spbPreview100Percent =
        ToolButton(pnlPreviewBar, bar, QStringLiteral("spbPreview100Percent"), QStringLiteral("1:1"));
    for (QToolButton* zoom : {spbPreviewWhole, spbPreviewWidth, spbPreview100Percent})
        zoom->setCheckable(true);
    mskPreviewPercentage = Edit(pnlPreviewBar, bar, QStringLiteral("mskPreviewPercentage"), 50);
    spbPreviewFirst = ToolButton(pnlPreviewBar, bar, QStringLiteral("spbPreviewFirst"), QStringLiteral("|<"));
    spbPreviewPrior = ToolButton(pnlPreviewBar, bar, QStringLiteral("spbPreviewPrior"), QStringLiteral("<"));
    mskPreviewPage = Edit(pnlPreviewBar, bar, QStringLiteral("mskPreviewPage"), 37);
    spbPreviewNext = ToolButton(pnlPreviewBar, bar, QStringLiteral("spbPreviewNext"), QStringLiteral(">"));
    spbPreviewLast = ToolButton(pnlPreviewBar, bar, QStringLiteral("spbPreviewLast"), QStringLiteral(">|"));
    bar->addSpacing(10);
    spbOptions = ToolButton(pnlPreviewBar, bar, QStringLiteral("spbOptions"), QStringLiteral("..."));
    bar->addStretch();

    scrollBox = new QScrollArea(this);
    scrollBox->setBackgroundRole(QPalette::Dark);
    scrollBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrollBox->verticalScrollBar()->setSingleStep(TPrintPreviewPresenter::VerticalStep);
    ppViewer1 = new ReportViewer;
    ppViewer1->SetViewportWidget(scrollBox->viewport());
    // The scroll area takes ownership of the viewer. It does not resize its widget by default, so
    // LayoutViewer has to set the size.
    scrollBox->setWidget(ppViewer1);
    StatusBar = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlPreviewBar);
    layout->addWidget(scrollBox, 1);
    layout->addWidget(StatusBar);

    FScrollViewer = std::make_unique<ScrollViewer>(*this);
    ReportViewerState& state = ppViewer1->State();
    state.OnPageChange = [this](int) { ppViewerPageChange(); };
    state.OnBusyChange = [this](bool busy) { ppViewer1PrintStateChange(busy); };
    ShowError = [this](const QString& message) { QMessageBox::warning(this, windowTitle(), message); };

    connect(spbPreviewPrint, &QToolButton::clicked, this, [this] { spbPreviewPrintClick(); });
    connect(spbPDF, &QToolButton::clicked, this, [this] { spbPDFClick(); });
    connect(btnExportToDWG, &QToolButton::clicked, this, [this] { btnExportToDWGClick(); });
    connect(btnPrintA0, &QToolButton::clicked, this, [this] { btnPrintA0Click(); });
    connect(spbOptions, &QToolButton::clicked, this, [this] { spbOptionsClick(); });
    const std::pair<QToolButton*, TReportZoomSetting> zooms[] = {
        {spbPreviewWhole, zsWholePage}, {spbPreviewWidth, zsPageWidth}, {spbPreview100Percent, zsPercentage}};
    // The init capture copies the setting, since C++17 does not let a lambda capture a structured
    // binding by its name.
    for (const auto& [button, setting] : zooms)
        connect(button, &QToolButton::clicked, this, [this, setting = setting] {
            if (FPresenter)
                ShowZoom(FPresenter->ZoomButton(setting));
        });
    // Makes a click handler from a paging method of the viewer's state. The method's result is
    // dropped; the fields of the tool bar follow through OnPageChange.
    auto page = [this](bool (ReportViewerState::*turn)()) {
        return [this, turn] { (ppViewer1->State().*turn)(); };
    };
    connect(spbPreviewFirst, &QToolButton::clicked, this, page(&ReportViewerState::FirstPage));
    connect(spbPreviewPrior, &QToolButton::clicked, this, page(&ReportViewerState::PriorPage));
    connect(spbPreviewNext, &QToolButton::clicked, this, page(&ReportViewerState::NextPage));
    connect(spbPreviewLast, &QToolButton::clicked, this, page(&ReportViewerState::LastPage));
    // The presenter's answer replaces what was typed, so the field shows the text the presenter
    // made of it.
    connect(mskPreviewPage, &QLineEdit::returnPressed, this, [this] {
        if (FPresenter)
            mskPreviewPage->setText(FPresenter->PageEntered(mskPreviewPage->text()));
    });
    connect(mskPreviewPercentage, &QLineEdit::returnPressed, this, [this] {
        if (FPresenter)
            ShowZoom(FPresenter->ZoomEntered(mskPreviewPercentage->text()));
    });
}

TPrintPreviewForm::~TPrintPreviewForm()
{
    // The viewer's state reports to this page while it is destroyed; nothing may reach it then.
    ppViewer1->State().OnPageChange = nullptr;
    ppViewer1->State().OnBusyChange = nullptr;
}

// Sets the page up in order of dependence: the drawing view, its picture cache, the module and the
// presenter, then the project's data and the first rendering. Without a project it stops after the
// texts, and the page stays empty.
void TPrintPreviewForm::Init(QWidget* TabSheet, const TPageContext& Context)
{
    // The click on the tab is answered at once, before the drawing scale's picture is rendered.
    std::optional<TWaitCursor> wait(std::in_place);
    EmbedInto(TabSheet);
    if (Context.Texts)
        FTexts = Context.Texts;
    FProjectData = Context.Project;
    FProjectFolder = Context.ProjectFolder;
    // A view that is set already is kept on a later Init, while the cache and the module are made
    // anew. If Context.Konstruktion is null or another kind of page, the cast gives null; with no
    // view there is no cache, and the module gets a null KonstruktionsView.
    if (!FKonstruktionsansicht)
        if (auto* seite = dynamic_cast<TKonstruktionsansichtForm*>(Context.Konstruktion))
            if (TKonstruktionsAnsicht* ansicht = seite->KonstruktionsAnsicht()) {
                FSeitenansicht = std::make_unique<TKonstruktionsZeichnung>(*ansicht);
                FKonstruktionsansicht = FSeitenansicht.get();
            }
    // The preview, the PDF, the printer and the A0 plan share the drawings rendered once.
    if (FKonstruktionsansicht)
        FZeichnungen = std::make_unique<TReportPictureCache>(*FKonstruktionsansicht);
    // Comes after FTexts has its value for this Init, because the module and the presenter are
    // handed the table it points to.
    FModule = std::make_unique<TDataModule_Report>(*FTexts);
    FModule->Language = Context.Language;
    FModule->KonstruktionsView = FZeichnungen.get();
    FPresenter = std::make_unique<TPrintPreviewPresenter>(*FScrollViewer, *FTexts);
    LoadResourceStrings();
    if (!FProjectData)
        return;
    // The drawing limit: the whole building on one page for a simple calculation, else as chosen.
    const THausParameterList house = FProjectData->getHausparameter();
    if (FZeichnungen) {
        if (FProjectData->getPlanungsparameter().GetIsSimpleCalculation()) {
            FZeichnungen->SetDefaultDrawingLimit(TPrintPreviewPresenter::DrawingLimitFor(
                house.GetGebaeudelaenge(), house.GetGebaeudebreite()));
        } else {
            TfrmScaledialog dialog(this, FTexts);
            dialog.init(FZeichnungen.get(), house.GetGebaeudelaenge(), house.GetGebaeudebreite());
            // The dialog waits for the user, so the wait cursor has to go before it opens.
            wait.reset();
            if (dialog.exec() == QDialog::Accepted)
                FZeichnungen->SetDefaultDrawingLimit(dialog.Limit());
        }
    }
    // Ends the wait where no scale dialog was shown; on an optional that is already empty it does
    // nothing. PrintToScreen sets a wait cursor of its own.
    wait.reset();
    // The report prints the loads the inputs give, as the calculation takes them.
    LastenAbleitung::Schreiben(*FProjectData);
    // Project and configuration have to be set before the two calls below: NotifyChange reads
    // CurKonfiguration, and PrintToScreen renders from the module.
    FModule->CurProject = FProjectData;
    FModule->CurKonfiguration = TPrintPreviewPresenter::SelectedKonfiguration(*FProjectData);
    NotifyChange();
    PrintToScreen();
}

// Tells the owner whether a configuration is selected. It does nothing before Init has made the
// module or when no callback is set.
void TPrintPreviewForm::NotifyChange()
{
    if (OnTabVisible && FModule)
        OnTabVisible(FModule->CurKonfiguration.has_value());
}

void TPrintPreviewForm::LoadResourceStrings()
{
    const TLangList& texts = *FTexts;
    // A text missing from the table (the English one lacks some) falls back to the German one, so
    // that no button is left without its hint.
    const auto res = [&texts](std::int32_t Id, const char* German) {
        return LangResOrGerman(&texts, Id, German);
    };
    setWindowTitle(res(100157, "Druckvorschau"));
    struct THint
    {
        QToolButton* Button;
        std::int32_t Id;
        const char* German;
    };
    // The DWG and A0 buttons are not in this table and keep the fixed hints from the constructor.
    const THint hints[] = {
        {spbPreviewPrint, 1143022, "Drucken"},     {spbPDF, 100295, "Export zu PDF"},
        {spbPreviewWhole, 1143030, "Ganze Seite"}, {spbPreviewWidth, 1143031, "Seitenbreite"},
        {spbPreview100Percent, 1143001, "100 %"},  {spbPreviewFirst, 1143013, "Erste"},
        {spbPreviewLast, 1143014, "Letzte"},       {spbPreviewNext, 1143015, "Nächste"},
        {spbPreviewPrior, 1143029, "Vorherige"},   {spbOptions, 100447, "Optionen"},
    };
    for (const THint& hint : hints)
        hint.Button->setToolTip(res(hint.Id, hint.German));
}

// Renders the report anew for the screen and shows its first page. A caller that wants to stay on
// a page has to save its number, as RefreshPreview does.
void TPrintPreviewForm::PrintToScreen()
{
    if (!FModule)
        return;
    const TWaitCursor wait;
    // The preparation reports its progress in a dialog of its own while the report renders.
    QProgressDialog progress(FTexts->getRes(100181), FTexts->getRes(1100007), 0, 100, this);
    progress.setWindowTitle(FTexts->getRes(100157));
    progress.setMinimumDuration(0);
    progress.setValue(20);
    // Kept as a copy, so that the new callback can pass the progress on and the guard below can
    // put the old one back.
    const std::function<void(int)> previous = FModule->OnProgress;
    FModule->OnProgress = [&progress, previous](int percent) {
        progress.setValue(percent);
        if (previous)
            previous(percent);
    };
    // The callback refers to the local progress dialog, so it must be gone on every way out, an
    // exception while rendering included. The guard is declared after the dialog and therefore
    // runs before the dialog is destroyed.
    const auto restore = qScopeGuard([&] { FModule->OnProgress = previous; });
    FModule->DeviceType = rdScreen;
    ppViewer1->Preview(FModule->MS_Report());
    DrawingsDone();
    progress.setValue(100);
    ppViewer1->State().FirstPage();
    // Needs the new document, whose paper size decides how large the viewer gets.
    LayoutViewer();
    // Called directly as well, so that the fields and the status line are filled even if FirstPage
    // reports no change.
    ppViewerPageChange();
}

// Has the picture cache restore its switches when a rendering is over. The preview, the print and
// the PDF of a report never previewed call it after generating; a new path that generates has to
// do the same.
void TPrintPreviewForm::DrawingsDone()
{
    if (FZeichnungen)
        FZeichnungen->RestoreSwitches();
}

void TPrintPreviewForm::PrintToPrinter()
{
    if (FModule)
        Print(FModule->MS_Report(), false);
}

void TPrintPreviewForm::RefreshPreview()
{
    // Read before PrintToScreen, which goes back to the first page.
    const int page = ppViewer1->State().PageNo();
    PrintToScreen();
    ppViewer1->State().GotoPage(page);
}

void TPrintPreviewForm::spbPreviewPrintClick()
{
    PrintToPrinter();
}

// Asks for the request, makes the printer, generates the pages for it and hands both to
// PrintJob::Run. False means either a cancelled dialog, which shows no message, or a failed print,
// which has been reported through ShowError.
bool TPrintPreviewForm::Print(Report& report, bool a0)
{
    // The system's own prints allow no file output; the PDF printer writes a file all the same.
    // The dialog comes first: the printer's pictures take seconds to render, and the report has the
    // pages the preview shows.
    TPrintRequest request;
    request.RequestedPage = ppViewer1->State().PageNo();
    // The A0 plan is generated only after the dialog, so there is no page count to offer for it
    // yet and 0 is passed.
    request.PageCount = a0 ? 0 : int(ppViewer1->Document().Pages.size());
    const bool accepted = RunPrintDialog ? RunPrintDialog(request) : [&] {
        TppPrintDialog2009 dialog(*FTexts, request, this);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!accepted)
        return false;
    // Made before the rendering, because the A0 plan takes its paper from it. It is null when the
    // request prints to a file.
    const std::unique_ptr<QPrinter> printer = PrintJob::MakePrinter(request);
    QString error;
    bool printed = false;
    {
        // The enclosing block ends before the error is shown, so the progress dialog and the wait
        // cursor are gone when the message opens.
        BusyOutput busy(*this, LangResOrGerman(FTexts, 1143024, "Drucke"));
        ReportDocument document;
        // The paper has to be set before GenerateA0; without a printer the report keeps its own.
        // fullRect follows the orientation and leaves the margins out, so A0 in landscape gives
        // 1189 by 841 mm.
        if (a0) {
            // The plan fills the paper chosen for it.
            if (printer)
                report.Setup.PaperMM = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
            document = FModule->GenerateA0();
        } else {
            // The module is shared with the preview, so the device type is switched for this one
            // call only.
            FModule->DeviceType = rdPrinter;
            document = FModule->Generate();
            FModule->DeviceType = rdScreen;
        }
        DrawingsDone();
        printed = PrintJob::Run(document, request, printer.get(), &error);
    }
    if (!printed)
        ShowError(error);
    return printed;
}

// Writes the report into a PDF file. The pages of the preview are used again if there are some;
// otherwise the report is generated first, and in both cases a background thread draws the file
// while this method waits for its result.
void TPrintPreviewForm::spbPDFClick()
{
    if (!FModule)
        return;
    const QString file = AskPdfFileName ? AskPdfFileName() : [this] {
        QFileDialog dialog(this, QStringLiteral("Speicherort wählen"),
                           ProjectFolder() + QStringLiteral("/Report.pdf"),
                           QStringLiteral("Adobe Acrobat (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an ending gets one: Plan becomes Plan.pdf.
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }();
    // An empty name stands for a cancelled dialog, so this is no error.
    if (file.isEmpty())
        return;
    QString error;
    {
        // The pages the preview shows, each drawing as rendered, are the pages a report made anew would
        // have: the file is drawn on another thread while the page under the closed dialog and the
        // progress are drawn here. A report never previewed is made first.
        const bool previewed = !ppViewer1->Document().Pages.empty();
        // For a previewed report the thread starts before BusyOutput, so the file is already being
        // drawn while the page is repainted. The thread works with a pointer into FModule, so the
        // module must stay in place until drawn.result() has returned.
        QFuture<QString> drawn;
        if (previewed)
            drawn = ReportPainter::WritePdfInBackground(FModule->ForDevice(ppViewer1->Document(), rdPDF),
                                                        file, &FModule->PdfJpegs());
        BusyOutput busy(*this, LangResOrGerman(FTexts, 100295, "Export zu PDF"));
        // Nothing is left to render here, so the bar goes straight to 90 and stays there until the
        // file is done.
        if (previewed) {
            if (FModule->OnProgress)
                FModule->OnProgress(90);
        } else {
            FModule->DeviceType = rdPDF;
            const ReportDocument document = FModule->Generate();
            FModule->DeviceType = rdScreen;
            DrawingsDone();
            drawn = ReportPainter::WritePdfInBackground(document, file, &FModule->PdfJpegs());
        }
        // Written to a temporary file and renamed when whole: a failure leaves an existing file intact.
        error = drawn.result();
    }
    // The writer reports success as an empty string. The message comes after the block, when
    // BusyOutput has removed its dialog and cursor.
    if (!error.isEmpty())
        ShowError(error);
}

// The flag has to go with reportA0: it makes Print call GenerateA0 and set the chosen paper on
// that report.
void TPrintPreviewForm::btnPrintA0Click()
{
    if (FModule)
        Print(FModule->reportA0(), true);
}

// Asks the callback on each call, so a project folder that changes later is followed; without a
// callback it is the user's documents folder.
QString TPrintPreviewForm::ProjectFolder() const
{
    return FProjectFolder ? FProjectFolder()
                          : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void TPrintPreviewForm::btnExportToDWGClick()
{
    if (!FProjectData)
        return;
    // With AcadDialoge set, the export runs on those dialogs and no export window of this page is
    // opened.
    if (AcadDialoge)
        TAcadExportPresenter().Export(*FProjectData, *AcadDialoge);
    else
        TAcadExportFenster::Exportieren(this, *FProjectData, FTexts, ProjectFolder());
}

void TPrintPreviewForm::spbOptionsClick()
{
    if (!FModule || !FModule->CurProject)
        return;
    const TProjektInfos header = FModule->CurProject->getProjectInfos();
    TPrintOptionsChoice choice = PrintOptions::Load(header);
    // Either way choice is changed only for an accepted dialog; after a cancel it is not used any
    // further.
    const bool accepted = RunOptionsDialog ? RunOptionsDialog(choice) : [&] {
        TPrintOptionsForm dialog(*FTexts, this);
        dialog.SetChoice(choice);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice = dialog.Choice();
        return true;
    }();
    // Apply must not run after a cancel. It returns false when just the defaults were stored,
    // which saves a new rendering.
    if (accepted && PrintOptions::Apply(header, choice))
        RefreshPreview();
}

// A negative delta, such as -120 for one notch towards the user, goes down and a positive one goes
// up. A purely horizontal turn has y = 0 and returns true without moving anything.
bool TPrintPreviewForm::PageWheel(QWheelEvent* Event)
{
    if (!FPresenter)
        return false;
    if (Event->angleDelta().y() < 0)
        return FPresenter->WheelDown();
    if (Event->angleDelta().y() > 0)
        return FPresenter->WheelUp();
    return true;
}

bool TPrintPreviewForm::PageKeyDown(QKeyEvent* Event)
{
    // Before Init there is no presenter, and the key is returned as not handled.
    return FPresenter && FPresenter->KeyDown(Event->key());
}

void TPrintPreviewForm::ppViewerPageChange()
{
    // The constructor connects this to the viewer's state before Init makes the presenter, so a
    // call may come too early.
    if (!FPresenter)
        return;
    mskPreviewPage->setText(FPresenter->PageText());
    mskPreviewPercentage->setText(FPresenter->ZoomText());
    StatusBar->setText(FPresenter->StatusText());
    ppViewer1->update();
}

void TPrintPreviewForm::ppViewer1PrintStateChange(bool busy)
{
    // While rendering, nothing may start a second rendering: the tool bar goes too.
    pnlPreviewBar->setEnabled(!busy);
    const Qt::CursorShape shape = busy ? Qt::WaitCursor : Qt::ArrowCursor;
    // The casts give the list a single element type, without which the loop would not compile.
    for (QWidget* widget :
         {pnlPreviewBar, static_cast<QWidget*>(ppViewer1), static_cast<QWidget*>(StatusBar)})
        widget->setCursor(shape);
    // Lets the disabled bar and the new cursor be painted before the rendering occupies the
    // thread; user input stays queued.
    if (busy)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// FPresenter must exist; both callers test it. A click toggles a checkable button by itself, so a
// second click would release the active zoom; setting all three from the presenter puts that
// right. With no button pressed the optional is empty, equals none of the settings, and all three
// are released.
void TPrintPreviewForm::ShowZoom(const QString& zoom)
{
    const std::optional<TReportZoomSetting> pressed = FPresenter->PressedZoomButton();
    spbPreviewWhole->setChecked(pressed == zsWholePage);
    spbPreviewWidth->setChecked(pressed == zsPageWidth);
    spbPreview100Percent->setChecked(pressed == zsPercentage);
    LayoutViewer();
    mskPreviewPercentage->setText(zoom);
}

void TPrintPreviewForm::LayoutViewer()
{
    // The viewer is as large as the zoomed page with its margins, at least as the visible part.
    ppViewer1->UpdateViewport();
    // Read after UpdateViewport, as a zoom that fits the page or its width depends on the visible
    // size.
    const ReportViewerState& state = ppViewer1->State();
    const QSizeF paper = ppViewer1->Document().Setup.PaperMM * state.PixelsPerMM();
    const QSize visible = scrollBox->viewport()->size();
    const int gap = int(2 * ReportViewerState::PageGapPx);
    // With 4 pixels per mm and a gap of 20, a page 210 mm wide needs 860 pixels. In a viewport of
    // 1000 the viewer gets 1000 and fills it; in one of 600 it gets 860 and the scroll bar covers
    // the rest.
    ppViewer1->resize(std::max(visible.width(), int(paper.width()) + gap),
                      std::max(visible.height(), int(paper.height()) + gap));
    ppViewer1->update();
}
