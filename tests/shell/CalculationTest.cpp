// The calculate action, the project files and the defaults of a new project.
#include "CalcClient.h"
#include "CalcInputs.h"
#include "CalcTestSupport.h"
#include "ComServer.h"
#include "DBRails.h"
#include "KonfigurationenForm.h"
#include "MainPage.h"
#include "PageCatalogue.h"
#include "ProjectDataPresenter.h"
#include "ProjectDefaults.h"
#include "ProjectFixture.h"
#include "PythonCheck.h"
#include "Registry.h"
#include "ServerTestEnvironment.h"
#include "StueckListenForm.h"
#include "TalbrixSolarMainForm.h"
#include "Workbook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {
// The key below HKEY_CURRENT_USER under which these tests store the user's settings, before the
// code that reads them runs.
const QString SoftwareKey = QStringLiteral("Software\\Talbrix Solar");

// ---- Defaults of a new project ----

TEST(ProjectDefaultsTest, ANewProjectGetsTheDefaultTable)
{
    TServerRegistry registry;
    TProjectData project;
    ProjectDefaults::Apply(project);
    // Sizes are in millimetres, so 5000 is a building 5 m high, and pitches are in degrees.
    const THausParameterList haus = project.getHausparameter();
    // clang-format off
    const std::pair<double, double> house[] = {
        {haus.GetGebaeudehoehe(), 5000}, {haus.GetGebaeudelaenge(), 8000}, {haus.GetGebaeudebreite(), 6000},
        {haus.GetUeberhangOrt(), 500}, {haus.GetUeberhangFirst(), 500}, {haus.GetUeberhangTraufe(), 500},
        {haus.GetDachdicke(), 100}, {haus.GetGiebelneigung(), 35}, {haus.GetDachneigung(), 5},
        {haus.GetSparrenAbstand(), 800}, {double(haus.GetSparrenbreite()), 80}, {double(haus.GetSparrenhoehe()), 200},
        {haus.GetPfettenAbstand(), 1200}, {haus.GetLattenBreite(), 40}, {haus.GetLattenHoehe(), 20},
        {haus.GetLattenAbstand(), 200}, {haus.GetSickenAbstand(), 300}};
    // clang-format on
    for (size_t i = 0; i < std::size(house); ++i)
        EXPECT_DOUBLE_EQ(house[i].first, house[i].second) << i;
    EXPECT_EQ(haus.GetDachtyp(), dtSatteldach);
    EXPECT_EQ(haus.GetDachdeckung(), ddPfanne);
    EXPECT_TRUE(haus.GetShowDachFlaeche() && haus.GetShowDachKonstruktion());

    const TPlanungsParameterList planung = project.getPlanungsparameter();
    EXPECT_TRUE(planung.GetUse6000() && planung.GetUse3000() && planung.GetUse2400() && planung.GetUse1800()
                && planung.GetUse1200() && planung.GetUse600());
    EXPECT_FALSE(planung.GetUseTeleskop());
    EXPECT_EQ(planung.GetAbstandKreuzSchienen(), -1);
    EXPECT_TRUE(planung.GetKragArmeVerlaengern());
    EXPECT_EQ(planung.GetVerlegeArt(), vaGesamt);
    for (double rand : {planung.GetVerlegeRandFirst(), planung.GetVerlegeRandTraufe(),
                        planung.GetVerlegeRandLinks(), planung.GetVerlegeRandRechts()})
        EXPECT_DOUBLE_EQ(rand, 500);
    EXPECT_EQ(planung.GetVerlegeZeilen(), 0);
    EXPECT_EQ(planung.GetVerlegeSpalten(), 0);
    EXPECT_TRUE(planung.GetSchraubenRandAbstandBeruecksichtigen());
    EXPECT_DOUBLE_EQ(planung.GetMindestlaengeKragarmStatik(), 100);
    EXPECT_DOUBLE_EQ(planung.GetSuedabweichung(), 0);
    EXPECT_DOUBLE_EQ(planung.GetLaengengrad(), 11.6);
    EXPECT_DOUBLE_EQ(planung.GetBreitengrad(), 48.1);
    EXPECT_DOUBLE_EQ(planung.GetWartungsgangAbstand(), 12000);
    EXPECT_DOUBLE_EQ(planung.GetWartungsgangBreite(), 200);

    const TStockSchraubenList bolzen = project.getStockschraubenParameter();
    EXPECT_FALSE(bolzen.GetUseStockschrauben());
    EXPECT_TRUE(bolzen.GetUseFassadenbauschrauben());
    EXPECT_DOUBLE_EQ(bolzen.GetEinschraubtiefe(), 34);
    EXPECT_EQ(bolzen.GetMaterialUK(), ukHolz);
    EXPECT_EQ(project.getLastparameter().GetEingabeTyp(), wtPLZ);

    const TProjektInfos infos = project.getProjectInfos();
    // The author is not a fixed default but the name of the user logged in, so it is compared with
    // the same call.
    EXPECT_EQ(infos.GetErsteller(), ProjectData::LoginName());
    EXPECT_TRUE(infos.GetPrintTitelBlatt());
    EXPECT_TRUE(infos.GetPrintLangausdruck());
}

TEST(ProjectDefaultsTest, PrintOptionsFollowTheUsersSettings)
{
    TServerRegistry registry;
    TRegistry settings(HKEY_CURRENT_USER);
    ASSERT_TRUE(settings.OpenKey(SoftwareKey, true));
    // Written before Apply, which takes the settings over at that moment. One is 0 and one is 1,
    // so swapped keys would be noticed.
    settings.WriteInteger(QStringLiteral("PrintTitle"), 0);
    settings.WriteInteger(QStringLiteral("PrintAll"), 1);
    TProjectData project;
    ProjectDefaults::Apply(project);
    EXPECT_FALSE(project.getProjectInfos().GetPrintTitelBlatt());
    EXPECT_TRUE(project.getProjectInfos().GetPrintLangausdruck());
}

// ---- Input check ----

class CheckInputsTest : public ::testing::Test
{
protected:
    // Fills the project with just enough for the check to find nothing missing. Cases below call
    // it again to mend what they broke, so it has to set back every value that such a case
    // changes.
    void SetUp() override
    {
        SetHaus(project.getHausparameter());
        // The section a new project starts with.
        project.getHausparameter().SetSparrenbreite(80);
        // Width and height must not be 0, or the check would stop at the section before it reaches
        // what a test is about.
        project.getHausparameter().SetSparrenhoehe(200);
        const TPlanungsParameterList planung = project.getPlanungsparameter();
        // Init comes before the single settings, which it would otherwise overwrite.
        planung.Init();
        // The full calculation is the one that needs a rail; a simple one passes without.
        planung.SetIsSimpleCalculation(false);
        planung.SetModulausrichtung(marVertikal);
        planung.SetSchienenausrichtung(sarHorizontal);
        TBaseRail rail(rails.NewItem(&rails, 2001, QString()));
        rail->PreparePropertyListShort();
        planung.SetSchienenTyp(rail);
        planung.SetValidState(vsValid);
        // The flags are set by hand and no load is computed here. Tests that need real loads call
        // LastenAbleitung::Schreiben, which works them out from the zones.
        project.getLastparameter().SetIsSchneeLastValid(true);
        project.getLastparameter().SetIsWindLastValid(true);
        project.getStockschraubenParameter().SetUseFassadenbauschrauben(true);
        project.getStockschraubenParameter().SetMaterialUK(ukHolz);
    }
    // Looks at the project as it stands at each call, so a test can change one value and ask
    // again.
    CalcInputs::TResult Check() const { return CalcInputs::Check(project); }

    // Declared before project and therefore destroyed after it, so the rail handed to the planning
    // lives as long as the project.
    TUniversalList rails;
    TProjectData project;
};

