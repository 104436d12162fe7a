// The spreadsheet device: the table report written as a workbook and read back by openpyxl, its texts
// in reading order, the table's columns kept, numbers as numbers; and how a printed text is read as a
// number.
#include "ReportSpreadsheet.h"
#include "PythonCheck.h"
#include "ReportFileDevices.h"
#include "ReportTestReport.h"
#include "TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every cell of the first sheet, row by row: row, column, value, whether it is a number, its number
// format and boldness; and the workbook's title and subject.
QJsonObject ReadWorkbook(const QString& file)
{
    // The script prints one JSON object. openpyxl counts rows and columns from 1, the array from
    // 0; empty cells are left out, so a blank row simply does not occur in it. json.dumps escapes
    // what is not ASCII, so umlauts survive whatever encoding the output has.
    const TPythonRun run = RunPython(QStringLiteral(R"(
import sys, json, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = []
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is not None:
            cells.append([cell.row - 1, cell.column - 1, cell.value,
                          isinstance(cell.value, (int, float)), cell.number_format, bool(cell.font.b)])
print(json.dumps({"cells": cells, "sheet": sheet.title, "title": book.properties.title,
                  "subject": book.properties.subject}))
)"),
                                     {file});
    // Only noted here: after a failed run the output parses to an empty object, and the caller
    // stops at its check for empty cells.
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    return QJsonDocument::fromJson(run.Out.toUtf8()).object();
}

QString Text(const QJsonArray& cell)
{
    // toString() gives an empty string for a JSON number, so numbers are written out here: the
    // value of the last record becomes "590".
    return cell[2].isString() ? cell[2].toString() : QString::number(cell[2].toDouble());
}

} // namespace

TEST(ReportSpreadsheet, OpenpyxlReadsTheTableReportInReadingOrder)
{
    // The default locale decides how the report writes its date, 14.12.26, and how printed texts
    // are read back as numbers. It holds for the whole process, so it is set back right after
    // writing.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QTemporaryDir dir(TestTempRoot() + QStringLiteral("/report-XXXXXX"));
    const QString file = dir.filePath(QStringLiteral("Report.xlsx"));
    TableReport fixture;
    QString error;
    ASSERT_TRUE(ReportFileDevices::Write(QStringLiteral("XLSX"), fixture.report.Generate(), file, &error))
        << error.toStdString();
    QLocale::setDefault(QLocale::c());

    const QJsonObject book = ReadWorkbook(file);
    // TableReport sets no title of its own, so these three show what stands there without one.
    EXPECT_EQ(book[QStringLiteral("title")].toString(), QStringLiteral("Report"));
    EXPECT_EQ(book[QStringLiteral("subject")].toString(), QStringLiteral("Report"));
    EXPECT_EQ(book[QStringLiteral("sheet")].toString(), QStringLiteral("Report"));
    const QJsonArray cells = book[QStringLiteral("cells")].toArray();
    ASSERT_FALSE(cells.isEmpty());

    // The texts in the order a reader meets them, page after page.
    QStringList order;
    for (const QJsonValue& cell : cells)
        order << Text(cell.toArray());
    const QStringList milestones{
        QStringLiteral("14.12.26"),      QStringLiteral("Seite 1 von 3"), QStringLiteral("Tabelle"),
        QStringLiteral("Zeile 1"),       QStringLiteral("Zeile 46"),      QStringLiteral("Musterfirma"),
        QStringLiteral("Seite 2 von 3"), QStringLiteral("Zeile 60"),      QStringLiteral("Nach der Tabelle"),
        QStringLiteral("Block oben"),    QStringLiteral("Block unten"),   QStringLiteral("Ende")};
    qsizetype at = -1;
    for (const QString& milestone : milestones) {
        // The search starts behind the last find, so texts that come on every page, such as the
        // footer, are met in their turn and not at an earlier place.
        const qsizetype next = order.indexOf(milestone, at + 1);
        EXPECT_GT(next, at) << milestone.toStdString() << " out of order in "
                            << order.join(u'|').toStdString();
        // A text that was not found gives -1. Keeping the larger place reports that one text and
        // lets the search for the others go on from where it was.
        at = std::max(at, next);
    }
    EXPECT_FALSE(order.contains(QStringLiteral("Unsichtbar")));

    // Date and page text share the header's row; each table row is one row with its name and its
    // value in the same two columns all the way down, the value a number.
    std::map<QString, QJsonArray> byText;
    // emplace keeps the first cell of a text and ignores later ones, so a text of every page
    // stands for its place on page 1. The footer check at the end relies on that.
    for (const QJsonValue& cell : cells)
        byText.emplace(Text(cell.toArray()), cell.toArray());
    // Checked beforehand because the operator [] used below would quietly add an empty array for a
    // missing text.
    for (const QString& text : milestones)
        ASSERT_TRUE(byText.count(text)) << text.toStdString();
    EXPECT_EQ(byText[QStringLiteral("14.12.26")][0], byText[QStringLiteral("Seite 1 von 3")][0]);
    EXPECT_TRUE(byText[QStringLiteral("Tabelle")][5].toBool()) << "the heading stays bold";
    const int nameColumn = byText[QStringLiteral("Zeile 1")][1].toInt();
    int valueColumn = -1;
    for (int record = 1; record <= 60; ++record) {
        // A missing row gives an empty array here, which the size check catches before its fields
        // are read.
        const QJsonArray name = byText[QStringLiteral("Zeile %1").arg(record)];
        ASSERT_EQ(name.size(), 6) << record;
        EXPECT_EQ(name[1].toInt(), nameColumn) << record;
        bool found = false;
        for (const QJsonValue& value : cells) {
            const QJsonArray cell = value.toArray();
            // Looks at the cells to the right of the name in the same row, so a text printed there
            // would fail the number check below.
            if (cell[0] != name[0] || cell[1].toInt() <= nameColumn)
                continue;
            found = true;
            EXPECT_TRUE(cell[3].toBool()) << record << " value is no number";
            // The names count from 1 and the records from 0: "Zeile 1" has the value 0, "Zeile 60"
            // has 590.
            EXPECT_EQ(cell[2].toDouble(), (record - 1) * 10) << record;
            EXPECT_EQ(cell[4].toString(), QStringLiteral("0"));
            // The first row sets the column; the other 59 are held against it.
            if (valueColumn < 0)
                valueColumn = cell[1].toInt();
            EXPECT_EQ(cell[1].toInt(), valueColumn) << record;
        }
        // Without this a row whose value is missing altogether would pass, since the checks above
        // run only for cells that exist.
        EXPECT_TRUE(found) << record;
    }
    // The pages are parted by a blank row.
    const int firstFooter = byText[QStringLiteral("Musterfirma")][0].toInt();
    for (const QJsonValue& value : cells)
        EXPECT_NE(value.toArray()[0].toInt(), firstFooter + 1);
}

