// The print options, the drawing-scale grid and the print dialog's decisions, without windows.
#include "PrintOptions.h"
#include "PrintDialogPresenter.h"
#include "PrintingTestTexts.h"
#include "ProjectData.h"
#include "Registry.h"
#include "ScaleGrid.h"

#include <QTemporaryDir>

namespace {

class PrintOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = qgetenv("TALBRIX_REGISTRY_DIR");
        qputenv("TALBRIX_REGISTRY_DIR", (dir.path() + QStringLiteral("/registry")).toUtf8());
        header().SetPrintLangausdruck(true);
        header().SetPrintMitStatik(false);
        header().SetPrintTitelBlatt(true);
    }
    void TearDown() override { qputenv("TALBRIX_REGISTRY_DIR", saved); }
    TProjektInfos header() const { return project.getProjectInfos(); }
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
    EXPECT_EQ(grid.Lines[1], QLineF(233, 0, 233, 400));
    EXPECT_EQ(ScaleGrid::PageCountText(grid.Pages()), QStringLiteral("3 Seite(n) Ausdruck pro Zeichnung"));
    EXPECT_EQ(ScaleGrid::PageCountText(ScaleGrid::Compute(0, 9000, 10000, 700, 400).Pages()),
              QStringLiteral("0 Seite(n) Ausdruck pro Zeichnung"));
}

namespace {

class PrintDialogPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        texts.addRes(1143008, QStringLiteral("Es sind keine Drucker an Ihrem Computer angeschlossen."));
        texts.addRes(1143032, QStringLiteral("Keine Seiten eingegeben."));
        texts.addRes(1143033, QStringLiteral("Bitte geben Sie einen Dateinamen an, bevor Sie fortfahren."));
    }
    TPrintDialogPresenter Presenter(QStringList printers, const QString& defaultPrinter = {})
    {
        TPrintDialogPresenter presenter(texts, std::move(printers), defaultPrinter, request);
        presenter.Message = [this](const QString& text) { messages << text; };
        presenter.Ask = [this](const QString& question) {
            messages << question;
            return answer;
        };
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
    TPrintRequest request;
    QStringList messages;
    QStringList existing;
    bool answer = false;
};

} // namespace

TEST_F(PrintDialogPresenterTest, PrinterList)
{
    request.PrinterName = QStringLiteral("Default");
    const TPrintDialogPresenter presenter = Presenter({QStringLiteral("Zeta"), QStringLiteral("Screen"),
                                                       QStringLiteral("Alpha"), QStringLiteral("Default")},
                                                      QStringLiteral("Zeta"));
    EXPECT_EQ(presenter.Printers(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    EXPECT_EQ(presenter.SelectedPrinter(), 1);
    request.PrinterName = QStringLiteral("Gone");
    EXPECT_EQ(Presenter({QStringLiteral("Beta")}).SelectedPrinter(), 0);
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
    EXPECT_EQ(TPrintDialogPresenter::ParsePageList(QStringLiteral("1,3,5-12")),
              (QList<int>{1, 3, 5, 6, 7, 8, 9, 10, 11, 12}));
    for (const char* bad : {"", " , ", "a", "3-1", "0", "1;2"})
        EXPECT_TRUE(TPrintDialogPresenter::ParsePageList(QString::fromLatin1(bad)).isEmpty()) << bad;

    TPrintDialogPresenter presenter = Presenter({QStringLiteral("Alpha")});
    EXPECT_TRUE(presenter.Ok(Range(rcPages, QStringLiteral("1,3,5-12"))));
    EXPECT_EQ(request.PageSetting, psPageList);
    EXPECT_EQ(request.PageList.size(), 10);
    EXPECT_EQ(presenter.InitialRange(), rcPages);
    EXPECT_EQ(presenter.InitialPageRange(), QStringLiteral("1,3,5,6,7,8,9,10,11,12"));
    EXPECT_FALSE(presenter.Ok(Range(rcPages)));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Keine Seiten eingegeben.")});
    EXPECT_TRUE(presenter.Ok(Range(rcCurrentPage)));
    EXPECT_EQ(request.PageSetting, psSinglePage);
}

TEST_F(PrintDialogPresenterTest, CopiesAndFileNames)
{
    EXPECT_EQ(TPrintDialogPresenter::CopiesUp(QStringLiteral("999")), QStringLiteral("999"));
    EXPECT_EQ(TPrintDialogPresenter::CopiesUp(QStringLiteral("4")), QStringLiteral("5"));
    EXPECT_EQ(TPrintDialogPresenter::CopiesDown(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(TPrintDialogPresenter::CopiesLeft(QStringLiteral("zwei")), QStringLiteral("1"));
    for (const auto& [name, completed] : {std::pair{"a", "a.pdf"}, std::pair{"a.", "a.pdf"},
                                          std::pair{"a.txt", "a.txt"}, std::pair{"dir.x/a", "dir.x/a.pdf"}})
        EXPECT_EQ(TPrintDialogPresenter::CompleteExtension(QString::fromLatin1(name), QStringLiteral("pdf")),
                  QString::fromLatin1(completed));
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
    EXPECT_EQ(request.Copies, 1);

    answer = true;
    EXPECT_TRUE(presenter.Ok(input));
    EXPECT_TRUE(request.PrintToFile);
    EXPECT_EQ(request.FileName, QStringLiteral("/tmp/bericht.pdf"));
    EXPECT_EQ(request.DeviceType, QStringLiteral("PDF"));
    EXPECT_EQ(request.Copies, 3);

    // File output not allowed: the file box counts for nothing.
    request.AllowPrintToFile = false;
    TPrintDialogPresenter printing = Presenter({QStringLiteral("Alpha")});
    EXPECT_TRUE(printing.Ok(input));
    EXPECT_FALSE(request.PrintToFile);
    EXPECT_EQ(request.DeviceType, QStringLiteral("Printer"));
}
