/*
 * Checks the property lists as containers and as stream records: room, look-up by ID and name,
 * sorting, reading, writing and copying. NewItem creates a property through the factory, keeps it
 * in the list and returns a plain pointer to it; ClearListOnly and DuplicateProperty are the ways
 * used here to get ownership out. A record begins with a start byte that the caller reads before
 * LoadFrom_Stream, which then reads the count and goes on to the end byte. Failures become
 * collected messages as long as ErrorsAsMessage and IndexErrorsAsMessage are set, and exceptions
 * once they are cleared.
 */
#include "PropertyList.h"
#include "FuzzCorpus.h"
#include "FuzzTargets.h"
#include "PropertyTestSupport.h"
#include "UniversalObject.h"

#include <QDir>
#include <QFile>

#include <limits>

using namespace UniObject;

namespace {
// A long list whose properties have the given IDs.
void FillIDs(TPropertyList& List, std::initializer_list<int> IDs)
{
    // The IDs go in as given and in this order, negative ones included; tests rely on both.
    for (int id : IDs)
        List.NewItem(id, QStringLiteral("p%1").arg(id), pkLongInt);
}
} // namespace

TEST_F(PropertyTest, ListCapacityGrowsByTheLibraryRule)
{
    TPropertyList list(nullptr);
    std::vector<int> capacities;
    // The capacity is recorded after each insertion. It grows when the list is full, by 4 up to 16
    // places, and the 17th item makes it 24.
    for (int i = 0; i < 17; ++i) {
        list.NewItem(i, QString(), pkBoolean);
        capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 16, 16, 16, 16, 24}));

    TPropertyList three(nullptr);
    FillIDs(three, {1, 2, 3});
    // Cuts the room down to the 3 items held. The next item finds the list full and adds 4 places,
    // giving 7 and not a multiple of 4.
    three.ResetCapacity();
    EXPECT_EQ(three.Capacity(), 3);
    three.NewItem(4, QString(), pkBoolean);
    EXPECT_EQ(three.Capacity(), 7);

    // The argument is the room wanted beyond the items held: 4 items and 10 more give 14. Asking
    // for 0 is refused.
    EXPECT_FALSE(three.ReserveCapacity(0));
    EXPECT_TRUE(three.ReserveCapacity(10));
    EXPECT_EQ(three.Capacity(), 14);
}

TEST_F(PropertyTest, ClearListOnlyHandsTheItemsOver)
{
    TPropertyList list(nullptr);
    FillIDs(list, {1, 2});
    ASSERT_TRUE(list.ReserveCapacity(8));
    EXPECT_EQ(list.Capacity(), 10);
    // Remembered to show that the released object is the same one and not a copy.
    TPropertyObject* first = list[0];
    // Ownership moves into the returned vector in list order. The list is empty afterwards and its
    // room drops from 10 to 4, not to 0.
    auto released = list.ClearListOnly();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 4);
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].get(), first);

    // From a capacity of 3 Clear goes down to 2, so the room that remains depends on the capacity
    // before.
    TPropertyList small(nullptr);
    FillIDs(small, {1, 2, 3});
    small.ResetCapacity();
    small.Clear();
    EXPECT_EQ(small.Capacity(), 2);
}

TEST_F(PropertyTest, FindNextFreeIDCountsDownAndNeverOverflows)
{
    TPropertyList list(nullptr);
    FillIDs(list, {-1, -2});
    // The search runs downwards from the start value and takes the first negative ID that is free.
    // From 0 it passes -1 and -2 and finds -3; 0 itself is not handed out. -10 is free and comes
    // back unchanged.
    EXPECT_EQ(list.FindNextFreeID(0), -3);
    EXPECT_EQ(list.FindNextFreeID(-10), -10);
    EXPECT_EQ(list.FindNextFreeID(-1), -3);

    // Below the smallest 32-bit number there is nothing left to try. The search must throw here,
    // since one more step down would overflow the signed integer.
    constexpr int lowest = std::numeric_limits<std::int32_t>::min();
    TPropertyList full(nullptr);
    FillIDs(full, {lowest});
    EXPECT_THROW(full.FindNextFreeID(lowest), ETravikError);
    // Starting one higher reaches the same end: both remaining IDs are taken.
    FillIDs(full, {lowest + 1});
    EXPECT_THROW(full.FindNextFreeID(lowest + 1), ETravikError);
}

