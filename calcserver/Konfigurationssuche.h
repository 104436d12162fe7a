#pragma once

// The search: every admissible combination of rails, cross rails and roof fasteners of the
// catalogues becomes a configuration of the list, proved zone by zone, in catalogue order.

#include "ProjectData.h"
#include "SolarCalculation.h"

namespace Konfigurationssuche {

void SucheKonfigurationen(const TCalcAnfrage& Anfrage, const TKatalogSatz& Kataloge,
                          const TKonfigurationen& Konfigurationen);

} // namespace Konfigurationssuche
