// The typed creators of the entity list and the kinds only creators make.
#include "CADArc.h"
#include "CADAttrib.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADMText.h"

#include <gtest/gtest.h>

namespace {
// New(true) supplies the standard layer and line type that the creators fall back on. The list
// keeps the document's address, so the document has to be declared before it and is destroyed
// after it.
class Creators : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

TEST_F(Creators, EachMakesItsKindWithTheCallersGeometry)
{
    // The creators have no colour parameter; they take this value from the document.
    doc.CurrentColIndex = 5;
    // The entries stand in the same order as the kinds below, and the index ties the two arrays
    // together. The circle passes a line type scale of 0.0, which must read back as 1.0 like the
    // others.
    const TCAD_Entity* made[] = {
        list.AddCircle(2, 0.0, 0, AxisZ3D, 1.0, 0.0, {1, 2, 0}, 3.0),
        list.AddArc(1, 1.0, 0, AxisZ3D, 0.0, 0.0, 1.5, {0, 0, 0}, 2.0),
        list.AddEllipse(1, 1.0, 0, AxisZ3D, 0.0, 0.0, 6.0, {0, 0, 0}, {2, 0, 0}, 0.5),
        list.AddRay(1, 1.0, 0, AxisZ3D, 0.0, {1, 0, 0}, {0, 1, 0}),
        list.AddXLine(1, 1.0, 1, AxisZ3D, 0.0, {1, 0, 0}, {0, 1, 0}),
        list.AddLWPolyLine(1, 1.0, 0, AxisZ3D, 0.0, {{0, 0, 0}, {1, 0, 0}}, {}, 1, 0.5, 0.0),
        list.AddAttrib(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {}, {}, QString(), QStringLiteral("T"),
                       QStringLiteral("STANDARD"), 1.0, 1.0, 0.0, 0, 0, 0, 0, 0),
        list.AddAttdef(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {}, {}, QString(), QStringLiteral("T"),
                       QStringLiteral("P"), QStringLiteral("STANDARD"), 1.0, 1.0, 0.0, 0, 0, 0, 0, 0),
        list.AddMText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {}, {}, QString(), QStringLiteral("STANDARD"), 1.0, 1.0,
                      0.0, 0.0, 1.0, 0.0, 0, 0, 0),
    };
    const std::uint8_t kinds[] = {ekCircle,     ekArc,    ekEllipse, ekRay,  ekXLine,
                                  ekLWPolyline, ekAttrib, ekAttdef,  ekMText};
    ASSERT_EQ(list.Count(), 9);
    for (std::size_t i = 0; i < std::size(made); ++i) {
        ASSERT_NE(made[i], nullptr) << i;
        EXPECT_EQ(made[i]->GetEntityKind(), kinds[i]) << i;
        EXPECT_EQ(made[i]->GetColIndex(), 5) << i;
        EXPECT_EQ(made[i]->GetParentEntityList(), &list) << i;
        EXPECT_EQ(made[i]->GetLineTypeScale(), 1.0) << i;
        // The third argument works the opposite way to GetVisibility: 0 makes a visible entity and
        // 1 a hidden one. The XLine is the one created with 1.
        EXPECT_EQ(made[i]->GetVisibility(), kinds[i] != ekXLine) << i;
    }
    // The casts below are unchecked and rely on the positions in the array, which the loop has
    // compared with the expected kinds.
    const auto* circle = static_cast<const TCircle_*>(made[0]);
    EXPECT_EQ(circle->GetRadius(), 3.0);
    EXPECT_EQ(circle->GetP1(), (TPoint3D{1, 2, 0}));
    EXPECT_EQ(circle->GetLineWidth(), 2);
    EXPECT_EQ(static_cast<const TArc_*>(made[1])->GetEndAngle(), 1.5);
    EXPECT_EQ(static_cast<const TEllipse_*>(made[2])->GetRadius(), 0.5);
    EXPECT_EQ(static_cast<const TEllipse_*>(made[2])->GetP2(), (TPoint3D{2, 0, 0}));
    EXPECT_EQ(static_cast<const TRay_*>(made[3])->GetP2(), (TPoint3D{0, 1, 0}));
    // The 1 after the empty bulge list closes the polyline, and the 0.5 after it becomes flag 38.
    // Two vertices without any bulges are valid input.
    const auto* polyline = static_cast<const TLWPolyline_*>(made[5]);
    EXPECT_TRUE(polyline->IsClosed());
    EXPECT_EQ(polyline->GetFlag38(), 0.5);
    EXPECT_EQ(polyline->VertexList().Count(), 2);
    EXPECT_EQ(static_cast<const TAttdef_*>(made[7])->GetPromptstr(), QStringLiteral("P"));
    EXPECT_EQ(static_cast<const TMText_*>(made[8])->Getflag_44(), 1.0);
}

