// The planner as an installer uses it, in its window under the X server with key events: numbers
// typed into the house page stay as typed and commit once, a value out of range is refused with a
// message, no planning goes without a question that can be cancelled, and every sample project
// calculates as it is opened. A project the calculation cannot compute, or one that outlasts the
// calculation's time budget, ends with an error in time, keeps the results calculated before, and
// New, Open, Save and closing work afterwards.
#include "CADView.h"
#include "CalcTestSupport.h"
#include "CallBudget.h"
#include "ComServer.h"
#include "ControlPages.h"
#include "DachAnsicht.h"
#include "GLSceneViewer.h"
#include "HausParameterForm.h"
#include "ModulPlanungForm.h"
#include "NumericEdit.h"
#include "Registry.h"
#include "StockSchraubenForm.h"
#include "TalbrixSolarMainForm.h"
#include "WaitFor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

struct TAsked
{
    QString Text;
    TMsgDlgButtons Buttons;
};

class InstallerEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server of the test run (xvfb-run)";
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_LANGSERVER_LIB), true), S_OK);
        FSavedHook = UniObject::MessageHook;
        // Every question and message is kept with its buttons and answered by the script.
        UniObject::MessageHook = [this](const QString& Text, TMsgDlgType, TMsgDlgButtons Buttons, int) {
            asked.push_back({Text, Buttons});
            return answer;
        };
        ShowNewForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Key events and focus changes need the planner's window active.
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // A new planner window, shown; it is not yet exposed when this returns.
    void ShowNewForm()
    {
        form.reset();
        form = std::make_unique<TTalbrixSolarMainForm>(ControlPages::Catalogue());
        form->SetIsLocal(true);
        form->SetStartParameter();
        // The refusal names the field by its label.
        form->ExecuteLanguage(lsdeu);
        form->Ask = [this](const QString& Instruction, const QString& Message, TMsgDlgType,
                           TMsgDlgButtons Buttons) {
            asked.push_back({Instruction + Message, Buttons});
            return answer;
        };
        form->resize(1280, 800);
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        UniObject::MessageHook = FSavedHook;
    }

    void ShowPage(int Index)
    {
        const int tab = form->TabOfPage(Index);
        ASSERT_GE(tab, 0);
        QTest::mouseClick(form->pcMain->tabBar(), Qt::LeftButton, Qt::NoModifier,
                          form->pcMain->tabBar()->tabRect(tab).center());
        QApplication::processEvents();
    }

    THausParameterForm* HousePage()
    {
        ShowPage(piHausdaten);
        return dynamic_cast<THausParameterForm*>(form->Page(piHausdaten));
    }

    // Clicks into the field, replaces its text by typing and finishes with Key.
    static void Type(TNumericEdit* Edit, const QString& Text, Qt::Key Key)
    {
        ASSERT_TRUE(Edit->isVisible()) << Edit->objectName().toStdString();
        // A display without a window manager hands the focus back to no window after a dialog: the
        // planner's window is made active again, as a user's click on it would.
        QWidget* window = Edit->window();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, Edit->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), Edit) << Edit->objectName().toStdString();
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Edit, Text);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Key);
        QApplication::processEvents();
    }

    TCalcFolders folders;
    std::unique_ptr<TTalbrixSolarMainForm> form;
    std::vector<TAsked> asked;
    int answer = mrOk;

private:
    TMessageHook FSavedHook;
};

