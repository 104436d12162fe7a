/*
 * Checks the round trip of changed objects to a server and back. GetList_With_Changes copies them
 * into a flat save list whose entries point to their source objects, a faked answer gets server
 * infos and new IDs, and Update_SavedListFromServer merges it back through those pointers. The
 * merge remembers pairs of old and new IDs, which the Update_Saved... and After...ChangeUpdate
 * methods apply to other lists, so they have to run after it. The remaining tests cover dropping
 * entries that refer to unsaved things, and the rules by which fetched data replaces local data.
 */
#include "UniversalSaveList.h"
#include "PropertyTable.h"
#include "PropertyTestSupport.h"

#include <array>

using namespace UniObject;

namespace {
// Time stamps are doubles counted in days, so Day + 1 lies one day later and Second is the
// fraction 1/86400 of a day. Only the differences between stamps matter to the tests.
constexpr double Day = 45000.0;
constexpr double Second = 1.0 / 86400.0;

// Holds the local tree and pointers into it. The pointers stay null until BuildTree() runs, so a
// test that uses them has to call it first, and they are of use only while the objects are still
// in `local`. GoogleTest builds a new fixture for each test, so changes to the tree don't carry
// over.
class SaveListTest : public PropertyTest
{
protected:
    // Local tree: Projekt (-1) with the children Dach (-2) and Wand (-3); Lager (7) saved before.
    void BuildTree()
    {
        // A negative ID marks an object that has no server ID yet; the merge replaces it with a
        // positive one. The third argument is the type ID, which may be negative for the same
        // reason in other tests.
        projekt = local.NewItem(-1, 0, 100, QStringLiteral("Projekt"));
        dach = projekt->PrepareChildList()->NewItem(-2, 0, 200, QStringLiteral("Dach"));
        wand = projekt->ChildList()->NewItem(-3, 0, 200, QStringLiteral("Wand"));
        lager = local.NewItem(7, 0, 100, QStringLiteral("Lager"));
        // Clears the changed status, so Lager is left out of the save list. That is why four
        // objects give only three changes.
        lager->ResetStatus(true);
    }

    // The answer a server gives for a save list: the same objects, with its server infos.
    static std::unique_ptr<TUniversalList> AnswerFor(const TUniversalList& Sent)
    {
        // Copies the entries in the order they were sent. The tests overwrite IDs in the answer
        // before merging, so the position is what ties an answer to its save object: entry 0 of
        // the answer belongs to entry 0 of the save list.
        auto answer = std::make_unique<TUniversalList>();
        for (const TUniversalObject* o : Sent)
            answer->CopyItem(o, true, true, 0);
        return answer;
    }

