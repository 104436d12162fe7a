/*
 * Tests the presenter that decides which tabs of the main window show, where Next and Back lead
 * and what the status line and caption say. No window is built: the presenter works on a project
 * and on RecordingPage objects, which write the calls they receive into a shared log. A typical
 * test changes the project, fires a page's callback such as OnParameterChanged, and then checks
 * the tabs, the project data, the log or the changed flag. The callback is the step that makes the
 * presenter react, so it has to follow the change. A second, smaller fixture checks MainStatus
 * directly, without a presenter.
 */
#include "MainPresenter.h"

#include "DBRails.h"
#include "MainStatus.h"
#include "MessageCollector.h"
#include "Orografie.h"
#include "ProjectFixture.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Indexed by the page constants, so the order has to follow them. Each name becomes the prefix of
// its page's log entries: the page at piHausdaten logs "Haus.ZoomAll". Renaming an entry breaks
// the tests that compare the log literally.
const char* const PageNames[MainPageCount] = {"Projektdaten", "Haus",    "Stockschrauben", "Lasten",
                                              "Exponiert",    "Planung", "Ergebnis",       "Materialliste",
                                              "Konstruktion", "Vorschau"};

// Gives each test a fresh project, presenter and set of pages. PagesInserted is left to the tests,
// because several of them change the project or the pages before the tabs are worked out.
class MainPresenterTest : public ::testing::Test
{
protected:
    // The project is handed over before the pages. A page object is also created for
    // piDruckvorschau, which keeps the vector index equal to the page constant, but the presenter
    // does not get it; that tab is announced through SetTabAvailable instead.
    void SetUp() override
    {
        project.getPlanungsparameter().Init();
        presenter.SetProject(&project);
        for (int i = 0; i < MainPageCount; ++i) {
            pages.push_back(std::make_unique<RecordingPage>(log, QString::fromLatin1(PageNames[i])));
            if (i != piDruckvorschau)
                presenter.SetPage(i, pages.back().get());
        }
        presenter.SetTabAvailable(piDruckvorschau, true);
    }

    // Adds a selected configuration to the project without telling the presenter. A test has to
    // call KonfigurationChanged, or PagesInserted, before it can expect the preview tab to follow.
    void SelectKonfiguration() { project.getKonfigurationen().addItem().SetSelected(true); }

    TProjectData project;
    TMainPresenter presenter;
    // Declared before the pages because they write into it: members are destroyed in reverse
    // order, so the pages go first and the log outlives them.
    QStringList log;
    std::vector<std::unique_ptr<RecordingPage>> pages;
};

// Walks through the whole enum range, so it relies on ddNone to ddSandwich being consecutive.
// PagesInserted runs again for each covering because setting the covering in the project does not
// by itself update the tabs. A covering added inside this range is expected to have no hanger bolt
// tab until it is named in the condition.
TEST_F(MainPresenterTest, HangerBoltTabOnlyForTheCoveringsFastenedWithHangerBolts)
{
    for (int deckung = ddNone; deckung <= ddSandwich; ++deckung) {
        project.getHausparameter().SetDachdeckung(static_cast<TDachdeckung>(deckung));
        presenter.PagesInserted();
        const bool expected = deckung == ddWelleternit || deckung == ddTrapez || deckung == ddSandwich;
        EXPECT_EQ(presenter.TabVisible(piStockschrauben), expected) << deckung;
    }
}

// Three tabs start hidden: hanger bolts (index 2), exposed site (4) and preview (9). The first
// needs a matching covering, the second an exposed site and the third a selected configuration,
// and a new project has none of these.
TEST_F(MainPresenterTest, StartsOnTheProjectDataPageWithTheDefaultTabs)
{
    presenter.PagesInserted();
    EXPECT_EQ(presenter.ActiveIndex(), piProjektdaten);
    EXPECT_FALSE(presenter.BackEnabled());
    EXPECT_TRUE(presenter.NextEnabled());
    // clang-format off
    const bool visible[MainPageCount] = {true, true, false, true, false, true, true, true, true, false};
    // clang-format on
    for (int i = 0; i < MainPageCount; ++i)
        EXPECT_EQ(presenter.TabVisible(i), visible[i]) << i;
}

