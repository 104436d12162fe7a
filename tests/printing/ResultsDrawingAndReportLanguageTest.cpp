// The planner's window as a user meets it after a calculation: the results page's drawing button
// writes the drawing the print preview's "A" writes, through the same dialogs, starting in the
// project's folder; and a report is in one language, its article names too, whichever language
// was chosen before or after the calculation.
#include "CalcTestSupport.h"
#include "ComServer.h"
#include "KonfigurationenForm.h"
#include "MediaListForm.h"
#include "PageCatalogue.h"
#include "PdfPages.h"
#include "PlannerSteps.h"
#include "PrintPreviewForm.h"
#include "PrintingPages.h"
#include "TalbrixSolarMainForm.h"
#include "WaitFor.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Answers the drawing export's dialogs as a user would: the save dialog gets the file name (its
// folder noted), the paper form its first paper.
class TAnswerExportDialogs
{
public:
    explicit TAnswerExportDialogs(QString file)
        : FFile(std::move(file))
    {
        FPoll.setInterval(20);
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                StartFolder = dialog->directory().absolutePath();
                dialog->selectFile(FFile);
                QMetaObject::invokeMethod(dialog, "accept");
            } else if (auto* paper = dynamic_cast<TfrmMediaList*>(modal)) {
                paper->accept();
                ++Papers;
            }
        });
        FPoll.start();
    }
    QString StartFolder;
    int Papers = 0;

private:
    QString FFile;
    QTimer FPoll;
};

class ResultsDrawingAndReportLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server of the test run (xvfb-run)";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_LANGSERVER_LIB), true), S_OK);
        catalogue.Register(piErgebnis,
                           [](QWidget* owner) { return std::make_unique<TKonfigurationenForm>(owner); });
        PrintingPages::Register(catalogue);
        form = std::make_unique<TTalbrixSolarMainForm>(catalogue);
        form->SetIsLocal(true);
        form->SetStartParameter();
        form->Ask = [this](const QString& instruction, const QString& message, TMsgDlgType, TMsgDlgButtons) {
            asked << instruction + message;
            return int(mrOk);
        };
        form->show();
        // The project lies in a folder of its own, not where the tests were started.
        projectFile = folders.Path() + QStringLiteral("/Projekte/") + GableSample;
        QDir().mkpath(QFileInfo(projectFile).absolutePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample, projectFile));
    }
    void TearDown() override { QLocale::setDefault(saved); }

    void OpenAndCalculate(TLanguageselect language)
    {
        form->ExecuteLanguage(language);
        ASSERT_TRUE(form->OpenFile(projectFile));
        // The sample leaves the rail to the planning page; any rail record lets the calculation start.
        TUniversalList rails;
        TBaseRail rail(rails.NewItem(&rails, 2001, QString()));
        rail->PreparePropertyListShort();
        form->ProjectData().getPlanungsparameter().SetSchienenTyp(rail);
        form->ProjectData().getPlanungsparameter().Validate();
        ASSERT_NO_FATAL_FAILURE(CalculateAndChooseFirst(*form, asked));
    }

    TPrintPreviewForm* Preview()
    {
        form->pcMain->setCurrentIndex(form->TabOfPage(piDruckvorschau));
        return dynamic_cast<TPrintPreviewForm*>(form->Page(piDruckvorschau));
    }

    // The preview's report written as PDF: its text, and the descriptions its bill printed.
    struct TReport
    {
        QString Text;
        QStringList Bill;
    };
    TReport Report(const QString& name)
    {
        TReport report;
        TPrintPreviewForm* preview = Preview();
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return report;
        const QString pdf = folders.Path() + QLatin1Char('/') + name;
        preview->AskPdfFileName = [&] { return pdf; };
        preview->spbPDF->click();
        for (const TBOMRecord& row : preview->Module().FBOMRecordArray)
            report.Bill << row.Desc;
        // Wrapped lines read as one.
        report.Text = PdfText(pdf).simplified();
        // The next visit builds the preview anew, in the language then chosen.
        form->pcMain->setCurrentIndex(form->TabOfPage(piErgebnis));
        return report;
    }

    // The articles of the bill that have a Spanish name of their own, by language.
    struct TNames
    {
        QStringList German, English, Spanish;
    };
    TNames BillNames() const
    {
        TNames names;
        const TKonfigurationen konfigurationen = form->ProjectData().getKonfigurationen();
        for (int i = 0; i < konfigurationen.Count(); ++i) {
            if (!konfigurationen.getItem(i).GetSelected())
                continue;
            const TStueckListe bill = konfigurationen.getItem(i).GetStueckListe();
            for (int row = 0; row < bill.Count(); ++row) {
                const TStueckListenItem item = bill.getItem(row);
                if (item.GetItemNo().isEmpty() || item.GetDescDEU() == item.GetDesc())
                    continue;
                names.German << item.GetDescDEU();
                names.English << item.GetDescENG();
                names.Spanish << item.GetDesc();
            }
            break;
        }
        return names;
    }

    const QLocale saved;
    TCalcFolders folders;
    TPageCatalogue catalogue;
    std::unique_ptr<TTalbrixSolarMainForm> form;
    QString projectFile;
    QStringList asked;
};

} // namespace

