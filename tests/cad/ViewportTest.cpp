// Paper-space viewports: the view matrix, extents, picking, the boundary outlines of the entity
// kinds that clip, copies, moves and XML.
#include "CAD3DFace.h"
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADSpaces.h"
#include "CADSpline.h"
#include "CADViewport.h"
#include "UniCADObject.h"

#include <QDomDocument>

#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

namespace {
class Viewports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.New(true);
        // Borrowed from the document, which owns the paper space; it is valid as long as the
        // document keeps that space.
        paper =
            &doc.PaperSpaces->GetItem(doc.PaperSpaces->Create_Or_Find_PaperSpace(QStringLiteral("Layout1")))
                 ->EntityList();
    }
    // Adds a viewport to the paper space and returns a reference to it; the list keeps ownership.
    // The view values are left for the test to set.
    TViewport_& Viewport(double width, double height, const TPoint3D& center)
    {
        TViewport_& vp = *paper->AddViewport(1.0, 0, AxisZ3D, QStringLiteral("VP"));
        vp.SetWidth(width);
        vp.SetHeight(height);
        vp.SetCenter(center);
        return vp;
    }
    // The entity list of the current construction in the tree, as opposed to the paper space that
    // holds the viewports.
    TCAD_EntityList& Model() { return *doc.GetCurrentConstruction()->GetEntities(); }

    TCAD_Document doc;
    TCAD_EntityList* paper = nullptr;
};

void ExpectPoint(const TPoint3D& p, const TPoint3D& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, expected.x, tolerance);
    EXPECT_NEAR(p.y, expected.y, tolerance);
    EXPECT_NEAR(p.z, expected.z, tolerance);
}

TPoint3D Through(const Matrix& m, const TPoint3D& p)
{
    return CADUtilities::TransformPoint(p, m);
}
} // namespace

// The scale is the viewport height over the view height, 10 / 100 = 0.1, so {10, 20, 30} becomes
// {1, 2, 3}. Depth is scaled like the other axes, and the width of 20 plays no part.
TEST_F(Viewports, PlanViewScalesByHeightOverViewHeight)
{
    TViewport_& vp = Viewport(20, 10, NullPoint3D);
    vp.SetViewDir(AxisZ3D);
    vp.SetViewHeight(100);
    const Matrix m = vp.GetViewMatrix();
    ExpectPoint(Through(m, {10, 20, 30}), {1, 2, 3});
    ExpectPoint(Through(m, {0, 0, 0}), {0, 0, 0});
}

