/*
 * Checks the xlsx writer and reader against openpyxl, against each other and against damaged
 * input. Files made by TWorkbookWriter are opened by a Python script that reports cells, styles
 * and sizes as JSON, and a workbook made by openpyxl is read through WorkbookReader, so neither
 * side is judged only by its own counterpart. Row and column arguments count from zero, while the
 * JSON is keyed by references such as A1. Failures on either side must surface as EWorkbookError,
 * for file errors with the path in the message. The reader tests at the end use prepared workbooks
 * from the fuzz corpus directory.
 */
#include "Workbook.h"
#include "FuzzCorpus.h"
#include "FuzzTargets.h"
#include "PythonCheck.h"
#include "TestFiles.h"
#include "ZipReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WorkbookTest : public ::testing::Test
{
protected:
    QString Path(const QString& Name) const { return FDir.filePath(Name); }

    // gtest builds a new fixture for each test, so tests share no files, and QTemporaryDir removes
    // the directory when the fixture is destroyed.
    QTemporaryDir FDir{TestTempRoot() + QStringLiteral("/workbook-XXXXXX")};
};

// openpyxl's view of the first sheet: per cell its value and style, the column widths, row heights.
const char* const DescribeWithOpenpyxl = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def rgb(color):
    return color.rgb if color is not None and isinstance(color.rgb, str) else None
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style:
            continue
        cells[c.coordinate] = {
            'value': c.value, 'bold': bool(c.font.b), 'size': c.font.sz,
            'color': rgb(c.font.color),
            'fill': rgb(c.fill.fgColor) if c.fill.fill_type == 'solid' else None,
            'format': c.number_format, 'wrap': bool(c.alignment.wrap_text),
            'vertical': c.alignment.vertical}
widths = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
heights = {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None}
print(json.dumps({'cells': cells, 'widths': widths, 'heights': heights}))
)";

// Runs the script with the file as its argument and parses what it prints. The check on the exit
// code is an EXPECT because gtest's ASSERT macros need a void function; after a failed run the
// caller goes on with whatever parsed, and unparsable output gives an empty object. Cells with
// neither value nor style are absent from the result.
QJsonObject Describe(const QString& File)
{
    const TPythonRun run = RunPython(QString::fromUtf8(DescribeWithOpenpyxl), {File});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    return QJsonDocument::fromJson(run.Out.toUtf8()).object();
}

} // namespace

