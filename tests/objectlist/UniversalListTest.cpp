/*
 * Tests the object tree made of TUniversalList and TUniversalObject: IDs, ownership, copying,
 * searching, sorting, walking and status counts. Most tests call BuildTree for the same five
 * objects and then check one group of operations against names, IDs or counts. ExpectSameTree and
 * GiveValues serve the deep copy test, and WalkedNextFreeID gives the random edit test a second,
 * plain answer to compare with. The raw pointers kept by the fixture borrow from the top list, so
 * a test that deletes or overwrites objects must not use the pointers to them afterwards.
 */
#include "UniversalList.h"
#include "PropertyTestSupport.h"
#include "UniObjectView.h"

#include <QRandomGenerator>

#include <functional>
#include <limits>

using namespace UniObject;

namespace {
// Adds a small tree to the property fixture. The top list owns the objects, directly or through
// child lists; the five pointers only give the tests short names for them and stay null until
// BuildTree has run.
class UniversalListTest : public PropertyTest
{
protected:
    // Top list: A (children B1 (child C), B2), D.
    void BuildTree()
    {
        // The call order fixes the IDs, since new items count down through the whole tree: A gets
        // -2, B1 -3, C -4, B2 -5 and D -6. Other tests rely on this, for example on -7 as the next
        // ID.
        a = top.NewItem(nullptr, 10, QStringLiteral("A"));
        b1 = a->PrepareChildList()->NewItem(nullptr, 20, QStringLiteral("B1"));
        c = b1->PrepareChildList()->NewItem(nullptr, 30, QStringLiteral("C"));
        // ChildList suffices here because PrepareChildList has already given A its list for B1.
        b2 = a->ChildList()->NewItem(nullptr, 20, QStringLiteral("B2"));
        d = top.NewItem(nullptr, 10, QStringLiteral("D"));
    }

    TUniversalList top;
    TUniversalObject* a = nullptr;
    TUniversalObject* b1 = nullptr;
    TUniversalObject* c = nullptr;
    TUniversalObject* b2 = nullptr;
    TUniversalObject* d = nullptr;
};

// Reads one level only, in list order, so a comparison checks both content and sequence.
QStringList Names(const TUniversalList& List)
{
    QStringList names;
    for (const TUniversalObject* o : List)
        names << o->GetName();
    return names;
}

// Every field and every property record of two trees, level by level.
void ExpectSameTree(const TUniversalList& A, const TUniversalList& B, int Levels)
{
    // Must be an ASSERT: the loop indexes B with positions of A and would run past the end of a
    // shorter list. It leaves only this call, so an outer level of the recursion goes on with its
    // next item.
    ASSERT_EQ(A.Count(), B.Count());
    for (int i = 0; i < A.Count(); ++i) {
        const TUniversalObject* x = *(A.begin() + i);
        const TUniversalObject* y = *(B.begin() + i);
        EXPECT_EQ(x->GetName(), y->GetName());
        EXPECT_EQ(x->GetID(), y->GetID());
        EXPECT_EQ(x->GetID2(), y->GetID2());
        EXPECT_EQ(x->GetTypID(), y->GetTypID());
        EXPECT_EQ(x->GetParentID(), y->GetParentID());
        EXPECT_EQ(x->GetSortOrder(), y->GetSortOrder());
        EXPECT_EQ(x->GetStatusDef_AsInteger(), y->GetStatusDef_AsInteger());
        EXPECT_EQ(x->GetObjectStatus_AsInteger(), y->GetObjectStatus_AsInteger());
        // Writes the long, short and reference lists into one stream, so comparing the bytes
        // covers all their records at once. A missing list adds nothing. The version is the same
        // for both sides, which is what makes the bytes comparable.
        const auto records = [](const TUniversalObject* o) {
            TMemoryStream s;
            if (o->Props())
                o->Props()->SaveTo_Stream(s, 17);
            if (o->ShortProps())
                o->ShortProps()->SaveTo_Stream(s, 17);
            if (o->Refs())
                o->Refs()->SaveTo_Stream(s, 17);
            return s.Bytes();
        };
        EXPECT_EQ(records(x), records(y)) << x->GetName().toStdString();
        const bool xHas = x->ChildList() && x->ChildList()->Count() > 0;
        // Level 1 is the last one a limited copy takes, so the copy must end here even when the
        // source goes on. An empty child list counts as no children.
        if (Levels == 1) {
            EXPECT_FALSE(y->ChildList() && y->ChildList()->Count() > 0) << y->GetName().toStdString();
        } else if (xHas) {
            ASSERT_TRUE(y->ChildList());
            // 0 means no limit and must stay 0 on the way down. A limit counts down instead: 3
            // becomes 2 for the children and 1 for the grandchildren, where the recursion ends.
            ExpectSameTree(*x->ChildList(), *y->ChildList(), Levels == 0 ? 0 : Levels - 1);
        }
    }
}

// Fills all three property lists and the sort order with values derived from the seed, so two
// objects with different seeds can't be mistaken for each other. Seed 3 gives the number 3, "Text
// 3", 1.5, the reference "R3" and sort order 3.
void GiveValues(TUniversalObject* o, int seed)
{
    o->SetShortValue_LongInt(5010, seed);
    o->SetShortValue_Text(5011, QStringLiteral("Text %1").arg(seed));
    o->SetShortValue_Double(5012, seed * 0.5);
    auto* def =
        dynamic_cast<TPr_Double*>(o->PreparePropertyList()->NewItem(-1, QStringLiteral("Länge"), pkDouble));
    def->SetAllValuesWithDouble(seed, 0, 1000);
    auto refs = std::make_unique<TPropertyList_Short>(o);
    dynamic_cast<TPr_Text_Short*>(refs->NewItem(nullptr, pkText))
        ->SetValue_Text(QStringLiteral("R%1").arg(seed));
    // The finished list is moved in, so the object owns it from here on and refs is empty.
    o->SetRefs(std::move(refs));
    o->SetSortOrder(seed);
}
} // namespace

TEST_F(UniversalListTest, AssignDeepCopiesEachLevelAndStaysIndependent)
{
    BuildTree();
    int seed = 1;
    // Seeds follow the order of this list: A 1, B1 2, C 3, B2 4, D 5. The value 3 expected of C
    // further down comes from here.
    for (TUniversalObject* o : {a, b1, c, b2, d})
        GiveValues(o, seed++);

    // 0 copies the whole tree, 1 the top level alone, 2 adds the children. 3 reaches C, the
    // deepest object, and so gives the same tree as 0.
    for (std::uint16_t level : {0, 1, 2, 3}) {
        TUniversalList copy;
        copy.Assign(&top, false, true, level, false);
        ExpectSameTree(top, copy, level);
        if (level == 2) {
            // Children but no grandchildren.
            const TUniversalObject* copiedB1 = *(*copy.begin())->ChildList()->begin();
            EXPECT_FALSE(copiedB1->ChildList() && copiedB1->ChildList()->Count() > 0);
        }
        if (level == 0) {
            // Type 30 occurs once in the tree, so this finds the copy of C and nothing else.
            TUniversalObject* copiedC = copy.SearchObjectByTypID(30, false);
            ASSERT_TRUE(copiedC);
            EXPECT_NE(copiedC, c);
            // Changes a value and the name in the copy. If the two trees shared a property list or
            // an object, the original C would show 99 or the new name.
            copiedC->SetShortValue_LongInt(5010, 99);
            copiedC->SetName(QStringLiteral("anders"));
            std::int32_t value = 0;
            c->GetShortValue_LongInt(5010, value);
            EXPECT_EQ(value, 3);
            EXPECT_EQ(c->GetName(), QStringLiteral("C"));
        }
    }

    TUniversalList flat;
    // With the second argument true the copy stays on the top level: A and D without their
    // children, so 2 objects in the whole tree.
    flat.Assign(&top, true, true, 0, false);
    EXPECT_EQ(flat.CountOfAllObjects(), 2);
    // The last argument true appends instead of replacing: the 2 items already there plus A and D
    // again make 4.
    flat.Assign(&top, true, false, 0, true);
    EXPECT_EQ(flat.Count(), 4);
}

