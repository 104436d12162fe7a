#include "ZonenNachweise.h"

#include "CalcBereiche.h"
#include "CalcStockschraubenWerte.h"
#include "Lastbreiten.h"
#include "ModelMath.h"
#include "NachweisDEU.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZonenNachweise {
namespace {
constexpr double Toleranz = 1e-9;

// The largest utilisations over the zones, and the largest rail count W.
struct TMaxima
{
    double Haken = 0.0;
    double XStone = 0.0;
    double Schiene = 0.0;
    double SchieneDurchbiegung = 0.0;
    double SchieneKragArm = 0.0;
    double Kreuz = 0.0;
    double KreuzDurchbiegung = 0.0;
    double KreuzKragArm = 0.0;
    std::int32_t W = 0;

    void Speichere(const TPlanungsParameterList& Konfiguration, bool ZweiLagen) const
    {
        Konfiguration.SetMaxHakenAuslastung(Haken);
        Konfiguration.SetMaxSchienenAuslastung(Schiene);
        Konfiguration.SetMaxSchienenAuslastungDurchbiegung(SchieneDurchbiegung);
        Konfiguration.SetMaxSchienenAuslastungKragArm(SchieneKragArm);
        if (!ZweiLagen)
            return;
        Konfiguration.SetMaxXStoneAuslastung(XStone);
        Konfiguration.SetMaxKreuzSchienenAuslastung(Kreuz);
        Konfiguration.SetMaxKreuzSchienenAuslastungDurchbiegung(KreuzDurchbiegung);
        Konfiguration.SetMaxKreuzSchienenAuslastungKragArm(KreuzKragArm);
    }
};

// How a hook's MaximalerAbstand limits its spacing count. The limit caps the count the hook's forces
// allow; it does not replace the force proof, so the hook's utilisation follows the loads and only a
// spacing beyond MaximalerAbstand raises it (to N · s / MaximalerAbstand, above 1).
enum TAbstandsRegel : std::uint8_t
{
    arKeine,
    // lt_F = min(force count, int(MaximalerAbstand / s)).
    arSpannweite,
    // lt_F = min(force count, max(1, int(MaximalerAbstand / u))) with the support spacing u.
    arMindestensEins,
};

// The fastener of a proof step: the configuration's hook or bolt, or the cross connector.
struct TStelle
{
    const TBefestiger* F = nullptr; // nullptr: the cross connector Stein
    TAbstandsRegel Regel = arKeine;
    double u = 0.0;
    bool BlechSchiene = false;
    TXStone Stein;
};

// A rail of the configuration: the upper (module) rail U or the lower (cross) rail L.
struct TLage
{
    TBaseRail R;
    bool Unten = false;
};

std::int32_t Befestigerbeweis(const TStelle& S, const TKonfBereich& Zone, double& Auslastung, double s,
                              std::int32_t n, double phi)
{
    if (!S.F)
        return NachweisDEU::NachweisBefestiger(
            Zone, Auslastung, n, s, S.Stein.GetStrainPressureSuctionParallelKN(),
            S.Stein.GetStrainPressureVerticalKN(), S.Stein.GetStrainSuctionVerticalKN(), phi);
    if (S.F->Haken)
        return NachweisDEU::NachweisDachhaken(S.F->Haken, Zone, Auslastung, s, n, phi);
    return NachweisDEU::NachweisStockschraube(S.F->Bolt, *S.F->Parameter, Zone, s, Auslastung, n, phi);
}

double MaximalerAbstand(const TStelle& S)
{
    return S.F && S.F->Haken && S.Regel != arKeine ? S.F->Haken.GetMaximalerAbstand() : 0.0;
}

// A hook spacing beyond the hook's largest permitted one as a utilisation above 1; 0 within it.
double AbstandsUeberschreitung(double Abstand, double Grenze)
{
    return Abstand > Grenze ? Abstand / Grenze : 0.0;
}

// The fastener's count limit over spacing s (count 0), with the hook rules.
std::int32_t BefestigerGrenze(const TStelle& S, const TKonfBereich& Zone, double s, double phi)
{
    double auslastung = 0.0;
    std::int32_t lt = Befestigerbeweis(S, Zone, auslastung, s, 0, phi);
    const double maxAbstand = MaximalerAbstand(S);
    if (maxAbstand != 0.0)
        lt = std::min(lt, S.Regel == arSpannweite
                              ? static_cast<std::int32_t>(std::trunc(maxAbstand / s))
                              : std::max(1, static_cast<std::int32_t>(std::trunc(maxAbstand / S.u))));
    if (S.F && S.F->Haken && S.BlechSchiene)
        lt = 1;
    return lt;
}

std::int32_t Biegenachweis(const TLage& L, const TKonfBereich& Zone, double s, std::int32_t Felder, bool Flag,
                           double phi, double& Auslastung, std::int32_t n = 0)
{
    return NachweisDEU::NachweisSchiene(Zone, Flag, Auslastung, s, Grenzspannung, L.R.GetStaticWy(),
                                        L.R.GetStaticWz(), Felder, n, phi);
}

std::int32_t Durchbiegungsnachweis(const TLage& L, const TKonfBereich& Zone, double s, bool Flag, double phi,
                                   double& Auslastung, std::int32_t n = 0)
{
    return NachweisDEU::NachweisDurchbiegung(Flag, Zone, Auslastung, s, L.R.GetStaticIz(), L.R.GetStaticIy(),
                                             Durchbiegungsgrenze, n, phi);
}

// The proof step: spacing limits with count 0, then the three proofs at N = max(1, smallest).
void Beweisschritt(const TStelle& S, const TLage& L, const TKonfBereich& Zone, double s, std::int32_t Felder,
                   bool Flag, double phi, TMaxima& Maxima)
{
    double auslastung = 0.0;
    const std::int32_t ltF = BefestigerGrenze(S, Zone, s, phi);
    const std::int32_t ltS = Biegenachweis(L, Zone, s, Felder, Flag, phi, auslastung);
    const std::int32_t ltD = Durchbiegungsnachweis(L, Zone, s, Flag, phi, auslastung);
    const std::int32_t N = std::max<std::int32_t>(1, std::min({ltF, ltS, ltD}));

    double befestiger = 0.0;
    double biegung = 0.0;
    double durchbiegung = 0.0;
    Befestigerbeweis(S, Zone, befestiger, s, N, phi);
    const double maxAbstand = MaximalerAbstand(S);
    if (maxAbstand != 0.0)
        befestiger = std::max(befestiger, AbstandsUeberschreitung(N * s, maxAbstand));
    Biegenachweis(L, Zone, s, Felder, Flag, phi, biegung, N);
    Durchbiegungsnachweis(L, Zone, s, Flag, phi, durchbiegung, N);
    if (S.F) {
        Zone.SetHakenAbstand_ltHaken(ltF);
        Zone.SetHakenAbstand_ltSchiene(ltS);
        Zone.SetHakenAbstand_ltDurchbiegung(ltD);
        Zone.SetHakenAuslastung(befestiger);
        Maxima.Haken = std::max(Maxima.Haken, befestiger);
    } else {
        Zone.SetNachweisAbstandRail(s);
        Zone.SetXStoneAbstand_ltXStone(ltF);
        Zone.SetXStoneAbstand_ltSchiene(ltS);
        Zone.SetXStoneAbstand_ltDurchbiegung(ltD);
        Zone.SetXStoneAuslastung(befestiger);
        Maxima.XStone = std::max(Maxima.XStone, befestiger);
    }
    if (L.Unten) {
        Zone.SetNachweisAbstandXRail(s);
        Zone.SetNachweisLastfaktorXRail(phi);
        Zone.SetNachweisNurLotXRail(Flag);
        Zone.SetKreuzSchienenAuslastung(biegung);
        Zone.SetKreuzSchienenAuslastungDurchbiegung(durchbiegung);
        Maxima.Kreuz = std::max(Maxima.Kreuz, biegung);
        Maxima.KreuzDurchbiegung = std::max(Maxima.KreuzDurchbiegung, durchbiegung);
    } else {
        Zone.SetSchienenAuslastung(biegung);
        Zone.SetSchienenAuslastungDurchbiegung(durchbiegung);
        Maxima.Schiene = std::max(Maxima.Schiene, biegung);
        Maxima.SchieneDurchbiegung = std::max(Maxima.SchieneDurchbiegung, durchbiegung);
    }
}

double Kragarmbeweis(const TLage& L, const TKonfBereich& Zone, double s, double Laenge, double& Auslastung)
{
    return NachweisDEU::CalcSpannweiteDurchbiegung(Zone, Auslastung, s, Grenzspannung, L.R.GetStaticWz(),
                                                   L.R.GetStaticWy(), L.R.GetStaticIy(), Laenge);
}

// The largest overhang of the rail (at most 0.4 m) and the utilisation of the zone's current one.
void Kragarmschritt(const TLage& L, const TKonfBereich& Zone, double s, double Mmin, TMaxima& Maxima)
{
    double auslastung = 0.0;
    const double laengste = std::min(Kragarmbeweis(L, Zone, s, 0, auslastung), MaxKragarm);
    const double aktuell = L.Unten ? Zone.GetCurrentKragArmXLaenge() : Zone.GetCurrentKragArmlaenge();
    const double kragarm = KragarmAuslastung(L.R, Zone, s, aktuell, Mmin);
    if (L.Unten) {
        Zone.SetMaxKragArmXRail(laengste);
        Zone.SetKragArmSpannweiteXRail(s);
        Zone.SetKreuzSchienenAuslastungKragArm(kragarm);
        Maxima.KreuzKragArm = std::max(Maxima.KreuzKragArm, kragarm);
    } else {
        Zone.SetMaxKragArmRail(laengste);
        Zone.SetKragArmSpannweiteRail(s);
        Zone.SetSchienenAuslastungKragArm(kragarm);
        Maxima.SchieneKragArm = std::max(Maxima.SchieneKragArm, kragarm);
    }
}

void Schraubenpruefung(const TPlanungsParameterList& Konfiguration, const THausParameterList& Haus,
                       const TBefestiger& F, const TWoodScrew& Schraube, const TKonfBereich& Zone)
{
    if (!F.Haken || !Schraube)
        return;
    const double zulaessig = F.Haken.GetWidthMM();
    const double vorhanden = Haus.GetSparrenbreite();
    Konfiguration.SetSchraubenRandAbstandZulaessig(zulaessig);
    Konfiguration.SetSchraubenRandAbstandVorhanden(vorhanden);
    Konfiguration.SetSchraubenRandAbstandAuslastung(
        vorhanden > 0.0 ? zulaessig / vorhanden : CalcStockschraubenWerte::NichtNachweisbar);
    const TModultyp modul = Konfiguration.GetModultyp();
    const double a = modul.GetLaengeMM() / 1000.0 * modul.GetBreiteMM() / 1000.0;
    Zone.SetScrewAuslastungAbscheren(NachweisDEU::SchraubeAbscheren(Zone, a));
    Zone.SetScrewAuslastungHerausziehen(NachweisDEU::SchraubeHerausziehen(Zone, Schraube, a));
    Zone.SetScrewAuslastungAbscherenundHerausziehen(NachweisDEU::SchraubeAbscherenUndHerausziehen(Zone, a));
}

// The zone's eight design values times phi, as the values of the second layer.
void SetzeLage2(const TKonfBereich& Z, double phi)
{
    Z.SetMaxTragsicherheitsWert_Druck_Lot_Lage2(Z.GetMaxTragsicherheitsWert_Druck_Lot() * phi);
    Z.SetMaxTragsicherheitsWert_Druck_Par_Lage2(Z.GetMaxTragsicherheitsWert_Druck_Par() * phi);
    Z.SetMaxTragsicherheitsWert_Sog_Lot_Lage2(Z.GetMaxTragsicherheitsWert_Sog_Lot() * phi);
    Z.SetMaxTragsicherheitsWert_Sog_Par_Lage2(Z.GetMaxTragsicherheitsWert_Sog_Par() * phi);
    Z.SetMaxGebrauchstauglichkeitsWert_Druck_Lot_Lage2(Z.GetMaxGebrauchstauglichkeitsWert_Druck_Lot() * phi);
    Z.SetMaxGebrauchstauglichkeitsWert_Druck_Par_Lage2(Z.GetMaxGebrauchstauglichkeitsWert_Druck_Par() * phi);
    Z.SetMaxGebrauchstauglichkeitsWert_Sog_Lot_Lage2(Z.GetMaxGebrauchstauglichkeitsWert_Sog_Lot() * phi);
    Z.SetMaxGebrauchstauglichkeitsWert_Sog_Par_Lage2(Z.GetMaxGebrauchstauglichkeitsWert_Sog_Par() * phi);
}

void MarkiereZonen(const TPlanungsParameterList& Konfiguration)
{
    if (Konfiguration.GetKreuzSchienenTyp())
        CalcBereiche::MarkUsedZonesCrossRails(Konfiguration);
    CalcBereiche::MarkUsedZonesRails(Konfiguration);
}

// Everything a two-layer or cross-rail member works with.
struct TZweiLagen
{
    const TPlanungsParameterList& Konfiguration;
    const THausParameterList& Haus;
    const TBefestiger& F;
    const TWoodScrew& Schraube;
    // The proof step of the cross connectors between the layers.
    TStelle XStone;
    TGroessen g;
    TLage U;
    TLage L;
    TMaxima Maxima;
    bool HS = false;
    double Sicke = 0.0;
    std::vector<double> Breiten;

