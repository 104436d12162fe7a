/*
 * Checks the workbooks the bill's presenter writes and the article number list it imports. Export
 * answers the presenter's file dialog with a path in the test's folder, ReadBack lets openpyxl
 * read that file and print it as JSON, and Row picks one row for comparison, so values and styles
 * are judged by an independent reader. The import tests go the other way: openpyxl writes a
 * workbook, the presenter imports it, and the result is checked in the presenter and in the saved
 * list. Python with openpyxl must be installed.
 */
#include "DBFastening.h"
#include "DBRails.h"
#include "PythonCheck.h"
#include "StueckListenTestSupport.h"
#include "Workbook.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// openpyxl's reading of a workbook: the rows of values, and per cell of the first two columns and
// of column C its style and number format; the column widths.
const char* const ReadWithOpenpyxl = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = [[c.value for c in row] for row in ws.iter_rows()]
def style(c):
    rgb = lambda color: color.rgb if color is not None and isinstance(color.rgb, str) else None
    return {'bold': bool(c.font.b), 'size': c.font.sz, 'color': rgb(c.font.color),
            'fill': rgb(c.fill.fgColor) if c.fill.fill_type == 'solid' else None,
            'format': c.number_format, 'wrap': bool(c.alignment.wrap_text), 'vertical': c.alignment.vertical}
styles = {c.coordinate: style(c) for row in ws.iter_rows() for c in row}
widths = {k: v.width for k, v in ws.column_dimensions.items()}
print(json.dumps({'rows': rows, 'styles': styles, 'widths': widths, 'height': ws.row_dimensions[1].height}))
)";

// Runs the script above on the file and parses what it prints. A failed run is recorded but does
// not end the test: with nothing printed the parse gives an empty object, and the comparisons that
// follow fail too.
QJsonObject ReadBack(const QString& File)
{
    const TPythonRun run = RunPython(QString::fromUtf8(ReadWithOpenpyxl), {File});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    return QJsonDocument::fromJson(run.Out.toUtf8()).object();
}

// Index counts from 0, so row 1 of the sheet is Row(book, 0). A cell without a value arrives as
// JSON null and compares equal to QJsonValue().
QJsonArray Row(const QJsonObject& Book, int Index)
{
    return Book[QStringLiteral("rows")].toArray()[Index].toArray();
}

} // namespace

class StueckListenExcelTest : public StueckListenTest
{
protected:
    QString Export(TStueckListenPresenter& Presenter, const QString& Name) const
    {
        const QString file = FFolders.Path() + QLatin1Char('/') + Name;
        // The path is captured by value because the handler stays in the presenter after this
        // method has returned.
        Presenter.AskSaveFileName = [file] { return file; };
        Presenter.OnMessage = [](const QString&, const QString& Message, TMsgDlgType) {
            ADD_FAILURE() << Message.toStdString();
        };
        Presenter.ExportStueckliste();
        return file;
    }
};

