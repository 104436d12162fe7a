// Blocks, the block table and block references, headless.
#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADEntityTestSupport.h"
#include "CADInsert.h"
#include "CADLine.h"
#include "CADPoint.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {
class Blocks : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // The table owns the new block. The reference stays good until the block is removed and the
    // pointer handed out by Remove() is destroyed.
    TCAD_Block& Block(const QString& name)
    {
        TCAD_Block* block = doc.Blockliste->NewItem();
        block->SetBlockName(name);
        return *block;
    }
    // The reference stores only the block's name, so it may be created for a name the table does
    // not contain. The angle is in radians.
    TInsert_& Insert(const QString& name, const TPoint3D& at, const TPoint3D& scale = {1, 1, 1},
                     double angle = 0.0)
    {
        return *list.AddInsert(1, 1.0, 0, AxisZ3D, 0.0, angle, name, at, scale, 0.0, 0.0, 0, 1, 1);
    }
    // Takes a point from block coordinates to the world, through the matrix the reference builds
    // from its position, scale, angle and block.
    static TPoint3D Map(TInsert_& insert, const TPoint3D& p)
    {
        return CADUtilities::TransformPoint(p, *insert.GetOCS_WCS());
    }

    // The document must outlive the list that is given its address, hence this order.
    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};

void ExpectNear(const TPoint3D& actual, const TPoint3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}
} // namespace

TEST_F(Blocks, UniqueNames)
{
    EXPECT_EQ(doc.Blockliste->GetUniqueName(), QStringLiteral("D1"));
    Block(QStringLiteral("D1"));
    Block(QStringLiteral("D3"));
    // The lowest free number is taken, so the gap between D1 and D3 is filled before D4 is
    // considered.
    EXPECT_EQ(doc.Blockliste->GetUniqueName(), QStringLiteral("D2"));
    TCAD_Document other;
    other.Blockliste->NewItem()->SetBlockName(QStringLiteral("d1"));
    // The comparison is case-sensitive: a block named "d1" does not occupy "D1".
    EXPECT_EQ(other.Blockliste->GetUniqueName(), QStringLiteral("D1"));
}

TEST_F(Blocks, HandlesAndNames)
{
    TCAD_Block& block = Block(QStringLiteral("Modul"));
    EXPECT_TRUE(block.GetHandle().isEmpty());
    block.SetHandle(QStringLiteral("1A"));
    EXPECT_EQ(doc.Blockliste->GetBlockByHandle(QStringLiteral("1a")), &block);
    // Looking up the block by handle ignores case, but looking up its name by handle does not and
    // gives an empty string without an exact match. Names are matched exactly as well.
    EXPECT_EQ(doc.Blockliste->GetBlockNameByHandle(QStringLiteral("1a")), QString());
    EXPECT_EQ(doc.Blockliste->GetBlockNameByHandle(QStringLiteral("1A")), QStringLiteral("Modul"));
    EXPECT_EQ(doc.Blockliste->GetBlockByName(QStringLiteral("modul")), nullptr);
}

TEST_F(Blocks, BasePointMatrix)
{
    TCAD_Block& block = Block(QStringLiteral("B"));
    block.SetBasePoint({10, 20, 0});
    const Matrix& m = block.TranslationMatrix();
    // The translation stands in the last row and is the negated base point, so the base point
    // itself lands on the origin.
    EXPECT_EQ(m.val[3], (std::array<double, 4>{-10, -20, 0, 1}));
    EXPECT_EQ(m.val[0], (std::array<double, 4>{1, 0, 0, 0}));
}

TEST_F(Blocks, RemoveHandsTheBlockOverAndChangesOnlyWhenFound)
{
    TCAD_Block& block = Block(QStringLiteral("B"));
    doc.Blockliste->SetChanged(false);
    // This block is built for the same table but never entered into it, so Remove must find
    // nothing and leave the changed flag alone.
    TCAD_Block stranger(doc.Blockliste.get());
    EXPECT_EQ(doc.Blockliste->Remove(&stranger), nullptr);
    EXPECT_FALSE(doc.Blockliste->GetChanged());
    // Ownership passes to the caller, so the reference to the block remains usable while this
    // pointer lives.
    std::unique_ptr<TCAD_Block> removed = doc.Blockliste->Remove(&block);
    EXPECT_EQ(removed.get(), &block);
    EXPECT_TRUE(doc.Blockliste->GetChanged());
    EXPECT_TRUE(doc.Blockliste->GetStatus_Changed());
    // The table is empty by now; an index out of range gives null.
    EXPECT_EQ(doc.Blockliste->Delete(3), nullptr);
}

