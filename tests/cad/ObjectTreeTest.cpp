// The object tree of floors, groups and constructions, and the document around it.
#include "CADChooseList.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADLine.h"
#include "CADSpaces.h"
#include "CADText.h"
#include "NumberLists.h"
#include "SystemErrors.h"
#include "UniCADObject.h"

#include <gtest/gtest.h>

namespace {
// Builds a fresh document for each tree test and checks the three node levels under it, with
// drawing entities hanging from the lowest level. Calls made on the top list or on the document
// are expected to work down through that tree, while change marks climb from a node to its
// ancestors. Nodes are looked up by position, ID, name or pointer, and the tests tell these apart
// because a copy shares its source's ID. The last two tests leave the tree and check a list of
// chosen entities and a stack of pushed values.
class ObjectTree : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }

    // Each of these helpers looks its node up again through index 0, so after an insert or
    // exchange at the front it returns a different node. A test that must hold on to one node
    // saves the pointer first.
    TUniversalCADObject* Floor() const { return doc.Floors->GetItem(0); }
    TUniversalCADObject* Group() const { return Floor()->GetChildList()->GetItem(0); }
    TUniversalCADObject* Construction() const { return Group()->GetChildList()->GetItem(0); }
    // A group of the name with one construction holding a line.
    TUniversalCADObject* GroupWithLine(const QString& name, const TPoint3D& a, const TPoint3D& b)
    {
        // The new group already brings one construction with it, so index 0 on the next line
        // exists without being added. The call also makes this group the current one.
        TUniversalCADObject* group = Floor()->GetChildList()->NewGroup(name);
        group->GetChildList()->GetItem(0)->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, a, b);
        return group;
    }

    TCAD_Document doc;
};
} // namespace

TEST_F(ObjectTree, NewBuildsTheStandardLevels)
{
    ASSERT_EQ(doc.Floors->Count(), 1);
    // All three nodes carry the same name, so the IDs tell the levels apart. They count down from
    // -100 in the order floor, group, construction.
    const std::vector<std::pair<TUniversalCADObject*, std::int32_t>> levels = {
        {Floor(), -100}, {Group(), -101}, {Construction(), -102}};
    for (const auto& [node, id] : levels) {
        EXPECT_EQ(node->GetName(), QStringLiteral("Standard"));
        EXPECT_EQ(node->GetID(), id);
        EXPECT_TRUE(node->GetStatus_StandardObject());
    }
    EXPECT_EQ(Floor()->GetTypID(), CADTypFloor);
    EXPECT_EQ(Construction()->GetParentID(), -101);
    EXPECT_EQ(doc.GetCurrentFloor(), Floor());
    EXPECT_EQ(doc.GetCurrentGroup(), Group());
    EXPECT_EQ(doc.GetCurrentConstruction(), Construction());
    ASSERT_NE(Construction()->GetEntities(), nullptr);
    // The entity list points back to the node that owns it, which gives a change inside the list a
    // way to reach the construction.
    EXPECT_EQ(Construction()->GetEntities()->ParentObject(), Construction());
    EXPECT_EQ(doc.CurrentSpace, doc.ModelSpaces->GetItem(0));
    EXPECT_EQ(doc.CurrentColIndex, 256);
    // With nothing drawn the limits hold a preset box from -200 to 200, the same box that
    // UpdateTLimit falls back to when nothing is visible.
    EXPECT_EQ(doc.DrawingLimits().X().GetMin(), -200);
    EXPECT_EQ(doc.DrawingLimits().Z().GetMax(), 200);
    EXPECT_EQ(doc.Globals->GetDimstyle().GetDimStyle_Handle(), QStringLiteral("01"));
    // Each call uses up the ID it returns. The standard nodes hold -100 to -102, so the first call
    // gives -103, and the second gives -104 although no node has taken -103.
    EXPECT_EQ(doc.FindNextFreeID(), -103);
    EXPECT_EQ(doc.FindNextFreeID(), -104);
}

