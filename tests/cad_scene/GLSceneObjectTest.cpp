/*
 * Checks the scene node from its pose to its drawing: how turns, resets and set axes change its
 * matrix, how a child's place follows from its parent, who owns a child, what Assign copies, and
 * when BuildList runs. The pose tests work on plain nodes and need no GL context; they compare
 * through ExpectVector and Apply, within a tolerance except where exact equality is the point. The
 * tests of compiled lists render real frames through GLTestViewer and count the builds.
 */
#include "GLSceneObject.h"
#include "GLLightSource.h"
#include "GLTestViewer.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The fourth component is not compared, so the same check serves points (1 there) and directions
// (0 there).
void ExpectVector(const TVector4f& v, float x, float y, float z)
{
    EXPECT_NEAR(v[0], x, 1e-6);
    EXPECT_NEAR(v[1], y, 1e-6);
    EXPECT_NEAR(v[2], z, 1e-6);
}

// Where the node's matrix sends a point given in its own coordinates (row vector).
TVector4f Apply(const TMatrix4f& m, float x, float y, float z)
{
    TVector4f r{};
    for (int j = 0; j < 4; ++j)
        r[j] = x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
    return r;
}

} // namespace

TEST(GLSceneObject, StartsAtTheOriginWithTheDefaultAxes)
{
    TGLBaseSceneObject node;
    EXPECT_EQ(node.GetMatrix(), GLVectors::Identity());
    ExpectVector(node.GetDirection(), 0, 0, 1);
    ExpectVector(node.GetUp(), 0, 1, 0);
    // The left axis is up x direction: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    ExpectVector(node.GetLeftVector(), 1, 0, 0);
}

