// The entity base and the entity list, headless.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADInsert.h"
#include "CADLine.h"
#include "CADPoint.h"
#include "CADUtilities.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace {
// An entity of another kind than points and lines, to see the plain OCS rules.
class TestEntity : public TCAD_Entity
{
public:
    // Creates a visible entity on layer ID 0 with a line type scale of 0.0. Tests rely on these
    // defaults: 256 makes the colour ByLayer, and the zero scale shows how it is read back.
    TestEntity(TCAD_EntityList* list, std::int16_t colIndex = 256, std::uint8_t kind = ekCircle)
        : TCAD_Entity(1, 0.0, true, AxisZ3D, colIndex, 0, 0, 0.0, list, kind, QString())
    {}
    void CalcExtents() override
    {
        // A single fixed point, so the box of a visible entity is known in advance: maximum and
        // minimum are both (1, 2, 3).
        WidenExtents({1, 2, 3});
        SetExtentsValid();
    }
    void ClosestVertex(const QPoint&, const TFangContextInfo&, TFangResult&) override {}
    bool IsInsideRect3D(const QPoint&, const QPoint&, const TFangContextInfo&) override { return false; }
    bool IsTouchRect3D(const QPoint&, const QPoint&, const TFangContextInfo&) override { return false; }
    using TCAD_Entity::PrepareLTypeElist;
};

// The list refers to the document and must be declared after it. The standard tables from
// New(true) give the entities a first layer and line type to resolve against.
class Entities : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // The entity is built with the list that will own it as its parent. The returned reference
    // stays usable until that list drops the entity.
    TestEntity& Add(std::int16_t colIndex = 256, TCAD_EntityList* in = nullptr)
    {
        TCAD_EntityList& target = in ? *in : list;
        return static_cast<TestEntity&>(*target.AddEntity(std::make_unique<TestEntity>(&target, colIndex)));
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};

void ExpectMatrix(const Matrix* m, const TPoint3D& row0, const TPoint3D& row1, const TPoint3D& row2)
{
    // The assertion leaves only this helper and not the calling test. Just the upper three by
    // three part is compared; the fourth row and column are not looked at.
    ASSERT_NE(m, nullptr);
    const TPoint3D rows[] = {row0, row1, row2};
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_NEAR(m->val[r][0], rows[r].x, 1e-9) << r;
        EXPECT_NEAR(m->val[r][1], rows[r].y, 1e-9) << r;
        EXPECT_NEAR(m->val[r][2], rows[r].z, 1e-9) << r;
    }
}
} // namespace

TEST_F(Entities, LineTypeScaleZeroMeansOne)
{
    EXPECT_EQ(Add().GetLineTypeScale(), 1.0);
    // Built directly and never added to the list, because only the stored scale matters: 0.5 is
    // kept, whereas 0 reads as 1.
    TPoint_ half(1, 0.5, true, AxisZ3D, 0, 0, NullPoint3D, 0, 0, 0, &list, ekPoint, QString());
    EXPECT_EQ(half.GetLineTypeScale(), 0.5);
}

TEST_F(Entities, ObjectCoordinateSystems)
{
    TestEntity& e = Add();
    ExpectMatrix(e.GetOCS_WCS(), AxisX3D, AxisY3D, AxisZ3D);

    // The x and y parts are both below 1/64, the limit of the DXF arbitrary axis rule, so the x
    // axis comes from crossing the world Y axis with the extrusion and not the world Z axis.
    const TPoint3D nearZ = CADUtilities::Normalize({0, 0.01, 0.99995});
    e.SetExtrusion(nearZ);
    const TPoint3D ax = CADUtilities::Normalize(CADUtilities::CrossProduct(AxisY3D, nearZ));
    const TPoint3D ay = CADUtilities::Normalize(CADUtilities::CrossProduct(nearZ, ax));
    ExpectMatrix(e.GetOCS_WCS(), ax, ay, nearZ);

    // Here x is 1 and so beyond the limit. Z cross X gives Y as the first axis, and X cross Y
    // gives Z as the second. This call also shows that a new extrusion replaces the matrix
    // computed before.
    e.SetExtrusion(AxisX3D);
    ExpectMatrix(e.GetOCS_WCS(), AxisY3D, AxisZ3D, AxisX3D);
}

