/*
 * Checks the planning presenter with real house and planning records and a test view that logs its
 * calls. Tests change planung directly and then call NotifyChange, or use the presenter's own
 * commands; both work on the same records, so results are read from planung. The presenter's
 * callbacks are collected in events, which tests clear before the step they want to watch. Laid
 * modules come from Verlege, which has to run before anything that needs strings. The undo list,
 * its hint and the view's selection and marks show the side effects of a command.
 */
#include "PlanningPresenter.h"
#include "PVFeld.h"
#include "PlanungTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PlanningPresenterTest : public ::testing::Test
{
protected:
    PlanningPresenterTest()
    {
        // The order gives the indexes the tests select by: Rail A is 0, Rail B is 1 and Rail C is
        // 2.
        SchreibeBaseRails({"Rail A", "Rail B", "Rail C"});
        SetStartwerte(haus);
        haus.SetDachneigung(30);
        planung.SetIsSimpleCalculation(false);
        planung.SetModulausrichtung(marVertikal);
        presenter = std::make_unique<TPlanningPresenter>();
        presenter->OnPlanungCleared = [this] { events << QStringLiteral("PlanungCleared"); };
        presenter->OnModuleWurdenEntfernt = [this] { events << QStringLiteral("ModuleWurdenEntfernt"); };
        // The callbacks are set first, so an event raised by Init would be recorded.
        // CalculationTypeClearsResults relies on there being none.
        presenter->Init(haus, planung, nullptr, &ansicht);
    }

    // Modules of 1000 x 1640 mm over the face inside margins of 0.3 m, as field number Feld.
    void Verlege(double RandLinks = 0.3, double RandRechts = 0.3)
    {
        // A type that is already set stays, so a second call lays another field of the same
        // modules.
        if (!planung.GetModultyp())
            planung.SetModultyp(records.NewModul(1000, 1640));
        // Writes the rectangle into planung, from where the next line takes it. The margins are in
        // metres, unlike the module sizes.
        PVFeld::CalcPVFeldSize(haus, planung, 0.3, 0.3, RandLinks, RandRechts);
        const TKoord feld = planung.GetPVFeldSize();
        // Adds to the fields already there instead of replacing them; calling Verlege twice is how
        // the overlap test gets two fields.
        PVFeld::AppendModulFelder(planung, {{feld.GetP1(), feld.GetP2()}});
        // Makes the presenter generate the module strings from the fields.
        presenter->PVFeldChanged();
    }

    TCatalogueFolders folders;
    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
    TestDachAnsicht ansicht;
    // Declared after the records and the view it is given, so it is destroyed before them.
    std::unique_ptr<TPlanningPresenter> presenter;
    QStringList events;
};

// Fastening, module orientation and clamping on the short side, with the answer expected for
// whether two layers are possible.
struct TZweilagigFall
{
    TBefestigungsArt Art;
    TModulAusrichtung Ausrichtung;
    bool KurzeSeite;
    bool Moeglich;
};

TEST(ZweilagigMoeglich, FollowsFasteningOrientationAndShortSide)
{
    // With rafters, portrait modules need the short side unclamped and landscape ones need it
    // clamped; with purlins it is the other way round. Double landscape, ballast and concrete give
    // no second layer in the cases listed.
    const TZweilagigFall faelle[] = {
        {baSparren, marVertikal, false, true},     {baSparren, marVertikal, true, false},
        {baSparren, marHorizontal, true, true},    {baSparren, marHorizontal, false, false},
        {baSicken, marVertikal, false, true},      {baSicken, marHorizontal, true, true},
        {baPfetten, marVertikal, true, true},      {baPfetten, marVertikal, false, false},
        {baPfetten, marHorizontal, false, true},   {baPfetten, marHorizontal, true, false},
        {baSparren, marDoppeltQuer, false, false}, {baPfetten, marDoppeltQuer, true, false},
        {baBallast, marVertikal, false, false},    {baBallast, marHorizontal, true, false},
        {baBeton, marVertikal, false, false},      {baBeton, marHorizontal, false, false},
    };
    for (const TZweilagigFall& f : faelle)
        EXPECT_EQ(ZweilagigMoeglich(f.Art, f.Ausrichtung, f.KurzeSeite), f.Moeglich)
            << int(f.Art) << "/" << int(f.Ausrichtung) << "/" << f.KurzeSeite;
}