TEST_F(ObjectTree, NewWithoutStandardEntriesLeavesNothingCurrent)
{
    // SetUp has already filled this document, so the call also shows that New discards the earlier
    // tree and its current nodes.
    doc.New(false);
    EXPECT_EQ(doc.Floors->Count(), 0);
    EXPECT_EQ(doc.Layers->Count(), 0);
    EXPECT_EQ(doc.LTypes->Count(), 0);
    EXPECT_EQ(doc.GetCurrentFloor(), nullptr);
    EXPECT_EQ(doc.GetCurrentGroup(), nullptr);
    EXPECT_EQ(doc.GetCurrentConstruction(), nullptr);
    EXPECT_EQ(doc.CurrentLayer, nullptr);
    EXPECT_EQ(doc.GetCurrentStyle(), nullptr);
    EXPECT_EQ(doc.GetCurrentDimStyle(), nullptr);
    EXPECT_EQ(doc.GetCurrentLType(), nullptr);
    // The numbering starts again at -100, although the tree built in SetUp had used -100 to -102.
    EXPECT_EQ(doc.FindNextFreeID(), -100);
}

TEST_F(ObjectTree, FreeIDsSkipUsedOnes)
{
    doc.New(false);
    // The field holds the last ID given out, not the next candidate. From -100 the search tries
    // -101, finds it taken by the floor below and returns -102.
    doc.UniObjectID = -100;
    doc.Floors->NewItem(-101, CADTypFloor, QStringLiteral("taken"));
    EXPECT_EQ(doc.FindNextFreeID(), -102);
}

TEST_F(ObjectTree, FreeIDsSkipIDsGivenLaterOrBroughtInWithASubtree)
{
    // -100 .. -102 are the standard levels. A node renumbered below the next free ID, and a subtree
    // from outside the document inserted with its own IDs, still count as used.
    Construction()->SetID(-104);
    // This list belongs to no document, so the IDs -106 and -107 become known to the document only
    // when the subtree is inserted.
    TUniversalCADList outside(nullptr, nullptr);
    TUniversalCADObject* node = outside.NewItem(-106, CADTypGroup, QStringLiteral("outside"));
    node->PrepareChildList();
    node->GetChildList()->NewItem(-107, CADTypConstruction, QStringLiteral("child"));
    // With these flags Delete hands the node over instead of destroying it, and Insert takes
    // ownership. Index 1 equals the current count, so inserting there appends.
    ASSERT_TRUE(Group()->GetChildList()->Insert(1, outside.Delete(0, false, true)));
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(doc.FindNextFreeID());
    // The search passes -104 (the renumbered construction) and -106 and -107 (the inserted node
    // and its child). The -102 that the renumbering freed is not handed out, because the search
    // only counts downwards.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{-103, -105, -108, -109}));
}

TEST_F(ObjectTree, StandardBitsOfNewGroupsAndConstructions)
{
    TUniversalCADObject* group = Floor()->GetChildList()->NewGroup(QStringLiteral("Panels"));
    // The standard bit is set per level: a named group does not get it, but the construction
    // created along with that group does.
    EXPECT_FALSE(group->GetStatus_StandardObject());
    EXPECT_TRUE(group->GetChildList()->GetItem(0)->GetStatus_StandardObject());
    EXPECT_EQ(doc.GetCurrentGroup(), group);
    EXPECT_EQ(doc.GetCurrentConstruction(), group->GetChildList()->GetItem(0));

    // Emptying the list first shows that the bit depends on position: the first construction made
    // in an empty list gets it, the second does not.
    group->GetChildList()->Clear();
    TUniversalCADObject* first = group->GetChildList()->NewConstruction(QStringLiteral("a"));
    TUniversalCADObject* second = group->GetChildList()->NewConstruction(QStringLiteral("b"));
    EXPECT_TRUE(first->GetStatus_StandardObject());
    EXPECT_FALSE(second->GetStatus_StandardObject());
    EXPECT_EQ(doc.GetCurrentConstruction(), second);
}

