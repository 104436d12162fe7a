/*
 * Computes snow loads, roof snow coefficients and peak wind pressures for the Spanish zones,
 * mostly by table lookup. Both tables are searched from the top for the first row whose upper
 * limit is not exceeded, and the zone or terrain category then picks the column. Values are taken
 * as they stand, without interpolation between rows. Input outside the snow or wind zones gives
 * Unbestimmt, whereas an unknown terrain category gives 0.
 */
#include "CalcESP_LastParameter.h"

#include <cmath>

namespace CalcESP_LastParameter {

using SchneeNeuberechnung::Unbestimmt;

namespace {

// Ground snow load of zones Esz1 ... Esz6 by altitude band; the first band whose upper altitude is
// not exceeded wins, altitude 0 has a row of its own. Esz7 is 0.2 everywhere.
struct TSchneeZeile
{
    std::int32_t Bis;
    double Zone[6];
};
// Rows must stay in ascending order of Bis, or the search would stop at a wrong band. An entry of
// -1 means no value for that zone at that altitude.
constexpr TSchneeZeile SchneeTabelle[] = {
    {0, {0.3, 0.4, 0.2, 0.2, 0.2, 0.2}},    {200, {0.5, 0.5, 0.2, 0.2, 0.3, 0.2}},
    {400, {0.6, 0.6, 0.2, 0.3, 0.4, 0.2}},  {500, {0.7, 0.7, 0.3, 0.4, 0.4, 0.3}},
    {600, {0.9, 0.9, 0.3, 0.5, 0.5, 0.4}},  {700, {1.0, 1.0, 0.4, 0.6, 0.6, 0.5}},
    {800, {1.2, 1.1, 0.5, 0.8, 0.7, 0.7}},  {900, {1.4, 1.3, 0.6, 1.0, 0.8, 0.9}},
    {1000, {1.7, 1.5, 0.7, 1.2, 0.9, 1.2}}, {1200, {2.3, 2.0, 1.1, 1.9, 1.3, 2.0}},
    {1400, {3.2, 2.6, 1.7, 3.0, 1.8, 3.3}}, {1600, {4.3, 3.5, 2.6, 4.6, 2.5, 5.5}},
    {1800, {-1, 4.6, 4.0, -1, -1, 9.3}},    {2200, {-1, 8.0, -1, -1, -1, -1}},
};

// Exposure coefficient ce by closed height band (a boundary takes the lower band), terrain
// categories EgkI ... EgkV.
struct TExpositionsZeile
{
    double Bis;
    double Kategorie[5];
};
constexpr TExpositionsZeile ExpositionsTabelle[] = {
    {3, {2.2, 2.1, 1.6, 1.3, 1.2}},  {6, {2.5, 2.5, 2.0, 1.4, 1.2}},  {9, {2.7, 2.7, 2.3, 1.7, 1.2}},
    {12, {2.9, 2.9, 2.5, 1.9, 1.4}}, {15, {3.0, 3.0, 2.6, 2.1, 1.5}}, {18, {3.1, 3.1, 2.7, 2.2, 1.6}},
    {24, {3.3, 3.3, 2.9, 2.4, 1.9}}, {30, {3.5, 3.5, 3.1, 2.6, 2.0}},
};

// Basic velocity pressure qb by zone.
constexpr double Basisgeschwindigkeitsdruck[] = {-1, 0.42, 0.45, 0.52};

} // namespace

double CalcSchneelastAufDemBoden(TSLZ_E SLZ, std::int32_t GelaendehoeheInM)
{
    if (SLZ == Esz7)
        return 0.2;
    // Negative altitudes are refused here because they would otherwise match the row for altitude
    // 0.
    if (SLZ < Esz1 || SLZ > Esz6 || GelaendehoeheInM < 0)
        return Unbestimmt;
    // For Esz2, 650 m passes over the row for 600 and takes 1.0 from the row for 700.
    for (const TSchneeZeile& row : SchneeTabelle)
        if (GelaendehoeheInM <= row.Bis)
            return row.Zone[SLZ - Esz1];
    return Unbestimmt;
}

double CalcSchneeFormbeiwert(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    // The lambda supplies the coefficient for a single pitch, with the second argument fixed at
    // 1.0.
    return SchneeNeuberechnung::FormbeiwertMitKehle(Dachtyp, Dachneigung, Giebelneigung, [](double Neigung) {
        return SchneeNeuberechnung::FormbeiwertAusNeigung(Neigung, 1.0);
    });
}

double CalcSchneeAbminderung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    switch (Dachtyp) {
    case dtPultdach:
    case dtTrogdach:
    case dtSatteldach:
    case dtWalmdach_Laengsseite: return std::cos(Dachneigung * M_PI / 180);
    // The gable side of a hipped roof is the one case that uses Giebelneigung; the other listed
    // types use Dachneigung.
    case dtWalmdach_Giebelseite: return std::cos(Giebelneigung * M_PI / 180);
    default: return Unbestimmt;
    }
}

double CalcBoeengeschwindigkeitsdruck(TWLZ_E WLZ, TGelaendeESP Gelaendekategorie, double Hoehe)
{
    if (WLZ < EwzA || WLZ > EwzC || Hoehe < 0 || Hoehe > 30)
        return Unbestimmt;
    // Checked after zone and height, so a bad zone or height gives Unbestimmt even if the category
    // is unknown too.
    if (Gelaendekategorie < EgkI || Gelaendekategorie > EgkV)
        return 0;
    // With qb 0.45 and the third category, 10 m falls in the band up to 12 and gives 0.45 · 2.5 =
    // 1.125.
    for (const TExpositionsZeile& row : ExpositionsTabelle)
        if (Hoehe <= row.Bis)
            return Basisgeschwindigkeitsdruck[WLZ] * row.Kategorie[Gelaendekategorie - EgkI];
    return Unbestimmt;
}

} // namespace CalcESP_LastParameter
