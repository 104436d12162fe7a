// The print preview page and its dialogs as widgets, on a sample project with a calculated
// configuration: rendering, paging, options, PDF and printing into a PDF file read back with
// pdftotext; the print dialog, the options dialog and the drawing-scale dialog.
#include "PrintPreviewForm.h"
#include "CalcTestSupport.h"
#include "ListImage.h"
#include "PdfPages.h"
#include "PrintDialog.h"
#include "PrintJob.h"
#include "PrintOptionsForm.h"
#include "PrintingTestTexts.h"
#include "PythonCheck.h"
#include "RecordingDrawingView.h"
#include "ReportViewer.h"
#include "ScaleDialog.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

namespace {

class PrintPreviewFormTest : public GermanLocaleTest
{
protected:
    void SetUp() override
    {
        GermanLocaleTest::SetUp();
        project = LoadSample(GableSample);
        TProjektInfos header = project->getProjectInfos();
        header.SetBauBezeichnung(QStringLiteral("Musterhaus"));
        header.SetPrintLangausdruck(true);
        header.SetPrintMitStatik(true);
        header.SetPrintTitelBlatt(true);
        TNoProgress quiet;
        ASSERT_EQ(project->getKonfigurationen().LoadFromPackage(SolarCalculation::CalcAllPosibilities(
                      SolarCalculation::RequestPackage(*project), 1, 0, quiet)),
                  ListImage::lrRead);
        ASSERT_GT(project->getKonfigurationen().Count(), 0);
        project->getKonfigurationen().getItem(0).SetSelected(true);
        page.SetKonstruktionsansicht(&view);
        page.OnTabVisible = [this](bool visible) { tabVisible = visible; };
        page.ShowError = [this](const QString& message) { errors << message; };
        // A simple calculation asks for no drawing scale.
        project->getPlanungsparameter().SetIsSimpleCalculation(true);
    }
    void Init()
    {
        TPageContext context;
        context.Project = project.get();
        context.Texts = &texts;
        page.Init(&sheet, context);
    }
    int Pages() { return int(page.Viewer().Document().Pages.size()); }

    TCalcFolders folders;
    TLangList texts = GermanReportTexts();
    std::unique_ptr<TProjectData> project;
    TRecordingDrawingView view;
    QWidget sheet;
    TPrintPreviewForm page;
    std::optional<bool> tabVisible;
    QStringList errors;
};

} // namespace

TEST_F(PrintPreviewFormTest, RendersTheSelectedConfigurationAndPages)
{
    Init();
    EXPECT_EQ(tabVisible, true);
    EXPECT_EQ(view.Limit, 8000 + 0) << "the whole building on one page";
    ASSERT_GE(Pages(), 5);
    EXPECT_EQ(page.StatusBar->text(), QStringLiteral("Seite 1 von %1").arg(Pages()));
    EXPECT_EQ(page.mskPreviewPage->text(), QStringLiteral("1"));
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_TRUE(page.PageKeyDown(&pageDown));
    EXPECT_EQ(page.StatusBar->text(), QStringLiteral("Seite 2 von %1").arg(Pages()));
    // A page the report does not have leaves the viewer and the edit on page 2.
    page.mskPreviewPage->setText(QStringLiteral("abc"));
    emit page.mskPreviewPage->returnPressed();
    EXPECT_EQ(page.mskPreviewPage->text(), QStringLiteral("2"));
    page.mskPreviewPercentage->setText(QStringLiteral("250"));
    emit page.mskPreviewPercentage->returnPressed();
    EXPECT_EQ(page.Viewer().State().ZoomSetting(), zsPercentage);
    EXPECT_FALSE(page.spbPreviewWhole->isChecked());
    EXPECT_GT(page.Viewer().height(), page.scrollBox->viewport()->height());
    // The drawing export's button is there for it to hook into.
    EXPECT_EQ(page.btnExportToDWG->text(), QStringLiteral("A"));

    // Without a selected configuration the tab hides.
    project->getKonfigurationen().getItem(0).SetSelected(false);
    QWidget otherSheet;
    TPrintPreviewForm other;
    bool shown = true;
    other.OnTabVisible = [&](bool visible) { shown = visible; };
    TPageContext context;
    context.Project = project.get();
    context.Texts = &texts;
    other.Init(&otherSheet, context);
    EXPECT_FALSE(shown);
}

