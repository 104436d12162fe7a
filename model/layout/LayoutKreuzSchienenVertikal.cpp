// Vertical cross rails of a single-layer system whose module rails run along x: every module run
// gets cross rails beneath its pair of module rails on one grid common to the field; on sheet roofs
// whose ribs count, cross rails move onto ribs, the module rails' overhang beyond the outermost cross
// rail is proved and, where it fails, lengthened, and the outermost ribs get cross rails of their own.

#include "LayoutAusbau.h"

#include "CallBudget.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace ModelMath;

namespace LayoutAusbau {

namespace {

// The overhang left when a further cross rail stands on the outermost rib within it.
double Rest(double Rib, double Ueberhang)
{
    return Rib > Ueberhang ? Ueberhang : Ueberhang - LargestMultipleBelow(Rib, Ueberhang);
}

// Whether another module rail on the line of Ende reaches over it (Links) resp. starts within the
// lengthened rail (not Links).
bool LaeuftInNachbarn(const TSchienen& Schienen, const TSchiene& Schiene, bool Links)
{
    const TPoint3D a = P1(Schiene);
    const TPoint3D b = P2(Schiene);
    const TPoint3D ende = Links ? a : b;
    for (int i = 0; i < Schienen.Count(); ++i) {
        CallBudget::Check();
        const TSchiene r = Schienen.getSchiene(i);
        if (r == Schiene)
            continue;
        const TPoint3D r1 = P1(r);
        if (!SameValue(r1.y, ende.y) || !SameValue(r1.z, ende.z))
            continue;
        if (Links ? (r1.x < a.x && a.x < P2(r).x) : (a.x < r1.x && r1.x < b.x))
            return true;
    }
    return false;
}

// The grid common to the field: its count, pitch and margin follow from the width of all module
// rails together.
struct TGitter
{
    double Left = 0.0;
    double m = 50.0;
    double p = 0.0;
    std::int64_t n = 0;
    // Whether the grid has lines at a usable pitch.
    bool Schritte = false;

    double x(std::int64_t j) const { return Left + m + static_cast<double>(j) * p; }
};

TGitter Gitter(const TSchienen& Schienen, double d, double h, double r, bool Rippen)
{
    TGitter g;
    g.Left = Schienen.Left();
    const double W = std::fabs(Schienen.Right() - g.Left);
    double nGrid = 0.0;
    if (d == -1)
        nGrid = h > 0.0 ? std::trunc(W / h) + 2 : 0.0;
    else
        // At least two lines, as the horizontal cross rails keep: a field narrower than the spacing
        // still needs a cross rail under each end.
        nGrid = std::max(std::ceil(W / d), 2.0);
    // A grid of fewer than two lines has no pitch: no cross rail fits on it.
    const bool gitter = std::isfinite(W) && nGrid >= 2
                        && nGrid < static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (!gitter)
        return g;
    g.n = static_cast<std::int64_t>(nGrid);
    if (Rippen && d != -1)
        g.m = (W - static_cast<double>(g.n - 1) * d) / 2;
    g.p = (W - 2 * g.m) / static_cast<double>(g.n - 1);
    if (Rippen && d != -1 && r > g.m && 2 * g.m > r)
        g.m = (2 * g.m - r) / 2;
    g.Schritte = g.p > 0.0 && std::isfinite(g.p);
    return g;
}

// One pair of module rails (k, k + 1) and what its steps found out so far.
struct TPaar
{
    TSchiene A;
    TSchiene B;
    TKoord KoordA;
    TKoord KoordB;
    double MinA = 0.0;
    double MaxA = 0.0;
    // The outermost cross rails; none while xMin > xMax.
    double xMin = KeinWert;
    double xMax = -KeinWert;
    bool LinksOK = true;
    bool RechtsOK = true;
    // Whether the lengthened end of A resp. B runs into a neighbouring module rail, per side.
    bool InNachbarnA[2] = {false, false};
    bool InNachbarnB[2] = {false, false};
};

class TVertikalEinlagig
{
public:
    TVertikalEinlagig(const TPlanungsParameterList& Planung, const THausParameterList& Haus, double d)
        : FPlanung(Planung)
        , FHaus(Haus)
        , Fd(d)
        , FSchienen(Planung.GetSchienen())
        , FKreuz(Planung.GetKreuzSchienen())
        , FHindernisse(Planung.GetToteBereiche())
    {
        const double winkel = DachWinkel(Haus) * GradZuRad;
        Fc = std::cos(winkel);
        Fs = std::sin(winkel);
        Fh = ModulQuerZurSchiene(Planung);
        Fr = Haus.GetSickenAbstand();
        FRippen = Haus.GetHochsickenBeachten();
        FHalb = Haus.GetSparrenbreite() / 2.0;
        FMindestKragarm = Planung.GetMindestlaengeKragarmStatik();
        FNachweis = FRippen && ZonenNachweisMoeglich(Planung, d);
        FGitter = Gitter(FSchienen, d, Fh, Fr, FRippen);
    }

