#include "PrintingPages.h"

#include "AcadExportFenster.h"

#include "PageCatalogue.h"
#include "PrintPreviewForm.h"

void PrintingPages::Register(TPageCatalogue& catalogue)
{
    catalogue.Register(piDruckvorschau,
                       [](QWidget* owner) { return std::make_unique<TPrintPreviewForm>(owner); });
    catalogue.RegisterDrawingExport(&TAcadExportFenster::Exportieren);
}
