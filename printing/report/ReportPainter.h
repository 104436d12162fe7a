#pragma once

// Draws laid-out report pages: on any QPainter (the viewer), on a printer, or into a PDF file.

#include "ReportPage.h"

#include <QFuture>

class QPainter;
class QPrinter;
class TPdfJpegCache;

namespace ReportPainter {

// Draws a page with its top left corner of the paper at originPx, pxPerMM device pixels a millimetre.
void PaintPage(QPainter& painter, const ReportPage& page, double pxPerMM, QPointF originPx = {});
// Prints all pages on the printer, placing the paper's corner at the printer's page corner. False with
// a message when the printer cannot start.
bool Print(const ReportDocument& document, QPrinter& printer, QString* error = nullptr);
// Writes all pages to a PDF file; the previous file stays whole if anything fails. Images whose JPEG
// data the cache holds are embedded as that data, the others as the PDF engine encodes them.
bool WritePdf(const ReportDocument& document, const QString& fileName, QString* error = nullptr,
              const TPdfJpegCache* jpegs = nullptr);
// WritePdf on a thread of the pool, so that the caller's window can be drawn meanwhile. The thread
// works on its own copies of the document and the cache; the future gives the error, empty when the
// file was written.
QFuture<QString> WritePdfInBackground(const ReportDocument& document, const QString& fileName,
                                      const TPdfJpegCache* jpegs = nullptr);

} // namespace ReportPainter