// The house page shows its state again when a field is left, before the field itself sees the focus
// go: what was typed must be committed first, or Tab and Enter would bring back the old value.
TEST_F(InstallerEntryTest, TypedNumbersStayAsTypedAndCommitOnce)
{
    THausParameterForm* page = HousePage();
    ASSERT_NE(page, nullptr);
    int changes = 0;
    const auto count = page->OnParameterChanged;
    page->OnParameterChanged = [&] {
        ++changes;
        if (count)
            count();
    };
    const THausParameterList haus = form->ProjectData().getHausparameter();

    Type(page->editLaenge, QStringLiteral("8,5"), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(page->editLaenge->value(), 8.5);
    EXPECT_DOUBLE_EQ(haus.GetDachflaechenlaenge(), 8500);
    // The field shows what was typed (the locale's decimal separator), not a rounded value.
    EXPECT_TRUE(page->editLaenge->text().startsWith(QStringLiteral("8,50"))
                || page->editLaenge->text().startsWith(QStringLiteral("8.50")))
        << page->editLaenge->text().toStdString();
    Type(page->editHoehe, QStringLiteral("7.25"), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(page->editHoehe->value(), 7.25);
    EXPECT_DOUBLE_EQ(haus.GetGebaeudehoehe(), 7250);
    Type(page->editUEOrt, QStringLiteral("0.35"), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(page->editUEOrt->value(), 0.35);
    EXPECT_DOUBLE_EQ(haus.GetUeberhangOrt(), 350);
    EXPECT_EQ(changes, 3);

    // "35" changes the pitch once, never to 3.
    changes = 0;
    Type(page->editDachneigung, QStringLiteral("35"), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(haus.GetDachneigung(), 35);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(asked.empty());
}

TEST_F(InstallerEntryTest, AValueOutOfRangeIsRefusedWithFieldAndRange)
{
    THausParameterForm* page = HousePage();
    ASSERT_NE(page, nullptr);
    const THausParameterList haus = form->ProjectData().getHausparameter();
    const double pitch = haus.GetDachneigung();
    Type(page->editDachneigung, QStringLiteral("89"), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(haus.GetDachneigung(), pitch);
    EXPECT_DOUBLE_EQ(page->editDachneigung->value(), pitch);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Text.contains(QStringLiteral("75"))) << asked[0].Text.toStdString();
    EXPECT_TRUE(asked[0].Text.contains(page->editDachneigung->FieldName())) << asked[0].Text.toStdString();
    EXPECT_FALSE(page->editDachneigung->FieldName().isEmpty());
}

TEST_F(InstallerEntryTest, NoPlanningIsClearedWithoutAQuestionThatCanBeCancelled)
{
    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
    const TPlanungsParameterList planung = form->ProjectData().getPlanungsparameter();
    const int module = planung.GetModulstraenge().TotalModulCount();
    ASSERT_GT(module, 0);
    THausParameterForm* page = HousePage();
    ASSERT_NE(page, nullptr);
    const THausParameterList haus = form->ProjectData().getHausparameter();
    const double pitch = haus.GetDachneigung();

    // Cancel keeps the old value and the planning.
    answer = mrCancel;
    Type(page->editDachneigung, QStringLiteral("35"), Qt::Key_Tab);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Buttons.Contains(mbCancel));
    EXPECT_DOUBLE_EQ(haus.GetDachneigung(), pitch);
    EXPECT_DOUBLE_EQ(page->editDachneigung->value(), pitch);
    EXPECT_EQ(planung.GetModulstraenge().TotalModulCount(), module);
    EXPECT_FALSE(form->Presenter().Changed());

    // OK takes the value and lets the planning go, asked once.
    asked.clear();
    answer = mrOk;
    Type(page->editDachneigung, QStringLiteral("35"), Qt::Key_Tab);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_DOUBLE_EQ(haus.GetDachneigung(), 35);
    EXPECT_EQ(planung.GetModulstraenge().TotalModulCount(), 0);
    EXPECT_TRUE(form->Presenter().Changed());
}

TEST_F(InstallerEntryTest, EverySampleCalculatesAsOpened)
{
    for (const QString& sample : {GableSample, HipSample, MonoPitchSample}) {
        asked.clear();
        ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + sample))
            << sample.toStdString();
        ShowPage(piPVPlanung);
        form->actCalcExecute();
        ASSERT_TRUE(WaitFor([&] { return !form->Calculating(); }, 180000)) << sample.toStdString();
        WaitFor([] { return false; }, 200);
        QStringList messages;
        for (const TAsked& a : asked)
            messages << a.Text;
        const TKonfigurationen konfigurationen = form->ProjectData().getKonfigurationen();
        int admissible = 0;
        for (int i = 0; i < konfigurationen.Count(); ++i)
            admissible += konfigurationen.getItem(i).GetValidState() != vsInvalid;
        EXPECT_GT(admissible, 0) << sample.toStdString() << ": " << konfigurationen.Count()
                                 << " configurations; " << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(messages.join(QString()).contains(QStringLiteral("Unvollständige")))
            << sample.toStdString();
        // The project just calculated is closed without saving.
        form->Presenter().SetChanged(false);
    }
}

// With a module rail chosen and the box of the layer below left empty, the calculate action names
// that box by the label it shows under, and takes the planner to it.
TEST_F(InstallerEntryTest, AnEmptyLowerRailBoxIsNamedByItsLabel)
{
    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
    const TPlanungsParameterList planung = form->ProjectData().getPlanungsparameter();
    ASSERT_TRUE(planung.GetSchienenTyp());
    // Rails along the modules' long side need rails below them.
    planung.SetSchienenausrichtung(planung.GetModulausrichtung() == marVertikal ? sarVertikal
                                                                                : sarHorizontal);
    planung.SetKreuzSchienenTyp(TUniObjectView());
    ShowPage(piPVPlanung);
    auto* page = dynamic_cast<TModulPlanungForm*>(form->Page(piPVPlanung));
    ASSERT_NE(page, nullptr);
    page->NotifyChange();
    ASSERT_TRUE(page->cbKreuzschienen->isVisible());
    EXPECT_TRUE(page->lblKreuzschienen->isVisible());
    EXPECT_EQ(page->lblKreuzschienen->text(), QStringLiteral("Grundschienen (untere Lage)"));
    EXPECT_EQ(page->lblSchienen->text(), QStringLiteral("Kreuzschienen (obere Lage)"));
    EXPECT_EQ(page->lblKreuzschienen->buddy(), page->cbKreuzschienen);
    EXPECT_NE(page->cbSchienen->currentIndex(), -1);

    asked.clear();
    form->actCalcExecute();
    EXPECT_FALSE(form->Calculating());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Text.endsWith(QStringLiteral(
        "Es fehlt die Auswahl im Feld „Grundschienen (untere Lage)“ auf der Seite „PV-Planung“.")))
        << asked[0].Text.toStdString();
    // The window's focus, which it keeps also while a display without a window manager leaves no
    // window active after a message.
    EXPECT_EQ(form->focusWidget(), page->cbKreuzschienen);
    form->Presenter().SetChanged(false);
}

