/*
 * Checks the bill's presenter without a page: cell texts, row order, editing, hints and the
 * decision whether the tab shows. A test usually adds its configurations, and a number list if it
 * needs one, before it calls NewPresenter, which answers a presenter already holding the rows.
 * Rows and columns are addressed by index, with the sum row last, so the expected texts depend on
 * the priorities given in the data.
 */
#include "StueckListenTestSupport.h"

namespace {
// Reads one column from top to bottom, the sum row included, so a single comparison covers both
// the texts and the row order.
QStringList Column(const TStueckListenPresenter& Presenter, int Col)
{
    QStringList texts;
    for (int r = 0; r < static_cast<int>(Presenter.Rows().size()); ++r)
        texts.append(Presenter.Text(r, Col));
    return texts;
}
} // namespace

TEST_F(StueckListenTest, PrioritiesSortAsTextsAndTheSumRowEnds)
{
    AddKonfiguration(true, {{"A", "zwei", 1, 100, 2}, {"B", "zehn", 1, 100, 10}, {"C", "neun", 1, 100, 9}});
    const auto presenter = NewPresenter();
    // As texts, "10" comes before "2" and "2" before "9"; as numbers the order would be 2, 9, 10.
    // The sum row has no priority and stays last, though an empty text would sort first.
    EXPECT_EQ(Column(*presenter, 8), QStringList({"10", "2", "9", ""}));
    EXPECT_EQ(Column(*presenter, 0), QStringList({"B", "A", "C", "Summe"}));
    EXPECT_EQ(presenter->Rows().back().Kind, rkSumme);
}

TEST_F(StueckListenTest, CellTextsOfArticleAndSumRows)
{
    AddKonfiguration(true, {{"S-100", "Schiene 3000", 12, 2300, 1}, {"K-7", "Klemme", 40, 0, 2}});
    const auto presenter = NewPresenter();
    // Weight: quantity times one piece's grams, in kg; "--" without a weight.
    EXPECT_EQ(presenter->Text(0, 4), QStringLiteral("27.600 kg"));
    // An article of 0 g shows dashes instead of a weight, while the sum row still adds up to
    // 27.600 kg, 12 × 2300 g from the first row alone.
    EXPECT_EQ(presenter->Text(1, 4), QStringLiteral("--"));
    EXPECT_EQ(presenter->Text(0, 3), QStringLiteral("12"));
    EXPECT_EQ(presenter->Text(0, 5), QStringLiteral("10"));
    EXPECT_EQ(presenter->Text(0, 7), QStringLiteral("--"));
    EXPECT_EQ(presenter->Text(0, 2), QStringLiteral("1.50 €"));
    EXPECT_EQ(presenter->Text(2, 0), QStringLiteral("Summe"));
    EXPECT_EQ(presenter->Text(2, 1), QString());
    EXPECT_EQ(presenter->Text(2, 4), QStringLiteral("27.600 kg"));
    EXPECT_EQ(presenter->Text(2, 6), QStringLiteral("99.50 €"));
}

TEST_F(StueckListenTest, AllWeightsZeroStillShowTheSum)
{
    AddKonfiguration(true, {{"A", "a", 3, 0, 1}});
    EXPECT_EQ(NewPresenter()->Text(1, 4), QStringLiteral("0.000 kg"));
}

TEST_F(StueckListenTest, CustomerNumbersReplaceTheArticleNumbers)
{
    SaveArtikelNummern({{"S-100", "K-4711"}});
    AddKonfiguration(true, {{"S-100", "Schiene", 1, 1, 1}, {"X-1", "ohne", 1, 1, 2}});
    const auto presenter = NewPresenter();
    // X-1 is not in the number list, so its cell stays blank: with a list in place, the original
    // article number is not shown instead.
    EXPECT_EQ(Column(*presenter, 0), QStringList({"K-4711", "", "Summe"}));
}

