#include "MainPresenter.h"

#include "DBRails.h"
#include "MainStatus.h"
#include "ProjectFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
const char* const PageNames[MainPageCount] = {"Projektdaten", "Haus",    "Stockschrauben", "Lasten",
                                              "Exponiert",    "Planung", "Ergebnis",       "Materialliste",
                                              "Konstruktion", "Vorschau"};

class MainPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.getPlanungsparameter().Init();
        presenter.SetProject(&project);
        presenter.ProcessMessages = [this] { log << QStringLiteral("ProcessMessages"); };
        for (int i = 0; i < MainPageCount; ++i) {
            pages.push_back(std::make_unique<RecordingPage>(log, QString::fromLatin1(PageNames[i])));
            if (i != piDruckvorschau)
                presenter.SetPage(i, pages.back().get());
        }
        presenter.SetTabAvailable(piDruckvorschau, true);
    }

    void SelectKonfiguration() { project.getKonfigurationen().addItem().SetSelected(true); }

    TProjectData project;
    TMainPresenter presenter;
    QStringList log;
    std::vector<std::unique_ptr<RecordingPage>> pages;
};

TEST_F(MainPresenterTest, HangerBoltTabOnlyForTheCoveringsFastenedWithHangerBolts)
{
    for (int deckung = ddNone; deckung <= ddSandwich; ++deckung) {
        project.getHausparameter().SetDachdeckung(static_cast<TDachdeckung>(deckung));
        presenter.PagesInserted();
        const bool expected = deckung == ddWelleternit || deckung == ddTrapez || deckung == ddSandwich;
        EXPECT_EQ(presenter.TabVisible(piStockschrauben), expected) << deckung;
    }
}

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

TEST_F(MainPresenterTest, PagesWithoutTabAreSkipped)
{
    presenter.SetPage(piHausdaten, nullptr);
    presenter.PagesInserted();
    EXPECT_FALSE(presenter.HasTab(piHausdaten));
    presenter.Next();
    EXPECT_EQ(presenter.ActiveIndex(), piLastdaten);
}

TEST_F(MainPresenterTest, ZoomsTheDrawingsTwiceWhenTheirPageIsShown)
{
    presenter.PagesInserted();
    log.clear();
    presenter.TabClicked(piHausdaten);
    EXPECT_EQ(log, (QStringList{"Haus.ZoomAll", "ProcessMessages", "Haus.ZoomAll"}));
}

TEST_F(MainPresenterTest, HouseChangeInformsThePagesInOrderAndMarksTheProjectChanged)
{
    presenter.PagesInserted();
    project.getHausparameter().SetDachdeckung(ddTrapez);
    log.clear();
    pages[piHausdaten]->OnParameterChanged();
    EXPECT_EQ(log, (QStringList{"Haus.ZoomAll", "ProcessMessages", "Haus.ZoomAll",
                                "Stockschrauben.HausParameterChanged", "Lasten.UpdateLasten",
                                "Planung.ClearPlanung"}));
    EXPECT_TRUE(presenter.TabVisible(piStockschrauben));
    EXPECT_TRUE(presenter.Changed());
}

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

    project.getExponierteLage().SetTopographieBeiwert(1.3);
    project.getLastparameter().SetIsExponiert(false);
    log.clear();
    pages[piLastdaten]->OnParameterChanged();
    EXPECT_FALSE(presenter.TabVisible(piExponiert));
    EXPECT_DOUBLE_EQ(project.getExponierteLage().GetTopographieBeiwert(), 1.0);
    EXPECT_EQ(log, (QStringList{"Planung.NotifyChange", "Ergebnis.NotifyChange", "Konstruktion.NotifyChange",
                                "Materialliste.NotifyChange"}));
    EXPECT_TRUE(presenter.Changed());
}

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

TEST_F(MainPresenterTest, CaptionNamesTheProgramAndTheFile)
{
    TLangList texts;
    texts.addRes(100151, QStringLiteral("TALBRIX Solarbemessung"));
    texts.addRes(100147, QStringLiteral("Unbenannt"));
    presenter.SetTexts(&texts);
    presenter.SetFileName(presenter.UntitledFileName());
    EXPECT_EQ(presenter.Caption(), QStringLiteral("TALBRIX Solarbemessung - Unbenannt.tbs"));
}

// ---- Status line ----

class MainStatusTest : public ::testing::Test
{
protected:
    void SetUp() override { project.getPlanungsparameter().Init(); }
    QString Status(int Page) const { return MainStatus::ModulInfos(Page, project, nullptr, QLocale::c()); }

    TProjectData project;
};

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
    konfiguration.SetSchienenTyp(rail);

    EXPECT_EQ(MainStatus::ModulInfos(piErgebnis, project, &texts), QStringLiteral("Schiene prüfen"));
    EXPECT_EQ(MainStatus::ModulInfos(piMaterialliste, project, &texts), QStringLiteral("Schiene prüfen"));
    planung.SetIsSimpleCalculation(true);
    EXPECT_EQ(MainStatus::ModulInfos(piErgebnis, project, &texts), QString());
}
} // namespace
