/*
 * Computes Italian ground snow load, snow coefficients and peak wind pressure from zone tables.
 * The wind path has two branches that meet in the pressure function: zone and altitude give the
 * basic velocity, while zone, roughness class, distance to the coast and altitude give an exposure
 * category, whose terrain parameters feed the exposure coefficient. Category 0 means that there is
 * none, whereas the velocity and the loads report -1, so the two results need different tests.
 */
#include "CalcITA_LastParameter.h"
#include "CalcESP_LastParameter.h"

#include <cmath>

namespace CalcITA_LastParameter {

using SchneeNeuberechnung::Unbestimmt;

namespace {

// Ground snow load: the constant up to 200 m, c · (1 + (A / a)²) from 201 to 1500 m.
struct TSchneeZone
{
    double Konstante, c, a;
};
constexpr TSchneeZone SchneeZonen[] = {
    {1.50, 1.39, 728}, // Isz1a
    {1.50, 1.35, 602}, // Isz1b
    {1.00, 0.85, 481}, // Isz2
    {0.60, 0.51, 481}, // Isz3
};

// Basic wind velocity: vb0 up to a0, then rising by ka per metre up to 1500 m.
struct TWindZone
{
    double vb0;
    std::int32_t a0;
    double ka;
};
// One row per zone in enum order, read at WLZ - Iwz1. The eighth row has a0 at 1500 m, the highest
// altitude GetVb accepts, so its velocity stays constant and its ka of 0 is not used.
constexpr TWindZone WindZonen[] = {
    {25, 1000, 0.010}, {25, 750, 0.015},  {27, 500, 0.020}, {28, 500, 0.020}, {28, 750, 0.015},
    {28, 500, 0.020},  {28, 1000, 0.015}, {30, 1500, 0},    {31, 500, 0.020},
};

// Terrain parameters of the exposure categories I ... V.
struct TKategorie
{
    double kr, z0, zmin;
};
constexpr TKategorie Kategorien[] = {
    {0.17, 0.01, 2}, {0.19, 0.05, 4}, {0.20, 0.10, 5}, {0.22, 0.30, 8}, {0.23, 0.70, 12},
};

const TKategorie* KategorieOf(int k)
{
    // Categories count from 1, the array from 0. The getters turn the null pointer into 0.
    return k >= 1 && k <= 5 ? &Kategorien[k - 1] : nullptr;
}

// Roughness classes A and B of zones 1 to 5: by distance to the coast alone.
int KlasseAB(TGelaendeITA Klasse, std::int32_t d)
{
    const bool nahe = d >= 0 && d <= 30000;
    if (Klasse == IgkA)
        return nahe ? 4 : 5;
    return nahe ? 3 : 4;
}

// Roughness class C of zones 1 to 4.
int KlasseC(std::int32_t d, std::int32_t A)
{
    // Later tests overrule earlier ones, so altitude above 500 m decides whatever the distance. A
    // result of 0 makes the pressure -1.
    int k = d > 10000 ? 3 : 2;
    if (d < 0)
        k = 0;
    if (A > 500)
        k = 4;
    return k;
}

// Roughness class D of zones 1 to 5; zone 1 rises once more above 750 m.
int KlasseD(TWLZ_I WLZ, std::int32_t d, std::int32_t A)
{
    int k = d < 0 ? 1 : 2;
    if (A > 500)
        k = 3;
    // Has to follow the 500 m test, which would otherwise set the category back to 3.
    if (WLZ == Iwz1 && A > 750)
        k = 4;
    return k;
}

// Zone 6: the class's base category, one more from 10001 m inland, (A and B) one more past 30 km,
// and the category of the inland band above 500 m altitude.
int Zone6(TGelaendeITA Klasse, std::int32_t d, std::int32_t A)
{
    switch (Klasse) {
    case IgkA:
    case IgkB: {
        // Class B, for example, gives 2 at 5 km, 3 at 20 km and 4 at 40 km; above 500 m altitude
        // it gives 4 at each distance. Class A lies one higher throughout.
        const int basis = Klasse == IgkA ? 3 : 2;
        int k = basis;
        if (d >= 10001 && d <= 30000)
            k = basis + 1;
        if (d > 30000)
            k = basis + 2;
        if (A > 500)
            k = basis + 2;
        return k;
    }
    case IgkC: {
        int k = d > 10000 ? 3 : 2;
        if (A > 500)
            k = 4;
        return k;
    }
    case IgkD: {
        int k = d > 10000 ? 2 : 1;
        if (A > 500)
            k = 3;
        return k;
    }
    default: return 0;
    }
}

} // namespace

double CalcSchneelastAufDemBoden(TSLZ_I SLZ, std::int32_t GelaendehoeheInM)
{
    if (SLZ < Isz1a || SLZ > Isz3 || GelaendehoeheInM < 0 || GelaendehoeheInM > 1500)
        return Unbestimmt;
    const TSchneeZone& zone = SchneeZonen[SLZ - Isz1a];
    if (GelaendehoeheInM <= 200)
        return zone.Konstante;
    // The divisor is a double, so the quotient keeps its fraction. Zone 2 at 500 m: 500 / 481 is
    // about 1.04, and 0.85 · (1 + 1.08) gives about 1.77.
    const double ratio = GelaendehoeheInM / zone.a;
    return zone.c * (1 + ratio * ratio);
}

double CalcSchneeFormbeiwert(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    // The shared helper deals with roof type and valley; the lambda fixes the second argument at
    // 0.8, so that the helper receives a function of the pitch alone.
    return SchneeNeuberechnung::FormbeiwertMitKehle(Dachtyp, Dachneigung, Giebelneigung, [](double Neigung) {
        return SchneeNeuberechnung::FormbeiwertAusNeigung(Neigung, 0.8);
    });
}

double CalcSchneeAbminderung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    return CalcESP_LastParameter::CalcSchneeAbminderung(Dachtyp, Dachneigung, Giebelneigung);
}

