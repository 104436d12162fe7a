// Opening a project in the planner's window after calculating and previewing another: nothing the
// planner entered changed, so nothing is asked; the window shows the wait cursor until it answers
// again; and the file dialogs start in the project's folder.
#include "CADDocument.h"
#include "CADView.h"
#include "DachAnsicht.h"
#include "GLSceneViewer.h"
#include "KonstruktionsAnsicht.h"
#include "KonstruktionsansichtForm.h"
#include "PlannerWindowTest.h"
#include "PrintPreviewForm.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

class OpenAfterResultsTest : public TPlannerWindowTest
{};

// The sizes the planning page's roof view was given, as the widget received them.
class TRoofViewSizes final : public QObject
{
public:
    explicit TRoofViewSizes(TTalbrixSolarMainForm& Form)
        : FForm(Form)
    {
        qApp->installEventFilter(this);
    }
    ~TRoofViewSizes() override { qApp->removeEventFilter(this); }

    // The view's GL widget, once the page has made it.
    TGLSceneViewer* Viewer() const
    {
        auto* planning = dynamic_cast<TModulPlanungForm*>(FForm.Page(piPVPlanung));
        TCAD_View* view = planning && planning->DachAnsicht()
                              ? planning->DachAnsicht()->Document()->CurrentView()
                              : nullptr;
        return view ? view->ClientAreaGL() : nullptr;
    }
    QList<QSize> Sizes;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Resize && Watched == Viewer())
            Sizes << static_cast<QResizeEvent*>(Event)->size();
        return false;
    }

private:
    TTalbrixSolarMainForm& FForm;
};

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

// The next project's pages are made anew and filled while hidden. The first click on its planning
// tab lays the page out in more than one pass (the input column's scroll bars come and go); the
// roof view is made at the size the page settles to and drawn once, as on the window's first
// project, not resized and drawn once per pass.
TEST_F(OpenAfterResultsTest, TheFirstPlanningClickOfTheNextProjectDrawsTheRoofViewOnce)
{
    std::unique_ptr<TTalbrixSolarMainForm> form = OpenSample(true);
    ASSERT_FALSE(HasFatalFailure());
    TRoofViewSizes roof(*form);
    form->pcMain->setCurrentIndex(form->TabOfPage(piPVPlanung));
    ASSERT_TRUE(WaitFor([&] { return roof.Viewer() && roof.Viewer()->FramesPainted() > 0; }, 20000));
    form->pcMain->setCurrentIndex(form->TabOfPage(piErgebnis));

    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + HipSample));
    ASSERT_TRUE(WaitFor([] { return QApplication::overrideCursor() == nullptr; }, 10000));
    ASSERT_EQ(roof.Viewer(), nullptr) << "the page made for the project has shown before the click";
    roof.Sizes.clear();
    form->pcMain->setCurrentIndex(form->TabOfPage(piPVPlanung));
    ASSERT_TRUE(WaitFor([&] { return roof.Viewer() && roof.Viewer()->FramesPainted() > 0; }, 20000));
    // Whatever the click left to do is done by now.
    for (int drain = 0; drain < 3; ++drain)
        QApplication::processEvents();
    EXPECT_EQ(roof.Viewer()->FramesPainted(), 1);
    ASSERT_EQ(roof.Sizes.size(), 1) << "the roof view was resized after it was made";
    EXPECT_EQ(roof.Sizes.front(), roof.Viewer()->size());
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
