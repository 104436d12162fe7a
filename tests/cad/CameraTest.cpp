// The camera of a CAD view, its view memory and the root node of the drawing (no GL context).
#include "CADCamera.h"
#include "GLLightSource.h"
#include "GLRenderContextInfo.h"
#include "GLTbxBaseRootClass.h"
#include "GLTbxObjects.h"
#include "SystemErrors.h"
#include "UniversalObject.h"

#include <gtest/gtest.h>

namespace {
// The arguments come in pairs per axis, while Init takes the three maxima before the three minima.
// All are doubles, so a mix-up would compile unnoticed.
TCAD_ViewDimensions Limits(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax)
{
    TCAD_ViewDimensions limits;
    limits.Init(xmax, ymax, zmax, xmin, ymin, zmin);
    return limits;
}
} // namespace

TEST(CADCamera, Initialize)
{
    TCADCamera camera;
    camera.Initialize();
    EXPECT_EQ(camera.CameraStyle, csOrthogonal);
    EXPECT_EQ(camera.DepthOfView, 2000.0f);
    EXPECT_EQ(camera.FocalLength, 1.0f);
    EXPECT_EQ(camera.GetPosition(), (TVector4f{0, 0, 1000, 1}));
    EXPECT_EQ(camera.GetDirection(), (TVector4f{0, 0, -1, 0}));
    EXPECT_EQ(camera.GetUp(), (TVector4f{0, 1, 0, 0}));
    EXPECT_EQ(camera.CameraZDistance, 1000.0f);
    EXPECT_EQ(camera.Centermode, cmMiddleExtents);
}

TEST(CADCamera, FitsTheDrawingLimits)
{
    TCADCamera camera;
    camera.Initialize();
    camera.SetPosition(5, 6, 0);
    // With false the camera is placed at its distance above the drawing's top, z = 3 +
    // CameraZDistance, and x and y stay. The depth is that distance plus a margin of 100, since
    // this drawing is flat.
    camera.ReSetCameraWithLimits(Limits(0, 10, 0, 10, 3, 3), false);
    EXPECT_EQ(camera.DepthOfView, 100.0f + camera.CameraZDistance);
    EXPECT_EQ(camera.GetPosition(), (TVector4f{5, 6, 3 + camera.CameraZDistance, 1}));
    camera.SetPosition(5, 6, 500);
    camera.ReSetCameraWithLimits(Limits(0, 10, 0, 10, -10, 20), true);
    // With true the camera keeps its height. The depth is the way down to the top, 500 - 20 = 480,
    // plus the drawing's height of 30 and the margin of 100, in all 610.
    EXPECT_EQ(camera.DepthOfView, 500.0f - 20.0f + 130.0f);
    EXPECT_EQ(camera.GetPosition()[2], 500.0f);

    camera.CenterCameraWithLimits(Limits(-10, 30, 0, 8, 0, 2));
    // The centre of x from -10 to 30 is 10 and that of y from 0 to 8 is 4; z is the top 2 plus the
    // distance 1000.
    EXPECT_EQ(camera.GetPosition(), (TVector4f{10, 4, 1002, 1}));
    EXPECT_EQ(camera.DepthOfView, 1102.0f);
    // cmPoint without its event centres on the middle as well.
    camera.Centermode = cmPoint;
    camera.CenterCameraWithLimits(Limits(0, 2, 0, 2, 0, 0));
    EXPECT_EQ(camera.GetPosition(), (TVector4f{1, 1, 1000, 1}));
    camera.OnGetCenterPoint = [] { return TPoint3D{7, 8, 9}; };
    TCubePoints cube;
    cube.Initialize({0, 0, 0}, {2, 2, 5});
    camera.CenterCameraWithCubePoints(cube);
    // Only x and y come from the event's point. Its z of 9 is ignored, and the height is the
    // cube's top 5 plus 1000.
    EXPECT_EQ(camera.GetPosition(), (TVector4f{7, 8, 1005, 1}));
}

TEST(ViewMemory, KeepsTheNewestHundred)
{
    TCADCamera camera;
    camera.Initialize();
    TGLTbxBaseRootClass root;
    // This stores 101 views with x from 0 to 100, one more than fit, so the oldest has to be
    // dropped. Pop then gives the last one stored, with x 100.
    for (int i = 0; i < TViewMemory::MaxCount + 1; ++i) {
        camera.SetPosition(static_cast<float>(i), 0, 1000);
        camera.AddViewMemoryItem(root);
    }
    EXPECT_EQ(camera.Viewmemory().Count(), 100);
    std::unique_ptr<TViewMemoryItem> newest = camera.Viewmemory().Pop();
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->Position[0], 100.0f);
    EXPECT_EQ(newest->CameraStyle, csOrthogonal);
    EXPECT_EQ(newest->RootGLaobjectDir, root.GetDirection());
    EXPECT_EQ(camera.Viewmemory().Count(), 99);
    camera.Viewmemory().Clear();
    EXPECT_EQ(camera.Viewmemory().Pop(), nullptr);
    // The popped item is the caller's and outlives the memory's clearing.
    EXPECT_NE(newest->ArcballInfo().FindShortProperty(TArcball::FirstID), nullptr);
}

