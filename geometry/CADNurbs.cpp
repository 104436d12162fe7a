/*
 * Evaluates NURBS curves, turns them into point lists and computes spline control points from fit
 * points. PointAt takes its weights from Basis and forms the rational mean; NurbSpline bisects the
 * parameter range with it. Given two or more fit points, NurbSpline2 leaves the basis aside: it
 * derives two inner Bezier points per segment from control points and knot spans, then bisects
 * each segment. FitPointsToControlPoints is the step before that, solving for the control points
 * that make the cubic pass smoothly through the fit points. Order, control points and knots must
 * be set before a curve is evaluated.
 */
#include "CADNurbs.h"

#include "DoubleMatrix.h"
#include "SystemErrors.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace {

[[noreturn]] void RaiseListIndex(long long index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

TPoint3D Half(const TPoint3D& a, const TPoint3D& b)
{
    // Halving before adding keeps the midpoint of two very large coordinates from overflowing.
    return {a.x / 2 + b.x / 2, a.y / 2 + b.y / 2, a.z / 2 + b.z / 2};
}

TPoint3D Div(const TPoint3D& p, double s)
{
    return {p.x / s, p.y / s, p.z / s};
}

// Drops w without dividing by it: the control points hold plain coordinates, and PointAt
// multiplies the weight in itself.
TPoint3D XYZ(const TPoint4D& p)
{
    return {p.x, p.y, p.z};
}

// Scratch space for one evaluation without touching the heap for ordinary curves.
class Scratch
{
public:
    explicit Scratch(std::size_t n)
    {
        if (n > FLocal.size())
            FHeap.resize(n);
    }
    double* data() { return FHeap.empty() ? FLocal.data() : FHeap.data(); }

private:
    std::array<double, 64> FLocal;
    std::vector<double> FHeap;
};

// Adds only the points between a and b, in curve order: left half, middle, right half. The caller
// adds the end points. The depth limit allows at most 2^20 pieces.
void FlattenParam(const TNurbs& nurbs, const TPoint3D& a, double u0, const TPoint3D& b, double u1,
                  double tolerance, int depth, TPointList& out)
{
    if (depth >= TNurbs::MaxHalvingDepth)
        return;
    const double um = (u0 + u1) / 2;
    const TPoint3D m = nurbs.PointAt(um);
    if (CADUtilities::DistancePointLine(m, a, b) > tolerance) {
        FlattenParam(nurbs, a, u0, m, um, tolerance, depth + 1, out);
        out.push_back(m);
        FlattenParam(nurbs, m, um, b, u1, tolerance, depth + 1, out);
    }
}

void FlattenBezier(const TPoint3D& p0, const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3,
                   double tolerance, int depth, TPoint3DList& out)
{
    if (depth >= TNurbs::MaxHalvingDepth)
        return;
    using CADUtilities::Distance;
    if (!(Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3) > CADUtilities::PointTolerance))
        return;
    // De Casteljau's construction at t = 0.5: m lies on the curve, and the outer points of each
    // level become the control points of the two halves. For (0, 0), (0, 4), (4, 4), (4, 0) the
    // middle is (2, 3), which is 3 away from the chord.
    const TPoint3D p01 = Half(p0, p1);
    const TPoint3D p12 = Half(p1, p2);
    const TPoint3D p23 = Half(p2, p3);
    const TPoint3D p012 = Half(p01, p12);
    const TPoint3D p123 = Half(p12, p23);
    const TPoint3D m = Half(p012, p123);
    if (CADUtilities::DistancePointLine(m, p0, p3) > tolerance) {
        FlattenBezier(p0, p01, p012, m, tolerance, depth + 1, out);
        out.Add(m);
        FlattenBezier(m, p123, p23, p3, tolerance, depth + 1, out);
    }
}

} // namespace

// ---- lists

void TNurbsControlList::GetFromPointList(const TPointList4D& PointList)
{
    FItems = PointList;
}