    TZweiLagen(const TPlanungsParameterList& K, const THausParameterList& H, const TBefestiger& Bef,
               const TWoodScrew& S, const TXStone& X)
        : Konfiguration(K)
        , Haus(H)
        , F(Bef)
        , Schraube(S)
        , XStone{nullptr, arKeine, 0.0, false, X}
        , g(Groessen(H, K))
        , U{K.GetSchienenTyp<TBaseRail>(), false}
        , L{K.GetKreuzSchienenTyp<TBaseRail>(), true}
        , HS(H.GetHochsickenBeachten())
        , Sicke(H.GetSickenAbstand())
    {}

    double Phi(double E, double k) const { return ZonenNachweise::Phi(E, k, g.Lm); }
    // The load factor of the cross rails of zone i as laid (T2: on the rafter lines, the module rails
    // running on beyond the outermost), never below the average width w / int(w / u) these members were
    // proved with before; the widths are measured once.
    double PhiVerlegt(int i)
    {
        if (Breiten.empty())
            Breiten = Lastbreiten::JeZone(Konfiguration);
        const double mittel = Phi(g.w, Anzahl(g.w));
        const size_t zone = static_cast<size_t>(i);
        return zone < Breiten.size() ? std::max(mittel, 2.0 / g.Lm * Breiten[zone]) : mittel;
    }
    std::int32_t Anzahl(double E) const { return static_cast<std::int32_t>(std::trunc(E / g.u)); }
    // E / n on the rib grid when the ribs are to be kept.
    double Raster(double Abstand) const
    {
        return HS ? NachweisDEU::RoundDownToGrid(Abstand, Sicke) : Abstand;
    }
    // The cross-rail spacing of W rails over the extent E.
    std::int32_t Abstand(double E, bool MitRaster) const
    {
        const double a = E / std::max(1, Maxima.W - 1);
        return static_cast<std::int32_t>(std::trunc(MitRaster ? Raster(a) : a));
    }
    TKonfDachlasten Zonen() const { return Konfiguration.GetBereiche(); }
    void Speichere() const { Maxima.Speichere(Konfiguration, true); }
};

// Members T1 and T2 with a hook: the lower layer counted.
struct TUnterGezaehlt
{
    double (*Schleifenabstand)(const TZweiLagen&, std::int32_t n);
    double PhiSchleife;
    double (*AbstandDanach)(const TZweiLagen&, std::int32_t n);
    double PhiDanach;
    bool FlagL;
    TAbstandsRegel Regel;
    std::int32_t Grenze;
    // T2: both factors are those of the zone's cross rails as laid.
    bool Verlegt = false;
};

void UntereLageGezaehlt(TZweiLagen& Z, const TUnterGezaehlt& M)
{
    const TStelle befestiger{&Z.F, M.Regel, Z.g.u, false, {}};
    const TStelle& xstone = Z.XStone;
    const TKonfDachlasten zonen = Z.Zonen();
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich zone = zonen.getBereich(i);
        const double phiSchleife = M.Verlegt ? Z.PhiVerlegt(i) : M.PhiSchleife;
        const double phiDanach = M.Verlegt ? Z.PhiVerlegt(i) : M.PhiDanach;
        std::int32_t n = 1;
        for (;; ++n) {
            const double s = M.Schleifenabstand(Z, n);
            double a = 0.0;
            const bool fertig = BefestigerGrenze(befestiger, zone, s, phiSchleife) > 0
                                && Biegenachweis(Z.L, zone, s, n, M.FlagL, phiSchleife, a) > 0
                                && Durchbiegungsnachweis(Z.L, zone, s, M.FlagL, phiSchleife, a) > 0;
            if (fertig || n >= M.Grenze)
                break;
        }
        Z.Maxima.W = std::max(Z.Maxima.W, n + 1);
        SetzeLage2(zone, phiDanach);
        const double sDanach = M.AbstandDanach(Z, n);
        Beweisschritt(befestiger, Z.L, zone, sDanach, n, M.FlagL, phiDanach, Z.Maxima);
        Kragarmschritt(Z.L, zone, sDanach, Z.g.Mmin, Z.Maxima);
        Beweisschritt(xstone, Z.U, zone, Z.g.u, 3, Z.g.v, 1.0, Z.Maxima);
        Kragarmschritt(Z.U, zone, Z.g.u, Z.g.Mmin, Z.Maxima);
        zone.Validate();
    }
}