double GetUmgebungsbeiwert(TUmgebungSchnee_I Umgebung)
{
    switch (Umgebung) {
    case Isu1: return 0.9;
    case Isu2: return 1.0;
    case Isu3: return 1.1;
    default: return Unbestimmt;
    }
}

double GetVb(TWLZ_I WLZ, std::int32_t GelaendehoeheInM)
{
    if (WLZ < Iwz1 || WLZ > Iwz9 || GelaendehoeheInM < 0 || GelaendehoeheInM > 1500)
        return Unbestimmt;
    const TWindZone& zone = WindZonen[WLZ - Iwz1];
    if (GelaendehoeheInM <= zone.a0)
        return zone.vb0;
    // Only the metres above a0 count: zone 3 at 800 m gives 27 + 0.020 · 300 = 33 m/s.
    return zone.vb0 + zone.ka * (GelaendehoeheInM - zone.a0);
}

int GetExpositionskategorie(TWLZ_I WLZ, TGelaendeITA Gelaendekategorie, std::int32_t AbstandZurKueste,
                            std::int32_t GelaendehoeheInM)
{
    const std::int32_t d = AbstandZurKueste;
    const std::int32_t A = GelaendehoeheInM;
    // With the class limited to A ... D here, the code below can treat whatever is not A, B or C
    // as D.
    if (Gelaendekategorie < IgkA || Gelaendekategorie > IgkD)
        return 0;
    switch (WLZ) {
    case Iwz1:
    case Iwz2:
    case Iwz3:
    case Iwz4:
    case Iwz5:
        if (Gelaendekategorie == IgkA || Gelaendekategorie == IgkB)
            return KlasseAB(Gelaendekategorie, d);
        // In zone 5 class C depends on altitude alone; the distance to the coast plays no part.
        if (Gelaendekategorie == IgkC)
            return WLZ == Iwz5 ? (A > 500 ? 4 : 3) : KlasseC(d, A);
        return KlasseD(WLZ, d, A);
    case Iwz6: return Zone6(Gelaendekategorie, d, A);
    case Iwz7:
    case Iwz8:
        if (Gelaendekategorie == IgkA || Gelaendekategorie == IgkB)
            return 4;
        if (Gelaendekategorie == IgkC)
            return 3;
        // Class D by distance: 1 beyond 500 m out at sea, 2 from there to the shoreline. On land
        // zone 7 rises to 3, while zone 8 stays at 2.
        if (d < -500)
            return 1;
        return WLZ == Iwz7 && d > 0 ? 3 : 2;
    case Iwz9: return 1;
    default: return 0;
    }
}

double GetKr(int Kategorie)
{
    const TKategorie* k = KategorieOf(Kategorie);
    return k ? k->kr : 0;
}

double GetZ0(int Kategorie)
{
    const TKategorie* k = KategorieOf(Kategorie);
    return k ? k->z0 : 0;
}

double GetZmin(int Kategorie)
{
    const TKategorie* k = KategorieOf(Kategorie);
    return k ? k->zmin : 0;
}

double CalcExpositionsbeiwert(double z, double zmin, double z0, double kr, double ct)
{
    // Below zmin the coefficient stays at its value for zmin.
    const long double zz = z >= zmin ? z : zmin;
    const long double ln = std::log(zz / static_cast<long double>(z0));
    const long double kr2 = static_cast<long double>(kr) * kr;
    return static_cast<double>(kr2 * ct * ln * (7 + ct * ln));
}

double CalcBoeengeschwindigkeitsdruck(TWLZ_I WLZ, TGelaendeITA Gelaendekategorie,
                                      std::int32_t GelaendehoeheInM, std::int32_t AbstandZurKueste,
                                      double Hoehe)
{
    const double vb = GetVb(WLZ, GelaendehoeheInM);
    const int k = GetExpositionskategorie(WLZ, Gelaendekategorie, AbstandZurKueste, GelaendehoeheInM);
    // Must come before the coefficient: for category 0 the getters return 0, and z0 is a divisor
    // there.
    if (vb == Unbestimmt || k == 0)
        return Unbestimmt;
    // Category 2 at 10 m: ln(10 / 0.05) is about 5.30, so ce is 0.0361 · 5.30 · 12.30, about 2.35.
    // A vb of 25 m/s then gives about 0.92.
    const double ce = CalcExpositionsbeiwert(Hoehe, GetZmin(k), GetZ0(k), GetKr(k), 1);
    return vb * vb / 1600 * ce;
}

} // namespace CalcITA_LastParameter
