// Look-up by ID in lists long enough to keep an ID index: every change of the list or of an ID is
// checked against a plain walk in list order (the first property with the ID wins).
#include "PropertyList.h"
#include "PropertyTestSupport.h"
#include "UniversalObject.h"

#include <QRandomGenerator>

using namespace UniObject;

namespace {
template <class List> int FirstIndexOf(const List& Items, std::int32_t ID)
{
    for (int i = 0; i < Items.Count(); ++i)
        if (Items[i]->GetID() == ID)
            return i;
    return -1;
}

// Every ID from -1 to MaxID (and one beyond) is found where the walk finds it.
template <class List> void ExpectLookupsMatchWalk(const List& Items, std::int32_t MaxID)
{
    for (std::int32_t id = -1; id <= MaxID + 1; ++id) {
        const int expected = FirstIndexOf(Items, id);
        ASSERT_EQ(Items.IndexOfID(id), expected) << "ID " << id;
        ASSERT_EQ(Items.SearchProperty(id), expected < 0 ? nullptr : Items[expected]) << "ID " << id;
    }
}
} // namespace

TEST_F(PropertyTest, IDLookupFollowsEveryChangeOfListAndIDs)
{
    // IDs from a small range, so that duplicates come and go.
    constexpr std::int32_t MaxID = 24;
    QRandomGenerator rng(77);
    TUniversalObject owner(1, 0, 1, 0, 0, QString(), nullptr);
    TPropertyList_Short& list = *owner.PreparePropertyListShort();
    std::vector<std::unique_ptr<TPropertyObject_Short>> outside;
    for (int step = 0; step < 3000; ++step) {
        const int count = list.Count();
        const auto id = static_cast<std::int32_t>(rng.bounded(MaxID + 1));
        const int index = count > 0 ? static_cast<int>(rng.bounded(count)) : 0;
        switch (rng.bounded(count < 4 ? 2 : 10)) {
        case 0: list.NewItem(nullptr, pkLongInt, id); break;
        case 1: list.NewItem(nullptr, pkDouble)->SetID(id); break;
        case 2: list[index]->SetID(id); break;
        case 3: list.Delete(index); break;
        case 4: outside.push_back(list.Extract(index)); break;
        case 5: list.Move(index, static_cast<int>(rng.bounded(count))); break;
        case 6: list.Exchange(index, static_cast<int>(rng.bounded(count))); break;
        case 7:
            if (!outside.empty()) {
                // A property that left the list no longer reaches its index.
                outside.back()->SetID(id);
                list.Insert(std::move(outside.back()), index);
                outside.pop_back();
            }
            break;
        case 8: list.Remove_ByID(id); break;
        case 9:
            list.CustomSort([](const TPropertyObject_Short* a, const TPropertyObject_Short* b,
                               int) { return a->GetID() > b->GetID(); },
                            0);
            break;
        }
        ExpectLookupsMatchWalk(list, MaxID);
        if (list.Count() > 40)
            list.Clear();
    }
}

TEST_F(PropertyTest, LongListIDLookupFollowsAssignAndReplacedItems)
{
    TPropertyList list(nullptr);
    for (int i = 0; i < 20; ++i)
        list.NewItem(i % 7, QStringLiteral("p%1").arg(i), pkLongInt);
    ExpectLookupsMatchWalk(list, 8);

    // Assign copies the source's IDs into properties that are in the list already.
    TPropertyList copy(nullptr);
    copy.Assign(&list);
    ExpectLookupsMatchWalk(copy, 8);

    auto replacement = CreateLongProperty(pkText, 8, QStringLiteral("neu"), nullptr);
    TPropertyObject* added = replacement.get();
    auto former = list.SetItem(0, std::move(replacement));
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(list.SearchProperty(8), added);
    former->SetID(8);
    EXPECT_EQ(list.SearchProperty(8), added);
    ExpectLookupsMatchWalk(list, 8);
    EXPECT_EQ(list.SetItem(1, nullptr), nullptr);
    EXPECT_NE(list[1], nullptr);

    auto released = list.ClearListOnly();
    released[3]->SetID(100);
    EXPECT_EQ(list.SearchProperty(100), nullptr);
}

TEST_F(PropertyTest, ReadListsFindTheirIDsAndWriteTheSameBytes)
{
    TPropertyList_Short list(nullptr);
    const TPropertyKind kinds[] = {pkDate, pkTime, pkDateTime, pkLongInt, pkText, pkDouble};
    for (int i = 0; i < 30; ++i)
        list.NewItem(nullptr, kinds[i % 6], 100 - i * 3 + (i == 29 ? 3 : 0));
    const QByteArray bytes = [&] {
        TMemoryStream stream;
        list.SaveTo_Stream(stream, CurrentSaveVersion);
        return stream.Bytes();
    }();

    // The reader sets every value itself: the clock is not asked.
    int clockReadings = 0;
    SetClock([&] {
        ++clockReadings;
        return FixedNow;
    });
    TMemoryStream stream(bytes);
    ASSERT_EQ(stream.ReadByte(), pmShortPropertyListStart);
    TPropertyList_Short read(nullptr);
    read.LoadFrom_Stream(stream, CurrentSaveVersion);
    EXPECT_EQ(clockReadings, 0);
    ASSERT_EQ(read.Count(), 30);
    ExpectLookupsMatchWalk(read, 101);
    // ID 16 is held twice: the first one in list order is found.
    EXPECT_EQ(read.IndexOfID(16), 28);

    TMemoryStream again;
    read.SaveTo_Stream(again, CurrentSaveVersion);
    EXPECT_EQ(again.Bytes(), bytes);
}

TEST_F(PropertyTest, RecordValuesByIDKeepTheirOrder)
{
    TUniversalObject record(1, 0, 1, 0, 0, QString(), nullptr);
    for (std::int32_t id = 40; id > 0; --id)
        record.SetShortValue_LongInt(id, id * 10);
    for (std::int32_t id = 1; id <= 40; ++id) {
        std::int32_t value = 0;
        ASSERT_NE(record.GetShortValue_LongInt(id, value), nullptr);
        EXPECT_EQ(value, id * 10);
    }
    // Setting again changes the value in place; the values stay in the order they were created.
    record.SetShortValue_LongInt(7, 1);
    ASSERT_EQ(record.ShortProps()->Count(), 40);
    EXPECT_EQ(record.ShortProps()->IndexOfID(7), 33);
    EXPECT_EQ(record.ShortProps()->IndexOfID(40), 0);
    // A value of another kind under a held ID is refused, as before.
    EXPECT_EQ(record.SetShortValue_Double(7, 2.5), nullptr);
}