    TUniversalList local;
    TUniversalObject* projekt = nullptr;
    TUniversalObject* dach = nullptr;
    TUniversalObject* wand = nullptr;
    TUniversalObject* lager = nullptr;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Extraction

TEST_F(SaveListTest, ChangesAreCopiedFlatUpToTheLimit)
{
    BuildTree();
    auto* text =
        dynamic_cast<TPr_Text*>(projekt->PreparePropertyList()->NewItem(-10, QStringLiteral("Name"), pkText));
    auto* saved = projekt->Props()->NewItem(11, QStringLiteral("Alt"), pkText);
    // Marks this property as unchanged. Projekt then holds a changed, an unchanged and an error
    // property, and only the first may reach the save list.
    saved->ResetStatus(false, false);
    projekt->Props()->NewError(1, 1, QString(), 0, 0, QString(), QString());
    projekt->PrepareRefList(nullptr);
    // The list is built with projekt as its owner and then handed over by std::move, so `refs` is
    // empty afterwards and the references have to be reached through projekt->Refs().
    auto refs = std::make_unique<TPropertyList_Short>(projekt);
    refs->NewItem(nullptr, pkText)->SetID(3);
    projekt->SetRefs(std::move(refs));
    projekt->SetServerInfo(siOverWriteNewerVersion);

    EXPECT_EQ(local.CalcListWithChanges(stAllChanging), 3);
    TUniversalSaveList save;
    // The last argument limits the number of copied objects, and 0 means no limit. With 1 only
    // Projekt is taken; the next call with 0 gives 3 and not 4, so the target list is emptied
    // before it is filled again.
    EXPECT_TRUE(local.GetList_With_Changes(&save, stAllChanging, 1));
    EXPECT_EQ(save.Count(), 1);

    EXPECT_TRUE(local.GetList_With_Changes(&save, stAllChanging, 0));
    ASSERT_EQ(save.Count(), 3);
    const auto* first = dynamic_cast<TUniversalSaveObject*>(save[0]);
    ASSERT_NE(first, nullptr);
    // Parents come before their children: Projekt, then Dach, then Wand. The copies carry no child
    // list, because each child is an entry of its own and would otherwise be sent twice.
    EXPECT_EQ(first->GetSourceObject(), projekt);
    EXPECT_EQ(dynamic_cast<TUniversalSaveObject*>(save[1])->GetSourceObject(), dach);
    EXPECT_EQ(dynamic_cast<TUniversalSaveObject*>(save[2])->GetSourceObject(), wand);
    EXPECT_EQ(save[1]->ChildList(), nullptr);
    // Only the changed properties, without errors; the source keeps its own.
    ASSERT_NE(first->Props(), nullptr);
    ASSERT_EQ(first->Props()->Count(), 1);
    EXPECT_EQ((*first->Props())[0]->GetSourceProperty(), text);
    EXPECT_EQ(projekt->Props()->CountOfAllErrorProps(), 1);
    // The references travel along and count as sent.
    ASSERT_NE(first->Refs(), nullptr);
    EXPECT_EQ(first->Refs()->Count(), 1);
    // Copying changes the source as well: the reference's changed status is cleared at extraction,
    // before any answer has come.
    EXPECT_FALSE((*projekt->Refs())[0]->GetStatus_Changed());
    EXPECT_EQ(first->GetServerInfo(), siOverWriteNewerVersion);

    TUniversalList unchanged;
    unchanged.NewItem(5, 0, 1, QStringLiteral("x"))->ResetStatus(true);
    // With nothing to save the result is false, and the three entries left from the call before
    // are cleared. A null target gives false too, so a caller can ask without supplying a list.
    EXPECT_FALSE(unchanged.GetList_With_Changes(&save, stAllChanging, 0));
    EXPECT_EQ(save.Count(), 0);
    EXPECT_FALSE(unchanged.GetList_With_Changes(nullptr, stAllChanging, 0));
}

// ---------------------------------------------------------------------------------------------
// Merging the answer

TEST_F(SaveListTest, NewObjectTakesTheServerIDsAndRenumbersItsChildren)
{
    BuildTree();
    auto* name = projekt->PreparePropertyList()->NewItem(-10, QStringLiteral("Name"), pkText);
    TUniversalSaveList save;
    // Has to be set before the merge, since that is where the pairs read at the end of this test
    // are recorded.
    save.SetSaveNewValues(true);
    // The limit of 1 sends Projekt alone. Dach and Wand are not in the save list, so their new
    // parent ID can only come from the merge following projekt's own child list.
    local.GetList_With_Changes(&save, stAllChanging, 1);
    ASSERT_EQ(save.Count(), 1);

    auto answer = AnswerFor(save);
    TUniversalObject* a = (*answer)[0];
    a->SetServerInfo(siPrivateNew);
    a->SetID(500);
    a->SetID2(1);
    a->SetTypID(100);
    a->SetSecurityValue(9);
    a->SetUpdateNr(3);
    a->SetLastUpdate(Day);
    TPropertyObject* answerName = (*a->Props())[0];
    // A property carries its own server info, apart from that of its object. Both are set to new
    // here, so both take over an ID: -1 becomes 500 and -10 becomes 600.
    answerName->SetPropServerInfo(siPrivateNew);
    answerName->SetID(600);
    answerName->SetUpdateNr(2);

    // The result counts conflicts and errors, not merged objects; 0 means that none were reported.
    EXPECT_EQ(save.Update_SavedListFromServer(answer.get(), false, true, false), 0);
    EXPECT_EQ(projekt->GetID(), 500);
    EXPECT_EQ(projekt->GetID2(), 1);
    EXPECT_EQ(projekt->GetSecurityValue(), 9);
    EXPECT_EQ(projekt->GetUpdateNr(), 3);
    EXPECT_EQ(projekt->GetLastUpdate(), Day);
    // Server info and changed status are both cleared on the source, so the saved object does not
    // turn up in the next save list.
    EXPECT_EQ(projekt->GetServerInfo(), siNone);
    EXPECT_FALSE(projekt->GetStatus_Changed());
    // The children now name the saved object as their parent (and must be saved with it).
    EXPECT_EQ(dach->GetParentID(), 500);
    EXPECT_EQ(dach->GetParentID2(), 1);
    EXPECT_EQ(wand->GetParentID(), 500);
    EXPECT_TRUE(dach->GetStatus_Changed());

    EXPECT_EQ(name->GetID(), 600);
    EXPECT_EQ(name->GetUpdateNr(), 2);
    EXPECT_FALSE(name->GetStatus_Changed());

    ASSERT_EQ(save.SavedNewObjectsCount(), 1);
    // The pair keeps the old ID next to the new one, because the source has already been
    // renumbered and no longer shows -1. Referenz points to the local source, not to the copy in
    // the save list.
    const RcSavedNewObjectMemory& pair = save.SavedNewObjects()[0];
    EXPECT_EQ(pair.OldID, -1);
    EXPECT_EQ(pair.NewID, 500);
    EXPECT_EQ(pair.NewID2, 1);
    EXPECT_EQ(pair.Referenz, projekt);
    ASSERT_EQ(save.SavedNewPropsCount(), 1);
    EXPECT_EQ(save.SavedNewProps()[0].OldPropID, -10);
    EXPECT_EQ(save.SavedNewProps()[0].NewPropID, 600);
    // The property pair names its object by the new ID 500, not by the -1 it was sent with.
    EXPECT_EQ(save.SavedNewProps()[0].ID, 500);
}

TEST_F(SaveListTest, ChangedObjectsAndPropertyConflicts)
{
    lager = local.NewItem(7, 0, 100, QStringLiteral("Lager"));
    lager->ResetStatus(true);
    local.NewItem(8, 0, 100, QStringLiteral("unverändert"))->ResetStatus(true);
    lager->SetName(QStringLiteral("Lager Nord"));
    // Three properties for three different answers. They are sent in this order, so indexes 0, 1
    // and 2 of the reply belong to a, b and c.
    auto* a = lager->PreparePropertyList()->NewItem(1, QStringLiteral("a"), pkText);
    auto* b = lager->Props()->NewItem(2, QStringLiteral("b"), pkText);
    auto* c = lager->Props()->NewItem(3, QStringLiteral("c"), pkText);
    TUniversalSaveList save;
    save.SetSaveDeletedValues(true);
    local.GetList_With_Changes(&save, stAllChanging, 0);
    ASSERT_EQ(save.Count(), 1);

    auto answer = AnswerFor(save);
    TUniversalObject* reply = (*answer)[0];
    reply->SetServerInfo(siPrivateChanged);
    reply->SetUpdateNr(5);
    (*reply->Props())[0]->SetPropServerInfo(siNameAlreadyExists);
    (*reply->Props())[1]->SetPropServerInfo(siAccessDenied);
    (*reply->Props())[2]->SetPropServerInfo(siPrivateDeleted);
    // An error entry that has no counterpart among the sent properties. It is added last so that
    // the first three still line up by position. It raises no event of its own and is not taken
    // into Lager, whose property count stays at 3.
    reply->Props()->NewError(1, 1, QString(), 0, 0, QString(), QString());

    std::vector<std::pair<TCustomPropertyObject*, TPropertySource>> named;
    int errors = 0;
    // Before is the local property and not its copy in the save list, so a handler can work on the
    // real data. Source tells which kind of property list it comes from.
    save.OnPropNameAlreadyExistsCheck = [&](TObject* Sender, TCustomPropertyObject* Before,
                                            TCustomPropertyObject*, TPropertySource Source,
                                            TCustomPropertyObject*, TRowPropertyList_Short*) {
        EXPECT_EQ(Sender, &save);
        named.emplace_back(Before, Source);
    };
    save.OnPropErrorCheck = [&](TObject*, TCustomPropertyObject* Before, TCustomPropertyObject*,
                                TPropertySource, TCustomPropertyObject*, TRowPropertyList_Short*) {
        EXPECT_EQ(Before, b);
        ++errors;
    };

    // The name conflict on a and the denied access on b make 2; the deletion of c is a success and
    // doesn't count. The object itself is still merged, so its update number becomes 5 although
    // two of its properties failed.
    EXPECT_EQ(save.Update_SavedListFromServer(answer.get(), false, false, false), 2);
    EXPECT_EQ(lager->GetUpdateNr(), 5);
    EXPECT_FALSE(lager->GetStatus_Changed());
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].first, a);
    EXPECT_EQ(named[0].second, psProperty);
    EXPECT_EQ(errors, 1);
    // Marked, not removed, and remembered.
    EXPECT_EQ(c->GetPropServerInfo(), siDeletedSuccess);
    EXPECT_EQ(lager->Props()->Count(), 3);
    ASSERT_EQ(save.DeletedPropsCount(), 1);
    EXPECT_EQ(save.DeletedProps()[0].PropID, 3);
    EXPECT_EQ(save.DeletedProps()[0].PropReferenz, c);
}

