// Loads that follow every input, however they were entered, and every file: a typed snow load takes
// the cosine of the roof as it is now, each load section opens as it was left, a typed value is never
// replaced by opening a page, German files written before the altitude factor read back with it,
// and a hip face's snow takes that face's pitch in every country.
#include "InputTestSupport.h"
#include "LastParameterLaender.h"
#include "LastParameterPresenter.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace LastenFolgenEingaben {

// What the calculation takes of the snow: the stored load times the stored cosine.
double SchneeDerBerechnung(const TLastParameterBase& L)
{
    return L.GetSchneeLast() * L.GetSchneeAbminderung();
}

double Cosinus(double Grad)
{
    return std::cos(Grad * M_PI / 180);
}

// One load page of any country, driven alike: the German page and the four others have no common
// base, so each is reached through these calls.
struct TSeite
{
    std::function<void()> SchneeRadioZone;
    std::function<void()> SchneeRadioCustom;
    std::function<void(int)> SelectSchneeZone;
    std::function<void(double)> SetSchneelastCustom;
    std::function<void()> UpdateLasten;
    std::function<bool()> SchneeZoneChecked;
    std::function<double()> SchneeAufDachflaeche;
    std::shared_ptr<void> Presenter;
};

template <class Presenter> TSeite Seite(std::shared_ptr<Presenter> P)
{
    TSeite s;
    s.SchneeRadioZone = [P] { P->SchneeRadioZone(); };
    s.SchneeRadioCustom = [P] { P->SchneeRadioCustom(); };
    s.SelectSchneeZone = [P](int Index) { P->SelectSchneeZone(Index); };
    s.SetSchneelastCustom = [P](double Value) { P->SetSchneelastCustom(Value); };
    s.UpdateLasten = [P] { P->UpdateLasten(); };
    s.SchneeZoneChecked = [P] { return P->State().Schnee.ZoneChecked; };
    s.SchneeAufDachflaeche = [P] { return P->State().SchneeAufDachflaeche; };
    s.Presenter = P;
    return s;
}

// A country, the snow zone its page offers first and the shape coefficient of a flat roof.
struct TLandFall
{
    const char* Name;
    int ErsteZone; // list index of a zone that has a ground snow load at 300 m
    double MuFlach;
};
const TLandFall Laender[] = {
    {"D", sz2 - 1, 0.8},   {"E", Esz1 - 1, 1.0},   {"I", Isz2 - 1, 0.8},
    {"F", FszC1 - 1, 0.8}, {"GB", UKsz3 - 1, 0.8},
};

class LastenFolgenEingabenTest : public ::testing::Test
{
protected:
    // Opens the page of Land on Project (Init included), as the main window does.
    TSeite Oeffne(const TLandFall& Land, TProjectData& Project)
    {
        const THausParameterList haus = Project.getHausparameter();
        const TKonfigurationen konfigurationen = Project.getKonfigurationen();
        const QString name = QString::fromLatin1(Land.Name);
        TSeite seite;
        if (name == QStringLiteral("D")) {
            auto page = std::make_shared<TLastParameterPresenter>(
                Project.getLastparameter<TLastParameter>(), haus, konfigurationen, &p.plzListe, &p.texts);
            page->Init();
            seite = Seite(page);
        } else if (name == QStringLiteral("E")) {
            seite = Seite(OeffneLand<TLastParameterPresenterESP, TLastParameterESP>(Project));
        } else if (name == QStringLiteral("I")) {
            auto page = OeffneLand<TLastParameterPresenterITA, TLastParameterITA>(Project);
            // Italy writes a roof load only with a snow exposure chosen.
            page->SetUmgebung(Isu2);
            seite = Seite(page);
        } else if (name == QStringLiteral("F")) {
            seite = Seite(OeffneLand<TLastParameterPresenterFRA, TLastParameterFRA>(Project));
        } else {
            seite = Seite(OeffneLand<TLastParameterPresenterUK, TLastParameterUK>(Project));
        }
        return seite;
    }
    template <class Presenter, class View> std::shared_ptr<Presenter> OeffneLand(TProjectData& Project)
    {
        auto page = std::make_shared<Presenter>(Project.getLastparameter<View>(), Project.getHausparameter(),
                                                Project.getKonfigurationen(), &p.texts);
        page->Init();
        return page;
    }
    // Saves Project and reads it back into Into, as the planner's save and open do.
    void SpeichernUndLesen(TProjectData& Project, TProjectData& Into)
    {
        ASSERT_TRUE(folder.isValid());
        const QString file = folder.path() + QStringLiteral("/projekt.tbs");
        ASSERT_TRUE(Project.SaveToFile(file));
        ASSERT_TRUE(Into.LoadFromFile(file));
    }