// The members with the upper layer counted: K1, K2 and T2 with a bolt.
struct TOberGezaehlt
{
    double E;
    bool FlagU;
    // The U overhang must hold too before the count stops.
    bool MitKragarm;
    TAbstandsRegel Regel;
    // K2 with a bolt: the rib grid, the regeneration and the bound 198.
    bool MitRaster;
};

// Spacing and load factor of the count n, on the rib grid when asked.
struct TZaehlschritt
{
    double s;
    double phi;
};

// The load factor of cross rails n spacings s apart over the extent E: an interior rail carries one
// spacing, an end rail half a spacing and what the spacings leave of E; each is proved with the
// wider of the two, never with the average E / (n + 1).
double KreuzschienenFaktor(const TZweiLagen& Z, double E, std::int32_t n, double s)
{
    return 2.0 / Z.g.Lm * Lastbreiten::GetrageneBreite(s, E - n * s);
}

TZaehlschritt Schritt(const TZweiLagen& Z, const TOberGezaehlt& M, std::int32_t n)
{
    const double s = M.MitRaster && Z.HS ? Z.Raster(M.E / n) : M.E / n;
    return {s, KreuzschienenFaktor(Z, M.E, n, s)};
}

// Steps 1 and 2 of the upper-counted scheme for one zone; answers n.
std::int32_t ZaehleObereLage(TZweiLagen& Z, const TOberGezaehlt& M, const TKonfBereich& Zone)
{
    const TStelle befestiger{&Z.F, M.Regel, Z.g.u, false, {}};
    const TStelle& xstone = Z.XStone;
    std::int32_t n = 1;
    for (;; ++n) {
        const TZaehlschritt t = Schritt(Z, M, n);
        double a = 0.0;
        bool fertig = BefestigerGrenze(xstone, Zone, t.s, 1.0) > 0
                      && Biegenachweis(Z.U, Zone, t.s, n, M.FlagU, 1.0, a) > 0
                      && Durchbiegungsnachweis(Z.U, Zone, t.s, M.FlagU, 1.0, a) > 0;
        double kragarm = 0.0;
        const double laenge = std::min(Kragarmbeweis(Z.U, Zone, t.s, 0, a), MaxKragarm);
        Kragarmbeweis(Z.U, Zone, t.s, laenge, kragarm);
        fertig = fertig && BefestigerGrenze(befestiger, Zone, Z.g.u, t.phi) > 0
                 && Biegenachweis(Z.L, Zone, Z.g.u, 3, Z.g.v, t.phi, a) > 0
                 && Durchbiegungsnachweis(Z.L, Zone, Z.g.u, Z.g.v, t.phi, a) > 0;
        if (M.MitKragarm)
            fertig = fertig && kragarm <= 1.0;
        if (M.MitRaster && Z.HS && M.E / (n + 1) < Z.Sicke)
            fertig = true;
        if (fertig || n >= (M.MitRaster ? 199 : NachweisDEU::MaxAnzahl))
            break;
    }
    Z.Maxima.W = std::max(Z.Maxima.W, n + 1);
    return n;
}