TEST_F(Blocks, AddRangeCopiesNamesAndEntities)
{
    TCAD_Block& block = Block(QStringLiteral("Quelle"));
    block.SetHandle(QStringLiteral("5"));
    // A point between two lines shows that the copy keeps both the kinds of the entities and their
    // order.
    block.EntityList().AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 2, 3});
    block.EntityList().AddPoint(1.0, 0, AxisZ3D, 0.0, 0.0, {4, 5, 6});
    block.EntityList().AddLine(1, 1.0, 0, AxisZ3D, 0.0, {1, 1, 1}, {2, 2, 2});
    TCAD_Document target;
    target.New(true);
    target.Blockliste->AddRange(*doc.Blockliste);
    ASSERT_EQ(target.Blockliste->Count(), 1);
    const TCAD_Block& copy = *target.Blockliste->GetItem(0);
    EXPECT_EQ(copy.GetBlockName(), QStringLiteral("Quelle"));
    // The handle "5" is left behind: a copied block starts without one.
    EXPECT_TRUE(copy.GetHandle().isEmpty());
    ASSERT_EQ(copy.EntityList().Count(), 3);
    EXPECT_EQ(copy.EntityList().GetEntity(1)->GetEntityKind(), ekPoint);
    EXPECT_EQ(dynamic_cast<TLine_*>(copy.EntityList().GetEntity(0))->GetP2(), (TPoint3D{1, 2, 3}));
    EXPECT_EQ(dynamic_cast<TPoint_*>(copy.EntityList().GetEntity(1))->GetP1(), (TPoint3D{4, 5, 6}));
}

TEST_F(Blocks, LayerUsage)
{
    TCAD_Layer* wand = doc.Layers->NewLayer(QStringLiteral("Wand"));
    EXPECT_FALSE(wand->IsLayerUsed());
    // The line lives only in a block and not in a drawing list, so the layer's search for users
    // has to go through the block table too.
    TLine_* line = Block(QStringLiteral("B")).EntityList().AddLine(1, 1.0, 0, AxisZ3D, 0.0, {}, {1, 0, 0});
    line->SetLayerID(wand->GetID());
    EXPECT_TRUE(wand->IsLayerUsed());
}

TEST_F(Blocks, InsertTransform)
{
    Block(QStringLiteral("B"));
    TInsert_& turned = Insert(QStringLiteral("B"), {5, 6, 0}, {2, 2, 1}, std::numbers::pi / 2);
    // The point is scaled to (2, 0, 0), turned by 90° to (0, 2, 0) and then moved by (5, 6, 0).
    ExpectNear(Map(turned, {1, 0, 0}), {5, 8, 0});

    TCAD_Block& based = Block(QStringLiteral("Basis"));
    based.SetBasePoint({1, 0, 0});
    TInsert_& scaled = Insert(QStringLiteral("Basis"), {5, 6, 0}, {2, 2, 2});
    // The base point is taken off after scaling: 2 · 1 - 1 = 1, and the position adds 5, giving x
    // = 6. Taking it off before scaling would give 5.
    ExpectNear(Map(scaled, {1, 0, 0}), {6, 6, 0});
}

TEST_F(Blocks, InsertMovesExactly)
{
    TInsert_& insert = Insert(QStringLiteral("B"), {0.1, 0.2, 0.3});
    insert.Move_({5, 0, 0});
    // The comparison is exact, so the move has to be a plain addition to the stored point; a round
    // trip through matrices could change the last digits. No block named B exists here, and moving
    // does not need one.
    EXPECT_EQ(insert.GetP1(), (TPoint3D{0.1 + 5, 0.2, 0.3}));
}

TEST_F(Blocks, ArrayCopies)
{
    TInsert_& insert = Insert(QStringLiteral("B"), {});
    // Flag70 counts the copies along x at the spacing Flag44, and Flag71 those along y at the
    // spacing Flag45. The offsets run through y first: (0, 0), (0, 5), then (10, 0).
    insert.SetFlag70(3);
    insert.SetFlag71(2);
    insert.SetFlag44(10);
    insert.SetFlag45(5);
    const std::vector<TPoint3D> expected{{0, 0, 0},  {0, 5, 0},  {10, 0, 0},
                                         {10, 5, 0}, {20, 0, 0}, {20, 5, 0}};
    EXPECT_EQ(insert.ArrayOffsets(), expected);
    // A count of zero leaves no copies at all, not a single one.
    insert.SetFlag70(0);
    EXPECT_TRUE(insert.ArrayOffsets().empty());
}