TEST_F(CheckInputsTest, EachCauseTakesThePlannerToItsPage)
{
    EXPECT_EQ(Check().Cause, CalcInputs::ciNone);
    // These lists are views on the project's data: what is set through them, const or not, is what
    // the next Check reads.
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    const TLastParameter last = project.getLastparameter();
    // clang-format off
    const struct { std::function<void()> Break; std::function<void()> Mend; CalcInputs::TCause Cause; int Page; const char* Control; } cases[] = {
        {[&] { planung.SetSchienenTyp(TUniObjectView()); }, [&] { SetUp(); }, CalcInputs::ciSchienen, piPVPlanung, "cbSchienen"},
        {[&] { planung.SetSchienenausrichtung(sarVertikal); }, [&] { SetUp(); }, CalcInputs::ciKreuzschienen, piPVPlanung, "cbKreuzschienen"},
        {[&] { last.SetIsSchneeLastValid(false); }, [&] { last.SetIsSchneeLastValid(true); }, CalcInputs::ciSchneeLast, piLastdaten, ""},
        {[&] { last.SetIsWindLastValid(false); }, [&] { last.SetIsWindLastValid(true); }, CalcInputs::ciWindLast, piLastdaten, ""},
        {[&] { project.getHausparameter().SetDachdeckung(ddTrapez); }, [&] { project.getHausparameter().SetDachdeckung(ddPfanne); }, CalcInputs::ciStockschrauben, piStockschrauben, "editDicke"},
        {[&] { last.SetIsExponiert(true); }, [&] { last.SetIsExponiert(false); }, CalcInputs::ciExponiert, piExponiert, ""},
        {[&] { planung.SetValidState(vsInvalid); }, [&] { planung.SetValidState(vsValid); }, CalcInputs::ciPlanung, piPVPlanung, ""},
        {[&] { planung.SetZweilagig(true); planung.SetSchienenausrichtung(sarVertikal); planung.SetKreuzSchienenTyp(planung.GetSchienenTyp()); },
         [&] { SetUp(); }, CalcInputs::ciAusrichtung, piPVPlanung, ""},
        {[&] { project.getHausparameter().SetDachtyp(dtPultdach); project.getHausparameter().SetDachneigung(3); },
         [&] { SetUp(); }, CalcInputs::ciDachneigung, piHausdaten, "editDachneigung"},
        {[&] { project.getHausparameter().SetDachtyp(dtWalmdach_Laengsseite); project.getHausparameter().SetGiebelneigung(4); },
         [&] { SetUp(); }, CalcInputs::ciDachneigung, piHausdaten, "editGiebelneigung"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each row spoils one input of a project that is otherwise complete, so the cause found
        // can only come from that row.
        c.Break();
        const CalcInputs::TResult result = Check();
        EXPECT_EQ(result.Cause, c.Cause);
        EXPECT_EQ(result.Page, c.Page) << c.Cause;
        // An empty name means that the page is opened but no field on it gets the focus.
        EXPECT_EQ(result.Control, QLatin1String(c.Control)) << c.Cause;
        // Causes without a message of their own are named below the general request.
        EXPECT_EQ(CalcInputs::MissingInput(result.Cause, QStringLiteral("PV-Planung")).isEmpty(),
                  !result.Message.isEmpty())
            << c.Cause;
        c.Mend();
        // Shows that the row left nothing behind; without it a later row could fail because of an
        // earlier one.
        EXPECT_EQ(Check().Cause, CalcInputs::ciNone) << c.Cause;
    }
}

// A material left unchosen on a sheet roof is named and focused through its first choice.
TEST_F(CheckInputsTest, AnUnchosenMaterialIsNamedByItsFirstChoice)
{
    project.getHausparameter().SetDachdeckung(ddTrapez);
    const TStockSchraubenList bolzen = project.getStockschraubenParameter();
    // With neither material chosen, the first one is reported. The second comes up only after
    // everything about the first has been filled in.
    bolzen.SetMaterialUK(uknone);
    bolzen.SetMaterialPT(ptnone);
    CalcInputs::TResult result = Check();
    EXPECT_EQ(result.Cause, CalcInputs::ciStockschrauben);
    EXPECT_EQ(result.Page, piStockschrauben);
    EXPECT_EQ(result.Control, QStringLiteral("rbHolz"));
    bolzen.SetMaterialUK(ukHolz);
    bolzen.SetDickeUK(40);
    bolzen.SetHolzKlasse(hkC16);
    // Material, thickness, timber class and screw depth are now complete, so the check gets as far
    // as MaterialPT and names the first button of that choice.
    bolzen.SetEinschraubtiefe(34);
    result = Check();
    EXPECT_EQ(result.Cause, CalcInputs::ciStockschrauben);
    EXPECT_EQ(result.Control, QStringLiteral("rbProfilStahl"));
}

// A load that could not be computed names the choice that is missing on the load page.
TEST_F(CheckInputsTest, ALoadWithoutItsZoneNamesTheMissingChoice)
{
    const TProjektInfos infos = project.getProjectInfos();
    const TLastParameterBase last = project.getLastparameter<TLastParameterBase>();
    // France without a snow region: the page's check leaves the snow load of 0 invalid.
    infos.SetLand(F);
    project.getLastparameter<TLastParameterFRA>().SetWLZ(Fwz1);
    project.getLastparameter<TLastParameterFRA>().SetGelaendekategorie(FgkII);
    // Zone, terrain and gust pressure make the wind side complete, which leaves the snow as the
    // one thing missing.
    last.SetBoeengeschwindigkeitsdruck(0.6);
    // Works out whether the loads are valid from what was entered. Setting the flags by hand, as
    // SetUp does, would not show that the snow is refused.
    project.getLastparameter<TLastParameterFRA>().Validate();
    CalcInputs::TResult result = Check();
    ASSERT_EQ(result.Cause, CalcInputs::ciSchneeLast);
    EXPECT_EQ(result.Page, piLastdaten);
    // The check gives the number of a label's text and not the text itself. MissingInput takes the
    // text, which is why it is passed as a word below.
    EXPECT_EQ(result.FieldText, 100076);
    EXPECT_EQ(
        CalcInputs::MissingInput(result.Cause, QStringLiteral("Lastdaten"), QStringLiteral("Schneelastzone")),
        QStringLiteral("Es fehlt die Auswahl „Schneelastzone“ auf der Seite „Lastdaten“."));

    // Each row makes some choices and leaves the next one open. The two rows for Spain show the
    // order: with the snow zone alone one wind choice is named, with the wind zone added the next
    // one.
    const struct
    {
        TLand land;
        std::function<void()> Break;
        CalcInputs::TCause cause;
        int field;
    } cases[] = {
        {I, [&] { project.getLastparameter<TLastParameterITA>().SetSLZ(Isz2); }, CalcInputs::ciSchneeLast,
         100536},
        {E, [&] { project.getLastparameter<TLastParameterESP>().SetSLZ(Esz2); }, CalcInputs::ciWindLast,
         100077},
        {E,
         [&] {
             project.getLastparameter<TLastParameterESP>().SetSLZ(Esz2);
             project.getLastparameter<TLastParameterESP>().SetWLZ(EwzB);
         },
         CalcInputs::ciWindLast, 100269},
        {GB, [&] { project.getLastparameter<TLastParameterUK>().SetSLZ(UKsz2); }, CalcInputs::ciWindLast,
         100573},
        {D, [&] { project.getLastparameter<TLastParameter>().SetSLZ(sz2); }, CalcInputs::ciWindLast, 100077},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.land));
        // Clears the choices of the previous row before the country changes, so that only what
        // Break sets is there.
        project.getLastparameter<TLastParameter>().Reset();
        infos.SetLand(c.land);
        c.Break();
        // The snow counts as valid unless the row is about snow, while the wind is invalid in
        // every row. In the row for Italy both are missing and the snow is named, so it is checked
        // first.
        last.SetIsSchneeLastValid(c.cause != CalcInputs::ciSchneeLast);
        last.SetIsWindLastValid(false);
        result = Check();
        EXPECT_EQ(result.Cause, c.cause);
        EXPECT_EQ(result.FieldText, c.field);
    }
}

