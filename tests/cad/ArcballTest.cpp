// The arcball's mapping, drags, accumulation and stored state (its drawing needs a context).
#include "Arcball.h"
#include "UniversalList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The tolerance is absolute, which suits the values compared with it here: rotation entries and
// unit vector components, none larger than 1 in size.
constexpr float Tol = 1e-6f;

// The empty braces zero the other twelve entries, so comparing with this matrix also checks that
// nothing is left off the diagonal.
TMatrix4f Diagonal(float a, float b, float c, float d)
{
    TMatrix4f m{};
    m[0][0] = a;
    m[1][1] = b;
    m[2][2] = c;
    m[3][3] = d;
    return m;
}

void ExpectNear(const TMatrix4f& actual, const TMatrix4f& expected)
{
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], Tol) << i << "," << j;
    }
}

// A ball over a 200 x 100 area.
TArcball Ball()
{
    TArcball ball;
    ball.SetXRadius(100.0f);
    ball.SetYRadius(50.0f);
    return ball;
}

// The first move sets the point the drag starts from and therefore has to come before BeginDrag.
// After EndDrag the accumulated rotation can be read from MatrixDown().
void Drag(TArcball& ball, int x0, int y0, int x1, int y1)
{
    ball.MouseMove(x0, y0);
    ball.BeginDrag();
    ball.MouseMove(x1, y1);
    ball.EndDrag();
}
} // namespace

TEST(Arcball, InitialState)
{
    const TArcball ball;
    EXPECT_EQ(ball.qNow(), (TArcQuat{0, 0, 0, 1}));
    EXPECT_EQ(ball.vNow(), (TVector4f{0, 0, 0, 1}));
    ExpectNear(ball.Matrix(), Diagonal(1, 1, 1, 1));
    EXPECT_FALSE(ball.Dragging());
}

TEST(Arcball, MouseOnSphere)
{
    const TVector4f centre = Arcball::MouseOnSphere({0, 0, 0, 1});
    EXPECT_EQ(centre, (TVector4f{0, 0, 1, 1}));
    // The squared length 3² + 4² = 25 lies beyond the unit circle, so the point is pulled back to
    // the rim by dividing by 5. That gives (0.6, 0.8) with z 0.
    const TVector4f outside = Arcball::MouseOnSphere({3, 4, 0, 0});
    EXPECT_NEAR(outside[0], 0.6f, Tol);
    EXPECT_NEAR(outside[1], 0.8f, Tol);
    EXPECT_EQ(outside[2], 0.0f);
}

TEST(Arcball, CentreOfTheAreaMapsToTheTopOfTheBall)
{
    TArcball ball = Ball();
    ball.MouseMove(100, 50);
    EXPECT_EQ(ball.vNow()[0], 0.0f);
    EXPECT_EQ(ball.vNow()[1], 0.0f);
    // With radii 100 and 50 the pixel (200, 0) becomes x = (200 - 100) / 100 = 1 and y = (50 - 0)
    // / 50 = 1. Pixel y grows downward and is flipped. vNow() holds this raw point, although (1,
    // 1) lies outside the unit circle.
    ball.MouseMove(200, 0);
    EXPECT_EQ(ball.vNow()[0], 1.0f);
    EXPECT_EQ(ball.vNow()[1], 1.0f);
}

TEST(Arcball, BeginAndEndDragChangeNothing)
{
    TArcball ball = Ball();
    ball.MouseMove(130, 20);
    ball.BeginDrag();
    ball.EndDrag();
    ExpectNear(ball.Matrix(), Diagonal(1, 1, 1, 1));
    ExpectNear(ball.MatrixDown(), Diagonal(1, 1, 1, 1));
}

TEST(Arcball, DragFromCentreToTheRightRimTurnsHalfWay)
{
    TArcball ball = Ball();
    ball.MouseMove(100, 50);
    ball.BeginDrag();
    ball.MouseMove(200, 50);
    EXPECT_TRUE(ball.Dragging());
    // The drag spans 90° on the ball, from (0, 0, 1) to (1, 0, 0), and the arcball turns by twice
    // that angle. Half a turn about the y axis negates x and z.
    ExpectNear(ball.Matrix(), Diagonal(-1, 1, -1, 1));
    ball.EndDrag();
    ExpectNear(ball.MatrixDown(), Diagonal(-1, 1, -1, 1));
}

