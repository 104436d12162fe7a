// Files of ours edited on the load page of an earlier planner and read back, then changed here: a
// load is never lower than its zone gives for the inputs as they are, unless it was typed; a value
// the file cannot show as typed or derived is taken at least at the zone's, after every later change,
// and the planner is told once. Troughs take the valley's shape coefficient in every country; a snow
// load typed for a flat roof abroad is refused on the load page.
#include "FruehererPlaner.h"
#include "LastenAusEingaben.h"

#include <gtest/gtest.h>

#include <cmath>

namespace LastenFruehererPlaner {
namespace {

using namespace LastenAusEingaben;
using FruehererPlaner::TBearbeitung;

double Kosinus(double Grad)
{
    return std::cos(Grad * M_PI / 180);
}

TBearbeitung Neigung(double Grad)
{
    return {TBearbeitung::Neigung, true, true, Grad};
}
TBearbeitung Radio(bool Schnee, bool Direkt)
{
    return {TBearbeitung::Radio, Schnee, Direkt, 0};
}
TBearbeitung Tippen(bool Schnee, double Wert)
{
    return {TBearbeitung::Tippen, Schnee, true, Wert};
}

// The sites of the rows: France B1 at 700 m (mu · sk 0.92 up to 30 degrees), Spain 1 at 300 m (0.6),
// Italy 1b at 300 m with the normal exposure (0.8 · 1.6852), the UK's zone 2 at 200 m with a map
// velocity of 22 m/s, country terrain, 5 km from the coast and a house of 12 m.
void Ort(TProjectData& Project, TLand Land, double Pitch)
{
    const bool uk = Land == GB;
    Setze(Project, Land, Pitch, Land == F ? 700 : uk ? 200 : 300);
    TUniversalObject* o = Project.getLastparameter<TLastParameterBase>().Object();
    switch (Land) {
    case F: TLastParameterFRA(o).SetSLZ(FszB1); break;
    case E: TLastParameterESP(o).SetSLZ(Esz1); break;
    case I:
        TLastParameterITA(o).SetSLZ(Isz1b);
        TLastParameterITA(o).SetUmgebung(Isu2);
        break;
    default: {
        const TLastParameterUK p(o);
        p.SetSLZ(UKsz2);
        p.SetVbMap(22);
        p.SetGelaendekategorie(UKgkCountry);
        p.SetAbstandZurKueste(5000);
        Project.getHausparameter().SetGebaeudehoehe(12000);
        break;
    }
    }
    LastenAbleitung::Schreiben(Project);
}

class LastenFruehererPlanerTest : public ::testing::Test
{
protected:
    // Project edited in Planer as Bearbeitungen say (Vorher first, on the records), read back.
    void ImPlaner(TProjectData& Project, FruehererPlaner::TPlaner Planer,
                  std::vector<TBearbeitung> Bearbeitungen,
                  const std::function<void(const TLastParameterBase&)>& Vorher = {})
    {
        const TLand land = Project.getProjectInfos().GetLand();
        ASSERT_TRUE(gelesen.LoadFromFile(
            dateien.ImFrueherenPlaner(Project, [&](const TLastParameterBase& L, const THausParameterList& H) {
                if (Vorher)
                    Vorher(L);
                FruehererPlaner::TSeite seite(Planer, land, L, H);
                for (const TBearbeitung& b : Bearbeitungen)
                    seite.Bearbeiten(b);
            })));
    }
    // The project's loads written as the planner that kept typed values apart but wrote no marks of
    // what it wrote left them.
    static void OhneMarken(const TLastParameterBase& L)
    {
        TPropertyList_Short* werte = L.Object()->ShortProps();
        werte->Remove_ByID(TLastParameterBase::idSchneeLastGeschrieben);
        werte->Remove_ByID(TLastParameterBase::idWindLastGeschrieben);
    }
    // The record as that planner wrote it: no typed value kept apart, no marks.
    static void VorGetrenntenWerten(const TLastParameterBase& L) { OhneGetrennteWerte(L); }
    // A change of the house here, as the house page makes it.
    void Dachneigung(double Grad)
    {
        gelesen.getHausparameter().SetDachneigung(Grad);
        LastenAbleitung::Schreiben(gelesen);
    }
    double Schnee() { return DerBerechnung(gelesen).SchneeAufDachflaeche; }
    double Wind() { return Wind(gelesen); }
    static double Wind(const TProjectData& Project)
    {
        return DerBerechnung(Project).Boeengeschwindigkeitsdruck;
    }
    // Saved and read again: the same loads, nothing told twice.
    void NochmalsGelesen(double SchneeAufDachflaeche, double Boeengeschwindigkeitsdruck)
    {
        TProjectData nochmals;
        ASSERT_TRUE(nochmals.LoadFromFile(dateien.Gespeichert(gelesen)));
        EXPECT_NEAR(DerBerechnung(nochmals).SchneeAufDachflaeche, SchneeAufDachflaeche, 1e-12);
        EXPECT_NEAR(DerBerechnung(nochmals).Boeengeschwindigkeitsdruck, Boeengeschwindigkeitsdruck, 1e-12);
        EXPECT_TRUE(nochmals.UnklareLasten().empty());
    }