// A line's points are not turned by its extrusion, so the matrix stays the identity, while the
// extrusion itself is still stored and returned.
TEST_F(Entities, ALineKeepsTheIdentityAndItsExtrusion)
{
    TLine_* line = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0});
    line->SetExtrusion({1, 0, 0});
    ExpectMatrix(line->GetOCS_WCS(), AxisX3D, AxisY3D, AxisZ3D);
    EXPECT_EQ(line->GetExtrusion(), AxisX3D);
}

TEST_F(Entities, HiddenEntitiesHaveNoExtents)
{
    TestEntity& e = Add();
    // The call widens the box it is given, so the start is inverted: the maximum lies below and
    // the minimum above the entity's point, and both end up at (1, 2, 3).
    TPoint3D emax{-5, -5, -5}, emin{5, 5, 5};
    EXPECT_TRUE(e.max_min_extents(emax, emin));
    EXPECT_EQ(emax, (TPoint3D{1, 2, 3}));
    EXPECT_EQ(emin, (TPoint3D{1, 2, 3}));

    // Known start values, to show that a false return leaves the caller's box as it was. A list
    // can then merge its entities without hidden ones affecting the result.
    const TPoint3D keptMax{-5, -5, -5}, keptMin{5, 5, 5};
    emax = keptMax;
    emin = keptMin;
    e.SetVisibility(false);
    EXPECT_FALSE(e.max_min_extents(emax, emin));
    // The rectangle encloses the entity's point, so being hidden is the sole reason for the false
    // result.
    EXPECT_FALSE(e.IsInsideRect({-10, -10, -10}, {10, 10, 10}, false));
    e.SetVisibility(true);
    // The entity is visible again at this point; the layer alone now hides it.
    doc.Layers->GetItem(0)->SetVisible(false);
    EXPECT_FALSE(e.max_min_extents(emax, emin));
    EXPECT_EQ(emax, keptMax);
    EXPECT_EQ(emin, keptMin);
    // A layer ID naming no layer counts as hidden.
    doc.Layers->GetItem(0)->SetVisible(true);
    e.SetLayerID(42);
    EXPECT_FALSE(e.IsLayerVisible());
}

TEST_F(Entities, ColourResolutionWithRedAndGrey)
{
    doc.Fang->SetFangStyle(fsRedAndGrey);
    doc.Layers->GetItem(0)->SetColIndex(5);
    list.SetDrawStyle(sdLayer);
    // An entity list of block type with its own colour, needed because colour index 0 resolves
    // differently inside a block than outside one.
    TCAD_EntityList block(&doc, eltBlock);
    block.SetDrawStyle(sdLayer);
    block.SetBlockColInx(3);
    struct Case
    {
        std::int16_t colIndex;
        bool inBlock;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {256, false, 5},  // ByLayer: the layer's colour
        {0, false, 7},    // ByBlock outside a block
        {0, true, 3},     // ByBlock in a block: the block's colour
        {3, false, -2},   // its own colour
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colIndex);
        TestEntity& e = Add(c.colIndex, c.inBlock ? &block : nullptr);
        // Passed by reference and possibly changed by the call. It stays true for colours resolved
        // by layer, and turns false below when the selection colour is used.
        bool lighting = true;
        EXPECT_EQ(e.ResolveColor(lighting), c.expected);
        EXPECT_TRUE(lighting);
    }
    // The selected style overrides the entity's own colour 3, which gave -2 a moment ago.
    list.SetDrawStyle(sdSelected);
    bool lighting = true;
    EXPECT_EQ(Add(3).ResolveColor(lighting), doc.Fang->SelectionColor);
    EXPECT_FALSE(lighting);
    // A ByLayer entity whose layer is missing takes colour 7.
    list.SetDrawStyle(sdLayer);
    TestEntity& lost = Add(256);
    lost.SetLayerID(99);
    EXPECT_EQ(lost.ResolveColor(lighting), 7);
}

