// The print options, the drawing-scale grid and the print dialog's decisions, without windows.
#include "PrintOptions.h"
#include "PrintDialogPresenter.h"
#include "PrintingTestTexts.h"
#include "ProjectData.h"
#include "Registry.h"
#include "ScaleGrid.h"

#include <QTemporaryDir>

namespace {

// Checks three parts without opening a window: the print options kept in the project header and
// the registry, the page grid of a drawing scale, and the decisions of the print dialog. This
// fixture turns the registry towards a temporary folder and starts each test with known header
// flags. The second fixture builds presenters whose messages, questions and file checks go through
// its own members. A presenter writes its result into the fixture's request, and PageSequence
// turns such a request into the page numbers to print.
class PrintOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept for TearDown, because the environment belongs to the whole test process and
        // outlives this fixture.
        saved = qgetenv("TALBRIX_REGISTRY_DIR");
        // The folder is new for each test, so values stored by another test or by the user's own
        // planner can't be read here.
        qputenv("TALBRIX_REGISTRY_DIR", (dir.path() + QStringLiteral("/registry")).toUtf8());
        // The starting point is the long print-out without statics and with a title page, which
        // Load shows as avLang.
        header().SetPrintLangausdruck(true);
        header().SetPrintMitStatik(false);
        header().SetPrintTitelBlatt(true);
    }
    void TearDown() override { qputenv("TALBRIX_REGISTRY_DIR", saved); }
    // Returned by value, yet setters called on the result reach the project: the tests change a
    // flag through one call and read it back through the next.
    TProjektInfos header() const { return project.getProjectInfos(); }
    // An empty result means the key or the value was never written, which the tests must tell
    // apart from a stored 0.
    static std::optional<int> Stored(const char* name)
    {
        TRegistry registry(HKEY_CURRENT_USER);
        if (!registry.OpenKeyReadOnly(QStringLiteral("Software\\Talbrix Solar"))
            || !registry.ValueExists(QString::fromLatin1(name)))
            return std::nullopt;
        return registry.ReadInteger(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    QByteArray saved;
    TProjectData project;
};

} // namespace

TEST_F(PrintOptionsTest, LoadShowsTheVariantWithStaticsFirst)
{
    EXPECT_EQ(PrintOptions::Load(header()).Variante, avLang);
    header().SetPrintMitStatik(true);
    EXPECT_EQ(PrintOptions::Load(header()).Variante, avLangMitStatik);
    header().SetPrintMitStatik(false);
    header().SetPrintLangausdruck(false);
    EXPECT_EQ(PrintOptions::Load(header()).Variante, avKurz);
    EXPECT_TRUE(PrintOptions::Load(header()).TitelBlatt);
    EXPECT_FALSE(PrintOptions::Load(header()).AlsStandard);
}

// The braces hold variant, title page and keep-as-default, in that order, and Apply returns
// whether the pages must be rendered again. The steps build on each other: the second passes the
// flags the first has left in the header, so it returns false although it writes to the registry.
TEST_F(PrintOptionsTest, ApplyStoresFlagsAndDefaults)
{
    // The short print-out: flags off, registry untouched, rendered again.
    EXPECT_TRUE(PrintOptions::Apply(header(), {avKurz, true, false}));
    EXPECT_FALSE(header().GetPrintLangausdruck());
    EXPECT_FALSE(header().GetPrintMitStatik());
    EXPECT_FALSE(Stored("PrintAll").has_value());

    // Unchanged flags as the default: two values written, nothing to render.
    EXPECT_FALSE(PrintOptions::Apply(header(), {avKurz, true, true}));
    EXPECT_EQ(Stored("PrintTitle"), 1);
    EXPECT_EQ(Stored("PrintAll"), 0);

    // The statics are not kept as a default: a new project gets the plain long print-out.
    EXPECT_TRUE(PrintOptions::Apply(header(), {avLangMitStatik, false, true}));
    EXPECT_TRUE(header().GetPrintMitStatik());
    EXPECT_FALSE(header().GetPrintTitelBlatt());
    EXPECT_EQ(Stored("PrintAll"), 1);
    EXPECT_EQ(Stored("PrintTitle"), 0);
}

