// Lines, rays and construction lines: points, strips, hit tests, snaps and the intersection snap.
#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADInsert.h"
#include "CADLine.h"

#include <gtest/gtest.h>

namespace {
// Checks the line entities by building them in a list that belongs to a fresh document, calling
// them directly and comparing the points, hits or snaps they return. The document is declared
// before the list because the list is built with its address, and it is filled before a test body
// runs. Snap tests set the mode in the document's globals first, then pass a result object into
// the call and read the answer from it. Screen positions come from a context that maps world
// points to pixels.
class Lines : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    TLine_& Add(const TPoint3D& a, const TPoint3D& b, double thickness = 0.0)
    {
        return *list.AddLine(1, 1.0, 0, AxisZ3D, thickness, a, b);
    }
    // The entity is built with the list as its owner and then handed over to it, so the returned
    // reference is good for as long as the list keeps the entity. The cast relies on the list
    // giving back the object it received.
    template <class T> T& Make(const TPoint3D& p1, const TPoint3D& p2, std::uint8_t kind)
    {
        auto made = std::make_unique<T>(1, 1.0, true, AxisZ3D, 0.0, p1, p2, 0, 0, 0, &list, kind, QString());
        return static_cast<T&>(*list.AddEntityWithParent(std::move(made)));
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};

void ExpectPoints(const std::vector<TPoint3D>& actual, const std::vector<TPoint3D>& expected)
{
    // Stops before the loop can index past the shorter list. A fatal assertion leaves this helper
    // but not the test that called it.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12);
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-12);
    }
}
} // namespace

TEST_F(Lines, SettersIgnoreTinyChangesAndNotifyOtherwise)
{
    // Stands alone without a list, so the two callbacks are the way to see a notification.
    TLine_ line(1, 1.0, true, AxisZ3D, 0.0, NullPoint3D, {1, 0, 0}, 0, 0, 0, nullptr, ekLine, QString());
    int changes = 0, dataChanges = 0;
    line.OnChange = [&changes](TObject*) { ++changes; };
    line.OnDataChange = [&dataChanges](TObject*) { ++dataChanges; };
    // A change of 1e-11 falls under the setter's tolerance: the stored point stays exactly zero
    // and neither callback runs. The 1e-9 further down is large enough to be stored unchanged and
    // reported once to each.
    line.SetP1({1e-11, 0, 0});
    EXPECT_EQ(changes + dataChanges, 0);
    EXPECT_EQ(line.GetP1(), NullPoint3D);
    line.SetP1({1e-9, 0, 0});
    EXPECT_EQ(line.GetP1().x, 1e-9);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dataChanges, 1);
}

TEST_F(Lines, ThicknessDrawsTheSweptOutline)
{
    TLine_& up = Add(NullPoint3D, {1, 0, 0}, 2.0);
    // The strip runs along the line, up by the thickness, back along the lifted copy and down to
    // the start, which closes the outline with a fifth point. Without thickness the two ends
    // remain.
    ExpectPoints(up.StripPoints(), {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {0, 0, 2}, {0, 0, 0}});
    TLine_& down = Add(NullPoint3D, {1, 0, 0}, -2.0);
    ExpectPoints(down.StripPoints(), {{0, 0, 0}, {1, 0, 0}, {1, 0, -2}, {0, 0, -2}, {0, 0, 0}});
    ExpectPoints(Add(NullPoint3D, {1, 0, 0}).StripPoints(), {{0, 0, 0}, {1, 0, 0}});

    // A plain projection of x and z: the lifted copy counts for a positive thickness only.
    TFangContextInfo side = PlainContext();
    // With ten pixels per unit the line spans x 0 to 10, and its copy at z 2 lands on y 20. The
    // first rectangle holds neither end of that copy, so the hit must come from the segment
    // crossing it.
    side.map_fn = [](const TPoint3D& p, const Matrix*) { return QPoint(int(p.x * 10), int(p.z * 10)); };
    EXPECT_TRUE(up.IsTouchRect3D({2, 18}, {8, 22}, side));
    EXPECT_FALSE(down.IsTouchRect3D({2, -22}, {8, -18}, side));
    // The base edge at z 0 can still be touched when the thickness is negative.
    EXPECT_TRUE(down.IsTouchRect3D({2, -2}, {8, 2}, side));
}

