#include "InputPages.h"
#include "HausParameterForm.h"
#include "LastParameterForm.h"
#include "PageCatalogue.h"

namespace InputPages {

void Register(TPageCatalogue& Catalogue)
{
    Catalogue.Register(piHausdaten,
                       [](QWidget* Owner) { return std::make_unique<THausParameterForm>(Owner); });
    Catalogue.Register(
        piLastdaten, [](QWidget* Owner) { return std::make_unique<TLastParameterForm>(Owner); }, D);
}

} // namespace InputPages