TEST(ScaleGridTest, PagesAndLines)
{
    // Each direction needs as many pages as limits fit into its length, with a started one counted
    // in full: 23000 at a limit of 10000 gives 3 columns, 9000 gives 1 row. The expected lines are
    // columns plus rows, here 3 + 1 = 4.
    const struct
    {
        double L, B;
        int limit, columns, rows, lines;
    } cases[] = {{23000, 9000, 25000, 1, 1, 2},
                 {23000, 9000, 10000, 3, 1, 4},
                 // No length in a direction: no lines of it and no pages.
                 {0, 9000, 10000, 0, 1, 1},
                 {23000, 0, 10000, 3, 0, 3}};
    for (const auto& c : cases) {
        const TScaleGrid grid = ScaleGrid::Compute(c.L, c.B, c.limit, 700, 400);
        EXPECT_EQ(grid.Columns, c.columns) << c.L << " " << c.limit;
        EXPECT_EQ(grid.Rows, c.rows);
        EXPECT_EQ(grid.Lines.size(), c.lines);
    }
    const TScaleGrid grid = ScaleGrid::Compute(23000, 9000, 10000, 700, 400);
    // The picture's width is shared evenly among the columns: 700 / 3 gives 233 for the second
    // vertical line, which runs over the full height of 400.
    EXPECT_EQ(grid.Lines[1], QLineF(233, 0, 233, 400));
    EXPECT_EQ(ScaleGrid::PageCountText(grid.Pages()), QStringLiteral("3 Seite(n) Ausdruck pro Zeichnung"));
    // The page count is columns times rows, so a length of 0 gives 0 × 1 = 0 pages although there
    // is still one row.
    EXPECT_EQ(ScaleGrid::PageCountText(ScaleGrid::Compute(0, 9000, 10000, 700, 400).Pages()),
              QStringLiteral("0 Seite(n) Ausdruck pro Zeichnung"));
}

namespace {

class PrintDialogPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The presenter looks its texts up by these numbers, and the tests compare its messages
        // with the same wording.
        texts.addRes(1143008, QStringLiteral("Es sind keine Drucker an Ihrem Computer angeschlossen."));
        texts.addRes(1143032, QStringLiteral("Keine Seiten eingegeben."));
        texts.addRes(1143033, QStringLiteral("Bitte geben Sie einen Dateinamen an, bevor Sie fortfahren."));
        texts.addRes(1144024, QStringLiteral("Ungültiger Wert"));
        texts.addRes(1143011, QStringLiteral("Geben Sie Seitennummern und/oder Seitenbereiche durch Komma "
                                             "getrennt ein (z.B.1,3,5-12)."));
    }
    // Builds a presenter on the fixture's request. The constructor may already change that
    // request, for example by entering the selected printer's name, so a test sets its request
    // fields before calling this. The callbacks capture the fixture, which must outlive the
    // presenter.
    TPrintDialogPresenter Presenter(QStringList printers, const QString& defaultPrinter = {})
    {
        TPrintDialogPresenter presenter(texts, std::move(printers), defaultPrinter, request);
        presenter.Message = [this](const QString& text) { messages << text; };
        // Questions land in the same list as messages, so a test can check both in order; the
        // reply is No until a test sets the answer.
        presenter.Ask = [this](const QString& question) {
            messages << question;
            return answer;
        };
        // Looks only in the fixture's list, which keeps the tests independent of the files on the
        // disk.
        presenter.FileExists = [this](const QString& name) { return existing.contains(name); };
        return presenter;
    }

    static TPrintDialogInput Range(TPageRangeChoice choice, const QString& pages = {})
    {
        TPrintDialogInput input;
        input.Range = choice;
        input.PageRange = pages;
        return input;
    }

    TLangList texts;
    // Shared by the presenters a test builds one after another, so what one leaves behind is where
    // the next begins.
    TPrintRequest request;
    QStringList messages;
    QStringList existing;
    bool answer = false;
};

} // namespace