TEST_F(SaveListTest, DeletingDirectlyForgetsEveryReferenceIntoTheSubtree)
{
    BuildTree();
    TUniversalSaveList save;
    save.SetSaveDeletedValues(true);
    local.GetList_With_Changes(&save, stAllChanging, 0);
    ASSERT_EQ(save.Count(), 3);
    auto answer = AnswerFor(save);
    (*answer)[0]->SetServerInfo(siPrivateDeleted);
    (*answer)[1]->SetServerInfo(siPrivateChanged);
    (*answer)[2]->SetServerInfo(siPrivateNew);

    // The second argument true removes deleted objects from `local` at once. Projekt takes Dach
    // and Wand along, so only Lager is left, and the fixture's pointers to the other three must
    // not be used from here on.
    EXPECT_EQ(save.Update_SavedListFromServer(answer.get(), true, false, false), 0);
    EXPECT_EQ(local.Count(), 1);
    EXPECT_EQ(local[0], lager);
    EXPECT_EQ(save[0]->GetServerInfo(), siDeletedSuccess);
    for (const TUniversalObject* o : save)
        EXPECT_EQ(dynamic_cast<const TUniversalSaveObject*>(o)->GetSourceObject(), nullptr);
    // One entry is remembered for the whole subtree, that of Projekt. Its Referenz is null because
    // the object no longer exists; the ID is what is left to identify it.
    ASSERT_EQ(save.DeletedObjectsCount(), 1);
    EXPECT_EQ(save.DeletedObjects()[0].ID, -1);
    EXPECT_EQ(save.DeletedObjects()[0].Referenz, nullptr);
}

TEST_F(SaveListTest, ObjectEventsAndTheOwnerMark)
{
    BuildTree();
    TUniversalSaveList save;
    local.GetList_With_Changes(&save, stAllChanging, 0);
    auto answer = AnswerFor(save);
    (*answer)[0]->SetServerInfo(siNewerObjectExists);
    (*answer)[1]->SetServerInfo(siPrivateChanged);
    (*answer)[2]->SetServerInfo(siFalseSaveOrder);
    // The handlers collect the local objects they are called with. Dach is merged without trouble
    // and must appear in neither list, so both comparisons are for exactly one entry.
    std::vector<TUniversalObject*> newer;
    std::vector<TUniversalObject*> failed;
    save.OnUONewObjectExistsCheck = [&](TObject*, TUniversalObject* Before, TUniversalObject*) {
        newer.push_back(Before);
    };
    save.OnUOErrorCheck = [&](TObject*, TUniversalObject* Before, TUniversalObject*) {
        failed.push_back(Before);
    };
    // The only call here with true as its last argument. Bit 8 of the object status is then
    // expected on Projekt, even though the server reported a newer version of it.
    save.Update_SavedListFromServer(answer.get(), false, false, true);
    EXPECT_EQ(newer, std::vector<TUniversalObject*>{projekt});
    EXPECT_EQ(failed, std::vector<TUniversalObject*>{wand});
    EXPECT_TRUE(IsBitSet_Integer(projekt->GetObjectStatus_AsInteger(), 8));
}

TEST_F(SaveListTest, AnswerOfAnotherLengthIsRefused)
{
    BuildTree();
    TUniversalSaveList save;
    save.SetSaveNewValues(true);
    local.GetList_With_Changes(&save, stAllChanging, 0);
    auto answer = AnswerFor(save);
    // Leaves two answers for three sent objects. Positions could no longer be trusted to match, so
    // nothing may be merged at all.
    answer->Delete(2);
    (*answer)[0]->SetServerInfo(siPrivateNew);
    // A refused answer also returns 0, the same as a merge without conflicts, so the result alone
    // does not show a refusal. The length is checked before the first entry is handled: answer 0
    // is marked as new, yet Projekt keeps its ID -1.
    EXPECT_EQ(save.Update_SavedListFromServer(answer.get(), false, false, false), 0);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith(QStringLiteral(
        "Die vom Server aktualisierte Liste hat nicht die gleiche Länge wie die abgeschickte Liste.")));
    EXPECT_EQ(projekt->GetID(), -1);

    // With this switch off the same refusal is thrown as an ETravikError instead of being shown as
    // a message.
    ErrorsAsMessage = false;
    EXPECT_THROW(save.Update_SavedListFromServer(answer.get(), false, false, false), ETravikError);
}

// ---------------------------------------------------------------------------------------------
// Preparing the save list

TEST_F(SaveListTest, NegativeTypeRemovesItsChildren)
{
    // Runs once with the children lying flat beside the type and linked by parent ID -4, and once
    // with them nested in its child list. Both forms have to give the same counts.
    for (bool nested : {false, true}) {
        TUniversalSaveList save;
        TUniversalObject* typ = save.NewItem(-4, 0, -5, QStringLiteral("Neuer Typ"));
        if (nested) {
            typ->PrepareChildList()->NewItem(-6, 0, 3, QStringLiteral("a"));
            typ->ChildList()->NewItem(-7, 0, 3, QStringLiteral("b"));
        } else {
            save.NewItem(-6, 0, 3, QStringLiteral("a"))->SetParentID(-4);
            save.NewItem(-7, 0, 3, QStringLiteral("b"))->SetParentID(-4);
        }
        save.NewItem(8, 0, 3, QStringLiteral("bleibt"));
        // Starts at -1 to show that the method sets the value and doesn't add to it: adding two
        // children would give 1, not 2. The removed type is counted in the return value and not
        // here.
        int deletedChildren = -1;
        EXPECT_EQ(save.RemoveObjects_WithNegativeTypID(deletedChildren), 1) << nested;
        EXPECT_EQ(deletedChildren, 2) << nested;
        ASSERT_EQ(save.Count(), 1);
        EXPECT_EQ(save[0]->GetName(), QStringLiteral("bleibt"));
    }
}