TEST_F(WorkbookTest, OpenpyxlReadsValuesStylesWidthsAndHeights)
{
    TWorkbookWriter writer;
    // The first colour is the font's and the second the fill's, as the checks on A1 show. The two
    // flags at the end are set together and are seen there as wrapped text and vertical centring.
    const int header = writer.AddFormat({true, 8, 0xFFFFFF, 0x0066CC, {}, true, true});
    const int weight = writer.AddFormat({false, 8, -1, -1, QStringLiteral("#,##0.00 \"kg\""), true, true});
    // An equal format must return the index already given out instead of adding a second one.
    EXPECT_EQ(writer.AddFormat({true, 8, 0xFFFFFF, 0x0066CC, {}, true, true}), header);
    writer.SetText(0, 0, QStringLiteral("Artikelnummer"), header);
    // A cell without a value still has to be written, or its fill would be lost; B1 is checked for
    // it below.
    writer.SetBlank(0, 1, header);
    writer.SetText(1, 0, QStringLiteral("Schiene Ü 2,40 m"));
    writer.SetNumber(1, 2, 1.25, weight);
    writer.SetNumber(1, 3, 12);
    writer.SetColumnWidth(0, 0, 18);
    // This covers the columns C to F. Only C is looked up later because openpyxl files a group of
    // equal columns under its first letter.
    writer.SetColumnWidth(2, 5, 10);
    writer.SetRowHeight(0, 20);
    writer.SaveAs(Path(QStringLiteral("out.xlsx")));

    const QJsonObject book = Describe(Path(QStringLiteral("out.xlsx")));
    const QJsonObject cells = book[QStringLiteral("cells")].toObject();
    const QJsonObject a1 = cells[QStringLiteral("A1")].toObject();
    EXPECT_EQ(a1[QStringLiteral("value")].toString(), QStringLiteral("Artikelnummer"));
    EXPECT_TRUE(a1[QStringLiteral("bold")].toBool());
    EXPECT_EQ(a1[QStringLiteral("size")].toDouble(), 8);
    // openpyxl reports colours with the alpha byte in front, so 0xFFFFFF comes back as FFFFFFFF
    // and 0x0066CC as FF0066CC.
    EXPECT_EQ(a1[QStringLiteral("color")].toString(), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(a1[QStringLiteral("fill")].toString(), QStringLiteral("FF0066CC"));
    EXPECT_TRUE(a1[QStringLiteral("wrap")].toBool());
    EXPECT_EQ(a1[QStringLiteral("vertical")].toString(), QStringLiteral("center"));
    EXPECT_EQ(cells[QStringLiteral("B1")].toObject()[QStringLiteral("fill")].toString(),
              QStringLiteral("FF0066CC"));
    EXPECT_EQ(cells[QStringLiteral("A2")].toObject()[QStringLiteral("value")].toString(),
              QStringLiteral("Schiene Ü 2,40 m"));
    const QJsonObject c2 = cells[QStringLiteral("C2")].toObject();
    EXPECT_EQ(c2[QStringLiteral("value")].toDouble(), 1.25);
    EXPECT_EQ(c2[QStringLiteral("format")].toString(), QStringLiteral("#,##0.00 \"kg\""));
    EXPECT_EQ(cells[QStringLiteral("D2")].toObject()[QStringLiteral("value")].toInt(), 12);
    const QJsonObject widths = book[QStringLiteral("widths")].toObject();
    // Widths in an xlsx file include the padding of the cell, so the stored figure may differ from
    // the requested one by a fraction of a character. Row heights are in points and must match
    // closely.
    EXPECT_NEAR(widths[QStringLiteral("A")].toDouble(), 18, 0.8);
    EXPECT_NEAR(widths[QStringLiteral("C")].toDouble(), 10, 0.8);
    EXPECT_NEAR(book[QStringLiteral("heights")].toObject()[QStringLiteral("1")].toDouble(), 20, 0.01);
}

// A number is written as the shortest text that reads back as the value: 8.28, not the
// 8.279999999999999 of sixteen significant digits; 0.1 + 0.2 keeps the digits that tell it from 0.3.
TEST_F(WorkbookTest, NumbersAreWrittenAsTheShortestTextOfTheirValue)
{
    const double values[] = {8.28, 0.1 + 0.2, 27.6, 1e-7, 123456789012.5, -3.5, 12};
    TWorkbookWriter writer;
    const int weight = writer.AddFormat({false, 8, -1, -1, QStringLiteral("#,##0.000 \"kg\""), true, true});
    for (int r = 0; r < int(std::size(values)); ++r) {
        writer.SetText(r, 0, QStringLiteral("Zeile %1").arg(r));
        // Each value is written twice, once with a format and once without, so both ways of
        // writing a number cell are covered. Column 27 also needs a two-letter reference: 26 is
        // AA, 27 is AB.
        writer.SetNumber(r, 2, values[r], weight);
        writer.SetNumber(r, 27, values[r]); // column AB
    }
    const QString file = Path(QStringLiteral("numbers.xlsx"));
    writer.SaveAs(file);

    const QJsonObject cells = Describe(file)[QStringLiteral("cells")].toObject();
    QFile package(file);
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    // The raw XML is needed because openpyxl returns doubles, and 8.28 and 8.279999999999999 parse
    // to the same double. Comparing values alone could not tell which text was written.
    const QString sheet = QString::fromUtf8(
        TZipReader(package.readAll()).Read(QStringLiteral("xl/worksheets/sheet1.xml"), 1 << 20));
    for (int r = 0; r < int(std::size(values)); ++r) {
        const QString shortest = QString::number(values[r], 'g', QLocale::FloatingPointShortest);
        for (const char* column : {"C", "AB"}) {
            const QString cell = QString::fromLatin1(column) + QString::number(r + 1);
            EXPECT_EQ(cells[cell].toObject()[QStringLiteral("value")].toDouble(), values[r])
                << cell.toStdString();
            // The tags belong to the search text; without them 12 would also be found inside
            // 123456789012.5.
            EXPECT_TRUE(sheet.contains(QStringLiteral("<v>") + shortest + QStringLiteral("</v>")))
                << cell.toStdString();
        }
        EXPECT_EQ(cells[QStringLiteral("A%1").arg(r + 1)].toObject()[QStringLiteral("value")].toString(),
                  QStringLiteral("Zeile %1").arg(r));
    }
    EXPECT_FALSE(sheet.contains(QStringLiteral("8.279999999999999")));
}

TEST_F(WorkbookTest, ReadsWhatOpenpyxlWrites)
{
    // The rows mix text, integers, a fraction, a boolean and an empty cell. E7 leaves a gap of
    // rows behind the appended ones, and the second sheet must not reach the result.
    const char* const script = R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(['Omnu Artikelnummer', 'Beschreibung', 'eigene Artikelnummer'])
ws.append(['100200', 'Dachhaken "Süd"', 12345])
ws.append([4711, 'Schiene', 12.5])
ws.append([True, None, 'x'])
ws['E7'] = 'far'
wb.create_sheet('second')['A1'] = 'not read'
wb.save(sys.argv[1])
)";
    const QString file = Path(QStringLiteral("py.xlsx"));
    const TPythonRun run = RunPython(QString::fromUtf8(script), {file});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();

    const TWorkbookSheet sheet = WorkbookReader::ReadFirstSheet(file);
    // Whatever the cell type, the reader hands out text: 12345 without decimals, True as TRUE. An
    // empty cell such as (3, 1) and a position beyond the used area such as (9, 9) both give an
    // empty text rather than an error. E7 is row 6, column 4.
    const struct
    {
        int Row, Col;
        const char* Text;
    } expected[] = {{0, 0, "Omnu Artikelnummer"},
                    {0, 2, "eigene Artikelnummer"},
                    {1, 0, "100200"},
                    {1, 1, "Dachhaken \"Süd\""},
                    {1, 2, "12345"},
                    {2, 0, "4711"},
                    {2, 2, "12.5"},
                    {3, 0, "TRUE"},
                    {3, 1, ""},
                    {6, 4, "far"},
                    {9, 9, ""}};
    for (const auto& e : expected)
        EXPECT_EQ(sheet.Text(e.Row, e.Col), QString::fromUtf8(e.Text)) << e.Row << "," << e.Col;
}

