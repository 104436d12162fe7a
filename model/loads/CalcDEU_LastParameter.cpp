/*
 * Computes ground snow loads, roof snow coefficients and peak wind pressures from zone, altitude,
 * pitch and height, and looks up the zones of a postal code. The wind pressure is worked out
 * twice, from a table of height bands and from a height profile, and the smaller value is returned
 * where the table has one. The snow functions for roofs take their pitch from MassgebendeNeigung.
 * All functions are free of stored state, and unsupported zones or roof types are answered with
 * Unbestimmt.
 */
#include "CalcDEU_LastParameter.h"

#include <cmath>

namespace CalcDEU_LastParameter {

using SchneeNeuberechnung::MassgebendeNeigung;
using SchneeNeuberechnung::Unbestimmt;

namespace {

// Peak velocity pressure by height band: z <= 10, 10 < z <= 18, 18 < z <= 25 m.
struct TWindTabelle
{
    double Bis10, Bis18, Bis25;
};
// Indexed directly by the zone, so the rows must keep the order of the enumerators. An entry of -1
// marks a band without a value and has to equal Unbestimmt, which the caller compares with.
constexpr TWindTabelle WindTabelle[] = {
    {-1, -1, -1},       // wzNone
    {0.50, 0.65, 0.75}, // wz1
    {0.65, 0.80, 0.90}, // wz2
    {0.85, 1.00, 1.10}, // wz2a
    {0.80, 0.95, 1.10}, // wz3
    {1.05, 1.20, 1.30}, // wz3a
    {0.95, 1.15, 1.30}, // wz4
    {1.25, 1.40, 1.55}, // wz4a
    {1.40, -1, -1},     // wz4b
};

// Basic velocity pressure qb by zone.
constexpr double Basisgeschwindigkeitsdruck[] = {-1, 0.32, 0.39, 0.39, 0.47, 0.47, 0.56, 0.56, 0.56};

// The height profile of a group of zones: below LowTop the constant LowFactor·qb, up to 50 m the
// middle power law (none for the North Sea islands), up to 300 m the upper one.
struct TProfil
{
    // LowTop is in metres; the factors multiply qb, and the exponents apply to the height divided
    // by 10 m.
    double LowTop, LowFactor;
    double MidFactor, MidExponent;
    double HighFactor, HighExponent;
    bool HasMiddle;
};
constexpr TProfil Binnenland{7, 1.5, 1.7, 0.37, 2.1, 0.24, true};
constexpr TProfil Kueste{4, 1.8, 2.3, 0.27, 2.6, 0.19, true};
constexpr TProfil Nordseeinseln{2, 1.9, 0, 0, 2.6, 0.19, false};

const TProfil& ProfilOf(TWLZ_D WLZ)
{
    switch (WLZ) {
    case wz2a:
    case wz3a:
    case wz4a: return Kueste;
    case wz4b: return Nordseeinseln;
    default: return Binnenland;
    }
}

double Tabellenwert(TWLZ_D WLZ, double z)
{
    const TWindTabelle& row = WindTabelle[WLZ];
    if (z <= 10)
        return row.Bis10;
    if (z <= 18)
        return row.Bis18;
    if (z <= 25)
        return row.Bis25;
    return Unbestimmt;
}

// Upper limits belong to the lower section. For wz1, 5 m gives 1.5 · 0.32 = 0.48, and 20 m gives
// 1.7 · 0.32 · 2^0.37 = about 0.70. Without a middle section the upper law follows directly on the
// constant. Above 300 m there is no value.
double Profilwert(TWLZ_D WLZ, double z)
{
    const TProfil& p = ProfilOf(WLZ);
    const long double qb = Basisgeschwindigkeitsdruck[WLZ];
    const long double ratio = static_cast<long double>(z) / 10.0L;
    if (z <= p.LowTop)
        return static_cast<double>(p.LowFactor * qb);
    if (p.HasMiddle && z <= 50)
        return static_cast<double>(p.MidFactor * qb
                                   * std::pow(ratio, static_cast<long double>(p.MidExponent)));
    if (z <= 300)
        return static_cast<double>(p.HighFactor * qb
                                   * std::pow(ratio, static_cast<long double>(p.HighExponent)));
    return Unbestimmt;
}

// Scans from the front, so the first of several equal codes wins. Callers must test the result
// before reading it, since a missing code gives an empty row.
TPLZBereich FindPLZ(const QString& PLZ, const TPLZList& PLZListe)
{
    for (int i = 0; i < PLZListe.Count(); ++i) {
        const TPLZBereich row = PLZListe.getItem(i);
        if (row.GetPLZ() == PLZ)
            return row;
    }
    return TPLZBereich(nullptr);
}

} // namespace

// The formula value is raised to the zone's minimum. For sz2, 285 m gives about 0.847 and so 0.85,
// while 500 m gives about 1.60 and stays.
double CalcSchneelastAufDemBoden(TSLZ_D SLZ, std::int32_t GelaendehoeheInM)
{
    const long double x = (static_cast<long double>(GelaendehoeheInM) + 140.0L) / 760.0L;
    const long double x2 = std::pow(x, 2.0L);
    long double value = 0;
    double limit = 0;
    switch (SLZ) {
    case sz1:
        value = 0.19L + 0.91L * x2;
        limit = 0.65;
        break;
    case sz1a:
        // The a-zones scale the whole formula of their base zone by 1.25; their minimum is the
        // base minimum scaled likewise and given to two decimals, 0.8125 as 0.81.
        value = 1.25L * (0.19L + 0.91L * x2);
        limit = 0.81;
        break;
    case sz2:
        value = 0.25L + 1.91L * x2;
        limit = 0.85;
        break;
    case sz2a:
        value = 1.25L * (0.25L + 1.91L * x2);
        limit = 1.06;
        break;
    case sz3:
        value = 0.31L + 2.91L * x2;
        limit = 1.10;
        break;
    default: return Unbestimmt;
    }
    const double result = static_cast<double>(value);
    return result < limit ? limit : result;
}

TSLZ_D GetSLZByPLZ(const QString& PLZ, const TPLZList& PLZListe, bool& Fussnote3)
{
    const TPLZBereich row = FindPLZ(PLZ, PLZListe);
    // Written on every call, so a value left from an earlier lookup is cleared when the code is
    // not found.
    Fussnote3 = row && row.GetFussnote3();
    return row ? DBWlzSlz::TextToSLZ(row.GetSLZ()) : szNone;
}

TWLZ_D GetWLZByPLZ(const QString& PLZ, const TPLZList& PLZListe)
{
    const TPLZBereich row = FindPLZ(PLZ, PLZListe);
    return row ? DBWlzSlz::TextToWLZ(row.GetWLZ()) : wzNone;
}

double CalcSchneeFormbeiwert(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    switch (Dachtyp) {
    case dtTrogdach: return 1.6;
    case dtPultdach:
    case dtSatteldach:
    case dtWalmdach_Laengsseite:
    case dtWalmdach_Giebelseite:
    case dtFlachdach: {
        const double alpha = MassgebendeNeigung(Dachtyp, Dachneigung, Giebelneigung);
        if (alpha <= 30)
            return 0.8;
        // Falls linearly from 0.8 at 30 degrees to 0 at 60; 45 degrees gives 0.8 · 15 / 30 = 0.4.
        if (alpha <= 60)
            return 0.8 * (60 - alpha) / 30;
        return 0;
    }
    default: return Unbestimmt;
    }
}

double CalcSchneeAbminderung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    switch (Dachtyp) {
    case dtPultdach:
    case dtTrogdach:
    case dtSatteldach:
    case dtWalmdach_Laengsseite:
    case dtWalmdach_Giebelseite:
    case dtFlachdach: return std::cos(MassgebendeNeigung(Dachtyp, Dachneigung, Giebelneigung) * M_PI / 180);
    default: return Unbestimmt;
    }
}

double CalcBoeengeschwindigkeitsdruck(TWLZ_D WLZ, double Hoehe)
{
    // Must come before the two helpers, which use the zone as an array index without a check of
    // their own.
    if (WLZ < wz1 || WLZ > wz4b)
        return Unbestimmt;
    const double h = Tabellenwert(WLZ, Hoehe);
    const double g = Profilwert(WLZ, Hoehe);
    if (h == Unbestimmt)
        return g;
    // For wz1 at 5 m the profile's 0.48 beats the table's 0.50; at 10 m the table's 0.50 beats the
    // profile's 0.544.
    return g >= h ? h : g;
}

double HoehenfaktorWind(std::int32_t GelaendehoeheInM)
{
    return TLastParameter::HoehenfaktorWind(GelaendehoeheInM);
}

bool WindStudieErforderlich(std::int32_t GelaendehoeheInM)
{
    // Exactly 1100 m still gives false.
    return GelaendehoeheInM > 1100;
}

} // namespace CalcDEU_LastParameter
