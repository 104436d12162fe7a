// The judge of every offered configuration over a set of generated roofs: what the layout lays is
// what the proofs proved. For every configuration offered and every zone, each fastener gap laid on
// a rail that carries fasteners and each cross connector gap laid on a module rail of a two-layer
// system is at most the spacing the zone's proof admitted for it (its count times the spacing it was
// counted in), each rail overhang is at most the zone's admissible one, and the width of module rail
// each cross connector hands to its cross rail (half the gap to the next connector on either side,
// or all the module rail runs on beyond the outermost) is at most the width the zone's cross rails
// were proved with (their load factor times half the module length). Every module lies on its rails:
// each clamp lies on its rail with a clamp's end distance of rail beyond it, and each module has a
// clamp at both clamped edges on both its clamping lines. A configuration the calculation refuses for
// a laid member beyond its proof has such a member by the judge's reading. The roofs vary the form
// (the samples, a hip face steeper and flatter than the main roof), the pitch, the rafter, rib and
// purlin spacings, one and two layers; the catalogue offers hooks and bolts.
#include "CADUtilities.h"
#include "CalcTestSupport.h"
#include "ListImage.h"
#include "Materialbestimmung.h"
#include "PropertyParameters.h"
#include "UrteilDesVerlegten.h"
#include "ZonenNachweise.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double Toleranz = 1e-6; // mm
// The layout lays cross connectors at whole millimetres in plan: gaps and widths between them may
// come out a millimetre off what was proved.
constexpr double Rundung = 1.0; // mm

double TanGrad(double Grad)
{
    return std::tan(Grad * std::numbers::pi / 180.0);
}

TKonfBereich ZoneBei(const TPlanungsParameterList& K, const TPoint3D& P)
{
    return Materialbestimmung::GetBereichForPoint(
        QPoint(static_cast<int>(std::trunc(P.x)), static_cast<int>(std::trunc(P.y))), K);
}

// The spacing a zone's proof admitted: the count of its three limits times the spacing it counted
// in. For the fasteners that is the cross rail's support spacing of a two-layer or cross-rail system,
// else the roof's support spacing; for the cross connectors the module rail's support spacing.
double BewiesenerAbstand(const TPlanungsParameterList& K, const THausParameterList& Haus,
                         const TKonfBereich& Z, bool Kreuzverbinder)
{
    if (Kreuzverbinder)
        return std::max({1, std::min({Z.GetXStoneAbstand_ltXStone(), Z.GetXStoneAbstand_ltSchiene(),
                                      Z.GetXStoneAbstand_ltDurchbiegung()})})
               * Z.GetNachweisAbstandRail();
    const std::int32_t N = std::max({1, std::min({Z.GetHakenAbstand_ltHaken(), Z.GetHakenAbstand_ltSchiene(),
                                                  Z.GetHakenAbstand_ltDurchbiegung()})});
    const double s =
        K.GetKreuzSchienenTyp() ? Z.GetNachweisAbstandXRail() : ZonenNachweise::Groessen(Haus, K).u;
    return N * s;
}

