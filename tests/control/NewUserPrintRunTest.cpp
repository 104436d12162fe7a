// The print-out as a new user reaches it, under the X server with German texts and locale: the
// planner starts from its control, the user opens the gable sample through the file dialog, picks
// the rail, calculates, clicks a configuration, opens the print preview tab, chooses the long
// print-out with statics in the options dialog, presses PDF and saves through the save dialog.
// The PDF holds what a reader looks for, and its pages look like the pictures kept in
// tests/control/reference.
#include "CADCamera.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADView.h"
#include "CalcTestSupport.h"
#include "ComServer.h"
#include "ControlPages.h"
#include "EntityOnScreen.h"
#include "GLSceneViewer.h"
#include "KonfigurationenForm.h"
#include "KonstruktionsansichtForm.h"
#include "ModulPlanungForm.h"
#include "PdfPages.h"
#include "PlannerWindowTest.h"
#include "PrintOptionsForm.h"
#include "PrintPreviewForm.h"
#include "PrintingTestTexts.h"
#include "ReportViewer.h"
#include "ScaleDialog.h"
#include "TalbrixSolarCoForm.h"
#include "TalbrixSolarMainForm.h"
#include "UniCADObject.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <functional>

namespace {

// The longest a walk through the planner takes, its calculation included.
constexpr int WalkBoundMs = 240000;

void Click(QWidget* Widget, QPoint At = QPoint())
{
    ASSERT_NE(Widget, nullptr);
    ASSERT_TRUE(Widget->isVisible()) << Widget->objectName().toStdString();
    QTest::mouseClick(Widget, Qt::LeftButton, Qt::NoModifier, At.isNull() ? Widget->rect().center() : At);
}

// A check box or radio button takes clicks on its box and its text, not on the rest of its width.
void Tick(QAbstractButton* Button)
{
    ASSERT_NE(Button, nullptr);
    Click(Button, QPoint(6, Button->height() / 2));
}

void ClickTab(QTabWidget* Tabs, int Index)
{
    ASSERT_GE(Index, 0);
    Click(Tabs->tabBar(), Tabs->tabBar()->tabRect(Index).center());
}

void ClickRow(QTreeView* Tree, int Row)
{
    const QRect row = Tree->visualRect(Tree->model()->index(Row, 0));
    ASSERT_TRUE(row.isValid());
    Click(Tree->viewport(), row.center());
}

void ClickToolBarAction(QToolBar* Bar, QAction* Action)
{
    Click(Bar->widgetForAction(Action));
}

// Acts on the next modal dialog of that kind once it shows: the user's hand in a dialog that the
// click before it opened and that holds the event loop until it closes.
template <class Dialog> class TOnDialog
{
public:
    explicit TOnDialog(std::function<void(Dialog&)> Act)
        : FAct(std::move(Act))
    {
        FPoll.setInterval(20);
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            FPoll.stop();
            FAct(*dialog);
            FDone = true;
        });
        FPoll.start();
    }
    bool Done() const { return FDone; }

private:
    std::function<void(Dialog&)> FAct;
    QTimer FPoll;
    bool FDone = false;
};

// Types the file's whole path into the file dialog's name field and clicks its Open or Save button
// once the button can be pressed, as a user does: a typed path does not depend on the folder the
// dialog shows, which it reads after it shows (a choice made before that can be cleared, and a
// click before it lands on a disabled button). The path is typed again while the field does not
// hold it. A dialog that does not get there, or stays open after the click, is closed with a
// failure, so that the walk goes on to its end.
void ChooseFile(QFileDialog& Dialog, const QString& Path)
{
    auto* buttons = Dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    auto* name = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const bool saving = Dialog.acceptMode() == QFileDialog::AcceptSave;
    QPushButton* accept =
        buttons ? buttons->button(saving ? QDialogButtonBox::Save : QDialogButtonBox::Open) : nullptr;
    if (!accept || !name) {
        Dialog.reject();
        FAIL() << "the file dialog has no file name field or no " << (saving ? "Save" : "Open") << " button";
    }
    const auto typed = [&] {
        if (name->text() != Path)
            name->setText(Path);
        return name->text() == Path && accept->isEnabled();
    };
    if (!WaitFor(typed, 30000)) {
        const std::string shown = name->text().toStdString();
        Dialog.reject();
        FAIL() << "the file dialog's " << (saving ? "Save" : "Open") << " button stayed disabled for "
               << Path.toStdString() << " (" << shown << ")";
    }
    Click(accept);
    if (!WaitFor([&] { return !Dialog.isVisible(); }, 30000)) {
        Dialog.reject();
        FAIL() << "the file dialog stayed open after its button was clicked";
    }
}

class NewUserPrintRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_LANGSERVER_LIB), true), S_OK);
    }
    void TearDown() override { QLocale::setDefault(FSaved); }

    // The user's steps in the planner's window, up to the saved PDF.
    void Walk(TTalbrixSolarMainForm& Form);
    // German texts, the gable sample opened, its rail chosen, calculated and the first
    // configuration chosen on the results page.
    void ChooseConfiguration(TTalbrixSolarMainForm& Form);
    // The planner started from its control in local mode; Walk runs once its window shows, then
    // everything closes. False when the planner did not end in time.
    bool RunPlanner(const std::function<void(TTalbrixSolarMainForm&)>& Walk);

    TCalcFolders folders;
    QString pdf = folders.Path() + QStringLiteral("/Report.pdf");
    QStringList asked;
    // What the preview showed: its pages, the project's name, the zones and the bill's articles.
    ReportDocument shown;
    QString projectName;
    QStringList zones;
    QStringList articles;

private:
    const QLocale FSaved;
};

void NewUserPrintRunTest::ChooseConfiguration(TTalbrixSolarMainForm& Form)
{
    // The planner's questions are answered No (closing asks to save the calculated project), and
    // every message is kept for the failure report.
    Form.Ask = [this](const QString& Instruction, const QString& Message, TMsgDlgType Type, TMsgDlgButtons) {
        asked << Instruction + Message;
        return int(Type == mtConfirmation ? mrNo : mrOk);
    };
    UniObject::MessageHook = [this](const QString& Message, TMsgDlgType, TMsgDlgButtons, int) {
        asked << Message;
        return int(mrOk);
    };
    const auto messages = [this] { return asked.join(QLatin1Char('|')).toStdString(); };

    // German from the language menu.
    Form.actLangDEU->trigger();

    // Open: the sample chosen in the file dialog.
    {
        const TOnDialog<QFileDialog> open([](QFileDialog& Dialog) {
            ChooseFile(Dialog, QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample);
        });
        ClickToolBarAction(Form.tbMain, Form.actOpen);
        ASSERT_TRUE(WaitFor(
            [&] { return open.Done() && !dynamic_cast<QFileDialog*>(QApplication::activeModalWidget()); },
            30000));
    }
    ASSERT_TRUE(WaitFor([&] { return Form.Presenter().FileName().endsWith(GableSample); }, 30000))
        << Form.Presenter().FileName().toStdString() << messages();

    // The sample comes with its rail, the first one the planning page offers.
    ClickTab(Form.pcMain, Form.TabOfPage(piPVPlanung));
    auto* planning = dynamic_cast<TModulPlanungForm*>(Form.Page(piPVPlanung));
    ASSERT_NE(planning, nullptr);
    ASSERT_GT(planning->cbSchienen->count(), 0);
    ASSERT_EQ(planning->cbSchienen->currentIndex(), 0);

    ClickToolBarAction(Form.tbMain, Form.actCalc);
    ASSERT_TRUE(WaitFor([&] { return !Form.Calculating(); }, 180000));
    // The results reach the pages through queued events.
    ASSERT_TRUE(WaitFor([&] { return Form.ProjectData().getKonfigurationen().Count() > 0; }, 30000))
        << messages();

    // The first fastener and the first rail of the results, once the page lists them.
    ClickTab(Form.pcMain, Form.TabOfPage(piErgebnis));
    auto* results = dynamic_cast<TKonfigurationenForm*>(Form.Page(piErgebnis));
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(WaitFor(
        [&] {
            return results->VSTHaken->isVisible() && results->VSTHaken->model()->rowCount() > 0
                   && results->VSTHaken->visualRect(results->VSTHaken->model()->index(0, 0)).isValid();
        },
        30000))
        << messages();
    ClickRow(results->VSTHaken, 0);
    if (results->VSTSchienen->isVisible())
        ClickRow(results->VSTSchienen, 0);
    ASSERT_TRUE(results->Presenter().ProofKonfiguration()) << messages();
}

