// Multi-list properties: the order of their list records, the prepare operations, copies and the
// bounds on nesting.
#include "OldRecordHeads.h"

#include "ListImage.h"
#include "PropertyNesting.h"
#include "UniversalSaveList.h"

using namespace UniObject;

namespace {
using MultiListTest = PropertyTest;

// The record of an empty object list as a new list writes it.
QByteArray EmptyTravikRecord()
{
    // Spelled out field by field rather than taken from a saved list, so a changed list writer
    // breaks the comparison. The record is 21 bytes long: 1 + 8 + 2 + 1 + 4 + 4 + 1.
    return ByteBuilder().u8(1).f64(36526.0).i16(0).u8(0).i32(0).i32(0).u8(2);
}
} // namespace

TEST_F(MultiListTest, NoListWritesTheEndMarkerAlone)
{
    TPr_MultiList_Short value(nullptr, nullptr);
    // The body of a multi-list is a run of sections, each opened by its own marker byte, and 26
    // closes it. A list that was never prepared leaves no section at all, so here 26 follows the
    // head directly.
    const QByteArray bytes = ByteBuilder().bytes(ShortHead(pkMultilist, 0)).u8(26);
    EXPECT_EQ(Save(value, 17), bytes);
    auto read = LoadShort(bytes, 17);
    // Reading creates a list only for a section it meets, so an absent list comes back as nullptr
    // and not as an empty list. Callers have to test the pointer first.
    EXPECT_EQ(static_cast<TPr_MultiList_Short*>(read.get())->Value_DoubleList(), nullptr);
    EXPECT_EQ(read->GetValueAsString(), QStringLiteral("Multiliste"));

    // The long form differs in its head only; the body after it is the same single end marker.
    TPr_MultiList definition(80, QStringLiteral("Listen"), nullptr);
    EXPECT_EQ(Save(definition, 17),
              ByteBuilder().bytes(LongHead(pkMultilist, 80, QStringLiteral("Listen"), 17)).u8(26).data());
}

TEST_F(MultiListTest, OnlyADoubleList)
{
    TPr_MultiList_Short value(nullptr, nullptr);
    // Both calls reach the same list, since the second Prepare returns what the first created.
    // That is why the record below has one section with count 2 and not two sections.
    value.PrepareDoubleList()->NewItem(1.5);
    value.PrepareDoubleList()->NewItem(-2.0);
    const QByteArray bytes =
        ByteBuilder().bytes(ShortHead(pkMultilist, 0)).u8(24).i32(2).f64(1.5).f64(-2.0).u8(26);
    EXPECT_EQ(Save(value, 17), bytes);
    auto read = LoadShort(bytes, 17);
    auto* copy = static_cast<TPr_MultiList_Short*>(read.get());
    ASSERT_NE(copy->Value_DoubleList(), nullptr);
    EXPECT_EQ(copy->Value_DoubleList()->Items(), (std::vector<double>{1.5, -2.0}));
    EXPECT_EQ(copy->Value_IntegerList(), nullptr);
    EXPECT_EQ(copy->Value_Travik(), nullptr);
}

TEST_F(MultiListTest, EveryListInItsOrder)
{
    TPr_MultiList_Short value(nullptr, nullptr);
    // The lists are prepared in exactly the reverse of the order in which they are written. The
    // expected bytes therefore show that the writer follows its own fixed order and not the order
    // of creation.
    value.PrepareIntegerDoubleList()->NewItem(7, 0.25);
    // Column indexes start at 0, so index 1 is the second of two columns. The untouched first
    // column is written as 0.0, giving the row 0.0, 3.5; the integer row below becomes 0, 0, 4 in
    // the same way.
    value.PrepareDoubleList2D(2)->NewItem()->SetItem(1, 3.5);
    value.PrepareDoubleList()->NewItem(9.0);
    value.PrepareIntegerList2D(3)->NewItem()->SetItem(2, 4);
    value.PrepareIntegerList()->NewItem(5);
    value.PrepareTravik();
    // The sections follow as object list, 21, 22, 24, 25, 23, 26, so the markers are not in
    // numeric order. A two-dimensional section gives its column count first and stores its row as
    // a complete one-dimensional section: under 22 with 3 columns comes 21, count 3, then 0, 0, 4.
    // Under 25 the row is a 24 section in the same manner.
    const QByteArray bytes = ByteBuilder()
                                 .bytes(ShortHead(pkMultilist, 0))
                                 .bytes(EmptyTravikRecord())
                                 .u8(21)
                                 .i32(1)
                                 .i32(5)
                                 .u8(22)
                                 .i32(3)
                                 .u8(0)
                                 .u8(1)
                                 .i32(1)
                                 .u8(21)
                                 .i32(3)
                                 .i32(0)
                                 .i32(0)
                                 .i32(4)
                                 .u8(24)
                                 .i32(1)
                                 .f64(9.0)
                                 .u8(25)
                                 .i32(2)
                                 .u8(0)
                                 .u8(1)
                                 .i32(1)
                                 .u8(24)
                                 .i32(2)
                                 .f64(0.0)
                                 .f64(3.5)
                                 .u8(23)
                                 .i32(1)
                                 .i32(7)
                                 .i32(0)
                                 .f64(0.25)
                                 .u8(26);
    EXPECT_EQ(Save(value, 17), bytes);
    auto read = LoadShort(bytes, 17);
    auto* copy = static_cast<TPr_MultiList_Short*>(read.get());
    ASSERT_NE(copy->Value_Travik(), nullptr);
    EXPECT_EQ(copy->Value_Travik()->Count(), 0);
    ASSERT_NE(copy->Value_IntegerList2D(), nullptr);
    EXPECT_EQ(copy->Value_IntegerList2D()->ColCount(), 3);
    EXPECT_EQ(copy->Value_DoubleList2D()->ColCount(), 2);
    EXPECT_EQ(copy->Value_IntegerDoubleList()->GetItem(0).DblValue, 0.25);
    // Saving the copy again compares everything at once, including the plain lists that the checks
    // above do not look at.
    EXPECT_EQ(Save(*copy, 17), bytes);
}