TEST_F(Entities, BlendColourOfNoneNeverBlends)
{
    doc.Fang->SetFangStyle(fsFangBold);
    // This blend colour stands for none. The intensity is deliberately not zero, so it is the
    // colour that prevents blending. The unchanged count shows that no mixed colour was added to
    // the library.
    list.SetBlendColor(0x1FFFFFFF);
    list.SetBlendIntensity(200);
    const int before = doc.ColorLibrary().Count();
    bool lighting = true;
    EXPECT_EQ(Add(3).ResolveColor(lighting), -2);
    EXPECT_EQ(doc.ColorLibrary().Count(), before);

    // At the full intensity of 255 nothing of the entity's colour 1 remains. The result is pure
    // blue, which the library already holds at index 5.
    list.SetBlendColor(RGBToColor(0x0000FF));
    list.SetBlendIntensity(255);
    EXPECT_EQ(Add(1).ResolveColor(lighting), 5);
}

TEST_F(Entities, NotifyChangeFromAColourPartKeepsThePattern)
{
    TestEntity& e = Add();
    int changes = 0;
    e.OnChange = [&changes](TObject*) { ++changes; };
    // The next calls fill what a change would discard: the line type pattern, the coordinate
    // system and the extents. Without them the checks below would say nothing.
    e.PrepareLTypeElist();
    e.GetOCS_WCS();
    TPoint3D emax{}, emin{};
    e.max_min_extents(emax, emin);
    ASSERT_FALSE(e.GetEntitiyOptions().Contains(eoExtentsDirty));

    TGLTbxFaceProperties material(nullptr);
    // The type of the sender decides. A colour part marks the extents and the matrix as outdated,
    // but it keeps the pattern and does not call OnChange.
    e.NotifyChange(&material);
    EXPECT_NE(e.LTypeElist(), nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(e.GetEntitiyOptions().Contains(eoExtentsDirty));
    EXPECT_TRUE(e.GetEntitiyOptions().Contains(eoOCSWCSDirty));

    // With the entity itself as the sender, the pattern is dropped and the change is reported.
    e.NotifyChange(&e);
    EXPECT_EQ(e.LTypeElist(), nullptr);
    EXPECT_EQ(changes, 1);
}

TEST_F(Entities, SettersNotify)
{
    TestEntity& e = Add();
    int changes = 0, data = 0;
    e.OnChange = [&changes](TObject*) { ++changes; };
    e.OnDataChange = [&data](TObject*) { ++data; };
    // Choosing notifies even when the value stays the same, hence two reports from two equal
    // calls. The layer and thickness setters further down return early on an equal value, so the
    // count remains 2 until the thickness really changes.
    e.SetChoosed(true);
    e.SetChoosed(true);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(data, 2);
    EXPECT_EQ(e.GetZVFlag(), 0x200);
    e.SetLayerID(e.GetLayerID());
    e.SetThickness(e.GetThickness());
    EXPECT_EQ(changes, 2);
    e.SetThickness(2.0);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(data, 3);
}

TEST_F(Entities, ColourObjectsComeFromTheCache)
{
    TestEntity& byBlock = Add(0);
    // Colour 0 is ByBlock and has no colour object of its own, neither after construction nor
    // after being set again.
    EXPECT_EQ(byBlock.EntityGLColor(), nullptr);
    byBlock.SetColIndex(0);
    EXPECT_EQ(byBlock.EntityGLColor(), nullptr);
    byBlock.SetColIndex(1);
    EXPECT_EQ(byBlock.EntityGLColor(), doc.ColorLibrary().GetItem(1));
    // The entity counts as one user of the shared colour. Clearing the list destroys the entity,
    // which must give that use back; the reference is not to be touched after that.
    EXPECT_EQ(doc.ColorLibrary().GetItem(1)->RefCount(), 1);
    list.Clear();
    EXPECT_EQ(doc.ColorLibrary().GetItem(1)->RefCount(), 0);
}

TEST(EntityBase, CheckClosestVertexKeepsTheEarlierOfEqualHits)
{
    TFangResult result;
    EXPECT_TRUE(TCAD_Entity::Check_closest_vertex({3, 4}, {0, 0}, result, 8, {1, 1, 1}));
    // Distances are squared: 3 * 3 + 4 * 4 = 25. The second hit at (4, 3) also gives 25 and is
    // refused because it is not smaller, so the first flag and point stay. The third gives 2 and
    // wins.
    EXPECT_EQ(result.Distance, 25.0);
    EXPECT_FALSE(TCAD_Entity::Check_closest_vertex({4, 3}, {0, 0}, result, 64, {2, 2, 2}));
    EXPECT_EQ(result.OsModeFlag, 8);
    EXPECT_TRUE(TCAD_Entity::Check_closest_vertex({1, 1}, {0, 0}, result, 64, {2, 2, 2}));
    EXPECT_EQ(result.closest_vertex, (TPoint3D{2, 2, 2}));
    // Angles are brought into one full turn: -0.5 becomes about 5.783 and 7.0 becomes about 0.717.
    EXPECT_NEAR(TCAD_Entity::NormalizeAngle(-0.5), 2 * std::numbers::pi - 0.5, 1e-12);
    EXPECT_NEAR(TCAD_Entity::NormalizeAngle(7.0), 7.0 - 2 * std::numbers::pi, 1e-12);
}

TEST_F(Entities, FactoryAndHandles)
{
    const int count = list.Count();
    // A kind the factory does not make gives null and must not leave an entry in the list.
    EXPECT_EQ(list.NewItem(ekLight), nullptr);
    EXPECT_EQ(list.Count(), count);
    auto* insert = dynamic_cast<TInsert_*>(list.NewItem(ekInsert));
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->GetScale(), (TPoint3D{1, 1, 1}));
    TCAD_Entity* point = list.NewItem(ekPoint);
    ASSERT_NE(point, nullptr);
    EXPECT_FALSE(insert->GetEntityhandle().isEmpty());
    // Handles are given out on creation, so two new entities already differ without being saved or
    // named.
    EXPECT_NE(insert->GetEntityhandle(), point->GetEntityhandle());
    EXPECT_EQ(point->GetLineTypeScale(), 1.0);

    auto named = std::make_unique<TestEntity>(&list);
    // A handle set before adding is kept by AddEntity. The lookup compares upper and lower case
    // exactly, which is why "ab1" finds nothing.
    named->SetEntityhandle(QStringLiteral("AB1"));
    list.AddEntity(std::move(named));
    EXPECT_NE(list.GetEntityByHandle(QStringLiteral("AB1")), nullptr);
    EXPECT_EQ(list.GetEntityByHandle(QStringLiteral("ab1")), nullptr);
}