TEST_F(SaveListTest, RemovalsOfUnsavedReferences)
{
    TUniversalSaveList save;
    TUniversalObject* keep = save.NewItem(1, 0, 3, QStringLiteral("keep"));
    // Each of these two objects has a server ID of its own but points to something unsaved, one by
    // its parent ID and the other by its Zuordnung number.
    save.NewItem(2, 0, 3, QStringLiteral("child of new"))->SetParentID(-9);
    save.NewItem(3, 0, 3, QStringLiteral("new image"))->SetZuordnungNr(-2);
    // The first call removes object 3, the second object 2. The third looks for both kinds of link
    // and returns false, because nothing is left for it to remove.
    EXPECT_TRUE(save.RemoveTypes_WithNegativeTypImageLink());
    EXPECT_TRUE(save.RemoveOneLevelObjects_WithNegativeParentID());
    EXPECT_FALSE(save.RemoveObjects_WithNegativeParentIDOrZuordnungID());
    EXPECT_EQ(save.Count(), 1);

    TPropertyList* props = keep->PreparePropertyList();
    auto* unit = dynamic_cast<TPr_Double*>(props->NewItem(5, QStringLiteral("Länge"), pkDouble));
    unit->SetUnitDefID(-1);
    auto* link = dynamic_cast<TPr_GraphicLink*>(props->NewItem(6, QString(), pkGraphicLink));
    link->SetZeichnungsID(-3);
    auto* construction = dynamic_cast<TPr_GraphicLink*>(props->NewItem(7, QString(), pkGraphicLink));
    // A valid ZeichnungsID keeps this link out of reach of the removal by link ID. It can then go
    // only because of its construction ID, and each of the two calls counts exactly 1.
    construction->SetZeichnungsID(3);
    construction->SetConstructionID(-8);
    props->NewItem(8, QStringLiteral("bedingt"), pkText)->SetSourceConditionPropID(-1);
    // Depends on the same unsaved property as the one above but is new itself. Only properties
    // that already have a server ID are removed for this reason, so -9 stays while 8 goes.
    props->NewItem(-9, QStringLiteral("neu bedingt"), pkText)->SetSourceConditionPropID(-1);
    auto* source = props->NewItem(10, QStringLiteral("Quelle"), pkText);
    // Two sources under the keys 1 and 2. PreparePropSourceIDs drops the row with the negative ID
    // and leaves key 2 with its value 4; the property itself stays.
    source->SetPropSourceID(1, -4);
    source->SetPropSourceID(2, 4);
    TPropertyList_Short* shorts = keep->PreparePropertyListShort();
    shorts->NewItem(nullptr, pkText)->SetID(-1);
    shorts->NewItem(nullptr, pkText)->SetID(1);

    EXPECT_TRUE(save.RemoveProperties_WithNegativeUnitID());
    EXPECT_EQ(save.RemoveGraphicLinks_WithNegativeLinkID(), 1);
    EXPECT_EQ(save.RemoveGraphicLinks_WithNegativeConstructionID(), 1);
    EXPECT_TRUE(save.RemoveServerSavedPropsWithNegativeCourceConditionID());
    EXPECT_EQ(save.RemoveShortProperties_WithNegativeID(), 1);
    save.PreparePropSourceIDs();
    EXPECT_EQ(source->PropSourceList()->RowCount(), 1);
    EXPECT_EQ(source->GetPropSourceID(2), 4);
    // Of the six properties 5, 6, 7 and 8 have been removed, one for each reason, which leaves -9
    // and 10 in their old order.
    ASSERT_EQ(props->Count(), 2);
    EXPECT_EQ((*props)[0]->GetID(), -9);
    EXPECT_EQ(shorts->Count(), 1);

    // Without changes left the object is not sent.
    keep->ResetStatus(true);
    save.NewItem(4, 0, 3, QStringLiteral("changed"));
    EXPECT_EQ(save.UpdateObjectsToSaveAfterPropRemove(), 1);
    ASSERT_EQ(save.Count(), 1);
    EXPECT_EQ(save[0]->GetName(), QStringLiteral("changed"));
}

// ---------------------------------------------------------------------------------------------
// Renumbering with the remembered pairs

TEST_F(SaveListTest, EveryRememberedPairRenumbersOtherLists)
{
    TUniversalList sent;
    sent.NewItem(-1, 0, -20, QStringLiteral("a"));
    sent.NewItem(5, 0, 30, QStringLiteral("unverändert"));
    sent.NewItem(-2, 0, 40, QStringLiteral("b"));
    TUniversalSaveList save;
    save.SetSaveNewValues(true);
    sent.GetList_With_Changes(&save, stAllChanging, 0);
    auto answer = AnswerFor(save);
    // The middle object keeps its ID 5 although it is answered as new. It still produces a pair, 5
    // to 5, so the count is 3, and a loop that stopped at an unchanged pair would miss the one
    // from -2 to 200.
    const std::int32_t newIDs[] = {100, 5, 200};
    for (int i = 0; i < 3; ++i) {
        (*answer)[i]->SetServerInfo(siPrivateNew);
        (*answer)[i]->SetID(newIDs[i]);
    }
    (*answer)[0]->SetTypID(21);
    save.Update_SavedListFromServer(answer.get(), false, false, false);
    ASSERT_EQ(save.SavedNewObjectsCount(), 3);

    // A separate list with the same temporary IDs. -2 occurs twice, once nested and once at the
    // top level, so the renumbering must go into child lists and must not stop at its first hit.
    TUniversalList copies;
    TUniversalObject* a = copies.NewItem(-1, 0, -20, QStringLiteral("a"));
    TUniversalObject* b = a->PrepareChildList()->NewItem(-2, 0, 40, QStringLiteral("b"));
    TUniversalObject* b2 = copies.NewItem(-2, 0, 40, QStringLiteral("b again"));
    b->SetParentID(-1);
    save.Update_SavedObjectIDDefinition(&copies);
    EXPECT_EQ(a->GetID(), 100);
    // The pair after the unchanged one is applied too, to every object that has it.
    EXPECT_EQ(b->GetID(), 200);
    EXPECT_EQ(b2->GetID(), 200);
    // Type IDs, object IDs and parent IDs are renumbered by separate calls. The true result for
    // the child list shows that b's parent ID still had to be changed from -1 to 100.
    save.Update_SavedTypIDDefinition(&copies);
    EXPECT_EQ(a->GetTypID(), 21);
    EXPECT_TRUE(save.Update_SavedZuordnungID_Definition(a->ChildList()));
    EXPECT_EQ(b->GetParentID(), 100);

    TIntegerList2D pages(2);
    // Column 0 of a page row holds a type ID, so -20 becomes 21. In the parted list the integer
    // holds an object ID instead, and -2 becomes 200.
    pages.NewItem()->SetItem(0, -20);
    save.Update_SavedTypIDDefinitionForLastPropertyPages(&pages);
    EXPECT_EQ(pages.GetRow(0)->GetItem(0), 21);
    TIntegerDoubleList parted;
    parted.NewItem(-2, 0.5);
    save.Update_SavedIDDefinitionForPartedPropertyPages(&parted);
    EXPECT_EQ(parted.GetItem(0).IntValue, 200);

    std::vector<std::array<std::int32_t, 5>> calls;
    // The first argument is passed through to the callback as Art. The second chooses the pairs:
    // false reports object IDs, true type IDs. The pair from 5 to 5 is reported too, which makes
    // three calls.
    save.AfterObjectIDChangeUpdate(7, false,
                                   [&](std::int32_t Art, std::int32_t OldID, std::int32_t NewID, std::uint8_t,
                                       std::uint8_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
                                       calls.push_back({Art, OldID, NewID, 0, 0});
                                   });
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::array<std::int32_t, 5>{7, -1, 100, 0, 0}));
    // The second run appends to the same vector, so without clearing it calls[0] would still be
    // the object pair -1 to 100.
    calls.clear();
    save.AfterObjectIDChangeUpdate(7, true,
                                   [&](std::int32_t Art, std::int32_t OldID, std::int32_t NewID, std::uint8_t,
                                       std::uint8_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
                                       calls.push_back({Art, OldID, NewID, 0, 0});
                                   });
    EXPECT_EQ(calls[0], (std::array<std::int32_t, 5>{7, -20, 21, 0, 0}));
}