TEST_F(PlanningPresenterTest, WithoutModuleTypeTheValuesAreEmpty)
{
    for (const QString& value : presenter->ModulValues())
        EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(presenter->SaveAsNewModulVisible());
    EXPECT_EQ(presenter->Schienen(), (QStringList{"Rail A", "Rail B", "Rail C"}));
    // With an empty undo list the hint is the bare word, without a colon and a command name.
    EXPECT_EQ(presenter->UndoHint(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(presenter->UndoEnabled());
    EXPECT_TRUE(ansicht.log.contains(QStringLiteral("UpdateGrafik")));
}

TEST_F(PlanningPresenterTest, ModuleValuesAndSavingTheModuleIntoTheDatabase)
{
    const QLocale saved;
    // The expected texts have a decimal comma, as in "35,0 mm", so the test must not depend on the
    // machine's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const TModultyp modul = records.NewModul(992, 1640);
    modul.SetHersteller(QStringLiteral("Sunwerk"));
    modul.SetHoeheMM(35);
    modul.SetGewichtG(18.5);
    modul.SetLeistung(300);
    modul.SetGUID(DBModulList::NewGUID());
    planung.SetModultyp(modul);
    // The type was put into planung behind the presenter's back, so it has to be initialised again
    // to take it up.
    presenter->Init(haus, planung, nullptr, &ansicht);
    // The length comes before the width, the reverse of the arguments to NewModul.
    const std::array<QString, 8> erwartet = {"Sunwerk", "",        "1640 mm", "992 mm",
                                             "35,0 mm", "18,5 kg", "300 W",   "Nein"};
    EXPECT_EQ(presenter->ModulValues(), erwartet);
    EXPECT_TRUE(presenter->SaveAsNewModulVisible());
    presenter->SaveAsNewModul();
    EXPECT_FALSE(presenter->SaveAsNewModulVisible());
    // A fresh Init has to look the module up again, which shows that it was really stored and the
    // button not just hidden.
    presenter->Init(haus, planung, nullptr, &ansicht);
    EXPECT_FALSE(presenter->SaveAsNewModulVisible());
    // The default locale holds for the whole process, so it is put back for later tests. An EXPECT
    // that fails does not leave the function; an ASSERT above would skip this line.
    QLocale::setDefault(saved);
}

TEST_F(PlanningPresenterTest, UndoRestoresTheNewestCopy)
{
    Verlege();
    const int module = planung.GetModulstraenge().TotalModulCount();
    ASSERT_GT(module, 0);
    presenter->HorizontalModulausrichtung();
    EXPECT_EQ(planung.GetModulausrichtung(), marHorizontal);
    EXPECT_TRUE(presenter->UndoEnabled());
    EXPECT_EQ(presenter->UndoHint(), QStringLiteral("Rückgängig: Module horizontal ausrichten"));
    // Drops the events from laying and turning the modules, so that the list below holds those of
    // Undo alone.
    events.clear();
    // Undo uses up the copy it restores: the list is empty afterwards and the hint falls back to
    // the bare word.
    presenter->Undo();
    EXPECT_EQ(planung.GetModulausrichtung(), marVertikal);
    EXPECT_EQ(planung.GetModulstraenge().TotalModulCount(), module);
    EXPECT_EQ(presenter->UndoList().Count(), 0);
    EXPECT_FALSE(presenter->UndoEnabled());
    EXPECT_EQ(presenter->UndoHint(), QStringLiteral("Rückgängig"));
    EXPECT_EQ(events, QStringList{"PlanungCleared"});
}

TEST_F(PlanningPresenterTest, PortraitOnVerticalRailsDropsShortSideAndTwoLayers)
{
    haus.SetBefestigungsArt(baPfetten);
    planung.SetModulausrichtung(marHorizontal);
    planung.SetSchienenausrichtung(sarVertikal);
    planung.SetZweilagig(true);
    planung.SetUseKlemmungKurzeSeite(true);
    presenter->NotifyChange();
    // On purlins a portrait module can have two layers only with the short side clamped. Turning
    // to portrait removes that clamping here, so the second layer has to go and its control is
    // disabled.
    presenter->VerticalModuleAusrichtung();
    EXPECT_EQ(planung.GetModulausrichtung(), marVertikal);
    EXPECT_FALSE(planung.GetUseKlemmungKurzeSeite());
    EXPECT_FALSE(planung.GetZweilagig());
    EXPECT_FALSE(presenter->ZweilagigEnabled());
    EXPECT_TRUE(presenter->VertikalPressed());
    EXPECT_EQ(presenter->UndoHint(), QStringLiteral("Rückgängig: Module vertikal ausrichten"));
    EXPECT_TRUE(events.contains(QStringLiteral("PlanungCleared")));
}

TEST_F(PlanningPresenterTest, CrossRailListOnlyWhereCrossRailsLie)
{
    // Rafters carry horizontal rails: landscape modules lie on cross rails, portrait ones do not.
    planung.SetModulausrichtung(marHorizontal);
    presenter->NotifyChange();
    presenter->KreuzschienenSelect(1);
    EXPECT_TRUE(presenter->KreuzschienenVisible());
    EXPECT_TRUE(planung.GetKreuzSchienenTyp());
    EXPECT_EQ(presenter->KreuzschienenIndex(), 1);
    planung.SetModulausrichtung(marVertikal);
    // Portrait modules need no cross rails, so the rail chosen above is taken out of the planning
    // and not merely hidden in the list.
    presenter->NotifyChange();
    EXPECT_FALSE(presenter->KreuzschienenVisible());
    EXPECT_EQ(presenter->KreuzschienenIndex(), -1);
    EXPECT_FALSE(planung.GetKreuzSchienenTyp());
}

TEST_F(PlanningPresenterTest, ThinFilmModulesRefuseLandscapeWithoutSecondLayer)
{
    // Holds no answers; it is here to collect the messages.
    ScriptedAnswers answers;
    haus.SetHochsickenBeachten(true);
    const TModultyp laminat = records.NewModul(1000, 1640);
    laminat.SetHoeheMM(7);
    planung.SetModultyp(laminat);
    // The refusal has to come before anything is changed: the orientation stays portrait and no
    // undo point is left behind.
    presenter->HorizontalModulausrichtung();
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].startsWith(QStringLiteral("Fehlerhafte Ausrichtung\n")));
    EXPECT_EQ(planung.GetModulausrichtung(), marVertikal);
    EXPECT_FALSE(presenter->UndoEnabled());

    // Sets landscape with two layers past the presenter's check, to reach the state from which the
    // second layer may not be removed.
    planung.SetModulausrichtung(marHorizontal);
    planung.SetZweilagig(true);
    presenter->Zweilagig(false);
    ASSERT_EQ(answers.messages.size(), 2);
    EXPECT_TRUE(answers.messages[1].startsWith(QStringLiteral("Fehlerhafte Zweilagigkeit\n")));
    EXPECT_TRUE(planung.GetZweilagig());
}

