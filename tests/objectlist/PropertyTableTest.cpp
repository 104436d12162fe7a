// Table definitions, table rows and choices: their records across the version gates, row
// management, the sorts and the alignment of rows with a changed definition.
#include "OldRecordHeads.h"

#include "PropertyNesting.h"
#include "UniversalList.h"

#include <QFile>

using namespace UniObject;

namespace {
// Checks table definitions, value tables and choices mainly from the outside: expected bytes are
// built by hand, compared with what saving gives, loaded, and saved again to show that nothing got
// lost. The helpers supply a two-column definition and rows made from it. The rows refer to that
// definition by pointer, so the tests keep it alive beside them. Switches in UniObject decide
// whether an error is thrown or lands in the fixture's message list, so a test sets them before
// the call it checks. Later tests change the definition and then call the update that brings the
// lists or rows back in step.
class TableTest : public PropertyTest
{
protected:
    // A definition "Tabelle" (ID 40) with the columns Name (text, 41) and Aktiv (boolean, 42).
    static std::unique_ptr<TPr_Table> NameAktivTable()
    {
        auto table = std::make_unique<TPr_Table>(40, QStringLiteral("Tabelle"), nullptr);
        table->HeaderRow()->NewItem(41, QStringLiteral("Name"), pkText);
        table->HeaderRow()->NewItem(42, QStringLiteral("Aktiv"), pkBoolean);
        return table;
    }

    // A value table bound to a definition, with one row per text (the text in column 0, true in
    // column 1 for every second row).
    static std::unique_ptr<TPr_Table_Short> RowsOf(TPr_Table* Definition, const QStringList& Texts)
    {
        auto rows = std::make_unique<TPr_Table_Short>(Definition, nullptr);
        for (int i = 0; i < Texts.size(); ++i) {
            // The new row gets its cells from the definition's columns in their order. The two
            // casts below therefore need a definition whose column 0 is text and column 1 boolean,
            // as NameAktivTable builds it.
            TRowPropertyList_Short* row = rows->NewRow_WithDefaultValues(0);
            static_cast<TPr_Text_Short*>(row->GetItem(0))->SetValue_Text(Texts[i]);
            // Indexes 0, 1, 2 give false, true, false, so of three rows only the middle one is
            // true.
            static_cast<TPr_Boolean_Short*>(row->GetItem(1))->SetValue_Boolean(i % 2 == 1);
        }
        return rows;
    }

    // Returns the texts in the current row order. The cell is looked up by column ID and not by
    // position, so the result stays comparable after columns have been moved or inserted. Every
    // row must have a text cell with that ID, because the search result is used unchecked.
    static QStringList TextsOf(const TPr_Table_Short& Rows, std::int32_t ColID = 41)
    {
        QStringList texts;
        for (const auto& row : Rows)
            texts << static_cast<const TPr_Text_Short*>(row->SearchProperty(ColID))->GetValue_Text();
        return texts;
    }
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Records

TEST_F(TableTest, DefinitionRecordHoldsColumnsWidthsSortIndexesAndSizes)
{
    auto table = NameAktivTable();
    // Fills both column lists to one entry per column, width 64 and sort index 0. Without this the
    // two SetItem calls would have no entries to change.
    table->UpdateColWidthMemory();
    table->ColWidthList()->SetItem(0, 120);
    table->ColSortIndexList()->SetItem(1, -1);
    // After the head come the columns, enclosed by the bytes 5 and 6, then two lists that each
    // start with 21 and a count: widths 120 and 64, sort indexes 0 and -1. The last four numbers
    // are header row height, default column width, default row height and view height; the view
    // height takes only 16 bits.
    const QByteArray expected = ByteBuilder()
                                    .bytes(LongHead(pkTable, 40, QStringLiteral("Tabelle"), 17))
                                    .i32(30)
                                    .u8(5)
                                    .i32(2)
                                    .bytes(LongHead(pkText, 41, QStringLiteral("Name"), 17))
                                    .str(QString(), 17)
                                    .i16(-1)
                                    .bytes(LongHead(pkBoolean, 42, QStringLiteral("Aktiv"), 17))
                                    .u8(0)
                                    .u8(6)
                                    .u8(21)
                                    .i32(2)
                                    .i32(120)
                                    .i32(64)
                                    .u8(21)
                                    .i32(2)
                                    .i32(0)
                                    .i32(-1)
                                    .i32(24)
                                    .i32(64)
                                    .i32(24)
                                    .i16(-1);
    EXPECT_EQ(Save(*table, 17), expected);

    auto read = LoadLong(expected, 17);
    // The loader picks the class from the kind in the head, so the cast also checks that a table
    // came back.
    auto* copy = dynamic_cast<TPr_Table*>(read.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->ColCount(), 2);
    EXPECT_EQ(copy->GetCol(1)->GetName(), QStringLiteral("Aktiv"));
    EXPECT_EQ(copy->GetColWidth(0), 120);
    EXPECT_EQ(copy->GetColSortIndex(1), -1);
    EXPECT_TRUE(copy->ExistsStaticSortOrder());
    // Saving the loaded copy must give the same bytes. This also covers fields that have no check
    // of their own above.
    EXPECT_EQ(Save(*copy, 17), expected);
}

TEST_F(TableTest, DefinitionVersionGates)
{
    // One version with the values expected after reading. Where the record lacks a field, the
    // expectation is its default: sort index 0 and view height -1.
    struct Case
    {
        int version;
        std::int32_t sortIndex;
        std::int16_t viewHeight;
    };
    // Sort indexes exist from version 13 on, the view height from version 11 on.
    for (const Case c : {Case{10, 0, -1}, Case{11, 0, 100}, Case{12, 0, 100}, Case{13, 2, 100}}) {
        SCOPED_TRACE(c.version);
        ByteBuilder b;
        b.bytes(OldLongHead(pkTable, 40, QStringLiteral("T"), c.version)).i32(30).u8(5).i32(1);
        b.bytes(OldLongHead(pkBoolean, 42, QStringLiteral("Aktiv"), c.version)).u8(1).u8(6);
        b.u8(21).i32(1).i32(70);
        // Writing the list for version 12 too would shift what follows: the reader would take its
        // bytes for the three sizes.
        if (c.version >= 13)
            b.u8(21).i32(1).i32(2);
        b.i32(20).i32(60).i32(22);
        if (c.version >= 11)
            b.i16(100);
        auto read = LoadLong(b, c.version);
        auto* table = dynamic_cast<TPr_Table*>(read.get());
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->ColCount(), 1);
        EXPECT_TRUE(static_cast<TPr_Boolean*>(table->GetCol(0))->GetValue_Boolean());
        // Up to version 12 the record has no sort index list, yet reading must leave one entry per
        // column, since the next check reads entry 0.
        ASSERT_EQ(table->ColSortIndexList()->Count(), 1);
        EXPECT_EQ(table->GetColSortIndex(0), c.sortIndex);
        EXPECT_EQ(table->GetColWidth(0), 70);
        EXPECT_EQ(table->GetHeaderRowHeight(), 20);
        EXPECT_EQ(table->GetDefaultColWidth(), 60);
        EXPECT_EQ(table->GetDefaultRowHeight(), 22);
        EXPECT_EQ(table->GetViewHeight(), c.viewHeight);
    }
}

TEST_F(TableTest, RowRecordsAndViewHeightGate)
{
    auto definition = NameAktivTable();
    auto rows = RowsOf(definition.get(), {QStringLiteral("Öse"), QStringLiteral("Haken")});
    // Builds the record of one row: the two cells between the count and the byte 10, then the
    // row's own fields. Sort order and row ID are parameters because they are what differs between
    // rows besides the cell values.
    const auto rowBytes = [](const QString& Text, bool Aktiv, int RowID, int SortOrder) {
        return ByteBuilder()
            .u8(9)
            .i32(2)
            .bytes(ShortHead(pkText, 41))
            .str(Text, 17)
            .i16(-1)
            .bytes(ShortHead(pkBoolean, 42))
            .u8(Aktiv ? 1 : 0)
            .u8(10)
            .i16(SortOrder)
            .u8(0x09)
            .u8(0)
            .f64(36526.0)
            .i16(0)
            .i32(RowID)
            .i32(-1)
            .data();
    };
    // Rows made one after the other get the IDs -1, -2 and the sort orders 1, 2. The view height
    // -1 follows the last row.
    const QByteArray expected = ByteBuilder()
                                    .bytes(ShortHead(pkTable, 40))
                                    .i32(2)
                                    .bytes(rowBytes(QStringLiteral("Öse"), false, -1, 1))
                                    .bytes(rowBytes(QStringLiteral("Haken"), true, -2, 2))
                                    .i16(-1);
    EXPECT_EQ(Save(*rows, 17), expected);
    auto read = LoadShort(expected, 17);
    auto* copy = dynamic_cast<TPr_Table_Short*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(TextsOf(*copy), (QStringList{QStringLiteral("Öse"), QStringLiteral("Haken")}));
    EXPECT_EQ(copy->GetRow(1)->GetRowID(), -2);
    // A loaded row must point to the table that now holds it, and its list index must match its
    // position.
    EXPECT_EQ(copy->GetRow(1)->OwnerTable_Short(), copy);
    EXPECT_EQ(GetListIndex(copy->GetRow(1)), 1);
    EXPECT_EQ(Save(*copy, 17), expected);

    // Before version 11 no view height follows the rows.
    for (const int version : {10, 11}) {
        SCOPED_TRACE(version);
        // A single row with one boolean cell, sort order 3 and row ID 7. No definition is
        // involved, so the cell kind comes from the record alone.
        ByteBuilder b;
        b.bytes(OldShortHead(pkTable, 40, version)).i32(1);
        b.u8(9).i32(1).bytes(OldShortHead(pkBoolean, 42, version)).u8(1).u8(10);
        b.i16(3).u8(0).u8(0).f64(36526.0).i16(0).i32(7).i32(-1);
        if (version >= 11)
            b.i16(33);
        auto old = LoadShort(b, version);
        auto* table = dynamic_cast<TPr_Table_Short*>(old.get());
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->RowCount(), 1);
        EXPECT_EQ(table->GetRow(0)->GetRowID(), 7);
        EXPECT_EQ(table->GetRow(0)->GetPropSortOrder(), 3);
        EXPECT_TRUE(static_cast<TPr_Boolean_Short*>(table->GetCell(0, 0))->GetValue_Boolean());
        // At version 10 the record ends with the row, and the height keeps its default -1.
        EXPECT_EQ(table->GetViewHeight(), version >= 11 ? 33 : -1);
    }
}

