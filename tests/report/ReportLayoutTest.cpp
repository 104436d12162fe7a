// Pagination of the table report: rows flow over pages, a kept-together region moves whole, a hidden
// region takes no room and a hidden page break does nothing.
#include "ReportTestReport.h"

#include <gtest/gtest.h>

namespace {

// Gives null both for no match and for several matches, so the callers' null checks also catch a
// primitive that was printed twice on the page.
const ReportPrimitive* Only(const ReportPage& page, const QString& name)
{
    const auto found = page.Find(name);
    return found.size() == 1 ? found.front() : nullptr;
}

// Counts pages from 1 and stops at the first page that holds the name. 0 means it was printed
// nowhere, which is how the tests see that a hidden element left nothing behind.
int PageOf(const ReportDocument& document, const QString& name)
{
    for (size_t index = 0; index < document.Pages.size(); ++index)
        if (!document.Pages[index].Find(name).empty())
            return int(index) + 1;
    return 0;
}

} // namespace

TEST(ReportLayout, TableSpansPagesWithPageTextsOfTheSecondPass)
{
    TableReport fixture;
    const ReportDocument document = fixture.report.Generate();
    ASSERT_EQ(document.Pages.size(), 3u);
    for (int pageNo = 1; pageNo <= 3; ++pageNo) {
        const ReportPrimitive* pages = Only(document.Pages[size_t(pageNo - 1)], QStringLiteral("Seiten"));
        ASSERT_NE(pages, nullptr);
        // The total stands on page 1 already, although it is known only once all pages have been
        // laid out. A single pass could not print it.
        EXPECT_EQ(pages->Text, QStringLiteral("Seite %1 von 3").arg(pageNo));
    }
    // Page 1: margin 15 + header 20 = 35 mm; title 9 mm; 46 rows of 5 mm fit above 297 - 10 - 10.
    EXPECT_EQ(document.Pages[0].Find(QStringLiteral("RowName")).size(), 46u);
    // The 46 rows follow from (277 - 44) / 5 = 46.6: a 47th row would end at 279 mm. That leaves
    // 60 - 46 = 14 rows for this page, where the 9 mm title is not printed again.
    EXPECT_EQ(document.Pages[1].Find(QStringLiteral("RowName")).size(), 14u);
    EXPECT_TRUE(document.Pages[0].HasText(QStringLiteral("Zeile 1")));
    EXPECT_TRUE(document.Pages[1].HasText(QStringLiteral("Zeile 60")));
    const ReportPrimitive* firstRow = document.Pages[0].Find(QStringLiteral("RowName")).front();
    EXPECT_DOUBLE_EQ(firstRow->Rect.top(), 44.0);
    // 28 is the left edge of the detail area at 20 mm plus the 8 mm at which RowName stands in its
    // row. The top of 44 is 35 plus the 9 mm title.
    EXPECT_DOUBLE_EQ(firstRow->Rect.left(), 28.0);
    // The rows continue at the top of the detail area of the next page.
    EXPECT_DOUBLE_EQ(document.Pages[1].Find(QStringLiteral("RowName")).front()->Rect.top(), 35.0);
}

TEST(ReportLayout, HiddenRegionClosesItsGapAndKeptRegionMovesWhole)
{
    TableReport fixture;
    const ReportDocument document = fixture.report.Generate();
    ASSERT_EQ(document.Pages.size(), 3u);
    EXPECT_EQ(PageOf(document, QStringLiteral("HiddenText")), 0);
    // 14 rows end at 35 + 70 mm on page 2; the label follows 1 mm below, not 30 mm further.
    const ReportPrimitive* after = Only(document.Pages[1], QStringLiteral("After"));
    ASSERT_NE(after, nullptr);
    EXPECT_NEAR(after->Rect.top(), 106.0, 1e-9);
    // 180 mm do not fit below it: the whole region starts page 3.
    EXPECT_EQ(PageOf(document, QStringLiteral("KeptTop")), 3);
    EXPECT_EQ(PageOf(document, QStringLiteral("KeptBottom")), 3);
    // After ends at 111 mm, so with its gap of 2 mm the region would reach 293, past the 277 mm
    // where the footer begins. On the new page that gap is dropped: the region starts at exactly
    // 35 mm and KeptBottom lies 170 mm below its top.
    EXPECT_NEAR(Only(document.Pages[2], QStringLiteral("KeptTop"))->Rect.top(), 35.0, 1e-9);
    EXPECT_NEAR(Only(document.Pages[2], QStringLiteral("KeptBottom"))->Rect.top(), 205.0, 1e-9);
    // The hidden page break did not act: the closing label stays on page 3 below the region.
    const ReportPrimitive* end = Only(document.Pages[2], QStringLiteral("End"));
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR(end->Rect.top(), 35.0 + 180.0 + 1.0, 1e-9);
}