void TNurbsControlList::GetFromPointList(const TPointList& PointList, const TDoubleArray& Weights)
{
    Clear();
    if (Weights.size() < PointList.size())
        RaiseListIndex(static_cast<long long>(Weights.size()));
    FItems.reserve(PointList.size());
    for (std::size_t i = 0; i < PointList.size(); ++i)
        FItems.push_back(CADUtilities::Point4D(PointList[i], Weights[i]));
}

void TNurbsControlList::ControlPoint(int i, TPoint4D& p) const
{
    if (i < 0 || i >= Count())
        RaiseListIndex(i);
    p = FItems[static_cast<std::size_t>(i)];
}

double TNurbsKnotList::Knot(int i) const
{
    if (i < 0 || i >= Count())
        RaiseListIndex(i);
    return FItems[static_cast<std::size_t>(i)];
}

// ---- TNurbs

void TNurbs::Basis(int p, double u, double* out, int count) const
{
    // Level by level, N(j, d) = N(j, d-1) * alpha + N(j+1, d-1) * beta: the recursion's terms, each
    // formed once. Level d holds the entries j = 0 ... K - 2 - d for K knots.
    const TDoubleArray& k = FKnots.Items();
    const int K = static_cast<int>(k.size());
    const int width = K - 1;
    Scratch scratch(static_cast<std::size_t>(std::max(width, 0)));
    double* n = scratch.data();
    // The intervals are half-open, so a knot value belongs to the span that starts there, and at
    // the last knot every entry is 0.
    for (int j = 0; j < width; ++j)
        n[j] = (k[static_cast<std::size_t>(j)] <= u && u < k[static_cast<std::size_t>(j) + 1]) ? 1.0 : 0.0;
    // Ascending j lets each level overwrite the previous one in place, since n[j] reads only
    // itself and n[j + 1], which still holds the old level. With knots 0, 0, 1, 1, p = 1 and u =
    // 0.25, level 0 is 0, 1, 0 and level 1 yields 0.75 and 0.25.
    for (int d = 1; d <= p; ++d)
        for (int j = 0; j + d < width; ++j) {
            // alpha and beta are finite and not negative, so two zero terms give exactly 0.
            if (n[j] == 0 && n[j + 1] == 0)
                continue;
            const double kj = k[static_cast<std::size_t>(j)];
            const double kj1 = k[static_cast<std::size_t>(j) + 1];
            const double kjd = k[static_cast<std::size_t>(j + d)];
            const double kjd1 = k[static_cast<std::size_t>(j + d) + 1];
            // The interval test also makes the denominator positive: kj <= u < kjd rules out kj ==
            // kjd, so repeated knots need no case of their own.
            const double alpha = (kj <= u && u < kjd) ? (u - kj) / (kjd - kj) : 0.0;
            const double beta = (kj1 <= u && u < kjd1) ? (kjd1 - u) / (kjd1 - kj1) : 0.0;
            n[j] = n[j] * alpha + n[j + 1] * beta;
        }
    // count + p must be below the number of knots, because entries beyond that are left over from
    // lower levels. PointAt checks this, and BasisFunction meets it with p + 2 knots and a count
    // of 1.
    for (int j = 0; j < count; ++j)
        out[j] = n[j];
}

double TNurbs::BasisFunction(int i, int p, double u) const
{
    if (p < 0)
        return 0.0;
    if (i < 0)
        RaiseListIndex(i);
    if (static_cast<long long>(i) + p + 1 >= FKnots.Count())
        RaiseListIndex(static_cast<long long>(i) + p + 1);
    // Only the knots i ... i + p + 1 take part.
    TNurbs local;
    local.FKnots.GetFromDoubleArray(
        TDoubleArray(FKnots.Items().begin() + i, FKnots.Items().begin() + i + p + 2));
    double value = 0;
    local.Basis(p, u, &value, 1);
    return value;
}

