// Vertical cross rails of a single-layer system whose module rails run along x: every module run
// gets cross rails beneath its pair of module rails on one grid common to the field; on sheet roofs
// whose ribs count, cross rails move onto ribs, the module rails' overhang beyond the outermost cross
// rail is proved and, where it fails, lengthened, and the outermost ribs get cross rails of their own.

#include "LayoutAusbau.h"

#include <algorithm>
#include <cmath>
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

} // namespace

void KreuzSchienenVertikalEinlagig(const TPlanungsParameterList& Planung, const THausParameterList& Haus,
                                   double d, bool Statik)
{
    const TSchienen schienen = Planung.GetSchienen();
    const TSchienen kreuz = Planung.GetKreuzSchienen();
    const TToteBereiche hindernisse = Planung.GetToteBereiche();
    const double winkel = DachWinkel(Haus) * GradZuRad;
    const double c = std::cos(winkel);
    const double s = std::sin(winkel);
    const double h = ModulQuerZurSchiene(Planung);
    const double r = Haus.GetSickenAbstand();
    const bool rippen = Haus.GetHochsickenBeachten();
    const double halb = Haus.GetSparrenbreite() / 2.0;
    const double mindestKragarm = Planung.GetMindestlaengeKragarmStatik();
    const bool nachweis = rippen && ZonenNachweisMoeglich(Planung, d);

    // The grid is common to the field: its count, pitch and margin follow from the width of all
    // module rails together.
    const double left = schienen.Left();
    const double W = std::fabs(schienen.Right() - left);
    double m = 50.0;
    double nGrid = 0.0;
    if (d == -1)
        nGrid = h > 0.0 ? std::trunc(W / h) + 2 : 0.0;
    else
        nGrid = std::ceil(W / d);
    // A grid of fewer than two lines has no pitch: no cross rail fits on it.
    const bool gitter = std::isfinite(W) && nGrid >= 2 && nGrid < 2147483647.0;
    const std::int64_t n = gitter ? static_cast<std::int64_t>(nGrid) : 0;
    double p = 0.0;
    if (gitter) {
        if (rippen && d != -1)
            m = (W - static_cast<double>(n - 1) * d) / 2;
        p = (W - 2 * m) / static_cast<double>(n - 1);
        if (rippen && d != -1 && r > m && 2 * m > r)
            m = (2 * m - r) / 2;
    }
    const bool schritte = gitter && p > 0.0 && std::isfinite(p);
    const auto xj = [&](std::int64_t j) { return left + m + static_cast<double>(j) * p; };

    // Only this loop adds cross rails until they are joined; the sequence is set up with the first,
    // so a pair list without any leaves the collection untouched.
    std::optional<TSchienenFolge> folge;
    for (int k = 0; k + 1 < schienen.Count(); k += 2) {
        const TSchiene A = schienen.getSchiene(k);
        const TSchiene B = schienen.getSchiene(k + 1);
        const TKoord koordA = A.GetSchienenKoords();
        const TKoord koordB = B.GetSchienenKoords();
        const double minA = std::min(koordA.GetP1().x, koordA.GetP2().x);
        const double maxA = std::max(koordA.GetP1().x, koordA.GetP2().x);
        double xMin = KeinWert;
        double xMax = -KeinWert;
        bool linksOK = true;
        bool rechtsOK = true;
        const auto setze = [&](double x) {
            const TPoint3D a = koordA.GetP1();
            const TPoint3D b = koordB.GetP1();
            if (!folge)
                folge.emplace(kreuz);
            folge->Insert({x, a.y + h / 4 * c, a.z + h / 4 * s}, {x, b.y - h / 4 * c, b.z - h / 4 * s},
                          false);
        };

        // Grid rails within the pair's reach.
        if (schritte) {
            const std::int64_t erste = FirstIndex(0, n - 1, [&](std::int64_t j) { return minA <= xj(j); });
            const std::int64_t letzte = LastIndex(0, n - 1, [&](std::int64_t j) { return xj(j) <= maxA; });
            for (std::int64_t j = erste; j <= letzte; ++j) {
                setze(xj(j));
                xMin = std::min(xMin, xj(j));
                xMax = std::max(xMax, xj(j));
            }
        }

        // A pair between two grid lines gets one rail on a rib inside it, taken from the side
        // with the larger gap; the other side's cantilever is then not acceptable.
        const std::int32_t ribSchritt = RundeInt(r);
        if (schritte && xMin > xMax && ribSchritt > 0) {
            const std::int64_t erste =
                FirstIndex(0, n - 2, [&](std::int64_t j) { return minA <= xj(j) + p; });
            const std::int64_t letzte = LastIndex(0, n - 2, [&](std::int64_t j) { return xj(j) <= minA; });
            for (std::int64_t j = erste; j <= letzte && xMin > xMax; ++j) {
                const double x0 = xj(j);
                const std::int64_t anzahl = RundeInt(p) / ribSchritt + 1;
                const bool aufsteigend = (minA - x0) > (x0 + p - maxA);
                for (std::int64_t i = 0; i < anzahl; ++i) {
                    const std::int64_t stufe = aufsteigend ? i : anzahl - 1 - i;
                    const double x = x0 + static_cast<double>(stufe) * r;
                    if (minA <= x && x <= maxA) {
                        setze(x);
                        xMin = xMax = x;
                        break;
                    }
                }
                if (aufsteigend)
                    rechtsOK = false;
                else
                    linksOK = false;
            }
        }
        // A pair without any cross rail has no overhang to prove or lengthen.
        if (xMin > xMax)
            continue;

        double oL = xMin - minA;
        double oR = maxA - xMax;
        const double qL = Rest(r, oL);
        const double qR = Rest(r, oR);
        if (nachweis) {
            const auto ueberschritten = [&](double q, const TPoint3D& a, const TPoint3D& b) {
                return q > mindestKragarm
                       && (DurchbiegungUeberschritten(Planung, a, q / 1000, d)
                           || DurchbiegungUeberschritten(Planung, b, q / 1000, d));
            };
            if (ueberschritten(qL, koordA.GetP1(), koordB.GetP1()))
                linksOK = false;
            if (ueberschritten(qR, koordA.GetP2(), koordB.GetP2()))
                rechtsOK = false;
        }

        // Lengthen both module rails of the pair to the next rib where the overhang fails.
        bool linksA = false;
        bool linksB = false;
        bool rechtsA = false;
        bool rechtsB = false;
        if (!linksOK) {
            const double e = (r - qL) + halb;
            const TPoint3D u = Einheit(koordA.GetP2(), koordA.GetP1());
            const TPoint3D neuA = koordA.GetP1() + e * u;
            const TPoint3D neuB = koordB.GetP1() + e * u;
            if (Haus.IsPointOnDachflaeche(neuA, halb + 1) && Haus.IsPointOnDachflaeche(neuB, halb + 1)
                && !hindernisse.IntersectWithRail(neuA, koordA.GetP2(), sarHorizontal, c)
                && !hindernisse.IntersectWithRail(neuB, koordB.GetP2(), sarHorizontal, c)) {
                koordA.SetP1(neuA);
                koordB.SetP1(neuB);
                oL += e;
                linksA = LaeuftInNachbarn(schienen, A, true);
                linksB = LaeuftInNachbarn(schienen, B, true);
            }
        }
        if (!rechtsOK) {
            const double e = (r - qR) + halb;
            const TPoint3D u = Einheit(koordA.GetP1(), koordA.GetP2());
            const TPoint3D neuA = koordA.GetP2() + e * u;
            const TPoint3D neuB = koordB.GetP2() + e * u;
            if (Haus.IsPointOnDachflaeche(neuA, halb + 1) && Haus.IsPointOnDachflaeche(neuB, halb + 1)
                && !hindernisse.IntersectWithRail(koordA.GetP1(), neuA, sarHorizontal, c)
                && !hindernisse.IntersectWithRail(koordB.GetP1(), neuB, sarHorizontal, c)) {
                koordA.SetP2(neuA);
                koordB.SetP2(neuB);
                oR += e;
                rechtsA = LaeuftInNachbarn(schienen, A, false);
                rechtsB = LaeuftInNachbarn(schienen, B, false);
            }
        }

        // Cross rails on the outermost ribs within the overhangs. A rib step that does not fit
        // into the overhang would put a second rail onto the outermost one: none then.
        if (rippen && r > 0.0) {
            const double vorLinks = LargestMultipleBelow(r, oL);
            if (r <= oL && !(linksA && linksB) && vorLinks > 0.0)
                setze(xMin - vorLinks);
            const double vorRechts = LargestMultipleBelow(r, oR);
            if (r <= oR && !(rechtsA && rechtsB) && vorRechts > 0.0)
                setze(xMax + vorRechts);
        }
    }

    Planung.VerbindeKreuzSchienenVertikal(Haus, Statik);
    Planung.VerbindeKreuzSchienenVertikal(Haus, Statik);
}

} // namespace LayoutAusbau