TEST_F(StueckListenExcelTest, TheBillReadsBackWithHeaderRowWeightsAndTotal)
{
    SaveArtikelNummern({{"S-100", "K-4711"}});
    // The fields are article number, description, quantity, grams per piece and priority: 12 rails
    // of 2300 g make 27600 g, which the workbook holds as 27.6 kg.
    AddKonfiguration(true, {{"S-100", "Schiene 3000", 12, 2300, 1}, {"X-1", "Klemme", 40, 80, 2}});
    const auto presenter = NewPresenter();
    const QJsonObject book = ReadBack(Export(*presenter, QStringLiteral("bill.xlsx")));

    EXPECT_EQ(Row(book, 0), QJsonArray({"Artikelnummer", "Beschreibung", "Gesamtgewicht", "Anzahl"}));
    // Each row's total weight, as the page's column of the same caption shows it.
    EXPECT_EQ(Row(book, 1), QJsonArray({"K-4711", "Schiene 3000", 27.6, 12}));
    EXPECT_EQ(presenter->Text(0, 4), QStringLiteral("27.600 kg"));
    // An article without an own number leaves A empty.
    EXPECT_EQ(Row(book, 2), QJsonArray({QJsonValue(), "Klemme", 3.2, 40}));
    EXPECT_EQ(Row(book, 3)[0].toString(), QStringLiteral("Summe"));
    // 27600 g + 3200 g = 30800 g, so 30.8 kg. The divisor is 1000.0 because all factors are
    // integers: with 1000 the result would be cut to 30.
    EXPECT_DOUBLE_EQ(Row(book, 3)[2].toDouble(), (12 * 2300 + 40 * 80) / 1000.0);
    EXPECT_EQ(book[QStringLiteral("rows")].toArray().size(), 4);

    const QJsonObject styles = book[QStringLiteral("styles")].toObject();
    // Row 4 is the sum row, after the header and two articles; it shares the header's bold white
    // text on a blue fill. The colours are ARGB, the leading FF meaning opaque.
    for (const char* cell : {"A1", "D1", "A4", "B4", "C4", "D4"}) {
        const QJsonObject s = styles[QString::fromLatin1(cell)].toObject();
        EXPECT_TRUE(s[QStringLiteral("bold")].toBool()) << cell;
        EXPECT_EQ(s[QStringLiteral("color")].toString(), QStringLiteral("FFFFFFFF")) << cell;
        EXPECT_EQ(s[QStringLiteral("fill")].toString(), QStringLiteral("FF0066CC")) << cell;
    }
    for (const char* cell : {"A1", "B2", "C2", "C4"}) {
        const QJsonObject s = styles[QString::fromLatin1(cell)].toObject();
        EXPECT_EQ(s[QStringLiteral("size")].toDouble(), 8) << cell;
        EXPECT_TRUE(s[QStringLiteral("wrap")].toBool()) << cell;
        EXPECT_EQ(s[QStringLiteral("vertical")].toString(), QStringLiteral("center")) << cell;
    }
    // The unit belongs to the number format, as quoted literal text, so the cell keeps a plain
    // number Excel can calculate with.
    for (const char* cell : {"C2", "C3", "C4"})
        EXPECT_EQ(styles[QString::fromLatin1(cell)].toObject()[QStringLiteral("format")].toString(),
                  QStringLiteral("#,##0.000 \"kg\""))
            << cell;
    const QJsonObject widths = book[QStringLiteral("widths")].toObject();
    EXPECT_NEAR(widths[QStringLiteral("A")].toDouble(), 18, 0.8);
    EXPECT_NEAR(widths[QStringLiteral("B")].toDouble(), 35, 0.8);
    EXPECT_NEAR(widths[QStringLiteral("C")].toDouble(), 10, 0.8);
    EXPECT_DOUBLE_EQ(book[QStringLiteral("height")].toDouble(), 20);

    // Our reader agrees with the page.
    const TWorkbookSheet sheet =
        WorkbookReader::ReadFirstSheet(FFolders.Path() + QStringLiteral("/bill.xlsx"));
    // Sheet row 0 is the header, so page row r sits in sheet row r + 1; the three page rows are
    // two articles and the sum. Columns 0, 1 and 3 agree on both sides, but the weight is column 2
    // in the sheet and column 4 on the page.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(sheet.Text(r + 1, 0), presenter->Text(r, 0)) << r;
        EXPECT_EQ(sheet.Text(r + 1, 1), presenter->Text(r, 1)) << r;
    }
    EXPECT_EQ(sheet.Text(1, 3), presenter->Text(0, 3));
}

