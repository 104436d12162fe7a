// The layer, text-style and linetype tables of a document.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLine.h"
#include "SystemErrors.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace {
// Starts each test with a new document and a collector that answers its dialogs with yes and
// records their texts. The tests then change the layer, style and linetype tables and check three
// things together: the entries left, the document's current entry, and the messages shown. Current
// entries are plain pointers into the tables, so whatever removes an entry must also move or clear
// the pointer to it.
class Tables : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }

    // Declared before doc, so it is still there to answer while the document is destroyed.
    MessageCollector dialogs{mrYes};
    TCAD_Document doc;
};
} // namespace

TEST_F(Tables, NewDocumentHasItsStandardEntries)
{
    ASSERT_EQ(doc.Layers->Count(), 1);
    const TCAD_Layer* layer = doc.Layers->GetItem(0);
    EXPECT_EQ(layer->GetName(), QStringLiteral("0"));
    EXPECT_EQ(layer->GetID(), 0);
    EXPECT_TRUE(layer->GetVisible());
    EXPECT_EQ(layer->GetColIndex(), 7);
    EXPECT_EQ(doc.CurrentLayer, layer);
    EXPECT_EQ(doc.Layers->UniObjectID(), -2);

    ASSERT_EQ(doc.Styles->Count(), 1);
    const TCAD_Style* style = doc.Styles->GetItem(0);
    EXPECT_EQ(style->Name, QStringLiteral("Standard"));
    EXPECT_EQ(style->ID, 0);
    EXPECT_TRUE(style->Handle.isEmpty());
    EXPECT_EQ(doc.GetCurrentStyle(), style);
    EXPECT_EQ(doc.Styles->UniObjectID(), -5);
}

