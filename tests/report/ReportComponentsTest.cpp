// How single components lay out: texts and their hooks, memos, rich text, images, frames, variables.
#include "Report.h"
#include "ReportText.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Generates the report afresh on each call, so a test can change a component or a captured flag
// between two calls and compare the pages. The page count is checked with EXPECT because ASSERT
// returns without a value and cannot stand in a function that returns one. With no page at all, an
// empty page comes back in place of front() on an empty list.
ReportPage OnePage(Report& report)
{
    ReportDocument document = report.Generate();
    EXPECT_EQ(document.Pages.size(), 1u);
    return document.Pages.empty() ? ReportPage() : document.Pages.front();
}

// The pointers refer to items inside the given page, so that page has to outlive them. The tests
// keep it in a local variable or use the result within the same expression.
std::vector<const ReportPrimitive*> Named(const ReportPage& page, const char* name)
{
    return page.Find(QString::fromLatin1(name));
}

} // namespace

TEST(ReportComponents, LabelTextHookAlignmentAndAutoSize)
{
    Report report;
    auto* label = report.Detail.Add<ReportLabel>(QStringLiteral("Label"), QRectF(10, 0, 60, 5));
    label->Text = QStringLiteral("roh");
    // The hook gets the text by reference, and what it leaves there is printed: "roh" becomes
    // "ROH" and then "ROH m".
    label->OnGetText = [](QString& text) { text = text.toUpper() + QStringLiteral(" m"); };
    auto* right = report.Detail.Add<ReportLabel>(QStringLiteral("Right"), QRectF(100, 0, 60, 5));
    right->Text = QStringLiteral("rechts");
    right->AutoSize = true;
    right->Alignment = Qt::AlignRight;
    auto* filled = report.Detail.Add<ReportLabel>(QStringLiteral("Filled"), QRectF(10, 10, 20, 5));
    filled->Text = QStringLiteral("rot");
    filled->Background = Qt::red;
    const ReportPage page = OnePage(report);
    EXPECT_EQ(Named(page, "Label").front()->Text, QStringLiteral("ROH m"));
    const auto filledItems = Named(page, "Filled");
    // A background adds a primitive of its own. The rectangle comes first and the text second,
    // both with the same rect, so the colour lies behind the letters.
    ASSERT_EQ(filledItems.size(), 2u);
    EXPECT_EQ(filledItems[0]->Kind, rpkRectangle);
    EXPECT_EQ(filledItems[0]->Brush, QColor(Qt::red));
    EXPECT_EQ(filledItems[0]->Rect, filledItems[1]->Rect);
    // Component positions count from the content area, which starts 20 mm from the page's left
    // edge: 10 + 20 = 30.
    EXPECT_DOUBLE_EQ(Named(page, "Label").front()->Rect.left(), 30.0);
    const QRectF rightRect = Named(page, "Right").front()->Rect;
    // Auto-sizing a right-aligned label moves its left edge. The right edge stays at the design
    // position, 20 + 100 + 60 = 180, while the width shrinks to that of the text.
    EXPECT_DOUBLE_EQ(rightRect.right(), 180.0);
    EXPECT_NEAR(rightRect.width(), ReportText::WidthMM(right->Font, right->Text), 1e-9);
}

TEST(ReportComponents, WrappedLabelPushesItsFollowerDown)
{
    Report report;
    auto* label = report.Detail.Add<ReportLabel>(QStringLiteral("Long"), QRectF(0, 0, 30, 5));
    label->WordWrap = true;
    label->Text = QStringLiteral("ein recht langer Text der nicht in eine Zeile passt");
    // The second number is the gap to the component above, here 1 mm, measured from where that one
    // ends after wrapping and not from its design height of 5 mm.
    report.Detail.AddBelow<ReportLabel>(QStringLiteral("Next"), 0, 1, 30, 5)->Text = QStringLiteral("danach");
    const ReportPage page = OnePage(report);
    const auto lines = Named(page, "Long");
    ASSERT_GT(lines.size(), 1u);
    EXPECT_NEAR(Named(page, "Next").front()->Rect.top(), lines.back()->Rect.bottom() + 1.0, 1e-9);
    for (const ReportPrimitive* line : lines)
        EXPECT_LE(ReportText::WidthMM(label->Font, line->Text), 30.0 + 1e-9);
}