    GermanProject p;
    ScriptedMessages messages;
    TDateien dateien;
    TProjectData heute;
    TProjectData gelesen;
};

// The zone's load of 59 degrees left under a direct radio clicked there without typing is the zone's
// and follows it: 0.92 · cos 15 at 15 degrees, not 1/30 of it.
TEST_F(LastenFruehererPlanerTest, AZoneLoadLeftUnderADirectRadioThereFollowsTheZone)
{
    Ort(heute, F, 30);
    ImPlaner(heute, FruehererPlaner::VorGetrenntenWerten, {Neigung(59), Radio(true, true)});
    EXPECT_NEAR(Schnee(), 0.92 / 30 * Kosinus(59), 1e-12);
    EXPECT_TRUE(gelesen.UnklareLasten().empty());
    Dachneigung(15);
    EXPECT_NEAR(Schnee(), 0.92 * Kosinus(15), 1e-12);
    EXPECT_NEAR(Schnee(), 0.8887, 5e-5);
    // At 60 degrees and more the zone's 0 is no typed 0: 30 degrees in Italy take 1.1676 again.
    TProjectData italien;
    Ort(italien, I, 30);
    ImPlaner(italien, FruehererPlaner::VorGetrenntenWerten, {Neigung(65), Radio(true, true)});
    EXPECT_EQ(Schnee(), 0);
    EXPECT_TRUE(gelesen.getLastparameter<TLastParameterBase>().GetIsSchneeLastValid());
    Dachneigung(30);
    EXPECT_NEAR(Schnee(), 1.1676, 5e-5);
    EXPECT_TRUE(gelesen.getLastparameter<TLastParameterBase>().GetIsSchneeLastValid());
}

// The load of 45 degrees left under an untyped direct radio when the pitch went to 65 there. In a file
// of ours, whose load is as this planner wrote it, the radio was never typed into and follows the
// zone. In a file of that planner, which cannot show it, it may have been typed: it is taken at 65
// degrees (the zone gives 0) and the planner is told. Either way 25 degrees take at least the zone's
// 0.6 · cos 25, and a save and read keep that without telling again.
TEST_F(LastenFruehererPlanerTest, AnUnclearLoadIsNeverBelowItsZoneAfterLaterChanges)
{
    for (const bool eigeneDatei : {true, false}) {
        SCOPED_TRACE(eigeneDatei ? "file of ours" : "file of the earlier planner");
        TProjectData projekt;
        Ort(projekt, E, 45);
        ImPlaner(projekt, FruehererPlaner::VorGetrenntenWerten, {Radio(true, true), Neigung(65)},
                 eigeneDatei ? std::function<void(const TLastParameterBase&)>() : VorGetrenntenWerten);
        EXPECT_NEAR(Schnee(), eigeneDatei ? 0 : 0.3 * Kosinus(65), 1e-12);
        ASSERT_EQ(gelesen.UnklareLasten().size(), eigeneDatei ? 0u : 1u);
        if (!eigeneDatei) {
            EXPECT_TRUE(gelesen.UnklareLasten().front().Schnee);
            EXPECT_NEAR(gelesen.UnklareLasten().front().Gespeichert, 0.3, 1e-12);
            EXPECT_EQ(gelesen.UnklareLasten().front().AusZone, 0);
        }
        Dachneigung(25);
        EXPECT_NEAR(Schnee(), 0.5438, 5e-5);
        NochmalsGelesen(0.6 * Kosinus(25), 0);
        // Typed here, it is taken as typed, below the zone's too.
        TSeite seite = Oeffne(Laender[1], gelesen, p);
        seite.SetSchneelastCustom(0.2);
        EXPECT_NEAR(Schnee(), 0.2 * Kosinus(25), 1e-12);
    }
}

// The UK's pressure at 200 m left under a direct radio when the altitude went to 300 m there, in a
// file of that planner: from then on at least the zone's, 4.296 kN/m² at 800 m with 26 m/s.
TEST_F(LastenFruehererPlanerTest, AnUnclearPressureFollowsAHigherZone)
{
    Ort(heute, GB, 30);
    TLastParameterUK(heute.getLastparameter<TLastParameterBase>().Object()).SetVbMap(26);
    LastenAbleitung::Schreiben(heute);
    const double bei200 = Wind(heute);
    ImPlaner(heute, FruehererPlaner::VorGetrenntenWerten,
             {Radio(false, true), {TBearbeitung::Gelaendehoehe, true, true, 300}}, VorGetrenntenWerten);
    EXPECT_GT(Wind(), bei200);
    ASSERT_EQ(gelesen.UnklareLasten().size(), 1u);
    EXPECT_FALSE(gelesen.UnklareLasten().front().Schnee);
    EXPECT_NEAR(gelesen.UnklareLasten().front().Gespeichert, bei200, 1e-12);
    gelesen.getLastparameter<TLastParameterBase>().SetGelaendehoeheInM(800);
    LastenAbleitung::Schreiben(gelesen);
    const double qp = 0.613 * std::pow(26 * 1.8, 2) / 1000 * 3.2;
    EXPECT_NEAR(Wind(), qp, 1e-12);
    EXPECT_NEAR(qp, 4.296, 5e-4);
}

// Files of the planner that kept typed values apart but wrote no marks, retyped in the planner before
// it: the retyped value is the typed one, also below the zone's; a zone file typed there may have been
// typed or left behind, and is taken at least at its zone's, told. Spain 1 at 300 m on 30 degrees.
TEST_F(LastenFruehererPlanerTest, FilesWithoutMarksRetypedInAnEarlierPlannerKeepWhatWasTyped)
{
    const struct
    {
        const char* Name;
        std::function<void(TSeite&)> Heute;
        std::vector<TBearbeitung> Dort;
        double SchneeLast, Wind;
        bool Erzaehlt;
    } faelle[] = {
        {"snow 1.0 retyped 1.5",
         [](TSeite& S) {
             S.SchneeRadioCustom();
             S.SetSchneelastCustom(1.0);
         },
         {Tippen(true, 1.5)},
         1.5,
         0,
         false},
        {"wind 0.80 retyped 1.10",
         [](TSeite& S) {
             S.WindRadioCustom();
             S.SetWindlastCustom(0.80);
         },
         {Tippen(false, 1.10)},
         0.6,
         1.10,
         false},
        {"zone file typed 0.9", [](TSeite&) {}, {Radio(true, true), Tippen(true, 0.9)}, 0.9, 0, true},
        {"snow 2.0 retyped 0.3 below the zone",
         [](TSeite& S) {
             S.SchneeRadioCustom();
             S.SetSchneelastCustom(2.0);
         },
         {Tippen(true, 0.3)},
         0.3,
         0,
         false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        TProjectData projekt;
        Ort(projekt, E, 30);
        {
            TSeite page = Oeffne(Laender[1], projekt, p);
            f.Heute(page);
        }
        ImPlaner(projekt, FruehererPlaner::VorGetrenntenWerten, f.Dort, OhneMarken);
        EXPECT_NEAR(DerBerechnung(gelesen).Datensatz.SchneeLast, f.SchneeLast, 1e-12);
        EXPECT_NEAR(Schnee(), f.SchneeLast * Kosinus(30), 1e-12);
        EXPECT_NEAR(Wind(), f.Wind, 1e-12);
        EXPECT_EQ(gelesen.UnklareLasten().size(), f.Erzaehlt ? 1u : 0u);
        NochmalsGelesen(f.SchneeLast * Kosinus(30), f.Wind);
    }
    // The rows of the issue on the slope of 30 degrees.
    EXPECT_NEAR(1.5 * Kosinus(30), 1.2990, 5e-5);
}

// A value typed here, which the planner before the kept input mode put back on its zone when it
// opened the file: the higher of the typed value and the zone's, told.
TEST_F(LastenFruehererPlanerTest, ATypedValuePutOnItsZoneThereTakesTheHigherOfBoth)
{
    Ort(heute, E, 30);
    {
        TSeite page = Oeffne(Laender[1], heute, p);
        page.SchneeRadioCustom();
        page.SetSchneelastCustom(1.0);
    }
    ImPlaner(heute, FruehererPlaner::VorEingabeart, {Neigung(20)});
    EXPECT_NEAR(Schnee(), 1.0 * Kosinus(20), 1e-12);
    ASSERT_EQ(gelesen.UnklareLasten().size(), 1u);
    EXPECT_NEAR(gelesen.UnklareLasten().front().Gespeichert, 1.0, 1e-12);
    EXPECT_NEAR(gelesen.UnklareLasten().front().AusZone, 0.6, 1e-12);
}

// Troughs of 30 to 75 degrees take the valley's shape coefficient 1.6 in every country; below 30
// degrees Spain, Italy and the UK take 0.8 + 0.8 alpha / 30, Germany and France 1.6 as before.
TEST_F(LastenFruehererPlanerTest, TroughsTakeTheValleysShapeCoefficient)
{
    const struct
    {
        TLand Land;
        double Neigung, Mu;
    } faelle[] = {
        {D, 30, 1.6},  {D, 45, 1.6},   {D, 60, 1.6},  {D, 65, 1.6},  {D, 75, 1.6},  {D, 15, 1.6},
        {F, 30, 1.6},  {F, 45, 1.6},   {F, 60, 1.6},  {F, 65, 1.6},  {F, 75, 1.6},  {F, 15, 1.6},
        {E, 30, 1.6},  {E, 45, 1.6},   {E, 60, 1.6},  {E, 65, 1.6},  {E, 75, 1.6},  {E, 15, 1.2},
        {I, 30, 1.6},  {I, 45, 1.6},   {I, 60, 1.6},  {I, 65, 1.6},  {I, 75, 1.6},  {I, 15, 1.2},
        {GB, 30, 1.6}, {GB, 45, 1.6},  {GB, 60, 1.6}, {GB, 65, 1.6}, {GB, 75, 1.6}, {GB, 15, 1.2},
        {E, 0, 0.8},   {I, 22.5, 1.4},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.Land << " " << f.Neigung);
        TProjectData projekt;
        Ort(projekt, f.Land == D ? F : f.Land, f.Neigung);
        projekt.getProjectInfos().SetLand(f.Land);
        projekt.getHausparameter().SetDachtyp(dtTrogdach);
        const LastenAbleitung::TLastwerte w = LastenAbleitung::AusZonen(
            f.Land, projekt.getLastparameter<TLastParameterBase>(), projekt.getHausparameter());
        EXPECT_NEAR(w.SchneeFormbeiwert, f.Mu, 1e-12);
    }
    // A 45 degree trough in Italy: 1.6 · 1.6852 on the plan, the cosine of 45 on the slope.
    TProjectData italien;
    Ort(italien, I, 45);
    italien.getHausparameter().SetDachtyp(dtTrogdach);
    LastenAbleitung::Schreiben(italien);
    const double sk = 1.35 * (1 + std::pow(300.0 / 602, 2));
    EXPECT_NEAR(DerBerechnung(italien).Datensatz.SchneeFormbeiwert, 1.6, 1e-12);
    EXPECT_NEAR(DerBerechnung(italien).SchneeAufDachflaeche, 1.6 * sk * Kosinus(45), 1e-12);
}

// A trough file of an earlier planner abroad, whose snow load followed the pitch alone, follows its
// zone: the valley's load is taken without a message.
TEST_F(LastenFruehererPlanerTest, AnEarlierTroughZoneFileTakesTheValley)
{
    Ort(heute, I, 45);
    heute.getHausparameter().SetDachtyp(dtTrogdach);
    LastenAbleitung::Schreiben(heute);
    ImPlaner(heute, FruehererPlaner::VorGetrenntenWerten, {Radio(true, true)});
    const double sk = 1.35 * (1 + std::pow(300.0 / 602, 2));
    EXPECT_NEAR(Schnee(), 1.6 * sk * Kosinus(45), 1e-12);
    EXPECT_TRUE(gelesen.UnklareLasten().empty());
}

// A snow load typed for a flat roof abroad is refused on the load page, which says what to choose
// instead; the snow load stays invalid, so the calculation is not asked.
TEST_F(LastenFruehererPlanerTest, ASnowLoadTypedForAFlatRoofAbroadIsRefusedOnThePage)
{
    for (const TLandFall& land : Laender) {
        if (land.Land == D)
            continue;
        SCOPED_TRACE(land.Name);
        TProjectData projekt;
        Ort(projekt, land.Land, 0);
        projekt.getHausparameter().SetDachtyp(dtFlachdach);
        TSeite page = Oeffne(land, projekt, p);
        page.SchneeRadioCustom();
        messages.collector.messages.clear();
        page.SetSchneelastCustom(1.0);
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_TRUE(messages.messages().front().contains(QStringLiteral("Flachdach")));
        EXPECT_TRUE(messages.messages().front().contains(QStringLiteral("geneigtes Dach")));
        const TLastParameterBase L = projekt.getLastparameter<TLastParameterBase>();
        EXPECT_FALSE(L.HatSchneeLastGetippt());
        EXPECT_FALSE(L.GetIsSchneeLastValid());
    }
}

} // namespace
} // namespace LastenFruehererPlaner

