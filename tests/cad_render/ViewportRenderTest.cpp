// Paper-space viewports drawn through a real context: the model space clipped by the stencil to
// the rectangle or a boundary's outline, the outline, and the viewports that draw nothing.
#include "CAD3DFace.h"
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADSpaces.h"
#include "CADSpline.h"
#include "CADViewport.h"
#include "GLTbxBaseRootClass.h"
#include "GLTestViewer.h"
#include "UniCADObject.h"

#include <functional>
#include <numbers>

#include <gtest/gtest.h>

namespace {
// A document with a red line across the model space and a paper space whose entities each frame
// draws; 100 × 100 pixels show 100 units around the origin.
class ViewportRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.New(true);
        TLine_* line = Model().AddLine(1, 1.0, 0, AxisZ3D, 0.0, {-40, 0, 0}, {40, 0, 0});
        line->SetColIndex(1);
        paper =
            &doc.PaperSpaces->GetItem(doc.PaperSpaces->Create_Or_Find_PaperSpace(QStringLiteral("Layout1")))
                 ->EntityList();
        view.LookDownOrthogonal();
        root = view.Scene.Objects().AddNewChild<TGLTbxBaseRootClass>();
        root->OnRender = [this](TRenderContextInfo& rci, bool, bool) {
            if (Draw)
                Draw(rci);
            else
                paper->Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
        };
    }
    TCAD_EntityList& Model() { return *doc.GetCurrentConstruction()->GetEntities(); }
    // 20 × 10 at the origin, blue, showing the model at scale 1.
    TViewport_& Viewport()
    {
        TViewport_& vp = *paper->AddViewport(1.0, 0, AxisZ3D, QStringLiteral("VP"));
        vp.SetColIndex(5);
        vp.SetWidth(20);
        vp.SetHeight(10);
        vp.SetViewDir(AxisZ3D);
        vp.SetViewHeight(10);
        vp.SetID(2);
        return vp;
    }
    // The model line's red at pixel column x (either row next to the axis).
    bool RedAt(const QImage& image, int x) const
    {
        const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
        return red(GLTestViewer::PixelAt(image, x, 50)) || red(GLTestViewer::PixelAt(image, x, 49));
    }
    static bool Blue(const QColor& c) { return c.blue() > 150 && c.red() < 80 && c.green() < 80; }
    static int CountNonWhite(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) != QColor(Qt::white);
        return count;
    }

    TCAD_Document doc;
    TCAD_EntityList* paper = nullptr;
    GLTestViewer view{100, 100};
    TGLTbxBaseRootClass* root = nullptr;
    std::function<void(TRenderContextInfo&)> Draw;
};
} // namespace

TEST_F(ViewportRender, LineShowsOnlyInsideTheRectangleWithTheOutline)
{
    Viewport();
    const QImage image = view.Render();
    EXPECT_TRUE(RedAt(image, 50));
    EXPECT_TRUE(RedAt(image, 45));
    EXPECT_FALSE(RedAt(image, 35));
    EXPECT_FALSE(RedAt(image, 65));
    // The outline: left and right sides through the line's row, top and bottom edges.
    EXPECT_TRUE(Blue(GLTestViewer::PixelAt(image, 40, 52)) || Blue(GLTestViewer::PixelAt(image, 39, 52)));
    EXPECT_TRUE(Blue(GLTestViewer::PixelAt(image, 60, 52)) || Blue(GLTestViewer::PixelAt(image, 59, 52)));
    EXPECT_TRUE(Blue(GLTestViewer::PixelAt(image, 50, 55)) || Blue(GLTestViewer::PixelAt(image, 50, 54)));
    EXPECT_TRUE(Blue(GLTestViewer::PixelAt(image, 50, 45)) || Blue(GLTestViewer::PixelAt(image, 50, 44)));
    // The stencil is off afterwards.
    bool stencilAfter = true;
    Draw = [&](TRenderContextInfo& rci) {
        paper->Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
        stencilAfter = glIsEnabled(GL_STENCIL_TEST);
    };
    view.Render();
    EXPECT_FALSE(stencilAfter);
}

