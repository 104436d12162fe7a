// Splines: the curve of control points, the construction through fit points, the interpolation
// with degenerate knots, hit tests, snaps, moves and copies.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Provides a document and an entity list to which each test adds its splines. A spline gets its
// data through setters and works out its curve when SplinePoints is read: from the control points
// if it has them, otherwise by first constructing them from the fit points. Most tests set data,
// read the points and then look at what that read has built or refused.
class Splines : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // The list takes ownership, so the reference is good only while the spline stays in it. The
    // spline has no curve until points are set.
    TSpline_& Add(std::int32_t degree = 3, std::uint8_t flag = 0)
    {
        return static_cast<TSpline_&>(*list.AddEntityWithParent(
            std::make_unique<TSpline_>(1, 1.0, true, AxisZ3D, NullPoint3D, NullPoint3D, degree, flag, 0, 0, 0,
                                       &list, ekSpline, QString())));
    }
    // A clamped cubic over four control points from (0,0) to (30,0).
    TSpline_& Cubic()
    {
        TSpline_& s = Add();
        s.SetControlPoints({{0, 0, 0, 1}, {10, 10, 0, 1}, {20, 10, 0, 1}, {30, 0, 0, 1}});
        // Four control points of degree 3 need 4 + 3 + 1 = 8 knots. Repeating each end value four
        // times ties the curve to its first and last control point.
        s.SetKnotValue({0, 0, 0, 0, 1, 1, 1, 1});
        return s;
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
};

double Distance(const TPoint3D& a, const TPoint3D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}
} // namespace

TEST_F(Splines, ControlPointCurveRunsFromEndToEnd)
{
    TSpline_& s = Cubic();
    const TPointList& points = s.SplinePoints();
    ASSERT_GT(points.size(), 4u);
    EXPECT_LT(Distance(points.front(), {0, 0, 0}), 1e-3);
    EXPECT_LT(Distance(points.back(), {30, 0, 0}), 0.1); // sampled to just before the last knot
    // Reading the points has brought them up to date and cleared the mark.
    EXPECT_FALSE(s.PointsDirty());
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(s.max_min_extents(emax, emin));
    // At the middle parameter the cubic gives y = (0 + 3 * 10 + 3 * 10 + 0) / 8 = 7.5.
    EXPECT_NEAR(emax.y, 7.5, 0.01); // the middle of the cubic, below its control polygon
    // The frame widens the extents to the control points.
    doc.Globals->SPLFrame = 1;
    // The setting belongs to the document, so the spline is told of the change before its extents
    // are read again.
    s.NotifyChange(nullptr);
    // Reset, so that the 10 must come from this call.
    emax = {-1e9, -1e9, -1e9};
    ASSERT_TRUE(s.max_min_extents(emax, emin));
    EXPECT_DOUBLE_EQ(emax.y, 10.0);
}

// A curve needs a degree of at least 1, more control points than the degree, and points + degree +
// 1 knots. Degree 7 here has the right 12 knots but only 4 of the 8 points it needs. Two control
// points give no curve even when the knots fit, as 2 + 1 + 1 = 4 do.
TEST_F(Splines, CurvesThatDoNotFitTheirDataAreEmpty)
{
    struct Case
    {
        const char* name;
        std::int32_t degree;
        TPointList4D control;
        TDoubleArray knots;
    };
    const TPointList4D four{{0, 0, 0, 1}, {10, 10, 0, 1}, {20, 10, 0, 1}, {30, 0, 0, 1}};
    const Case cases[] = {
        {"degree 0", 0, four, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"negative degree", -2, four, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"too few knots", 3, four, {0, 0, 0, 1, 1, 1}},
        {"degree beyond the points", 7, four, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"two control points", 1, {{0, 0, 0, 1}, {10, 0, 0, 1}}, {0, 0, 1, 1}},
    };
    doc.Globals->OSMode = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSpline_& s = Add(c.degree);
        s.SetControlPoints(c.control);
        s.SetKnotValue(c.knots);
        EXPECT_TRUE(s.SplinePoints().empty());
        EXPECT_FALSE(s.IsTouchRect3D({-100, -100}, {100, 100}, PlainContext()));
        // With no points there is nothing outside the rectangle, so an empty curve counts as
        // inside even one far from its control points.
        EXPECT_TRUE(s.IsInsideRect3D({200, 200}, {300, 300}, PlainContext()));
        TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
        // The return value may be either, but an empty curve must not widen the box.
        EXPECT_FALSE(s.max_min_extents(emax, emin) && emax.x > -1e9);
    }
}