TEST_F(ObjectTree, NamesLevelsAndPaths)
{
    Floor()->GetChildList()->NewGroup(QStringLiteral("Panels"));
    // The search starts at the floors and reaches the group one level down. The last argument
    // ignores case, so "panels" is found only when it is true. With the middle argument true, the
    // group is not found even under its exact name.
    EXPECT_EQ(doc.Floors->SearchObjectByName(QStringLiteral("panels"), false, false), nullptr);
    ASSERT_NE(doc.Floors->SearchObjectByName(QStringLiteral("panels"), false, true), nullptr);
    EXPECT_EQ(doc.Floors->SearchObjectByName(QStringLiteral("Panels"), true, false), nullptr);

    // Levels belong to lists and start at 1 for the top one, so the list inside the group is level
    // 3.
    EXPECT_EQ(doc.Floors->Level(), 1);
    EXPECT_EQ(Floor()->GetChildList()->Level(), 2);
    EXPECT_EQ(Group()->GetChildList()->Level(), 3);
    EXPECT_EQ(Construction()->NameWithParent(QStringLiteral("/")),
              QStringLiteral("Standard/Standard/Standard"));
    EXPECT_EQ(Construction()->TopObject(), Floor());
    EXPECT_EQ(Group()->GetChildList()->TopList(), doc.Floors.get());

    // A name already taken in the tree gets a number appended, a free name comes back unchanged,
    // and an empty name stays empty.
    EXPECT_EQ(doc.Floors->FindName_AlsEindeutig(QStringLiteral("Standard")), QStringLiteral("Standard1"));
    EXPECT_EQ(Group()->GetChildList()->FindName_AlsEindeutig(QStringLiteral("Dach")), QStringLiteral("Dach"));
    EXPECT_EQ(doc.Floors->FindName_AlsEindeutig(QString()), QString());
    // The five are the floor, its standard group and construction, and "Panels" with the
    // construction it was created with.
    EXPECT_EQ(doc.Floors->CountOfAllObjects(), 5);
}

TEST_F(ObjectTree, ChangedMarksClimbAndClearLocally)
{
    // Building the tree may leave marks behind, so all three levels are reset first. Otherwise the
    // checks after SetName could pass without any climbing.
    doc.Floors->GetItem(0)->ResetStatus();
    Group()->ResetStatus();
    Construction()->ResetStatus();
    Construction()->SetName(QStringLiteral("Dach"));
    EXPECT_TRUE(Construction()->GetStatus_Changed());
    EXPECT_TRUE(Group()->GetStatus_Changed());
    EXPECT_TRUE(Floor()->GetStatus_Changed());
    // Setting the mark climbs to the ancestors but clearing it does not, so the group still counts
    // as changed.
    Construction()->SetStatus_Changed(false);
    EXPECT_TRUE(Group()->GetStatus_Changed());

    Group()->ResetStatus();
    // The group is visible already. Setting a property to the value it has must not raise the
    // mark.
    Group()->SetVisible(true);
    EXPECT_FALSE(Group()->GetStatus_Changed());

    // From here on the change comes from the entities: the node's own properties are left alone,
    // yet the construction has to report a change.
    Construction()->SetChanged(false);
    Construction()->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0})->SetP2({2, 0, 0});
    EXPECT_TRUE(Construction()->GetChanged());
}

