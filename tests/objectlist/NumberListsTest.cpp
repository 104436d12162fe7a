/*
 * Checks the number lists in memory: order, duplicates, editing, events and the exact bytes of
 * their records. By default a list keeps arrival order and duplicates; SetSorted and SetDuplicates
 * apply to the present items at once and to later ones as they come in. Records are a one-byte tag
 * followed by a body, and the stream tests that start from a written record step over the tag
 * before loading.
 */
#include "NumberLists.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace {
// Turns a braced list into a vector, as EXPECT_EQ cannot take a bare braced list as an argument.
std::vector<std::int32_t> Ints(std::initializer_list<std::int32_t> v)
{
    return v;
}

// Adds through NewItem, so the list's modes and events apply to each value. Returning the list
// lets a test chain a mode switch.
TIntegerList& Fill(TIntegerList& list, std::initializer_list<std::int32_t> values)
{
    for (auto v : values)
        list.NewItem(v);
    return list;
}

QByteArray Record(const TCustomNumberList& list)
{
    TMemoryStream s;
    list.SaveTo_MemoryStream(s, true);
    return s.Bytes();
}
} // namespace

TEST(IntegerList, SortedAndDuplicateModes)
{
    TIntegerList list;
    EXPECT_TRUE(list.GetDuplicates());
    EXPECT_FALSE(list.GetSorted());
    Fill(list, {5, 3, 5});
    EXPECT_EQ(list.Items(), Ints({5, 3, 5}));

    list.SetSorted(true);
    EXPECT_EQ(list.Items(), Ints({3, 5, 5}));
    // No new sort call is needed: a sorted list puts the value in its place.
    list.NewItem(4);
    EXPECT_EQ(list.Items(), Ints({3, 4, 5, 5}));

    TIntegerList two;
    Fill(two, {7, 2}).SetSorted(true);
    EXPECT_EQ(two.Items(), Ints({2, 7}));

    TIntegerList dups;
    // Keeps the first of equal values: 5, 3, 5, 3 becomes 5, 3.
    Fill(dups, {5, 3, 5, 3}).SetDuplicates(false);
    EXPECT_EQ(dups.Items(), Ints({5, 3}));
    EXPECT_FALSE(dups.NewItem(3));
    EXPECT_FALSE(dups.Insert(0, 5));
    EXPECT_EQ(dups.Items(), Ints({5, 3}));
}

TEST(IntegerList, SortedInsertKeepsArrivalOrderOfEqualKeys)
{
    // The doubles tell the two pairs with key 2 apart; 0.1 came first and must stay ahead of 0.3.
    TIntegerDoubleList pairs;
    pairs.SetSorted(true);
    pairs.NewItem(2, 0.1);
    pairs.NewItem(1, 0.2);
    pairs.NewItem(2, 0.3);
    pairs.NewItem(0, 0.4);
    ASSERT_EQ(pairs.Count(), 4);
    EXPECT_EQ(pairs[0], (TIntDbl{0, 0.4}));
    EXPECT_EQ(pairs[1], (TIntDbl{1, 0.2}));
    EXPECT_EQ(pairs[2], (TIntDbl{2, 0.1}));
    EXPECT_EQ(pairs[3], (TIntDbl{2, 0.3}));
}

TEST(IntegerList, EditingSearchingAndEvents)
{
    MessageCollector collector;
    TIntegerList list;
    std::vector<int> newItems;
    int changes = 0;
    list.OnNewItem = [&](TObject*, int index) { newItems.push_back(index); };
    list.OnChange = [&](TObject*) { ++changes; };
    Fill(list, {4, 1, 4});
    EXPECT_EQ(newItems, (std::vector<int>{0, 1, 2}));

    // Replacing a value by itself counts as no change, even though 4 is present.
    EXPECT_FALSE(list.SearchAndReplace(4, 4));
    // Replaces every occurrence, not just the first.
    EXPECT_TRUE(list.SearchAndReplace(4, 9));
    EXPECT_EQ(list.Items(), Ints({9, 1, 9}));
    EXPECT_FALSE(list.SearchAndReplace(4, 1));

    EXPECT_TRUE(list.Insert(3, 7)) << "the index may equal the count";
    EXPECT_EQ(newItems.back(), 3);
    EXPECT_FALSE(list.Insert(5, 7));
    // Takes a value and returns the index it had. The second call finds no other 1 and returns -1.
    EXPECT_EQ(list.Remove(1), 1);
    EXPECT_EQ(list.Remove(1), -1);
    EXPECT_EQ(list.Items(), Ints({9, 9, 7}));

    list.OnDeleting = [](TObject*, int index, bool& allow) { allow = index != 0; };
    EXPECT_FALSE(list.Delete(0)) << "vetoed";
    EXPECT_TRUE(list.Delete(2));
    // The handler would allow index 2, but only two items are left, so the range check refuses it.
    EXPECT_FALSE(list.Delete(2));
    // An index out of range yields 0, so the result alone does not tell it from a stored 0.
    EXPECT_EQ(list.GetItem(5), 0);

    changes = 0;
    list.SetItem(1, 9);
    EXPECT_EQ(changes, 0) << "an equal value changes nothing";
    list.SetItem(1, 3);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(list.Move(1, 0));
    EXPECT_EQ(list.Items(), Ints({3, 9}));

    TIntegerList copy;
    copy.SetDuplicates(false);
    TIntegerList source;
    Fill(source, {1, 1, 2});
    copy.Assign(&source);
    EXPECT_EQ(copy.Items(), Ints({1, 2})) << "the target's rules apply";
    EXPECT_FALSE(copy.CompareList(&source));
    EXPECT_FALSE(copy.CompareList(nullptr));
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_FALSE(collector.messages.isEmpty()) << "bad indexes were reported";
}

