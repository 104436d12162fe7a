#pragma once

// Snow and wind formulas of the UK load page: ground snow load by zone and altitude, shape
// coefficient, cosine of the governing pitch, and the peak velocity pressure from the map velocity,
// altitude, distance to the shore (m), terrain category and height. Units as on the German page,
// velocities in m/s; -1 means that nothing could be computed.

#include "HausParameterList.h"
#include "LastParameter.h"
#include "SchneeNeuberechnung.h"

namespace CalcUK_LastParameter {

double CalcSchneelastAufDemBoden(TSLZ_UK SLZ, std::int32_t GelaendehoeheInM);
// The governing pitch decides: the hip face's on the gable side of a hip roof, where the cosine
// takes it too; the roof's otherwise. A trough takes the coefficient of its valley.
double CalcSchneeFormbeiwert(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);
double CalcSchneeAbminderung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);

// Exposure factor ce and town correction ceT by distance (km), displacement height and height (m).
double GetExpositionsfaktor(double AbstandKm, double Verdraengungshoehe, double Hoehe);
double GetStadtfaktor(double AbstandKm, double Verdraengungshoehe, double Hoehe);
double CalcBoeengeschwindigkeitsdruck(TGelaendeUK Gelaendekategorie, std::int32_t GelaendehoeheInM,
                                      std::int32_t AbstandZurKueste, double Hoehe, double VbMap);

} // namespace CalcUK_LastParameter