// Checks one rail: its fasteners in their order along it, each gap against the proofs of the zones
// of both its ends, each end's overhang against its zone's admissible overhang. The module rails of a
// two-layer system hold the cross connectors, whose gaps are checked against the connectors' proof.
void PruefeSchiene(const TPlanungsParameterList& K, const THausParameterList& Haus, const TSchiene& Schiene,
                   bool Kreuz, std::vector<QString>& Verstoesse)
{
    const bool kreuzverbinder = !Kreuz && K.GetKreuzSchienenTyp();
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
    for (size_t j = 1; j < entlang.size(); ++j) {
        const double luecke = CADUtilities::Distance(entlang[j - 1].second, entlang[j].second);
        for (const TPoint3D& ende : {entlang[j - 1].second, entlang[j].second}) {
            const TKonfBereich zone = ZoneBei(K, ende);
            if (!zone)
                continue;
            const double bewiesen = BewiesenerAbstand(K, Haus, zone, kreuzverbinder);
            // A zone without a proof of the gap admits none: every gap is beyond it.
            if (luecke > bewiesen + Rundung)
                Verstoesse.push_back(QStringLiteral("%1 gap %2 mm in zone %3, proved %4 mm")
                                         .arg(Kreuz            ? "cross rail"
                                              : kreuzverbinder ? "cross connector"
                                                               : "rail")
                                         .arg(luecke, 0, 'f', 1)
                                         .arg(zone.GetBezeichnung())
                                         .arg(bewiesen, 0, 'f', 1));
        }
    }
    // The width each cross connector hands to its cross rail, measured along the module rail.
    if (kreuzverbinder) {
        const TPoint3D richtung = (B - A) * (1.0 / laenge);
        std::vector<double> d;
        for (const auto& [abstand, P] : entlang)
            d.push_back(CADUtilities::DotProduct(P - A, richtung));
        for (size_t j = 0; j < entlang.size(); ++j) {
            const double breite = (j == 0 ? d[j] : (d[j] - d[j - 1]) / 2)
                                  + (j + 1 == d.size() ? laenge - d[j] : (d[j + 1] - d[j]) / 2);
            const TKonfBereich zone = ZoneBei(K, entlang[j].second);
            if (!zone)
                continue;
            const double bewiesen = zone.GetNachweisLastfaktorXRail() * K.GetModultyp().GetLaengeMM() / 2;
            if (breite > bewiesen + Rundung)
                Verstoesse.push_back(
                    QStringLiteral("cross rail carries %1 mm of module rail in zone %2, proved %3 mm")
                        .arg(breite, 0, 'f', 1)
                        .arg(zone.GetBezeichnung())
                        .arg(bewiesen, 0, 'f', 1));
        }
    }
    // Overhangs in whole millimetres, as the layout measures them.
    const auto kragarm = [&](const TPoint3D& Ende, double Kragarm) {
        const TKonfBereich zone = ZoneBei(K, Ende);
        if (!zone)
            return;
        const double zulaessig = (Kreuz ? zone.GetMaxKragArmXRail() : zone.GetMaxKragArmRail()) * 1000.0;
        if (std::trunc(Kragarm) > zulaessig + Toleranz)
            Verstoesse.push_back(QStringLiteral("%1 overhang %2 mm in zone %3, admissible %4 mm")
                                     .arg(Kreuz ? "cross rail" : "rail")
                                     .arg(Kragarm, 0, 'f', 1)
                                     .arg(zone.GetBezeichnung())
                                     .arg(zulaessig, 0, 'f', 1));
    };
    kragarm(A, entlang.front().first);
    kragarm(B, laenge - entlang.back().first);
}

// A clamp needs this much rail beyond it (an end clamp is laid so far inside its rail's end); a
// middle clamp on a rail down the slope sits this far beside the rail's axis.
constexpr double Klemmenrand = 9.0;    // mm
constexpr double NebenDerAchse = 15.0; // mm
// A module's clamps sit outside its edges: at most this far (an end clamp, 25 mm beyond the module
// less its distance from the rail's end); a middle clamp in the 20 mm gap between two modules.
constexpr double KlemmeVorDerKante = 16.0; // mm

// A point's place along a line through A in the unit direction U, and its distance from the line.
struct TAmStrahl
{
    double Entlang = 0.0;
    double Quer = 0.0;
};
TAmStrahl AmStrahl(const TPoint3D& A, const TPoint3D& U, const TPoint3D& P)
{
    const TPoint3D d = P - A;
    const double entlang = CADUtilities::DotProduct(d, U);
    const TPoint3D quer = d - U * entlang;
    return {entlang, std::sqrt(CADUtilities::DotProduct(quer, quer))};
}

struct TKlemme
{
    TPoint3D P;
    bool Ende = false;
};

std::vector<TKlemme> Klemmen(const TSchiene& Schiene)
{
    std::vector<TKlemme> k;
    const TModuleEndClampKoords enden = Schiene.GetModuleEndClampKoords();
    for (int i = 0; enden && i < enden.Count(); ++i)
        k.push_back({enden.getKoord(i).GetP1(), true});
    const TModuleClampKoords mitten = Schiene.GetModuleClampKoords();
    for (int i = 0; mitten && i < mitten.Count(); ++i)
        k.push_back({mitten.getKoord(i).GetP1(), false});
    return k;
}