TEST_F(PrintPreviewFormTest, BusyRenderingLocksTheToolBar)
{
    std::vector<bool> enabledWhileRendering;
    Init();
    page.Module().OnProgress = [&](int) { enabledWhileRendering.push_back(page.pnlPreviewBar->isEnabled()); };
    page.RefreshPreview();
    ASSERT_FALSE(enabledWhileRendering.empty());
    EXPECT_EQ(std::count(enabledWhileRendering.begin(), enabledWhileRendering.end(), true), 0);
    EXPECT_TRUE(page.pnlPreviewBar->isEnabled());
}

TEST_F(PrintPreviewFormTest, OptionsRenderAgainOnTheShownPage)
{
    Init();
    const int before = Pages();
    page.Viewer().State().GotoPage(4);
    int asked = 0;
    page.RunOptionsDialog = [&](TPrintOptionsChoice& choice) {
        ++asked;
        choice.TitelBlatt = false;
        return true;
    };
    page.spbOptionsClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Pages(), before - 1);
    EXPECT_EQ(page.Viewer().State().PageNo(), 4);
    EXPECT_EQ(page.StatusBar->text(), QStringLiteral("Seite 4 von %1").arg(Pages()));
    // Cancel changes nothing.
    page.RunOptionsDialog = [](TPrintOptionsChoice& choice) {
        choice.Variante = avKurz;
        return false;
    };
    page.spbOptionsClick();
    EXPECT_TRUE(project->getProjectInfos().GetPrintLangausdruck());
}

TEST_F(PrintPreviewFormTest, PdfAndPrintIntoAFileShowTheReport)
{
    Init();
    const QString pdf = folders.Path() + QStringLiteral("/Report.pdf");
    page.AskPdfFileName = [&] { return pdf; };
    page.spbPDFClick();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Musterhaus"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2 von")));
    EXPECT_TRUE(text.contains(page.Module().FBOMRecordArray.front().ItemNo));

    // A file that cannot be written is reported and the existing one stays whole.
    page.AskPdfFileName = [&] { return folders.Path() + QStringLiteral("/no/such/folder/Report.pdf"); };
    const qint64 size = QFile(pdf).size();
    page.spbPDFClick();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(QFile(pdf).size(), size);

    // Printing on the PDF printer gives the same pages.
    const QString printed = folders.Path() + QStringLiteral("/printed.pdf");
    page.RunPrintDialog = [&](TPrintRequest& request) {
        request.PrinterName = QString::fromLatin1(TPrintDialogPresenter::PdfPrinter);
        request.FileName = printed;
        return true;
    };
    page.spbPreviewPrintClick();
    const QString printedText = PdfText(printed);
    EXPECT_EQ(printedText.count(QStringLiteral("Seite ")), text.count(QStringLiteral("Seite ")));
    EXPECT_TRUE(printedText.contains(QStringLiteral("Musterhaus")));
    // Odd pages only.
    page.RunPrintDialog = [&](TPrintRequest& request) {
        request.PrinterName = QString::fromLatin1(TPrintDialogPresenter::PdfPrinter);
        request.FileName = printed;
        request.PrintWhat = pwOdd;
        return true;
    };
    page.spbPreviewPrintClick();
    EXPECT_TRUE(PdfText(printed).contains(QStringLiteral("Seite 3 von")));
    EXPECT_FALSE(PdfText(printed).contains(QStringLiteral("Seite 2 von")));
}