// The standard views of a drawing turn its root node; the table gives where the drawing's axes end
// up on the screen (x right, y up, z towards the viewer).
TEST(GLSceneObject, TurnsGiveTheStandardViews)
{
    struct Case
    {
        const char* name;
        std::function<void(TGLBaseSceneObject&)> turn;
        // Where the tips of the node's unit axes end up, as offsets from its position. Positive
        // angles run against the right-hand rule: pitching by 90 sends y to -z and z to y.
        TVector4f x, y, z;
    };
    const Case cases[] = {
        {"front: pitch 90", [](auto& n) { n.Pitch(90); }, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"back: pitch 90, roll 180",
         [](auto& n) {
             n.Pitch(90);
             // Roll turns about the node's own direction, which the pitch has already moved to the
             // screen's y. So x goes to -x, the drawing's y from -z to +z, and z stays upright;
             // with the two calls swapped the result would be another view.
             n.Roll(180);
         },
         {-1, 0, 0},
         {0, 0, 1},
         {0, 1, 0}},
        {"right: pitch 90, roll 90",
         [](auto& n) {
             n.Pitch(90);
             n.Roll(90);
         },
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0}},
        {"left: pitch 90, roll -90",
         [](auto& n) {
             n.Pitch(90);
             n.Roll(-90);
         },
         {0, 0, -1},
         {-1, 0, 0},
         {0, 1, 0}},
        {"bottom: pitch 180, roll 180",
         [](auto& n) {
             n.Pitch(180);
             n.Roll(180);
         },
         {-1, 0, 0},
         {0, 1, 0},
         {0, 0, -1}},
        {"turn 90", [](auto& n) { n.Turn(90); }, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {"absolute x 90 = pitch 90",
         [](auto& n) {
             // The axis is given in fixed coordinates, not the node's own; on a node not yet
             // turned the two agree, so this must equal the first case.
             n.RotateAbsolute({1, 0, 0}, 90);
         },
         {1, 0, 0},
         {0, 0, -1},
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGLBaseSceneObject node;
        // A position off the origin shows that turns leave it alone. For the right view the tip of
        // x is expected at 5 + 0, 6 + 0, 7 + 1 = (5, 6, 8).
        node.SetPosition(5, 6, 7);
        c.turn(node);
        const TMatrix4f& m = node.GetMatrix();
        ExpectVector(Apply(m, 1, 0, 0), 5 + c.x[0], 6 + c.x[1], 7 + c.x[2]);
        ExpectVector(Apply(m, 0, 1, 0), 5 + c.y[0], 6 + c.y[1], 7 + c.y[2]);
        ExpectVector(Apply(m, 0, 0, 1), 5 + c.z[0], 6 + c.z[1], 7 + c.z[2]);
    }
}

TEST(GLSceneObject, ResetRotationsKeepsPositionAndScale)
{
    TGLBaseSceneObject node;
    node.SetPosition(1, 2, 3);
    // Three different factors, so that a reset that mixes up the axes or drops the scale is
    // noticed. Direction and up are still expected at unit length below.
    node.SetScale(2, 3, 4);
    node.Pitch(33);
    node.Turn(-71);
    node.ResetRotations();
    ExpectVector(node.GetPosition(), 1, 2, 3);
    ExpectVector(node.GetDirection(), 0, 0, 1);
    ExpectVector(node.GetUp(), 0, 1, 0);
    const TAffineVector scale = node.GetScale();
    EXPECT_NEAR(scale[0], 2, 1e-6);
    EXPECT_NEAR(scale[1], 3, 1e-6);
    EXPECT_NEAR(scale[2], 4, 1e-6);
}

// A view is laid anew by a reset and the same turns: the matrix it ends with is exactly that of a
// node that was never turned, whatever turned it before (the rounding of earlier turns does not
// stay in its scale).
TEST(GLSceneObject, TheSameTurnsAfterAResetGiveExactlyTheSameMatrix)
{
    // The two pitches add up to 15 degrees but stay separate calls, as each one rounds. The matrix
    // is returned by value, so later turns of the node do not change a result already taken.
    const auto laid = [](TGLBaseSceneObject& node) {
        node.ResetRotations();
        node.Pitch(90);
        node.Pitch(-75);
        return node.GetMatrix();
    };
    TGLBaseSceneObject fresh;
    const TMatrix4f expected = laid(fresh);
    struct Before
    {
        const char* name;
        std::function<void(TGLBaseSceneObject&)> turn;
    };
    const Before befores[] = {{"laid once before", [&](TGLBaseSceneObject& node) { laid(node); }},
                              {"the building view's turns",
                               [](TGLBaseSceneObject& node) {
                                   node.Pitch(50);
                                   node.Roll(-65);
                                   node.Turn(-10);
                                   node.Pitch(5);
                               }},
                              {"a degree at a time", [](TGLBaseSceneObject& node) {
                                   // The steps add up to a full circle, so the node ends close to
                                   // where it began but carries the rounding of 360 turns, which
                                   // the reset has to remove.
                                   for (int i = 0; i < 360; ++i)
                                       node.RotateAbsolute({0.3f, 0.5f, 0.8f}, 1);
                               }}};
    for (const Before& before : befores) {
        SCOPED_TRACE(before.name);
        TGLBaseSceneObject node;
        node.SetPosition(1, 2, 3);
        before.turn(node);
        TMatrix4f matrix = laid(node);
        matrix[3] = expected[3]; // the position stays
        // Compared bit for bit on purpose: a tolerance would let through the very drift this test
        // is for.
        EXPECT_EQ(matrix, expected);
    }
}

TEST(GLSceneObject, DirectionAndUpStayPerpendicular)
{
    TGLBaseSceneObject node;
    // The vector has length 2 and must come back normalized. Up stays, so the left axis flips: (0,
    // 1, 0) x (0, 0, -1) = (-1, 0, 0).
    node.SetDirection({0, 0, -2, 0});
    ExpectVector(node.GetDirection(), 0, 0, -1);
    ExpectVector(node.GetUp(), 0, 1, 0);
    ExpectVector(node.GetLeftVector(), -1, 0, 0);
    // Up along the new direction keeps the left axis.
    node.SetDirection({0, 1, 0, 0});
    ExpectVector(node.GetDirection(), 0, 1, 0);
    ExpectVector(node.GetLeftVector(), -1, 0, 0);
    // With the left axis kept, up is rebuilt as direction x left: (0, 1, 0) x (-1, 0, 0) = (0, 0,
    // 1).
    ExpectVector(node.GetUp(), 0, 0, 1);
    node.SetUp({1, 0, 1, 0});
    ExpectVector(node.GetDirection(), 0, 1, 0);
    EXPECT_NEAR(GLVectors::Dot(GLVectors::Affine(node.GetUp()), GLVectors::Affine(node.GetDirection())), 0,
                1e-6);
}

TEST(GLSceneObject, SetMatrixRoundTripsAndParentsCompose)
{
    TGLBaseSceneObject root;
    auto* child = root.AddNewChild<TGLBaseSceneObject>();
    root.SetPosition(100, 0, 0);
    root.Turn(90);
    TMatrix4f m = GLVectors::Identity();
    m[3] = {1, 2, 3, 1};
    // The parent's turn by 90 sends x to z and z to -x, so the offset (1, 2, 3) becomes (-3, 2, 1)
    // before the parent's 100 is added. The child's own matrix stays relative to the parent.
    child->SetMatrix(m);
    EXPECT_EQ(child->GetMatrix(), m);
    // The child's offset is turned by the parent and then moved with it.
    ExpectVector(child->AbsolutePosition(), 100 - 3, 2, 1);
}

TEST(GLSceneObject, ChildrenAreOwnedAndHandedBack)
{
    TGLBaseSceneObject root;
    auto* a = root.AddNewChild<TGLBaseSceneObject>();
    auto* b = root.AddNewChild<TGLLightSource>();
    EXPECT_EQ(root.Count(), 2);
    EXPECT_EQ(b->GetParent(), &root);
    // The caller now owns the node. It has to stay alive in this variable, because the pointer a
    // is used again below.
    std::unique_ptr<TGLBaseSceneObject> removed = root.Remove(a);
    ASSERT_EQ(removed.get(), a);
    EXPECT_EQ(removed->GetParent(), nullptr);
    EXPECT_EQ(root.Count(), 1);
    // The remaining child moves up from index 1 to 0.
    EXPECT_EQ(root.Children(0), b);
    EXPECT_EQ(root.Remove(a), nullptr); // no longer a child
    root.DeleteChildren();
    EXPECT_EQ(root.Count(), 0);
}

TEST(GLSceneObject, LightAssignCopiesItsValues)
{
    TGLLightSource source;
    source.SetPosition(1, 2, 3);
    source.Diffuse = {0.5f, 0.25f, 1, 1};
    source.LightStyle = lsParallel;
    source.SpotCutOff = 30;
    source.SpotDirection = {1, 0, 0};
    source.LinearAttenuation = 0.1f;
    source.Shining = false;
    TGLLightSource copy;
    copy.Assign(source);
    EXPECT_EQ(copy.GetMatrix(), source.GetMatrix());
    EXPECT_EQ(copy.Diffuse, source.Diffuse);
    EXPECT_EQ(copy.LightStyle, lsParallel);
    EXPECT_EQ(copy.SpotCutOff, 30);
    EXPECT_EQ(copy.SpotDirection, source.SpotDirection);
    // Exact comparison is right here, since a copied float is not rounded again.
    EXPECT_EQ(copy.LinearAttenuation, 0.1f);
    EXPECT_FALSE(copy.Shining);
}

TEST(GLSceneObject, AssignFromAnotherKindRaises)
{
    class Other : public TPersistent
    {};
    TGLBaseSceneObject node;
    EXPECT_THROW(node.Assign(Other()), EConvertError);
}

namespace {

// Counts its builds.
class CountingObject : public TGLSceneObject
{
public:
    int builds = 0;
    // Draws nothing; the count alone tells whether a frame compiled the list anew or replayed it.
    void BuildList(TRenderContextInfo&) override { ++builds; }
};

} // namespace

TEST(GLSceneObject, ListIsCompiledOnceAndAgainAfterAStructureChange)
{
    GLTestViewer view;
    auto* object = view.Scene.Objects().AddNewChild<CountingObject>();
    view.Render();
    view.Render();
    EXPECT_EQ(object->builds, 1);
    object->StructureChanged();
    // A change only marks the object, and the next frame does the building. Two marks before one
    // frame therefore cost one build, and the count goes from 1 to 2, not 3.
    object->StructureChanged();
    view.Render();
    view.Render();
    EXPECT_EQ(object->builds, 2);
    EXPECT_FALSE(object->GetChanges().Contains(ocStructure));
}

TEST(GLSceneObject, DirectDrawBuildsEveryFrameWithoutAList)
{
    GLTestViewer view;
    auto* object = view.Scene.Objects().AddNewChild<CountingObject>();
    object->SetObjectStyle({osDirectDraw});
    view.Render();
    view.Render();
    EXPECT_EQ(object->builds, 2);
    view.Viewer.makeCurrent();
    // GL never gives out 0 as the name of a list, so 0 means that none was made.
    EXPECT_EQ(object->ListHandle().Handle(), 0u);
    view.Viewer.doneCurrent();
}

TEST(GLSceneObject, WithoutAContextNoListIsCompiled)
{
    CountingObject object;
    TRenderContextInfo rci;
    EXPECT_EQ(object.GetHandle(rci), 0u);
    EXPECT_EQ(object.builds, 0);
}
