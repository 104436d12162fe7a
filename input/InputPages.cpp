/*
 * Fills the page catalogue with factories: lambdas that capture nothing, build their form only
 * when called and hand it over as a unique_ptr. The Owner given to the factory goes on to the
 * form's constructor.
 */
#include "InputPages.h"
#include "ExponiertForm.h"
#include "HausParameterForm.h"
#include "LastParameterForm.h"
#include "LastParameterLandForm.h"
#include "PageCatalogue.h"
#include "StockSchraubenForm.h"

namespace InputPages {

void Register(TPageCatalogue& Catalogue)
{
    Catalogue.Register(piStockschrauben,
                       [](QWidget* Owner) { return std::make_unique<TStockSchraubenForm>(Owner); });
    Catalogue.Register(piExponiert, [](QWidget* Owner) { return std::make_unique<TExponiertForm>(Owner); });
    // piLastdaten is registered five times, each time with a different form class; the last
    // argument (E, I, F, GB or D) tells these entries apart. The other pages are registered once
    // and leave it out.
    Catalogue.Register(
        piLastdaten, [](QWidget* Owner) { return std::make_unique<TLastParameterFormESP>(Owner); }, E);
    Catalogue.Register(
        piLastdaten, [](QWidget* Owner) { return std::make_unique<TLastParameterFormITA>(Owner); }, I);
    Catalogue.Register(
        piLastdaten, [](QWidget* Owner) { return std::make_unique<TLastParameterFormFRA>(Owner); }, F);
    Catalogue.Register(
        piLastdaten, [](QWidget* Owner) { return std::make_unique<TLastParameterFormUK>(Owner); }, GB);
    Catalogue.Register(piHausdaten,
                       [](QWidget* Owner) { return std::make_unique<THausParameterForm>(Owner); });
    Catalogue.Register(
        piLastdaten, [](QWidget* Owner) { return std::make_unique<TLastParameterForm>(Owner); }, D);
}

} // namespace InputPages