// The click on the tab is answered with the wait cursor before the scale dialog's picture is
// rendered; the dialog itself waits for the user under the arrow, and the set-up after its OK shows
// the wait cursor again.
TEST_F(PrintPreviewFormTest, TheWaitCursorShowsWhileWorkingAndNotOverTheScaleDialog)
{
    // Forwards to the recording view, noting the cursor each picture is drawn under.
    class TCursorView final : public TReportDrawingView
    {
    public:
        explicit TCursorView(TRecordingDrawingView& view)
            : FView(view)
        {}
        void SetShow(TKonstruktionsSchalter group, bool visible) override { FView.SetShow(group, visible); }
        bool IsShown(TKonstruktionsSchalter group) const override { return FView.IsShown(group); }
        std::vector<bool> DisplayState() const override { return FView.DisplayState(); }
        void SetUpVector(const QVector3D& up) override { FView.SetUpVector(up); }
        void Zoom_Alles() override { FView.Zoom_Alles(); }
        void Draw() override { FView.Draw(); }
        QImage DrawPicture(QSize size) override
        {
            Note();
            return FView.DrawPicture(size);
        }
        std::vector<QImage> DrawTiles(QSize tile, int cols, int rows) override
        {
            Note();
            return FView.DrawTiles(tile, cols, rows);
        }
        int DefaultDrawingLimit() const override { return FView.DefaultDrawingLimit(); }
        void SetDefaultDrawingLimit(int limit) override { FView.SetDefaultDrawingLimit(limit); }
        std::vector<std::optional<Qt::CursorShape>> Cursors;

    private:
        void Note()
        {
            const QCursor* cursor = QApplication::overrideCursor();
            Cursors.push_back(cursor ? std::optional(cursor->shape()) : std::nullopt);
        }
        TRecordingDrawingView& FView;
    };
    TCursorView cursors(view);
    TPrintPreviewForm asking;
    asking.SetKonstruktionsansicht(&cursors);
    project->getPlanungsparameter().SetIsSimpleCalculation(false);
    std::optional<std::optional<Qt::CursorShape>> underTheDialog;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TfrmScaledialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const QCursor* cursor = QApplication::overrideCursor();
        underTheDialog = cursor ? std::optional(cursor->shape()) : std::nullopt;
        dialog->accept();
    });
    TPageContext context;
    context.Project = project.get();
    context.Texts = &texts;
    asking.Init(&sheet, context);
    ASSERT_TRUE(underTheDialog.has_value());
    EXPECT_EQ(*underTheDialog, std::nullopt);
    // The dialog's picture and the report's drawings.
    ASSERT_GE(cursors.Cursors.size(), 2u);
    for (const std::optional<Qt::CursorShape>& cursor : cursors.Cursors)
        EXPECT_EQ(cursor, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The drawings take most of a large roof's report: the PDF, the printer and a refreshed preview
// take those the preview rendered; the A0 plan, of its own size, is rendered once.
TEST_F(PrintPreviewFormTest, TheDrawingsAreRenderedOnceForThePage)
{
    // As the construction page leaves them for printing: switches the first drawings leave alone.
    for (const TKonstruktionsSchalter group : {ksVerbinder, ksRails, ksXRails, ksHakenMarkierung})
        view.Shown[group] = true;
    Init();
    const auto drawn = [this] {
        return int(std::count_if(view.Log.begin(), view.Log.end(), [](const QString& line) {
            return line.startsWith(QStringLiteral("Metafile")) || line.startsWith(QStringLiteral("Tiles"));
        }));
    };
    const int preview = drawn();
    ASSERT_GT(preview, 0);
    ASSERT_NE(page.Zeichnungen(), nullptr);
    EXPECT_EQ(page.Zeichnungen()->Rendered(), preview);
    page.AskPdfFileName = [&] { return folders.Path() + QStringLiteral("/Report.pdf"); };
    page.spbPDFClick();
    page.RunPrintDialog = [&](TPrintRequest& request) {
        request.PrinterName = QString::fromLatin1(TPrintDialogPresenter::PdfPrinter);
        request.FileName = folders.Path() + QStringLiteral("/printed.pdf");
        return true;
    };
    page.spbPreviewPrintClick();
    page.RefreshPreview();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(drawn(), preview);
    for (int twice = 0; twice < 2; ++twice)
        page.btnPrintA0Click();
    EXPECT_EQ(drawn(), preview + 1);
}

// Writing the PDF takes seconds: the save dialog has left the screen before it starts, and the wait
// cursor and a progress dialog show while the report renders for the file.
TEST_F(PrintPreviewFormTest, ThePdfIsWrittenAfterTheSaveDialogClosedWithProgressShown)
{
    Init();
    const QString pdf = folders.Path() + QStringLiteral("/Bericht.pdf");
    // The planner's own save dialog, answered as a user would.
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(pdf);
        QMetaObject::invokeMethod(dialog, "accept");
        answered = true;
    });
    struct TSeen
    {
        bool SaveDialogShown = false;
        bool ProgressShown = false;
        std::optional<Qt::CursorShape> Cursor;
    };
    std::vector<TSeen> seen;
    const auto visible = [](const QMetaObject& kind) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [&](const QWidget* window) {
            return window->isVisible() && window->metaObject()->inherits(&kind);
        });
    };
    page.Module().OnProgress = [&](int) {
        const QCursor* cursor = QApplication::overrideCursor();
        seen.push_back({visible(QFileDialog::staticMetaObject), visible(QProgressDialog::staticMetaObject),
                        cursor ? std::optional(cursor->shape()) : std::nullopt});
    };
    page.spbPDFClick();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Musterhaus")));
    ASSERT_FALSE(seen.empty());
    for (const TSeen& step : seen) {
        EXPECT_FALSE(step.SaveDialogShown);
        EXPECT_TRUE(step.ProgressShown);
        EXPECT_EQ(step.Cursor, Qt::WaitCursor);
    }
    // Afterwards neither stays.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(visible(QProgressDialog::staticMetaObject));
    EXPECT_TRUE(page.pnlPreviewBar->isEnabled());
}

