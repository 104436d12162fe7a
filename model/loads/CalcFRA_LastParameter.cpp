/*
 * Computes ground snow load, shape coefficient and peak wind pressure for French sites. The snow
 * functions work independently of the wind chain, in which the region gives vb, the terrain
 * category gives z0 and zmin, and these lead through kr to the roughness coefficient and the
 * turbulence intensity. Inputs outside the tables give -1, which a caller has to test for before
 * calculating on.
 */
#include "CalcFRA_LastParameter.h"
#include "CalcESP_LastParameter.h"

#include <cmath>

namespace CalcFRA_LastParameter {

using SchneeNeuberechnung::Unbestimmt;

namespace {

// Ground snow load at 200 m by region.
constexpr double S0[] = {-1, 0.45, 0.45, 0.55, 0.55, 0.65, 0.65, 0.90, 1.40};

// Indexed by the region's enum value itself, so the entries must keep the enum's order, which is
// not ascending by speed.
constexpr double Vb0[] = {-1, 22, 24, 26, 28, 36, 17, 32, 34};

struct TRauhigkeit
{
    double z0, zmin;
};
constexpr TRauhigkeit Rauhigkeiten[] = {
    {0, 0}, {0.005, 1}, {0.05, 2}, {0.2, 5}, {0.5, 9}, {1.0, 15},
};

// The height used by the profile: never below the category's minimum.
long double ProfilHoehe(double z, double zmin)
{
    // Each usable category has zmin above z0, so this floor also keeps the logarithms of the
    // profile positive, even at height 0.
    return z >= zmin ? z : zmin;
}

} // namespace

double CalcSchneelastAufDemBoden(TSLZ_F SLZ, std::int32_t GelaendehoeheInM)
{
    if (SLZ < FszA1 || SLZ > FszE)
        return Unbestimmt;
    const double s0 = S0[SLZ];
    const std::int32_t A = GelaendehoeheInM;
    if (A < 200)
        return s0;
    if (A > 2000)
        return Unbestimmt;
    if (SLZ == FszE) {
        if (A <= 500)
            return s0 + 1.5 * A / 1000 - 0.30;
        if (A <= 1000)
            return s0 + 3.5 * A / 1000 - 1.30;
        return s0 + (7 * A) / 1000.0 - 4.80;
    }
    // The altitude lines meet at their limits: s0 at 200 m, s0 + 0.30 at 500 m, s0 + 1.05 at 1000
    // m. Changing a slope therefore means changing its constant too.
    if (A <= 500)
        return s0 + A / 1000.0 - 0.20;
    if (A <= 1000)
        return s0 + 1.5 * A / 1000 - 0.45;
    return s0 + 3.5 * A / 1000 - 2.45;
}

double CalcSchneeFormbeiwert(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    if (Dachtyp == dtTrogdach)
        return 1.6;
    if (Dachtyp != dtPultdach && Dachtyp != dtSatteldach && Dachtyp != dtWalmdach_Laengsseite
        && Dachtyp != dtWalmdach_Giebelseite)
        return Unbestimmt;
    const double alpha = Dachtyp == dtWalmdach_Giebelseite ? Giebelneigung : Dachneigung;
    if (alpha <= 30)
        return 0.8;
    // Linear from 0.8 at 30 degrees down to 0 at 60; 45 degrees gives 0.4.
    if (alpha <= 60)
        return 0.8 * (60 - alpha) / 30;
    return 0;
}

double CalcSchneeAbminderung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    return CalcESP_LastParameter::CalcSchneeAbminderung(Dachtyp, Dachneigung, Giebelneigung);
}

double GetVb0(TWLZ_F WLZ)
{
    return WLZ >= Fwz1 && WLZ <= FwzReunion ? Vb0[WLZ] : Unbestimmt;
}

double GetZ0(TGelaendeFRA Gelaendekategorie)
{
    return Gelaendekategorie >= FgkI && Gelaendekategorie <= FgkIV ? Rauhigkeiten[Gelaendekategorie].z0
                                                                   : Unbestimmt;
}

double GetZmin(TGelaendeFRA Gelaendekategorie)
{
    return Gelaendekategorie >= FgkI && Gelaendekategorie <= FgkIV ? Rauhigkeiten[Gelaendekategorie].zmin
                                                                   : Unbestimmt;
}

double CalcKr(double z0)
{
    return static_cast<double>(0.19L * std::pow(static_cast<long double>(z0) / 0.05L, 0.07L));
}

double CalcRauhigkeitsbeiwert(double z, double zmin, double z0, double kr)
{
    return static_cast<double>(kr * std::log(ProfilHoehe(z, zmin) / z0));
}

double CalcTurbulenzintensitaet(double z, double zmin, double z0, double co, double kl)
{
    return static_cast<double>(kl / (co * std::log(ProfilHoehe(z, zmin) / z0)));
}

double CalcBoeengeschwindigkeitsdruck(TWLZ_F WLZ, TGelaendeFRA Gelaendekategorie, double Hoehe)
{
    const double vb = GetVb0(WLZ);
    // The category is tested before the getters, whose -1 would otherwise reach the power and the
    // logarithm.
    if (vb == Unbestimmt || Gelaendekategorie < FgkI || Gelaendekategorie > FgkIV)
        return Unbestimmt;
    const double z0 = GetZ0(Gelaendekategorie);
    const double zmin = GetZmin(Gelaendekategorie);
    const double co = 1;
    const double kl = 1;
    const double cr = CalcRauhigkeitsbeiwert(Hoehe, zmin, z0, CalcKr(z0));
    const double Iv = CalcTurbulenzintensitaet(Hoehe, zmin, z0, co, kl);
    const double vm = co * cr * vb;
    // Division by 1600 is half an air density of 1.25 kg/m³, turned into kN/m². With vb 24, z0
    // 0.05 and height 10, cr is about 1.007 and Iv about 0.189, which gives about 0.85.
    return vm * vm * (1 + 7 * Iv) / 1600;
}

} // namespace CalcFRA_LastParameter
