/*
 * Registers under piPVPlanung a factory that builds a new TModulPlanungForm for the owner it is
 * given.
 */
#include "PlanningPages.h"

#include "ModulPlanungForm.h"
#include "PageCatalogue.h"

namespace PlanningPages {

void Register(TPageCatalogue& Catalogue)
{
    Catalogue.Register(piPVPlanung,
                       [](QWidget* Owner) { return std::make_unique<TModulPlanungForm>(Owner); });
}

} // namespace PlanningPages