TEST(ReportComponents, MemoStretchesAndUsesTabStops)
{
    Report report;
    auto* memo = report.Detail.Add<ReportMemo>(QStringLiteral("Memo"), QRectF(0, 0, 150, 4));
    memo->Stretch = true;
    memo->TabStopsMM = {40.0};
    memo->Lines = {QStringLiteral("Name\tMuster"), QStringLiteral("Ort\tBerlin"),
                   QStringLiteral("Zeile drei")};
    auto* fixed = report.Detail.AddBelow<ReportMemo>(QStringLiteral("Fixed"), 0, 0, 150, 5);
    fixed->Lines = {QStringLiteral("passt"), QStringLiteral("abgeschnitten")};
    const ReportPage page = OnePage(report);
    const auto parts = Named(page, "Memo");
    // Each piece between tabs is a primitive of its own: two lines of two pieces and one line of
    // one make five. Index 1 is therefore the second column of the first line, and index 4 the
    // third line.
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[1]->Text, QStringLiteral("Muster"));
    EXPECT_DOUBLE_EQ(parts[1]->Rect.left(), 20.0 + 40.0);
    const double lineHeight = ReportText::LineHeightMM(memo->Font);
    EXPECT_NEAR(parts[4]->Rect.top() - parts[0]->Rect.top(), 2 * lineHeight, 1e-9);
    // A memo that does not stretch shows what fits its height.
    const auto fixedLines = Named(page, "Fixed");
    ASSERT_EQ(fixedLines.size(), 1u);
    // The upper memo occupies exactly three line heights whatever its design height of 4 mm, and
    // with a gap of 0 the next memo starts right there.
    EXPECT_NEAR(fixedLines[0]->Rect.top(), parts[0]->Rect.top() + 3 * lineHeight, 1e-9);
}

TEST(ReportComponents, RichTextBulletsAndIndents)
{
    Report report;
    auto* rich = report.Detail.Add<ReportRichText>(QStringLiteral("Rich"), QRectF(0, 0, 170, 0));
    // A leading "* " makes a bullet paragraph, and a tab before it indents by one level. The
    // bullet and its text are separate items, so three paragraphs give 1 + 2 + 2 = 5.
    rich->Paragraphs = ReportRichText::FromMarkup(QStringLiteral("Kopf\n* Punkt eins\n\t* eingerückt"));
    const ReportPage page = OnePage(report);
    const auto items = Named(page, "Rich");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->Text, QStringLiteral("Kopf"));
    EXPECT_EQ(items[1]->Text, QStringLiteral("\u2022"));
    EXPECT_DOUBLE_EQ(items[1]->Rect.left(), 20.0);
    EXPECT_EQ(items[2]->Text, QStringLiteral("Punkt eins"));
    // The text stands 4 mm right of its bullet. An indent level moves both by 5 mm, giving 25 and
    // 29 below.
    EXPECT_DOUBLE_EQ(items[2]->Rect.left(), 24.0);
    EXPECT_DOUBLE_EQ(items[3]->Rect.left(), 25.0);
    EXPECT_DOUBLE_EQ(items[4]->Rect.left(), 29.0);
}

TEST(ReportComponents, ImagesAreCentredWithTheirAspectKept)
{
    Report report;
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    auto* image = report.Detail.Add<ReportImage>(QStringLiteral("Image"), QRectF(0, 0, 100, 100));
    image->Image = wide;
    QPicture picture;
    {
        // The inner scope ends the painter, which completes the recording before the picture is
        // handed out.
        QPainter painter(&picture);
        painter.drawRect(0, 0, 50, 100);
    }
    ReportPipeline pipeline;
    pipeline.RecordCount = [] { return 1; };
    // Returns the picture for whatever field is asked. It is captured by reference, so it must
    // still exist when the report is generated.
    pipeline.FieldValue = [&picture](int, const QString&) { return QVariant::fromValue(picture); };
    auto* sub = report.Detail.AddBelow<ReportSubReport>(QStringLiteral("Sub"), 0, 0, 175, 60);
    sub->DataPipeline = &pipeline;
    auto* bound = sub->Detail.Add<ReportDBImage>(QStringLiteral("Bound"), QRectF(0, 0, 100, 60));
    bound->DataPipeline = &pipeline;
    bound->DataField = QStringLiteral("Bild");
    const ReportPage page = OnePage(report);
    const ReportPrimitive* drawn = Named(page, "Image").front();
    EXPECT_EQ(drawn->Kind, rpkImage);
    // 200 x 100 pixels fitted into 100 x 100 mm give 100 x 50 mm. The 50 mm left over are split
    // evenly, so the top is 15 mm of page margin + 25 = 40.
    EXPECT_EQ(drawn->Rect, QRectF(20, 40, 100, 50));
    const ReportPrimitive* recorded = Named(page, "Bound").front();
    EXPECT_EQ(recorded->Kind, rpkPicture);
    EXPECT_NEAR(recorded->Rect.width() / recorded->Rect.height(), 0.5, 1e-6);
    EXPECT_NEAR(recorded->Rect.height(), 60.0, 1e-9);
    // The recorded 50 x 100 drawing is limited by the height of 60 mm and becomes 30 mm wide,
    // centred in its 100 mm box: 20 + 50 = 70.
    EXPECT_NEAR(recorded->Rect.center().x(), 70.0, 1e-9);
}