TEST_F(PlanningPresenterTest, SiteEditSetToItsOwnValueKeepsTheShading)
{
    Verlege();
    planung.SetLaengengrad(8);
    planung.SetVerschattungBerechnen(true);
    // A value put in by hand, so that it can be seen whether the shading was kept or reset.
    planung.GetModulstraenge().getModulStrang(0).getModulKoord(0).SetVerschattung(0.25);
    // The same longitude again is no change and must not throw the results away. The step to 9
    // switches the shading off and sets the module's value back to 0.
    presenter->StandortChanged(TPlanningPresenter::soLaengengrad, 8);
    EXPECT_TRUE(planung.GetVerschattungBerechnen());
    EXPECT_EQ(planung.GetModulstraenge().getModulStrang(0).getModulKoord(0).GetVerschattung(), 0.25);
    presenter->StandortChanged(TPlanningPresenter::soLaengengrad, 9);
    EXPECT_FALSE(planung.GetVerschattungBerechnen());
    EXPECT_EQ(planung.GetModulstraenge().getModulStrang(0).getModulKoord(0).GetVerschattung(), 0.0);
    EXPECT_EQ(planung.GetLaengengrad(), 9.0);
}

TEST_F(PlanningPresenterTest, ShadingBoxComputesWithTheClocksYearAndCancelLeavesNone)
{
    Verlege();
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    // The corners lie on the 30° face, 500 and 1100 mm down the slope: the first has y = -433 and
    // z = 4750, the second y = -953 and z = 4450.
    planung.GetToteBereiche().Insert({-300, -500 * c, 5000 - 500 * s}, {300, -1100 * c, 5000 - 1100 * s},
                                     tbSchornstein, 1200);
    planung.SetBreitengrad(50);
    int jahr = 0;
    // Replaces the clock, so the year passed to the calculation is 2024 on whatever day the test
    // runs.
    presenter->Heute = [] { return QDate(2024, 6, 1); };
    // Notes the year and then runs the real calculation, so the shading summed up below is a true
    // result.
    presenter->BerechneVerschattung = [&](const Verschattung::TAufgabe& Aufgabe) {
        jahr = Aufgabe.Jahr;
        return Verschattung::Berechne(Aufgabe);
    };
    presenter->VerschattungClick(true);
    EXPECT_EQ(jahr, 2024);
    EXPECT_TRUE(planung.GetVerschattungBerechnen());
    double summe = 0;
    const TModulStraenge straenge = planung.GetModulstraenge();
    for (int i = 0; i < straenge.Count(); ++i)
        for (int m = 0; m < straenge.getModulStrang(i).Count(); ++m)
            summe += straenge.getModulStrang(i).getModulKoord(m).GetVerschattung();
    EXPECT_GT(summe, 0.0);
    presenter->VerschattungClick(false);
    EXPECT_FALSE(planung.GetVerschattungBerechnen());
    EXPECT_EQ(straenge.getModulStrang(0).getModulKoord(0).GetVerschattung(), 0.0);
    // An empty result is what a cancelled calculation returns; the box must then end up off
    // although it was clicked on.
    presenter->BerechneVerschattung = [](const Verschattung::TAufgabe&) {
        return std::vector<std::vector<double>>();
    };
    presenter->VerschattungClick(true);
    EXPECT_FALSE(planung.GetVerschattungBerechnen());
}

