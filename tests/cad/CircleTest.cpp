// Circles, cylinders, tubes, arcs and ellipses: rings, body steps, hit tests, snaps and crossings.
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADLine.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;

// Each test gets a fresh document and one standard list. The helpers build an entity with its list
// as parent, hand it to that list and return a reference, which is good only while the list holds
// the entity.
class Circles : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    TCircle_& Circle(const TPoint3D& centre, double radius, double thickness = 0.0)
    {
        return Add(std::make_unique<TCircle_>(1, 1.0, true, AxisZ3D, thickness, 0.0, centre, radius, 0, 0, 0,
                                              &list, ekCircle, QString()));
    }
    // The list in `in` serves both as parent and as the list that takes the arc, so the two cannot
    // differ. Its kind matters: ArcRingsRangesAndClosure gets other points for the same angles in
    // a hatch list. Angles are in radians.
    TArc_& Arc(double start, double end, double radius, double thickness = 0.0, TCAD_EntityList* in = nullptr)
    {
        TCAD_EntityList& owner = in ? *in : list;
        return static_cast<TArc_&>(*owner.AddEntityWithParent(
            std::make_unique<TArc_>(1, 1.0, true, AxisZ3D, thickness, start, end, NullPoint3D, radius, 0, 0,
                                    0, &owner, ekArc, QString())));
    }
    // The axis runs from the centre to the end of the first half-axis and ratio scales the second:
    // {2, 0, 0} with 0.5 gives half-axes 2 and 1.
    TEllipse_& Ellipse(const TPoint3D& axis, double ratio, double start, double end)
    {
        return Add(std::make_unique<TEllipse_>(1, 1.0, true, AxisZ3D, 0.0, start, end, NullPoint3D, axis,
                                               ratio, 0, 0, 0, &list, ekEllipse, QString()));
    }
    template <class T> T& Add(std::unique_ptr<T> made)
    {
        return static_cast<T&>(*list.AddEntityWithParent(std::move(made)));
    }
    // Snaps at the pointer with only the given modes on.
    TFangResult Snap(TCAD_Entity& entity, std::int16_t modes, const QPoint& at,
                     const TPoint3D* last = nullptr)
    {
        // OSMode lives in the document's globals, not in the context, so it stays set until the
        // next Snap. With the scale of 10, pointer {10, 0} stands for the model point (1, 0).
        doc.Globals->OSMode = modes;
        TFangContextInfo context = PlainContext(10, 10.0);
        context.P = last;
        TFangResult result;
        entity.ClosestVertex(at, context, result);
        return result;
    }

    // The list is given the address of doc, so doc must be declared first: members are built in
    // this order and destroyed in reverse.
    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};

void ExpectNear(const TPoint3D& actual, const TPoint3D& expected, double tol = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

int Count(const std::vector<TQuadricPart>& parts, TQuadricPart::TKind kind)
{
    return static_cast<int>(
        std::count_if(parts.begin(), parts.end(), [kind](const auto& p) { return p.Kind == kind; }));
}
} // namespace

TEST_F(Circles, RingsFollowThicknessAndSegments)
{
    TCircle_& c = Circle(NullPoint3D, 2.0);
    // The default of 32 segments plus the point that closes the ring.
    EXPECT_EQ(c.VirtualPoints().size(), 33u);
    EXPECT_TRUE(c.TopPoints().empty());
    c.SetTopRadius(1.0);
    c.SetThickness(1.0);
    ASSERT_EQ(c.TopPoints().size(), 33u);
    for (const TPoint3D& p : c.TopPoints()) {
        EXPECT_DOUBLE_EQ(p.z, 1.0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12);
    }
    int changes = 0;
    c.OnDataChange = [&changes](TObject*) { ++changes; };
    // 32 is already the value, so the setter stays silent. Only the step to 12 notifies, and it
    // brings both rings to 13 points.
    c.SetSegments(32);
    EXPECT_EQ(changes, 0);
    c.SetSegments(12);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(c.VirtualPoints().size(), 13u);
    EXPECT_EQ(c.TopPoints().size(), 13u);
}

TEST_F(Circles, FlatOutlineTakesExactlySegmentsPlusOnePoints)
{
    TCircle_& c = Circle(NullPoint3D, 2.0);
    c.SetSegments(4);
    const auto parts = c.BodyParts();
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(parts[0].Kind, TQuadricPart::qpStrip);
    // Four segments step by a quarter turn from angle 0, and the first point comes again at the
    // end to close the strip.
    const TPoint3D expected[] = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}, {2, 0, 0}};
    ASSERT_EQ(parts[0].Bottom.size(), 5u);
    for (int i = 0; i < 5; ++i)
        ExpectNear(parts[0].Bottom[i], expected[i]);
    c.SetSegments(0);
    EXPECT_TRUE(c.BodyParts().empty());
}

