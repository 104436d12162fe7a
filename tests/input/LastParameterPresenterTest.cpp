// The German load page's decisions: modes, zone changes with and without configurations, the
// postal-code and map results, the lowlands flag and the refresh after a house change.
#include "LastParameterPresenter.h"
#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CalcDEU_LastParameter;

namespace {

// Exercises the German load page's presenter without widgets. Open writes the input mode, both
// zones and an altitude of 300 m into the record, builds the presenter and runs Init, which
// recomputes the loads; the event counter then starts at zero. Tests act through the presenter's
// methods and compare the record, the State() snapshot, the number of change events and the
// scripted messages. Expected snow loads mostly come from the same calculation functions, so the
// tests check which inputs are used and when, not the formulas themselves.
class LastParameterPresenterTest : public ::testing::Test
{
protected:
    // Opens the page on a project stored in zone mode with the given zones.
    TLastParameterPresenter& Open(TLastEingabeTyp typ = wtZone, TSLZ_D slz = sz2, TWLZ_D wlz = wz2)
    {
        // The record must be filled before the presenter exists, because Init takes the mode,
        // zones and altitude from it.
        p.loads.SetEingabeTyp(typ);
        p.loads.SetSLZ(slz);
        p.loads.SetWLZ(wlz);
        p.loads.SetGelaendehoeheInM(300);
        presenter = std::make_unique<TLastParameterPresenter>(p.loads, p.haus, p.konfigurationen, &p.plzListe,
                                                              &p.texts);
        presenter->OnParameterChanged = [this] { ++changes; };
        presenter->Init();
        changes = 0;
        return *presenter;
    }