// The module with the number the roof view's selection gives it (over all strings in order).
TKoord ModulNummer(const TPlanungsParameterList& Planung, int Nummer)
{
    const TModulStraenge straenge = Planung.GetModulstraenge();
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        // With strings of five modules, number 7 is not in the first; 7 - 5 = 2 picks the third
        // module of the second string.
        if (Nummer < strang.Count())
            return strang.getModulKoord(Nummer);
        Nummer -= strang.Count();
    }
    // Reached when the number is beyond the last module, or when there are no strings.
    return TKoord();
}

TEST_F(PlanningPresenterTest, DeletingSelectedModulesLeavesGapsAndRegenerates)
{
    Verlege();
    const int module = planung.GetModulstraenge().TotalModulCount();
    ASSERT_GT(module, 3);
    // The positions are taken before the deletion, because the strings are generated anew and the
    // gaps can then be recognised by place.
    const TPoint3D erstes = ModulNummer(planung, 0).GetP1();
    const TPoint3D drittes = ModulNummer(planung, 2).GetP1();
    // 999 is beyond the modules on this roof and has to be passed over without an error or an
    // extra gap.
    ansicht.selected = {0, 2, 999};
    events.clear();
    presenter->DeleteModule();
    EXPECT_TRUE(ansicht.selected.empty());
    // The regenerated strings keep the two gaps where the modules were, and nothing else.
    EXPECT_EQ(planung.GetModulstraenge().TotalModulCount(), module);
    std::vector<TPoint3D> luecken;
    // Deleted modules stay in the strings as transparent ones, which is why the total does not
    // change and the gaps are found by that flag.
    for (int i = 0; i < module; ++i)
        if (ModulNummer(planung, i).GetTransparent())
            luecken.push_back(ModulNummer(planung, i).GetP1());
    EXPECT_EQ(luecken, (std::vector<TPoint3D>{erstes, drittes}));
    EXPECT_EQ(presenter->UndoHint(), QStringLiteral("Rückgängig: Module löschen"));
    EXPECT_TRUE(events.contains(QStringLiteral("PlanungCleared")));
}

