// Number formats and the cell rules of the utilisation table and the bill of materials.
#include "ReportFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Print_ReportModul;

namespace {

class CommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(saved); }
    QLocale saved;
};

} // namespace

TEST_F(CommaLocale, UtilisationHighlighting)
{
    const struct
    {
        const char* text;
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
    EXPECT_EQ(FormatFixed(-9999.4, 4, 0), QStringLiteral("-9999"));
    EXPECT_TRUE(FormatFixed(12345.0, 4, 2).contains(QLatin1Char('E')));
    EXPECT_EQ(BillDescription(QStringLiteral("0472 8 350"), QStringLiteral("Schiene")),
              QStringLiteral("Schiene *"));
    EXPECT_EQ(BillDescription(QStringLiteral("0472 8 351"), QStringLiteral("Schiene")),
              QStringLiteral("Schiene"));
    EXPECT_EQ(BillRowWeight(1250.0, 3), QStringLiteral("3,8 kg"));
}
