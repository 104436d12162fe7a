#include "NachweisDEU.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace NachweisDEU {

namespace {
constexpr double EModul = 7000.0;           // kN/cm²
constexpr double DurchbiegungsGrenze = 150; // overhang / 150
constexpr double Schritt = 0.1;             // m
constexpr double AuslastungOhneKragarm = 9.99;
// The search for an overhang that no moment limits starts here; no roof rail overhangs further.
constexpr double LaengsteSuche = 100.0;

double Groesste(double Sog, double Druck)
{
    return std::max(std::fabs(Sog), Druck);
}

// Length the moment M (kN·m) allows under the load q (kN/m); unlimited without load.
double Laenge(double M, double q)
{
    if (!(q > 0.0))
        return std::numeric_limits<double>::infinity();
    return std::sqrt(2.0 * M / q);
}

// Tip deflection (cm) of an overhang L (m) next to a span s (m) and the deflection it may have.
struct TDurchbiegung
{
    double f = 0.0;
    double a = 0.0;
};

TDurchbiegung Durchbiegung(const TKonfBereich& Bereich, double L, double s, double StaticIy)
{
    TDurchbiegung d;
    d.a = L * 100.0 / DurchbiegungsGrenze;
    const double l = 100.0 * L;
    const double sp = 100.0 * s;
    const double T = l * l * l / 8.0 + sp * l * l / 6.0 - sp * sp * sp / 24.0;
    const double q = Groesste(Bereich.GetMaxGebrauchstauglichkeitsWert_Sog_Lot(),
                              Bereich.GetMaxGebrauchstauglichkeitsWert_Druck_Lot());
    // A profile without stiffness bends without limit.
    if (!(StaticIy > 0.0))
        d.f = L == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    else
        d.f = q / 100.0 * l / (EModul * StaticIy) * T;
    return d;
}
} // namespace

double Auflagerkraft(double l, double q)
{
    return 1.14 * l * q;
}

double KragMomentLot(double f, double W)
{
    return f * W / 100.0;
}

double KragMomentPar(double f, double W)
{
    return f * W / 100.0;
}

double KragarmlaengeTragfaehigkeit(const TKonfBereich& Bereich, double f, double StaticWz, double StaticWy)
{
    const double qLot =
        Groesste(Bereich.GetMaxTragsicherheitsWert_Sog_Lot(), Bereich.GetMaxTragsicherheitsWert_Druck_Lot());
    const double qPar =
        Groesste(Bereich.GetMaxTragsicherheitsWert_Sog_Par(), Bereich.GetMaxTragsicherheitsWert_Druck_Par());
    const double L =
        std::min(Laenge(KragMomentLot(f, StaticWy), qLot), Laenge(KragMomentPar(f, StaticWz), qPar));
    if (!std::isfinite(L))
        return L;
    return std::trunc(10.0 * L) / 10.0;
}

double CalcSpannweiteDurchbiegung(const TKonfBereich& Bereich, double& Auslastung, double Lastbreite,
                                  double f, double StaticWz, double StaticWy, double StaticIy,
                                  double Spannweite)
{
    const double s = Lastbreite / 1000.0;
    double L = Spannweite;
    TDurchbiegung d;
    if (L != 0.0) {
        d = Durchbiegung(Bereich, L, s, StaticIy);
    } else {
        // Lengths are whole multiples of the step, counted down from the moment limit.
        double start = KragarmlaengeTragfaehigkeit(Bereich, f, StaticWz, StaticWy);
        if (!(start <= LaengsteSuche))
            start = std::isnan(start) ? 0.0 : LaengsteSuche;
        long k = std::max(0L, std::lround(start / Schritt));
        L = static_cast<double>(k) / 10.0;
        d = Durchbiegung(Bereich, L, s, StaticIy);
        while (std::fabs(d.f) > d.a && k > 0) {
            --k;
            L = static_cast<double>(k) / 10.0;
            d = Durchbiegung(Bereich, L, s, StaticIy);
        }
    }
    Auslastung = d.a == 0.0 ? AuslastungOhneKragarm : std::fabs(d.f) / d.a;
    return L;
}

} // namespace NachweisDEU