TEST_F(PlanningPresenterTest, DeletingWithoutSelectionClearsOnlyWhenConfirmed)
{
    Verlege();
    {
        // The block ends the first script before the second one starts. A Cancel has to leave the
        // strings alone and make no undo point.
        ScriptedAnswers answers({mrCancel});
        presenter->DeleteModule();
        EXPECT_EQ(answers.messages.size(), 1);
    }
    EXPECT_FALSE(presenter->UndoEnabled());
    EXPECT_GT(planung.GetModulstraenge().Count(), 0);
    ScriptedAnswers answers({mrOk});
    // Without a selection the whole planning goes: strings, fields and the module type. One Undo
    // has to bring the strings back.
    presenter->DeleteModule();
    EXPECT_EQ(presenter->UndoHint(), QStringLiteral("Rückgängig: Planung löschen"));
    EXPECT_EQ(planung.GetModulstraenge().Count(), 0);
    EXPECT_EQ(planung.GetModulFelder().Count(), 0);
    EXPECT_FALSE(planung.GetModultyp());
    presenter->Undo();
    EXPECT_GT(planung.GetModulstraenge().Count(), 0);
}

TEST_F(PlanningPresenterTest, ObstaclesAreInsertedWithAnUndoPoint)
{
    presenter->InsertSchornstein();
    presenter->InsertGaube();
    // Each obstacle gets an undo point of its own, and the hint names the newest.
    EXPECT_EQ(presenter->UndoList().Count(), 2);
    EXPECT_EQ(presenter->UndoHint(), QStringLiteral("Rückgängig: Gaube einfügen"));
    EXPECT_TRUE(ansicht.log.contains(QStringLiteral("insertSchornstein")));
    EXPECT_TRUE(ansicht.log.contains(QStringLiteral("ShowModule 0")));
}

TEST_F(PlanningPresenterTest, ChoosingAnotherRailRegeneratesAndClearsResults)
{
    Verlege();
    events.clear();
    presenter->SchienenSelect(1);
    EXPECT_EQ(planung.GetSchienenTyp<TBaseRail>().GetRailName(), QStringLiteral("Rail B"));
    EXPECT_EQ(events, QStringList{"PlanungCleared"});
    // Rail B is already chosen, so this must not clear the results a second time; the count stays
    // at one.
    presenter->SchienenSelect(1);
    EXPECT_EQ(events.size(), 1);
    // Index -1 means no rail. This and the change of rail direction below take the event count
    // from one to three.
    presenter->SchienenSelect(-1);
    EXPECT_FALSE(planung.GetSchienenTyp());
    // The generator lays the rails as the fastening asks; the change still regenerates.
    presenter->VerticalSchienenausrichtung();
    EXPECT_EQ(events.size(), 3);
}

