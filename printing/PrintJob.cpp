/*
 * Turns a print request into a configured printer and sends the selected pages to a file device, a
 * PDF writer or the printer itself. MakePrinter comes first, so that a caller can read the paper
 * size before laying the report out; Run then takes the same request together with that printer.
 * Both test PrintToFile before anything about a printer, so a null printer is accepted in that
 * case only.
 */
#include "PrintJob.h"

#include "ReportFileDevices.h"
#include "ReportPainter.h"

#include <QPrinterInfo>

namespace PrintJob {

std::unique_ptr<QPrinter> MakePrinter(const TPrintRequest& request)
{
    if (request.PrintToFile)
        return nullptr;
    std::unique_ptr<QPrinter> printer;
    if (request.PrinterName == QLatin1String(TPrintDialogPresenter::PdfPrinter)) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(request.FileName);
    } else {
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(request.PrinterName),
                                             QPrinter::HighResolution);
    }
    // Without a change in the properties dialog the printer keeps its own default layout.
    if (request.PrinterChanged)
        ApplyPrinterProperties(request.PrinterProperties, *printer);
    return printer;
}

TPrinterProperties PrinterProperties(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    return {layout.pageSize().size(QPageSize::Millimeter), layout.orientation() == QPageLayout::Landscape,
            layout.margins(QPageLayout::Millimeter)};
}

void ApplyPrinterProperties(const TPrinterProperties& properties, QPrinter& printer)
{
    // A standard size is found again by its measures; another one stays a custom size.
    const QPageLayout layout(QPageSize(properties.PaperMM, QPageSize::Millimeter),
                             properties.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             properties.MarginsMM, QPageLayout::Millimeter);
    // An empty paper size, for example, gives an invalid layout; the printer then keeps the one it
    // had.
    if (layout.isValid())
        printer.setPageLayout(layout);
}

ReportDocument SelectPages(const ReportDocument& document, const QList<int>& pages)
{
    ReportDocument selected;
    selected.Setup = document.Setup;
    // Numbers outside 1 to the page count are dropped: with 3 pages, the list 3, 0, 3, 4 gives the
    // third page twice.
    for (int page : pages)
        if (page >= 1 && page <= int(document.Pages.size()))
            selected.Pages.push_back(document.Pages[size_t(page - 1)]);
    return selected;
}

bool Run(const ReportDocument& document, const TPrintRequest& request, QPrinter* printer, QString* error)
{
    const ReportDocument pages =
        SelectPages(document, TPrintDialogPresenter::PageSequence(int(document.Pages.size()), request));
    // Covers an empty document as well as a choice that hits no page, before any file or print job
    // is begun.
    if (pages.Pages.empty()) {
        if (error)
            *error = QStringLiteral("The report has none of the pages chosen.");
        return false;
    }
    if (request.PrintToFile)
        return ReportFileDevices::Write(request.DeviceType, pages, request.FileName, error);
    if (!printer) {
        if (error)
            *error = QStringLiteral("No printer was chosen.");
        return false;
    }
    // The PDF printer's file is written whole or not at all, like every file of the planner.
    if (printer->outputFormat() == QPrinter::PdfFormat)
        return ReportPainter::WritePdf(pages, printer->outputFileName(), error);
    // The copies are in the page sequence already.
    printer->setCopyCount(1);
    printer->setDocName(document.Setup.DocumentName);
    return ReportPainter::Print(pages, *printer, error);
}

} // namespace PrintJob