    GermanProject p;
    ScriptedMessages messages;
    QTemporaryDir folder{TestTempRoot() + QStringLiteral("/talbrix-lasten-XXXXXX")};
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

// Opening a page changes nothing of a typed load, as stored (the sample projects hold 0.68 with a
// cosine of 1.0 on a roof of 30 degrees); the next roof change gives it the roof's factors, and only
// those: the ground and the exceptional loads stay.
TEST_F(LastenFolgenEingabenTest, OpeningKeepsATypedLoadAsStoredAndARoofChangeUpdatesItsFactors)
{
    p.haus.SetDachneigung(30);
    p.loads.SetSchneeLast(0.68);
    p.loads.SetSchneeAbminderung(1.0);
    p.loads.SetSchneeFormbeiwert(0.8);
    p.loads.SetSchneelastAufDemBoden(0.85);
    p.loads.SetaussergewoehnlicheLast(0.5);
    TLastParameterPresenter page(p.loads, p.haus, p.konfigurationen, &p.plzListe, &p.texts);
    page.Init();
    EXPECT_FALSE(page.State().Schnee.ZoneChecked);
    EXPECT_DOUBLE_EQ(SchneeDerBerechnung(p.loads), 0.68);
    p.haus.SetDachneigung(45);
    page.UpdateLasten();
    EXPECT_DOUBLE_EQ(p.loads.GetSchneeLast(), 0.68);
    EXPECT_NEAR(SchneeDerBerechnung(p.loads), 0.68 * Cosinus(45), 1e-12);
    EXPECT_NEAR(p.loads.GetSchneeFormbeiwert(), 0.4, 1e-12);
    EXPECT_DOUBLE_EQ(p.loads.GetSchneelastAufDemBoden(), 0.85);
    EXPECT_DOUBLE_EQ(p.loads.GetaussergewoehnlicheLast(), 0.5);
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

// Which earlier German files take the factor: a pressure from a zone above 800 m does; one entered
// by hand in manual mode, where the old page reopened it as typed, and one at or below 800 m keep
// what they hold.
TEST_F(LastenFolgenEingabenTest, OnlyAZonesPressureAbove800MetresTakesTheFactorOnReading)
{
    const struct
    {
        TLastEingabeTyp typ;
        std::int32_t altitude;
        TWLZ_D zone;
        double expected;
    } rows[] = {
        {wtPLZ, 1200, wz2, 0.65 * 1.4}, {wtMapQuery, 1000, wz2, 0.78}, {wtCustom, 1000, wz2, 0.65},
        {wtPLZ, 800, wz2, 0.65},        {wtPLZ, 1000, wzNone, 0.65},
    };
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.path() + QStringLiteral("/alt.tbs");
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.typ) << " at " << r.altitude << " m, zone " << int(r.zone));
        TProjectData old;
        old.getProjectInfos().SetLand(D);
        const TLastParameter loads = old.getLastparameter<TLastParameter>();
        loads.SetEingabeTyp(r.typ);
        loads.SetWLZ(r.zone);
        loads.SetGelaendehoeheInM(r.altitude);
        loads.SetBoeengeschwindigkeitsdruck(0.65);
        // The earlier version wrote the list as it was, without the mark of the current one.
        ASSERT_TRUE(old.SaveTo_File(file, true, QString(), false, 0));
        TProjectData read;
        ASSERT_TRUE(read.LoadFromFile(file));
        EXPECT_NEAR(read.getLastparameter<TLastParameter>().GetBoeengeschwindigkeitsdruck(), r.expected,
                    1e-12);
    }
}

} // namespace LastenFolgenEingaben