TEST_F(TableTest, DamagedRowRecordsFailCleanly)
{
    // With the switch off, a read error reaches the caller as an exception, which the two checks
    // below rely on.
    UniObject::ErrorsAsMessage = false;
    // A row count the remaining bytes cannot hold.
    const QByteArray huge = ByteBuilder().bytes(ShortHead(pkTable, 40)).i32(0x7FFFFFFF).u8(9).i32(0).u8(10);
    // The count says 2147483647 rows, but only six bytes follow it. The read has to end in a
    // stream error.
    EXPECT_THROW(LoadShort(huge, 17), EStreamError);
    // A row record that does not start with its marker.
    const QByteArray marker = ByteBuilder().bytes(ShortHead(pkTable, 40)).i32(1).u8(5).i32(0).u8(10);
    // The row begins with 5 where 9 is expected.
    EXPECT_THROW(LoadShort(marker, 17), EStreamError);

    // Inside a list the failure is reported once; the list stays empty.
    UniObject::ErrorsAsMessage = true;
    TPropertyList_Short list(nullptr);
    // The list's own record begins with its count here; LoadFrom_Stream does not expect an opening
    // marker before it.
    TMemoryStream stream(ByteBuilder().i32(1).bytes(huge).u8(10));
    list.LoadFrom_Stream(stream, 17);
    EXPECT_EQ(list.Count(), 0);
    // The error arises in the table and passes through the list that holds it, but must produce
    // one message and not one per level.
    EXPECT_EQ(messages.messages.size(), 1);
}

TEST_F(TableTest, NestedTablesAreBounded)
{
    // Tables in cells of tables, nested deeper than any record written here: refused, not a crash.
    const int depth = UniObject::MaxValueNesting + 2;
    // Build from the innermost table outwards: a table with one row holding the inner table.
    QByteArray value = ByteBuilder().bytes(ShortHead(pkTable, 40)).i32(0).i16(-1);
    // Each pass wraps the record so far as the single cell of a new row in a new table. The
    // innermost table counts as level one, so starting at 1 gives exactly depth tables.
    for (int level = 1; level < depth; ++level) {
        value = ByteBuilder()
                    .bytes(ShortHead(pkTable, 40))
                    .i32(1)
                    .u8(9)
                    .i32(1)
                    .bytes(value)
                    .u8(10)
                    .i16(0)
                    .u8(0)
                    .u8(0)
                    .f64(36526.0)
                    .i16(0)
                    .i32(1)
                    .i32(-1)
                    .i16(-1);
    }
    // Apart from its depth the record is well formed, so with exceptions switched on the throw
    // below comes from the nesting limit.
    UniObject::ErrorsAsMessage = false;
    EXPECT_THROW(LoadShort(value, 17), Exception);

    // Writing refuses the same depth, so that every written table can be read.
    auto outer = std::make_unique<TPr_Table_Short>(nullptr, nullptr);
    // Walks down the chain while outer holds all of it. Each step adds one row with one table cell
    // and moves into that cell, which again gives depth tables in all.
    TPr_Table_Short* at = outer.get();
    for (int level = 1; level < depth; ++level)
        at = static_cast<TPr_Table_Short*>(at->NewRow(true, 0)->NewItem(nullptr, pkTable));
    TMemoryStream out;
    EXPECT_THROW(outer->SaveTo_Stream(out, 17), ETravikWriteError);
    // Both refusals leave by exception from deep inside. The level counter must still be back at
    // 0, or later reads and writes would start with part of the limit used up.
    EXPECT_EQ(TValueNestingScope::Level(), 0);
}