TEST_F(PropertyTest, NamesAreFoldedByTheLocale)
{
    TPropertyList list(nullptr);
    list.NewItem(1, QStringLiteral("WERT"), pkText);
    list.NewItem(2, QStringLiteral("wert1"), pkText);
    list.NewItem(3, QStringLiteral("ÄRGER"), pkText);
    // "WERT" occupies the name whatever its case, and "wert1" occupies the first number, so the
    // result is "Wert2" in the spelling asked for. An empty name stays empty and a free one is
    // returned as it is.
    EXPECT_EQ(list.FindName_AlsEindeutig(QStringLiteral("Wert")), QStringLiteral("Wert2"));
    EXPECT_EQ(list.FindName_AlsEindeutig(QString()), QString());
    EXPECT_EQ(list.FindName_AlsEindeutig(QStringLiteral("Neu")), QStringLiteral("Neu"));
    EXPECT_EQ(list.IndexOfName(QStringLiteral("wErT")), 0);
    // Every case-insensitive name search folds umlauts too.
    EXPECT_EQ(list.IndexOfName(QStringLiteral("ärger")), 2);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("ÄRGER")), 2);
    // The whole name must match: "wert1" is not counted.
    EXPECT_EQ(list.CountOfNames(QStringLiteral("wert")), 1);
    EXPECT_EQ(list.Remove_ByName(QStringLiteral("wert1")), 1);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(PropertyTest, ListSortsSwapByTheirRules)
{
    TPropertyList list(nullptr);
    // The order in the list contradicts the sort numbers 5 and 2, so the sort has to swap the two.
    list.NewItem(1, QStringLiteral("b"), pkText)->SetPropSortOrder(5);
    list.NewItem(2, QStringLiteral("b"), pkText)->SetPropSortOrder(2);
    list.SortOrderSort();
    EXPECT_EQ(list[0]->GetID(), 2);

    // Descending by name exchanges equal names.
    list.AlphaSort_ByPropertyNames(false);
    EXPECT_EQ(list[0]->GetID(), 1);
    // Ascending order leaves equal names where they are, so the result of the descending sort
    // before it is still in place.
    list.AlphaSort_ByPropertyNames(true);
    EXPECT_EQ(list[0]->GetID(), 1);

    TPropertyList names(nullptr);
    for (const char* name : {"delta", "Alpha", "charlie", "bravo"})
        names.NewItem(0, QString::fromLatin1(name), pkText);
    // All four share ID 0, which the list accepts. The sort looks at the names alone.
    names.AlphaSort_ByPropertyNames(true);
    QStringList sorted;
    for (const auto& p : names)
        sorted << p->GetName();
    EXPECT_EQ(sorted, (QStringList{"Alpha", "bravo", "charlie", "delta"}));
}