TEST_F(MainPresenterTest, NextAndBackSkipHiddenTabs)
{
    presenter.PagesInserted();
    // From index 0 the steps lead to 1, then over the hidden 2 to 3, and over the hidden 4 to 5.
    // Back takes the same way in reverse, 5, 3, 1, 0, and is disabled at the first page.
    const int forward[] = {piHausdaten, piLastdaten, piPVPlanung};
    for (int expected : forward) {
        EXPECT_EQ(presenter.Next(), TMainPresenter::nrMoved);
        EXPECT_EQ(presenter.ActiveIndex(), expected);
    }
    presenter.Back();
    EXPECT_EQ(presenter.ActiveIndex(), piLastdaten);
    presenter.Back();
    EXPECT_EQ(presenter.ActiveIndex(), piHausdaten);
    presenter.Back();
    EXPECT_EQ(presenter.ActiveIndex(), piProjektdaten);
    EXPECT_FALSE(presenter.BackEnabled());
}

// Next only asks for a calculation here: it returns nrCalculate, leaves the page where it is and
// disables the arrow. The caller runs the calculation and has to call CalculationEnded even when
// there is no result, or Next stays disabled.
TEST_F(MainPresenterTest, NextOnThePlanningPageCalculatesInsteadOfMoving)
{
    presenter.PagesInserted();
    presenter.TabClicked(piPVPlanung);
    EXPECT_EQ(presenter.Next(), TMainPresenter::nrCalculate);
    EXPECT_EQ(presenter.ActiveIndex(), piPVPlanung);
    EXPECT_FALSE(presenter.NextEnabled());
    // An empty or failed calculation gives the arrows back.
    presenter.CalculationEnded();
    EXPECT_TRUE(presenter.NextEnabled());
    EXPECT_TRUE(presenter.BackEnabled());
}

// Behind the construction page only the preview is left. While that is hidden Next has no target
// and returns nrStayed; once a configuration is selected and reported, the same call moves on to
// it.
TEST_F(MainPresenterTest, NextOnTheConstructionPageStaysWhileThePreviewIsHidden)
{
    presenter.PagesInserted();
    presenter.TabClicked(piKonstruktion);
    EXPECT_FALSE(presenter.NextEnabled());
    EXPECT_EQ(presenter.Next(), TMainPresenter::nrStayed);
    EXPECT_EQ(presenter.ActiveIndex(), piKonstruktion);

    SelectKonfiguration();
    presenter.KonfigurationChanged();
    EXPECT_TRUE(presenter.NextEnabled());
    EXPECT_EQ(presenter.Next(), TMainPresenter::nrMoved);
    EXPECT_EQ(presenter.ActiveIndex(), piDruckvorschau);
}

// The bill and construction pages lie between the result page and the preview, and their tabs are
// visible by default. In a simple calculation they do not count as targets, so Next stays disabled
// until the preview itself is available.
TEST_F(MainPresenterTest, ResultPageOfASimpleCalculationLeadsOnlyToThePreview)
{
    presenter.PagesInserted();
    project.getPlanungsparameter().SetIsSimpleCalculation(true);
    presenter.TabClicked(piErgebnis);
    EXPECT_FALSE(presenter.NextEnabled());
    SelectKonfiguration();
    presenter.KonfigurationChanged();
    EXPECT_TRUE(presenter.NextEnabled());
}

TEST_F(MainPresenterTest, TabClickOnAHiddenTabChangesNothing)
{
    presenter.PagesInserted();
    presenter.TabClicked(piStockschrauben);
    EXPECT_EQ(presenter.ActiveIndex(), piProjektdaten);
}

// A null page takes the tab away altogether, which HasTab reports. Next then goes from 0 straight
// to 3, since 1 has no page and 2 is hidden.
TEST_F(MainPresenterTest, PagesWithoutTabAreSkipped)
{
    presenter.SetPage(piHausdaten, nullptr);
    presenter.PagesInserted();
    EXPECT_FALSE(presenter.HasTab(piHausdaten));
    presenter.Next();
    EXPECT_EQ(presenter.ActiveIndex(), piLastdaten);
}

// One fit: the page fits again once its views have their size, without a frame drawn in between.
TEST_F(MainPresenterTest, ZoomsTheDrawingsOnceWhenTheirPageIsShown)
{
    presenter.PagesInserted();
    // Drops what the setup may have logged, so that the comparison below sees just the calls
    // caused by the click. A second ZoomAll would make the list longer and fail the test.
    log.clear();
    presenter.TabClicked(piHausdaten);
    EXPECT_EQ(log, (QStringList{"Haus.ZoomAll"}));
}