TPoint3D TNurbs::PointAt(double u) const
{
    const int m = FControlPoints.Count();
    if (m == 0 || FOrdnung <= 0)
        return NullPoint3D;
    const int p = FOrdnung - 1;
    if (static_cast<long long>(m) + p >= FKnots.Count())
        RaiseListIndex(static_cast<long long>(m) + p);
    Scratch basis(static_cast<std::size_t>(m));
    Basis(p, u, basis.data(), m);
    TPoint3D sum;
    double weight = 0;
    const TPointList4D& cp = FControlPoints.Items();
    for (int i = 0; i < m; ++i) {
        const TPoint4D& q = cp[static_cast<std::size_t>(i)];
        const double c = q.w * basis.data()[i];
        sum.x += c * q.x;
        sum.y += c * q.y;
        sum.z += c * q.z;
        weight += c;
    }
    // Outside the knot range every basis value is 0, so weight is 0 too and the undivided sum is
    // returned instead of NaN.
    if (weight != 0)
        return {sum.x / weight, sum.y / weight, sum.z / weight};
    return sum;
}

TPointList TNurbs::NurbSpline(double tolerance) const
{
    TPointList result;
    if (FKnots.Count() == 0 || !(tolerance > 0))
        return result;
    const double u0 = FKnots.Knot(0);
    // The tolerance serves as a parameter step here: at the last knot itself the half-open
    // intervals would make every basis value 0. Knots from 0 to 1 with a tolerance of 0.001 end at
    // 0.999.
    const double u1 = FKnots.Knot(FKnots.Count() - 1) - tolerance;
    const TPoint3D a = PointAt(u0);
    const TPoint3D b = PointAt(u1);
    result.push_back(a);
    FlattenParam(*this, a, u0, b, u1, tolerance, 0, result);
    result.push_back(b);
    return result;
}

bool TNurbs::NurbSpline2(double tolerance, const TPointList& fitpoints, TPoint3DList& tmplist3d) const
{
    const int L = static_cast<int>(fitpoints.size()) - 1;
    if (L <= 0) {
        tmplist3d.AddList(NurbSpline(0.001));
        return true;
    }
    if (!(tolerance > 0))
        return false;
    // The knot span of segment k; with order 4 it is Knot(k + 4) - Knot(k + 3). The zeros outside
    // the curve let the formulas below reach past both ends.
    const auto delta = [&](int k) {
        if (k < 0 || k >= L)
            return 0.0;
        const long long upper = static_cast<long long>(k) + FOrdnung;
        if (upper < 1 || upper >= FKnots.Count())
            RaiseListIndex(upper);
        return FKnots.Knot(static_cast<int>(upper)) - FKnots.Knot(static_cast<int>(upper) - 1);
    };
    std::vector<TPoint3D> d(static_cast<std::size_t>(L) + 1);
    for (int j = 0; j <= L; ++j) {
        TPoint4D q;
        FControlPoints.ControlPoint(j + 1, q);
        d[static_cast<std::size_t>(j)] = XYZ(q);
    }
    const auto D = [&d](int j) { return d[static_cast<std::size_t>(j)]; };
    std::vector<TPoint3D> p1(static_cast<std::size_t>(L));
    std::vector<TPoint3D> p2(static_cast<std::size_t>(L));
    p1[0] = D(0);
    p2[static_cast<std::size_t>(L - 1)] = D(L);
    {
        // Spans that are practically 0 would make the division meaningless, so a control point is
        // used directly. With a single segment of nonzero span the outside spans are 0, and the
        // formulas give p1[0] = D(0) and p2[0] = D(1).
        const double s = delta(L - 2) + delta(L - 1);
        p1[static_cast<std::size_t>(L - 1)] =
            std::abs(s) <= 1e-8 ? D(L) : Div(delta(L - 1) * D(L - 1) + delta(L - 2) * D(L), s);
    }
    {
        const double s = delta(0) + delta(1);
        p2[0] = std::abs(s) <= 1e-8 ? D(0) : Div(delta(0) * D(1) + delta(1) * D(0), s);
    }
    for (int j = 1; j <= L - 2; ++j) {
        const double s = delta(j - 1) + delta(j) + delta(j + 1);
        if (std::abs(s) <= 1e-8) {
            p1[static_cast<std::size_t>(j)] = D(j);
            p2[static_cast<std::size_t>(j)] = D(j);
        } else {
            // The inner Bezier points divide the leg from D(j) to D(j + 1) in proportion to the
            // knot spans. With equal spans p1 is (2 D(j) + D(j + 1)) / 3 and p2 is (D(j) + 2 D(j +
            // 1)) / 3.
            p1[static_cast<std::size_t>(j)] =
                Div((delta(j) + delta(j + 1)) * D(j) + delta(j - 1) * D(j + 1), s);
            p2[static_cast<std::size_t>(j)] =
                Div(delta(j + 1) * D(j) + (delta(j - 1) + delta(j)) * D(j + 1), s);
        }
    }
    for (int h = 0; h < L; ++h) {
        const TPoint3D& b0 = fitpoints[static_cast<std::size_t>(h)];
        const TPoint3D& b3 = fitpoints[static_cast<std::size_t>(h) + 1];
        // Each segment adds its start but not its end, so a shared fit point appears once and
        // unrounded; the last one follows after the loop.
        tmplist3d.Add(b0);
        FlattenBezier(b0, p1[static_cast<std::size_t>(h)], p2[static_cast<std::size_t>(h)], b3, tolerance, 0,
                      tmplist3d);
    }
    tmplist3d.Add(fitpoints.back());
    return true;
}

