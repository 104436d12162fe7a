/*
 * Checks the arithmetic between world and window coordinates, with expected values worked out by
 * hand and no frame drawn. LookingDown joins a camera to a scene buffer of a given size; the tests
 * adjust the camera and then query the buffer, which combines the camera's matrices with its
 * viewport. Camera fields changed between two queries count from the next one. Window y runs
 * upwards from the bottom, and depth runs from 0 at the near side. The last tests cover copying a
 * camera, a buffer without a viewport and nested updates.
 */
#include "GLCamera.h"
#include "GLSceneBuffer.h"

#include <gtest/gtest.h>

namespace {

void ExpectPoint(const std::optional<TPoint3D>& p, double x, double y, double z, double eps = 1e-6)
{
    // Ends only this helper on an empty result, which keeps the lines below from reading a missing
    // point; the calling test goes on.
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, x, eps);
    EXPECT_NEAR(p->y, y, eps);
    EXPECT_NEAR(p->z, z, eps);
}

// A camera at (x, y, 1000) looking down the z axis, y up, in a buffer of the given size.
struct LookingDown
{
    LookingDown(TGLCameraStyle style, int width, int height, float x = 0, float y = 0)
    {
        camera.CameraStyle = style;
        camera.DepthOfView = 2000;
        camera.SetPosition(x, y, 1000);
        camera.SetDirection({0, 0, -1, 0});
        camera.SetUp({0, 1, 0, 0});
        // The buffer holds a pointer to the sibling member, so a copied LookingDown would still
        // look through the first one's camera.
        buffer.Camera = &camera;
        buffer.SetViewport(width, height);
    }
    // Declared before the buffer, so it is destroyed after the buffer that points to it.
    TGLCamera camera;
    TGLSceneBuffer buffer;
};

} // namespace

// The scene scale that fits 200 × 100 units into 400 × 100 pixels is 0.25: the height decides, and
// the box fills it in the middle of the viewport.
TEST(GLCamera, OrthogonalSceneScaleShowsHundredUnitsAcrossTheLongerSide)
{
    LookingDown view(csOrthogonal, 400, 100, 100, 50);
    view.camera.SceneScale = 0.25f;
    view.camera.FocalLength = 1;
    // The 400 pixels show 100 / 0.25 = 400 units, one per pixel. World x 0 lies 100 units left of
    // the camera, so it lands at 200 - 100 = 100, and y at 50 - 50 = 0. The depth is 1000 of the
    // 2000 units of DepthOfView, hence 0.5.
    ExpectPoint(view.buffer.WorldToScreen({0, 0, 0}), 100, 0, 0.5);
    ExpectPoint(view.buffer.WorldToScreen({200, 100, 0}), 300, 100, 0.5);
    ExpectPoint(view.buffer.WorldToScreen({100, 50, 1000}), 200, 50, 0); // the camera plane
}

TEST(GLCamera, PerspectiveShowsDistanceOverFocalLengthTimesHundred)
{
    LookingDown view(csPerspective, 200, 100);
    view.camera.FocalLength = 100;
    // 1000 units below the eye the 200 pixels show 1000 units.
    const auto p = view.buffer.WorldToScreen({250, -100, 0});
    ASSERT_TRUE(p);
    // Each unit takes 200 / 1000 = 0.2 pixels: x is 100 + 250 * 0.2 = 150 and y is 50 - 100 * 0.2
    // = 30.
    EXPECT_NEAR(p->x, 150, 1e-6);
    EXPECT_NEAR(p->y, 30, 1e-6);
    view.camera.SceneScale = 2;
    // Doubling the scale gives 0.4 pixels a unit, so x becomes 100 + 250 * 0.4 = 200.
    EXPECT_NEAR(view.buffer.WorldToScreen({250, -100, 0})->x, 200, 1e-6);
}

TEST(GLCamera, ScreenToWorldInvertsWorldToScreen)
{
    for (TGLCameraStyle style : {csOrthogonal, csPerspective}) {
        LookingDown view(style, 300, 200, 10, 20);
        // Tilting the camera off the axes makes every matrix term count, so a wrongly ordered or
        // transposed inverse would show.
        view.camera.Pitch(20);
        view.camera.Turn(-15);
        const TPoint3D world{12.5, -40, 3};
        const auto screen = view.buffer.WorldToScreen(world);
        ASSERT_TRUE(screen);
        ExpectPoint(view.buffer.ScreenToWorld(screen->x, screen->y, screen->z), world.x, world.y, world.z,
                    1e-6);
    }
}

TEST(GLCamera, OrthogonalScreenToWorldAtDepthZeroLiesInTheCameraPlane)
{
    LookingDown view(csOrthogonal, 400, 100, 100, 50);
    view.camera.SceneScale = 0.25f;
    ExpectPoint(view.buffer.ScreenToWorld(200, 50), 100, 50, 1000);
    // At one unit per pixel the window corner is 200 units left of and 50 below the camera at
    // (100, 50).
    ExpectPoint(view.buffer.ScreenToWorld(0, 0), -100, 0, 1000);
}