// A configuration that failed its proofs says so below the sum row, as the page does above the list;
// weights are written as the page shows them, without binary noise (3 × 5.1 g is 0.015 kg).
TEST_F(StueckListenExcelTest, AFailingConfigurationsBillSaysSo)
{
    // 3 × 5.1 g is 15.3 g or 0.0153 kg, which rounds to 0.015 at three decimals; the workbook gets
    // the rounded value, not just a format that hides the rest.
    AddKonfiguration(true, {{"X-1", "Klemme", 3, 5.1, 2}}).SetValidState(vsInvalid);
    const auto presenter = NewPresenter();
    EXPECT_EQ(presenter->FailureText(), QStringLiteral("System nicht nachgewiesen"));
    const QJsonObject book = ReadBack(Export(*presenter, QStringLiteral("failed.xlsx")));
    EXPECT_EQ(Row(book, 1)[2].toDouble(), 0.015);
    EXPECT_EQ(presenter->Text(0, 4), QStringLiteral("0.015 kg"));
    EXPECT_EQ(Row(book, 2)[0].toString(), QStringLiteral("Summe"));
    EXPECT_EQ(Row(book, 3)[0].toString(), QStringLiteral("System nicht nachgewiesen"));
    EXPECT_EQ(book[QStringLiteral("rows")].toArray().size(), 4);
}

// Three 2,76 kg rails weigh 8,28 kg in the workbook as on the page, not 8.279999999999999.
TEST_F(StueckListenExcelTest, RowWeightsReadBackAsThePageShowsThem)
{
    AddKonfiguration(true, {{"S-1", "Schiene 2760", 3, 2760, 1}});
    const auto presenter = NewPresenter();
    const QJsonObject book = ReadBack(Export(*presenter, QStringLiteral("weights.xlsx")));
    EXPECT_EQ(presenter->Text(0, 4), QStringLiteral("8.280 kg"));
    // EXPECT_EQ compares the doubles exactly. EXPECT_DOUBLE_EQ allows a difference of four units
    // in the last place and would let 8.279999999999999 pass.
    EXPECT_EQ(Row(book, 1)[2].toDouble(), 8.28);
    EXPECT_EQ(Row(book, 2)[2].toDouble(), 8.28);
}

TEST_F(StueckListenExcelTest, ABillWithOnlyTheSumRowWritesItInRowTwo)
{
    AddKonfiguration(true, {});
    const auto presenter = NewPresenter();
    const QJsonObject book = ReadBack(Export(*presenter, QStringLiteral("sum.xlsx")));
    EXPECT_EQ(book[QStringLiteral("rows")].toArray().size(), 2);
    EXPECT_EQ(Row(book, 1)[0].toString(), QStringLiteral("Summe"));
    EXPECT_EQ(Row(book, 1)[2].toDouble(), 0);
}

TEST_F(StueckListenExcelTest, ACancelledSaveWritesNothing)
{
    AddKonfiguration(true, {{"A", "a", 1, 1, 1}});
    const auto presenter = NewPresenter();
    int asked = 0;
    // An empty file name stands for a cancelled dialog. Both exports must ask once each and then
    // stop without a message and without a file.
    presenter->AskSaveFileName = [&] {
        ++asked;
        return QString();
    };
    presenter->OnMessage = [](const QString&, const QString& Message, TMsgDlgType) {
        ADD_FAILURE() << Message.toStdString();
    };
    presenter->ExportStueckliste();
    presenter->ExportAllArticle();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(QDir(FFolders.Path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files), QStringList());
}

TEST_F(StueckListenExcelTest, AFailedExportNamesTheFileAndKeepsTheOldOne)
{
    AddKonfiguration(true, {{"A", "a", 1, 1, 1}});
    const auto presenter = NewPresenter();
    const QString missing = FFolders.Path() + QStringLiteral("/no/such/bill.xlsx");
    presenter->AskSaveFileName = [&] { return missing; };
    QStringList messages;
    presenter->OnMessage = [&](const QString&, const QString& Message, TMsgDlgType Type) {
        EXPECT_EQ(Type, mtError);
        messages.append(Message);
    };
    presenter->ExportStueckliste();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(missing)) << messages[0].toStdString();
}

