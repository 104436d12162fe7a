/*
 * Exercises two kinds of property list against one small object tree: long lists, which hold named
 * properties and a type's definitions, and short lists, which hold an object's values. The fixture
 * builds an object and a type. Each test fills the lists through the two creation helpers, runs a
 * search, renumbering, visibility, binding or conversion call, and checks the return value
 * together with IDs, texts and changed marks. Steps inside a test build on one another, so their
 * order matters. Where the changed mark is checked, it is first cleared with ResetStatus, because
 * setting up a property may leave it marked. The later tests run the same operations from object
 * lists over several levels.
 */
#include "PropertyPicture.h"
#include "PropertyTable.h"
#include "PropertyTestSupport.h"
#include "UniversalList.h"

#include <QLocale>

using namespace UniObject;

namespace {
// Creates a property in the list and checks by dynamic_cast that the kind really produced a T. A
// kind that does not match T records a test failure and yields null. EXPECT is used because the
// ASSERT macros return without a value and so cannot stand in a function that returns a pointer.
template <class T> T* Make(TPropertyList& List, std::int32_t ID, const QString& Name, TPropertyKind Kind)
{
    auto* property = dynamic_cast<T*>(List.NewItem(ID, Name, Kind));
    EXPECT_NE(property, nullptr);
    return property;
}

// The short list's NewItem takes no ID, so the ID is set afterwards. The null first argument
// creates the value without a definition; tests that need the link call SetSourceProperty or let
// an update find the definition by ID.
template <class T> T* MakeShort(TPropertyList_Short& List, std::int32_t ID, TPropertyKind Kind)
{
    auto* property = dynamic_cast<T*>(List.NewItem(nullptr, Kind));
    EXPECT_NE(property, nullptr);
    property->SetID(ID);
    return property;
}

class PropertySearchTest : public PropertyTest
{
protected:
    void SetUp() override
    {
        PropertyTest::SetUp();
        // The third argument, 10, is the type ID and matches the ID of the type created on the
        // next line. Calls that are given the types list find this object's definitions through
        // it, so the two numbers must stay equal.
        object = objects.NewItem(-1, 0, 10, QStringLiteral("Dach 1"));
        typ = types.NewItem(10, 0, 10, QStringLiteral("Dachtyp"));
        // The lists are requested here so that tests can use the three pointers directly without a
        // null check.
        props = object->PreparePropertyList();
        shorts = object->PreparePropertyListShort();
        definitions = typ->PreparePropertyList();
    }

    TUniversalList objects;
    TUniversalList types;
    TUniversalObject* object = nullptr;
    TUniversalObject* typ = nullptr;
    TPropertyList* props = nullptr;
    TPropertyList_Short* shorts = nullptr;
    TPropertyList* definitions = nullptr;
};
} // namespace

// The umlauts are the point of this test: matching "HÖHE" with "Höhe" needs folding beyond ASCII.
// The value getters search by name in the same way as the search calls.
TEST_F(PropertySearchTest, NamesFoldByTheLocaleEverywhere)
{
    Make<TPr_Text>(*props, 1, QStringLiteral("Breite"), pkText)->SetValue_Text(QStringLiteral("x"));
    Make<TPr_LongInt>(*props, 2, QStringLiteral("Höhe"), pkLongInt)->SetValue_LongInt(42);
    Make<TPr_Double>(*props, 3, QStringLiteral("Länge"), pkDouble)->SetValue_Double(2.5);

    EXPECT_EQ(props->SearchPropertyByName(QStringLiteral("HÖHE")), (*props)[1]);
    // The index is zero-based: "Höhe" was added second and therefore has index 1, the same place
    // that the line above reads through the subscript.
    EXPECT_EQ(props->IndexOfName(QStringLiteral("HÖHE")), 1);
    EXPECT_EQ(props->SearchPropertyByName(QStringLiteral("Tiefe")), nullptr);
    EXPECT_EQ(props->GetIntegerValueByPropertyName(QStringLiteral("höhe")), 42);
    EXPECT_EQ(props->GetDoubleValueByPropertyName(QStringLiteral("LÄNGE")), 2.5);
    EXPECT_EQ(props->GetStringValueByPropertyName(QStringLiteral("breite")), QStringLiteral("x"));
    // Another kind than asked for gives the default.
    EXPECT_EQ(props->GetIntegerValueByPropertyName(QStringLiteral("Länge")), 0);
    // The stored 42 is not converted on request: asking for a double gives 0.0 and asking for a
    // string gives an empty one, so a caller cannot tell a wrong kind from a real zero.
    EXPECT_EQ(props->GetDoubleValueByPropertyName(QStringLiteral("Höhe")), 0.0);
    EXPECT_EQ(props->GetStringValueByPropertyName(QStringLiteral("Höhe")), QString());
}

// The maximum starts from zero and not from the first property. A single property with order -4
// still gives 0; adding one with order 7 gives 7.
TEST_F(PropertySearchTest, MaxPropSortOrderIsAtLeastZero)
{
    EXPECT_EQ(props->MaxPropSortOrder(), 0);
    Make<TPr_Text>(*props, 1, QStringLiteral("a"), pkText)->SetPropSortOrder(-4);
    EXPECT_EQ(props->MaxPropSortOrder(), 0);
    Make<TPr_Text>(*props, 2, QStringLiteral("b"), pkText)->SetPropSortOrder(7);
    EXPECT_EQ(props->MaxPropSortOrder(), 7);
}

// Text properties stand between the errors, so the move has to pick the errors out and leave the
// rest in place. It walks from the end, which is why the newest error comes first in the target
// list.
TEST_F(PropertySearchTest, ErrorsMoveToTheErrorListLastFirst)
{
    Make<TPr_Text>(*props, 1, QStringLiteral("a"), pkText);
    TPr_Error* first = props->NewError(11, 2, QStringLiteral("Kalkora"), 3, 4, QStringLiteral("kurz"),
                                       QStringLiteral("lang"));
    ASSERT_NE(first, nullptr);
    // Errors get a fixed ID and name, so several in one list share both. They are told apart by
    // the pair of numbers given at creation, here 3 and 4.
    EXPECT_EQ(first->GetID(), 999);
    EXPECT_EQ(first->GetName(), QStringLiteral("Fehler"));
    EXPECT_EQ(first->FehlerNummer, 11);
    EXPECT_EQ(first->Schweregrad, 2);
    EXPECT_EQ(first->Sender, QStringLiteral("Kalkora"));
    EXPECT_EQ(first->FehlermeldungErweitert, QStringLiteral("lang"));
    Make<TPr_Text>(*props, 2, QStringLiteral("b"), pkText);
    TPr_Error* second = props->NewError(12, 1, QString(), 5, 6, QString(), QString());

    EXPECT_EQ(props->CountOfAllErrorProps(), 2);
    EXPECT_EQ(props->GetFirstError(), first);
    // Both numbers of the pair must match: (5, 6) finds the second error, while (5, 7) finds
    // nothing although the first number agrees.
    EXPECT_EQ(props->GetError(5, 6), second);
    EXPECT_EQ(props->GetError(5, 7), nullptr);

    TPropertyList errors(nullptr);
    props->Move_AllErrors_ToErrorList(&errors);
    ASSERT_EQ(errors.Count(), 2);
    // Comparing pointers shows that the error objects themselves change lists and are not copied,
    // so pointers held from before the move stay usable.
    EXPECT_EQ(errors[0], second);
    EXPECT_EQ(errors[1], first);
    // The two text properties remain, which shows that removing an error during the walk does not
    // skip or take a neighbour.
    EXPECT_EQ(props->Count(), 2);
    EXPECT_EQ(props->CountOfAllErrorProps(), 0);
    // A null target list has to be accepted; at this point there are no errors left to move.
    props->Move_AllErrors_ToErrorList(nullptr);

    // The return value is the number of errors removed.
    EXPECT_EQ(errors.Delete_AllErrors(), 2);
    EXPECT_EQ(errors.Count(), 0);
}

