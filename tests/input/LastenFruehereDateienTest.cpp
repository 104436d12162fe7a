// Files written by earlier planners, and files of ours changed by a planner that knows the loads but
// not the typed values kept beside them, read back as their inputs and what was typed make due: a
// load equal to what the writing planner's own formulas gave follows its zone; a load the file
// cannot show as typed or derived is taken at the higher of the two, and the planner is told; a
// load retyped elsewhere is the new typed value.
#include "CalcESP_LastParameter.h"
#include "CalcITA_LastParameter.h"
#include "CalcUK_LastParameter.h"
#include "LastenAusEingaben.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace LastenAusEingaben {
namespace {

double Cosinus(double Grad)
{
    return std::cos(Grad * M_PI / 180);
}

// The zone of each country that the figures below are made with: Spain 1 and Italy 1b at 300 m,
// France B1 at 300 m, the UK 2 at 200 m, Germany 2 at 300 m in the manual mode.
void Zone(TProjectData& Project, TLand Land)
{
    TUniversalObject* o = Project.getLastparameter<TLastParameterBase>().Object();
    switch (Land) {
    case D:
        TLastParameter(o).SetEingabeTyp(wtCustom);
        TLastParameter(o).SetSLZ(sz2);
        break;
    case E: TLastParameterESP(o).SetSLZ(Esz1); break;
    case I:
        TLastParameterITA(o).SetSLZ(Isz1b);
        TLastParameterITA(o).SetUmgebung(Isu2);
        break;
    case F: TLastParameterFRA(o).SetSLZ(FszB1); break;
    case GB:
        TLastParameterUK(o).SetSLZ(UKsz2);
        Project.getLastparameter<TLastParameterBase>().SetGelaendehoeheInM(200);
        break;
    }
}

// A project of Land on a gable roof of Pitch degrees with the zone above, its loads as written now.
void Projekt(TProjectData& Project, TLand Land, double Pitch)
{
    Setze(Project, Land, Pitch, 300);
    Zone(Project, Land);
    LastenAbleitung::Schreiben(Project);
}

// The shape coefficient the planners before the hip face's own pitch stored for a gable-side hip
// face in Spain, Italy and the UK: that of the main roof's pitch.
double FormbeiwertDerHauptneigung(TLand Land, double Neigung)
{
    switch (Land) {
    case E: return CalcESP_LastParameter::CalcSchneeFormbeiwert(dtSatteldach, Neigung, Neigung);
    case I: return CalcITA_LastParameter::CalcSchneeFormbeiwert(dtSatteldach, Neigung, Neigung);
    default: return CalcUK_LastParameter::CalcSchneeFormbeiwert(dtSatteldach, Neigung, Neigung);
    }
}

// A zone file on a gable-side hip roof of 40 degrees with hip faces of 30, as the planners before
// the hip face's own shape coefficient wrote it: the shape coefficient of 40 degrees in the snow load
// (per m² of plan; before the mark of that, with the cosine of the hip face in it).
void WalmdachMitHauptneigung(TProjectData& Project, TLand Land, bool MitKosinus)
{
    Projekt(Project, Land, 40);
    const THausParameterList haus = Project.getHausparameter();
    haus.SetDachtyp(dtWalmdach_Giebelseite);
    haus.SetGiebelneigung(30);
    LastenAbleitung::Schreiben(Project);
    const TLastParameterBase L = Project.getLastparameter<TLastParameterBase>();
    const double mu = FormbeiwertDerHauptneigung(Land, 40);
    const double faktor = (MitKosinus ? Cosinus(30) : 1.0) * mu / L.GetSchneeFormbeiwert();
    L.SetSchneeFormbeiwert(mu);
    L.SetSchneeLast(L.GetSchneeLast() * faktor);
    L.SetaussergewoehnlicheLast(L.GetaussergewoehnlicheLast() * faktor);
}

// A zone at 45 degrees, the direct radio clicked without typing and the pitch set to 0, as the
// planner before the typed values were kept apart wrote it: the zone's load of 45 degrees stayed in
// the direct-entry field, the shape coefficient and cosine followed the roof.
void RadioOhneTippen(TProjectData& Project, TLand Land)
{
    Projekt(Project, Land, 45);
    const TLastParameterBase L = Project.getLastparameter<TLastParameterBase>();
    const double bei45 = L.GetSchneeLast();
    L.SetSchneeDirekt(true);
    Project.getHausparameter().SetDachneigung(0);
    LastenAbleitung::Schreiben(Project);
    L.SetSchneeLast(bei45);
}

const TLandFall& LandFall(TLand Land)
{
    for (const TLandFall& l : Laender)
        if (l.Land == Land)
            return l;
    return Laender[0];
}

struct TFall
{
    const char* Name;
    TLand Land;
    std::function<void(TProjectData&)> Schreiben;
    TDateien::TStand Stand;
    double SchneeAufDachflaeche;
    double Wind;
    // The load the file cannot show as typed or derived, with the stored and the zone's value.
    std::optional<LastenAbleitung::TUnklareLast> Unklar;
};

class LastenFruehereDateienTest : public ::testing::Test
{
protected:
    GermanProject p;
    ScriptedMessages messages;
    TDateien dateien;
};

TEST_F(LastenFruehereDateienTest, EarlierFilesReadAsDue)
{
    using U = LastenAbleitung::TUnklareLast;
    const auto walmdach = [](TLand Land, bool MitKosinus) {
        return [=](TProjectData& Project) { WalmdachMitHauptneigung(Project, Land, MitKosinus); };
    };
    const auto radio = [](TLand Land) {
        return [=](TProjectData& Project) { RadioOhneTippen(Project, Land); };
    };
    // clang-format off
    const TFall faelle[] = {
        // Stored 0.3464, 0.7784, 0.4091 on the slope, a third low: they equal what the writer's
        // formula gave and follow the zone.
        {"E hip zone file", E, walmdach(E, false), TDateien::VorEingabeart, 0.5196, 0, {}},
        {"I hip zone file", I, walmdach(I, false), TDateien::VorEingabeart, 1.1676, 0, {}},
        {"GB hip zone file", GB, walmdach(GB, false), TDateien::VorEingabeart, 0.6136, 0, {}},
        {"E hip zone file, cosine in the load", E, walmdach(E, true), TDateien::VorHoehenfaktor, 0.5196, 0, {}},
        {"GB hip zone file, cosine in the load", GB, walmdach(GB, true), TDateien::VorHoehenfaktor, 0.6136, 0, {}},
        // The zone's load of 45 degrees left in the direct-entry field may have been typed: the
        // zone's higher one of 0 degrees is taken, and the planner is told.
        {"E untyped radio", E, radio(E), TDateien::VorGetrenntenWerten, 0.600, 0, U{true, 0.3, 0.6}},
        {"I untyped radio", I, radio(I), TDateien::VorGetrenntenWerten, 1.3482, 0, U{true, 0.6741, 1.3482}},
        {"F untyped radio", F, radio(F), TDateien::VorGetrenntenWerten, 0.520, 0, U{true, 0.26, 0.52}},
        {"GB untyped radio", GB, radio(GB), TDateien::VorGetrenntenWerten, 0.4724, 0, U{true, 0.3543, 0.4724}},
        {"D manual, untyped radio", D, radio(D), TDateien::VorGetrenntenWerten, 0.7122, 0, U{true, 0.3561, 0.7122}},
        // A value above the zone's stays as typed; the planner is told all the same.
        {"E typed above the zone", E,
         [](TProjectData& Project) {
             Projekt(Project, E, 30);
             Project.getLastparameter<TLastParameterBase>().SetSchneeDirekt(true);
             Project.getLastparameter<TLastParameterBase>().SetSchneeLast(1.0);
         },
         TDateien::VorGetrenntenWerten, 0.8660, 0, U{true, 1.0, 0.6}},
        // Before the kept input mode a load below the zone's may have been typed or left by an
        // earlier roof alike.
        {"E below the zone, no input mode", E,
         [](TProjectData& Project) {
             Projekt(Project, E, 30);
             Project.getLastparameter<TLastParameterBase>().SetSchneeLast(0.45);
         },
         TDateien::VorEingabeart, 0.5196, 0, U{true, 0.45, 0.6}},
        // Spain's wind of zone B, category III at 3 m (0.72) left under the direct radio when the
        // house grew to 3.5 m, where 0.9 is due.
        {"E untyped wind radio", E,
         [](TProjectData& Project) {
             Projekt(Project, E, 30);
             const TLastParameterESP L = Project.getLastparameter<TLastParameterESP>();
             L.SetWLZ(EwzB);
             L.SetGelaendekategorie(EgkIII);
             Project.getHausparameter().SetGebaeudehoehe(3000);
             LastenAbleitung::Schreiben(Project);
             L.SetWindDirekt(true);
             Project.getHausparameter().SetGebaeudehoehe(3500);
             LastenAbleitung::Schreiben(Project);
             L.SetBoeengeschwindigkeitsdruck(0.72);
         },
         TDateien::VorGetrenntenWerten, 0.5196, 0.9, U{false, 0.72, 0.9}},
    };
    // clang-format on
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.Name);
        TProjectData alt;
        f.Schreiben(alt);
        TProjectData gelesen;
        ASSERT_TRUE(gelesen.LoadFromFile(dateien.AlsFruehereDatei(alt, f.Stand)));
        EXPECT_NEAR(DerBerechnung(gelesen).SchneeAufDachflaeche, f.SchneeAufDachflaeche, 5e-5);
        EXPECT_NEAR(DerBerechnung(gelesen).Boeengeschwindigkeitsdruck, f.Wind, 5e-5);
        ASSERT_EQ(gelesen.UnklareLasten().size(), f.Unklar ? 1u : 0u);
        if (f.Unklar) {
            const LastenAbleitung::TUnklareLast& u = gelesen.UnklareLasten().front();
            EXPECT_EQ(u.Schnee, f.Unklar->Schnee);
            EXPECT_NEAR(u.Gespeichert, f.Unklar->Gespeichert, 5e-5);
            EXPECT_NEAR(u.AusZone, f.Unklar->AusZone, 5e-5);
        }
        // Opened, saved and read again: nothing is taken over twice, nothing is told twice.
        TSeite page = Oeffne(LandFall(f.Land), gelesen, p);
        TProjectData nochmals;
        ASSERT_TRUE(nochmals.LoadFromFile(dateien.Gespeichert(gelesen)));
        EXPECT_NEAR(DerBerechnung(nochmals).SchneeAufDachflaeche, f.SchneeAufDachflaeche, 5e-5);
        EXPECT_NEAR(DerBerechnung(nochmals).Boeengeschwindigkeitsdruck, f.Wind, 5e-5);
        EXPECT_TRUE(nochmals.UnklareLasten().empty());
    }
}