// IDs fill gaps instead of counting on: A gets 1 and B gets 2, deleting A frees 1, and C takes it
// although 2 is still in use.
TEST_F(Tables, LayerIDsReuseTheLowestFree)
{
    EXPECT_EQ(doc.Layers->NewLayer(QStringLiteral("A"))->GetID(), 1);
    EXPECT_EQ(doc.Layers->NewLayer(QStringLiteral("B"))->GetID(), 2);
    EXPECT_TRUE(doc.Layers->Delete(doc.Layers->IndexOfName(QStringLiteral("A"))));
    EXPECT_EQ(doc.Layers->NewLayer(QStringLiteral("C"))->GetID(), 1);
    // A deletion that succeeds shows no dialog.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Tables, LookupsFindTheLastMatch)
{
    doc.Layers->NewLayer(QStringLiteral("X"));
    TCAD_Layer* second = doc.Layers->NewLayer(QStringLiteral("X"));
    second->SetHandle(QStringLiteral("1F"));
    // Layer "0" is at index 0 and the two layers named X at 1 and 2, so the search returns the
    // later one. Duplicate names are accepted.
    EXPECT_EQ(doc.Layers->IndexOfName(QStringLiteral("X")), 2);
    EXPECT_EQ(doc.Layers->GetLayer_ByName(QStringLiteral("X")), second);
    EXPECT_EQ(doc.Layers->GetLayer_ByHandle(QStringLiteral("1F")), second);
    // Handles are compared with their case.
    EXPECT_EQ(doc.Layers->GetLayer_ByHandle(QStringLiteral("1f")), nullptr);
    EXPECT_EQ(doc.Layers->GetLayer_ByID(2), second);
    EXPECT_EQ(doc.Layers->GetLayer_ByID(99), nullptr);
    // Three layers have the indexes 0 to 2. An index past the end throws, while the searches above
    // return null.
    EXPECT_THROW(doc.Layers->GetItem(3), EListError);
}

// Delete refuses both the standard entry and the current one. It then returns false, leaves the
// table as it was and reports through a dialog.
TEST_F(Tables, StandardAndCurrentEntriesCannotBeDeleted)
{
    TCAD_Layer* a = doc.Layers->NewLayer(QStringLiteral("A"));
    doc.CurrentLayer = a;
    EXPECT_FALSE(doc.Layers->Delete(doc.Layers->IndexOfName(QStringLiteral("0"))));
    EXPECT_FALSE(doc.Layers->Delete(doc.Layers->IndexOfName(QStringLiteral("A"))));
    EXPECT_EQ(doc.Layers->Count(), 2);

    doc.Styles->NewStyle(QStringLiteral("Other"));
    EXPECT_FALSE(doc.Styles->Delete(doc.Styles->IndexOfName(QStringLiteral("Standard"))));
    doc.SetCurrentStyle(doc.Styles->GetStyle_ByName(QStringLiteral("Other")));
    EXPECT_FALSE(doc.Styles->Delete(doc.Styles->IndexOfName(QStringLiteral("Other"))));

    EXPECT_FALSE(doc.LTypes->Delete(doc.LTypes->IndexOfName(QStringLiteral("Continuous"))));
    // Makes another linetype current, so the next refusal shows that the standard one is protected
    // in its own right.
    doc.SetCurrentLType(doc.LTypes->GetItem(2));
    EXPECT_FALSE(doc.LTypes->Delete(0));
    EXPECT_FALSE(doc.LTypes->Delete(2));
    EXPECT_EQ(doc.LTypes->Count(), 5);

    // One message for each refusal, in the order of the calls: two layers, two styles and three
    // linetypes.
    EXPECT_EQ(dialogs.messages,
              (QStringList{"Can not delete layer", "Can not delete layer", "Can not delete style",
                           "Can not delete style", "Can not delete LType", "Can not delete LType",
                           "Can not delete LType"}));
}

TEST_F(Tables, RemoveOfAMissingLayerDoesNothing)
{
    // Remove returns the index the layer had, or -1 without a dialog when the name is not found.
    EXPECT_EQ(doc.Layers->Remove(QStringLiteral("missing")), -1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    doc.Layers->NewLayer(QStringLiteral("W"));
    EXPECT_EQ(doc.Layers->Remove(QStringLiteral("W")), 1);
    EXPECT_EQ(doc.Layers->Count(), 1);
}

TEST_F(Tables, RemoveEmptyLayersAsksForEachUnusedLayer)
{
    for (const char* name : {"A", "B", "C"})
        doc.Layers->NewLayer(QString::fromLatin1(name));
    // The result is not the number of layers removed: it is 0 although three of the four are gone
    // afterwards.
    EXPECT_EQ(doc.Layers->Remove_Empty_Layers(), 0);
    // The layers are asked about in table order, and there is no question for layer "0", which
    // stays.
    EXPECT_EQ(dialogs.messages, (QStringList{"Soll der Layer A wirklich gelöscht werden ?",
                                             "Soll der Layer B wirklich gelöscht werden ?",
                                             "Soll der Layer C wirklich gelöscht werden ?"}));
    EXPECT_EQ(doc.Layers->Count(), 1);
}

TEST_F(Tables, RemoveEmptyLayersKeepsLayersAnsweredNo)
{
    // Takes over from the fixture's collector while it lives, so the questions are answered with
    // no and recorded here.
    MessageCollector no(mrNo);
    doc.Layers->NewLayer(QStringLiteral("A"));
    doc.Layers->NewLayer(QStringLiteral("B"));
    doc.Layers->Remove_Empty_Layers();
    EXPECT_EQ(no.messages.size(), 2);
    // Layer "0", A and B are all still there.
    EXPECT_EQ(doc.Layers->Count(), 3);
}

TEST_F(Tables, LayerAssignTakesTheSourceLayerZeroIntoTheFreshOne)
{
    TCAD_Document source;
    source.New(true);
    source.Layers->GetItem(0)->SetColIndex(3);
    TCAD_Layer* wand = source.Layers->NewLayer(QStringLiteral("Wand"));
    wand->SetVisible(false);
    // An ID out of sequence shows whether Assign copies it or hands out the next free one, which
    // would be 1.
    wand->SetID(12);

    doc.Layers->NewLayer(QStringLiteral("old"));
    doc.Layers->Assign(source.Layers.get());
    // The old layers are dropped and a fresh layer "0" takes the values of the source's, so there
    // are 2 layers and not a second "0".
    ASSERT_EQ(doc.Layers->Count(), 2);
    EXPECT_EQ(doc.Layers->GetItem(0)->GetName(), QStringLiteral("0"));
    EXPECT_EQ(doc.Layers->GetItem(0)->GetColIndex(), 3);
    // The current layer has to be set anew, since the layer it pointed to went with the old
    // content.
    EXPECT_EQ(doc.CurrentLayer, doc.Layers->GetItem(0));
    EXPECT_EQ(doc.Layers->GetItem(1)->GetName(), QStringLiteral("Wand"));
    EXPECT_EQ(doc.Layers->GetItem(1)->GetID(), 12);
    EXPECT_FALSE(doc.Layers->GetItem(1)->GetVisible());

    doc.Layers->Assign(nullptr);
    // A null source empties the table completely, without putting layer "0" back.
    EXPECT_EQ(doc.Layers->Count(), 0);
}

// Delete refuses the current layer, but Remove_Empty_Layers removes it when the answer is yes. The
// current layer must then move to "0", because new entities read their layer ID from it.
TEST_F(Tables, RemovingTheEmptyCurrentLayerMakesLayerZeroCurrent)
{
    doc.CurrentLayer = doc.Layers->NewLayer(QStringLiteral("Leer"));
    doc.Layers->Remove_Empty_Layers();
    ASSERT_EQ(doc.Layers->Count(), 1);
    EXPECT_EQ(doc.CurrentLayer, doc.Layers->GetLayer_ByName(QStringLiteral("0")));
    // The next entity takes the current layer's ID.
    TCAD_EntityList list(&doc, eltStandard);
    const TLine_* line = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(line->GetLayerID(), 0);
}

TEST_F(Tables, EmptiedTablesLeaveNoCurrentEntryBehind)
{
    doc.CurrentLayer = doc.Layers->NewLayer(QStringLiteral("A"));
    doc.SetCurrentStyle(doc.Styles->NewStyle(QStringLiteral("S")));
    // With false the standard entry is not put back, so there is nothing left to be current and
    // the pointer becomes null.
    doc.Layers->Clear(false);
    doc.Styles->Clear(false);
    EXPECT_EQ(doc.CurrentLayer, nullptr);
    EXPECT_EQ(doc.GetCurrentStyle(), nullptr);
    TCAD_EntityList list(&doc, eltStandard);
    // Without a current layer a new entity falls back to layer ID 0.
    EXPECT_EQ(list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0})->GetLayerID(), 0);

    // With true the table gets its standard entry again, and B can be added and made current for
    // the check on Assign.
    doc.Layers->Clear(true);
    doc.CurrentLayer = doc.Layers->NewLayer(QStringLiteral("B"));
    doc.Layers->Assign(nullptr);
    EXPECT_EQ(doc.CurrentLayer, nullptr);

    doc.Styles->Clear(true);
    // Clearing with the standard entry also makes that entry current.
    EXPECT_EQ(doc.GetCurrentStyle(), doc.Styles->GetItem(0));
}

