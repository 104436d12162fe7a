// Opening a project in the planner's window after calculating and previewing another: nothing the
// planner entered changed, so nothing is asked; the window shows the wait cursor until it answers
// again; and the file dialogs start in the project's folder.
#include "KonstruktionsAnsicht.h"
#include "KonstruktionsansichtForm.h"
#include "PlannerWindowTest.h"
#include "PrintPreviewForm.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

class OpenAfterResultsTest : public TPlannerWindowTest
{};

} // namespace

TEST_F(OpenAfterResultsTest, CalculatingAndPreviewingLeaveNothingToSave)
{
    std::unique_ptr<TTalbrixSolarMainForm> form = OpenSample(true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(form->Presenter().Changed());
    {
        const TAcceptDrawingScale scale;
        form->pcMain->setCurrentIndex(form->TabOfPage(piDruckvorschau));
        ASSERT_TRUE(WaitFor([&] { return form->Page(piDruckvorschau) != nullptr; }, 20000));
    }
    form->pcMain->setCurrentIndex(form->TabOfPage(piErgebnis));
    EXPECT_FALSE(form->Presenter().Changed());

    // Asked to save, the planner would say no.
    form->Ask = [this](const QString& Instruction, const QString& Message, TMsgDlgType, TMsgDlgButtons) {
        asked << Instruction + Message;
        return int(mrNo);
    };
    asked.clear();
    form->ChooseOpenFile = [] { return QStringLiteral(TALBRIX_PROJECTS_DIR "/") + HipSample; };
    form->actOpenExecute();
    EXPECT_TRUE(asked.filter(QStringLiteral("verändert")).isEmpty())
        << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form->windowTitle().endsWith(HipSample)) << form->windowTitle().toStdString();

    // A change the planner made is still offered for saving.
    form->Presenter().NotifyChange();
    asked.clear();
    form->actOpenExecute();
    EXPECT_EQ(asked.filter(QStringLiteral("verändert")).size(), 1)
        << asked.join(QLatin1Char('|')).toStdString();
}

TEST_F(OpenAfterResultsTest, OpenShowsTheWaitCursorUntilTheWindowAnswersAgain)
{
    std::unique_ptr<TTalbrixSolarMainForm> form = OpenSample(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([] { return QApplication::overrideCursor() == nullptr; }, 10000));
    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + HipSample));
    // Back from reading and building the pages, the window has not painted them yet.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(WaitFor([] { return QApplication::overrideCursor() == nullptr; }, 10000));
}

// The folder of the project read or written last; a new project keeps it. Without a project file
// the documents folder, or the home folder where there is none: never the folder the planner was
// started in.
TEST_F(OpenAfterResultsTest, FileDialogsStartInTheProjectsFolder)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(HipSample);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + HipSample, copy));
    const QString started = QDir::currentPath();
    auto form = std::make_unique<TTalbrixSolarMainForm>(ControlPages::Catalogue());
    form->Ask = [this](const QString& Instruction, const QString& Message, TMsgDlgType, TMsgDlgButtons) {
        asked << Instruction + Message;
        return int(mrNo);
    };
    form->SetIsLocal(true);
    form->SetStartParameter();
    const QString home = form->Presenter().ProjectFolder();
    EXPECT_NE(home, started);
    EXPECT_TRUE(QFileInfo(home).isDir()) << home.toStdString();

    ASSERT_TRUE(form->OpenFile(copy));
    EXPECT_EQ(form->Presenter().ProjectFolder(), QFileInfo(copy).absolutePath());
    form->actNewExecute();
    EXPECT_EQ(form->Presenter().ProjectFolder(), QFileInfo(copy).absolutePath());
    const QTemporaryDir other;
    const QString saved = other.filePath(QStringLiteral("Neu.tbs"));
    ASSERT_TRUE(form->SaveFile(saved));
    EXPECT_EQ(form->Presenter().ProjectFolder(), QFileInfo(saved).absolutePath());
}

// The preview draws its pictures from the construction page's drawing: afterwards that drawing holds
// the nodes it held before, shown as before (the groups a single layer has not were left behind
// as empty nodes, 97 became 99).
TEST_F(OpenAfterResultsTest, ThePreviewLeavesTheConstructionDrawingAsItWas)
{
    std::unique_ptr<TTalbrixSolarMainForm> form = OpenSample(true);
    ASSERT_FALSE(HasFatalFailure());
    auto* konstruktion = dynamic_cast<TKonstruktionsansichtForm*>(form->Page(piKonstruktion));
    ASSERT_NE(konstruktion, nullptr);
    ASSERT_NE(konstruktion->KonstruktionsAnsicht(), nullptr);
    form->pcMain->setCurrentIndex(form->TabOfPage(piKonstruktion));
    const std::vector<bool> before = konstruktion->KonstruktionsAnsicht()->ShownNodes();
    ASSERT_FALSE(before.empty());
    {
        const TAcceptDrawingScale scale;
        form->pcMain->setCurrentIndex(form->TabOfPage(piDruckvorschau));
        ASSERT_TRUE(WaitFor([&] { return form->Page(piDruckvorschau) != nullptr; }, 20000));
    }
    form->pcMain->setCurrentIndex(form->TabOfPage(piKonstruktion));
    EXPECT_EQ(konstruktion->KonstruktionsAnsicht()->ShownNodes().size(), before.size());
    EXPECT_EQ(konstruktion->KonstruktionsAnsicht()->ShownNodes(), before);
}