void NewUserPrintRunTest::Walk(TTalbrixSolarMainForm& Form)
{
    ASSERT_NO_FATAL_FAILURE(ChooseConfiguration(Form));
    const auto messages = [this] { return asked.join(QLatin1Char('|')).toStdString(); };

    // The print preview's tab; a planning that is no simple calculation asks for the drawing scale.
    TOnDialog<TfrmScaledialog> scale([](TfrmScaledialog& Dialog) { Click(Dialog.btnOK); });
    ClickTab(Form.pcMain, Form.TabOfPage(piDruckvorschau));
    auto* preview = dynamic_cast<TPrintPreviewForm*>(Form.Page(piDruckvorschau));
    ASSERT_NE(preview, nullptr) << messages();
    ASSERT_TRUE(WaitFor([&] { return !preview->Viewer().Document().Pages.empty(); }, 60000));

    // The long print-out with statics and a title page.
    {
        const TOnDialog<TPrintOptionsForm> options([](TPrintOptionsForm& Dialog) {
            Tick(Dialog.rbAusdruckLangMitStatik);
            if (!Dialog.chkTitelBlatt->isChecked())
                Tick(Dialog.chkTitelBlatt);
            Click(Dialog.btnOK);
        });
        Click(preview->spbOptions);
        ASSERT_TRUE(WaitFor([&] { return options.Done(); }, 30000));
    }
    ASSERT_TRUE(Form.ProjectData().getProjectInfos().GetPrintMitStatik());
    ASSERT_TRUE(Form.ProjectData().getProjectInfos().GetPrintTitelBlatt());
    ASSERT_TRUE(WaitFor([&] { return preview->pnlPreviewBar->isEnabled(); }, 60000));

    // The same date on every run, for the reference pictures.
    preview->Module().CurDate = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    preview->Module().VersionText = QStringLiteral("1.0");
    {
        const TOnDialog<QFileDialog> save([this](QFileDialog& Dialog) {
            EXPECT_EQ(QFileInfo(Dialog.selectedFiles().value(0)).fileName(), QStringLiteral("Report.pdf"));
            ChooseFile(Dialog, pdf);
        });
        Click(preview->spbPDF);
        ASSERT_TRUE(WaitFor([&] { return save.Done(); }, 30000));
    }
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(pdf); }, 60000)) << messages();
    shown = preview->Viewer().Document();
    projectName = Form.ProjectData().getProjectInfos().GetBauBezeichnung();
    for (const TKragarmStatikDataRecord& zone : preview->Module().FKragarmStatikRecordArray)
        zones << zone.Bereich;
    for (const TBOMRecord& row : preview->Module().FBOMRecordArray)
        articles << row.ItemNo;
}

bool NewUserPrintRunTest::RunPlanner(const std::function<void(TTalbrixSolarMainForm&)>& Walk)
{
    const TMessageHook savedHook = UniObject::MessageHook;
    // The host program starts the control in local mode; the control's Start opens the planner.
    TTalbrixSolarCoForm control(ControlPages::Catalogue());
    control.SetIsLocal(1);
    control.show();
    bool walked = false;
    QTimer started;
    started.setInterval(20);
    QObject::connect(&started, &QTimer::timeout, [&] {
        QPointer<TTalbrixSolarMainForm> form = TalbrixSolarMainForm;
        if (!form || !form->isVisible())
            return;
        started.stop();
        Walk(*form);
        walked = true;
        // Whatever the walk left open closes with the planner.
        if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != form)
            dialog->close();
        if (form)
            form->close();
    });
    started.start();
    // A walk held by a window that never closes would hold the test until its entry's timeout: past
    // the walk's bound every modal window and menu is closed, which lets the walk's own waits fail.
    QTimer bound;
    bound.setInterval(1000);
    QElapsedTimer sinceStart;
    sinceStart.start();
    bool bounded = false;
    QObject::connect(&bound, &QTimer::timeout, [&] {
        if (walked || sinceStart.elapsed() < WalkBoundMs)
            return;
        bounded = true;
        for (QWidget* open : {QApplication::activePopupWidget(), QApplication::activeModalWidget()})
            if (open && open != TalbrixSolarMainForm)
                open->close();
    });
    bound.start();
    const bool ended = WaitFor([&] { return walked && !control.isVisible(); }, WalkBoundMs + 30000);
    EXPECT_FALSE(bounded) << "the walk did not end within " << WalkBoundMs / 1000 << " s";
    UniObject::MessageHook = savedHook;
    return ended;
}