TEST_F(Tables, StylesByNameAndHandle)
{
    TCAD_Style* style = doc.Styles->NewStyle(QStringLiteral("Beschriftung"));
    EXPECT_EQ(style->ID, 1);
    style->Handle = QStringLiteral("2A");
    EXPECT_EQ(doc.Styles->GetStyle_ByName(QStringLiteral("Beschriftung")), style);
    EXPECT_EQ(doc.Styles->GetStyle_ByHandle(QStringLiteral("2A")), style);
    // Style names are compared with their case.
    EXPECT_EQ(doc.Styles->GetStyle_ByName(QStringLiteral("beschriftung")), nullptr);
    TCAD_Style copy(QString(), nullptr);
    copy.assign(*style);
    EXPECT_EQ(copy.Handle, style->Handle);
    // assign copies the values but not the owner, so the copy still belongs to no list.
    EXPECT_EQ(copy.GetParentStyleList(), nullptr);
}

TEST(LTypes, StandardLinetypes)
{
    TCAD_Document doc;
    doc.New(true);
    // The default dimension style drew "01", the linetypes follow.
    struct Expected
    {
        const char* name;
        const char* description;
        // The pattern length is the sum of the dashes without their signs: {5, -5, 0, -5} gives
        // 15.
        double length;
        std::vector<double> dashes;
        const char* handle;
    };
    // clang-format off
    const Expected expected[] = {
        {"Continuous", "Solid __________", 0.0, {}, "2"},
        {"Dashed line", "Dashed line - - - - - ", 10.0, {5, -5}, "3"},
        {"Dotted line", "Dotted line . . . . . . .", 5.0, {-5, 0}, "4"},
        {"Dash-dotted line", "Dash-dotted line - . - . - . - ", 15.0, {5, -5, 0, -5}, "5"},
        {"Dash-dot-dotted line", "Dash-dot-dotted line - . . - . .", 20.0, {5, -5, 0, -5, 0, -5}, "6"},
    };
    // clang-format on
    ASSERT_EQ(doc.LTypes->Count(), 5);
    EXPECT_EQ(doc.LTypes->UniObjectID(), -3);
    for (int i = 0; i < 5; ++i) {
        const TCAD_LType* ltype = doc.LTypes->GetItem(i);
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(ltype->ID, i);
        EXPECT_EQ(ltype->Name, QString::fromLatin1(e.name));
        EXPECT_EQ(ltype->Description, QString::fromLatin1(e.description));
        EXPECT_EQ(ltype->Handle, QString::fromLatin1(e.handle));
        EXPECT_EQ(ltype->Flag70, 0);
        EXPECT_EQ(ltype->Linestyle.PatternLength, e.length);
        EXPECT_EQ(ltype->Linestyle.Flag73, e.dashes.size());
        // Stops the test when the counts differ, so the loop below does not read past the end.
        ASSERT_EQ(ltype->Linestyle.dashlength().Count(), static_cast<int>(e.dashes.size()));
        for (int d = 0; d < static_cast<int>(e.dashes.size()); ++d)
            EXPECT_EQ(ltype->Linestyle.dashlength()[d], e.dashes[static_cast<std::size_t>(d)]);
        // Each dash has a complex element, even in these plain patterns.
        EXPECT_EQ(ltype->Linestyle.complexelement().Count(), static_cast<int>(e.dashes.size()));
    }
    EXPECT_EQ(doc.GetCurrentLType(), doc.LTypes->GetItem(0));
    EXPECT_EQ(doc.GetCurrentLTypeIndex(), 0);
}