// A roof too steep to hold snow (65 degrees, shape coefficient 0) is calculated with 0 snow in every
// country, as its zone gives it; Spain, Italy, the UK and Germany refused it as a missing snow load.
TEST_F(CheckInputsTest, ARoofTooSteepForSnowIsCalculatedWithZeroSnowInEveryCountry)
{
    // One object holds the loads of whichever country is set. The typed classes below are views
    // laid over it, and it stays the same object when the country changes.
    TUniversalObject* o = project.getLastparameter<TLastParameterBase>().Object();
    const struct
    {
        TLand land;
        std::function<void()> zonen;
    } cases[] = {
        {D,
         [&] {
             TLastParameter(o).SetSLZ(sz2);
             TLastParameter(o).SetWLZ(wz2);
         }},
        {E,
         [&] {
             TLastParameterESP(o).SetSLZ(Esz1);
             TLastParameterESP(o).SetWLZ(EwzB);
             TLastParameterESP(o).SetGelaendekategorie(EgkIII);
         }},
        {I,
         [&] {
             TLastParameterITA(o).SetSLZ(Isz2);
             TLastParameterITA(o).SetUmgebung(Isu2);
             TLastParameterITA(o).SetWLZ(Iwz1);
             TLastParameterITA(o).SetGelaendekategorie(IgkB);
         }},
        {F,
         [&] {
             TLastParameterFRA(o).SetSLZ(FszB1);
             TLastParameterFRA(o).SetWLZ(Fwz1);
             TLastParameterFRA(o).SetGelaendekategorie(FgkII);
         }},
        {GB,
         [&] {
             TLastParameterUK(o).SetSLZ(UKsz2);
             TLastParameterUK(o).SetVbMap(22);
             TLastParameterUK(o).SetGelaendekategorie(UKgkCountry);
         }},
    };
    const THausParameterList haus = project.getHausparameter();
    haus.SetDachtyp(dtSatteldach);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.land));
        // The country comes first and its zones after it: a change of country drops the choices
        // made before, as the last part of this test shows for Spain.
        LastenAbleitung::LandWechseln(project, c.land);
        c.zonen();
        project.getLastparameter<TLastParameterBase>().SetGelaendehoeheInM(300);
        haus.SetDachneigung(65);
        // Works out the loads and their valid flags from zone, altitude and roof. It has to run
        // after each change, or Check would judge the loads of the old roof.
        LastenAbleitung::Schreiben(project);
        EXPECT_EQ(Check().Cause, CalcInputs::ciNone) << Check().Message.toStdString();
        const TLastParameterBase last = project.getLastparameter<TLastParameterBase>();
        EXPECT_EQ(last.GetSchneeLast(), 0.0);
        // The load on the ground shows that the zone was really used, so the 0 on the roof is a
        // result and not a value that was never set.
        EXPECT_GT(last.GetSchneelastAufDemBoden(), 0.0);
        EXPECT_GT(last.GetBoeengeschwindigkeitsdruck(), 0.0);
        // The same roof at 45 degrees holds snow.
        haus.SetDachneigung(45);
        LastenAbleitung::Schreiben(project);
        // Read through a new view after the loads were written again, as a counter-check that 0
        // belongs to the steep roof and not to the zone.
        EXPECT_GT(project.getLastparameter<TLastParameterBase>().GetSchneeLast(), 0.0);
        EXPECT_EQ(Check().Cause, CalcInputs::ciNone);
    }
    // Without a zone nothing was computed: the snow stays missing, named by its choice.
    LastenAbleitung::LandWechseln(project, E);
    TLastParameterESP(o).SetWLZ(EwzB);
    // The wind is complete, so the snow zone is the one choice left open. The snow load is 0 here
    // as it was above; what differs is whether it counts as valid.
    TLastParameterESP(o).SetGelaendekategorie(EgkIII);
    haus.SetDachneigung(65);
    LastenAbleitung::Schreiben(project);
    EXPECT_EQ(Check().Cause, CalcInputs::ciSchneeLast);
    EXPECT_EQ(Check().FieldText, 100076);
}

