// Leaders and dimensions drawn through a real context: the rebuilt block's text, arrowheads and
// lines, and the leader's path, arrowhead and final line.
#include "CADDimensionAligned.h"
#include "CADDimensionLinear.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLeader.h"
#include "GLTbxBaseRootClass.h"
#include "GLTestViewer.h"

#include <gtest/gtest.h>

namespace {
// A 100 x 100 view, one unit a pixel, the origin in the middle, that draws one entity list.
class ListViewer
{
public:
    explicit ListViewer(TCAD_EntityList& list)
    {
        view.LookDownOrthogonal();
        auto* root = view.Scene.Objects().AddNewChild<TGLTbxBaseRootClass>();
        root->OnRender = [&list](TRenderContextInfo& rci, bool, bool) {
            list.Render_Primitives(rci, sdLayer, EmptyParentDrawStates, rmAll);
        };
    }
    QImage Render() { return view.Render(); }

private:
    GLTestViewer view{100, 100};
};

bool Reddish(const QColor& c)
{
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}

// Red pixels in a box of GL window coordinates.
int RedIn(const QImage& image, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            count += Reddish(GLTestViewer::PixelAt(image, x, y));
    return count;
}
} // namespace

TEST(DimensionRender, AlignedDimensionDrawsTextArrowheadsAndLine)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->GetDimstyle().SetDIMSCALE(4.0);
    TCAD_EntityList list(&doc, eltStandard);
    TDimensionAligned_* dimension = list.AddDimensionAligned({30, 0, 0}, {-30, -30, 0}, {30, -30, 0});
    dimension->SetColIndex(1);
    ListViewer viewer(list);
    QImage image = viewer.Render();
    EXPECT_FALSE(dimension->IsDirty());
    // The line at y 0 between the arrowheads, the text above its middle, the extension lines.
    EXPECT_GT(RedIn(image, 50 - 15, 50 - 1, 50 - 15, 50), 0);
    EXPECT_GT(RedIn(image, 50 + 15, 50 - 1, 50 + 15, 50), 0);
    EXPECT_GT(RedIn(image, 50 - 8, 50 + 3, 50 + 8, 50 + 16), 15);
    EXPECT_GT(RedIn(image, 50 - 31, 50 - 25, 50 - 29, 50 - 5), 10);
    // The arrowheads: from the tip at each end to the base one arrow size (10) inside, where
    // the line starts.
    EXPECT_GT(RedIn(image, 50 - 29, 50 - 1, 50 - 26, 50 + 1), 0);
    EXPECT_GT(RedIn(image, 50 + 26, 50 - 1, 50 + 29, 50 + 1), 0);

    // A point moved after drawing: the next drawing rebuilds the block.
    dimension->SetP2({-10, -30, 0});
    image = viewer.Render();
    EXPECT_FALSE(dimension->IsDirty());
    EXPECT_EQ(RedIn(image, 50 - 30, 50 - 1, 50 - 22, 50 + 1), 0);
    EXPECT_GT(RedIn(image, 50 + 10, 50 - 1, 50 + 10, 50), 0);
}

TEST(DimensionRender, LeaderDrawsPathArrowheadAndFinalLine)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->GetDimstyle().SetDIMSCALE(4.0);
    TCAD_EntityList list(&doc, eltStandard);
    TLeader_* leader = list.AddLeader(1.0, 0, AxisZ3D);
    leader->SetColIndex(1);
    leader->LeaderPoints = {{-40, -30, 0}, {-10, 0, 0}, {10, 20, 0}};
    leader->SetXDir({1, 0, 0});
    leader->SetAnnowidth(15);
    leader->NotifyChange(leader);
    ListViewer viewer(list);
    const QImage image = viewer.Render();
    leader->SetArrowheadOn(0);
    const QImage without = viewer.Render();
    // The filled arrowhead at the first point, 10 long and a third of that wide, beside the path.
    EXPECT_GT(RedIn(image, 50 - 36, 50 - 26, 50 - 31, 50 - 21),
              RedIn(without, 50 - 36, 50 - 26, 50 - 31, 50 - 21) + 3);
    // The path through the middle point.
    EXPECT_GT(RedIn(image, 50 - 26, 50 - 16, 50 - 24, 50 - 14), 0);
    // The last segment is steep: the hook point 2.5 before the last point, then the final line
    // of width + gap + arrow size along x.
    EXPECT_GT(RedIn(image, 50 + 12, 50 + 19, 50 + 30, 50 + 21), 10);
    EXPECT_EQ(RedIn(image, 50 + 36, 50 + 15, 50 + 45, 50 + 25), 0);
}

TEST(DimensionRender, VerticalLinearDimensionDrawsTextArrowheadsAndLine)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Globals->GetDimstyle().SetDIMSCALE(4.0);
    TCAD_EntityList list(&doc, eltStandard);
    TDimensionLinear_* dimension = list.AddDimensionLinear({20, 30, 0}, {-10, -30, 0}, {-10, 30, 0});
    dimension->SetColIndex(1);
    ListViewer viewer(list);
    const QImage image = viewer.Render();
    ASSERT_FALSE(dimension->IsHorizontal());
    // The line at x 20 between the arrowheads, the text turned along it on its left side.
    EXPECT_GT(RedIn(image, 50 + 19, 50 - 15, 50 + 20, 50 - 15), 0);
    EXPECT_GT(RedIn(image, 50 + 19, 50 + 15, 50 + 20, 50 + 15), 0);
    EXPECT_GT(RedIn(image, 50 + 8, 50 - 8, 50 + 17, 50 + 8), 15);
    EXPECT_EQ(RedIn(image, 50 + 23, 50 - 8, 50 + 35, 50 + 8), 0);
    // The arrowheads from the tips at the ends to their bases 10 inside.
    EXPECT_GT(RedIn(image, 50 + 19, 50 - 29, 50 + 21, 50 - 26), 0);
    EXPECT_GT(RedIn(image, 50 + 19, 50 + 26, 50 + 21, 50 + 29), 0);
    // The extension lines from the measured points.
    EXPECT_GT(RedIn(image, 50 - 5, 50 - 31, 50 + 15, 50 - 29), 10);
}