TEST_F(PropertyTest, ConditionSortMovesConditionsInFrontAndEndsOnCycles)
{
    TPropertyList list(nullptr);
    // Property 1 depends on condition -4, which stands last. The sort moves it directly in front
    // of its first user, giving -4, 1, 2.
    list.NewItem(1, QStringLiteral("a"), pkText)->SetSourceConditionPropID(-4);
    list.NewItem(2, QStringLiteral("b"), pkText);
    list.NewItem(-4, QStringLiteral("cond"), pkCondition);
    list.ConditionSort();
    EXPECT_EQ(list[0]->GetID(), -4);
    EXPECT_EQ(list[1]->GetID(), 1);

    // A condition with a positive ID is not moved, although property 1 refers to it in the same
    // way.
    TPropertyList positive(nullptr);
    positive.NewItem(1, QStringLiteral("a"), pkText)->SetSourceConditionPropID(4);
    positive.NewItem(4, QStringLiteral("cond"), pkCondition);
    positive.ConditionSort();
    EXPECT_EQ(positive[0]->GetID(), 1);

    // -1 waits for -2 and -2 for -1: the cycle keeps its order; -3 still moves in front of 7.
    TPropertyList cyclic(nullptr);
    cyclic.NewItem(-1, QString(), pkCondition)->SetSourceConditionPropID(-2);
    cyclic.NewItem(7, QString(), pkText)->SetSourceConditionPropID(-3);
    cyclic.NewItem(-2, QString(), pkCondition)->SetSourceConditionPropID(-1);
    // This condition names itself as its source. That does not keep it from being moved, and the
    // sort still ends.
    cyclic.NewItem(-3, QString(), pkCondition)->SetSourceConditionPropID(-3);
    cyclic.ConditionSort();
    std::vector<int> ids;
    for (const auto& p : cyclic)
        ids.push_back(p->GetID());
    // The one move is -3 from the end to the place before 7; -1 and -2 keep their order.
    EXPECT_EQ(ids, (std::vector<int>{-1, -3, 7, -2}));
}

TEST_F(PropertyTest, ListRecordRoundTrip)
{
    TPropertyList list(nullptr);
    auto* text = dynamic_cast<TPr_Text*>(list.NewItem(1, QStringLiteral("t"), pkText));
    text->SetValue_Text(QStringLiteral("Wert"));
    list.NewItem(2, QStringLiteral("n"), pkLongInt);
    TMemoryStream stream;
    list.SaveTo_Stream(stream, 17);
    // The record is start byte 5, the count as int32, the items one after the other and end byte
    // 6.
    const QByteArray expected =
        ByteBuilder().u8(5).i32(2).bytes(Save(*list[0], 17)).bytes(Save(*list[1], 17)).u8(6);
    EXPECT_EQ(stream.Bytes(), expected);

    TMemoryStream in(expected);
    // The start byte must be consumed first, because LoadFrom_Stream begins with the count.
    // Nothing remaining at the end shows that it reads the end byte itself.
    ASSERT_EQ(in.ReadByte(), 5);
    TPropertyList back(nullptr);
    back.LoadFrom_Stream(in, 17);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[0]->GetValueAsString(), QStringLiteral("Wert"));
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(PropertyTest, ListReaderToleratesOldKindsAndCountsButFailsOnBrokenKinds)
{
    TPr_Boolean item(3, QStringLiteral("b"), nullptr);
    const QByteArray record = Save(item, 17);
    // An old record of kind 26: long common fields, then int32, int32, string and a byte.
    QByteArray oldKind = record.left(record.size() - 1);
    // The kind is held in byte 1 of a record. The cut above removed the Boolean's value, its last
    // byte, so that the fields of the old kind can follow the common ones.
    oldKind[1] = char(pkTableFormel);
    oldKind += ByteBuilder().i32(1).i32(2).str(QStringLiteral("x"), 17).u8(0).data();

    // Count 3, but five items (and a stray byte) before the end byte.
    const QByteArray five = ByteBuilder()
                                .i32(3)
                                .bytes(record)
                                .bytes(oldKind)
                                .bytes(record)
                                .u8(99)
                                .bytes(record)
                                .bytes(record)
                                .bytes(record)
                                .u8(6);
    TMemoryStream s1(five);
    TPropertyList list(nullptr);
    // The count does not limit the reading, the end byte does. The old record is read over and the
    // stray 99 skipped, both without a message, which leaves the five Boolean items.
    list.LoadFrom_Stream(s1, 17);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_TRUE(messages.messages.isEmpty());

    // Unlike the old kind, these two break the whole list: even the good first record is dropped,
    // and the list is empty after the message.
    for (int broken : {pkZOTAUser, pkMultiBit}) {
        QByteArray bad = record;
        bad[1] = char(broken);
        TMemoryStream s2(ByteBuilder().i32(2).bytes(record).bytes(bad).u8(6).data());
        TPropertyList failed(nullptr);
        failed.LoadFrom_Stream(s2, 17);
        EXPECT_EQ(failed.Count(), 0);
        ASSERT_FALSE(messages.messages.isEmpty());
        EXPECT_EQ(messages.messages.last(),
                  QStringLiteral(
                      "Beim Laden des Memory-Streams ist in einer Propertyliste ein Fehler aufgetreten."));
    }

    // From here on an error is thrown instead of reported. The record ends after 20 bytes, so the
    // reader meets the end of the data in the middle of an item.
    ErrorsAsMessage = false;
    TMemoryStream truncated(ByteBuilder().i32(1).bytes(record.left(20)).data());
    TPropertyList raising(nullptr);
    EXPECT_THROW(raising.LoadFrom_Stream(truncated, 17), ETravikReadError);
}