TEST_F(UniversalListTest, NewItemsCountDownFromMinusTwo)
{
    EXPECT_EQ(top.NewItem(nullptr, 1, QString())->GetID(), -2);
    TUniversalObject* second = top.NewItem(nullptr, 1, QString());
    EXPECT_EQ(second->GetID(), -3);
    EXPECT_EQ(second->GetID2(), 0);
    EXPECT_EQ(second->GetParentList(), &top);

    // New items of a child list take their ID from the top list.
    TUniversalObject* child = second->PrepareChildList()->NewItem(nullptr, 2, QString());
    // The numbering runs through the whole tree: a child list that counted for itself would start
    // at -2 again and repeat an ID of the top list.
    EXPECT_EQ(child->GetID(), -4);
    EXPECT_EQ(child->GetParentID(), -3);
}

// The next free ID belongs to the highest ID2 in the tree: it is the lowest ID found with that
// ID2, minus one. An empty list answers -2 with ID2 0. At the lower end of the ID range the ID
// starts again at -1 with ID2 raised by one.
TEST_F(UniversalListTest, FindNextFreeIDExamplesAndTheEndOfTheRange)
{
    std::int32_t id = 0;
    std::uint8_t id2 = 0;
    top.FindNextFreeID(id, id2);
    EXPECT_EQ(id, -2);
    EXPECT_EQ(id2, 0);

    top.NewItem(7, 1, 0, QString());
    top.NewItem(-9, 0, 0, QString());
    top.FindNextFreeID(id, id2);
    // The highest ID2 is 1, and 7 is the lowest ID that has it, hence 6. The item -9 is lower but
    // has ID2 0 and plays no part.
    EXPECT_EQ(id, 6);
    EXPECT_EQ(id2, 1);

    TUniversalList low;
    // Two above the smallest 32-bit number. Counting down is already given up here: the answer is
    // -1 with ID2 4 instead of -2147483647 with ID2 3.
    low.NewItem(-2147483646, 3, 0, QString());
    low.FindNextFreeID(id, id2);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(id2, 4);
    // The smallest 32-bit number itself, where subtracting one would overflow. The same step to
    // the next ID2 is taken, from 4 to 5.
    low.NewItem(std::numeric_limits<std::int32_t>::min(), 4, 0, QString());
    low.FindNextFreeID(id, id2);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(id2, 5);

    TUniversalList full;
    // ID2 is a byte, so 255 can't be raised. With the ID range used up as well there is no free
    // pair left, and the call throws rather than hand out one in use.
    full.NewItem(-2147483646, 255, 0, QString());
    EXPECT_THROW(full.FindNextFreeID(id, id2), ETravikError);

    TUniversalList types;
    EXPECT_EQ(types.FindNextFreeTypID(), -2);
    types.NewItem(1, 0, -7, QString());
    // Type IDs follow the same countdown without a second number: below -7 comes -8, and an empty
    // list starts at -2.
    EXPECT_EQ(types.FindNextFreeTypID(), -8);
}

TEST_F(UniversalListTest, CapacityGrowsAndShrinksByTheLibraryRule)
{
    std::vector<int> capacities;
    for (int i = 0; i < 33; ++i) {
        top.NewItem(i, 0, 0, QString());
        // Notes a capacity only when it differs from the last one, so the vector holds the growth
        // steps and not 33 entries.
        if (capacities.empty() || capacities.back() != top.Capacity())
            capacities.push_back(top.Capacity());
    }
    // Steps of 4 up to 16, then of 8. 33 items are needed to see the last step, because the 33rd
    // no longer fits into 32.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 16, 24, 32, 40}));

    TUniversalList ten;
    ten.ReserveCapacity(10);
    EXPECT_EQ(ten.Capacity(), 10);
    ten.ClearListOnly();
    // Clearing gives memory back in steps rather than at once: a capacity of 10 falls to 4, and a
    // capacity of 1 to 0.
    EXPECT_EQ(ten.Capacity(), 4);
    TUniversalList one;
    one.ReserveCapacity(1);
    one.ClearListOnly();
    EXPECT_EQ(one.Capacity(), 0);
}

TEST_F(UniversalListTest, InsertAtTheEndAndBeyond)
{
    top.NewItem(1, 0, 0, QStringLiteral("a"));
    auto item = std::make_unique<TUniversalObject>(2, 0, 0, 0, 0, QStringLiteral("b"), nullptr);
    // Taken before the move, since item is empty afterwards and the test still has to recognise
    // the object.
    TUniversalObject* raw = item.get();
    // An index equal to the count appends. It is the largest index allowed.
    EXPECT_TRUE(top.Insert(1, std::move(item)));
    EXPECT_EQ(top[1], raw);
    EXPECT_EQ(raw->GetParentList(), &top);
    // With 2 items, index 3 would leave a gap. The call returns false and reports one message
    // instead of throwing.
    EXPECT_FALSE(top.Insert(3, std::make_unique<TUniversalObject>(3, 0, 0, 0, 0, QString(), nullptr)));
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(
        top.Insert(0, std::make_unique<TUniversalObject>(4, 0, 0, 0, 0, QStringLiteral("c"), nullptr)));
    EXPECT_EQ(Names(top), (QStringList{"c", "a", "b"}));
    // Inserting at the front moves the later items, so b, put in at index 1, now answers 2.
    EXPECT_EQ(raw->GetListIndex(), 2);
}

TEST_F(UniversalListTest, ReferenceListsNeverFreeTheirObjects)
{
    BuildTree();
    {
        TUniversalRefList owners;
        EXPECT_TRUE(TUniversalList::GetParentOfParent_ObjectList(c, &owners, false));
        // C hangs below B1 and B1 below A. With false the nearest owner comes first, with true the
        // topmost one. The second call starts the list afresh, otherwise it would hold four names.
        EXPECT_EQ(Names(owners), (QStringList{"B1", "A"}));
        EXPECT_TRUE(TUniversalList::GetParentOfParent_ObjectList(c, &owners, true));
        EXPECT_EQ(Names(owners), (QStringList{"A", "B1"}));
        // A reference list can't take over ownership, so an object handed in as a unique_ptr is
        // refused with an exception.
        EXPECT_THROW(owners.Add(std::make_unique<TUniversalObject>(0, 0, 0, 0, 0, QString(), nullptr)),
                     ETravikError);
        EXPECT_TRUE(owners.Delete(0));
        // After the deletion B1 stands at index 0. Extract gives back null because the list has no
        // ownership to hand over.
        EXPECT_EQ(owners.Extract(0), nullptr);
    }
    // The owners are still alive (the sanitizers see any use after free).
    EXPECT_EQ(a->GetName(), QStringLiteral("A"));
    EXPECT_EQ(b1->GetName(), QStringLiteral("B1"));
    // The object already belongs to this list; a second entry for it would mean freeing it twice.
    EXPECT_THROW(top.Add(a, false), ETravikError);
    TUniversalList owning;
    // The owners belong to the tree, so a list that frees its items is refused as the target. The
    // answer is false, not an exception.
    EXPECT_FALSE(TUniversalList::GetParentOfParent_ObjectList(c, &owning, false));
}

