// 4x4 transforms, inversions and object coordinate systems.
#include "CADMatrices.h"
#include "CADUtilitiesGL.h"
#include "PointMatchers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CADUtilities;

namespace {

// Checks 4x4 transforms, their inverses and the conversion between object and world coordinates,
// against hand-computed numbers and by undoing one step with another. Points act as row vectors:
// the shift sits in row 3 of a matrix, and a product applies its left factor first. Matrices are
// compared element by element, with wider tolerances where an inverse is accurate to single
// precision only. Where no inverse or direction exists, the checks expect a defined fallback and
// not an exception.
void ExpectMatrix(const Matrix& expected, const Matrix& actual, double eps = 1e-9)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected.val[r][c], actual.val[r][c], eps) << r << "," << c;
}

// A quarter turn about Z followed by a shift: zeros on the diagonal.
Matrix QuarterTurnAndShift()
{
    Matrix m = IdentityMatrix;
    // Elimination that divides by the diagonal without exchanging rows would divide by zero here.
    m.val[0] = {0, 1, 0, 0};
    m.val[1] = {-1, 0, 0, 0};
    m.val[3] = {5, 6, 7, 1};
    return m;
}

Matrix Scaling(double f)
{
    Matrix m = IdentityMatrix;
    // val[3][3] stays 1, because w divides the result and the same factor there would cancel the
    // scaling.
    m.val[0][0] = m.val[1][1] = m.val[2][2] = f;
    return m;
}

} // namespace

TEST(Transforms, TranslationAndProduct)
{
    ExpectPoint({1, 2, 3}, TransformPoint(NullPoint3D, TranslationMatrix({1, 2, 3})));
    const Matrix sum = MultiplyMatrix(TranslationMatrix({1, 2, 3}), TranslationMatrix({10, 20, 30}));
    ExpectMatrix(TranslationMatrix({11, 22, 33}), sum);
    // Transforming by A * B is transforming by A, then by B.
    const Matrix a = QuarterTurnAndShift();
    const Matrix b = Scaling(2);
    const TPoint3D p{1, 2, 3};
    ExpectPoint(TransformPoint(TransformPoint(p, a), b), TransformPoint(p, MultiplyMatrix(a, b)));
    // x * row 0 + y * row 1 + z * row 2 + row 3 gives (-2 + 5, 1 + 6, 3 + 7).
    ExpectPoint({3, 7, 10}, TransformPoint(p, a));
}

TEST(Transforms, CombineMatricesTreatsAbsentAsIdentity)
{
    const Matrix a = TranslationMatrix({1, 0, 0});
    const Matrix b = Scaling(3);
    EXPECT_FALSE(CombineMatrices(nullptr, nullptr).has_value());
    EXPECT_EQ(*CombineMatrices(&a, nullptr), a);
    EXPECT_EQ(*CombineMatrices(nullptr, &b), b);
    EXPECT_EQ(*CombineMatrices(&a, &b), MultiplyMatrix(a, b));
    EXPECT_EQ(*CombineMatrices(std::optional<Matrix>(a), std::optional<Matrix>()), a);
}

TEST(Transforms, ProjectivePartDividesByW)
{
    Matrix m = IdentityMatrix;
    m.val[3][3] = 2;
    ExpectPoint({0.5, 1, 1.5}, TransformPoint({1, 2, 3}, m));
    // w = 0 is a point at infinity: no division instead of infinite coordinates.
    m.val[3][3] = 0;
    ExpectPoint({1, 2, 3}, TransformPoint({1, 2, 3}, m));
}

TEST(Transforms, InversionsUndoTheTransform)
{
    const Matrix cases[] = {
        TranslationMatrix({1, -2, 3}),
        MultiplyMatrix(Scaling(4), TranslationMatrix({1, 2, 3})),
        QuarterTurnAndShift(),
    };
    const TPoint3D p{3, -4, 5};
    for (const Matrix& m : cases) {
        const TPoint3D moved = TransformPoint(p, m);
        ExpectPoint(p, InverseTransformPoint(m, moved));
        Matrix inv = m;
        ASSERT_TRUE(InvertMatrixInPlace(inv));
        ExpectMatrix(IdentityMatrix, MultiplyMatrix(m, inv));
        // The adjugate inverse agrees to single precision.
        ExpectMatrix(inv, InvertMatrix(m), 1e-5);
    }
}

TEST(Transforms, SingularMatrices)
{
    Matrix zeroRow = IdentityMatrix;
    zeroRow.val[1] = {0, 0, 0, 0};
    // InvertMatrix gives no sign of failure: a singular matrix yields the identity.
    // InvertMatrixInPlace returns false and leaves its argument alone, so use that one when the
    // difference matters.
    EXPECT_EQ(InvertMatrix(zeroRow), IdentityMatrix);
    Matrix copy = zeroRow;
    EXPECT_FALSE(InvertMatrixInPlace(copy));
    EXPECT_EQ(copy, zeroRow);
    // A singular transform cannot be undone: the point stays.
    EXPECT_EQ(InverseTransformPoint(zeroRow, {1, 2, 3}), (TPoint3D{1, 2, 3}));
    // The determinant is 1e-45, not zero, yet so small a scale already counts as singular.
    Matrix tiny = Scaling(1e-15);
    EXPECT_EQ(InvertMatrix(tiny), IdentityMatrix);
}

