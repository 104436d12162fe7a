// What the planner writes of the gable sample does not depend on the locale its process runs in: the
// report's text and workbook, the bill and its workbook and the drawing are the same under
// LANG=C.UTF-8 as under de_DE.UTF-8, and the German run's workbooks open in openpyxl.
#include "AcadExport.h"
#include "CalcTestSupport.h"
#include "DataModuleReport.h"
#include "ListImage.h"
#include "LocaleChild.h"
#include "PlannerLocale.h"
#include "PrintingTestTexts.h"
#include "PythonCheck.h"
#include "RecordingDrawingView.h"
#include "ReportFileDevices.h"
#include "StueckListenPresenter.h"
#include "TestHelpers.h"
#include "ZipReader.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace {

// The folder the child run writes the sample's files into; the child test does nothing without it.
const char* const FolderVariable = "TALBRIX_SAMPLE_FILES_FOLDER";
const QDateTime PrintDate(QDate(2026, 12, 15), QTime(9, 30));

const QString ReportTextFile = QStringLiteral("report.txt");
const QString ReportWorkbookFile = QStringLiteral("report.xlsx");
const QString BillTextFile = QStringLiteral("bill.txt");
const QString BillWorkbookFile = QStringLiteral("bill.xlsx");
const QString DrawingFile = QStringLiteral("drawing.dxf");

// The drawing export's questions, answered with the file and the first paper.
class TDrawingDialogs final : public TAcadExportDialoge
{
public:
    explicit TDrawingDialogs(QString File)
        : FFile(std::move(File))
    {}
    bool DateiWaehlen(const QStringList&, QString& FileName, int& Eintrag) override
    {
        FileName = FFile;
        Eintrag = 2; // AutoCad 2000 DXF
        return true;
    }
    int PapierWaehlen(const QStringList&) override { return 0; }
    void Meldung(const QString& Text) override { ADD_FAILURE() << Text.toStdString(); }

private:
    QString FFile;
};

// The gable sample calculated, its first configuration chosen.
std::unique_ptr<TProjectData> CalculatedSample()
{
    std::unique_ptr<TProjectData> project = LoadSample(GableSample);
    TRecordedProgress progress;
    const TKonfigurationen konfigurationen = project->getKonfigurationen();
    if (konfigurationen.LoadFromPackage(
            SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(*project), 1, 0, progress))
            != ListImage::lrRead
        || konfigurationen.Count() == 0)
        return nullptr;
    konfigurationen.getItem(0).SetSelected(true);
    return project;
}

// The long report with statics of the chosen configuration, page by page.
ReportDocument SampleReport(TProjectData& Project, const TLangList& Texts, TRecordingDrawingView& View)
{
    TProjektInfos header = Project.getProjectInfos();
    header.SetPrintLangausdruck(true);
    header.SetPrintMitStatik(true);
    TDataModule_Report module(Texts);
    module.CurProject = &Project;
    module.KonstruktionsView = &View;
    module.CurKonfiguration = Project.getKonfigurationen().getItem(0);
    module.CurDate = PrintDate;
    module.Language = lsdeu;
    return module.Generate();
}

// The bill page's cells, one row a line.
QString BillCells(const TStueckListenPresenter& Bill)
{
    QString text;
    for (int row = 0; row < int(Bill.Rows().size()); ++row) {
        for (int column = 0; column < TStueckListenPresenter::ColumnCount; ++column)
            text += Bill.Text(row, column) + QLatin1Char('\t');
        text += QLatin1Char('\n');
    }
    return text;
}

bool WriteTextFile(const QString& Name, const QString& Text)
{
    QFile file(Name);
    return file.open(QIODevice::WriteOnly) && file.write(Text.toUtf8()) == Text.toUtf8().size();
}