// The hip zone file follows its zone on every later change: hip faces of 20 degrees take the full
// shape coefficient in Spain (0.6 · cos 20).
TEST_F(LastenFruehereDateienTest, AnEarlierHipZoneFileFollowsItsZoneAfterwards)
{
    TProjectData alt;
    WalmdachMitHauptneigung(alt, E, false);
    TProjectData gelesen;
    ASSERT_TRUE(gelesen.LoadFromFile(dateien.AlsFruehereDatei(alt, TDateien::VorEingabeart)));
    TSeite page = Oeffne(Laender[1], gelesen, p);
    EXPECT_TRUE(page.SchneeZoneChecked());
    gelesen.getHausparameter().SetGiebelneigung(20);
    page.UpdateLasten();
    EXPECT_NEAR(DerBerechnung(gelesen).SchneeAufDachflaeche, 0.6 * Cosinus(20), 1e-12);
}

// What the planner is told names the load, both values and where it is changed.
TEST_F(LastenFruehereDateienTest, TheNoteNamesTheLoadBothValuesAndThePage)
{
    EXPECT_EQ(
        LastenAbleitung::Hinweis({true, 0.3, 0.6}, QStringLiteral("Lastdaten")),
        QStringLiteral("Die Projektdatei zeigt nicht, ob ihre Schneelast je m² Grundfläche eingegeben "
                       "oder aus der Schneelastzone berechnet wurde: gespeichert sind 0,300 kN/m², aus "
                       "der Zone folgen 0,600 kN/m². Genommen wird der höhere Wert, 0,600 kN/m², und bis "
                       "Sie eine Schneelast eingeben, nie weniger als die Zone. Sie können die Schneelast "
                       "auf der Seite „Lastdaten“ ändern."));
    EXPECT_TRUE(LastenAbleitung::Hinweis({false, 0.9, 0.72}, QStringLiteral("Lastdaten"))
                    .contains(QStringLiteral("Böengeschwindigkeitsdruck")));
}