TEST_F(PrintDialogPresenterTest, PrinterList)
{
    // "Default" and "Screen" are dropped from the list and the rest is sorted. As the requested
    // name is no longer an entry, the selection falls to the default printer "Zeta", at index 1.
    request.PrinterName = QStringLiteral("Default");
    const TPrintDialogPresenter presenter = Presenter({QStringLiteral("Zeta"), QStringLiteral("Screen"),
                                                       QStringLiteral("Alpha"), QStringLiteral("Default")},
                                                      QStringLiteral("Zeta"));
    EXPECT_EQ(presenter.Printers(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    EXPECT_EQ(presenter.SelectedPrinter(), 1);
    // With an unknown name and no default printer the first entry is selected.
    request.PrinterName = QStringLiteral("Gone");
    EXPECT_EQ(Presenter({QStringLiteral("Beta")}).SelectedPrinter(), 0);
}

// A printer on the network shows picture 1, a local one and the PDF printer picture 0; where there is
// no entry (an empty list) the list shows picture 1.
TEST_F(PrintDialogPresenterTest, PrinterPictures)
{
    const QString pdf = QString::fromLatin1(TPrintDialogPresenter::PdfPrinter);
    // The last argument names the network printers; the fixture's helper doesn't pass one, so the
    // constructor is called directly.
    const TPrintDialogPresenter presenter(texts, {QStringLiteral("Keller"), pdf, QStringLiteral("Büro")},
                                          QString(), request, {QStringLiteral("Büro")});
    // Ends the test on a mismatch, since the picture checks below address the printers by their
    // place in this order.
    ASSERT_EQ(presenter.Printers(), (QStringList{QStringLiteral("Büro"), QStringLiteral("Keller"), pdf}));
    EXPECT_EQ(presenter.PrinterPicture(0), 1);
    EXPECT_EQ(presenter.PrinterPicture(1), 0);
    EXPECT_EQ(presenter.PrinterPicture(2), 0);
    EXPECT_EQ(presenter.PrinterPicture(-1), 1);
    EXPECT_EQ(presenter.PrinterPicture(3), 1);
    EXPECT_EQ(Presenter({}).PrinterPicture(-1), 1);
}

TEST_F(PrintDialogPresenterTest, NoPrinters)
{
    TPrintDialogPresenter presenter = Presenter({});
    EXPECT_TRUE(presenter.Printers().isEmpty());
    EXPECT_FALSE(presenter.Ok({}));
    EXPECT_EQ(messages, QStringList{presenter.NoPrintersText()});
}

TEST_F(PrintDialogPresenterTest, PageList)
{
    // A single number becomes a range whose two ends are equal.
    EXPECT_EQ(TPrintDialogPresenter::ParsePageList(QStringLiteral("1,3,5-12")),
              (QList<TPageRange>{{1, 1}, {3, 3}, {5, 12}}));
    // Blanks around numbers and hyphens don't matter, and neither does a comma at the end.
    EXPECT_EQ(TPrintDialogPresenter::ParsePageList(QStringLiteral(" 2 , 4 - 5 ,")),
              (QList<TPageRange>{{2, 2}, {4, 5}}));
    // One unreadable entry empties the whole result: "2,x" doesn't yield page 2. Page 0, a
    // reversed range, an open end and a number of seven digits are unreadable too.
    for (const char* bad : {"", " , ", "a", "3-1", "0", "1;2", "1-", "-3", "2,x", "1234567"})
        EXPECT_TRUE(TPrintDialogPresenter::ParsePageList(QString::fromLatin1(bad)).isEmpty()) << bad;

    TPrintDialogPresenter presenter = Presenter({QStringLiteral("Alpha")});
    EXPECT_TRUE(presenter.Ok(Range(rcPages, QStringLiteral("1,3,5-12"))));
    EXPECT_EQ(request.PageSetting, psPageList);
    EXPECT_EQ(request.PageList.size(), 3);
    // After OK the presenter's initial values follow the accepted request, including the list as
    // text.
    EXPECT_EQ(presenter.InitialRange(), rcPages);
    EXPECT_EQ(presenter.InitialPageRange(), QStringLiteral("1,3,5-12"));
    EXPECT_FALSE(presenter.Ok(Range(rcPages)));
    // The list holds this one message, so the accepted page list before it was silent.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Keine Seiten eingegeben.")});
    EXPECT_TRUE(presenter.Ok(Range(rcCurrentPage)));
    EXPECT_EQ(request.PageSetting, psSinglePage);
}

// A list the dialog cannot read names the entry at fault and says how a list is written; the dialog
// stays open and the request keeps what it held.
TEST_F(PrintDialogPresenterTest, BadPageListsAreNamed)
{
    const QString how = QStringLiteral(
        "\nGeben Sie Seitennummern und/oder Seitenbereiche durch Komma getrennt ein (z.B.1,3,5-12).");
    // With a known page count, entries that begin after the last page are refused as well, such as
    // "15" or the second part of "2,12-14".
    request.PageCount = 11;
    TPrintDialogPresenter presenter = Presenter({QStringLiteral("Alpha")});
    // Each pair is the text typed and the entry the message must name. "2,x" names only x, while
    // "1;2" is named whole because a semicolon separates nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"3-1", "3-1"}, {"2,x", "x"},           {"0", "0"},           {"1;2", "1;2"},
        {"4-", "4-"},   {"1234567", "1234567"}, {"2,12-14", "12-14"}, {"15", "15"},
    };
    for (const auto& [text, entry] : cases) {
        messages.clear();
        EXPECT_FALSE(presenter.Ok(Range(rcPages, QString::fromLatin1(text)))) << text;
        EXPECT_EQ(messages,
                  QStringList{QStringLiteral("Ungültiger Wert: ") + QString::fromLatin1(entry) + how})
            << text;
        EXPECT_EQ(request.PageSetting, psAllPages) << text;
    }
    // A range that runs past the end prints what there is; pages that the odd or even choice leaves
    // none of are no pages.
    EXPECT_TRUE(presenter.Ok(Range(rcPages, QStringLiteral("10-99"))));
    // The range was accepted because it begins within the 11 pages; 10-99 is cut to 10 and 11.
    EXPECT_EQ(TPrintDialogPresenter::PageSequence(11, request), (QList<int>{10, 11}));
    request.PrintWhat = pwOdd;
    messages.clear();
    // Both pages exist, but the odd choice set above removes them, and the message is the same as
    // for an empty list.
    EXPECT_FALSE(presenter.Ok(Range(rcPages, QStringLiteral("2,4"))));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Keine Seiten eingegeben.")});
}

TEST(PrintPageSequenceTest, PagesOddEvenCopiesAndCollation)
{
    struct Case
    {
        const char* Name;
        TPageSetting Setting;
        QList<TPageRange> List;
        TPrintWhat What;
        int Copies;
        bool Collate;
        bool ToFile;
        QList<int> Pages;
    };
    // Odd and even go by the page's number, not its place in the list: 2,4-5 with even gives 2 and
    // 4. Ranges keep the order typed, lose what lies past page 11 and vanish if they start after
    // it. Two collated copies of pages 1 and 2 give 1, 2, 1, 2, uncollated ones 1, 1, 2, 2, and
    // output to a file ignores the number of copies.
    const Case cases[] = {
        {"all", psAllPages, {}, pwAll, 1, false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"even of 11", psAllPages, {}, pwEven, 1, false, false, {2, 4, 6, 8, 10}},
        {"odd of 11", psAllPages, {}, pwOdd, 1, false, false, {1, 3, 5, 7, 9, 11}},
        {"2,4-5", psPageList, {{2, 2}, {4, 5}}, pwAll, 1, false, false, {2, 4, 5}},
        {"2,4-5 even", psPageList, {{2, 2}, {4, 5}}, pwEven, 1, false, false, {2, 4}},
        {"in the order typed", psPageList, {{5, 5}, {1, 2}}, pwAll, 1, false, false, {5, 1, 2}},
        {"past the end", psPageList, {{10, 999999}, {40, 40}}, pwAll, 1, false, false, {10, 11}},
        {"current page", psSinglePage, {}, pwAll, 1, false, false, {3}},
        {"collated", psPageList, {{1, 2}}, pwAll, 2, true, false, {1, 2, 1, 2}},
        {"not collated", psPageList, {{1, 2}}, pwAll, 2, false, false, {1, 1, 2, 2}},
        {"a file once", psPageList, {{1, 2}}, pwAll, 2, true, true, {1, 2}},
    };
    for (const Case& c : cases) {
        TPrintRequest request;
        request.PageSetting = c.Setting;
        request.PageList = c.List;
        // Set in all cases but decisive only for psSinglePage, which must print page 3; the other
        // settings have to ignore it.
        request.RequestedPage = 3;
        request.PrintWhat = c.What;
        request.Copies = c.Copies;
        request.Collate = c.Collate;
        request.PrintToFile = c.ToFile;
        EXPECT_EQ(TPrintDialogPresenter::PageSequence(11, request), c.Pages) << c.Name;
    }
}

TEST_F(PrintDialogPresenterTest, BackgroundPrintingFollowsItsSettings)
{
    EXPECT_FALSE(Presenter({QStringLiteral("Alpha")}).BackgroundPrintingVisible());
    // Enabled makes the box visible and Active ticks it.
    request.BackgroundPrintSettings = {true, true};
    TPrintDialogPresenter presenter = Presenter({QStringLiteral("Alpha")});
    EXPECT_TRUE(presenter.BackgroundPrintingVisible());
    EXPECT_TRUE(presenter.BackgroundPrintingChecked());
    presenter.SetBackgroundPrinting(false);
    // The change reaches the request at once, without waiting for OK.
    EXPECT_FALSE(request.BackgroundPrintSettings.Active);
}

// The file devices a print allowing file output offers, and the device and name OK chooses.
TEST_F(PrintDialogPresenterTest, FileDevices)
{
    EXPECT_TRUE(Presenter({QStringLiteral("Alpha")}).FileTypes().isEmpty());
    request.AllowPrintToFile = true;
    // A device type that names a file type preselects that type and ticks the file box, as the
    // checks below show.
    request.DeviceType = QStringLiteral("XLSX");
    // No printer is needed here: with file output allowed and chosen, OK succeeds on an empty
    // printer list.
    TPrintDialogPresenter presenter = Presenter({});
    EXPECT_EQ(presenter.FileTypes(),
              (QStringList{QStringLiteral("PDF (*.pdf)"), QStringLiteral("XLSX (*.xlsx)")}));
    EXPECT_EQ(presenter.InitialFileType(), 1);
    EXPECT_TRUE(presenter.InitialPrintToFile());

    TPrintDialogInput input = Range(rcPages, QStringLiteral("2,4-5"));
    input.PrintToFile = true;
    input.FileType = 1;
    // With a page list the file still needs a name.
    EXPECT_FALSE(presenter.Ok(input));
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Bitte geben Sie einen Dateinamen an, bevor Sie fortfahren.")});
    // The dot at the end is not doubled when the extension is added: "bericht." becomes
    // "bericht.xlsx".
    input.FileName = QStringLiteral("/tmp/bericht.");
    EXPECT_TRUE(presenter.Ok(input));
    EXPECT_TRUE(request.PrintToFile);
    EXPECT_EQ(request.DeviceType, QStringLiteral("XLSX"));
    EXPECT_EQ(request.FileName, QStringLiteral("/tmp/bericht.xlsx"));
    EXPECT_EQ(request.PageList, (QList<TPageRange>{{2, 2}, {4, 5}}));
}

// The PDF printer asks for its file on OK; cancelling keeps the dialog open.
TEST_F(PrintDialogPresenterTest, PdfPrinterAsksForItsFile)
{
    const QString pdfPrinter = QString::fromLatin1(TPrintDialogPresenter::PdfPrinter);
    TPrintDialogPresenter presenter = Presenter({pdfPrinter});
    // Building the presenter is enough to enter the selected printer in the request.
    EXPECT_EQ(request.PrinterName, pdfPrinter);
    QString answerName;
    QStringList asked;
    // Captures answerName by reference, so the test can change the reply between two calls of Ok.
    presenter.AskFileName = [&](const QString& proposed) {
        asked << proposed;
        return answerName;
    };
    // An empty name stands for a cancelled file dialog.
    EXPECT_FALSE(presenter.Ok(Range(rcAll)));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(request.FileName.isEmpty());
    answerName = QStringLiteral("/tmp/seiten");
    EXPECT_TRUE(presenter.Ok(Range(rcAll)));
    EXPECT_EQ(request.FileName, QStringLiteral("/tmp/seiten.pdf"));
    // The PDF printer counts as a printer, not as file output, although it writes to a named file.
    EXPECT_FALSE(request.PrintToFile);
    EXPECT_EQ(request.DeviceType, QStringLiteral("Printer"));
}

TEST_F(PrintDialogPresenterTest, CopiesAndFileNames)
{
    // The count stays within 1 and 999: a step beyond either end returns the same value. A text
    // that is no number becomes 1 when the edit is left.
    EXPECT_EQ(TPrintDialogPresenter::CopiesUp(QStringLiteral("999")), QStringLiteral("999"));
    EXPECT_EQ(TPrintDialogPresenter::CopiesUp(QStringLiteral("4")), QStringLiteral("5"));
    EXPECT_EQ(TPrintDialogPresenter::CopiesDown(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(TPrintDialogPresenter::CopiesLeft(QStringLiteral("zwei")), QStringLiteral("1"));
    // The extension is looked for only after the last slash, so the dot in "dir.x/a" doesn't count
    // and ".pdf" is added. An extension already there, as in "a.txt", is kept.
    for (const auto& [name, completed] : {std::pair{"a", "a.pdf"}, std::pair{"a.", "a.pdf"},
                                          std::pair{"a.txt", "a.txt"}, std::pair{"dir.x/a", "dir.x/a.pdf"}})
        EXPECT_EQ(TPrintDialogPresenter::CompleteExtension(QString::fromLatin1(name), QStringLiteral("pdf")),
                  QString::fromLatin1(completed));
}

// A file type's extension replaces another file type's; other names stay as typed.
TEST_F(PrintDialogPresenterTest, FileTypeChosenReplacesTheExtension)
{
    request.AllowPrintToFile = true;
    // Type 0 is PDF and type 1 is XLSX; the table's type 5 is neither and must leave the name
    // alone.
    TPrintDialogPresenter presenter = Presenter({});
    // clang-format off
    const struct { int Type; const char* Name; const char* Result; } cases[] = {
        {1, "a.pdf", "a.xlsx"}, {1, "/b/a.PDF", "/b/a.xlsx"}, {0, "a.xlsx", "a.pdf"}, {0, "a.pdf", "a.pdf"},
        {1, "Haus 2.1", "Haus 2.1"}, {1, "a", "a"}, {1, "", ""}, {1, "dir.pdf/a", "dir.pdf/a"}, {5, "a.pdf", "a.pdf"}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(presenter.FileTypeChosen(c.Type, QString::fromUtf8(c.Name)), QString::fromUtf8(c.Result))
            << c.Name;
    // Called for its side effect: the default extension and the browse filter follow the type
    // chosen last, even when there is no name to change.
    presenter.FileTypeChosen(1, QString());
    EXPECT_EQ(presenter.DefaultFileExt(), QStringLiteral("xlsx"));
    EXPECT_EQ(presenter.FileFilter(), QStringLiteral("XLSX (*.xlsx)"));
}

TEST_F(PrintDialogPresenterTest, PrintToFileChecks)
{
    request.AllowPrintToFile = true;
    TPrintDialogPresenter presenter = Presenter({});
    TPrintDialogInput input;
    input.PrintToFile = true;
    EXPECT_FALSE(presenter.Ok(input));
    EXPECT_EQ(messages.last(), QStringLiteral("Bitte geben Sie einen Dateinamen an, bevor Sie fortfahren."));

    // An existing target and No: the dialog stays open, nothing changes.
    input.FileName = QStringLiteral("/tmp/bericht");
    existing << input.FileName;
    input.Copies = QStringLiteral("3");
    EXPECT_FALSE(presenter.Ok(input));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("/tmp/bericht already exists.")));
    EXPECT_FALSE(request.PrintToFile);
    // The input asked for 3 copies, but the request still holds 1: a refused OK must not leave the
    // request half filled.
    EXPECT_EQ(request.Copies, 1);

    // The same input now passes, and the name gets its extension only in the request.
    answer = true;
    EXPECT_TRUE(presenter.Ok(input));
    EXPECT_TRUE(request.PrintToFile);
    EXPECT_EQ(request.FileName, QStringLiteral("/tmp/bericht.pdf"));
    EXPECT_EQ(request.DeviceType, QStringLiteral("PDF"));
    EXPECT_EQ(request.Copies, 3);

    // File output not allowed: the file box counts for nothing.
    request.AllowPrintToFile = false;
    TPrintDialogPresenter printing = Presenter({QStringLiteral("Alpha")});
    // The input still has the file box ticked and the request still holds PrintToFile from the OK
    // before, so this also shows that the flag is reset and the device returns to "Printer".
    EXPECT_TRUE(printing.Ok(input));
    EXPECT_FALSE(request.PrintToFile);
    EXPECT_EQ(request.DeviceType, QStringLiteral("Printer"));
}
