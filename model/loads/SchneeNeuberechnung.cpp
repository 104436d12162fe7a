#include "SchneeNeuberechnung.h"

namespace SchneeNeuberechnung {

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
    if (Dachneigung < 60)
        return Flach * (60 - Dachneigung) / 30;
    return 0;
}

} // namespace SchneeNeuberechnung