TEST_F(MultiListTest, ListsOutOfOrderAreNotRecognised)
{
    // With this off, a read error leaves the loader as an exception, which the two EXPECT_THROW
    // checks depend on.
    UniObject::ErrorsAsMessage = false;
    // A double list in front of an integer list: the reader stops at the integer list's marker.
    const QByteArray swapped =
        ByteBuilder().bytes(ShortHead(pkMultilist, 0)).u8(24).i32(0).u8(21).i32(0).u8(26);
    EXPECT_THROW(LoadShort(swapped, 17), EStreamError);
    // The count promises five integers, 20 bytes, but only 4 bytes follow. The reader has to fail
    // here and not return a shorter list.
    const QByteArray truncated = ByteBuilder().bytes(ShortHead(pkMultilist, 0)).u8(21).i32(5).i32(1);
    EXPECT_THROW(LoadShort(truncated, 17), EStreamError);
}

TEST_F(MultiListTest, ObjectListKeepsItsObjectsAndValues)
{
    TPr_MultiList_Short value(nullptr, nullptr);
    TUniversalObject* item = value.PrepareTravik()->NewItem(5, 1, 9, QStringLiteral("Schiene"));
    // The object carries a value of its own and a child object, so the record nests both ways: a
    // property list inside the object and an object list below it.
    item->SetShortValue_Double(3, 2.75);
    item->PrepareChildList()->NewItem(6, 0, 9, QStringLiteral("Klemme"));
    const QByteArray bytes = Save(value, 17);
    auto read = LoadShort(bytes, 17);
    auto* copy = static_cast<TPr_MultiList_Short*>(read.get());
    ASSERT_NE(copy->Value_Travik(), nullptr);
    ASSERT_EQ(copy->Value_Travik()->Count(), 1);
    const TUniversalObject* readItem = copy->Value_Travik()->GetItem(0);
    EXPECT_EQ(readItem->GetName(), QStringLiteral("Schiene"));
    // Starts at 0 so that the 2.75 checked below can only come from the getter, which returns the
    // property and hands the number back through this argument.
    double number = 0;
    EXPECT_NE(readItem->GetShortValue_Double(3, number), nullptr);
    EXPECT_EQ(number, 2.75);
    ASSERT_NE(readItem->ChildList(), nullptr);
    EXPECT_EQ(readItem->ChildList()->GetItem(0)->GetName(), QStringLiteral("Klemme"));
    EXPECT_EQ(Save(*copy, 17), bytes);

    // The object list's status goes back with the property's when asked for.
    copy->Value_Travik()->GetItem(0)->SetStatus_Changed(true);
    // The second argument decides whether the object list is included. With false the object keeps
    // its changed flag although the property itself is reset; with true the reset goes down into
    // the list.
    copy->ResetStatus(false, false);
    EXPECT_TRUE(copy->Value_Travik()->GetItem(0)->GetStatus_Changed());
    copy->ResetStatus(false, true);
    EXPECT_FALSE(copy->Value_Travik()->GetItem(0)->GetStatus_Changed());
    EXPECT_FALSE(copy->Value_Travik()->GetItem(0)->ChildList()->GetItem(0)->GetStatus_Changed());
}