TEST_F(ObjectTree, CopiesKeepIDsButLookupsByNodeFindTheNode)
{
    Construction()->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0});
    TUniversalCADList& list = *Floor()->GetChildList();
    // The copy lands in the same list behind its source and keeps the IDs on every level, so the
    // list now holds two groups with the same ID.
    TUniversalCADObject* copy = list.CopyItem(*Group(), true, false, true);
    EXPECT_EQ(copy->GetID(), Group()->GetID());
    ASSERT_TRUE(copy->HasObjectChilds());
    TUniversalCADObject* copiedConstruction = copy->GetChildList()->GetItem(0);
    EXPECT_EQ(copiedConstruction->GetID(), -102);
    EXPECT_EQ(copiedConstruction->GetName(), QStringLiteral("Standard"));
    // The copied child must hang under the copy. A link back to the source group would send its
    // changes up the wrong branch.
    EXPECT_EQ(copiedConstruction->GetParentList()->GetParentObject(), copy);
    EXPECT_EQ(copiedConstruction->GetEntities()->Count(), 1);
    // Entities are cloned, not shared, so editing the copy leaves the source's line alone.
    EXPECT_NE(copiedConstruction->GetEntities()->GetEntity(0), Construction()->GetEntities()->GetEntity(0));

    // Looking up by ID returns the first match, which is the source at 0. Only the lookup by
    // pointer finds the copy at 1.
    EXPECT_EQ(list.IndexOfID(copy->GetID()), 0);
    EXPECT_EQ(list.IndexOfObject(copy), 1);
    TUniversalCADObject* source = Group();
    // Remove has to find the node by pointer. Going by ID it would delete the source at index 0,
    // which the last check would catch.
    list.Remove(copy, true, true);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0), source);
}

TEST_F(ObjectTree, ListEditsAndTheirRangeErrors)
{
    TUniversalCADList& list = *Floor()->GetChildList();
    TUniversalCADObject* panels = list.NewGroup(QStringLiteral("Panels"));
    auto loose = std::make_unique<TUniversalCADObject>(5, CADTypGroup, 0, QStringLiteral("loose"), &list);
    // The list holds two groups, so 3 is past the end. Insert reports this by returning false,
    // whereas GetItem, Exchange and Delete throw. The node was moved into the call, so a new one
    // is built for the next try.
    EXPECT_FALSE(list.Insert(3, std::move(loose)));
    loose = std::make_unique<TUniversalCADObject>(5, CADTypGroup, 0, QStringLiteral("loose"), &list);
    EXPECT_TRUE(list.Insert(0, std::move(loose)));
    EXPECT_EQ(list.IndexOfName(QStringLiteral("loose")), 0);
    // The order goes from loose, Standard, Panels to Panels, Standard, loose. Move(0, 2) then
    // shifts the others forward and gives Standard, loose, Panels.
    list.Exchange(0, 2);
    EXPECT_EQ(list.GetItem(0), panels);
    list.Move(0, 2);
    EXPECT_EQ(list.GetItem(2), panels);
    EXPECT_THROW(list.GetItem(3), EListError);
    EXPECT_THROW(list.Exchange(0, 3), EListError);
    EXPECT_THROW(list.Delete(5, true, true), EListError);

    // A deep delete stays on its own level.
    const int below = panels->GetChildList()->Count();
    // Index 0 is the standard group, so loose and Panels remain.
    list.Delete(0, true, false);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(panels->GetChildList()->Count(), below);

    // The flags release the node instead of destroying it. AddWithParent then appends it behind
    // Panels, returns its new index 1 and sets both its parent ID and its parent list.
    auto taken = list.Delete(0, false, true);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(list.AddWithParent(std::move(taken)), 1);
    EXPECT_EQ(list.GetItem(1)->GetParentID(), Floor()->GetID());
    EXPECT_EQ(list.GetItem(1)->GetParentList(), &list);
}

TEST_F(ObjectTree, ParentIDsAreReplacedThroughTheTree)
{
    // The call starts at the floors and reaches the construction two levels below. It returns
    // whether any parent ID matched, so an unknown ID gives false.
    EXPECT_TRUE(doc.Floors->FindAndReplace_ParentID(-101, 7, false, false));
    EXPECT_EQ(Construction()->GetParentID(), 7);
    EXPECT_FALSE(doc.Floors->FindAndReplace_ParentID(-555, 7, false, false));
}

