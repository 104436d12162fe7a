/*
 * Assembles the catalogue of the planner's pages, two registered directly and the rest by the page
 * folders, and hands it out by reference.
 */
#include "ControlPages.h"

#include "CommonProjectData.h"
#include "ConstructionPages.h"
#include "InputPages.h"
#include "KonfigurationenForm.h"
#include "PageCatalogue.h"
#include "PlanningPages.h"
#include "PrintingPages.h"

namespace {
// Each page folder adds its factory here as its page is built.
TPageCatalogue BuildCatalogue()
{
    TPageCatalogue catalogue;
    catalogue.Register(piProjektdaten,
                       [](QWidget* Owner) { return std::make_unique<TFormCommonProjectData>(Owner); });
    catalogue.Register(piErgebnis,
                       [](QWidget* Owner) { return std::make_unique<TKonfigurationenForm>(Owner); });
    InputPages::Register(catalogue);
    PlanningPages::Register(catalogue);
    ConstructionPages::Register(catalogue);
    PrintingPages::Register(catalogue);
    return catalogue;
}
} // namespace

const TPageCatalogue& ControlPages::Catalogue()
{
    // Built on the first call, once even with several threads, and kept until the process ends, so
    // callers may hold the reference.
    static const TPageCatalogue catalogue = BuildCatalogue();
    return catalogue;
}