// The one-pass removal leaves the list as deleting the same items one by one does: order, list
// indices and capacity; a reference list only forgets, and a throwing test changes nothing.
TEST_F(UniversalListTest, DeleteIfMatchesDeletingOneByOne)
{
    // The numbers 0 to 22 give 8 items of type 7 (0, 3, 6 up to 21) and 15 of type 8. Both lists
    // are filled alike, so any difference later comes from the way of deleting.
    const auto fill = [](TUniversalList& List) {
        for (int i = 0; i < 23; ++i)
            List.NewItem(nullptr, i % 3 == 0 ? 7 : 8, QString::number(i));
    };
    TUniversalList einzeln;
    TUniversalList gesamt;
    fill(einzeln);
    fill(gesamt);
    // Goes backwards so that a deletion moves only items that have been looked at already.
    for (int i = einzeln.Count() - 1; i >= 0; --i) {
        if (einzeln[i]->GetTypID() == 7) {
            EXPECT_TRUE(einzeln.Delete(i));
        }
    }
    EXPECT_EQ(gesamt.DeleteIf([](const TUniversalObject* o) { return o->GetTypID() == 7; }), 8);
    EXPECT_EQ(Names(gesamt), Names(einzeln));
    EXPECT_EQ(gesamt.Capacity(), einzeln.Capacity());
    // Checks the index stored in each item, which goes stale if the remaining items are moved up
    // without being renumbered.
    for (int i = 0; i < gesamt.Count(); ++i)
        EXPECT_EQ(gesamt[i]->InternListIndex(), einzeln[i]->InternListIndex());
    EXPECT_EQ(gesamt.DeleteIf([](const TUniversalObject*) { return false; }), 0);
    EXPECT_EQ(gesamt.Count(), 15);

    int gefragt = 0;
    EXPECT_THROW(gesamt.DeleteIf([&](const TUniversalObject*) -> bool {
        // Two items have been accepted for deletion when the third call throws. Both must still be
        // there afterwards, so nothing may be removed or moved before all items have been asked.
        if (++gefragt == 3)
            throw ETravikError(QStringLiteral("Abbruch"));
        return true;
    }),
                 ETravikError);
    EXPECT_EQ(Names(gesamt), Names(einzeln));

    BuildTree();
    {
        TUniversalRefList verweise;
        verweise.Add(a);
        verweise.Add(d);
        // The reference list drops its entry for A while the tree keeps the object; reading its
        // name afterwards shows that it is still alive.
        EXPECT_EQ(verweise.DeleteIf([&](const TUniversalObject* o) { return o == a; }), 1);
        EXPECT_EQ(Names(verweise), QStringList{"D"});
    }
    EXPECT_EQ(a->GetName(), QStringLiteral("A"));
}

TEST_F(UniversalListTest, AssignOfNothingIsTheListsDeletion)
{
    BuildTree();
    // Assigning null removes the item from its list, which leaves A alone. The pointer d is not
    // used again in this test.
    top.AssignItem(d, nullptr, false, false, 0);
    EXPECT_EQ(Names(top), (QStringList{"A"}));
    TUniversalObject* copy = top.NewItem(nullptr, 0, QString());
    top.AssignItem(copy, a, true, true, 0);
    EXPECT_EQ(copy->GetName(), QStringLiteral("A"));
    // The copy brings A's whole subtree along: B1, C and B2.
    EXPECT_EQ(copy->ChildList()->CountOfAllObjects(), 3);
}

TEST_F(UniversalListTest, SearchesWalkTheTreeInPreOrder)
{
    BuildTree();
    // Gives C a parent ID that doesn't fit its place in the tree. The search by parent compares
    // the stored ID and so fails to find C below B1 until the ID is put right.
    c->SetParentID(77);
    // B1 and B2 both have type 20. The walk reaches B1 first, and the first hit wins.
    EXPECT_EQ(top.SearchObjectByTypID(20, false), b1);
    // True limits the search to the list itself, where A and D both have type 10.
    EXPECT_EQ(top.SearchObjectByTypID(20, true), nullptr);
    EXPECT_EQ(top.SearchObjectByParent(b1->GetID(), 0, 30, false), nullptr);
    c->SetParentID(b1->GetID());
    EXPECT_EQ(top.SearchObjectByParent(b1->GetID(), 0, 30, false), c);
    EXPECT_EQ(top.SearchObjectByParent(b1->GetID(), 0, 31, false), nullptr);
    // The last argument true ignores upper and lower case, so "c" finds C. The same spelling finds
    // nothing in the search by name below, where that argument is false.
    EXPECT_EQ(top.SearchObjectByNameAndParentID(QStringLiteral("c"), b1->GetID(), false, true), c);
    EXPECT_EQ(top.SearchObjectByNameAndParentID(QStringLiteral("c"), a->GetID(), false, true), nullptr);
    EXPECT_EQ(top.SearchObjectByName(QStringLiteral("c"), false, false), nullptr);
    EXPECT_EQ(top.SearchObject(c->GetID(), 0, 30, false), c);
    EXPECT_EQ(top.IndexOfName(QStringLiteral("d")), 1);
    EXPECT_EQ(top.NameOfTypID(30, false), QStringLiteral("C"));
    EXPECT_EQ(top.TypIDOfName(QStringLiteral("B2"), false), 20);
    // -1 stands for not found: B2 is not on the top level, and true keeps the search there.
    EXPECT_EQ(top.TypIDOfName(QStringLiteral("B2"), true), -1);

    EXPECT_EQ(top.Remove(c->GetID(), 0, 30), 0);
    // Remove was called on the top list but reached C two levels below, which takes the tree from
    // 5 objects to 4.
    EXPECT_EQ(top.CountOfAllObjects(), 4);
}

TEST_F(UniversalListTest, UniqueNames)
{
    top.NewItem(1, 0, 0, QStringLiteral("Feld"));
    top.NewItem(2, 0, 0, QStringLiteral("Feld1"));
    // Feld and Feld1 are taken, so the first free number is 2.
    EXPECT_EQ(top.FindName_AlsEindeutig(QStringLiteral("Feld"), false, false, false),
              QStringLiteral("Feld2"));
    // With case respected, "feld" differs from both names and comes back unchanged. With case
    // ignored, as in the next check, it clashes with Feld and feld1 with Feld1, which leads to
    // feld2.
    EXPECT_EQ(top.FindName_AlsEindeutig(QStringLiteral("feld"), false, false, false), QStringLiteral("feld"));
    EXPECT_EQ(top.FindName_AlsEindeutig(QStringLiteral("feld"), false, true, false), QStringLiteral("feld2"));
    TUniversalList empty;
    // The last argument true asks for a number even though the name is free.
    EXPECT_EQ(empty.FindName_AlsEindeutig(QStringLiteral("Feld"), false, false, true),
              QStringLiteral("Feld1"));
    // An empty name stays empty; no number is appended to it.
    EXPECT_EQ(empty.FindName_AlsEindeutig(QString(), false, false, true), QString());
}

