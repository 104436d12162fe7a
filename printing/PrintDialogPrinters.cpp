/*
 * Takes one snapshot of the print system's printers and answers name lookups from it.
 */
#include "PrintDialogPrinters.h"

#include <QPrinterInfo>

namespace PrintDialogPrinters {

const QList<TInstalledPrinter>& Installed()
{
    static const QList<TInstalledPrinter> printers = [] {
        QList<TInstalledPrinter> found;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            found.append({info.printerName(), info.makeAndModel(), info.location(), info.isRemote(),
                          info.isDefault()});
        return found;
    }();
    return printers;
}

// The result points into the static list, which nothing changes once it is filled, so callers may
// keep the pointer but do not own it.
const TInstalledPrinter* Find(const QString& name)
{
    for (const TInstalledPrinter& printer : Installed())
        if (printer.Name == name)
            return &printer;
    return nullptr;
}

} // namespace PrintDialogPrinters