// Step 4 of the upper-counted scheme for one zone.
void BeweiseObereLage(TZweiLagen& Z, const TOberGezaehlt& M, const TKonfBereich& Zone, std::int32_t np,
                      const TZaehlschritt& t)
{
    const TStelle befestiger{&Z.F, M.Regel, Z.g.u, false, {}};
    Beweisschritt(Z.XStone, Z.U, Zone, t.s, np, M.FlagU, 1.0, Z.Maxima);
    Kragarmschritt(Z.U, Zone, t.s, Z.g.Mmin, Z.Maxima);
    SetzeLage2(Zone, t.phi);
    Beweisschritt(befestiger, Z.L, Zone, Z.g.u, 3, Z.g.v, t.phi, Z.Maxima);
    Kragarmschritt(Z.L, Zone, Z.g.u, Z.g.Mmin, Z.Maxima);
    Schraubenpruefung(Z.Konfiguration, Z.Haus, Z.F, Z.Schraube, Zone);
    Zone.Validate();
}

// Regenerates the layout for the cross-rail spacing A and marks the zones anew.
void Neuaufbau(TZweiLagen& Z, std::int32_t A, bool Flag)
{
    Z.Konfiguration.SetAbstandKreuzSchienen(A);
    Z.Konfiguration.CreateAllMaterialsButModule(Z.Haus, Flag);
    const TKonfDachlasten zonen = Z.Zonen();
    for (int i = 0; i < zonen.Count(); ++i) {
        zonen.getBereich(i).SetCurrentKragArmlaenge(0);
        zonen.getBereich(i).SetCurrentKragArmXLaenge(0);
    }
    MarkiereZonen(Z.Konfiguration);
}

