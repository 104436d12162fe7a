// The judge of every offered configuration over a set of generated roofs: what the layout lays is
// what the proofs proved. For every configuration offered and every zone, each fastener gap laid on
// a rail that carries fasteners is at most the spacing the zone's proof admitted for it (its count
// times the spacing it was counted in), and each rail overhang is at most the zone's admissible one.
// The roofs vary the form (the samples, a hip face steeper and flatter than the main roof), the
// pitch, the rafter and purlin spacings, one and two layers; the catalogue offers hooks and bolts.
#include "CADUtilities.h"
#include "CalcTestSupport.h"
#include "ListImage.h"
#include "Materialbestimmung.h"
#include "ZonenNachweise.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr double Toleranz = 1e-6; // mm

double TanGrad(double Grad)
{
    return std::tan(Grad * std::numbers::pi / 180.0);
}

TKonfBereich ZoneBei(const TPlanungsParameterList& K, const TPoint3D& P)
{
    return Materialbestimmung::GetBereichForPoint(
        QPoint(static_cast<int>(std::trunc(P.x)), static_cast<int>(std::trunc(P.y))), K);
}

// The fastener spacing a zone's proof admitted on the rail that carries the fasteners: the count of
// its three limits times the spacing it counted in (the cross rail's support spacing of a two-layer
// or cross-rail system, else the roof's support spacing).
double BewiesenerAbstand(const TPlanungsParameterList& K, const THausParameterList& Haus,
                         const TKonfBereich& Z)
{
    const std::int32_t N = std::max({1, std::min({Z.GetHakenAbstand_ltHaken(), Z.GetHakenAbstand_ltSchiene(),
                                                  Z.GetHakenAbstand_ltDurchbiegung()})});
    const double s =
        K.GetKreuzSchienenTyp() ? Z.GetNachweisAbstandXRail() : ZonenNachweise::Groessen(Haus, K).u;
    return N * s;
}

struct TVerstoss
{
    int Konfiguration;
    QString Was;
};

// Checks one rail: its fasteners in their order along it, each gap against the proofs of the zones
// of both its ends, each end's overhang against its zone's admissible overhang. The module rails of a
// two-layer system hold the cross connectors, whose gaps are the cross rails' spacing: only their
// overhangs are checked here.
void PruefeSchiene(const TPlanungsParameterList& K, const THausParameterList& Haus, const TSchiene& Schiene,
                   bool Kreuz, int Index, std::vector<TVerstoss>& Verstoesse)
{
    const bool befestigt = Kreuz || !K.GetKreuzSchienenTyp();
    const THakenKoords haken = Schiene.GetBefestigerKoords();
    if (!haken || haken.Count() == 0)
        return;
    const TPoint3D A = Schiene.GetSchienenKoords().GetP1();
    const TPoint3D B = Schiene.GetSchienenKoords().GetP2();
    const double laenge = CADUtilities::Distance(A, B);
    std::vector<std::pair<double, TPoint3D>> entlang;
    for (int j = 0; j < haken.Count(); ++j) {
        const TPoint3D P = haken.getHakenKoord(j).GetP1();
        entlang.push_back({CADUtilities::Distance(A, P), P});
    }
    std::sort(entlang.begin(), entlang.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t j = 1; befestigt && j < entlang.size(); ++j) {
        const double luecke = CADUtilities::Distance(entlang[j - 1].second, entlang[j].second);
        for (const TPoint3D& ende : {entlang[j - 1].second, entlang[j].second}) {
            const TKonfBereich zone = ZoneBei(K, ende);
            if (!zone)
                continue;
            const double bewiesen = BewiesenerAbstand(K, Haus, zone);
            if (luecke > bewiesen + Toleranz)
                Verstoesse.push_back({Index, QStringLiteral("%1 gap %2 mm in zone %3, proved %4 mm")
                                                 .arg(Kreuz ? "cross rail" : "rail")
                                                 .arg(luecke, 0, 'f', 1)
                                                 .arg(zone.GetBezeichnung())
                                                 .arg(bewiesen, 0, 'f', 1)});
        }
    }
    // Overhangs in whole millimetres, as the layout measures them.
    const auto kragarm = [&](const TPoint3D& Ende, double Kragarm) {
        const TKonfBereich zone = ZoneBei(K, Ende);
        if (!zone)
            return;
        const double zulaessig = (Kreuz ? zone.GetMaxKragArmXRail() : zone.GetMaxKragArmRail()) * 1000.0;
        if (std::trunc(Kragarm) > zulaessig + Toleranz)
            Verstoesse.push_back({Index, QStringLiteral("%1 overhang %2 mm in zone %3, admissible %4 mm")
                                             .arg(Kreuz ? "cross rail" : "rail")
                                             .arg(Kragarm, 0, 'f', 1)
                                             .arg(zone.GetBezeichnung())
                                             .arg(zulaessig, 0, 'f', 1)});
    };
    kragarm(A, entlang.front().first);
    kragarm(B, laenge - entlang.back().first);
}

