#pragma once

// The spreadsheet device: a report's pages as one worksheet, its texts in reading order. Each printed
// line becomes a row, every text a cell in the column of its anchor (the edge or middle it is aligned
// to), so the columns of a table stay columns; a blank row parts the pages. A text that is a plain
// number in the report's notation becomes a number with as many decimals as it shows.

#include "ReportPage.h"

#include <QLocale>

#include <optional>
#include <vector>

namespace ReportSpreadsheet {

struct Cell
{
    int Row = 0;
    int Col = 0;
    QString Text;
    bool Bold = false;
};

// A printed number: its value and how the sheet shows it ("0.00", "#,##0" …).
struct Number
{
    double Value = 0.0;
    QString Format;
};

// The cells of the document's texts, row by row, left to right.
std::vector<Cell> Cells(const ReportDocument& document);
// The text as a number when it is one as written in the locale: an optional minus, digits (a leading
// zero only before the decimal separator, groups of three where grouped) and decimals. Anything
// else, an article number with leading zeros or a value with its unit, stays a text.
std::optional<Number> ReadNumber(const QString& text, const QLocale& locale = QLocale());
// Writes the workbook (title and subject the document name, numbers read in the default locale); the
// previous file stays whole if anything fails.
bool WriteWorkbook(const ReportDocument& document, const QString& fileName, QString* error = nullptr);

} // namespace ReportSpreadsheet