// The print button's dialog as a user fills it: the PDF printer, the pages "2,4-5", OK and the file
// name; the file holds those three pages. Even pages of the report (11 pages now) give every second
// page.
TEST_F(PrintPreviewFormTest, PrintDialogPrintsChosenPagesOnThePdfPrinter)
{
    Init();
    ASSERT_GE(Pages(), 6);
    const QString pdf = folders.Path() + QStringLiteral("/pages.pdf");
    auto fill = [&](const std::function<void(TppPrintDialog2009&)>& choose) {
        page.RunPrintDialog = [&, choose](TPrintRequest& request) {
            TppPrintDialog2009 dialog(texts, request, &sheet);
            // The planner's own print allows no file output: the panel stays hidden.
            EXPECT_FALSE(dialog.pnlPrintToFile->isVisibleTo(&dialog));
            dialog.cbxPrinters->setCurrentIndex(int(dialog.Presenter().Printers().indexOf(
                QString::fromLatin1(TPrintDialogPresenter::PdfPrinter))));
            EXPECT_EQ(dialog.lblPrinterTypeDesc->text(), QStringLiteral("PDF"));
            EXPECT_FALSE(dialog.btnPrinterProperties->isEnabled());
            dialog.Presenter().AskFileName = [&](const QString&) { return pdf; };
            choose(dialog);
            dialog.btnOKClick();
            return dialog.result() == QDialog::Accepted;
        };
        QFile::remove(pdf);
        page.spbPreviewPrintClick();
    };
    fill([](TppPrintDialog2009& dialog) {
        dialog.rdbPages->setChecked(true);
        dialog.edtPageRange->setText(QStringLiteral("2,4-5"));
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(PdfPageCount(pdf), 3);
    const QString chosen = PdfText(pdf);
    for (int number : {2, 4, 5})
        EXPECT_TRUE(chosen.contains(QStringLiteral("Seite %1 von %2").arg(number).arg(Pages()))) << number;
    EXPECT_FALSE(chosen.contains(QStringLiteral("Seite 3 von")));

    fill([](TppPrintDialog2009& dialog) { dialog.cbxPrintWhat->setCurrentIndex(pwEven); });
    EXPECT_EQ(PdfPageCount(pdf), Pages() / 2);
    EXPECT_FALSE(PdfText(pdf).contains(QStringLiteral("Seite 1 von")));

    // A file the PDF printer cannot write is reported.
    page.RunPrintDialog = [&](TPrintRequest& request) {
        request.PrinterName = QString::fromLatin1(TPrintDialogPresenter::PdfPrinter);
        request.FileName = folders.Path() + QStringLiteral("/no/such/folder/pages.pdf");
        return true;
    };
    page.spbPreviewPrintClick();
    EXPECT_EQ(errors.size(), 1);
}

// The print button asks before it renders for the printer: the dialog comes at once (rendering the
// printer's pictures takes seconds), knows the pages the preview shows, and a cancelled print
// renders nothing.
TEST_F(PrintPreviewFormTest, PrintDialogComesBeforeThePrinterRendering)
{
    Init();
    std::vector<int> progress;
    page.Module().OnProgress = [&](int percent) { progress.push_back(percent); };
    std::optional<std::size_t> renderedBeforeTheDialog;
    page.RunPrintDialog = [&](TPrintRequest& request) {
        renderedBeforeTheDialog = progress.size();
        EXPECT_EQ(request.PageCount, Pages());
        return false;
    };
    page.spbPreviewPrintClick();
    EXPECT_EQ(renderedBeforeTheDialog, 0u);
    EXPECT_TRUE(progress.empty());
}

// A report that allows file output offers the file devices; the long report written through the
// spreadsheet device reads back in openpyxl with its page texts, article numbers as texts and the
// printed factors as numbers.
TEST_F(PrintPreviewFormTest, FileDevicesWriteTheChosenPagesAsAWorkbook)
{
    Init();
    TPrintRequest request;
    request.AllowPrintToFile = true;
    request.PageCount = Pages();
    request.BackgroundPrintSettings.Enabled = true;
    TppPrintDialog2009 dialog(texts, request, &sheet, QStringList{QStringLiteral("Laser")});
    EXPECT_TRUE(dialog.pnlPrintToFile->isVisibleTo(&dialog));
    ASSERT_EQ(dialog.cbxPrintToFileTypes->count(), 2);
    EXPECT_EQ(dialog.cbxPrintToFileTypes->itemText(0), QStringLiteral("PDF (*.pdf)"));
    EXPECT_FALSE(dialog.edtPrintToFileName->isEnabled());
    // The background box by its settings: shown, not ticked, and ticking it makes it active.
    EXPECT_TRUE(dialog.cbxBackgroundPrinting->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.cbxBackgroundPrinting->isChecked());
    dialog.cbxBackgroundPrinting->setChecked(true);
    EXPECT_TRUE(request.BackgroundPrintSettings.Active);

    const QString book = folders.Path() + QStringLiteral("/Report");
    dialog.cbxPrintToFile->setChecked(true);
    EXPECT_TRUE(dialog.edtPrintToFileName->isEnabled());
    dialog.cbxPrintToFileTypes->setCurrentIndex(1);
    dialog.edtPrintToFileName->setText(book);
    dialog.btnOKClick();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(request.DeviceType, QStringLiteral("XLSX"));
    EXPECT_EQ(request.FileName, book + QStringLiteral(".xlsx"));
    QString error;
    ASSERT_TRUE(
        PrintJob::Run(page.Viewer().Document(), request, PrintJob::MakePrinter(request).get(), &error))
        << error.toStdString();

    const TPythonRun run = RunPython(QStringLiteral(R"(
import sys, json, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
texts, numbers = [], []
for row in sheet.iter_rows():
    for cell in row:
        if isinstance(cell.value, str):
            texts.append(cell.value)
        elif cell.value is not None:
            numbers.append([cell.value, cell.number_format])
print(json.dumps({"texts": texts, "numbers": numbers}))
)"),
                                     {request.FileName});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonObject read = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    QStringList texts;
    for (const QJsonValue& text : read[QStringLiteral("texts")].toArray())
        texts << text.toString();
    const QString all = texts.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Musterhaus")));
    EXPECT_TRUE(all.indexOf(QStringLiteral("Seite 2 von"))
                < all.lastIndexOf(QStringLiteral("Seite %1 von").arg(Pages())));
    for (const TBOMRecord& row : page.Module().FBOMRecordArray)
        EXPECT_TRUE(texts.contains(row.ItemNo)) << row.ItemNo.toStdString();
    // The partial safety factors 1,35 and 1,50 of the loads page are numbers of two decimals.
    int factors = 0;
    for (const QJsonValue& value : read[QStringLiteral("numbers")].toArray()) {
        const QJsonArray number = value.toArray();
        if (number[1].toString() == QLatin1String("0.00")
            && (number[0].toDouble() == 1.35 || number[0].toDouble() == 1.5))
            ++factors;
    }
    EXPECT_GE(factors, 3);
}

// The pages a reader looks at, rendered by pdftoppm at 20 dpi in grey, against the pictures kept in
// tests/printing/reference.
TEST_F(PrintPreviewFormTest, PdfPagesMatchTheReferencePictures)
{
    page.RunOptionsDialog = [](TPrintOptionsChoice& choice) {
        choice.Variante = avLangMitStatik;
        return true;
    };
    Init();
    page.Module().CurDate = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    page.Module().VersionText = QStringLiteral("1.0");
    page.spbOptionsClick();
    const QString pdf = folders.Path() + QStringLiteral("/Report.pdf");
    page.AskPdfFileName = [&] { return pdf; };
    page.spbPDFClick();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Musterhaus")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2 von")));
    for (const TKragarmStatikDataRecord& zone : page.Module().FKragarmStatikRecordArray)
        EXPECT_TRUE(text.contains(zone.Bereich)) << zone.Bereich.toStdString();
    for (const TBOMRecord& row : page.Module().FBOMRecordArray)
        EXPECT_TRUE(text.contains(row.ItemNo)) << row.ItemNo.toStdString();

    const ReportDocument& document = page.Viewer().Document();
    for (const auto& [name, component] : ReportReferencePages) {
        const int number = PageOf(document, component);
        ASSERT_NE(number, 0) << name;
        ExpectPdfPageLooksLike(pdf, number, QString::fromLatin1(name),
                               QStringLiteral(TALBRIX_PRINTING_REFERENCE_DIR), folders.Path());
    }
}

