#pragma once

// Snow and wind formulas of the Spanish standard: ground snow load from the altitude table, shape
// coefficient, cosine of the governing pitch, wind pressure from zone, terrain category and height.
// Units as in the German formulas; -1 means that nothing could be computed.

#include "HausParameterList.h"
#include "LastParameter.h"
#include "SchneeNeuberechnung.h"

namespace CalcESP_LastParameter {

double CalcSchneelastAufDemBoden(TSLZ_E SLZ, std::int32_t GelaendehoeheInM);
// The governing pitch decides: the hip face's on the gable side of a hip roof, where the cosine
// takes it too; the roof's otherwise. A trough takes the coefficient of its valley.
double CalcSchneeFormbeiwert(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);
// Cosine of the governing pitch; -1 for flat roofs. Italy, France and the UK use it too.
double CalcSchneeAbminderung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);
// qb · ce at the height Hoehe (m); 0 without terrain category.
double CalcBoeengeschwindigkeitsdruck(TWLZ_E WLZ, TGelaendeESP Gelaendekategorie, double Hoehe);

} // namespace CalcESP_LastParameter
