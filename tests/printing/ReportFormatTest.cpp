// Number formats and the cell rules of the utilisation table and the bill of materials.
#include "ReportFormat.h"
#include "PrintingTestTexts.h"
#include "Report.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Print_ReportModul;

using CommaLocale = GermanLocaleTest;

// Checks the number formats and cell rules of the report with a decimal comma as default locale,
// which the fixture sets before each test and takes back after it. The first two tests call the
// formatting and colouring functions directly; the last sends values through a small report and
// looks at the primitives on its page.
TEST_F(CommaLocale, UtilisationHighlighting)
{
    const struct
    {
        const char* text;
        // Red starts above 100, so 100,0 stays white. Text without a number before the percent
        // sign, or without the sign, is not highlighted either.
        bool red;
    } cases[] = {{"100,0 %", false},     {"100,1 %", true}, {"999 %", true},  {"0 %", false},
                 {"12,5 pro m²", false}, {"", false},       {"abc %", false}, {" %", false}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(IsUtilisationHighlighted(text), c.red) << c.text;
        EXPECT_EQ(UtilisationBackground(text), c.red ? QColor(Qt::red) : QColor(Qt::white)) << c.text;
    }
}

TEST_F(CommaLocale, FixedFormatAndBillCells)
{
    EXPECT_EQ(FormatFixed(1.35, 4, 2), QStringLiteral("1,35"));
    EXPECT_EQ(FormatFixed(0.6, 4, 2), QStringLiteral("0,60"));
    EXPECT_EQ(FormatFixed(22.5, 3, 1), QStringLiteral("22,5"));
    // The second argument limits the digits and the sign does not count, so -9999 still fits into
    // four.
    EXPECT_EQ(FormatFixed(-9999.4, 4, 0), QStringLiteral("-9999"));
    // Five digits before the comma exceed the limit of four, and the number turns to exponent
    // notation.
    EXPECT_TRUE(FormatFixed(12345.0, 4, 2).contains(QLatin1Char('E')));
    EXPECT_EQ(BillDescription(QStringLiteral("0472 8 350"), QStringLiteral("Schiene")),
              QStringLiteral("Schiene *"));
    EXPECT_EQ(BillDescription(QStringLiteral("0472 8 351"), QStringLiteral("Schiene")),
              QStringLiteral("Schiene"));
    // 1250 * 3 = 3750, divided by 1000 and rounded to one decimal.
    EXPECT_EQ(BillRowWeight(1250.0, 3), QStringLiteral("3,8 kg"));
}

TEST_F(CommaLocale, HighlightedCellsPrintOnRed)
{
    Report report;
    ReportPipeline pipeline;
    const QStringList values{QStringLiteral("100,0 %"), QStringLiteral("100,1 %"), QStringLiteral("999 %"),
                             QString()};
    pipeline.RecordCount = [&] { return int(values.size()); };
    // The field name is ignored, so the cell needs none; the record number alone picks the value.
    pipeline.FieldValue = [&](int record, const QString&) { return QVariant(values.at(record)); };
    report.DataPipeline = &pipeline;
    report.Detail.Dynamic = false;
    report.Detail.HeightMM = 5.0;
    auto* cell = report.Detail.Add<ReportDBText>(QStringLiteral("Cell"), QRectF(0, 0, 20, 5));
    cell->DataPipeline = &pipeline;
    HighlightUtilisation(*cell);
    const ReportDocument document = report.Generate();
    std::vector<bool> red;
    for (const ReportPrimitive* item : document.Pages[0].Find(QStringLiteral("Cell")))
        if (item->Kind == rpkRectangle)
            red.push_back(item->Brush == QColor(Qt::red));
    // Only the two values above 100 get a rectangle, as a white background prints none.
    EXPECT_EQ(red, (std::vector<bool>{true, true}));
    // Two rectangles and four further primitives, as many as there are records.
    EXPECT_EQ(document.Pages[0].Find(QStringLiteral("Cell")).size(), 6u);
}
