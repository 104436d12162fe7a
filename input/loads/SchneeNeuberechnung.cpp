#include "SchneeNeuberechnung.h"

#include <algorithm>

namespace SchneeNeuberechnung {

void SetAussergewoehnlicheLast(const TLastParameterBase& P, double Product,
                               std::initializer_list<double> Factors)
{
    const bool unknown = std::find(Factors.begin(), Factors.end(), Unbestimmt) != Factors.end();
    P.SetaussergewoehnlicheLast(unknown ? 0.0 : Product);
}

void SetSchneeLast(const TLastParameterBase& P, double Value, double SchneelastAufDemBoden,
                   bool RoofFactorsKnown, TSchneePfad Pfad)
{
    if (!RoofFactorsKnown)
        return;
    if (SchneelastAufDemBoden == Unbestimmt) {
        if (Pfad == TSchneePfad::ZoneGeaendert)
            P.SetSchneeLast(0.0);
        return;
    }
    P.SetSchneeLast(Value);
}

void SetGrundwerte(const TLastParameterBase& P, double SchneelastAufDemBoden, double SchneeFormbeiwert,
                   double SchneeAbminderung)
{
    P.SetSchneelastAufDemBoden(SchneelastAufDemBoden);
    P.SetSchneeFormbeiwert(SchneeFormbeiwert);
    P.SetSchneeAbminderung(SchneeAbminderung);
}

} // namespace SchneeNeuberechnung