TEST_F(Creators, TheCurrentHandleGoesToOneEntity)
{
    // A handle set here is used up by the next created entity and then cleared. The following
    // entities draw theirs from the seed, so the second and third differ by exactly one when read
    // as hexadecimal.
    doc.CurrentEntityhandle = QStringLiteral("ABC");
    TLine_* first = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {}, {1, 0, 0});
    TLine_* second = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {}, {1, 0, 0});
    TLine_* third = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {}, {1, 0, 0});
    EXPECT_EQ(first->GetEntityhandle(), QStringLiteral("ABC"));
    EXPECT_TRUE(doc.CurrentEntityhandle.isEmpty());
    bool ok = false;
    const int a = second->GetEntityhandle().toInt(&ok, 16);
    ASSERT_TRUE(ok);
    EXPECT_EQ(third->GetEntityhandle().toInt(nullptr, 16), a + 1);
}

TEST_F(Creators, AnEmptyTextMakesNothing)
{
    // The counter shows that refusing the text happens before the list is touched: no entity is
    // added and no change is reported.
    int changes = 0;
    list.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_EQ(
        list.AddText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {}, {}, QString(), QString(), 1.0, 1.0, 0.0, 0, 0, 0),
        nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(Creators, WithoutACurrentLayerTheFirstBecomesCurrent)
{
    // A second layer makes the outcome distinct, since the first entry must be chosen and not the
    // one added last.
    doc.Layers->NewLayer(QStringLiteral("Second"));
    ASSERT_EQ(doc.Layers->Count(), 2);
    doc.CurrentLayer = nullptr;
    doc.SetCurrentLType(nullptr);
    TLine_* line = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {}, {1, 0, 0});
    // The fallback is written back to the document, so later entities use the same layer and line
    // type, and not just this line.
    EXPECT_EQ(doc.CurrentLayer, doc.Layers->GetItem(0));
    EXPECT_EQ(line->GetLayerID(), doc.Layers->GetItem(0)->GetID());
    EXPECT_EQ(doc.GetCurrentLType(), doc.LTypes->GetItem(0));
    EXPECT_EQ(line->GetLinetypeID(), doc.LTypes->GetItem(0)->ID);
}

TEST_F(Creators, EmptyTablesGiveIDZero)
{
    // With no current entry and nothing in the tables to fall back on, the creator must still
    // succeed and store ID 0 in place of following a null pointer.
    TCAD_Document empty;
    empty.New(false);
    empty.Layers->Clear(false);
    empty.LTypes->Clear(false);
    empty.CurrentLayer = nullptr;
    empty.SetCurrentLType(nullptr);
    TCAD_EntityList onEmpty(&empty, eltStandard);
    TLine_* line = onEmpty.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {}, {1, 0, 0});
    EXPECT_EQ(line->GetLayerID(), 0);
    EXPECT_EQ(line->GetLinetypeID(), 0);
}

TEST_F(Creators, CopiesKeepTheKindsOnlyCreatorsMake)
{
    // NewItem declines these kinds while NewItemOfKind makes them. Copying has to take the wider
    // way, or an XLine would be lost from the copy.
    EXPECT_EQ(list.NewItem(ekXLine), nullptr);
    // A separate list for the sphere keeps the list under test at one entity, which the count
    // after the copy depends on.
    TCAD_EntityList spheres(&doc, eltStandard);
    EXPECT_EQ(spheres.NewItem(ekSphere), nullptr);
    EXPECT_EQ(spheres.NewItemOfKind(ekSphere)->GetEntityKind(), ekSphere);
    TXLine_* xline = list.AddXLine(1, 1.0, 0, AxisZ3D, 0.0, {1, 2, 0}, {1, 0, 0});
    xline->Length = 10.0;
    TCAD_EntityList copy(&doc, eltStandard);
    copy.CopyEntityList(&list);
    ASSERT_EQ(copy.Count(), 1);
    const auto* copied = dynamic_cast<const TXLine_*>(copy.GetEntity(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetP1(), (TPoint3D{1, 2, 0}));
}

TEST_F(Creators, AssignFreesWhatItDropsAndKeepsItselfWhole)
{
    TCAD_EntityList source(&doc, eltStandard);
    source.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {}, {2, 0, 0});
    source.ListFlag = 4;
    list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {}, {1, 0, 0});
    // Assigning replaces the content: the line ending at x = 1 goes, a copy of the one ending at x
    // = 2 takes its place, and the list flag comes along.
    list.assign(&source);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(static_cast<TLine_*>(list.GetEntity(0))->GetP2(), (TPoint3D{2, 0, 0}));
    EXPECT_EQ(list.ListFlag, 4);
    // Source and target are the same list here. Emptying the target first would destroy what is to
    // be copied, so the entity must survive. A null source, by contrast, empties the list.
    list.assign(&list);
    EXPECT_EQ(list.Count(), 1);
    list.assign(nullptr);
    EXPECT_EQ(list.Count(), 0);
}