void ObereLageEinDurchgang(TZweiLagen& Z, const TOberGezaehlt& M)
{
    const TKonfDachlasten zonen = Z.Zonen();
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich zone = zonen.getBereich(i);
        const std::int32_t n = ZaehleObereLage(Z, M, zone);
        if (M.MitRaster) {
            const std::int32_t A = Z.Abstand(M.E, true);
            if (static_cast<float>(A) != static_cast<float>(Z.Konfiguration.GetAbstandKreuzSchienen()))
                Neuaufbau(Z, A, false);
        }
        BeweiseObereLage(Z, M, zone, n, Schritt(Z, M, n));
    }
}

// K1 with a hook: count every zone, regenerate once for the final count, then prove.
void ObereLageZweiDurchgaenge(TZweiLagen& Z, const TOberGezaehlt& M)
{
    Z.Konfiguration.SetAbstandKreuzSchienen(-1);
    const TKonfDachlasten zonen = Z.Zonen();
    for (int i = 0; i < zonen.Count(); ++i)
        ZaehleObereLage(Z, M, zonen.getBereich(i));
    Neuaufbau(Z, Z.Abstand(M.E, true), true);
    const std::int32_t np = std::max(1, Z.Maxima.W - 1);
    const TZaehlschritt t{M.E / np, KreuzschienenFaktor(Z, M.E, np, M.E / np)};
    for (int i = 0; i < zonen.Count(); ++i)
        BeweiseObereLage(Z, M, zonen.getBereich(i), np, t);
}