// The IDs -1 and -2 are used by text properties, so the new link gets -3: the hunt for a free ID
// looks at properties of other kinds too, not just at graphic links.
TEST_F(PropertySearchTest, CadConstructionsTakeTheNextFreeNegativeID)
{
    Make<TPr_Text>(*props, -1, QStringLiteral("a"), pkText);
    Make<TPr_Text>(*props, -2, QStringLiteral("b"), pkText);
    TPr_GraphicLink* link = props->NewCADConstruction(77, 5);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetID(), -3);
    EXPECT_EQ(link->GetName(), QString());
    // NewCADConstruction takes the construction first and the drawing second, while the setters
    // and the searches below name them separately. Swapping 77 and 5 would still compile.
    EXPECT_EQ(link->GetZeichnungsID(), 5);
    EXPECT_EQ(link->GetConstructionID(), 77);
    TPr_GraphicLink* second = props->NewCADConstruction(78, 5);
    // The second link now stands for two constructions, 78 from its creation and 79 from its ID
    // list. The search for 79 below can therefore match only through the list.
    second->ConstructionIDList()->NewItem(79);

    EXPECT_EQ(props->CountOfAllCADConstructions(), 2);
    EXPECT_EQ(props->FindFirstCADConstruction(), link);
    EXPECT_EQ(props->SearchConstruction(79, 5), second);
    // The drawing has to match as well: construction 79 exists, but in drawing 5 and not in
    // drawing 6.
    EXPECT_EQ(props->SearchConstruction(79, 6), nullptr);
    TIntegerList ids;
    ids.NewItem(78);
    ids.NewItem(79);
    EXPECT_EQ(props->SearchConstructionByList(&ids, 5), second);
    EXPECT_EQ(props->SearchConstructionByList(nullptr, 5), nullptr);

    // The first link that no value of the object refers to.
    MakeShort<TPr_GraphicLink_Short>(*shorts, -3, pkGraphicLink);
    // The short value with ID -3 refers to the first link by that ID, so the first link counts as
    // assigned and the search goes on to the second. Without a value list there is nothing to
    // compare with, and the answer is null.
    EXPECT_EQ(props->FindFirstUnAssignedCADConstruction(shorts), second);
    EXPECT_EQ(props->FindFirstUnAssignedCADConstruction(nullptr), nullptr);
}

// Priorities 5, 1, 5, 0 sort ascending to 0, 1, 5, 5, which is links 3, 1, 0, 2. The two links
// with priority 5 keep their list order, so the sort has to be stable.
TEST_F(PropertySearchTest, ShortGraphicLinksSortedByPriority)
{
    const int priorities[] = {5, 1, 5, 0};
    std::vector<TPr_GraphicLink_Short*> links;
    for (int i = 0; i < 4; ++i) {
        auto* link = MakeShort<TPr_GraphicLink_Short>(*shorts, i + 1, pkGraphicLink);
        link->SetPriority(static_cast<std::uint8_t>(priorities[i]));
        // Only the link at index 1 gets graphic type 2; the other three get type 1. The counts
        // further down rely on this split.
        link->SetGraphicTyp(i == 1 ? 2 : 1);
        link->SetZeichnungsID(10 + i);
        links.push_back(link);
        // A text value after each link makes sure that the calls pass over values of other kinds
        // instead of assuming a list made up of links.
        MakeShort<TPr_Text_Short>(*shorts, 100 + i, pkText);
    }
    // The vector starts with an entry so that the check shows the call empties it first; otherwise
    // it would end up with five entries.
    std::vector<TPr_GraphicLink_Short*> sorted{links[0]};
    EXPECT_EQ(shorts->GetSortedCADConstructionList(&sorted), 4);
    EXPECT_EQ(sorted, (std::vector<TPr_GraphicLink_Short*>{links[3], links[1], links[0], links[2]}));
    // A null target gives -1, which differs from the 0 returned for a list without links.
    EXPECT_EQ(shorts->GetSortedCADConstructionList(nullptr), -1);
    // Zero stands for every graphic type and counts all four links; 2 counts the single link of
    // that type.
    EXPECT_EQ(shorts->CADConstructionCount(0), 4);
    EXPECT_EQ(shorts->CADConstructionCount(2), 1);
    // Drawing IDs run from 10 to 13 in creation order, so 12 belongs to the link at index 2.
    EXPECT_EQ(shorts->GetFirstGraphicLink(12), links[2]);
    EXPECT_EQ(shorts->GetFirstGraphicLink(99), nullptr);
    TPropertyList_Short empty(nullptr);
    // Even when there is nothing to report, the target is emptied, so no entries of an earlier
    // call survive.
    EXPECT_EQ(empty.GetSortedCADConstructionList(&sorted), 0);
    EXPECT_TRUE(sorted.empty());
}

// Saved and unsaved are told apart by the sign of the ID here: 12 counts as saved, -12 and -13 as
// unsaved. In this call the third argument asks for the changed mark and the fourth limits the
// work to unsaved properties.
TEST_F(PropertySearchTest, UnitRenumberingOfUnsavedPropertiesOnly)
{
    auto* saved = Make<TPr_LongInt>(*props, 12, QStringLiteral("a"), pkLongInt);
    auto* local = Make<TPr_Double>(*props, -12, QStringLiteral("b"), pkDouble);
    // A date is also a TPr_CustomNum and carries a unit ID, but the renumbering leaves that kind
    // alone. Its negative ID makes sure that the kind is the reason, and not the limit to unsaved
    // properties.
    auto* stamp = Make<TPr_DateTime>(*props, -13, QStringLiteral("c"), pkDateTime);
    for (TPr_CustomNum* p : std::initializer_list<TPr_CustomNum*>{saved, local, stamp}) {
        p->SetUnitDefID(-7);
        p->ResetStatus(false, false);
    }
    // The call reports success because of the one property it changed: -12 goes from unit -7 to 30
    // without being marked.
    EXPECT_TRUE(props->FindAndReplace_UnitDefID(-7, 30, false, true));
    EXPECT_EQ(saved->GetUnitDefID(), -7);
    EXPECT_EQ(local->GetUnitDefID(), 30);
    EXPECT_EQ(stamp->GetUnitDefID(), -7);
    EXPECT_FALSE(local->GetStatus_Changed());

    EXPECT_TRUE(props->FindAndReplace_UnitDefID(-7, 31, true, false));
    EXPECT_EQ(saved->GetUnitDefID(), 31);
    EXPECT_TRUE(saved->GetStatus_Changed());
    // The date still carries unit -7, yet the answer is false: the return value speaks of
    // replacements made, not of matches left over.
    EXPECT_FALSE(props->FindAndReplace_UnitDefID(-7, 31, true, false));
}

TEST_F(PropertySearchTest, DocumentRenumberingEmptiesTheLinkTextOfTypesAboveOne)
{
    struct Case
    {
        std::uint8_t linkTyp;
        bool emptied;
    };
    // The same steps run for link type 1, which keeps its text, and link type 2, which loses it.
    // New lists in each pass keep the two cases apart.
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        TPropertyList list(nullptr);
        auto* link = Make<TPr_Link>(list, 1, QStringLiteral("Dokument"), pkLink);
        link->SetLinkTyp(c.linkTyp);
        link->SetDocumentID(-4);
        link->SetDocumentID2(1);
        link->SetValue_Link(QStringLiteral("Plan.pdf"));
        link->ResetStatus(false, false);
        // After the link type come the old and new document ID and then the old and new second ID,
        // so -4 becomes 0 and 1 becomes 0. The first flag is false, and the long link stays
        // unmarked even when its text is emptied.
        EXPECT_TRUE(list.FindAndReplace_DocumentID(c.linkTyp, -4, 0, 1, 0, false, false));
        EXPECT_EQ(link->GetDocumentID(), 0);
        EXPECT_EQ(link->GetDocumentID2(), 0);
        EXPECT_EQ(link->GetValue_Link().isEmpty(), c.emptied);
        EXPECT_FALSE(link->GetStatus_Changed());
        // A value's text goes through its setter and is marked.
        TPropertyList_Short values(nullptr);
        auto* value = MakeShort<TPr_Link_Short>(values, 1, pkLink);
        value->SetLinkTyp(c.linkTyp);
        value->SetDocumentID(-4);
        value->SetDocumentID2(1);
        value->SetValue_Link(QStringLiteral("Plan.pdf"));
        value->ResetStatus(false, false);
        EXPECT_TRUE(values.FindAndReplace_LinkDocumentID(c.linkTyp, -4, 0, 1, 0, false, false));
        EXPECT_EQ(value->GetValue_Link().isEmpty(), c.emptied);
        // With the same flags the short value behaves differently from the long link above: for
        // type 2, emptying the text marks the value, while for type 1 it stays unmarked.
        EXPECT_EQ(value->GetStatus_Changed(), c.emptied);
    }
}