TEST(IntegerList, ShellSortsFollowTheirRules)
{
    TIntegerList list;
    Fill(list, {9, -2, 7, 7, 0, 13, 4, 1, 8});
    // True from the callback means a belongs behind b, so "less than" gives descending order.
    list.CustomSort([](std::int32_t a, std::int32_t b, int) { return a < b; }, 0);
    EXPECT_EQ(list.Items(), Ints({13, 9, 8, 7, 7, 4, 1, 0, -2}));
    list.Sort();
    EXPECT_EQ(list.Items(), Ints({-2, 0, 1, 4, 7, 7, 8, 9, 13}));

    TIntegerDoubleList pairs;
    pairs.NewItem(3, 0.5);
    pairs.NewItem(1, 2.5);
    pairs.NewItem(2, 1.5);
    // Descending by double: 2.5, 1.5, 0.5 brings the keys into the order 1, 2, 3.
    pairs.SortByDoubleValues(false);
    EXPECT_EQ(pairs[0].IntValue, 1);
    EXPECT_EQ(pairs[2].IntValue, 3);
    pairs.SortByIntegerValues(true);
    EXPECT_EQ(pairs[0].IntValue, 1);
    EXPECT_EQ(pairs[2].IntValue, 3);
    // The first argument is the integer key, not an index: key 2 sits at index 1, which is where
    // the 9.0 turns up.
    EXPECT_TRUE(pairs.EditDblValue(2, 9.0));
    EXPECT_FALSE(pairs.EditDblValue(5, 9.0));
    EXPECT_EQ(pairs[1].DblValue, 9.0);
    EXPECT_TRUE(pairs.SearchAndReplaceIntValue(3, 7));
    EXPECT_EQ(pairs.IndexOfIntValue(7), 2);
    EXPECT_EQ(pairs.RemoveByIntValue(1), 0);
}

TEST(NumberLists, RecordsHaveTheirExactBytes)
{
    TIntegerList ints;
    Fill(ints, {1, -1, 256});
    EXPECT_EQ(Record(ints), Hex("15 03000000 01000000 ffffffff 00010000"));
    // One tag byte, four for the count and three times four for the values.
    EXPECT_EQ(Record(ints).size(), 17);
    EXPECT_EQ(ints.GetSaveSize(), 17);

    TIntegerDoubleList pairs;
    pairs.NewItem(7, 2.5);
    // Each pair takes 16 bytes: the integer, four reserved bytes written as zero, then the double.
    EXPECT_EQ(Record(pairs), Hex("17 01000000 07000000 00000000 0000000000000440"));

    TDoubleList doubles;
    doubles.NewItem(1.0);
    EXPECT_EQ(Record(doubles), Hex("18 01000000 000000000000f03f"));

    TIntegerList2D rows(2);
    TIntegerList row;
    Fill(row, {1, 2});
    ASSERT_NE(rows.NewItem(&row), nullptr);
    // Every row is stored as a complete integer list record with its own tag 15 and count.
    EXPECT_EQ(Record(rows), Hex("16 02000000 00 01 01000000 15 02000000 01000000 02000000"));
}

TEST(NumberLists, RecordsRoundTrip)
{
    TDoubleList2D rows(3);
    TDoubleList row;
    for (double v : {3.0, 0.25, -7.5})
        row.NewItem(v);
    rows.NewItem(&row);
    rows.NewItem();
    rows.SetDuplicates(false);

    TMemoryStream s;
    rows.SaveTo_MemoryStream(s, true);
    s.SetPosition(1);
    // Starts with no columns, so the 3 checked below must come from the stream.
    TDoubleList2D back(0);
    ASSERT_TRUE(back.LoadFrom_MemoryStream(s));
    EXPECT_EQ(back.ColCount(), 3);
    EXPECT_EQ(back.RowCount(), 2);
    EXPECT_FALSE(back.GetDuplicates());
    EXPECT_EQ(back.GetRow(0)->Items(), row.Items());
    EXPECT_EQ(back.IndexOfNumber(3, 0), 0) << "integer search in a double column";
    EXPECT_EQ(back.IndexOfNumber(3, 3), -1) << "column index equal to ColCount";
}

