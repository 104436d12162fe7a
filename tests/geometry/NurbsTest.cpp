// NURBS evaluation, flattening, the Bezier form through fit points and spline interpolation.
#include "CADNurbs.h"
#include "PointMatchers.h"

#include "SystemErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace CADUtilities;

namespace {

// The Cox-de Boor recursion written out directly, as the reference for the level-wise evaluation.
double ReferenceBasis(const TDoubleArray& k, int i, int p, double u)
{
    const auto at = [&k](int j) { return k[static_cast<std::size_t>(j)]; };
    if (p == 0)
        return (at(i) <= u && u < at(i + 1)) ? 1.0 : 0.0;
    // The range test also guards the division: if the two knots coincide, no u lies between them
    // and the weight is 0.
    const double a = (at(i) <= u && u < at(i + p)) ? (u - at(i)) / (at(i + p) - at(i)) : 0.0;
    const double b =
        (at(i + 1) <= u && u < at(i + p + 1)) ? (at(i + p + 1) - u) / (at(i + p + 1) - at(i + 1)) : 0.0;
    // The tests compare with this result for exact equality, so another order of the operations
    // could fail in the last bit.
    return ReferenceBasis(k, i, p - 1, u) * a + ReferenceBasis(k, i + 1, p - 1, u) * b;
}

// The order is the degree plus 1, so the default is a cubic. A curve needs as many knots as
// control points and order together: 4 + 4 = 8 for the lists below.
TNurbs Curve(const TPointList4D& controls, const TDoubleArray& knots, int order = 4)
{
    TNurbs n;
    n.SetOrdnung(order);
    n.ControlPoints().GetFromPointList(controls);
    n.Knots().GetFromDoubleArray(knots);
    return n;
}

// Each end knot is repeated four times, which makes the curve start at the first control point and
// run towards the last.
const TDoubleArray ClampedCubic{0, 0, 0, 0, 1, 1, 1, 1};
// The fourth component is the weight; with all weights equal to 1 the curve is not rational.
const TPointList4D FourControls{{0, 0, 0, 1}, {1, 2, 0, 1}, {3, 2, 1, 1}, {4, 0, 1, 1}};

// Knots of a clamped cubic through L + 1 fit points with the parameters t.
TDoubleArray InterpolationKnots(const TDoubleArray& t)
{
    // Three extra knots at either end give L + 7 in all, which matches L + 3 control points and
    // order 4.
    TDoubleArray k{t.front(), t.front(), t.front()};
    k.insert(k.end(), t.begin(), t.end());
    k.insert(k.end(), {t.back(), t.back(), t.back()});
    return k;
}

// The nearest of 4001 evenly spaced samples, so the result is only as fine as the sampling: over
// the range 0 to 6 a step is 0.0015. Tolerances in the tests have to leave room for that.
double DistanceToCurve(const TNurbs& n, const TPoint3D& p, double u0, double u1)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i <= 4000; ++i)
        best = std::min(best, Distance(p, n.PointAt(u0 + (u1 - u0) * i / 4000.0)));
    return best;
}

} // namespace

TEST(NurbsLists, ControlAndKnotLists)
{
    TNurbsControlList c;
    // The number of points sets the length: the third weight, 9, is left over and ignored.
    c.GetFromPointList(TPointList{{1, 2, 3}, {4, 5, 6}}, TDoubleArray{0.5, 2, 9});
    ASSERT_EQ(c.Count(), 2);
    TPoint4D p;
    c.ControlPoint(1, p);
    EXPECT_EQ(p, (TPoint4D{4, 5, 6, 2}));
    EXPECT_THROW(c.ControlPoint(2, p), EListError);
    // With fewer weights than points the call raises, and the two points loaded before are gone as
    // well.
    EXPECT_THROW(c.GetFromPointList(TPointList{{1, 2, 3}, {4, 5, 6}}, TDoubleArray{1}), EListError);
    EXPECT_EQ(c.Count(), 0);
    TNurbsKnotList k;
    k.GetFromDoubleArray({0, 1, 2});
    EXPECT_EQ(k.Knot(2), 2);
    EXPECT_THROW((void)k.Knot(-1), EListError);
    k.Clear();
    EXPECT_EQ(k.Count(), 0);
    // A new curve is a cubic.
    EXPECT_EQ(TNurbs().GetOrdnung(), 4);
}