TEST_F(NewUserPrintRunTest, FromTheStartToTheSavedPdf)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server of the test run (xvfb-run)";
    ASSERT_TRUE(RunPlanner([this](TTalbrixSolarMainForm& Form) { Walk(Form); }));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << asked.join(QLatin1Char('|')).toStdString();

    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2 von")));
    EXPECT_TRUE(text.contains(QStringLiteral("Statik")));
    EXPECT_FALSE(projectName.isEmpty());
    EXPECT_TRUE(text.contains(projectName)) << projectName.toStdString();
    EXPECT_FALSE(zones.isEmpty());
    for (const QString& zone : zones)
        EXPECT_TRUE(text.contains(zone)) << zone.toStdString();
    EXPECT_FALSE(articles.isEmpty());
    for (const QString& article : articles)
        EXPECT_TRUE(text.contains(article)) << article.toStdString();
    ASSERT_FALSE(shown.Pages.empty());
    for (const auto& [name, component] : ReportReferencePages) {
        const int number = PageOf(shown, component);
        ASSERT_NE(number, 0) << name;
        ExpectPdfPageLooksLike(pdf, number, QString::fromLatin1(name),
                               QStringLiteral(TALBRIX_CONTROL_REFERENCE_DIR), folders.Path());
    }
}

// Open and New from the print preview, as a user reaches them with the "O" and "N" buttons: the
// drawing scale is asked each time the preview is entered, never for the project that Open or New
// brings up, which shows on its first page at once.
TEST_F(NewUserPrintRunTest, OpenAndNewFromThePreviewAskNoDrawingScale)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server of the test run (xvfb-run)";
    const QString saved = folders.Path() + QStringLiteral("/Gewählt.tbs");
    ASSERT_TRUE(RunPlanner([&](TTalbrixSolarMainForm& Form) {
        ASSERT_NO_FATAL_FAILURE(ChooseConfiguration(Form));
        ASSERT_TRUE(Form.SaveFile(saved));
        int scaleDialogs = 0;
        QTimer scale;
        scale.setInterval(20);
        QObject::connect(&scale, &QTimer::timeout, [&scaleDialogs] {
            if (auto* dialog = dynamic_cast<TfrmScaledialog*>(QApplication::activeModalWidget());
                dialog && dialog->isVisible()) {
                ++scaleDialogs;
                dialog->accept();
            }
        });
        scale.start();
        const auto enterPreview = [&] {
            ClickTab(Form.pcMain, Form.TabOfPage(piDruckvorschau));
            auto* preview = dynamic_cast<TPrintPreviewForm*>(Form.Page(piDruckvorschau));
            ASSERT_NE(preview, nullptr);
            ASSERT_TRUE(WaitFor([&] { return !preview->Viewer().Document().Pages.empty(); }, 60000));
        };
        const auto expectFirstPage = [&] {
            EXPECT_TRUE(WaitFor(
                [&] {
                    return Form.Page(piDruckvorschau) == nullptr
                           && Form.pcMain->currentWidget() == Form.TabSheet(piProjektdaten);
                },
                30000))
                << "the preview is still there, or another page than the first shows";
        };

        ASSERT_NO_FATAL_FAILURE(enterPreview());
        EXPECT_EQ(scaleDialogs, 1);
        {
            const TOnDialog<QFileDialog> open([&saved](QFileDialog& Dialog) { ChooseFile(Dialog, saved); });
            ClickToolBarAction(Form.tbMain, Form.actOpen);
            ASSERT_TRUE(WaitFor(
                [&] { return open.Done() && !dynamic_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                30000));
        }
        EXPECT_EQ(Form.Presenter().FileName(), QStringLiteral("Gewählt.tbs"));
        expectFirstPage();
        EXPECT_EQ(scaleDialogs, 1);

        ASSERT_NO_FATAL_FAILURE(enterPreview());
        EXPECT_EQ(scaleDialogs, 2);
        ClickToolBarAction(Form.tbMain, Form.actNew);
        EXPECT_EQ(Form.Presenter().FileName(), Form.Presenter().UntitledFileName());
        expectFirstPage();
        EXPECT_EQ(scaleDialogs, 2);
    }));
}

