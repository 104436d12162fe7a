// The loads the calculation takes depend on what was entered, never on the way it was entered: a
// direct-entry field left untyped follows its zone, the altitude stays open while a zone needs it,
// earlier files read back as they were meant, and the German exceptional snow follows its inputs.
#include "LastenAusEingaben.h"

#include <gtest/gtest.h>

#include <cmath>

namespace LastenAusEingaben {
namespace {

double Cosinus(double Grad)
{
    return std::cos(Grad * M_PI / 180);
}

class LastenAusEingabenTest : public ::testing::Test
{
protected:
    LastenAusEingabenTest() { p.AddPLZ("01067", "Dresden", "2", "2", false); }

    std::unique_ptr<TLastParameterPresenter> OeffneDeutsch(TProjectData& Project)
    {
        auto page = std::make_unique<TLastParameterPresenter>(
            Project.getLastparameter<TLastParameter>(), Project.getHausparameter(),
            Project.getKonfigurationen(), &p.plzListe, &p.texts);
        page->Init();
        return page;
    }

    GermanProject p;
    ScriptedMessages messages;
    TDateien dateien;
};

// Postal code 01067 (snow zone 2) at 1000 m on a roof of 45 degrees, then the manual mode and a
// pitch of 10: the zone's values stood in the direct-entry fields and counted as typed with the
// shape coefficient of 45 degrees (1.7914); 0.8 · 4.5475 · cos 10 = 3.5827 is due.
TEST_F(LastenAusEingabenTest, TheManualModeFollowsThePostalCodesZoneUntilSomethingIsTyped)
{
    p.haus.SetDachneigung(45);
    p.haus.SetGebaeudehoehe(10000);
    auto page = OeffneDeutsch(p.project);
    page->SetGelaendehoehe(1000);
    page->PLZGewaehlt(true, QStringLiteral("01067"));
    page->ModeManuell();
    EXPECT_FALSE(page->State().Schnee.ZoneChecked);
    p.haus.SetDachneigung(10);
    page->UpdateLasten();
    const TLastwerte calc = DerBerechnung(p.project);
    EXPECT_NEAR(calc.SchneeAufDachflaeche, 3.5827, 5e-5);
    EXPECT_NEAR(calc.Boeengeschwindigkeitsdruck, 0.78, 1e-12);
    EXPECT_NEAR(page->State().SchneeAufDachflaeche, 3.5827, 5e-5);
    // Typed from now on: the value stays, the roof turns it onto the slope.
    page->SetSchneelastCustom(2.0);
    p.haus.SetDachneigung(30);
    page->UpdateLasten();
    EXPECT_NEAR(DerBerechnung(p.project).SchneeAufDachflaeche, 2.0 * Cosinus(30), 1e-12);
}

// A zone at 45 degrees, the direct radio clicked without typing, the pitch set to 0: each country
// takes the zone's snow at 0 degrees, as a fresh project with the zone does (Germany 0.7122 where
// 0.3561 was taken).
TEST_F(LastenAusEingabenTest, TheDirectRadioWithoutTypingFollowsTheZoneInEveryCountry)
{
    for (const TLandFall& land : Laender) {
        SCOPED_TRACE(land.Name);
        TProjectData project;
        Setze(project, land.Land, 45, 300);
        TSeite page = Oeffne(land, project, p);
        page.SchneeRadioZone();
        page.SelectSchneeZone(land.ErsteZone);
        page.SchneeRadioCustom();
        project.getHausparameter().SetDachneigung(0);
        page.UpdateLasten();

        TProjectData frisch;
        Setze(frisch, land.Land, 0, 300);
        TSeite zone = Oeffne(land, frisch, p);
        zone.SchneeRadioZone();
        zone.SelectSchneeZone(land.ErsteZone);
        const double erwartet = DerBerechnung(frisch).SchneeAufDachflaeche;
        ASSERT_GT(erwartet, 0);
        EXPECT_DOUBLE_EQ(DerBerechnung(project).SchneeAufDachflaeche, erwartet);
        if (land.Land == D) {
            EXPECT_NEAR(erwartet, 0.7122, 5e-5);
        }
    }
}

// The snow typed first, then the altitude: the page kept the altitude closed, and the wind of its
// zone stayed at 0 m (Germany 0.650, the UK 0.949).
TEST_F(LastenAusEingabenTest, TheAltitudeStaysOpenForTheZoneWindWhileTheSnowIsTyped)
{
    p.haus.SetGebaeudehoehe(10000);
    {
        p.loads.SetEingabeTyp(wtCustom);
        p.loads.SetWLZ(wz2);
        auto page = OeffneDeutsch(p.project);
        page->WindRadioZone();
        page->SchneeRadioCustom();
        page->SetSchneelastCustom(1.0);
        EXPECT_TRUE(page->State().AltitudeEnabled);
        page->SetGelaendehoehe(1000);
        EXPECT_NEAR(DerBerechnung(p.project).Boeengeschwindigkeitsdruck, 0.780, 1e-12);
    }
    TProjectData uk;
    Setze(uk, GB, 30, 0);
    uk.getHausparameter().SetGebaeudehoehe(10000);
    const TLastParameterUK L = uk.getLastparameter<TLastParameterUK>();
    L.SetGelaendekategorie(UKgkCountry);
    L.SetAbstandZurKueste(5000);
    L.SetVbMap(22);
    TLastParameterPresenterUK page(L, uk.getHausparameter(), uk.getKonfigurationen(), &p.texts);
    page.Init();
    page.SchneeRadioCustom();
    page.SetSchneelastCustom(1.0);
    EXPECT_TRUE(page.State().AltitudeEnabled);
    page.SetGelaendehoehe(400);
    EXPECT_NEAR(DerBerechnung(uk).Boeengeschwindigkeitsdruck, 1.861, 5e-4);
}

// Files written before the loads kept how they were entered: a stored value above its zone's was
// typed and keeps its value on the roof as it is now (Spain typed 1.0 at 30 degrees: 0.866, where
// opening the page gave the zone's 0.300 of 0 m); one that is its zone's follows the zone (the
// German manual mode at 45 degrees, then 10: 0.7013). At 0 m every country's zone lies below 1.0.
TEST_F(LastenAusEingabenTest, EarlierFilesKeepTheirTypedValuesAndTheirZones)
{
    for (const TLandFall& land : Laender) {
        SCOPED_TRACE(land.Name);
        TProjectData alt;
        Setze(alt, land.Land, 30, 0);
        ZoneImDatensatz(alt, land);
        alt.getLastparameter<TLastParameterBase>().SetSchneeLast(1.0);
        TProjectData gelesen;
        ASSERT_TRUE(gelesen.LoadFromFile(dateien.AlsFruehereDatei(alt, TDateien::VorEingabeart)));
        TSeite page = Oeffne(land, gelesen, p);
        EXPECT_FALSE(page.SchneeZoneChecked());
        EXPECT_NEAR(DerBerechnung(gelesen).SchneeAufDachflaeche, Cosinus(30), 1e-12);
        gelesen.getHausparameter().SetDachneigung(10);
        page.UpdateLasten();
        EXPECT_NEAR(DerBerechnung(gelesen).SchneeAufDachflaeche, Cosinus(10), 1e-12);
    }

    TProjectData alt;
    Setze(alt, D, 45, 300);
    const TLastParameter L = alt.getLastparameter<TLastParameter>();
    L.SetEingabeTyp(wtCustom);
    L.SetSLZ(sz2);
    L.SetWLZ(wz2);
    LastenAbleitung::Schreiben(alt);
    TProjectData gelesen;
    ASSERT_TRUE(gelesen.LoadFromFile(dateien.AlsFruehereDatei(alt, TDateien::VorEingabeart)));
    auto page = OeffneDeutsch(gelesen);
    EXPECT_EQ(page->State().ModeButton, 0);
    EXPECT_TRUE(page->State().Schnee.ZoneChecked);
    EXPECT_TRUE(page->State().Wind.ZoneChecked);
    gelesen.getHausparameter().SetDachneigung(10);
    page->UpdateLasten();
    EXPECT_NEAR(DerBerechnung(gelesen).SchneeAufDachflaeche, 0.7013, 5e-5);
    gelesen.getHausparameter().SetGebaeudehoehe(12000);
    page->UpdateLasten();
    EXPECT_NEAR(DerBerechnung(gelesen).Boeengeschwindigkeitsdruck, 0.709, 5e-4);
}

// German manual-mode files written before the altitude factor whose wind is their zone's take it
// (0.78 at 1000 m, 0.91 at 1200 m); a pressure typed there above the zone's keeps what it holds,
// one below may have been left by an earlier height and gives way to the zone's. Read, saved and
// read again nothing is converted twice.
TEST_F(LastenAusEingabenTest, EarlierGermanManualFilesTakeTheAltitudeFactor)
{
    const struct
    {
        std::int32_t hoehe;
        double gespeichert, erwartet;
    } rows[] = {{1000, 0.65, 0.78}, {1200, 0.65, 0.65 * 1.4}, {1000, 0.90, 0.90}, {1000, 0.70, 0.78}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.hoehe << " m, " << r.gespeichert);
        TProjectData alt;
        Setze(alt, D, 30, r.hoehe);
        alt.getHausparameter().SetGebaeudehoehe(10000);
        const TLastParameter L = alt.getLastparameter<TLastParameter>();
        L.SetEingabeTyp(wtCustom);
        L.SetWLZ(wz2);
        L.SetBoeengeschwindigkeitsdruck(r.gespeichert);
        TProjectData gelesen;
        ASSERT_TRUE(gelesen.LoadFromFile(dateien.AlsFruehereDatei(alt, TDateien::VorHoehenfaktor)));
        EXPECT_NEAR(DerBerechnung(gelesen).Boeengeschwindigkeitsdruck, r.erwartet, 1e-12);
        auto page = OeffneDeutsch(gelesen);
        TProjectData nochmals;
        ASSERT_TRUE(nochmals.LoadFromFile(dateien.Gespeichert(gelesen)));
        EXPECT_NEAR(DerBerechnung(nochmals).Boeengeschwindigkeitsdruck, r.erwartet, 1e-12);
    }
}

// A typed 1.0 saved at 45 degrees after the pitch went to 0 in the earlier planner, whose file still
// held the cosine of 45: 0.7071 was taken through reading, opening and two saves; 1.0 is due.
TEST_F(LastenAusEingabenTest, AnEarlierTypedFileTakesTheCosineOfItsRoof)
{
    TProjectData alt;
    Setze(alt, D, 0, 300);
    const TLastParameter L = alt.getLastparameter<TLastParameter>();
    L.SetEingabeTyp(wtCustom);
    L.SetSchneeLast(1.0);
    L.SetSchneeAbminderung(Cosinus(45));
    L.SetSchneeEingabe(leDirekt);
    TProjectData gelesen;
    ASSERT_TRUE(gelesen.LoadFromFile(dateien.AlsFruehereDatei(alt, TDateien::VorGetrenntenWerten)));
    EXPECT_DOUBLE_EQ(DerBerechnung(gelesen).SchneeAufDachflaeche, 1.0);
    auto page = OeffneDeutsch(gelesen);
    TProjectData zweimal;
    ASSERT_TRUE(zweimal.LoadFromFile(dateien.Gespeichert(gelesen)));
    TProjectData dreimal;
    ASSERT_TRUE(dreimal.LoadFromFile(dateien.Gespeichert(zweimal)));
    EXPECT_DOUBLE_EQ(DerBerechnung(dreimal).SchneeAufDachflaeche, 1.0);
}

// The German exceptional snow in direct entry follows the roof: zone 2 at 300 m with the lowlands
// flag, 45 degrees, manual mode, then 10 degrees: 2.3 · 0.8902 · 0.8 · cos 10 = 1.613 on the slope
// (0.807 was kept). Ticking the flag in direct entry without a zone stores 2.3 · mu · sk with the
// typed roof load as mu · sk.
TEST_F(LastenAusEingabenTest, TheGermanExceptionalSnowFollowsItsInputsInEveryMode)
{
    p.loads.SetEingabeTyp(wtCustom);
    p.loads.SetSLZ(sz2);
    p.loads.SetGelaendehoeheInM(300);
    p.loads.SetNorddeutschesTiefland(true);
    p.haus.SetDachneigung(45);
    {
        auto page = OeffneDeutsch(p.project);
        page->SchneeRadioZone();
        page->ModeManuell();
        p.haus.SetDachneigung(10);
        page->UpdateLasten();
        EXPECT_NEAR(DerBerechnung(p.project).AussergewoehnlichAufDachflaeche, 1.613, 5e-4);
    }
    TProjectData ohneZone;
    Setze(ohneZone, D, 10, 300);
    ohneZone.getLastparameter<TLastParameter>().SetEingabeTyp(wtCustom);
    auto page = OeffneDeutsch(ohneZone);
    page->SchneeRadioCustom();
    page->SetSchneelastCustom(1.0);
    page->SetNorddeutschesTiefland(true);
    EXPECT_NEAR(ohneZone.getLastparameter().GetaussergewoehnlicheLast(), 2.3 * 1.0, 1e-12);
    EXPECT_NEAR(DerBerechnung(ohneZone).AussergewoehnlichAufDachflaeche, 2.3 * Cosinus(10), 1e-12);
}

} // namespace
} // namespace LastenAusEingaben