TEST_F(MultiListTest, PrepareKeepsAnExistingList)
{
    TPr_MultiList value(1, QString(), nullptr);
    TIntegerList2D* first = value.PrepareIntegerList2D(3);
    // The column count counts only when the list is created. Asking for 5 columns returns the
    // existing list with its 3, so a caller that needs a certain width has to check ColCount.
    EXPECT_EQ(value.PrepareIntegerList2D(5), first);
    EXPECT_EQ(first->ColCount(), 3);
    TUniversalList* travik = value.PrepareTravik();
    EXPECT_EQ(value.Value_Travik(), travik);
    // The property was built with nullptr as its last argument, and the list it prepares has no
    // parent object either.
    EXPECT_EQ(value.Value_Travik()->GetParentObject(), nullptr);
}

TEST_F(MultiListTest, AssignEmptiesThenCopies)
{
    TPr_MultiList source(80, QStringLiteral("Listen"), nullptr);
    source.PrepareIntegerList2D(4)->NewItem();
    source.PrepareTravik()->NewItem(1, 0, 1, QStringLiteral("a"));
    TPr_MultiList target(1, QString(), nullptr);
    // Gives the target a list that the source lacks, to show what Assign does with it.
    target.PrepareDoubleList()->NewItem(1.0);
    target.Assign(&source);
    // Assign does not remove lists, it empties them: the double list is still there with count 0
    // although the source never had one. After Assign, a non-null list is thus no sign that the
    // source had that list.
    ASSERT_NE(target.Value_DoubleList(), nullptr);
    EXPECT_EQ(target.Value_DoubleList()->Count(), 0);
    ASSERT_NE(target.Value_IntegerList2D(), nullptr);
    EXPECT_EQ(target.Value_IntegerList2D()->ColCount(), 4);
    EXPECT_EQ(target.Value_IntegerList2D()->RowCount(), 1);
    ASSERT_EQ(target.Value_Travik()->Count(), 1);
    // The objects are copied, so source and target each hold their own and can be changed apart
    // from each other.
    EXPECT_NE(target.Value_Travik()->GetItem(0), source.Value_Travik()->GetItem(0));
    EXPECT_EQ(target.GetName(), QStringLiteral("Listen"));
    // The value-only calls do not handle multi-lists: AssignValue returns false and CompareValue
    // gives -2. Copying a multi-list takes Assign.
    EXPECT_FALSE(target.AssignValue(&source));
    EXPECT_EQ(target.CompareValue(&source), -2);
}

TEST_F(MultiListTest, NestingIsBoundedOnWriteAndRead)
{
    // Multi-lists holding objects with multi-lists, deeper than any image may hold.
    TPr_MultiList_Short outer(nullptr, nullptr);
    TPr_MultiList_Short* at = &outer;
    // The condition is <=, so the loop runs MaxValueNesting + 1 times and each pass hangs a new
    // multi-list on the previous one. Together with outer that makes MaxValueNesting + 2, which is
    // over the bound.
    for (int level = 0; level <= UniObject::MaxValueNesting; ++level)
        at = static_cast<TPr_MultiList_Short*>(at->PrepareTravik()
                                                   ->NewItem(level + 1, 0, 1, QStringLiteral("m"))
                                                   ->PreparePropertyListShort()
                                                   ->NewItem(nullptr, pkMultilist));
    TMemoryStream out;
    EXPECT_THROW(outer.SaveTo_Stream(out, 17), ETravikWriteError);
    // The exception passes through every level that was open. The counter has to be back at 0
    // afterwards, or later saves would start with part of their nesting already used up.
    EXPECT_EQ(TValueNestingScope::Level(), 0);

    // One level less is written and read back.
    TPr_MultiList_Short fits(nullptr, nullptr);
    at = &fits;
    // This loop runs MaxValueNesting - 1 times. With fits itself the chain holds exactly
    // MaxValueNesting multi-lists, the most that is accepted.
    for (int level = 0; level + 1 < UniObject::MaxValueNesting; ++level)
        at = static_cast<TPr_MultiList_Short*>(at->PrepareTravik()
                                                   ->NewItem(level + 1, 0, 1, QStringLiteral("m"))
                                                   ->PreparePropertyListShort()
                                                   ->NewItem(nullptr, pkMultilist));
    const QByteArray bytes = Save(fits, 17);
    EXPECT_EQ(Save(*LoadShort(bytes, 17), 17), bytes);

    // The object list of a multi-list nests its child lists only so deep.
    TPr_MultiList_Short deep(nullptr, nullptr);
    TUniversalList* list = deep.PrepareTravik();
    // Each pass adds an object and a child list, so the last list lies at depth
    // MultiListMaxTravikDepth + 1, counting the multi-list's own list as 0. That last list is
    // empty, yet it is enough to make the save fail.
    for (int level = 0; level <= MultiListMaxTravikDepth; ++level)
        list = list->NewItem(level + 1, 0, 1, QStringLiteral("t"))->PrepareChildList();
    TMemoryStream deepOut;
    EXPECT_THROW(deep.SaveTo_Stream(deepOut, 17), ETravikWriteError);
}

