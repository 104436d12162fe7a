#pragma once

// Registers the pages of the construction folder in the planner's page catalogue.

class TPageCatalogue;

namespace ConstructionPages {
void Register(TPageCatalogue& Catalogue);
}
