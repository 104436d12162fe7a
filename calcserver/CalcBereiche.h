#pragma once

// The roof zones of one calculation: the load area derived from the module rows, the zone builder
// of the roof form and the copy of its zones into the model's zone list, and the two small
// routines of the zone proofs: marking the zones a configuration's rails touch and the round-down
// to the rib grid.

#include "HausParameterList.h"
#include "LastenList.h"
#include "PlanungsParameter.h"

namespace CalcBereiche {

// What the zone builder of a roof form is given. Lengths in mm, angles in degrees, loads in kN/m².
struct TDachformParameter
{
    // Dachtyp ordinal minus 1: 0 mono-pitch, 1 trough, 2 gable, 3 hip (long side), 4 hip (gable
    // side); any other value builds no zones.
    std::int32_t DachForm = -1;
    std::int32_t GelaendehoeheInM = 0;
    double Gebaeudelaenge = 0.0;
    double Gebaeudebreite = 0.0;
    double Gebaeudehoehe = 0.0;
    double Dachneigung = 0.0;
    double Giebelneigung = 0.0;
    double UeberhangTraufe = 0.0;
    double UeberhangOrt = 0.0;
    double UeberhangFirst = 0.0;
    double TopographieBeiwert = 0.0;
    double qp = 0.0;
    double s = 0.0;
    double sA = 0.0;
    // Module weight in g, width and length in mm.
    double ModulGewicht = 0.0;
    double ModulBreite = 0.0;
    double ModulLaenge = 0.0;
    // m².
    double Lastflaeche = 0.0;
    bool IsSimpleCalculation = false;
};

// Half the area of the shortest module row (m²): modules join a row when they lie side by side
// within 25 mm; 0 without modules.
double Lastflaeche(const THausParameterList& Haus, const TPlanungsParameterList& Planung);

// Builds the zones of the roof form and appends them to Zones. A module width or length of 0 (no
// module type) raises ECalcError instead of dividing by zero in the dead load.
void CreateBereicheForDachform(const TDachformParameter& Parameter, const TUDachLasten& Zones);

// Mark the zones the end points of the configuration's rails (cross rails) lie in as used and
// record the overhang lengths there (m); marks and lengths only grow.
void MarkUsedZonesRails(const TPlanungsParameterList& Konfiguration);
void MarkUsedZonesCrossRails(const TPlanungsParameterList& Konfiguration);

} // namespace CalcBereiche