TEST(PrintDialogsTest, PrintDialogWithoutPrinters)
{
    TLangList texts = GermanReportTexts();
    texts.addRes(1143008, QStringLiteral("Es sind keine Drucker an Ihrem Computer angeschlossen."));
    TPrintRequest request;
    TppPrintDialog2009 dialog(texts, request, nullptr, QStringList());
    QStringList messages;
    dialog.Presenter().Message = [&](const QString& text) { messages << text; };
    EXPECT_FALSE(dialog.cbxPrinters->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.lblNoPrintersInstalled->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.pnlPrintToFile->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.cbxBackgroundPrinting->isVisibleTo(&dialog));
    dialog.btnOKClick();
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Es sind keine Drucker an Ihrem Computer angeschlossen.")});
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    request.AllowPrintToFile = true;
    TppPrintDialog2009 files(texts, request, nullptr, QStringList{QStringLiteral("Laser")});
    EXPECT_TRUE(files.pnlPrintToFile->isVisibleTo(&files));
    files.rdbPages->setChecked(true);
    files.edtPageRange->setText(QStringLiteral("1,3,5-12"));
    files.btnOKClick();
    EXPECT_EQ(files.result(), QDialog::Accepted);
    EXPECT_EQ(request.PageList.size(), 3);
    EXPECT_EQ(request.PrinterName, QStringLiteral("Laser"));
    EXPECT_NE(TppPrintDialog2009::CollationPicture(true).toImage(),
              TppPrintDialog2009::CollationPicture(false).toImage());
}