// As with layers and styles, an emptied table must leave no pointer to a freed linetype.
TEST(LTypes, ClearWithoutStandardLeavesNoCurrentLinetype)
{
    TCAD_Document doc;
    doc.New(true);
    doc.LTypes->Clear(false);
    EXPECT_EQ(doc.LTypes->Count(), 0);
    EXPECT_EQ(doc.GetCurrentLType(), nullptr);
}

TEST(LTypes, FreeIDsAndLookups)
{
    MessageCollector dialogs;
    TCAD_Document doc;
    doc.New(true);
    // Removes "Dashed line", the entry with ID 1 and handle "3", which frees that ID for the next
    // linetype.
    EXPECT_TRUE(doc.LTypes->Delete(doc.LTypes->IndexOfID(1)));
    TCAD_LType* ltype = doc.LTypes->NewLType(QStringLiteral("Dotted line"));
    EXPECT_EQ(ltype->ID, 1);
    // Four linetypes remained, so the new one is at index 4. An older "Dotted line" is still at
    // index 1, and the search returns the later one.
    EXPECT_EQ(doc.LTypes->IndexOfName(QStringLiteral("Dotted line")), 4);
    EXPECT_EQ(doc.LTypes->GetLType_ByName(QStringLiteral("Dotted line")), ltype);
    // The handle went with the deleted linetype; reusing the ID does not bring it back.
    EXPECT_EQ(doc.LTypes->GetLType_ByHandle(QStringLiteral("3")), nullptr);
    EXPECT_EQ(doc.LTypes->GetLType_ByID(99), nullptr);
    // Linetypes of the first five IDs without a handle always count as used; others only where
    // entities use them.
    ltype->Handle.clear();
    // The linetype has ID 1 and so falls under this rule as soon as its handle is empty.
    EXPECT_TRUE(ltype->IsLTypeUsed());
    ltype->Handle = QStringLiteral("AB");
    EXPECT_FALSE(ltype->IsLTypeUsed());
    // Even the standard linetype counts as unused here, because it has the handle "2" and the
    // document has no entities that use it.
    EXPECT_FALSE(doc.LTypes->GetItem(0)->IsLTypeUsed());
}

TEST(LTypes, AssignCopiesThePattern)
{
    TCAD_Document doc;
    doc.New(true);
    const TCAD_LType& source = *doc.LTypes->GetItem(3);
    // Marks one element of the dash-dotted pattern, so that its text can be looked for in the
    // copy.
    doc.LTypes->GetItem(3)->Linestyle.complexelement().GetItem(1)->Flag9 = QStringLiteral("GAS");
    TCAD_LType copy(QString(), nullptr);
    copy.assign(source);
    EXPECT_EQ(copy.Name, source.Name);
    EXPECT_EQ(copy.Handle, source.Handle);
    EXPECT_EQ(copy.Linestyle.dashlength().Count(), 4);
    ASSERT_EQ(copy.Linestyle.complexelement().Count(), 4);
    EXPECT_EQ(copy.Linestyle.complexelement().GetItem(1)->Flag9, QStringLiteral("GAS"));
    // The copy has elements of its own. If both linetypes shared them, a change to one pattern
    // would show in the other.
    EXPECT_NE(copy.Linestyle.complexelement().GetItem(1), source.Linestyle.complexelement().GetItem(1));
    EXPECT_EQ(copy.Owner(), nullptr);
}