TEST(ReportLayout, VisiblePageBreakAndVisibleRegionTakeTheirPlaces)
{
    TableReport fixture;
    fixture.pageBreak->Visible = true;
    fixture.hidden->Visible = true;
    const ReportDocument document = fixture.report.Generate();
    ASSERT_EQ(document.Pages.size(), 4u);
    EXPECT_EQ(PageOf(document, QStringLiteral("HiddenText")), 2);
    // The region that now shows takes its 30 mm between the rows and the label: 105 + 30 + 1 =
    // 136.
    EXPECT_NEAR(Only(document.Pages[1], QStringLiteral("After"))->Rect.top(), 136.0, 1e-9);
    EXPECT_EQ(PageOf(document, QStringLiteral("End")), 4);
    // The break stands below the kept region of page 3, so End opens page 4. Its gap of 1 mm
    // counts here, 35 + 1 = 36, unlike the gap of a region that moved because it did not fit.
    EXPECT_NEAR(Only(document.Pages[3], QStringLiteral("End"))->Rect.top(), 36.0, 1e-9);
    EXPECT_EQ(Only(document.Pages[3], QStringLiteral("Seiten"))->Text, QStringLiteral("Seite 4 von 4"));
}

TEST(ReportLayout, PageBreakOnAnEmptyPageAddsNoPage)
{
    Report report;
    ReportBand& detail = report.Detail;
    // Nothing is printed yet when this break is met, so it must not push the text to page 2. The
    // trailing break has nothing after it and must not leave an empty page behind.
    detail.Add<ReportPageBreak>(QStringLiteral("Leading"));
    detail.AddBelow<ReportLabel>(QStringLiteral("Text"), 0, 0, 50, 5)->Text = QStringLiteral("x");
    detail.AddBelow<ReportPageBreak>(QStringLiteral("Trailing"), 0, 0, 0, 0);
    const ReportDocument document = report.Generate();
    ASSERT_EQ(document.Pages.size(), 1u);
    EXPECT_EQ(document.Pages[0].Text(), QStringLiteral("x"));
}

TEST(ReportLayout, HeaderAndFooterFollowTheFirstPageSwitch)
{
    for (const bool onFirstPage : {false, true}) {
        TableReport fixture;
        fixture.report.Header.PrintOnFirstPage = onFirstPage;
        fixture.report.Footer.PrintOnFirstPage = onFirstPage;
        const ReportDocument document = fixture.report.Generate();
        EXPECT_EQ(document.Pages[0].Find(QStringLiteral("Seiten")).empty(), !onFirstPage);
        EXPECT_EQ(document.Pages[0].Find(QStringLiteral("Firma")).empty(), !onFirstPage);
        // The switch is about page 1 alone: page 2 has its header in both runs.
        EXPECT_FALSE(document.Pages[1].Find(QStringLiteral("Seiten")).empty());
        // Without the header the detail starts at the top margin.
        const double top = document.Pages[0].Find(QStringLiteral("HeadingLabel")).front()->Rect.top();
        // HeadingLabel stands 1.5 mm down in its title band: 15 + 20 + 1.5 = 36.5 with the header,
        // 15 + 1.5 = 16.5 without it.
        EXPECT_NEAR(top, onFirstPage ? 36.5 : 16.5, 1e-9);
    }
}

TEST(ReportLayout, HooksRunInBothPassesAndSeeThePass)
{
    TableReport fixture;
    int beforePrint = 0;
    std::vector<std::pair<int, int>> started; // pass, page
    // Counted once for the whole of Generate, although there are two passes. OnStartPage below
    // runs for each page of each pass.
    fixture.report.BeforePrint = [&] { ++beforePrint; };
    fixture.report.OnStartPage = [&](int pageNo) {
        // The pass is asked for inside the hook, while that pass is running, so the pairs show the
        // order in which the pages were laid out.
        started.emplace_back(fixture.report.PassNumber(), pageNo);
    };
    fixture.report.Generate();
    EXPECT_EQ(beforePrint, 1);
    const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
    EXPECT_EQ(started, expected);
}