// The first project opened after start brings the window's first drawing views: the window stays
// the same X window on screen, rather than vanishing while it is made anew for them.
TEST_F(InstallerEntryTest, TheFirstOpenKeepsTheMainWindow)
{
    const WId shown = form->winId();
    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
    ShowPage(piPVPlanung);
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(form->winId(), shown);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowHandle()->isExposed());
    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + HipSample));
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(form->winId(), shown);
    form->Presenter().SetChanged(false);
}

// Facade screws on steel with L1 left at 0,0 mm: the calculate action names the field by its label
// and takes the planner to it on the hanger-bolt page.
TEST_F(InstallerEntryTest, AMissingFastenerValueIsNamedAndFocused)
{
    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
    // A trapezoidal sheet roof, as its button on the house page chooses it, is fastened with bolts.
    form->ProjectData().getHausparameter().SetDachdeckung(ddTrapez);
    TMainPage* haus = form->Page(piHausdaten);
    ASSERT_NE(haus, nullptr);
    haus->OnParameterChanged();
    const TStockSchraubenList bolzen = form->ProjectData().getStockschraubenParameter();
    bolzen.SetUseStockschrauben(false);
    bolzen.SetUseFassadenbauschrauben(true);
    bolzen.SetMaterialUK(ukStahl);
    bolzen.SetDickeUK(5);
    bolzen.SetMaterialPT(ptStahl);
    bolzen.SetDickePT(0.75);
    bolzen.SetL1(0);
    bolzen.SetL2(40);
    auto* page = dynamic_cast<TStockSchraubenForm*>(form->Page(piStockschrauben));
    ASSERT_NE(page, nullptr);
    page->NotifyChange();
    ShowPage(piPVPlanung);
    ASSERT_EQ(form->ProjectData().getStockschraubenParameter().InvalidElement(), iseL1);

    asked.clear();
    form->actCalcExecute();
    EXPECT_FALSE(form->Calculating());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Text.endsWith(QStringLiteral(
        "Es fehlt eine vollständige Angabe zum Befestiger im Feld „L1“ auf der Seite „Solarbefestiger“.")))
        << asked[0].Text.toStdString();
    EXPECT_EQ(form->pcMain->currentIndex(), form->TabOfPage(piStockschrauben));
    EXPECT_EQ(form->focusWidget(), page->editL1);
    form->Presenter().SetChanged(false);
}