TEST(Nurbs, BasisMatchesTheRecursionAndSumsToOne)
{
    // A single span, a curve with the double inner knot 0.5, and evenly spaced knots without
    // repeated ends.
    const TDoubleArray knotSets[] = {
        ClampedCubic,
        {0, 0, 0, 0, 0.3, 0.5, 0.5, 1, 1, 1, 1},
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
    };
    for (const TDoubleArray& knots : knotSets) {
        const int controls = static_cast<int>(knots.size()) - 4;
        TNurbs n = Curve(TPointList4D(static_cast<std::size_t>(controls), {0, 0, 0, 1}), knots);
        // The functions add up to 1 only where all four cubic ones overlap, from the fourth knot
        // to the fourth from the end. For the last set that is 3 to 5.
        const double lo = knots[3];
        const double hi = knots[knots.size() - 4];
        // Stops one step short of hi: the knot spans exclude their right end, so at hi of a
        // clamped curve no function is left.
        for (int s = 0; s < 50; ++s) {
            const double u = lo + (hi - lo) * s / 50.0;
            double sum = 0;
            for (int i = 0; i < controls; ++i) {
                const double b = n.BasisFunction(i, 3, u);
                // Exact equality on purpose: both evaluations should carry out the same
                // floating-point operations.
                EXPECT_EQ(b, ReferenceBasis(knots, i, 3, u)) << i << " at " << u;
                EXPECT_GE(b, 0);
                sum += b;
            }
            EXPECT_NEAR(sum, 1, 1e-14) << u;
        }
    }
}

TEST(Nurbs, EndOfTheKnotRange)
{
    const TNurbs n = Curve(FourControls, ClampedCubic);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(n.BasisFunction(i, 3, 1.0), 0);
    // With all functions 0 there is no weight to divide by, and the point comes out as the null
    // point. Callers that want the end of the curve have to stay just below the last knot.
    EXPECT_EQ(n.PointAt(1.0), NullPoint3D);
    ExpectPoint({0, 0, 0}, n.PointAt(0), 0);
    EXPECT_EQ(n.PointAt(0), (TPoint3D{FourControls[0].x, FourControls[0].y, FourControls[0].z}));
    // The clamped cubic is the Bezier curve of its control points.
    const double t = 0.3;
    // The four Bernstein polynomials of degree 3 at t, which the basis functions equal on a single
    // clamped span.
    const double b[] = {std::pow(1 - t, 3), 3 * t * std::pow(1 - t, 2), 3 * t * t * (1 - t), t * t * t};
    TPoint3D expected;
    for (int i = 0; i < 4; ++i)
        expected += TPoint3D{FourControls[i].x, FourControls[i].y, FourControls[i].z} * b[i];
    ExpectPoint(expected, n.PointAt(t), 1e-14);
    // A negative degree gives 0, while an index that needs knots beyond the list raises: function
    // 4 of degree 3 reaches up to knot 8, and the last one is 7.
    EXPECT_EQ(n.BasisFunction(0, -1, 0.5), 0);
    EXPECT_THROW((void)n.BasisFunction(4, 3, 0.5), EListError);
}

TEST(Nurbs, WeightsMakeARationalCurve)
{
    // The cosine of 45 degrees, the middle weight that makes a quadratic with these control points
    // an exact quarter circle.
    const double w = std::sqrt(0.5);
    const TNurbs quarter = Curve({{1, 0, 0, 1}, {1, 1, 0, w}, {0, 1, 0, 1}}, {0, 0, 0, 1, 1, 1}, 3);
    for (int s = 0; s < 20; ++s) {
        const TPoint3D p = quarter.PointAt(s / 20.0);
        // Each point lies at distance 1 from the origin only if the weighted sum is divided by the
        // sum of the weights.
        EXPECT_NEAR(VectorLength(p), 1, 1e-14) << s;
    }
}