TEST_F(Entities, CreatorsTakeTheCurrentValues)
{
    doc.CurrentColIndex = 3;
    // AddPoint takes no line width and gives 1. The scale of 0.0 reads back as 1.0, and the 0
    // after it makes the point visible, as the 1 for the line below makes that one hidden.
    TPoint_* visible = list.AddPoint(0.0, 0, AxisZ3D, 0.0, 0.0, {1, 2, 3});
    EXPECT_TRUE(visible->GetVisibility());
    EXPECT_EQ(visible->GetColIndex(), 3);
    EXPECT_EQ(visible->GetLineWidth(), 1);
    EXPECT_EQ(visible->GetLineTypeScale(), 1.0);
    TLine_* hidden = list.AddLine(2, 1.0, 1, AxisZ3D, 0.0, {0, 0, 0}, {1, 1, 0});
    EXPECT_FALSE(hidden->GetVisibility());
    EXPECT_EQ(hidden->GetLineWidth(), 2);

    // The copy keeps order and geometry but must get new handles, since both lists belong to one
    // document, where a handle names one entity.
    TCAD_EntityList copy(&doc, eltStandard);
    copy.CopyEntityList(&list);
    ASSERT_EQ(copy.Count(), 2);
    auto* line = dynamic_cast<TLine_*>(copy.GetEntity(1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetP2(), (TPoint3D{1, 1, 0}));
    EXPECT_NE(line->GetEntityhandle(), hidden->GetEntityhandle());
}

TEST_F(Entities, LineWidthAndLineType)
{
    TestEntity& e = Add();
    // The entity's own width is 1. Drawn as selected it stays 1 in the red and grey style and
    // becomes 2 in the bold one; being chosen as well raises it to 3.
    list.SetDrawStyle(sdSelected);
    doc.Fang->SetFangStyle(fsRedAndGrey);
    EXPECT_EQ(list.GetEntityLineWidth(e, false), 1);
    doc.Fang->SetFangStyle(fsBlendedAndBold);
    EXPECT_EQ(list.GetEntityLineWidth(e, false), 2);
    e.SetChoosed(true);
    EXPECT_EQ(list.GetEntityLineWidth(e, false), 3);

    TCAD_LType* byBlock = doc.LTypes->NewLType(QStringLiteral("ByBlock"));
    e.SetLinetypeID(byBlock->ID);
    // ByBlock has no meaning outside a block and falls back to the first line type, just as the
    // unknown ID 77 does at the end.
    EXPECT_EQ(list.GetEntityLType(e), doc.LTypes->GetItem(0));
    TCAD_EntityList block(&doc, eltBlock);
    TestEntity& inBlock = Add(0, &block);
    inBlock.SetLinetypeID(byBlock->ID);
    // The third line type is made current so that the result inside a block can be told apart from
    // the fallback to the first.
    doc.SetCurrentLType(doc.LTypes->GetItem(2));
    EXPECT_EQ(block.GetEntityLType(inBlock), doc.LTypes->GetItem(2));
    e.SetLinetypeID(77);
    EXPECT_EQ(list.GetEntityLType(e), doc.LTypes->GetItem(0));
}

TEST_F(Entities, MoveAllEntities)
{
    TLine_* line = list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 0, 0});
    TPoint_* point = list.AddPoint(1.0, 0, AxisZ3D, 0.0, 0.0, {1, 1, 0});
    // The offset is added to each point: the line's start moves from (0, 0, 0) to (2, 3, 0) and
    // the point from (1, 1, 0) to (3, 4, 0). The access flag must be back at 0 afterwards.
    list.Move_AllEntities({2, 3, 0});
    EXPECT_EQ(line->GetP1(), (TPoint3D{2, 3, 0}));
    EXPECT_EQ(point->GetP1(), (TPoint3D{3, 4, 0}));
    EXPECT_EQ(list.AccessFlag(), 0);
    // The inverted start lets the entities alone set the box. The line now runs from (2, 3, 0) to
    // (3, 3, 0), so the largest y comes from the point.
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    EXPECT_TRUE(list.max_min_extents(emax, emin));
    EXPECT_EQ(emax, (TPoint3D{3, 4, 0}));
    EXPECT_EQ(emin, (TPoint3D{2, 3, 0}));
}