// A fresh trapezoidal sheet roof whose sheet material is not chosen: the calculate action names
// the sheet by its heading and focuses its first choice, which the planner clicks to set it.
TEST_F(InstallerEntryTest, AMissingSheetMaterialIsNamedFocusedAndSet)
{
    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
    form->ProjectData().getHausparameter().SetDachdeckung(ddTrapez);
    TMainPage* haus = form->Page(piHausdaten);
    ASSERT_NE(haus, nullptr);
    haus->OnParameterChanged();
    const TStockSchraubenList bolzen = form->ProjectData().getStockschraubenParameter();
    bolzen.SetMaterialUK(ukStahl);
    bolzen.SetDickeUK(5);
    bolzen.SetMaterialPT(ptnone);
    bolzen.SetDickePT(0.75);
    bolzen.SetL1(20);
    bolzen.SetL2(40);
    auto* page = dynamic_cast<TStockSchraubenForm*>(form->Page(piStockschrauben));
    ASSERT_NE(page, nullptr);
    page->NotifyChange();
    ShowPage(piPVPlanung);
    ASSERT_EQ(bolzen.InvalidElement(), isePTMaterial);

    asked.clear();
    form->actCalcExecute();
    EXPECT_FALSE(form->Calculating());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Text.endsWith(QStringLiteral("Es fehlt eine vollständige Angabe zum Befestiger im "
                                                      "Feld „Profiltafel“ auf der Seite „Solarbefestiger“.")))
        << asked[0].Text.toStdString();
    EXPECT_EQ(form->pcMain->currentIndex(), form->TabOfPage(piStockschrauben));
    EXPECT_EQ(form->focusWidget(), page->rbProfilStahl);
    ASSERT_TRUE(page->rbProfilAluminium->isEnabled());
    QTest::mouseClick(page->rbProfilAluminium, Qt::LeftButton, Qt::NoModifier,
                      QPoint(6, page->rbProfilAluminium->height() / 2));
    EXPECT_EQ(bolzen.GetMaterialPT(), ptAluminium);
    EXPECT_EQ(bolzen.InvalidElement(), iseNone);
    form->Presenter().SetChanged(false);
}

class CalculationEndTest : public InstallerEntryTest
{
protected:
    // The gable sample calculated through the toolbar and saved: the results a failed
    // calculation must leave in place. Answers the configurations as a package.
    QByteArray CalculateAndSave()
    {
        EXPECT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
        ShowPage(piPVPlanung);
        EXPECT_TRUE(Calculate() < 180000);
        EXPECT_GT(form->ProjectData().getKonfigurationen().Count(), 0) << Messages();
        Save(saved);
        EXPECT_FALSE(form->Presenter().Changed());
        return Konfigurationen();
    }