TEST_F(UniversalListTest, ShellSortRules)
{
    for (const char* name : {"b", "a", "b"})
        top.NewItem(0, 0, 0, QString::fromLatin1(name));
    // Remembers the two equal items by address, since their names can't tell them apart after
    // sorting.
    TUniversalObject* firstB = top[0];
    TUniversalObject* secondB = top[2];
    top.AlphaSort(true, true);
    EXPECT_EQ(Names(top), (QStringList{"a", "b", "b"}));
    // Sorted upwards, these two equal names keep their order: the first b still comes before the
    // second.
    EXPECT_EQ(top[1], firstB);

    // Descending: equal names change places too.
    TUniversalList two;
    two.NewItem(1, 0, 0, QStringLiteral("x"));
    two.NewItem(2, 0, 0, QStringLiteral("x"));
    two.AlphaSort(false, true);
    // The items compare as equal, yet the descending sort swaps them, so ID 2 comes first. The
    // descending sort by sort order below swaps them back, so callers can't rely on equal items
    // staying in place.
    EXPECT_EQ(two[0]->GetID(), 2);
    two.SortOrderSort(true, false);
    EXPECT_EQ(two[0]->GetID(), 1);

    const std::vector<TUniversalObject*> before(top.begin(), top.end());
    // A comparison that never asks for a swap must leave the order exactly as it was, which the
    // saved pointers prove.
    top.CustomSort([](const TUniversalObject*, const TUniversalObject*, int) { return false; }, false, 0);
    EXPECT_EQ(std::vector<TUniversalObject*>(top.begin(), top.end()), before);
    // Sorting keeps the remembered positions.
    EXPECT_EQ(secondB->GetListIndex(), 2);
    EXPECT_EQ(firstB->InternListIndex(), 1);

    // Child lists are sorted first, unless only one level is asked for.
    TUniversalObject* parent = top[0];
    parent->PrepareChildList()->NewItem(0, 0, 0, QStringLiteral("z"))->SetSortOrder(2);
    parent->ChildList()->NewItem(0, 0, 0, QStringLiteral("y"))->SetSortOrder(1);
    top.SortOrderSort(true, true);
    // The first argument true sorts the top list alone, so the children stay in the order of their
    // creation. With false they are sorted by 1 and 2, which puts y before z.
    EXPECT_EQ(Names(*parent->ChildList()), (QStringList{"z", "y"}));
    top.SortOrderSort(false, true);
    EXPECT_EQ(Names(*parent->ChildList()), (QStringList{"y", "z"}));
}

TEST_F(UniversalListTest, RefSortOrdersByReferenceValues)
{
    // ID and reference value are the same number, so the IDs show after sorting which value stands
    // where.
    for (int value : {3, 1, 2}) {
        TUniversalObject* o = top.NewItem(value, 0, 0, QString());
        auto refs = std::make_unique<TPropertyList_Short>(o);
        dynamic_cast<TPr_LongInt_Short*>(refs->NewItem(nullptr, pkLongInt))->SetValue_LongInt(value);
        o->SetRefs(std::move(refs));
    }
    top.NewItem(0, 0, 0, QStringLiteral("ohne"));
    top.RefSort(true);
    // An object without references sorts before those with any, so the values 1, 2 and 3 follow at
    // the indices 1 to 3.
    EXPECT_EQ(top[0]->GetName(), QStringLiteral("ohne"));
    EXPECT_EQ(top[1]->GetID(), 1);
    EXPECT_EQ(top[3]->GetID(), 3);

    // The key is a list without an owning object; it only carries the values to look for.
    TPropertyList_Short key(nullptr);
    dynamic_cast<TPr_LongInt_Short*>(key.NewItem(nullptr, pkLongInt))->SetValue_LongInt(2);
    EXPECT_EQ(top.SearchObjectByRef(&key, true)->GetID(), 2);
    TPropertyList_Short emptyKey(nullptr);
    // An empty key finds nothing, not even the object that has no references itself.
    EXPECT_EQ(top.SearchObjectByRef(&emptyKey, true), nullptr);
}

TEST_F(UniversalListTest, NameExampleSearchWithWildcardOptions)
{
    // Names chosen so that the options make a difference: "Fläche" is also part of the first name
    // in lower case, and "DACH" differs from the others by case.
    for (const char* name : {"Dachfläche Nord", "Dachfenster", "Fläche", "DACH"})
        top.NewItem(0, 0, 0, QString::fromUtf8(name));
    top[3]->SetObjectStatus_AsInteger(1); // an object of the other kind (bit 0)

    struct Case
    {
        const char* pattern;
        int options;
        QStringList hits;
    };
    // Which objects take part depends on bit 0, compared with that of the search object. All
    // patterns below leave it clear, so own means the first three names and other means DACH.
    const int own = 1 << 5;
    const int other = 1 << 6;
    // Bit 1 respects case, bit 2 demands the whole name and bit 3 turns on the wildcards. For
    // example "ch*fl*he" matches inside "Dachfläche Nord", but with bit 2 as well the name would
    // have to begin with "ch". The patterns "*" and "*.*" match everything even without bit 3, and
    // with neither own nor other nothing is found.
    const std::vector<Case> cases = {
        {"*", own, {"Dachfläche Nord", "Dachfenster", "Fläche"}},
        {"*.*", own | other, {"Dachfläche Nord", "Dachfenster", "Fläche", "DACH"}},
        {"dach", own | other, {"Dachfläche Nord", "Dachfenster", "DACH"}},
        {"dach", own | other | (1 << 1), {}},
        {"Dach", own | (1 << 1), {"Dachfläche Nord", "Dachfenster"}},
        {"dach", other | (1 << 2), {"DACH"}},
        {"fläche", own | (1 << 2), {"Fläche"}},
        {"d?ch*nord", own | (1 << 3), {"Dachfläche Nord"}},
        {"d?ch*nord", own, {}},
        {"ch*fl*he", own | (1 << 3), {"Dachfläche Nord"}},
        {"ch*fl*he", own | (1 << 3) | (1 << 2), {}},
        {"dach*ster", own | (1 << 3) | (1 << 2), {"Dachfenster"}},
        {"fläche", 0, {}},
    };
    for (const Case& c : cases) {
        TUniversalObject search(0, 0, 0, 0, 0, QString::fromUtf8(c.pattern), nullptr);
        // The options travel in the status of the search object, next to the pattern in its name.
        search.SetObjectStatus_AsInteger(c.options);
        TUniversalList results;
        // Starts at 2 to show that the search adds its hits to the count and doesn't reset it.
        int count = 2;
        const bool found = top.SearchNameEx(&search, &results, count, 7, 1234);
        EXPECT_EQ(Names(results), c.hits) << c.pattern << " " << c.options;
        EXPECT_EQ(found, !c.hits.isEmpty());
        EXPECT_EQ(count, 2 + c.hits.size());
        for (const TUniversalObject* hit : results) {
            // The last two arguments of the search are written into the hits, as their selected
            // index and their type.
            EXPECT_EQ(hit->GetSelectedIndex(), 7);
            EXPECT_EQ(hit->GetTypID(), 1234);
        }
    }
}

