#pragma once

// The pages of the printing folder, registered in the window's page catalogue.

class TPageCatalogue;

namespace PrintingPages {
void Register(TPageCatalogue& catalogue);
} // namespace PrintingPages
