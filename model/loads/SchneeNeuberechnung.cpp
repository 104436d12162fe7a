/*
 * Turns a roof pitch in degrees into a snow shape coefficient, with trough roofs taking the valley
 * formula and other forms the function the caller passes in.
 */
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
    // Joins both neighbours without a jump: 45 degrees gives half of Flach.
    if (Dachneigung < 60)
        return Flach * (60 - Dachneigung) / 30;
    return 0;
}

double FormbeiwertKehle(double Dachneigung)
{
    if (Dachneigung < 0)
        return Unbestimmt;
    // 15 degrees gives 1.2, and 30 degrees meets the constant 1.6 below.
    if (Dachneigung <= 30)
        return 0.8 + 0.8 * Dachneigung / 30;
    return 1.6;
}

double FormbeiwertMitKehle(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung,
                           double (*Flaechig)(double Neigung))
{
    if (Dachtyp == dtTrogdach)
        return FormbeiwertKehle(Dachneigung);
    return Flaechig(MassgebendeNeigung(Dachtyp, Dachneigung, Giebelneigung));
}

} // namespace SchneeNeuberechnung