TEST_F(UniversalListTest, ReferenceExampleSearchComparesSwitchedPositions)
{
    // Gives an object two reference values, a number at position 1 and a text at position 2.
    const auto withRefs = [](TUniversalObject* o, int first, const QString& second) {
        auto refs = std::make_unique<TPropertyList_Short>(o);
        dynamic_cast<TPr_LongInt_Short*>(refs->NewItem(nullptr, pkLongInt))->SetValue_LongInt(first);
        dynamic_cast<TPr_Text_Short*>(refs->NewItem(nullptr, pkText))->SetValue_Text(second);
        o->SetRefs(std::move(refs));
    };
    withRefs(top.NewItem(1, 0, 0, QStringLiteral("eins")), 5, QStringLiteral("x"));
    withRefs(top.NewItem(2, 0, 0, QStringLiteral("zwei")), 5, QStringLiteral("y"));
    withRefs(top.NewItem(3, 0, 0, QStringLiteral("drei")), 6, QStringLiteral("y"));

    TUniversalObject search(0, 0, 0, 0, 0, QString(), nullptr);
    withRefs(&search, 5, QStringLiteral("y"));
    auto* props = search.PreparePropertyList();
    // The property ID names a reference position, and the value true switches its comparison on.
    // Here only position 1, the number, counts.
    dynamic_cast<TPr_Boolean*>(props->NewItem(1, QString(), pkBoolean))->SetValue_Boolean(true);
    props->NewItem(2, QString(), pkBoolean); // the text position is not compared

    TUniversalList results;
    int count = 0;
    EXPECT_TRUE(top.SearchRefEx(&search, &results, count, 0, 0));
    // Both have the number 5. The text x of "eins" differs from the y searched for, but that
    // position is switched off.
    EXPECT_EQ(Names(results), (QStringList{"eins", "zwei"}));
    // Bit 8 turns the result round: now the objects that differ in a compared position are hits,
    // which leaves the one with 6.
    search.SetObjectStatus_AsInteger(1 << 8);
    TUniversalList differing;
    EXPECT_TRUE(top.SearchRefEx(&search, &differing, count, 3, 99));
    EXPECT_EQ(Names(differing), (QStringList{"drei"}));
    EXPECT_EQ(differing[0]->GetTypID(), 99);
    // The counter runs on over both searches: 2 hits and then 1.
    EXPECT_EQ(count, 3);
}

TEST_F(UniversalListTest, EnumItemsWalkOrder)
{
    BuildTree();
    // The lists are spread so that the walk meets several shapes: A has references, B1 has long
    // and short properties, and C, B2 and D have none of them.
    a->SetRefs(std::make_unique<TPropertyList_Short>(a));
    a->Refs()->NewItem(nullptr, pkBoolean);
    b1->PreparePropertyList()->NewItem(1, QString(), pkText);
    b1->PreparePropertyListShort()->NewItem(nullptr, pkText);
    QStringList walk;
    top.EnumItems(
        [&](TUniDataDef def, TUniversalList*, TUniversalObject* uo, TPropertyList*, TPropertyList_Short*,
            TCustomPropertyObject*, QString*) {
            const char* names[] = {"LS", "LE", "OS", "OE", "RS", "RE", "PS",
                                   "PE", "P",  "p",  "SS", "SE", "S",  "s"};
            // The enum value is the index into names, so the entries must stand in the order of
            // TUniDataDef. The calls for the top list have no object, which is why its LS and LE
            // appear without a name.
            walk << QString::fromLatin1(names[def]) + (uo ? uo->GetName() : QString());
        },
        true, true, nullptr);
    // Within an object come references, long properties, short properties and then the child list,
    // all between OS and OE. A reference list is reported as RS and RE around the steps of a short
    // list. Lists that don't exist leave no trace, as with C.
    EXPECT_EQ(walk.join(' '),
              QStringLiteral("LS OSA RSA SSA SA sA SEA REA LSA OSB1 PSB1 PB1 pB1 PEB1 SSB1 SB1 sB1 SEB1 "
                             "LSB1 OSC OEC LEB1 OEB1 OSB2 OEB2 LEA OEA OSD OED LE"));

    QStringList flat;
    top.EnumItems(
        [&](TUniDataDef def, TUniversalList*, TUniversalObject* uo, TPropertyList*, TPropertyList_Short*,
            TCustomPropertyObject*, QString*) {
            if (def == udd_UniObject_Start)
                flat << uo->GetName();
        },
        false, false, nullptr);
    // Without descending, the walk reports the top level only.
    EXPECT_EQ(flat, (QStringList{"A", "D"}));
}

TEST_F(UniversalListTest, NavigationFollowsThePreOrder)
{
    BuildTree();
    QStringList forward;
    for (TUniversalObject* o = a; o; o = o->GetNext())
        forward << o->GetName();
    EXPECT_EQ(forward, (QStringList{"A", "B1", "C", "B2", "D"}));
    QStringList backward;
    for (TUniversalObject* o = d; o; o = o->GetPrev())
        backward << o->GetName();
    // The exact reverse of the forward walk: from D it goes to the deepest last object below A,
    // not to A itself.
    EXPECT_EQ(backward, (QStringList{"D", "B2", "C", "B1", "A"}));
    // C has no sibling, so the search climbs to B1 and takes its next sibling. B2 is the last
    // child of A and therefore leads to D.
    EXPECT_EQ(c->GetNextSiblingEx(), b2);
    EXPECT_EQ(b2->GetNextSiblingEx(), d);
    EXPECT_EQ(d->GetNext(), nullptr);
    EXPECT_EQ(b2->GetFirstSibling(), b1);
    EXPECT_EQ(b1->GetLastSibling(), b2);
    EXPECT_EQ(a->GetLastChild(), b2);

    // Clears the status left over from building the tree, so that the new name makes C the only
    // changed object.
    for (TUniversalObject* o : {a, b1, c, b2, d})
        o->ResetStatus(false);
    c->SetName(QStringLiteral("C*"));
    EXPECT_EQ(a->GetNext(stObjectChanged), c);
    EXPECT_EQ(d->GetPrev(stObjectChanged), c);
    // Only siblings are asked here: B2 is unchanged, and the changed C lies on another level.
    EXPECT_EQ(b1->GetNextSibling(stObjectChanged), nullptr);
    const auto byType = [](const TUniversalObject* o, const void* value) {
        return o->GetTypID() == *static_cast<const int*>(value);
    };
    // Handed over as an untyped pointer that byType reads back as an int, so it has to be an int
    // and has to outlive the call.
    const int ten = 10;
    EXPECT_EQ(a->GetNext(byType, &ten), d);
    EXPECT_EQ(c->IsObjectOneChild(a), true);
    EXPECT_EQ(d->IsObjectOneChild(a), false);
}

TEST_F(UniversalListTest, SearchNextWalkWithDeletedLast)
{
    BuildTree();
    b1->SetStatus_Deleted(true);
    top.InitializeSearchNext(stAll, orDeletedLast);
    QStringList order;
    while (TUniversalObject* o = top.GetNextObject())
        order << o->GetName();
    // B1 moves to the end because it is deleted. Its child C is not deleted and keeps its place in
    // the normal order.
    EXPECT_EQ(order, (QStringList{"A", "C", "B2", "D", "B1"}));

    top.InitializeSearchNext(stAll, orNormal);
    EXPECT_EQ(top.GetNextObject(), a);
    // Works from the object delivered last: after A it passes over B1, C and B2, so D comes next.
    // Null then marks the end of the walk.
    top.SkipChildObjects();
    EXPECT_EQ(top.GetNextObject(), d);
    EXPECT_EQ(top.GetNextObject(), nullptr);
}

