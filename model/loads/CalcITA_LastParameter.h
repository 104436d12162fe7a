#pragma once

// Snow and wind formulas of the Italian load page: ground snow load by zone and altitude, shape
// coefficient, cosine of the governing pitch, snow exposure coefficient, and the peak velocity
// pressure from wind zone, roughness class, distance to the coast (m, negative at sea), altitude
// and height. Units as on the German page, velocities in m/s; -1 means that nothing could be
// computed.

#include "HausParameterList.h"
#include "LastParameter.h"
#include "SchneeNeuberechnung.h"

namespace CalcITA_LastParameter {

double CalcSchneelastAufDemBoden(TSLZ_I SLZ, std::int32_t GelaendehoeheInM);
// The governing pitch decides: the hip face's on the gable side of a hip roof, where the cosine
// takes it too; the roof's otherwise. A trough takes the coefficient of its valley.
double CalcSchneeFormbeiwert(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);
double CalcSchneeAbminderung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);
double GetUmgebungsbeiwert(TUmgebungSchnee_I Umgebung);

// Basic wind velocity vb (m/s) by zone and altitude.
double GetVb(TWLZ_I WLZ, std::int32_t GelaendehoeheInM);
// Exposure category 1 ... 5 (I ... V); 0 when the class has none.
int GetExpositionskategorie(TWLZ_I WLZ, TGelaendeITA Gelaendekategorie, std::int32_t AbstandZurKueste,
                            std::int32_t GelaendehoeheInM);
// Terrain parameters of an exposure category 1 ... 5.
double GetKr(int Kategorie);
double GetZ0(int Kategorie);
double GetZmin(int Kategorie);
double CalcExpositionsbeiwert(double z, double zmin, double z0, double kr, double ct);
double CalcBoeengeschwindigkeitsdruck(TWLZ_I WLZ, TGelaendeITA Gelaendekategorie,
                                      std::int32_t GelaendehoeheInM, std::int32_t AbstandZurKueste,
                                      double Hoehe);

} // namespace CalcITA_LastParameter