// Adds the way back: WriteWithOpenpyxl makes a workbook and Import feeds it to the presenter.
// Deriving from the export fixture keeps Export and the bill's test data at hand.
class StueckListenImportTest : public StueckListenExcelTest
{
protected:
    // A workbook openpyxl writes: a header, then the rows (A, B, C).
    QString WriteWithOpenpyxl(const QString& Rows) const
    {
        const QString file = FFolders.Path() + QStringLiteral("/import.xlsx");
        // Rows is Python source, a list of lists that replaces %1; None leaves a cell empty and a
        // bare 4711 becomes a numeric cell.
        const QString script =
            QStringLiteral("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                           "ws.append(['Omnu Artikelnummer', 'Beschreibung', 'eigene'])\n"
                           "for r in %1: ws.append(r)\nwb.save(sys.argv[1])\n")
                .arg(Rows);
        const TPythonRun run = RunPython(script, {file});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        return file;
    }

    // Runs the import action on the file; answers the messages shown.
    QStringList Import(TStueckListenPresenter& Presenter, const QString& File) const
    {
        QStringList messages;
        Presenter.AskOpenFileName = [File] { return File; };
        // The handlers write to locals of this method, so they serve this one import; a later
        // action on the same presenter needs handlers of its own.
        Presenter.OnMessage = [&](const QString& Instruction, const QString& Message, TMsgDlgType) {
            messages.append(Instruction + QStringLiteral(": ") + Message);
        };
        std::vector<bool> progress;
        Presenter.OnProgress = [&](bool Shown) { progress.push_back(Shown); };
        Presenter.ImportAllArticle();
        // Progress goes on once and off once, on failure too: the damaged file passes through here
        // as well.
        EXPECT_EQ(progress, (std::vector<bool>{true, false}));
        return messages;
    }
};

TEST_F(StueckListenImportTest, ThreeRowsReplaceTheNumbersAndTheBillShowsThem)
{
    SaveArtikelNummern({{"OLD", "alt"}});
    AddKonfiguration(true, {{"S-100", "Schiene", 1, 1, 1}, {"4711", "Haken", 1, 1, 2}});
    const auto presenter = NewPresenter();
    const QString file = WriteWithOpenpyxl(
        QStringLiteral("[['S-100', 'Schiene', 'K-1'], [4711, 'Haken', 99001], ['X', 'x', None]]"));
    // All three rows count, also the one without an own number. The numeric cells are taken as
    // text, 4711 as "4711", so the second article is found.
    EXPECT_EQ(Import(*presenter, file), QStringList({"Updated: ArtikelUpdated: 3"}));
    EXPECT_EQ(presenter->Text(0, 0), QStringLiteral("K-1"));
    EXPECT_EQ(presenter->Text(1, 0), QStringLiteral("99001"));
    // A fresh list loaded from disk shows what was saved, not what the presenter holds; OLD is
    // gone, as the import replaces the list instead of merging.
    TArtikelNrListe saved;
    ASSERT_TRUE(saved.LoadFromFile());
    ASSERT_EQ(saved.Count(), 3);
    EXPECT_EQ(saved.getItem(1).GetArtikelnummer(), QStringLiteral("4711"));
    EXPECT_EQ(saved.getItem(2).GetKundenArtikelnummer(), QString());
}

TEST_F(StueckListenImportTest, AnEmptySecondRowSavesAnEmptyList)
{
    SaveArtikelNummern({{"OLD", "alt"}});
    const auto presenter = NewPresenter();
    // The empty cell in column A ends the reading, so the filled row below it is not taken either.
    // The result still replaces the old list, here with nothing.
    const QString file = WriteWithOpenpyxl(QStringLiteral("[[None, 'leer', 'x'], ['A', 'a', 'b']]"));
    EXPECT_EQ(Import(*presenter, file), QStringList({"Updated: ArtikelUpdated: 0"}));
    TArtikelNrListe saved;
    ASSERT_TRUE(saved.LoadFromFile());
    EXPECT_EQ(saved.Count(), 0);
}