    // Clicks Calculate and waits for its end; answers the milliseconds it took.
    qint64 Calculate()
    {
        QElapsedTimer clock;
        clock.start();
        Click(form->actCalc);
        WaitFor([&] { return !form->Calculating(); }, 180000);
        const qint64 took = clock.elapsed();
        // The results reach the pages through queued events.
        WaitFor([] { return false; }, 200);
        return took;
    }

    void Click(QAction* Action)
    {
        QWidget* button = form->tbMain->widgetForAction(Action);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << Action->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QApplication::processEvents();
    }

    void Open(const QString& File)
    {
        form->ChooseOpenFile = [File] { return File; };
        Click(form->actOpen);
    }

    void Save(const QString& File)
    {
        form->ChooseSaveFile = [File] { return File; };
        Click(form->actSave);
    }

    QByteArray Konfigurationen() const
    {
        return form->ProjectData().getKonfigurationen().List()->SaveTo_OleVariant(false, QString(), 0);
    }

    // The saved project with one change, as a file of its own.
    QString Changed(const QString& Name, const std::function<void(TProjectData&)>& Change) const
    {
        TProjectData project;
        EXPECT_TRUE(project.LoadFromFile(saved));
        Change(project);
        const QString file = folders.Path() + QLatin1Char('/') + Name;
        EXPECT_TRUE(project.SaveToFile(file));
        return file;
    }

    std::string Messages() const
    {
        QStringList texts;
        for (const TAsked& a : asked)
            texts << a.Text;
        return texts.join(QLatin1Char('|')).toStdString();
    }

    // After a failed calculation the window works as before: New, Open, Save and closing.
    void ExpectTheFileActionsWork()
    {
        asked.clear();
        Click(form->actNew);
        EXPECT_EQ(form->Presenter().FileName(), form->Presenter().UntitledFileName());
        EXPECT_EQ(form->ProjectData().getKonfigurationen().Count(), 0);
        Open(saved);
        EXPECT_EQ(form->Presenter().FileName(), QFileInfo(saved).fileName());
        EXPECT_GT(form->ProjectData().getKonfigurationen().Count(), 0);
        const QString copy = folders.Path() + QStringLiteral("/Kopie.tbs");
        Save(copy);
        EXPECT_TRUE(QFileInfo::exists(copy));
        EXPECT_TRUE(asked.empty()) << Messages();
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(form->isVisible());
    }

    QString saved = folders.Path() + QStringLiteral("/Gerechnet.tbs");
};

struct TUnmoeglich
{
    const char* Name;
    std::function<void(TProjectData&)> Change;
    // A part of the error the planner must show.
    const char* Error;
};

TEST_F(CalculationEndTest, ImpossibleProjectsEndWithAnErrorInTimeAndKeepTheResults)
{
    const QByteArray before = CalculateAndSave();
    ASSERT_FALSE(before.isEmpty());
    const TUnmoeglich faelle[] = {
        {"module x +inf",
         [](TProjectData& P) {
             const TKoord modul =
                 P.getPlanungsparameter().GetModulstraenge().getModulStrang(0).getModulKoord(0);
             modul.Object()->SetShortValue_Double(TKoord::idP1, std::numeric_limits<double>::infinity());
         },
         "P1.x"},
        {"module 0.001 mm",
         [](TProjectData& P) { P.getPlanungsparameter().GetModultyp().SetBreiteMM(0.001); }, "BreiteMM"},
        {"rafter spacing 0.25 mm", [](TProjectData& P) { P.getHausparameter().SetSparrenAbstand(0.25); },
         "SparrenAbstand"},
    };
    for (const TUnmoeglich& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        asked.clear();
        const QString file = Changed(QStringLiteral("Fall.tbs"), fall.Change);
        Open(file);
        ASSERT_EQ(form->Presenter().FileName(), QStringLiteral("Fall.tbs")) << Messages();
        EXPECT_TRUE(asked.empty()) << Messages();
        EXPECT_LT(Calculate(), CallBudget::DefaultSeconds * 1000);
        ASSERT_EQ(asked.size(), 1u) << Messages();
        EXPECT_TRUE(asked.front().Text.contains(QLatin1String(fall.Error))) << Messages();
        EXPECT_EQ(Konfigurationen(), before);
        // The next project opens as if nothing had happened.
        form->Presenter().SetChanged(false);
    }
    ExpectTheFileActionsWork();
}