TEST(CADCamera, AssignCopiesTheArcballNotTheMemory)
{
    TCADCamera source;
    source.Initialize();
    source.CameraZDistance = 50.0f;
    source.Arcball().SetXRadius(100);
    source.Arcball().SetYRadius(100);
    source.Arcball().MouseMove(100, 100);
    source.Arcball().BeginDrag();
    // The drag ends off both axes, at (0.7, 0.4) on the ball, so the matrix differs clearly from
    // the identity and an arcball that was not copied would show.
    source.Arcball().MouseMove(170, 60);
    source.Arcball().EndDrag();
    TGLTbxBaseRootClass root;
    source.AddViewMemoryItem(root);

    TCADCamera target;
    target.Assign(source);
    EXPECT_EQ(target.CameraZDistance, 50.0f);
    EXPECT_EQ(target.CameraStyle, csOrthogonal);
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(target.Arcball().Matrix()[i][j], source.Arcball().Matrix()[i][j], 1e-6f);
    }
    // The stored views stay with the source: the copy begins with an empty memory.
    EXPECT_EQ(target.Viewmemory().Count(), 0);
    EXPECT_EQ(source.Viewmemory().Count(), 1);
}

TEST(GLTbxBaseRootClass, AssignCopiesOnlyLightsInReverse)
{
    TGLTbxBaseRootClass source;
    source.SetPosition(1, 2, 3);
    auto* first = source.AddNewChild<TGLLightSource>();
    // The cut-off angles serve as marks that tell the two lights apart in the copy.
    first->SpotCutOff = 10.0f;
    source.AddNewChild<TGLBaseSceneObject>();
    auto* second = source.AddNewChild<TGLLightSource>();
    second->SpotCutOff = 20.0f;
    int rendered = 0;
    source.OnRender = [&rendered](TRenderContextInfo&, bool, bool) { ++rendered; };

    TGLTbxBaseRootClass copy;
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    // The light added last comes first in the copy, and the plain object between the two is
    // skipped.
    EXPECT_EQ(dynamic_cast<TGLLightSource*>(copy.Children(0))->SpotCutOff, 20.0f);
    EXPECT_EQ(dynamic_cast<TGLLightSource*>(copy.Children(1))->SpotCutOff, 10.0f);
    EXPECT_EQ(copy.GetPosition(), source.GetPosition());
    ASSERT_TRUE(copy.OnRender);
    TRenderContextInfo rci;
    // The handler captured the local counter, so calling it through the copy shows that the event
    // was taken over.
    copy.OnRender(rci, true, true);
    EXPECT_EQ(rendered, 1);
}

TEST(GLTbxSceneObject, AListWithoutContextRaisesWithoutAnyGLCall)
{
    struct Listed : TGLTbxSceneObject
    {
        int built = 0;
        void BuildList(TRenderContextInfo&, const TParentDrawStates&) override { ++built; }
    } object;
    object.SetObjectStyle({});
    TRenderContextInfo rci;
    try {
        // Without a context no list can be made and the handle stays 0, which has to raise the
        // exception before BuildList is reached.
        object.GetHandle(rci);
        FAIL() << "no exception";
    } catch (const EAssertionFailed& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Handle=0 for "))) << e.what();
    }
    EXPECT_EQ(object.built, 0);
}

TEST(GLTbxPolyLineNodes, WidthChangesMarkTheOwnerForRebuilding)
{
    struct Counting : TGLTbxSceneObject
    {
        int notified = 0;
        void NotifyChange(TObject*) override { ++notified; }
        // Clears the pending changes as a finished build would, so that the next step starts from
        // an up-to-date owner.
        void MarkBuilt() { SetChanges({}); }
    } owner;
    owner.MarkBuilt();
    TGLPolyLineNodes nodes(&owner);
    nodes.Add({1, 2, 3});
    EXPECT_EQ(owner.notified, 1);
    EXPECT_EQ(nodes.Items(0).StartWidth, 1.0);
    owner.MarkBuilt();
    // The node already has this width, so the owner must not be notified; otherwise it would be
    // rebuilt for nothing.
    nodes.SetEndWidth(0, 1.0);
    EXPECT_EQ(owner.notified, 1);
    nodes.SetEndWidth(0, 2.5);
    EXPECT_EQ(owner.notified, 2);
}
