// The full report of each sample project, calculated in process, on the screen, a printer and as
// PDF: with the first configuration and without any.
#include "CalcTestSupport.h"
#include "DataModuleReport.h"
#include "ListImage.h"
#include "PdfPages.h"
#include "PrintingTestTexts.h"
#include "RecordingDrawingView.h"
#include "ReportPainter.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace {

// Takes a sample project from calculation through report generation to output, one test run per
// sample. The fixture puts the pictures into the image folder before the test body starts. The
// test calculates once, then keeps one report module through six passes: each of three devices
// with the first configuration, then each without any. Every pass generates a fresh document,
// checks its texts and hands it to the painter call that fits the device; the PDF is read back as
// words.
class SampleReportsTest : public GermanLocaleTest, public ::testing::WithParamInterface<QString>
{
protected:
    void SetUp() override
    {
        // The override replaces the base fixture's SetUp, so its preparation runs only through
        // this call.
        GermanLocaleTest::SetUp();
        // The sample catalogue's pictures in the image folder.
        QDir().mkpath(DBCustom::ImageDir());
        const QDir images(QStringLiteral(TALBRIX_SAMPLE_IMAGES_DIR));
        // entryList gives bare names, hence filePath for the source. QFile::copy does not
        // overwrite, so a picture already in the image folder stays as it is.
        for (const QString& name : images.entryList({QStringLiteral("*.png")}, QDir::Files))
            QFile::copy(images.filePath(name), DBCustom::ImageDir() + name);
    }
    TCalcFolders folders;
    TLangList texts = GermanReportTexts();
};

} // namespace

TEST_P(SampleReportsTest, ReportsOnEveryDevice)
{
    const QString sample = GetParam();
    const std::unique_ptr<TProjectData> project = LoadSample(sample);
    TProjektInfos header = project->getProjectInfos();
    header.SetBauBezeichnung(QStringLiteral("Musterhaus"));
    header.SetPrintLangausdruck(true);
    header.SetPrintMitStatik(true);
    TRecordedProgress progress;
    TUniversalList konfigurationen;
    ASSERT_EQ(
        konfigurationen.LoadFrom_OleVariant(
            SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(*project), 1, 0, progress),
            QString()),
        ListImage::lrRead);
    // The configuration used below is item 0, so an empty result has to end the test here.
    ASSERT_GT(konfigurationen.Count(), 0);
    const TPlanungsParameterList konfiguration(konfigurationen.GetItem(0));

    TRecordingDrawingView view;
    TDataModule_Report module(texts);
    // The module gets bare pointers. The project and the view are declared before it and so are
    // destroyed after it.
    module.CurProject = project.get();
    module.KonstruktionsView = &view;
    // The configured passes come first, so the later ones also show that a reset module carries
    // nothing over from the earlier reports.
    for (const bool withKonfiguration : {true, false}) {
        if (withKonfiguration)
            module.CurKonfiguration = konfiguration;
        else
            module.CurKonfiguration.reset();
        for (const TReportDevice device : {rdScreen, rdPrinter, rdPDF}) {
            module.DeviceType = device;
            const ReportDocument document = module.Generate();
            // Index 1 is read below, both for its text and for painting, so a shorter document
            // must stop the test.
            ASSERT_GE(document.Pages.size(), 3u);
            // Pages are indexed from zero: index 1 of a three-page report has to read "Seite 2 von
            // 3".
            EXPECT_TRUE(
                document.Pages[1].HasText(QStringLiteral("Seite 2 von %1").arg(document.Pages.size())));
            // PageOf counts pages from one and gives 0 for an element that is on no page, which is
            // why one is taken off where its result indexes Pages.
            EXPECT_NE(PageOf(document, "labelHinweise"), 0);
            EXPECT_EQ(PageOf(document, "plblStatikHeader") != 0, withKonfiguration);
            EXPECT_EQ(PageOf(document, "ppDBText20") != 0, withKonfiguration);
            if (withKonfiguration) {
                EXPECT_EQ(module.FKragarmStatikRecordArray.size(), module.FWindRecordArray.size());
                EXPECT_FALSE(module.FBOMRecordArray.empty());
                const auto rail = document.Pages[size_t(PageOf(document, "imageSchiene") - 1)].Find(
                    QStringLiteral("imageSchiene"));
                ASSERT_FALSE(rail.empty());
                EXPECT_FALSE(rail.front()->Image.isNull()) << "the rail's picture";
                EXPECT_EQ(TextOf(document, "ppDBText20"), module.FBOMRecordArray.front().ItemNo);
            }
            if (device == rdScreen) {
                // An A4 sheet of 210 by 297 mm at the scale 2.0 passed below fills 420 by 594
                // pixels.
                QImage page(420, 594, QImage::Format_RGB32);
                page.fill(Qt::white);
                QPainter painter(&page);
                ReportPainter::PaintPage(painter, document.Pages[1], 2.0);
            } else if (device == rdPrinter) {
                // With PdfFormat the QPrinter writes to a file, so this branch needs no printer on
                // the machine.
                QPrinter printer;
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(folders.Path() + QStringLiteral("/printed.pdf"));
                QString error;
                EXPECT_TRUE(ReportPainter::Print(document, printer, &error)) << error.toStdString();
            } else {
                const QString file = folders.Path() + QStringLiteral("/Report.pdf");
                QString error;
                ASSERT_TRUE(ReportPainter::WritePdf(document, file, &error)) << error.toStdString();
                EXPECT_GT(QFile(file).size(), 1000);
                // No text prints over other text: the fastener's rows below a wrapped description,
                // the bill's article numbers beside their descriptions.
                const std::vector<PdfWord> words = PdfWords(file);
                // The overlaps are joined into one string, so a failure lists the words concerned
                // instead of a mere count.
                EXPECT_EQ(OverlappingWords(words).join(QLatin1Char('\n')).toStdString(), "");
                if (withKonfiguration) {
                    // Compares whole words, so a text is found only if the PDF yields it as one
                    // undivided word.
                    const auto has = [&](const QString& text) {
                        return std::any_of(words.begin(), words.end(),
                                           [&](const PdfWord& w) { return w.Text == text; });
                    };
                    EXPECT_TRUE(has(QStringLiteral("Zubehör")));
                    EXPECT_TRUE(has(module.FBOMRecordArray.front().ItemNo));
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleReportsTest,
                         ::testing::Values(GableSample, HipSample, MonoPitchSample));