TEST(ReportLayout, DetailBandRepeatsPerRecordOfTheReportPipeline)
{
    Report report;
    ReportPipeline pipeline;
    pipeline.RecordCount = [] { return 3; };
    // Records 0, 1 and 2 give 0, 2.5 and 5. The third is compared below as the default locale
    // writes it.
    pipeline.FieldValue = [](int record, const QString&) { return QVariant(record * 2.5); };
    report.DataPipeline = &pipeline;
    report.Detail.Dynamic = false;
    // One millimetre more than the field's 5, so the step of 6 checked below shows that the fixed
    // band height sets the spacing and not the content.
    report.Detail.HeightMM = 6.0;
    auto* text = report.Detail.Add<ReportDBText>(QStringLiteral("Value"), QRectF(0, 0, 30, 5));
    text->DataPipeline = &pipeline;
    text->DataField = QStringLiteral("x");
    const ReportDocument document = report.Generate();
    ASSERT_EQ(document.Pages.size(), 1u);
    const auto values = document.Pages[0].Find(QStringLiteral("Value"));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[2]->Text, QLocale().toString(5.0));
    EXPECT_DOUBLE_EQ(values[2]->Rect.top() - values[1]->Rect.top(), 6.0);
    EXPECT_EQ(pipeline.RecNo, -1);
}

// A section's heading never ends a page alone: where the heading fits but the first region below it
// does not, both start the next page. Where both fit, or the heading has no such mark, nothing moves.
TEST(ReportLayout, AHeadingKeptWithWhatFollowsStartsTheNextPageWithIt)
{
    // The filler starts at the 15 mm margin, so the heading falls at 15 + 260 = 275 or 15 + 200 =
    // 215 mm. At 275 the 9 mm heading still fits but the 40 mm region after it does not; at 215
    // both do, ending at 264.
    const struct
    {
        double FillerMM;
        bool KeepWithNext;
        int HeadingPage;
        double HeadingTop;
    } cases[] = {{260, true, 2, 15.0}, {260, false, 1, 275.0}, {200, true, 1, 215.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FillerMM);
        Report report;
        ReportBand& detail = report.Detail;
        auto* filler = detail.AddBelow<ReportRegion>(QStringLiteral("Filler"), 0, 0, 175, c.FillerMM);
        filler->Add<ReportLabel>(QStringLiteral("FillerText"), QRectF(0, 0, 50, 5))->Text =
            QStringLiteral("f");
        auto* section = detail.AddBelow<ReportSubReport>(QStringLiteral("Section"), 0, 0, 175, 0);
        section->Title.Visible = true;
        section->Title.HeightMM = 9.0;
        section->Title.KeepWithNext = c.KeepWithNext;
        section->Title.Add<ReportLabel>(QStringLiteral("Heading"), QRectF(0, 0, 100, 9))->Text =
            QStringLiteral("Ergebnis");
        auto* region = section->Detail.AddBelow<ReportRegion>(QStringLiteral("First"), 0, 0, 175, 40);
        region->Add<ReportLabel>(QStringLiteral("FirstText"), QRectF(0, 0, 50, 5))->Text =
            QStringLiteral("r");
        const ReportDocument document = report.Generate();
        EXPECT_EQ(PageOf(document, QStringLiteral("Heading")), c.HeadingPage);
        EXPECT_EQ(PageOf(document, QStringLiteral("FirstText")), c.FillerMM > 230 ? 2 : 1);
        const ReportPage& page = document.Pages[size_t(c.HeadingPage - 1)];
        ASSERT_NE(Only(page, QStringLiteral("Heading")), nullptr);
        EXPECT_NEAR(Only(page, QStringLiteral("Heading"))->Rect.top(), c.HeadingTop, 1e-9);
        // Without the mark the region stands on page 2 while page is the heading's page 1, so Only
        // would give null for it.
        if (c.KeepWithNext) {
            EXPECT_NEAR(Only(page, QStringLiteral("FirstText"))->Rect.top(), c.HeadingTop + 9.0, 1e-9);
        }
    }
}