// What the printer's properties dialog sets, left with OK, reaches the print and marks the printer
// changed; cancelled, it changes nothing. The dialog opens again with what was set.
TEST(PrintDialogsTest, ThePrintersPropertiesReachThePrint)
{
    const TLangList texts = GermanReportTexts();
    TPrintRequest request;
    TppPrintDialog2009 dialog(texts, request, nullptr, QStringList{QStringLiteral("Laser")});
    ASSERT_TRUE(dialog.btnPrinterProperties->isEnabled());
    dialog.RunPrinterProperties = [](QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return false;
    };
    dialog.btnPrinterProperties->click();
    EXPECT_FALSE(request.PrinterChanged);

    std::vector<QPageLayout::Orientation> opened;
    dialog.RunPrinterProperties = [&](QPrinter& printer) {
        opened.push_back(printer.pageLayout().orientation());
        printer.setPageSize(QPageSize(QPageSize::A3));
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    dialog.btnPrinterProperties->click();
    EXPECT_TRUE(request.PrinterChanged);
    dialog.btnPrinterProperties->click();
    EXPECT_EQ(opened, (std::vector{QPageLayout::Portrait, QPageLayout::Landscape}));
    dialog.btnOKClick();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(request.PrinterChanged);
    const std::unique_ptr<QPrinter> printer = PrintJob::MakePrinter(request);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A3);
    // A printer whose properties were never set keeps its own.
    TPrintRequest plain;
    plain.PrinterName = QStringLiteral("Laser");
    EXPECT_EQ(PrintJob::MakePrinter(plain)->pageLayout().orientation(), QPageLayout::Portrait);
}

// Choosing a file type gives the name the type's extension and the browse dialog its filter; OK
// prints through that type.
TEST(PrintDialogsTest, ChoosingAFileTypeUpdatesNameExtensionAndFilter)
{
    const TLangList texts = GermanReportTexts();
    TPrintRequest request;
    request.AllowPrintToFile = true;
    request.DeviceType = QStringLiteral("PDF");
    request.FileName = QStringLiteral("/no/such/folder/Bericht.pdf");
    TppPrintDialog2009 dialog(texts, request, nullptr, QStringList{QStringLiteral("Laser")});
    ASSERT_TRUE(dialog.cbxPrintToFile->isChecked());
    EXPECT_EQ(dialog.Presenter().DefaultFileExt(), QStringLiteral("pdf"));
    EXPECT_EQ(dialog.Presenter().FileFilter(), QStringLiteral("PDF (*.pdf)"));
    dialog.cbxPrintToFileTypes->setCurrentIndex(1);
    EXPECT_EQ(dialog.edtPrintToFileName->text(), QStringLiteral("/no/such/folder/Bericht.xlsx"));
    EXPECT_EQ(dialog.Presenter().DefaultFileExt(), QStringLiteral("xlsx"));
    EXPECT_EQ(dialog.Presenter().FileFilter(), QStringLiteral("XLSX (*.xlsx)"));
    dialog.btnOKClick();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(request.PrintToFile);
    EXPECT_EQ(request.DeviceType, QStringLiteral("XLSX"));
    EXPECT_EQ(request.FileName, QStringLiteral("/no/such/folder/Bericht.xlsx"));
}