TEST(ObjectCoordinates, ArbitraryAxisRule)
{
    const TPoint3D p{1, 2, 3};
    ExpectPoint(p, OcsToWcs(AxisZ3D, p), 0);
    ExpectPoint(p, WcsToOcs(AxisZ3D, p), 0);
    ExpectPoint(p, CADUtilitiesGL::WcsToOcs(AxisZ3D, p), 0);

    // World Y x (0, 0, -1) gives (-1, 0, 0) for Ax, and N x Ax gives (0, 1, 0) for Ay, so x and z
    // change sign and y stays.
    const Matrix neg = OcsToWcsMatrix(AxisNegZ3D);
    ExpectPoint({-1, 0, 0}, {neg.val[0][0], neg.val[0][1], neg.val[0][2]});
    ExpectPoint({0, 1, 0}, {neg.val[1][0], neg.val[1][1], neg.val[1][2]});
    ExpectPoint({-1, 2, -3}, OcsToWcs(AxisNegZ3D, p));
    // This form takes the point first and the axis second, the reverse of OcsToWcs. Both are
    // TPoint3D, so swapped arguments still compile.
    ExpectPoint({-1, 2, -3}, FromOcsToWcs(p, AxisNegZ3D));
    ExpectPoint(p, WcsToOcs(AxisNegZ3D, {-1, 2, -3}), 1e-6);

    // The 1/64 switch: below it Ax comes from world Y x N, from it on from world Z x N.
    const struct
    {
        TPoint3D n;
        TPoint3D from;
    } rows[] = {
        {{0.01, 0, 0.99995}, AxisY3D},
        {{0.02, 0, 0.9998}, AxisZ3D},
        {{0, 0.015, 0.99988}, AxisY3D},
        {{0, 0.015625, 0.99988}, AxisZ3D},
    };
    // World Y is used only while both x and y of the axis are below 1/64; exactly 0.015625 already
    // takes world Z.
    for (const auto& r : rows) {
        const Matrix m = OcsToWcsMatrix(r.n);
        const TPoint3D ax = Normalize(CrossProduct(r.from, r.n));
        ExpectPoint(ax, {m.val[0][0], m.val[0][1], m.val[0][2]}, 1e-15);
        ExpectPoint(Normalize(CrossProduct(r.n, ax)), {m.val[1][0], m.val[1][1], m.val[1][2]}, 1e-15);
    }
}

TEST(ObjectCoordinates, RoundTripsToSinglePrecision)
{
    // The second axis keeps x below 1/64 and takes the world Y branch, the others take the world Z
    // branch.
    const TPoint3D axes[] = {Normalize({1, 1, 1}), Normalize({0.01, 0, 1}), AxisX3D, Normalize({0, -3, 4})};
    const TPoint3D p{12.5, -3.25, 7};
    for (const TPoint3D& n : axes) {
        ExpectPoint(p, WcsToOcs(n, OcsToWcs(n, p)), 1e-4);
        ExpectPoint(p, FromWcsToOcs(FromOcsToWcs(p, n), n), 1e-4);
        TPoint3D result;
        Matrix ocsToWcs;
        Matrix wcsToOcs;
        CADUtilitiesGL::WcsToOcsMatrices(n, OcsToWcs(n, p), result, ocsToWcs, wcsToOcs);
        ExpectPoint(p, result, 1e-4);
        EXPECT_EQ(ocsToWcs, OcsToWcsMatrix(n));
        ExpectMatrix(IdentityMatrix, MultiplyMatrix(ocsToWcs, wcsToOcs), 1e-6);
    }
}

TEST(ObjectCoordinates, DirectionWithoutLengthLeavesPointsUnchanged)
{
    const TPoint3D p{1, 2, 3};
    EXPECT_EQ(OcsToWcs(NullPoint3D, p), p);
    EXPECT_EQ(WcsToOcs(NullPoint3D, p), p);
    EXPECT_EQ(CADUtilitiesGL::WcsToOcs(NullPoint3D, p), p);
}

TEST(SceneTypes, Conversions)
{
    const Matrix m = QuarterTurnAndShift();
    EXPECT_EQ(CADUtilitiesGL::MatrixToGLDblMatrix(m), m.val);
    // The way through single precision is exact only because the entries are small whole numbers;
    // 1/3 below is rounded.
    EXPECT_EQ(CADUtilitiesGL::GLMatrixToMatrix(CADUtilitiesGL::MatrixToGLMatrix(m)), m);
    const Matrix third = Scaling(1.0 / 3);
    EXPECT_EQ(CADUtilitiesGL::MatrixToGLMatrix(third)[0][0], 1.0f / 3);
    EXPECT_EQ(CADUtilitiesGL::Point3DToAffineVector({0.1, 2, 3}), (TAffineVector{0.1f, 2, 3}));
    EXPECT_EQ(CADUtilitiesGL::Point3DToAffineDblVector({0.1, 2, 3}), (TAffineDblVector{0.1, 2, 3}));
    // The fourth component is dropped, not used as a divisor.
    EXPECT_EQ(CADUtilitiesGL::VectorToPoint3D({1, 2, 3, 9}), (TPoint3D{1, 2, 3}));
}