// The covering is written into the project first, then the house page reports it; the presenter
// reads the new value from the project. The expected list fixes the order: the house drawing is
// fitted, the hanger bolt page and the loads are updated, and the planning is cleared last.
TEST_F(MainPresenterTest, HouseChangeInformsThePagesInOrderAndMarksTheProjectChanged)
{
    presenter.PagesInserted();
    project.getHausparameter().SetDachdeckung(ddTrapez);
    log.clear();
    pages[piHausdaten]->OnParameterChanged();
    EXPECT_EQ(log, (QStringList{"Haus.ZoomAll", "Stockschrauben.HausParameterChanged", "Lasten.UpdateLasten",
                                "Planung.ClearPlanung"}));
    EXPECT_TRUE(presenter.TabVisible(piStockschrauben));
    EXPECT_TRUE(presenter.Changed());
}

// Goes both ways. Switching the exposed site on shows its tab, and the reported load change
// deletes the configurations and with them the preview tab. Switching it off hides the tab again
// and puts the factor back to 1.0.
TEST_F(MainPresenterTest, LoadChangeFollowsTheExposedSiteAndEmptiesTheResults)
{
    presenter.PagesInserted();
    SelectKonfiguration();
    presenter.KonfigurationChanged();
    ASSERT_TRUE(presenter.TabVisible(piDruckvorschau));

    project.getLastparameter().SetIsExponiert(true);
    pages[piLastdaten]->OnParameterChanged();
    EXPECT_TRUE(presenter.TabVisible(piExponiert));
    EXPECT_EQ(project.getKonfigurationen().Count(), 0);
    EXPECT_FALSE(presenter.TabVisible(piDruckvorschau));

    // A value other than 1.0, so that the reset has something to undo and the check further down
    // cannot pass by accident.
    project.getExponierteLage().SetTopographieBeiwert(1.3);
    project.getLastparameter().SetIsExponiert(false);
    log.clear();
    pages[piLastdaten]->OnParameterChanged();
    EXPECT_FALSE(presenter.TabVisible(piExponiert));
    EXPECT_DOUBLE_EQ(project.getExponierteLage().GetTopographieBeiwert(), 1.0);
    // The order here is that of the notifications, not of the tabs: the construction page is told
    // before the bill, although its tab comes after it.
    EXPECT_EQ(log, (QStringList{"Planung.NotifyChange", "Ergebnis.NotifyChange", "Konstruktion.NotifyChange",
                                "Materialliste.NotifyChange"}));
    EXPECT_TRUE(presenter.Changed());
}

// Pages fire their callbacks while they fill their fields, which must not count as edits. As long
// as a TInsertScope lives, the presenter ignores them: the configuration survives and the project
// stays unchanged. The last two lines fire the same load event after the scope has ended, and now
// it deletes the configuration.
TEST_F(MainPresenterTest, PagesSettingThemselvesUpChangeNothing)
{
    SelectKonfiguration();
    {
        const TMainPresenter::TInsertScope inserting(presenter);
        pages[piLastdaten]->OnParameterChanged();
        pages[piHausdaten]->OnParameterChanged();
        pages[piPVPlanung]->OnPlanungCleared();
    }
    presenter.PagesInserted();
    EXPECT_EQ(project.getKonfigurationen().Count(), 1);
    EXPECT_FALSE(presenter.Changed());
    pages[piLastdaten]->OnParameterChanged();
    EXPECT_EQ(project.getKonfigurationen().Count(), 0);
}

TEST_F(MainPresenterTest, ClearedPlanningEmptiesTheResultsFromEitherPage)
{
    for (int source : {piPVPlanung, piStockschrauben}) {
        // The second round starts from what the first one left, a project without configurations,
        // so the setup is repeated inside the loop. The changed flag is cleared just before the
        // event; otherwise the check on it would pass on the first round's result.
        presenter.PagesInserted();
        SelectKonfiguration();
        presenter.KonfigurationChanged();
        presenter.SetChanged(false);
        pages[static_cast<size_t>(source)]->OnPlanungCleared();
        EXPECT_EQ(project.getKonfigurationen().Count(), 0) << source;
        EXPECT_FALSE(presenter.TabVisible(piDruckvorschau)) << source;
        EXPECT_TRUE(presenter.Changed()) << source;
    }
}

// The bill page hides or shows its tab through OnTabVisible, and hiding it reports one state
// change to the window. Visibility is not project data, so the changed flag stays false until the
// page reports an edit.
TEST_F(MainPresenterTest, TheBillPageDecidesItsTabAndItsEditsChangeTheProject)
{
    presenter.PagesInserted();
    int states = 0;
    presenter.OnStateChanged = [&] { ++states; };
    pages[piMaterialliste]->OnTabVisible(false);
    EXPECT_FALSE(presenter.TabVisible(piMaterialliste));
    EXPECT_EQ(states, 1);
    pages[piMaterialliste]->OnTabVisible(true);
    EXPECT_TRUE(presenter.TabVisible(piMaterialliste));
    EXPECT_FALSE(presenter.Changed());
    pages[piMaterialliste]->OnParameterChanged();
    EXPECT_TRUE(presenter.Changed());
}

