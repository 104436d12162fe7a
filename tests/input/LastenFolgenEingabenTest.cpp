// Loads that follow every input, however they were entered, and every file: a typed snow load takes
// the cosine of the roof as it is now, each load section opens as it was left, a typed value is never
// replaced by opening a page, German files written before the altitude factor read back with it,
// and a hip face's snow takes that face's pitch in every country.
#include "LastenAusEingaben.h"

#include <cmath>

namespace LastenFolgenEingaben {

using namespace LastenAusEingaben;

// What the calculation takes of the snow: the stored load times the stored cosine.
double SchneeDerBerechnung(const TLastParameterBase& L)
{
    return L.GetSchneeLast() * L.GetSchneeAbminderung();
}

double Cosinus(double Grad)
{
    return std::cos(Grad * M_PI / 180);
}

class LastenFolgenEingabenTest : public ::testing::Test
{
protected:
    TSeite Oeffne(const TLandFall& Land, TProjectData& Project)
    {
        return LastenAusEingaben::Oeffne(Land, Project, p);
    }
    // Saves Project and reads it back into Into, as the planner's save and open do.
    void SpeichernUndLesen(TProjectData& Project, TProjectData& Into)
    {
        ASSERT_TRUE(Into.LoadFromFile(dateien.Gespeichert(Project)));
    }