TEST_F(SaveListTest, RememberedPropertiesRenumberValuesAndConditions)
{
    TUniversalList types;
    TUniversalObject* typ = types.NewItem(9, 0, 50, QStringLiteral("Typ"));
    typ->ResetStatus(true);
    TPropertyObject* definition = typ->PreparePropertyList()->NewItem(-3, QStringLiteral("Neu"), pkText);
    TPropertyObject* dependant = typ->Props()->NewItem(4, QStringLiteral("abhängig"), pkText);
    // Refers to the new property by its temporary ID. As this property is reset to unchanged it is
    // not sent, so the merge does not touch its condition; that takes the later call with the
    // remembered pairs.
    dependant->SetSourceConditionPropID(-3);
    dependant->ResetStatus(false, false);
    TUniversalSaveList save;
    save.SetSaveNewValues(true);
    types.GetList_With_Changes(&save, stAllChanging, 0);
    ASSERT_EQ(save.Count(), 1);
    ASSERT_EQ(save[0]->Props()->Count(), 1);
    auto answer = AnswerFor(save);
    (*(*answer)[0]->Props())[0]->SetPropServerInfo(siPrivateNew);
    (*(*answer)[0]->Props())[0]->SetID(30);
    save.Update_SavedListFromServer(answer.get(), false, false, false);
    EXPECT_EQ(definition->GetID(), 30);
    ASSERT_EQ(save.SavedNewPropsCount(), 1);
    // The pair is stored with the type ID of its object. Temporary property IDs repeat from type
    // to type, so -3 alone would not say which property is meant.
    EXPECT_EQ(save.SavedNewProps()[0].TypID, 50);

    save.Update_SavedConditionPropIDDefinition(&types);
    EXPECT_EQ(dependant->GetSourceConditionPropID(), 30);

    TUniversalList objects;
    TUniversalObject* o = objects.NewItem(1, 0, 50, QStringLiteral("o"));
    o->PreparePropertyListShort()->NewItem(nullptr, pkText)->SetID(-3);
    // Has the same property ID -3 but type 51. The pair belongs to type 50, so this one must keep
    // its -3 while the first object gets 30.
    TUniversalObject* other = objects.NewItem(2, 0, 51, QStringLiteral("anderer Typ"));
    other->PreparePropertyListShort()->NewItem(nullptr, pkText)->SetID(-3);
    save.Update_SavedPropIDDefinition(&objects);
    EXPECT_EQ((*o->ShortProps())[0]->GetID(), 30);
    EXPECT_EQ((*other->ShortProps())[0]->GetID(), -3);

    std::vector<std::int32_t> seen;
    // Reports once for each object in the given list that the pair concerns. Only object 1 has
    // type 50, so `seen` holds a single triple: object 1, property -3, now 30.
    save.AfterPropIDChangeUpdate(1, false, &objects,
                                 [&](std::int32_t, std::int32_t ID, std::int32_t, std::uint8_t, std::uint8_t,
                                     std::int32_t OldPropID, std::int32_t NewPropID, std::int32_t,
                                     std::int32_t) {
                                     seen.insert(seen.end(), {ID, OldPropID, NewPropID});
                                 });
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, -3, 30}));
}

// ---------------------------------------------------------------------------------------------
// Newer data

namespace {
// One comparison of local and source data by update number and time stamp; `taken` is the expected
// outcome.
struct NewerCase
{
    std::int16_t localNr;
    double localTime;
    std::int16_t sourceNr;
    double sourceTime;
    bool testOnlyLastUpdate;
    bool taken;
};
} // namespace

TEST_F(SaveListTest, WhichSourceCountsAsNewer)
{
    // Without testOnlyLastUpdate a higher number wins, whatever the time. A lower number wins only
    // with a later stamp: 2 against 3 is taken when it is a day newer. Equal numbers are never
    // taken here, not even with a later stamp. With the switch on, the numbers no longer count.
    const NewerCase cases[] = {
        {3, Day, 2, Day + 1, false, true},  // lower number, later time stamp
        {3, Day, 4, Day - 1, false, true},  // higher number
        {3, Day, 3, Day + 1, false, false}, // same number
        {3, Day, 2, Day - 1, false, false}, // lower and older
        {3, Day, 9, Day - 1, true, false},  // only the time stamp counts
        {3, Day, 1, Day + 1, true, true},
    };
    for (const NewerCase& c : cases) {
        TUniversalList list;
        TUniversalObject* mine = list.NewItem(1, 0, 5, QStringLiteral("alt"));
        mine->SetUpdateNr(c.localNr);
        mine->SetLastUpdate(c.localTime);
        TUniversalObject* theirs = list.NewItem(1, 0, 5, QStringLiteral("neu"));
        theirs->SetUpdateNr(c.sourceNr);
        theirs->SetLastUpdate(c.sourceTime);
        bool changed = false;
        // Starts as true so that the check below proves the method writes it even when nothing is
        // taken.
        bool onlySecurity = true;
        mine->Assign_OnlyNewerData(theirs, true, false, false, true, false, false, changed,
                                   c.testOnlyLastUpdate, onlySecurity);
        EXPECT_EQ(changed, c.taken) << c.sourceNr << " " << c.sourceTime;
        EXPECT_EQ(mine->GetName(), c.taken ? QStringLiteral("neu") : QStringLiteral("alt"));
        EXPECT_FALSE(onlySecurity);
    }
}