struct TDach
{
    const char* Name;
    std::function<std::unique_ptr<TProjectData>()> Erzeuge;
};

// A sample with its face at another pitch, its fields kept in plan and lifted onto the face.
std::unique_ptr<TProjectData> Geneigt(const QString& Sample, double Neigung)
{
    std::unique_ptr<TProjectData> projekt = LoadSample(Sample);
    const THausParameterList haus = projekt->getHausparameter();
    haus.SetDachneigung(Neigung);
    const bool pult = haus.GetDachtyp() == dtPultdach;
    const double first = pult ? haus.GetGebaeudebreite() / 2 : 0.0;
    const TModulFelder felder = projekt->getPlanungsparameter().GetModulFelder();
    for (int i = 0; i < felder.Count(); ++i) {
        const TKoord feld = felder.getItem(i).GetPVFeldSize();
        for (const bool erster : {true, false}) {
            TPoint3D p = erster ? feld.GetP1() : feld.GetP2();
            p.z = haus.GetGebaeudehoehe() - (first - p.y) * TanGrad(Neigung);
            erster ? feld.SetP1(p) : feld.SetP2(p);
        }
    }
    return projekt;
}

// Member spacings, fastening kind and layers of a project, laid anew.
struct TTragwerk
{
    double Sparren = 0.0; // 0: as the sample has it
    TBefestigungsArt Art = baSparren;
    double Pfetten = 0.0;
    bool EineLage = false; // the two-layer sample as a one-layer cross-rail system
};

std::unique_ptr<TProjectData> Verlegt(std::unique_ptr<TProjectData> Projekt, const TTragwerk& T)
{
    const THausParameterList haus = Projekt->getHausparameter();
    if (T.Sparren > 0.0)
        haus.SetSparrenAbstand(T.Sparren);
    haus.SetBefestigungsArt(T.Art);
    if (T.Pfetten > 0.0)
        haus.SetPfettenAbstand(T.Pfetten);
    const TPlanungsParameterList planung = Projekt->getPlanungsparameter();
    if (T.EineLage) {
        planung.SetZweilagig(false);
        planung.SetModulausrichtung(marHorizontal);
        planung.SetSchienenausrichtung(sarHorizontal);
    }
    planung.CreateAllMaterials(haus);
    return Projekt;
}

TDach Fall(const char* Name, const QString& Sample, double Neigung, const TTragwerk& T)
{
    return {Name, [=] { return Verlegt(Neigung > 0.0 ? Geneigt(Sample, Neigung) : LoadSample(Sample), T); }};
}

// The sample's field moved onto the hip face of a roof of the main pitch.
TDach Walmflaeche(const char* Name, const QString& Sample, double Dachneigung, double Walmneigung,
                  const TTragwerk& T)
{
    return {Name, [=] {
                std::unique_ptr<TProjectData> projekt = LoadSample(Sample);
                AufDieWalmflaeche(*projekt, Dachneigung, Walmneigung);
                return Verlegt(std::move(projekt), T);
            }};
}