TEST_F(PropertyTest, ShortListReaderFailsOnKind25)
{
    TPr_Boolean_Short item(nullptr, nullptr);
    QByteArray bad = Save(item, 17);
    // Turns a valid record into one of a kind that the reader cannot handle, by changing nothing
    // but its kind byte.
    bad[1] = char(pkMultiBit);
    TMemoryStream stream(ByteBuilder().i32(1).bytes(bad).u8(10).data());
    TPropertyList_Short list(nullptr);
    list.LoadFrom_Stream(stream, 17);
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0],
              QStringLiteral(
                  "Beim Laden des Memory-Streams ist in einer Propertylist_Short ein Fehler aufgetreten."));

    // A huge count does not reserve room the stream cannot fill.
    TMemoryStream huge(ByteBuilder().i32(0x7FFFFFFF).u8(10).data());
    TPropertyList_Short empty(nullptr);
    // The end byte follows at once, so the list is simply empty; the announced count causes
    // neither an error nor a large allocation.
    empty.LoadFrom_Stream(huge, 17);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_LE(empty.Capacity(), 4);
}

TEST_F(PropertyTest, CreationFailuresAreReported)
{
    TPropertyList list(nullptr);
    // The list catches the factory's exception, puts its own sentence behind the original text
    // after a line break, reports both as one message and returns nullptr. Callers have to test
    // the result.
    EXPECT_EQ(list.NewItem(1, QString(), pkWideString), nullptr);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0],
              QStringLiteral("Die Programmseitige Unterstützung für Unicode ist nicht aktiviert!\r\n"
                             "Beim Erzeugen einer Eigenschaft vom Typ pkWideString ist ein "
                             "Fehler aufgetreten."));
    // Here the factory returns nullptr instead of throwing. The list must not store it, so the
    // count stays 0.
    EXPECT_EQ(list.NewItem(1, QString(), pkMultiBit), nullptr);
    EXPECT_EQ(list.Count(), 0);

    TPropertyList_Short shortList(nullptr);
    EXPECT_EQ(shortList.NewItem(nullptr, pkError), nullptr);
    EXPECT_EQ(messages.messages.last(),
              QStringLiteral("Die angeforderte Eigenschaftsart wird nicht unterstützt.\r\n"
                             "Beim Erzeugen eines Eigenschaftswertes vom Typ pkError ist ein "
                             "Fehler aufgetreten."));
    // With the switch off the same failure reaches the caller as an exception.
    ErrorsAsMessage = false;
    EXPECT_THROW(shortList.NewItem(nullptr, pkWideString), ETravikError);
}