// A load that cannot be computed for the roof form, the pitch, the building height or the altitude
// names that cause and takes the planner to it, rather than a load missing on the load page.
TEST_F(CheckInputsTest, ALoadThatCannotBeComputedNamesItsCause)
{
    // Every row starts from a project that passes, changes a single value and has the loads worked
    // out again. Page and control tell where the planner can mend it: the roof and the building on
    // the house page, the altitude on the load page.
    const THausParameterList haus = project.getHausparameter();
    TUniversalObject* o = project.getLastparameter<TLastParameterBase>().Object();
    const struct
    {
        const char* name;
        TLand land;
        std::function<void()> Break;
        CalcInputs::TCause cause;
        int page;
        const char* control;
        const char* message;
    } cases[] = {
        {"flat roof in Spain", E, [&] { haus.SetDachtyp(dtFlachdach); }, CalcInputs::ciSchneeLast,
         piHausdaten, "",
         "Für diese Dachform kann die Schneelast in Spanien nicht berechnet werden: die Formeln des Landes "
         "kennen nur geneigte Dächer. Bitte wählen Sie ein geneigtes Dach."},
        {"flat roof in France", F, [&] { haus.SetDachtyp(dtFlachdach); }, CalcInputs::ciSchneeLast,
         piHausdaten, "",
         "Für diese Dachform kann die Schneelast in Frankreich nicht berechnet werden: die Formeln des "
         "Landes kennen nur geneigte Dächer. Bitte wählen Sie ein geneigtes Dach."},
        {"no roof form in Italy", I, [&] { haus.SetDachtyp(dtNone); }, CalcInputs::ciSchneeLast, piHausdaten,
         "",
         "Es ist keine Dachform gewählt; ohne sie kann die Schneelast nicht berechnet werden. Bitte wählen "
         "Sie die Dachform."},
        {"negative pitch in the UK", GB, [&] { haus.SetDachneigung(-10); }, CalcInputs::ciSchneeLast,
         piHausdaten, "editDachneigung",
         "Für eine Dachneigung von -10,0° kann die Schneelast in Großbritannien nicht berechnet werden. "
         "Bitte ändern Sie die Dachneigung."},
        {"31 m building in Spain", E, [&] { haus.SetGebaeudehoehe(31000); }, CalcInputs::ciWindLast,
         piHausdaten, "editHoehe",
         "Für eine Gebäudehöhe von 31,00 m kann der Böengeschwindigkeitsdruck in Spanien nicht berechnet "
         "werden. Bitte ändern Sie die Gebäudehöhe oder geben Sie den Böengeschwindigkeitsdruck direkt ein."},
        {"Spain at 1700 m", E,
         [&] { project.getLastparameter<TLastParameterBase>().SetGelaendehoeheInM(1700); },
         CalcInputs::ciSchneeLast, piLastdaten, "editDEU_Gelaendehoehe",
         "Für eine Geländehöhe von 1700 m kann die Schneelast auf dem Boden in dieser Schneelastzone in "
         "Spanien nicht berechnet werden. Bitte ändern Sie die Geländehöhe oder die Schneelastzone."},
        {"Italy at 1600 m", I,
         [&] {
             TLastParameterITA(o).SetSLZ(Isz2);
             project.getLastparameter<TLastParameterBase>().SetGelaendehoeheInM(1600);
         },
         CalcInputs::ciSchneeLast, piLastdaten, "editDEU_Gelaendehoehe", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LastenAbleitung::LandWechseln(project, c.land);
        // Puts back the roof form, the pitch and the height that earlier rows changed, since all
        // rows share one project.
        haus.SetDachtyp(dtSatteldach);
        haus.SetDachneigung(30);
        haus.SetGebaeudehoehe(5000);
        switch (c.land) {
        case E:
            TLastParameterESP(o).SetSLZ(Esz1);
            TLastParameterESP(o).SetWLZ(EwzB);
            TLastParameterESP(o).SetGelaendekategorie(EgkIII);
            break;
        case I:
            TLastParameterITA(o).SetSLZ(Isz2);
            TLastParameterITA(o).SetUmgebung(Isu2);
            TLastParameterITA(o).SetWLZ(Iwz3);
            TLastParameterITA(o).SetGelaendekategorie(IgkB);
            break;
        case F:
            TLastParameterFRA(o).SetSLZ(FszB1);
            TLastParameterFRA(o).SetWLZ(Fwz1);
            TLastParameterFRA(o).SetGelaendekategorie(FgkII);
            break;
        // Stands for the United Kingdom, the one country in the table without a case of its own. A
        // row for another country would need its own case here.
        default:
            TLastParameterUK(o).SetSLZ(UKsz2);
            TLastParameterUK(o).SetVbMap(22);
            TLastParameterUK(o).SetGelaendekategorie(UKgkCountry);
            break;
        }
        // At 300 m all four countries can compute a snow load. The rows for Spain and Italy raise
        // it to 1700 and 1600 m.
        project.getLastparameter<TLastParameterBase>().SetGelaendehoeheInM(300);
        LastenAbleitung::Schreiben(project);
        // The row means something only if the project was complete before Break, so the test ends
        // here otherwise.
        ASSERT_EQ(Check().Cause, CalcInputs::ciNone) << Check().Message.toStdString();
        c.Break();
        // Without this the loads from before Break would still stand in the project, marked as
        // valid.
        LastenAbleitung::Schreiben(project);
        const CalcInputs::TResult result = Check();
        EXPECT_EQ(result.Cause, c.cause);
        EXPECT_EQ(result.Page, c.page);
        EXPECT_EQ(result.Control, QLatin1String(c.control));
        // A row without a text, the one for Italy at 1600 m, is checked only for having some
        // message.
        if (c.message) {
            EXPECT_EQ(result.Message, QString::fromUtf8(c.message));
        }
        EXPECT_FALSE(result.Message.isEmpty());
    }
}

// A missing choice in a box of its own is named by the box's label; without one, as the rail choice.
TEST_F(CheckInputsTest, AMissingLowerRailNamesItsBox)
{
    EXPECT_EQ(CalcInputs::MissingInput(CalcInputs::ciKreuzschienen, QStringLiteral("PV-Planung"),
                                       QStringLiteral("Grundschienen (untere Lage)")),
              QStringLiteral(
                  "Es fehlt die Auswahl im Feld „Grundschienen (untere Lage)“ auf der Seite „PV-Planung“."));
    EXPECT_EQ(CalcInputs::MissingInput(CalcInputs::ciKreuzschienen, QStringLiteral("PV-Planung")),
              CalcInputs::MissingInput(CalcInputs::ciSchienen, QStringLiteral("PV-Planung")));
}

// A fastener's field left without a value is named by its label; without one, the page alone.
TEST_F(CheckInputsTest, AMissingFastenerValueNamesItsField)
{
    EXPECT_EQ(CalcInputs::MissingInput(CalcInputs::ciStockschrauben, QStringLiteral("Solarbefestiger"),
                                       QStringLiteral("L1")),
              QStringLiteral("Es fehlt eine vollständige Angabe zum Befestiger im Feld „L1“ auf der Seite "
                             "„Solarbefestiger“."));
    EXPECT_EQ(
        CalcInputs::MissingInput(CalcInputs::ciStockschrauben, QStringLiteral("Solarbefestiger")),
        QStringLiteral("Es fehlt eine vollständige Angabe zum Befestiger auf der Seite „Solarbefestiger“."));
}

TEST_F(CheckInputsTest, SimpleCalculationNeedsNoRailsButStillLeadsToThemFirst)
{
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    // An empty view stands for no rail chosen.
    planung.SetSchienenTyp(TUniObjectView());
    planung.SetIsSimpleCalculation(true);
    EXPECT_EQ(Check().Cause, CalcInputs::ciNone);
    // The snow load is now what is really missing, yet the rail is named: once anything stops the
    // simple calculation, the planner is led through the pages from the rails on.
    project.getLastparameter().SetIsSchneeLastValid(false);
    EXPECT_EQ(Check().Cause, CalcInputs::ciSchienen);
}

TEST_F(CheckInputsTest, SearchableOrientationsAndPitchRanges)
{
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    // The lower rails are given, so that a refusal below comes from the orientations and not from
    // a missing rail.
    planung.SetKreuzSchienenTyp(planung.GetSchienenTyp());
    planung.SetZweilagig(true);
    // clang-format off
    const struct { TModulAusrichtung Modul; TSchienenAusrichtung Schiene; bool Ok; } zweilagig[] = {
        {marHorizontal, sarVertikal, true}, {marVertikal, sarHorizontal, true},
        {marHorizontal, sarHorizontal, false}, {marVertikal, sarVertikal, false}, {marDoppeltQuer, sarVertikal, false}};
    // clang-format on
    for (const auto& c : zweilagig) {
        // With two layers, modules and upper rails have to run across each other: horizontal with
        // vertical or the other way round. Parallel ones are refused, and so is marDoppeltQuer
        // although its rails are vertical.
        planung.SetModulausrichtung(c.Modul);
        planung.SetSchienenausrichtung(c.Schiene);
        EXPECT_EQ(Check().Cause == CalcInputs::ciNone, c.Ok) << c.Modul << c.Schiene;
    }
    // Back to one layer with an orientation that passes, so that only the pitches decide in the
    // next loop.
    planung.SetZweilagig(false);
    planung.SetModulausrichtung(marVertikal);
    planung.SetSchienenausrichtung(sarHorizontal);
    const THausParameterList haus = project.getHausparameter();
    // clang-format off
    const struct { TDachtyp Typ; double Neigung; double Giebel; bool Ok; } pitches[] = {
        {dtPultdach, 5, 35, true}, {dtPultdach, 4.9, 35, false}, {dtPultdach, 75, 35, true}, {dtPultdach, 76, 35, false},
        {dtSatteldach, -45, 35, true}, {dtSatteldach, 2, 35, true}, {dtTrogdach, -46, 35, false},
        {dtWalmdach_Giebelseite, 30, 4, false}, {dtWalmdach_Laengsseite, 30, 45, true}, {dtFlachdach, 0, 0, true}};
    // clang-format on
    for (const auto& c : pitches) {
        // The limits themselves are allowed: a mono-pitch roof passes at 5 and 75 degrees and
        // fails at 4.9 and 76. A gable roof may be negative down to -45. The hip roof in the table
        // fails by its gable pitch of 4 although its main pitch of 30 is fine.
        haus.SetDachtyp(c.Typ);
        haus.SetDachneigung(c.Neigung);
        haus.SetGiebelneigung(c.Giebel);
        const CalcInputs::TResult result = Check();
        EXPECT_EQ(result.Cause == CalcInputs::ciNone, c.Ok) << c.Typ << " " << c.Neigung;
        if (!c.Ok) {
            // The message for a pitch gives the range, as in "5° bis 75°", so this word shows that
            // the limits are named.
            EXPECT_TRUE(result.Message.contains(QStringLiteral("bis"))) << result.Message.toStdString();
        }
    }
    // A form outside the enumeration, as a damaged file may hold it.
    haus.Object()->SetShortValue_LongInt(THausParameterList::idDachtyp, 99);
    // The number was written past the typed setter, so no range can be looked up for it. The check
    // has to stop at the form and print the bare number.
    EXPECT_EQ(Check().Cause, CalcInputs::ciDachform);
    EXPECT_TRUE(Check().Message.contains(QStringLiteral("Dachform 99"))) << Check().Message.toStdString();
    haus.SetDachtyp(dtPultdach);
    haus.SetDachneigung(3);
    EXPECT_EQ(Check().Message,
              QStringLiteral("Die Dachneigung von 3,0° liegt außerhalb des Bereichs, den die "
                             "Berechnung für ein Pultdach abdeckt (5° bis 75°). Bitte ändern Sie "
                             "die Dachneigung."));
}

// A rafter or purlin section of 0 mm holds no fastener: the planner refuses it before the
// calculation would, and names the member the roof is fastened to.
TEST_F(CheckInputsTest, AMemberSectionOfZeroIsRefused)
{
    const THausParameterList haus = project.getHausparameter();
    ASSERT_EQ(Check().Cause, CalcInputs::ciNone);
    // clang-format off
    const struct { TBefestigungsArt Art; bool Breite; std::int32_t Wert; const char* Feld; } faelle[] = {
        {baSparren, true, 0, "Sparrenbreite"}, {baSparren, false, 0, "Sparrenhöhe"},
        {baPfetten, true, 0, "Pfettenbreite"}, {baPfetten, false, 0, "Pfettenhöhe"},
        {baSparren, true, 1, nullptr}, {baPfetten, false, 1, nullptr}};
    // clang-format on
    for (const auto& c : faelle) {
        // Decides what the one pair of sizes is called: the purlin rows use the setters of the
        // rafter as well, and only the name in the message changes.
        haus.SetBefestigungsArt(c.Art);
        // One size takes the row's value and the other keeps 80 or 200, so the message can only be
        // about the size under test.
        haus.SetSparrenbreite(c.Breite ? c.Wert : 80);
        haus.SetSparrenhoehe(c.Breite ? 200 : c.Wert);
        const CalcInputs::TResult result = Check();
        // Rows without a name are the accepted ones: 1 mm is enough to pass, so 0 is what is
        // refused and not a thin section.
        if (!c.Feld) {
            EXPECT_EQ(result.Cause, CalcInputs::ciNone) << c.Art << " " << c.Wert;
            continue;
        }
        EXPECT_EQ(result.Cause, CalcInputs::ciQuerschnitt) << c.Feld;
        EXPECT_EQ(result.Page, piHausdaten);
        EXPECT_EQ(result.Control,
                  c.Breite ? QStringLiteral("editSparrenBreite") : QStringLiteral("editSparrenHoehe"));
        EXPECT_TRUE(
            result.Message.startsWith(QStringLiteral("Die %1 von 0 mm").arg(QString::fromUtf8(c.Feld))))
            << result.Message.toStdString();
        // Holds in both directions: a purlin roof must not get a message that speaks of rafters
        // anywhere.
        EXPECT_EQ(result.Message.contains(QStringLiteral("Sparren")), c.Art == baSparren)
            << result.Message.toStdString();
    }
}

// ---- The window's files and calculation ----

// The calculation server as the planner sees it: it answers with the request's planning copied
// Count times, or fails, and may take its time.
class TFakeSolarCalc final : public TComObject<IDispatch>
{
public:
    explicit TFakeSolarCalc(TComServer* Server)
        : TComObject(Server)
    {}
    // Static because the object is made by the factory and no test ever holds it. Atomic because
    // the test writes and reads these values while the call may run on another thread.
    static inline std::atomic<int> Count{2};
    static inline std::atomic<int> DelayMs{0};
    static inline std::atomic<int> Calls{0};
    // -1 until the first call, so it can be told from both 0 and 1.
    static inline std::atomic<int> LastIsLocal{-1};
    static inline std::atomic<bool> Fail{false};

    // Knows a single method, found without regard to case as is usual for IDispatch. Invoke can
    // therefore ignore the number it is given.
    HRESULT GetIDsOfNames(const QString& Name, std::int32_t& DispId) override
    {
        if (Name.compare(QLatin1String("calcAllPosibilities"), Qt::CaseInsensitive) != 0)
            return DISP_E_UNKNOWNNAME;
        DispId = 301;
        return S_OK;
    }
    HRESULT Invoke(std::int32_t, const QVariantList& Args, QVariant& Result) override
    {
        return SafeCall(QStringLiteral("SolarCalc"), [&] {
            // Counted before the wait and before a failure, so calls that end badly are counted
            // too.
            ++Calls;
            LastIsLocal = Args.value(1).toInt();
            // Holds up the thread that makes the call. If that were the window's own thread, its
            // timer would stand still, which is what CalculatesOffTheUserInterfaceThread looks
            // for.
            QThread::msleep(static_cast<unsigned long>(DelayMs.load()));
            if (Fail)
                throw Exception(QStringLiteral("Berechnung fehlgeschlagen: Testfehler"));
            TUniversalList request;
            // The request arrives as a packed list in the first argument and is unpacked to get at
            // its third item, the planning that is copied into each answer.
            request.LoadFrom_OleVariant(Args.value(0).toByteArray(), QString());
            TUniversalList list;
            for (int i = 0; i < Count; ++i) {
                TUniversalObject* item = list.NewItem(&list, 20013, QStringLiteral("Konfiguration"));
                item->Assign(*request.GetItem(2), true, true, 0);
            }
            // With Count at 0 this packs an empty list: a call that succeeded without a result,
            // which the window treats differently from a failure.
            Result = list.SaveTo_OleVariant(true, QString(), 0);
        });
    }

protected:
    void* GetInterface(const TGUID& iid) override
    {
        // Both interfaces are answered with the same pointer, as COM asks for the identity of an
        // object; any other one gets null.
        if (iid == IDispatch::IID || iid == IUnknown::IID)
            return static_cast<IDispatch*>(this);
        return nullptr;
    }
};

// Runs the main window without showing it. Its questions and file dialogs are replaced by
// functions that take their answers from members, and the calculation server by TFakeSolarCalc, so
// a test sets answers and file names, runs an action and then looks at asked, the files and the
// project.
class WindowFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stored before the window is built, because the tests compare the German texts it shows.
        StoreNoLanguage();
        form = std::make_unique<TTalbrixSolarMainForm>(catalogue);
        form->SetIsLocal(true);
        form->SetStartParameter();
        form->Ask = [this](const QString& Instruction, const QString& Message, TMsgDlgType, TMsgDlgButtons) {
            asked << (Instruction.isEmpty() ? Message : Instruction + QStringLiteral(" / ") + Message);
            // Answers are used up one by one; when none is left the question is answered with OK.
            // Every question is kept in asked, so a test can also show that nothing was asked.
            return answers.isEmpty() ? int(mrOk) : answers.takeFirst();
        };
        // Read when the dialog would open, so a test can change the name between two actions. An
        // empty name is a cancelled dialog.
        form->ChooseSaveFile = [this] { return saveName; };
        form->ChooseOpenFile = [this] { return openName; };
        server.AddFactory(std::make_unique<TComObjectFactory>(
            server, CalcClient::CLASS_SolarCalc, QStringLiteral("SolarCalc"), QStringLiteral("Fake"),
            [](TComServer& s, const TGUID& iid, void** obj) {
                return CreateComInstance<TFakeSolarCalc>(iid, obj, &s);
            }));
        // From here on a request for this class id gets the fake. The pointer is to the factory
        // that server owns, so TearDown takes the entry back before server goes.
        CoRegisterClassObject(CalcClient::CLASS_SolarCalc, server.Factories().front().get());
        // The static values outlive a test, so each one starts from the same numbers again.
        TFakeSolarCalc::Count = 2;
        TFakeSolarCalc::DelayMs = 0;
        TFakeSolarCalc::Calls = 0;
        TFakeSolarCalc::Fail = false;
    }
    void TearDown() override
    {
        // The window goes first, while the class it may call is still registered.
        form.reset();
        CoRevokeClassObject(CalcClient::CLASS_SolarCalc);
    }
    static void StoreNoLanguage()
    {
        TRegistry settings(HKEY_CURRENT_USER);
        if (settings.OpenKey(SoftwareKey, true))
            settings.WriteInteger(QStringLiteral("Language"), 5);
    }
    QString Path(const char* Name) const { return dir.path() + QLatin1Char('/') + QLatin1String(Name); }
    // An unreadable file gives an empty array, the same as an empty file.
    QByteArray Bytes(const QString& FileName) const
    {
        QFile file(FileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A project the input check lets through.
    void MakeCalculable()
    {
        TProjectData& project = form->ProjectData();
        const TPlanungsParameterList planung = project.getPlanungsparameter();
        // The same settings as in CheckInputsTest, but on the window's own project, whose house
        // comes from the defaults of a new project. As there, Init has to come first.
        planung.Init();
        planung.SetIsSimpleCalculation(false);
        TBaseRail rail(rails.NewItem(&rails, 2001, QString()));
        rail->PreparePropertyListShort();
        planung.SetSchienenTyp(rail);
        planung.SetValidState(vsValid);
        project.getLastparameter().SetIsSchneeLastValid(true);
        project.getLastparameter().SetIsWindLastValid(true);
    }
    // Keeps the event loop running while it waits: the end of the calculation is handled on this
    // thread, so a wait that blocked it would never see it. After 20 seconds it gives up silently
    // and the checks that follow fail.
    void WaitForCalculation()
    {
        QElapsedTimer clock;
        clock.start();
        while (form->Calculating() && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // The first member, so it exists before the window reads its settings and outlasts everything
    // declared below it.
    TServerRegistry registry;
    QTemporaryDir dir{TestTempRoot() + QStringLiteral("/talbrix-files-XXXXXX")};
    TPageCatalogue catalogue;
    TComServer server{QStringLiteral("FakeKalkora")};
    TUniversalList rails;
    std::unique_ptr<TTalbrixSolarMainForm> form;
    QStringList asked;
    QList<int> answers;
    QString saveName;
    QString openName;
};

TEST_F(WindowFilesTest, SaveAndOpenRoundTripEveryItem)
{
    form->ProjectData().getProjectInfos().SetBauOrt(QStringLiteral("Ulm"));
    form->ProjectData().getKonfigurationen().addItem().SetPreis(12.5);
    // The project was written to directly, so the flag is set by hand. Otherwise the check after
    // saving would prove nothing.
    form->Presenter().SetChanged(true);
    saveName = Path("Haus 1.tbs");
    EXPECT_TRUE(form->actSaveExecute());
    EXPECT_FALSE(form->Presenter().Changed());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - Haus 1.tbs")));
    const QByteArray first = Bytes(saveName);

    openName = saveName;
    // Empties the project without a question, as nothing is unsaved after the save above. What is
    // read afterwards can then only come from the file.
    form->actNewExecute();
    EXPECT_EQ(form->ProjectData().getProjectInfos().GetBauOrt(), QString());
    form->actOpenExecute();
    EXPECT_EQ(form->ProjectData().getProjectInfos().GetBauOrt(), QStringLiteral("Ulm"));
    EXPECT_DOUBLE_EQ(form->ProjectData().getKonfigurationen().getItem(0).GetPreis(), 12.5);
    EXPECT_FALSE(form->Presenter().Changed());
    ASSERT_TRUE(form->SaveFile(Path("again.tbs")));
    // Saving what was opened gives the same bytes, so neither reading nor writing drops or
    // reorders anything in this project.
    EXPECT_EQ(Bytes(Path("again.tbs")), first);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
}

// A file of the planner before the typed values were kept apart, whose snow cannot show whether it
// was typed (a zone's load of 45 degrees left under the direct radio, the pitch now 0): the higher
// zone's load is taken and the planner told so once, saying where to change it.
TEST_F(WindowFilesTest, AFileThatCannotTellItsLoadSaysWhichWasTakenOnce)
{
    TProjectData alt;
    alt.getProjectInfos().SetLand(E);
    SetHaus(alt.getHausparameter());
    alt.getHausparameter().SetDachtyp(dtSatteldach);
    // The pitch was changed after the load had been worked out: 0.3 is half of the 0.6 that the
    // zone gives on a flat pitch.
    alt.getHausparameter().SetDachneigung(0);
    const TLastParameterESP L = alt.getLastparameter<TLastParameterESP>();
    L.SetSLZ(Esz1);
    L.SetGelaendehoeheInM(300);
    L.SetSchneeJeGrundflaeche(true);
    L.SetSchneeEingabe(leDirekt);
    L.SetWindEingabe(leZone);
    L.SetSchneeLast(0.3);
    // Written by the project itself and not by the window's SaveFile, which the second half of the
    // test uses.
    ASSERT_TRUE(alt.SaveTo_File(Path("alt.tbs"), true, QString(), false, 0));
    ASSERT_TRUE(form->OpenFile(Path("alt.tbs")));
    ASSERT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(
        asked[0].contains(QStringLiteral("gespeichert sind 0,300 kN/m², aus der Zone folgen 0,600 kN/m²")))
        << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Lastdaten"))) << asked[0].toStdString();
    EXPECT_DOUBLE_EQ(form->ProjectData().getLastparameter().GetSchneeLast(), 0.6);
    ASSERT_TRUE(form->SaveFile(Path("neu.tbs")));
    // Now saved by the window and opened again: the count of questions stays at 1 and the load at
    // 0.6, so the file can tell where its load came from.
    ASSERT_TRUE(form->OpenFile(Path("neu.tbs")));
    EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(form->ProjectData().getLastparameter().GetSchneeLast(), 0.6);
}

TEST_F(WindowFilesTest, AnOpenedFileWithoutModuleFieldGetsOneOfItsFieldSize)
{
    const TPlanungsParameterList planung = form->ProjectData().getPlanungsparameter();
    planung.Init();
    planung.GetPVFeldSize().SetP1({1, 2, 3});
    planung.GetPVFeldSize().SetP2({4, 5, 6});
    // The starting point: the project has a field size but no module field, and that is how it is
    // saved.
    ASSERT_EQ(planung.GetModulFelder().Count(), 0);
    ASSERT_TRUE(form->SaveFile(Path("ohne.tbs")));
    ASSERT_TRUE(form->OpenFile(Path("ohne.tbs")));
    const TModulFelder felder = form->ProjectData().getPlanungsparameter().GetModulFelder();
    ASSERT_EQ(felder.Count(), 1);
    // 5 is the y of the second corner set above, so the new field took over the stored size and
    // was not given one of its own.
    EXPECT_EQ(felder.getItem(0).GetPVFeldSize().GetP2().y, 5);
}

TEST_F(WindowFilesTest, TheSaveQuestionSavesThenGoesOnOrStops)
{
    form->Presenter().SetChanged(true);
    form->ProjectData().getProjectInfos().SetBauOrt(QStringLiteral("Alt"));
    // Yes with a cancelled save dialog: the project stays.
    answers = {mrYes};
    // Yes alone is not enough: without a file name nothing is saved, so the new project must not
    // replace the old one either.
    saveName.clear();
    form->actNewExecute();
    EXPECT_EQ(form->ProjectData().getProjectInfos().GetBauOrt(), QStringLiteral("Alt"));
    EXPECT_TRUE(form->Presenter().Changed());
    // Yes with a save: saved, then the new project.
    answers = {mrYes};
    saveName = Path("vorher.tbs");
    form->actNewExecute();
    EXPECT_TRUE(QFile::exists(saveName));
    EXPECT_EQ(form->ProjectData().getProjectInfos().GetBauOrt(), QString());
    EXPECT_FALSE(form->Presenter().Changed());
    // Cancel keeps everything; No discards.
    form->ProjectData().getProjectInfos().SetBauOrt(QStringLiteral("Neu"));
    form->Presenter().SetChanged(true);
    answers = {mrCancel};
    // False keeps the window open. The project stays marked as changed, which is why the next call
    // asks again.
    EXPECT_FALSE(form->CloseQuery());
    answers = {mrNo};
    EXPECT_TRUE(form->CloseQuery());
}

TEST_F(WindowFilesTest, ExistingFilesAreOverwrittenOnlyWhenConfirmed)
{
    saveName = Path("da.tbs");
    {
        QFile file(saveName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of the block, so its content is on disk before the window
        // looks at it.
        file.write("alt");
    }
    form->Presenter().SetChanged(true);
    answers = {mrNo};
    // A refusal counts as not saved: the old bytes stay and so does the mark for unsaved changes.
    EXPECT_FALSE(form->actSaveExecute());
    EXPECT_EQ(Bytes(saveName), QByteArray("alt"));
    EXPECT_TRUE(form->Presenter().Changed());
    answers = {mrYes};
    EXPECT_TRUE(form->actSaveExecute());
    EXPECT_NE(Bytes(saveName), QByteArray("alt"));
}

TEST_F(WindowFilesTest, FailedOpenAndSaveKeepTheProject)
{
    // Failures may be reported through the collected messages or through the window's question.
    // The last check accepts either, as long as there is one.
    MessageCollector messages;
    form->ProjectData().getProjectInfos().SetBauOrt(QStringLiteral("bleibt"));
    form->Presenter().SetChanged(true);
    {
        QFile file(Path("kaputt.tbs"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kein Projekt");
    }
    EXPECT_FALSE(form->OpenFile(Path("kaputt.tbs")));
    // A file that cannot be read must not have touched the open project on the way.
    EXPECT_EQ(form->ProjectData().getProjectInfos().GetBauOrt(), QStringLiteral("bleibt"));
    // A file stands where the folder would have to be.
    EXPECT_FALSE(form->SaveFile(Path("kaputt.tbs/x.tbs")));
    // The mark would be cleared by a successful save; here it has to stay, or the planner could
    // close the window and lose the work.
    EXPECT_TRUE(form->Presenter().Changed());
    EXPECT_FALSE(messages.messages.isEmpty() && asked.isEmpty());
}

TEST_F(WindowFilesTest, IncompleteInputsAreReportedWithoutCalling)
{
    form->actCalcExecute();
    EXPECT_FALSE(form->Calculating());
    // The check stops the action before the server is called, so the window never counts as
    // calculating.
    EXPECT_EQ(TFakeSolarCalc::Calls, 0);
    ASSERT_EQ(asked.size(), 1);
    // A new project has no rail yet: the message says so, and where the rail is chosen.
    EXPECT_TRUE(
        asked[0].endsWith(QStringLiteral("\n\nEs fehlt die Schienenauswahl auf der Seite „PV-Planung“.")))
        << asked[0].toStdString();
    EXPECT_TRUE(form->actCalc->isEnabled());
}

TEST_F(WindowFilesTest, CalculatesOffTheUserInterfaceThread)
{
    MakeCalculable();
    // Long enough to be seen: in 400 ms a timer of 20 ms can fire about 20 times, and more than 5
    // are asked for below, which leaves room for a slow machine.
    TFakeSolarCalc::DelayMs = 400;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    form->actCalcExecute();
    // The action returns while the server is still working. Until the end the planner can neither
    // start a new project nor a second calculation.
    EXPECT_TRUE(form->Calculating());
    EXPECT_FALSE(form->actNew->isEnabled());
    EXPECT_FALSE(form->actCalc->isEnabled());
    WaitForCalculation();
    EXPECT_GT(ticks, 5) << "the window kept handling its events while the server worked";
    EXPECT_EQ(TFakeSolarCalc::Calls, 1);
    // The window passes its IsLocal setting on to the server as the second argument; SetUp has set
    // it to true.
    EXPECT_EQ(TFakeSolarCalc::LastIsLocal, 1);
    EXPECT_EQ(form->ProjectData().getKonfigurationen().Count(), 2);
    EXPECT_TRUE(form->actNew->isEnabled());
    EXPECT_TRUE(form->actCalc->isEnabled());
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
}

TEST_F(WindowFilesTest, AnEmptyResultAndAFailureAreShownOnce)
{
    MakeCalculable();
    // One configuration from before, to tell the two outcomes apart: a failure keeps it, an empty
    // result removes it.
    form->ProjectData().getKonfigurationen().addItem();
    TFakeSolarCalc::Fail = true;
    form->actCalcExecute();
    WaitForCalculation();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Berechnung fehlgeschlagen: Testfehler")});
    EXPECT_EQ(form->ProjectData().getKonfigurationen().Count(), 1);

    // Cleared so that the size of 1 below counts the second message alone.
    asked.clear();
    TFakeSolarCalc::Fail = false;
    TFakeSolarCalc::Count = 0;
    form->actCalcExecute();
    WaitForCalculation();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().startsWith(form->LangList().getRes(100143)));
    EXPECT_EQ(form->ProjectData().getKonfigurationen().Count(), 0);
    EXPECT_TRUE(form->actCalc->isEnabled());
}
} // namespace

// ---- With the calculation server ----

class KalkoraWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the real server library, in place of the fake, before a window can ask for it.
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
        TRegistry settings(HKEY_CURRENT_USER);
        if (settings.OpenKey(SoftwareKey, true))
            settings.WriteInteger(QStringLiteral("Language"), 5);
        form = std::make_unique<TTalbrixSolarMainForm>(catalogue);
        form->SetIsLocal(true);
        form->SetStartParameter();
        // Takes every question as answered with OK and joins both texts without a separator, so
        // the tests below can look at the start of the message.
        form->Ask = [this](const QString& Instruction, const QString& Message, TMsgDlgType, TMsgDlgButtons) {
            asked << Instruction + Message;
            return int(mrOk);
        };
        // Shown, unlike the window of WindowFilesTest, since these tests look at visible tabs and
        // at the progress window.
        form->show();
    }

    TCalcFolders folders;
    TPageCatalogue catalogue = ResultsCatalogue();
    std::unique_ptr<TTalbrixSolarMainForm> form;
    QStringList asked;

private:
    // Registers the two pages that the tests look at. Static because it runs while the members are
    // being initialised, before the object is complete.
    static TPageCatalogue ResultsCatalogue()
    {
        TPageCatalogue pages;
        pages.Register(piErgebnis,
                       [](QWidget* Owner) { return std::make_unique<TKonfigurationenForm>(Owner); });
        pages.Register(piMaterialliste,
                       [](QWidget* Owner) { return std::make_unique<TStueckListenForm>(Owner); });
        return pages;
    }
};

// Opens a sample as it is shipped: it stores its rail profiles, so it calculates as opened.
void OpenSample(TTalbrixSolarMainForm& Form, const QString& Sample)
{
    // A failed ASSERT ends this helper only; the test goes on with the project the window had
    // before.
    ASSERT_TRUE(Form.OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + Sample));
}

// Works as WaitForCalculation above, with up to 60 seconds because a real calculation runs here.
void WaitFor(const TTalbrixSolarMainForm& Form)
{
    QElapsedTimer clock;
    clock.start();
    while (Form.Calculating() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST_F(KalkoraWindowTest, OpensASampleProjectAndCalculatesIt)
{
    OpenSample(*form, GableSample);
    // Not calculated yet: no results tab.
    ASSERT_EQ(form->ProjectData().getKonfigurationen().Count(), 0);
    EXPECT_FALSE(form->Presenter().TabVisible(piErgebnis));
    EXPECT_FALSE(form->pcMain->isTabVisible(form->TabOfPage(piErgebnis)));
    int ticks = 0;
    bool progressShown = false;
    QTimer timer;
    // The progress window exists only during the calculation, so it is looked for every 5 ms while
    // that runs and remembered once seen. Afterwards it would be gone.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        for (QWidget* w : QApplication::topLevelWidgets())
            progressShown =
                progressShown || (w->isVisible() && w->windowTitle() == QStringLiteral("Fortschritt"));
    });
    timer.start(5);
    // Asked directly first, so that a sample with a gap fails with the name of the gap and not
    // merely with a calculation that did not start.
    const CalcInputs::TResult check = CalcInputs::Check(form->ProjectData());
    ASSERT_EQ(int(check.Cause), int(CalcInputs::ciNone)) << check.Message.toStdString();
    form->actCalcExecute();
    ASSERT_TRUE(form->Calculating()) << asked.join(QLatin1Char('|')).toStdString();
    WaitFor(*form);
    // Let the queued end of the progress window run.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(form->ProjectData().getKonfigurationen().Count(), 0);
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(progressShown) << "the server's progress reached its window on the user-interface thread";
    // The results page shows the configurations' fasteners and is the active page.
    auto* results = dynamic_cast<TKonfigurationenForm*>(form->Page(piErgebnis));
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(form->pcMain->currentWidget(), form->TabSheet(piErgebnis));
    EXPECT_TRUE(form->pcMain->isTabVisible(form->TabOfPage(piErgebnis)));
    EXPECT_GT(results->VSTHaken->model()->rowCount(), 0);
    // The option boxes show the planning's values.
    const TPlanungsParameterList planung = form->ProjectData().getPlanungsparameter();
    EXPECT_EQ(results->cbKragArmeVerlaengern->isChecked(), planung.GetKragArmeVerlaengern());
    EXPECT_EQ(results->cbTeleskop->isChecked(), planung.GetUseTeleskop());
    // Listed from 6000 down to 600, the order in which the page keeps its boxes in cbLaengen.
    const bool laengen[6] = {planung.GetUse6000(), planung.GetUse3000(), planung.GetUse2400(),
                             planung.GetUse1800(), planung.GetUse1200(), planung.GetUse600()};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(results->cbLaengen[i]->isChecked(), laengen[i]) << i;
    // One fastener and one rail have to be selected before there is a configuration to prove. The
    // roof list below is filled from that proof.
    results->VSTHaken->setCurrentIndex(results->VSTHaken->model()->index(0, 0));
    results->VSTSchienen->setCurrentIndex(results->VSTSchienen->model()->index(0, 0));
    EXPECT_TRUE(results->Presenter().ProofKonfiguration());
    EXPECT_GT(results->VSTDach->model()->rowCount(), 0);
    // The catalogue here has no page for the print preview, so a missing page is accepted as well
    // as a visible tab.
    EXPECT_TRUE(form->Presenter().TabVisible(piDruckvorschau) || form->Page(piDruckvorschau) == nullptr);

    // The chosen configuration's bill: its tab shows, and the exported workbook reads back, through
    // openpyxl and through our reader, as the page shows it.
    auto* bill = dynamic_cast<TStueckListenForm*>(form->Page(piMaterialliste));
    ASSERT_NE(bill, nullptr);
    EXPECT_TRUE(form->Presenter().TabVisible(piMaterialliste));
    const TStueckListenPresenter& rows = bill->Presenter();
    ASSERT_GT(rows.Rows().size(), 1u);
    const QString file = folders.Path() + QStringLiteral("/bill.xlsx");
    // Stands in for the file dialog, so the export below runs through without waiting for anyone.
    bill->Presenter().AskSaveFileName = [&] { return file; };
    bill->actExportStueckliste->trigger();
    const TWorkbookSheet sheet = WorkbookReader::ReadFirstSheet(file);
    const TPythonRun run =
        RunPython(QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "for r in ws.iter_rows(min_row=2): print(r[1].value or '')\n"),
                  {file});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // Dropping empty parts removes the one after the last line break. It also means that a row
    // without a description would shift the lines after it against the row numbers used below.
    const QStringList descriptions = run.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int r = 0; r < static_cast<int>(rows.Rows().size()); ++r) {
        // The sheet starts with a heading row, so row r of the page is row r + 1 of the sheet. The
        // script skips that row too, which is why descriptions uses r itself.
        EXPECT_EQ(sheet.Text(r + 1, 0), rows.Text(r, 0)) << r;
        EXPECT_EQ(sheet.Text(r + 1, 1), rows.Text(r, 1)) << r;
        if (rows.Rows()[static_cast<std::size_t>(r)].Kind == rkArtikel) {
            EXPECT_EQ(sheet.Text(r + 1, 3), rows.Text(r, 3)) << r;
            ASSERT_LT(r, descriptions.size());
            EXPECT_EQ(descriptions[r], rows.Text(r, 1)) << r;
        }
    }
}