TEST(ReportComponents, FrameStretchesWithItsRegion)
{
    Report report;
    auto* region = report.Detail.Add<ReportRegion>(QStringLiteral("Region"), QRectF(0, 0, 175, 10));
    region->BottomOffsetMM = 2.0;
    auto* frame = region->Add<ReportShape>(QStringLiteral("Frame"), QRectF(0, 0, 175, 10));
    frame->ParentHeight = true;
    auto* memo = region->Add<ReportMemo>(QStringLiteral("Memo"), QRectF(2, 2, 100, 5));
    memo->Stretch = true;
    memo->Lines = QStringList(6, QStringLiteral("Zeile"));
    const ReportPage page = OnePage(report);
    const ReportPrimitive* drawn = Named(page, "Frame").front();
    EXPECT_EQ(&page.Items.front(), drawn); // behind the text
    // The memo starts 2 mm down and grows to six lines. The region adds its bottom offset of 2 mm
    // below that, and the frame takes the resulting height instead of its own 10 mm.
    const double content = 2.0 + 6 * ReportText::LineHeightMM(memo->Font);
    EXPECT_NEAR(drawn->Rect.height(), content + 2.0, 1e-9);
}

TEST(ReportComponents, VariablesAndCalculatedFieldsUseThePageAndTheClock)
{
    Report report;
    // A fixed clock keeps the printed date independent of the day the test runs.
    report.Clock = [] { return QDateTime(QDate(2026, 3, 5), QTime(8, 0)); };
    auto* date = report.Detail.Add<ReportSystemVariable>(QStringLiteral("Date"), QRectF(0, 0, 50, 5));
    date->VarType = vtDate;
    auto* desc = report.Detail.Add<ReportSystemVariable>(QStringLiteral("Desc"), QRectF(60, 0, 50, 5));
    desc->VarType = vtPageNoDesc;
    desc->PageNoDescFormat = QStringLiteral("Seite %1 von %2");
    // The hook runs on the finished text, after page number and page count are filled in, so the
    // full stop follows "Seite 1 von 1".
    desc->OnGetText = [](QString& text) { text += QLatin1Char('.'); };
    auto* calc = report.Detail.Add<ReportCalcField>(QStringLiteral("Calc"), QRectF(120, 0, 50, 5));
    calc->OnCalc = [] { return QVariant(6 * 7); };
    const ReportPage page = OnePage(report);
    EXPECT_EQ(Named(page, "Date").front()->Text, QLocale().toString(QDate(2026, 3, 5), QLocale::ShortFormat));
    EXPECT_EQ(Named(page, "Desc").front()->Text, QStringLiteral("Seite 1 von 1."));
    EXPECT_EQ(Named(page, "Calc").front()->Text, QStringLiteral("42"));
}

TEST(ReportComponents, PrintHooksDecideVisibilityEachGeneration)
{
    Report report;
    bool show = false;
    auto* region = report.Detail.Add<ReportRegion>(QStringLiteral("Region"), QRectF(0, 0, 175, 10));
    // The hook runs in every generation before the region is laid out, so the flag's current value
    // decides each time.
    region->OnPrint = [&] { region->Visible = show; };
    region->Add<ReportLabel>(QStringLiteral("Inside"), QRectF(0, 0, 50, 5))->Text = QStringLiteral("drin");
    report.Detail.AddBelow<ReportLabel>(QStringLiteral("Below"), 0, 0, 50, 5)->Text = QStringLiteral("unten");
    EXPECT_TRUE(OnePage(report).Find(QStringLiteral("Inside")).empty());
    // A hidden region takes up no space: its follower moves up to the top of the content area at
    // 15 mm. Once shown, the region's 10 mm push it to 25.
    EXPECT_DOUBLE_EQ(OnePage(report).Find(QStringLiteral("Below")).front()->Rect.top(), 15.0);
    show = true;
    EXPECT_FALSE(OnePage(report).Find(QStringLiteral("Inside")).empty());
    EXPECT_DOUBLE_EQ(OnePage(report).Find(QStringLiteral("Below")).front()->Rect.top(), 25.0);
}

TEST(ReportComponents, WrapBreaksWordsLongerThanTheLine)
{
    const QFont font(QStringLiteral("Arial"), 10);
    const QStringList lines =
        ReportText::Wrap(font, QStringLiteral("Donaudampfschifffahrtsgesellschaft"), 10.0);
    ASSERT_GT(lines.size(), 1);
    // Joining the pieces without a separator gives the word back, so breaking neither drops a
    // letter nor adds a hyphen.
    EXPECT_EQ(lines.join(QString()), QStringLiteral("Donaudampfschifffahrtsgesellschaft"));
    // Empty text still yields one empty line, not an empty list.
    EXPECT_EQ(ReportText::Wrap(font, QString(), 10.0), QStringList{QString()});
}