TEST_F(ViewportRender, PaperSpacesOwnViewportDrawsNothing)
{
    Viewport().SetID(1);
    EXPECT_EQ(CountNonWhite(view.Render()), 0);
}

TEST_F(ViewportRender, ZeroViewHeightDrawsTheOutlineOnly)
{
    Viewport().SetViewHeight(0);
    const QImage image = view.Render();
    EXPECT_FALSE(RedAt(image, 50));
    EXPECT_TRUE(Blue(GLTestViewer::PixelAt(image, 40, 52)) || Blue(GLTestViewer::PixelAt(image, 39, 52)));
}

TEST_F(ViewportRender, ViewCentreAndZoomPickTheShownPart)
{
    // The model line ends at x 40: viewed around (40, 0) at half size, its end is at the centre.
    TViewport_& vp = Viewport();
    vp.SetViewCenter({40, 0});
    vp.SetViewHeight(20);
    const QImage image = view.Render();
    EXPECT_TRUE(RedAt(image, 45));
    EXPECT_FALSE(RedAt(image, 55));
}

TEST_F(ViewportRender, EachBoundaryKindClipsWithItsOutline)
{
    struct Case
    {
        const char* name;
        std::function<TCAD_Entity*(TCAD_EntityList&)> make;
        // Model line shown at the centre; never 8 units right of it, inside the rectangle.
        bool shown;
    };
    const Case cases[] = {
        {"circle",
         [](TCAD_EntityList& l) {
             return l.AddCircle(1, 1, 0, AxisZ3D, 0, 0, {0, 0, 0}, 5);
         },
         true},
        {"ellipse",
         [](TCAD_EntityList& l) {
             return l.AddEllipse(1, 1, 0, AxisZ3D, 0, 0, 2 * std::numbers::pi, {0, 0, 0}, {6, 0, 0}, 0.5);
         },
         true},
        {"lightweight polyline",
         [](TCAD_EntityList& l) {
             return l.AddLWPolyLine(1, 1, 0, AxisZ3D, 0, {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}}, {},
                                    1, 0, 0);
         },
         true},
        {"3D face, triangle",
         [](TCAD_EntityList& l) {
             return l.Add3DFace(1, 1, AxisZ3D, 0, {-10, -5, 0}, {10, -5, 0}, {0, 5, 0}, {0, 5, 0}, 0);
         },
         true},
        {"spline",
         [](TCAD_EntityList& l) {
             TSpline_* s = l.AddSpline(1, 1, 0, AxisZ3D, NullPoint3D, NullPoint3D, 0, 3);
             s->SetControlPoints({{-6, -3, 0, 1}, {-6, 6, 0, 1}, {6, 6, 0, 1}, {6, -3, 0, 1}});
             s->SetKnotValue({0, 0, 0, 0, 1, 1, 1, 1});
             return s;
         },
         true},
        {"line: no outline, nothing shown",
         [](TCAD_EntityList& l) {
             return l.AddLine(1, 1, 0, AxisZ3D, 0, {-5, -4, 0}, {5, -4, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paper->Clear();
        TCAD_Entity* boundary = c.make(*paper);
        boundary->SetColIndex(3);
        Viewport().SetClipboundobjecthandle(boundary->GetEntityhandle());
        const QImage image = view.Render();
        EXPECT_EQ(RedAt(image, 50), c.shown);
        EXPECT_FALSE(RedAt(image, 58));
        // With a boundary the rectangle's outline is not drawn.
        EXPECT_FALSE(Blue(GLTestViewer::PixelAt(image, 40, 52))
                     || Blue(GLTestViewer::PixelAt(image, 39, 52)));
    }
}

TEST_F(ViewportRender, ViewportInsideTheTreeDrawsTheModelOnce)
{
    TViewport_& vp = *Model().AddViewport(1.0, 0, AxisZ3D, QStringLiteral("VP"));
    vp.SetWidth(20);
    vp.SetHeight(10);
    vp.SetViewHeight(10);
    vp.SetID(2);
    Draw = [&vp](TRenderContextInfo& rci) { vp.Render(rci, EmptyParentDrawStates); };
    const QImage image = view.Render();
    EXPECT_TRUE(RedAt(image, 50));
    EXPECT_FALSE(RedAt(image, 65));
}