namespace CADUtilities {

bool NurbSplinePoints(const TPointList& fitPoints, const TPointList4D& controlPoints,
                      const TDoubleArray& knots, int degree, double tolerance, TPoint3DList& tmplist3d)
{
    TNurbs nurbs;
    nurbs.SetOrdnung(static_cast<std::int32_t>(std::min<long long>(degree + 1LL, INT32_MAX)));
    nurbs.ControlPoints().GetFromPointList(controlPoints);
    nurbs.Knots().GetFromDoubleArray(knots);
    return nurbs.NurbSpline2(tolerance, fitPoints, tmplist3d);
}

namespace {

// A quotient whose denominator vanishes (repeated knots) counts as 0 instead of dividing by zero.
double Quot(double num, double den)
{
    return den == 0 ? 0.0 : num / den;
}

void SetXYZ(TPoint4D& target, const TPoint3D& p)
{
    target.x = p.x;
    target.y = p.y;
    target.z = p.z;
}

} // namespace

TPointList4D FitPointsToControlPoints(const TPointList4D& controlPoints, const TPointList& fitPoints,
                                      const TDoubleArray& knots, const TPoint3D& startTangent,
                                      const TPoint3D& endTangent)
{
    TPointList4D result = controlPoints;
    const int L = static_cast<int>(fitPoints.size()) - 1;
    if (L < 0)
        return result;
    // D(L + 1) is the highest control point written and knot L + 3 the highest one delta reads,
    // hence the two limits.
    if (static_cast<int>(result.size()) < L + 2)
        RaiseListIndex(L + 1);
    if (L > 0 && static_cast<int>(knots.size()) < L + 4)
        RaiseListIndex(L + 3);
    const auto delta = [&](int k) {
        if (k < 0 || k >= L)
            return 0.0;
        return knots[static_cast<std::size_t>(k) + 4] - knots[static_cast<std::size_t>(k) + 3];
    };
    const auto x = [&](int i) { return fitPoints[static_cast<std::size_t>(i)]; };
    const auto D = [&](int i) -> TPoint4D& { return result[static_cast<std::size_t>(i)]; };

    // In a cubic Bezier segment the neighbour of an end point lies a third of the span along the
    // tangent. Both offsets are added, so endTangent has to point from the last fit point back
    // into the curve.
    SetXYZ(D(1), x(0) + startTangent * (delta(0) / 3));
    SetXYZ(D(L + 1), x(L) + endTangent * (delta(L - 1) / 3));

    if (L == 2) {
        const double d0 = delta(0);
        const double d1 = delta(1);
        const double s = d0 + d1;
        // Without a span on either side (or on one of them) the middle point has nothing to balance.
        if (std::abs(s) <= CADUtilities::PointTolerance || d0 * d1 == 0) {
            SetXYZ(D(2), x(1));
        } else {
            const TPoint3D d1p = XYZ(D(1));
            const TPoint3D d3p = XYZ(D(3));
            // The curve at the middle knot is (d1 * d1 * D(1) + 2 * d0 * d1 * D(2) + d0 * d0 *
            // D(3)) / (s * s). Setting this to x(1) and multiplying by s leaves D(2) as the only
            // unknown. With spans 1 and 1, f is 1 and v is 2 x(1) - D(1) / 2 - D(3) / 2.
            const double f = 2 * d0 * d1 / s;
            const TPoint3D v = s * x(1) - (d1 * d1 / s) * d1p - (d0 * d0 / s) * d3p;
            SetXYZ(D(2), Div(v, f));
        }
    } else if (L > 2) {
        const int n = L - 1;
        TMatrix system(n, n);
        std::vector<double> alpha(static_cast<std::size_t>(n) + 1);
        std::vector<double> gamma(static_cast<std::size_t>(n) + 1);
        // Each inner fit point gives one equation: a * D(i) + b * D(i + 1) + g * D(i + 2) =
        // (delta(i - 1) + delta(i)) * x(i). Away from the ends, equal spans of 1 give 1/3, 4/3 and
        // 1/3, which add up to 2, the factor on the right.
        for (int i = 1; i <= n; ++i) {
            const double left = delta(i - 2) + delta(i - 1) + delta(i);
            const double right = delta(i - 1) + delta(i) + delta(i + 1);
            const double a = Quot(delta(i) * delta(i), left);
            const double b = Quot(delta(i) * (delta(i - 2) + delta(i - 1)), left)
                             + Quot(delta(i - 1) * (delta(i) + delta(i + 1)), right);
            const double g = Quot(delta(i - 1) * delta(i - 1), right);
            alpha[static_cast<std::size_t>(i)] = a;
            gamma[static_cast<std::size_t>(i)] = g;
            // Row i: unknown D(k) sits in column k - 1.
            if (i > 1)
                system.SetItem(i - 1, i, a);
            system.SetItem(i, i, b);
            if (i < n)
                system.SetItem(i + 1, i, g);
        }
        const TPoint3D first = XYZ(D(1));
        const TPoint3D last = XYZ(D(L + 1));
        double TPoint3D::*coordinates[3] = {&TPoint3D::x, &TPoint3D::y, &TPoint3D::z};
        std::vector<TPoint3D> solved(static_cast<std::size_t>(n) + 1);
        for (double TPoint3D::*c : coordinates) {
            TMatrix rhs(1, n);
            for (int i = 1; i <= n; ++i) {
                // D(1) and D(L + 1) are already fixed, so their terms move to the right-hand side
                // of the first and last row.
                double v = (delta(i - 1) + delta(i)) * (x(i).*c);
                if (i == 1)
                    v -= alpha[1] * (first.*c);
                if (i == n)
                    v -= gamma[static_cast<std::size_t>(n)] * (last.*c);
                rhs.SetItem(1, i, v);
            }
            // The coefficients are the same for x, y and z, so system is built once and each solve
            // works on its own copy.
            TMatrix a = system;
            const TMatrix solution = a.DreieckSolve_WithPivot(rhs);
            for (int i = 1; i <= n; ++i)
                solved[static_cast<std::size_t>(i)].*c = solution.GetItem(1, i);
        }
        for (int i = 1; i <= n; ++i)
            SetXYZ(D(i + 1), solved[static_cast<std::size_t>(i)]);
    }
    return result;
}

} // namespace CADUtilities