// Clicking into the page edit chooses the page list, as typing into it does; choosing all pages
// empties it again. Filling the dialog from a request chooses nothing by itself.
TEST(PrintDialogsTest, ClickIntoThePageEditChoosesPages)
{
    const TLangList texts = GermanReportTexts();
    TPrintRequest request;
    request.PageSetting = psSinglePage;
    TppPrintDialog2009 dialog(texts, request, nullptr, QStringList{QStringLiteral("Laser")});
    dialog.show();
    EXPECT_TRUE(dialog.rdbCurrentPage->isChecked());
    const auto click = [](QWidget* widget) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
    };
    click(dialog.edtPageRange);
    EXPECT_TRUE(dialog.rdbPages->isChecked());
    EXPECT_FALSE(dialog.rdbCurrentPage->isChecked());

    dialog.rdbAll->click();
    EXPECT_TRUE(dialog.rdbAll->isChecked());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    QApplication::sendEvent(dialog.edtPageRange, &key);
    EXPECT_EQ(dialog.edtPageRange->text(), QStringLiteral("3"));
    EXPECT_TRUE(dialog.rdbPages->isChecked());
    dialog.rdbAll->click();
    EXPECT_TRUE(dialog.edtPageRange->text().isEmpty());
}

namespace {
// The row an entry of the printer list is drawn on, as the list that drops down draws it.
QImage PrinterRow(TppPrintDialog2009& dialog, int index, bool selected = false)
{
    QImage row(240, 16, QImage::Format_ARGB32);
    row.fill(Qt::magenta);
    QPainter painter(&row);
    QStyleOptionViewItem option;
    option.rect = row.rect();
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    dialog.cbxPrinters->itemDelegate()->paint(&painter, option, dialog.cbxPrinters->model()->index(index, 0));
    return row.convertToFormat(QImage::Format_RGB32);
}

// The picture as it shows on a row of the colour Back.
QImage OnRow(const QPixmap& picture, const QColor& back)
{
    QImage expected(16, 16, QImage::Format_ARGB32);
    expected.fill(back);
    QPainter(&expected).drawPixmap(0, 0, picture);
    return expected.convertToFormat(QImage::Format_RGB32);
}

// Pixels of other colours than Back within Area of Image.
int Drawn(const QImage& image, const QRect& area, const QColor& back)
{
    int drawn = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            drawn += image.pixelColor(x, y) != back ? 1 : 0;
    return drawn;
}
} // namespace

// The PDF printer speaks as Qt's own print dialog does: German ("In PDF-Datei drucken") once the
// planner loaded Qt's German texts, never the English "Print to PDF" in a German dialog.
TEST(PrintDialogsTest, ThePdfPrinterIsNamedInTheLanguageOfQtsTexts)
{
    const TLangList texts = GermanReportTexts();
    TPrintRequest request;
    const QString pdf = QString::fromLatin1(TPrintDialogPresenter::PdfPrinter);
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "Qt's German translations are not installed";
    QCoreApplication::installTranslator(&german);
    {
        TppPrintDialog2009 dialog(texts, request, nullptr, QStringList{QStringLiteral("Keller"), pdf});
        const QString caption = dialog.cbxPrinters->itemText(1);
        EXPECT_TRUE(caption.contains(QStringLiteral("PDF"))) << caption.toStdString();
        EXPECT_FALSE(caption.contains(QStringLiteral("Print"))) << caption.toStdString();
        dialog.cbxPrinters->setCurrentIndex(1);
        EXPECT_EQ(dialog.lblPrinterTypeDesc->text(), QStringLiteral("PDF"));
    }
    QCoreApplication::removeTranslator(&german);
}