TEST_F(ObjectTree, DeleteEmptyObjectsKeepsStandardAndMarksStoredOnes)
{
    TUniversalCADList& constructions = *Group()->GetChildList();
    constructions.NewConstruction(QStringLiteral("new"));
    TUniversalCADObject* stored = constructions.NewConstruction(QStringLiteral("stored"));
    // A positive ID and a cleared status set this construction apart from "new", which keeps the
    // ID the document gave it.
    stored->SetID(12);
    stored->ResetStatus();
    TUniversalCADObject* full = constructions.NewConstruction(QStringLiteral("full"));
    full->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0});

    doc.Floors->DeleteEmptyObjects();
    // Of four constructions only "new" is gone. The standard one stays although it is empty, the
    // stored one stays with a deletion mark, and the full one has a line.
    ASSERT_EQ(constructions.Count(), 3);
    EXPECT_EQ(constructions.GetItem(0)->GetName(), QStringLiteral("Standard"));
    EXPECT_EQ(constructions.GetItem(1), stored);
    EXPECT_TRUE(stored->GetStatus_Deleted());
    // The deletion mark is kept separate and does not count as a change.
    EXPECT_FALSE(stored->GetStatus_Changed());
    EXPECT_EQ(constructions.GetItem(2), full);
}

TEST_F(ObjectTree, LimitsCoverVisibleConstructions)
{
    Construction()->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {10, 5, 0});
    TCAD_ViewDimensions limits;
    doc.UpdateTLimit(false, limits);
    EXPECT_DOUBLE_EQ(static_cast<double>(limits.X().GetMin()), 0.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(limits.X().GetMax()), 10.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(limits.Y().GetMax()), 5.0);
    // The line is flat, so z shrinks to 0..0. The preset ±200 must not leak into the measured box.
    EXPECT_DOUBLE_EQ(static_cast<double>(limits.Z().GetMin()), 0.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(limits.Z().GetMax()), 0.0);
    EXPECT_FALSE(doc.DrawingLimitsDirty());

    // Hiding the floor is enough to leave out the line two levels below, even though its own
    // construction stays visible. With nothing left to measure, the preset box returns.
    Floor()->SetVisible(false);
    doc.UpdateTLimit(false, limits);
    EXPECT_DOUBLE_EQ(static_cast<double>(limits.X().GetMin()), -200.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(limits.Z().GetMax()), 200.0);
}

TEST_F(ObjectTree, InvisibleNodesHideTheirSubtreeFromSearches)
{
    Construction()->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {10, 0, 0});
    // Value 1 turns on end point snapping, so the cursor at (1, 1) can catch the line's end at the
    // origin.
    doc.Globals->OSMode = 1;
    const TFangContextInfo context = PlainContext();
    // Runs five searches on fresh results and packs them into one tuple. The small rectangle
    // touches the line but does not contain it; the large one contains it. Both add to the same
    // list, so a visible line gives a count of 2.
    const auto searchAll = [&] {
        TFangResult result;
        doc.Floors->PunktFang(QPoint(1, 1), context, result, false);
        TIntegerList hits;
        doc.Floors->SearchConstruction_FromCAD3D(QPoint(5, 0), context, QPoint(0, -5), QPoint(10, 5), hits);
        TCAD_ChooseList chosen;
        doc.Floors->FindEntities_TouchedRect(context, QPoint(-5, -5), QPoint(5, 5), chosen);
        doc.Floors->FindEntities_InsideRect(context, QPoint(-5, -5), QPoint(15, 5), chosen);
        return std::tuple{result.Entity != nullptr, hits.Count(), chosen.Count(),
                          doc.Floors->Entities_TouchedRect(context, QPoint(-5, -5), QPoint(5, 5)),
                          doc.Floors->Entities_InsideRect(context, QPoint(-5, -5), QPoint(15, 5))};
    };
    EXPECT_EQ(searchAll(), std::make_tuple(true, 1, 2, true, true));
    Group()->SetVisible(false);
    EXPECT_EQ(searchAll(), std::make_tuple(false, 0, 0, false, false));
    Group()->SetVisible(true);
    // This flag takes the construction out of the construction search while it stays visible, so
    // only the second tuple element is checked.
    Construction()->ShellFang = false;
    EXPECT_EQ(std::get<1>(searchAll()), 0);
}