// Every module lies on its rails: each clamp lies on the rail that holds it, with a clamp's end
// distance of rail beyond it, and each visible module has, on both its clamping lines (a quarter and
// three quarters across the rails) and at both its clamped edges, a clamp just outside that edge.
void PruefeModule(const TPlanungsParameterList& K, const THausParameterList& Haus,
                  std::vector<QString>& Verstoesse)
{
    const TModulAusrichtung ausrichtung = K.GetModulausrichtung();
    if (ausrichtung == marDoppeltQuer)
        return;
    const bool kurz = K.GetUseKlemmungKurzeSeite() && K.GetModultyp().GetAnDerKurzenSeiteBelastbar();
    const bool reihen = (ausrichtung == marVertikal) != kurz;
    const TSchienen schienen = K.GetSchienen();
    std::vector<TPoint3D> alle;
    for (int s = 0; schienen && s < schienen.Count(); ++s) {
        const TSchiene schiene = schienen.getSchiene(s);
        const TPoint3D A = schiene.GetSchienenKoords().GetP1();
        const TPoint3D B = schiene.GetSchienenKoords().GetP2();
        const double laenge = CADUtilities::Distance(A, B);
        for (const TKlemme& k : Klemmen(schiene)) {
            alle.push_back(k.P);
            const TAmStrahl a = AmStrahl(A, (B - A) * (1.0 / laenge), k.P);
            const double rand = std::min(a.Entlang, laenge - a.Entlang);
            if (a.Quer > NebenDerAchse + Toleranz || rand < Klemmenrand - Toleranz)
                Verstoesse.push_back(QStringLiteral("%1 clamp at (%2, %3) lies %4 mm beside and %5 mm inside "
                                                    "the end of its rail from x %6 to %7")
                                         .arg(k.Ende ? "end" : "middle")
                                         .arg(k.P.x, 0, 'f', 1)
                                         .arg(k.P.y, 0, 'f', 1)
                                         .arg(a.Quer, 0, 'f', 1)
                                         .arg(rand, 0, 'f', 1)
                                         .arg(A.x, 0, 'f', 1)
                                         .arg(B.x, 0, 'f', 1));
        }
    }
    const double w = Haus.GetModulflaechenNeigung() * std::numbers::pi / 180.0;
    const TPoint3D hangab{0, -std::cos(w), -std::sin(w)};
    const double X = K.GetModulXLength();
    const double S = K.GetModulYZLength();
    // Along the rails, and across them from the module's upper left corner to its clamping lines.
    const TPoint3D u = reihen ? TPoint3D{1, 0, 0} : hangab;
    const TPoint3D quer = reihen ? hangab * S : TPoint3D{X, 0, 0};
    const double lang = reihen ? X : S;
    const TModulStraenge straenge = K.GetModulstraenge();
    for (int i = 0; i < straenge.Count(); ++i) {
        const TModulKoords strang = straenge.getModulStrang(i);
        for (int m = 0; m < strang.Count(); ++m) {
            const TKoord modul = strang.getModulKoord(m);
            if (modul.GetTransparent())
                continue;
            for (const double k : {0.25, 0.75})
                for (const bool anfang : {true, false}) {
                    const TPoint3D kante = modul.GetP1() + quer * k + (anfang ? TPoint3D{} : u * lang);
                    const TPoint3D aussen = anfang ? u * -1.0 : u;
                    const bool gehalten = std::any_of(alle.begin(), alle.end(), [&](const TPoint3D& P) {
                        const TAmStrahl a = AmStrahl(kante, aussen, P);
                        return a.Quer <= NebenDerAchse + Toleranz && a.Entlang >= -Toleranz
                               && a.Entlang <= KlemmeVorDerKante + Toleranz;
                    });
                    if (!gehalten)
                        Verstoesse.push_back(QStringLiteral("module at (%1, %2) has no clamp at its %3 edge "
                                                            "on its %4 clamping line")
                                                 .arg(modul.GetP1().x, 0, 'f', 1)
                                                 .arg(modul.GetP1().y, 0, 'f', 1)
                                                 .arg(anfang ? "first" : "last")
                                                 .arg(k < 0.5 ? "first" : "second"));
                }
        }
    }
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
    double Sicken = 0.0;   // the sheet ribs' spacing where Art is baSicken
    bool Quer = false;     // the two-layer sample's modules in landscape on purlins
};