TEST_F(TableTest, ChoiceRecordsAndSingleIDBeforeVersion11)
{
    // The definition holds the ID of the object to choose from and a list of default IDs. The
    // value made from it further down holds only a list of chosen IDs.
    TPr_Choose choose(50, QStringLiteral("Farbe"), nullptr);
    choose.SetChooseObjectID(77);
    choose.DefaultValueIDList()->NewItem(3);
    choose.DefaultValueIDList()->NewItem(-4);
    // The object ID 77 comes first, then the default IDs as a list: 21, the count 2 and the
    // entries 3 and -4.
    const QByteArray longBytes = ByteBuilder()
                                     .bytes(LongHead(pkChoose, 50, QStringLiteral("Farbe"), 17))
                                     .i32(77)
                                     .u8(21)
                                     .i32(2)
                                     .i32(3)
                                     .i32(-4);
    EXPECT_EQ(Save(choose, 17), longBytes);
    auto longCopy = LoadLong(longBytes, 17);
    EXPECT_EQ(static_cast<TPr_Choose*>(longCopy.get())->GetChooseObjectID(), 77);
    EXPECT_EQ(Save(*longCopy, 17), longBytes);

    TPr_Choose_Short value(&choose, nullptr);
    // Takes over the definition's default IDs, so the record below carries the same 3 and -4 but
    // not the object ID 77.
    value.SetStandardValue();
    const QByteArray shortBytes = ByteBuilder().bytes(ShortHead(pkChoose, 50)).u8(21).i32(2).i32(3).i32(-4);
    EXPECT_EQ(Save(value, 17), shortBytes);
    EXPECT_EQ(Save(*LoadShort(shortBytes, 17), 17), shortBytes);

    // Version 10 stores one bare ID, without the 21 and the count. Reading turns the 9 into a list
    // with one entry.
    auto oldLong =
        LoadLong(ByteBuilder().bytes(OldLongHead(pkChoose, 50, QStringLiteral("F"), 10)).i32(77).i32(9), 10);
    EXPECT_EQ(static_cast<TPr_Choose*>(oldLong.get())->DefaultValueIDList()->Items(),
              std::vector<std::int32_t>{9});
    auto oldShort = LoadShort(ByteBuilder().bytes(OldShortHead(pkChoose, 50, 10)).i32(9), 10);
    EXPECT_EQ(static_cast<TPr_Choose_Short*>(oldShort.get())->GetValueID(), 9);
}

TEST_F(TableTest, SaveSizeEstimates)
{
    auto definition = NameAktivTable();
    // The estimate below counts two entries in each column list, so both lists must be filled
    // first.
    definition->UpdateColWidthMemory();
    // A plain object with the same ID, name and kind gives the share of the head, so the check
    // states only what a table adds.
    TPropertyObject base(40, QStringLiteral("Tabelle"), nullptr, pkTable);
    // Each 13 is one column list with two entries: 1 byte for the marker, 4 for the count and 2
    // times 4 for the values.
    EXPECT_EQ(definition->GetSaveSize(),
              base.GetSaveSize() + definition->HeaderRow()->GetSaveSize() + 13 + 13 + 18);
    auto rows = RowsOf(definition.get(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    TPropertyObject_Short shortBase(definition.get(), nullptr, pkTable);
    // The 6 is the row count with 4 bytes and the view height with 2. Multiplying the size of row
    // 0 by three works because the three texts are equally long.
    EXPECT_EQ(rows->GetSaveSize(), shortBase.GetSaveSize() + 6 + 3 * rows->GetRow(0)->GetSaveSize());
    TPr_Choose choose(1, QString(), nullptr);
    choose.SetDefaultValueID(5);
    TPropertyObject chooseBase(1, QString(), nullptr, pkChoose);
    // The 9 is a list with one entry, 1 + 4 + 4 bytes, and the 4 is the ID of the choice object.
    EXPECT_EQ(choose.GetSaveSize(), chooseBase.GetSaveSize() + 9 + 4);
}

// ---------------------------------------------------------------------------------------------
// Definition operations

TEST_F(TableTest, ColumnListsKeepOneEntryPerColumn)
{
    auto table = NameAktivTable();
    table->HeaderRow()->NewItem(43, QStringLiteral("Menge"), pkLongInt);
    // One known width for three columns. The update must keep the 10 and add the missing entries
    // behind it.
    table->ColWidthList()->NewItem(10);
    table->UpdateColWidthMemory();
    EXPECT_EQ(table->ColWidthList()->Items(), (std::vector<std::int32_t>{10, 64, 64}));
    EXPECT_EQ(table->ColSortIndexList()->Items(), (std::vector<std::int32_t>{0, 0, 0}));
    // Entries beyond the last column are dropped.
    for (int i = 0; i < 3; ++i)
        table->ColWidthList()->NewItem(99);
    // Six entries stand against three columns, so the last three go.
    table->UpdateColWidthMemory();
    EXPECT_EQ(table->ColWidthList()->Count(), 3);

    table->ColWidthList()->SetItem(2, 30);
    table->ColSortIndexList()->SetItem(2, 1);
    // The entries travel with their column: widths 10, 64, 30 become 30, 10, 64 and sort indexes
    // 0, 0, 1 become 1, 0, 0.
    table->MoveCol(2, 0);
    EXPECT_EQ(table->GetCol(0)->GetID(), 43);
    EXPECT_EQ(table->GetColWidth(0), 30);
    EXPECT_EQ(table->GetColSortIndex(0), 1);

    // Deleting by ID also takes out the column's width, here the 30 at the front, and leaves 10
    // and 64. An unknown ID, as in the next call, changes nothing.
    table->DeleteColByID(43);
    EXPECT_EQ(table->ColCount(), 2);
    EXPECT_EQ(table->ColWidthList()->Items(), (std::vector<std::int32_t>{10, 64}));
    table->DeleteColByID(999);
    EXPECT_EQ(table->ColCount(), 2);
}

TEST_F(TableTest, SortHeaderMovesWidthsAndSortIndexes)
{
    auto table = std::make_unique<TPr_Table>(40, QStringLiteral("T"), nullptr);
    // The columns 100 to 103 get the sort orders 3, 1, 2, 0, so sorting must give 103, 101, 102,
    // 100.
    const std::int16_t orders[] = {3, 1, 2, 0};
    for (int i = 0; i < 4; ++i)
        table->HeaderRow()->NewItem(100 + i, QString(), pkText)->SetPropSortOrder(orders[i]);
    // Only two widths are known: the sort still gives every column one.
    table->ColWidthList()->NewItem(11);
    table->ColWidthList()->NewItem(22);
    table->SortHeader();
    std::vector<std::int32_t> ids;
    for (const auto& column : *table->HeaderRow())
        ids.push_back(column->GetID());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{103, 101, 102, 100}));
    // The two known widths are first filled up to 11, 22, 64, 64 and then follow their columns:
    // 103 brings 64, 101 brings 22, 102 brings 64 and 100 brings 11.
    EXPECT_EQ(table->ColWidthList()->Items(), (std::vector<std::int32_t>{64, 22, 64, 11}));
    EXPECT_EQ(table->ColSortIndexList()->Count(), 4);
}