TEST_F(ObjectTree, ConstructionSearchRecordsEachHitConstructionOnce)
{
    TUniversalCADObject* g1 = GroupWithLine(QStringLiteral("g1"), {0, 0, 0}, {10, 0, 0});
    // This second line also passes through the search rectangle, so g1 is hit twice but must be
    // recorded once. The hits follow tree order, g1 before g2.
    g1->GetChildList()->GetItem(0)->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 1, 0}, {10, 1, 0});
    TUniversalCADObject* g2 = GroupWithLine(QStringLiteral("g2"), {0, 0, 0}, {0, 10, 0});
    TIntegerList hits;
    doc.Floors->SearchConstruction_FromCAD3D(QPoint(0, 0), PlainContext(), QPoint(-5, -5), QPoint(5, 5),
                                             hits);
    ASSERT_EQ(hits.Count(), 2);
    EXPECT_EQ(hits[0], g1->GetChildList()->GetItem(0)->GetID());
    EXPECT_EQ(hits[1], g2->GetChildList()->GetItem(0)->GetID());
}

TEST_F(ObjectTree, UsageChecksSeeTheWholeTree)
{
    TCAD_EntityList& entities = *Construction()->GetEntities();
    TLine_* line = entities.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0});
    // The IDs are only set on the entity, with no layer or line type created for them. The usage
    // checks read the entities down in the tree.
    line->SetLayerID(77);
    line->SetLinetypeID(88);
    entities.AddText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {0, 0, 0}, {0, 0, 0}, QStringLiteral("x"),
                     QStringLiteral("Schrift"), 1.0, 1.0, 0.0, 0, 0, 0);
    EXPECT_TRUE(doc.IsLayerIDUsed(77));
    EXPECT_FALSE(doc.IsLayerIDUsed(78));
    EXPECT_TRUE(doc.IsLTypeIDUsed(88));
    EXPECT_TRUE(doc.IsStyleNameUsed(QStringLiteral("Schrift")));
    // Style names are compared with case.
    EXPECT_FALSE(doc.IsStyleNameUsed(QStringLiteral("schrift")));
    // The document's own dimension settings carry the handle "01", but no entity uses it, so it
    // does not count as used.
    EXPECT_FALSE(doc.IsDimStyleHandleUsed(QStringLiteral("01")));
    EXPECT_EQ(doc.Floors->GetEntityByHandle(line->GetEntityhandle(), false), line);
    EXPECT_EQ(doc.Floors->GetEntityByHandle(line->GetEntityhandle(), true), nullptr);

    // Clears the mark so that the last check shows the deletion itself marked the construction as
    // changed.
    Construction()->ResetStatus();
    // The argument lists the handles to keep: the text goes and the line stays.
    doc.Floors->DeleteNotUsedEntities({line->GetEntityhandle()});
    EXPECT_EQ(entities.Count(), 1);
    EXPECT_EQ(entities.GetEntity(0), line);
    EXPECT_TRUE(Construction()->GetStatus_Changed());
}

TEST_F(ObjectTree, CurrentPositionFallsBackToTheFirstNodes)
{
    TUniversalCADObject* group = Floor()->GetChildList()->NewGroup(QStringLiteral("Panels"));
    // An entry is placed in the selection so that its clearing can be seen: a valid position
    // empties it.
    doc.Fang->SelectedConstr->NewItem(-102);
    doc.SetCurPosition(0, 1, 0);
    EXPECT_EQ(doc.GetCurrentGroup(), group);
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 0);
    doc.Fang->SelectedConstr->NewItem(-102);
    // There are only two groups, so index 5 is invalid and the position falls back to the first
    // floor, group and construction. Here one selected entry remains.
    doc.SetCurPosition(0, 5, 0);
    EXPECT_EQ(doc.GetCurrentGroup(), Group());
    EXPECT_EQ(doc.GetCurrentConstruction(), Construction());
    EXPECT_EQ(doc.Fang->SelectedConstr->Count(), 1);
}