    GermanProject p;
    ScriptedMessages messages;
    TDateien dateien;
};

// Typed 1.0 kN/m² on a roof of 45 degrees, then the pitch set to 0: the calculation took 0.707,
// the cosine of the old pitch; it takes 1.0, and the shape coefficient follows the roof too.
TEST_F(LastenFolgenEingabenTest, ATypedSnowLoadTakesTheCosineOfTheRoofAsItIsNow)
{
    for (const TLandFall& land : Laender) {
        SCOPED_TRACE(land.Name);
        p.loads.Reset();
        p.loads.SetGelaendehoeheInM(300);
        p.haus.SetDachneigung(45);
        TSeite page = Oeffne(land, p.project);
        page.SchneeRadioZone();
        page.SelectSchneeZone(land.ErsteZone);
        page.SchneeRadioCustom();
        page.SetSchneelastCustom(1.0);
        const TLastParameterBase L = p.project.getLastparameter<TLastParameterBase>();
        EXPECT_NEAR(SchneeDerBerechnung(L), Cosinus(45), 1e-12);

        p.haus.SetDachneigung(0);
        page.UpdateLasten();
        EXPECT_DOUBLE_EQ(L.GetSchneeLast(), 1.0);
        EXPECT_DOUBLE_EQ(SchneeDerBerechnung(L), 1.0);
        EXPECT_DOUBLE_EQ(page.SchneeAufDachflaeche(), 1.0);
        EXPECT_DOUBLE_EQ(L.GetSchneeFormbeiwert(), land.MuFlach);
        EXPECT_FALSE(page.SchneeZoneChecked());
    }
}

// A typed load in a record that did not keep it apart (the sample projects held 0.68 with a cosine of
// 1.0 on a roof of 30 degrees) is told by its value: opening the page keeps it and gives it the
// roof's cosine and shape coefficient at once, not at the next roof change.
TEST_F(LastenFolgenEingabenTest, OpeningKeepsATypedLoadAndGivesItTheRoofsFactors)
{
    p.haus.SetDachneigung(30);
    p.loads.SetSchneeLast(0.68);
    p.loads.SetSchneeAbminderung(1.0);
    p.loads.SetSchneeFormbeiwert(0.8);
    TLastParameterPresenter page(p.loads, p.haus, p.konfigurationen, &p.plzListe, &p.texts);
    page.Init();
    EXPECT_FALSE(page.State().Schnee.ZoneChecked);
    EXPECT_DOUBLE_EQ(p.loads.GetSchneeLast(), 0.68);
    EXPECT_NEAR(SchneeDerBerechnung(p.loads), 0.68 * Cosinus(30), 1e-12);
    p.haus.SetDachneigung(45);
    page.UpdateLasten();
    EXPECT_DOUBLE_EQ(p.loads.GetSchneeLast(), 0.68);
    EXPECT_NEAR(SchneeDerBerechnung(p.loads), 0.68 * Cosinus(45), 1e-12);
    EXPECT_NEAR(p.loads.GetSchneeFormbeiwert(), 0.4, 1e-12);
}

// Zone 2 at 300 m on a roof of 45 degrees in the German manual mode: 0.356 per m² of plan. Saved,
// reopened and the pitch set to 30: the page recomputed nothing, as if the load had been typed, and
// the calculation took 0.252 where 0.8 * 0.890 * cos 30 = 0.617 is due.
TEST_F(LastenFolgenEingabenTest, TheGermanManualModeReopensWithItsZoneRadio)
{
    p.loads.SetEingabeTyp(wtPLZ);
    p.haus.SetDachneigung(45);
    {
        TLastParameterPresenter page(p.loads, p.haus, p.konfigurationen, &p.plzListe, &p.texts);
        page.Init();
        page.ModeManuell();
        page.SchneeRadioZone();
        page.SetGelaendehoehe(300);
        page.SelectSchneeZone(sz2 - 1);
        EXPECT_NEAR(p.loads.GetSchneeLast(), 0.356, 5e-4);
    }
    TProjectData reopened;
    SpeichernUndLesen(p.project, reopened);
    const TLastParameter loads = reopened.getLastparameter<TLastParameter>();
    const THausParameterList haus = reopened.getHausparameter();
    TLastParameterPresenter page(loads, haus, reopened.getKonfigurationen(), &p.plzListe, &p.texts);
    page.Init();
    EXPECT_EQ(page.State().ModeButton, 0);
    EXPECT_TRUE(page.State().Schnee.ZoneChecked);
    EXPECT_TRUE(page.State().Schnee.ListEnabled);
    EXPECT_FALSE(page.State().Wind.ZoneChecked);
    haus.SetDachneigung(30);
    page.UpdateLasten();
    EXPECT_NEAR(SchneeDerBerechnung(loads), 0.617, 5e-4);
    EXPECT_NEAR(SchneeDerBerechnung(loads), 0.8 * loads.GetSchneelastAufDemBoden() * Cosinus(30), 1e-12);
}

// A value typed after choosing a zone survives saving, reading and the page's opening; before, the
// opening replaced it by the zone's value (0.712 in Germany, 0.6 in Spain ...).
TEST_F(LastenFolgenEingabenTest, ATypedValueSurvivesSaveReadAndOpeningThePage)
{
    for (const TLandFall& land : Laender) {
        SCOPED_TRACE(land.Name);
        p.loads.Reset();
        p.loads.SetGelaendehoeheInM(300);
        p.haus.SetDachneigung(30);
        {
            TSeite page = Oeffne(land, p.project);
            page.SchneeRadioZone();
            page.SelectSchneeZone(land.ErsteZone);
            ASSERT_GT(p.loads.GetSchneeLast(), 0);
            ASSERT_NE(p.loads.GetSchneeLast(), 1.0);
            page.SchneeRadioCustom();
            page.SetSchneelastCustom(1.0);
        }
        TProjectData read;
        SpeichernUndLesen(p.project, read);
        const TLastParameterBase L = read.getLastparameter<TLastParameterBase>();
        EXPECT_DOUBLE_EQ(L.GetSchneeLast(), 1.0);
        TSeite page = Oeffne(land, read);
        EXPECT_DOUBLE_EQ(L.GetSchneeLast(), 1.0);
        EXPECT_FALSE(page.SchneeZoneChecked());
        EXPECT_NEAR(SchneeDerBerechnung(L), Cosinus(30), 1e-12);
        // Only choosing the zone again brings its value back.
        page.SchneeRadioZone();
        EXPECT_NE(L.GetSchneeLast(), 1.0);
        EXPECT_GT(L.GetSchneeLast(), 0);
    }
}

// A hip face at the gable side flatter than the main roof (main 40, hip 30 degrees): Spain, Italy
// and the UK took the shape coefficient of 40 degrees and the cosine of 30, a third too little snow.
TEST_F(LastenFolgenEingabenTest, SnowOnAHipFaceTakesThatFacesPitchInEveryCountry)
{
    p.haus.SetDachtyp(dtWalmdach_Giebelseite);
    p.haus.SetDachneigung(40);
    p.haus.SetGiebelneigung(30);
    // Shape coefficient at 30 degrees in each country; at 40 Spain would give 0.667, Italy 0.533,
    // the UK 0.8.
    const struct
    {
        TLandFall land;
        double mu30;
    } rows[] = {
        {Laender[0], 0.8}, {Laender[1], 1.0}, {Laender[2], 0.8}, {Laender[3], 0.8}, {Laender[4], 1.2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.land.Name);
        p.loads.Reset();
        p.loads.SetGelaendehoeheInM(300);
        TSeite page = Oeffne(r.land, p.project);
        page.SchneeRadioZone();
        page.SelectSchneeZone(r.land.ErsteZone);
        const TLastParameterBase L = p.project.getLastparameter<TLastParameterBase>();
        EXPECT_DOUBLE_EQ(L.GetSchneeFormbeiwert(), r.mu30);
        EXPECT_NEAR(L.GetSchneeAbminderung(), Cosinus(30), 1e-12);
        // Italy's normal exposure is 1.0.
        EXPECT_NEAR(SchneeDerBerechnung(L), r.mu30 * L.GetSchneelastAufDemBoden() * Cosinus(30), 1e-12);
    }
}

// A German project saved before the altitude factor: zone 2, 10 m high, 1000 m above sea level,
// stored with 0.65. Read back it carries 0.65 * (0.2 + 1.0) = 0.78, the page keeps it, and saved
// again it is read as it is.
TEST_F(LastenFolgenEingabenTest, AGermanFileSavedBeforeTheAltitudeFactorReadsBackWithIt)
{
    TProjectData project;
    ASSERT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_INPUT_TEST_DATA "/wind-vor-hoehenfaktor.tbs")));
    const TLastParameter loads = project.getLastparameter<TLastParameter>();
    ASSERT_EQ(loads.GetWLZ(), wz2);
    ASSERT_EQ(loads.GetGelaendehoeheInM(), 1000);
    ASSERT_EQ(project.getHausparameter().GetGebaeudehoehe(), 10000);
    EXPECT_NEAR(loads.GetBoeengeschwindigkeitsdruck(), 0.78, 1e-12);
    {
        TLastParameterPresenter page(loads, project.getHausparameter(), project.getKonfigurationen(),
                                     &p.plzListe, &p.texts);
        page.Init();
        EXPECT_NEAR(loads.GetBoeengeschwindigkeitsdruck(), 0.78, 1e-12);
        EXPECT_NEAR(page.State().Wind.Wert, 0.78, 1e-12);
    }
    TProjectData again;
    SpeichernUndLesen(project, again);
    EXPECT_NEAR(again.getLastparameter<TLastParameter>().GetBoeengeschwindigkeitsdruck(), 0.78, 1e-12);
}