    // True when some pair got no cross rail: nothing then carries its modules.
    bool Run()
    {
        bool ungetragen = false;
        for (int k = 0; k + 1 < FSchienen.Count(); k += 2) {
            CallBudget::Check();
            TPaar paar = Paar(k);
            GitterSchienen(paar);
            RippenSchiene(paar);
            // A pair without any cross rail has no overhang to prove or lengthen.
            if (paar.xMin > paar.xMax) {
                ungetragen = true;
                continue;
            }
            double oL = paar.xMin - paar.MinA;
            double oR = paar.MaxA - paar.xMax;
            const double qL = Rest(Fr, oL);
            const double qR = Rest(Fr, oR);
            PruefeKragarme(paar, qL, qR);
            if (!paar.LinksOK)
                Verlaengere(paar, Links, qL, oL);
            if (!paar.RechtsOK)
                Verlaengere(paar, Rechts, qR, oR);
            RandRippen(paar, oL, oR);
        }
        return ungetragen;
    }

private:
    static constexpr int Links = 0;
    static constexpr int Rechts = 1;

    TPaar Paar(int k) const
    {
        TPaar paar;
        paar.A = FSchienen.getSchiene(k);
        paar.B = FSchienen.getSchiene(k + 1);
        paar.KoordA = paar.A.GetSchienenKoords();
        paar.KoordB = paar.B.GetSchienenKoords();
        paar.MinA = std::min(paar.KoordA.GetP1().x, paar.KoordA.GetP2().x);
        paar.MaxA = std::max(paar.KoordA.GetP1().x, paar.KoordA.GetP2().x);
        return paar;
    }

    // A cross rail at x beneath the pair, a quarter module inside each rail.
    void Setze(const TPaar& Paar, double x)
    {
        const TPoint3D a = Paar.KoordA.GetP1();
        const TPoint3D b = Paar.KoordB.GetP1();
        // Only this step adds cross rails until they are joined; the sequence is set up with the
        // first, so a pair list without any leaves the collection untouched.
        if (!FFolge)
            FFolge.emplace(FKreuz);
        FFolge->Insert({x, a.y + Fh / 4 * Fc, a.z + Fh / 4 * Fs}, {x, b.y - Fh / 4 * Fc, b.z - Fh / 4 * Fs},
                       false);
    }

    // Grid rails within the pair's reach.
    void GitterSchienen(TPaar& Paar)
    {
        if (!FGitter.Schritte)
            return;
        const TGitter& g = FGitter;
        const std::int64_t erste =
            FirstIndex(0, g.n - 1, [&](std::int64_t j) { return Paar.MinA <= g.x(j); });
        const std::int64_t letzte =
            LastIndex(0, g.n - 1, [&](std::int64_t j) { return g.x(j) <= Paar.MaxA; });
        for (std::int64_t j = erste; j <= letzte; ++j) {
            Setze(Paar, g.x(j));
            Paar.xMin = std::min(Paar.xMin, g.x(j));
            Paar.xMax = std::max(Paar.xMax, g.x(j));
        }
    }

    // A pair between two grid lines gets one rail on a rib inside it, taken from the side with
    // the larger gap; the other side's cantilever is then not acceptable.
    void RippenSchiene(TPaar& Paar)
    {
        const std::int32_t ribSchritt = RundeInt(Fr);
        if (!FGitter.Schritte || Paar.xMin <= Paar.xMax || ribSchritt <= 0)
            return;
        const TGitter& g = FGitter;
        const std::int64_t erste =
            FirstIndex(0, g.n - 2, [&](std::int64_t j) { return Paar.MinA <= g.x(j) + g.p; });
        const std::int64_t letzte =
            LastIndex(0, g.n - 2, [&](std::int64_t j) { return g.x(j) <= Paar.MinA; });
        for (std::int64_t j = erste; j <= letzte && Paar.xMin > Paar.xMax; ++j) {
            const double x0 = g.x(j);
            const std::int64_t anzahl = RundeInt(g.p) / ribSchritt + 1;
            const bool aufsteigend = (Paar.MinA - x0) > (x0 + g.p - Paar.MaxA);
            for (std::int64_t i = 0; i < anzahl; ++i) {
                const std::int64_t stufe = aufsteigend ? i : anzahl - 1 - i;
                const double x = x0 + static_cast<double>(stufe) * Fr;
                if (Paar.MinA <= x && x <= Paar.MaxA) {
                    Setze(Paar, x);
                    Paar.xMin = Paar.xMax = x;
                    break;
                }
            }
            if (aufsteigend)
                Paar.RechtsOK = false;
            else
                Paar.LinksOK = false;
        }
    }