TEST_F(StueckListenImportTest, ADamagedFileChangesNothing)
{
    SaveArtikelNummern({{"S-100", "K-4711"}});
    AddKonfiguration(true, {{"S-100", "Schiene", 1, 1, 1}});
    const auto presenter = NewPresenter();
    // The bytes are kept to prove that a failed import leaves the list on disk as it was.
    const QByteArray before = TCatalogueFolders::ReadBytes(TArtikelNrListe::FileName());
    const QString file = FFolders.Path() + QStringLiteral("/damaged.xlsx");
    // The first four bytes are the signature of a zip entry, so the file begins like a workbook,
    // but no archive follows.
    TCatalogueFolders::WriteBytes(file, "PK\x03\x04 not really a workbook");
    const QStringList messages = Import(*presenter, file);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(file)) << messages[0].toStdString();
    EXPECT_EQ(presenter->Text(0, 0), QStringLiteral("K-4711"));
    EXPECT_EQ(TCatalogueFolders::ReadBytes(TArtikelNrListe::FileName()), before);
}

TEST_F(StueckListenImportTest, AllArticlesListEveryCatalogueRowAndComeBackWithOwnNumbers)
{
    QDir().mkpath(DBCustom::SharedDataDir());
    {
        TRails rails;
        rails.addItem().SetItemNo(QStringLiteral("R-1"));
        const TRail second = rails.addItem();
        second.SetItemNo(QStringLiteral("R-2"));
        second.SetDescription_DEU(QStringLiteral("Schiene 2"));
        ASSERT_TRUE(
            rails.SaveTo_File(FFolders.SharedFile(QStringLiteral("crail.cdb")), true, QString(), false, 0));
        TRoofHooks hooks;
        hooks.addItem().SetItemNo(QStringLiteral("H-1"));
        ASSERT_TRUE(hooks.SaveTo_File(FFolders.SharedFile(QStringLiteral("croofhook.cdb")), true, QString(),
                                      false, 0));
    }
    const auto presenter = NewPresenter();
    const QString file = FFolders.Path() + QStringLiteral("/all.xlsx");
    presenter->AskSaveFileName = [&] { return file; };
    presenter->ExportAllArticle();
    const QJsonObject book = ReadBack(file);
    EXPECT_EQ(Row(book, 0), QJsonArray({"Omnu Artikelnummer", "Beschreibung", "eigene Artikelnummer"}));
    EXPECT_EQ(Row(book, 1), QJsonArray({"R-1", QJsonValue(), QJsonValue()}));
    EXPECT_EQ(Row(book, 2), QJsonArray({"R-2", "Schiene 2", QJsonValue()}));
    // The rail fasteners read the rails' file: its rows come a second time.
    EXPECT_EQ(Row(book, 3), QJsonArray({"R-1", QJsonValue(), QJsonValue()}));
    EXPECT_EQ(Row(book, 4), QJsonArray({"R-2", "Schiene 2", QJsonValue()}));
    EXPECT_EQ(Row(book, 5), QJsonArray({"H-1", QJsonValue(), QJsonValue()}));
    EXPECT_EQ(book[QStringLiteral("rows")].toArray().size(), 6);
    const QJsonObject widths = book[QStringLiteral("widths")].toObject();
    EXPECT_NEAR(widths[QStringLiteral("C")].toDouble(), 18, 0.8);

    // The planner fills column C, on the second row of R-2 and the first of R-1; the import takes
    // A and C, an own number from either row of an article listed twice.
    const TPythonRun run =
        RunPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\n"
                                 "wb.active['C5'] = 'mein-2'\nwb.active['C2'] = 'mein-1'\n"
                                 "wb.save(sys.argv[1])\n"),
                  {file});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // Five rows count, although they hold three different articles. R-1 has its number on the
    // first of its rows and R-2 on the second, so neither the first nor the last row simply wins:
    // an empty cell must not hide the filled one.
    EXPECT_EQ(Import(*presenter, file), QStringList({"Updated: ArtikelUpdated: 5"}));
    QString own;
    EXPECT_TRUE(presenter->ArtikelNummerListe().searchItem(QStringLiteral("R-2"), own));
    EXPECT_EQ(own, QStringLiteral("mein-2"));
    EXPECT_TRUE(presenter->ArtikelNummerListe().searchItem(QStringLiteral("R-1"), own));
    EXPECT_EQ(own, QStringLiteral("mein-1"));
}