// Viewport height and view height are both 10, so the scale is 1 and the cases show turning and
// shifting alone. The results are relative to the viewport's centre: it lies at {50, 50}, yet the
// view centre is mapped to {0, 0, 0}. A positive twist turns the model clockwise: {6, 5} is one
// unit right of the view centre and ends one unit below it.
TEST_F(Viewports, ViewMatrixTurnsTheModelTowardsTheViewer)
{
    struct Case
    {
        const char* name;
        // Points from the model towards the viewer and need not have length 1; a zero vector gives
        // the plan view.
        TPoint3D dir;
        TPoint2D center;
        double twist;
        TPoint3D model;
        TPoint3D shown;
    };
    const double quarter = std::numbers::pi / 2;
    const Case cases[] = {
        // From the east: up stays up, north goes right.
        {"side view, up", {1, 0, 0}, {}, 0, {0, 0, 4}, {0, 4, 0}},
        {"side view, north", {1, 0, 0}, {}, 0, {0, 4, 0}, {4, 0, 0}},
        // The view centre comes to the viewport's centre; the twist turns about it.
        {"view centre", {0, 0, 1}, {5, 5}, 0, {5, 5, 0}, {0, 0, 0}},
        {"twist about the centre", {0, 0, 1}, {5, 5}, quarter, {6, 5, 0}, {0, -1, 0}},
        // Straight from below and without a direction: finite.
        {"from below", {0, 0, -1}, {}, 0, {1, 2, 3}, {1, -2, -3}},
        {"no direction", {0, 0, 0}, {}, 0, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new viewport for each case, so that no view value is carried over from the one before.
        TViewport_& vp = Viewport(10, 10, {50, 50, 0});
        vp.SetViewDir(c.dir);
        vp.SetViewCenter(c.center);
        vp.SetViewTwist(c.twist);
        vp.SetViewHeight(10);
        ExpectPoint(Through(vp.GetViewMatrix(), c.model), c.shown);
    }
}

TEST_F(Viewports, FactoryViewportShowsNoModelSpace)
{
    auto* vp = dynamic_cast<TViewport_*>(paper->NewItem(ekViewport));
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->GetViewHeight(), 0.0);
    EXPECT_EQ(vp->GetLineTypeScale(), 1.0);
    EXPECT_TRUE(vp->GetName().isEmpty());
    // The factory already assigns a handle, although the name is still empty; clip boundaries are
    // looked up by handle.
    EXPECT_FALSE(vp->GetEntityhandle().isEmpty());
    // A zero view height collapses the model instead of dividing by zero.
    const TPoint3D p = Through(vp->GetViewMatrix(), {3, 4, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(Viewports, CreatorTakesTheNameAndTheCurrentValues)
{
    doc.CurrentColIndex = 5;
    TViewport_* vp = paper->AddViewport(0.0, 1, AxisZ3D, QStringLiteral("Detail"));
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->GetEntityKind(), ekViewport);
    EXPECT_EQ(vp->GetName(), QStringLiteral("Detail"));
    EXPECT_EQ(vp->GetLineWidth(), 1);
    // The call passes 0.0, which is replaced by 1.0.
    EXPECT_EQ(vp->GetLineTypeScale(), 1.0);
    EXPECT_FALSE(vp->GetVisibility());
    // The colour is no argument of the call; it comes from the document's current colour index.
    EXPECT_EQ(vp->GetColIndex(), 5);
}

TEST_F(Viewports, ValuesAreStoredWithoutNotifying)
{
    TViewport_& vp = Viewport(20, 10, {50, 50, 0});
    int changes = 0;
    // Attached after the viewport is made, so that adding it is not counted.
    paper->OnChange = [&changes](TObject*) { ++changes; };
    vp.SetWidth(30);
    vp.SetCenter({0, 0, 0});
    vp.SetViewHeight(5);
    vp.SetFrozenLayers({QStringLiteral("A")});
    // These setters only store. Code that changes a viewport through them must report the change
    // itself, unlike Move_, which does notify.
    EXPECT_EQ(changes, 0);
    // The extents still follow the new size and place.
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(vp.max_min_extents(emax, emin));
    // Worked out anew from the stored values: width 30 and the unchanged height 10 about the
    // origin give 15 and 5 to each side.
    ExpectPoint(emax, {15, 5, 0});
    ExpectPoint(emin, {-15, -5, 0});
}

// A 20 by 10 rectangle about {50, 50} reaches from 40 to 60 and from 45 to 55. Its four sides can
// be picked but not its area, so entities seen through the viewport do not compete with it.
TEST_F(Viewports, RectangleGivesExtentsAndIsPickedOnItsSides)
{
    TViewport_& vp = Viewport(20, 10, {50, 50, 0});
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(vp.max_min_extents(emax, emin));
    ExpectPoint(emax, {60, 55, 0});
    ExpectPoint(emin, {40, 45, 0});

    const TFangContextInfo fci = PlainContext(4);
    TFangResult onLeft;
    vp.ClosestVertex({40, 50}, fci, onLeft);
    // Ends the test on an empty list, before the first element is read.
    ASSERT_EQ(onLeft.EList.size(), 1u);
    EXPECT_EQ(onLeft.EList[0], &vp);
    // Inside, away from the sides: no candidate, no snap point.
    TFangResult inside;
    // The centre is 5 units from the nearest side.
    vp.ClosestVertex({50, 50}, fci, inside);
    EXPECT_TRUE(inside.EList.empty());

    // This window crosses the left side at x = 40. The next one lies wholly within the rectangle,
    // meets no side and so does not touch.
    EXPECT_TRUE(vp.IsTouchRect3D({35, 48}, {42, 52}, fci));
    EXPECT_FALSE(vp.IsTouchRect3D({45, 48}, {55, 52}, fci));
    // The whole rectangle must lie in the window; moving its left edge from 39 to 41 cuts off the
    // side at x = 40.
    EXPECT_TRUE(vp.IsInsideRect3D({39, 44}, {61, 56}, fci));
    EXPECT_FALSE(vp.IsInsideRect3D({41, 44}, {61, 56}, fci));
}

// Each case builds a boundary in the paper space, links a viewport to it by handle and checks the
// number of outline points, the first one and the position of each.
TEST_F(Viewports, EachOutlineKindGivesItsWorldOutline)
{
    struct Case
    {
        const char* name;
        std::function<TCAD_Entity*(TCAD_EntityList&)> make;
        // The exact number of points, or 0 where the number is left open and more than four are
        // enough.
        std::size_t points;
        TPoint3D first;
        // Every outline point lies on the boundary.
        std::function<bool(const TPoint3D&)> onBoundary;
    };
    const Case cases[] = {
        {"circle",
         [](TCAD_EntityList& l) {
             // The outline starts at angle 0, which is the centre plus the radius in x: {55, 50}.
             return l.AddCircle(1, 1, 0, AxisZ3D, 0, 0, {50, 50, 0}, 5);
         },
         32,
         {55, 50, 0},
         [](const TPoint3D& p) { return std::abs(std::hypot(p.x - 50, p.y - 50) - 5) < 1e-9; }},
        {"ellipse",
         [](TCAD_EntityList& l) {
             // The long half axis is 4 along x and the ratio 0.5 makes the short one 2, the two
             // divisors in the boundary check.
             return l.AddEllipse(1, 1, 0, AxisZ3D, 0, 0, 2 * std::numbers::pi, {50, 50, 0}, {4, 0, 0}, 0.5);
         },
         32,
         {54, 50, 0},
         [](const TPoint3D& p) {
             return std::abs(std::pow((p.x - 50) / 4, 2) + std::pow((p.y - 50) / 2, 2) - 1) < 1e-9;
         }},
        {"lightweight polyline",
         [](TCAD_EntityList& l) {
             // The points are given at z = 0, but the outline has to lie at the polyline's height
             // of 2. Four points come back, so the first is not repeated at the end.
             return l.AddLWPolyLine(1, 1, 0, AxisZ3D, 0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {},
                                    1, 2, 0);
         },
         4,
         {0, 0, 2},
         [](const TPoint3D& p) { return p.z == 2 && (p.x == 0 || p.x == 10) && (p.y == 0 || p.y == 10); }},
        {"3D face, triangle",
         [](TCAD_EntityList& l) {
             // The third and fourth corners are equal, which makes the face a triangle; the
             // doubled corner must appear once, hence three points.
             return l.Add3DFace(1, 1, AxisZ3D, 0, {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 10, 0}, 0);
         },
         3,
         {0, 0, 0},
         [](const TPoint3D& p) { return p.z == 0 && p.x >= 0 && p.y >= 0 && p.x + p.y <= 10; }},
        {"spline",
         [](TCAD_EntityList& l) {
             TSpline_* s = l.AddSpline(1, 1, 0, AxisZ3D, NullPoint3D, NullPoint3D, 0, 3);
             s->SetControlPoints({{0, 0, 0, 1}, {10, 10, 0, 1}, {20, 10, 0, 1}, {30, 0, 0, 1}});
             // Four equal knots at each end make the curve a single cubic Bézier arc that starts
             // at its first control point. Its height is 30t(1 - t), at most 7.5 at t = 0.5, which
             // is the upper limit in the check below.
             s->SetKnotValue({0, 0, 0, 0, 1, 1, 1, 1});
             return s;
         },
         0,
         {0, 0, 0},
         [](const TPoint3D& p) { return p.y >= -1e-9 && p.y <= 7.5 + 1e-6 && p.x >= -1e-9 && p.x <= 30; }},
        {"line (no outline)",
         [](TCAD_EntityList& l) {
             return l.AddLine(1, 1, 0, AxisZ3D, 0, {0, 0, 0}, {10, 0, 0});
         },
         0,
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boundary goes into the same paper space as the viewport, where the lookup by handle
        // finds it.
        TCAD_Entity* boundary = c.make(*paper);
        ASSERT_NE(boundary, nullptr);
        TViewport_& vp = Viewport(100, 100, {50, 50, 0});
        vp.SetClipboundobjecthandle(boundary->GetEntityhandle());
        ASSERT_EQ(vp.ClipBoundary(), boundary);
        const TPointList outline = TViewport_::BoundaryOutline(*boundary);
        // An empty check marks a kind that cannot clip. It has to be tested first, because calling
        // an empty std::function throws.
        if (!c.onBoundary) {
            EXPECT_TRUE(outline.empty());
            continue;
        }
        if (c.points > 0)
            EXPECT_EQ(outline.size(), c.points);
        else
            EXPECT_GT(outline.size(), 4u);
        // Guards the call of front() below, which is undefined for an empty list.
        ASSERT_FALSE(outline.empty());
        ExpectPoint(outline.front(), c.first, 1e-6);
        for (const TPoint3D& p : outline)
            EXPECT_TRUE(c.onBoundary(p)) << p.x << ", " << p.y << ", " << p.z;
    }
}

// A handle that is empty or belongs to no entity gives null.
TEST_F(Viewports, BoundaryIsFoundInTheTreeBeforeThePaperSpaces)
{
    TViewport_& vp = Viewport(20, 10, {50, 50, 0});
    EXPECT_EQ(vp.ClipBoundary(), nullptr);
    TCircle_* inPaper = paper->AddCircle(1, 1, 0, AxisZ3D, 0, 0, {50, 50, 0}, 5);
    vp.SetClipboundobjecthandle(inPaper->GetEntityhandle());
    EXPECT_EQ(vp.ClipBoundary(), inPaper);
    // Makes the next new entity take the handle of the paper-space circle. Two entities then share
    // one handle, and the result shows which place is searched first.
    doc.CurrentEntityhandle = inPaper->GetEntityhandle();
    TCircle_* inTree = Model().AddCircle(1, 1, 0, AxisZ3D, 0, 0, {0, 0, 0}, 1);
    EXPECT_EQ(vp.ClipBoundary(), inTree);
    vp.SetClipboundobjecthandle(QStringLiteral("FFFF"));
    EXPECT_EQ(vp.ClipBoundary(), nullptr);
}

// Once a boundary is found it replaces the rectangle: the extents shrink in x from 40 to 60 down
// to 45 to 55, the circle's own size.
TEST_F(Viewports, BoundaryGivesExtentsAndAnswersTheWindowTest)
{
    TCircle_* circle = paper->AddCircle(1, 1, 0, AxisZ3D, 0, 0, {50, 50, 0}, 5);
    TViewport_& vp = Viewport(20, 10, {50, 50, 0});
    vp.SetClipboundobjecthandle(circle->GetEntityhandle());
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(vp.max_min_extents(emax, emin));
    ExpectPoint(emax, {55, 55, 0}, 1e-6);
    ExpectPoint(emin, {45, 45, 0}, 1e-6);

    const TFangContextInfo fci = PlainContext(4);
    // The circle is inside a window that cuts the rectangle.
    EXPECT_TRUE(vp.IsInsideRect3D({44, 44}, {56, 56}, fci));
    // A handle is set but leads to no entity. The window test then answers no, even for a window
    // that encloses the whole rectangle.
    vp.SetClipboundobjecthandle(QStringLiteral("FFFF"));
    EXPECT_FALSE(vp.IsInsideRect3D({0, 0}, {100, 100}, fci));
}

// The two viewports name each other as boundary. A viewport gives no outline, so neither asks the
// other in an endless circle. The extents fall back to the rectangle, while the window test
// answers no as it does for an unknown handle.
TEST_F(Viewports, AnotherViewportAsBoundaryKeepsTheRectangle)
{
    TViewport_& first = Viewport(20, 10, {50, 50, 0});
    TViewport_& second = Viewport(4, 4, {0, 0, 0});
    first.SetClipboundobjecthandle(second.GetEntityhandle());
    second.SetClipboundobjecthandle(first.GetEntityhandle());
    EXPECT_TRUE(TViewport_::BoundaryOutline(second).empty());
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(first.max_min_extents(emax, emin));
    ExpectPoint(emax, {60, 55, 0});
    EXPECT_FALSE(first.IsInsideRect3D({0, 0}, {100, 100}, PlainContext()));
}

TEST_F(Viewports, MovesWithItsCentre)
{
    TViewport_& vp = Viewport(20, 10, {50, 50, 0});
    int changes = 0;
    paper->OnChange = [&changes](TObject*) { ++changes; };
    vp.Move_({5, -5, 0});
    // The centre is what moves; the rectangle follows, and its lower corner becomes 55 - 10 = 45
    // and 45 - 5 = 40.
    ExpectPoint(vp.GetCenter(), {55, 45, 0});
    EXPECT_GT(changes, 0);
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(vp.max_min_extents(emax, emin));
    ExpectPoint(emin, {45, 40, 0});
}

namespace {
// Sets the same values that ExpectSameValues compares. A new field needs a line in both, or its
// loss in a copy or in XML goes unnoticed.
void Fill(TViewport_& vp)
{
    vp.SetFrozenLayers({QStringLiteral("Dach"), QStringLiteral("Wand")});
    vp.SetStackval(3);
    vp.SetWidth(20);
    vp.SetHeight(10);
    vp.SetCenter({50, 50, 1});
    vp.SetID(2);
    vp.SetClipboundobjecthandle(QStringLiteral("2A"));
    // The highest bit is set, so the value is larger than a signed 32-bit integer can hold; it has
    // to pass through XML as unsigned.
    vp.SetStatusflags(0x80000001u);
    vp.SetRendermode(4);
    vp.SetPlotstylesheetname(QStringLiteral("mono.ctb"));
    vp.SetUCSVP(1);
    vp.SetUCSIconAtUCSOrigin(1);
    vp.SetUCSOrg({1, 2, 3});
    vp.SetUCSXDir({1, 0, 0});
    vp.SetUCSYDir({0, 1, 0});
    vp.SetUCSOrthoViewType(2);
    vp.SetUCSElevation(0.5);
    vp.SetUCSObjectHandle(QStringLiteral("U1"));
    vp.SetBaseUCSObjectHandle(QStringLiteral("U2"));
    vp.SetViewTarget({4, 5, 6});
    vp.SetViewDir({0, 1, 1});
    vp.SetViewTwist(0.25);
    vp.SetViewHeight(100);
    vp.SetViewCenter({7, 8});
    vp.SetViewlenslength(50);
    vp.SetViewFrontClip(-1);
    vp.SetViewBackClip(1);
    vp.SetViewCircleZoom(100);
    vp.SetViewSnapDist({0.5, 0.5});
    vp.SetViewGridDist({10, 10});
    // 0.1 has no exact binary form and is compared with EXPECT_EQ, so the XML text must read back
    // to the very same double.
    vp.SetViewSnapAngle(0.1);
    vp.SetViewSnapBase({1, 1});
    vp.SetName(QStringLiteral("Detail"));
}

// Compares exactly, without a tolerance. The entity handle is left out because a copy gets its
// own.
void ExpectSameValues(const TViewport_& a, const TViewport_& b)
{
    EXPECT_EQ(a.GetFrozenLayers(), b.GetFrozenLayers());
    EXPECT_EQ(a.GetStackval(), b.GetStackval());
    EXPECT_EQ(a.GetCenter(), b.GetCenter());
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(a.GetHeight(), b.GetHeight());
    EXPECT_EQ(a.GetID(), b.GetID());
    EXPECT_EQ(a.GetClipboundobjecthandle(), b.GetClipboundobjecthandle());
    EXPECT_EQ(a.GetStatusflags(), b.GetStatusflags());
    EXPECT_EQ(a.GetRendermode(), b.GetRendermode());
    EXPECT_EQ(a.GetPlotstylesheetname(), b.GetPlotstylesheetname());
    EXPECT_EQ(a.GetUCSVP(), b.GetUCSVP());
    EXPECT_EQ(a.GetUCSIconAtUCSOrigin(), b.GetUCSIconAtUCSOrigin());
    EXPECT_EQ(a.GetUCSOrg(), b.GetUCSOrg());
    EXPECT_EQ(a.GetUCSXDir(), b.GetUCSXDir());
    EXPECT_EQ(a.GetUCSYDir(), b.GetUCSYDir());
    EXPECT_EQ(a.GetUCSOrthoViewType(), b.GetUCSOrthoViewType());
    EXPECT_EQ(a.GetUCSElevation(), b.GetUCSElevation());
    EXPECT_EQ(a.GetUCSObjectHandle(), b.GetUCSObjectHandle());
    EXPECT_EQ(a.GetBaseUCSObjectHandle(), b.GetBaseUCSObjectHandle());
    EXPECT_EQ(a.GetViewTarget(), b.GetViewTarget());
    EXPECT_EQ(a.GetViewDir(), b.GetViewDir());
    EXPECT_EQ(a.GetViewTwist(), b.GetViewTwist());
    EXPECT_EQ(a.GetViewHeight(), b.GetViewHeight());
    EXPECT_EQ(a.GetViewCenter(), b.GetViewCenter());
    EXPECT_EQ(a.GetViewlenslength(), b.GetViewlenslength());
    EXPECT_EQ(a.GetViewFrontClip(), b.GetViewFrontClip());
    EXPECT_EQ(a.GetViewBackClip(), b.GetViewBackClip());
    EXPECT_EQ(a.GetViewCircleZoom(), b.GetViewCircleZoom());
    EXPECT_EQ(a.GetViewSnapDist(), b.GetViewSnapDist());
    EXPECT_EQ(a.GetViewGridDist(), b.GetViewGridDist());
    EXPECT_EQ(a.GetViewSnapAngle(), b.GetViewSnapAngle());
    EXPECT_EQ(a.GetViewSnapBase(), b.GetViewSnapBase());
    EXPECT_EQ(a.GetName(), b.GetName());
}
} // namespace

TEST_F(Viewports, CopyKeepsEveryValue)
{
    TViewport_& vp = Viewport(1, 1, NullPoint3D);
    Fill(vp);
    // A second list of the same document, so original and copy exist side by side and must differ
    // in their handles.
    TCAD_EntityList copies(&doc, eltStandard);
    auto* copy = dynamic_cast<TViewport_*>(copies.CopyItem(vp));
    ASSERT_NE(copy, nullptr);
    ExpectSameValues(*copy, vp);
    // Two entities with one handle would make the lookup of a clip boundary ambiguous.
    EXPECT_NE(copy->GetEntityhandle(), vp.GetEntityhandle());
}

TEST_F(Viewports, XMLKeepsEveryValue)
{
    TViewport_& vp = Viewport(1, 1, NullPoint3D);
    Fill(vp);
    QDomDocument xml;
    // SaveToXML hangs its list element under a parent, so the test supplies a root and later loads
    // from that root's first child.
    QDomElement root = xml.createElement(QStringLiteral("root"));
    xml.appendChild(root);
    ASSERT_TRUE(paper->SaveToXML(root, QStringLiteral("L")));

    // Loads into an empty list, so that the count of 1 comes from the XML alone.
    TCAD_EntityList loaded(&doc, eltStandard);
    ASSERT_TRUE(loaded.LoadFromXML(root.firstChildElement()));
    ASSERT_EQ(loaded.Count(), 1);
    auto* back = dynamic_cast<TViewport_*>(loaded.GetEntity(0));
    ASSERT_NE(back, nullptr);
    ExpectSameValues(*back, vp);
    // The own fields follow the base children.
    const QDomElement entity = root.firstChildElement().firstChildElement(QStringLiteral("entity"));
    // The name is the last child written. A field saved after it would change the order and fail
    // here.
    EXPECT_EQ(entity.lastChildElement().attribute(QStringLiteral("name")), QStringLiteral("FName"));
}

// 300 and -1 do not fit into a byte. They become 0 instead of being cut to their low bits, which
// would give 44 and 255. The other fields of the entity are still read.
TEST_F(Viewports, XMLByteOutOfRangeFallsBackToZero)
{
    QDomDocument xml;
    ASSERT_TRUE(xml.setContent(QStringLiteral(
        "<entitylist><entity kind=\"29\"><int name=\"FID\" value=\"300\"/><int name=\"FStackval\" "
        "value=\"-1\"/>"
        "<float name=\"FViewHeight\" value=\"50\"/><point3d name=\"FViewCenter\" x=\"1\" y=\"2\" z=\"9\"/>"
        "</entity></entitylist>")));
    TCAD_EntityList loaded(&doc, eltStandard);
    ASSERT_TRUE(loaded.LoadFromXML(xml.documentElement()));
    auto* vp = dynamic_cast<TViewport_*>(loaded.GetEntity(0));
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->GetID(), 0);
    EXPECT_EQ(vp->GetStackval(), 0);
    EXPECT_EQ(vp->GetViewHeight(), 50.0);
    // The view centre is stored as a 3D point but held as a 2D one, so its z of 9 is dropped.
    EXPECT_EQ(vp->GetViewCenter(), (TPoint2D{1, 2}));
}