// Both IDs are positive here, so what counts as unsaved is decided by the status that ResetStatus
// clears and not by the sign of the ID, as in the unit renumbering.
TEST_F(PropertySearchTest, LinkNamesOfUnsavedLinksOnly)
{
    auto* fresh = Make<TPr_Link>(*props, 1, QStringLiteral("a"), pkLink);
    auto* saved = Make<TPr_Link>(*props, 2, QStringLiteral("b"), pkLink);
    for (TPr_Link* link : {fresh, saved}) {
        link->SetLinkTyp(3);
        link->SetDocumentID(8);
        link->SetDocumentID2(0);
    }
    saved->ResetStatus(false, false);
    // The flags stand in the opposite order to FindAndReplace_UnitDefID: first the limit to
    // unsaved links, then the changed mark. Mixing them up compiles without complaint and changes
    // other links than intended.
    EXPECT_TRUE(props->FindAndReplace_LinkName(3, 8, 0, QStringLiteral("Neu"), true, false));
    EXPECT_EQ(fresh->GetValue_Link(), QStringLiteral("Neu"));
    EXPECT_EQ(saved->GetValue_Link(), QString());
    EXPECT_FALSE(saved->GetStatus_Changed());
    // Without the limit, the saved link is renamed too, and the second flag now marks it.
    EXPECT_TRUE(props->FindAndReplace_LinkName(3, 8, 0, QStringLiteral("Alle"), false, true));
    EXPECT_EQ(saved->GetValue_Link(), QStringLiteral("Alle"));
    EXPECT_TRUE(saved->GetStatus_Changed());
    // The link type is part of the match. Nothing here has type 4, so the answer is false and no
    // text changes.
    EXPECT_FALSE(props->FindAndReplace_LinkName(4, 8, 0, QStringLiteral("x"), false, true));
}

// The first argument of the source setters selects one of the numbered source slots. One property
// uses slot 1 and the other slot 2 with the same pair (-5, 2), so the slot is all that separates
// them.
TEST_F(PropertySearchTest, PropSourceRenumberingKeepsTheMarkWhenAsked)
{
    auto* unchanged = Make<TPr_Text>(*props, 1, QStringLiteral("a"), pkText);
    unchanged->SetPropSourceID(1, -5);
    unchanged->SetPropSourceID2(1, 2);
    unchanged->ResetStatus(false, false);
    auto* other = Make<TPr_Text>(*props, 2, QStringLiteral("b"), pkText);
    other->SetPropSourceID(2, -5);
    other->SetPropSourceID2(2, 2);

    // The old pair (-5, 2) becomes (50, 0) in slot 1, without a mark. The last argument is the
    // slot; the other property holds the same pair in slot 2 and is left as it is.
    EXPECT_TRUE(props->FindAndReplace_PropSourceID(-5, 2, 50, 0, false, 1));
    EXPECT_EQ(unchanged->GetPropSourceID(1), 50);
    EXPECT_EQ(unchanged->GetPropSourceID2(1), 0);
    EXPECT_FALSE(unchanged->GetStatus_Changed());
    EXPECT_EQ(other->GetPropSourceID(2), -5);

    EXPECT_TRUE(props->FindAndReplace_PropSourceID(-5, 2, 51, 1, true, 2));
    EXPECT_EQ(other->GetPropSourceID(2), 51);
    // Slot 2 now holds (51, 1), so the old pair is gone and a repeated call finds nothing.
    EXPECT_FALSE(props->FindAndReplace_PropSourceID(-5, 2, 51, 1, true, 2));
}

TEST_F(PropertySearchTest, GraphicLinkAndConditionRenumbering)
{
    auto* link = Make<TPr_GraphicLink>(*props, -1, QString(), pkGraphicLink);
    link->SetGraphicTyp(4);
    link->SetZeichnungsID(-9);
    link->SetConstructionID(-3);
    link->ConstructionIDList()->NewItem(-3);
    link->ResetStatus(false, false);
    // The graphic type must match before the drawing is looked at: the link has type 4, so a call
    // for type 5 changes nothing.
    EXPECT_FALSE(props->FindAndReplace_GraphicLink_ID(5, -9, 90, false, false));
    // With the last flag set, the link is passed over even though its ID is -1, because its status
    // has just been reset. The following call drops that flag and succeeds.
    EXPECT_TRUE(props->FindAndReplace_GraphicLink_ID(4, -9, 90, false, true) == false);
    EXPECT_TRUE(props->FindAndReplace_GraphicLink_ID(4, -9, 90, false, false));
    EXPECT_EQ(link->GetZeichnungsID(), 90);
    EXPECT_FALSE(link->GetStatus_Changed());
    // Constructions are looked up within a drawing, here by its new ID 90, so the drawing has to
    // be renumbered before this call.
    EXPECT_TRUE(props->FindAndReplace_ConstructionIDs(90, -3, 33, true, false));
    // There are two entries because SetConstructionID puts its ID into the list as well, and
    // NewItem then adds the same ID again. Both copies of -3 become 33; duplicates are neither
    // merged nor left behind.
    EXPECT_EQ(link->ConstructionIDList()->Items(), (std::vector<std::int32_t>{33, 33}));
    EXPECT_TRUE(link->GetStatus_Changed());

    auto* dependant = Make<TPr_Text>(*props, 5, QStringLiteral("x"), pkText);
    dependant->SetSourceConditionPropID(-2);
    dependant->ResetStatus(false, false);
    // This follows a renumbered condition: properties that point to condition -2 now point to 20.
    // Without it they would refer to an ID that no longer exists.
    EXPECT_TRUE(props->FindAndReplace_SourceConditionID(-2, 20, false));
    EXPECT_EQ(dependant->GetSourceConditionPropID(), 20);
    EXPECT_FALSE(dependant->GetStatus_Changed());

    auto* page = MakeShort<TPr_GraphicLink_Short>(*shorts, 1, pkGraphicLink);
    page->SetLinkPropertyPageID(-6);
    page->ResetStatus(false, false);
    EXPECT_TRUE(shorts->FindAndReplace_GraphicLinkPropertyPageID(-6, 60, true));
    EXPECT_EQ(page->GetLinkPropertyPageID(), 60);
    EXPECT_TRUE(page->GetStatus_Changed());
}

// The value ends up marked although the last argument is false, unlike the renumberings above,
// where false leaves the mark alone. A caller that wants the mark clear has to reset it
// afterwards.
TEST_F(PropertySearchTest, ShortPropertyIDReplacementAlwaysMarks)
{
    auto* value = MakeShort<TPr_Text_Short>(*shorts, -5, pkText);
    value->ResetStatus(false, false);
    EXPECT_TRUE(shorts->FindAndReplacePropertyID(-5, 50, false));
    EXPECT_EQ(value->GetID(), 50);
    EXPECT_TRUE(value->GetStatus_Changed());
    EXPECT_FALSE(shorts->FindAndReplacePropertyID(-5, 50, false));
}

// ---------------------------------------------------------------------------------------------
// Condition tests