// T2 with a bolt: the count of the X-stone and U proofs gives the spacing the bolts are laid along
// the cross rails at, and they are thinned by the counts of their zones: the lower layer is proved at
// that spacing, once every zone has been counted, with the width its cross rails carry as laid. The
// module rails lie on the cross rails as with a hook and are proved as there.
void T2MitBolt(TZweiLagen& Z)
{
    const TStelle befestiger{&Z.F, arKeine, Z.g.u, false, {}};
    const TKonfDachlasten zonen = Z.Zonen();
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich zone = zonen.getBereich(i);
        const double phi = Z.PhiVerlegt(i);
        std::int32_t n = 1;
        for (;; ++n) {
            const double s = Z.g.B / n;
            double a = 0.0;
            const bool fertig = BefestigerGrenze(Z.XStone, zone, s, phi) > 0
                                && Biegenachweis(Z.U, zone, s, n, true, phi, a) > 0
                                && Durchbiegungsnachweis(Z.U, zone, s, true, phi, a) > 0;
            if (fertig || n >= NachweisDEU::MaxAnzahl)
                break;
        }
        Z.Maxima.W = std::max(Z.Maxima.W, n + 1);
    }
    const double verlegt = Z.Abstand(Z.g.B, false);
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich zone = zonen.getBereich(i);
        const double phi = Z.PhiVerlegt(i);
        Beweisschritt(Z.XStone, Z.U, zone, Z.g.u, 3, Z.g.v, 1.0, Z.Maxima);
        // The lower layer's loads are those its proofs take, for the report as for every member.
        SetzeLage2(zone, phi);
        Beweisschritt(befestiger, Z.L, zone, verlegt, 3, Z.g.v, phi, Z.Maxima);
        double auslastung = 0.0;
        zone.SetMaxKragArmRail(Kragarmbeweis(Z.U, zone, Z.g.u, 0, auslastung));
        Z.Maxima.SchieneKragArm = std::max(Z.Maxima.SchieneKragArm, auslastung);
        zone.SetMaxKragArmXRail(Kragarmbeweis(Z.L, zone, verlegt, 0, auslastung));
        Z.Maxima.KreuzKragArm = std::max(Z.Maxima.KreuzKragArm, auslastung);
        zone.Validate();
    }
}
} // namespace