// The construction page as a new user reaches it: the gable sample calculated and a configuration
// chosen, the construction tab clicked, and "zoom to the first hook" chosen from the menu of the
// fastener button. The first hook's marker ring then fills the view.
TEST_F(NewUserPrintRunTest, TheConstructionPageZoomsToTheFirstHook)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server of the test run (xvfb-run)";
    QRect ring;
    QRect nachbar;
    QSize groesse;
    double vorher = 0;
    double nachher = 0;
    QImage bild;
    ASSERT_TRUE(RunPlanner([&](TTalbrixSolarMainForm& Form) {
        ASSERT_NO_FATAL_FAILURE(ChooseConfiguration(Form));
        ClickTab(Form.pcMain, Form.TabOfPage(piKonstruktion));
        auto* page = dynamic_cast<TKonstruktionsansichtForm*>(Form.Page(piKonstruktion));
        ASSERT_NE(page, nullptr);
        TKonstruktionsAnsicht& ansicht = *page->KonstruktionsAnsicht();
        // The view has drawn a frame at its size on the screen.
        ASSERT_TRUE(WaitFor(
            [&] {
                return ansicht.View() && ansicht.View()->ClientAreaGL()->HasRenderingContext()
                       && ansicht.View()->ClientAreaGL()->FramesPainted() > 0;
            },
            30000));
        TCAD_View& view = *ansicht.View();
        vorher = view.ClientAreaCamera().SceneScale;
        const int framesBefore = view.ClientAreaGL()->FramesPainted();

        // The menu beside the fastener button, then its zoom entry: the menu holds the event loop
        // while it is open, so the entry is clicked from a timer.
        QTimer menuHand;
        menuHand.setInterval(20);
        bool gewaehlt = false;
        QObject::connect(&menuHand, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            menuHand.stop();
            gewaehlt = true;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(page->actZoomBefestiger).center());
        });
        menuHand.start();
        QToolButton* befestiger = page->btnShowBrackets;
        Click(befestiger, QPoint(befestiger->width() - 4, befestiger->height() / 2));
        ASSERT_TRUE(WaitFor([&] { return gewaehlt && !QApplication::activePopupWidget(); }, 10000));
        // The zoom shows in a frame drawn after it.
        WaitFor(
            [&] {
                return view.ClientAreaCamera().SceneScale != vorher
                       && view.ClientAreaGL()->FramesPainted() > framesBefore;
            },
            10000);

        nachher = view.ClientAreaCamera().SceneScale;
        // The first marker ring: the first entity of the group's first construction (after the
        // group's standard one).
        const TUniversalCADObject* gruppe =
            ansicht.Document()->Floors->SearchObjectByName(QStringLiteral("HakenMarkierungen"), false, false);
        ASSERT_NE(gruppe, nullptr);
        ASSERT_GE(gruppe->GetChildList()->Count(), 2);
        const TCAD_EntityList* ringe = gruppe->GetChildList()->GetItem(1)->GetEntities();
        ASSERT_TRUE(ringe && ringe->Count() > 1);
        ring = EntityOnScreen(view, *ringe->GetEntity(0));
        nachbar = EntityOnScreen(view, *ringe->GetEntity(1));
        groesse = view.ClientAreaGL()->size();
        bild = view.ClientAreaGL()->grabFramebuffer();
        bild.save(folders.Path() + QStringLiteral("/ErsterHaken.png"));
    }));
    EXPECT_GT(nachher, vorher * 3) << asked.join(QLatin1Char('|')).toStdString();
    // One ring fills the view, centred; its neighbour lies outside.
    EXPECT_TRUE(FillsTheView(ring, groesse, 0.8))
        << ring.x() << "," << ring.y() << " " << ring.width() << "x" << ring.height();
    EXPECT_FALSE(QRect(QPoint(0, 0), groesse).contains(nachbar));
    ASSERT_FALSE(bild.isNull());
}

} // namespace
