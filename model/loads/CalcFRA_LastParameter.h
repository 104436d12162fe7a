#pragma once

// Snow and wind formulas of the French load page: ground snow load by region and altitude, shape
// coefficient, cosine of the governing pitch, and the peak velocity pressure from wind region,
// terrain category and height. Units as on the German page; -1 means that nothing could be
// computed.

#include "HausParameterList.h"
#include "LastParameter.h"
#include "SchneeNeuberechnung.h"

namespace CalcFRA_LastParameter {

double CalcSchneelastAufDemBoden(TSLZ_F SLZ, std::int32_t GelaendehoeheInM);
// As the German coefficient, but -1 for flat roofs.
double CalcSchneeFormbeiwert(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);
double CalcSchneeAbminderung(TDachtyp Dachtyp, double Dachneigung, double Giebelneigung);

// Fundamental basic wind velocity (m/s) of a region.
double GetVb0(TWLZ_F WLZ);
// Roughness length and minimum height (m) of a terrain category.
double GetZ0(TGelaendeFRA Gelaendekategorie);
double GetZmin(TGelaendeFRA Gelaendekategorie);
double CalcKr(double z0);
double CalcRauhigkeitsbeiwert(double z, double zmin, double z0, double kr);
double CalcTurbulenzintensitaet(double z, double zmin, double z0, double co, double kl);
double CalcBoeengeschwindigkeitsdruck(TWLZ_F WLZ, TGelaendeFRA Gelaendekategorie, double Hoehe);

} // namespace CalcFRA_LastParameter
