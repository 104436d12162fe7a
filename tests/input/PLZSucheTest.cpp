// The postal-code search lists: filter by code and town, header sorting and the chosen code.
#include "PLZSuche.h"
#include "InputTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PLZSucheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These rows join the four that GermanProject already brings, among them 92224, Berlin and
        // Amberg, which is why the tests count seven.
        p.AddPLZ("01092", "Dresden", "2", "2", false);
        p.AddPLZ("99092", "ERFURT", "2", "1", false);
        p.AddPLZ("12345", "Ort 92", "1", "1", false);
        table = std::make_unique<TPLZTableModel>(&p.plzListe, &p.texts);
        filter.setSourceModel(table.get());
        filter.sort(0, Qt::AscendingOrder);
    }
    // Reads through the filter, so hidden rows are missing and the values come in the order shown.
    QStringList Column(int column) const
    {
        QStringList values;
        for (int row = 0; row < filter.rowCount(); ++row)
            values << filter.index(row, column).data().toString();
        return values;
    }

    // The filter is declared after the table and so is destroyed before its source model; the
    // project, whose list the table points to, goes last.
    GermanProject p;
    std::unique_ptr<TPLZTableModel> table;
    TPLZFilterModel filter;
};

TEST_F(PLZSucheTest, ListsEveryRowWithTheTitlesOfTheTextList)
{
    EXPECT_EQ(filter.rowCount(), 7);
    EXPECT_EQ(table->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Postleitzahl"));
    EXPECT_EQ(table->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Gemeinde"));
    EXPECT_EQ(Column(0).first(), QStringLiteral("01092"));
}

TEST_F(PLZSucheTest, FilterFindsTheTextInCodesAndTownsIgnoringTheTownsCase)
{
    filter.SetSuchtext(QStringLiteral("92"));
    // 12345 is found through its town "Ort 92", the other three through their codes.
    EXPECT_EQ(Column(0), (QStringList{"01092", "12345", "92224", "99092"}));
    filter.SetSuchtext(QStringLiteral("erfurt"));
    EXPECT_EQ(Column(1), QStringList{"ERFURT"});
    filter.SetSuchtext(QStringLiteral("BERLIN"));
    EXPECT_EQ(Column(1), QStringList{"Berlin"});
    filter.SetSuchtext(QString());
    EXPECT_EQ(filter.rowCount(), 7);
}

TEST_F(PLZSucheTest, HeaderClicksToggleTheOrder)
{
    // SetUp sorted by column 0, so the first click on column 1 starts ascending and the second
    // reverses it. Going back to column 0 starts ascending again.
    filter.HeaderClicked(1);
    EXPECT_EQ(Column(1).first(), QStringLiteral("Amberg"));
    filter.HeaderClicked(1);
    EXPECT_EQ(Column(1).first(), QStringLiteral("Ort 92"));
    // Ordinal comparison: capitals before small letters.
    EXPECT_EQ(Column(1).last(), QStringLiteral("Amberg"));
    filter.HeaderClicked(0);
    EXPECT_EQ(Column(0).first(), QStringLiteral("01092"));
    EXPECT_EQ(filter.sortOrder(), Qt::AscendingOrder);
}

TEST_F(PLZSucheTest, ChosenCodeIsTheSelectedRowElseTheFirstVisible)
{
    filter.SetSuchtext(QStringLiteral("92"));
    // The row counts within the filtered and sorted list: 01092, 12345, 92224, so row 2 is 92224.
    // With -1 for no selection the first visible row is taken, and with no visible row the code is
    // empty.
    EXPECT_EQ(filter.ChosenPLZ(2), QStringLiteral("92224"));
    EXPECT_EQ(filter.ChosenPLZ(-1), QStringLiteral("01092"));
    filter.SetSuchtext(QStringLiteral("xyz"));
    EXPECT_FALSE(filter.HasVisibleRows());
    EXPECT_TRUE(filter.ChosenPLZ(-1).isEmpty());
}

} // namespace