// A file of ours opened in the planner before the typed values were kept apart, which keeps the
// fields it does not know, retyped there and saved: the changed load is the new typed value; typed
// where the direct radio was never typed into, it may have been left behind by an input changed
// there, and is taken at least at the zone's, told.
TEST_F(LastenFruehereDateienTest, LoadsRetypedInAPlannerThatKnowsOnlyTheLoadsAreTheNewTypedValues)
{
    const struct
    {
        const char* Name;
        std::function<void(TSeite&)> Heute;
        std::function<void(const TLastParameterBase&)> Dort;
        double SchneeLast, Wind;
        bool Erzaehlt = false;
    } faelle[] = {
        {"snow 1.0 retyped 1.5",
         [](TSeite& S) {
             S.SchneeRadioCustom();
             S.SetSchneelastCustom(1.0);
         },
         [](const TLastParameterBase& L) { L.SetSchneeLast(1.5); }, 1.5, 0},
        {"wind 0.80 retyped 1.10",
         [](TSeite& S) {
             S.WindRadioCustom();
             S.SetWindlastCustom(0.80);
         },
         [](const TLastParameterBase& L) { L.SetBoeengeschwindigkeitsdruck(1.10); }, 0.6, 1.10},
        {"zone file retyped 0.9", [](TSeite&) {},
         [](const TLastParameterBase& L) {
             L.SetSchneeEingabe(leDirekt);
             L.SetSchneeLast(0.9);
         },
         0.9, 0, true},
        {"typed snow opened and saved there unchanged",
         [](TSeite& S) {
             S.SchneeRadioCustom();
             S.SetSchneelastCustom(1.0);
         },
         [](const TLastParameterBase&) {}, 1.0, 0},
        {"zone file with the direct radio clicked there, untyped", [](TSeite&) {},
         [](const TLastParameterBase& L) { L.SetSchneeEingabe(leDirekt); }, 0.6, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        TProjectData heute;
        Projekt(heute, E, 30);
        {
            TSeite page = Oeffne(Laender[1], heute, p);
            f.Heute(page);
        }
        TProjectData gelesen;
        ASSERT_TRUE(gelesen.LoadFromFile(dateien.ImFremdenPlaner(heute, f.Dort)));
        EXPECT_NEAR(DerBerechnung(gelesen).Datensatz.SchneeLast, f.SchneeLast, 1e-12);
        EXPECT_NEAR(DerBerechnung(gelesen).SchneeAufDachflaeche, f.SchneeLast * Cosinus(30), 1e-12);
        EXPECT_NEAR(DerBerechnung(gelesen).Boeengeschwindigkeitsdruck, f.Wind, 1e-12);
        EXPECT_EQ(gelesen.UnklareLasten().size(), f.Erzaehlt ? 1u : 0u);
        // The pitch turns it onto the slope, and a save and read keep it (the zone gives 0.6 at 10
        // degrees too).
        gelesen.getHausparameter().SetDachneigung(10);
        TProjectData nochmals;
        ASSERT_TRUE(nochmals.LoadFromFile(dateien.Gespeichert(gelesen)));
        EXPECT_NEAR(DerBerechnung(nochmals).SchneeAufDachflaeche, f.SchneeLast * Cosinus(10), 1e-12);
    }
}

// The wind retyped there keeps its value through a later change of the house, which moves a zone's.
TEST_F(LastenFruehereDateienTest, AWindRetypedThereStaysThroughAHouseChange)
{
    TProjectData heute;
    Projekt(heute, E, 30);
    const TLastParameterESP L = heute.getLastparameter<TLastParameterESP>();
    L.SetWLZ(EwzB);
    L.SetGelaendekategorie(EgkIII);
    heute.getHausparameter().SetGebaeudehoehe(3000);
    {
        TSeite page = Oeffne(Laender[1], heute, p);
        page.WindRadioCustom();
    }
    TProjectData gelesen;
    ASSERT_TRUE(gelesen.LoadFromFile(dateien.ImFremdenPlaner(
        heute, [](const TLastParameterBase& R) { R.SetBoeengeschwindigkeitsdruck(1.10); })));
    gelesen.getHausparameter().SetGebaeudehoehe(3500);
    LastenAbleitung::Schreiben(gelesen);
    EXPECT_NEAR(DerBerechnung(gelesen).Boeengeschwindigkeitsdruck, 1.10, 1e-12);
}

} // namespace
} // namespace LastenAusEingaben