TEST_F(ObjectTree, CurrentPositionWithoutChildListsFallsBackOrFails)
{
    // A group without a child list: the position falls back to the first nodes.
    Floor()->GetChildList()->NewItem(-600, CADTypGroup, QStringLiteral("bare"));
    doc.SetCurPosition(0, 1, 0);
    EXPECT_EQ(doc.GetCurrentGroup(), Group());
    EXPECT_EQ(doc.GetCurrentConstruction(), Construction());

    // A tree whose first floor has no children cannot fall back: the error propagates.
    TCAD_Document bare;
    bare.New(false);
    // NewItem adds the node alone, unlike NewGroup, which creates the level below as well.
    bare.Floors->NewItem(-700, CADTypFloor, QStringLiteral("bare"));
    EXPECT_THROW(bare.SetCurPosition(0, 0, 0), EListError);
}

TEST_F(ObjectTree, OnlyTheIndexedFloorStaysVisible)
{
    TUniversalCADObject* second = doc.Floors->NewFloor(QStringLiteral("OG"));
    // The group is hidden first to show that the call makes the chosen floor's children visible
    // too, not just the floor.
    Group()->SetVisible(false);
    doc.OnlyIndexedFloorVisible(0);
    EXPECT_TRUE(Floor()->GetVisible());
    EXPECT_TRUE(Group()->GetVisible());
    EXPECT_FALSE(second->GetVisible());
    // The answer comes from the entities: an empty construction has no visible layer, and one line
    // is enough to change that.
    EXPECT_FALSE(doc.IsThereAVisibleLayer(Construction()));
    Construction()->GetEntities()->AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(doc.IsThereAVisibleLayer(Construction()));
}

TEST(ChooseList, ChosenFlagFollowsMembership)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList list(&doc, eltStandard);
    TLine_* a = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0});
    TLine_* b = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0});
    {
        // The inner scope ends the list's life while both lines still exist, so the check after it
        // sees what the destructor did to the flag of b.
        TCAD_ChooseList chosen;
        chosen.Add(a);
        chosen.Add(b);
        EXPECT_TRUE(a->GetChoosed());
        chosen.Remove(a);
        EXPECT_FALSE(a->GetChoosed());
        // Removing an entity twice or deleting an index out of range does nothing here, while the
        // tree's lists throw for a bad index.
        chosen.Remove(a);
        chosen.Delete(7);
        EXPECT_EQ(chosen.Count(), 1);
        // Only b is still a member, and it moves by the given vector from y 0 to y 2.
        chosen.Move_AllEntities({0, 2, 0});
        EXPECT_EQ(b->GetP1(), (TPoint3D{0, 2, 0}));
    }
    EXPECT_FALSE(b->GetChoosed());
}

TEST(FangStack, PopsInReverseAndLeavesValuesOnEmpty)
{
    TFangStack stack;
    stack.Push(true, false, ftObject, 100);
    stack.Push(false, true, ftEntities, 50);
    bool show = false;
    bool zoom = false;
    TCADSearch_Type type = ftNone;
    std::uint16_t focal = 0;
    stack.Pop(show, zoom, type, focal);
    EXPECT_EQ(std::tuple(show, zoom, type, focal), std::tuple(false, true, ftEntities, 50));
    stack.Pop(show, zoom, type, focal);
    EXPECT_EQ(std::tuple(show, zoom, type, focal), std::tuple(true, false, ftObject, 100));
    // The stack is empty now, so Pop leaves its output arguments alone and they keep the values of
    // the pop before.
    stack.Pop(show, zoom, type, focal);
    EXPECT_EQ(std::tuple(show, zoom, type, focal), std::tuple(true, false, ftObject, 100));
    EXPECT_EQ(stack.Count(), 0);
}