namespace LastenFruehererPlaner {
namespace {

using namespace LastenAusEingaben;
using FruehererPlaner::TBearbeitung;

QString DateiDesPlaners(const char* Name)
{
    return QStringLiteral(TALBRIX_INPUT_TEST_DATA "/fruehere-planer/") + QLatin1String(Name);
}

// The load record of a file as it lies on disk, unread by the project.
struct TRohdatei
{
    explicit TRohdatei(const QString& Datei)
    {
        int version = 0;
        EXPECT_TRUE(Liste.LoadFrom_FileEx(Datei, QString(), version, false));
    }
    TLastParameterBase Lasten() const
    {
        return TLastParameterBase(Liste.SearchObjectByTypID(TProjectData::TypLastparameter, true));
    }
    TUniversalList Liste;
};

// The models of the earlier planners write what the files those planners wrote hold: the loads and
// the input mode of each (none where the planner kept none). Each starts from the record the planner
// had: a zone at 45 degrees of its own (Spain 1, Italy 1b with the normal exposure, France B1 and
// Germany 2 at 300 m, the UK's zone 2 at 200 m), the direct radio clicked without typing and the
// pitch set to 0; or a Spanish file of ours on 30 degrees, retyped there.
TEST(LastenFruehererPlanerModell, TheModelsWriteWhatTheEarlierPlannersFilesHold)
{
    GermanProject p;
    ScriptedMessages messages;
    TDateien dateien;
    const auto eigeneZone = [](TLand Land) {
        return [=](TProjectData& Project) {
            Setze(Project, Land, 45, Land == GB ? 200 : 300);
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
            case GB: TLastParameterUK(o).SetSLZ(UKsz2); break;
            }
            LastenAbleitung::Schreiben(Project);
        };
    };
    // The fields the planner did not know are not in its own files; the German manual mode put both
    // sections on direct entry, and the snow went back to its zone.
    const auto eigeneDatei = [](TLand Land, bool OhneEingabeart) {
        return [=](const TLastParameterBase& L) {
            TPropertyList_Short* werte = L.Object()->ShortProps();
            for (const std::int32_t id : {80023, 80024, 80025, 80026, 80027, 80028})
                werte->Remove_ByID(id);
            if (Land == D)
                L.SetWindEingabe(leDirekt);
            if (OhneEingabeart) {
                werte->Remove_ByID(TLastParameterBase::idSchneeEingabe);
                werte->Remove_ByID(TLastParameterBase::idWindEingabe);
            }
        };
    };
    const auto unsere = [&p](std::function<void(TSeite&)> Heute) {
        return [&p, Heute](TProjectData& Project) {
            Setze(Project, E, 30, 300);
            TLastParameterESP(Project.getLastparameter<TLastParameterBase>().Object()).SetSLZ(Esz1);
            LastenAbleitung::Schreiben(Project);
            TSeite page = Oeffne(Laender[1], Project, p);
            Heute(page);
        };
    };
    const TBearbeitung radio{TBearbeitung::Radio, true, true, 0}, flach{TBearbeitung::Neigung, true, true, 0};
    const struct
    {
        const char* Datei;
        FruehererPlaner::TPlaner Planer;
        TLand Land;
        std::function<void(TProjectData&)> Start;
        std::vector<TBearbeitung> Bearbeitungen;
        std::function<void(const TLastParameterBase&)> Vorher = [](const TLastParameterBase&) {};
    } faelle[] = {
        {"radio-E.tbs",
         FruehererPlaner::VorGetrenntenWerten,
         E,
         eigeneZone(E),
         {radio, flach},
         eigeneDatei(E, false)},
        {"radio-I.tbs",
         FruehererPlaner::VorGetrenntenWerten,
         I,
         eigeneZone(I),
         {radio, flach},
         eigeneDatei(I, false)},
        {"radio-F.tbs",
         FruehererPlaner::VorGetrenntenWerten,
         F,
         eigeneZone(F),
         {radio, flach},
         eigeneDatei(F, false)},
        {"radio-GB.tbs",
         FruehererPlaner::VorGetrenntenWerten,
         GB,
         eigeneZone(GB),
         {radio, flach},
         eigeneDatei(GB, false)},
        {"radio-D.tbs",
         FruehererPlaner::VorGetrenntenWerten,
         D,
         eigeneZone(D),
         {radio, flach},
         eigeneDatei(D, false)},
        {"radio-ohne-eingabeart-E.tbs",
         FruehererPlaner::VorEingabeart,
         E,
         eigeneZone(E),
         {radio, flach},
         eigeneDatei(E, true)},
        {"radio-ohne-eingabeart-I.tbs",
         FruehererPlaner::VorEingabeart,
         I,
         eigeneZone(I),
         {radio, flach},
         eigeneDatei(I, true)},
        {"radio-ohne-eingabeart-F.tbs",
         FruehererPlaner::VorEingabeart,
         F,
         eigeneZone(F),
         {radio, flach},
         eigeneDatei(F, true)},
        {"radio-ohne-eingabeart-GB.tbs",
         FruehererPlaner::VorEingabeart,
         GB,
         eigeneZone(GB),
         {radio, flach},
         eigeneDatei(GB, true)},
        {"radio-ohne-eingabeart-D.tbs",
         FruehererPlaner::VorEingabeart,
         D,
         eigeneZone(D),
         {radio, flach},
         eigeneDatei(D, true)},
        {"schnee-1,5.tbs",
         FruehererPlaner::VorGetrenntenWerten,
         E,
         unsere([](TSeite& S) {
             S.SchneeRadioCustom();
             S.SetSchneelastCustom(1.0);
         }),
         {{TBearbeitung::Tippen, true, true, 1.5}}},
        {"wind-1,10.tbs",
         FruehererPlaner::VorGetrenntenWerten,
         E,
         unsere([](TSeite& S) {
             S.WindRadioCustom();
             S.SetWindlastCustom(0.80);
         }),
         {{TBearbeitung::Tippen, false, true, 1.10}}},
        {"zone-0,9.tbs",
         FruehererPlaner::VorGetrenntenWerten,
         E,
         unsere([](TSeite&) {}),
         {radio, {TBearbeitung::Tippen, true, true, 0.9}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Datei);
        TProjectData start;
        f.Start(start);
        TRohdatei modell(
            dateien.ImFrueherenPlaner(start, [&](const TLastParameterBase& L, const THausParameterList& H) {
                f.Vorher(L);
                FruehererPlaner::TSeite seite(f.Planer, f.Land, L, H);
                for (const TBearbeitung& b : f.Bearbeitungen)
                    seite.Bearbeiten(b);
            }));
        const TRohdatei datei(DateiDesPlaners(f.Datei));
        const TLastParameterBase soll = datei.Lasten(), ist = modell.Lasten();
        EXPECT_NEAR(ist.GetSchneeLast(), soll.GetSchneeLast(), 1e-9);
        EXPECT_NEAR(ist.GetBoeengeschwindigkeitsdruck(), soll.GetBoeengeschwindigkeitsdruck(), 1e-9);
        EXPECT_EQ(int(ist.GetSchneeEingabe()), int(soll.GetSchneeEingabe()));
        EXPECT_EQ(int(ist.GetWindEingabe()), int(soll.GetWindEingabe()));
    }
}

} // namespace
} // namespace LastenFruehererPlaner
