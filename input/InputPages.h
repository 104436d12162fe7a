#pragma once

// Registers the pages of the input folder in the planner's page catalogue.

class TPageCatalogue;

namespace InputPages {
void Register(TPageCatalogue& Catalogue);
}