TEST_F(PropertySearchTest, LongConditionChains)
{
    auto* outer = Make<TPr_Condition>(*props, 1, QStringLiteral("Außen"), pkCondition);
    auto* inner = Make<TPr_Condition>(*props, 2, QStringLiteral("Innen"), pkCondition);
    auto* value = Make<TPr_Text>(*props, 3, QStringLiteral("Wert"), pkText);
    Make<TPr_Text>(*props, 4, QStringLiteral("Frei"), pkText);
    // The chain runs from "Wert" to "Innen" and on to "Außen", linked by property ID. "Frei"
    // depends on nothing. Both conditions start out true, so nothing is hidden at first.
    value->SetSourceConditionPropID(2);
    inner->SetSourceConditionPropID(1);
    inner->SetValue_Condition(true);
    outer->SetValue_Condition(true);

    EXPECT_TRUE(props->IsPropertyToView_ByCondition(2, false));
    EXPECT_TRUE(props->IsPropertyToView_ByCondition(3, false));
    // "Innen" stays true while "Außen" turns false, so the outer condition alone is what hides
    // here. With the second argument true, the same property is shown nevertheless.
    outer->SetValue_Condition(false);
    EXPECT_FALSE(props->IsPropertyToView_ByCondition(2, false));
    EXPECT_TRUE(props->IsPropertyToView_ByCondition(2, true));
    // A deleted condition hides nothing.
    outer->SetStatus_Deleted(true);
    EXPECT_TRUE(props->IsPropertyToView_ByCondition(2, false));
    // "Innen" is made false and deleted as well, so both links of the chain are now deleted and
    // their values no longer count.
    inner->SetValue_Condition(false);
    inner->SetStatus_Deleted(true);
    EXPECT_TRUE(props->IsPropertyToView_ByCondition(2, false));
    // A condition that is not a condition kind does not hide.
    value->SetSourceConditionPropID(4);
    EXPECT_TRUE(props->IsPropertyToView_ByCondition(2, false));
    // A number that fits no property counts as visible; the call does not treat it as an error.
    EXPECT_TRUE(props->IsPropertyToView_ByCondition(99, false));
}

// The conditions form a loop that does not lead back to its entry: value, a, b, c, then b again. A
// walk that just watched for its starting point would run forever, so conditions already visited
// have to be recognised.
TEST_F(PropertySearchTest, ConditionCyclesEnd)
{
    auto* a = Make<TPr_Condition>(*props, 1, QStringLiteral("a"), pkCondition);
    auto* b = Make<TPr_Condition>(*props, 2, QStringLiteral("b"), pkCondition);
    auto* c = Make<TPr_Condition>(*props, 3, QStringLiteral("c"), pkCondition);
    auto* value = Make<TPr_Text>(*props, 4, QStringLiteral("Wert"), pkText);
    for (auto* cond : {a, b, c})
        cond->SetValue_Condition(true);
    value->SetSourceConditionPropID(1);
    a->SetSourceConditionPropID(2);
    b->SetSourceConditionPropID(3);
    c->SetSourceConditionPropID(2);
    EXPECT_TRUE(props->IsPropertyToView_ByCondition(3, false));
    c->SetValue_Condition(false);
    // Ending the loop must not lose a result: c is false and lies on the loop, so the property has
    // to be hidden.
    EXPECT_FALSE(props->IsPropertyToView_ByCondition(3, false));

    // The same cycle among definitions, tested for a short value.
    auto* da = Make<TPr_Condition>(*definitions, 1, QStringLiteral("a"), pkCondition);
    auto* db = Make<TPr_Condition>(*definitions, 2, QStringLiteral("b"), pkCondition);
    auto* dv = Make<TPr_Text>(*definitions, 4, QStringLiteral("Wert"), pkText);
    // Here the path is 4, 1, 2 and back to 1, so the loop includes the first condition.
    dv->SetSourceConditionPropID(1);
    da->SetSourceConditionPropID(2);
    db->SetSourceConditionPropID(1);
    // Both conditions need a true value on the object. A condition without a value hides the
    // property, and the walk could then end before it ever met the loop.
    MakeShort<TPr_Condition_Short>(*shorts, 1, pkCondition)->SetValue_Condition(true);
    MakeShort<TPr_Condition_Short>(*shorts, 2, pkCondition)->SetValue_Condition(true);
    EXPECT_TRUE(shorts->IsShortPropertyToView_ByCondition(4, definitions));
}

// Two lists work together: the definitions say which property depends on which condition, and the
// object's short values say whether that condition holds. Property 2 depends on condition 1.
TEST_F(PropertySearchTest, ShortConditionTakesValuesFromTheObject)
{
    auto* cond = Make<TPr_Condition>(*definitions, 1, QStringLiteral("Schnee"), pkCondition);
    Make<TPr_Text>(*definitions, 2, QStringLiteral("Last"), pkText)->SetSourceConditionPropID(1);
    cond->SetValue_Condition(true); // the definition's value does not count

    EXPECT_FALSE(shorts->IsShortPropertyToView_ByCondition(2, definitions)); // no value: hidden
    auto* value = MakeShort<TPr_Condition_Short>(*shorts, 1, pkCondition);
    value->SetValue_Condition(true);
    EXPECT_TRUE(shorts->IsShortPropertyToView_ByCondition(2, definitions));
    // Status bit 2, the number 4, hides the property although the stored value is still true. The
    // status goes back to 0 before the next check so that the false value alone is tested there.
    value->SetPropStatus(1 << 2);
    EXPECT_FALSE(shorts->IsShortPropertyToView_ByCondition(2, definitions));
    value->SetPropStatus(0);
    value->SetValue_Condition(false);
    EXPECT_FALSE(shorts->IsShortPropertyToView_ByCondition(2, definitions));
    value->SetStatus_Deleted(true);
    // The deleted value is still false, but it no longer hides. That differs from a condition with
    // no value at all, which does hide.
    EXPECT_TRUE(shorts->IsShortPropertyToView_ByCondition(2, definitions));
    // Without definitions no dependency is known, and ID 77 has no definition; in both cases the
    // value is shown.
    EXPECT_TRUE(shorts->IsShortPropertyToView_ByCondition(2, nullptr));
    EXPECT_TRUE(shorts->IsShortPropertyToView_ByCondition(77, definitions));
}

// ---------------------------------------------------------------------------------------------
// Binding to the type's definitions