TEST_F(StueckListenTest, OnlyThePlaceholderArticleIsEditable)
{
    AddKonfiguration(
        true, {{"Betondübel", "Dübel", 4, 0, 1}, {"Betondübel", "Dübel", 2, 0, 2}, {"S", "x", 1, 1, 3}});
    const auto presenter = NewPresenter();
    int changes = 0;
    presenter->OnChanged = [&] { ++changes; };
    EXPECT_TRUE(presenter->CanEdit(0, 0));
    EXPECT_TRUE(presenter->CanEdit(0, 1));
    EXPECT_FALSE(presenter->CanEdit(0, 3));
    EXPECT_FALSE(presenter->CanEdit(2, 0));
    EXPECT_FALSE(presenter->CanEdit(3, 0)); // the sum row

    EXPECT_TRUE(presenter->SetText(0, 0, QStringLiteral("BD-12")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(presenter->Rows()[0].Item.GetItemNo(), QStringLiteral("BD-12"));
    // The typed row stays editable although its number is no longer the placeholder, and the
    // second placeholder row is locked from then on.
    EXPECT_TRUE(presenter->CanEdit(0, 0));
    EXPECT_FALSE(presenter->CanEdit(1, 0));
    EXPECT_TRUE(presenter->SetText(0, 1, QStringLiteral("Betondübel M10")));
    EXPECT_EQ(presenter->Rows()[0].Item.GetDesc(), QStringLiteral("Betondübel M10"));
    // A refused edit answers false and raises no change, so the count stays at the two accepted
    // ones.
    EXPECT_FALSE(presenter->SetText(1, 0, QStringLiteral("no")));
    EXPECT_EQ(changes, 2);
    // The typed number stays the editable one in what the page shows later.
    presenter->NotifyChange();
    EXPECT_TRUE(presenter->CanEdit(0, 0));
}

TEST_F(StueckListenTest, TheWarningShowsOverColumnZeroOfAnInvalidRowOnly)
{
    AddKonfiguration(true, {{"", "unbekannt", 1, 1, 1, false}, {"S", "x", 1, 1, 2}});
    const auto presenter = NewPresenter();
    EXPECT_EQ(presenter->HintTitle(0, 0), QStringLiteral("Warnung"));
    // The blank before "wenden" is at index 48, too early for a break; the next one, at index 55,
    // takes it and stays at the end of the line.
    EXPECT_EQ(presenter->Hint(0, 0),
              QStringLiteral("Es wurde kein passendes Material gefunden. Bitte wenden \n"
                             "Sie sich an Omnu\n\n"));
    EXPECT_TRUE(presenter->Hint(0, 1).isEmpty());
    EXPECT_TRUE(presenter->Hint(1, 0).isEmpty());
    EXPECT_TRUE(presenter->Hint(2, 0).isEmpty());
    EXPECT_TRUE(presenter->HintTitle(1, 0).isEmpty());
}

TEST(StueckListenHintTest, WrapsAtTheFirstBlankFromCharacterFifty)
{
    const QString fifty(50, QLatin1Char('x'));
    // The break goes in after the first blank at index 50 or later, which is 52 in the third case.
    // Two more breaks close the text. The last case is 54 characters long without such a blank and
    // gets its line break at the end, making three.
    const struct
    {
        QString In, Out;
    } cases[] = {
        {QStringLiteral("kurz"), QStringLiteral("kurz\n\n")},
        {fifty, fifty + QStringLiteral("\n\n")},
        {fifty + QStringLiteral("yy zz"), fifty + QStringLiteral("yy \nzz\n\n")},
        {fifty + QStringLiteral("yyyy"), fifty + QStringLiteral("yyyy\n\n\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TStueckListenPresenter::WrapHint(c.In), c.Out) << c.In.toStdString();
}

TEST_F(StueckListenTest, WithoutASelectedConfigurationNothingShowsAndTheTabHides)
{
    AddKonfiguration(false, {{"A", "a", 1, 1, 1}});
    const auto presenter = NewPresenter();
    std::vector<bool> tabs;
    presenter->OnTabVisible = [&](bool Visible) { tabs.push_back(Visible); };
    presenter->NotifyChange();
    EXPECT_TRUE(presenter->Rows().empty());
    EXPECT_FALSE(presenter->StueckListeIsValid());
    EXPECT_FALSE(presenter->TabVisible());
    EXPECT_EQ(tabs, std::vector<bool>{false});
}

TEST_F(StueckListenTest, TheFirstSelectedConfigurationIsShownAndASimpleOneHidesTheTab)
{
    AddKonfiguration(false, {{"N", "nicht", 1, 1, 1}});
    // The last true marks the configuration as simple. It is the first selected one, so its bill
    // is loaded and valid while the tab stays hidden; the third, selected too, is passed over.
    AddKonfiguration(true, {{"E", "erste", 1, 1, 1}}, true);
    AddKonfiguration(true, {{"Z", "zweite", 1, 1, 1}});
    const auto presenter = NewPresenter();
    EXPECT_EQ(presenter->Text(0, 0), QStringLiteral("E"));
    EXPECT_FALSE(presenter->TabVisible());
    EXPECT_TRUE(presenter->StueckListeIsValid());
}

TEST_F(StueckListenTest, AnInvalidRowMakesTheBillInvalid)
{
    AddKonfiguration(true, {{"", "x", 1, 1, 1, false}});
    const auto presenter = NewPresenter();
    EXPECT_FALSE(presenter->StueckListeIsValid());
    EXPECT_TRUE(presenter->TabVisible());
}

TEST_F(StueckListenTest, AnEmptyBillStillHasItsSumRow)
{
    AddKonfiguration(true, {});
    const auto presenter = NewPresenter();
    ASSERT_EQ(presenter->Rows().size(), 1u);
    EXPECT_EQ(presenter->Text(0, 4), QStringLiteral("0.000 kg"));
}

TEST_F(StueckListenTest, PricesAndPriorityAreHidden)
{
    const bool visible[] = {true, true, false, true, true, true, false, true, false};
    for (int c = 0; c < TStueckListenPresenter::ColumnCount; ++c)
        EXPECT_EQ(TStueckListenPresenter::ColumnVisible(c), visible[c]) << c;
    // No project is set: captions and action hints do not depend on one.
    TStueckListenPresenter presenter;
    EXPECT_EQ(presenter.ColumnCaption(7), QStringLiteral("Menge"));
    EXPECT_EQ(presenter.ActionHint(0), QStringLiteral("Exportiere Stückliste nach Excel"));
}