void SpeichereMaximaDerZonen(const TPlanungsParameterList& Konfiguration)
{
    TMaxima maxima;
    const TKonfDachlasten zonen = Konfiguration.GetBereiche();
    for (int i = 0; zonen && i < zonen.Count(); ++i) {
        const TKonfBereich z = zonen.getBereich(i);
        maxima.Haken = std::max(maxima.Haken, z.GetHakenAuslastung());
        maxima.XStone = std::max(maxima.XStone, z.GetXStoneAuslastung());
        maxima.Schiene = std::max(maxima.Schiene, z.GetSchienenAuslastung());
        maxima.SchieneDurchbiegung =
            std::max(maxima.SchieneDurchbiegung, z.GetSchienenAuslastungDurchbiegung());
        maxima.SchieneKragArm = std::max(maxima.SchieneKragArm, z.GetSchienenAuslastungKragArm());
        maxima.Kreuz = std::max(maxima.Kreuz, z.GetKreuzSchienenAuslastung());
        maxima.KreuzDurchbiegung =
            std::max(maxima.KreuzDurchbiegung, z.GetKreuzSchienenAuslastungDurchbiegung());
        maxima.KreuzKragArm = std::max(maxima.KreuzKragArm, z.GetKreuzSchienenAuslastungKragArm());
    }
    maxima.Speichere(Konfiguration, true);
}

double KragarmAuslastung(const TBaseRail& R, const TKonfBereich& Zone, double s, double Laenge, double Mmin)
{
    double auslastung = 0.0;
    if (Laenge * 1000.0 > Mmin + Toleranz)
        Kragarmbeweis(TLage{R}, Zone, s, Laenge, auslastung);
    return auslastung;
}

TGroessen Groessen(const THausParameterList& Haus, const TPlanungsParameterList& Konfiguration)
{
    TGroessen g;
    switch (Haus.GetBefestigungsArt()) {
    case baSparren: g.u = Haus.GetSparrenAbstand(); break;
    case baSicken: g.u = Haus.GetSickenAbstand(); break;
    default: g.u = Haus.GetPfettenAbstand(); break;
    }
    const TModulStraenge straenge = Konfiguration.GetModulstraenge();
    const TModultyp modul = Konfiguration.GetModultyp();
    if (straenge) {
        g.w = straenge.Right() - straenge.Left();
        const double cosNeigung = std::cos(Haus.GetModulflaechenNeigung() * ModelMath::GradZuRad);
        g.B = std::fabs(straenge.Bottom() - straenge.Top()) / cosNeigung
              + (Konfiguration.GetModulausrichtung() == marHorizontal ? modul.GetBreiteMM()
                                                                      : modul.GetLaengeMM());
    }
    g.Lm = modul.GetLaengeMM();
    g.v = Konfiguration.GetSchienenausrichtung() == sarVertikal;
    g.Mmin = Konfiguration.GetMindestlaengeKragarmStatik();
    return g;
}