// The roofs of the sweep. Rows that once failed stay as rows of their own.
std::vector<TDach> Daecher()
{
    std::vector<TDach> d;
    for (const double sparren : {350.0, 600.0, 800.0}) {
        const TTragwerk t{sparren};
        d.push_back(Fall("gable", GableSample, 0, t));
        d.push_back(Fall("gable 45", GableSample, 45, t));
        d.push_back(Fall("hip", HipSample, 0, t));
        d.push_back(Fall("two layers", MonoPitchSample, 0, t));
        d.push_back(Fall("two layers 55", MonoPitchSample, 55, t));
        d.push_back(Fall("cross rails", MonoPitchSample, 0, {sparren, baSparren, 0, true}));
        d.push_back(Walmflaeche("two layers on a hip face 30/45", MonoPitchSample, 30, 45, t));
        d.push_back(Walmflaeche("two layers on a hip face 30/20", MonoPitchSample, 30, 20, t));
        d.push_back(Walmflaeche("hip face 30/45", GableSample, 30, 45, t));
        d.push_back(Walmflaeche("hip face 30/20", GableSample, 30, 20, t));
    }
    for (const double pfetten : {900.0, 1400.0}) {
        const TTragwerk t{0, baPfetten, pfetten};
        d.push_back(Fall("gable on purlins", GableSample, 0, t));
        d.push_back(Walmflaeche("hip face 30/45 on purlins", GableSample, 30, 45, t));
    }
    // The two-layer sample's bolts laid along the cross rails further apart than proved.
    d.push_back(Fall("two layers 30", MonoPitchSample, 30, {600}));
    d.push_back(Fall("two layers 30", MonoPitchSample, 30, {700}));
    d.push_back(Fall("two layers 60", MonoPitchSample, 60, {}));
    d.push_back(Fall("two layers", MonoPitchSample, 0, {400}));
    return d;
}

} // namespace

TEST(VerlegtWieBewiesen, EveryLaidGapAndOverhangIsWithinItsProof)
{
    TCalcFolders folders;
    int angeboten = 0;
    for (const TDach& dach : Daecher()) {
        const std::unique_ptr<TProjectData> projekt = dach.Erzeuge();
        const THausParameterList haus = projekt->getHausparameter();
        SCOPED_TRACE(QStringLiteral("%1, rafters %2, purlins %3, fastening %4")
                         .arg(QLatin1String(dach.Name))
                         .arg(haus.GetSparrenAbstand())
                         .arg(haus.GetPfettenAbstand())
                         .arg(haus.GetBefestigungsArt())
                         .toStdString());
        TNoProgress progress;
        TUniversalList liste;
        ASSERT_EQ(liste.LoadFrom_OleVariant(SolarCalculation::CalcAllPosibilities(
                                                SolarCalculation::RequestPackage(*projekt), 1, 0, progress),
                                            QString()),
                  ListImage::lrRead);
        const TKonfigurationen konfigurationen(&liste);
        std::vector<TVerstoss> verstoesse;
        for (int i = 0; i < konfigurationen.Count(); ++i) {
            const TPlanungsParameterList k = konfigurationen.getItem(i);
            if (k.GetValidState() == vsInvalid)
                continue;
            ++angeboten;
            for (const bool kreuz : {false, true}) {
                const TSchienen schienen = kreuz ? k.GetKreuzSchienen() : k.GetSchienen();
                for (int s = 0; schienen && s < schienen.Count(); ++s)
                    PruefeSchiene(k, haus, schienen.getSchiene(s), kreuz, i, verstoesse);
            }
        }
        for (const TVerstoss& v : verstoesse) {
            const TPlanungsParameterList k = konfigurationen.getItem(v.Konfiguration);
            const QString befestiger = k.GetRoofHookTyp() ? k.GetRoofHookTyp<TRoofHook>().GetItemNo()
                                                          : k.GetHangerboltTyp<THangerBolt>().GetItemNo();
            ADD_FAILURE() << befestiger.toStdString() << " on "
                          << k.GetSchienenTyp<TBaseRail>().GetRailName().toStdString() << ": "
                          << v.Was.toStdString();
        }
    }
    EXPECT_GT(angeboten, 0);
}
