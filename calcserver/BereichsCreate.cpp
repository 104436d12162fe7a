/*
 * Computes the load combinations for roof zones and the rounded dimensions of the hip-roof layout.
 * Each public combination picks its partial factors; the pressure ones share DruckLot and
 * DruckPar, which split the vertical loads by roof pitch and return the largest of five sums.
 * DachMasse reads the plan from a coefficient object, and WalmMasse derives the hip-roof widths
 * from it. No state is kept between calls.
 */
#include "BereichsCreate.h"

#include "ModelMath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace BereichsCreate {

namespace {
using ModelMath::GradZuRad;

// Perpendicular and parallel components of a vertical load on a roof of pitch alpha.
struct TKomponenten
{
    double lot;
    double par;
};

// At 30 degrees a load of 1.0 gives 0.866 perpendicular and 0.5 parallel to the roof.
TKomponenten Zerlege(double last, double alpha)
{
    const double a = alpha * GradZuRad;
    return {std::cos(a) * last, std::sin(a) * last};
}

double Groesste(std::initializer_list<double> werte)
{
    return std::max(werte);
}

// The five pressure combinations perpendicular to the roof, with the factors of dead load and of
// snow and wind; the accidental line keeps 1.0 and 0.5.
double DruckLot(double gG, double gQ, double G, double S, double W, double alpha, double Alt, double Ad)
{
    const double g = Zerlege(G, alpha).lot;
    const double s = Zerlege(S, alpha).lot;
    const double ad = Zerlege(Ad, alpha).lot;
    const double psi = PsiSchnee(Alt);
    // W is added unsplit, as it already acts perpendicular to the roof. For a flat roof at 300 m
    // with G = 0.2, S = 1.0, W = 0.5, Ad = 0 and factors 1.35 and 1.5, the sums are 1.77, 1.02,
    // 1.77, 2.22 and 0.45, so k4 governs.
    const double k1 = gG * g + gQ * s;
    const double k2 = gG * g + gQ * W;
    const double k3 = gG * g + gQ * (W + psi * s);
    const double k4 = gG * g + gQ * (s + 0.6 * W);
    const double k5 = 1.0 * g + 1.0 * ad + 0.5 * W;
    return Groesste({k1, k2, k3, k4, k5});
}

// The same five parallel to the roof, where the wind has no component.
double DruckPar(double gG, double gQ, double G, double S, double alpha, double Alt, double Ad)
{
    const double g = Zerlege(G, alpha).par;
    const double s = Zerlege(S, alpha).par;
    const double ad = Zerlege(Ad, alpha).par;
    const double psi = PsiSchnee(Alt);
    const double k1 = gG * g + gQ * s;
    const double k2 = gG * g;
    const double k3 = gG * g + gQ * psi * s;
    const double k4 = gG * g + gQ * s;
    const double k5 = 1.0 * g + 1.0 * ad;
    return Groesste({k1, k2, k3, k4, k5});
}
} // namespace

double LastProMeter(double q, double L)
{
    return q / 2.0 * (L / 1000.0);
}

double PsiSchnee(double Alt)
{
    // Exactly 1000 m still gives 0.5.
    return Alt > 1000.0 ? 0.7 : 0.5;
}

double TragsicherheitDruckLot(double G, double S, double W, double alpha, double Alt, double Ad)
{
    return DruckLot(1.35, 1.5, G, S, W, alpha, Alt, Ad);
}

double TragsicherheitDruckPar(double G, double S, double /*W*/, double alpha, double Alt, double Ad)
{
    return DruckPar(1.35, 1.5, G, S, alpha, Alt, Ad);
}

// Ws keeps its sign, so suction has to come in negative: on a flat roof G = 0.2 and Ws = -0.5 give
// 0.2 - 0.75 = -0.55.
double TragsicherheitSogLot(double G, double Ws, double alpha)
{
    // The dead load counts with 1.0 against the suction.
    return 1.0 * Zerlege(G, alpha).lot + 1.5 * Ws;
}

double TragsicherheitSogPar(double G, double /*Ws*/, double alpha)
{
    return 1.0 * Zerlege(G, alpha).par;
}

double GebrauchstauglichkeitDruckLot(double G, double S, double W, double alpha, double Alt, double Ad)
{
    return DruckLot(1.0, 1.0, G, S, W, alpha, Alt, Ad);
}

double GebrauchstauglichkeitDruckPar(double G, double S, double /*W*/, double alpha, double Alt, double Ad)
{
    return DruckPar(1.0, 1.0, G, S, alpha, Alt, Ad);
}

double GebrauchstauglichkeitSogLot(double G, double Ws, double alpha)
{
    return Zerlege(G, alpha).lot + Ws;
}

double GebrauchstauglichkeitSogPar(double G, double /*Ws*/, double alpha)
{
    return Zerlege(G, alpha).par;
}

double Runden(double v)
{
    // NaN and infinity pass through unchanged.
    if (!std::isfinite(v))
        return v;
    const double unten = std::floor(v);
    const double rest = v - unten;
    if (rest < 0.5)
        return unten;
    if (rest > 0.5)
        return unten + 1.0;
    // Halves: 2.5 gives 2 and 3.5 gives 4. For -2.5, unten is -3 and fmod yields -1, not 0, so the
    // result is -2.
    return std::fmod(unten, 2.0) == 0.0 ? unten : unten + 1.0;
}

TDachMasse DachMasse(const TAussendruckbeiwerteAllgemein& adbw, bool ganzeMillimeter)
{
    TDachMasse m{adbw.getB1(), adbw.getB2(), adbw.getE1(), adbw.getE2()};
    if (ganzeMillimeter)
        m = {Runden(m.b1), Runden(m.b2), Runden(m.e1), Runden(m.e2)};
    return m;
}

// Needs b2 and the tangent of Giebelneigung to be non-zero, as both are divisors. With b1 = 12000,
// b2 = 8000, e1 = 8000, e2 = 6000 and equal pitches: W = 4000, t = 800, c = 4000, d = 1500, r =
// 2000, k = 3600. The order matters, since later widths use the rounded earlier ones.
TWalmMasse WalmMasse(const TDachMasse& m, double Dachneigung, double Giebelneigung)
{
    TWalmMasse w;
    w.W = (m.b2 / 2.0) * std::tan(Dachneigung * GradZuRad) / std::tan(Giebelneigung * GradZuRad);
    w.t = Runden(std::max(m.e1 / 10.0, m.e2 / 10.0));
    w.c = Runden(std::max(m.e1 / 4.0, m.e2 / 2.0));
    w.c = Runden(std::max(w.c, w.W));
    // Capping c at half the length keeps r from going negative.
    w.c = Runden(std::min(m.b1 / 2.0, w.c));
    w.d = Runden(std::max(m.e2 / 4.0, w.t));
    w.r = Runden(m.b1 / 2.0 - w.c);
    const double phi = std::atan(2.0 * w.W / m.b2);
    w.k = Runden(std::tan(phi) * (m.b2 / 2.0 - w.t / 2.0));
    return w;
}

} // namespace BereichsCreate