TEST_F(UniversalListTest, StatisticsAndLevels)
{
    BuildTree();
    for (TUniversalObject* o : {a, b1, c, b2, d})
        o->ResetStatus(false);
    // The positive ID makes A count as no longer new. The other objects keep their negative IDs
    // and count as new although their status has been reset.
    a->SetID(5);
    b1->SetStatus_Deleted(true);
    b2->SetName(QStringLiteral("B2'"));
    int all, isNew, changed, deleted, onlyNew, onlyChanged, onlyDeleted, deletedChildren;
    top.CountOfAllObjectStatus(all, isNew, changed, deleted, onlyNew, onlyChanged, onlyDeleted,
                               deletedChildren, false);
    // C lies below the deleted B1, so it is left out of this total and counted under
    // deletedChildren alone.
    EXPECT_EQ(all, 4);
    EXPECT_EQ(isNew, 3);           // B1, B2, D
    EXPECT_EQ(changed, 3);         // A, B1, B2
    EXPECT_EQ(deleted, 1);         // B1
    // The three "only" counts put each counted object into one group, so 2 + 1 + 1 gives the total
    // of 4. Deleted comes before new, as B1 shows, and new before changed, as B2 shows.
    EXPECT_EQ(onlyNew, 2);         // B2, D
    EXPECT_EQ(onlyChanged, 1);     // A
    EXPECT_EQ(onlyDeleted, 1);     // B1
    EXPECT_EQ(deletedChildren, 1); // C

    // Levels count from 1: A and D are on level 1, B1 and B2 on level 2 and C on level 3.
    EXPECT_EQ(top.Level(), 1);
    EXPECT_EQ(b1->ChildList()->Level(), 3);
    EXPECT_EQ(top.MaxLevel(), 3);
    EXPECT_EQ(b1->ChildList()->TopList(), &top);
    EXPECT_EQ(b1->ChildList()->TopItem(), a);
    EXPECT_EQ(top.CountOfAllObjects(), 5);
    // True looks into the child lists too. The deleted B1 is below A, so the top level by itself
    // reports nothing.
    EXPECT_TRUE(top.HasListChanges(stObjectToDelete, true));
    EXPECT_FALSE(top.HasListChanges(stObjectToDelete, false));
    EXPECT_TRUE(a->HasObjectChanges(stObjectToDelete, true, false));
    EXPECT_TRUE(d->HasObjectChanges(stObjectNew, false, false));

    c->SetLastUpdate(40000);
    // With the second argument true only A and D are looked at, which still have the date set on
    // creation. With false the later date of C is found.
    EXPECT_EQ(top.MaxItemDate(true, true), 36526.0);
    EXPECT_EQ(top.MaxItemDate(true, false), 40000.0);
    EXPECT_EQ(top.MaxItemDateByParent(b1->GetID()), 40000.0);
    EXPECT_EQ(TUniversalList().MaxItemDate(false, false), 0.0);

    TIntegerList types;
    top.GetAllTypID(&types, false);
    // Each type is listed once although 10 and 20 occur twice.
    EXPECT_EQ(types.Items(), (std::vector<std::int32_t>{10, 20, 30}));
}

TEST_F(UniversalListTest, AccessToChildren)
{
    BuildTree();
    // The children have no read right yet, so A counts as having none for akRead. With akAll the
    // rights are not asked, and the existing children are enough.
    EXPECT_FALSE(a->HasObjectChilds(akRead));
    EXPECT_TRUE(a->HasObjectChilds(akAll));
    // The access kind is the number of a bit in the security value. One child with that bit is
    // enough for A to have readable children.
    b2->SetSecurityValue(1 << akRead);
    EXPECT_TRUE(a->HasObjectChilds(akRead));
    AccessKindLimit = 0;
    // Lowering the limit to 0 makes the read bit of B2 count no longer, while the execute bit set
    // next still does.
    EXPECT_FALSE(a->HasObjectChilds(akRead));
    b2->SetSecurityValue(1 << akExecute);
    EXPECT_TRUE(a->HasObjectChilds(akExecute));
    // The limit is not part of the fixture and outlives the test, so it must not stay at 0. D has
    // no children at all, which even akAll can't change.
    AccessKindLimit = 8;
    EXPECT_FALSE(d->HasObjectChilds(akAll));
}

TEST_F(UniversalListTest, MoveIntoAnotherChildList)
{
    BuildTree();
    ASSERT_TRUE(TUniversalList::MoveObjectIntoOtherChildList(c, d->PrepareChildList()));
    EXPECT_EQ(c->GetParentList(), d->ChildList());
    // The move keeps the object and its ID but rewrites the parent ID to the new owner.
    EXPECT_EQ(c->GetParentID(), d->GetID());
    EXPECT_TRUE(c->GetStatus_Moved());
    // B1 lost its only child. Its child list remains as an empty list, and the flag has to follow
    // the count.
    EXPECT_FALSE(b1->GetChildsExists());
    EXPECT_TRUE(d->GetChildsExists());
    EXPECT_EQ(b1->ChildList()->Count(), 0);
    // C is already in this list, so there is nothing to move. A reference list is refused too,
    // since it couldn't own the object.
    EXPECT_FALSE(TUniversalList::MoveObjectIntoOtherChildList(c, d->ChildList()));
    TUniversalRefList refs;
    EXPECT_FALSE(TUniversalList::MoveObjectIntoOtherChildList(c, &refs));
}

TEST_F(UniversalListTest, AddAsNewItemsGivesNewIDsAndNames)
{
    BuildTree();
    GiveValues(b1, 4);
    // Clears the status of B1 and its properties, so the marks found on the copy come from the
    // copying.
    b1->ResetStatus(true);
    QStringList progress;
    TUniversalList* target = d->PrepareChildList();
    // Bit 0 set on the owner of the target list must show up on the copies as well.
    d->SetObjectStatus_AsInteger(1);
    target->AddAsNewItems(a->ChildList(), true, true, true, true, true, false,
                          [&](int, const QString& caption) { progress << caption; });
    // The callback runs once for each object, grandchildren included, before or while the names
    // still are those of the source.
    EXPECT_EQ(progress, (QStringList{"Bearbeite: B1", "Bearbeite: C", "Bearbeite: B2"}));
    ASSERT_EQ(target->Count(), 2);
    TUniversalObject* copy = target->GetItem(0);
    // The target list is empty, yet a number is added: B1 becomes B11, and C below it becomes C1.
    EXPECT_EQ(copy->GetName(), QStringLiteral("B11"));
    // The tree uses the IDs -2 to -6, so the first copy gets the next one below.
    EXPECT_EQ(copy->GetID(), -7);
    EXPECT_EQ(copy->GetParentID(), d->GetID());
    EXPECT_TRUE(copy->GetStatus_Changed());
    EXPECT_TRUE(copy->GetProperties_Loaded());
    EXPECT_EQ(copy->GetObjectStatus_AsInteger() & 1, 1);
    ASSERT_TRUE(copy->Props());
    EXPECT_EQ(copy->Props()->GetItem(0)->GetID(), -1);
    EXPECT_TRUE(copy->Props()->GetItem(0)->GetStatus_New());
    std::int32_t value = 0;
    EXPECT_TRUE(copy->GetShortValue_LongInt(5010, value));
    // Short properties keep their IDs when copied, so the value 4 from GiveValues is still found
    // under 5010.
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(copy->ShortProps()->GetItem(0)->GetStatus_Changed());
    ASSERT_TRUE(copy->ChildList());
    EXPECT_EQ(copy->ChildList()->GetItem(0)->GetName(), QStringLiteral("C1"));
}

