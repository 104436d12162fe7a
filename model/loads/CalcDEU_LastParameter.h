#pragma once

// Snow and wind formulas of the German standard: ground snow load by zone and altitude, the zones of
// a postal code, shape coefficient and cosine of the governing pitch, peak velocity pressure by wind
// zone and height. Loads in kN/m², altitudes in whole metres, pitches in degrees, heights in metres;
// -1 means that nothing could be computed.

#include "HausParameterList.h"
#include "LastParameter.h"
#include "PLZListe.h"
#include "SchneeNeuberechnung.h"

namespace CalcDEU_LastParameter {

double CalcSchneelastAufDemBoden(TSLZ_D SLZ, std::int32_t GelaendehoeheInM);
// The zones of the first row whose postal code equals PLZ exactly; none (and no lowlands) when no
// row does.
TSLZ_D GetSLZByPLZ(const QString& PLZ, const TPLZList& PLZListe, bool& Fussnote3);
TWLZ_D GetWLZByPLZ(const QString& PLZ, const TPLZList& PLZListe);
// Shape coefficient mu1.
double CalcSchneeFormbeiwert(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);
// Cosine of the governing pitch.
double CalcSchneeAbminderung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);
// Peak velocity pressure at the height Hoehe (m).
double CalcBoeengeschwindigkeitsdruck(TWLZ_D WLZ, double Hoehe);
// The national annex raises the velocity pressure of sites above 800 m by (0.2 + H/1000); 1 below.
double HoehenfaktorWind(std::int32_t GelaendehoeheInM);
// Above 1100 m the annex asks for a study of the site's wind.
bool WindStudieErforderlich(std::int32_t GelaendehoeheInM);

} // namespace CalcDEU_LastParameter