TEST_F(TableTest, GetColReportsBadIndexes)
{
    auto table = NameAktivTable();
    // The switch selects how a bad index is reported: as a message together with a null result, or
    // as an exception. Callers must be ready for the null result in the first case. With two
    // columns, 2 is the first index out of range.
    UniObject::IndexErrorsAsMessage = true;
    EXPECT_EQ(table->GetCol(2), nullptr);
    EXPECT_EQ(messages.messages.size(), 1);
    UniObject::IndexErrorsAsMessage = false;
    EXPECT_THROW(table->GetCol(-1), ETravikIndexError);
}

TEST_F(TableTest, ChangesStatusAndServerInfoLookIntoColumnsAndRows)
{
    auto table = NameAktivTable();
    // Starts from a clean state, since building the columns may have left change marks.
    table->ResetStatus(false, false);
    EXPECT_FALSE(table->HasPropertyChanges(stPropertyChanged));
    table->GetCol(1)->SetName(QStringLiteral("Aktiv?"));
    // The table itself was not touched. It answers for its columns, and only for the kind of
    // change asked about.
    EXPECT_TRUE(table->HasPropertyChanges(stPropertyChanged));
    EXPECT_FALSE(table->HasPropertyChanges(stObjectAllChanging));
    // With true as first argument the reset stops at the table and the column keeps its mark. The
    // call after it, with false, reaches the columns as well.
    table->ResetStatus(true, false);
    EXPECT_TRUE(table->GetCol(1)->GetStatus_Changed());
    table->ResetStatus(false, false);
    EXPECT_FALSE(table->GetCol(1)->GetStatus_Changed());
    table->GetCol(0)->SetPropServerInfo(siError);
    EXPECT_TRUE(table->HasPropertyServerInfo({siError}));

    auto rows = RowsOf(table.get(), {QStringLiteral("a")});
    rows->ResetStatus(false, false);
    EXPECT_FALSE(rows->HasPropertyChanges(stTableRowChanged));
    rows->GetRow(0)->SetRowHeight(30);
    EXPECT_TRUE(rows->HasPropertyChanges(stTableRowChanged));
    // A changed row height shows in the search through the rows but does not mark the table
    // itself. Code that asks only for the table's own status would miss it.
    EXPECT_FALSE(rows->GetStatus_Changed());
    rows->GetRow(0)->SetPropServerInfo(siNewerObjectExists);
    EXPECT_TRUE(rows->HasPropertyServerInfo({siNewerObjectExists}));

    // Detaching must reach the cells too, because each cell has its own pointer to its column.
    rows->SetSourcePropertyNil();
    EXPECT_EQ(rows->GetSourceProperty(), nullptr);
    EXPECT_EQ(rows->GetCell(0, 0)->GetSourceProperty(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Rows

TEST_F(TableTest, NextFreeRowIDs)
{
    TPr_Table_Short rows(nullptr, nullptr);
    rows.NewRow(false, 0)->SetRowID(-1);
    rows.NewRow(false, 0)->SetRowID(-2);
    // Local row IDs are negative and count downwards. A positive start leads to the first free ID
    // below -1 and -2; a free negative start such as -10 is returned as it is, and the taken -2
    // moves on to -3.
    EXPECT_EQ(rows.FindNextFreeRowID(5), -3);
    EXPECT_EQ(rows.FindNextFreeRowID(-10), -10);
    EXPECT_EQ(rows.FindNextFreeRowID(-2), -3);
    EXPECT_EQ(rows.CalcMaxRowID(), -1);
    // Without rows the result is one above the smallest 32-bit value, so it cannot be mistaken for
    // the ID of an ordinary row.
    EXPECT_EQ(TPr_Table_Short(nullptr, nullptr).CalcMaxRowID(), -2147483647);
}

TEST_F(TableTest, NewRowFollowsTheLargestSortOrderAndLeavesTheTableUnchanged)
{
    TPr_Table_Short rows(nullptr, nullptr);
    // Inserted rows do not number themselves, so the test sets the orders 3 and 7 by hand; the
    // next new row must get 8.
    rows.InsertRow(0)->SetPropSortOrder(3);
    rows.InsertRow(1)->SetPropSortOrder(7);
    rows.GetRow(0)->SetRowID(5);
    // Clears the marks left by the inserts, so that the check on the table's status below speaks
    // for NewRow alone.
    rows.ResetStatus(false, false);
    TRowPropertyList_Short* row = rows.NewRow(true, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetRowID(), -1);
    EXPECT_EQ(row->GetPropSortOrder(), 8);
    EXPECT_TRUE(row->GetStatus_New());
    EXPECT_FALSE(rows.GetStatus_Changed());
    EXPECT_EQ(rows.RowCount(), 3);
    EXPECT_EQ(rows.MaxPropSortOrder(), 8);
}

TEST_F(TableTest, InsertDeleteAndCapacity)
{
    TPr_Table_Short rows(nullptr, nullptr);
    for (int i = 0; i < 3; ++i)
        rows.NewRow(true, 0);
    // Capacity runs ahead of the row count: 3 rows give 4, 5 rows give 8 and 17 rows give 24.
    EXPECT_EQ(rows.RowCapacity(), 4);
    // An index equal to the row count is allowed and appends. One more is out of range and gives
    // null and a message. An inserted row starts with ID 0, unlike one from NewRow.
    TRowPropertyList_Short* appended = rows.InsertRow(rows.RowCount());
    EXPECT_EQ(rows.IndexOfRow(appended), 3);
    EXPECT_EQ(appended->GetRowID(), 0);
    UniObject::IndexErrorsAsMessage = true;
    EXPECT_EQ(rows.InsertRow(rows.RowCount() + 1), nullptr);
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(rows.RowCount(), 4);

    TRowPropertyList_Short* first = rows.InsertRow(0);
    EXPECT_EQ(rows.IndexOfRow(first), 0);
    // Inserting at the front shifted the row with ID -1 from index 0 to 1.
    EXPECT_EQ(rows.IndexOfRowID(-1), 1);
    EXPECT_EQ(rows.RowCapacity(), 8);
    for (int i = 0; i < 12; ++i)
        rows.NewRow(true, 0);
    EXPECT_EQ(rows.RowCount(), 17);
    EXPECT_EQ(rows.RowCapacity(), 24);

    // With 17 rows the last valid index is 16. The answer is false and nothing is removed.
    EXPECT_FALSE(rows.DeleteRow(17));
    EXPECT_TRUE(rows.DeleteRow(0));
    // The result is the index the row had. The front row is already gone, so the IDs start with
    // -1, -2 and the row sought stands at 1.
    EXPECT_EQ(rows.RemoveRow(rows.SearchRowByRowID(-2)), 1);
    EXPECT_EQ(rows.RemoveRow(first), -1);
    // The row leaves the table but is not destroyed, so its ID can still be read.
    auto extracted = rows.ExtractRow(0);
    ASSERT_NE(extracted, nullptr);
    EXPECT_EQ(extracted->GetRowID(), -1);
    EXPECT_EQ(rows.IndexOfRow(nullptr), -1);

    EXPECT_FALSE(rows.ReserveRowCapacity(0));
    EXPECT_TRUE(rows.ReserveRowCapacity(100));
    // The argument counts free places beyond the present rows and not the total capacity. A
    // request for 0 is refused.
    EXPECT_EQ(rows.RowCapacity(), rows.RowCount() + 100);
    rows.Clear();
    EXPECT_EQ(rows.RowCount(), 0);
    EXPECT_EQ(rows.RowCapacity(), 0);
}

TEST_F(TableTest, UpdateRowSortOrderNumbersFromOne)
{
    TPr_Table_Short rows(nullptr, nullptr);
    // The orders 10, 9, 8 run against the positions, so the sort has to turn the rows round before
    // they are numbered.
    for (int i = 0; i < 3; ++i)
        rows.NewRow(true, 0)->SetPropSortOrder(static_cast<std::int16_t>(10 - i));
    rows.RowSortOrderSort();
    EXPECT_EQ(rows.GetRow(0)->GetPropSortOrder(), 8);
    rows.ResetStatus(false, false);
    // Numbers by position, so the rows must be sorted first. 8, 9, 10 become 1, 2, 3, and unlike
    // NewRow this marks the table as changed.
    rows.UpdateRowSortOrder();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows.GetRow(i)->GetPropSortOrder(), i + 1);
    EXPECT_TRUE(rows.GetStatus_Changed());
}

TEST_F(TableTest, AssignValueCopiesRowsOnlyFromTables)
{
    auto definition = NameAktivTable();
    auto source = RowsOf(definition.get(), {QStringLiteral("a"), QStringLiteral("b")});
    source->SetViewHeight(50);
    TPr_Table_Short target(definition.get(), nullptr);
    // A row that has to disappear: assigning replaces the rows and does not append to them.
    target.NewRow(true, 0);
    EXPECT_TRUE(target.AssignValue(source.get()));
    EXPECT_EQ(TextsOf(target), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // The rows are copies with their own cells, and they belong to the target.
    EXPECT_EQ(target.GetRow(0)->OwnerTable_Short(), &target);
    EXPECT_NE(target.GetCell(0, 0), source->GetCell(0, 0));
    EXPECT_EQ(target.GetViewHeight(), 50);

    TPr_Text_Short text(nullptr, nullptr);
    EXPECT_FALSE(target.AssignValue(&text));
    // A refused assignment is not without effect: the rows copied before are gone. Callers cannot
    // count on the old value after false.
    EXPECT_EQ(target.RowCount(), 0);
    // Two tables are not compared by content; the answer is -2, as for values that cannot be
    // compared.
    EXPECT_EQ(target.CompareValue(source.get()), -2);
    EXPECT_EQ(target.GetValueAsString(), QStringLiteral("Tabelle"));

    // Assign of the definition copies columns, lists and sizes.
    TPr_Table copy(1, QString(), nullptr);
    definition->SetViewHeight(12);
    copy.Assign(definition.get());
    EXPECT_EQ(copy.ColCount(), 2);
    EXPECT_EQ(copy.GetViewHeight(), 12);
    EXPECT_EQ(copy.GetName(), QStringLiteral("Tabelle"));
    EXPECT_NE(copy.GetCol(0), definition->GetCol(0));
    TPr_Text other(1, QString(), nullptr);
    // Assign throws for a foreign kind, where AssignValue above only answers false.
    EXPECT_THROW(copy.Assign(&other), EInvalidCast);
}

// ---------------------------------------------------------------------------------------------
// Sorting

TEST_F(TableTest, SortByTextColumn)
{
    auto definition = NameAktivTable();
    auto rows =
        RowsOf(definition.get(), {QStringLiteral("Kiwi"), QStringLiteral("Apfel"), QStringLiteral("Birne")});
    // The first argument is a column ID and not an index. The comparison function matters for
    // choice columns, so null is enough here.
    rows->RowSortByCol(41, true, nullptr);
    EXPECT_EQ(TextsOf(*rows),
              (QStringList{QStringLiteral("Apfel"), QStringLiteral("Birne"), QStringLiteral("Kiwi")}));
    rows->RowSortByCol(41, false, nullptr);
    EXPECT_EQ(TextsOf(*rows),
              (QStringList{QStringLiteral("Kiwi"), QStringLiteral("Birne"), QStringLiteral("Apfel")}));

    // By the boolean column: false before true.
    rows->RowSortByCol(42, true, nullptr);
    EXPECT_FALSE(static_cast<TPr_Boolean_Short*>(rows->GetCell(0, 1))->GetValue_Boolean());
    EXPECT_TRUE(static_cast<TPr_Boolean_Short*>(rows->GetCell(2, 1))->GetValue_Boolean());

    // An unknown column or one without comparison leaves the order.
    const QStringList before = TextsOf(*rows);
    // No column has the ID 999, so the call returns without touching the rows.
    rows->RowSortByCol(999, true, nullptr);
    EXPECT_EQ(TextsOf(*rows), before);
}

TEST_F(TableTest, DescendingSortMovesEqualRows)
{
    // The descending comparison is the negated ascending one: equal rows change places, so two rows
    // with equal texts swap where an ascending sort leaves them.
    auto definition = NameAktivTable();
    auto rows = RowsOf(definition.get(), {QStringLiteral("gleich"), QStringLiteral("gleich")});
    // The texts are equal, so the ID 100 is what tells the two rows apart.
    rows->GetRow(0)->SetRowID(100);
    rows->RowSortByCol(41, true, nullptr);
    EXPECT_EQ(rows->GetRow(0)->GetRowID(), 100);
    rows->RowSortByCol(41, false, nullptr);
    EXPECT_EQ(rows->GetRow(1)->GetRowID(), 100);
}

TEST_F(TableTest, MultiKeySortByTypDefinition)
{
    // Column A (numeric) sort index 2, column B (text) sort index -1: B descending first, then A
    // ascending within equal B.
    TPr_Table definition(40, QStringLiteral("T"), nullptr);
    definition.HeaderRow()->NewItem(1, QStringLiteral("A"), pkLongInt);
    definition.HeaderRow()->NewItem(2, QStringLiteral("B"), pkText);
    definition.UpdateColWidthMemory();
    // The absolute value of a sort index gives the rank of the key and its sign the direction; 0
    // leaves the column out.
    definition.ColSortIndexList()->SetItem(0, 2);
    definition.ColSortIndexList()->SetItem(1, -1);
    TPr_Table_Short rows(&definition, nullptr);
    const std::pair<const char*, int> values[] = {{"x", 3}, {"y", 1}, {"x", 1}, {"z", 5}, {"y", 2}, {"x", 2}};
    for (const auto& [b, a] : values) {
        TRowPropertyList_Short* row = rows.NewRow_WithDefaultValues(0);
        static_cast<TPr_LongInt_Short*>(row->GetItem(0))->SetValue_LongInt(a);
        static_cast<TPr_Text_Short*>(row->GetItem(1))->SetValue_Text(QString::fromLatin1(b));
    }
    // B descending gives z, y, x. Within y the numbers rise 1, 2 and within x they rise 1, 2, 3,
    // whatever the order of entry.
    rows.RowSortByTypDefinition(nullptr);
    QStringList order;
    for (const auto& row : rows)
        order << static_cast<TPr_Text_Short*>(row->GetItem(1))->GetValue_Text()
                     + QString::number(static_cast<TPr_LongInt_Short*>(row->GetItem(0))->GetValue_LongInt());
    EXPECT_EQ(order, (QStringList{"z5", "y1", "y2", "x1", "x2", "x3"}));

    // A third key sorts only within rows equal on both keys before it.
    definition.HeaderRow()->NewItem(3, QStringLiteral("C"), pkBoolean);
    // The new column needs its entry in the sort index list before SetItem can set it.
    definition.UpdateColWidthMemory();
    definition.ColSortIndexList()->SetItem(2, -3);
    // A new value table, because the rows above were made while the definition had two columns and
    // so have no cell for C.
    TPr_Table_Short three(&definition, nullptr);
    const std::tuple<const char*, int, bool> triples[] = {{"x", 1, false}, {"x", 1, true}, {"x", 2, true}};
    for (const auto& [b, a, c] : triples) {
        TRowPropertyList_Short* row = three.NewRow_WithDefaultValues(0);
        static_cast<TPr_LongInt_Short*>(row->GetItem(0))->SetValue_LongInt(a);
        static_cast<TPr_Text_Short*>(row->GetItem(1))->SetValue_Text(QString::fromLatin1(b));
        static_cast<TPr_Boolean_Short*>(row->GetItem(2))->SetValue_Boolean(c);
    }
    // All texts are equal, so A decides first: 1, 1, 2. Only the two rows with 1 reach the key C,
    // where descending puts true before false, so they change places.
    three.RowSortByTypDefinition(nullptr);
    EXPECT_TRUE(static_cast<TPr_Boolean_Short*>(three.GetCell(0, 2))->GetValue_Boolean());
    EXPECT_FALSE(static_cast<TPr_Boolean_Short*>(three.GetCell(1, 2))->GetValue_Boolean());
    EXPECT_EQ(static_cast<TPr_LongInt_Short*>(three.GetCell(2, 0))->GetValue_LongInt(), 2);
}

TEST_F(TableTest, ChoiceColumnsSortThroughTheCallersComparison)
{
    TPr_Table definition(40, QStringLiteral("T"), nullptr);
    auto* column =
        static_cast<TPr_Choose*>(definition.HeaderRow()->NewItem(7, QStringLiteral("Farbe"), pkChoose));
    // This ID goes to the comparison function, which needs it to know the object whose rows it
    // compares.
    column->SetChooseObjectID(900);
    TPr_Table_Short rows(&definition, nullptr);
    for (const int id : {30, 10, 20})
        static_cast<TPr_Choose_Short*>(rows.NewRow_WithDefaultValues(0)->GetItem(0))->SetValueID(id);
    std::vector<std::int32_t> asked;
    // Notes what it was asked for and compares by ID. The difference serves as the result because
    // only its sign counts and these IDs are far too small to overflow.
    const TChooseCompareProc byID = [&](std::int32_t ChooseID, std::int32_t RowID1, std::int32_t RowID2,
                                        bool) {
        asked.push_back(ChooseID);
        return RowID1 - RowID2;
    };
    rows.RowSortByCol(7, true, byID);
    std::vector<std::int32_t> ids;
    for (const auto& row : rows)
        ids.push_back(static_cast<TPr_Choose_Short*>(row->GetItem(0))->GetValueID());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{10, 20, 30}));
    // Has to stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(asked.empty());
    // The function receives the object ID 900 and not the column ID 7.
    EXPECT_EQ(asked.front(), 900);

    // A comparison that fails part way keeps the order reached, without a message.
    definition.UpdateColWidthMemory();
    definition.ColSortIndexList()->SetItem(0, -1);
    // The exception from the callback must stay inside the sort, and no row may get lost when the
    // sort breaks off.
    rows.RowSortByTypDefinition([](std::int32_t, std::int32_t, std::int32_t, bool) -> int {
        throw ETravikError(QStringLiteral("abgebrochen"));
    });
    EXPECT_EQ(rows.RowCount(), 3);
    EXPECT_TRUE(messages.messages.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Alignment with the definition

TEST_F(TableTest, ReferenzUpdateInsertsAndDropsCells)
{
    UniObject::ShowValueMessages = true;
    auto definition = NameAktivTable();
    auto rows = RowsOf(definition.get(), {QStringLiteral("a"), QStringLiteral("b")});

    // A column added in the middle gets a default cell in every row.
    auto* menge =
        static_cast<TPr_LongInt*>(definition->HeaderRow()->NewItem(43, QStringLiteral("Menge"), pkLongInt));
    // The value of the definition's column is the default for new cells, so 12 must show up in
    // every row.
    menge->SetValue_LongInt(12);
    // NewItem appends, so the column stands at index 2. Moving it to 1 gives the IDs 41, 43, 42
    // and forces the update to insert a cell between existing ones.
    definition->HeaderRow()->Move(2, 1);
    EXPECT_TRUE(rows->ReferenzUpdate(definition.get()));
    for (const auto& row : *rows) {
        ASSERT_EQ(row->Count(), 3);
        EXPECT_EQ(row->GetItem(1)->GetID(), 43);
        EXPECT_EQ(static_cast<TPr_LongInt_Short*>(row->GetItem(1))->GetValue_LongInt(), 12);
        // The new cell is bound to the column it was made from, and it does not count as new.
        EXPECT_EQ(row->GetItem(1)->GetSourceProperty(), menge);
        EXPECT_FALSE(row->GetItem(1)->GetStatus_New());
        EXPECT_EQ(row->GetItem(2)->GetID(), 42);
    }
    EXPECT_EQ(TextsOf(*rows), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // A removed column loses its cells.
    definition->DeleteColByID(43);
    // Changing the definition does not touch the rows. They follow only when this update is
    // called.
    EXPECT_TRUE(rows->ReferenzUpdate(definition.get()));
    EXPECT_EQ(rows->GetRow(0)->Count(), 2);
    EXPECT_EQ(rows->GetCell(0, 1)->GetID(), 42);

    // A cell with a local ID takes the stored column's ID.
    rows->GetCell(1, 1)->SetID(-5);
    EXPECT_TRUE(rows->ReferenzUpdate(definition.get()));
    EXPECT_EQ(rows->GetCell(1, 1)->GetID(), 42);
    EXPECT_TRUE(messages.messages.isEmpty());

    // A column that changed its kind: the cell stays, the answer is false.
    definition->DeleteColByID(42);
    // Same ID but a different kind, so the cell is found by its ID and yet does not fit. It is
    // neither converted nor replaced.
    definition->HeaderRow()->NewItem(42, QStringLiteral("Aktiv"), pkText);
    EXPECT_FALSE(rows->ReferenzUpdate(definition.get()));
    EXPECT_EQ(rows->GetCell(0, 1)->PropertyKind(), pkBoolean);
    // One message for each of the two rows: the update goes on after the first mismatch.
    ASSERT_EQ(messages.messages.size(), 2);
    // Row and column count from 0 in the text. The name of the object is empty because this table
    // does not belong to one.
    EXPECT_EQ(
        messages.messages[0],
        QStringLiteral("Zeile 0, Spalte 1 der Tabelle >Tabelle< des Objektes >< kann nicht aktualisiert "
                       "werden!\r\nUnterschiedliche PropertyKind (pkBoolean <> pkText)."));

    // Without columns no row remains.
    TPr_Table empty(40, QStringLiteral("Leer"), nullptr);
    EXPECT_TRUE(rows->ReferenzUpdate(&empty));
    EXPECT_EQ(rows->RowCount(), 0);
}

TEST_F(TableTest, ReferenzUpdateReportsAWrongDefinition)
{
    auto definition = NameAktivTable();
    auto rows = RowsOf(definition.get(), {QStringLiteral("a")});
    TPr_Text notATable(40, QStringLiteral("T"), nullptr);
    UniObject::ErrorsAsMessage = true;
    // A definition that is not a table is an error and not a mismatch of cells, so ErrorsAsMessage
    // decides between false with a message and an exception.
    EXPECT_FALSE(rows->ReferenzUpdate(&notATable));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].endsWith(QStringLiteral("\r\nFehler beim Referenzupdate der Tabelle.")));
    UniObject::ErrorsAsMessage = false;
    EXPECT_THROW(rows->ReferenzUpdate(&notATable), ETravikError);
    // Neither failed call may have removed rows.
    EXPECT_EQ(rows->RowCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// Values and choices

TEST_F(TableTest, CountOfExistingValuesComparesWithinOneFamily)
{
    auto definition = NameAktivTable();
    auto rows = RowsOf(definition.get(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")});
    TPr_Text_Short a(nullptr, nullptr);
    a.SetValue_Text(QStringLiteral("a"));
    // The rows hold a, b, a.
    EXPECT_EQ(rows->CountOfExistingValues(0, &a), 2);
    TPr_Char20 longA(1, QString(), nullptr);
    longA.SetValue_CharN(QStringLiteral("a"));
    // A long object of another text kind counts as well: the comparison goes by the text and not
    // by the class.
    EXPECT_EQ(rows->CountOfExistingValues(0, &longA), 2);
    TPr_Boolean_Short yes(nullptr, nullptr);
    yes.SetValue_Boolean(true);
    EXPECT_EQ(rows->CountOfExistingValues(1, &yes), 1);
    // A value of another family matches nothing and is not an error. The same holds for a
    // condition against a boolean column below, although both are true.
    EXPECT_EQ(rows->CountOfExistingValues(0, &yes), 0);
    TPr_Condition_Short condition(nullptr, nullptr);
    condition.SetValue_Condition(true);
    EXPECT_EQ(rows->CountOfExistingValues(1, &condition), 0);
    // A missing column and a null value both give 0.
    EXPECT_EQ(rows->CountOfExistingValues(5, &a), 0);
    EXPECT_EQ(rows->CountOfExistingValues(0, nullptr), 0);
}

TEST_F(TableTest, ComboItemsOfAChoiceObject)
{
    UniObject::ShowValueMessages = true;
    TUniversalList objects;
    TUniversalObject* farben = objects.NewItem(900, 0, 5, QStringLiteral("Farben"));
    auto definition = NameAktivTable();
    // The table has to be the first value of the object, because that is where the choice looks
    // for its rows. Its rows get the IDs -1, -2, -3.
    auto* rows =
        static_cast<TPr_Table_Short*>(farben->PreparePropertyListShort()->NewItem(definition.get(), pkTable));
    for (const char* name : {"Rot", "Grün", "Blau"})
        static_cast<TPr_Text_Short*>(rows->NewRow_WithDefaultValues(0)->GetItem(0))
            ->SetValue_Text(QString::fromUtf8(name));

    TPr_Choose choose(50, QStringLiteral("Farbe"), nullptr);
    // A stale entry, to show that the list is emptied even when the call finds nothing.
    TComboItems items{{QStringLiteral("alt"), nullptr}};
    // No object ID is set yet. The answer is -1, and no message comes, as the count of one further
    // down shows.
    EXPECT_EQ(choose.UpdateComboItems(&items, &objects, -2, nullptr), -1);
    EXPECT_TRUE(items.empty());

    choose.SetChooseObjectID(900);
    // The result is the position in the list of the row whose ID was given: -2 belongs to the
    // second row, so 1.
    EXPECT_EQ(choose.UpdateComboItems(&items, &objects, -2, nullptr), 1);
    EXPECT_EQ(choose.GetChooseObjectRef(), farben);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].Text, QStringLiteral("Grün"));
    // The entry points to the row in the object and is no copy, so it must not be used after that
    // row is gone.
    EXPECT_EQ(items[1].Row, rows->GetRow(1));
    // Replaces the default text of an entry. It receives the cell and returns what the list should
    // show.
    const auto upper = [](const TPropertyObject_Short* Cell) { return Cell->GetValueAsString().toUpper(); };
    EXPECT_EQ(choose.UpdateComboItems(&items, &objects, -3, upper), 2);
    EXPECT_EQ(items[2].Text, QStringLiteral("BLAU"));
    EXPECT_EQ(choose.UpdateComboItems(nullptr, &objects, -3, nullptr), -1);

    choose.SetChooseObjectID(901);
    EXPECT_EQ(choose.UpdateComboItems(&items, &objects, -3, nullptr), -1);
    EXPECT_TRUE(items.empty());
    // A search that fails also clears the reference to the object found earlier, so it cannot
    // point to the wrong object.
    EXPECT_EQ(choose.GetChooseObjectRef(), nullptr);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0],
              QStringLiteral("Die Verknüpfung zu der gewünschten Auswahleigenschaft wurde nicht gefunden!"));

    // The first value of the choice object must be a table.
    TUniversalObject* wrong = objects.NewItem(902, 0, 5, QStringLiteral("Falsch"));
    wrong->PreparePropertyListShort()->NewItem(nullptr, pkText);
    choose.SetChooseObjectID(902);
    EXPECT_THROW(choose.UpdateComboItems(&items, &objects, 0, nullptr), EInvalidCast);
    // Asking for the text of the same unsuitable object gives an empty string and no exception.
    EXPECT_EQ(choose.GetChoosedText(&objects), QString());
}

TEST_F(TableTest, ChoiceIDListsMarkChangesOfEntriesOnly)
{
    TPr_Choose definition(50, QStringLiteral("Farbe"), nullptr);
    definition.SetDefaultValueID(4);
    TPr_Choose_Short value(&definition, nullptr);
    value.ResetStatus(false, false);
    value.SetStandardValue();
    EXPECT_EQ(value.GetValueID(), 4);
    // Taking over the default changes the value from nothing to 4, but does not count as a change.
    // Nor does clearing the list below; adding or setting an ID does.
    EXPECT_FALSE(value.GetStatus_Changed());
    value.ValueIDList()->Clear();
    EXPECT_FALSE(value.GetStatus_Changed());
    // An empty list reads as ID 0.
    EXPECT_EQ(value.GetValueID(), 0);
    value.ValueIDList()->NewItem(8);
    EXPECT_TRUE(value.GetStatus_Changed());
    value.ResetStatus(false, false);
    value.SetValueID(9);
    EXPECT_TRUE(value.GetStatus_Changed());

    TPr_Choose_Short other(&definition, nullptr);
    other.SetValueID(9);
    EXPECT_EQ(value.CompareValue(&other), 0);
    other.ValueIDList()->NewItem(1);
    // The list 9 against 9, 1: the first entries agree, but the lists differ in length. -2 is kept
    // for a value of another kind.
    EXPECT_EQ(value.CompareValue(&other), -1);
    TPr_Text_Short text(nullptr, nullptr);
    EXPECT_EQ(value.CompareValue(&text), -2);
    EXPECT_TRUE(value.AssignValue(&other));
    EXPECT_EQ(value.ValueIDList()->Items(), (std::vector<std::int32_t>{9, 1}));
    // From a definition the value takes the default IDs, here the single 4, and drops the 9 and 1
    // it had.
    EXPECT_TRUE(value.AssignValue(&definition));
    EXPECT_EQ(value.GetValueID(), 4);
    EXPECT_FALSE(value.AssignValue(&text));
    // The other direction works too: the IDs 9 and 1 of a value become the defaults of the
    // definition.
    EXPECT_TRUE(definition.AssignValue(&other));
    EXPECT_EQ(definition.DefaultValueIDList()->Count(), 2);
    // A definition does not compare at all, not even with itself.
    EXPECT_EQ(definition.CompareValue(&definition), -2);
    // A fixed word, neither the name of the definition nor the text of the chosen row. Reading
    // that text needs the object list.
    EXPECT_EQ(value.GetValueAsString(), QStringLiteral("Auswahleigenschaft"));

    TPr_Choose copy(1, QString(), nullptr);
    definition.SetChooseObjectID(3);
    copy.Assign(&definition);
    EXPECT_EQ(copy.GetChooseObjectID(), 3);
    EXPECT_EQ(copy.DefaultValueIDList()->Items(), definition.DefaultValueIDList()->Items());
}

TEST_F(TableTest, RenumberingReachesEveryRow)
{
    TPr_Table_Short rows(nullptr, nullptr);
    for (int i = 0; i < 2; ++i) {
        auto* link = static_cast<TPr_Link_Short*>(rows.NewRow(true, 0)->NewItem(nullptr, pkLink));
        link->SetLinkTyp(2);
        link->SetDocumentID(-5);
    }
    // Replaces the ID -5 by 17 in links of type 2. The result says whether anything was replaced,
    // so the same call is false the second time, when no -5 is left.
    EXPECT_TRUE(rows.FindAndReplace_LinkDocumentID(2, -5, 17, 0, 0, true, false));
    for (const auto& row : rows)
        EXPECT_EQ(static_cast<TPr_Link_Short*>(row->GetItem(0))->GetDocumentID(), 17);
    EXPECT_FALSE(rows.FindAndReplace_LinkDocumentID(2, -5, 17, 0, 0, true, false));
}

TEST_F(TableTest, FuzzSeedsOfTheValueKindsReadAsIntended)
{
    // The seeds hold tables (one nested in a cell), choices, pictures, streams and multi-lists; each
    // reads completely and writes the same record again.
    const std::pair<const char*, int> seeds[] = {
        {"long17kinds", 0}, {"short17kinds", 1}, {"short17kinds_raise", 1}, {"row17nested", 2}};
    for (const auto& [name, kind] : seeds) {
        SCOPED_TRACE(name);
        QFile f(QStringLiteral(TALBRIX_FUZZ_CORPUS_DIR "/property_lists/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // LoadFrom_Stream starts behind the first byte of the file, so that byte is cut off.
        const QByteArray record = f.readAll().mid(1);
        TMemoryStream in(record);
        TMemoryStream out;
        if (kind == 0) {
            TPropertyList list(nullptr);
            list.LoadFrom_Stream(in, 17);
            EXPECT_EQ(list.Count(), 5);
            list.SaveTo_Stream(out, 17);
        } else if (kind == 1) {
            TPropertyList_Short list(nullptr);
            list.LoadFrom_Stream(in, 17);
            EXPECT_EQ(list.Count(), 5);
            list.SaveTo_Stream(out, 17);
        } else {
            TRowPropertyList_Short row(nullptr, nullptr);
            row.LoadFrom_Stream(in, 17);
            EXPECT_EQ(row.Count(), 1);
            row.SaveTo_Stream(out, 17);
        }
        // Bytes left over would mean that the reader stopped early, even if the count above is
        // right.
        EXPECT_EQ(in.Remaining(), 0);
        // SaveTo_Stream writes one byte in front that LoadFrom_Stream does not read, so it is
        // dropped before the comparison.
        EXPECT_EQ(out.Bytes().mid(1), record);
    }
    // A list can turn a read error into a message instead of throwing, so the message list has to
    // be checked as well.
    EXPECT_TRUE(messages.messages.isEmpty());
}