TEST_F(UniversalListTest, CopyRetureItemsBuildsTheChainOfOwners)
{
    BuildTree();
    TUniversalList chain;
    EXPECT_TRUE(top.CopyRetureItems(c, false, &chain));
    // The copies are A, B1 and C, the path from the top to C. B2 belongs to A too but is not on
    // that path, so the copied A has one child.
    EXPECT_EQ(chain.CountOfAllObjects(), 3);
    EXPECT_EQ(chain[0]->GetName(), QStringLiteral("A"));
    EXPECT_EQ(chain[0]->ChildList()->Count(), 1);
    EXPECT_EQ(chain[0]->GetFirstChild()->GetFirstChild()->GetName(), QStringLiteral("C"));
}

TEST_F(UniversalListTest, ReplacementsMarkOnlyWhenAsked)
{
    BuildTree();
    for (TUniversalObject* o : {a, b1, c, b2, d})
        o->ResetStatus(false);
    EXPECT_TRUE(top.FindAndReplace_TypID(30, 31, false));
    EXPECT_EQ(c->GetTypID(), 31);
    // The last argument decides about the mark: the type is replaced, but the object doesn't count
    // as changed.
    EXPECT_FALSE(c->GetStatus_Changed());
    // Replacing a value by itself changes nothing and returns false, even though an object of type
    // 31 exists.
    EXPECT_FALSE(top.FindAndReplace_TypID(31, 31, true));
    // ID and ID2 are replaced as a pair: the old ID with 0 becomes 100 with 1.
    EXPECT_TRUE(top.FindAndReplace_ObjectID(c->GetID(), 100, 0, 1, true));
    EXPECT_EQ(c->GetID2(), 1);
    EXPECT_TRUE(c->GetStatus_Changed());
    EXPECT_TRUE(top.FindAndReplace_ParentID(a->GetID(), 0, 55, 0, false, false));
    EXPECT_EQ(b1->GetParentID(), 55);
    EXPECT_EQ(b2->GetParentID(), 55);
    // Applies to type 10 objects with sort order 0, which here are A and D. B1 has type 20 and
    // keeps its 0.
    EXPECT_TRUE(top.FindAndReplace_SortOrder(10, 0, 3, false));
    EXPECT_EQ(a->GetSortOrder(), 3);
    EXPECT_EQ(b1->GetSortOrder(), 0);
    c->SetShortValue_Boolean(9, true);
    // Renumbers short property 9 to 10 in objects of type 31, the type C received above.
    EXPECT_TRUE(top.FindAndReplace_ShortPropID(31, 9, 10, false, true));
    EXPECT_TRUE(c->FindShortProperty(10));
}

namespace {
// A typed record as the model builds them: no fields, accessors over property IDs.
class TTestHeader : public TUniObjectView
{
public:
    using TUniObjectView::TUniObjectView;
    // Reads from the object behind the view each time and keeps no copy, so two views on one
    // object agree.
    double GetDachneigung() const { return Double(7001); }
    // Can be const because the value is stored in the viewed object and the view itself doesn't
    // change.
    void SetDachneigung(double Value) const { SetDouble(7001, Value); }
    QString GetBezeichnung() const { return Text(7002); }
    void SetBezeichnung(const QString& Value) const { SetText(7002, Value); }
    // Looks for a child of type 20. Without one the result is an empty view that tests as false,
    // as with D below.
    TTestHeader FirstPart() const { return ChildOfType<TTestHeader>(20); }
};
} // namespace

TEST_F(UniversalListTest, TypedViewsKeepTheirStateInTheObject)
{
    BuildTree();
    TTestHeader header(a);
    // A value that was never set reads as 0 and needs no check beforehand.
    EXPECT_EQ(header.GetDachneigung(), 0.0);
    header.SetDachneigung(35.5);
    header.SetBezeichnung(QStringLiteral("Süddach"));
    // A second view made for the same object sees the value, so it was stored in A and not in
    // header.
    EXPECT_EQ(TTestHeader(a).GetDachneigung(), 35.5);
    EXPECT_EQ(header.GetBezeichnung(), QStringLiteral("Süddach"));
    EXPECT_EQ(header.FirstPart().Object(), b1);
    EXPECT_FALSE(TTestHeader(d).FirstPart());
    // A view without an object can be read too and gives 0.
    EXPECT_EQ(TTestHeader().GetDachneigung(), 0.0);
}

TEST_F(UniversalListTest, ShortValueAccessorsByID)
{
    TUniversalObject o(1, 0, 0, 0, 0, QString(), nullptr);
    TPropertyObject_Short* p = o.SetShortValue_LongInt(5010, 3);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PropertyKind(), pkLongInt);
    EXPECT_EQ(p->GetID(), 5010);
    // ID 5010 already belongs to a number. The setter for another kind returns null and leaves the
    // property alone, so the 3 is still there below.
    EXPECT_EQ(o.SetShortValue_Boolean(5010, true), nullptr);
    std::int32_t value = 0;
    EXPECT_EQ(o.GetShortValue_LongInt(5010, value), p);
    EXPECT_EQ(value, 3);
    double real = 7;
    EXPECT_EQ(o.GetShortValue_Double(5010, real), nullptr);
    // A getter of the wrong kind returns null and also sets its output to 0, so the 7 doesn't
    // survive. Callers must test the pointer to tell this from a stored 0.
    EXPECT_EQ(real, 0.0);

    auto* fixed = dynamic_cast<TPr_CharN_Short*>(o.PreparePropertyListShort()->NewItem(nullptr, pkChar20));
    fixed->SetID(6000);
    fixed->SetValue_CharN(QStringLiteral("kurz"));
    auto* link = dynamic_cast<TPr_Link_Short*>(o.ShortProps()->NewItem(nullptr, pkLink));
    link->SetID(6001);
    link->SetValue_Link(QStringLiteral("ziel"));
    QString text;
    // The text getter also reads fixed-length text and links, so a caller needs no separate access
    // for these kinds.
    EXPECT_TRUE(o.GetShortValue_Text(6000, text));
    EXPECT_EQ(text, QStringLiteral("kurz"));
    EXPECT_TRUE(o.GetShortValue_Text(6001, text));
    EXPECT_EQ(text, QStringLiteral("ziel"));

    // The byte value goes through the range check of its setter.
    EXPECT_TRUE(o.SetShortValue_Byte(6002, 200));
    std::uint8_t byte = 0;
    o.GetShortValue_Byte(6002, byte);
    EXPECT_EQ(byte, 200);
}

TEST_F(UniversalListTest, ObjectAssignReplacesReferencesAndCopiesStatus)
{
    TUniversalObject source(4, 1, 9, 0, 0, QStringLiteral("Quelle"), nullptr);
    source.SetStatus_Deleted(true);
    source.SetRefs(std::make_unique<TPropertyList_Short>(&source));
    source.Refs()->NewItem(nullptr, pkText);
    source.SetShortValue_Text(1, QStringLiteral("nicht kopiert"));
    TUniversalObject target(0, 0, 0, 0, 0, QString(), nullptr);
    // Target and source have different short properties, so it can be seen afterwards whose were
    // kept.
    target.SetShortValue_Text(2, QStringLiteral("bleibt"));
    // Clears the changed mark, so that the one expected below must come from Assign.
    target.ResetStatus(false);
    target.Assign(source, false, false, 0);
    EXPECT_EQ(target.GetName(), QStringLiteral("Quelle"));
    EXPECT_TRUE(target.GetStatus_Deleted());
    EXPECT_TRUE(target.GetStatus_Changed());
    ASSERT_TRUE(target.Refs());
    // References are replaced even when properties are not copied. The target gets records of its
    // own, not those of the source.
    EXPECT_EQ(target.Refs()->Count(), 1);
    EXPECT_NE(target.Refs()->GetItem(0), source.Refs()->GetItem(0));
    // The first flag false leaves the short properties alone: property 2 of the target stays,
    // property 1 of the source is not taken over.
    EXPECT_TRUE(target.FindShortProperty(2));
    EXPECT_FALSE(target.FindShortProperty(1));

    auto duplicate = source.DuplicateObject(false, true, true);
    EXPECT_TRUE(duplicate->FindShortProperty(1));
    // The duplicate belongs to no list yet; the returned pointer owns it.
    EXPECT_EQ(duplicate->GetParentList(), nullptr);
    EXPECT_EQ(source.GetSaveSize(),
              6 + 56 + source.Refs()->GetSaveSize() + source.ShortProps()->GetSaveSize());
}