TEST_F(ResultsDrawingAndReportLanguageTest, TheResultsPagesDrawingButtonWritesThePreviewsDrawing)
{
    ASSERT_NO_FATAL_FAILURE(OpenAndCalculate(lsdeu));
    auto* results = dynamic_cast<TKonfigurationenForm*>(form->Page(piErgebnis));
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(WaitFor([&] { return results->tbDXF->isVisible(); }, 5000));
    ASSERT_TRUE(results->tbDXF->isEnabled());

    const QString fromResults = folders.Path() + QStringLiteral("/Ergebnis.dxf");
    {
        TAnswerExportDialogs answer(fromResults);
        results->tbDXF->click();
        EXPECT_EQ(answer.StartFolder, QFileInfo(projectFile).absolutePath());
        EXPECT_EQ(answer.Papers, 1);
    }
    const QString fromPreview = folders.Path() + QStringLiteral("/Vorschau.dxf");
    TPrintPreviewForm* preview = Preview();
    ASSERT_NE(preview, nullptr);
    {
        TAnswerExportDialogs answer(fromPreview);
        preview->btnExportToDWG->click();
        EXPECT_EQ(answer.StartFolder, QFileInfo(projectFile).absolutePath());
    }
    QFile results_(fromResults), preview_(fromPreview);
    ASSERT_TRUE(results_.open(QIODevice::ReadOnly));
    ASSERT_TRUE(preview_.open(QIODevice::ReadOnly));
    const QByteArray drawing = results_.readAll();
    EXPECT_GT(drawing.size(), 1000);
    EXPECT_TRUE(drawing == preview_.readAll());
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
}

// "Spanisch" has no text table: the window and the report read German, so the report's article
// names are German too, also when Spanish was chosen only after the calculation. The bill printed
// "Gancho para teja" under German texts.
TEST_F(ResultsDrawingAndReportLanguageTest, AReportIsInOneLanguageItsArticleNamesToo)
{
    ASSERT_NO_FATAL_FAILURE(OpenAndCalculate(lsesp));
    const TNames names = BillNames();
    ASSERT_FALSE(names.Spanish.isEmpty()) << "the sample's bill has no article with a Spanish name";
    const auto expectNames = [](const QStringList& bill, const QStringList& present,
                                const QStringList& absent) {
        for (const QString& name : present)
            EXPECT_TRUE(bill.contains(name)) << name.toStdString();
        for (const QString& name : absent)
            EXPECT_FALSE(bill.contains(name)) << name.toStdString();
    };
    TReport report = Report(QStringLiteral("spanisch.pdf"));
    EXPECT_TRUE(report.Text.contains(QStringLiteral("Materialliste")));
    expectNames(report.Bill, names.German, names.Spanish);
    // The fastener's name in the result section, too.
    EXPECT_TRUE(report.Text.contains(names.German.first())) << names.German.first().toStdString();
    for (const QString& name : names.Spanish)
        EXPECT_FALSE(report.Text.contains(name)) << name.toStdString();

    form->ExecuteLanguage(lsdeu);
    ASSERT_NO_FATAL_FAILURE(CalculateAndChooseFirst(*form, asked));
    form->ExecuteLanguage(lsesp);
    report = Report(QStringLiteral("danach-spanisch.pdf"));
    expectNames(report.Bill, names.German, names.Spanish);

    // The shipped English table falls back to the German texts for most of them: the report reads
    // German then, its bill too.
    form->ExecuteLanguage(lseng);
    report = Report(QStringLiteral("danach-englisch.pdf"));
    EXPECT_TRUE(report.Text.contains(QStringLiteral("Materialliste")));
    QStringList english;
    for (qsizetype i = 0; i < names.English.size(); ++i)
        if (names.English.at(i) != names.German.at(i))
            english << names.English.at(i);
    expectNames(report.Bill, names.German, english + names.Spanish);
}
