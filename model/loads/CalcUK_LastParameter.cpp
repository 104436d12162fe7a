#include "CalcUK_LastParameter.h"
#include "CalcESP_LastParameter.h"

#include <cmath>

namespace CalcUK_LastParameter {

using SchneeNeuberechnung::Unbestimmt;

namespace {

// Zone number of the snow formula.
constexpr double Zonenzahl[] = {-1, 1, 2, 3, 4, 5, 6.5};

// A factor by effective height band, tested from the top (a boundary takes the higher band), and
// distance column: more than 10 km, 1 to 10 km, less than 1 km. Heights below 2 m or above 30 m
// take Sonst.
struct THoehenband
{
    double Ab;
    double Spalte[3];
};
struct TFaktorTabelle
{
    THoehenband Baender[4];
    double Sonst;
};
constexpr TFaktorTabelle Exposition{
    {{20, {3.25, 3.45, 3.45}}, {10, {2.95, 3.2, 3.2}}, {5, {2.5, 2.75, 2.825}}, {2, {2.05, 2.25, 2.45}}},
    4.25};
constexpr TFaktorTabelle Stadt{
    {{20, {0.91, 1, 1}}, {10, {0.87, 1, 1}}, {5, {0.80, 0.92, 1}}, {2, {0.72, 0.83, 1}}}, 1};

double Nachschlagen(const TFaktorTabelle& Tabelle, double AbstandKm, double Verdraengungshoehe, double Hoehe)
{
    const double h = Hoehe - Verdraengungshoehe;
    const int spalte = AbstandKm > 10 ? 0 : (AbstandKm >= 1 ? 1 : 2);
    if (h > 30)
        return Tabelle.Sonst;
    for (const THoehenband& band : Tabelle.Baender)
        if (h >= band.Ab)
            return band.Spalte[spalte];
    return Tabelle.Sonst;
}

} // namespace

double CalcSchneelastAufDemBoden(TSLZ_UK SLZ, std::int32_t GelaendehoeheInM)
{
    if (SLZ < UKsz1 || SLZ > UKsz6)
        return Unbestimmt;
    return (0.1 * Zonenzahl[SLZ] + 0.05) + 0.15 + (GelaendehoeheInM - 100) / 525.0;
}

namespace {
double FormbeiwertAusNeigung(double alpha)
{
    if (alpha < 0)
        return Unbestimmt;
    if (alpha <= 15)
        return 0.8;
    if (alpha <= 30)
        return 0.8 + 0.4 * (alpha - 15) / 15;
    if (alpha < 60)
        return 1.2 * (60 - alpha) / 30;
    return 0;
}
} // namespace

double CalcSchneeFormbeiwert(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    return SchneeNeuberechnung::FormbeiwertMitKehle(Dachtyp, Dachneigung, Giebelneigung,
                                                    FormbeiwertAusNeigung);
}

double CalcSchneeAbminderung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    return CalcESP_LastParameter::CalcSchneeAbminderung(Dachtyp, Dachneigung, Giebelneigung);
}

double GetExpositionsfaktor(double AbstandKm, double Verdraengungshoehe, double Hoehe)
{
    return Nachschlagen(Exposition, AbstandKm, Verdraengungshoehe, Hoehe);
}

double GetStadtfaktor(double AbstandKm, double Verdraengungshoehe, double Hoehe)
{
    return Nachschlagen(Stadt, AbstandKm, Verdraengungshoehe, Hoehe);
}

double CalcBoeengeschwindigkeitsdruck(TGelaendeUK Gelaendekategorie, std::int32_t GelaendehoeheInM,
                                      std::int32_t AbstandZurKueste, double Hoehe, double VbMap)
{
    // Direction, season and probability factors are 1 for the design case.
    const double calt = 1 + 0.001 * GelaendehoeheInM;
    const double vb = VbMap * calt;
    const double qb = 0.613 * vb * vb / 1000;
    const double ce = GetExpositionsfaktor(AbstandZurKueste / 1000.0, 0, Hoehe);
    if (Hoehe == 0)
        return Unbestimmt;
    switch (Gelaendekategorie) {
    case UKgkSea:
    case UKgkCountry: return qb * ce;
    case UKgkTown:
        // The distance inside town is taken as 0 km, so the town factor is 1.
        return qb * ce * GetStadtfaktor(0, 0, Hoehe);
    default: return Unbestimmt;
    }
}

} // namespace CalcUK_LastParameter