TEST_F(UniversalListTest, CopiesWithinTheirOwnTreeEnd)
{
    BuildTree();
    // An object takes over its own child with children: the child is copied before it is freed.
    a->Assign(*b1, true, true, 0);
    EXPECT_EQ(a->GetName(), QStringLiteral("B1"));
    // The old children of A, B1 and B2, are replaced by the copy of C. The pointers b1, c and b2
    // are not used from here on, and the next step fetches the child anew.
    EXPECT_EQ(Names(*a->ChildList()), (QStringList{"C"}));

    // An object takes over its owner with children: no endless copying.
    TUniversalObject* copiedC = a->GetFirstChild();
    copiedC->Assign(*a, false, true, 0);
    EXPECT_EQ(copiedC->GetName(), QStringLiteral("B1"));
    // The copy shows A as it was before the call: a "B1" with one child C. Copying while the
    // target grows would go on for ever.
    EXPECT_EQ(Names(*copiedC->ChildList()), (QStringList{"C"}));

    // A list takes over a list below it, and itself.
    top.Assign(a->ChildList(), false, true, 0, false);
    // The source list lies below A, which the assignment replaces, so it must be read before the
    // old items are freed.
    EXPECT_EQ(Names(top), (QStringList{"B1"}));
    top.Assign(&top, false, true, 0, true);
    // Appending the list to itself takes the items present at the start: one "B1" with its C
    // becomes two, 4 objects in all.
    EXPECT_EQ(Names(top), (QStringList{"B1", "B1"}));

    // New items copied into a list below their source.
    TUniversalObject* first = top[0];
    first->ChildList()->AddAsNewItems(&top, false, true, true, false, false, false);
    // The list had C and receives copies of the two top items, hence 3.
    EXPECT_EQ(first->ChildList()->Count(), 3);
    // Each copied "B1" brings its C along: 4 objects before plus 4 copies.
    EXPECT_EQ(top.CountOfAllObjects(), 4 + 4);
}

namespace {
// FindNextFreeID's answer computed plainly over the tree.
std::pair<std::int32_t, std::uint8_t> WalkedNextFreeID(const TUniversalList& List)
{
    // 64 bits wide, so that subtracting one at the end can't overflow. The start values give -2
    // with ID2 0 for an empty tree.
    std::int64_t id = -1;
    std::uint8_t id2 = 0;
    std::function<void(const TUniversalList&)> visit = [&](const TUniversalList& list) {
        for (const TUniversalObject* o : list) {
            if (o->GetID2() == id2) {
                id = std::min<std::int64_t>(id, o->GetID());
            } else if (o->GetID2() > id2) {
                // A higher ID2 makes the IDs seen so far irrelevant, so the search for the lowest
                // one starts again here. For (-5, 0), (-3, 1), (-9, 0) the ID becomes -5, then -3,
                // and -9 is passed over; the answer is -4 with ID2 1.
                id = o->GetID();
                id2 = o->GetID2();
            }
            if (o->ChildList())
                visit(*o->ChildList());
        }
    };
    visit(List);
    // Has no step to the next ID2 at the end of the range. That suits the random test, which stays
    // close to zero.
    return {static_cast<std::int32_t>(id - 1), id2};
}
} // namespace

TEST_F(UniversalListTest, NextFreeIDFollowsEveryChangeOfTheTree)
{
    // Random edits of a tree; after each, every list answers what a walk over its tree gives.
    QRandomGenerator rng(53);
    std::vector<TUniversalList*> lists;
    const auto collect = [&]() {
        lists = {&top};
        // Must run by index: push_back may move the vector's storage while the loop is still
        // going. The appended lists are visited in turn, which reaches all levels without
        // recursion.
        for (std::size_t i = 0; i < lists.size(); ++i)
            for (TUniversalObject* o : *lists[i])
                if (o->ChildList())
                    lists.push_back(o->ChildList());
    };
    const auto anyList = [&]() { return lists[rng.bounded(static_cast<quint32>(lists.size()))]; };
    const auto anyObject = [&]() -> TUniversalObject* {
        TUniversalList* list = anyList();
        // Gives null when the chosen list is empty, which the caller has to expect.
        return list->Count() > 0 ? list->GetItem(static_cast<int>(rng.bounded(list->Count()))) : nullptr;
    };
    for (int step = 0; step < 600; ++step) {
        // The step before may have freed lists, so the pointers are gathered anew before one is
        // chosen.
        collect();
        TUniversalList* list = anyList();
        TUniversalObject* o = anyObject();
        // Without an object only an insertion is possible, so 0 is forced. That also gets the tree
        // started from its empty state.
        switch (o ? rng.bounded(10) : 0) {
        case 0:
        case 1: list->NewItem(nullptr, 1, QString()); break;
        case 2:
            // Sets ID and ID2 by hand from a small range, so that duplicates and changes of the
            // highest ID2 happen often.
            list->NewItem(-static_cast<std::int32_t>(rng.bounded(40)),
                          static_cast<std::uint8_t>(rng.bounded(3)), 1, QString());
            break;
        case 3: o->SetID(-static_cast<std::int32_t>(rng.bounded(60))); break;
        case 4: o->SetID2(static_cast<std::uint8_t>(rng.bounded(3))); break;
        case 5: o->PrepareChildList(); break;
        case 6: o->GetParentList()->Remove_Objekt(o); break;
        case 7:
            // The chosen list may lie below o itself. Moving o there would cut the branch off from
            // the tree and make it own itself, so such a pair is passed over.
            if (!o->ChildList() || !list->IsWithin(o->ChildList()))
                TUniversalList::MoveObjectIntoOtherChildList(o, list);
            break;
        // Removes about a quarter of the items with their subtrees, which can take away the lowest
        // ID or the highest ID2.
        case 8: list->DeleteIf([&](const TUniversalObject*) { return rng.bounded(4) == 0; }); break;
        default:
            if (rng.bounded(2) == 0) {
                o->FreeAndNilChildList();
            } else if (TUniversalObject* other = anyObject()) {
                o->Assign(*other, false, false, 0);
            }
            break;
        }
        // Needed a second time because the edit may have created or freed child lists.
        collect();
        for (const TUniversalList* l : lists) {
            std::int32_t id = 0;
            std::uint8_t id2 = 0;
            l->FindNextFreeID(id, id2);
            // Asks each list about its own subtree, not just the top list. The ASSERT stops at the
            // first wrong step, since the later ones would only repeat the error.
            ASSERT_EQ(std::make_pair(id, id2), WalkedNextFreeID(*l)) << "step " << step;
        }
    }
}