TEST_F(WorkbookTest, OurWorkbookReadsBackEqual)
{
    TWorkbookWriter writer;
    writer.SetText(0, 0, QStringLiteral("A"));
    // Article numbers can start with a zero, so text made of digits must stay text; read as a
    // number it would come back as 815.
    writer.SetText(1, 0, QStringLiteral("0815"));
    writer.SetNumber(1, 2, 42);
    // The ampersand and angle brackets have to be escaped in the sheet's XML, and the euro sign
    // checks the encoding.
    writer.SetText(2, 1, QStringLiteral("€ & <tag>"));
    const QString file = Path(QStringLiteral("ours.xlsx"));
    writer.SaveAs(file);
    const TWorkbookSheet sheet = WorkbookReader::ReadFirstSheet(file);
    EXPECT_EQ(sheet.Text(1, 0), QStringLiteral("0815"));
    EXPECT_EQ(sheet.Text(1, 2), QStringLiteral("42"));
    EXPECT_EQ(sheet.Text(2, 1), QStringLiteral("€ & <tag>"));
    EXPECT_EQ(sheet.Text(3, 0), QString());
}

TEST_F(WorkbookTest, DamagedOrForeignFilesAreRefusedNamingTheFile)
{
    QTemporaryDir& dir = FDir;
    TWorkbookWriter writer;
    writer.SetText(0, 0, QStringLiteral("x"));
    writer.SaveAs(Path(QStringLiteral("good.xlsx")));
    QFile good(Path(QStringLiteral("good.xlsx")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();

    // Four kinds of damage: no zip package at all, no bytes, a package cut in half, which loses
    // the directory a zip keeps at its end, and one of unchanged length with 64 bytes overwritten
    // a third of the way in. The last works on a copy, so the good bytes stay intact.
    const struct
    {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {{"text.xlsx", "Artikelnummer;Beschreibung\n"},
                 {"empty.xlsx", {}},
                 {"cut.xlsx", bytes.left(bytes.size() / 2)},
                 {"flipped.xlsx", QByteArray(bytes).replace(bytes.size() / 3, 64, QByteArray(64, 'Z'))}};
    for (const auto& c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.Name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.Bytes);
        // Closing flushes the bytes to disk before the reader opens the file by name.
        out.close();
        try {
            WorkbookReader::ReadFirstSheet(file);
            ADD_FAILURE() << c.Name << " was read";
        } catch (const EWorkbookError& e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.what();
        }
    }
    EXPECT_THROW(WorkbookReader::ReadFirstSheet(dir.filePath(QStringLiteral("missing.xlsx"))),
                 EWorkbookError);
}

TEST_F(WorkbookTest, FailedSaveKeepsTheExistingFile)
{
    const QString file = Path(QStringLiteral("keep.xlsx"));
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();

    // Square brackets are not allowed in sheet names. The constructor stands outside the try
    // block, so the name has to be accepted here and refused in SaveAs, when the target file
    // already exists.
    TWorkbookWriter writer(QStringLiteral("bad[name]"));
    writer.SetText(0, 0, QStringLiteral("x"));
    try {
        writer.SaveAs(file);
        ADD_FAILURE() << "saved";
    } catch (const EWorkbookError& e) {
        EXPECT_TRUE(e.Message().contains(file)) << e.what();
    }
    // The old content must still be there in full: a save that truncated the target before failing
    // would leave it empty or partly written.
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("old"));

    TWorkbookWriter good;
    EXPECT_THROW(good.SaveAs(Path(QStringLiteral("no/such/folder/x.xlsx"))), EWorkbookError);
    // A negative row is refused by the setter at once, not first when the workbook is saved.
    EXPECT_THROW(good.SetText(-1, 0, QStringLiteral("x")), EWorkbookError);
}

TEST(WorkbookFuzzCorpus, Replays)
{
    ReplayFuzzCorpus(QStringLiteral("workbook"), FuzzWorkbook);
}

TEST(WorkbookReaderTest, ReadsRunsInlineStringsBooleansAndCellsWithoutReference)
{
    // The corpus directory macro must expand to a string literal, since it is joined to the path
    // by literal concatenation.
    const TWorkbookSheet sheet =
        WorkbookReader::ReadFirstSheet(QStringLiteral(TALBRIX_FUZZ_CORPUS_DIR "/workbook/handmade.xlsx"));
    EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("bc")); // runs joined, phonetic hint left out
    EXPECT_EQ(sheet.Text(0, 1), QStringLiteral("x"));
    EXPECT_EQ(sheet.Text(0, 2), QStringLiteral("TRUE"));
    EXPECT_EQ(sheet.Text(1, 0), QStringLiteral("1000"));
    EXPECT_EQ(sheet.Text(1, 1), QStringLiteral("a"));
    EXPECT_THROW(
        WorkbookReader::ReadFirstSheet(QStringLiteral(TALBRIX_FUZZ_CORPUS_DIR "/workbook/bad-index.xlsx")),
        EWorkbookError);
}

TEST(WorkbookReaderTest, CellReferencesThatNameNoCellAreRefused)
{
    // XFE is column 24 * 676 + 6 * 26 + 5 = 16385, one past the last column XFD, and 1048577 is
    // one past the last row. A0 has no row, because references count from 1. The message must
    // quote the reference so that the user can find the cell.
    for (const char* ref : {"XFE1", "A0", "A1048577", "ZZZZ9"}) {
        const QString file =
            QStringLiteral(TALBRIX_FUZZ_CORPUS_DIR "/workbook/bad-ref-%1.xlsx").arg(QLatin1String(ref));
        try {
            WorkbookReader::ReadFirstSheet(file);
            ADD_FAILURE() << ref;
        } catch (const EWorkbookError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(ref))) << e.Message().toStdString();
        }
    }
}
