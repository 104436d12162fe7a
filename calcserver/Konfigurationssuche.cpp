#include "Konfigurationssuche.h"

namespace Konfigurationssuche {

// No system family is searched yet: every request answers an empty list.
void SucheKonfigurationen(const TCalcAnfrage&, const TKatalogSatz&, const TKonfigurationen&) {}

} // namespace Konfigurationssuche