TEST(Nurbs, KnotsShorterThanTheCurveNeedsRaise)
{
    // Seven knots, one short of the 4 + 4 the curve needs.
    const TNurbs n = Curve(FourControls, {0, 0, 0, 0, 1, 1, 1});
    EXPECT_THROW((void)n.PointAt(0.5), EListError);
    EXPECT_THROW((void)n.NurbSpline(0.01), EListError);
    // An order far beyond the knots fails the same way; no order at all has no curve.
    TNurbs wild = Curve(FourControls, ClampedCubic, INT32_MAX);
    // With the largest 32-bit order, order plus count no longer fits into 32 bits, so a length
    // check done in that type could wrap and let the call through.
    EXPECT_THROW((void)wild.PointAt(0.5), EListError);
    TPoint3DList out;
    EXPECT_THROW(wild.NurbSpline2(0.01, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, out), EListError);
    wild.SetOrdnung(INT32_MIN);
    // The smallest order has the same trouble with order minus 1. Point evaluation answers with
    // the null point, while NurbSpline2 raises.
    EXPECT_EQ(wild.PointAt(0.5), NullPoint3D);
    EXPECT_THROW(wild.NurbSpline2(0.01, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, out), EListError);
}

TEST(Nurbs, NurbSplineFlattening)
{
    EXPECT_TRUE(TNurbs().NurbSpline(0.01).empty());
    const TNurbs n = Curve(FourControls, ClampedCubic);
    const TPointList pts = n.NurbSpline(0.001);
    ASSERT_GT(pts.size(), 4u);
    EXPECT_EQ(pts.front(), n.PointAt(0));
    // Flattening ends one tolerance before the last knot, at 0.999, because at the knot itself the
    // curve evaluates to the null point.
    EXPECT_EQ(pts.back(), n.PointAt(1 - 0.001));
    for (const TPoint3D& p : pts)
        EXPECT_LT(DistanceToCurve(n, p, 0, 1), 1e-3);
    // In parameter order: x grows along this curve.
    for (std::size_t i = 1; i < pts.size(); ++i)
        EXPECT_GT(pts[i].x, pts[i - 1].x);
    // A coarser tolerance gives fewer points; no tolerance gives none instead of running away.
    EXPECT_LT(n.NurbSpline(0.1).size(), pts.size());
    EXPECT_TRUE(n.NurbSpline(0).empty());
    EXPECT_TRUE(n.NurbSpline(-1).empty());
    EXPECT_TRUE(n.NurbSpline(NAN).empty());
}

TEST(Nurbs, NurbSpline2Cases)
{
    const TNurbs n = Curve(FourControls, ClampedCubic);
    // One fit point: the curve flattened with 0.001, whatever the tolerance.
    for (double tolerance : {0.5, 0.0, -3.0}) {
        TPoint3DList out;
        // The point already in the list must stay in front: NurbSpline2 appends to its output and
        // does not clear it.
        out.Add({9, 9, 9});
        EXPECT_TRUE(n.NurbSpline2(tolerance, {{0, 0, 0}}, out));
        TPointList expected{{9, 9, 9}};
        const TPointList flat = n.NurbSpline(0.001);
        expected.insert(expected.end(), flat.begin(), flat.end());
        EXPECT_EQ(out.Items(), expected);
    }
    // Two fit points and a straight control polygon: exactly the fit points.
    const TNurbs line =
        Curve({{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}}, {0, 0, 0, 0, 1, 1, 1, 1});
    TPoint3DList out;
    // On a straight control polygon there is no deviation to reduce, so no point is added between
    // the two ends.
    EXPECT_TRUE(line.NurbSpline2(0.001, {{0, 0, 0}, {3, 0, 0}}, out));
    EXPECT_EQ(out.Items(), (TPointList{{0, 0, 0}, {3, 0, 0}}));
    // A segment whose Bezier points coincide contributes only its first point.
    const TNurbs flat = Curve({{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {5, 0, 0, 1}, {5, 0, 0, 1}},
                              {0, 0, 0, 0, 1, 2, 2, 2, 2});
    TPoint3DList out2;
    EXPECT_TRUE(flat.NurbSpline2(0.001, {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}}, out2));
    // The first segment has shrunk to the origin and adds one point; the second adds its start,
    // again the origin, and its end.
    EXPECT_EQ(out2.Items(), (TPointList{{0, 0, 0}, {0, 0, 0}, {5, 0, 0}}));
    // Without a positive tolerance nothing is appended.
    TPoint3DList none;
    EXPECT_FALSE(line.NurbSpline2(0, {{0, 0, 0}, {3, 0, 0}}, none));
    EXPECT_FALSE(line.NurbSpline2(NAN, {{0, 0, 0}, {3, 0, 0}}, none));
    EXPECT_EQ(none.Count(), 0);
}

