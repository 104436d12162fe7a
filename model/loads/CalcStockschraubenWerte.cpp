/*
 * Computes what a hanger bolt can carry along and across the roof, and how far two simultaneous
 * forces use it up. The parallel resistance is the smaller of a sheet value and a bending value of
 * the bolt; the perpendicular one is a pull-out value chosen by substructure. The functions with
 * Char in their name give characteristic values, and their counterparts divide these by the safety
 * factor. The interaction does not build on either resistance but does its own buckling and
 * bending calculation. No state is kept between calls.
 */
#include "CalcStockschraubenWerte.h"

#include <array>
#include <cmath>
#include <numbers>

namespace CalcStockschraubenWerte {
namespace {
constexpr double Sicherheit = 1.33;

// A band table: the value of the last bound not above x; 0 below the first bound.
template <std::size_t N>
double Band(double x, const std::array<double, N>& Grenzen, const std::array<double, N>& Werte)
{
    double wert = 0.0;
    // The loop runs through to the end and the last match wins, so the bounds must ascend. Values
    // are stepped, not interpolated, and stay constant above the last bound.
    for (std::size_t i = 0; i < N; ++i)
        if (x >= Grenzen[i])
            wert = Werte[i];
    return wert;
}

// Rows of the steel-substructure tables by DickeUK: < 1.5, [1.5, 2), [2, 3), [3, 4), >= 4.
int StahlZeile(double DickeUK)
{
    if (DickeUK < 1.5)
        return -1;
    if (DickeUK < 2)
        return 0;
    if (DickeUK < 3)
        return 1;
    if (DickeUK < 4)
        return 2;
    return 3;
}

constexpr std::array<double, 7> StahlblechGrenzen{0.4, 0.5, 0.55, 0.63, 0.75, 0.88, 1.0};
constexpr std::array<double, 6> AluGrenzenStahlUK{0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
constexpr std::array<double, 5> AluGrenzenHolz{0.5, 0.6, 0.7, 0.8, 0.9};

// Rows come from StahlZeile, columns from StahlblechGrenzen; the aluminium table below has its own
// column bounds.
constexpr std::array<std::array<double, 7>, 4> StahlUKStahlblech{{
    {0.62, 0.85, 1.03, 1.32, 1.76, 2.48, 3.14},
    {0.71, 0.91, 1.08, 1.35, 1.76, 2.48, 3.14},
    {0.90, 1.04, 1.19, 1.42, 1.77, 2.49, 3.14},
    {1.09, 1.17, 1.29, 1.49, 1.78, 2.49, 3.14},
}};
constexpr std::array<std::array<double, 6>, 4> StahlUKAlublech{{
    {0.31, 0.38, 0.45, 0.52, 0.79, 1.06},
    {0.42, 0.50, 0.58, 0.66, 0.89, 1.12},
    {0.63, 0.73, 0.84, 0.94, 1.08, 1.23},
    {0.85, 0.97, 1.10, 1.22, 1.28, 1.34},
}};
constexpr std::array<double, 7> HolzUKStahlblech{1.55, 1.83, 2.06, 2.44, 3.00, 3.06, 3.12};
constexpr std::array<double, 5> HolzUKAlublech{0.74, 0.94, 1.13, 1.33, 1.34};

bool IstGewinde(double Groesse, double Wert)
{
    // Sizes such as 8.4 have no exact binary form, hence a tolerance instead of ==.
    return std::abs(Groesse - Wert) < 1e-9;
}
} // namespace

double Interpoliere(double x, double x0, double x1, double y0, double y1)
{
    // Gives y0 at x0 and y1 at x1, and continues the line outside them; x0 and x1 must differ.
    return ((x - x0) * y1 + (x1 - x) * y0) / (x1 - x0);
}

double Rohdichte(THolzKlasse Klasse)
{
    constexpr std::array<double, 13> dichte{0, 290, 310, 320, 330, 340, 350, 370, 380, 400, 420, 440, 460};
    // The class is the index, so the densities must follow the enum's order. A value past the
    // table gives 0 and thus no pull-out resistance.
    return Klasse < dichte.size() ? dichte[Klasse] : 0.0;
}

double AuszugswertStahl(double DickeUK)
{
    // Stepped like the sheet tables, but with an extra bound at 2.5: 2.7 mm gives 5.79, and less
    // than 1.5 mm gives 0.
    return Band<5>(DickeUK, {1.5, 2, 2.5, 3, 4}, {2.61, 4.26, 5.79, 7.32, 10.25});
}

double AuszugswertHolzFormel(bool Null, double l, double Rho, double k)
{
    if (Null)
        return 0.0;
    // Density counts squared: 350 kg/m³, l 70 and k 0.6 give about 3.03 kN.
    return 0.000588 * Rho * Rho * l * k / 1000.0;
}

double AuszugswertHolz(bool Null, THolzKlasse Klasse, double l, double k)
{
    return AuszugswertHolzFormel(Null, l, Rohdichte(Klasse), k);
}

double BlechwertSandwich(TProfiltafelmaterial MaterialPT, double DickePT)
{
    if (MaterialPT != ptStahl || DickePT < 0.5)
        return 0.0;
    if (DickePT >= 0.63)
        return 1.08;
    // A sheet of 0.55 mm gives about 0.86.
    return Interpoliere(DickePT, 0.5, 0.63, 0.73, 1.08);
}

double BlechwertProfiltafel(TUnterkonstruktionsmaterial MaterialUK, TProfiltafelmaterial MaterialPT,
                            double DickeUK, double DickePT)
{
    if (MaterialUK == ukStahl) {
        const int zeile = StahlZeile(DickeUK);
        // Must precede the table access, because -1 is no valid row. A 2.5 mm substructure takes
        // row 2, and with a 0.75 mm steel sheet the value is 1.77.
        if (zeile < 0)
            return 0.0;
        if (MaterialPT == ptStahl)
            return Band(DickePT, StahlblechGrenzen, StahlUKStahlblech[zeile]);
        if (MaterialPT == ptAluminium)
            return Band(DickePT, AluGrenzenStahlUK, StahlUKAlublech[zeile]);
        return 0.0;
    }
    if (MaterialUK == ukHolz) {
        if (MaterialPT == ptStahl)
            return Band(DickePT, StahlblechGrenzen, HolzUKStahlblech);
        if (MaterialPT == ptAluminium)
            return Band(DickePT, AluGrenzenHolz, HolzUKAlublech);
    }
    return 0.0;
}

double StockschraubeParallelCharKN(const TStockSchraubenList& Parameter, const THangerBolt& Bolt,
                                   TDachdeckung Deckung)
{
    const double Ns = Deckung == ddSandwich
                          ? BlechwertSandwich(Parameter.GetMaterialPT(), Parameter.GetDickePT())
                          : BlechwertProfiltafel(Parameter.GetMaterialUK(), Parameter.GetMaterialPT(),
                                                 Parameter.GetDickeUK(), Parameter.GetDickePT());
    const double L1 = Parameter.GetL1();
    const double L2 = Parameter.GetL2();
    // Without a lever the model has no answer: no resistance.
    if (!(L2 > 0.0) || !(L1 + L2 > 0.0))
        return 0.0;
    // The weaker of sheet and bolt decides. With Ns 1.77, L1 60, L2 40 and a yield moment of 30,
    // the sheet gives 1.06 and the bolt 0.90, so the result is 0.90 kN.
    return std::min(Ns * L1 / (L1 + L2), 1.2 * Bolt.GetFliessmoment() / L2);
}

double StockschraubeParallelKN(const TStockSchraubenList& Parameter, const THangerBolt& Bolt,
                               TDachdeckung Deckung)
{
    return StockschraubeParallelCharKN(Parameter, Bolt, Deckung) / Sicherheit;
}

double StockschraubeVertikalCharKN(const TStockSchraubenList& Parameter, const THangerBolt& Bolt)
{
    switch (Parameter.GetMaterialUK()) {
    case ukStahl: return AuszugswertStahl(Parameter.GetDickeUK());
    case ukHolz: {
        if (!IstGewinde(Bolt.GetSizeOfThread(), 8.4))
            return 0.0;
        // The effective thread is limited by the timber thickness and by the thread left after L1,
        // and counts for at most 70 mm: thickness 80, thread 120 and L1 30 give 80, then 70.
        double l = std::min(Parameter.GetDickeUK(), Bolt.GetLengthOfThreadMM() - Parameter.GetL1());
        if (l >= 70)
            l = 70;
        return AuszugswertHolz(false, Parameter.GetHolzKlasse(), l, 0.6);
    }
    default: return 0.0;
    }
}

double StockschraubeVertikalKN(const TStockSchraubenList& Parameter, const THangerBolt& Bolt)
{
    return StockschraubeVertikalCharKN(Parameter, Bolt) / Sicherheit;
}

double StockschraubeInteraktion(const TStockSchraubenList& Parameter, const THangerBolt& Bolt, double F_par,
                                double F_perp)
{
    const double fliessmoment = Bolt.GetFliessmoment();
    if (fliessmoment == 0)
        return NichtNachweisbar;
    const bool steif = Parameter.GetMaterialUK() == ukHolz || Parameter.GetDickeUK() >= 4;
    const double k1 = steif ? 1.85 : 1.87;
    const double k0 = steif ? 0.7 : 1.0;
    const double L1 = Parameter.GetL1();
    const double L2 = Parameter.GetL2();
    // Effective buckling length: L1 60 and L2 40 on timber give 74 + 42 = 116 mm.
    const double sk = k1 * L2 + k0 * L1;
    // Only the sizes 8 and 8.4 have both a core diameter and a tension resistance.
    const double gewinde = Bolt.GetSizeOfThread();
    if (!(IstGewinde(gewinde, 8.4) || IstGewinde(gewinde, 8.0)) || !(sk > 0.0))
        return NichtNachweisbar;
    const double d = 6.9;
    const double NRd = 11.1;
    const double pi = std::numbers::pi;
    // Euler's buckling load with the second moment of area pi · d⁴ / 64 written out, reduced by
    // 1.1. For sk 116 it is about 14.1 kN.
    const double Ncr = pi * pi * pi * 190.0 * d * d * d * d / (64.0 * 1.1 * sk * sk);
    // At Ncr the amplification below would divide by zero, and above it would turn negative and
    // lower the result. The negated comparison also catches NaN.
    if (!(F_par < Ncr))
        return NichtNachweisbar;
    const double alpha = 1.0 / (1.0 - F_par / Ncr);
    const double Md = fliessmoment / 1.1;
    // Sums bending from F_perp at lever L2, the axial share of F_par, and bending from F_par at a
    // lever of L2 / 20; alpha amplifies both bending terms. With the values above, F_par 3 and
    // F_perp 0.3 give 0.56 + 0.27 + 0.28, about 1.11 and so over the limit.
    const double eta = alpha * F_perp * L2 / Md + F_par / NRd + alpha * F_par * L2 / (20.0 * Md);
    return std::isfinite(eta) ? eta : NichtNachweisbar;
}

} // namespace CalcStockschraubenWerte
