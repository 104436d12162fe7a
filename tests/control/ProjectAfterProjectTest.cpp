// Projects opened one after another in one planner: each project's report equals, to the pixel,
// the report of a planner that opened that project first. The planners are child processes of this
// test program, so that "first" means first in a fresh process; the same steps, one window each.
#include "PdfPages.h"
#include "PlannerWindowTest.h"
#include "PrintOptionsForm.h"
#include "PrintPreviewForm.h"
#include "ReferencePicture.h"
#include "TestFiles.h"

#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The child writes the report of each project named (comma-separated, in that order) into the
// folder named, as <project>.pdf, and does nothing without them.
constexpr char ProjectsVariable[] = "TALBRIX_TEST_REPORT_PROJECTS";
constexpr char FolderVariable[] = "TALBRIX_TEST_REPORT_FOLDER";

class ProjectAfterProjectTest : public TPlannerWindowTest
{
protected:
    // The project opened (in a new window when there is none yet), calculated with its first
    // configuration, and its long report with statics written as PDF from the preview.
    void WriteReport(std::unique_ptr<TTalbrixSolarMainForm>& Form, const QString& Project, const QString& Pdf)
    {
        SCOPED_TRACE(Project.toStdString());
        const QString file = QStringLiteral(TALBRIX_PROJECTS_DIR "/") + Project;
        if (!Form) {
            Form = OpenSample(true, file);
        } else {
            ASSERT_TRUE(Form->OpenFile(file));
            CalculateAndChooseFirst(*Form, asked);
        }
        ASSERT_FALSE(HasFatalFailure());
        {
            const TAcceptDrawingScale scale;
            Form->pcMain->setCurrentIndex(Form->TabOfPage(piDruckvorschau));
        }
        auto* preview = dynamic_cast<TPrintPreviewForm*>(Form->Page(piDruckvorschau));
        ASSERT_NE(preview, nullptr);
        preview->RunOptionsDialog = [](TPrintOptionsChoice& Choice) {
            Choice.Variante = avLangMitStatik;
            return true;
        };
        preview->spbOptions->click();
        // The same date and version in every run.
        preview->Module().CurDate = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
        preview->Module().VersionText = QStringLiteral("1.0");
        preview->AskPdfFileName = [&Pdf] { return Pdf; };
        preview->spbPDF->click();
        ASSERT_TRUE(QFileInfo::exists(Pdf)) << asked.join(QLatin1Char('|')).toStdString();
    }
};

TEST_F(ProjectAfterProjectTest, WritesTheReportsOfTheProjectsOneAfterAnother)
{
    if (qEnvironmentVariableIsEmpty(FolderVariable))
        GTEST_SKIP() << "runs as the child of TheReportEqualsThatOfAPlannerThatOpenedTheProjectFirst";
    const QString folder = qEnvironmentVariable(FolderVariable);
    std::unique_ptr<TTalbrixSolarMainForm> form;
    for (const QString& project : qEnvironmentVariable(ProjectsVariable).split(QLatin1Char(',')))
        ASSERT_NO_FATAL_FAILURE(
            WriteReport(form, project, folder + QLatin1Char('/') + project + QStringLiteral(".pdf")));
}

// A planner in a child process writing the reports of the projects into the folder.
class TReportRun
{
public:
    TReportRun(const QStringList& Projects, const QString& Folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(ProjectsVariable), Projects.join(QLatin1Char(',')));
        environment.insert(QLatin1String(FolderVariable), Folder);
        // A shard of the test program runs part of its tests; the child runs the one it is given.
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        FChild.setProcessEnvironment(environment);
        FChild.setProcessChannelMode(QProcess::ForwardedChannels);
        FChild.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=ProjectAfterProjectTest."
                                     "WritesTheReportsOfTheProjectsOneAfterAnother")});
    }
    // Whether the child ended with its reports written.
    bool Finished()
    {
        return FChild.waitForFinished(600000) && FChild.exitStatus() == QProcess::NormalExit
               && FChild.exitCode() == 0;
    }

private:
    QProcess FChild;
};

// The gable roof, then the hip roof, then the two-layer mono-pitch roof in one planner; the second
// and third compared with planners that opened them first. What the first project left behind
// showed in the drawings (their multisampling followed whether the construction page had been
// shown, and the roof's turn carried the rounding of earlier turns) and in the formulas (the font
// engine's grid fitting followed the text drawn before).
TEST(ProjectAfterProjectReportTest, TheReportEqualsThatOfAPlannerThatOpenedTheProjectFirst)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
        << "the planners draw with OpenGL: the X server of the test run is needed (xvfb-run)";
    const QTemporaryDir folder(TestTempRoot() + QStringLiteral("/reports-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QDir root(folder.path());
    const QStringList later = {HipSample, MonoPitchSample};
    ASSERT_TRUE(root.mkdir(QStringLiteral("after")));
    TReportRun after({GableSample, HipSample, MonoPitchSample}, root.filePath(QStringLiteral("after")));
    std::vector<std::unique_ptr<TReportRun>> first;
    for (const QString& project : later) {
        ASSERT_TRUE(root.mkdir(project));
        first.push_back(std::make_unique<TReportRun>(QStringList{project}, root.filePath(project)));
    }
    ASSERT_TRUE(after.Finished()) << "the planner opening one project after another failed";
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_TRUE(first[i]->Finished())
            << "the planner opening " << later[int(i)].toStdString() << " failed";

    for (const QString& project : later) {
        SCOPED_TRACE(project.toStdString());
        const QString pdf = project + QStringLiteral(".pdf");
        const std::vector<QImage> expected =
            PdfPageImages(root.filePath(project + QLatin1Char('/') + pdf), 100, root.filePath(project));
        const std::vector<QImage> shown = PdfPageImages(root.filePath(QStringLiteral("after/") + pdf), 100,
                                                        root.filePath(QStringLiteral("after")));
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t page = 0; page < expected.size(); ++page)
            EXPECT_EQ(DifferingShare(shown[page], expected[page], 0), 0.0) << "page " << page + 1;
    }
}

} // namespace