TEST_F(Blocks, InsertExtentsCoverTheArray)
{
    TCAD_Block& block = Block(QStringLiteral("B"));
    block.EntityList().AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 1, 0});
    TInsert_& insert = Insert(QStringLiteral("B"), {100, 0, 0});
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    EXPECT_TRUE(insert.max_min_extents(emax, emin));
    ExpectNear(emax, {101, 1, 0});
    ExpectNear(emin, {100, 0, 0});
    insert.SetFlag70(3);
    insert.SetFlag44(10);
    // Extents are only ever widened, so the maximum is reset before measuring again. Three copies
    // 10 apart move the right side from 101 to 101 + 20 = 121.
    emax = {-1e9, -1e9, -1e9};
    EXPECT_TRUE(insert.max_min_extents(emax, emin));
    ExpectNear(emax, {121, 1, 0});
    // A reference to a missing block has no extents.
    TInsert_& lost = Insert(QStringLiteral("fehlt"), {});
    EXPECT_FALSE(lost.max_min_extents(emax, emin));
}

TEST_F(Blocks, ReferencesLookTheirBlockUpAgainAfterATableChange)
{
    TCAD_Block& block = Block(QStringLiteral("B"));
    TInsert_& insert = Insert(QStringLiteral("B"), {});
    EXPECT_EQ(insert.Block(), &block);
    // The block itself lives on in this pointer, so a remembered address would still look usable.
    // The reference must nevertheless answer null, since the table no longer holds the block.
    std::unique_ptr<TCAD_Block> removed = doc.Blockliste->Remove(&block);
    EXPECT_EQ(insert.Block(), nullptr);
    TCAD_Block& again = Block(QStringLiteral("B"));
    EXPECT_EQ(insert.Block(), &again);
    insert.SetBlockName(QStringLiteral("C"));
    EXPECT_EQ(insert.Block(), nullptr);
}

TEST_F(Blocks, InsertHitTests)
{
    TCAD_Block& block = Block(QStringLiteral("B"));
    block.EntityList().AddPoint(1.0, 0, AxisZ3D, 0.0, 0.0, {0, 0, 0});
    TInsert_& insert = Insert(QStringLiteral("B"), {50, 50, 0});
    const TFangContextInfo context = PlainContext();
    EXPECT_TRUE(insert.IsTouchRect3D({40, 40}, {60, 60}, context));
    EXPECT_FALSE(insert.IsTouchRect3D({0, 0}, {10, 10}, context));
    insert.SetFlag70(2);
    insert.SetFlag44(100);
    // The second copy stands at x = 50 + 100 = 150, and a hit on it alone is enough.
    EXPECT_TRUE(insert.IsTouchRect3D({140, 40}, {160, 60}, context));
    doc.Globals->PDMode = 3;
    doc.Globals->PDSize = 2;
    EXPECT_TRUE(insert.IsInsideRect3D({40, 40}, {60, 60}, context));
    // A reference without its block is neither inside nor touched, even by a rectangle round its
    // insertion point.
    TInsert_& lost = Insert(QStringLiteral("fehlt"), {50, 50, 0});
    EXPECT_FALSE(lost.IsInsideRect3D({0, 0}, {100, 100}, context));
    EXPECT_FALSE(lost.IsTouchRect3D({0, 0}, {100, 100}, context));
    TInsert_& empty = Insert(QString(), {50, 50, 0});
    EXPECT_TRUE(empty.IsInsideRect3D({0, 0}, {1, 1}, context));

    // The insertion point and the point inside the block both lie at (50, 50), and two snap bits
    // are on. The result has to name the reference with bit 64, not the entity within the block.
    doc.Globals->OSMode = 64 | 8;
    TFangResult result;
    insert.ClosestVertex({51, 50}, context, result);
    EXPECT_EQ(result.Entity, &insert);
    EXPECT_EQ(result.OsModeFlag, 64);
    // The block's entities are shared by its references, so a matrix set on their list for a hit
    // test must be back to identity afterwards, or the next user would see them displaced.
    EXPECT_EQ(block.EntityList().parentMatrix(), IdentityMatrix);
}
