// The report prints its dates and numbers in its own language, whatever the locale of the process
// it runs in: the same text under LANG=C.UTF-8 as under de_DE.UTF-8.
#include "CalcTestSupport.h"
#include "DataModuleReport.h"
#include "ListImage.h"
#include "LocaleChild.h"
#include "PrintingTestTexts.h"
#include "RecordingDrawingView.h"
#include "TestHelpers.h"

#include <QRegularExpression>

namespace {

// Where the child run writes the report's text; the child test does nothing without it.
const char* const TextFileVariable = "TALBRIX_REPORT_TEXT_FILE";
const QDateTime PrintDate(QDate(2026, 12, 15), QTime(9, 30));

// The gable sample's long report with statics and its first configuration, page by page.
QString SampleReportText(const TLangList& Texts, TLanguageselect Language)
{
    const std::unique_ptr<TProjectData> project = LoadSample(GableSample);
    TProjektInfos header = project->getProjectInfos();
    header.SetPrintLangausdruck(true);
    header.SetPrintMitStatik(true);
    TRecordedProgress progress;
    TUniversalList konfigurationen;
    if (konfigurationen.LoadFrom_OleVariant(
            SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(*project), 1, 0, progress),
            QString())
            != ListImage::lrRead
        || konfigurationen.Count() == 0)
        return {};
    TRecordingDrawingView view;
    TDataModule_Report module(Texts);
    module.CurProject = project.get();
    module.KonstruktionsView = &view;
    module.CurKonfiguration = TPlanungsParameterList(konfigurationen.GetItem(0));
    module.CurDate = PrintDate;
    module.Language = Language;
    QString text;
    for (const ReportPage& page : module.Generate().Pages)
        text += page.Text() + QLatin1Char('\f');
    return text;
}

} // namespace

// The child of the test below: writes the report as it prints in the locale this process got.
TEST(ReportLocaleTest, WritesTheSampleReportInTheProcessLocale)
{
    if (qEnvironmentVariableIsEmpty(TextFileVariable))
        GTEST_SKIP() << "runs as the child of TheReportReadsTheSameUnderEveryProcessLocale";
    TCalcFolders folders;
    const QString text = SampleReportText(GermanReportTexts(), lsdeu);
    ASSERT_FALSE(text.isEmpty());
    ASSERT_TRUE(WriteForParent(TextFileVariable, text));
}

TEST(ReportLocaleTest, TheReportReadsTheSameUnderEveryProcessLocale)
{
    const auto [plain, german] =
        RunChildUnderBothLocales(QStringLiteral("ReportLocaleTest.WritesTheSampleReportInTheProcessLocale"),
                                 TextFileVariable, QStringLiteral("report"));
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_TRUE(plain.contains(QStringLiteral("Datum: 15.12.2026"))) << plain.left(400).toStdString();
    // A load and a weight: numbers with a decimal comma.
    EXPECT_TRUE(plain.contains(QRegularExpression(QStringLiteral("\\d,\\d\\d\\d kN/m²"))));
    EXPECT_TRUE(plain.contains(QRegularExpression(QStringLiteral("\\d,\\d\\d kg"))));
    EXPECT_EQ(plain, german);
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