TEST_F(KalkoraWindowTest, ACalculationNoGatewayAnswersIsToldInGermanNamingTheServer)
{
    // A loopback port bound and not listening: the connection is refused.
    const int closed = socket(AF_INET, SOCK_STREAM, 0);
    // All zero at first, so the port is 0 and bind picks a free one. getsockname below then tells
    // which one it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ASSERT_EQ(bind(closed, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(getsockname(closed, reinterpret_cast<sockaddr*>(&addr), &size), 0);
    const QString server = QStringLiteral("127.0.0.1:%1").arg(ntohs(addr.sin_port));
    TRegistry settings(HKEY_CURRENT_USER);
    ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix\\WebConnection"), true));
    // Read by the window when it is not local, so the call goes to the refusing port.
    settings.WriteString(QStringLiteral("URL"), QStringLiteral("http://%1/Scripts/httpsrvr.dll").arg(server));
    form->SetIsLocal(false);
    OpenSample(*form, GableSample);
    form->actCalcExecute();
    WaitFor(*form);
    // Closed only after the calculation has ended. While the port is bound no other program can
    // take it and answer.
    close(closed);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().startsWith(QStringLiteral("Der Server %1 ist nicht erreichbar").arg(server)))
        << asked.front().toStdString();
    EXPECT_TRUE(asked.front().contains(QStringLiteral("versuchen Sie es dann erneut")))
        << asked.front().toStdString();
    EXPECT_TRUE(form->actCalc->isEnabled());
}