// The new project's author is empty, so reporting an empty author is no difference and leaves the
// flag alone. A different name is written into the project infos and sets it.
TEST_F(MainPresenterTest, AuthorEditMarksTheProjectChangedOnlyWhenItDiffers)
{
    presenter.PagesInserted();
    pages[piProjektdaten]->OnAuthorChanged(QString());
    EXPECT_FALSE(presenter.Changed());
    pages[piProjektdaten]->OnAuthorChanged(QStringLiteral("M. Muster"));
    EXPECT_EQ(project.getProjectInfos().GetErsteller(), QStringLiteral("M. Muster"));
    EXPECT_TRUE(presenter.Changed());
}

TEST_F(MainPresenterTest, BusyAndRecalculateReachTheWindow)
{
    std::vector<bool> busy;
    int recalculations = 0;
    presenter.OnBusy = [&](bool Busy) { busy.push_back(Busy); };
    presenter.OnReCalculate = [&] { ++recalculations; };
    // SetUp has already registered this page. Registering it again must not connect its callbacks
    // twice: one OnIsBusy and one OnIsReady have to give exactly one true and one false.
    presenter.SetPage(piKonstruktion, pages[piKonstruktion].get());
    pages[piKonstruktion]->OnIsBusy();
    pages[piKonstruktion]->OnIsReady();
    pages[piErgebnis]->OnReCalculate();
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(recalculations, 1);
}

TEST_F(MainPresenterTest, RemovedModulesAreReportedInTheStatusLine)
{
    presenter.PagesInserted();
    pages[piPVPlanung]->OnModuleWurdenEntfernt();
    EXPECT_EQ(presenter.StatusText(),
              QStringLiteral(
                  "Es wurden Module erkannt, die nicht über mehr als einen Sparren verlegt werden konnten."));
}

// The known countries come back as they are. A stored number outside D to GB, here 7, returns D
// and is also corrected in the project infos, so later readers find a valid country as well.
TEST_F(MainPresenterTest, UnknownCountryFallsBackToGermany)
{
    const TProjektInfos infos = project.getProjectInfos();
    for (int land = D; land <= GB; ++land) {
        infos.SetLand(static_cast<TLand>(land));
        EXPECT_EQ(TMainPresenter::LoadPageLand(infos), land);
    }
    infos.SetLand(static_cast<TLand>(7));
    EXPECT_EQ(TMainPresenter::LoadPageLand(infos), D);
    EXPECT_EQ(infos.GetLand(), D);
}