TEST(GLCamera, ScreenRayMeetsAPlane)
{
    struct Case
    {
        TGLCameraStyle style;
        double x, y;
        TPoint3D point, normal;
        bool hits;
        TPoint3D expected;
    };
    // In the first case 200 pixels show 1000 units at the plane, so 50 pixels right of the centre
    // is 250 units. In the second the central ray lies in the plane x = 0 itself, and that counts
    // as a miss. The last two show 100 units across 200 pixels, and a plane above the camera is
    // still hit.
    const Case cases[] = {
        {csPerspective, 150, 50, {0, 0, 0}, {0, 0, 1}, true, {250, 0, 0}},
        {csPerspective, 100, 50, {0, 0, 0}, {1, 0, 0}, false, {}},            // parallel
        {csPerspective, 100, 50, {0, 0, 2000}, {0, 0, 1}, false, {}},         // behind the eye
        {csOrthogonal, 0, 0, {0, 0, -5}, {0, 0, 1}, true, {-50, -25, -5}},    // scale 1: 100 × 50 units
        {csOrthogonal, 100, 50, {0, 0, 2000}, {0, 0, 1}, true, {0, 0, 2000}}, // orthogonal rays are lines
    };
    for (const Case& c : cases) {
        LookingDown view(c.style, 200, 100);
        view.camera.FocalLength = 100;
        TPoint3D hit;
        EXPECT_EQ(view.buffer.ScreenVectorIntersectWithPlane(c.x, c.y, c.point, c.normal, hit), c.hits);
        // On a miss only the return value matters; the point is not looked at.
        if (c.hits)
            ExpectPoint(hit, c.expected.x, c.expected.y, c.expected.z, 1e-6);
    }
}

TEST(GLCamera, TargetObjectSetsTheDirection)
{
    LookingDown view(csPerspective, 200, 100);
    TGLBaseSceneObject target;
    target.SetPosition(0, 1000, 1000);
    view.camera.TargetObject = &target;
    // The direction set in the fixture pointed down the z axis; the target, 1000 units along y at
    // the camera's height, overrides it. The new direction equals the fixture's up vector, so the
    // projection below must also cope with that.
    const TVector4f d = view.camera.AbsoluteDirection();
    EXPECT_NEAR(d[1], 1, 1e-6);
    // The target straight ahead lands in the middle of the viewport.
    const auto p = view.buffer.WorldToScreen({0, 2000, 1000});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 100, 1e-6);
    EXPECT_NEAR(p->y, 50, 1e-6);
}

TEST(GLCamera, AssignCopiesTheCameraValues)
{
    TGLCamera source;
    TGLBaseSceneObject target;
    source.SetPosition(1, 2, 3);
    source.Roll(30);
    source.FocalLength = 7;
    source.DepthOfView = 8;
    source.NearPlaneBias = 0.5f;
    source.SceneScale = 3;
    source.CameraStyle = csOrthogonal;
    source.TargetObject = &target;
    int customCalls = 0;
    source.OnCustomPerspective = [&customCalls](TMatrix4d&, int, int) { ++customCalls; };
    TGLCamera copy;
    copy.Assign(source);
    EXPECT_EQ(copy.GetMatrix(), source.GetMatrix());
    EXPECT_EQ(copy.FocalLength, 7);
    EXPECT_EQ(copy.DepthOfView, 8);
    EXPECT_EQ(copy.NearPlaneBias, 0.5f);
    EXPECT_EQ(copy.SceneScale, 3);
    EXPECT_EQ(copy.CameraStyle, csOrthogonal);
    EXPECT_EQ(copy.TargetObject, &target);
    // The source is orthogonal, so the style is switched to reach the callback; the count rises
    // through the copy, which shows that Assign takes the callback along.
    copy.CameraStyle = csCustom;
    copy.ProjectionMatrix(10, 10);
    EXPECT_EQ(customCalls, 1);
}

TEST(GLSceneBuffer, HasNoProjectionUntilItRendersOrWithoutViewport)
{
    // A viewport of 0 × 0 gives no scale to divide by, so the conversions return nothing and the
    // matrices stay identity.
    LookingDown view(csOrthogonal, 0, 0);
    EXPECT_FALSE(view.buffer.WorldToScreen({0, 0, 0}));
    EXPECT_FALSE(view.buffer.ScreenToWorld(0, 0));
    EXPECT_EQ(view.buffer.ProjectionMatrix(), GLVectors::Identity());
    EXPECT_EQ(view.buffer.ViewMatrix(), GLVectors::Identity());
}

TEST(GLSceneBuffer, UpdateBracketNotifiesOnceAtTheEnd)
{
    TGLSceneBuffer buffer;
    int changes = 0;
    buffer.OnChange = [&changes] { ++changes; };
    buffer.BeginUpdate();
    buffer.BeginUpdate();
    buffer.NotifyChange();
    buffer.EndUpdate();
    // The inner EndUpdate only lowers the nesting depth; the change is reported when the outer one
    // brings it to 0.
    EXPECT_EQ(changes, 0);
    buffer.EndUpdate();
    EXPECT_EQ(changes, 1);
    buffer.EndUpdate(); // unbalanced: stays at 0 and notifies
    EXPECT_EQ(buffer.UpdateCount(), 0);
}