TEST_F(PropertyTest, ShortListInsertExchangeAndIndexErrors)
{
    TPropertyList_Short list(nullptr);
    list.NewItem(nullptr, pkBoolean)->SetID(1);
    // An index equal to the count is valid and appends. With two items in the list, index 3 leaves
    // a gap and is refused with a message.
    EXPECT_TRUE(list.Insert(std::make_unique<TPr_Byte_Short>(nullptr, nullptr), 1));
    EXPECT_EQ(list[1]->PropertyKind(), pkByte);
    EXPECT_FALSE(list.Insert(std::make_unique<TPr_Byte_Short>(nullptr, nullptr), 3));
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(list.Exchange(0, 1));
    EXPECT_EQ(list[0]->PropertyKind(), pkByte);
    // Index errors show in the result, false or nullptr, so callers can go on without an
    // exception.
    EXPECT_FALSE(list.Delete(5));
    EXPECT_EQ(list.GetItem(2), nullptr);
    // Index errors have their own switch, separate from ErrorsAsMessage.
    IndexErrorsAsMessage = false;
    EXPECT_THROW(list.Move(0, 9), ETravikIndexError);
}

TEST_F(PropertyTest, ListWithChangesKeepsOnlyOverwriteInformation)
{
    TPropertyList list(nullptr);
    list.NewItem(1, QString(), pkText)->SetPropServerInfo(siOverWriteNewerVersion);
    list.NewItem(2, QString(), pkText)->SetPropServerInfo(siError);
    // Without its marks this property is found by stAll but not by stPropertyChanged.
    list.NewItem(3, QString(), pkText)->ResetStatus(false, false);
    TPropertyList changes(nullptr);
    // The result holds copies. siOverWriteNewerVersion survives in them, while siError is set back
    // to siNone.
    list.GetListWithChanges(&changes, stAll);
    ASSERT_EQ(changes.Count(), 3);
    EXPECT_EQ(changes[0]->GetPropServerInfo(), siOverWriteNewerVersion);
    EXPECT_EQ(changes[1]->GetPropServerInfo(), siNone);
    // Each copy points back to the original in the source list, so that list must outlive any use
    // of this pointer.
    EXPECT_EQ(changes[0]->GetSourceProperty(), list[0]);

    TPropertyList onlyChanged(nullptr);
    list.GetListWithChanges(&onlyChanged, stPropertyChanged);
    EXPECT_EQ(onlyChanged.Count(), 2);
}

