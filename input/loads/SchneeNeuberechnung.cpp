/*
 * Writes recomputed snow loads to a load record while keeping the marker -1 from being stored as a
 * load. SetSchneewerte is the main path: a typed load only updates the roof factors, otherwise the
 * basic values, the exceptional load and the roof load follow in turn. The two pitch functions are
 * pure helpers for the shape coefficient.
 */
#include "SchneeNeuberechnung.h"

#include <algorithm>

namespace SchneeNeuberechnung {

void SetAussergewoehnlicheLast(const TLastParameterBase& P, double Product,
                               std::initializer_list<double> Factors)
{
    // The factors are checked rather than the product, because two unknowns multiply to +1 and
    // would pass for a real load.
    const bool unknown = std::find(Factors.begin(), Factors.end(), Unbestimmt) != Factors.end();
    P.SetaussergewoehnlicheLast(unknown ? 0.0 : Product);
}

void SetSchneeLast(const TLastParameterBase& P, double Value, double SchneelastAufDemBoden,
                   bool RoofFactorsKnown, TSchneePfad Pfad)
{
    if (!RoofFactorsKnown)
        return;
    if (SchneelastAufDemBoden == Unbestimmt) {
        // After a zone change the old load belongs to another zone, so it must not survive.
        if (Pfad == TSchneePfad::ZoneGeaendert)
            P.SetSchneeLast(0.0);
        return;
    }
    P.SetSchneeLast(Value);
}

void SetDachfaktoren(const TLastParameterBase& P, double SchneeFormbeiwert, double SchneeAbminderung)
{
    if (SchneeFormbeiwert != Unbestimmt)
        P.SetSchneeFormbeiwert(SchneeFormbeiwert);
    if (SchneeAbminderung != Unbestimmt)
        P.SetSchneeAbminderung(SchneeAbminderung);
}

void SetGrundwerte(const TLastParameterBase& P, double SchneelastAufDemBoden, double SchneeFormbeiwert,
                   double SchneeAbminderung)
{
    // A ground snow load that could not be computed is no load: 0, never -1.
    P.SetSchneelastAufDemBoden(SchneelastAufDemBoden == Unbestimmt ? 0.0 : SchneelastAufDemBoden);
    P.SetSchneeFormbeiwert(SchneeFormbeiwert);
    P.SetSchneeAbminderung(SchneeAbminderung);
}

void SetSchneewerte(const TLastParameterBase& P, double SchneelastAufDemBoden, double SchneeFormbeiwert,
                    double SchneeAbminderung, double Zusatzfaktor, bool RoofFactorsKnown, TSchneePfad Pfad)
{
    const double sk = SchneelastAufDemBoden;
    const double mu = SchneeFormbeiwert;
    const double cosinus = SchneeAbminderung;
    // Returns before any load is written, which keeps the typed value.
    if (Pfad == TSchneePfad::Getippt) {
        SetDachfaktoren(P, mu, cosinus);
        return;
    }
    SetGrundwerte(P, sk, mu, cosinus);
    // The lowlands factor belongs to the German standard; the record's flag is read all the same.
    const double f = P.GetNorddeutschesTiefland() ? 2.3 : 1.0;
    // With mu 0.8, sk 0.85 and the factor 2.3 this gives 1.564. The cosine is not multiplied in,
    // but an unknown one still makes the load 0.
    SetAussergewoehnlicheLast(P, mu * (sk * f), {sk, mu, cosinus});
    SetSchneeLast(P, mu * sk * Zusatzfaktor, sk, RoofFactorsKnown && Zusatzfaktor != Unbestimmt, Pfad);
}

double MassgebendeNeigung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung)
{
    return Dachtyp == dtWalmdach_Giebelseite ? Giebelneigung : Dachneigung;
}

double FormbeiwertAusNeigung(double Dachneigung, double Flach)
{
    if (Dachneigung < 0)
        return Unbestimmt;
    if (Dachneigung <= 30)
        return Flach;
    // At 45 degrees with Flach 0.8 this gives 0.8 * 15 / 30 = 0.4; it meets Flach at 30 and 0 at
    // 60, so there is no jump.
    if (Dachneigung < 60)
        return Flach * (60 - Dachneigung) / 30;
    return 0;
}

} // namespace SchneeNeuberechnung