TEST_F(SaveListTest, NewerDataKeepsDataImageIndexAndProtectedObjects)
{
    TUniversalList list;
    TUniversalObject* mine = list.NewItem(1, 0, 5, QStringLiteral("alt"));
    int marker = 0;
    // Only the address of `marker` matters. Data and image index belong to the local side: the
    // source brings index 9, but 4 has to remain.
    mine->SetData(&marker);
    mine->SetImageIndex(4);
    TUniversalObject* theirs = list.NewItem(1, 0, 5, QStringLiteral("neu"));
    theirs->SetUpdateNr(1);
    theirs->SetImageIndex(9);
    theirs->SetSecurityValue(3);
    bool changed = false;
    bool onlySecurity = false;
    mine->Assign_OnlyNewerData(theirs, false, false, false, true, false, false, changed, false, onlySecurity);
    EXPECT_TRUE(changed);
    EXPECT_EQ(mine->GetData(), &marker);
    EXPECT_EQ(mine->GetImageIndex(), 4);
    EXPECT_FALSE(mine->GetStatus_Changed());

    // Same update number, other security value: only that is taken.
    theirs->SetSecurityValue(8);
    theirs->SetName(QStringLiteral("anders"));
    mine->Assign_OnlyNewerData(theirs, false, false, false, true, false, false, changed, false, onlySecurity);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(onlySecurity);
    EXPECT_EQ(mine->GetSecurityValue(), 8);
    EXPECT_EQ(mine->GetName(), QStringLiteral("neu"));

    TUniversalObject* guarded = list.NewItem(2, 0, 5, QStringLiteral("geschützt"));
    // Marks an object whose local state is meant to win on the server. It is left alone even
    // though the source has number 7, and `changed` goes from true back to false, so the method
    // sets the flag on each of these calls.
    guarded->SetServerInfo(siOverWriteNewerVersion);
    theirs->SetUpdateNr(7);
    guarded->Assign_OnlyNewerData(theirs, false, false, false, true, false, false, changed, false,
                                  onlySecurity);
    EXPECT_FALSE(changed);
    EXPECT_EQ(guarded->GetName(), QStringLiteral("geschützt"));
    // A null source is accepted and counts as no change.
    guarded->Assign_OnlyNewerData(nullptr, false, false, false, true, false, false, changed, false,
                                  onlySecurity);
    EXPECT_FALSE(changed);
}

TEST_F(SaveListTest, ShortPropertyTakenOnlyWhenMoreThanFiveSecondsOlder)
{
    struct Case
    {
        double localAge;
        bool taken;
    };
    // The two objects match in number and time, so the outcome rests on the short property alone.
    // 4 and 6 seconds lie on either side of the tolerance of five: the first difference is
    // ignored, the second replaces the value and reports a change.
    for (const Case& c : {Case{4 * Second, false}, Case{6 * Second, true}}) {
        TUniversalList list;
        TUniversalObject* mine = list.NewItem(1, 0, 5, QStringLiteral("o"));
        TUniversalObject* theirs = list.NewItem(1, 0, 5, QStringLiteral("o"));
        mine->SetShortValue_Text(10, QStringLiteral("lokal"))->SetLastUpdate(Day - c.localAge);
        theirs->SetShortValue_Text(10, QStringLiteral("Server"))->SetLastUpdate(Day);
        bool changed = false;
        bool onlySecurity = false;
        mine->Assign_OnlyNewerData(theirs, true, true, false, true, false, false, changed, false,
                                   onlySecurity);
        QString value;
        mine->GetShortValue_Text(10, value);
        EXPECT_EQ(value, c.taken ? QStringLiteral("Server") : QStringLiteral("lokal")) << c.localAge / Second;
        EXPECT_EQ(changed, c.taken);
    }
}

TEST_F(SaveListTest, PropertiesMergedOneByOne)
{
    TUniversalList list;
    TUniversalObject* mine = list.NewItem(1, 0, 5, QStringLiteral("o"));
    TUniversalObject* theirs = list.NewItem(1, 0, 5, QStringLiteral("o"));
    auto* older =
        dynamic_cast<TPr_Text*>(mine->PreparePropertyList()->NewItem(1, QStringLiteral("a"), pkText));
    older->SetLastUpdate(Day);
    auto* kept = dynamic_cast<TPr_Text*>(mine->Props()->NewItem(2, QStringLiteral("b"), pkText));
    kept->SetLastUpdate(Day);
    // Protects this one property: b stays although its counterpart B has both a higher number and
    // a later stamp.
    kept->SetPropServerInfo(siOverWriteNewerVersion);
    // Number and stamp are the same on both sides here; the differing kind, pkLongInt against
    // pkText, is what causes the replacement. The new property takes the old one's place at index
    // 2.
    mine->Props()->NewItem(3, QStringLiteral("c"), pkLongInt);

    auto* newer =
        dynamic_cast<TPr_Text*>(theirs->PreparePropertyList()->NewItem(1, QStringLiteral("A"), pkText));
    newer->SetLastUpdate(Day + 1);
    newer->SetUpdateNr(1);
    auto* blocked = theirs->Props()->NewItem(2, QStringLiteral("B"), pkText);
    blocked->SetLastUpdate(Day + 1);
    blocked->SetUpdateNr(1);
    theirs->Props()->NewItem(3, QStringLiteral("C"), pkText); // another kind: replaced
    // Carries an error instead of a value, so it is skipped, while property 5, which is missing
    // locally, is added at the end.
    theirs->Props()->NewItem(4, QStringLiteral("D"), pkText)->SetPropServerInfo(siError);
    theirs->Props()->NewItem(5, QStringLiteral("E"), pkText);

    bool changed = false;
    bool onlySecurity = false;
    mine->Assign_OnlyNewerData(theirs, true, true, false, true, false, false, changed, false, onlySecurity);
    EXPECT_TRUE(changed);
    QStringList names;
    for (const auto& p : *mine->Props())
        names << p->GetName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("C"),
                                  QStringLiteral("E")}));
    EXPECT_EQ((*mine->Props())[2]->PropertyKind(), pkText);
    // Data taken from the server does not count as a local change; otherwise it would be sent back
    // with the next save.
    EXPECT_FALSE((*mine->Props())[0]->GetStatus_Changed());
}

// ---------------------------------------------------------------------------------------------
// Merging lists fetched from a server