TEST_F(Entities, RenderPassesSplitSolidFromTransparentEntities)
{
    // Two materials with the same blending mode, of which only this one has an alpha below one. An
    // entity belongs to the transparent pass when both hold; the mode alone leaves it with the
    // solid ones.
    TGLLibMaterial* glass = doc.MaterialLibrary().Add(QStringLiteral("Glas"));
    glass->Material.BlendingMode = bmTransparency;
    glass->Material.FrontProperties.Diffuse[3] = 0.5f;
    TGLLibMaterial* opaqueBlend = doc.MaterialLibrary().Add(QStringLiteral("Voll"));
    opaqueBlend->Material.BlendingMode = bmTransparency;
    TestEntity& plain = Add();
    TestEntity& clear = Add();
    clear.SetMaterialInfo({&doc.MaterialLibrary(), glass});
    TestEntity& full = Add();
    full.SetMaterialInfo({&doc.MaterialLibrary(), opaqueBlend});

    struct Case
    {
        const TestEntity* entity;
        bool all, solid, transparent;
    };
    // The solid and transparent passes must complement each other. An entity in both would be
    // drawn twice, and one in neither would be missing.
    for (const Case& c :
         {Case{&plain, true, true, false}, Case{&clear, true, false, true}, Case{&full, true, true, false}}) {
        EXPECT_EQ(TCAD_EntityList::InRenderPass(*c.entity, rmAll), c.all);
        EXPECT_EQ(TCAD_EntityList::InRenderPass(*c.entity, rmSolidOnly), c.solid);
        EXPECT_EQ(TCAD_EntityList::InRenderPass(*c.entity, rmTransparentOnly), c.transparent);
    }

    // A hidden layer hides the entity whatever its own visibility.
    EXPECT_TRUE(list.Drawable(plain));
    doc.Layers->GetItem(0)->SetVisible(false);
    EXPECT_FALSE(list.Drawable(plain));
    doc.Layers->GetItem(0)->SetVisible(true);
    plain.SetVisibility(false);
    EXPECT_FALSE(list.Drawable(plain));
    // The missing layer is set before the entity is made visible again, so the final false result
    // can come only from the layer.
    plain.SetLayerID(99);
    plain.SetVisibility(true);
    EXPECT_FALSE(list.Drawable(plain));
}