TEST_F(PlanningPresenterTest, AfterTheRailTableTheCrossRailKeepsItsRailByName)
{
    planung.SetModulausrichtung(marHorizontal);
    presenter->NotifyChange();
    presenter->KreuzschienenSelect(2);
    // Rail and cross rail are now both Rail C, at index 2.
    presenter->SchienenSelect(2);
    // The rewritten table moves Rail C to index 0 and puts Rail A at index 2.
    SchreibeBaseRails({"Rail C", "Rail X", "Rail A"});
    // The rail follows the index picked in the table and becomes Rail A. The cross rail is looked
    // up by name and stays Rail C, now at index 0; keeping the old index would have turned it into
    // Rail A.
    presenter->SchienenTabelleOk(2);
    EXPECT_EQ(presenter->SchienenIndex(), 2);
    EXPECT_EQ(planung.GetSchienenTyp<TBaseRail>().GetRailName(), QStringLiteral("Rail A"));
    EXPECT_EQ(presenter->KreuzschienenIndex(), 0);
    EXPECT_EQ(planung.GetKreuzSchienenTyp<TBaseRail>().GetRailName(), QStringLiteral("Rail C"));
}

TEST_F(PlanningPresenterTest, ModulesOfOneFieldNeverOverlap)
{
    Verlege();
    EXPECT_FALSE(presenter->CheckModuleOverlap());
    EXPECT_TRUE(ansicht.marked.empty());
}

TEST_F(PlanningPresenterTest, TwoOverlappingFieldsMarkBothAndMakeThePlanningInvalid)
{
    Verlege(0.3, 4.0);
    // The second field's modules are numbered after these, so this count separates the two fields
    // in the view's marks.
    const int ersteModule = planung.GetModulstraenge().TotalModulCount();
    // The margins make the fields share a strip in the middle. On a face 9 m wide, the first would
    // run from -4200 to 500 mm and the second from -1500 to 4200 mm.
    Verlege(3.0, 0.3);
    // Laying the fields may have marked modules already; the marks looked at below must come from
    // this check.
    ansicht.marked.clear();
    EXPECT_TRUE(presenter->CheckModuleOverlap());
    EXPECT_EQ(planung.GetValidState(), vsInvalid);
    bool erstes = false;
    bool zweites = false;
    for (int nummer : ansicht.marked) {
        erstes = erstes || nummer < ersteModule;
        zweites = zweites || nummer >= ersteModule;
    }
    EXPECT_TRUE(erstes);
    EXPECT_TRUE(zweites);

    // Deleted modules are ignored: without them nothing overlaps.
    const TModulStraenge straenge = planung.GetModulstraenge();
    // Makes the modules of each string outside the first string's field transparent, which is how
    // deleted modules are kept, so a single field is left to compare.
    for (int i = 0; i < straenge.Count(); ++i)
        if (straenge.getModulStrang(i).GetModulfeldnummer()
            != straenge.getModulStrang(0).GetModulfeldnummer())
            for (int m = 0; m < straenge.getModulStrang(i).Count(); ++m)
                straenge.getModulStrang(i).getModulKoord(m).SetTransparent(true);
    ansicht.marked.clear();
    EXPECT_FALSE(presenter->CheckModuleOverlap());
    EXPECT_TRUE(ansicht.marked.empty());
}

TEST_F(PlanningPresenterTest, CalculationTypeClearsResults)
{
    presenter->CalculationType(true);
    EXPECT_TRUE(presenter->IsSimpleCalculation());
    EXPECT_EQ(events, QStringList{"PlanungCleared"});
}

TEST_F(PlanningPresenterTest, InitKeepsTheLoadedCalculationType)
{
    // Init is called a second time on a planning that already has its type, and must not replace
    // it with a default.
    planung.SetIsSimpleCalculation(false);
    presenter->Init(haus, planung, nullptr, &ansicht);
    EXPECT_FALSE(planung.GetIsSimpleCalculation());
}

} // namespace