TEST_F(PropertyTest, AddOrUpdateCopiesAndResets)
{
    TPropertyList list(nullptr);
    TPr_Text news(5, QStringLiteral("n"), nullptr);
    news.SetValue_Text(QStringLiteral("eins"));
    // The ID 5 is not in the list, so a copy is added and its marks are cleared, although the
    // source is still new and changed.
    TPropertyObject* added = list.AddOrUpdate(&news);
    ASSERT_TRUE(added);
    EXPECT_FALSE(added->GetStatus_Changed());
    news.SetValue_Text(QStringLiteral("zwei"));
    // Now the ID is found. The value is copied into the existing property, so pointers to it stay
    // valid and no second item appears.
    EXPECT_EQ(list.AddOrUpdate(&news), added);
    EXPECT_EQ(added->GetValueAsString(), QStringLiteral("zwei"));
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(PropertyTest, CalcMaxAndMinValueReadNumbersDatesAndTimes)
{
    TPropertyList_Short list(nullptr);
    auto* number = dynamic_cast<TPr_LongInt_Short*>(list.NewItem(nullptr, pkLongInt));
    number->SetID(1);
    number->SetValue_LongInt(12);
    auto* time = dynamic_cast<TPr_Time_Short*>(list.NewItem(nullptr, pkTime));
    time->SetID(2);
    time->SetValue_Time(0.25);
    list.NewItem(nullptr, pkText)->SetID(3);
    // value is input and output: it carries the best number so far, and the result tells whether
    // it was replaced. 12 beats 5; 0.25 does not beat 12 as a maximum but does as a minimum.
    double value = 5;
    EXPECT_TRUE(list.CalcMaxValue(1, value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(list.CalcMaxValue(2, value));
    EXPECT_TRUE(list.CalcMinValue(2, value));
    EXPECT_EQ(value, 0.25);
    // A text has no number and ID 9 is not in the list; both answer false.
    EXPECT_FALSE(list.CalcMinValue(3, value));
    EXPECT_FALSE(list.CalcMinValue(9, value));
}

TEST_F(PropertyTest, RowRecordVersionGates)
{
    TRowPropertyList_Short row(nullptr, nullptr);
    EXPECT_TRUE(row.GetStatus_New());
    EXPECT_EQ(row.GetRowHeight(), -1);
    row.NewItem(nullptr, pkBoolean);
    row.SetRowID(-3);
    row.SetPropSortOrder(4);
    TMemoryStream out;
    row.SaveTo_Stream(out, 17);
    TMemoryStream in(out.Bytes());
    // Rows have their own start byte, 9, which the caller again reads before loading.
    ASSERT_EQ(in.ReadByte(), 9);
    TRowPropertyList_Short back(nullptr, nullptr);
    back.LoadFrom_Stream(in, 17);
    EXPECT_EQ(back.GetRowID(), -3);
    EXPECT_EQ(back.GetPropSortOrder(), 4);
    EXPECT_EQ(back.Count(), 1);
    EXPECT_EQ(in.Remaining(), 0);

    // Version 4: sort order, then row ID and height, nothing between.
    const QByteArray v4 = ByteBuilder().i32(0).u8(10).i16(7).i32(11).i32(30);
    // The bytes are count 0, end byte 10, sort order 7, row ID 11 and height 30. The row's own
    // fields follow after the end byte of its values.
    TMemoryStream old(v4);
    TRowPropertyList_Short oldRow(nullptr, nullptr);
    oldRow.LoadFrom_Stream(old, 4);
    EXPECT_EQ(oldRow.GetPropSortOrder(), 7);
    EXPECT_EQ(oldRow.GetRowID(), 11);
    EXPECT_EQ(oldRow.GetRowHeight(), 30);
    // Version 4 carries no status, so the row keeps the "new" mark from its constructor.
    EXPECT_TRUE(oldRow.GetStatus_New());
    EXPECT_EQ(old.Remaining(), 0);

    oldRow.ResetStatus();
    EXPECT_FALSE(oldRow.HasListChanges(stTableRowNew));
    oldRow.SetStatus_Deleted(true);
    EXPECT_TRUE(oldRow.HasListChanges(stTableRowToDelete));

    TRowPropertyList_Short copy(nullptr, nullptr);
    // Row fields and values are both copied, and the copied value carries no change mark.
    copy.Assign(&back, true);
    EXPECT_EQ(copy.GetRowID(), -3);
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_FALSE((*copy.begin())->GetStatus_Changed());
}

TEST_F(PropertyTest, DuplicatePropertyWithoutListHandsOverTheCopy)
{
    TUniversalObject owner(1, 0, 0, 0, 0, QStringLiteral("o"), nullptr);
    TPropertyList* props = owner.PreparePropertyList();
    auto* text = dynamic_cast<TPr_Text*>(props->NewItem(4, QStringLiteral("t"), pkText));
    text->SetValue_Text(QStringLiteral("abc"));
    EXPECT_EQ(GetListIndex(text), 0);

    std::unique_ptr<TPropertyObject> owned;
    // Without a target list nobody would own the copy, so it is handed over through the last
    // argument. With true it keeps the parent object of the original, yet it is in no list and has
    // index -1.
    TPropertyObject* copy = DuplicateProperty(text, nullptr, true, &owned);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy, owned.get());
    EXPECT_EQ(copy->GetParentObject(), &owner);
    EXPECT_EQ(copy->GetValueAsString(), QStringLiteral("abc"));
    EXPECT_EQ(GetListIndex(copy), -1);

    // With a list given, the list owns the copy. With false the parent object stays empty.
    TPropertyObject* second = DuplicateProperty(text, props, false);
    EXPECT_EQ(props->Count(), 2);
    EXPECT_EQ(second->GetParentObject(), nullptr);
    // Removes the property from its list and destroys it; text must not be used after this line.
    EXPECT_TRUE(DeleteProperty(text));
    EXPECT_EQ(props->Count(), 1);
}

TEST_F(PropertyTest, PropertyListWalkOrder)
{
    TUniversalObject owner(1, 0, 0, 0, 0, QStringLiteral("o"), nullptr);
    owner.PreparePropertyList()->NewItem(1, QString(), pkText);
    owner.PreparePropertyList()->NewItem(2, QString(), pkText);
    QStringList walk;
    QString text = QStringLiteral("x");
    owner.Props()->EnumItems(
        [&](TUniDataDef def, TUniversalList*, TUniversalObject* uo, TPropertyList* pl,
            TPropertyList_Short* pls, TCustomPropertyObject* cpo, QString* txt) {
            // Every step reports the same owner and list, and the text pointer is passed through
            // untouched.
            EXPECT_EQ(uo, &owner);
            EXPECT_EQ(pl, owner.Props());
            EXPECT_EQ(pls, nullptr);
            EXPECT_EQ(txt, &text);
            // Start and end of the list come without a property and are noted as 0, which cannot
            // be confused with the IDs 1 and 2.
            walk << QStringLiteral("%1:%2").arg(def).arg(cpo ? cpo->GetID() : 0);
        },
        &text);
    EXPECT_EQ(walk, (QStringList{QStringLiteral("%1:0").arg(udd_PropertyList_Start),
                                 QStringLiteral("%1:1").arg(udd_PropertyObject_Start),
                                 QStringLiteral("%1:1").arg(udd_PropertyObject_End),
                                 QStringLiteral("%1:2").arg(udd_PropertyObject_Start),
                                 QStringLiteral("%1:2").arg(udd_PropertyObject_End),
                                 QStringLiteral("%1:0").arg(udd_PropertyList_End)}));
}

// ---------------------------------------------------------------------------------------------
// The fuzz corpus of the list readers

TEST(FuzzCorpus, PropertyLists)
{
    // This test runs without the fixture and therefore needs its own collector for messages raised
    // during the replay.
    MessageCollector messages;
    ReplayFuzzCorpus(QStringLiteral("property_lists"), FuzzPropertyLists);
}

TEST_F(PropertyTest, FuzzSeedsReadAsIntended)
{
    const auto load = [](const char* name) {
        QFile f(QStringLiteral(TALBRIX_FUZZ_CORPUS_DIR "/property_lists/") + QLatin1String(name));
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns something.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The first byte of a seed file is not part of the list record and is cut off; the rest
        // starts with what LoadFrom_Stream expects.
        return TMemoryStream(f.readAll().mid(1));
    };
    TMemoryStream legacy = load("long8legacy");
    TPropertyList list(nullptr);
    list.LoadFrom_Stream(legacy, 8);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->GetID(), 4);
    // Nothing may be left over: a reader that took a field of the wrong size for version 8 would
    // stop too early or too late.
    EXPECT_EQ(legacy.Remaining(), 0);

    TMemoryStream rowBytes = load("row17");
    TRowPropertyList_Short row(nullptr, nullptr);
    row.LoadFrom_Stream(rowBytes, 17);
    EXPECT_EQ(row.GetRowID(), -2);
    EXPECT_EQ(row.GetUpdateNr(), 1);
    EXPECT_EQ(row.Count(), 1);
    EXPECT_TRUE(messages.messages.isEmpty());
}