TEST_F(MainPresenterTest, ADamagedSettingsFileNamesTheLostSettingsOnce)
{
    MessageCollector messages;
    TRegistryDamage damage{
        QStringLiteral("/r/HKEY_CURRENT_USER.ini"),
        QStringLiteral("/r/HKEY_CURRENT_USER.ini.damaged"),
        {QStringLiteral("Software\\Talbrix Solar\\Language"), QStringLiteral("line 7: [kaputt")}};
    // The text names the damaged file, the copy with the suffix ".damaged" and each lost entry on
    // a line of its own. All of it arrives as one message, which the count checks.
    presenter.RegistryDamaged(damage);
    ASSERT_EQ(messages.messages.size(), 1);
    const QString& text = messages.messages.front();
    for (const char* part : {"/r/HKEY_CURRENT_USER.ini war beschädigt", "/r/HKEY_CURRENT_USER.ini.damaged",
                             "\n- Software\\Talbrix Solar\\Language\n- line 7: [kaputt"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << text.toStdString();

    // A file of garbage names its first lines and how many more went; English for English texts.
    damage.Lost.clear();
    for (int i = 1; i <= 25; ++i)
        damage.Lost << QStringLiteral("line %1: ?").arg(i);
    presenter.SetLanguage(lseng);
    presenter.RegistryDamaged(damage);
    ASSERT_EQ(messages.messages.size(), 2);
    const QString& english = messages.messages.back();
    EXPECT_TRUE(english.startsWith(QStringLiteral("The settings file /r/HKEY_CURRENT_USER.ini was damaged")));
    EXPECT_TRUE(english.contains(QStringLiteral("- line 20: ?\n... and 5 more"))) << english.toStdString();
    EXPECT_FALSE(english.contains(QStringLiteral("line 21")));
}

TEST_F(MainPresenterTest, CaptionNamesTheProgramAndTheFile)
{
    TLangList texts;
    texts.addRes(100151, QStringLiteral("TALBRIX Solarbemessung"));
    texts.addRes(100147, QStringLiteral("Unbenannt"));
    // The texts have to be set before the name is asked for, because UntitledFileName builds
    // "Unbenannt.tbs" from text 100147. The caption then joins text 100151 and the file name with
    // " - ".
    presenter.SetTexts(&texts);
    presenter.SetFileName(presenter.UntitledFileName());
    EXPECT_EQ(presenter.Caption(), QStringLiteral("TALBRIX Solarbemessung - Unbenannt.tbs"));
}

// ---- Status line ----

class MainStatusTest : public ::testing::Test
{
protected:
    void SetUp() override { project.getPlanungsparameter().Init(); }
    // Uses the C locale, so the expected strings have a decimal point whatever machine the tests
    // run on. No text list is passed, which is enough for the module count and the laminate note.
    QString Status(int Page) const { return MainStatus::ModulInfos(Page, project, nullptr, QLocale::c()); }

    TProjectData project;
};

// Two strings of 5 and 3 modules, one of them hidden, leave 5 - 1 + 3 = 7 modules. At 250 W each
// that makes 1750 W, written as 1.75 kW or, in the German locale, 1,75 kW. Pages such as the house
// page get no status text.
TEST_F(MainStatusTest, CountsTheVisibleModulesAndTheirPower)
{
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    SetModul(planung, 40.0, 250.0);
    AddStrang(planung, 5, 1);
    AddStrang(planung, 3);
    EXPECT_EQ(Status(piPVPlanung), QStringLiteral("Modulanzahl: 7 / Gesamtleistung: 1.75 kW"));
    EXPECT_EQ(MainStatus::ModulInfos(piPVPlanung, project, nullptr, QLocale(QLocale::German)),
              QStringLiteral("Modulanzahl: 7 / Gesamtleistung: 1,75 kW"));
    EXPECT_EQ(Status(piHausdaten), QString());
}

TEST_F(MainStatusTest, EmptyWithoutModules)
{
    SetModul(project.getPlanungsparameter(), 40.0, 250.0);
    EXPECT_EQ(Status(piPVPlanung), QString());
}

// The planning page's note depends on the module height and orientation, the result pages' note on
// the rail's mounting system as well. Both halves share one project, so the second sets again what
// it needs.
TEST_F(MainStatusTest, LaminateModulesGetTheirNotes)
{
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    AddStrang(planung, 2);
    // clang-format off
    const struct { double Hoehe; TModulAusrichtung Ausrichtung; bool Note; } cases[] = {
        {6.7999, marVertikal, true}, {7.0001, marVertikal, true}, {6.79, marVertikal, false},
        {7.01, marVertikal, false},  {7.0, marHorizontal, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The height is compared with a small tolerance: 6.7999 and 7.0001 still count as 6.8 and
        // 7.0, while 6.79 and 7.01, off by 0.01, do not. Even an exact 7.0 gives no note when the
        // modules lie horizontally.
        SetModul(planung, c.Hoehe, 100.0);
        planung.SetModulausrichtung(c.Ausrichtung);
        EXPECT_EQ(Status(piPVPlanung).startsWith(QStringLiteral("Hinweis")), c.Note) << c.Hoehe;
    }

    TLangList texts;
    texts.addRes(100347, QStringLiteral("Schiene prüfen"));
    SetModul(planung, 7.0, 100.0);
    planung.SetIsSimpleCalculation(false);
    const TPlanungsParameterList konfiguration = project.getKonfigurationen().addItem();
    TUniversalList rails;
    TBaseRail rail(rails.NewItem(&rails, 2001, QString()));
    rail->PreparePropertyListShort();
    rail.SetMontageSystem(msPomilo);
    konfiguration.SetSchienenTyp(rail);
    konfiguration.SetSelected(true);
    EXPECT_EQ(MainStatus::ModulInfos(piErgebnis, project, &texts), QString());
    rail.SetMontageSystem(msOmnu);
    // The rail is handed over again after its mounting system was changed, so the test does not
    // depend on whether the configuration keeps a copy of it.
    konfiguration.SetSchienenTyp(rail);

    EXPECT_EQ(MainStatus::ModulInfos(piErgebnis, project, &texts), QStringLiteral("Schiene prüfen"));
    EXPECT_EQ(MainStatus::ModulInfos(piMaterialliste, project, &texts), QStringLiteral("Schiene prüfen"));
    // In a simple calculation the rail note disappears, with module, rail and configuration left
    // as they were.
    planung.SetIsSimpleCalculation(true);
    EXPECT_EQ(MainStatus::ModulInfos(piErgebnis, project, &texts), QString());
}
} // namespace

namespace {
// An exposed site on a hill whose factor depends on the building height.
void SetExponiert(TProjectData& Project)
{
    // The site's fields are filled before the factor is calculated from them. The height is 5000
    // here, in the project's unit, while PageFactor takes the same building as 5 metres.
    const TExponierteLage lage = Project.getExponierteLage();
    lage.SetLageTyp(elKuppe);
    lage.SetEffektiveHoehe(60);
    lage.SetLaengeLuv(-200);
    lage.SetLaengeLee(300);
    lage.SetHorizontalerAbstand(20);
    Project.getLastparameter().SetIsExponiert(true);
    Project.getHausparameter().SetGebaeudehoehe(5000);
    Orografie::RecalcTopographieBeiwert(lage, 5000);
}

// The factor the exposed-site page computes for the stored site and a building height in metres.
double PageFactor(const TProjectData& Project, double HoeheM)
{
    // Calculates the factor anew from the stored site instead of reading the stored factor, so the
    // tests compare the presenter's result with a separate calculation.
    const TExponierteLage lage = Project.getExponierteLage();
    return Orografie::CalcTopographieBeiwert(lage.GetLageTyp(), lage.GetEffektiveHoehe(), lage.GetLaengeLuv(),
                                             lage.GetLaengeLee(), lage.GetHorizontalerAbstand(), HoeheM);
}

// One row of the table below: a sequence of edits and the state it must end in. The steps are a
// plain function pointer, so the lambdas cannot capture anything and get the project and pages as
// arguments.
struct TExponiertFall
{
    const char* Name;
    // What the planner does, through the pages' events.
    void (*Schritte)(TProjectData&, std::vector<std::unique_ptr<RecordingPage>>&);
    // Whether the site is still exposed after the steps. If not, the factor has to be 1.0 and the
    // height is not looked at, which is why that row has 0.
    bool Exponiert;
    double HoeheM; // the height the factor must belong to
};

const TExponiertFall ExponiertFaelle[] = {
    {"switched off and on again",
     [](TProjectData& P, std::vector<std::unique_ptr<RecordingPage>>& Pages) {
         // Switching off resets the factor to 1.0, so switching on again has to recalculate it
         // from the stored site. Without that the site would count as exposed with the factor of a
         // flat one.
         P.getLastparameter().SetIsExponiert(false);
         Pages[piLastdaten]->OnParameterChanged();
         P.getLastparameter().SetIsExponiert(true);
         Pages[piLastdaten]->OnParameterChanged();
     },
     true, 5},
    {"building height changed",
     [](TProjectData& P, std::vector<std::unique_ptr<RecordingPage>>& Pages) {
         P.getHausparameter().SetGebaeudehoehe(15000);
         Pages[piHausdaten]->OnParameterChanged();
     },
     true, 15},
    {"height changed, then switched off and on",
     [](TProjectData& P, std::vector<std::unique_ptr<RecordingPage>>& Pages) {
         // Here the height changes before the site is switched off and on. The factor restored at
         // the end must belong to the new 12 m and not to the 5 m the case started with.
         P.getHausparameter().SetGebaeudehoehe(12000);
         Pages[piHausdaten]->OnParameterChanged();
         P.getLastparameter().SetIsExponiert(false);
         Pages[piLastdaten]->OnParameterChanged();
         P.getLastparameter().SetIsExponiert(true);
         Pages[piLastdaten]->OnParameterChanged();
     },
     true, 12},
    {"switched off",
     [](TProjectData& P, std::vector<std::unique_ptr<RecordingPage>>& Pages) {
         P.getLastparameter().SetIsExponiert(false);
         Pages[piLastdaten]->OnParameterChanged();
     },
     false, 0},
};
} // namespace

TEST_F(MainPresenterTest, ExposedSiteFactorIsTheOneThePageComputes)
{
    for (const TExponiertFall& fall : ExponiertFaelle) {
        // All cases share one project, so each starts by restoring the exposed site and the height
        // of 5000 that the previous steps may have changed.
        SetExponiert(project);
        presenter.PagesInserted();
        fall.Schritte(project, pages);
        const TExponierteLage lage = project.getExponierteLage();
        if (!fall.Exponiert) {
            EXPECT_DOUBLE_EQ(lage.GetTopographieBeiwert(), 1.0) << fall.Name;
            continue;
        }
        const double expected = PageFactor(project, fall.HoeheM);
        // Guards the comparison below: if the expected factor were 1.0, a factor that was reset
        // and not recalculated would pass unnoticed.
        ASSERT_GT(expected, 1.0) << fall.Name;
        EXPECT_DOUBLE_EQ(lage.GetTopographieBeiwert(), expected) << fall.Name;
        // Makes sure the height matters for this site. The factor is compared with that of another
        // height, 15 m for the 5 m case and 5 m for the others; if both were equal, a factor left
        // over from the old height could not be told apart.
        EXPECT_NE(expected, PageFactor(project, fall.HoeheM == 5 ? 15 : 5)) << fall.Name;
        EXPECT_TRUE(lage.GetIsValid()) << fall.Name;
    }
}

// The house page asks before it applies a change, and the presenter passes the question to the
// planning page, whose answer decides. ClearAsked counts the questions, so both the refusal and
// the consent must have reached it.
TEST_F(MainPresenterTest, HouseChangesAreConfirmedByThePlanningPageFirst)
{
    presenter.PagesInserted();
    ASSERT_TRUE(pages[piHausdaten]->OnConfirmChange);
    pages[piPVPlanung]->AllowClear = false;
    EXPECT_FALSE(pages[piHausdaten]->OnConfirmChange());
    pages[piPVPlanung]->AllowClear = true;
    EXPECT_TRUE(pages[piHausdaten]->OnConfirmChange());
    EXPECT_EQ(pages[piPVPlanung]->ClearAsked, 2);
    // While pages are set up nothing is asked.
    {
        // The planning page would refuse now, yet the answer is yes and the count stays at 2:
        // inside the scope the question is not passed on at all.
        const TMainPresenter::TInsertScope inserting(presenter);
        pages[piPVPlanung]->AllowClear = false;
        EXPECT_TRUE(pages[piHausdaten]->OnConfirmChange());
    }
    EXPECT_EQ(pages[piPVPlanung]->ClearAsked, 2);
}

// The dimension comes in metres and is stored in millimetres, 6.0 as 6000. When the planning page
// refuses, the old 5000 stays and no value is written.
TEST_F(MainPresenterTest, InPlaceDimensionAsksBeforeItIsWrittenAndRefusesZero)
{
    SetHaus(project.getHausparameter());
    presenter.PagesInserted();
    pages[piPVPlanung]->AllowClear = false;
    presenter.CommitDimension(mdHoehe, 6.0);
    EXPECT_EQ(project.getHausparameter().GetGebaeudehoehe(), 5000);
    EXPECT_EQ(pages[piPVPlanung]->ClearAsked, 1);
    pages[piPVPlanung]->AllowClear = true;
    presenter.CommitDimension(mdHoehe, 6.0);
    EXPECT_EQ(project.getHausparameter().GetGebaeudehoehe(), 6000);
    QStringList errors;
    presenter.OnInputError = [&](const QString&, const QString& Message) { errors << Message; };
    // Four dimensions with two unusable values each give 4 * 2 = 8 errors. The planning page
    // agrees at this point, so it is the value that is refused, and the stored dimensions stay as
    // they were.
    for (const TMainDimension d : {mdLaenge, mdBreite, mdHoehe, mdDachflaechenlaenge}) {
        presenter.CommitDimension(d, 0.0);
        presenter.CommitDimension(d, -1.0);
    }
    EXPECT_EQ(errors.size(), 8);
    EXPECT_EQ(project.getHausparameter().GetGebaeudelaenge(), 8000);
    EXPECT_EQ(project.getHausparameter().GetGebaeudebreite(), 6000);
    EXPECT_EQ(project.getHausparameter().GetGebaeudehoehe(), 6000);
}

// Checks each reason by itself: the valid wind load is taken back before a configuration is added.
// That configuration is not selected, so its mere existence is enough.
TEST_F(MainPresenterTest, CountrySwitchLosesWorkOnlyWithLoadsOrResults)
{
    EXPECT_FALSE(presenter.LandChangeLosesWork());
    project.getLastparameter().SetIsWindLastValid(true);
    EXPECT_TRUE(presenter.LandChangeLosesWork());
    project.getLastparameter().SetIsWindLastValid(false);
    project.getKonfigurationen().addItem();
    EXPECT_TRUE(presenter.LandChangeLosesWork());
}

// Each country keeps values of its own under the IDs 80016 to 80019; a switch leaves none of them
// for the next country to read as something else (the UK's 5000 m to the shore was Italy's snow
// exposure).
TEST_F(MainPresenterTest, CountrySwitchCarriesNoValueOverToTheNextCountry)
{
    // The typed parameter objects are views on the project's one set of load values, which is why
    // a value written through one country's type could turn up in another's. The test fills
    // fields, switches, and reads them through the next type, where they have to be at their
    // defaults.
    const TLastParameterUK uk = project.getLastparameter<TLastParameterUK>();
    ASSERT_TRUE(presenter.ChangeLand(GB));
    uk.SetAbstandZurKueste(5000);
    uk.SetGelaendekategorie(UKgkTown);
    uk.SetVbMap(22);
    ASSERT_TRUE(presenter.ChangeLand(I));
    const TLastParameterITA it = project.getLastparameter<TLastParameterITA>();
    EXPECT_EQ(it.GetUmgebung(), IsuNone);
    EXPECT_EQ(it.GetAbstandZurKueste(), 0);
    EXPECT_EQ(it.GetGelaendekategorie(), IgkNone);
    it.SetGelaendekategorie(IgkC);
    ASSERT_TRUE(presenter.ChangeLand(F));
    EXPECT_EQ(project.getLastparameter<TLastParameterFRA>().GetGelaendekategorie(), FgkNone);
    ASSERT_TRUE(presenter.ChangeLand(E));
    EXPECT_EQ(project.getLastparameter<TLastParameterESP>().GetGelaendekategorie(), EgkNone);
    EXPECT_EQ(project.getLastparameter<TLastParameterESP>().GetEingabeTyp(), wtZone);
}

// Hidden modules leave the count: 16 - 2 = 14, and 14 * 400 W = 5600 W gives 5.60 kW. The
// presenter learns of it through OnPlanungChanged.
TEST_F(MainPresenterTest, StatusLineFollowsThePlanningsModuleCount)
{
    SetModul(project.getPlanungsparameter(), 35, 400);
    AddStrang(project.getPlanungsparameter(), 16);
    presenter.PagesInserted();
    presenter.TabClicked(piPVPlanung);
    EXPECT_TRUE(presenter.StatusText().contains(QStringLiteral("16")))
        << presenter.StatusText().toStdString();
    // A chimney hides two modules: the page reports its change, the status line follows.
    const TModulKoords strang = project.getPlanungsparameter().GetModulstraenge().getModulStrang(0);
    strang.getModulKoord(0).SetTransparent(true);
    strang.getModulKoord(1).SetTransparent(true);
    pages[piPVPlanung]->OnPlanungChanged();
    EXPECT_TRUE(presenter.StatusText().contains(QStringLiteral("14")))
        << presenter.StatusText().toStdString();
    // The test does not choose the locale of StatusText, so it accepts a decimal comma as well as
    // a point.
    EXPECT_TRUE(presenter.StatusText().contains(QStringLiteral("5,60 kW"))
                || presenter.StatusText().contains(QStringLiteral("5.60 kW")))
        << presenter.StatusText().toStdString();
}

// While the planning page waits for the planner (a roof window to place), the status line says
// what to do instead of counting modules the page does not show; then the count comes back.
TEST_F(MainPresenterTest, StatusLineSaysWhatThePlanningPageWaitsFor)
{
    SetModul(project.getPlanungsparameter(), 35, 400);
    AddStrang(project.getPlanungsparameter(), 5);
    presenter.PagesInserted();
    presenter.TabClicked(piPVPlanung);
    EXPECT_TRUE(presenter.OffenerSchritt().isEmpty());
    const QString schritt = QStringLiteral("Dachfenster platzieren: Klicken Sie auf das Dach");
    pages[piPVPlanung]->Schritt = schritt;
    // The page's open step is picked up when it reports a change, so the callback is fired after
    // setting the text and again after clearing it.
    pages[piPVPlanung]->OnPlanungChanged();
    EXPECT_EQ(presenter.StatusText(), schritt);
    EXPECT_EQ(presenter.OffenerSchritt(), schritt);
    pages[piPVPlanung]->Schritt.clear();
    pages[piPVPlanung]->OnPlanungChanged();
    EXPECT_TRUE(presenter.StatusText().startsWith(QStringLiteral("Modulanzahl: 5")))
        << presenter.StatusText().toStdString();
}