std::unique_ptr<TProjectData> Verlegt(std::unique_ptr<TProjectData> Projekt, const TTragwerk& T)
{
    const THausParameterList haus = Projekt->getHausparameter();
    if (T.Sparren > 0.0)
        haus.SetSparrenAbstand(T.Sparren);
    haus.SetBefestigungsArt(T.Art);
    if (T.Pfetten > 0.0)
        haus.SetPfettenAbstand(T.Pfetten);
    if (T.Sicken > 0.0)
        haus.SetSickenAbstand(T.Sicken);
    const TPlanungsParameterList planung = Projekt->getPlanungsparameter();
    if (T.Quer) {
        planung.SetModulausrichtung(marHorizontal);
        planung.SetSchienenausrichtung(sarVertikal);
    }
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
    // The end cross rails carry half a gap and the module rails' run beyond them; on sheet ribs the
    // cross rails lie on the rafter lines, far wider apart than the ribs.
    d.push_back(Fall("two layers", MonoPitchSample, 0, {380}));
    for (const double sicken : {250.0, 300.0})
        d.push_back(Fall("two layers on ribs", MonoPitchSample, 0, {0, baSicken, 0, false, sicken}));
    // On sheet ribs the module rails are fastened to the ribs (one layer) or rest on cross rails on
    // the rafter lines (two layers): the outer modules keep their rails.
    for (const double sicken : {250.0, 300.0, 500.0}) {
        const TTragwerk t{0, baSicken, 0, false, sicken};
        d.push_back(Fall("gable on ribs", GableSample, 0, t));
        d.push_back(Fall("gable 45 on ribs", GableSample, 45, t));
        d.push_back(Fall("hip on ribs", HipSample, 0, t));
        d.push_back(Fall("two layers on ribs", MonoPitchSample, 0, {800, baSicken, 0, false, sicken}));
        d.push_back(Fall("cross rails on ribs", MonoPitchSample, 0, {0, baSicken, 0, true, sicken}));
        d.push_back(Walmflaeche("hip face 30/45 on ribs", GableSample, 30, 45, t));
    }
    // Found by the property below: the two-layer sample as one layer of cross rails on purlins
    // offered its module rails on connectors no zone had proved.
    d.push_back(Fall("cross rails on purlins", MonoPitchSample, 0, {0, baPfetten, 600, true}));
    // Landscape on purlins 800 mm: the connectors lie 800.25 mm apart as the layout rounds them.
    d.push_back(
        Fall("two layers landscape on purlins", MonoPitchSample, 0, {0, baPfetten, 800, false, 0, true}));
    return d;
}

} // namespace

namespace {

// What the judge finds on a roof: every violation of an offered configuration, and every refusal
// for a laid member the judge sees within its proof.
struct TUrteil
{
    int Angeboten = 0;
    std::vector<std::string> Verstoesse;
};

TUrteil Beurteile(const TProjectData& Projekt)
{
    TUrteil urteil;
    const THausParameterList haus = Projekt.getHausparameter();
    TNoProgress progress;
    TUniversalList liste;
    if (liste.LoadFrom_OleVariant(
            SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(Projekt), 1, 0, progress),
            QString())
        != ListImage::lrRead) {
        urteil.Verstoesse.push_back("the calculation's answer does not read");
        return urteil;
    }
    const TKonfigurationen konfigurationen(&liste);
    for (int i = 0; i < konfigurationen.Count(); ++i) {
        const TPlanungsParameterList k = konfigurationen.getItem(i);
        const bool angeboten = k.GetValidState() != vsInvalid;
        if (!angeboten && k.GetUeberNachweisGlied() == unKeins)
            continue;
        std::vector<QString> verstoesse;
        for (const bool kreuz : {false, true}) {
            const TSchienen schienen = kreuz ? k.GetKreuzSchienen() : k.GetSchienen();
            for (int s = 0; schienen && s < schienen.Count(); ++s)
                PruefeSchiene(k, haus, schienen.getSchiene(s), kreuz, verstoesse);
        }
        PruefeModule(k, haus, verstoesse);
        const QString befestiger = k.GetRoofHookTyp() ? k.GetRoofHookTyp<TRoofHook>().GetItemNo()
                                                      : k.GetHangerboltTyp<THangerBolt>().GetItemNo();
        const std::string name =
            (befestiger + QStringLiteral(" on ") + k.GetSchienenTyp<TBaseRail>().GetRailName()).toStdString();
        // What the calculation refused for a laid member beyond its proof, the judge sees so too.
        if (k.GetUeberNachweisGlied() != unKeins) {
            if (angeboten)
                urteil.Verstoesse.push_back(name + " names a member beyond its proof and is offered");
            if (verstoesse.empty())
                urteil.Verstoesse.push_back(name + " refused for a member within its proof");
            continue;
        }
        ++urteil.Angeboten;
        for (const QString& v : verstoesse)
            urteil.Verstoesse.push_back(name + ": " + v.toStdString());
    }
    return urteil;
}

