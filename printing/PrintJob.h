#pragma once

// Carries out what the print dialog chose for a laid-out report: the pages of the request, in its
// order and with its copies, on the chosen printer, on the PDF printer into its file, or through a
// file device.

#include "PrintDialogPresenter.h"
#include "ReportPage.h"

#include <QPrinter>

#include <memory>

namespace PrintJob {

// The printer the request chose (the PDF printer writes the request's file), with the properties its
// dialog set; nullptr when it prints to a file through a file device.
std::unique_ptr<QPrinter> MakePrinter(const TPrintRequest& request);
// The printer's paper, orientation and margins, and the same set onto a printer.
TPrinterProperties PrinterProperties(const QPrinter& printer);
void ApplyPrinterProperties(const TPrinterProperties& properties, QPrinter& printer);
// Only the given pages of the document (1-based, in this order, repeats allowed).
ReportDocument SelectPages(const ReportDocument& document, const QList<int>& pages);
// Prints the document as the request says, on printer unless the request prints to a file. False
// with a message when nothing was printed or the device failed; a PDF file that fails is not left
// half written.
bool Run(const ReportDocument& document, const TPrintRequest& request, QPrinter* printer,
         QString* error = nullptr);

} // namespace PrintJob