TEST_F(Splines, FitPointsAreConstructedOnFirstRead)
{
    TSpline_& s = Add();
    const TPointList input{{0, 0, 0}, {10, 0, 0}, {20, 10, 0}};
    s.SetFitPoints(input);
    // Setting fit points computes nothing yet; the first read of the curve does.
    EXPECT_TRUE(s.ControlPoints().empty());
    const TPointList& points = s.SplinePoints();
    ASSERT_FALSE(points.empty());
    const TPointList& fit = s.FitPoints();
    // The read changes the fit points too: the second and third move by 1e-5 and the exact end
    // point is added after them, so 3 become 4.
    ASSERT_EQ(fit.size(), 4u);
    EXPECT_EQ(fit.front(), input[0]);
    EXPECT_NEAR(Distance(fit[1], input[1]), 1e-5, 1e-12);
    EXPECT_NEAR(Distance(fit[2], input[2]), 1e-5, 1e-12);
    EXPECT_EQ(fit.back(), input[2]);
    // The construction makes two more control points than fit points, 4 + 2 = 6, and so 6 + 3 + 1
    // = 10 knots.
    EXPECT_EQ(s.ControlPoints().size(), 6u);
    EXPECT_EQ(s.KnotValue().size(), 10u);
    EXPECT_LT(Distance(points.front(), input[0]), 1e-3);
    EXPECT_LT(Distance(points.back(), input[2]), 1e-2);
    // Changing the fit points now keeps the control points: the curve comes from them.
    const TPointList4D control = s.ControlPoints();
    s.SetFitPoints({{0, 0, 0}, {5, 5, 0}});
    // This read is needed, as it is where a rebuild from the new fit points would happen.
    s.SplinePoints();
    EXPECT_EQ(s.ControlPoints(), control);
}