TEST_F(KalkoraWindowTest, InProcessAndThroughTheGatewayGiveTheSameConfigurations)
{
    for (const QString& sample : {GableSample, HipSample, MonoPitchSample}) {
        // The first entry is filled by the run in this process, the second by the run through the
        // gateway.
        QByteArray packages[2];
        for (const bool local : {true, false}) {
            std::unique_ptr<TGatewayProcess> gateway;
            if (!local) {
                // A new process for each sample, ended when the pointer leaves the loop. Its
                // address is stored each time, before the calculation reads it.
                gateway = std::make_unique<TGatewayProcess>();
                ASSERT_TRUE(gateway->Running());
                TRegistry settings(HKEY_CURRENT_USER);
                ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix\\WebConnection"), true));
                settings.WriteString(QStringLiteral("URL"), gateway->Url());
            }
            form->SetIsLocal(local);
            // Opened anew for each run, so the second one does not start from the results of the
            // first.
            OpenSample(*form, sample);
            form->actCalcExecute();
            WaitFor(*form);
            packages[local ? 0 : 1] =
                form->ProjectData().getKonfigurationen().List()->SaveTo_OleVariant(false, QString(), 0);
        }
        EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
        // Two empty results would be equal too. The size shows that there is something to compare.
        EXPECT_GT(packages[0].size(), 100) << sample.toStdString();
        EXPECT_EQ(packages[0], packages[1]) << sample.toStdString();
    }
}