    // Declared before the presenter and so destroyed after it, which keeps the records and lists
    // it was given valid for its whole life.
    GermanProject p;
    ScriptedMessages messages;
    std::unique_ptr<TLastParameterPresenter> presenter;
    int changes = 0;
};

TEST_F(LastParameterPresenterTest, OpeningRecomputesFromTheStoredZones)
{
    const auto& page = Open();
    EXPECT_EQ(page.State().ModeButton, 0);
    EXPECT_TRUE(page.State().Schnee.ZoneChecked);
    // The position is the zone's ordinal less one, not the number in its name: sz2 is entry 2 and
    // wz2 entry 1.
    EXPECT_EQ(page.State().Schnee.ListIndex, 2);
    EXPECT_EQ(page.State().Wind.ListIndex, 1);
    EXPECT_DOUBLE_EQ(p.loads.GetSchneelastAufDemBoden(), CalcSchneelastAufDemBoden(sz2, 300));
    // 0.8 is the shape coefficient of a flat roof; the roof load is the ground load times this
    // factor.
    EXPECT_DOUBLE_EQ(p.loads.GetSchneeLast(), 0.8 * CalcSchneelastAufDemBoden(sz2, 300));
    EXPECT_TRUE(page.State().Schnee.Valid);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(LastParameterPresenterTest, SnowZoneThreeShowsTheNoticeThenStoresAndComputes)
{
    auto& page = Open();
    // Entry 4 is sz3. The project has no configurations, so the single message is the notice for
    // this zone and not a question; it does not stop the zone from being stored.
    page.SelectSchneeZone(4);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages()[0].contains(QStringLiteral("Warnung SLZ 3 DEU")));
    EXPECT_EQ(p.loads.GetSLZ(), sz3);
    EXPECT_DOUBLE_EQ(p.loads.GetSchneelastAufDemBoden(), CalcSchneelastAufDemBoden(sz3, 300));
    EXPECT_EQ(changes, 1);
}

TEST_F(LastParameterPresenterTest, AnotherWindZoneWithConfigurationsAsksFirst)
{
    // 10 m, set before opening so that the pressure remembered below already belongs to this
    // height.
    p.haus.SetGebaeudehoehe(10000);
    p.AddKonfiguration();
    auto& page = Open();
    // Taken after Init, so it is the computed pressure of wz2. After "no" it must be exactly the
    // same, with no change event raised.
    const double pressure = p.loads.GetBoeengeschwindigkeitsdruck();

    messages.answers = {mrNo};
    page.SelectWindZone(4); // wz3a
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(p.loads.GetWLZ(), wz2);
    EXPECT_EQ(p.loads.GetBoeengeschwindigkeitsdruck(), pressure);
    EXPECT_EQ(page.State().Wind.ListIndex, 1); // the stored zone again
    EXPECT_EQ(changes, 0);

    messages.answers = {mrYes};
    // The same choice is repeated with the other answer, which shows that the refusal left nothing
    // behind that would block it.
    page.SelectWindZone(4);
    EXPECT_EQ(p.loads.GetWLZ(), wz3a);
    EXPECT_EQ(p.loads.GetBoeengeschwindigkeitsdruck(), 1.05);
    EXPECT_EQ(changes, 1);
}

TEST_F(LastParameterPresenterTest, SnowZoneAnsweredNoKeepsTheStoredZone)
{
    p.AddKonfiguration();
    auto& page = Open();
    messages.answers = {mrNo};
    page.SelectSchneeZone(0);
    EXPECT_EQ(p.loads.GetSLZ(), sz2);
    // The list has to return to the stored zone although the user clicked entry 0.
    EXPECT_EQ(page.State().Schnee.ListIndex, 2);
}

TEST_F(LastParameterPresenterTest, TheStoredSnowZoneChosenAgainRecomputesWithoutAsking)
{
    p.AddKonfiguration();
    auto& page = Open();
    // The record is changed behind the presenter's back; choosing the same zone again is what
    // makes it pick up the new pitch.
    p.haus.SetDachneigung(45);
    page.SelectSchneeZone(2);
    EXPECT_TRUE(messages.messages().isEmpty());
    // Between 30° and 60° the coefficient falls linearly from 0.8 to 0: 0.8 × (60 − 45) / 30 =
    // 0.4. The tolerance allows for rounding in that division.
    EXPECT_NEAR(p.loads.GetSchneeFormbeiwert(), 0.4, 1e-12);
    EXPECT_EQ(changes, 1);
}

// A roof without a type has no roof snow load: what an earlier roof left is not kept.
TEST_F(LastParameterPresenterTest, PostalCodeOnARoofWithoutTypeStoresTheZonesButNoRoofSnowLoad)
{
    p.haus.SetDachtyp(dtNone);
    auto& page = Open(wtPLZ, szNone, wzNone);
    // Written after opening, so Init cannot have cleared it and the zero checked below must come
    // from the postal-code result.
    p.loads.SetSchneeLast(1.5);
    page.PLZGewaehlt(true, QStringLiteral("26506"));
    EXPECT_EQ(p.loads.GetPLZ(), QStringLiteral("26506"));
    EXPECT_EQ(p.loads.GetSLZ(), sz2);
    EXPECT_EQ(p.loads.GetWLZ(), wz4);
    EXPECT_TRUE(p.loads.GetNorddeutschesTiefland());
    // The ground load needs just the zone and the altitude, so it is stored even though the roof
    // has no type; the roof load becomes 0.
    EXPECT_DOUBLE_EQ(p.loads.GetSchneelastAufDemBoden(), CalcSchneelastAufDemBoden(sz2, 300));
    EXPECT_EQ(p.loads.GetSchneeLast(), 0);
    EXPECT_DOUBLE_EQ(p.loads.GetBoeengeschwindigkeitsdruck(), 0.84);
    EXPECT_EQ(page.State().Schnee.ListIndex, 2);
    // In postal-code mode the zones come from the list, so the radios stay locked.
    EXPECT_FALSE(page.State().Schnee.RadiosEnabled);
}

TEST_F(LastParameterPresenterTest, LowlandsFlagSetsAndClearsTheExceptionalLoad)
{
    auto& page = Open();
    page.SetNorddeutschesTiefland(true);
    const double sk = CalcSchneelastAufDemBoden(sz2, 300);
    // The exceptional load is also stored for the roof: 2.3 times the ground load, times the shape
    // coefficient 0.8.
    EXPECT_DOUBLE_EQ(p.loads.GetaussergewoehnlicheLast(), 2.3 * sk * 0.8);
    page.SetNorddeutschesTiefland(false);
    // Clearing the flag must write 0, or the calculation would go on using the exceptional load.
    EXPECT_EQ(p.loads.GetaussergewoehnlicheLast(), 0);
    EXPECT_FALSE(page.State().Lowlands);
}

TEST_F(LastParameterPresenterTest, ModesLockTheControlsAsTheTableSays)
{
    auto& page = Open();
    // The rows run one after another on the same page, so each mode has to set every flag itself
    // and cannot rely on the state of a newly opened page.
    const struct
    {
        void (TLastParameterPresenter::*mode)();
        TLastEingabeTyp stored;
        bool zone, radios, altitude, lowlands, plzPanel, mapPanel;
    } rows[] = {
        // Direct entry keeps the altitude open: the wind zone and the exceptional snow take it.
        {&TLastParameterPresenter::ModeManuell, wtCustom, false, true, true, true, false, false},
        {&TLastParameterPresenter::ModePLZ, wtPLZ, true, false, true, false, true, false},
        {&TLastParameterPresenter::ModeMapQuery, wtMapQuery, true, false, false, false, false, true},
    };
    for (const auto& r : rows) {
        (page.*r.mode)();
        const auto& s = page.State();
        EXPECT_EQ(p.loads.GetEingabeTyp(), r.stored);
        EXPECT_EQ(s.Schnee.ZoneChecked, r.zone) << r.stored;
        EXPECT_EQ(s.Wind.ZoneChecked, r.zone) << r.stored;
        EXPECT_EQ(s.Schnee.RadiosEnabled, r.radios) << r.stored;
        EXPECT_EQ(s.AltitudeEnabled, r.altitude) << r.stored;
        EXPECT_EQ(s.LowlandsEnabled, r.lowlands) << r.stored;
        EXPECT_EQ(s.PLZPanelVisible, r.plzPanel) << r.stored;
        EXPECT_EQ(s.MapPanelVisible, r.mapPanel) << r.stored;
    }
    // Called while the page is still in map mode, where the altitude was locked. Choosing the zone
    // radio must open both the list and the altitude.
    page.SchneeRadioZone();
    EXPECT_TRUE(page.State().Schnee.ListEnabled);
    EXPECT_TRUE(page.State().AltitudeEnabled);
}

TEST_F(LastParameterPresenterTest, AProjectStoredInMapModeOpensWithTheMapPanel)
{
    // The mode comes from the record here and no mode method is called, so Init itself has to set
    // up the panels.
    const auto& page = Open(wtMapQuery);
    EXPECT_EQ(page.State().ModeButton, 2);
    EXPECT_TRUE(page.State().MapPanelVisible);
    EXPECT_FALSE(page.State().PLZPanelVisible);
    EXPECT_FALSE(page.State().AltitudeEnabled);
}

TEST_F(LastParameterPresenterTest, MapHeightIsRoundedHalfToEven)
{
    const struct
    {
        // 452.5 and 453.5 lie exactly halfway and go to the even neighbour, 452 and 454; rounding
        // halves up would give 453 for the first. A height just below zero becomes 0.
        double height;
        int stored;
    } rows[] = {{452.3, 452}, {452.5, 452}, {453.5, 454}, {-0.4, 0}};
    auto& page = Open(wtMapQuery);
    for (const auto& r : rows) {
        page.MapQueryGewaehlt(true, QStringLiteral("Marktplatz 1, 92224 Amberg"), r.height,
                              QStringLiteral("92224"));
        EXPECT_EQ(p.loads.GetGelaendehoeheInM(), r.stored) << r.height;
    }
    EXPECT_EQ(p.loads.GetAdresse(), QStringLiteral("Marktplatz 1, 92224 Amberg"));
    // The wind zone is looked up from the postal code passed with the map result. The page was
    // opened with wz2, so wz1 shows that the old zone was replaced.
    EXPECT_EQ(p.loads.GetWLZ(), wz1);
    EXPECT_EQ(page.State().Adresse, QStringLiteral("Marktplatz 1, 92224 Amberg"));
}

TEST_F(LastParameterPresenterTest, UnknownPostalCodeLeavesNoZonesAndNoNegativeLoad)
{
    // Opens with sz2 and wz2 stored, so the checks below also show that an unknown code clears the
    // earlier zones instead of keeping them.
    auto& page = Open(wtPLZ);
    page.PLZGewaehlt(true, QStringLiteral("99999"));
    EXPECT_EQ(p.loads.GetSLZ(), szNone);
    EXPECT_EQ(p.loads.GetWLZ(), wzNone);
    // Without a zone there is no ground load to multiply, and a negative "no result" value must
    // not reach the record. Valid tells the page that the figure is not usable.
    EXPECT_EQ(p.loads.GetSchneeLast(), 0);
    EXPECT_FALSE(page.State().Schnee.Valid);
    // The wind formula has no zone to compute: the planner is told.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages()[0].startsWith(QStringLiteral("Berechnung nicht möglich")));
}

TEST_F(LastParameterPresenterTest, UpdateLastenKeepsTheZonesAndDoesNotAsk)
{
    p.AddKonfiguration();
    auto& page = Open();
    p.haus.SetDachneigung(45);
    p.haus.SetGebaeudehoehe(12000);
    // Stands for returning to the page after the house was edited. The zones stay the same, so
    // there is nothing to ask even though a configuration exists.
    page.UpdateLasten();
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(p.loads.GetSLZ(), sz2);
    EXPECT_EQ(p.loads.GetWLZ(), wz2);
    EXPECT_NEAR(p.loads.GetSchneeLast(), 0.4 * CalcSchneelastAufDemBoden(sz2, 300), 1e-12);
    // The record keeps millimetres and the formula takes metres: 12000 becomes 12.
    EXPECT_DOUBLE_EQ(p.loads.GetBoeengeschwindigkeitsdruck(), CalcBoeengeschwindigkeitsdruck(wz2, 12));
}

TEST_F(LastParameterPresenterTest, DirectValuesAreStoredWhileTheirRadioIsChecked)
{
    auto& page = Open();
    page.SetWindlastCustom(0.77); // zone radio checked: ignored
    EXPECT_NE(p.loads.GetBoeengeschwindigkeitsdruck(), 0.77);
    // The radios have to be switched first, since a typed value is dropped while the zone radio is
    // checked.
    page.WindRadioCustom();
    page.SchneeRadioCustom();
    page.SetWindlastCustom(0.77);
    page.SetSchneelastCustom(1.11);
    EXPECT_EQ(p.loads.GetBoeengeschwindigkeitsdruck(), 0.77);
    EXPECT_EQ(p.loads.GetSchneeLast(), 1.11);
    EXPECT_EQ(page.State().Wind.Wert, 0.77);
    // A recomputation must skip both typed values; computing from the zones, which are still
    // stored, would overwrite them.
    page.UpdateLasten();
    EXPECT_EQ(p.loads.GetBoeengeschwindigkeitsdruck(), 0.77);
    EXPECT_EQ(p.loads.GetSchneeLast(), 1.11);
}

// A new project has no zones: the zone radio changes nothing stored, but the page must still be
// told, or its list stays disabled until another control refreshes it.
TEST_F(LastParameterPresenterTest, TheZoneRadioOfANewProjectEnablesItsListAtOnce)
{
    // Pairs each zone radio's method with the section of the state it should enable, so wind and
    // snow run through the same steps.
    const struct
    {
        void (TLastParameterPresenter::*zoneRadio)();
        TLastParameterPresenter::TAbschnitt TLastParameterPresenter::TAnsicht::*section;
    } radios[] = {{&TLastParameterPresenter::WindRadioZone, &TLastParameterPresenter::TAnsicht::Wind},
                  {&TLastParameterPresenter::SchneeRadioZone, &TLastParameterPresenter::TAnsicht::Schnee}};
    for (const auto& radio : radios) {
        auto& page = Open(wtCustom, szNone, wzNone);
        page.ModeManuell();
        // Set just inside the handler, so it turns true only if the page is notified after the
        // list has been enabled. Reading State() directly would miss a forgotten notification.
        bool listShownEnabled = false;
        // The handler captures variables of this loop pass by reference and must not be called
        // after it; the next Open replaces the presenter.
        page.OnStateChanged = [&] { listShownEnabled = (page.State().*radio.section).ListEnabled; };
        (page.*radio.zoneRadio)();
        EXPECT_TRUE(listShownEnabled);
        // Switching to zone mode without a zone must not bring up the message that the calculation
        // is impossible, and no zone may be made up.
        EXPECT_TRUE(messages.messages().isEmpty());
        EXPECT_EQ(p.loads.GetWLZ(), wzNone);
    }
}

TEST_F(LastParameterPresenterTest, AltitudeChangeRecomputesTheSnow)
{
    auto& page = Open();
    // One edit gives one change event, with the ground load already recomputed for 800 m in the
    // stored zone.
    page.SetGelaendehoehe(800);
    EXPECT_EQ(p.loads.GetGelaendehoeheInM(), 800);
    EXPECT_DOUBLE_EQ(p.loads.GetSchneelastAufDemBoden(), CalcSchneelastAufDemBoden(sz2, 800));
    EXPECT_EQ(changes, 1);
}

TEST_F(LastParameterPresenterTest, ExposedSiteAlwaysRaisesTheEvent)
{
    auto& page = Open();
    page.SetExponiert(true);
    EXPECT_TRUE(p.loads.GetIsExponiert());
    EXPECT_TRUE(page.State().Exponiert);
    page.SetExponiert(true);
    // The second call passes the value already stored and still counts, unlike the Spanish terrain
    // choice, which ignores an unchanged value.
    EXPECT_EQ(changes, 2);
}

TEST_F(LastParameterPresenterTest, MissingPostalCodeListSwitchesTheSearchOff)
{
    auto& page = Open(wtPLZ);
    // A non-empty text means the list could not be loaded; it is kept in the state so that the
    // page can show it.
    page.SetPLZListeFehler(QStringLiteral("Postleitzahlenliste nicht geladen"));
    EXPECT_FALSE(page.State().SearchEnabled);
    EXPECT_EQ(page.State().PLZListeFehler, QStringLiteral("Postleitzahlenliste nicht geladen"));
    page.SetGelaendehoehe(500); // the rest works
    EXPECT_EQ(p.loads.GetGelaendehoeheInM(), 500);
}

TEST_F(LastParameterPresenterTest, SearchAndMapQueryWaitWhileThePostalCodeListLoads)
{
    auto& page = Open(wtPLZ);
    // While loading there is no error text yet, and both the search and the map query are off.
    // Everything that does not need the list keeps working.
    page.PLZListeWirdGeladen();
    EXPECT_TRUE(page.State().PLZListeLaedt);
    EXPECT_FALSE(page.State().SearchEnabled);
    EXPECT_FALSE(page.State().MapQueryEnabled);
    EXPECT_TRUE(page.State().PLZListeFehler.isEmpty());
    page.SetGelaendehoehe(300); // the rest works meanwhile
    EXPECT_EQ(p.loads.GetGelaendehoeheInM(), 300);

    // An empty text reports success: it ends the loading state and releases both functions.
    page.SetPLZListeFehler(QString()); // loaded
    EXPECT_FALSE(page.State().PLZListeLaedt);
    EXPECT_TRUE(page.State().SearchEnabled);
    EXPECT_TRUE(page.State().MapQueryEnabled);

    page.PLZListeWirdGeladen();
    // A failure also ends the loading state, but the two functions part here. The search stays off
    // because it needs the list, while the map query comes back.
    page.SetPLZListeFehler(QStringLiteral("Postleitzahlenliste nicht geladen: keine Verbindung"));
    EXPECT_FALSE(page.State().PLZListeLaedt);
    EXPECT_FALSE(page.State().SearchEnabled);
    EXPECT_TRUE(page.State().MapQueryEnabled) << "a map query still gives the address and altitude";
}

} // namespace