TEST(NumberLists, RowListsCheckLengthsAndSort)
{
    MessageCollector collector;
    TIntegerList2D rows(2);
    TIntegerList tooLong;
    Fill(tooLong, {1, 2, 3});
    EXPECT_EQ(rows.NewItem(&tooLong), nullptr);
    ASSERT_EQ(collector.messages.size(), 1);
    EXPECT_EQ(collector.messages[0],
              QStringLiteral(
                  "Das gegebene Listenelement hat nicht die richtige Länge! ( 2 Spalten sind erforderlich)"));

    // The pair 2, 2 occurs twice, and dropping duplicates leaves three rows. Sorted by the first
    // column they are 2, 2 then 5, 1 then 9, 3.
    for (auto pair : {std::pair{5, 1}, std::pair{2, 2}, std::pair{9, 3}, std::pair{2, 2}}) {
        TIntegerList r;
        Fill(r, {pair.first, pair.second});
        rows.NewItem(&r);
    }
    rows.SetDuplicates(false);
    EXPECT_EQ(rows.RowCount(), 3);
    rows.SetSorted(true);
    EXPECT_EQ(rows.GetRow(0)->Items(), Ints({2, 2}));
    EXPECT_EQ(rows.GetRow(2)->Items(), Ints({9, 3}));
    TIntegerList r;
    Fill(r, {3, 0});
    rows.NewItem(&r);
    EXPECT_EQ(rows.IndexOfNumber(3, 0), 1) << "sorted by column 0";
    // Looks in column 1 only: the row 9, 3 becomes 9, 4, while the 3 in column 0 of another row
    // stays.
    EXPECT_TRUE(rows.SearchAndReplace(3, 4, 1));
    EXPECT_EQ(rows.GetRow(3)->Items(), Ints({9, 4}));
    EXPECT_TRUE(rows.RemoveByNumber(9, 0));
    EXPECT_EQ(rows.RowCount(), 3);
    // Sorting by column 1 puts 3, 0 ahead of 5, 1 and 2, 2.
    rows.DoSortAllItems(1);
    EXPECT_EQ(rows.GetRow(0)->Items(), Ints({3, 0}));
}

TEST(NumberLists, LoadingAddsAsNewItemWould)
{
    TIntegerList source;
    Fill(source, {5, 3, 5, 1});
    TMemoryStream s;
    source.SaveTo_MemoryStream(s, true);
    // Goes back to just behind the tag each time, so one stream serves all the lists. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    const auto load = [&](TIntegerList& list) {
        s.SetPosition(1);
        EXPECT_TRUE(list.LoadFrom_MemoryStream(s));
        EXPECT_EQ(s.Remaining(), 0);
        return list.Items();
    };

    TIntegerList plain;
    Fill(plain, {9});
    EXPECT_EQ(load(plain), Ints({9, 5, 3, 5, 1})) << "appended behind what the list held";

    TIntegerList sorted;
    Fill(sorted, {4}).SetSorted(true);
    EXPECT_EQ(load(sorted), Ints({1, 3, 4, 5, 5}));

    TIntegerList unique;
    Fill(unique, {3}).SetDuplicates(false);
    // The 3 is already held and the second 5 repeats the first, so only 5 and 1 are added.
    EXPECT_EQ(load(unique), Ints({3, 5, 1}));

    TIntegerList watched;
    std::vector<int> reported;
    watched.OnNewItem = [&](TObject*, int index) { reported.push_back(index); };
    EXPECT_EQ(load(watched), Ints({5, 3, 5, 1}));
    EXPECT_EQ(reported, (std::vector<int>{0, 1, 2, 3}));

    // Read outside a load, a list that reports changes still reports every value.
    TIntegerList changing;
    int changes = 0;
    changing.OnChange = [&](TObject*) { ++changes; };
    s.SetPosition(1);
    // Reads the values directly, starting behind the tag, and must call OnChange once for each of
    // the four.
    changing.ReadBody(s);
    EXPECT_EQ(changing.Items(), source.Items());
    EXPECT_EQ(changes, 4);
}

TEST(NumberLists, PairsIgnoreTheirReservedBytesWhenLoading)
{
    // Two pairs; the first has its reserved bytes set.
    TMemoryStream s(Hex("02000000 07000000 ffffffff 0000000000000440 f9ffffff 00000000 000000000000f0bf"));
    TIntegerDoubleList pairs;
    // Stays at index 0, because loading from a stream appends; the loaded pairs follow at 1 and 2.
    pairs.NewItem(1, 0.5);
    ASSERT_TRUE(pairs.LoadFrom_MemoryStream(s));
    ASSERT_EQ(pairs.Count(), 3);
    EXPECT_EQ(pairs[1], (TIntDbl{7, 2.5}));
    EXPECT_EQ(pairs[2], (TIntDbl{-7, -1.0}));
    // Offset 21 skips five bytes of tag and count and the first pair of 16, which leads to the
    // pair whose reserved bytes were ffffffff.
    EXPECT_EQ(Record(pairs).mid(21, 16), Hex("07000000 00000000 0000000000000440")) << "written back as zero";
}
