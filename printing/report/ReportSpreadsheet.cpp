/*
 * Turns the texts placed on a report's pages into a grid of cells and saves that grid as a
 * workbook. Column numbers are worked out first, over the whole document, so a table that runs on
 * to the next page keeps its columns; rows are then numbered page by page from the lines found
 * there. WriteWorkbook takes the grid from Cells and tries a cell as a number before it falls back
 * to text. The placed texts point into the document, which must stay unchanged meanwhile.
 */
#include "ReportSpreadsheet.h"

#include "Workbook.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace {

// Anchors closer than this share a column; texts of one table column differ only by rounding.
constexpr double ColumnToleranceMM = 1.5;

struct PlacedText
{
    // Borrowed from the page, which has to outlive it.
    const ReportPrimitive* Item;
    double Anchor;
};

double Anchor(const ReportPrimitive& item)
{
    if (item.Alignment & Qt::AlignRight)
        return item.Rect.right();
    if (item.Alignment & Qt::AlignHCenter)
        return item.Rect.center().x();
    return item.Rect.left();
}

// The column of each anchor: sorted, a new column where an anchor lies beyond the tolerance of the
// first anchor of the current column.
std::map<double, int> Columns(const ReportDocument& document)
{
    std::vector<double> anchors;
    for (const ReportPage& page : document.Pages)
        for (const ReportPrimitive& item : page.Items)
            if (item.Kind == rpkText && !item.Text.isEmpty())
                anchors.push_back(Anchor(item));
    std::sort(anchors.begin(), anchors.end());
    std::map<double, int> columns;
    int column = -1;
    double start = 0.0;
    for (double anchor : anchors) {
        // With anchors 10.0, 11.4 and 12.0 the first two share column 0, as 11.4 is within 10.0 +
        // 1.5; 12.0 opens column 1 though it is just 0.6 from its neighbour. Measuring from the
        // first anchor keeps a column from creeping on.
        if (column < 0 || anchor > start + ColumnToleranceMM) {
            ++column;
            start = anchor;
        }
        // Keyed by the exact double: Cells looks up what Anchor gives for the same item, so
        // Columns and Lines must pick texts by the same test or at() throws.
        columns[anchor] = column;
    }
    return columns;
}

// The texts of a page in lines: sorted by their middle, a text joins the line while its middle lies
// within the first text of the line.
std::vector<std::vector<PlacedText>> Lines(const ReportPage& page)
{
    std::vector<PlacedText> texts;
    for (const ReportPrimitive& item : page.Items)
        if (item.Kind == rpkText && !item.Text.isEmpty())
            texts.push_back({&item, Anchor(item)});
    std::stable_sort(texts.begin(), texts.end(), [](const PlacedText& a, const PlacedText& b) {
        return a.Item->Rect.center().y() < b.Item->Rect.center().y();
    });
    std::vector<std::vector<PlacedText>> lines;
    for (const PlacedText& text : texts) {
        // A first text reaching from 20 to 25 mm takes in a middle at 24; one at 25.5 starts a new
        // line.
        if (lines.empty() || text.Item->Rect.center().y() > lines.back().front().Item->Rect.bottom())
            lines.emplace_back();
        lines.back().push_back(text);
    }
    // Sorted across only after the grouping, which needs the text with the highest middle at the
    // front of its line.
    for (std::vector<PlacedText>& line : lines)
        std::stable_sort(line.begin(), line.end(),
                         [](const PlacedText& a, const PlacedText& b) { return a.Anchor < b.Anchor; });
    return lines;
}

// The document's name as a sheet may be called: at most 31 characters, none of []:*?/ or a backslash.
QString SheetName(const QString& documentName)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    // One character replaces one, so "Offer 3/4" becomes "Offer 3_4"; the cut to 31 comes
    // afterwards.
    const QString name = QString(documentName).replace(forbidden, QStringLiteral("_")).left(31);
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

} // namespace

namespace ReportSpreadsheet {

std::vector<Cell> Cells(const ReportDocument& document)
{
    const std::map<double, int> columns = Columns(document);
    std::vector<Cell> cells;
    int row = 0;
    for (const ReportPage& page : document.Pages) {
        // Two lines on the first page leave row at 2, and the step to 3 keeps row 2 blank. Pages
        // without text at the start add no blank row.
        if (row > 0)
            ++row;
        for (const std::vector<PlacedText>& line : Lines(page)) {
            for (const PlacedText& text : line) {
                const int col = columns.at(text.Anchor);
                // Two texts of one line in one column share the cell.
                if (!cells.empty() && cells.back().Row == row && cells.back().Col == col) {
                    // Columns rise with the anchor, so texts sharing a cell follow one another and
                    // looking at the last cell is enough. The cell keeps the bold of its first
                    // text.
                    cells.back().Text += QLatin1Char(' ') + text.Item->Text;
                    continue;
                }
                cells.push_back({row, col, text.Item->Text, text.Item->Font.bold()});
            }
            ++row;
        }
    }
    return cells;
}

std::optional<Number> ReadNumber(const QString& text, const QLocale& locale)
{
    const QString decimal = QRegularExpression::escape(locale.decimalPoint());
    const QString group = QRegularExpression::escape(locale.groupSeparator());
    const QString minus = QRegularExpression::escape(locale.negativeSign());
    const QRegularExpression number(
        QStringLiteral("^(%1)?(0|[1-9]\\d*|[1-9]\\d{0,2}(?:%2\\d{3})+)(?:%3(\\d+))?$")
            .arg(minus, group, decimal));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString digits = match.captured(2).remove(locale.groupSeparator());
    const QString decimals = match.captured(3);
    bool ok = false;
    const double magnitude =
        (decimals.isEmpty() ? digits : digits + QLatin1Char('.') + decimals).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The capture is longer than the bare digits just when separators were taken out: "1.234,50"
    // gives "#,##0.00", "0,5" gives "0.0".
    QString format = match.captured(2).size() > digits.size() ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (!decimals.isEmpty())
        format += QLatin1Char('.') + QString(decimals.size(), QLatin1Char('0'));
    return Number{match.captured(1).isEmpty() ? magnitude : -magnitude, format};
}

bool WriteWorkbook(const ReportDocument& document, const QString& fileName, QString* error)
{
    try {
        TWorkbookWriter writer(SheetName(document.Setup.DocumentName));
        writer.SetProperties(document.Setup.DocumentName, document.Setup.DocumentName, QString());
        const QLocale locale;
        for (const Cell& cell : Cells(document)) {
            if (const std::optional<Number> number = ReadNumber(cell.Text, locale)) {
                TWorkbookFormat format;
                format.Bold = cell.Bold;
                format.NumberFormat = number->Format;
                writer.SetNumber(cell.Row, cell.Col, number->Value, writer.AddFormat(format));
            } else {
                TWorkbookFormat format;
                format.Bold = cell.Bold;
                writer.SetText(cell.Row, cell.Col, cell.Text, cell.Bold ? writer.AddFormat(format) : -1);
            }
        }
        // Saved last, so a failure while the cells are filled goes to the catch before saving is
        // asked for.
        writer.SaveAs(fileName);
    } catch (const EWorkbookError& failure) {
        if (error)
            *error = failure.Message();
        return false;
    }
    return true;
}

} // namespace ReportSpreadsheet