    // The module rails' overhangs beyond the outermost cross rails, proved in the zones of their ends.
    void PruefeKragarme(TPaar& Paar, double qL, double qR) const
    {
        if (!FNachweis)
            return;
        const auto ueberschritten = [&](double q, const TPoint3D& a, const TPoint3D& b) {
            return q > FMindestKragarm
                   && (DurchbiegungUeberschritten(FPlanung, a, q / 1000, Fd)
                       || DurchbiegungUeberschritten(FPlanung, b, q / 1000, Fd));
        };
        if (ueberschritten(qL, Paar.KoordA.GetP1(), Paar.KoordB.GetP1()))
            Paar.LinksOK = false;
        if (ueberschritten(qR, Paar.KoordA.GetP2(), Paar.KoordB.GetP2()))
            Paar.RechtsOK = false;
    }

    // Lengthens both module rails of the pair at one side to the next rib, when both new ends lie
    // on the roof face and no obstacle is on the lengthened rails; the overhang o grows with them.
    void Verlaengere(TPaar& Paar, int Seite, double q, double& o) const
    {
        const bool links = Seite == Links;
        const TKoord& A = Paar.KoordA;
        const TKoord& B = Paar.KoordB;
        const double e = (Fr - q) + FHalb;
        const TPoint3D u = links ? Einheit(A.GetP2(), A.GetP1()) : Einheit(A.GetP1(), A.GetP2());
        const TPoint3D neuA = (links ? A.GetP1() : A.GetP2()) + e * u;
        const TPoint3D neuB = (links ? B.GetP1() : B.GetP2()) + e * u;
        const auto frei = [&](const TKoord& K, const TPoint3D& neu) {
            return links ? !FHindernisse.IntersectWithRail(neu, K.GetP2(), sarHorizontal, Fc)
                         : !FHindernisse.IntersectWithRail(K.GetP1(), neu, sarHorizontal, Fc);
        };
        if (!FHaus.IsPointOnDachflaeche(neuA, FHalb + 1) || !FHaus.IsPointOnDachflaeche(neuB, FHalb + 1)
            || !frei(A, neuA) || !frei(B, neuB))
            return;
        if (links) {
            A.SetP1(neuA);
            B.SetP1(neuB);
        } else {
            A.SetP2(neuA);
            B.SetP2(neuB);
        }
        o += e;
        Paar.InNachbarnA[Seite] = LaeuftInNachbarn(FSchienen, Paar.A, links);
        Paar.InNachbarnB[Seite] = LaeuftInNachbarn(FSchienen, Paar.B, links);
    }

    // Cross rails on the outermost ribs within the overhangs. A rib step that does not fit into the
    // overhang would put a second rail onto the outermost one: none then.
    void RandRippen(const TPaar& Paar, double oL, double oR)
    {
        if (!FRippen || Fr <= 0.0)
            return;
        const double vorLinks = LargestMultipleBelow(Fr, oL);
        if (Fr <= oL && !(Paar.InNachbarnA[Links] && Paar.InNachbarnB[Links]) && vorLinks > 0.0)
            Setze(Paar, Paar.xMin - vorLinks);
        const double vorRechts = LargestMultipleBelow(Fr, oR);
        if (Fr <= oR && !(Paar.InNachbarnA[Rechts] && Paar.InNachbarnB[Rechts]) && vorRechts > 0.0)
            Setze(Paar, Paar.xMax + vorRechts);
    }

    const TPlanungsParameterList& FPlanung;
    const THausParameterList& FHaus;
    const double Fd;
    const TSchienen FSchienen;
    const TSchienen FKreuz;
    const TToteBereiche FHindernisse;
    double Fc = 1.0;
    double Fs = 0.0;
    double Fh = 0.0;
    double Fr = 0.0;
    bool FRippen = false;
    double FHalb = 0.0;
    double FMindestKragarm = 0.0;
    bool FNachweis = false;
    TGitter FGitter;
    std::optional<TSchienenFolge> FFolge;
};

} // namespace

bool KreuzSchienenVertikalEinlagig(const TPlanungsParameterList& Planung, const THausParameterList& Haus,
                                   double d, bool Statik)
{
    const bool ungetragen = TVertikalEinlagig(Planung, Haus, d).Run();
    // The joiner runs twice: its joint scan (rails across an expansion gap or a maintenance path)
    // can leave rails whose new ends touch a rail the touching scan before it had passed already;
    // the second run joins those, so the cross rails come out the same whatever their order.
    Planung.VerbindeKreuzSchienenVertikal(Haus, Statik);
    Planung.VerbindeKreuzSchienenVertikal(Haus, Statik);
    return ungetragen;
}

} // namespace LayoutAusbau