QByteArray ReadFile(const QString& Name)
{
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where two files part: the bytes around the first difference in each.
std::string Difference(const QByteArray& Plain, const QByteArray& German)
{
    qsizetype at = 0;
    while (at < Plain.size() && at < German.size() && Plain[at] == German[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 60);
    return "under C:     ..." + Plain.mid(from, 120).toStdString() + "\nunder de_DE: ..."
           + German.mid(from, 120).toStdString();
}

// The parts of a workbook by name, without the time stamps of its properties.
std::map<QString, QByteArray> WorkbookParts(const QString& File)
{
    static const QRegularExpression stamps(
        QStringLiteral("<dcterms:(created|modified)[^>]*>[^<]*</dcterms:\\1>"));
    const TZipReader zip(ReadFile(File));
    std::map<QString, QByteArray> parts;
    for (const QString& name : zip.Names())
        parts[name] = QString::fromUtf8(zip.Read(name, 64 << 20)).remove(stamps).toUtf8();
    return parts;
}

} // namespace

// The child of the test below: writes the sample's files as the planner writes them in the locale
// this process got, with the planner's own notation for German texts as its window sets it.
TEST(ReportLocaleTest, WritesTheSampleFilesInTheProcessLocale)
{
    if (qEnvironmentVariableIsEmpty(FolderVariable))
        GTEST_SKIP() << "runs as the child of TheSampleFilesAreTheSameUnderEveryProcessLocale";
    ASSERT_TRUE(GotTheLocaleAskedFor());
    const QDir folder(qEnvironmentVariable(FolderVariable));
    TCalcFolders folders;
    const TLangList texts = GermanReportTexts();
    const QLocale saved;
    QLocale::setDefault(PlannerLocale::Of(texts, lsdeu));
    const std::unique_ptr<TProjectData> project = CalculatedSample();
    ASSERT_TRUE(project);

    TRecordingDrawingView view;
    const ReportDocument report = SampleReport(*project, texts, view);
    QString text;
    for (const ReportPage& page : report.Pages)
        text += page.Text() + QLatin1Char('\f');
    ASSERT_TRUE(WriteTextFile(folder.filePath(ReportTextFile), text));
    QString error;
    ASSERT_TRUE(
        ReportFileDevices::Write(QStringLiteral("XLSX"), report, folder.filePath(ReportWorkbookFile), &error))
        << error.toStdString();

    TStueckListenPresenter bill;
    bill.Init(project->getKonfigurationen(), nullptr);
    ASSERT_GT(bill.Rows().size(), 1U);
    ASSERT_TRUE(WriteTextFile(folder.filePath(BillTextFile), BillCells(bill)));
    bill.AskSaveFileName = [&] { return folder.filePath(BillWorkbookFile); };
    bill.OnMessage = [](const QString&, const QString& Message, TMsgDlgType) {
        ADD_FAILURE() << Message.toStdString();
    };
    bill.ExportStueckliste();

    TDrawingDialogs dialogs(folder.filePath(DrawingFile));
    EXPECT_EQ(TAcadExportPresenter().Export(*project, dialogs).Status, aesGespeichert);
    QLocale::setDefault(saved);
}

TEST(ReportLocaleTest, TheSampleFilesAreTheSameUnderEveryProcessLocale)
{
    const QTemporaryDir plain(TestTempRoot() + QStringLiteral("/sample-C-XXXXXX"));
    const QTemporaryDir german(TestTempRoot() + QStringLiteral("/sample-de-XXXXXX"));
    const QString child = QStringLiteral("ReportLocaleTest.WritesTheSampleFilesInTheProcessLocale");
    ASSERT_TRUE(RunChildUnderLocale(child, FolderVariable, PlainLocale, plain.path()));
    ASSERT_TRUE(RunChildUnderLocale(child, FolderVariable, GermanLocale, german.path()));
    const QDir c(plain.path());
    const QDir de(german.path());

    const QString report = QString::fromUtf8(ReadFile(c.filePath(ReportTextFile)));
    EXPECT_TRUE(report.contains(QStringLiteral("Datum: 15.12.2026"))) << report.left(400).toStdString();
    // A load and a weight: numbers with a decimal comma.
    EXPECT_TRUE(report.contains(QRegularExpression(QStringLiteral("\\d,\\d\\d\\d kN/m²"))));
    EXPECT_TRUE(report.contains(QRegularExpression(QStringLiteral("\\d,\\d\\d kg"))));
    for (const QString& file : {ReportTextFile, BillTextFile, DrawingFile}) {
        const QByteArray bytes = ReadFile(c.filePath(file));
        const QByteArray germanBytes = ReadFile(de.filePath(file));
        EXPECT_FALSE(bytes.isEmpty()) << file.toStdString();
        EXPECT_TRUE(bytes == germanBytes) << file.toStdString() << "\n" << Difference(bytes, germanBytes);
    }
    for (const QString& file : {ReportWorkbookFile, BillWorkbookFile}) {
        const std::map<QString, QByteArray> parts = WorkbookParts(c.filePath(file));
        const std::map<QString, QByteArray> germanParts = WorkbookParts(de.filePath(file));
        EXPECT_GT(parts.size(), 5U) << file.toStdString();
        for (const auto& [name, bytes] : parts) {
            const QByteArray germanBytes = germanParts.count(name) ? germanParts.at(name) : QByteArray();
            EXPECT_TRUE(bytes == germanBytes) << file.toStdString() << ": " << name.toStdString() << "\n"
                                              << Difference(bytes, germanBytes);
        }
        EXPECT_EQ(parts.size(), germanParts.size()) << file.toStdString();
    }
    const TPythonRun run = RunPython(QStringLiteral("import sys, openpyxl\n"
                                                    "for f in sys.argv[1:]:\n"
                                                    "    openpyxl.load_workbook(f)\n"),
                                     {de.filePath(ReportWorkbookFile), de.filePath(BillWorkbookFile)});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
}

// The date of the page header in the language of the report's texts: German for the German table and
// for an English table that falls back to the German texts, English for English texts of its own.
TEST(ReportLocaleTest, TheDateFollowsTheLanguageOfTheTexts)
{
    TLangList english;
    english.addRes(100028, QStringLiteral("Date"));
    english.addRes(100293, QStringLiteral("Page"));
    struct TCase
    {
        const TLangList* Texts;
        TLanguageselect Language;
        const char* Date;
    };
    const TLangList german = GermanReportTexts();
    const TCase cases[] = {
        {&german, lsdeu, "Datum: 15.12.2026"},
        {&german, lsita, "Datum: 15.12.2026"},
        {&english, lseng, "Date: 15/12/2026"},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    for (const TCase& c : cases) {
        TDataModule_Report module(*c.Texts);
        module.CurDate = PrintDate;
        module.Language = c.Language;
        const ReportDocument document = module.Generate();
        ASSERT_FALSE(document.Pages.empty());
        EXPECT_TRUE(document.Pages.back().HasText(QString::fromUtf8(c.Date)))
            << c.Date << "\n"
            << document.Pages.back().Text().toStdString();
        // The process's own locale is back after the report.
        EXPECT_EQ(QLocale(), QLocale::c());
    }
    QLocale::setDefault(saved);
}