std::string Beschreibung(const TProjectData& Projekt, const char* Name)
{
    const THausParameterList haus = Projekt.getHausparameter();
    return QStringLiteral("%1, pitch %2, rafters %3, purlins %4, ribs %5, fastening %6")
        .arg(QLatin1String(Name))
        .arg(haus.GetModulflaechenNeigung())
        .arg(haus.GetSparrenAbstand())
        .arg(haus.GetPfettenAbstand())
        .arg(haus.GetSickenAbstand())
        .arg(haus.GetBefestigungsArt())
        .toStdString();
}

} // namespace

TEST(VerlegtWieBewiesen, EveryLaidGapAndOverhangIsWithinItsProof)
{
    TCalcFolders folders;
    int angeboten = 0;
    for (const TDach& dach : Daecher()) {
        const std::unique_ptr<TProjectData> projekt = dach.Erzeuge();
        SCOPED_TRACE(Beschreibung(*projekt, dach.Name));
        const TUrteil urteil = Beurteile(*projekt);
        angeboten += urteil.Angeboten;
        for (const std::string& v : urteil.Verstoesse)
            ADD_FAILURE() << v;
    }
    EXPECT_GT(angeboten, 0);
}

// The same judge over roofs drawn at random: the form (a sample, at its own or another pitch, or
// moved onto a hip face), the fastening (rafters, purlins or sheet ribs at any spacing a roofer
// meets), one or two layers. Shrunk failures are kept as rows of the table above.
TEST(VerlegtWieBewiesen, AnyRoofLaysWhatItProved)
{
    TCalcFolders folders;
    CheckProperty(
        "VerlegtWieBewiesen",
        [] {
            // The gable, hip or two-layer sample; the gable or two-layer sample on a hip face.
            const int form = *rc::gen::inRange(0, 5);
            const QString sample = form == 1                ? HipSample
                                   : form == 0 || form == 3 ? GableSample
                                                            : MonoPitchSample;
            TTragwerk t;
            const int art = *rc::gen::inRange(0, 3);
            if (art == 0) {
                t.Art = baSparren;
                t.Sparren = 50.0 * *rc::gen::inRange(7, 19);
            } else if (art == 1) {
                t.Art = baPfetten;
                t.Pfetten = 100.0 * *rc::gen::inRange(6, 17);
            } else {
                t.Art = baSicken;
                t.Sicken = *rc::gen::element(250.0, 300.0, 333.0, 400.0, 500.0);
                t.Sparren = 50.0 * *rc::gen::inRange(12, 19);
            }
            if (sample == MonoPitchSample) {
                t.EineLage = *rc::gen::arbitrary<bool>();
                // On purlins the rails run down the slope: two layers there hold landscape modules.
                t.Quer = !t.EineLage && art == 1;
            }
            std::unique_ptr<TProjectData> projekt;
            const char* name = "as the sample";
            if (form >= 3) {
                projekt = LoadSample(sample);
                AufDieWalmflaeche(*projekt, 5.0 * *rc::gen::inRange(4, 10), 5.0 * *rc::gen::inRange(4, 13));
                name = "on a hip face";
            } else if (form != 1 && *rc::gen::arbitrary<bool>()) {
                projekt = Geneigt(sample, 5.0 * *rc::gen::inRange(2, 13));
                name = "at another pitch";
            } else {
                projekt = LoadSample(sample);
            }
            projekt = Verlegt(std::move(projekt), t);
            const TUrteil urteil = Beurteile(*projekt);
            RC_LOG() << sample.toStdString() << " " << Beschreibung(*projekt, name) << ", one layer "
                     << t.EineLage << ", landscape " << t.Quer << "\n";
            for (const std::string& v : urteil.Verstoesse)
                RC_LOG() << v << "\n";
            RC_TAG(urteil.Angeboten > 0 ? "offers configurations" : "offers none");
            RC_ASSERT(urteil.Verstoesse.empty());
        },
        PropertyParameters(100, 100));
}

