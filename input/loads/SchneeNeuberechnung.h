#pragma once

// What the snow recomputations of all five countries share: which path runs and how a result that
// could not be computed (-1) reaches the load record.

#include "GlobaleTypen.h"
#include "LastParameter.h"

#include <initializer_list>

// After a zone change the roof snow load is written whenever its roof factors are known; with the
// zone unchanged (the Spanish and German pages) only when the ground snow load is known too. A
// typed roof snow load is never written; its shape coefficient and cosine follow the roof (see
// SetDachfaktoren).
enum class TSchneePfad
{
    ZoneGeaendert,
    ZoneUnveraendert,
    Getippt,
};

namespace SchneeNeuberechnung {

// The value -1 of every formula: nothing could be computed.
inline constexpr double Unbestimmt = -1.0;

// Product is the exceptional snow load; 0 when one of its factors could not be computed, so a
// missing zone or an altitude past the table never stores a negative load.
void SetAussergewoehnlicheLast(const TLastParameterBase& P, double Product,
                               std::initializer_list<double> Factors);

// Stores the roof snow load Value when the roof factors are known (RoofFactorsKnown). A ground snow
// load that could not be computed stores 0 after a zone change and keeps the stored load otherwise.
void SetSchneeLast(const TLastParameterBase& P, double Value, double SchneelastAufDemBoden,
                   bool RoofFactorsKnown, TSchneePfad Pfad);

// The path of a typed roof snow load: the shape coefficient and the cosine follow the roof, each when
// it can be computed, so that the calculation turns the typed load onto the slope as it is now. The
// typed load, the ground and the exceptional loads stay as they are.
void SetDachfaktoren(const TLastParameterBase& P, double SchneeFormbeiwert, double SchneeAbminderung);

// The three values every country computes first, stored in this order; a ground snow load that
// could not be computed is stored as 0.
void SetGrundwerte(const TLastParameterBase& P, double SchneelastAufDemBoden, double SchneeFormbeiwert,
                   double SchneeAbminderung);

// The snow values of Spain, Italy and France: the three basic values, the exceptional load with the
// factor of the record's lowlands flag (2.3, else 1), and the roof load times Zusatzfaktor (Italy's
// snow exposure, 1 elsewhere; -1 writes no roof load). Both loads are per m² of plan, as the German
// ones: the calculation multiplies them by the stored cosine once.
void SetSchneewerte(const TLastParameterBase& P, double SchneelastAufDemBoden, double SchneeFormbeiwert,
                    double SchneeAbminderung, double Zusatzfaktor, bool RoofFactorsKnown, TSchneePfad Pfad);

// The governing pitch: the hip faces' for a hip roof seen from the gable side, else the roof's.
double MassgebendeNeigung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);

// Shape coefficient from the governing pitch alone: Flach up to 30 degrees, falling to 0 at 60
// degrees; -1 for a negative pitch.
double FormbeiwertAusNeigung(double Dachneigung, double Flach);

} // namespace SchneeNeuberechnung