TEST_F(Circles, BodiesByThicknessFillAndTube)
{
    // A negative thickness puts the body below its base, from z −2 to 0. Z is then the lower end
    // and Height stays positive, so Radius1, which belongs to the lower end, takes the top radius.
    TCircle_& c = Circle(NullPoint3D, 1.0, -2.0);
    c.SetTopRadius(0.5);
    auto parts = c.BodyParts();
    ASSERT_EQ(parts.size(), 1u); // not filled: the wall alone
    EXPECT_EQ(parts[0].Kind, TQuadricPart::qpCylinder);
    EXPECT_DOUBLE_EQ(parts[0].Z, -2.0);
    EXPECT_DOUBLE_EQ(parts[0].Height, 2.0);
    EXPECT_DOUBLE_EQ(parts[0].Radius1, 0.5); // TopRadius at z −2
    EXPECT_DOUBLE_EQ(parts[0].Radius2, 1.0); // R at z 0
    EXPECT_DOUBLE_EQ(c.TopPoints().front().z, -2.0);

    // A tube: outer and inner wall, two annuli; none on top with TopRadius 0.
    TCircle_& tube = Circle(NullPoint3D, 1.0, 1.0);
    // With radius 1 this value gives an inner radius of 0.5; FlagTube turns the cylinder into a
    // tube.
    tube.SetAngle(0.5);
    tube.SetZVFlag(TCircle_::FlagTube);
    parts = tube.BodyParts();
    EXPECT_EQ(Count(parts, TQuadricPart::qpCylinder), 2);
    EXPECT_EQ(Count(parts, TQuadricPart::qpDisk), 2);
    EXPECT_DOUBLE_EQ(parts[1].Radius1, 0.5);
    tube.SetTopRadius(0.0);
    parts = tube.BodyParts();
    EXPECT_EQ(Count(parts, TQuadricPart::qpDisk), 1);

    // Radius 0 with a thickness still takes one stack.
    TCircle_& thin = Circle(NullPoint3D, 0.0, 3.0);
    thin.SetZVFlag(TCircle_::FlagFilled);
    for (const TQuadricPart& part : thin.BodyParts())
        EXPECT_EQ(part.Stacks, 1);

    // A filled flat disc shows from both sides.
    TCircle_& disc = Circle(NullPoint3D, 1.0);
    disc.SetZVFlag(TCircle_::FlagFilled);
    parts = disc.BodyParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NE(parts[0].Reversed, parts[1].Reversed);
}

TEST_F(Circles, AFilledFlatDiscTakesOneRingAndOutlinedOneItsLoops)
{
    // A marker's ring: filled, the pieces between inner and outer rim draw nothing of their own.
    TCircle_& ring = Circle(NullPoint3D, 1.0);
    ring.SetAngle(0.5);
    ring.SetZVFlag(TCircle_::FlagFilled | TCircle_::FlagTube);
    ring.SetLoops(32);
    // Fillmode is a document setting that BodyParts takes into account at the call, so the same
    // ring changes without being touched: one stack when filling, its 32 loops when not.
    for (const bool filled : {true, false}) {
        doc.Globals->Fillmode = filled ? 1 : 0;
        const auto parts = ring.BodyParts();
        ASSERT_EQ(parts.size(), 2u);
        for (const TQuadricPart& part : parts) {
            EXPECT_EQ(part.Kind, TQuadricPart::qpDisk);
            EXPECT_EQ(part.Stacks, filled ? 1 : 32) << filled;
            EXPECT_DOUBLE_EQ(part.Radius1, 0.5);
            EXPECT_DOUBLE_EQ(part.Radius2, 1.0);
        }
    }
}

TEST_F(Circles, HitTestsOnTheRings)
{
    TCircle_& c = Circle({5, 5, 0}, 2.0);
    // At scale 10 the circle is centred on pixel (50, 50) with a radius of 20 pixels, so its
    // outline spans 30 to 70 both ways.
    const TFangContextInfo context = PlainContext(10, 10.0);
    EXPECT_TRUE(c.IsTouchRect3D({60, 40}, {80, 60}, context));
    // The corners of this rectangle are about 14 pixels from the centre, so it lies wholly inside
    // the circle and meets no outline.
    EXPECT_FALSE(c.IsTouchRect3D({40, 40}, {60, 60}, context));
    EXPECT_TRUE(c.Is_Point_Inside_Object3D({50, 50}, context));
    EXPECT_FALSE(c.Is_Point_Inside_Object3D({90, 90}, context));
    EXPECT_TRUE(c.IsInsideRect3D({20, 20}, {80, 80}, context));
    EXPECT_FALSE(c.IsInsideRect3D({20, 20}, {60, 80}, context));
    // The pointer inside makes the circle a candidate although the square misses the outline.
    TFangResult result;
    c.ClosestVertex({5, 5}, PlainContext(2), result);
    EXPECT_EQ(result.EList.size(), 1u);
}