// The calculation's own check after laying: a configuration whose figures would offer it but one of
// whose laid members exceeds what its zone's proof admitted, or one of whose modules is off its
// rails, is refused, and the member is kept with its zone and both lengths. Each row narrows one
// proof of every zone of an offered two-layer configuration below what is laid, lays a member longer
// than proved, or takes rail or clamps from under the modules.
TEST(VerlegtWieBewiesen, TheCalculationRefusesWhatIsLaidBeyondItsProof)
{
    TCalcFolders folders;
    const std::unique_ptr<TProjectData> projekt = LoadSample(MonoPitchSample);
    const THausParameterList haus = projekt->getHausparameter();
    TNoProgress progress;
    const QByteArray paket =
        SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(*projekt), 1, 0, progress);
    const auto jedeZone = [](const TPlanungsParameterList& K, const auto& Enge) {
        const TKonfDachlasten zonen = K.GetBereiche();
        for (int z = 0; z < zonen.Count(); ++z)
            Enge(zonen.getBereich(z));
    };
    // The sample's cross rails end at their bolts: each is laid a metre longer at its start.
    const auto laenger = [](const TPlanungsParameterList& K) {
        const TSchienen kreuz = K.GetKreuzSchienen();
        for (int i = 0; i < kreuz.Count(); ++i) {
            const TKoord enden = kreuz.getSchiene(i).GetSchienenKoords();
            const TPoint3D richtung = enden.GetP1() - enden.GetP2();
            enden.SetP1(enden.GetP1()
                        + richtung * (1000.0 / CADUtilities::Distance(enden.GetP1(), enden.GetP2())));
        }
    };
    // The module rails start 100 mm later: the end clamps of their first modules lie beyond them.
    const auto kuerzer = [](const TPlanungsParameterList& K) {
        const TSchienen schienen = K.GetSchienen();
        for (int i = 0; i < schienen.Count(); ++i) {
            const TKoord enden = schienen.getSchiene(i).GetSchienenKoords();
            enden.SetP1(enden.GetP1() + TPoint3D{100, 0, 0});
        }
    };
    // The end clamps are gone: the outer modules' edges have no clamp.
    const auto ohneEndklemmen = [](const TPlanungsParameterList& K) {
        const TSchienen schienen = K.GetSchienen();
        for (int i = 0; i < schienen.Count(); ++i)
            schienen.getSchiene(i).GetModuleEndClampKoords().List()->Clear();
    };
    // clang-format off
    const struct { TUeberNachweis Glied; double Bewiesen; std::function<void(const TPlanungsParameterList&)> Aendere; } faelle[] = {
        {unKeins, 0, [](const TPlanungsParameterList&) {}},
        {unBefestigerAbstand, 100, [&](const TPlanungsParameterList& K) {
             jedeZone(K, [](const TKonfBereich& Z) {
                 Z.SetHakenAbstand_ltHaken(1);
                 Z.SetNachweisAbstandXRail(100);
             });
         }},
        {unKreuzverbinderAbstand, 100, [&](const TPlanungsParameterList& K) {
             jedeZone(K, [](const TKonfBereich& Z) {
                 Z.SetXStoneAbstand_ltXStone(1);
                 Z.SetNachweisAbstandRail(100);
             });
         }},
        {unKragarm, 0, [&](const TPlanungsParameterList& K) {
             jedeZone(K, [](const TKonfBereich& Z) { Z.SetMaxKragArmRail(0); });
         }},
        {unKragarmX, -1, laenger},
        {unLastbreite, 100, [&](const TPlanungsParameterList& K) {
             const double faktor = 2.0 / K.GetModultyp().GetLaengeMM() * 100;
             jedeZone(K, [&](const TKonfBereich& Z) { Z.SetNachweisLastfaktorXRail(faktor); });
         }},
        {unKlemmeAmSchienenende, 9, kuerzer},
        {unModulkanteOhneKlemme, 16, ohneEndklemmen},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(static_cast<int>(fall.Glied));
        TUniversalList liste;
        ASSERT_EQ(liste.LoadFrom_OleVariant(paket, QString()), ListImage::lrRead);
        const TKonfigurationen konfigurationen(&liste);
        TPlanungsParameterList k;
        for (int i = 0; !k && i < konfigurationen.Count(); ++i)
            if (konfigurationen.getItem(i).GetValidState() != vsInvalid)
                k = konfigurationen.getItem(i);
        ASSERT_TRUE(k);
        ASSERT_TRUE(k.GetKreuzSchienenTyp());
        fall.Aendere(k);
        UrteilDesVerlegten::Beurteile(k, haus);
        EXPECT_EQ(k.GetUeberNachweisGlied(), fall.Glied);
        if (fall.Glied == unKeins) {
            EXPECT_NE(k.GetValidState(), vsInvalid);
            continue;
        }
        EXPECT_EQ(k.GetValidState(), vsInvalid);
        EXPECT_FALSE(k.GetUeberNachweisZone().isEmpty());
        if (fall.Bewiesen >= 0) {
            EXPECT_DOUBLE_EQ(k.GetUeberNachweisBewiesen(), fall.Bewiesen);
        }
        // A clamp lacks rail beyond it; an edge without a clamp has no length laid.
        if (fall.Glied == unKlemmeAmSchienenende) {
            EXPECT_LT(k.GetUeberNachweisVerlegt(), k.GetUeberNachweisBewiesen());
        } else if (fall.Glied != unModulkanteOhneKlemme) {
            EXPECT_GT(k.GetUeberNachweisVerlegt(), k.GetUeberNachweisBewiesen());
        }
    }
}

