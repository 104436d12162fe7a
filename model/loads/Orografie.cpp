#include "Orografie.h"

#include <algorithm>
#include <cmath>

namespace Orografie {

namespace {

// A of equations A.5 and A.6: the location factor at the crest, as a function of z / Le.
long double KoeffizientA(long double h)
{
    return 0.1552L * std::pow(h, 4.0L) - 0.8575L * std::pow(h, 3.0L) + 1.8133L * h * h - 1.9115L * h
           + 1.0124L;
}

} // namespace

long double EffektiveLaenge(long double H, long double Lu, long double Phi)
{
    return Phi < 0.3L ? std::fabs(Lu) : H / 0.3L;
}

long double OrografieLeeKuppe(TExponierteLageTyp Typ, long double X, long double Ld, long double z,
                              long double Le)
{
    // Without a downwind slope there is nothing downwind to speed the wind up.
    if (Typ != elKuppe || Ld <= 0)
        return 0;
    const long double xRatio = X / Ld;
    const long double h = z / Le;
    if (xRatio > 2 || h > 2)
        return 0;
    const long double B = -0.3056L * h * h + 1.0212L * h - 1.7637L;
    return KoeffizientA(h) * std::exp(B * xRatio);
}

long double OrografieLeeKlippe(TExponierteLageTyp Typ, long double X, long double z, long double Le)
{
    if (Typ != elKlippe)
        return 0;
    long double xRatio = X / Le;
    long double h = z / Le;
    if (xRatio > 3.5L || h > 2)
        return 0;
    // The formula is defined from 0.1 on; closer to the edge or the ground it keeps that value.
    xRatio = std::max(xRatio, 0.1L);
    h = std::max(h, 0.1L);
    const long double g = std::log10(h);
    const long double t = std::log10(xRatio);
    const long double g2 = g * g;
    const long double g3 = g2 * g;
    const long double A = -1.3420L * g3 - 0.8222L * g2 + 0.4609L * g - 0.0791L;
    const long double B = -1.0196L * g3 - 0.8910L * g2 + 0.5343L * g - 0.1156L;
    const long double C = 0.80306L * g3 + 0.4236L * g2 - 0.5738L * g + 0.1606L;
    return A * t * t + B * t + C;
}

long double OrografieLuv(long double X, long double Lu, long double z, long double Le)
{
    // Upwind the ratio is 0 or negative: X counts from the crest, Lu against the wind.
    const long double xRatio = -X / std::fabs(Lu);
    const long double h = z / Le;
    if (xRatio < -1.5L || h > 2)
        return 0;
    const long double B = 0.3542L * h * h - 1.0577L * h + 2.6456L;
    return KoeffizientA(h) * std::exp(B * xRatio);
}

long double OrografieMaximum(long double LeeKuppe, long double LeeKlippe, long double Luv)
{
    return std::max({LeeKuppe, LeeKlippe, Luv});
}

double CalcTopographieBeiwert(TExponierteLageTyp Typ, std::int32_t H, std::int32_t Lu, std::int32_t Ld,
                              std::int32_t X, double z)
{
    if (Lu == 0)
        return 1;
    const long double hoehe = H;
    const long double phi = hoehe / std::fabs(static_cast<long double>(Lu));
    if (phi < 0.05L)
        return 1;
    const long double le = EffektiveLaenge(hoehe, Lu, phi);
    const long double s = OrografieMaximum(OrografieLeeKuppe(Typ, X, Ld, z, le),
                                           OrografieLeeKlippe(Typ, X, z, le), OrografieLuv(X, Lu, z, le));
    if (phi < 0.3L)
        return static_cast<double>(1 + 2 * s * phi);
    return static_cast<double>(1 + 0.6L * s);
}

void RecalcTopographieBeiwert(const TExponierteLage& Lage, double Gebaeudehoehe)
{
    const double c0 =
        CalcTopographieBeiwert(Lage.GetLageTyp(), Lage.GetEffektiveHoehe(), Lage.GetLaengeLuv(),
                               Lage.GetLaengeLee(), Lage.GetHorizontalerAbstand(), Gebaeudehoehe / 1000);
    Lage.SetTopographieBeiwert(c0);
    Lage.SetIsValid(c0 > 1);
}

} // namespace Orografie