TEST_F(Lines, ExtentsTakeTheLiftedEnds)
{
    TLine_& line = Add({0, 0, 1}, {2, 3, 1}, 2.0);
    // The extents are widened in place, so they start inverted and the first point replaces both.
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(line.max_min_extents(emax, emin));
    // The top is the line's own z 1 plus the thickness 2, while the minimum keeps the unlifted z
    // 1.
    EXPECT_EQ(emax, (TPoint3D{2, 3, 3}));
    EXPECT_EQ(emin, (TPoint3D{0, 0, 1}));
}

TEST_F(Lines, InsideNeedsBothEnds)
{
    TLine_& line = Add({1, 1, 0}, {5, 5, 0});
    const TFangContextInfo context = PlainContext();
    EXPECT_TRUE(line.IsInsideRect3D({5, 0}, {1, 6}, context)); // edges count, corners in any order
    // The start at (1, 1) is inside, but the end at x 5 lies beyond the edge at x 4.
    EXPECT_FALSE(line.IsInsideRect3D({0, 0}, {4, 6}, context));
}

TEST_F(Lines, EqualDistancesKeepTheEndPoint)
{
    doc.Globals->OSMode = 3;
    // The cursor at x 5 is 5 away from the end at 0 and 5 away from the middle at 10. The tie goes
    // to the end, reported with flag 1.
    TLine_& line = Add(NullPoint3D, {20, 0, 0});
    TFangResult result;
    line.ClosestVertex({5, 0}, PlainContext(), result);
    ASSERT_EQ(result.EList.size(), 1u);
    EXPECT_EQ(result.Entity, &line);
    EXPECT_EQ(result.OsModeFlag, 1);
    EXPECT_EQ(result.closest_vertex, NullPoint3D);

    TFangResult beside;
    // At 30 units from the line it is not even entered as a candidate, and the result stays empty.
    line.ClosestVertex({5, 30}, PlainContext(), beside);
    EXPECT_TRUE(beside.EList.empty());
    EXPECT_EQ(beside.Entity, nullptr);
}

