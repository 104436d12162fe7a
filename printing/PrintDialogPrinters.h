#pragma once

// The system's printers as the print dialog offers them. Asking the print system takes one round
// to its server, and seconds where it browses a network for printers; the planner asks once per
// run, so the dialog opens at once every time.

#include <QList>
#include <QString>

struct TInstalledPrinter
{
    QString Name;
    QString MakeAndModel;
    QString Location;
    // Reached over the network rather than attached to this machine.
    bool Remote = false;
    bool Default = false;
};

namespace PrintDialogPrinters {

// Looked up on the first call; a printer added later shows after the planner is started again.
const QList<TInstalledPrinter>& Installed();
// The entry of that name; nullptr for none (the PDF printer, a printer the list does not know).
const TInstalledPrinter* Find(const QString& name);

} // namespace PrintDialogPrinters