TEST_F(Splines, ClosedConstructionEndsAtTheFirstFitPoint)
{
    const TPointList input{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    TSpline_& closed = Add(3, TSpline_::FlagClosed);
    closed.SetFitPoints(input);
    ASSERT_FALSE(closed.SplinePoints().empty());
    // Closing leads the curve back to the first input point, where an open spline ends at the last
    // one.
    EXPECT_EQ(closed.FitPoints().back(), input.front());
    EXPECT_EQ(closed.ControlPoints().back(), (TPoint4D{0, 0, 0, 1}));
    // Flag 3 is built open but picked as closed.
    TSpline_& three = Add(3, 3);
    three.SetFitPoints(input);
    EXPECT_EQ(three.FitPoints().size(), 0u + input.size()); // not read yet
    three.SplinePoints();
    EXPECT_EQ(three.FitPoints().back(), input.back());
    // (5, 5) is the middle of the square of fit points. The same points with flag 0 enclose
    // nothing, as checked below.
    EXPECT_TRUE(three.Is_Point_Inside_Object3D({5, 5}, PlainContext()));
    TSpline_& open = Add();
    open.SetFitPoints(input);
    EXPECT_FALSE(open.Is_Point_Inside_Object3D({5, 5}, PlainContext()));
}

// Calls calcDeBoor directly on points and knots set by hand, so that knot spans of length 0 reach
// it, where a plain division by the span would fail.
TEST_F(Splines, InterpolationWithoutKnotSpansKeepsTheFitPoint)
{
    TSpline_& s = Add();
    s.hardSetFitPoints({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
    // Three fit points go with 5 control points and 5 + 3 + 1 = 9 knots. The control points start
    // at zero, so a (5, 5) can only come from the calculation.
    s.hardSetControlPoints(TPointList4D(5, TPoint4D{0, 0, 0, 1}));
    s.hardSetKnotValue({0, 0, 0, 0, 0, 0, 1, 1, 1});
    s.calcDeBoor();
    // Control point 2 belongs to fit point 1, since an extra control point follows the first one.
    // Without a span to work with, it takes the fit point unchanged.
    EXPECT_EQ(s.ControlPoints()[2], (TPoint4D{5, 5, 0, 1}));
    // Four coincident fit points: no span anywhere, still no NaN.
    TSpline_& flat = Add();
    flat.hardSetFitPoints(TPointList(4, TPoint3D{1, 1, 0}));
    flat.hardSetControlPoints(TPointList4D(6, TPoint4D{1, 1, 0, 1}));
    flat.hardSetKnotValue(TDoubleArray(10, 0.0));
    flat.calcDeBoor();
    for (const TPoint4D& c : flat.ControlPoints())
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
}

TEST_F(Splines, AssignedPointsLastUntilTheNextRead)
{
    TSpline_& s = Cubic();
    s.SplinePoints();
    s.SetSplinePoints({{1, 1, 0}, {2, 2, 0}});
    EXPECT_TRUE(s.PointsDirty());
    // More than the two assigned points shows that the read sampled the curve anew and discarded
    // them.
    EXPECT_GT(s.SplinePoints().size(), 2u);
}

TEST_F(Splines, SnapsHitTestsMovesAndCopies)
{
    TSpline_& s = Cubic();
    // Mode 1 snaps to the curve's ends, mode 2 below to its middle near (15, 7.5).
    doc.Globals->OSMode = 1;
    TFangResult end;
    s.ClosestVertex({1, 1}, PlainContext(), end);
    EXPECT_EQ(end.closest_vertex, (TPoint3D{0, 0, 0}));
    EXPECT_EQ(end.Entity, &s);
    doc.Globals->OSMode = 2;
    TFangResult middle;
    s.ClosestVertex({15, 7}, PlainContext(), middle);
    EXPECT_NEAR(middle.closest_vertex.x, 15.0, 1.0);
    EXPECT_TRUE(s.IsTouchRect3D({14, 6}, {16, 9}, PlainContext()));
    // This rectangle lies under the arch. Only the curve itself can be touched, not the area below
    // it.
    EXPECT_FALSE(s.IsTouchRect3D({14, 0}, {16, 2}, PlainContext()));
    EXPECT_TRUE(s.IsInsideRect3D({-1, -1}, {31, 11}, PlainContext()));
    TFangResult none;
    EXPECT_FALSE(s.IsIntersection({0, 0}, 0, PlainContext(), none));

    // Copied by value, because SplinePoints returns a reference to the spline's own list, which
    // the move changes.
    const TPointList before = s.SplinePoints();
    s.Move_({1, 2, 3});
    // The move shifts (10, 10, 0) by (1, 2, 3) and leaves the weight at 1.
    EXPECT_EQ(s.ControlPoints()[1], (TPoint4D{11, 12, 3, 1}));
    const TPointList& after = s.SplinePoints();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_LT(Distance(after[3], before[3] + TPoint3D{1, 2, 3}), 1e-9);

    auto* copy = dynamic_cast<TSpline_*>(list.CopyItem(s));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SplinePoints(), s.SplinePoints());
    EXPECT_EQ(copy->KnotValue(), s.KnotValue());
    EXPECT_EQ(copy->GetDegree(), 3);
    TCAD_Entity* made = list.NewItem(ekSpline);
    ASSERT_NE(dynamic_cast<TSpline_*>(made), nullptr);
    // A spline made by the factory has no data, and reading it gives an empty curve.
    EXPECT_TRUE(static_cast<TSpline_*>(made)->SplinePoints().empty());
}