// Which earlier German files take the factor: a pressure of a zone above 800 m does, in manual mode
// too; one at or below 800 m keeps what it holds, and a postal-code mode without a wind zone has
// no pressure, whatever an earlier zone left.
TEST_F(LastenFolgenEingabenTest, OnlyAZonesPressureAbove800MetresTakesTheFactorOnReading)
{
    const struct
    {
        TLastEingabeTyp typ;
        std::int32_t altitude;
        TWLZ_D zone;
        double expected;
    } rows[] = {
        {wtPLZ, 1200, wz2, 0.65 * 1.4}, {wtMapQuery, 1000, wz2, 0.78}, {wtCustom, 1000, wz2, 0.78},
        {wtPLZ, 800, wz2, 0.65},        {wtPLZ, 1000, wzNone, 0.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.typ) << " at " << r.altitude << " m, zone " << int(r.zone));
        TProjectData old;
        old.getProjectInfos().SetLand(D);
        old.getHausparameter().SetGebaeudehoehe(10000);
        const TLastParameter loads = old.getLastparameter<TLastParameter>();
        loads.SetEingabeTyp(r.typ);
        loads.SetWLZ(r.zone);
        loads.SetGelaendehoeheInM(r.altitude);
        loads.SetBoeengeschwindigkeitsdruck(0.65);
        TProjectData read;
        ASSERT_TRUE(read.LoadFromFile(dateien.AlsFruehereDatei(old, TDateien::VorHoehenfaktor)));
        EXPECT_NEAR(read.getLastparameter<TLastParameter>().GetBoeengeschwindigkeitsdruck(), r.expected,
                    1e-12);
    }
}

} // namespace LastenFolgenEingaben