TEST(SplineFitting, ThreeFitPointsWithEqualSpans)
{
    const TPointList fit{{0, 0, 0}, {1, 2, 3}, {4, 0, 0}};
    // Three fit points need five control points. The caller supplies the first and last; the three
    // between them are to be computed.
    const TPointList4D controls{{0, 0, 0, 1}, {}, {}, {}, {4, 0, 0, 1}};
    const TDoubleArray knots{0, 0, 0, 0, 1, 2, 2, 2, 2};
    const TPoint3D startTangent{3, 0, 0};
    const TPoint3D endTangent{0, 3, 0};
    const TPointList4D d = FitPointsToControlPoints(controls, fit, knots, startTangent, endTangent);
    ASSERT_EQ(d.size(), 5u);
    // A third of the start tangent, times the span of 1, is added to the first fit point.
    const TPoint3D d1{1, 0, 0};
    // The end tangent is added too, not subtracted, so it has to point from the last fit point
    // back into the curve: (4, 0, 0) + (0, 3, 0) / 3.
    const TPoint3D d3{4, 1, 0};
    ExpectPoint(d1, {d[1].x, d[1].y, d[1].z}, 1e-15);
    ExpectPoint(d3, {d[3].x, d[3].y, d[3].z}, 1e-15);
    // At the middle knot the basis functions are 1/4, 1/2 and 1/4. Solving fit[1] = d1 / 4 + d2 /
    // 2 + d3 / 4 for d2 gives this expression, here (-0.5, 3.5, 6).
    ExpectPoint(2 * fit[1] - d1 * 0.5 - d3 * 0.5, {d[2].x, d[2].y, d[2].z}, 1e-14);
    // Weights and the caller's end points stay.
    EXPECT_EQ(d[0], controls[0]);
    EXPECT_EQ(d[4], controls[4]);
    // The empty control points came in with weight 0; only x, y and z are filled in.
    EXPECT_EQ(d[2].w, 0);
}

