/*
 * Checks the projection arithmetic three ways: against GLU on the same matrices, by sending a
 * point to the window and back, and on an orthogonal box whose window corners are known
 * beforehand. Degenerate input must give an empty result, and a matrix times its inverse must come
 * out as the identity.
 */
#include "GLProjection.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace GLProjection;

namespace {

const TViewport kViewport{0, 0, 400, 300};

void ExpectNear(const TPoint3D& a, const TPoint3D& b, double eps)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// GLU's projection needs no context: an independent check of ours on the same matrices.
TPoint3D GluProject(const TPoint3D& p, const TMatrix4d& mv, const TMatrix4d& proj, const TViewport& vp)
{
    const GLint view[4] = {vp.x, vp.y, vp.width, vp.height};
    TPoint3D w;
    EXPECT_EQ(gluProject(p.x, p.y, p.z, &mv[0][0], &proj[0][0], view, &w.x, &w.y, &w.z), GL_TRUE);
    return w;
}

struct Case
{
    const char* name;
    TMatrix4d projection;
};

} // namespace

TEST(GLProjection, MatchesGluForOrthogonalAndPerspective)
{
    const TMatrix4d view = LookAt({10, 20, 500}, {0.1, 0.2, -1}, {0, 1, 0});
    // Only the off-centre frustum fills the shift terms, here 1 / 2 and -0.5 / 1.5; they are zero
    // in the other two cases and would hide a mistake.
    const Case cases[] = {
        {"ortho", Ortho(-200, 200, -150, 150, 0, 2000)},
        {"frustum", Frustum(-1, 1, -0.75, 0.75, 2, 3000)},
        {"off-centre frustum", Frustum(-0.5, 1.5, -1, 0.5, 1, 1000)},
    };
    const TPoint3D points[] = {{0, 0, 0}, {50, -30, 10}, {-120, 80, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const TPoint3D& p : points) {
            const auto ours = Project(p, view, c.projection, kViewport);
            ASSERT_TRUE(ours);
            ExpectNear(*ours, GluProject(p, view, c.projection, kViewport), 1e-9);
        }
    }
}

TEST(GLProjection, UnProjectInvertsProject)
{
    const TMatrix4d view = LookAt({0, 0, 1000}, {0, 0, -1}, {0, 1, 0});
    const TMatrix4d proj = Frustum(-1, 1, -0.75, 0.75, 1, 2000);
    const TPoint3D p{33.5, -12.25, 40};
    // The viewport starts at 10, 20, so its origin must be added here and taken off again on the
    // way back: x becomes 10 + 200 * (1 + 33.5 / 960) = 216.98.
    const auto w = Project(p, view, proj, {10, 20, 400, 300});
    ASSERT_TRUE(w);
    const auto back = UnProject(*w, view, proj, {10, 20, 400, 300});
    ASSERT_TRUE(back);
    // At depth 960 with the near plane at 1, one unit of depth moves the window depth by only
    // about 1e-6, so rounding grows on the way back and needs this wider tolerance.
    ExpectNear(*back, p, 1e-7);
}

TEST(GLProjection, OrthoMapsTheBoxOntoTheViewport)
{
    const TMatrix4d proj = Ortho(-200, 200, -150, 150, 0, 100);
    ExpectNear(*Project({-200, -150, 0}, Identity(), proj, kViewport), {0, 0, 0}, 1e-12);
    ExpectNear(*Project({200, 150, -100}, Identity(), proj, kViewport), {400, 300, 1}, 1e-12);
}

TEST(GLProjection, DegenerateInputGivesNothing)
{
    const TMatrix4d proj = Frustum(-1, 1, -1, 1, 1, 10);
    // A point in the eye's plane has w = 0.
    EXPECT_FALSE(Project({1, 1, 0}, Identity(), proj, kViewport));
    TMatrix4d singular{};
    EXPECT_FALSE(UnProject({1, 1, 0.5}, singular, proj, kViewport));
    EXPECT_FALSE(UnProject({1, 1, 0.5}, Identity(), proj, {0, 0, 0, 10}));
}

TEST(GLProjection, InvertAndMultiplyAgree)
{
    TMatrix4d m = Multiply(LookAt({1, 2, 3}, {1, -1, -2}, {0, 0, 1}), Frustum(-2, 1, -1, 1, 0.5, 50));
    TMatrix4d inv;
    ASSERT_TRUE(Invert(m, inv));
    const TMatrix4d id = Multiply(m, inv);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(id[i][j], i == j ? 1.0 : 0.0, 1e-12);
    EXPECT_TRUE(IsIdentity(Identity()));
    EXPECT_FALSE(IsIdentity(m));
}