TEST_F(Circles, CentresQuadrantsAndPerpendicular)
{
    TCircle_& c = Circle(NullPoint3D, 1.0, 1.0);
    // Pointer on the centre (in tenths): the centre wins, then the top centre is as near.
    TFangResult centre = Snap(c, 4, {0, 0});
    EXPECT_EQ(centre.OsModeFlag, 4);
    EXPECT_EQ(centre.closest_vertex, NullPoint3D);
    // Eight quadrant points: with the pointer at the top copy of (0, 1) the bottom one wins first.
    TFangResult quadrant = Snap(c, 16, {0, 10});
    EXPECT_EQ(quadrant.OsModeFlag, 16);
    ExpectNear(quadrant.closest_vertex, {0, 1, 0});
    // Without a last picked point there is nothing to drop a perpendicular from, so this mode
    // finds nothing.
    EXPECT_TRUE(Snap(c, 128, {10, 0}).Entity == nullptr);
    const TPoint3D last{0, 5, 0};
    // The line from (0, 5) to the centre meets the circle at (0, 1), right under the pointer.
    TFangResult perpendicular = Snap(c, 128, {0, 10}, &last);
    EXPECT_EQ(perpendicular.OsModeFlag, 128);
    ExpectNear(perpendicular.closest_vertex, {0, 1, 0});
}

TEST_F(Circles, ArcRingsRangesAndClosure)
{
    TArc_& arc = Arc(0.0, Pi / 2, 2.0);
    ASSERT_GE(arc.VirtualPoints().size(), 4u);
    ExpectNear(arc.VirtualPoints().front(), {2, 0, 0});
    ExpectNear(arc.VirtualPoints().back(), {0, 2, 0});
    // An arc has its top ring even with thickness 0, unlike the circle in
    // RingsFollowThicknessAndSegments.
    EXPECT_EQ(arc.TopPoints().size(), arc.VirtualPoints().size());
    EXPECT_FALSE(arc.IsClosed());
    EXPECT_TRUE(Arc(0.5, 0.5 + 2 * Pi, 1.0).IsClosed());

    // In a hatch list the arc's points lie a quarter turn earlier: 0 to 90 degrees runs from (0,
    // -1) to (1, 0). Flag 128 takes the shift away, and the next VirtualPoints call already shows
    // it.
    TCAD_EntityList hatch(&doc, eltHatchlist);
    TArc_& boundary = Arc(0.0, Pi / 2, 1.0, 0.0, &hatch);
    ExpectNear(boundary.VirtualPoints().front(), {0, -1, 0});
    ExpectNear(boundary.VirtualPoints().back(), {1, 0, 0});
    boundary.SetZVFlag(128);
    ExpectNear(boundary.VirtualPoints().front(), {1, 0, 0});
}

TEST_F(Circles, ArcSnapsAcrossZero)
{
    const double deg = Pi / 180.0;
    // The start is greater than the end, so the arc runs 20 degrees through zero and its middle is
    // at 0. Averaging the two angles would give 180 degrees, the point (-1, 0).
    TArc_& arc = Arc(350 * deg, 10 * deg, 1.0);
    TFangResult mid = Snap(arc, 2, {10, 0});
    EXPECT_EQ(mid.OsModeFlag, 2);
    ExpectNear(mid.closest_vertex, {1, 0, 0});
    TFangResult quadrant = Snap(arc, 16, {10, 0});
    EXPECT_EQ(quadrant.OsModeFlag, 16);
    ExpectNear(quadrant.closest_vertex, {1, 0, 0});
    // Equal angles: no snaps; 2π apart: closed and picked as a circle.
    EXPECT_EQ(Snap(Arc(1.0, 1.0, 1.0), 255, {10, 0}).Entity, nullptr);
    TArc_& full = Arc(0.0, 2 * Pi, 1.0);
    EXPECT_TRUE(full.IsClosed());
    TFangResult inside;
    full.ClosestVertex({0, 0}, PlainContext(2, 10.0), inside);
    EXPECT_EQ(inside.EList.size(), 1u);
    // The last picked point outside the range gives no perpendicular point.
    const TPoint3D below{0, -5, 0};
    // Seen from the centre this point lies at 270 degrees, outside the range from 350 to 10.
    EXPECT_EQ(Snap(arc, 128, {10, 0}, &below).OsModeFlag, 0);
}