TEST_F(CalculationEndTest, ACalculationBeyondItsBudgetEndsWithAnErrorAndKeepsTheResults)
{
    const QByteArray before = CalculateAndSave();
    ASSERT_FALSE(before.isEmpty());
    // A roof of 200 x 150 m with one field over most of a face computes for minutes in a release
    // build; the smallest budget the setting takes is a second.
    const QString file = Changed(QStringLiteral("Gross.tbs"), [](TProjectData& P) { AufRiesigesDach(P); });
    TRegistry settings(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix\\Calculation"), true));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("CallBudgetSeconds"), 1));
    asked.clear();
    Open(file);
    ASSERT_EQ(form->Presenter().FileName(), QStringLiteral("Gross.tbs")) << Messages();
    const qint64 took = Calculate();
    settings.DeleteValue(QStringLiteral("CallBudgetSeconds"));
    EXPECT_LT(took, 30000);
    ASSERT_EQ(asked.size(), 1u) << Messages();
    EXPECT_EQ(
        asked.front().Text,
        QStringLiteral("Die Berechnung hat ihre Zeitgrenze von 1 s überschritten und wurde abgebrochen."));
    EXPECT_EQ(Konfigurationen(), before);
    EXPECT_TRUE(form->actCalc->isEnabled());
    form->Presenter().SetChanged(false);
    ExpectTheFileActionsWork();
}

// Dark pixels (modules) and white ones (the background) in a picture of the roof view.
void ExpectRoofDrawingShown(const QImage& Picture)
{
    ASSERT_FALSE(Picture.isNull());
    int dark = 0;
    int white = 0;
    for (int y = 0; y < Picture.height(); ++y)
        for (int x = 0; x < Picture.width(); ++x) {
            const QColor c = Picture.pixelColor(x, y);
            dark += c.lightness() < 40;
            white += c.lightness() > 250;
        }
    const int area = Picture.width() * Picture.height();
    // The modules cover a part of the view, not all of it; the background shows around the house.
    EXPECT_GT(dark, area / 100);
    EXPECT_LT(dark, area / 2);
    EXPECT_GT(white, area / 10);
}

// The roof view fits its drawing when it is first shown and after another project was opened,
// without the zoom button. A project opened as the window comes up has its view fitted before the
// view drew its first frame.
TEST_F(InstallerEntryTest, TheRoofViewShowsTheWholeDrawingWhenFirstShownAndAfterOpening)
{
    ShowNewForm();
    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
    const auto showRoofView = [this] {
        form->pcMain->setCurrentIndex(form->TabOfPage(piPVPlanung));
        WaitFor([] { return false; }, 1000);
        auto* page = dynamic_cast<TModulPlanungForm*>(form->Page(piPVPlanung));
        TCAD_View* view = page && page->DachAnsicht() ? page->DachAnsicht()->View() : nullptr;
        return view ? view->ClientAreaGL()->grabFramebuffer() : QImage();
    };
    {
        SCOPED_TRACE("first shown");
        ExpectRoofDrawingShown(showRoofView());
    }
    form->pcMain->setCurrentIndex(form->TabOfPage(piHausdaten));
    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + HipSample));
    {
        SCOPED_TRACE("another project opened");
        ExpectRoofDrawingShown(showRoofView());
    }
}

} // namespace