TEST_F(Lines, PerpendicularFootOnlyOnTheSegment)
{
    doc.Globals->OSMode = 128;
    TLine_& line = Add({10, 0, 0}, {20, 0, 0});
    struct Case
    {
        TPoint3D last;
        bool offered;
    };
    // The foot of the perpendicular has the x of the last point. On the segment from 10 to 20 that
    // accepts 15, refuses 30 and 5, and still accepts 10, which is exactly the end.
    const Case cases[] = {{{15, 5, 0}, true}, {{30, 5, 0}, false}, {{5, 5, 0}, false}, {{10, 5, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last.x);
        TFangContextInfo context = PlainContext();
        // The context keeps a pointer to the last point, so that point has to outlive the call;
        // here it lives in the table of cases.
        context.P = &c.last;
        TFangResult result;
        line.ClosestVertex({18, 0}, context, result);
        EXPECT_EQ(result.Entity != nullptr, c.offered);
        if (c.offered) {
            EXPECT_EQ(result.closest_vertex, (TPoint3D{c.last.x, 0, 0}));
        }
    }
}

TEST_F(Lines, ExcludedLineIsOnlyACandidate)
{
    doc.Globals->OSMode = 3;
    TLine_& line = Add(NullPoint3D, {20, 0, 0});
    TFangContextInfo context = PlainContext();
    context.ExcludeEntity = &line;
    TFangResult result;
    line.ClosestVertex({1, 0}, context, result);
    // Exclusion keeps the line from becoming the snapped entity but not from being listed, so a
    // non-empty list does not mean that a snap was found.
    EXPECT_EQ(result.EList.size(), 1u);
    EXPECT_EQ(result.Entity, nullptr);
}

TEST_F(Lines, RaysAndConstructionLines)
{
    TRay_& ray = Make<TRay_>({1, 2, 0}, {0, 3, 0}, ekRay);
    // The second point of a ray is a direction and is stored with length 1, so {0, 3, 0} becomes
    // {0, 1, 0}.
    EXPECT_EQ(ray.GetP2(), (TPoint3D{0, 1, 0}));
    // Until a length is set the calculated end falls on the start. Set the length first and then
    // recalculate, as below: y 2 plus 4 times the unit direction gives 6.
    ray.CalculateEnds();
    EXPECT_EQ(ray.GetCalculatedP2(), ray.GetP1());
    ray.Length = 4.0;
    ray.CalculateEnds();
    ExpectPoints(ray.StripPoints(), {{1, 2, 0}, {1, 6, 0}});
    ray.Move_({1, 1, 0});
    EXPECT_EQ(ray.GetP1(), (TPoint3D{2, 3, 0}));
    // Moving shifts the start and must leave the direction alone, or the ray would turn.
    EXPECT_EQ(ray.GetP2(), (TPoint3D{0, 1, 0}));

    TXLine_& xline = Make<TXLine_>(NullPoint3D, {1, 0, 0}, ekXLine);
    xline.Length = 10.0;
    xline.CalculateEnds();
    // A construction line spreads its length to both sides of its base point, so 10 gives 5 each
    // way.
    ExpectPoints(xline.StripPoints(), {{-5, 0, 0}, {5, 0, 0}});
    xline.Move_({1, 1, 0});
    EXPECT_EQ(xline.GetP1(), (TPoint3D{1, 1, 0}));
    // These odd starting values show that the call reports success and yet leaves the maximum as
    // it was, so an endless line does not blow up the drawing's extents.
    TPoint3D emax{-7, -7, -7}, emin{7, 7, 7};
    EXPECT_TRUE(xline.max_min_extents(emax, emin));
    EXPECT_EQ(emax, (TPoint3D{-7, -7, -7}));

    // A zero direction stays zero rather than becoming NaN.
    TRay_& zero = Make<TRay_>(NullPoint3D, NullPoint3D, ekRay);
    EXPECT_EQ(zero.GetP2(), NullPoint3D);
    EXPECT_EQ(list.NewItem(ekRay)->GetEntityKind(), ekRay);
}

TEST_F(Lines, IntersectionWithAnotherLine)
{
    TLine_& a = Add({0, 0, 0}, {10, 10, 0});
    TLine_& b = Add({0, 10, 0}, {10, 0, 0});
    TLine_& far = Add({20, 0, 0}, {20, 10, 0});
    TFangResult result;
    // The candidates include the called line itself and one at x 20 that the first line, ending at
    // x 10, cannot reach. The list must come out with the same three entries.
    result.EList = {&a, &b, &far};
    EXPECT_TRUE(a.IsIntersection({5, 5}, 0, PlainContext(), result));
    EXPECT_EQ(result.Entity, &a);
    EXPECT_EQ(result.OsModeFlag, 32);
    EXPECT_EQ(result.closest_vertex, (TPoint3D{5, 5, 0}));
    EXPECT_EQ(result.EList.size(), 3u);
}

TEST_F(Lines, CrossingOnlyInsideABlockReference)
{
    TCAD_Block* block = doc.Blockliste->NewItem();
    block->SetBlockName(QStringLiteral("B"));
    block->EntityList().AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, -5, 0}, {0, 5, 0});
    // The insertion point moves the block's upright line from x 0 to x 3, where it crosses the
    // horizontal line at (3, 0).
    TInsert_& insert = *list.AddInsert(1, 1.0, 0, AxisZ3D, 0.0, 0.0, QStringLiteral("B"), {3, 0, 0},
                                       {1, 1, 1}, 0.0, 0.0, 0, 1, 1);
    TLine_& line = Add({-10, 0, 0}, {10, 0, 0});
    TFangResult result;
    result.EList = {&line, &insert};
    // The return value is false although the crossing is found and stored, so for block contents
    // the caller has to read the result object.
    EXPECT_FALSE(line.IsIntersection({3, 0}, 0, PlainContext(), result));
    EXPECT_EQ(result.Entity, &line);
    EXPECT_EQ(result.closest_vertex, (TPoint3D{3, 0, 0}));
    EXPECT_EQ(result.OsModeFlag, 32);
    EXPECT_EQ(result.EList.size(), 2u);
    // The definition's list must end with its identity matrix; an offset left behind would shift
    // the block for later use.
    EXPECT_EQ(block->EntityList().parentMatrix(), IdentityMatrix);
}
