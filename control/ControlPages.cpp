#include "ControlPages.h"

#include "PageCatalogue.h"

namespace {
// Each page folder adds its factory here as its page is built.
TPageCatalogue BuildCatalogue()
{
    TPageCatalogue catalogue;
    return catalogue;
}
} // namespace

const TPageCatalogue& ControlPages::Catalogue()
{
    static const TPageCatalogue catalogue = BuildCatalogue();
    return catalogue;
}