TEST_F(Circles, EllipseRingAndOwnSnaps)
{
    TEllipse_& e = Ellipse({2, 0, 0}, 0.5, 0.0, 2 * Pi);
    ASSERT_EQ(e.VirtualPoints().size(), 33u);
    for (const TPoint3D& p : e.VirtualPoints())
        EXPECT_NEAR(p.x * p.x / 4.0 + p.y * p.y, 1.0, 1e-9);
    TFangResult quadrant = Snap(e, 16, {0, 10});
    EXPECT_EQ(quadrant.OsModeFlag, 16);
    ExpectNear(quadrant.closest_vertex, {0, 1, 0});
    EXPECT_EQ(quadrant.EList.size(), 1u);

    // The first half-axis points along y, so the second points along negative x. Halfway from 0 to
    // π the curve is at the end of that second one, (-1, 0).
    TEllipse_& half = Ellipse({0, 2, 0}, 0.5, 0.0, Pi);
    TFangResult mid = Snap(half, 2, {-10, 0});
    EXPECT_EQ(mid.OsModeFlag, 2);
    ExpectNear(mid.closest_vertex, {-1, 0, 0});
}

TEST_F(Circles, IntersectionSnapsByClass)
{
    TCircle_& c = Circle(NullPoint3D, 1.0);
    TLine_& line = *list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {-2, 0, 0}, {2, 0, 0});
    // The arc is the upper half of a unit circle moved to centre (1, 0), so it meets c only at
    // (0.5, √0.75). The line ends at x = ±2, short of the ellipse, which crosses the x axis at ±3.
    TArc_& arc = Arc(0.0, Pi, 1.0);
    arc.SetP1({1, 0, 0});
    TEllipse_& ellipse = Ellipse({3, 0, 0}, 0.5, 0.0, 2 * Pi);
    const TFangContextInfo context = PlainContext(10, 10.0);

    TFangResult result;
    // EList holds the candidates to cross with, and the entity asked may be among them itself.
    result.EList = {&c, &ellipse, &line};
    EXPECT_TRUE(c.IsIntersection({10, 0}, 0, context, result));
    EXPECT_EQ(result.Entity, &c);
    ExpectNear(result.closest_vertex, {1, 0, 0});

    TFangResult circles;
    circles.EList = {&c, &arc};
    EXPECT_TRUE(c.IsIntersection({5, 9}, 0, context, circles));
    ExpectNear(circles.closest_vertex, {0.5, std::sqrt(0.75), 0});

    TFangResult byLine;
    byLine.EList = {&line, &ellipse, &arc};
    // The pointer is at (3, 0), where the ellipse crosses the axis, but the line stops at x = 2.
    // What remains is the end of the arc at (2, 0).
    EXPECT_TRUE(line.IsIntersection({30, 0}, 0, context, byLine));
    ExpectNear(byLine.closest_vertex, {2, 0, 0}, 1e-6);

    // The circle's pass skips the ellipse without dropping what it found before.
    TFangResult skipped;
    skipped.EList = {&ellipse};
    EXPECT_FALSE(c.IsIntersection({10, 0}, 0, context, skipped));
    // Only this line reaches past the ellipse; the shorter one lies inside it and adds no
    // crossing.
    TLine_& longer = *list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {-4, 0, 0}, {4, 0, 0});
    TFangResult byEllipse;
    byEllipse.EList = {&line, &longer};
    EXPECT_TRUE(ellipse.IsIntersection({-30, 0}, 0, context, byEllipse));
    ExpectNear(byEllipse.closest_vertex, {-3, 0, 0}, 1e-6);
}

TEST_F(Circles, FactoryKindsAndCopies)
{
    for (const std::uint8_t kind : {ekCircle, ekArc, ekEllipse, ekRay}) {
        // The cast makes the trace print a number, since std::uint8_t would be shown as a
        // character.
        SCOPED_TRACE(int(kind));
        TCAD_Entity* made = list.NewItem(kind);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetEntityKind(), kind);
    }
    TArc_& arc = Arc(0.25, 1.5, 3.0, 2.0);
    auto* copy = dynamic_cast<TArc_*>(list.CopyItem(arc));
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->GetEndAngle(), 1.5);
    EXPECT_DOUBLE_EQ(copy->GetRadius(), 3.0);
    EXPECT_EQ(copy->VirtualPoints(), arc.VirtualPoints());
    TCircle_& moved = Circle({1, 2, 3}, 1.0);
    moved.Move_({1, 1, 1});
    EXPECT_EQ(moved.GetP1(), (TPoint3D{2, 3, 4}));
}