double Phi(double E, double k, double Lm)
{
    return 2.0 / Lm * E / std::max(1.0, k);
}

void BeweiseEinlagig(const TPlanungsParameterList& Konfiguration, const THausParameterList& Haus,
                     const TBefestiger& Befestiger, const TWoodScrew& Schraube)
{
    const TGroessen g = Groessen(Haus, Konfiguration);
    const TLage U{Konfiguration.GetSchienenTyp<TBaseRail>(), false};
    const TStelle stelle{
        &Befestiger, arSpannweite, g.u, U.R.GetBallastRail() || U.R.GetBlechRailStueck(), {}};
    MarkiereZonen(Konfiguration);
    TMaxima maxima;
    const TKonfDachlasten zonen = Konfiguration.GetBereiche();
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich zone = zonen.getBereich(i);
        Beweisschritt(stelle, U, zone, g.u, 3, g.v, 1.0, maxima);
        Kragarmschritt(U, zone, g.u, g.Mmin, maxima);
        Schraubenpruefung(Konfiguration, Haus, Befestiger, Schraube, zone);
        zone.Validate();
    }
    maxima.Speichere(Konfiguration, false);
}

void BeweiseZweilagig(TZweiLagenGlied Glied, const TPlanungsParameterList& Konfiguration,
                      const THausParameterList& Haus, const TBefestiger& Befestiger,
                      const TWoodScrew& Schraube, const TXStone& Kreuzverbinder)
{
    TZweiLagen Z(Konfiguration, Haus, Befestiger, Schraube, Kreuzverbinder);
    MarkiereZonen(Konfiguration);
    const double w = Z.g.w;
    const double B = Z.g.B;
    const double phiB = Z.Phi(B, Z.Anzahl(B));
    const double phiW = Z.Phi(w, Z.Anzahl(w));
    std::int32_t abstand = 0;
    switch (Glied) {
    case zgT1Haken:
        UntereLageGezaehlt(Z, {[](const TZweiLagen& z, std::int32_t n) { return z.g.w / n; }, phiB,
                               [](const TZweiLagen& z, std::int32_t n) { return z.g.B / n; }, phiW, true,
                               arKeine, NachweisDEU::MaxAnzahl});
        abstand = Z.Abstand(B, false);
        break;
    case zgT1Bolt:
        UntereLageGezaehlt(Z, {[](const TZweiLagen& z, std::int32_t n) { return z.Raster(z.g.w / n); }, phiB,
                               [](const TZweiLagen& z, std::int32_t n) { return z.Raster(z.g.w / n); }, phiB,
                               false, arKeine, NachweisDEU::MaxAnzahl});
        abstand = Z.Abstand(w, true);
        break;
    case zgT2Haken:
        UntereLageGezaehlt(Z, {[](const TZweiLagen& z, std::int32_t n) { return z.g.B / n; }, phiW,
                               [](const TZweiLagen& z, std::int32_t n) { return z.g.B / n; }, phiW, true,
                               arSpannweite, 198, true});
        abstand = Z.Abstand(B, false);
        break;
    case zgT2Bolt:
        T2MitBolt(Z);
        abstand = Z.Abstand(B, false);
        break;
    case zgK1Haken:
        ObereLageZweiDurchgaenge(Z, {B, true, false, arMindestensEins, false});
        abstand = Z.Abstand(B, false);
        break;
    case zgK1Bolt:
        Konfiguration.SetAbstandKreuzSchienen(-1);
        ObereLageEinDurchgang(Z, {B, true, true, arKeine, false});
        abstand = Z.Abstand(B, false);
        break;
    case zgK2Haken:
        ObereLageEinDurchgang(Z, {w, false, true, arKeine, false});
        abstand = Z.Abstand(w, false);
        break;
    case zgK2Bolt:
        ObereLageEinDurchgang(Z, {w, false, true, arKeine, true});
        abstand = Z.Abstand(w, true);
        break;
    }
    Konfiguration.SetAbstandKreuzSchienen(abstand);
    Z.Speichere();
}

} // namespace ZonenNachweise