namespace LastenAusEingaben {
namespace {

QString Fixture(const char* Name)
{
    return QStringLiteral(TALBRIX_INPUT_TEST_DATA "/fruehere-planer/") + QLatin1String(Name);
}

// Files the earlier planners wrote themselves. The planner before the hip face's own shape
// coefficient: zone files of a gable-side hip roof of 40 degrees with hip faces of 30 (walm-*.tbs,
// 0.3464, 0.7784 and 0.4091 on the slope as stored). It and the planner before the typed values
// were kept apart: a zone at 45 degrees, the direct radio clicked without typing, the pitch set to
// 0 (radio-ohne-eingabeart-*.tbs, radio-*.tbs). The latter also opened Spanish files of ours on a
// 30 degree roof, retyped them and saved (snow 1.0 → 1.5, wind 0.80 → 1.10, a zone file's snow
// typed 0.9): read before, they gave 0.866, 0.80 and the zone's 0.5196. Each reads as due; the
// radio files and the zone file typed there (which cannot show whether 0.9 was typed or left) say
// which load they took.
TEST_F(LastenFruehereDateienTest, FilesOfTheEarlierPlannerReadAsDue)
{
    using U = LastenAbleitung::TUnklareLast;
    const struct
    {
        const char* Datei;
        double SchneeAufDachflaeche, Wind;
        std::optional<U> Unklar;
    } faelle[] = {
        {"walm-E.tbs", 0.5196, 0, {}},
        {"walm-I.tbs", 1.1676, 0, {}},
        {"walm-GB.tbs", 0.6136, 0, {}},
        {"radio-ohne-eingabeart-E.tbs", 0.600, 0, U{true, 0.3, 0.6}},
        {"radio-ohne-eingabeart-I.tbs", 1.3482, 0, U{true, 0.6741, 1.3482}},
        {"radio-ohne-eingabeart-F.tbs", 0.520, 0, U{true, 0.26, 0.52}},
        {"radio-ohne-eingabeart-GB.tbs", 0.4724, 0, U{true, 0.3543, 0.4724}},
        {"radio-ohne-eingabeart-D.tbs", 0.7122, 0, U{true, 0.3561, 0.7122}},
        {"radio-E.tbs", 0.600, 0, U{true, 0.3, 0.6}},
        {"radio-I.tbs", 1.3482, 0, U{true, 0.6741, 1.3482}},
        {"radio-F.tbs", 0.520, 0, U{true, 0.26, 0.52}},
        {"radio-GB.tbs", 0.4724, 0, U{true, 0.3543, 0.4724}},
        {"radio-D.tbs", 0.7122, 0, U{true, 0.3561, 0.7122}},
        {"schnee-1,5.tbs", 1.299, 0, {}},
        {"wind-1,10.tbs", 0.5196, 1.10, {}},
        {"zone-0,9.tbs", 0.9 * Cosinus(30), 0, U{true, 0.9, 0.6}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Datei);
        TProjectData gelesen;
        ASSERT_TRUE(gelesen.LoadFromFile(Fixture(f.Datei)));
        EXPECT_NEAR(DerBerechnung(gelesen).SchneeAufDachflaeche, f.SchneeAufDachflaeche, 5e-4);
        EXPECT_NEAR(DerBerechnung(gelesen).Boeengeschwindigkeitsdruck, f.Wind, 1e-12);
        ASSERT_EQ(gelesen.UnklareLasten().size(), f.Unklar ? 1u : 0u);
        if (f.Unklar) {
            EXPECT_EQ(gelesen.UnklareLasten().front().Schnee, f.Unklar->Schnee);
            EXPECT_NEAR(gelesen.UnklareLasten().front().Gespeichert, f.Unklar->Gespeichert, 5e-5);
            EXPECT_NEAR(gelesen.UnklareLasten().front().AusZone, f.Unklar->AusZone, 5e-5);
        }
        TProjectData nochmals;
        ASSERT_TRUE(nochmals.LoadFromFile(dateien.Gespeichert(gelesen)));
        EXPECT_NEAR(DerBerechnung(nochmals).SchneeAufDachflaeche, f.SchneeAufDachflaeche, 5e-4);
        EXPECT_NEAR(DerBerechnung(nochmals).Boeengeschwindigkeitsdruck, f.Wind, 1e-12);
        EXPECT_TRUE(nochmals.UnklareLasten().empty());
    }
}

} // namespace
} // namespace LastenAusEingaben
