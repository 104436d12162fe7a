/*
 * Gives the catalogue a factory for each page id of this folder; a factory builds a new form under
 * the given owner on every call.
 */
#include "ConstructionPages.h"

#include "KonstruktionsansichtForm.h"
#include "PageCatalogue.h"
#include "StueckListenForm.h"

namespace ConstructionPages {

void Register(TPageCatalogue& Catalogue)
{
    Catalogue.Register(piMaterialliste,
                       [](QWidget* Owner) { return std::make_unique<TStueckListenForm>(Owner); });
    Catalogue.Register(piKonstruktion,
                       [](QWidget* Owner) { return std::make_unique<TKonstruktionsansichtForm>(Owner); });
}

} // namespace ConstructionPages