TEST(ReportSpreadsheet, PrintedNumbersAreReadInTheLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        const char* Text;
        std::optional<double> Value;
        const char* Format;
    };
    // The format repeats the decimals as printed, 1,35 giving 0.00, and has a group sign only if
    // the text had one. Refused are a leading zero before further digits, a unit, blanks, an
    // exponent, and separators without digits on both sides. 1.23 fails because the German point
    // groups thousands and needs three digits after it.
    const Case cases[] = {
        {"1,35", 1.35, "0.00"},
        {"-0,468", -0.468, "0.000"},
        {"12", 12.0, "0"},
        {"0", 0.0, "0"},
        {"0,5", 0.5, "0.0"},
        {"1.234,5", 1234.5, "#,##0.0"},
        {"1234,5", 1234.5, "0.0"},
        {"0472", std::nullopt, ""},
        {"0472 8 350", std::nullopt, ""},
        {"12,5 kN/m²", std::nullopt, ""},
        {"1.23", std::nullopt, ""},
        {"1,", std::nullopt, ""},
        {",5", std::nullopt, ""},
        {"", std::nullopt, ""},
        {" 12", std::nullopt, ""},
        {"85,3 %", std::nullopt, ""},
        {"1e5", std::nullopt, ""},
        {"--1", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<ReportSpreadsheet::Number> number =
            ReportSpreadsheet::ReadNumber(QString::fromUtf8(c.Text), german);
        // Once both agree on having a value, c.Value can be read below wherever number has one.
        ASSERT_EQ(number.has_value(), c.Value.has_value()) << c.Text;
        if (!number)
            continue;
        EXPECT_DOUBLE_EQ(number->Value, *c.Value) << c.Text;
        EXPECT_EQ(number->Format, QString::fromLatin1(c.Format)) << c.Text;
    }
    // The same number with the separators' roles exchanged: in the C locale the comma groups and
    // the point starts the decimals.
    EXPECT_DOUBLE_EQ(ReportSpreadsheet::ReadNumber(QStringLiteral("1,234.5"), QLocale::c())->Value, 1234.5);
}

TEST(ReportSpreadsheet, AFailedWriteKeepsTheFileAndSaysWhy)
{
    const QTemporaryDir dir(TestTempRoot() + QStringLiteral("/report-XXXXXX"));
    TableReport fixture;
    QString error;
    EXPECT_FALSE(ReportFileDevices::Write(QStringLiteral("XLSX"), fixture.report.Generate(),
                                          dir.filePath(QStringLiteral("no/such/folder/Report.xlsx")),
                                          &error));
    EXPECT_FALSE(error.isEmpty());
    // The folder exists this time, so the unknown device name is the one reason to refuse, and the
    // message has to name it.
    EXPECT_FALSE(ReportFileDevices::Write(QStringLiteral("RTF"), fixture.report.Generate(),
                                          dir.filePath(QStringLiteral("Report.rtf")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("RTF")));
}