TEST(Arcball, DragsAccumulateAndAResizeResets)
{
    TArcball ball = Ball();
    Drag(ball, 100, 50, 150, 50);
    const TMatrix4f first = ball.MatrixDown();
    // A fresh ball starts without rotation, so it yields the second drag alone, as a factor for
    // the product below.
    TArcball second = Ball();
    Drag(second, 100, 50, 100, 20);
    const TMatrix4f secondOnly = second.MatrixDown();

    Drag(ball, 100, 50, 100, 20);
    // The order of the factors matters: the first drag turns about y and the second about x, and
    // such rotations do not commute.
    ExpectNear(ball.MatrixDown(), Arcball::MatrixMultiply(first, secondOnly));
    ExpectNear(ball.Matrix(), ball.MatrixDown());

    // Setting the radius it already has must keep the rotation; only a different value resets both
    // matrices.
    ball.SetXRadius(100.0f);
    ExpectNear(ball.Matrix(), ball.MatrixDown());
    ball.SetXRadius(120.0f);
    ExpectNear(ball.Matrix(), Diagonal(1, 1, 1, 1));
    ExpectNear(ball.MatrixDown(), Diagonal(1, 1, 1, 1));
}

TEST(Arcball, PointRotation)
{
    TArcball ball = Ball();
    ball.MouseMove(100, 50);
    ball.BeginDrag();
    ball.MouseMove(200, 50);
    // EndDrag has not been called, so the point has to follow the rotation of the drag still in
    // progress.
    Point3D p{10, 20, 30};
    ball.PointRotateArcball(p);
    EXPECT_EQ(p, (Point3D{-10, 20, -30}));
}

TEST(Arcball, SavedStateRebuildsTheRotation)
{
    TArcball ball = Ball();
    Drag(ball, 100, 50, 170, 10);
    Drag(ball, 40, 50, 100, 90);
    TUniversalList list;
    TUniversalObject* object = list.NewItem(1, 0, 0, QStringLiteral("arcball"));
    ball.SaveToUniObject(object);
    // A null object has to be accepted, and the state already saved stays readable.
    ball.SaveToUniObject(nullptr);
    EXPECT_NE(object->FindShortProperty(TArcball::FirstID), nullptr);
    EXPECT_NE(object->FindShortProperty(TArcball::LastID), nullptr);
    EXPECT_EQ(object->FindShortProperty(TArcball::LastID + 1), nullptr);
    float m21 = 0;
    // A property id is 1024 plus four times the second index plus the first, so 1030 holds element
    // [2][1]. With the indices swapped, state saved earlier would be read transposed, which for a
    // rotation is its inverse.
    object->GetShortValue_Single(1024 + 4 * 1 + 2, m21);
    EXPECT_EQ(m21, ball.MatrixDown()[2][1]);

    TArcball idle = Ball();
    idle.LoadFromUniobject(object);
    EXPECT_FALSE(idle.Dragging());
    ExpectNear(idle.MatrixDown(), ball.MatrixDown());
    ExpectNear(idle.Matrix(), idle.MatrixDown());
}

TEST(Arcball, OppositePointsGiveADegenerateArc)
{
    // Opposite points add up to the zero vector, which has no direction to normalise. Bisect has
    // to return zero instead of dividing by a zero length.
    EXPECT_EQ(Arcball::Bisect({1, 0, 0, 0}, {-1, 0, 0, 0}), (TVector4f{0, 0, 0, 0}));
    const auto points = Arcball::ArcPoints({1, 0, 0, 0}, {-1, 0, 0, 0});
    for (const TVector4f& p : points) {
        for (float c : p)
            EXPECT_TRUE(std::isfinite(c));
    }
    // The given end point sits at index 16 and must come out exactly, even when the arc between
    // the ends is undefined.
    EXPECT_EQ(points[16], (TVector4f{-1, 0, 0, 0}));
    const auto quarter = Arcball::ArcPoints({1, 0, 0, 0}, {0, 1, 0, 0});
    for (const TVector4f& p : quarter)
        EXPECT_NEAR(p[0] * p[0] + p[1] * p[1], 1.0f, 1e-4f);
}

TEST(Arcball, ArcOfAQuaternion)
{
    TVector4f from{}, to{};
    // Neither quaternion turns anything, so start and end coincide. Without an x or y part there
    // is no axis to derive the points from, and (0, 1, 0) is the fallback; a negative w moves both
    // points to the opposite side.
    Arcball::QuatToBallPoints({0, 0, 0, 1}, from, to);
    EXPECT_EQ(from, (TVector4f{0, 1, 0, 0}));
    EXPECT_EQ(to, (TVector4f{0, 1, 0, 0}));
    Arcball::QuatToBallPoints({0, 0, 0, -1}, from, to);
    EXPECT_EQ(from, (TVector4f{0, -1, 0, 0}));
    EXPECT_EQ(to, (TVector4f{0, -1, 0, 0}));
}