TEST_F(SaveListTest, AddOrUpdateWithTime)
{
    TUniversalList mine;
    TUniversalList fetched;
    TUniversalObject* item = fetched.NewItem(4, 0, 8, QStringLiteral("neu"));
    item->PreparePropertyList()->NewItem(1, QStringLiteral("gut"), pkText);
    item->Props()->NewItem(2, QStringLiteral("kaputt"), pkText)->SetPropServerInfo(siError);
    item->SetImageIndex(3);

    bool created = false;
    bool changed = false;
    // Both flags start as true so that the first call has to clear them. For a newly created
    // object no image change is reported, although the source has index 3.
    bool imageChanged = true;
    bool onlySecurity = true;
    TUniversalObject* copy = mine.AddOrUpdate_WithTime(item, true, false, false, false, created, changed,
                                                       true, imageChanged, onlySecurity, nullptr, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(created);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(imageChanged);
    EXPECT_FALSE(copy->GetStatus_Changed());
    ASSERT_EQ(copy->Props()->Count(), 1);
    EXPECT_FALSE((*copy->Props())[0]->GetStatus_Changed());

    // The higher number makes the source newer, and its index goes from 3 to 6. The same object is
    // updated in place: the returned pointer is again `copy`, the list still has one entry, and
    // `created` falls back to false.
    item->SetUpdateNr(2);
    item->SetImageIndex(6);
    EXPECT_EQ(mine.AddOrUpdate_WithTime(item, false, false, false, false, created, changed, true,
                                        imageChanged, onlySecurity, nullptr, false),
              copy);
    EXPECT_FALSE(created);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(imageChanged);
    EXPECT_EQ(mine.Count(), 1);
    EXPECT_EQ(mine.AddOrUpdate_WithTime(nullptr, false, false, false, false, created, changed, true,
                                        imageChanged, onlySecurity, nullptr, false),
              nullptr);
}

TEST_F(SaveListTest, UpdateWithOtherListPlacesChildrenAndRefusesMissingIDs)
{
    TUniversalList mine;
    TUniversalObject* root = mine.NewItem(1, 0, 10, QStringLiteral("Wurzel"));
    TUniversalList fetched;
    TUniversalObject* child = fetched.NewItem(2, 0, 11, QStringLiteral("Kind"));
    // The child lies at the top level of the fetched list and names its parent only by ID, so the
    // update has to find object 1 in `mine` and place it there.
    child->SetParentID(1);
    fetched.NewItem(0, 0, 11, QStringLiteral("ohne ID"));
    fetched.NewItem(3, 0, 0, QStringLiteral("ohne Typ"));
    TUniversalObject* renamed = fetched.NewItem(1, 0, 10, QStringLiteral("Wurzel neu"));
    // Nested under object 1 but with parent ID 2. The parent ID decides: Enkel ends up below Kind
    // and not below the root, so Kind must already be placed when Enkel is handled.
    renamed->PrepareChildList()->NewItem(5, 0, 12, QStringLiteral("Enkel"))->SetParentID(2);

    mine.Update_WithOtherList(&fetched, false, false, false, true);
    EXPECT_EQ(mine.ListStatus(), lsReady);
    EXPECT_EQ(
        messages.messages,
        (QStringList{QStringLiteral("Objekt >ohne ID< wird nicht übernommen, da ID=0! (Keine eindeutige "
                                    "Zuordnung möglich)"),
                     QStringLiteral("Objekt >ohne Typ< wird nicht übernommen, da TypID=0! (Keine eindeutige "
                                    "Zuordnung möglich)")}));
    ASSERT_EQ(mine.Count(), 1);
    // `root` was taken before the update and is still valid: an object that exists already is
    // changed and not replaced.
    EXPECT_EQ(root->GetName(), QStringLiteral("Wurzel neu"));
    ASSERT_NE(root->ChildList(), nullptr);
    ASSERT_EQ(root->ChildList()->Count(), 1);
    TUniversalObject* placed = (*root->ChildList())[0];
    EXPECT_EQ(placed->GetName(), QStringLiteral("Kind"));
    ASSERT_NE(placed->ChildList(), nullptr);
    EXPECT_EQ((*placed->ChildList())[0]->GetName(), QStringLiteral("Enkel"));
    EXPECT_FALSE(placed->GetStatus_Changed());

    // Type lists go by type ID; without value messages the refusal is silent.
    ShowValueMessages = false;
    // With true as the second argument a zero ID is no obstacle as long as there is a type ID, so
    // type 44 is taken. The entry without either is refused, and the message count stays at the 2
    // from the first part.
    TUniversalList types;
    TUniversalList fetchedTypes;
    fetchedTypes.NewItem(0, 0, 0, QStringLiteral("namenlos"));
    fetchedTypes.NewItem(0, 0, 44, QStringLiteral("Typ 44"));
    types.Update_WithOtherList(&fetchedTypes, true, false, false, false);
    ASSERT_EQ(types.Count(), 1);
    EXPECT_EQ(types[0]->GetTypID(), 44);
    EXPECT_EQ(messages.messages.size(), 2);
}

// ---------------------------------------------------------------------------------------------
// Tables and choices

TEST_F(SaveListTest, ChoicesAndRowsThatReferToUnsavedObjectsAreRemoved)
{
    TUniversalSaveList save;
    TUniversalObject* o = save.NewItem(1, 0, 3, QStringLiteral("o"));
    TPropertyList* props = o->PreparePropertyList();
    dynamic_cast<TPr_Choose*>(props->NewItem(1, QStringLiteral("neu gewählt"), pkChoose))
        ->SetChooseObjectID(-5);
    auto* kept = dynamic_cast<TPr_Choose*>(props->NewItem(2, QStringLiteral("gespeichert"), pkChoose));
    kept->SetChooseObjectID(5);
    auto* table = dynamic_cast<TPr_Table*>(props->NewItem(3, QStringLiteral("Tabelle"), pkTable));
    table->HeaderRow()->NewItem(31, QStringLiteral("Text"), pkText);
    dynamic_cast<TPr_Choose*>(table->HeaderRow()->NewItem(32, QStringLiteral("Wahl"), pkChoose))
        ->SetChooseObjectID(-6);
    // Called once both columns exist. Removing column 32 has to take its width along, so that the
    // width list and the column count agree at 1.
    table->UpdateColWidthMemory();

    EXPECT_TRUE(save.RemoveProperties_WithNegativeChooseObjectID());
    ASSERT_EQ(props->Count(), 2);
    EXPECT_EQ(table->ColCount(), 1);
    EXPECT_EQ(table->ColWidthList()->Count(), 1);
    // Property 1 and column 32 are gone after the first call, so the second finds nothing and
    // returns false.
    EXPECT_FALSE(save.RemoveProperties_WithNegativeChooseObjectID());

    kept->DefaultValueIDList()->NewItem(-1);
    TPropertyList_Short* shorts = o->PreparePropertyListShort();
    auto* value = dynamic_cast<TPr_Choose_Short*>(shorts->NewItem(nullptr, pkChoose));
    value->ValueIDList()->NewItem(-2);
    auto* rows = dynamic_cast<TPr_Table_Short*>(shorts->NewItem(table, pkTable));
    // Three rows with the chosen IDs 4, -3 and 5. Only the middle one refers to something unsaved.
    for (std::int32_t chosen : {4, -3, 5}) {
        TRowPropertyList_Short* row = rows->NewRow(true, 0);
        row->NewItem(nullptr, pkText)->SetID(31);
        auto* cell = dynamic_cast<TPr_Choose_Short*>(row->NewItem(nullptr, pkChoose));
        cell->SetID(32);
        cell->ValueIDList()->NewItem(chosen);
    }
    // Counts a property, a short property and a table row: `kept` goes for its default value -1,
    // `value` for its -2, and the row for its -3. A table thus loses single rows, while a choice
    // outside a table is removed as a whole.
    EXPECT_EQ(save.RemoveProperties_WithNegativeChooseRows(), 3);
    EXPECT_EQ(props->Count(), 1);
    ASSERT_EQ(shorts->Count(), 1);
    EXPECT_EQ(rows->RowCount(), 2);

    // One cell with a negative ID is enough to remove its entire row, and that counts as 1.
    rows->GetRow(1)->NewItem(nullptr, pkText)->SetID(-33);
    EXPECT_EQ(save.RemoveShortProperties_WithNegativeID(), 1);
    EXPECT_EQ(rows->RowCount(), 1);
}

TEST_F(SaveListTest, NewRowsAndColumnsTakeTheServerIDs)
{
    TUniversalList types;
    TUniversalObject* typ = types.NewItem(9, 0, 50, QStringLiteral("Typ"));
    auto* table =
        dynamic_cast<TPr_Table*>(typ->PreparePropertyList()->NewItem(30, QStringLiteral("Tab"), pkTable));
    TPropertyObject* column = table->HeaderRow()->NewItem(-31, QStringLiteral("Spalte"), pkText);

    TUniversalList objects;
    TUniversalObject* o = objects.NewItem(4, 0, 50, QStringLiteral("o"));
    auto* rows = dynamic_cast<TPr_Table_Short*>(o->PreparePropertyListShort()->NewItem(table, pkTable));
    // The new row gets the temporary ID -1, which the choice below uses to refer to it.
    TRowPropertyList_Short* row = rows->NewRow(true, 0);
    row->NewItem(column, pkText);
    ASSERT_EQ(row->GetRowID(), -1);
    TUniversalObject* chooser = objects.NewItem(5, 0, 51, QStringLiteral("wählt"));
    chooser->ResetStatus(true);
    auto* choice =
        dynamic_cast<TPr_Choose_Short*>(chooser->PreparePropertyListShort()->NewItem(nullptr, pkChoose));
    choice->SetID(60);
    choice->ValueIDList()->NewItem(-1);
    // Reset only after the value is filled in, so the chooser is not sent and keeps its -1 through
    // the merge. The clean status also lets the last check show that renumbering does not set it
    // again.
    choice->ResetStatus(false, false);
    TUniversalObject* chooserTyp = types.NewItem(10, 0, 51, QStringLiteral("Wähler"));
    dynamic_cast<TPr_Choose*>(
        chooserTyp->PreparePropertyList()->NewItem(60, QStringLiteral("Wahl"), pkChoose))
        ->SetChooseObjectID(4);

    // The type with its new column.
    TUniversalSaveList typSave;
    typSave.SetSaveNewTableCols(true);
    // Both types have changes, but the limit of 1 sends only the first, the one with the table.
    types.GetList_With_Changes(&typSave, stAllChanging, 1);
    auto typAnswer = AnswerFor(typSave);
    TPropertyObject* answerTable = (*(*typAnswer)[0]->Props())[0];
    TPropertyObject* answerColumn = (*dynamic_cast<TPr_Table*>(answerTable)->HeaderRow())[0];
    answerColumn->SetPropServerInfo(siPrivateNew);
    answerColumn->SetID(31);
    typSave.Update_SavedListFromServer(typAnswer.get(), false, false, false);
    EXPECT_EQ(column->GetID(), 31);
    ASSERT_EQ(typSave.SavedNewTableColCount(), 1);
    EXPECT_EQ(typSave.SavedNewTableCols()[0].TablePropID, 30);
    std::vector<std::int32_t> colCall;
    // With true the callback gets type IDs. The type and the table property are unchanged, so they
    // appear as the pairs 50, 50 and 30, 30; the column ID from -31 to 31 comes in the last two
    // arguments.
    typSave.AfterTableColIDChangeUpdate(
        2, true,
        [&](std::int32_t Art, std::int32_t OldID, std::int32_t NewID, std::uint8_t, std::uint8_t,
            std::int32_t OldPropID, std::int32_t NewPropID, std::int32_t OldDetailID,
            std::int32_t NewDetailID) {
            colCall = {Art, OldID, NewID, OldPropID, NewPropID, OldDetailID, NewDetailID};
        });
    EXPECT_EQ(colCall, (std::vector<std::int32_t>{2, 50, 50, 30, 30, -31, 31}));

    // The object with its new row.
    TUniversalSaveList save;
    save.SetSaveNewTableRows(true);
    objects.GetList_With_Changes(&save, stAllChanging, 0);
    ASSERT_EQ(save.Count(), 1);
    auto answer = AnswerFor(save);
    auto* answerRows = dynamic_cast<TPr_Table_Short*>((*(*answer)[0]->ShortProps())[0]);
    ASSERT_NE(answerRows, nullptr);
    ASSERT_EQ(answerRows->RowCount(), 1);
    answerRows->GetRow(0)->SetPropServerInfo(siNone); // no server info: new by its first cell
    answerRows->GetRow(0)->SetRowID(77);
    save.Update_SavedListFromServer(answer.get(), false, false, false);
    EXPECT_EQ(row->GetRowID(), 77);
    // The row gives up its new status together with its temporary ID, so it would not be treated
    // as new a second time.
    EXPECT_FALSE(row->GetStatus_New());
    ASSERT_EQ(save.SavedNewTableRowsCount(), 1);
    EXPECT_EQ(save.SavedNewTableRows()[0].OldRowID, -1);
    EXPECT_EQ(save.SavedNewTableRows()[0].ID, 4);
    EXPECT_EQ(save.SavedNewTableRows()[0].TablePropID, 30);

    // A choice of that table's rows follows the new row ID.
    save.Update_SavedRowIDDefinition_ForChooseProps(&objects, &types);
    EXPECT_EQ(choice->ValueIDList()->Items(), (std::vector<std::int32_t>{77}));
    EXPECT_FALSE(choice->GetStatus_Changed());
}