TEST(SplineFitting, InterpolatesTheFitPoints)
{
    const TPointList fit{{0, 0, 0}, {10, 5, 0}, {20, 0, 2}, {25, -5, 4}, {40, 0, 0}, {50, 10, 0}};
    // Uneven spans, so a solution that takes them all as equal does not pass.
    const TDoubleArray t{0, 1, 2.5, 3, 4.5, 6};
    const int L = static_cast<int>(fit.size()) - 1;
    // Two control points more than fit points, 8 here, which with order 4 matches the 12 knots.
    TPointList4D controls(static_cast<std::size_t>(L) + 3, {0, 0, 0, 1});
    controls.front() = {fit.front().x, fit.front().y, fit.front().z, 1};
    controls.back() = {fit.back().x, fit.back().y, fit.back().z, 1};
    const TDoubleArray knots = InterpolationKnots(t);
    const TPointList4D d = FitPointsToControlPoints(controls, fit, knots, {10, 0, 0}, {-10, 0, 0});
    const TNurbs spline = Curve(d, knots);
    for (int i = 0; i < L; ++i)
        ExpectPoint(fit[static_cast<std::size_t>(i)], spline.PointAt(t[static_cast<std::size_t>(i)]), 1e-9);
    // Taken just before the last knot, since at the knot itself the point would be the null point.
    ExpectPoint(fit.back(), spline.PointAt(t.back() - 1e-12), 1e-9);

    // Its Bezier form passes through every fit point and stays on the curve.
    TPoint3DList out;
    ASSERT_TRUE(NurbSplinePoints(fit, d, knots, 3, 0.01, out));
    // Walks through the output once and counts the fit points found in order. The comparison is
    // exact, so they must come out unchanged and not merely close.
    int next = 0;
    for (const TPoint3D& p : out)
        if (next < static_cast<int>(fit.size()) && p == fit[static_cast<std::size_t>(next)])
            ++next;
    EXPECT_EQ(next, static_cast<int>(fit.size()));
    // Twice the flattening tolerance, which leaves room for the sampling in DistanceToCurve.
    for (const TPoint3D& p : out)
        EXPECT_LT(DistanceToCurve(spline, p, t.front(), t.back()), 0.02);
}

TEST(SplineFitting, DegenerateInputs)
{
    const TPointList fit{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    // Six control points suit the four fit points; the first call below passes only four, the
    // second only 5 of the 10 knots.
    const TPointList4D controls(6, {0, 0, 0, 1});
    // Too few control points or knots.
    EXPECT_THROW(
        (void)FitPointsToControlPoints(TPointList4D(4), fit, InterpolationKnots({0, 1, 2, 3}), {}, {}),
        EListError);
    EXPECT_THROW((void)FitPointsToControlPoints(controls, fit, {0, 0, 0, 0, 1}, {}, {}), EListError);
    // No fit points: nothing to do.
    EXPECT_EQ(FitPointsToControlPoints(controls, {}, {}, {}, {}), controls);
    // Repeated knots: a clear error or finite values, never NaN.
    for (const TDoubleArray& knots : {TDoubleArray(10, 0.0), InterpolationKnots({0, 1, 1, 2})}) {
        // Either outcome is accepted, but an exception of another type or a NaN fails the test.
        try {
            const TPointList4D d = FitPointsToControlPoints(controls, fit, knots, {1, 0, 0}, {1, 0, 0});
            for (const TPoint4D& p : d)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        } catch (const EMathError& e) {
            // This is the text the matrix solvers raise for a zero on the diagonal, followed there
            // by the number of the step.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Null-Wert in der Matrixdiagonalen")));
        }
    }
    // Equal knots with three fit points fall back to the middle fit point.
    const TPointList4D d = FitPointsToControlPoints(TPointList4D(5), {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}},
                                                    TDoubleArray(9, 0.0), {1, 0, 0}, {1, 0, 0});
    // The fallback is exact, hence the tolerance of 0.
    ExpectPoint({1, 1, 0}, {d[2].x, d[2].y, d[2].z}, 0);
}

TEST(SplineFitting, TinyToleranceIsBounded)
{
    const TPointList fit{{0, 0, 0}, {10, 10, 0}};
    const TPointList4D controls{{0, 0, 0, 1}, {0, 5, 0, 1}, {5, 10, 0, 1}, {10, 10, 0, 1}};
    TPoint3DList out;
    ASSERT_TRUE(NurbSplinePoints(fit, controls, {0, 0, 0, 0, 1, 1, 1, 1}, 3, 1e-300, out));
    // Each level of halving at most doubles the pieces. Two fit points make one segment, so at
    // most 2 to the power of MaxHalvingDepth pieces and one more point than pieces.
    EXPECT_LE(out.Count(), (1 << TNurbs::MaxHalvingDepth) + 1);
}