// The outer module column of the samples on sheet ribs: every configuration either lays its module
// rails out under the end clamps of that column (a clamp's end distance of rail beyond them) or is
// refused and says why.
TEST(VerlegtWieBewiesen, TheOuterModulesOfTheSamplesOnRibsLieOnTheirRails)
{
    TCalcFolders folders;
    // clang-format off
    const struct { const char* Name; QString Sample; TTragwerk Tragwerk; } faelle[] = {
        {"two layers on ribs 300, rafters 800", MonoPitchSample, {800, baSicken, 0, false, 300}},
        {"gable on ribs 500", GableSample, {0, baSicken, 0, false, 500}},
        {"hip on ribs 500", HipSample, {0, baSicken, 0, false, 500}},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const std::unique_ptr<TProjectData> projekt = Verlegt(LoadSample(fall.Sample), fall.Tragwerk);
        const TModulStraenge straenge = projekt->getPlanungsparameter().GetModulstraenge();
        double links = std::numeric_limits<double>::max();
        double rechts = -std::numeric_limits<double>::max();
        for (int i = 0; i < straenge.Count(); ++i) {
            links = std::min(links, straenge.getModulStrang(i).Left());
            rechts = std::max(rechts, straenge.getModulStrang(i).Right());
        }
        TNoProgress progress;
        TUniversalList liste;
        ASSERT_EQ(liste.LoadFrom_OleVariant(SolarCalculation::CalcAllPosibilities(
                                                SolarCalculation::RequestPackage(*projekt), 1, 0, progress),
                                            QString()),
                  ListImage::lrRead);
        const TKonfigurationen konfigurationen(&liste);
        ASSERT_GT(konfigurationen.Count(), 0);
        for (int i = 0; i < konfigurationen.Count(); ++i) {
            const TPlanungsParameterList k = konfigurationen.getItem(i);
            const TSchienen schienen = k.GetSchienen();
            double von = std::numeric_limits<double>::max();
            double bis = -std::numeric_limits<double>::max();
            for (int s = 0; s < schienen.Count(); ++s) {
                von = std::min(von, schienen.getSchiene(s).GetSchienenKoords().GetP1().x);
                bis = std::max(bis, schienen.getSchiene(s).GetSchienenKoords().GetP2().x);
            }
            if (k.GetValidState() == vsInvalid)
                continue;
            EXPECT_LE(von, links - KlemmeVorDerKante - Klemmenrand + Toleranz);
            EXPECT_GE(bis, rechts + KlemmeVorDerKante + Klemmenrand - Toleranz);
        }
    }
}