// Each entry of the printer list on a cleared row: a printer on the network with picture 1, a local
// one and the PDF printer with picture 0, at (left + 1, top); the name from (left + 21, top + 2). The
// closed list draws its chosen entry alike, and picture 1 where there is no printer at all.
TEST(PrintDialogsTest, PrinterListDrawsThePictureOfEachPrinter)
{
    const TLangList texts = GermanReportTexts();
    TPrintRequest request;
    const QString pdf = QString::fromLatin1(TPrintDialogPresenter::PdfPrinter);
    TppPrintDialog2009 dialog(texts, request, nullptr,
                              QStringList{QStringLiteral("Keller"), pdf, QStringLiteral("Büro")},
                              QStringList{QStringLiteral("Büro")});
    ASSERT_EQ(dialog.cbxPrinters->itemText(0), QStringLiteral("Büro"));
    ASSERT_EQ(dialog.imlPrinterTypes.size(), 2);
    EXPECT_NE(dialog.imlPrinterTypes[0].toImage(), dialog.imlPrinterTypes[1].toImage());
    const QColor base = dialog.cbxPrinters->palette().color(QPalette::Base);
    const struct
    {
        int Index;
        int Picture;
    } entries[] = {{0, 1}, {1, 0}, {2, 0}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.Index);
        const QImage row = PrinterRow(dialog, entry.Index);
        EXPECT_EQ(row.copy(1, 0, 16, 16), OnRow(dialog.imlPrinterTypes[entry.Picture], base));
        EXPECT_EQ(Drawn(row, QRect(0, 0, 1, 16), base), 0) << "the row is cleared left of the picture";
        EXPECT_EQ(Drawn(row, QRect(17, 0, 4, 16), base), 0) << "nothing between picture and name";
        EXPECT_EQ(Drawn(row, QRect(21, 0, 219, 2), base), 0) << "the name starts 2 pixels down";
        EXPECT_GT(Drawn(row, QRect(21, 2, 219, 14), base), 20) << "the name";
    }
    const QColor highlight = dialog.cbxPrinters->palette().color(QPalette::Highlight);
    EXPECT_EQ(PrinterRow(dialog, 1, true).copy(1, 0, 16, 16), OnRow(dialog.imlPrinterTypes[0], highlight));

    // The closed list shows the chosen printer with its picture.
    const auto closedPicture = [](TppPrintDialog2009& shown) {
        QComboBox& list = *shown.cbxPrinters;
        const QImage shot = list.grab().toImage();
        // The field of the list at the size it was drawn in.
        QStyleOptionComboBox option;
        option.initFrom(&list);
        option.rect = shot.rect();
        const QRect field =
            list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
        return shot.copy(field.left() + 1, field.top() + (field.height() - 16) / 2, 16, 16)
            .convertToFormat(QImage::Format_RGB32);
    };
    dialog.cbxPrinters->setCurrentIndex(0);
    EXPECT_EQ(closedPicture(dialog), OnRow(dialog.imlPrinterTypes[1], base));
    dialog.cbxPrinters->setCurrentIndex(1);
    EXPECT_EQ(closedPicture(dialog), OnRow(dialog.imlPrinterTypes[0], base));
    // Without printers the list is hidden; shown all the same, it draws picture 1 and no name.
    TppPrintDialog2009 none(texts, request, nullptr, QStringList());
    none.show();
    none.cbxPrinters->show();
    QApplication::processEvents();
    EXPECT_EQ(closedPicture(none), OnRow(none.imlPrinterTypes[1], base));
}

TEST(PrintDialogsTest, OptionsAndScaleDialogs)
{
    TLangList texts = GermanReportTexts();
    TPrintOptionsForm options(texts);
    options.SetChoice({avLangMitStatik, false, false});
    EXPECT_TRUE(options.rbAusdruckLangMitStatik->isChecked());
    options.rbAusdruckKurz->setChecked(true);
    options.chkAlsStandard->setChecked(true);
    const TPrintOptionsChoice choice = options.Choice();
    EXPECT_EQ(choice.Variante, avKurz);
    EXPECT_FALSE(choice.TitelBlatt);
    EXPECT_TRUE(choice.AlsStandard);

    TRecordingDrawingView view;
    TfrmScaledialog scale;
    scale.init(&view, 23000, 9000);
    EXPECT_EQ(scale.lblHinweis->text(), QStringLiteral("1 Seite(n) Ausdruck pro Zeichnung"));
    EXPECT_TRUE(view.Log.contains(QStringLiteral("Zoom")));
    scale.Trackbar1->setValue(10000);
    EXPECT_EQ(scale.lblHinweis->text(), QStringLiteral("3 Seite(n) Ausdruck pro Zeichnung"));
    EXPECT_EQ(scale.Limit(), 10000);
    scale.init(nullptr, 0, 9000);
    EXPECT_EQ(scale.lblHinweis->text(), QStringLiteral("0 Seite(n) Ausdruck pro Zeichnung"));
}

namespace {

TEST(PrintPreviewToolBarTest, EveryButtonHasItsHintAlsoWhereTheTableLacksTheText)
{
    TPrintPreviewForm page;
    page.LoadResourceStrings();
    const QList<QToolButton*> buttons = page.pnlPreviewBar->findChildren<QToolButton*>();
    ASSERT_GE(buttons.size(), 12);
    for (const QToolButton* button : buttons)
        EXPECT_FALSE(button->toolTip().isEmpty()) << qPrintable(button->objectName());
    EXPECT_EQ(page.spbPDF->toolTip(), QStringLiteral("Export zu PDF"));
    EXPECT_EQ(page.btnPrintA0->toolTip(), QStringLiteral("Konstruktionsansicht auf A0"));
}

} // namespace