TEST_F(MultiListTest, FailureInsideTheObjectListIsReportedInAList)
{
    // An object record cut short inside the multi-list's object list: the short list reader shows
    // one message and keeps nothing.
    TPr_MultiList_Short value(nullptr, nullptr);
    value.PrepareTravik()->NewItem(1, 0, 1, QStringLiteral("Objekt"));
    QByteArray record = Save(value, 17);
    // Twelve bytes are missing and only the two closing bytes of the outer list follow, so the
    // reader cannot complete the record from what comes after it.
    record.chop(12);
    TPropertyList_Short list(nullptr);
    TMemoryStream stream(ByteBuilder().i32(1).bytes(record).u8(26).u8(10));
    UniObject::ErrorsAsMessage = true;
    list.LoadFrom_Stream(stream, 17);
    EXPECT_EQ(list.Count(), 0);
    // Exactly one message: the failure passes through the object list, the multi-list and the
    // property list, but is not reported again at each of them.
    EXPECT_EQ(messages.messages.size(), 1);
}

TEST_F(MultiListTest, PrepareUniSaveListReplacesAPlainList)
{
    TPr_MultiList_Short value(nullptr, nullptr);
    value.PrepareTravik()->NewItem(1, 0, 1, QStringLiteral("a"));
    TUniversalSaveList* saveList = value.PrepareUniSaveList();
    ASSERT_NE(saveList, nullptr);
    EXPECT_EQ(value.Value_Travik(), saveList);
    // The plain list is replaced and its object "a" is not carried over. Pointers taken from
    // Value_Travik before this call must not be used afterwards.
    EXPECT_EQ(saveList->Count(), 0);
    saveList->NewItem(2, 0, 1, QStringLiteral("b"));
    // Once the list is a save list, a further call returns it unchanged with its objects, so
    // repeated calls lose nothing.
    EXPECT_EQ(value.PrepareUniSaveList(), saveList);
    EXPECT_EQ(saveList->Count(), 1);
}

TEST_F(MultiListTest, DeepestAcceptedTreeRoundTrips)
{
    // The deepest tree the image takes: child lists at their bound, and below the deepest object
    // multi-lists nested to their bound, each with an object list at its own bound.
    TUniversalList top;
    TUniversalList* list = &top;
    TUniversalObject* deepest = nullptr;
    for (int level = 0; level <= ListImage::MaxListDepth; ++level) {
        deepest = list->NewItem(level + 1, 0, 1, QStringLiteral("n"));
        // The last object gets no child list, because even an empty one would lie one level too
        // deep. The inner loop below stops in the same way.
        if (level < ListImage::MaxListDepth)
            list = deepest->PrepareChildList();
    }
    TUniversalObject* holder = deepest;
    // Each round continues from the deepest object of the round before, so all bounds add up on
    // one path. That path has (MaxListDepth + 1) + MaxValueNesting * (MultiListMaxTravikDepth + 1)
    // objects; raising any of the bounds makes the recursion deeper by that formula.
    for (int nesting = 0; nesting < UniObject::MaxValueNesting; ++nesting) {
        auto* value = static_cast<TPr_MultiList_Short*>(
            holder->PreparePropertyListShort()->NewItem(nullptr, pkMultilist));
        TUniversalList* inner = value->PrepareTravik();
        for (int level = 0; level <= MultiListMaxTravikDepth; ++level) {
            holder = inner->NewItem(level + 1, 0, 1, QStringLiteral("m"));
            if (level < MultiListMaxTravikDepth)
                inner = holder->PrepareChildList();
        }
    }
    const QByteArray image = top.SaveTo_OleVariant(false, QString(), 17);
    ASSERT_FALSE(image.isEmpty());
    TUniversalList copy;
    ASSERT_EQ(copy.LoadFrom_OleVariant(image, QString()), ListImage::lrRead);
    EXPECT_EQ(copy.SaveTo_OleVariant(false, QString(), 17), image);
    // The image could match while a reader still reported something on the way, so the collected
    // messages are checked as well.
    EXPECT_TRUE(messages.messages.isEmpty());
}