TEST_F(Entities, VisibilityUnderTheObjectTree)
{
    // Without an owning node only the entity list's own rules are left: always visible.
    TestEntity& loose = Add();
    doc.Layers->GetItem(0)->SetVisible(false);
    EXPECT_TRUE(list.GetEntityVisible(loose));
    doc.Layers->GetItem(0)->SetVisible(true);

    TUniversalCADObject* construction = doc.GetCurrentConstruction();
    ASSERT_NE(construction, nullptr);
    // The list is created on demand, so this has to happen before it is dereferenced on the next
    // line.
    construction->PrepareEntityList();
    TCAD_EntityList& owned = *construction->GetEntities();
    TestEntity& e = Add(256, &owned);
    EXPECT_TRUE(owned.GetEntityVisible(e));

    struct Case
    {
        const char* what;
        std::function<void(bool)> set;
    };
    // The three nodes form a chain from construction to group to floor, and the entity in the
    // construction's list depends on all of them.
    TUniversalCADObject* group = construction->ParentNode();
    TUniversalCADObject* floor = group->ParentNode();
    const Case cases[] = {
        {"entity", [&](bool v) { e.SetVisibility(v); }},
        {"construction", [&](bool v) { construction->SetVisible(v); }},
        {"group", [&](bool v) { group->SetVisible(v); }},
        {"floor", [&](bool v) { floor->SetVisible(v); }},
        {"layer", [&](bool v) { doc.Layers->GetItem(0)->SetVisible(v); }},
        {"list type", [&](bool v) { owned.SetListType(v ? eltStandard : eltBlock); }},
    };
    // One condition is switched off and on again per case. A false result therefore belongs to
    // that condition, and the next case starts with everything visible.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(false);
        EXPECT_FALSE(owned.GetEntityVisible(e));
        c.set(true);
        EXPECT_TRUE(owned.GetEntityVisible(e));
    }

    // A group's entities need only the floor above it.
    group->PrepareEntityList();
    TestEntity& onGroup = Add(256, group->GetEntities());
    // The construction lies below the group, so hiding it does not affect entities that the group
    // itself owns; hiding the floor above does.
    construction->SetVisible(false);
    EXPECT_TRUE(group->GetEntities()->GetEntityVisible(onGroup));
    floor->SetVisible(false);
    EXPECT_FALSE(group->GetEntities()->GetEntityVisible(onGroup));
}