TEST_F(PropertySearchTest, ReferenzUpdateTakesTheSavedDefinitionID)
{
    auto* definition = Make<TPr_LongInt>(*definitions, 40, QStringLiteral("Breite"), pkLongInt);
    auto* bound = MakeShort<TPr_LongInt_Short>(*shorts, -5, pkLongInt);
    bound->SetSourceProperty(definition);
    bound->ResetStatus(false, false);
    auto* unbound = MakeShort<TPr_LongInt_Short>(*shorts, 40, pkLongInt);

    shorts->ReferenzUpdate(definitions);
    EXPECT_EQ(bound->GetID(), 40);
    // Taking over the ID is not an edit by the user's hand, so the mark that was cleared above
    // must stay clear.
    EXPECT_FALSE(bound->GetStatus_Changed());
    EXPECT_EQ(unbound->GetSourceProperty(), definition);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(PropertySearchTest, ReferenzUpdateAsksThroughTheHookAndDeletesOnlyOnYes)
{
    Make<TPr_Text>(*definitions, 1, QStringLiteral("Name"), pkText);
    // The ID finds a definition, but a text one, so the value cannot be bound. This gives a
    // message of its own, different from the one for an ID without a definition.
    MakeShort<TPr_LongInt_Short>(*shorts, 1, pkLongInt); // kind differs from its definition
    MakeShort<TPr_Text_Short>(*shorts, 2, pkText);       // no definition
    MakeShort<TPr_Text_Short>(*shorts, 3, pkText);       // no definition

    // The collector of the fixture answers OK, which is not Yes: everything stays.
    shorts->ReferenzUpdate(definitions);
    // One question is asked per value that cannot be bound. ASSERT stops the test here if the
    // number differs, because the next checks index into the messages.
    ASSERT_EQ(messages.messages.size(), 3);
    // The whole text is compared because it is put together from the value's kind and ID, the
    // names of the object and its type, and the kind of the definition.
    EXPECT_EQ(
        messages.messages[0],
        QStringLiteral("Ein Eigenschaftswert (Typ: pkLongInt / PropID: 1 des Objektes >Dach 1< kann keiner "
                       "Eigenschaftsdefinition des Objekttypes >Dachtyp< zugeordnet werden, da die "
                       "entsprechende Typdefinition von einem abweichenden Eigenschaftstyp (pkText) ist. "
                       "Soll dieser Wert gelöscht werden?\r\nHinweis: Sie sollten schnellstmöglich Ihre "
                       "lokalen Daten verwerfen und neu vom Server laden!"));
    EXPECT_TRUE(messages.messages[1].startsWith(QStringLiteral(
        "Ein gespeicherter Eigenschaftswert (Typ: pkText / PropID: 2 des Objektes >Dach 1< kann "
        "keiner Eigenschaftsdefinition des Objekttypes >Dachtyp< mehr zugeordnet werden.")));
    EXPECT_EQ(shorts->Count(), 3);
    // A value that is kept after the question stays without a link; it is not tied to the
    // definition of the wrong kind.
    EXPECT_EQ((*shorts)[0]->GetSourceProperty(), nullptr);

    // Without value messages nothing is asked.
    ShowValueMessages = false;
    shorts->ReferenzUpdate(definitions);
    EXPECT_EQ(messages.messages.size(), 3);
    // The flag is shared beyond this test, so it is switched back on before the next update, which
    // has to ask again.
    ShowValueMessages = true;

    // Yes deletes, and the walk goes on with the value that moved into the freed place.
    MessageCollector yes(mrYes);
    shorts->ReferenzUpdate(definitions);
    // With values 1, 2 and 3, deleting the first moves value 2 to index 0. Had the walk stepped on
    // to index 1, value 2 would have been skipped, with two questions asked and one value left.
    EXPECT_EQ(yes.messages.size(), 3);
    EXPECT_EQ(shorts->Count(), 0);
}

TEST_F(PropertySearchTest, ReferenzUpdateWithoutHookAnswersNo)
{
    MessageCollector restore;
    MessageHook = nullptr; // headless: logged, answered No
    MakeShort<TPr_Text_Short>(*shorts, 2, pkText);
    shorts->ReferenzUpdate(definitions);
    // No definition fits ID 2, so this value is exactly what the question is about. Keeping it
    // shows that a run with nobody to answer loses no data.
    EXPECT_EQ(shorts->Count(), 1);
}

// The value has a link, but to a property of a foreign list. The type has no definition with ID 1,
// so the existing link does not save it, and it is treated like a value whose definition is gone.
TEST_F(PropertySearchTest, ReferenzUpdateOfAValueBoundElsewhere)
{
    TPropertyList foreign(nullptr);
    auto* elsewhere = Make<TPr_Text>(foreign, 1, QStringLiteral("x"), pkText);
    auto* value = MakeShort<TPr_Text_Short>(*shorts, 1, pkText);
    value->SetSourceProperty(elsewhere);
    MessageCollector yes(mrYes);
    shorts->ReferenzUpdate(definitions);
    EXPECT_EQ(shorts->Count(), 0);
    ASSERT_EQ(yes.messages.size(), 1);
    EXPECT_TRUE(yes.messages[0].startsWith(QStringLiteral("Ein gespeicherter Eigenschaftswert")));
    // A null definition list has to be accepted. The value list is already empty here.
    shorts->ReferenzUpdate(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Value comparisons

TEST_F(PropertySearchTest, CountOfExistingValuesByFamily)
{
    MakeShort<TPr_Byte_Short>(*shorts, 1, pkByte)->SetValue_Byte(3);
    MakeShort<TPr_LongInt_Short>(*shorts, 2, pkLongInt)->SetValue_LongInt(3);
    MakeShort<TPr_Double_Short>(*shorts, 3, pkDouble)->SetValue_Double(3.0);
    MakeShort<TPr_Text_Short>(*shorts, 4, pkText)->SetValue_Text(QStringLiteral("Ziegel"));
    MakeShort<TPr_CharN_Short>(*shorts, 5, pkChar10)->SetValue_Text(QStringLiteral("Ziegel"));
    MakeShort<TPr_Text_Short>(*shorts, 6, pkText)->SetValue_Text(QStringLiteral("ziegel"));
    auto* stamp = MakeShort<TPr_DateTime_Short>(*shorts, 7, pkDateTime);
    MakeShort<TPr_Boolean_Short>(*shorts, 8, pkBoolean)->SetValue_Boolean(true);

    EXPECT_EQ(shorts->CountOfExistingValues((*shorts)[0]), 2);
    EXPECT_EQ(shorts->CountOfExistingValues((*shorts)[2]), 1);
    EXPECT_EQ(shorts->CountOfExistingValues((*shorts)[3]), 2);
    // The value passed in normally counts itself, as the Double and Boolean results of 1 show;
    // this DateTime, which was given no value, gives 0.
    EXPECT_EQ(shorts->CountOfExistingValues(stamp), 0);
    EXPECT_EQ(shorts->CountOfExistingValues((*shorts)[7]), 1);
    EXPECT_EQ(shorts->CountOfExistingValues(nullptr), 0);
}

TEST_F(PropertySearchTest, CompareListValues)
{
    TPropertyList_Short a(nullptr);
    TPropertyList_Short b(nullptr);
    // Two empty lists do not count as equal, so a caller must not read false as proof of a
    // difference.
    EXPECT_FALSE(a.CompareListValues(&b));
    MakeShort<TPr_LongInt_Short>(a, 1, pkLongInt)->SetValue_LongInt(4);
    MakeShort<TPr_Text_Short>(a, 2, pkText)->SetValue_Text(QStringLiteral("x"));
    MakeShort<TPr_LongInt_Short>(b, 1, pkLongInt)->SetValue_LongInt(4);
    // The lists agree in the value with ID 1, but the second has no counterpart for ID 2, and that
    // is enough for false.
    EXPECT_FALSE(a.CompareListValues(&b));
    EXPECT_FALSE(a.CompareListValues(nullptr));
    auto* text = MakeShort<TPr_Text_Short>(b, 2, pkText);
    text->SetValue_Text(QStringLiteral("x"));
    EXPECT_TRUE(a.CompareListValues(&b));
    text->SetValue_Text(QStringLiteral("y"));
    EXPECT_FALSE(a.CompareListValues(&b));
}

// Dates belong to the numeric values here and are switched along with the Double. The text value
// in the list has to be passed over.
TEST_F(PropertySearchTest, NumberValueTestSwitchesEveryNumericValue)
{
    auto* number = MakeShort<TPr_Double_Short>(*shorts, 1, pkDouble);
    auto* date = MakeShort<TPr_Date_Short>(*shorts, 2, pkDate);
    MakeShort<TPr_Text_Short>(*shorts, 3, pkText);
    shorts->SetNumberValueTest_BySourceProperty(false);
    EXPECT_FALSE(number->GetValueTest_BySourceProperty());
    EXPECT_FALSE(date->GetValueTest_BySourceProperty());
    shorts->SetNumberValueTest_BySourceProperty(true);
    EXPECT_TRUE(number->GetValueTest_BySourceProperty());
}

// ---------------------------------------------------------------------------------------------
// Search by name pattern

TEST_F(PropertySearchTest, SearchPropNameExCopiesOwnerWithTheMatchingProperty)
{
    Make<TPr_Text>(*props, 1, QStringLiteral("Dachhöhe"), pkText);
    Make<TPr_Text>(*props, 2, QStringLiteral("Traufe"), pkText);
    Make<TPr_LongInt>(*props, 3, QStringLiteral("HÖHE über NN"), pkLongInt);

    TUniversalList search;
    // The name of the search object is the search text. It matches anywhere in a property name and
    // ignores case, so "Höhe" finds "Dachhöhe" and "HÖHE über NN" but not "Traufe".
    TUniversalObject* pattern = search.NewItem(0, 0, 0, QStringLiteral("Höhe"));
    TUniversalList results;
    int count = 0;
    EXPECT_TRUE(props->SearchPropNameEx(pattern, &results, count, 4, nullptr, false));
    EXPECT_EQ(count, 2);
    ASSERT_EQ(results.Count(), 2);
    // Each hit stands for one matching property: a copy of the owner that holds that property
    // alone. One object with two matches therefore gives two hits, both carrying the number 4 that
    // was passed in as selected index.
    for (const TUniversalObject* hit : results) {
        EXPECT_EQ(hit->GetName(), QStringLiteral("Dach 1"));
        EXPECT_EQ(hit->GetSelectedIndex(), 4);
        ASSERT_NE(hit->Props(), nullptr);
        EXPECT_EQ(hit->Props()->Count(), 1);
    }
    EXPECT_EQ((*results[0]->Props())[0]->GetID(), 1);
    EXPECT_EQ((*results[1]->Props())[0]->GetID(), 3);

    // Case-sensitive search (bit 1 of the search object's status).
    pattern->SetObjectStatus_AsInteger(1 << 1);
    // Written in lower case, the text matches "Dachhöhe" but no longer "HÖHE über NN", so one hit
    // remains.
    pattern->SetName(QStringLiteral("höhe"));
    TUniversalList exact;
    count = 0;
    EXPECT_TRUE(props->SearchPropNameEx(pattern, &exact, count, 0, nullptr, false));
    EXPECT_EQ(count, 1);
    // The last argument moves the search to the columns of tables. This list has no table, so
    // nothing is found.
    EXPECT_FALSE(props->SearchPropNameEx(pattern, &exact, count, 0, nullptr, true));
}

// ---------------------------------------------------------------------------------------------
// Tables, choices, pictures and streams

namespace {
// Adds a choice column to the table's header row, where column definitions live, and ties it to
// the given choice object.
TPr_Choose* ChooseColumn(TPr_Table* Table, std::int32_t ID, std::int32_t ChooseObjectID)
{
    auto* column =
        dynamic_cast<TPr_Choose*>(Table->HeaderRow()->NewItem(ID, QStringLiteral("Wahl"), pkChoose));
    column->SetChooseObjectID(ChooseObjectID);
    return column;
}
} // namespace

TEST_F(PropertySearchTest, TableByChooseIDAnswersTheTableWithTheMatchingColumn)
{
    auto* first = Make<TPr_Table>(*props, 1, QStringLiteral("Erste"), pkTable);
    first->HeaderRow()->NewItem(11, QStringLiteral("Text"), pkText);
    TPr_Choose* column = ChooseColumn(first, 12, 70);
    auto* second = Make<TPr_Table>(*props, 2, QStringLiteral("Zweite"), pkTable);
    ChooseColumn(second, 21, 71);
    // This choice uses the same object 70 as a table column. It shows that the two searches stay
    // apart: one looks inside tables, the other at the properties of the list itself.
    auto* plain = Make<TPr_Choose>(*props, 3, QStringLiteral("Auswahl"), pkChoose);
    plain->SetChooseObjectID(70);

    TPropertyObject* found = nullptr;
    EXPECT_EQ(props->SearchPropertyTableByChooseID(70, found), first);
    EXPECT_EQ(found, column);
    // A miss also sets the output argument to null, so the column from the previous call does not
    // linger.
    EXPECT_EQ(props->SearchPropertyTableByChooseID(99, found), nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(props->SearchPropertyByChooseID(70), plain);
    // Object 71 is used just by a column of the second table, which this search does not enter.
    EXPECT_EQ(props->SearchPropertyByChooseID(71), nullptr);
}

TEST_F(PropertySearchTest, ChoiceRenumberingReachesTableColumns)
{
    auto* table = Make<TPr_Table>(*props, 1, QStringLiteral("Tabelle"), pkTable);
    TPr_Choose* column = ChooseColumn(table, 12, -70);
    column->DefaultValueIDList()->NewItem(-4);
    auto* unit =
        dynamic_cast<TPr_Double*>(table->HeaderRow()->NewItem(13, QStringLiteral("Länge"), pkDouble));
    unit->SetUnitDefID(-2);
    auto* plain = Make<TPr_Choose>(*props, -3, QStringLiteral("Auswahl"), pkChoose);
    plain->SetChooseObjectID(-70);
    plain->DefaultValueIDList()->NewItem(-4);
    plain->DefaultValueIDList()->NewItem(5);

    // This has to come before the row renumbering below, which looks for the choice object by its
    // new ID 70.
    EXPECT_TRUE(props->FindAndReplace_ChooseID(-70, 70, false));
    EXPECT_EQ(column->GetChooseObjectID(), 70);
    EXPECT_EQ(plain->GetChooseObjectID(), 70);
    // The unit sits in a table column, so the call has to go into the header row. The limit to
    // unsaved properties is off because the column's ID is 13.
    EXPECT_TRUE(props->FindAndReplace_UnitDefID(-2, 2, false, false));
    EXPECT_EQ(unit->GetUnitDefID(), 2);
    // Only definitions not yet saved, and only the rows of that choice object.
    EXPECT_TRUE(props->FindAndReplace_ChooseRowIDValues(70, 0, -4, 40, false, true));
    // The choice with ID -3 counts as unsaved, so its -4 becomes 40 and the unrelated 5 stays. The
    // column has ID 12 and keeps its -4 until the next call lifts the limit.
    EXPECT_EQ(plain->DefaultValueIDList()->Items(), (std::vector<std::int32_t>{40, 5}));
    EXPECT_EQ(column->DefaultValueIDList()->Items(), (std::vector<std::int32_t>{-4}));
    EXPECT_TRUE(props->FindAndReplace_ChooseRowIDValues(70, 0, -4, 41, false, false));
    EXPECT_EQ(column->DefaultValueIDList()->Items(), (std::vector<std::int32_t>{41}));
    EXPECT_FALSE(props->FindAndReplace_ChooseRowIDValues(71, 0, 41, 42, false, false));
}

// A short choice value does not know its choice object; its definition does. Without the types the
// value cannot be assigned to object 70 and nothing happens. With them it is first bound through
// ID 5, and then its row -4 becomes 40.
TEST_F(PropertySearchTest, ShortChoiceRenumberingBindsValuesToTheirTypeFirst)
{
    auto* definition = Make<TPr_Choose>(*definitions, 5, QStringLiteral("Farbe"), pkChoose);
    definition->SetChooseObjectID(70);
    auto* value = MakeShort<TPr_Choose_Short>(*shorts, 5, pkChoose);
    value->ValueIDList()->NewItem(-4);
    value->ResetStatus(false, false);

    EXPECT_FALSE(shorts->FindAndReplace_ChooseRowIDValues(70, 0, -4, 40, false, nullptr, false));
    EXPECT_TRUE(shorts->FindAndReplace_ChooseRowIDValues(70, 0, -4, 40, false, &types, false));
    EXPECT_EQ(value->GetSourceProperty(), definition);
    EXPECT_EQ(value->ValueIDList()->Items(), (std::vector<std::int32_t>{40}));
    EXPECT_FALSE(value->GetStatus_Changed());
    // The value is bound by now and holds row 40, but its definition belongs to object 70, so a
    // call for object 71 must leave it alone.
    EXPECT_FALSE(shorts->FindAndReplace_ChooseRowIDValues(71, 0, 40, 41, true, &types, false));
}

TEST_F(PropertySearchTest, ReferenzUpdateAlignsTablesAndOffersBrokenOnes)
{
    auto* definition = Make<TPr_Table>(*definitions, 30, QStringLiteral("Sparren"), pkTable);
    definition->HeaderRow()->NewItem(31, QStringLiteral("Name"), pkText);
    definition->HeaderRow()->NewItem(32, QStringLiteral("Länge"), pkDouble);
    auto* rows = MakeShort<TPr_Table_Short>(*shorts, 30, pkTable);
    TRowPropertyList_Short* row = rows->NewRow(true, 0);
    // The row gets a cell for column 31 and none for column 32. The update has to add the second
    // cell so that cells and columns line up by position.
    row->NewItem(nullptr, pkText)->SetID(31);

    shorts->ReferenzUpdate(definitions);
    EXPECT_EQ(rows->GetSourceProperty(), definition);
    ASSERT_EQ(row->Count(), 2);
    EXPECT_EQ((*row)[1]->GetID(), 32);
    EXPECT_EQ((*row)[0]->GetSourceProperty(), definition->HeaderRow()->SearchProperty(31));

    // A cell of another kind than its column makes the table faulty: offered for deletion.
    (*row)[1]->SetID(99);
    auto* wrong = row->NewItem(nullptr, pkBoolean);
    wrong->SetID(32);
    // The former cell of column 32 now has ID 99, and a Boolean cell with ID 32 is moved to index
    // 1, where the Double column expects its cell.
    row->Move(row->Count() - 1, 1);
    ShowValueMessages = false; // the table's own message stays silent; the question is asked below
    shorts->ReferenzUpdate(definitions);
    // The faulty table is kept as long as nobody has answered Yes.
    EXPECT_EQ(shorts->Count(), 1);
    ShowValueMessages = true;
    MessageCollector yes(mrYes);
    shorts->ReferenzUpdate(definitions);
    // The test looks for this question among the messages instead of counting them, so other
    // messages from the same update do not disturb it.
    EXPECT_TRUE(yes.messages.contains(
        QStringLiteral("Soll die fehlerhafte Tabelle des Objektes Dach 1 gelöscht werden?")));
    EXPECT_EQ(shorts->Count(), 0);
}

TEST_F(PropertySearchTest, PicturesBecomeStreamsAndBack)
{
    auto* image = Make<TPr_Image>(*props, 7, QStringLiteral("Foto"), pkImage);
    TPicture picture;
    image->SetValue_Image(&picture);
    image->SetPropSortOrder(3);
    image->SetPropSecurityValue(5);
    image->SetUpdateNr(4);
    // Clearing the mark here lets the later check show that the new stream property is not marked
    // by the conversion.
    image->ResetStatus(false, false);
    Make<TPr_Text>(*props, 8, QStringLiteral("Text"), pkText);
    TMemoryStream expected;
    // The bytes are taken before the conversion, because afterwards a stream property stands in
    // the image's place.
    image->GetValue_ImageAsStream(expected);

    EXPECT_TRUE(props->ConvertPropertyKind_ImagesToStreams());
    ASSERT_EQ(props->Count(), 2);
    // The stream takes the image's position in the list as well as its ID, name, order, security
    // value and update number; the text property behind it does not move.
    auto* stream = dynamic_cast<TPr_Stream*>((*props)[0]);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetID(), 7);
    EXPECT_EQ(stream->GetName(), QStringLiteral("Foto"));
    EXPECT_EQ(stream->GetPropSortOrder(), 3);
    EXPECT_EQ(stream->GetPropSecurityValue(), 5);
    EXPECT_EQ(stream->GetUpdateNr(), 4);
    EXPECT_FALSE(stream->GetStatus_Changed());
    ASSERT_NE(stream->GetValue_Stream(), nullptr);
    EXPECT_EQ(stream->GetValue_Stream()->Bytes(), expected.Bytes());
    // False means that there was nothing to convert, so running the conversion twice does no harm.
    EXPECT_FALSE(props->ConvertPropertyKind_ImagesToStreams());

    EXPECT_TRUE(props->ConvertPropertyKind_StreamsToImages());
    auto* back = dynamic_cast<TPr_Image*>((*props)[0]);
    ASSERT_NE(back, nullptr);
    TMemoryStream again;
    back->GetValue_ImageAsStream(again);
    // Equal bytes after the way back show that the picture survives both conversions unchanged.
    EXPECT_EQ(again.Bytes(), expected.Bytes());
}

TEST_F(PropertySearchTest, SearchPropNameExInTableColumns)
{
    auto* table = Make<TPr_Table>(*props, 1, QStringLiteral("Tabelle"), pkTable);
    table->HeaderRow()->NewItem(11, QStringLiteral("Traufhöhe"), pkDouble);
    table->HeaderRow()->NewItem(12, QStringLiteral("Breite"), pkDouble);
    Make<TPr_Text>(*props, 2, QStringLiteral("Firsthöhe"), pkText);

    TUniversalList search;
    TUniversalObject* pattern = search.NewItem(0, 0, 0, QStringLiteral("HÖHE"));
    TUniversalList results;
    int count = 0;
    // With the last argument true, table columns alone are searched. "Firsthöhe" would match by
    // name but lies directly in the list, so the count is 1.
    EXPECT_TRUE(props->SearchPropNameEx(pattern, &results, count, 2, nullptr, true));
    EXPECT_EQ(count, 1);
    ASSERT_EQ(results.Count(), 1);
    const TPropertyList* hit = results[0]->Props();
    ASSERT_EQ(hit->Count(), 1);
    const auto* copy = dynamic_cast<const TPr_Table*>((*hit)[0]);
    ASSERT_NE(copy, nullptr);
    // The copied table keeps just the matching column of the two, and its list of column widths is
    // cut down with it, so both stay the same length.
    ASSERT_EQ(copy->ColCount(), 1);
    EXPECT_EQ(copy->GetCol(0)->GetName(), QStringLiteral("Traufhöhe"));
    EXPECT_EQ(copy->ColWidthList()->Count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Over a whole tree: objects ask their property lists

namespace {
// A graphic link of kind 4 to the construction in drawing 5.
template <class Link> Link* Drawn(Link* Item, std::int32_t Construction)
{
    Item->SetGraphicTyp(4);
    Item->SetZeichnungsID(5);
    Item->SetConstructionID(Construction);
    return Item;
}
// The two overloads share one name, so a test builds a long link or a short value simply by the
// list it passes.
TPr_GraphicLink* ConstructionLink(TPropertyList& Properties, std::int32_t ID, std::int32_t Construction)
{
    return Drawn(Make<TPr_GraphicLink>(Properties, ID, QString(), pkGraphicLink), Construction);
}
TPr_GraphicLink_Short* ConstructionLink(TPropertyList_Short& Properties, std::int32_t ID,
                                        std::int32_t Construction)
{
    return Drawn(MakeShort<TPr_GraphicLink_Short>(Properties, ID, pkGraphicLink), Construction);
}
} // namespace

// Adds two levels below the fixture's object: object, child, grandchild. The base SetUp must run
// first because it creates the object that the child is attached to.
class PropertyTreeTest : public PropertySearchTest
{
protected:
    void SetUp() override
    {
        PropertySearchTest::SetUp();
        child = object->PrepareChildList()->NewItem(-2, 0, 11, QStringLiteral("Feld"));
        grandchild = child->PrepareChildList()->NewItem(-3, 0, 12, QStringLiteral("Modul"));
    }

    TUniversalObject* child = nullptr;
    TUniversalObject* grandchild = nullptr;
};

// An object asks its long properties first and its values second. Construction 77 in drawing 5 is
// in both lists, so the long link wins, and the value is found once the long list has been
// cleared.
TEST_F(PropertyTreeTest, ConstructionsAreFoundInTheLongPropertiesFirstThenInTheValues)
{
    auto* drawn = ConstructionLink(*props, -1, 77);
    auto* value = ConstructionLink(*shorts, 1, 77);
    auto* childValue = ConstructionLink(*child->PreparePropertyListShort(), 1, 88);

    EXPECT_EQ(object->SearchConstruction(77, 5), drawn);
    EXPECT_EQ(child->SearchConstruction(88, 5), childValue);
    EXPECT_EQ(child->SearchConstruction(88, 6), nullptr);
    // An object searches its own lists and does not ask its parent, although the child above it
    // holds construction 88.
    EXPECT_EQ(grandchild->SearchConstruction(88, 5), nullptr);
    props->Clear();
    EXPECT_EQ(object->SearchConstruction(77, 5), value);
    TIntegerList ids;
    ids.NewItem(88);
    EXPECT_EQ(child->SearchConstructionByList(&ids, 5), childValue);
    EXPECT_EQ(object->SearchConstructionByList(&ids, 5), nullptr);
    EXPECT_EQ(grandchild->SearchConstructionByList(nullptr, 5), nullptr);

    EXPECT_EQ(objects.SearchObjectByConstruction(88, 5, false), child);
    // With the last argument true, the search stays on the top level: the child is no longer
    // found, while the object itself still is.
    EXPECT_EQ(objects.SearchObjectByConstruction(88, 5, true), nullptr);
    EXPECT_EQ(objects.SearchObjectByConstruction(77, 5, true), object);
    EXPECT_EQ(objects.SearchObjectByConstruction(99, 5, false), nullptr);
}

TEST_F(PropertyTreeTest, PrevObjectWithGraphicLinkWalksUpToTheNearestOwnerWithALinkValue)
{
    EXPECT_EQ(grandchild->GetPrevObject_WithGraphicLink(), nullptr);
    // A long graphic link does not count: only values link an object to its construction.
    ConstructionLink(*props, -1, 77);
    EXPECT_EQ(grandchild->GetPrevObject_WithGraphicLink(), nullptr);
    ConstructionLink(*shorts, 1, 77);
    // The child has no link value yet, so the walk passes over it and ends at the object.
    EXPECT_EQ(grandchild->GetPrevObject_WithGraphicLink(), object);
    ConstructionLink(*child->PreparePropertyListShort(), 1, 88);
    EXPECT_EQ(grandchild->GetPrevObject_WithGraphicLink(), child);
    // The walk starts with the object it is called on, so an object with a link value of its own
    // is its own answer.
    EXPECT_EQ(child->GetPrevObject_WithGraphicLink(), child);
    EXPECT_EQ(object->GetPrevObject_WithGraphicLink(), object);
}

TEST_F(PropertyTreeTest, RenumberingsReachTheLongAndShortPropertiesOfEveryLevel)
{
    auto* drawn = ConstructionLink(*grandchild->PreparePropertyList(), -1, 77);
    auto* value = ConstructionLink(*child->PreparePropertyListShort(), 1, 77);
    auto* other = ConstructionLink(*shorts, 2, 77);
    // Same drawing but graphic type 3, so the renumbering for type 4 must leave this value in
    // drawing 5.
    other->SetGraphicTyp(3);
    EXPECT_TRUE(objects.FindAndReplace_GraphicLink_ID(4, 5, 50, false, false));
    EXPECT_EQ(drawn->GetZeichnungsID(), 50);
    EXPECT_EQ(value->GetZeichnungsID(), 50);
    EXPECT_EQ(other->GetZeichnungsID(), 5);
    // Nothing of type 4 is left in drawing 5 on any level, so the repeated call answers false.
    EXPECT_FALSE(objects.FindAndReplace_GraphicLink_ID(4, 5, 50, false, false));

    auto* length = Make<TPr_Double>(*grandchild->Props(), -2, QStringLiteral("Länge"), pkDouble);
    length->SetUnitDefID(-7);
    EXPECT_TRUE(objects.FindAndReplace_UnitDefID(-7, 7, false, false));
    EXPECT_EQ(length->GetUnitDefID(), 7);
    EXPECT_FALSE(objects.FindAndReplace_UnitDefID(-7, 7, false, false));

    auto* colour = Make<TPr_Choose>(*child->PreparePropertyList(), -3, QStringLiteral("Farbe"), pkChoose);
    colour->SetChooseObjectID(-70);
    colour->DefaultValueIDList()->NewItem(-4);
    EXPECT_TRUE(objects.FindAndReplace_ChooseID(-70, 70, false));
    EXPECT_EQ(colour->GetChooseObjectID(), 70);

    // The module's colour value is bound to the definition of its type before it is renumbered.
    auto* definition = Make<TPr_Choose>(*definitions, 5, QStringLiteral("Farbe"), pkChoose);
    definition->SetChooseObjectID(70);
    // The grandchild was created with type 12, for which the types list has no entry. With type 10
    // its value with ID 5 can find the colour definition.
    grandchild->SetTypID(10);
    auto* chosen = MakeShort<TPr_Choose_Short>(*grandchild->PreparePropertyListShort(), 5, pkChoose);
    chosen->ValueIDList()->NewItem(-4);
    EXPECT_TRUE(objects.FindAndReplace_ChooseRowIDValues(70, 0, -4, 40, false, &types, false));
    // One call covers both sides: the default rows of the long choice property and the chosen rows
    // of the short value.
    EXPECT_EQ(colour->DefaultValueIDList()->Items(), (std::vector<std::int32_t>{40}));
    EXPECT_EQ(chosen->ValueIDList()->Items(), (std::vector<std::int32_t>{40}));
    EXPECT_FALSE(objects.FindAndReplace_ChooseRowIDValues(70, 0, -4, 40, false, &types, false));

    auto* document = Make<TPr_Link>(*grandchild->Props(), -4, QStringLiteral("Plan"), pkLink);
    auto* documentValue = MakeShort<TPr_Link_Short>(*child->ShortProps(), 6, pkLink);
    document->SetLinkTyp(1);
    document->SetDocumentID(-8);
    documentValue->SetLinkTyp(1);
    documentValue->SetDocumentID(-8);
    // The second document ID was not set on either link and matches the old value 0; it becomes 1
    // together with the change from -8 to 8.
    EXPECT_TRUE(objects.FindAndReplace_DocumentID(1, -8, 8, 0, 1, true, false));
    EXPECT_EQ(document->GetDocumentID(), 8);
    EXPECT_EQ(documentValue->GetDocumentID(), 8);
    EXPECT_EQ(documentValue->GetDocumentID2(), 1);
    EXPECT_FALSE(objects.FindAndReplace_DocumentID(1, -8, 8, 0, 1, true, false));

    // A child list renumbers only its own tree.
    length->SetUnitDefID(-7);
    // This property belongs to the object above the child list, so the call on that list has to
    // leave its unit at -7.
    auto* top = Make<TPr_Double>(*props, -9, QStringLiteral("Breite"), pkDouble);
    top->SetUnitDefID(-7);
    EXPECT_TRUE(child->ChildList()->FindAndReplace_UnitDefID(-7, 9, false, false));
    EXPECT_EQ(length->GetUnitDefID(), 9);
    EXPECT_EQ(top->GetUnitDefID(), -7);
}

TEST_F(PropertyTreeTest, PicturesOfTheWholeTopTreeBecomeStreamsFromAnyListOfIt)
{
    TPicture picture;
    Make<TPr_Image>(*props, 7, QStringLiteral("Foto"), pkImage)->SetValue_Image(&picture);
    Make<TPr_Image>(*grandchild->PreparePropertyList(), 8, QStringLiteral("Detail"), pkImage)
        ->SetValue_Image(&picture);

    // The call starts at the inner list but also converts the picture of the object above it: the
    // conversion first goes up to the top of the tree. The next call, from the top list, therefore
    // finds nothing left.
    EXPECT_TRUE(child->ChildList()->ConvertPropertyKind_ImagesToStreams());
    EXPECT_NE(dynamic_cast<TPr_Stream*>((*props)[0]), nullptr);
    EXPECT_NE(dynamic_cast<TPr_Stream*>((*grandchild->Props())[0]), nullptr);
    EXPECT_FALSE(objects.ConvertPropertyKind_ImagesToStreams());
    EXPECT_TRUE(objects.ConvertPropertyKind_StreamsToImages());
    EXPECT_NE(dynamic_cast<TPr_Image*>((*props)[0]), nullptr);
    EXPECT_NE(dynamic_cast<TPr_Image*>((*grandchild->Props())[0]), nullptr);
    TUniversalList empty;
    // A list without objects has nothing to convert and answers false.
    EXPECT_FALSE(empty.ConvertPropertyKind_StreamsToImages());
}

TEST_F(PropertyTreeTest, PropertyNamesAreSearchedInEveryObjectOfTheTree)
{
    Make<TPr_Text>(*props, 1, QStringLiteral("Firsthöhe"), pkText);
    Make<TPr_Text>(*grandchild->PreparePropertyList(), 2, QStringLiteral("Modulhöhe"), pkText);
    Make<TPr_Text>(*child->PreparePropertyList(), 3, QStringLiteral("Breite"), pkText);

    TUniversalList search;
    TUniversalObject* pattern = search.NewItem(0, 0, 0, QStringLiteral("HÖHE"));
    TUniversalList results;
    int count = 0;
    // Hits follow the tree from the top down. The child in between has just "Breite" and is
    // skipped, but the search still goes on to the grandchild below it.
    EXPECT_TRUE(objects.SearchPropNameEx(pattern, &results, count, 3, false));
    EXPECT_EQ(count, 2);
    ASSERT_EQ(results.Count(), 2);
    EXPECT_EQ(results[0]->GetName(), QStringLiteral("Dach 1"));
    EXPECT_EQ(results[1]->GetName(), QStringLiteral("Modul"));
    EXPECT_EQ(results[1]->GetSelectedIndex(), 3);
    // None of the objects has a table, so the column search finds nothing. A null search object
    // also gives false.
    EXPECT_FALSE(objects.SearchPropNameEx(pattern, &results, count, 3, true));
    EXPECT_FALSE(objects.SearchPropNameEx(nullptr, &results, count, 3, false));

    // Hits are never copied into the tree being searched.
    EXPECT_FALSE(objects.SearchPropNameEx(pattern, child->ChildList(), count, 3, false));
    EXPECT_FALSE(objects.SearchPropNameEx(pattern, &objects, count, 3, false));
    // The refused calls leave no trace: the searched child list keeps its single object, and the
    // count still holds the 2 from the first search.
    EXPECT_EQ(child->ChildList()->Count(), 1);
    EXPECT_EQ(count, 2);
}
