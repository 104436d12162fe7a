#pragma once

// What the snow formulas of all five countries share: the value of a result that could not be
// computed, the governing pitch and the shape coefficient from it.

#include "GlobaleTypen.h"

namespace SchneeNeuberechnung {

// The value -1 of every formula: nothing could be computed.
inline constexpr double Unbestimmt = -1.0;

// The governing pitch: the hip faces' for a hip roof seen from the gable side, else the roof's.
double MassgebendeNeigung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);

// Shape coefficient from the governing pitch alone: Flach up to 30 degrees, falling to 0 at 60
// degrees; -1 for a negative pitch.
double FormbeiwertAusNeigung(double Dachneigung, double Flach);

// Shape coefficient of the snow drifted into the valley of a trough roof (the multi-span roof of the
// Eurocode, which every national annex here adopts): 0.8 + 0.8 alpha / 30 up to 30 degrees, 1.6
// above (a steeper valley holds no less); -1 for a negative pitch.
double FormbeiwertKehle(double Dachneigung);

// The shape coefficient of a roof form abroad: the valley's for a trough, else Flaechig's of the
// governing pitch.
double FormbeiwertMitKehle(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung,
                           double (*Flaechig)(double Neigung));

} // namespace SchneeNeuberechnung
